// The icon's placement and size, its per-frame glide and screen rectangles, its moves between spaces and the view a jump location keeps.
#include "desktop/items/Icon.h"

#include "desktop/base/CameraViews.h"
#include "desktop/base/ColorScheme.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/SceneElements.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/items/IconGeometry.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/LabelAtlas.h"
#include "fund/math/Matrix4.h"
#include "fund/object/PropertyTags.h"
#include "scene/SceneHost.h"
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/ScreenRect.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/SpriteBlock.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Glide rates per second: position, size, and both for a removed icon.
constexpr float kPositionRate = 9.0f;
// At 60 frames per second a size covers 19 / 60, about 0.32, of the remaining way in a frame; a
// removed icon covers 5 / 60, about 0.08, for both position and size.
constexpr float kSizeRate = 19.0f;
constexpr float kRemovedRate = 5.0f;
// A glide asks for frames while the way left on screen is more than this
// share of the icon's on-screen width.
constexpr float kGlideFrameShare = 0.05f;
// The gap between the picture and its label, in picture widths; the label's
// footprint keeps as much around its text.
constexpr float kLabelGap = 0.1f;

// The sprite's place at the renderer size `target` (read once for all the
// sprites an icon places).
void place(const tz2::PtrOf<tz2::Sprite>& sprite, const tz2::RectFloat& rect, const tz2::TargetSize& target)
{
    // An icon has only some of its sprites, so a missing one is passed over here and the callers
    // need no checks.
    if (sprite) sprite->setUVPosSizeAt(rect, target);
}

// The label's picture holds the top `rows` rows of the 256-pixel square the
// label stands for: the sprite covers those rows of the square's place, drawn
// at the square's scale (the matrix the whole square would get), so that the
// text lands where and as large as on a square texture.
void placeLabel(const tz2::PtrOf<tz2::Sprite>& sprite, const tz2::RectFloat& square, int rows,
                const tz2::TargetSize& target)
{
    if (!sprite) return;
    constexpr float kSquare = static_cast<float>(LabelAtlas::kLabelWidth);
    // The scale comes from the whole square's pixels, not from the shortened sprite. A square 384
    // pixels wide gives 384 / 256 = 1.5, and a label of 64 rows then covers the top quarter of the
    // square at that same scale.
    const tz2::RectInt pixels = tz2::toPixelRect(square, target);
    tz2::Matrix4 matrix;
    matrix.setIdentity();
    matrix.setScale(static_cast<float>(pixels.right - pixels.left) / kSquare,
                    static_cast<float>(pixels.bottom - pixels.top) / kSquare, 1.0f);
    matrix.setTranslation(static_cast<float>(pixels.left), static_cast<float>(pixels.top), 0.0f);
    const float share = static_cast<float>(rows) / kSquare;
    sprite->setUVPosSizeAt(
        tz2::RectFloat(square.left, square.top, square.right, square.top + (square.bottom - square.top) * share),
        target, matrix);
}

void removeEverywhere(tz2::RenderBlock* block, tz2::Renderable* renderable)
{
    if (!block) return;
    // Each pass searches the block's list again from its start, because a removal changes the
    // list. The loop ends when no entry is left, so an icon added twice does not stay behind once.
    const auto& list = block->getRenderables();
    while (std::find(list.begin(), list.end(), renderable) != list.end()) block->removeRenderable(renderable);
}

void removeEverywhere(tz2::SpriteBlock* block, tz2::Sprite* sprite)
{
    if (!block || !sprite) return;
    const auto& list = block->getSprites();
    while (std::find(list.begin(), list.end(), sprite) != list.end()) block->removeSprite(sprite);
}

} // namespace

// ---- Shared helpers -------------------------------------------------------------

const CameraView& Icon::ownView() const
{
    // The host is used unchecked here, so every caller has to make sure of it first.
    return m_bInScreenSpace ? m_pHost->views.m_ScreenSpaceView : m_pHost->views.m_DesktopView;
}

