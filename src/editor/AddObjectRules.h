// What the Add Object dialog's buttons create and where they link it.
//
// The selection is the object tree's selected entry (`ObjectTreePlace`). An
// adding button needs a type (a class with a factory, typed or chosen in
// the type combo) and links the new object by the row of `kAddRules` for the
// button and the kind of selection: into the link's owner, into the selected
// node or into the rendered root, by the link entry's type, by the object's
// own class record, by the link combo or by the button's own type. A node
// is an object of the "Node" record's kind; an object entry that is none is
// refused with the box "Target is no node" and the new object is freed
// again. A selected entry whose object is gone adds nothing.
//
// The shortcut buttons (`kAddShortcuts`) construct a fixed class and link
// it by a fixed type into the selected node, else into the rendered root.
// The render operations that the render list executes from a node's Draw
// list (Begin, End, Clear, RenderToBack, Present) link as
// "PropRenderingOperationDraw": under "Child" the list passes non-nodes over
// and they would never act.
//
// Main thread only; nothing here shows a box: the result names it.
#pragma once

#include "editor/ObjectTreeModel.h"

#include <string>

namespace tz2 {
class Node;
class Object;
class Rtti;
} // namespace tz2

enum class AddButton { AddObject, AddWithLink, Draw, Set, Child };
enum class AddSelection { Nothing, LinkEntry, NodeEntry, OtherEntry };
enum class AddTarget { RefuseNothingSelected, RefuseNoNode, LinkOwner, SelectedNode, RenderedRoot };
enum class AddLinkBy { EntryType, OwnClass, ComboOrOwnClass, ButtonType };

struct AddRule {
    AddButton button;
    AddSelection selection;
    AddTarget target;
    AddLinkBy link;
};

// One row per button and kind of selection.
extern const AddRule kAddRules[20];

struct AddButtonInfo {
    AddButton button;
    int controlId;
    const tz2::Rtti& (*linkType)(); // the button's own link type, or null
    // The box without a type; null caption: nothing at all happens.
    const wchar_t* missingTypeCaption;
    const wchar_t* missingTypeText;
};

extern const AddButtonInfo kAddButtons[5];

struct AddShortcut {
    int controlId;
    tz2::Object* (*construct)(); // a new object, reference count 0
    const tz2::Rtti& (*linkType)();
};

extern const AddShortcut kAddShortcuts[12];

// The button of a control id, or null.
const AddButtonInfo* findAddButton(int controlId);
const AddShortcut* findAddShortcut(int controlId);

// What became of one add: the object linked (its id, the node and the link
// type, null for its own class record), or a box to show, or neither.
struct AddResult {
    unsigned objectId = kNoObjectId;
    tz2::Node* target = nullptr;
    const tz2::Rtti* linkType = nullptr;
    std::wstring boxCaption;
    std::wstring boxText;

    bool isAdded() const { return target != nullptr; }
};

// The adding buttons. `typeName` is the type combo's text, `linkName` the
// link combo's (empty: none chosen).
AddResult addObjectWithButton(AddButton button, const ObjectTreePlace& selection, const std::string& typeName,
                              const std::string& linkName, tz2::Node* renderedRoot);
// The shortcut button of that control id; nothing for a button without a
// class.
AddResult addShortcutObject(int controlId, const ObjectTreePlace& selection, tz2::Node* renderedRoot);
