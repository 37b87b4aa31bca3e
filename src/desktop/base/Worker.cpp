// Waking the message pump from a worker; stopping and joining every desktop worker within one bound.
#include "desktop/base/Worker.h"

#include "app/window/WindowProc.h"
#include "fund/io/file/logger/Logger.h"

#include <windows.h>

#include <string>

void WorkerWake::post() const
{
    if (m_Window) PostMessageW(m_Window, tz2::kWorkerWakeMessage, 0, 0);
}

WorkerSet::~WorkerSet() { stopAll(); }

bool WorkerSet::stopAll(unsigned boundMs)
{
    for (const auto& worker : m_Workers) worker->requestStop();
    const ULONGLONG deadline = GetTickCount64() + boundMs;
    bool allEnded = true;
    for (auto& worker : m_Workers) {
        const ULONGLONG now = GetTickCount64();
        const unsigned left = now >= deadline ? 0u : unsigned(deadline - now);
        if (worker->join(left)) continue;
        allEnded = false;
        tz2::getLogger().writeLine(std::string("The ") + worker->getWorkerName() + " did not end within " +
                                   std::to_string(boundMs) + " ms; it is left to the end of the program.");
        // Deliberately never deleted: its thread may still use it.
        worker.release();
    }
    if (!allEnded) {
        std::vector<std::unique_ptr<Worker>> kept;
        for (auto& worker : m_Workers)
            if (worker) kept.push_back(std::move(worker));
        m_Workers.swap(kept);
    }
    return allEnded;
}
