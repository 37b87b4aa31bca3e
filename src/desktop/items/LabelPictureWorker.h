// The label painter's threads: paint the pictures of labels left for later
// (`LabelQueue`) while the main thread goes on with the start-up, so that
// GDI's drawing of a large desktop's labels overlaps the listing and the
// first frames; the main thread only stores the finished pictures in the
// label atlas (which touches the device).
//
// An order is what a label's picture is painted from: its text, format,
// colour, the square's width, the rows and the font's description. Each
// thread paints with a `LabelPainter` and a font of its own, made from that
// description (the main thread's font may be deleted at any time: a font
// change), so the picture is the one the main thread's painter gives for
// the same order. It makes what the picture's atlas cell holds, the picture
// between its bands and each mip level (`LabelAtlas::cellPicture`), so that
// the main thread's store only writes it. The threads (a few, each its own
// GDI canvas; the bands, halvings and packing are most of a picture's work
// and need no GDI) take the orders in the order they came, each the next
// one waiting.
//
// Hand-over: one lock guards the orders, those being painted and the
// finished pictures. The main thread `take`s a ticket's picture (or many
// tickets' at once, `takeFinished`, holding the lock once for them): a
// finished one comes out; an order not finished yet stays, or is withdrawn
// (one being painted is dropped when done) and the caller paints it itself,
// so the main thread never waits for a thread. A picture finished while
// none was waiting wakes the main thread's pump once (`WorkerWake`).
// Finished pictures wait packed (their transparent runs left out: a label
// is mostly transparent), and the threads pause while they hold
// `kMaxWaitingBytes`, until the main thread takes some; a picture taken
// stays packed until its levels are written.
//
// The threads start with the first `paint` and then sleep while there is
// nothing released to paint; `requestStop` ends each after the picture
// under way; an order given after the stop is never painted (its `take`
// withdraws it). Every operation but the threads' loop on the owner's
// (main) thread.
#pragma once

#include "desktop/base/Worker.h"
#include "desktop/items/LabelAtlas.h"
#include "fund/image/PictureLevels.h"
#include "fund/object/CriticalSection.h"
#include "platform/UniqueHandle.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tz2 {
class Image;
}

struct LabelOrder {
    std::wstring text;
    unsigned format = 0;
    COLORREF color = 0;
    int width = 0;
    int rows = 0;
    // Without a font the painter's context's own.
    bool hasFont = false;
    LOGFONTW font = {};

    bool operator==(const LabelOrder& other) const;
    bool operator!=(const LabelOrder& other) const { return !(*this == other); }
};

// The memory packed pictures are written into, taken from the system in
// blocks and given back whole when the last picture packed into a block
// goes. The pictures of a large desktop wait by the thousand, made on the
// painter's thread and let go on the main thread in another order: as heap
// blocks of their own they left the heap holding much of their room after
// all had gone. One thread packs at a time; the pictures may go on any.
class PackingBlocks {
public:
    static constexpr size_t kBlockBytes = size_t(1) << 20;
    struct Block;

    PackingBlocks();
    ~PackingBlocks();
    PackingBlocks(const PackingBlocks&) = delete;
    PackingBlocks& operator=(const PackingBlocks&) = delete;

    // Room for `words` words, in the block being filled or in a new one
    // (one of its own for more than a block holds), which `holder` keeps;
    // null when the system gives no memory.
    std::uint32_t* take(size_t words, std::shared_ptr<Block>& holder);
    // The block being filled is no longer kept for the next pictures (it
    // goes with its last picture).
    void letGo();
    // The blocks not given back yet, of every PackingBlocks.
    static size_t getBlocksHeld();

private:
    std::shared_ptr<Block> m_pFilling;
    size_t m_iFilledWords = 0;
};

// A picture's levels with their runs of transparent black (0, 0, 0, 0)
// pixels left out, packed into the room of `PackingBlocks`; `readLevel`
// and `unpack` give each level back pixel for pixel.
class PackedPicture final : public tz2::PictureLevels {
public:
    PackedPicture() = default;
    // Empty (`isPacked` false) when the blocks give no room.
    PackedPicture(const tz2::ImageLevels& levels, PackingBlocks& blocks);
    // A picture of one level.
    PackedPicture(const tz2::Image& picture, PackingBlocks& blocks);
    std::unique_ptr<tz2::Image> unpack(int level = 0) const;
    bool isPacked() const { return m_pWords != nullptr; }
    size_t getBytes() const { return m_iWords * sizeof(std::uint32_t); }

    int getLevelCount() const override { return m_pWords ? static_cast<int>(m_pWords[0]) : 0; }
    int getLevelWidth(int level) const override;
    int getLevelHeight(int level) const override;
    void readLevel(int level, tz2::ColorRGBAUChar* out, size_t stride) const override;

private:
    void pack(const tz2::Image* const* levels, int count, PackingBlocks& blocks);

