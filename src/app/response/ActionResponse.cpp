/*
 * `fireResponses` gathers the objects linked to a node under a tag and calls each according to its
 * class. An `ActionResponse` finds its callback among its own links and keeps a second reference
 * to it, which `addLink` sets and `onLinksChanged` clears. An `ActionResponseWithObject` has no
 * links and gets its callback through the constructor or `setCallback`.
 */
#include "app/response/ActionResponse.h"

#include "fund/object/ClassBuilder.h"

#include <vector>

namespace tz2 {

TZ2_DEFINE_CLASS(ActionResponse, "ActionResponse", Node)

void ActionResponse::describeClass(ClassBuilder<ActionResponse>& c) { c.setFactory(); }

ActionResponse* ActionResponse::create() { return new ActionResponse; }

ActionResponse::ActionResponse() = default;

// The held callback is released first, then the node part with its links.
ActionResponse::~ActionResponse() = default;

void ActionResponse::addLink(Object* object, const Rtti& linkType)
{
    Node::addLink(object, linkType);
    // Runs after the node has linked the object, so the held callback is also a link. A callback
    // linked later replaces the held one without removing the earlier link.
    if (object && object->isKindOf(HeldCallback::classRtti())) m_pCallback = dynamic_cast<HeldCallback*>(object);
}

void ActionResponse::onLinksChanged()
{
    if (m_pCallback && !isLinked(m_pCallback.get())) m_pCallback = nullptr;
}

bool ActionResponse::isLinked(const Object* object) const
{
    // Every link type is searched: a callback linked under two types stays held until both links
    // are gone.
    for (auto entry = linksBegin(); entry != linksEnd(); ++entry)
        for (const Ptr& link : entry->second)
            if (link.get() == object) return true;
    return false;
}

void ActionResponse::collect(Serialization& serializer)
{
    Node::collect(serializer);
    if (m_pCallback) m_pCallback->collect(serializer);
}

void ActionResponse::fire()
{
    // Held for the call: the callback may unlink itself.
    PtrOf<HeldCallback> callback = m_pCallback;
    if (callback) callback->invoke();
}

TZ2_DEFINE_CLASS(ActionResponseWithObject, "ActionResponseWithObject", Object)

void ActionResponseWithObject::describeClass(ClassBuilder<ActionResponseWithObject>& c) { c.setFactory(); }

ActionResponseWithObject* ActionResponseWithObject::create() { return new ActionResponseWithObject; }

ActionResponseWithObject::ActionResponseWithObject() = default;

ActionResponseWithObject::ActionResponseWithObject(const CallbackPtr<ObjectCallback>& callback) : m_pCallback(callback)
{}

ActionResponseWithObject::~ActionResponseWithObject() = default;

void ActionResponseWithObject::fire(Object* node)
{
    // Invoking through a local copy lets the callback call `setCallback` on this response without
    // replacing the one that is running.
    CallbackPtr<ObjectCallback> callback = m_pCallback;
    if (callback) callback->invoke(node);
}

void fireResponses(Node& node, const Rtti& tag)
{
    std::vector<Ptr> linked;
    node.getLinks(tag, linked);
    // A response unlinked by an earlier one still runs in this round, and one added meanwhile
    // waits for the next firing. Nothing here holds `node`, so the caller must keep it alive until
    // the loop ends.
    for (const Ptr& object : linked) {
        if (object->isKindOf(ActionResponse::classRtti())) static_cast<ActionResponse*>(object.get())->fire();
        if (object->isKindOf(ActionResponseWithObject::classRtti()))
            static_cast<ActionResponseWithObject*>(object.get())->fire(&node);
    }
}

} // namespace tz2
