// The label painter's thread: its orders, finished pictures packed while they wait, and its own font.
#include "desktop/items/LabelPictureWorker.h"

#include "app/thread/Thread.h"
#include "desktop/items/LabelPainter.h"
#include "fund/image/Image.h"
#include "fund/io/file/logger/Logger.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using Hold = std::lock_guard<tz2::CriticalSection>;

// The pixel's four bytes as one word, copied rather than cast so that neither alignment nor
// aliasing matters. It is 0 only if alpha and all three colours are 0, which is what `pack` takes
// for transparent.
std::uint32_t wordOf(const tz2::ColorRGBAUChar& pixel)
{
    std::uint32_t word = 0;
    std::memcpy(&word, &pixel, sizeof(word));
    return word;
}

bool sameFont(const LOGFONTW& a, const LOGFONTW& b)
{
    // The face compares up to its end: what follows it is not part of it.
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

} // namespace

// The font descriptions count only when both orders have a font; without one, whatever `font`
// holds is ignored.
bool LabelOrder::operator==(const LabelOrder& other) const
{
    return text == other.text && format == other.format && color == other.color && width == other.width &&
           rows == other.rows && hasFont == other.hasFont && (!hasFont || sameFont(font, other.font));
}

// ---- PackingBlocks --------------------------------------------------------------

namespace {
// Counts the blocks of every PackingBlocks together. It is atomic because the painting threads
// make blocks while other threads may free them with the last picture inside.
std::atomic<size_t> g_BlocksHeld{0};
}

// One region of memory taken straight from the system. A failed allocation leaves `memory` null
// and is not counted, so the destructor skips the count for it too.
struct PackingBlocks::Block {
    explicit Block(size_t bytes)
        : memory(VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)),
          words(bytes / sizeof(std::uint32_t))
    {
        if (memory) ++g_BlocksHeld;
    }
    ~Block()
    {
        if (!memory) return;
        VirtualFree(memory, 0, MEM_RELEASE);
        --g_BlocksHeld;
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    void* memory;
    size_t words;
};

PackingBlocks::PackingBlocks() = default;

PackingBlocks::~PackingBlocks() = default;

// Hands out room for `words` words and sets `holder` to the block they lie in. The block lives as
// long as one holder does, so a picture can outlive the PackingBlocks it was packed with. On
// failure the result is null and `holder` is left as it was.
std::uint32_t* PackingBlocks::take(size_t words, std::shared_ptr<Block>& holder)
{
    constexpr size_t kBlockWords = kBlockBytes / sizeof(std::uint32_t);
    // A picture larger than a block gets a region of its own, and the block being filled stays in
    // use for the next ones. One word more than a block rounds up to two blocks.
    if (words > kBlockWords) {
        // Rounded up to whole blocks: what the system hands out anyway.
        const size_t blocks = (words + kBlockWords - 1) / kBlockWords;
        auto own = std::make_shared<Block>(blocks * kBlockBytes);
        if (!own->memory) return nullptr;
        holder = own;
        return static_cast<std::uint32_t*>(own->memory);
    }
    // A picture is never split: when the rest of the block is too short, that rest is given up and
    // a new block begun. The old one stays only while pictures in it hold it.
    if (!m_pFilling || m_iFilledWords + words > m_pFilling->words) {
        m_pFilling = std::make_shared<Block>(kBlockBytes);
        m_iFilledWords = 0;
        if (!m_pFilling->memory) {
            m_pFilling.reset();
            return nullptr;
        }
    }
    std::uint32_t* room = static_cast<std::uint32_t*>(m_pFilling->memory) + m_iFilledWords;
    m_iFilledWords += words;
    holder = m_pFilling;
    return room;
}

// Gives up this object's share of the block being filled, so that it can be freed with its last
// picture. The next `take` begins a new one.
void PackingBlocks::letGo()
{
    m_pFilling.reset();
    m_iFilledWords = 0;
}

size_t PackingBlocks::getBlocksHeld() { return g_BlocksHeld.load(); }

// ---- PackedPicture ---------------------------------------------------------------

PackedPicture::PackedPicture(const tz2::ImageLevels& levels, PackingBlocks& blocks)
{
    std::vector<const tz2::Image*> images;
    for (int level = 0; level < levels.getLevelCount(); ++level) images.push_back(&levels.getLevel(level));
    pack(images.data(), static_cast<int>(images.size()), blocks);
}