float Icon::aspect() const
{
    // Sizes are shares of the screen's width; multiplying by this ratio turns them into shares of
    // its height. On 1920 by 1080 a width of 0.09 matches a height of 0.16. Without a host or a
    // renderer size the ratio is 1.
    if (!m_pHost) return 1.0f;
    const int width = m_pHost->sceneHost.getRendererWidth(), height = m_pHost->sceneHost.getRendererHeight();
    if (width <= 0 || height <= 0) return 1.0f;
    return static_cast<float>(width) / static_cast<float>(height);
}

float Icon::imageAspect() const
{
    // This is height over width, the reverse of the screen's ratio: an image of 800 by 600 gives
    // 0.75. Without a texture the picture counts as square.
    const tz2::Texture* picture = m_pPictureSprite ? m_pPictureSprite->getTexture() : nullptr;
    if (!picture || picture->getImageWidth() <= 0) return 1.0f;
    return static_cast<float>(picture->getImageHeight()) / static_cast<float>(picture->getImageWidth());
}

int Icon::labelRows() const
{
    // An empty atlas cell counts as the full 256 rows, so the label sprite then covers the whole
    // square.
    const tz2::RectInt& rect = m_LabelCell.getRect();
    return m_LabelCell.isEmpty() ? LabelAtlas::kLabelWidth : rect.bottom - rect.top;
}

tz2::Vector2Float Icon::halfExtent() const
{
    // Half extents come from the target size, so the centre does not shift while the displayed
    // size glides. A back-space picture is treated as a square here too, without its scales.
    if (isText()) return tz2::Vector2Float(textWidth() * m_fSize / 2.0f, textHeight() * m_fSize / 2.0f);
    return tz2::Vector2Float(m_fSize / 2.0f, m_fSize / 2.0f);
}

void Icon::updateCentre() { m_Centre = m_Position + halfExtent(); }

void Icon::extendSceneBounds()
{
    if (!m_pHost || m_bInScreenSpace) return;
    ::extendSceneBounds(m_pHost->views.m_SceneBounds, m_Centre, m_pHost->views.m_fSceneMargin * m_fSize);
}

void computeSceneBounds(ViewState& views, const std::vector<tz2::PtrOf<Icon>>& icons)
{
    const float margin = views.m_fSceneMargin;
    tz2::RectFloat& bounds = views.m_SceneBounds;
    // The first ordinary desktop icon replaces the old bounds, so that they can shrink again after
    // icons moved or went. When there is no such icon, the bounds are extended from what they held
    // before.
    for (const tz2::PtrOf<Icon>& icon : icons) {
        if (icon->getKind() == IconKind::Text || icon->isInScreenSpace() || icon->isInBackSpace()) continue;
        const tz2::Vector2Float& c = icon->getCentre();
        const float half = icon->getTargetSize() * margin;
        bounds = tz2::RectFloat(c.x - half, c.y - half, c.x + half, c.y + half);
        break;
    }
    // The second pass also takes in notes and back-space pictures. A picture adds its two opposite
    // corners without margin, as its centre would say nothing of its extent.
    for (const tz2::PtrOf<Icon>& icon : icons) {
        if (icon->isInScreenSpace()) continue;
        if (icon->isInBackSpace()) {
            extendSceneBounds(bounds, icon->getPosition(), 0.0f);
            extendSceneBounds(bounds, icon->getBottomRight(), 0.0f);
        } else {
            extendSceneBounds(bounds, icon->getCentre(), icon->getTargetSize() * margin);
        }
    }
}

// ---- Size and position ----------------------------------------------------------

float Icon::getSize() const { return isText() ? textWidth() * m_fSize : m_fSize; }

