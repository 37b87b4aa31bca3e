// The labels left for later, drawn a bounded time per frame, the icons in view first.
#include "desktop/items/LabelQueue.h"

#include "desktop/items/Icon.h"
#include "fund/time/Timer.h"

#include <algorithm>

void LabelQueue::add(Icon* icon)
{
    if (icon && icon->isLabelPending()) m_Icons.emplace_back(icon);
}

int LabelQueue::drawSome(double budgetMilliseconds)
{
    tz2::Timer timer;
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
