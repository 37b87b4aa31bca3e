// Icon: one item of the desktop scene. A file or folder of the desktop
// folder, or one of the scene's own items (group marker, origin, jump
// location, note, top-bar button, recycle bin, computer).
//
// An icon draws itself through a few sprites: the picture, the label under
// it, the shortcut arrow, the soft cloud behind screen-space icons, the
// key-shortcut badge and, in the back space, four resize handles. It owns
// its sprites and its label and badge textures; every sprite holds its
// texture, so a picture the cache drops stays valid while shown. Its
// `tz2::Renderable` part is what the render block of its space draws; the
// blocks hold no references, so `removeFromScene` comes before the last
// reference goes.
//
// Ownership: the application's icon list and removal list own the icons
// (`tz2::PtrOf<Icon>`); every other list and pointer borrows them and is
// cleared before the owner lets go.
//
// Units: positions and sizes are in the units of the icon's space and reach
// the screen through that space's `CameraView` (screen = (space - offset) x
// zoom); screen units are fractions of the renderer's width (x) and height
// (y). `position` is the top-left corner of the target square, `size` its
// edge; the displayed `currentPosition` and `currentSize` glide towards
// them every frame.
//
// The operations are split by concern:
//   Icon.cpp          class record, construction, removal, classification
//   IconPictures.cpp  pictures, label and badge textures
//   IconLayout.cpp    placement, size, spaces, the camera view of a jump location
//   IconHitTests.cpp  hit tests and selection geometry
//   IconRename.cpp    rename, key shortcuts, the file's date and size
// Main thread only.
#pragma once

#include "desktop/base/IconKind.h"
#include "desktop/items/LabelAtlas.h"
#include "fund/io/file/Filename.h"
#include "fund/math/Color.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"
#include "fund/object/Node.h"
#include "fund/object/Ptr.h"
#include "fund/time/DateTime.h"
#include "fund/time/Timer.h"
#include "scene/graphic/Renderable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Group;
struct CameraView;
struct LabelOrder;
struct IconHost;
struct ViewState;

namespace tz2 {
class Image;
class Sprite;
class Texture;
} // namespace tz2

class Icon : public tz2::Node, public tz2::Renderable {
    TZ2_DECLARE_CLASS(Icon)

public:
    // The camera view a jump location flies to.
    struct StoredView {
        bool screenSpace = false;
        tz2::Vector2Float offset{0.0f, 0.0f};
        float zoomX = 0.0f;
        float zoomY = 0.0f;
    };

    // ---- Construction and the class record (Icon.cpp) ---------------------
    // An icon of that kind for the path (a file or folder of the desktop, or
    // the picture file of the scene's own items), with its picture, label
    // and cloud, in the desktop space's block. Size and position are 0: the
    // creator places it.
    Icon(IconHost& host, const std::wstring& path, IconKind kind);
    // The same for an entry of the desktop folder's listing: the size the
    // listing reported is the file's, which is not looked at again.
    Icon(IconHost& host, const std::wstring& path, IconKind kind, std::uint64_t listedSize);
    // The class factory's icon: no host, no sprites, no texture.
    Icon();
    // Releases the sprites and textures; does not leave the render blocks
    // (`removeFromScene` does).
    ~Icon() override;
    // Factory of the "Icon" record; null when memory is exhausted.
    static tz2::Object* create();

    // Takes the icon out of every render block and its cloud out of the
    // screen-space sprite block; called before the last reference goes.
    void removeFromScene();

