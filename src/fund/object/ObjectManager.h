// The one registry of live objects.
//
// Finds objects by id, counts constructions and destructions for the leak
// report written at exit, and tells its listeners which object is current
// (the scene editor's object tree listens). The live-object map holds plain
// pointers: it never keeps an object alive.
//
// Threading: objects are constructed and destroyed on the main thread and on
// the texture-loading thread; one lock guards the map, the counts, the
// current object and the listeners. Listeners run while the lock is held (it
// is recursive, so they may create objects or look them up).
#pragma once

#include "fund/object/CriticalSection.h"
#include "fund/object/Ptr.h"

#include <map>
#include <vector>

namespace tz2 {

class Object;
template <class R, class A>
class Callback1Param;

// A listener of the current object: a handle (CallbackPtr, fund/object/Callback.h).
using ObjectListener = PtrOf<Callback1Param<void, Object*>>;

class ObjectManager {
public:
    // The manager exists from the first object (or first call) to the end of
    // the process; it is never destroyed, so objects destroyed late in the
    // exit sequence can still unregister.
    static ObjectManager& instance();

    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    // Called only by Object's constructor and destructor; null is ignored.
    void registerObject(Object* object);
    void unregisterObject(Object* object);

    // The live object with that id, or null.
    Object* findObject(unsigned id);

    // Forgets the current object.
    void reset();
    // Makes `object` (which may be null) current, then calls every listener
    // with it, in order of addition, while holding the lock.
    void setCurrentObject(Object* object);
    Object* getCurrentObject();
    // Appends the listener; the manager keeps its reference until
    // `removeListener` takes it away.
    void addListener(const ObjectListener& listener);
    // Drops every entry of that listener (null and unknown ones change
    // nothing). Whoever adds a listener that calls into an object removes it
    // before that object goes, so that no later current object reaches it.
    void removeListener(const ObjectListener& listener);
    int getListenerCount();

    // Appends every live object in ascending id order, without taking the
    // lock: only for the leak report at exit, when other threads have ended.
    void getLiveObjects(std::vector<Object*>& out) const;

    int getCreatedCount();
    int getDestroyedCount();

private:
    ObjectManager();
    ~ObjectManager();

    CriticalSection m_Lock;
    std::vector<ObjectListener> m_Listeners;
    std::map<unsigned, Object*> m_LiveObjects;
    int m_iCreated = 0;
    int m_iDestroyed = 0;
    Object* m_pCurrent = nullptr;
};

} // namespace tz2
