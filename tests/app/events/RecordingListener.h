// Listener doubles for event-manager tests: a scripted listener that logs its
// calls under a name and can run an action (to change the manager while it
// is being delivered), and whose destruction can be observed.
#pragma once

#include "app/events/Event.h"
#include "app/events/Manager.h"

#include <functional>
#include <string>
#include <vector>

namespace tz2test {

class ScriptedListener : public tz2::events::Listener {
public:
    using Action = std::function<void(int id, tz2::events::Event* event)>;

    ScriptedListener(std::string name, std::vector<std::string>& log, Action action = {}, bool* destroyed = nullptr)
        : m_Name(std::move(name)), m_Log(log), m_Action(std::move(action)), m_pDestroyed(destroyed)
    {}
    ~ScriptedListener() override
    {
        if (m_pDestroyed) *m_pDestroyed = true;
    }

    bool equals(const tz2::events::Listener& other) const override { return &other == this; }

    void invoke(int id, tz2::events::Event* event) override
    {
        m_Log.push_back(m_Name + ":" + std::to_string(id));
        if (m_Action) m_Action(id, event);
    }

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
    Action m_Action;
    bool* m_pDestroyed;
};

inline tz2::events::ListenerPtr makeListener(const std::string& name, std::vector<std::string>& log,
                                             ScriptedListener::Action action = {}, bool* destroyed = nullptr)
{
    return tz2::events::ListenerPtr(new ScriptedListener(name, log, std::move(action), destroyed));
}

} // namespace tz2test