void Icon::setSize(float size)
{
    // For text the size given is the wanted width, while the field holds a factor on the text's
    // own width. A width of 0.2 for a text width of 0.5 stores 0.4, and getSize returns 0.2 again.
    if (!isText()) {
        m_fSize = size;
        return;
    }
    // An empty note has no width: its size is 0, never a division by it.
    const float width = textWidth();
    m_fSize = width > 0.0f ? size / width : 0.0f;
}

void Icon::setCurrentSize(float size)
{
    if (!isText()) {
        m_fCurrentSize = size;
        return;
    }
    const float width = textWidth();
    m_fCurrentSize = width > 0.0f ? size / width : 0.0f;
}

float Icon::getScaledWidth() const { return m_fCurrentSize * m_fScaleX; }

float Icon::getScaledHeight() const { return m_fCurrentSize * m_fScaleY * imageAspect() * aspect(); }

tz2::Vector2Float Icon::getBottomRight() const
{
    // The corner of a back-space picture joins the target position with the displayed size, so it
    // still moves while the size glides.
    if (isBackSpacePicture()) return m_Position + tz2::Vector2Float(getScaledWidth(), getScaledHeight());
    return m_Position + tz2::Vector2Float(m_fSize, m_fSize);
}

float Icon::getScreenWidth() const
{
    const float width = m_ScreenRect.right - m_ScreenRect.left;
    return isText() ? 4.0f * width : width;
}

// Only the target moves. The layout call takes the first glide step towards it, and later layouts
// take the rest. The scene bounds are not extended here, unlike in jumpToPosition.
void Icon::setPosition(const tz2::Vector2Float& point)
{
    m_Position = point;
    updateLayout();
    updateCentre();
}

// Setting both positions leaves no way to glide, so the icon stands at the point at once; its size
// may still be gliding.
void Icon::jumpToPosition(const tz2::Vector2Float& point)
{
    m_Position = point;
    m_CurrentPosition = point;
    updateLayout();
    updateCentre();
    extendSceneBounds();
}

// The target stays where it was, so the icon glides back to it from the given point, and the
// layout call already takes the first step. The centre and the scene bounds follow the target, not
// this point.
void Icon::setCurrentPosition(const tz2::Vector2Float& point)
{
    m_CurrentPosition = point;
    updateLayout();
    updateCentre();
    extendSceneBounds();
}

// This ends the glide of the position only; a size still changing goes on gliding.
void Icon::finishMove()
{
    m_CurrentPosition = m_Position;
    updateLayout();
}

void Icon::setCentre(const tz2::Vector2Float& point) { setPosition(point - halfExtent()); }

void Icon::jumpToCentre(const tz2::Vector2Float& point) { jumpToPosition(point - halfExtent()); }

void Icon::setCurrentCentre(const tz2::Vector2Float& point, bool relayout)
{
    m_CurrentPosition = point - halfExtent();
    // Without a relayout just the displayed position is stored; sprites and screen rectangle stay
    // as they were until the next layout.
    if (!relayout) return;
    updateLayout();
    updateCentre();
    extendSceneBounds();
}

// ---- The per-frame layout -------------------------------------------------------

Icon::ScreenSquare Icon::screenSquareAt(const tz2::Vector2Float& position, float size) const
{
    // A bar icon's position is in screen units already, so no view applies. For the others,
    // position 2.4 with offset 2 and zoom 0.5 lands at 0.2. The size uses the horizontal zoom
    // alone, since heights are derived from it through the screen's ratio.
    if (m_bOnBar) return ScreenSquare{position.x, position.y, size};
    const CameraView& view = ownView();
    return ScreenSquare{(position.x - view.offsetX) * view.zoomX, (position.y - view.offsetY) * view.zoomY,
                        view.zoomX * size};
}

