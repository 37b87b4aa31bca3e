// ThreadCheckDepth: the desktop's fourth worker, made with the others and
// stopped with them, which nothing starts: the desktop has no depth check
// to run beside the main thread. Its body returns at once, so a start would
// end by itself; `WorkerSet::stopAll` joins it like the others (a worker
// never started counts as ended). Main thread only.
#pragma once

#include "app/thread/Thread.h"
#include "desktop/base/Worker.h"

class ThreadCheckDepth : public tz2::Thread, public Worker {
public:
    ThreadCheckDepth() = default;
    ~ThreadCheckDepth() override;

    const char* getWorkerName() const override { return "depth check"; }
    void requestStop() override { stop(); }
    bool join(unsigned milliseconds) override { return waitUntilFinished(milliseconds); }

protected:
    void run() override {}
};
