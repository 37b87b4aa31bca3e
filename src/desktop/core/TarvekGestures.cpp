// Tarvek's gesture menus and yes/no question: the named operations as forwards, what they read and fire, the question's actions.
//
// Each gesture menu forwards to its `GestureMenu` in `m_Gestures`
// (interaction/GestureMenu.h): show opens it at the pointer; close starts
// the closing (the handlers test the open flag first); update is the
// per-frame step; pick is a left-button release while it is open.
#include "desktop/core/Tarvek.h"

#include "desktop/core/menus/GestureMenuHost.h"

#include "desktop/items/Icon.h"

// What the gesture menus and the question read and fire: the parts they
// read, and the pointer, the loop flags and the camera's moves as calls.
std::unique_ptr<GestureHost> Tarvek::makeGestureHost()
{
    GestureMenuCalls calls;
    calls.pointer = [this] { return getNormalizedPosition(); };
    calls.pointerPixel = [this] { return getRendererPosition(); };
    calls.rendererSize = [this] {
        int width = 0;
        int height = 0;
        if (!getRendererSize(width, height)) return tz2::Vector2Int(0, 0);
        return tz2::Vector2Int(width, height);
    };
    calls.markAnimating = [this] { m_FrameFlags.m_bAnimating = true; };
    calls.keepRunning = [this] { setKeepRunning(true); };
    calls.zoomToIconAt = [this](const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly,
                                bool includeText) {
        m_Camera.zoomToIconAt(point, includeMarked, sameSpaceOnly, includeText);
    };
    calls.stepCameraPathBack = [this] { m_Camera.stepCameraPathBack(); };
    calls.stepCameraPathForward = [this] { m_Camera.stepCameraPathForward(); };
    calls.zoomOutToTop = [this] { m_Camera.zoomOutToTop(); };
    const GestureMenuParts parts{m_Shell.settings(), m_Colors.scheme(), m_Input.mouse(), m_Items, m_SortOptions};
    return std::make_unique<GestureMenuHost>(parts, std::move(calls));
}

#define TARVEK_GESTURE_MENU_FORWARDS(Name)                                                  \
    void Tarvek::show##Name##GestureMenu() { m_Gestures.m_##Name##GestureMenu.show(); }     \
    void Tarvek::close##Name##GestureMenu() { m_Gestures.m_##Name##GestureMenu.close(); }   \
    void Tarvek::update##Name##GestureMenu() { m_Gestures.m_##Name##GestureMenu.update(); } \
    void Tarvek::pick##Name##GestureMenu() { m_Gestures.m_##Name##GestureMenu.pick(); }
ORVIDE_GESTURE_MENUS(TARVEK_GESTURE_MENU_FORWARDS)
#undef TARVEK_GESTURE_MENU_FORWARDS

// The navigation close, only while open and not closing (the middle
// button's double click).
void Tarvek::closeNavigationGestureMenuIfOpen()
{
    GestureMenu& menu = m_Gestures.m_NavigationGestureMenu;
    if (menu.isOpen() && !menu.isClosing()) menu.close();
}

// A pointer move while the group-shape menu is open: nothing.
void Tarvek::trackSelectGroupGestureMenu() {}

// The question at the pointer (interaction/YesNoQuestion.h); `action` is
// a `YesNoAction`, not asked while another question is shown or when
// its action is not bound. One answer per question.
void Tarvek::showYesNoQuestion(const std::wstring& text, int action) { m_Gestures.m_YesNoQuestion.show(text, action); }

// Files dropped on a program: the question keeps the program and the copy
// choice for its answer.
void Tarvek::askOpenMarkedWith(Icon* target, bool copy)
{
    m_Gestures.m_pOpenWithTarget = target;
    m_Gestures.m_bOpenWithCopies = copy;
    m_Lang.selectGroup(L"info");
    showYesNoQuestion(m_Lang.getText(L"openprogramwithfiles"), YesNoOpenWithTarget);
}
void Tarvek::answerYesNoQuestion(bool yes) { m_Gestures.m_YesNoQuestion.answer(yes); }
void Tarvek::closeYesNoQuestion() { m_Gestures.m_YesNoQuestion.close(); }
void Tarvek::hideYesNoQuestion() { m_Gestures.m_YesNoQuestion.hide(); }
void Tarvek::pickYesNoQuestion() { m_Gestures.m_YesNoQuestion.pick(); }
void Tarvek::updateYesNoQuestion() { m_Gestures.m_YesNoQuestion.update(); }
// A pointer move while the question is shown: nothing.
void Tarvek::trackYesNoQuestion() {}

// The yes and no answers of the questions whose operations exist.
void Tarvek::bindYesNoActions()
{
    YesNoQuestion& question = m_Gestures.m_YesNoQuestion;
    question.bind(
        YesNoOpenMarked, [this] { m_Files.openMarkedFiles(false); }, nullptr);
    question.bind(
        YesNoReallyOpenMarked, [this] { m_Files.openMarkedFiles(false); }, nullptr);
    // Files dropped on a program icon: a shortcut takes them as a drop on
    // it, a program opens them; any other target does nothing.
    question.bind(
        YesNoOpenWithTarget,
        [this] {
            Icon* target = m_Gestures.m_pOpenWithTarget;
            if (!target) return;
            const std::wstring& extension = target->getExtension();
            if (CompareStringOrdinal(extension.c_str(), int(extension.size()), L"lnk", -1, TRUE) == CSTR_EQUAL)
                m_Files.dropMarkedOnIcon(target, m_Gestures.m_bOpenWithCopies);
            else if (CompareStringOrdinal(extension.c_str(), int(extension.size()), L"exe", -1, TRUE) == CSTR_EQUAL)
                m_Files.openMarkedWith(target->getFile().getFullPath(), true);
        },
        [this] { m_Layout.reloadCurrentSnapshot(); });
    // The built-in colours, saved at once: no menu's close saves them.
    question.bind(
        YesNoDefaultColors,
        [this] {
            m_Colors.applyDefaultColorScheme();
            m_Shell.saveColors();
            m_Layout.markLayoutChanged();
        },
        nullptr);
    question.bind(
        YesNoDeleteMarked, [this] { m_Files.deleteMarkedIcons(); }, nullptr);
    question.bind(
        YesNoUngroupMarked, [this] { m_Icons.ungroupMarked(true); }, nullptr);
    question.bind(
        YesNoEmptyRecycleBin, [this] { m_Input.commands().run(InputCommand::EmptyRecycleBin); }, nullptr);
}