tz2::RectFloat Icon::pictureRectOf(const ScreenSquare& square, float screenAspect) const
{
    const float sx = square.x, sy = square.y, ss = square.size;
    if (isText()) {
        const float tx = sx + textWidth() * ss, ty = sy + textHeight() * ss;
        // The margin is a ninth of the text's width and is used on all four sides, so a note's
        // rectangle is 11/9 of its text width.
        const float margin = (tx - sx) / 9.0f;
        return tz2::RectFloat(sx - margin, sy - margin, tx + margin, ty + margin);
    }
    if (m_bInBackSpace)
        return tz2::RectFloat(sx, sy, sx + m_fScaleX * ss, sy + imageAspect() * ss * screenAspect * m_fScaleY);
    return tz2::RectFloat(sx, sy, sx + ss, sy + ss * screenAspect);
}

tz2::RectFloat Icon::getSettledScreenRect() const { return settledScreenRectAt(m_Position); }

tz2::RectFloat Icon::settledScreenRectAt(const tz2::Vector2Float& position) const
{
    if (!m_pHost) return m_ScreenRect;
    // A back-space picture without its texture has no rectangle of its own
    // yet: the one it shows stands.
    if (isBackSpacePicture() && (!m_pPictureSprite || !m_pPictureSprite->getTexture())) return m_ScreenRect;
    // The target size is used instead of the displayed one, so the answer is the same at every
    // moment of a glide.
    return pictureRectOf(screenSquareAt(position, m_fSize), aspect());
}

Icon::Footprint Icon::getSettledFootprint() const { return settledFootprintAt(m_Position); }

Icon::Footprint Icon::tryCentre(const tz2::Vector2Float& point)
{
    // The same sums as jumpToCentre's: the position, then the centre from it.
    const tz2::Vector2Float position = point - halfExtent();
    // The icon itself stays put, but the bounds grow as if it had jumped there, so even a place
    // that is rejected afterwards leaves its trace in them. The leading colons are needed because
    // the member function of the same name would hide the free one.
    if (m_pHost && !m_bInScreenSpace)
        ::extendSceneBounds(m_pHost->views.m_SceneBounds, position + halfExtent(),
                            m_pHost->views.m_fSceneMargin * m_fSize);
    return settledFootprintAt(position);
}

Icon::Footprint Icon::settledFootprintAt(const tz2::Vector2Float& position) const
{
    Footprint footprint;
    footprint.picture = settledScreenRectAt(position);
    // These icons get a footprint of the picture alone. Callers have to look at hasLabel before
    // they use the label's rectangle.
    if (!m_pHost || isText() || m_bInBackSpace || m_bOnBar || !m_pLabelSprite || !m_bLabelMeasured) return footprint;
    constexpr float kSquare = static_cast<float>(LabelAtlas::kLabelWidth);
    const tz2::RectInt& box = m_LabelTextBox;
    // The text is drawn centred across the square and from its top; what
    // lies beyond the square is cut off.
    const float width = std::min(static_cast<float>(box.right - box.left), kSquare) / kSquare;
    const float height = std::min(static_cast<float>(box.bottom), kSquare) / kSquare;
    if (!(width > 0.0f) || !(height > 0.0f)) return footprint;
    // The label's square is three picture widths wide and as tall on screen,
    // a tenth of a width under the picture (as the per-frame layout puts it).
    const tz2::RectFloat& picture = footprint.picture;
    const float ss = picture.right - picture.left;
    const float middle = (picture.left + picture.right) / 2.0f;
    const float top = picture.bottom + kLabelGap * ss;
    // The square is three pictures wide, hence 1.5 to each side. With a picture width of 0.05 and
    // a text 128 of 256 pixels wide, the half width is 0.0375, and with a gap of 0.005 on both
    // sides the label is 0.085 wide.
    const float halfWidth = 1.5f * ss * width;
    const float gap = kLabelGap * ss;
    footprint.label = tz2::RectFloat(middle - halfWidth - gap, top, middle + halfWidth + gap,
                                     top + 3.0f * ss * aspect() * height + gap * aspect());
    footprint.hasLabel = true;
    return footprint;
}

