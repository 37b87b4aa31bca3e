// The depth check's worker: nothing starts it; stopped and joined with the others.
#include "desktop/core/frame/ThreadCheckDepth.h"

ThreadCheckDepth::~ThreadCheckDepth()
{
    requestStop();
    join(Thread::WaitForever);
}
