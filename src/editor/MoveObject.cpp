/*
 * Turns the two places of a drag into live objects and edits the links between nodes to match.
 * resolveMove fills a MoveParts whose objects and list types feed the other two functions.
 * moveObjectAttach must run before moveObjectDetach, because the vector it appends to is the list
 * of what detach takes out.
 */
#include "editor/MoveObject.h"

#include "editor/ObjectText.h"
#include "fund/debug/Assert.h"
#include "fund/object/Node.h"
#include "fund/scalartypes/string/StringConversion.h"

bool resolveMove(const ObjectTreePlace& source, const ObjectTreePlace& target, MoveParts& parts)
{
    // A false return can leave the object fields partly filled, but description and
    // preselectedLink are written last and are still empty then.
    parts = MoveParts();
    if (source.isNone() || target.isNone()) return false;

    parts.sourceIsLink = source.isLink();
    parts.sourceObject = liveObject(source.objectId);
    parts.sourceLinkType = source.linkType;
    if (!parts.sourceObject) return false;
    // No owner id means a root-level object: sourceParent stays null and that is no failure. An
    // owner that is named but gone is one.
    if (source.ownerId != kNoObjectId) {
        parts.sourceParent = liveObject(source.ownerId);
        if (!parts.sourceParent) return false;
    }

    parts.targetIsLink = target.isLink();
    parts.targetObject = liveObject(target.objectId);
    // An object entry can carry the type of the list it sits in as well. For a target that type
    // must not count, or it would win the preselection below.
    parts.targetLinkType = target.isLink() ? target.linkType : nullptr;
    if (!parts.targetObject) return false;

    // A list "Mesh" of the object "Box" with id 7 and class "Node" gives "Link: Mesh from Box, 7,
    // Node"; a dragged object gives just "Box, 7, Node".
    const std::wstring sourceText =
        parts.sourceIsLink && parts.sourceLinkType
            ? L"Link: " + tz2::toWide(parts.sourceLinkType->getName()) + L" from " + objectText(*parts.sourceObject)
            : objectText(*parts.sourceObject);
    parts.description = L"Attach <" + sourceText + L"> to <" + objectText(*parts.targetObject) + L">";

    if (parts.targetIsLink && parts.targetLinkType)
        parts.preselectedLink = parts.targetLinkType->getName();
    else if (parts.sourceIsLink && parts.sourceLinkType)
        parts.preselectedLink = parts.sourceLinkType->getName();
    else if (const tz2::Rtti* own = parts.sourceObject->getRtti())
        parts.preselectedLink = own->getName();
    return true;
}

namespace {

// Whether linking `object` into `target` under the type would close a cycle
// (or drop a node onto itself) or repeat a link.
bool isRefused(tz2::Object& object, const tz2::Node& target, const tz2::Rtti& linkType)
{
    const tz2::Node* node = asNode(&object);
    // The new link would run from target to object, so an object that already reaches the target
    // would close a loop. If A links to B, dropping A on B is refused.
    if (node && node->canReach(&target)) return true;
    return target.hasLink(linkType, &object);
}

} // namespace

void moveObjectAttach(std::vector<tz2::Ptr>& attached, tz2::Object* target, const tz2::Rtti& linkType,
                      tz2::Object* source, const tz2::Rtti* sourceLinkType)
{
    if (!target || !source) return;
    tz2::Node* targetNode = asNode(target);
    if (!targetNode) {
        TZ2_FAIL("Could not attach to the object cause the target is no node.");
        return;
    }
    if (!sourceLinkType) {
        if (isRefused(*source, *targetNode, linkType)) return;
        targetNode->addLink(source, linkType);
        attached.emplace_back(source);
        return;
    }
    const tz2::Node* owner = asNode(source);
    if (!owner) {
        TZ2_FAIL("Could not attach the links from the object cause its no node");
        return;
    }
    // A copy: linking into the owner itself would change the list walked.
    const tz2::Node::LinkList links = owner->getLinkList(*sourceLinkType);
    for (const tz2::Ptr& link : links) {
        // Checked anew for each link, after the earlier ones were added, so an object listed twice
        // is linked and recorded once.
        if (!link || isRefused(*link, *targetNode, linkType)) continue;
        targetNode->addLink(link.get(), linkType);
        attached.push_back(link);
    }
}

void moveObjectDetach(const std::vector<tz2::Ptr>& attached, tz2::Object* sourceParent, const tz2::Rtti* sourceLinkType)
{
    if (!sourceParent || !sourceLinkType) return;
    tz2::Node* parent = asNode(sourceParent);
    if (!parent) {
        TZ2_FAIL("Error in detach. Detach from is no node.");
        return;
    }
    // Moving an object into the list it already sits in leaves `attached` empty, so its one link
    // is not removed here.
    for (const tz2::Ptr& object : attached) parent->removeLink(object.get(), *sourceLinkType);
}
