// The icon under a point of the screen, or the nearest one.
#include "desktop/core/IconPick.h"

#include "desktop/base/ViewState.h"
#include "desktop/items/Icon.h"

#include <limits>

// One pass over the list settles both answers. An icon that fails `eligible` counts for neither,
// and the first eligible one holding the point ends the search, so list order decides between
// overlapping icons.
IconPick pickIconAt(const std::vector<tz2::PtrOf<Icon>>& icons, const ViewState& views, const tz2::Vector2Float& point,
                    const std::function<bool(const Icon&)>& eligible, bool backSpaceHolds)
{
    IconPick pick;
    float best = std::numeric_limits<float>::infinity();
    for (const tz2::PtrOf<Icon>& entry : icons) {
        Icon* icon = entry.get();
        if (!eligible(*icon)) continue;
        if ((backSpaceHolds || !icon->isInBackSpace()) && icon->containsPoint(point)) {
            pick.under = icon;
            // An earlier icon may already stand here as the nearest; clearing it keeps at most one
            // of the two pointers set.
            pick.nearest = nullptr;
            return pick;
        }
        // Centres are in their own space's units, the point is not: with offset 2 and zoom 0.5, a
        // centre at 3 lands at 0.5.
        const CameraView& view = icon->isInScreenSpace() ? views.m_ScreenSpaceView : views.m_DesktopView;
        const tz2::Vector2Float& c = icon->getCentre();
        const tz2::Vector2Float onScreen((c.x - view.offsetX) * view.zoomX, (c.y - view.offsetY) * view.zoomY);
        const float distance = (onScreen - point).length();
        // On equal distances the earlier icon stays.
        if (!pick.nearest || distance < best) {
            pick.nearest = icon;
            best = distance;
        }
    }
    return pick;
}

IconPick pickIconAt(const std::vector<tz2::PtrOf<Icon>>& icons, const ViewState& views, bool screenSpaceMode,
                    const tz2::Vector2Float& point, const IconPickRules& rules)
{
    const auto eligible = [&rules, screenSpaceMode](const Icon& icon) {
        return icon.isShown() && (rules.includeText || icon.getKind() != IconKind::Text) &&
               (!rules.sameSpaceOnly || icon.isInScreenSpace() == screenSpaceMode) &&
               (rules.includeMarked || !icon.isMarked());
    };
    // With false, a back-space icon can still become `nearest`.
    return pickIconAt(icons, views, point, eligible, false);
}
