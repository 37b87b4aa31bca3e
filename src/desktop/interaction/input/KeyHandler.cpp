// The key handler: key down and up, the Escape and Enter chains, the arrangement keys.
#include "desktop/interaction/input/KeyHandler.h"

#include "desktop/base/SpaceState.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/PopupMenuState.h"
#include "desktop/interaction/input/HeldInput.h"
#include "desktop/interaction/input/InputCommands.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/MouseRouter.h"
#include "desktop/interaction/input/SelectionTools.h"
#include "desktop/interaction/input/WindowsKeyRelay.h"
#include "desktop/interaction/input/gestures/RunningGestures.h"
#include "desktop/items/Group.h"

#include <windows.h>

namespace {

using Id = PopupMenuId;
using G = PressGesture;

bool isArrowKey(int key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

bool isCtrlKey(int key) { return key == VK_CONTROL || key == VK_LCONTROL || key == VK_RCONTROL; }

bool isShiftKey(int key) { return key == VK_SHIFT || key == VK_LSHIFT || key == VK_RSHIFT; }

} // namespace

KeyHandler::KeyHandler(const Parts& parts)
    : m_In(parts.input), m_Nesting(parts.nesting), m_Marked(parts.marked), m_Spaces(parts.spaces),
      m_WindowsKey(parts.windowsKey), m_Desk(parts.desk), m_Mouse(parts.mouse), m_Gestures(parts.gestures),
      m_SelectionTools(parts.selectionTools)
{}

// ---- Escape and Enter ------------------------------------------------------

void KeyHandler::onEscape()
{
    // The rungs in order; the first that applies acts.
    using Rung = bool (*)(KeyHandler&);
    static const Rung rungs[] = {
        // The running gesture undoes what it did and ends (an arrangement
        // also unmarks every icon).
        [](KeyHandler& h) { return h.m_Gestures.cancel(); },
        [](KeyHandler& h) {
            // One menu level: the sub-menus before their parents.
            for (Id id : {Id::Language, Id::Theme, Id::ChangeColor, Id::Options, Id::OpenWith, Id::Add, Id::Size,
                          Id::Arrange, Id::SortingGroup, Id::IconProps, Id::ScreenProps}) {
                if (!h.m_Desk.isMenuOpen(id)) continue;
                h.m_Desk.closeMenu(id);
                // The change-colour menu forgets its chosen colour with it: a
                // later opening closes on pointer moves again.
                if (id == Id::ChangeColor) h.m_Desk.forgetChosenColor();
                return true;
            }
            return false;
        },
        [](KeyHandler& h) {
            ShortcutAssignGesture& assignment = h.m_Gestures.assignment();
            if (!assignment.isArmed()) return false;
            assignment.disarm();
            return true;
        },
        [](KeyHandler& h) {
            // The first open one that is not closing already.
            for (G gesture : {G::Question, G::SelectGroupMenu, G::NavigationMenu, G::SelectionMenu})
                if (h.m_Desk.closeGesture(gesture)) return true;
            return false;
        },
        [](KeyHandler& h) {
            h.m_Desk.unmarkAll();
            return true;
        },
    };
    for (Rung rung : rungs)
        if (rung(*this)) break;
    m_Desk.keepRunning();
}

void KeyHandler::onEnter()
{
    using Rung = bool (*)(KeyHandler&);
    static const Rung rungs[] = {
        // Nothing while a menu is open or an assignment is armed.
        [](KeyHandler& h) { return h.m_Desk.isPopupMenuOpen() || h.m_Gestures.assignment().isArmed(); },
        // A question: yes, while it is still open to an answer; never files
        // while one is up.
        [](KeyHandler& h) {
            InputDesk& desk = h.m_Desk;
            if (!desk.isGestureOpen(G::Question)) return false;
            if (!desk.isGestureClosing(G::Question) && desk.questionAction() >= 0) {
                desk.answerYesNoQuestion(true);
                desk.closeGesture(G::Question);
            }
            return true;
        },
        [](KeyHandler& h) {
            const InputDesk& desk = h.m_Desk;
            if (desk.isGestureOpen(G::SelectGroupMenu) || desk.isGestureOpen(G::NavigationMenu) ||
                desk.isGestureOpen(G::SelectionMenu) || h.m_Marked.empty())
                return false;
            h.m_Desk.commands().run(InputCommand::OpenMarkedFiles);
            return true;
        },
    };
    for (Rung rung : rungs)
        if (rung(*this)) break;
}

// ---- The keys' gestures' commands -------------------------------------------

void KeyHandler::armShortcutAssignment() { m_Gestures.assignment().arm(); }

void KeyHandler::endShortcutFlight() { m_Gestures.flight().land(); }

void KeyHandler::letGoOfCtrl() { m_In.m_bCtrlHeld = false; }

// ---- Key down ----------------------------------------------------------------

void KeyHandler::onKeyDown(int key)
{
    const HandlerNesting::Entry entry(m_Nesting);
    // A press inside another handler's modal loop does nothing: held flags
    // only ever let go there.
    if (entry.isNested() || key < 0) return;
    pressKey(key);
}

void KeyHandler::pressKey(int key)
{
    InteractionState& in = m_In;
    const auto latched = [&in](int latch) {
        if (latch < 0) return false;
        if (in.m_KeyLatches[latch]) return true;
        in.m_KeyLatches[latch] = true;
        return false;
    };

    // The held flags follow the key first, whatever the steps below do.
    if (isCtrlKey(key)) {
        in.m_bCtrlHeld = true;
        m_Gestures.assignment().arm();
    } else if (isShiftKey(key)) {
        in.m_bShiftHeld = true;
    } else if (key == 'S') {
        m_SelectionTools.startBrushSizing(m_Desk.pointer().y);
    }

    // The chains run whatever is open.
    if (key == VK_ESCAPE) {
        if (!latched(InteractionState::LatchEscape)) onEscape();
        return;
    }
    if (key == VK_RETURN) {
        if (!latched(InteractionState::LatchEnter)) onEnter();
        return;
    }
    if (key == VK_LWIN) m_WindowsKey.relayDown(key);

    // With the question up only M and Z act (beside Escape and Enter).
    const bool questionUp = m_Desk.isGestureOpen(G::Question);
    if (!questionUp && m_Gestures.assignment().press(key, in.m_bCtrlHeld, m_Desk)) return;
    if (key == 'M' && !in.m_bRightDown) {
        if (m_Desk.isMoveButtonOn() || m_Desk.isZoomButtonOn()) m_Desk.releaseBarButtons();
        m_Desk.pressRightButton();
        return;
    }
    if (key == 'Z' && !in.m_bMiddleDown) {
        if (m_Desk.isMoveButtonOn() || m_Desk.isZoomButtonOn()) m_Desk.releaseBarButtons();
        m_Desk.pressMiddleButton();
        return;
    }
    if (questionUp || m_Desk.isGestureOverlayUp() || m_Desk.isPopupMenuOpen()) return;

    // A key bound to icons: the first press flies to them, a second one
    // during the flight marks them. Such a key does nothing else.
    if (!isArrowKey(key) && !isModifierKey(key) && m_Gestures.flight().press(key, m_Desk)) return;

    KeyContext context;
    context.ctrl = in.m_bCtrlHeld;
    context.anyButtonDown = in.m_bLeftDown || in.m_bMiddleDown || in.m_bRightDown;
    context.leftDown = in.m_bLeftDown;
    context.markedCount = int(m_Marked.size());
    context.screenSpace = m_Spaces.m_bScreenSpaceMode;
    context.backSpace = m_Spaces.m_bBackSpaceMode;
    if (const KeyRow* row = findKeyRow(key, context)) {
        if (!latched(row->latch)) {
            m_Desk.commands().run(row->command);
            showKeyMessage(*row);
        }
        return;
    }

    if (key == 'G' || key == 'D' || key == 'F') startArrangementByKey(key);
}

void KeyHandler::showKeyMessage(const KeyRow& row)
{
    const size_t marked = m_Marked.size();
    const auto counted = [this, marked, &row] {
        m_Desk.showCentredMessage(std::to_wstring(marked) + L" " + m_Desk.text(row.group, row.text));
    };
    switch (row.message) {
    case KeyMessage::None:
        break;
    case KeyMessage::Text:
        m_Desk.showCentredMessage(m_Desk.text(row.group, row.text));
        break;
    case KeyMessage::CountWhenMarked:
        if (marked) counted();
        break;
    case KeyMessage::CountElseNoneMarked:
        if (marked)
            counted();
        else
            m_Desk.showCentredMessage(m_Desk.text(L"textcenter", L"noiconsmarked"));
        break;
    }
}

void KeyHandler::startArrangementByKey(int key)
{
    if (key == 'G')
        m_Mouse.arrangeByKey(GroupShape::Line);
    else if (key == 'D')
        m_Mouse.arrangeByKey(GroupShape::Rectangle);
    else if (key == 'F')
        m_Mouse.arrangeByKey(GroupShape::FreePath);
}

// ---- Key up ------------------------------------------------------------------

void KeyHandler::onKeyUp(int key)
{
    if (key < 0) return;
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) {
        letGoOf(key);
        return;
    }
    releaseKey(key);
}

