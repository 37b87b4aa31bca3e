// The gestures part: the radial gesture menus' and the yes/no question's operations, the answers bound to the question, a press's gesture as the input asks it.
#include "desktop/core/gestures/DesktopGestures.h"

#include "desktop/items/Icon.h"
#include "desktop/interaction/input/InputDesk.h"
#include "fund/io/file/lang/Lang.h"

#include <windows.h>

namespace {

// The gesture menu of a press's gesture; null for the question.
template <typename State>
auto gestureMenuOf(State& gestures, PressGesture gesture) -> decltype(&gestures.m_SelectionGestureMenu)
{
    // The return type follows the constness of `gestures`: the const queries get a pointer to a
    // const menu, `closeGesture` and `pickGesture` one they can change.
    switch (gesture) {
    case PressGesture::SelectionMenu:
        return &gestures.m_SelectionGestureMenu;
    case PressGesture::NavigationMenu:
        return &gestures.m_NavigationGestureMenu;
    case PressGesture::SelectGroupMenu:
        return &gestures.m_SelectGroupGestureMenu;
    case PressGesture::Question:
        break;
    }
    // Callers take null to mean the question and turn to `m_YesNoQuestion`, so a new menu gesture
    // needs its own case above.
    return nullptr;
}

// Open and not closing already: a press closes it (and is no click then).
bool isClosable(const GestureMenu& menu) { return menu.isOpen() && !menu.isClosing(); }
bool isClosable(const YesNoQuestion& question) { return question.isShown() && !question.isClosing(); }

bool hasExtension(const Icon& icon, const wchar_t* extension)
{
    const std::wstring& own = icon.getExtension();
    // Ordinal and ignoring case, so "LNK" matches "lnk" whatever the locale. The -1 lets the call
    // measure the zero-terminated `extension`, which is given without a dot. A failed comparison
    // returns 0 and counts as no match.
    return CompareStringOrdinal(own.c_str(), int(own.size()), extension, -1, TRUE) == CSTR_EQUAL;
}

} // namespace

// The member order matters: `calls` is moved into `m_Calls` first, so the host must take its slots
// from `m_Calls.menus`, not from the emptied parameter, and the state is built on the finished
// host. The answers are bound last, when the question exists.
DesktopGestures::DesktopGestures(const GestureParts& parts, GestureCalls calls)
    : m_Parts(parts), m_Calls(std::move(calls)),
      m_Host(GestureMenuParts{parts.settings, parts.colors, parts.mouse, parts.items, parts.sortOptions},
             m_Calls.menus),
      m_State(m_Host)
{
    bindYesNoActions();
}

void DesktopGestures::attach(const SceneElements& scene) { m_State.attach(scene); }

// ---- The gesture menus ----------------------------------------------------

#define DESKTOP_GESTURE_MENU_FORWARDS(Name)                                                       \
    void DesktopGestures::show##Name##GestureMenu() { m_State.m_##Name##GestureMenu.show(); }     \
    void DesktopGestures::close##Name##GestureMenu() { m_State.m_##Name##GestureMenu.close(); }   \
    void DesktopGestures::update##Name##GestureMenu() { m_State.m_##Name##GestureMenu.update(); } \
    void DesktopGestures::pick##Name##GestureMenu() { m_State.m_##Name##GestureMenu.pick(); }
// Writes the four forwards for each menu in the list; with the name Navigation,
// `showNavigationGestureMenu` calls `m_NavigationGestureMenu.show()`. The header declares them
// from the same list, so a menu added there gets both declaration and body.
ORVIDE_GESTURE_MENUS(DESKTOP_GESTURE_MENU_FORWARDS)
#undef DESKTOP_GESTURE_MENU_FORWARDS

void DesktopGestures::closeNavigationGestureMenuIfOpen()
{
    GestureMenu& menu = m_State.m_NavigationGestureMenu;
    if (isClosable(menu)) menu.close();
}

void DesktopGestures::trackSelectGroupGestureMenu() {}

// ---- The question -----------------------------------------------------------

void DesktopGestures::showYesNoQuestion(const std::wstring& text, int action)
{
    m_State.m_YesNoQuestion.show(text, action);
}

void DesktopGestures::askOpenMarkedWith(Icon* target, bool copy)
{
    // The question carries only an action number, so the target and the copy choice wait in the
    // state until `openWithTarget` reads them.
    m_State.m_pOpenWithTarget = target;
    m_State.m_bOpenWithCopies = copy;
    m_Parts.lang.selectGroup(L"info");
    showYesNoQuestion(m_Parts.lang.getText(L"openprogramwithfiles"), YesNoOpenWithTarget);
}