PackedPicture::PackedPicture(const tz2::Image& picture, PackingBlocks& blocks)
{
    const tz2::Image* const levels[] = {&picture};
    pack(levels, 1, blocks);
}

// Word 0 is the level count, then each level has its width, height and the index of its first run.
// A run is the number of transparent pixels, the number of drawn ones, then the drawn pixels. One
// level of 4 x 1 pixels 0, 0, A, 0 packs to the nine words 1, 4, 1, 4, 2, 1, A, 1, 0.
void PackedPicture::pack(const tz2::Image* const* levels, int count, PackingBlocks& blocks)
{
    // Two rounds: the words counted, then written into their room.
    const size_t header = 1 + 3 * static_cast<size_t>(count);
    std::uint32_t* out = nullptr;
    // Both rounds must walk the pixels alike, since the second writes without checking into the
    // room the first one counted.
    for (const bool write : {false, true}) {
        size_t words = header;
        for (int level = 0; level < count; ++level) {
            const tz2::Image& picture = *levels[level];
            const int width = picture.getWidth(), height = picture.getHeight();
            if (write) {
                out[1 + 3 * level] = static_cast<std::uint32_t>(width);
                out[2 + 3 * level] = static_cast<std::uint32_t>(height);
                out[3 + 3 * level] = static_cast<std::uint32_t>(words);
            }
            for (int y = 0; y < height; ++y) {
                const tz2::ColorRGBAUChar* row = picture.getPixels() + static_cast<std::ptrdiff_t>(y) * width;
                int x = 0;
                // Runs end with their row. A wholly transparent row costs two words, its width and
                // a 0.
                while (x < width) {
                    const int runStart = x;
                    while (x < width && wordOf(row[x]) == 0) ++x;
                    const int drawnStart = x;
                    while (x < width && wordOf(row[x]) != 0) ++x;
                    if (write) {
                        out[words] = static_cast<std::uint32_t>(drawnStart - runStart);
                        out[words + 1] = static_cast<std::uint32_t>(x - drawnStart);
                        for (int i = drawnStart; i < x; ++i)
                            out[words + 2 + static_cast<size_t>(i - drawnStart)] = wordOf(row[i]);
                    }
                    words += 2 + static_cast<size_t>(x - drawnStart);
                }
            }
        }
        if (!write) {
            out = blocks.take(words, m_pBlock);
            // Without room m_pWords stays as it was, and the picture counts as not packed.
            if (!out) return;
            m_iWords = words;
            out[0] = static_cast<std::uint32_t>(count);
        }
    }
    m_pWords = out;
}

int PackedPicture::getLevelWidth(int level) const
{
    return level >= 0 && level < getLevelCount() ? static_cast<int>(m_pWords[1 + 3 * level]) : 0;
}

int PackedPicture::getLevelHeight(int level) const
{
    return level >= 0 && level < getLevelCount() ? static_cast<int>(m_pWords[2 + 3 * level]) : 0;
}

// `stride` is in pixels, and pixels of `out` beyond the level's width are left alone. Rows have no
// index of their own, so they are read in order, with `at` carried from one to the next.
void PackedPicture::readLevel(int level, tz2::ColorRGBAUChar* out, size_t stride) const
{
    const int width = getLevelWidth(level), height = getLevelHeight(level);
    if (width <= 0 || height <= 0) return;
    size_t at = m_pWords[3 + 3 * level];
    for (int y = 0; y < height; ++y) {
        tz2::ColorRGBAUChar* row = out + static_cast<size_t>(y) * stride;
        std::memset(static_cast<void*>(row), 0, static_cast<size_t>(width) * sizeof(std::uint32_t));
        int x = 0;
        // No mark ends a row: it is over when its run lengths add up to the width. The runs 2, 1,
        // A and 1, 0 take x from 0 to 2, 3 and then 4.
        while (x < width && at + 2 <= m_iWords) {
            // The row is transparent already: the skipped pixels are there.
            x += static_cast<int>(m_pWords[at]);
            const int drawn = static_cast<int>(m_pWords[at + 1]);
            at += 2;
            std::memcpy(static_cast<void*>(row + x), m_pWords + at, static_cast<size_t>(drawn) * sizeof(std::uint32_t));
            x += drawn;
            at += static_cast<size_t>(drawn);
        }
    }
}

