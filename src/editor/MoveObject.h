// The graph work of the Move Object dialog: linking the dragged object, or
// every object of a dragged link list, into the drop target, and taking the
// linked ones out of their old list.
//
// A drag is two places of the object tree (ids, looked up at each use):
// `resolveMove` derives from them what the dialog shows and acts on, and
// answers false when an object of the drag is gone, so that a drop from a
// stale entry changes nothing.
//
// Moves never close a cycle: an object that is a node reaching the target
// through its links (`Node::canReach`, which counts the node itself) stays
// where it is, and so does one that the target already holds in the list.
// Only what was attached is detached, so a refused object keeps its old
// link. Main thread only.
#pragma once

#include "editor/ObjectTreeModel.h"
#include "fund/object/Ptr.h"

#include <string>
#include <vector>

namespace tz2 {
class Node;
class Object;
class Rtti;
} // namespace tz2

// The live values of a drag, as the dialog derives them.
struct MoveParts {
    bool sourceIsLink = false;
    // The dragged object, or the dragged list's owner.
    tz2::Object* sourceObject = nullptr;
    // The node whose list the source sits in (the list's owner for a link
    // entry); null for a root-level object.
    tz2::Object* sourceParent = nullptr;
    const tz2::Rtti* sourceLinkType = nullptr;
    bool targetIsLink = false;
    // The object dropped on, or the owner of the list dropped on.
    tz2::Object* targetObject = nullptr;
    const tz2::Rtti* targetLinkType = nullptr;
    // "Attach <source text> to <target text>".
    std::wstring description;
    // The link type the dialog's combo starts with: the target list's, else
    // the source list's, else the source object's class name.
    std::string preselectedLink;
};

// False when a place names nothing or an object of it is gone.
bool resolveMove(const ObjectTreePlace& source, const ObjectTreePlace& target, MoveParts& parts);

// Links the source (an object entry: `sourceLinkType` null) or every object
// of the source's `sourceLinkType` list (a link entry) into `target` under
// `linkType`, appending what it linked to `attached`. Nothing without a
// source or target; a target that is no node is a fault of the caller.
void moveObjectAttach(std::vector<tz2::Ptr>& attached, tz2::Object* target, const tz2::Rtti& linkType,
                      tz2::Object* source, const tz2::Rtti* sourceLinkType);

// Removes every attached object from the source parent's `sourceLinkType`
// list; nothing for a root-level source (no parent), so that Move then acts
// as Copy.
void moveObjectDetach(const std::vector<tz2::Ptr>& attached, tz2::Object* sourceParent,
                      const tz2::Rtti* sourceLinkType);