void DesktopGestures::answerYesNoQuestion(bool yes) { m_State.m_YesNoQuestion.answer(yes); }
void DesktopGestures::closeYesNoQuestion() { m_State.m_YesNoQuestion.close(); }
void DesktopGestures::hideYesNoQuestion() { m_State.m_YesNoQuestion.hide(); }
void DesktopGestures::pickYesNoQuestion() { m_State.m_YesNoQuestion.pick(); }
void DesktopGestures::updateYesNoQuestion() { m_State.m_YesNoQuestion.update(); }
void DesktopGestures::trackYesNoQuestion() {}

void DesktopGestures::bindYesNoActions()
{
    // Slots passed on directly may be empty, and an action without an answer is not asked. A
    // lambda is never empty, so the two actions wrapped in one are bound only after testing their
    // slots; without that test the question would appear and a yes would do nothing.
    YesNoQuestion& question = m_State.m_YesNoQuestion;
    const GestureCalls& c = m_Calls;
    question.bind(YesNoOpenMarked, c.openMarkedFiles, nullptr);
    question.bind(YesNoReallyOpenMarked, c.openMarkedFiles, nullptr);
    // One of the two slots is enough, since `openWithTarget` tests the one it needs again. This is
    // the only action here with a no answer: refusing undoes the drop.
    if (c.dropMarkedOnIcon || c.openMarkedWith)
        question.bind(
            YesNoOpenWithTarget, [this] { openWithTarget(); }, c.undoDrop);
    // The built-in colours are saved at once: no menu's close saves them.
    question.bind(YesNoDefaultColors, c.useDefaultColors, nullptr);
    question.bind(YesNoDeleteMarked, c.deleteMarkedIcons, nullptr);
    if (c.ungroupMarked)
        question.bind(
            YesNoUngroupMarked, [this] { ungroupMarked(); }, nullptr);
    question.bind(YesNoEmptyRecycleBin, c.emptyRecycleBin, nullptr);
}

// A shortcut takes the files as a drop on it, a program opens them; any
// other target, or none left, does nothing.
void DesktopGestures::openWithTarget()
{
    // Null once `forgetIcon` has cleared it, which can happen while the question is still waiting
    // for its answer.
    Icon* target = m_State.m_pOpenWithTarget;
    if (!target) return;
    if (hasExtension(*target, L"lnk")) {
        if (m_Calls.dropMarkedOnIcon) m_Calls.dropMarkedOnIcon(target, m_State.m_bOpenWithCopies);
    } else if (hasExtension(*target, L"exe")) {
        // A program gets only its full path; the copy choice matters for shortcuts alone.
        if (m_Calls.openMarkedWith) m_Calls.openMarkedWith(target->getFile().getFullPath());
    }
}

// ---- A press's gesture ------------------------------------------------------

bool DesktopGestures::isGestureOpen(PressGesture gesture) const
{
    // No menu means the gesture is the question, which answers through `isShown` instead.
    const GestureMenu* menu = gestureMenuOf(m_State, gesture);
    return menu ? menu->isOpen() : m_State.m_YesNoQuestion.isShown();
}

bool DesktopGestures::isGestureClosing(PressGesture gesture) const
{
    const GestureMenu* menu = gestureMenuOf(m_State, gesture);
    return menu ? menu->isClosing() : m_State.m_YesNoQuestion.isClosing();
}

bool DesktopGestures::closeGesture(PressGesture gesture)
{
    // True only for the call that starts the closing. A second press during the closing gets
    // false, so the caller can tell it from the press that closed the gesture.
    if (GestureMenu* menu = gestureMenuOf(m_State, gesture)) {
        if (!isClosable(*menu)) return false;
        menu->close();
        return true;
    }
    if (!isClosable(m_State.m_YesNoQuestion)) return false;
    closeYesNoQuestion();
    return true;
}

void DesktopGestures::pickGesture(PressGesture gesture)
{
    if (GestureMenu* menu = gestureMenuOf(m_State, gesture))
        menu->pick();
    else
        pickYesNoQuestion();
}

void DesktopGestures::forgetIcon(const Icon* icon)
{
    // Compares addresses only and leaves the question on screen; a later yes then finds no target
    // and does nothing.
    if (icon && m_State.m_pOpenWithTarget == icon) m_State.m_pOpenWithTarget = nullptr;
}
