// The icon's state colours, its per-frame update (hover, selection tools, fades) and its drawing.
#include "desktop/items/Icon.h"

#include "desktop/base/CameraViews.h"
#include "desktop/base/ColorScheme.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/items/Group.h"
#include "desktop/items/IconFrameState.h"
#include "desktop/items/IconHost.h"
#include "renderer/Renderer.h"
#include "scene/SceneHost.h"
#include "scene/graphic/SortOrder.h"
#include "scene/graphic/Sprite.h"

#include <algorithm>
#include <cmath>

namespace {

// Alphas of a dimmed icon (the inactive space, away from the focal depth).
constexpr float kDimmedAlpha = 60.0f;
// Past its fade-out width an icon fades over this many screen widths.
constexpr float kFadeOutSpan = 0.11f;
// This is the reciprocal of kFadeOutSpan (1 / 0.11), so the fade reaches zero just where the span
// ends. Change the two together, or the alpha jumps at the end.
constexpr float kFadeOutRate = 9.090909f;
// Below its fade-in width it fades out over this share of that width.
constexpr float kFadeInShare = 0.7f;
// A resize handle's half width, as a share of the picture's width.
constexpr float kHandleShare = 0.07f;

// A NaN gives 0 as well, because std::max keeps its first argument when the comparison fails.
unsigned char toAlpha(float alpha)
{
    // Truncated, as bytes are made from float alphas; never out of range.
    return static_cast<unsigned char>(std::min(255.0f, std::max(0.0f, alpha)));
}

tz2::ColorRGBAUChar withAlpha(tz2::ColorRGBAUChar color, unsigned char alpha)
{
    color.a = alpha;
    return color;
}

} // namespace

// Full alpha up to 2, none beyond 6, and a straight line between that meets both ends: 4 gives
// 127.5. The unit is the caller's, a group's pointer distance for markers and handle widths for
// resize handles.
float fadeAlphaByDistance(float x)
{
    if (x > 6.0f) return 0.0f;
    if (x <= 2.0f) return 255.0f;
    return 255.0f - (x - 2.0f) * 0.25f * 255.0f;
}

std::uint64_t frameSortKey(const Icon& icon)
{
    // The space goes into bit 32, above the size bits, so screen-space icons sort before the
    // others whatever their size. This holds while keyBits stays within the low 32 bits.
    const std::uint64_t space = icon.isInScreenSpace() ? 0u : 1u;
    return (space << 32) | tz2::keyBits(icon.sortKey(), true);
}

bool compareIconsForFrame(const Icon& a, const Icon& b) { return frameSortKey(a) < frameSortKey(b); }

float Icon::sortKey() const
{
    // The longer side of the screen rectangle, so the key follows the icon's current place on the
    // screen and changes with it.
    return std::max(m_ScreenRect.bottom - m_ScreenRect.top, m_ScreenRect.right - m_ScreenRect.left);
}

// ---- State colours ---------------------------------------------------------------------

void Icon::applyNormalColors() { applyStateColors(ColorState::Normal); }
void Icon::applyOverColors() { applyStateColors(ColorState::Over); }
void Icon::applyMarkedColors() { applyStateColors(ColorState::Marked); }

// The state's number is used as an index, both into the local arrays and as an offset into
// m_Colors. Normal, Over and Marked therefore have to stay 0, 1 and 2, in the order in which the
// arrays list them.
void Icon::applyStateColors(ColorState state)
{
    if (!m_pHost) return;
    const int s = static_cast<int>(state);
    const ColorScheme& colors = m_pHost->colors;
    // Each run in m_Colors holds its three states side by side, so the first slot plus the state
    // finds the colour.
    const auto slot = [this, s](IconColorSlot first) { return m_Colors[static_cast<int>(first) + s]; };
    if (tz2::Sprite* picture = m_pPictureSprite.get()) {
        const bool menuLike = isGroupMarker() || m_Kind == IconKind::Origin || m_Kind == IconKind::Jumper;
        // The bar is tested first, so a group marker on the bar takes the menu's text colours and
        // not its marker colours.
        if (m_bOnBar) {
            const tz2::ColorRGBAUChar text[] = {colors.m_ColorMenuText, colors.m_ColorMenuTextOver,
                                                colors.m_ColorMenuTextMarked};
            picture->setColor(text[s]);
        } else if (menuLike && m_bInScreenSpace) {
            const tz2::ColorRGBAUChar menu[] = {colors.m_ColorMenuText, colors.m_ColorMenuOver,
                                                colors.m_ColorMenuMarked};
            picture->setColor(menu[s]);
        } else if (menuLike) {
            const tz2::ColorRGBAUChar group[] = {colors.m_ColorGroup, colors.m_ColorGroupOver,
                                                 colors.m_ColorGroupMarked};
            picture->setColor(group[s]);
        } else {
            picture->setColor(slot(IconColorSlot::Icon));
            picture->setHighlightColor(slot(IconColorSlot::HIcon));
        }
    }
    for (tz2::Sprite* text : {m_pLabelSprite.get(), m_pBadgeSprite.get()}) {
        if (!text) continue;
        text->setColor(slot(IconColorSlot::IconText));
        text->setHighlightColor(slot(IconColorSlot::HIconText));
    }
}

