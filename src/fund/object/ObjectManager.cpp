/*
 * Keeps a map from id to live object, two running totals and one current object, and passes a
 * newly set current object on to the listeners. Objects enter and leave through their constructor
 * and destructor, so the pointers handed out carry no reference and are valid only as long as the
 * object lives. Apart from getLiveObjects, the methods that touch this state take the same lock.
 */
#include "fund/object/ObjectManager.h"

#include "fund/object/Callback.h"
#include "fund/object/Object.h"

#include <mutex>

namespace tz2 {

ObjectManager& ObjectManager::instance()
{
    // Deliberately never destroyed (see the header).
    static ObjectManager* s_pManager = new ObjectManager;
    return *s_pManager;
}

ObjectManager::ObjectManager() = default;
ObjectManager::~ObjectManager() = default;

void ObjectManager::registerObject(Object* object)
{
    if (!object) return;
    std::lock_guard<CriticalSection> guard(m_Lock);
    m_LiveObjects[object->getId()] = object;
    ++m_iCreated;
}

void ObjectManager::unregisterObject(Object* object)
{
    if (!object) return;
    std::lock_guard<CriticalSection> guard(m_Lock);
    m_LiveObjects.erase(object->getId());
    ++m_iDestroyed;
    // Clears the pointer before the object's memory goes; the listeners are not told of this
    // change.
    if (m_pCurrent == object) m_pCurrent = nullptr;
}

Object* ObjectManager::findObject(unsigned id)
{
    std::lock_guard<CriticalSection> guard(m_Lock);
    auto it = m_LiveObjects.find(id);
    return it == m_LiveObjects.end() ? nullptr : it->second;
}

void ObjectManager::reset()
{
    std::lock_guard<CriticalSection> guard(m_Lock);
    // Unlike setCurrentObject with null, this calls no listener.
    m_pCurrent = nullptr;
}

void ObjectManager::setCurrentObject(Object* object)
{
    std::lock_guard<CriticalSection> guard(m_Lock);
    // Set before the loop, so a listener that calls getCurrentObject already sees the new object.
    m_pCurrent = object;
    // By index: a listener may add another one while it runs.
    for (std::size_t i = 0; i < m_Listeners.size(); ++i) {
        // The copied handle holds a reference of its own, so the callback stays alive and
        // reachable while it runs, even if it removes itself or an added listener makes the vector
        // reallocate.
        ObjectListener listener = m_Listeners[i];
        if (listener) listener->invoke(object);
    }
}

void ObjectManager::addListener(const ObjectListener& listener)
{
    std::lock_guard<CriticalSection> guard(m_Lock);
    m_Listeners.push_back(listener);
}

void ObjectManager::removeListener(const ObjectListener& listener)
{
    if (!listener) return;
    std::lock_guard<CriticalSection> guard(m_Lock);
    // Runs to the end instead of stopping at the first match, because addListener accepts the same
    // handle more than once.
    for (auto it = m_Listeners.begin(); it != m_Listeners.end();) {
        if (*it == listener)
            it = m_Listeners.erase(it);
        else
            ++it;
    }
}

int ObjectManager::getListenerCount()
{
    std::lock_guard<CriticalSection> guard(m_Lock);
    return static_cast<int>(m_Listeners.size());
}

Object* ObjectManager::getCurrentObject()
{
    std::lock_guard<CriticalSection> guard(m_Lock);
    return m_pCurrent;
}

void ObjectManager::getLiveObjects(std::vector<Object*>& out) const
{
    for (const auto& entry : m_LiveObjects) out.push_back(entry.second);
}

int ObjectManager::getCreatedCount()
{
    std::lock_guard<CriticalSection> guard(m_Lock);
    return m_iCreated;
}

int ObjectManager::getDestroyedCount()
{
    std::lock_guard<CriticalSection> guard(m_Lock);
    return m_iDestroyed;
}

} // namespace tz2