    // The level count, each level's width, height and first word, then
    // each level's rows: pairs of (transparent pixels skipped, pixels that
    // follow) with those pixels, each row ended by a pair of (rest of the
    // row, 0).
    std::shared_ptr<PackingBlocks::Block> m_pBlock;
    const std::uint32_t* m_pWords = nullptr;
    size_t m_iWords = 0;
};

class LabelPictureWorker : public Worker {
public:
    // `threads` painting threads (one at least); by default a few, fewer on
    // a machine of few processors.
    explicit LabelPictureWorker(int threads = defaultThreadCount());
    // Stops and joins the threads that still run.
    ~LabelPictureWorker() override;

    static constexpr size_t kMaxWaitingBytes = size_t(64) << 20;
    static constexpr int kMaxThreads = 3;
    // kMaxThreads, and one fewer than the processors, at least one.
    static int defaultThreadCount();
    int getThreadCount() const { return static_cast<int>(m_Threads.size()); }

    void setWake(const WorkerWake& wake) { m_Wake = wake; }

    // Queues the order; answers its ticket (never 0). The threads paint it
    // after the next `paint`.
    std::uint64_t order(LabelOrder labelOrder);
    // Lets the threads paint the orders given so far (starting them with
    // the first ones). A listing orders its labels and then calls this once:
    // its measures and the threads' painting would wait for each other in
    // GDI, and waking a thread per label costs the listing more.
    void paint();
    // What `take` found for a ticket.
    enum class Taken {
        Picture,    // finished: the picture and the order it was painted from
        NotYet,     // still to be painted (left queued)
        PaintItHere // withdrawn, or it could not be painted: the caller paints it
    };
    // The ticket's finished picture, as its atlas cell holds it
    // (`LabelAtlas::cellPicture`). An order not finished yet is withdrawn
    // with `withdrawUnfinished` (one being painted is dropped when done),
    // else it stays queued; an order of threads that have ended, or one
    // that could not be painted, is the caller's to paint.
    Taken take(std::uint64_t ticket, bool withdrawUnfinished, LabelOrder& painted, LabelAtlas::CellPicture& picture);
    // `take` without withdrawing for each of `count` tickets, holding the
    // lock once: `out[i]` is what `tickets[i]` found. A slice looks for many
    // finished pictures while the threads finish more.
    struct TakenPicture {
        Taken taken = Taken::NotYet;
        LabelOrder painted;
        LabelAtlas::CellPicture picture;
    };
    void takeFinished(const std::uint64_t* tickets, size_t count, TakenPicture* out);
    // Whether the threads paint what they are given: one runs and they were
    // not asked to stop.
    bool isPainting() const;
    // Whether a thread runs (from the first `paint` until a stop ended it).
    bool isRunning() const;
    // Forgets the ticket: its order or picture goes.
    void withdraw(std::uint64_t ticket);

    // Orders that wait or are being painted; finished pictures waiting.
    size_t getOrdersWaiting() const;
    size_t getPicturesWaiting() const;

    const char* getWorkerName() const override { return "label painter"; }
    void requestStop() override;
    bool join(unsigned milliseconds) override;

private:
    class PaintingThread;
    struct Finished {
        LabelOrder order;
        PackedPicture picture; // the cell picture's levels
        bool grey = false;
        bool painted = false; // false: GDI could not paint it
    };
    struct Painting {
        std::uint64_t ticket = 0;
        bool withdrawn = false; // its picture is dropped when done
    };

    // A thread's loop: paints the orders released while `thread` runs.
    void paintOrders(const PaintingThread& thread);
    // `take` with the lock held.
    Taken takeHeld(std::uint64_t ticket, bool withdrawUnfinished, LabelOrder& painted,
                   LabelAtlas::CellPicture& picture);
    bool isRunningHeld() const;

    mutable tz2::CriticalSection m_Lock;
    std::map<std::uint64_t, LabelOrder> m_Orders;
    std::vector<Painting> m_Painting; // one per thread at most
    int m_iThreadsAsleep = 0;         // waiting for an order, a take or the stop
    std::map<std::uint64_t, Finished> m_Finished;
    size_t m_iFinishedBytes = 0;
    std::uint64_t m_iLastTicket = 0;
    std::uint64_t m_iPaintUpTo = 0; // the last ticket `paint` released
    bool m_bStopRequested = false;
    WorkerWake m_Wake;
    tz2::KernelHandle m_WorkEvent; // auto reset; an order came, or pictures were taken
    tz2::KernelHandle m_StopEvent; // manual reset; set by requestStop
    std::vector<std::unique_ptr<PaintingThread>> m_Threads;
};