// Each call takes one glide step, so calling it twice in a frame moves the icon twice. The order
// matters: the threshold comes from the rectangle of the previous layout, then position and size
// advance, and only then are the new rectangle and the sprites worked out from them.
void Icon::updateLayout()
{
    if (!m_pHost) return;
    IconServices& services = m_pHost->services;
    const double framesPerSecond = services.getIconFramesPerSecond();
    const CameraView& view = ownView();
    const float zoomX = m_bOnBar ? 1.0f : view.zoomX;
    const float zoomY = m_bOnBar ? 1.0f : view.zoomY;

    // Frames are asked for while the glide still moves the icon visibly:
    // the way left and the size change left, both measured on screen and
    // in either direction, against a twentieth of the on-screen width.
    const float frameThreshold = kGlideFrameShare * (m_ScreenRect.right - m_ScreenRect.left);
    const tz2::Vector2Float way = m_Position - m_CurrentPosition;
    const tz2::Vector2Float wayOnScreen(way.x * zoomX, way.y * zoomY);
    if (wayOnScreen.length() > frameThreshold) services.markIconAnimating();
    // At 60 frames per second the step is 0.15 of the way left: a way of 1 shrinks to 0.85, then
    // to about 0.72. The steps get smaller and the target is approached, not overshot, as the
    // factor stays at or below 0.8. While the frame rate is unknown the icon stands still.
    m_CurrentPosition += way * glideFactor(m_bRemoved ? kRemovedRate : kPositionRate, framesPerSecond);

    const float growth = m_fSize - m_fCurrentSize;
    if (std::fabs(growth) * zoomX > frameThreshold) services.markIconAnimating();
    m_fCurrentSize += growth * glideFactor(m_bRemoved ? kRemovedRate : kSizeRate, framesPerSecond);

    const ScreenSquare square = screenSquareAt(m_CurrentPosition, m_fCurrentSize);
    const float sx = square.x, sy = square.y, ss = square.size;
    const float screenAspect = aspect();
    // The renderer's size, read once for every sprite placed.
    const tz2::TargetSize target = tz2::rendererTargetSize();

    if (isText()) {
        m_ScreenRect = pictureRectOf(square, screenAspect);
        place(m_pPictureSprite, m_ScreenRect, target);
        // The label's square is shifted by the text's inset within it, so that the text itself
        // starts at the icon's position. An inset of 0.1 at a size of 0.2 moves the square 0.02 to
        // the left.
        const float labelLeft = sx - m_TextExtents.left * ss, labelTop = sy - m_TextExtents.top * ss;
        placeLabel(m_pLabelSprite, tz2::RectFloat(labelLeft, labelTop, labelLeft + ss, labelTop + ss), labelRows(),
                   target);
        place(m_pBadgeSprite,
              tz2::RectFloat(m_ScreenRect.right, m_ScreenRect.top, m_ScreenRect.right + 3.0f * ss,
                             m_ScreenRect.top + 3.0f * ss),
              target);
    } else if (m_bInBackSpace) {
        // Until the texture is there its proportions are unknown, so the old rectangle and sprite
        // places stand, though position and size have already taken their step.
        if (!m_pPictureSprite || !m_pPictureSprite->getTexture()) return;
        m_ScreenRect = pictureRectOf(square, screenAspect);
        place(m_pPictureSprite, m_ScreenRect, target);
        place(m_pBadgeSprite,
              tz2::RectFloat(m_ScreenRect.right, m_ScreenRect.top, m_ScreenRect.right + 3.9f * ss,
                             m_ScreenRect.top + 3.9f * ss),
              target);
        // Returning here keeps the cloud sprite below from being placed for a back-space picture.
        return;
    } else {
        m_ScreenRect = pictureRectOf(square, screenAspect);
        place(m_pPictureSprite, m_ScreenRect, target);
        const tz2::RectFloat& r = m_ScreenRect;
        // The setting is a divisor: at 4 the arrow covers the lower left quarter of the width and
        // height.
        const float k = m_pHost->settings.m_fKeyShortcutOffset;
        place(m_pLinkArrowSprite,
              tz2::RectFloat(r.left, r.bottom - (r.bottom - r.top) / k, r.left + (r.right - r.left) / k, r.bottom),
              target);
        const float labelTop = r.bottom + kLabelGap * ss;
        placeLabel(m_pLabelSprite,
                   tz2::RectFloat(sx - ss, labelTop, sx + 2.0f * ss, labelTop + 3.0f * ss * screenAspect), labelRows(),
                   target);
        place(m_pBadgeSprite, tz2::RectFloat(r.right, r.top, r.right + 3.0f * ss, r.top + 3.0f * ss), target);
    }
    // The cloud reaches one picture width beyond the icon on the left and right, three widths in
    // all, and is placed only for screen-space icons off the bar.
    if (!m_bOnBar && m_bInScreenSpace)
        place(m_pParticleSprite, tz2::RectFloat(sx - ss, sy - ss, sx + 2.0f * ss, sy + ss * screenAspect + ss), target);
}