    // ---- Accessors (Icon.cpp) -----------------------------------------------
    int getId() const { return m_iId; }
    void setId(int id) { m_iId = id; }
    IconKind getKind() const { return m_Kind; }
    const std::wstring& getLabel() const { return m_Label; }
    const tz2::Filename& getFile() const { return m_File; }
    const tz2::Filename& getLinkTarget() const { return m_LinkTarget; }
    const std::wstring& getExtension() const { return m_Extension; }
    const tz2::DateTime& getDate() const { return m_Date; }
    bool isLink() const { return m_bLink; }
    uint32_t getFileSizeHigh() const { return m_uFileSizeHigh; }
    uint32_t getFileSizeLow() const { return m_uFileSizeLow; }
    Group* getGroup() { return m_pGroup; }
    const Group* getGroupConst() const { return m_pGroup; }
    void setGroup(Group* group) { m_pGroup = group; }
    bool isMarked() const { return m_bMarked; }
    void setMarked(bool marked) { m_bMarked = marked; }
    bool isRemoved() const { return m_bRemoved; }
    // Setting it starts the removal timer.
    void setRemoved(bool removed);
    // Milliseconds since the icon was marked removed.
    float getRemovalTime() const;
    bool isHovered() const { return m_bHovered; }
    bool isSelectable() const { return m_bSelectable; }
    bool isInScreenSpace() const { return m_bInScreenSpace; }
    bool isInBackSpace() const { return m_bInBackSpace; }
    bool isOnBar() const { return m_bOnBar; }
    IconSpace getSpace() const;
    // The flags alone, without conversion or change of block; real moves
    // are `setScreenSpace` and `setBackSpace`.
    void setScreenSpaceFlag(bool on) { m_bInScreenSpace = on; }
    void setBackSpaceFlag(bool on) { m_bInBackSpace = on; }
    bool isCarried() const { return m_bCarried; }
    void setCarried(bool carried) { m_bCarried = carried; }
    tz2::Sprite* getPictureSprite() const { return m_pPictureSprite.get(); }
    tz2::Sprite* getLabelSprite() const { return m_pLabelSprite.get(); }
    tz2::Sprite* getParticleSprite() const { return m_pParticleSprite.get(); }
    tz2::Sprite* getLinkArrowSprite() const { return m_pLinkArrowSprite.get(); }
    tz2::Sprite* getBadgeSprite() const { return m_pBadgeSprite.get(); }
    // The texture the label's picture lies in (a page shared with other
    // labels) and the picture's place in it; null and empty before the label
    // is drawn.
    tz2::Texture* getLabelTexture() const { return m_LabelCell.getTexture(); }
    const tz2::RectInt& getLabelRect() const { return m_LabelCell.getRect(); }
    tz2::Texture* getBadgeTexture() const { return m_pBadgeTexture.get(); }
    tz2::Sprite* getCornerHandleTopLeft() const { return m_pCornerHandles[0].get(); }
    tz2::Sprite* getCornerHandleTopRight() const { return m_pCornerHandles[1].get(); }
    tz2::Sprite* getCornerHandleBottomLeft() const { return m_pCornerHandles[2].get(); }
    tz2::Sprite* getCornerHandleBottomRight() const { return m_pCornerHandles[3].get(); }
    const std::vector<int>& getKeyShortcuts() const { return m_KeyShortcuts; }
    std::vector<int>& getKeyShortcuts() { return m_KeyShortcuts; }
    bool hasKeyShortcuts() const { return !m_KeyShortcuts.empty(); }
    bool isSeen() const { return m_bSeen; }
    void setSeen(bool seen) { m_bSeen = seen; }
    const std::wstring& getHelpText() const { return m_HelpText; }
    void setHelpText(const std::wstring& text) { m_HelpText = text; }
    const std::wstring& getCursorText() const { return m_CursorText; }
    void setCursorText(const std::wstring& text) { m_CursorText = text; }
    float getStoredSize() const { return m_fStoredSize; }
    void setStoredSize(float size) { m_fStoredSize = size; }
    bool isPreviewShown() const { return m_bPreviewShown; }
    void setPreviewShown(bool shown) { m_bPreviewShown = shown; }
    bool isFullPictureShown() const { return m_bFullPictureShown; }
    void setFullPictureShown(bool shown) { m_bFullPictureShown = shown; }
    const tz2::RectFloat& getTextExtents() const { return m_TextExtents; }
    float getFadeInWidth() const { return m_fFadeInWidth; }
    float getFadeOutWidth() const { return m_fFadeOutWidth; }
    bool hasCustomColors() const { return m_bCustomColors; }
    const tz2::ColorRGBAUChar& getColor(IconColorSlot slot) const { return m_Colors[static_cast<int>(slot)]; }
    // Stores the colour in the slot; the colours are then custom.
    void setColor(IconColorSlot slot, const tz2::ColorRGBAUChar& color);
    void setFadeInWidth(float width) { m_fFadeInWidth = width; }
    // The colours become the application's 15 default icon colours and stop
    // being custom.
    void resetColors();