std::unique_ptr<tz2::Image> PackedPicture::unpack(int level) const
{
    // A level that does not exist has width and height 0, and `readLevel` then writes nothing.
    auto picture = std::make_unique<tz2::Image>(getLevelWidth(level), getLevelHeight(level));
    readLevel(level, picture->getPixels(), static_cast<size_t>(picture->getWidth()));
    return picture;
}

// ---- LabelPictureWorker ------------------------------------------------------------

class LabelPictureWorker::PaintingThread : public tz2::Thread {
public:
    explicit PaintingThread(LabelPictureWorker& owner) : m_Owner(owner) {}
    bool keepsRunning() const { return shouldKeepRunning(); }

protected:
    void run() override { m_Owner.paintOrders(*this); }

private:
    LabelPictureWorker& m_Owner;
};

// Leaves one processor free for the rest of the program where it can: four processors give three
// threads, or kMaxThreads if that is less, and a single processor still gives one.
int LabelPictureWorker::defaultThreadCount()
{
    SYSTEM_INFO system = {};
    GetSystemInfo(&system);
    const int processors = static_cast<int>(system.dwNumberOfProcessors);
    return std::max(1, std::min(kMaxThreads, processors - 1));
}

// The work event resets itself, so each signal wakes one thread. The stop event stays set once
// signalled, so it reaches every thread. The threads are only created here; `paint` starts them.
LabelPictureWorker::LabelPictureWorker(int threads)
    : m_WorkEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_StopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    for (int i = 0; i < std::max(1, threads); ++i) m_Threads.push_back(std::make_unique<PaintingThread>(*this));
}

// The threads use this object's lock, events and lists, so it waits for them without a time limit.
LabelPictureWorker::~LabelPictureWorker()
{
    requestStop();
    join(tz2::Thread::WaitForever);
}

std::uint64_t LabelPictureWorker::order(LabelOrder labelOrder)
{
    Hold hold(m_Lock);
    // Tickets count up from 1, which leaves 0 to mean "no order" in `paintOrders`. The order is
    // not painted until `paint` releases it.
    const std::uint64_t ticket = ++m_iLastTicket;
    m_Orders.emplace(ticket, std::move(labelOrder));
    return ticket;
}

// Releases every order given so far. After orders 1 to 5 and a `paint`, order 6 waits for the next
// `paint`. With nothing new to release, no thread is woken.
void LabelPictureWorker::paint()
{
    bool startThreads = false;
    {
        Hold hold(m_Lock);
        if (m_iPaintUpTo == m_iLastTicket) return;
        m_iPaintUpTo = m_iLastTicket;
        startThreads = !m_bStopRequested;
    }
    // Without their events the threads would never wake: the orders stay
    // for `take` to withdraw.
    if (!m_WorkEvent || !m_StopEvent) return;
    if (startThreads) {
        // A thread that cannot start leaves the orders to the others.
        for (const std::unique_ptr<PaintingThread>& thread : m_Threads)
            if (!thread->isRunning()) thread->start();
        if (!isRunning())
            tz2::getLogger().writeLine("Label painter: the threads cannot start; the labels are drawn by the frames.");
    }
    // One thread wakes; one that takes an order wakes the next while more wait.
    SetEvent(m_WorkEvent.get());
}

LabelPictureWorker::Taken LabelPictureWorker::take(std::uint64_t ticket, bool withdrawUnfinished, LabelOrder& painted,
                                                   LabelAtlas::CellPicture& picture)
{
    Hold hold(m_Lock);
    return takeHeld(ticket, withdrawUnfinished, painted, picture);
}

// One hold of the lock serves all the tickets. Orders still queued or being painted are left to
// the threads while these run.
void LabelPictureWorker::takeFinished(const std::uint64_t* tickets, size_t count, TakenPicture* out)
{
    Hold hold(m_Lock);
    for (size_t i = 0; i < count; ++i) out[i].taken = takeHeld(tickets[i], false, out[i].painted, out[i].picture);
}