// ---- Spaces ---------------------------------------------------------------------------

void Icon::leaveAllBlocks()
{
    // All the blocks are searched whatever the icon's flags say, so this works both before and
    // after a flag is flipped. It has to run before joinBlockOfSpace, or the icon would be drawn
    // in two layers.
    if (!m_pHost) return;
    const SceneElements& scene = m_pHost->scene;
    removeEverywhere(scene.m_pScreenSpaceSpriteBlock.get(), m_pParticleSprite.get());
    for (tz2::RenderBlock* block : {scene.m_pDesktopBlock.get(), scene.m_pScreenSpace1Block.get(),
                                    scene.m_pScreenSpace2Block.get(), scene.m_pBackSpaceBlock.get()})
        removeEverywhere(block, this);
}

void Icon::joinBlockOfSpace()
{
    // The host must be present, and the space flags must already have their new values, as they
    // alone choose the block. The back space comes first, so its flag outweighs the screen-space
    // one.
    const SceneElements& scene = m_pHost->scene;
    if (m_bInBackSpace) {
        if (scene.m_pBackSpaceBlock) scene.m_pBackSpaceBlock->addRenderable(this);
        return;
    }
    // A carried icon keeps being drawn in the layer it came from. Screen-space
    // icons are drawn by the block after the clouds' sprite block, so that
    // each stands in front of its cloud.
    const bool screenLayer = m_bCarried ? !m_bInScreenSpace : m_bInScreenSpace;
    if (screenLayer) {
        if (scene.m_pScreenSpace2Block) scene.m_pScreenSpace2Block->addRenderable(this);
        // A carried icon goes without its cloud, even when it is drawn in the screen layer.
        if (!m_bCarried && scene.m_pScreenSpaceSpriteBlock && m_pParticleSprite)
            scene.m_pScreenSpaceSpriteBlock->addSprite(m_pParticleSprite.get());
    } else if (scene.m_pDesktopBlock) {
        scene.m_pDesktopBlock->addRenderable(this);
    }
}