    bool hasLabel() const { return m_pLabelSprite.get() != nullptr; }
    // False while the picture sprite is hidden, else the shown flag.
    bool isShown() const;
    // The picture sprite exists and is visible.
    bool isVisible() const;
    // Shows or hides the picture, label and cloud sprites that exist.
    void setVisible(bool visible);
    bool isJumper() const { return m_Kind == IconKind::Jumper; }

    // ---- Classification (Icon.cpp) ----------------------------------------
    // Kind outside 2 to 15.
    bool isFileSystemItem() const { return isFileSystemKind(m_Kind); }
    // Kind 0, 1 or 3.
    bool isFileFolderOrOrigin() const;
    // A folder, or a shortcut whose target (read afresh, without asking the
    // user) is a folder on disk.
    bool isFolder() const;
    // Kind 0 or 1 with extension "exe", or a shortcut whose fresh target has
    // the extension "exe".
    bool isProgram() const;
    // A note, an image file ("bmp", "jpg", "jpeg", "png", "dds"), or a
    // shortcut whose stored target is one; only these enter the back space.
    bool isPictureOrText() const;
    // One of the six marker slots of its group.
    bool isGroupMarker() const;
    // `text` is not empty and begins the file name without extension,
    // case-sensitive.
    bool nameStartsWith(const std::wstring& text) const;
    // Marks or unmarks the whole group (members and corner markers); nothing
    // without a group.
    void setGroupMarked(bool marked);

    // ---- Name, keys and file data (IconRename.cpp) -------------------------
    // A file or folder: gives it the new name in its folder through the
    // file-operations seam and, once it has moved, takes the new path and
    // label and records the rename (forward and back) for undo and redo.
    // With extensions shown the name's extension (lower-cased) becomes the
    // file's; else the name is the file's name and the extension stays.
    // False, nothing changed and nothing recorded, for a name no file may
    // have (`isValidItemName`) and when the move fails. The scene's own
    // items (a note's text, a jump location's name) change their label
    // only: any text, line breaks, "|" and "\" included; nothing moves and
    // nothing is recorded. True when the name is the one it has.
    bool rename(const std::wstring& newName);
    // The file was given `path` by someone else (a replay of undo or redo):
    // takes the path and its label; moves and records nothing.
    void followRename(const std::wstring& path);
    // Nothing when the key is there already (also with `exclusive`); else,
    // with `exclusive`, the other keys go first; the badge is redrawn.
    void addKeyShortcut(int key, bool exclusive);
    // Every occurrence of the key; the badge is redrawn.
    void removeKeyShortcut(int key);
    void clearKeyShortcuts();
    // The last-write time of the file; false (date unchanged) when it cannot
    // be read.
    bool readFileDate();
    // The file's size from the file system; false (sizes unchanged) when it
    // is missing or cannot be read (folders keep 0).
    bool readFileSize();
    // Three-way comparison of the 64-bit sizes: -1 when this one is smaller.
    int compareFileSize(const Icon& other) const;

    // ---- Pictures, label and badge (IconPictures.cpp) ---------------------
    // Draws the label (white text on transparency, text icons measured
    // first) as a picture of the 256-pixel-wide square's top rows that the
    // text takes, a power of two of them, into a new place of the label
    // atlas; the previous place is given back. The sprite shows those rows
    // where the square stood. Answers the texture the picture lies in;
    // nothing without a label sprite or renderer.
    tz2::Texture* createLabelTexture();
    // What the label's picture is painted from now (measured first): its
    // text, format and colour, the square's width, the rows, the label font.
    LabelOrder getLabelOrder();
    // `createLabelTexture` with `picture`, the cell picture painted from
    // `painted` elsewhere (the label painter's thread), instead of painting
    // it here: the same picture when `painted` is the label's order now;
    // otherwise (renamed, or the font changed meanwhile), or when the atlas
    // refuses it, painted here after all.
    tz2::Texture* createLabelTexture(const LabelOrder& painted, LabelAtlas::CellPicture picture);
    // The label was left for later (`IconServices::deferIconLabel`) and is
    // not drawn yet.
    bool isLabelPending() const { return m_bLabelPending; }
    // The box (pixels of the label's 256-pixel square, from its top left)
    // that the label's text takes in the label font, in the format it is
    // drawn in; measured once per text and font, so that a label left for
    // later is measured when it is made (placement needs to know where it
    // will stand) and not again when it is drawn. Empty without a host.
    const tz2::RectInt& measureLabel();
    // After the label font changed: measured and drawn again.
    void refreshLabel()
    {
        m_bLabelMeasured = false;
        createLabelTexture();
    }
    // After the show-extension setting changed: file-system items only.
    void refreshFileLabel();
    // After a device reset: the label again, and the badge when it exists.
    void recreateTextures();
    // On device loss: the badge texture's device object goes (the label
    // atlas releases the labels' pages).
    void releaseTextures();
    // The name shown: file name (with ".ext" when extensions are shown) for
    // file-system items, else the label.
    void getDisplayName(std::wstring& out) const;
    // Redraws the key badge (made on first use): the keys' names on white.
    void updateKeyShortcutBadge();
    // The picture sprite shows the texture.
    void setPicture(tz2::Texture* texture);
    // Preview outside the back space, full picture inside it; file-system
    // items only.
    void loadPreviewPicture();
    void loadFullPicture();
    // Previews switched off: an icon showing one shows the theme's
    // placeholder "pic.jpg".
    void showPlaceholderPicture();
    // A picture from the background loader; ignored unless it is for this
    // file (the target for a shortcut) and of the size class of the icon's
    // space.
    void applyLoadedPicture(const tz2::Filename& path, tz2::Texture* texture, bool fullSize);
    bool wantsPicture(const tz2::Filename& path, bool fullSize) const;

