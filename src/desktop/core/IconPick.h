// Picking an icon at a point of the screen for the camera's jumps and the
// focal depth: the front-most allowed icon under the point, and the allowed
// icon nearest to it.
//
// The icon list runs front to back after each frame's sort (screen-space
// icons first), so the first icon under the point is the front-most. The
// distance is measured on the screen, each icon's centre through the view of
// its own space, so that screen-space and desktop icons compare fairly.
// Main thread only.
#pragma once

#include "fund/math/Vector2.h"
#include "fund/object/Ptr.h"

#include <functional>
#include <vector>

class Icon;
struct ViewState;

struct IconPickRules {
    bool includeMarked = false;
    bool sameSpaceOnly = false; // only icons of the active space
    bool includeText = false;   // notes too
};

struct IconPick {
    Icon* under = nullptr;   // the first allowed icon that holds the point
    Icon* nearest = nullptr; // without one: the allowed icon whose centre is nearest, else null
};

// `point` is normalized (0 to 1 across the client area).
IconPick pickIconAt(const std::vector<tz2::PtrOf<Icon>>& icons, const ViewState& views, const tz2::Vector2Float& point,
                    const std::function<bool(const Icon&)>& eligible, bool backSpaceHolds);
// The same with the rules; back-space pictures never hold the point.
IconPick pickIconAt(const std::vector<tz2::PtrOf<Icon>>& icons, const ViewState& views, bool screenSpaceMode,
                    const tz2::Vector2Float& point, const IconPickRules& rules);