void Icon::setScreenSpace(bool on)
{
    if (on == m_bInScreenSpace || !m_pHost) return;
    switch (m_Kind) {
    case IconKind::GroupMarker:
    case IconKind::Origin:
    case IconKind::Jumper:
    case IconKind::MoveButton:
    case IconKind::Trash:
    case IconKind::Computer: {
        // Icons of these kinds wear the menu colours in screen space and the group colours on the
        // desktop; all other kinds keep the colours they have.
        const ColorScheme& colors = m_pHost->colors;
        m_Colors[static_cast<int>(IconColorSlot::Icon)] = on ? colors.m_ColorMenuText : colors.m_ColorGroup;
        m_Colors[static_cast<int>(IconColorSlot::IconOver)] = on ? colors.m_ColorMenuOver : colors.m_ColorGroupOver;
        m_Colors[static_cast<int>(IconColorSlot::IconMarked)] =
            on ? colors.m_ColorMenuMarked : colors.m_ColorGroupMarked;
        break;
    }
    default:
        break;
    }
    leaveAllBlocks();

    // The old view has to be read before the flag flips, since ownView chooses by that flag.
    // Position, displayed position and size are turned into screen units here and back into scene
    // units of the new view below, so the icon does not move on screen.
    const CameraView& oldView = ownView();
    const tz2::Vector2Float onScreen((m_Position.x - oldView.offsetX) * oldView.zoomX,
                                     (m_Position.y - oldView.offsetY) * oldView.zoomY);
    const tz2::Vector2Float currentOnScreen((m_CurrentPosition.x - oldView.offsetX) * oldView.zoomX,
                                            (m_CurrentPosition.y - oldView.offsetY) * oldView.zoomY);
    const float sizeOnScreen = oldView.zoomX * m_fSize;

    m_bInScreenSpace = on;
    joinBlockOfSpace();

    // A point at 0.3 under zoom 2 and offset 0 is at 0.6 on screen; in a view with zoom 0.5 and
    // offset 1 it becomes 0.6 / 0.5 + 1 = 2.2.
    const CameraView& newView = ownView();
    m_Position =
        tz2::Vector2Float(onScreen.x / newView.zoomX + newView.offsetX, onScreen.y / newView.zoomY + newView.offsetY);
    m_CurrentPosition = tz2::Vector2Float(currentOnScreen.x / newView.zoomX + newView.offsetX,
                                          currentOnScreen.y / newView.zoomY + newView.offsetY);
    // Both sizes take the converted target, which ends a running size glide, whereas a position
    // glide goes on because both of its ends were converted.
    m_fSize = m_fCurrentSize = sizeOnScreen / newView.zoomX;
    updateCentre();
}

void Icon::setBackSpace(bool on)
{
    if (on == m_bInBackSpace || !m_pHost) return;
    // The flag changes before the blocks are joined, because joinBlockOfSpace reads it. Entering
    // loads the full picture except for text; leaving goes back to the preview.
    m_bInBackSpace = on;
    if (!on)
        loadPreviewPicture();
    else if (!isText())
        loadFullPicture();
    leaveAllBlocks();
    // The handles are made on the first entry and kept when the picture leaves, so a later entry
    // finds them. Their order is top-left, top-right, bottom-left, bottom-right, as in the frame
    // state's list of hovered handles.
    if (on && !isText() && !m_pCornerHandles[0]) {
        static const wchar_t* const kCorners[4] = {L"cornertl.png", L"cornertr.png", L"cornerbl.png", L"cornerbr.png"};
        for (int corner = 0; corner < 4; ++corner) {
            tz2::TextureManager* textures = m_pHost->sceneHost.getTextureManager();
            m_pCornerHandles[corner] =
                makeSprite(textures ? textures->getTexture(themePicture(kCorners[corner]), false) : nullptr);
        }
    }
    joinBlockOfSpace();
}

void Icon::placeOnBar()
{
    if (!m_pHost) return;
    // From here on the position is read as screen units and the glide is no longer scaled by a
    // zoom. This holds even when there is no bar to link the sprites to.
    m_bOnBar = true;
    leaveAllBlocks();
    tz2::Node* bar = m_pHost->scene.m_pBar.get();
    if (!bar) return;
    const tz2::Rtti& draw = tz2::tags::PropRenderingOperationDraw();
    // The label is moved to the front after the picture, so its link ends up ahead of the
    // picture's.
    for (tz2::Sprite* sprite : {m_pPictureSprite.get(), m_pLabelSprite.get()}) {
        if (!sprite) continue;
        bar->addLink(sprite, draw);
        bar->moveLinkToFront(sprite, draw);
    }
    if (m_pBadgeSprite) {
        bar->addLink(m_pBadgeSprite.get(), draw);
        bar->moveLinkToBack(m_pBadgeSprite.get(), draw);
    }
}

