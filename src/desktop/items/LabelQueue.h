// Icons whose labels wait to be drawn. A listing of a large desktop folder
// makes its icons without their labels (`Icon::isLabelPending`), so that the
// first frame comes soon; the frames after it draw the labels for a bounded
// time each, the icons in view first, so that what the user looks at gets
// its labels first. Each frame's time for them is in proportion to what the
// rest of a frame takes: a frame that takes long to draw (a software
// rasterizer) is not drawn again after every few labels, and one that takes
// little still answers input at once.
//
// The queue holds a reference to each icon; icons taken away meanwhile
// (removed) or whose labels were drawn otherwise are dropped unseen. Main
// thread only.
#pragma once

#include "fund/object/Ptr.h"
#include "fund/time/Timer.h"

#include <cstddef>
#include <vector>

class Icon;

class LabelQueue {
public:
    // The timers read the clock's counter unless given another source of
    // ticks at `frequency` ticks per second.
    explicit LabelQueue(tz2::TickSource ticks = &tz2::getPerformanceCounter,
                        double frequency = double(tz2::getPerformanceFrequency()));

    // A frame's time for the labels: `kFrameShare` times what the rest of
    // the frame took, between `kMinimumMilliseconds` and
    // `kMaximumMilliseconds`.
    static double sliceMilliseconds(double restOfFrameMilliseconds);
    static constexpr double kFrameShare = 3.0;
    static constexpr double kMinimumMilliseconds = 8.0;
    static constexpr double kMaximumMilliseconds = 250.0;

    // Queues an icon whose label is pending; any other icon is ignored.
    void add(Icon* icon);
    bool isEmpty() const { return m_Icons.empty(); }
    size_t size() const { return m_Icons.size(); }

    // Draws waiting labels, those of icons in view first, then in the order
    // they came, until `budgetMilliseconds` have passed (one label at least
    // while any waits). Answers how many it drew.
    int drawSome(double budgetMilliseconds);
    // A frame's labels: `drawSome` for the `sliceMilliseconds` of the time
    // since the last call ended (the rest of the frame; the minimum for the
    // first call, and again once the queue ran empty).
    int drawForFrame();
    // Draws every waiting label.
    int drawAll();

private:
    tz2::TickSource m_Ticks;
    double m_fFrequency;
    std::vector<tz2::PtrOf<Icon>> m_Icons;
    tz2::Timer m_SinceSlice; // since the last `drawForFrame` ended
    bool m_bSliceEnded = false;
};