// The lock must be held. A finished ticket is used up by the call that takes it; asking again, or
// for an unknown ticket, gives PaintItHere.
LabelPictureWorker::Taken LabelPictureWorker::takeHeld(std::uint64_t ticket, bool withdrawUnfinished,
                                                       LabelOrder& painted, LabelAtlas::CellPicture& picture)
{
    const auto found = m_Finished.find(ticket);
    if (found != m_Finished.end()) {
        const bool wasFull = m_iFinishedBytes >= kMaxWaitingBytes;
        // Taken off while the entry still holds its picture, which is moved out below.
        m_iFinishedBytes -= found->second.picture.getBytes();
        const bool wasPainted = found->second.painted;
        if (wasPainted) {
            painted = std::move(found->second.order);
            picture.levels = std::make_unique<PackedPicture>(std::move(found->second.picture));
            picture.grey = found->second.grey;
        }
        m_Finished.erase(found);
        // Threads stop taking orders at kMaxWaitingBytes, so one must be woken when the total
        // falls below it. Above or already below the limit, a take changes nothing for them.
        if (wasFull && m_iFinishedBytes < kMaxWaitingBytes && m_WorkEvent) SetEvent(m_WorkEvent.get());
        return wasPainted ? Taken::Picture : Taken::PaintItHere;
    }
    const auto painting = std::find_if(m_Painting.begin(), m_Painting.end(),
                                       [ticket](const Painting& under) { return under.ticket == ticket; });
    const bool queued = m_Orders.count(ticket) > 0 || painting != m_Painting.end();
    // NotYet is a promise that a result will come, so it is given only while threads run and no
    // stop was requested. Otherwise the order is withdrawn, whatever the caller asked.
    if (queued && !withdrawUnfinished && !m_bStopRequested && isRunningHeld()) return Taken::NotYet;
    m_Orders.erase(ticket);
    // A picture under way cannot be interrupted. The mark makes `paintOrders` drop it when it is
    // done.
    if (painting != m_Painting.end()) painting->withdrawn = true;
    return Taken::PaintItHere;
}

// Also discards a picture that is already finished, which frees its share of the waiting bytes.
void LabelPictureWorker::withdraw(std::uint64_t ticket)
{
    LabelOrder unused;
    LabelAtlas::CellPicture picture;
    take(ticket, true, unused, picture);
}

bool LabelPictureWorker::isRunningHeld() const
{
    for (const std::unique_ptr<PaintingThread>& thread : m_Threads)
        if (thread->isRunning()) return true;
    return false;
}

bool LabelPictureWorker::isRunning() const
{
    Hold hold(m_Lock);
    return isRunningHeld();
}

bool LabelPictureWorker::isPainting() const
{
    Hold hold(m_Lock);
    return !m_bStopRequested && isRunningHeld();
}

// Orders not yet released by `paint` count too, and so do withdrawn ones until their thread is
// done with them.
size_t LabelPictureWorker::getOrdersWaiting() const
{
    Hold hold(m_Lock);
    return m_Orders.size() + m_Painting.size();
}

// Includes results handed back unpainted, which wait in the same list.
size_t LabelPictureWorker::getPicturesWaiting() const
{
    Hold hold(m_Lock);
    return m_Finished.size();
}

void LabelPictureWorker::requestStop()
{
    {
        Hold hold(m_Lock);
        // Set before the threads are told, so that from here on `takeHeld` sends callers to paint
        // unfinished labels themselves.
        m_bStopRequested = true;
    }
    for (const std::unique_ptr<PaintingThread>& thread : m_Threads) thread->stop();
    // Signalled after the `stop` calls, so that a thread woken by it finds its loop condition
    // false and leaves.
    if (m_StopEvent) SetEvent(m_StopEvent.get());
}

// The time is a limit for all threads together: of 500 ms, if the first takes 200, the second has
// 300. With none left, the wait of 0 still recognises a thread that has finished.
bool LabelPictureWorker::join(unsigned milliseconds)
{
    const ULONGLONG start = GetTickCount64();
    for (const std::unique_ptr<PaintingThread>& thread : m_Threads) {
        unsigned left = milliseconds;
        if (milliseconds != tz2::Thread::WaitForever) {
            const ULONGLONG spent = GetTickCount64() - start;
            left = spent >= milliseconds ? 0 : static_cast<unsigned>(milliseconds - spent);
        }
        if (!thread->waitUntilFinished(left)) return false;
    }
    return true;
}

