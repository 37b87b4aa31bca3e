// Tarvek's hotkey groups: binding the marked icons to a key, flying to them and marking them.
#include "desktop/core/Tarvek.h"

#include "desktop/items/Icon.h"

// `m_Calls`' slots whose operations exist.
void Tarvek::bindDesktopCalls()
{
    m_Calls.unmarkAll = [this] { m_Selection.unmarkAll(); };
    m_Calls.isSingleMarkedGroupMarker = [this] { return m_Selection.isSingleMarkedGroupMarker(); };
    m_Calls.zoomToTargetIcons = [this] { m_Camera.zoomToTargetIcons(); };
}

// The keys bound to icons (`m_Items.m_KeyShortcuts`,
// items/KeyShortcutTable.h). Binding shows "keyres" for a reserved key
// and "noiconsmarked" without marked icons (1000 ms) and answers false;
// a lone marked group marker is unmarked afterwards. The caller marks
// the layout changed.
bool Tarvek::assignKeyShortcut(int key, const std::vector<Icon*>& marked)
{
    const wchar_t* refusal = KeyShortcutTable::isReservedKey(key) ? L"keyres"
                             : marked.empty()                     ? L"noiconsmarked"
                                                                  : nullptr;
    if (refusal) {
        m_Lang.selectGroup(L"textcenter");
        m_Frame.overlays().showCentredMessage(m_Lang.getText(refusal), 1000.0f);
        return false;
    }
    m_Items.m_KeyShortcuts.bind(key, marked);
    if (m_Calls.isSingleMarkedGroupMarker && m_Calls.isSingleMarkedGroupMarker() && m_Calls.unmarkAll)
        m_Calls.unmarkAll();
    return true;
}

// Flies to the key's icons: a lone group marker's whole group, a lone
// jump location's stored view; false when the key is not bound.
bool Tarvek::zoomToKeyShortcutIcons(int key)
{
    KeyShortcutTable::Targets targets;
    if (!m_Items.m_KeyShortcuts.findTargets(key, targets)) return false;
    if (targets.kind == KeyShortcutTable::TargetKind::JumpLocation) {
        targets.icons.front()->flyToStoredView();
        return true;
    }
    m_Camera.views().m_ZoomTargets = std::move(targets.icons);
    if (m_Calls.zoomToTargetIcons) m_Calls.zoomToTargetIcons();
    return true;
}

// The same icons become the marked ones; false when the key is not bound.
bool Tarvek::selectKeyShortcutIcons(int key)
{
    KeyShortcutTable::Targets targets;
    if (!m_Items.m_KeyShortcuts.findTargets(key, targets)) return false;
    if (m_Calls.unmarkAll) m_Calls.unmarkAll();
    for (Icon* icon : targets.icons) {
        icon->setMarked(true);
        m_Items.m_MarkedIcons.push_back(icon);
    }
    return true;
}

// The icons leave every hotkey group; their keys stay.
void Tarvek::removeFromKeyShortcutGroups(const std::vector<Icon*>& icons) { m_Items.m_KeyShortcuts.remove(icons); }

bool Tarvek::hasKeyShortcutGroup(int key) const { return m_Items.m_KeyShortcuts.hasGroup(key); }