void KeyHandler::letGoOf(int key)
{
    releaseHeldKey(m_In, m_SelectionTools, key);
    if (isCtrlKey(key)) m_Gestures.assignment().disarm();
    m_Gestures.flight().release(key);
}

void KeyHandler::releaseKey(int key)
{
    InteractionState& in = m_In;
    // Latches and held flags follow the key first: an open menu, a question
    // or an assignment ending below keeps none of them.
    letGoOf(key);
    if (key == VK_LWIN) m_WindowsKey.relayUp(key);

    if (key == 'D' || key == 'F' || key == 'G') m_Desk.commands().run(InputCommand::EndGroupDrawing);
    if (m_Gestures.assignment().release(key, in.m_bCtrlHeld)) return;
    if (key == 'Z' && in.m_bMiddleDown) {
        m_Desk.releaseMiddleButton();
        return;
    }
    if (key == 'M' && in.m_bRightDown) {
        m_Desk.releaseRightButton();
        return;
    }
    if (m_Desk.isGestureOpen(G::Question)) return;
    if (key == 'I') m_Desk.commands().run(InputCommand::ResizeMarkedLikeNearest);
    if (key == 'Q') m_Desk.renewDeviceObjects();
    if (m_Desk.isGestureOverlayUp() || m_Desk.isPopupMenuOpen()) return;
    if (key == 'J') m_Desk.commands().run(InputCommand::CreateJumpIcon);
    if (key == VK_DELETE) m_Gestures.assignment().disarm();
    switch (key) {
    case 'W':
        m_Desk.commands().run(InputCommand::OpenSceneEditor);
        break;
    case 'L':
        m_Desk.commands().run(InputCommand::LoadAndLinkObjectFile);
        break;
    case 'S':
        m_Desk.commands().run(InputCommand::SaveSelectedObject);
        break;
    case 'U':
        m_Desk.commands().run(InputCommand::DragMarkedOut);
        break;
    default:
        break;
    }
}
