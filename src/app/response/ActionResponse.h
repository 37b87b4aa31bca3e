// Action responses: reactions attached to a node of the scene graph without
// subclassing it.
//
// A response is linked to a node under a tag (a class record such as
// "CameraChanged"); `fireResponses(node, tag)` calls every response linked
// under that tag, in link order. Two kinds exist:
// - `ActionResponse`, a node that holds a callback without arguments. Linking
//   a callback object to it (either form of addLink) makes that callback the
//   held one; once the held callback is no longer linked to the response (its
//   link removed singly, by class, by type or with all links) the response
//   holds none and firing it does nothing.
// - `ActionResponseWithObject`, an object holding a light callback that is
//   called with the node that fires.
// Both are registered for creation by class name. They save only what their
// bases save (the callbacks are never saved), so their disk space is exactly
// their bases'.
//
// Ownership: the node's links keep the responses alive, a response keeps its
// callback alive. Main thread only.
#pragma once

#include "fund/object/Callback.h"
#include "fund/object/Node.h"
#include "fund/object/Ptr.h"

namespace tz2 {

class ActionResponse : public Node {
    TZ2_DECLARE_CLASS(ActionResponse)

public:
    using HeldCallback = Callback<void>;

    ActionResponse();
    ~ActionResponse() override;

    using Node::addLink;
    // Links as a node does; a callback object also becomes the held callback.
    void addLink(Object* object, const Rtti& linkType) override;
    // Forgets the held callback once it is no longer linked.
    void onLinksChanged() override;
    // The node's collection, then the held callback's.
    void collect(Serialization& serializer) override;

    // The held callback, or null.
    HeldCallback* getCallback() const { return m_pCallback.get(); }
    // Calls the held callback, when there is one.
    void fire();

    static ActionResponse* create();

private:
    bool isLinked(const Object* object) const;

    PtrOf<HeldCallback> m_pCallback;
};

class ActionResponseWithObject : public Object {
    TZ2_DECLARE_CLASS(ActionResponseWithObject)

public:
    using ObjectCallback = Callback1Param<void, Object*>;

    ActionResponseWithObject();
    explicit ActionResponseWithObject(const CallbackPtr<ObjectCallback>& callback);
    ~ActionResponseWithObject() override;

    const CallbackPtr<ObjectCallback>& getCallback() const { return m_pCallback; }
    void setCallback(const CallbackPtr<ObjectCallback>& callback) { m_pCallback = callback; }
    // Calls the callback with `node`, when there is one.
    void fire(Object* node);

    static ActionResponseWithObject* create();

private:
    CallbackPtr<ObjectCallback> m_pCallback;
};

// Calls every response linked to `node` under `tag`, in link order: an
// ActionResponse calls its held callback, an ActionResponseWithObject its
// callback with `node`. The links are gathered first and held while the
// responses run, so a response may unlink itself or others.
void fireResponses(Node& node, const Rtti& tag);

} // namespace tz2
