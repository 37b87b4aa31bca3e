/*
 * Chooses a dialog's position by listing candidate rectangles and scoring each by the pixel area
 * it shares with the rectangles to avoid. placeApartOnPointerMonitor reads the live window
 * rectangles, passes them to placeApart, which touches no window, and moves the dialog to the
 * answer. Right and bottom lie one past the last pixel, so rectangles that only touch do not
 * overlap.
 */
#include "app/window/DialogPlacement.h"

#include <algorithm>
#include <limits>

namespace tz2 {
namespace {

int width(const RectInt& r) { return r.right - r.left; }
int height(const RectInt& r) { return r.bottom - r.top; }

// The rectangle moved (its size kept) to lie in the area as far as it fits;
// one larger than the area keeps the area's top-left corner.
RectInt keptIn(const RectInt& area, RectInt r)
{
    const int w = width(r), h = height(r);
    // With an area from 0 to 1000, a 200 wide rectangle at 900 gives min(900, 800) = 800. One 1200
    // wide gives min(900, -200) = -200, which the outer max lifts back to 0; swapping min and max
    // would lose that.
    r.left = std::max(area.left, std::min(r.left, area.right - w));
    r.top = std::max(area.top, std::min(r.top, area.bottom - h));
    r.right = r.left + w;
    r.bottom = r.top + h;
    return r;
}

// Both extents must be tested: for rectangles apart in both directions they are both negative, and
// their product would look like a real area. The 64-bit operands keep the product of two large
// extents from overflowing.
long long overlap(const RectInt& a, const RectInt& b)
{
    const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

RectInt windowRect(HWND window)
{
    // Zeroed because the call can fail when the window has gone meanwhile; the empty rectangle
    // then overlaps nothing.
    RECT r = {};
    GetWindowRect(window, &r);
    return RectInt(r.left, r.top, r.right, r.bottom);
}

void moveTo(HWND window, const RectInt& r)
{
    // The zero size is ignored through SWP_NOSIZE; stacking order and activation stay as they are.
    SetWindowPos(window, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

RectInt placeApart(const RectInt& area, int w, int h, const std::vector<RectInt>& others)
{
    std::vector<RectInt> candidates{centredIn(area, w, h)};
    for (const RectInt& other : others) {
        // Centres the dialog on the other's middle: for one from 100 to 500 and w = 200, middleX
        // is 100 + (400 - 200) / 2 = 200.
        const int middleX = other.left + (width(other) - w) / 2, middleY = other.top + (height(other) - h) / 2;
        // keptIn may push a candidate back over the very rectangle it was set beside, so overlap
        // is measured only afterwards.
        candidates.push_back(keptIn(area, RectInt(other.right, middleY, other.right + w, middleY + h)));
        candidates.push_back(keptIn(area, RectInt(other.left - w, middleY, other.left, middleY + h)));
        candidates.push_back(keptIn(area, RectInt(middleX, other.bottom, middleX + w, other.bottom + h)));
        candidates.push_back(keptIn(area, RectInt(middleX, other.top - h, middleX + w, other.top)));
    }
    for (const RectInt& corner : {RectInt(area.left, area.top, area.left + w, area.top + h),
                                  RectInt(area.right - w, area.top, area.right, area.top + h),
                                  RectInt(area.left, area.bottom - h, area.left + w, area.bottom),
                                  RectInt(area.right - w, area.bottom - h, area.right, area.bottom)})
        candidates.push_back(keptIn(area, corner));
    RectInt best = candidates.front();
    long long least = std::numeric_limits<long long>::max();
    for (const RectInt& candidate : candidates) {
        long long covered = 0;
        // Sums over the others, so a spot covered by two of them counts twice. With no others the
        // sum is 0 and the centred candidate wins at once.
        for (const RectInt& other : others) covered += overlap(candidate, other);
        if (covered == 0) return candidate;
        if (covered < least) {
            least = covered;
            best = candidate;
        }
    }
    return best;
}

void placeApartOnPointerMonitor(HWND window, const std::vector<HWND>& others)
{
    if (!window) return;
    std::vector<RectInt> shown;
    for (HWND other : others)
        if (other && other != window && IsWindow(other) && IsWindowVisible(other)) shown.push_back(windowRect(other));
    const RectInt now = windowRect(window);
    // Only the position of the answer is applied, so the size passed in must be the window's
    // current one.
    moveTo(window, placeApart(pointerWorkArea(), width(now), height(now), shown));
}

} // namespace tz2