    // ---- Colours, per-frame update and drawing (IconUpdate.cpp) ------------
    // The fifteen colour slots by name: get##Name##Color and set##Name##Color
    // (a set makes the colours custom).
#define ORVIDE_ICON_COLOR_NAMES(X)      \
    X(, Icon)                           \
    X(Over, IconOver)                   \
    X(Marked, IconMarked)               \
    X(Highlight, HIcon)                 \
    X(HighlightOver, HIconOver)         \
    X(HighlightMarked, HIconMarked)     \
    X(Text, IconText)                   \
    X(TextOver, IconTextOver)           \
    X(TextMarked, IconTextMarked)       \
    X(Extra, Extra)                     \
    X(ExtraOver, ExtraOver)             \
    X(ExtraMarked, ExtraMarked)         \
    X(TextHighlight, HIconText)         \
    X(TextHighlightOver, HIconTextOver) \
    X(TextHighlightMarked, HIconTextMarked)
#define ORVIDE_ICON_COLOR_ACCESSORS(Name, Slot)                                                   \
    const tz2::ColorRGBAUChar& get##Name##Color() const { return getColor(IconColorSlot::Slot); } \
    void set##Name##Color(const tz2::ColorRGBAUChar& color) { setColor(IconColorSlot::Slot, color); }
    ORVIDE_ICON_COLOR_NAMES(ORVIDE_ICON_COLOR_ACCESSORS)
#undef ORVIDE_ICON_COLOR_ACCESSORS
    void useDefaultColors() { resetColors(); }
    void setCustomColors(bool custom) { m_bCustomColors = custom; }
    void setFadeOutWidth(float width) { m_fFadeOutWidth = width; }
    // The width becomes the on-screen width now.
    void setFadeInWidthToCurrent() { m_fFadeInWidth = m_ScreenRect.right - m_ScreenRect.left; }
    void setFadeOutWidthToCurrent() { m_fFadeOutWidth = m_ScreenRect.right - m_ScreenRect.left; }
    // The icon never fades towards the far side.
    void clearFadeInWidth() { m_fFadeInWidth = 0.0001f; }
    // The sprites coloured for a state: the picture by the icon's kind
    // (top-bar buttons the menu text colours; markers, the origin and jump
    // locations the menu colours in the screen space, else the group
    // colours; others their own slots), label and badge their text slots.
    void applyNormalColors();
    void applyOverColors();
    void applyMarkedColors();
    // The per-frame update: layout, hover and the selection tools, the state
    // colours, and the fades (group markers by the pointer's distance, the
    // inactive space and the focal depth by fixed alphas, every icon by its
    // on-screen size). Reads the frame's value through the host; constant
    // time. Answers what it found under the pointer.
    struct Found {
        // The icon is hovered while no rectangle or brush selection runs
        // (the application's icon-hover byte).
        bool hovered = false;
        // The group of the icon when it is a hovered group marker; null else.
        Group* hoveredMarkerGroup = nullptr;
    };
    Found update();
    // Draws the sprites (and a back-space picture's resize handles) through
    // the host's renderer.
    void render() override;
    // The larger of the on-screen height and width.
    float getSortKey() override { return sortKey(); }
    float sortKey() const;
    // The icon's place in this frame's order of the icon list, counted from
    // the back (the front-most icon has the largest): icons of equal keys
    // are drawn in the order the hover pick walks them, the same in every
    // frame.
    unsigned getSortTieBreak() override { return m_uFrameOrder; }
    void setFrameOrder(unsigned order) { m_uFrameOrder = order; }