// The corner handles are left out, because placeResizeHandles gives each of them an alpha of its
// own.
void Icon::applyAlpha(float alpha)
{
    const unsigned char value = toAlpha(alpha);
    for (tz2::Sprite* sprite :
         {m_pPictureSprite.get(), m_pLabelSprite.get(), m_pLinkArrowSprite.get(), m_pBadgeSprite.get()})
        if (sprite) sprite->setAlpha(value);
}

// ---- The per-frame update --------------------------------------------------------------------

bool Icon::passesBrush() const
{
    const IconFrameState& frame = m_pHost->frame;
    const CameraView& view = activeView(m_pHost->views, m_pHost->spaces.m_bScreenSpaceMode);
    // Offsets are scaled by the renderer's size and the zoom before they are compared with the
    // radius, which keeps the brush round when width and height differ. With a renderer 1000 wide
    // and zoom 1, an offset of 0.05 becomes 50 and fails a radius of 40; at zoom 0.5 it becomes 25
    // and passes.
    const float width = float(m_pHost->sceneHost.getRendererWidth()) * view.zoomX;
    const float height = float(m_pHost->sceneHost.getRendererHeight()) * view.zoomY;
    const float radius = frame.brushRadius;
    for (const tz2::Vector2Float& corner :
         {m_Position, m_Position + tz2::Vector2Float(m_fSize, 0.0f), m_Position + tz2::Vector2Float(0.0f, m_fSize),
          m_Position + tz2::Vector2Float(m_fSize, m_fSize)}) {
        const tz2::Vector2Float v((corner.x - frame.brushCentre.x) * width, (corner.y - frame.brushCentre.y) * height);
        // One corner outside rejects the icon, so it has to lie wholly under the brush; a corner
        // exactly on the radius still counts.
        if (v.length() > radius) return false;
    }
    return true;
}

// The tools are asked in order of precedence: a selection rectangle decides alone, then a brush
// stroke, and only without either does plain hovering count. Icons on the bar skip the tools and
// react to hovering alone.
bool Icon::isHitByPointerOrTool(bool activeSpace, Found& found)
{
    const IconFrameState& frame = m_pHost->frame;
    const bool gestureClosed = !frame.selectionGestureMenuOpen;
    if (frame.rectSelecting && !m_bOnBar) return activeSpace && isHitBySelectionRect(frame.selectionRect);
    if (frame.brushSelecting && !m_bOnBar && gestureClosed) {
        // The brush changes the mark here and reports no hit. Since update has already applied the
        // marked colours by then, a newly marked icon gets them in its next update.
        if (activeSpace && passesBrush()) m_bMarked = !frame.shiftHeld;
        return false;
    }
    bool hit = false;
    if (frame.hoveredIcon == this) {
        hit = true;
        if (isGroupMarker()) found.hoveredMarkerGroup = m_pGroup;
    }
    // Hovering a group lights up each icon that belongs to it.
    if (m_pGroup && m_pGroup == frame.hoveredGroup) hit = true;
    if (frame.tool == SelectionToolBrush && !m_bOnBar && gestureClosed && activeSpace && passesBrush()) hit = true;
    return hit;
}

