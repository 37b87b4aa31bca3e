// The desktop's background workers and the one place that stops them.
//
// Each worker (picture loader, folder watcher, update check, and the depth
// check that nothing starts) owns one thread. `WorkerSet` owns the workers:
// quit and the application's destructor call `stopAll`, which asks every
// worker to stop and then joins each within one shared bound, before
// anything a worker uses is deleted. A
// worker that has not ended by then is logged and left to the end of the
// process: its object is never deleted, so its thread never runs on freed
// memory. Main thread only.
#pragma once

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

// Wakes the main thread's message pump from a worker: posts the workers'
// private message (kWorkerWakeMessage of app/window/WindowProc.h) to the
// helper window, so that the loop, asleep in GetMessageW, runs one turn and
// the update collects. A worker posts once when it gets a result or sees a
// change while none was waiting; the main thread taking it re-arms it.
// Copied into a worker before its thread starts; posting is safe from any
// thread.
class WorkerWake {
public:
    // Wakes nothing.
    WorkerWake() = default;
    explicit WorkerWake(HWND window) : m_Window(window) {}

    void post() const;
    HWND getWindow() const { return m_Window; }

private:
    HWND m_Window = nullptr;
};

class Worker {
public:
    virtual ~Worker() = default;

    // For the log: "update check", ...
    virtual const char* getWorkerName() const = 0;
    // Asks the thread to end soon and wakes it from whatever it waits on;
    // returns at once.
    virtual void requestStop() = 0;
    // Waits at most `milliseconds` for the thread to end, helping it along
    // (a question the thread asks is answered No); true when it has ended or
    // never ran.
    virtual bool join(unsigned milliseconds) = 0;
};

class WorkerSet {
public:
    WorkerSet() = default;
    // Stops and joins what is left (stopAll with the default bound).
    ~WorkerSet();
    WorkerSet(const WorkerSet&) = delete;
    WorkerSet& operator=(const WorkerSet&) = delete;

    static constexpr unsigned kDefaultStopBoundMs = 3000;

    // Takes the worker; answers it typed, borrowed for the set's life.
    template <class T>
    T* add(std::unique_ptr<T> worker)
    {
        T* typed = worker.get();
        m_Workers.push_back(std::move(worker));
        return typed;
    }

    // Asks every worker to stop, then joins them in turn within what is left
    // of `boundMs`, counted for all together. Answers whether every one
    // ended; one that did not is logged and given up (never deleted).
    bool stopAll(unsigned boundMs = kDefaultStopBoundMs);

    size_t size() const { return m_Workers.size(); }

private:
    std::vector<std::unique_ptr<Worker>> m_Workers;
};
