// The labels left for later: ordered from the painter's threads, drawn for a time in proportion to the frame.
#include "desktop/items/LabelQueue.h"

#include "desktop/items/Icon.h"
#include "desktop/items/LabelPictureWorker.h"
#include "fund/time/Timer.h"

#include <algorithm>
#include <memory>
#include <utility>

LabelQueue::LabelQueue(tz2::TickSource ticks, double frequency)
    : m_Ticks(ticks), m_fFrequency(frequency), m_SinceSlice(ticks, frequency)
{}

double LabelQueue::sliceMilliseconds(double restOfFrameMilliseconds)
{
    // A negative time, or one not a number, leaves the minimum.
    const double share = kFrameShare * restOfFrameMilliseconds;
    return share > kMinimumMilliseconds ? std::min(share, kMaximumMilliseconds) : kMinimumMilliseconds;
}

void LabelQueue::add(Icon* icon)
{
    if (!icon || !icon->isLabelPending()) return;
    const std::uint64_t ticket = m_pPainter ? m_pPainter->order(icon->getLabelOrder()) : 0;
    m_Icons.push_back(Waiting{tz2::PtrOf<Icon>(icon), ticket});
}

void LabelQueue::startPainting()
{
    letPainterPaint();
    m_bSliceEnded = !m_Icons.empty();
    m_SinceSlice.start();
}

void LabelQueue::letPainterPaint()
{
    if (m_pPainter) m_pPainter->paint();
}

bool LabelQueue::draw(Waiting& waiting, bool finishedOnly)
{
    LabelOrder painted;
    LabelAtlas::CellPicture picture;
    if (waiting.ticket != 0 && m_pPainter &&
        m_pPainter->take(waiting.ticket, !finishedOnly, painted, picture) == LabelPictureWorker::Taken::NotYet)
        return false;
    // Without a picture (withdrawn, none ordered) the icon paints its own.
    waiting.icon->createLabelTexture(painted, std::move(picture));
    waiting.icon = nullptr;
    return true;
}

void LabelQueue::drop(Waiting& waiting)
{
    if (waiting.ticket != 0 && m_pPainter) m_pPainter->withdraw(waiting.ticket);
    waiting.icon = nullptr;
}

bool LabelQueue::isWaitingForPainter() const
{
    return !m_Icons.empty() && m_pPainter && m_pPainter->isPainting() && m_pPainter->getPicturesWaiting() == 0;
}

int LabelQueue::storeFinished(std::vector<Waiting*>& looked)
{
    if (looked.empty()) return 0;
    std::vector<std::uint64_t> tickets;
    tickets.reserve(looked.size());
    for (const Waiting* waiting : looked) tickets.push_back(waiting->ticket);
    std::vector<LabelPictureWorker::TakenPicture> taken(looked.size());
    m_pPainter->takeFinished(tickets.data(), tickets.size(), taken.data());
    int drawn = 0;
    for (size_t i = 0; i < looked.size(); ++i) {
        if (taken[i].taken == LabelPictureWorker::Taken::NotYet) continue;
        // Without a picture (withdrawn, not paintable) the icon paints its own.
        looked[i]->icon->createLabelTexture(taken[i].painted, std::move(taken[i].picture));
        looked[i]->icon = nullptr;
        ++drawn;
    }
    looked.clear();
    return drawn;
}

int LabelQueue::drawSome(double budgetMilliseconds)
{
    tz2::Timer timer(m_Ticks, m_fFrequency);
    timer.start();
    letPainterPaint();
    // While the painter's threads paint, a slice stores what they finished
    // and paints nothing: two threads painting wait for each other in GDI.
    // It looks for the finished pictures `kLookedForAtOnce` at a time: the
    // lock the threads hand them over with is held once for those.
    const bool finishedOnly = m_pPainter && m_pPainter->isPainting();
    std::vector<Waiting*> looked;
    int drawn = 0;
    const auto spent = [&] { return drawn > 0 && timer.elapsedMilliseconds() >= budgetMilliseconds; };
    for (const bool inViewPass : {true, false}) {
        for (Waiting& waiting : m_Icons) {
            if (!waiting.icon || spent()) continue;
            if (waiting.icon->isRemoved() || !waiting.icon->isLabelPending()) {
                drop(waiting);
                continue;
            }
            if (inViewPass && !waiting.icon->isInView()) continue;
            if (finishedOnly && waiting.ticket != 0) {
                looked.push_back(&waiting);
                if (looked.size() >= kLookedForAtOnce) drawn += storeFinished(looked);
            } else if (draw(waiting, finishedOnly)) {
                ++drawn;
            }
        }
        // Those in view before the others.
        drawn += storeFinished(looked);
    }
    m_Icons.erase(std::remove_if(m_Icons.begin(), m_Icons.end(), [](const Waiting& waiting) { return !waiting.icon; }),
                  m_Icons.end());
    return drawn;
}

int LabelQueue::drawForFrame()
{
    const double budget = sliceMilliseconds(m_bSliceEnded ? m_SinceSlice.elapsedMilliseconds() : 0.0);
    const int drawn = drawSome(budget);
    m_bSliceEnded = !m_Icons.empty();
    m_SinceSlice.start();
    return drawn;
}

int LabelQueue::drawAll()
{
    letPainterPaint();
    int drawn = 0;
    for (Waiting& waiting : m_Icons) {
        if (!waiting.icon) continue;
        if (waiting.icon->isRemoved() || !waiting.icon->isLabelPending())
            drop(waiting);
        else if (draw(waiting, false))
            ++drawn;
    }
    m_Icons.clear();
    return drawn;
}