Icon::Found Icon::update()
{
    Found found;
    if (!m_pHost) return found;
    const SpaceState& spaces = m_pHost->spaces;
    const IconFrameState& frame = m_pHost->frame;

    updateLayout();
    const bool resized = frame.handlePicture == this && m_bInBackSpace && frame.resizing;
    if (m_bMarked || (spaces.m_bBackSpaceMode && resized)) applyMarkedColors();
    setVisible(true);

    // This reads m_bSelectable before it is set back to true below. An icon that the fades
    // switched off in the last update is thus not hit in this one; resetting the flag earlier
    // would let dimmed icons react to the pointer.
    const bool hit = m_bSelectable && isHitByPointerOrTool(m_bInScreenSpace == spaces.m_bScreenSpaceMode, found);
    if (hit && !frame.middleDown) {
        if (!m_bMarked && !resized) applyOverColors();
        // During a rectangle or brush selection the icon may still take its over colours, but it
        // is not reported as hovered to the caller.
        if (!frame.rectSelecting && !frame.brushSelecting) found.hovered = true;
        m_bHovered = true;
    } else {
        if (!m_bMarked && !resized) applyNormalColors();
        m_bHovered = false;
    }
    m_bSelectable = true;
    m_bShown = true;
    // Icons on the bar take part in none of the fades below.
    if (m_bOnBar) return found;

    // Group markers fade in as the pointer comes near their group.
    const bool marker = isGroupMarker();
    // The base alpha: the marker and depth rules replace it, and the size fades scale what they
    // leave.
    float a = 255.0f;
    if (marker) {
        if (!m_bHovered && !m_bMarked && m_pPictureSprite) {
            a = fadeAlphaByDistance(m_pGroup->getPointerDistance());
            const tz2::ColorRGBAUChar& from = m_Colors[static_cast<int>(IconColorSlot::Icon)];
            const tz2::ColorRGBAUChar& to = m_Colors[static_cast<int>(IconColorSlot::IconOver)];
            // Blends from the normal to the over colour as the marker appears. At distance 4, a is
            // 127.5, so a channel going from 100 to 200 becomes 150.
            const auto mix = [a](std::uint8_t x, std::uint8_t y) {
                return static_cast<std::uint8_t>(float(x) + (float(y) - float(x)) * a / 255.0f);
            };
            m_pPictureSprite->setColor(
                tz2::ColorRGBAUChar(mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), toAlpha(a)));
        }
        // Markers vanish during a selection even when hovered or marked, whereas an active menu or
        // mode hides only the unmarked ones.
        if (frame.rectSelecting || frame.brushSelecting || frame.strokeSelecting) a = 0.0f;
        if (!m_bMarked && frame.menuOrModeActive) a = 0.0f;
    }

    // The inactive space: dimmed, or faded by the edge hint that leads there.
    const auto dim = [&] {
        m_bSelectable = false;
        applyAlpha(marker ? 0.0f : kDimmedAlpha);
        return found;
    };
    // 195 is 255 less kDimmedAlpha, so a finished hint (p = 1) ends at the same 60 that dim
    // applies, without a jump. At p = 0.5 an ordinary icon has alpha 157.
    const auto fadeBy = [&](float p) {
        m_bSelectable = false;
        applyAlpha(marker ? a * (1.0f - p) : 255.0f - 195.0f * p);
        return found;
    };
    // The hint is tested before the mode, so its gradual fade wins over plain dimming while it is
    // shown. Marked icons are exempt from dimming during a drag to the back space.
    if (!m_bInBackSpace) {
        if (spaces.m_bBackHintShown) return fadeBy(spaces.m_fBackHintAlpha);
        if (spaces.m_bBackSpaceMode || (spaces.m_bBackSpaceDrag && !m_bMarked)) return dim();
    }
    if (!m_bInScreenSpace) {
        if (spaces.m_bEdgeShown) return fadeBy(spaces.m_fEdgeFactor);
        if (spaces.m_bScreenSpaceMode) return dim();
    }

    if (!m_bInScreenSpace) {
        // Away from the focal depth, while the narrow depth range holds.
        const float focal = m_pHost->views.m_fFocalDepth;
        // The relative distance from the focal depth: size 0.5 at focal depth 1 gives 0.5, which
        // is dimmed when the range is 0.3. A focal depth of zero counts as no distance, which
        // avoids the division.
        const float off = focal != 0.0f ? std::fabs(1.0f - getSize() / focal) : 0.0f;
        if (!m_bInBackSpace && !m_bMarked && frame.depthRange < off && frame.depthRangeFactor < 1.0f) {
            a = marker ? 0.0f : kDimmedAlpha;
            m_bSelectable = false;
        }
        // By the on-screen size: too near fades and hides, too far fades.
        const float width = getScreenWidth();
        // An excess of 0.055 leaves half of the base alpha. Only at the full span is the icon also
        // taken out of selection and marked as not shown.
        if (width > m_fFadeOutWidth && !m_bInBackSpace) {
            const float excess = width - m_fFadeOutWidth;
            if (excess >= kFadeOutSpan) {
                applyAlpha(0.0f);
                m_bSelectable = false;
                m_bShown = false;
            } else {
                applyAlpha((1.0f - excess * kFadeOutRate) * a);
            }
        } else if (width < m_fFadeInWidth && !spaces.m_bBackSpaceMode) {
            // With a fade-in width of 0.1, a width of 0.065 lacks 0.035 of the 0.07 allowed and
            // gets half the base alpha; at 0.03 and below it gets none.
            const float lack = m_fFadeInWidth - width;
            applyAlpha(lack >= kFadeInShare * m_fFadeInWidth ? 0.0f
                                                             : (1.0f - lack / (kFadeInShare * m_fFadeInWidth)) * a);
        } else {
            applyAlpha(a);
        }
    } else {
        applyAlpha(a);
    }
    // This has to come last, because it overrides whatever alpha the branches above applied.
    if (marker && m_bInScreenSpace && !spaces.m_bScreenSpaceMode) applyAlpha(0.0f);
    return found;
}

