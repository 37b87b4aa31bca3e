// Icons whose labels wait to be drawn. A listing of a large desktop folder
// makes its icons without their labels (`Icon::isLabelPending`), so that the
// first frame comes soon; the frames after it draw the labels for a bounded
// time each, the icons in view first, so that what the user looks at gets
// its labels first. Each frame's time for them is in proportion to what the
// rest of a frame takes: a frame that takes long to draw (a software
// rasterizer) is not drawn again after every few labels, and one that takes
// little still answers input at once.
//
// Given a painter (`LabelPictureWorker`), the queue orders each label's
// picture from it as the icon comes, and the painter's threads paint them
// after the listing, while the start-up goes on. While they paint, a slice
// only stores the pictures they finished (in the same order: in view
// first): threads painting at once with the main thread wait for each other
// in GDI. Once they have stopped, the slices paint what is left themselves.
//
// The queue holds a reference to each icon; icons taken away meanwhile
// (removed) or whose labels were drawn otherwise are dropped unseen (and
// their orders withdrawn). The painter is borrowed; it must outlive every
// call but the destructor, which does not touch it. Main thread only.
#pragma once

#include "fund/object/Ptr.h"
#include "fund/time/Timer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Icon;
class LabelPictureWorker;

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

    // The painter that the icons queued from now on order their pictures
    // from; null for none (every label painted by the slices).
    void setPainter(LabelPictureWorker* painter) { m_pPainter = painter; }
    LabelPictureWorker* getPainter() const { return m_pPainter; }

    // Queues an icon whose label is pending (ordering its picture from the
    // painter); any other icon is ignored.
    void add(Icon* icon);
    // A listing has queued its icons: lets the painter paint what was
    // ordered (every slice does so too), and the next slice goes by the
    // time from here on (the rest of the start-up and its first frame, or
    // the rest of the frame that listed), as a slice after a frame does.
    void startPainting();
    bool isEmpty() const { return m_Icons.empty(); }
    size_t size() const { return m_Icons.size(); }

    // Draws waiting labels, those of icons in view first, then in the order
    // they came, until `budgetMilliseconds` have passed (one label at least
    // while any waits, unless all wait for the painter's threads). Answers
    // how many it drew.
    int drawSome(double budgetMilliseconds);
    // A frame's labels: `drawSome` for the `sliceMilliseconds` of the time
    // since the last call ended (the rest of the frame) or since the
    // listing's `startPainting`; the minimum for icons queued otherwise
    // into an empty queue.
    int drawForFrame();
    // Draws every waiting label (those the painter has not finished painted
    // here).
    int drawAll();
    // Labels wait, all of them for the painter's threads, which have finished
    // none: the loop may sleep, the painter wakes it with its next picture.
    bool isWaitingForPainter() const;

private:
    tz2::TickSource m_Ticks;
    double m_fFrequency;
    struct Waiting {
        tz2::PtrOf<Icon> icon;
        std::uint64_t ticket = 0; // the painter's, 0 for none
    };
    // Stores the painter's picture of `waiting` when it is finished, or
    // paints it here (with `finishedOnly` only when the painter hands it
    // back); false when it stays waiting.
    bool draw(Waiting& waiting, bool finishedOnly);
    // Stores the painter's finished pictures of `looked` (each with a
    // ticket), those not finished left waiting; empties `looked`. Answers
    // how many it drew.
    int storeFinished(std::vector<Waiting*>& looked);
    static constexpr size_t kLookedForAtOnce = 64;
    // Lets the painter paint what was ordered.
    void letPainterPaint();
    // Drops a waiting label (its order withdrawn).
    void drop(Waiting& waiting);

    LabelPictureWorker* m_pPainter = nullptr;
    std::vector<Waiting> m_Icons;
    tz2::Timer m_SinceSlice;    // since the last `drawForFrame` ended, or the listing
    bool m_bSliceEnded = false; // the timer runs for the next slice
};