// Each thread's loop: take the oldest released order under the lock, paint and pack it without the
// lock, then file the result under the lock again.
void LabelPictureWorker::paintOrders(const PaintingThread& thread)
{
    // The painter's canvas and the font are this thread's own, made here
    // and deleted here.
    LabelPainter painter;
    PackingBlocks blocks;
    tz2::UniqueHandle<tz2::GdiObjectTraits<HFONT>> font;
    LOGFONTW fontMadeFrom = {};
    const HANDLE waits[2] = {m_StopEvent.get(), m_WorkEvent.get()};
    while (thread.keepsRunning()) {
        std::uint64_t ticket = 0;
        LabelOrder order;
        bool wakeAnother = false;
        {
            Hold hold(m_Lock);
            // Called with the lock held. The limit is tested before painting, so pictures already
            // under way can carry the total past it.
            const auto released = [this] {
                return !m_Orders.empty() && m_Orders.begin()->first <= m_iPaintUpTo &&
                       m_iFinishedBytes < kMaxWaitingBytes;
            };
            if (released()) {
                ticket = m_Orders.begin()->first;
                order = std::move(m_Orders.begin()->second);
                m_Orders.erase(m_Orders.begin());
                // The order changes lists within one hold of the lock, so `takeHeld` finds its
                // ticket in one or the other.
                m_Painting.push_back(Painting{ticket, false});
                // A thread asleep takes the next order (a wake is a call to
                // the system: not one per order while all are awake).
                wakeAnother = m_iThreadsAsleep > 0 && released();
            } else {
                // Counted before the lock is let go. A signal sent between here and the wait is
                // not lost, since the event stays set until a wait consumes it.
                ++m_iThreadsAsleep;
            }
        }
        if (wakeAnother) SetEvent(m_WorkEvent.get());
        if (ticket == 0) {
            // Nothing to paint, or enough waits: until an order, a take or a
            // stop. The block being filled goes with its last picture.
            blocks.letGo();
            // Which event ended the wait does not matter: the loop tests the stop and the orders
            // again.
            const bool failed = WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_FAILED;
            {
                Hold hold(m_Lock);
                --m_iThreadsAsleep;
            }
            if (failed) {
                tz2::getLogger().writeLine("Label painter: the wait failed; stopped.");
                break;
            }
            continue;
        }
        // Orders in a row with the same font share one handle. After a failed creation `font` is
        // empty, so the next order with a font tries again.
        if (order.hasFont && (!font || !sameFont(fontMadeFrom, order.font))) {
            font.reset(CreateFontIndirectW(&order.font));
            fontMadeFrom = order.font;
        }
        // A font GDI cannot make leaves the order unpainted: the main
        // thread paints it.
        const bool paintable = !order.hasFont || font;
        std::unique_ptr<tz2::Image> picture =
            paintable ? painter.paint(order.text, order.format, order.color, order.hasFont ? font.get() : nullptr,
                                      order.width, order.rows)
                      : nullptr;
        // What its cell holds, packed: one of another size, or without room
        // to wait in, is handed back unpainted too.
        bool grey = false;
        const std::unique_ptr<tz2::ImageLevels> levels = picture ? LabelAtlas::cellLevels(*picture, grey) : nullptr;
        PackedPicture packed = levels ? PackedPicture(*levels, blocks) : PackedPicture();
        const bool painted = packed.isPacked();
        picture.reset();
        // Held to the end of the round. It is declared last, so the lock is released before the
        // levels and other locals are freed.
        Hold hold(m_Lock);
        const auto under = std::find_if(m_Painting.begin(), m_Painting.end(),
                                        [ticket](const Painting& painting) { return painting.ticket == ticket; });
        const bool withdrawn = under == m_Painting.end() || under->withdrawn;
        if (under != m_Painting.end()) m_Painting.erase(under);
        if (withdrawn) continue;
        // One that could not be painted is handed back as such.
        const bool noneWaiting = m_Finished.empty();
        // Added before the picture is moved into the list. Unpainted results are filed too, so
        // that a take learns of them.
        m_iFinishedBytes += packed.getBytes();
        m_Finished.emplace(ticket, Finished{std::move(order), std::move(packed), grey, painted});
        // Posted only when the list was empty, so one post can stand for many pictures. Whoever
        // answers it must not expect another for pictures added while some still wait.
        if (noneWaiting) m_Wake.post();
    }
    // Orders left (a stop, a failed wait) are the main thread's to paint.
    Hold hold(m_Lock);
    if (!m_Orders.empty()) m_Wake.post();
}