// ---- Drawing ---------------------------------------------------------------------------------

void Icon::placeResizeHandles()
{
    const ColorScheme& colors = m_pHost->colors;
    const IconFrameState& frame = m_pHost->frame;
    const tz2::RectFloat& r = m_ScreenRect;
    // The centres lie one half extent outside the picture, so each handle touches the picture's
    // corner with its own inner corner.
    const float rx = (r.right - r.left) * kHandleShare, ry = rx * aspect();
    const tz2::Vector2Float centres[4] = {{r.left - rx, r.top - ry},
                                          {r.right + rx, r.top - ry},
                                          {r.left - rx, r.bottom + ry},
                                          {r.right + rx, r.bottom + ry}};
    for (int corner = 0; corner < 4; ++corner) {
        tz2::Sprite* handle = m_pCornerHandles[corner].get();
        if (!handle) continue;
        const tz2::Vector2Float& centre = centres[corner];
        // The distance is measured in handle widths: a handle is opaque within two widths of the
        // pointer and gone beyond six.
        const unsigned char a = toAlpha(fadeAlphaByDistance((frame.pointer - centre).length() / (2.0f * rx)));
        tz2::ColorRGBAUChar color = withAlpha(colors.m_ColorGroup, a);
        if (m_bMarked && !frame.overResizeHandle && frame.leftDown) {
            // Hidden while the picture is dragged.
            color = withAlpha(colors.m_ColorGroupMarked, 0);
        } else if (m_bHovered && !frame.overResizeHandle) {
            color = withAlpha(colors.m_ColorGroupOver, a);
        } else if (frame.hoveredHandleIcons[corner] == this) {
            color = withAlpha(frame.leftDown ? colors.m_ColorGroupMarked : colors.m_ColorGroupOver, a);
            // This replaces the colour that update chose, which works because render places the
            // handles before it draws the picture. A marked picture keeps its marked colour until
            // the button goes down.
            if (m_pPictureSprite && (frame.leftDown || !m_bMarked))
                m_pPictureSprite->setColor(
                    m_Colors[static_cast<int>(frame.leftDown ? IconColorSlot::IconMarked : IconColorSlot::IconOver)]);
        }
        handle->setColor(color);
        handle->setUVPosSize(tz2::RectFloat(centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry));
    }
}

void Icon::render()
{
    if (!m_pHost) return;
    tz2::Renderer* renderer = m_pHost->services.getIconRenderer();
    if (!renderer) return;
    // The first handle stands for the whole set here; the others are checked one by one when
    // drawn.
    if (m_pCornerHandles[0] && m_bInBackSpace && m_pHost->spaces.m_bBackSpaceMode) {
        placeResizeHandles();
        for (int corner : {1, 2, 0, 3})
            if (m_pCornerHandles[corner]) renderer->drawSpriteObject(*m_pCornerHandles[corner]);
    }
    if (m_pPictureSprite) renderer->drawSpriteObject(*m_pPictureSprite);
    if (m_pLinkArrowSprite && !m_bInBackSpace) renderer->drawSpriteObject(*m_pLinkArrowSprite);
    // In the back space only text icons show their label.
    if (m_pLabelSprite && (!m_bInBackSpace || isText())) renderer->drawSpriteObject(*m_pLabelSprite);
    if (m_pBadgeSprite && !m_KeyShortcuts.empty()) renderer->drawSpriteObject(*m_pBadgeSprite);
}
