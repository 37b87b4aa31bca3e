// The labels left for later, drawn for a time in proportion to the frame, the icons in view first.
#include "desktop/items/LabelQueue.h"

#include "desktop/items/Icon.h"
#include "fund/time/Timer.h"

#include <algorithm>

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
    if (icon && icon->isLabelPending()) m_Icons.emplace_back(icon);
}

int LabelQueue::drawSome(double budgetMilliseconds)
{
    tz2::Timer timer(m_Ticks, m_fFrequency);
    timer.start();
    int drawn = 0;
    const auto spent = [&] { return drawn > 0 && timer.elapsedMilliseconds() >= budgetMilliseconds; };
    for (const bool inViewPass : {true, false})
        for (tz2::PtrOf<Icon>& icon : m_Icons) {
            if (!icon || spent()) continue;
            if (icon->isRemoved() || !icon->isLabelPending()) {
                icon = nullptr;
                continue;
            }
            if (inViewPass && !icon->isInView()) continue;
            icon->createLabelTexture();
            icon = nullptr;
            ++drawn;
        }
    m_Icons.erase(std::remove_if(m_Icons.begin(), m_Icons.end(), [](const tz2::PtrOf<Icon>& icon) { return !icon; }),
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
    int drawn = 0;
    for (tz2::PtrOf<Icon>& icon : m_Icons)
        if (icon && !icon->isRemoved() && icon->isLabelPending()) {
            icon->createLabelTexture();
            ++drawn;
        }
    m_Icons.clear();
    return drawn;
}
