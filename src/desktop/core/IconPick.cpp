// The icon under a point of the screen, or the nearest one.
#include "desktop/core/IconPick.h"

#include "desktop/interaction/ViewState.h"
#include "desktop/items/Icon.h"

#include <limits>

IconPick pickIconAt(const std::vector<tz2::PtrOf<Icon>>& icons, const ViewState& views, bool screenSpaceMode,
                    const tz2::Vector2Float& point, const IconPickRules& rules)
{
    IconPick pick;
    float best = std::numeric_limits<float>::infinity();
    for (const tz2::PtrOf<Icon>& entry : icons) {
        Icon* icon = entry.get();
        if (!icon->isShown()) continue;
        if (!rules.includeText && icon->getKind() == IconKind::Text) continue;
        if (rules.sameSpaceOnly && icon->isInScreenSpace() != screenSpaceMode) continue;
        if (!rules.includeMarked && icon->isMarked()) continue;
        if (!icon->isInBackSpace() && icon->containsPoint(point)) {
            pick.under = icon;
            pick.nearest = nullptr;
            return pick;
        }
        const CameraView& view = icon->isInScreenSpace() ? views.m_ScreenSpaceView : views.m_DesktopView;
        const tz2::Vector2Float& c = icon->getCentre();
        const tz2::Vector2Float onScreen((c.x - view.offsetX) * view.zoomX, (c.y - view.offsetY) * view.zoomY);
        const float distance = (onScreen - point).length();
        if (!pick.nearest || distance < best) {
            pick.nearest = icon;
            best = distance;
        }
    }
    return pick;
}