void Icon::stretchToScreen()
{
    if (!isBackSpacePicture() || !m_pHost) return;
    const CameraView& view = m_pHost->views.m_DesktopView;
    // Size times zoom is then 1, the full screen width: a zoom of 2 asks for a size of 0.5. This
    // is the target size, so the displayed one glides there while the scales change at once.
    m_fSize = 1.0f / view.zoomX;
    m_fScaleX = 1.0f;
    // The image and screen ratios cancel those in the height's formula, so the height fills the
    // screen as well, and the image is distorted unless its proportions match the screen's.
    m_fScaleY = 1.0f / (imageAspect() * aspect());
    setPosition(tz2::Vector2Float(view.offsetX, view.offsetY));
}

void Icon::restoreImageAspect()
{
    if (!isBackSpacePicture()) return;
    m_fScaleX = 1.0f;
    m_fScaleY = 1.0f;
}

bool Icon::isInView() const
{
    if (!m_pHost) return false;
    const CameraView& view = ownView();
    // A view shows 1 / zoom scene units: offset 2 and zoom 0.5 show 2 to 4, ends included. Only
    // the centre counts, so an icon partly on screen may be out of view.
    return view.offsetX <= m_Centre.x && m_Centre.x <= view.offsetX + 1.0f / view.zoomX && view.offsetY <= m_Centre.y &&
           m_Centre.y <= view.offsetY + 1.0f / view.zoomY;
}

// ---- The view of a jump location -------------------------------------------------------

void Icon::setStoredView(bool screenSpace, const tz2::Vector2Float& offset, float zoomX, float zoomY)
{
    m_StoredView.screenSpace = screenSpace;
    m_StoredView.offset = offset;
    m_StoredView.zoomX = zoomX;
    m_StoredView.zoomY = zoomY;
}

void Icon::storeCurrentView()
{
    if (!m_pHost) return;
    // The view kept is that of the space mode now active, which need not be the space the icon
    // itself is in.
    const bool screenSpace = m_pHost->spaces.m_bScreenSpaceMode;
    const CameraView& view = activeView(m_pHost->views, screenSpace);
    setStoredView(screenSpace, tz2::Vector2Float(view.offsetX, view.offsetY), view.zoomX, view.zoomY);
}

bool Icon::flyToStoredView()
{
    if (!m_pHost) return false;
    CameraMove& move = m_pHost->views.m_CameraMove;
    // False means that no move was started, either because one is already running or because the
    // view stands at the stored place.
    if (move.moving) return false;
    const CameraView& view = m_StoredView.screenSpace ? m_pHost->views.m_ScreenSpaceView : m_pHost->views.m_DesktopView;
    // Exact comparison is enough here, because storeCurrentView copies the view's numbers
    // unchanged. The view compared is that of the stored space, whichever space is active.
    if (view.offsetX == m_StoredView.offset.x && view.offsetY == m_StoredView.offset.y &&
        view.zoomX == m_StoredView.zoomX && view.zoomY == m_StoredView.zoomY)
        return false;
    // Only the two ends of the move are recorded and its timer started; the view itself is not
    // changed here. The start is taken from the stored space's view, so both ends belong to the
    // same space.
    move.moveTargetOffset = m_StoredView.offset;
    move.moveZoomXTo = m_StoredView.zoomX;
    move.moveZoomYTo = m_StoredView.zoomY;
    move.moveStartOffset = tz2::Vector2Float(view.offsetX, view.offsetY);
    move.moveZoomXFrom = view.zoomX;
    move.moveZoomYFrom = view.zoomY;
    move.moveSpaceIsScreen = m_StoredView.screenSpace;
    move.moveOfSpace = true;
    move.moving = true;
    move.moveTimer.start();
    return true;
}
