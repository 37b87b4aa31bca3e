// The Move Object dialog (template 114): asks what to do with a drag of the
// object tree and does it.
//
// Made by the object tree's drop for one drag (source and target places),
// after the drop checked that the target is a node: the dialog itself never
// refuses. It shows "Attach <source> to <target>", offers every link type
// but "Parent" with one preselected (MoveObject.h), and acts with
// `moveObjectAttach` / `moveObjectDetach`: Copy and Move by the combo's
// type, "Move to Set" and "Move to Draw" by theirs; Copy keeps the old
// links. Actions and Cancel end the dialog with 1006, Escape and the close
// command with 1. The places are looked up again when a button acts, so an
// object gone meanwhile changes nothing.
//
// The dialog is modal (`runModal`); `attached` and `hasActed` tell the drop
// what changed, so that it marks the render lists and re-lists the tree.
// Main thread only.
#pragma once

#include "editor/ObjectTreeModel.h"
#include "fund/object/Ptr.h"

#include <windows.h>

#include <string>
#include <vector>

class MoveObjectDialog {
public:
    MoveObjectDialog(const ObjectTreePlace& source, const ObjectTreePlace& target);

    // Runs the dialog modally (DialogBoxParamW) and answers its end value,
    // or -1 when it could not be made.
    INT_PTR runModal(HWND owner, HINSTANCE instance);

    // The dialog's window while it runs (tests drive it), else null.
    HWND getWindow() const { return m_hDialog; }
    bool hasActed() const { return m_bActed; }
    const std::vector<tz2::Ptr>& attached() const { return m_Attached; }
    // The link type of the last action, or null.
    const tz2::Rtti* getUsedLinkType() const { return m_pUsedLinkType; }
    const ObjectTreePlace& getSource() const { return m_Source; }
    const ObjectTreePlace& getTarget() const { return m_Target; }

private:
    static INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void onInit(HWND dialog);
    // Attach (and with `detach` also detach) under the type; false when the
    // type names no record (the dialog then stays open).
    bool act(const tz2::Rtti* linkType, bool detach);
    const tz2::Rtti* selectedLinkType() const;

    ObjectTreePlace m_Source;
    ObjectTreePlace m_Target;
    HWND m_hDialog = nullptr;
    bool m_bActed = false;
    std::vector<tz2::Ptr> m_Attached;
    const tz2::Rtti* m_pUsedLinkType = nullptr;
};
