// The marking's hotkey groups: binding the marked icons to a key, flying to them and marking them.
#include "desktop/core/selection/DesktopSelection.h"

#include "desktop/base/ViewState.h"
#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/lang/Lang.h"

#include <utility>

// The keys bound to icons (`IconLists::m_KeyShortcuts`,
// items/KeyShortcutTable.h). Binding shows "keyres" for a reserved key
// and "noiconsmarked" without marked icons (1000 ms) and answers false;
// a lone marked group marker is unmarked afterwards. The caller marks
// the layout changed.
bool DesktopSelection::assignKeyShortcut(int key, const std::vector<Icon*>& marked)
{
    const wchar_t* refusal = KeyShortcutTable::isReservedKey(key) ? L"keyres"
                             : marked.empty()                     ? L"noiconsmarked"
                                                                  : nullptr;
    if (refusal) {
        m_Parts.lang.selectGroup(L"textcenter");
        m_Calls.showCentredMessage(m_Parts.lang.getText(refusal), 1000.0f);
        return false;
    }
    m_Parts.items.m_KeyShortcuts.bind(key, marked);
    if (isSingleMarkedGroupMarker()) unmarkAll();
    return true;
}

// Flies to the key's icons: a lone group marker's whole group, a lone
// jump location's stored view; false when the key is not bound.
bool DesktopSelection::zoomToKeyShortcutIcons(int key)
{
    KeyShortcutTable::Targets targets;
    if (!m_Parts.items.m_KeyShortcuts.findTargets(key, targets)) return false;
    if (targets.kind == KeyShortcutTable::TargetKind::JumpLocation) {
        targets.icons.front()->flyToStoredView();
        return true;
    }
    m_Parts.camera.views().m_ZoomTargets = std::move(targets.icons);
    m_Calls.zoomToTargetIcons();
    return true;
}

// The same icons become the marked ones; false when the key is not bound.
bool DesktopSelection::selectKeyShortcutIcons(int key)
{
    KeyShortcutTable::Targets targets;
    if (!m_Parts.items.m_KeyShortcuts.findTargets(key, targets)) return false;
    unmarkAll();
    for (Icon* icon : targets.icons) {
        icon->setMarked(true);
        m_Parts.items.m_MarkedIcons.push_back(icon);
    }
    return true;
}

// The icons leave every hotkey group; their keys stay.
void DesktopSelection::removeFromKeyShortcutGroups(const std::vector<Icon*>& icons)
{
    m_Parts.items.m_KeyShortcuts.remove(icons);
}

bool DesktopSelection::hasKeyShortcutGroup(int key) const { return m_Parts.items.m_KeyShortcuts.hasGroup(key); }