    // ---- Placement, size and spaces (IconLayout.cpp) ----------------------
    const tz2::Vector2Float& getPosition() const { return m_Position; }
    const tz2::Vector2Float& getCurrentPosition() const { return m_CurrentPosition; }
    const tz2::Vector2Float& getCentre() const { return m_Centre; }
    float getCurrentSize() const { return m_fCurrentSize; }
    // The size field itself (the square's edge; for notes the edge of the
    // label texture's square).
    float getTargetSize() const { return m_fSize; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    void setScaleX(float scale) { m_fScaleX = scale; }
    void setScaleY(float scale) { m_fScaleY = scale; }
    const tz2::RectFloat& getScreenRect() const { return m_ScreenRect; }
    // The picture's rectangle on screen once the glide has ended: the target
    // position and size through the view of the icon's space as it is now
    // (the screen rectangle itself while there is none to compute: no host,
    // or a back-space picture without its texture). Placement tests it, so
    // that a new icon takes no place another one holds or glides to.
    tz2::RectFloat getSettledScreenRect() const;
    // What the icon covers on the screen once its glide has ended, in
    // screen units: its settled picture and, under it, the text of its
    // label (the box its rows and widest line take, centred under the
    // picture as it is drawn) with a gap of a tenth of the picture's width
    // around it, so that two labels side by side do not read as one.
    // Notes carry their text inside the picture and back-space pictures
    // show no label: theirs is the picture alone (`hasLabel` false), as is
    // that of an icon without a label, with an empty one, or whose label
    // was never measured (no host).
    struct Footprint {
        tz2::RectFloat picture;
        tz2::RectFloat label;
        bool hasLabel = false;
    };
    Footprint getSettledFootprint() const;
    // A placement's try: the footprint the icon would have with its centre
    // at the point, and the scene bounds grown around that centre, both as
    // after jumpToCentre(point), but nothing else changed and no sprite laid
    // out. The try that finds room is then taken with jumpToCentre (the
    // tries before it leave nothing a jump there does not set again).
    Footprint tryCentre(const tz2::Vector2Float& point);
    float getStoredZoomX() const { return m_StoredView.zoomX; }
    float getStoredZoomY() const { return m_StoredView.zoomY; }
    const tz2::Vector2Float& getStoredOffset() const { return m_StoredView.offset; }
    bool isStoredViewScreenSpace() const { return m_StoredView.screenSpace; }

    // Notes: the text's width in space units; others: size.
    float getSize() const;
    // Notes: size = v / text width (0 when that width is not positive);
    // others: size = v. The same rule for the displayed size.
    void setSize(float size);
    void setCurrentSize(float size);
    float getScaledWidth() const;
    float getScaledHeight() const;
    tz2::Vector2Float getBottomRight() const;
    // On-screen width; four times it for notes.
    float getScreenWidth() const;
    void setPosition(const tz2::Vector2Float& point);
    // Target and displayed position at once (no glide).
    void jumpToPosition(const tz2::Vector2Float& point);
    // The displayed position (the icon glides from there).
    void setCurrentPosition(const tz2::Vector2Float& point);
    void finishMove();
    void setCentre(const tz2::Vector2Float& point);
    void jumpToCentre(const tz2::Vector2Float& point);
    void setCurrentCentre(const tz2::Vector2Float& point, bool relayout);
    // The per-frame glide and the sprites' rectangles on screen.
    void updateLayout();
    void setScreenSpace(bool on);
    void setBackSpace(bool on);
    // Makes the icon a top-bar button, drawn by "bar" for good.
    void placeOnBar();
    // Back-space pictures: fill the desktop view, or show the picture's own
    // aspect again.
    void stretchToScreen();
    void restoreImageAspect();
    // The centre lies in the visible part of the icon's own view.
    bool isInView() const;
    void setStoredView(bool screenSpace, const tz2::Vector2Float& offset, float zoomX, float zoomY);
    void storeCurrentView();
    // Starts the camera move to the stored view; false while a move runs
    // or when the view is there already.
    bool flyToStoredView();

    // ---- Hit tests and selection geometry (IconHitTests.cpp) --------------
    // Screen units; edges count.
    bool containsPoint(const tz2::Vector2Float& point) const;
    float distanceToCentre(const tz2::Vector2Float& point) const;
    // Space units.
    bool isHitBySelectionRect(const tz2::RectFloat& rect) const;
    // The free-hand polygon is the running selection's stroke, space units.
    bool isPointInFreeSelection(const std::vector<tz2::Vector2Float>& stroke, const tz2::Vector2Float& point) const;
    void markIfInFreeSelection(const std::vector<tz2::Vector2Float>& stroke);
    // The highlight frame behind a marked icon, space units.
    void getSelectionRect(tz2::RectFloat& out) const;

private:
    // ---- Shared by the concerns -------------------------------------------
    bool isText() const { return m_Kind == IconKind::Text; }
    bool isBackSpacePicture() const { return m_bInBackSpace && !isText(); }
    // The text's width and height as fractions of the label's square.
    float textWidth() const { return m_TextExtents.right - m_TextExtents.left; }
    float textHeight() const { return m_TextExtents.bottom - m_TextExtents.top; }
    // The view of the icon's space (the screen-space view in the screen
    // space, else the desktop view).
    const CameraView& ownView() const;
    // Renderer width / height; 1 without a renderer (scene host).
    float aspect() const;
    // Picture image height / width; 1 without a picture.
    float imageAspect() const;
    // The square's top-left corner and edge on screen for a position and a
    // size of the icon's space (a top-bar button's are screen units already).
    struct ScreenSquare {
        float x, y, size;
    };
    ScreenSquare screenSquareAt(const tz2::Vector2Float& position, float size) const;
    // The picture's rectangle for that square: a note's text box with its
    // margin, a back-space picture at its aspect and stretch, else the
    // square on screen; `screenAspect` is aspect()'s answer.
    tz2::RectFloat pictureRectOf(const ScreenSquare& square, float screenAspect) const;
    // getSettledScreenRect and getSettledFootprint with the target at
    // `position`.
    tz2::RectFloat settledScreenRectAt(const tz2::Vector2Float& position) const;
    Footprint settledFootprintAt(const tz2::Vector2Float& position) const;
    // The rows of the label's square its picture holds (the whole square
    // before it is drawn).
    int labelRows() const;
    // Half the target extent: the text's box for notes, else the square's.
    tz2::Vector2Float halfExtent() const;
    void updateCentre();
    // Outside the screen space: the scene bounds grow around the centre.
    void extendSceneBounds();

    // Both constructors of a host's icon.
    void build(const std::wstring& path, const std::uint64_t* listedSize);

    // Pictures (IconPictures.cpp).
    void buildSceneItem(const std::wstring& path);
    // `listedSize`: the file's size as a listing reported it; null to read it.
    void buildFileItem(const std::wstring& path, const std::uint64_t* listedSize);
    // "data/textures/themes/<theme>/<file>".
    tz2::Filename themePicture(const std::wstring& file) const;
    tz2::PtrOf<tz2::Sprite> makeSprite(tz2::Texture* texture) const;
    tz2::PtrOf<tz2::Sprite> makeCloudSprite() const;
    void showFilePicture(const tz2::Filename& file);
    void showShellIcon(const std::wstring& path);
    // Steps 2 to 4 of the preview and full-picture loads: asks for the
    // picture of the file, or of an image shortcut's target, and shows it or
    // the placeholder. False when the icon is no image; `fromTarget` tells
    // which picture was asked for.
    bool requestPicture(bool fullSize, bool& fromTarget);
    void drawBadge();

    // Update and drawing (IconUpdate.cpp).
    enum class ColorState { Normal, Over, Marked };
    void applyStateColors(ColorState state);
    // The alpha on the picture, label, shortcut arrow and badge sprites.
    void applyAlpha(float alpha);
    // Steps of `update`.
    bool isHitByPointerOrTool(bool activeSpace, Found& found);
    bool passesBrush() const;
    void placeResizeHandles();

    // Spaces (IconLayout.cpp).
    void leaveAllBlocks();
    void joinBlockOfSpace();

    IconHost* m_pHost = nullptr;

    // ---- Fields ------------------------------------------------------------
    // First those that every frame's sort, update and drawing read, so that
    // they share a few cache lines.
    IconKind m_Kind = IconKind::File;
    bool m_bMarked = false;
    bool m_bHovered = false;
    bool m_bSelectable = true;
    bool m_bShown = true;
    bool m_bRemoved = false;
    bool m_bInScreenSpace = false;
    bool m_bOnBar = false;
    bool m_bInBackSpace = false;
    bool m_bCarried = false;
    unsigned m_uFrameOrder = 0;
    tz2::Vector2Float m_Position{0.0f, 0.0f};
    tz2::Vector2Float m_CurrentPosition{0.0f, 0.0f};
    float m_fSize = 0.0f;
    float m_fFadeInWidth = 0.0f;
    float m_fFadeOutWidth = 0.0f;
    float m_fScaleX = 1.0f; // stretch of a back-space picture
    float m_fScaleY = 1.0f;
    tz2::RectFloat m_TextExtents; // notes: the text's box in the label texture, as fractions
    float m_fCurrentSize = 1.0f;
    tz2::RectFloat m_ScreenRect; // the picture on screen, recomputed every frame
    tz2::Vector2Float m_Centre{0.0f, 0.0f};
    tz2::PtrOf<tz2::Sprite> m_pPictureSprite;
    tz2::PtrOf<tz2::Sprite> m_pLabelSprite;
    tz2::PtrOf<tz2::Sprite> m_pParticleSprite;
    tz2::PtrOf<tz2::Sprite> m_pLinkArrowSprite;
    tz2::PtrOf<tz2::Sprite> m_pBadgeSprite;
    tz2::PtrOf<tz2::Sprite> m_pCornerHandles[4]; // top-left, top-right, bottom-left, bottom-right
    LabelCell m_LabelCell;
    Group* m_pGroup = nullptr;
    tz2::ColorRGBAUChar m_Colors[kIconColorCount];
    std::wstring m_Label;
    int m_iId = 0;
    tz2::Filename m_File;
    tz2::Filename m_LinkTarget;
    tz2::DateTime m_Date;
    std::wstring m_Extension; // lower case, without the dot; files and folders only
    uint32_t m_uFileSizeHigh = 0;
    uint32_t m_uFileSizeLow = 0;
    float m_fStoredSize = 0.0f; // kept by the line arrangement; nothing reads it back
    tz2::Timer m_RemovalTimer;
    bool m_bLink = false;
    bool m_bPreviewShown = false;
    bool m_bFullPictureShown = false;
    bool m_bLabelPending = false;
    // `measureLabel`'s answer and the text it was measured for.
    tz2::RectInt m_LabelTextBox;
    std::wstring m_MeasuredLabel;
    bool m_bLabelMeasured = false;
    bool m_bCustomColors = false;
    StoredView m_StoredView;
    std::wstring m_HelpText;
    std::wstring m_CursorText;
    std::vector<int> m_KeyShortcuts; // virtual-key codes
    tz2::PtrOf<tz2::Texture> m_pBadgeTexture;
    bool m_bSeen = false;
};

// The alpha of a thing x of its own widths from the pointer: 255 up to 2,
// falling by a quarter of 255 per width, 0 beyond 6.
float fadeAlphaByDistance(float x);
// The per-frame order of the icon list: screen-space icons first, then the
// larger on-screen size first (a key that is no number counts as smallest);
// the list's stable sort keeps icons of equal keys in the order they had.
// `frameSortKey` is that order as a number (a before b exactly when a's key
// is the smaller), which the sort asks once of each icon.
std::uint64_t frameSortKey(const Icon& icon);
bool compareIconsForFrame(const Icon& a, const Icon& b);
// The bounds of the icons outside the screen space: seeded by the first
// desktop-space icon that is no note (the previous bounds stay the seed
// when there is none), then every icon outside the screen space extends
// them: a back-space icon by its rectangle, any other by its centre with a
// margin of the scene margin times its size.
void computeSceneBounds(ViewState& views, const std::vector<tz2::PtrOf<Icon>>& icons);
