// Tarvek's keyboard: key down and up, the Escape and Enter chains, the arrangement keys.
#include "desktop/core/Tarvek.h"

#include "app/events/InputEvents.h"
#include "desktop/interaction/KeyTable.h"
#include "desktop/items/Icon.h"

#include <string>

namespace {

using Id = PopupMenus::Id;

int keyOf(tz2::events::Event* event)
{
    if (!event || !event->isKindOf(tz2::input::KeyboardEvent::classRtti())) return -1;
    return static_cast<tz2::input::KeyboardEvent*>(event)->getKey();
}

bool isArrowKey(int key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

bool isCtrlKey(int key) { return key == VK_CONTROL || key == VK_LCONTROL || key == VK_RCONTROL; }

bool isShiftKey(int key) { return key == VK_SHIFT || key == VK_LSHIFT || key == VK_RSHIFT; }

} // namespace

// ---- Escape and Enter ------------------------------------------------------

void Tarvek::onEscape()
{
    // The rungs in order; the first that applies acts.
    using Rung = bool (*)(Tarvek&);
    static const Rung rungs[] = {
        [](Tarvek& t) {
            InteractionState& in = t.m_Input;
            if (!in.m_bLineArrange) return false;
            in.m_bLineArrange = in.m_bLineAnchorSet = false;
            t.unmarkAll();
            return true;
        },
        [](Tarvek& t) {
            InteractionState& in = t.m_Input;
            if (!in.m_bGridArrange) return false;
            in.m_bGridArrange = in.m_bGridAnchorSet = false;
            t.unmarkAll();
            return true;
        },
        [](Tarvek& t) {
            InteractionState& in = t.m_Input;
            if (!in.m_bStrokeArrange) return false;
            in.m_bStrokeArrange = in.m_bStrokeAnchorSet = false;
            t.unmarkAll();
            return true;
        },
        [](Tarvek& t) {
            // One menu level: the sub-menus before their parents.
            for (Id id : {Id::Language, Id::Theme, Id::ChangeColor, Id::Options, Id::OpenWith, Id::Add, Id::Size,
                          Id::Arrange, Id::SortingGroup, Id::IconProps, Id::ScreenProps}) {
                if (!t.m_Menus[id].isOpen()) continue;
                t.m_Menus[id].close();
                // The change-colour menu forgets its chosen colour with it: a
                // later opening closes on pointer moves again.
                if (id == Id::ChangeColor) t.m_bColorChosen = false;
                return true;
            }
            return false;
        },
        [](Tarvek& t) {
            if (!t.m_Input.m_bShortcutAssignArmed) return false;
            t.m_Input.m_bShortcutAssignArmed = false;
            return true;
        },
        [](Tarvek& t) {
            GestureState& g = t.m_Gestures;
            if (g.m_YesNoQuestion.isShown() && !g.m_YesNoQuestion.isClosing())
                t.closeYesNoQuestion();
            else if (g.m_SelectGroupGestureMenu.isOpen() && !g.m_SelectGroupGestureMenu.isClosing())
                t.closeSelectGroupGestureMenu();
            else if (g.m_NavigationGestureMenu.isOpen() && !g.m_NavigationGestureMenu.isClosing())
                t.closeNavigationGestureMenu();
            else if (g.m_SelectionGestureMenu.isOpen() && !g.m_SelectionGestureMenu.isClosing())
                t.closeSelectionGestureMenu();
            else
                return false;
            return true;
        },
        [](Tarvek& t) {
            t.unmarkAll();
            return true;
        },
    };
    for (Rung rung : rungs)
        if (rung(*this)) break;
    setKeepRunning(true);
}

void Tarvek::onEnter()
{
    using Rung = bool (*)(Tarvek&);
    static const Rung rungs[] = {
        // Nothing while a menu is open or an assignment is armed.
        [](Tarvek& t) { return t.isPopupMenuOpenForInput() || t.m_Input.m_bShortcutAssignArmed; },
        // A question: yes, while it is still open to an answer; never files
        // while one is up.
        [](Tarvek& t) {
            YesNoQuestion& question = t.m_Gestures.m_YesNoQuestion;
            if (!question.isShown()) return false;
            if (!question.isClosing() && question.getAction() >= 0) {
                t.answerYesNoQuestion(true);
                t.closeYesNoQuestion();
            }
            return true;
        },
        [](Tarvek& t) {
            const GestureState& g = t.m_Gestures;
            if (g.m_SelectGroupGestureMenu.isOpen() || g.m_NavigationGestureMenu.isOpen() ||
                g.m_SelectionGestureMenu.isOpen() || t.m_Items.m_MarkedIcons.empty())
                return false;
            t.runInputCommand(InputCommand::OpenMarkedFiles);
            return true;
        },
    };
    for (Rung rung : rungs)
        if (rung(*this)) break;
}

// ---- Key down ----------------------------------------------------------------

void Tarvek::onKeyDown(int, tz2::events::Event* event)
{
    const int key = keyOf(event);
    const HandlerNesting::Entry entry(m_Nesting);
    // A press inside another handler's modal loop does nothing: held flags
    // only ever let go there.
    if (entry.isNested() || key < 0) return;
    pressKey(key);
}

void Tarvek::pressKey(int key)
{
    InteractionState& in = m_Input;
    const auto latched = [&in](int latch) {
        if (latch < 0) return false;
        if (in.m_KeyLatches[latch]) return true;
        in.m_KeyLatches[latch] = true;
        return false;
    };

    // The held flags follow the key first, whatever the steps below do.
    if (isCtrlKey(key)) {
        in.m_iLastAssignedKey = -1;
        in.m_bCtrlHeld = true;
        in.m_bShortcutAssignArmed = true;
        in.m_bShortcutAssignDone = false;
    } else if (isShiftKey(key)) {
        in.m_bShiftHeld = true;
    } else if (key == 'S') {
        in.m_bBrushSizing = true;
        in.m_fBrushSizingLastY = getNormalizedY();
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
    if (key == VK_LWIN) m_WindowsKeyRelay.relayDown(key);

    // With the question up only M and Z act (beside Escape and Enter).
    const bool questionUp = m_Gestures.m_YesNoQuestion.isShown();
    if (!questionUp && in.m_bShortcutAssignArmed && !isUnassignableKey(key)) {
        if (assignKeyShortcut(key, m_Items.m_MarkedIcons)) {
            markLayoutChanged();
            if (!in.m_bCtrlHeld) {
                in.m_bShortcutAssignArmed = false;
                in.m_bShortcutAssignDone = true;
            }
        }
        in.m_iLastAssignedKey = key;
        return;
    }
    if (key == 'M' && !in.m_bRightDown) {
        if (isMoveButtonOn() || isZoomButtonOn()) releaseBarButtons();
        pressRightButton();
        return;
    }
    if (key == 'Z' && !in.m_bMiddleDown) {
        if (isMoveButtonOn() || isZoomButtonOn()) releaseBarButtons();
        pressMiddleButton();
        return;
    }
    if (questionUp || isGestureOverlayUp() || isPopupMenuOpenForInput()) return;

    // A key bound to icons: the first press flies to them, a second one
    // during the flight marks them. Such a key does nothing else.
    if (!in.m_bShortcutKeyHeld && !isArrowKey(key) && !isModifierKey(key)) {
        if (in.m_bShortcutFlightPending && in.m_iShortcutFlightKey == key) {
            selectKeyShortcutIcons(key);
            in.m_bShortcutFlightPending = false;
            return;
        }
        if (zoomToKeyShortcutIcons(key)) {
            in.m_bShortcutKeyHeld = true;
            in.m_iShortcutHeldKey = key;
            in.m_bShortcutFlightPending = true;
            in.m_iShortcutFlightKey = key;
            return;
        }
    }

    KeyContext context;
    context.ctrl = in.m_bCtrlHeld;
    context.anyButtonDown = in.m_bLeftDown || in.m_bMiddleDown || in.m_bRightDown;
    context.leftDown = in.m_bLeftDown;
    context.markedCount = int(m_Items.m_MarkedIcons.size());
    context.screenSpace = m_Spaces.m_bScreenSpaceMode;
    context.backSpace = m_Spaces.m_bBackSpaceMode;
    if (const KeyRow* row = findKeyRow(key, context)) {
        if (!latched(row->latch)) {
            runInputCommand(row->command);
            showKeyMessage(*row);
        }
        return;
    }

    if (key == 'G' || key == 'D' || key == 'F') startArrangementByKey(key);
}

void Tarvek::showKeyMessage(const KeyRow& row)
{
    const size_t marked = m_Items.m_MarkedIcons.size();
    const auto counted = [this, marked, &row] {
        m_Lang.selectGroup(row.group);
        showCentredMessage(std::to_wstring(marked) + L" " + m_Lang.getText(row.text), 1500.0f);
    };
    switch (row.message) {
    case KeyMessage::None:
        break;
    case KeyMessage::Text:
        showCentredMessage(row.group, row.text, 1500.0f);
        break;
    case KeyMessage::CountWhenMarked:
        if (marked) counted();
        break;
    case KeyMessage::CountElseNoneMarked:
        if (marked)
            counted();
        else
            showCentredMessage(L"textcenter", L"noiconsmarked", 1500.0f);
        break;
    }
}

void Tarvek::startArrangementByKey(int key)
{
    InteractionState& in = m_Input;
    std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    if (marked.empty()) return;
    const bool carried = in.m_bDraggingMarked;
    const auto anchorAt = [this, &in, &marked](bool& anchorSet, tz2::Vector2Float& anchor) {
        if (!anchorSet) in.m_bFirstDragMove = true;
        anchorSet = true;
        anchor = pointerInScene();
        in.m_pAnchorIcon = marked.back();
    };
    if (key == 'G' && !in.m_bGridArrange && !in.m_bStrokeArrange) {
        if (!in.m_bLineArrange) {
            in.m_iArrangeSortMode = 1;
            sortMarkedIcons();
            in.m_bUngroupWholeGroups = in.m_bLineGroupPending = in.m_bLineArrange = true;
            in.m_bLineReverse = false;
            if (carried) {
                anchorAt(in.m_bLineAnchorSet, in.m_LineAnchor);
                storeMarkedSizes();
            }
        } else if (carried) {
            anchorAt(in.m_bLineAnchorSet, in.m_LineAnchor);
            in.m_bLineReverse = false;
        }
    } else if (key == 'D' && !in.m_bLineArrange && !in.m_bStrokeArrange) {
        if (!in.m_bGridArrange) {
            in.m_iArrangeSortMode = 0;
            sortMarkedIcons();
            in.m_bUngroupWholeGroups = in.m_bGridGroupPending = in.m_bGridArrange = true;
            if (carried) {
                anchorAt(in.m_bGridAnchorSet, in.m_GridAnchor);
                averageMarkedSize();
            }
        } else if (carried) {
            anchorAt(in.m_bGridAnchorSet, in.m_GridAnchor);
        }
    } else if (key == 'F' && !in.m_bLineArrange && !in.m_bGridArrange) {
        const bool first = !in.m_bStrokeArrange;
        if (first) {
            in.m_iArrangeSortMode = 2;
            sortMarkedIcons();
            in.m_bUngroupWholeGroups = in.m_bStrokeGroupPending = in.m_bStrokeArrange = true;
            in.m_bStrokeReverse = !m_SortOptions.ascending;
            in.m_bStrokeAtFront = false;
        }
        if (carried) {
            anchorAt(in.m_bStrokeAnchorSet, in.m_StrokeAnchor);
            in.m_Stroke.clear();
            in.m_Stroke.push_back(in.m_StrokeAnchor);
        }
    }
    markLayoutChanged();
}

// ---- Key up ------------------------------------------------------------------

void Tarvek::onKeyUp(int, tz2::events::Event* event)
{
    const int key = keyOf(event);
    if (key < 0) return;
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) {
        releaseHeldKey(m_Input, key);
        return;
    }
    releaseKey(key);
}

void Tarvek::releaseKey(int key)
{
    InteractionState& in = m_Input;
    // Latches and held flags follow the key first: an open menu, a question
    // or an assignment ending below keeps none of them.
    releaseHeldKey(in, key);
    if (key == VK_LWIN) m_WindowsKeyRelay.relayUp(key);

    if (key == 'D' || key == 'F' || key == 'G') runInputCommand(InputCommand::EndGroupDrawing);
    if (key == in.m_iLastAssignedKey) {
        if (in.m_bShortcutAssignArmed && !in.m_bShortcutAssignDone) return;
        if (in.m_bShortcutAssignDone) {
            if (!in.m_bCtrlHeld) in.m_bShortcutAssignDone = false;
            return;
        }
    }
    if (key == 'Z' && in.m_bMiddleDown) {
        releaseMiddleButton();
        return;
    }
    if (key == 'M' && in.m_bRightDown) {
        releaseRightButton();
        return;
    }
    if (m_Gestures.m_YesNoQuestion.isShown()) return;
    if (key == 'I') runInputCommand(InputCommand::ResizeMarkedLikeNearest);
    if (key == 'Q') {
        // The labels and previews are made anew at once: the device lives.
        onDeviceLost();
        onDeviceReset();
    }
    if (isGestureOverlayUp() || isPopupMenuOpenForInput()) return;
    if (key == 'J') runInputCommand(InputCommand::CreateJumpIcon);
    if (key == VK_DELETE) in.m_bShortcutAssignArmed = false;
    switch (key) {
    case 'W':
        runInputCommand(InputCommand::OpenSceneEditor);
        break;
    case 'L':
        runInputCommand(InputCommand::LoadAndLinkObjectFile);
        break;
    case 'S':
        runInputCommand(InputCommand::SaveSelectedObject);
        break;
    case 'U':
        runInputCommand(InputCommand::DragMarkedOut);
        break;
    default:
        break;
    }
}
