// The icon's pictures (theme pictures, shell icons, previews), its label and key-badge textures.
#include "desktop/items/Icon.h"

#include "desktop/base/ColorScheme.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/LabelFont.h"
#include "desktop/base/SceneElements.h"
#include "desktop/items/IconDrawing.h"
#include "desktop/items/IconGeometry.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/KeyShortcutText.h"
#include "desktop/items/LabelPictureWorker.h"
#include "desktop/items/ShellShortcut.h"
#include "fund/image/Image.h"
#include "fund/io/file/File.h"
#include "fund/io/file/lang/Lang.h"
#include "scene/SceneHost.h"
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/Sprite.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureManager.h"

#include <windows.h>

#include <cstdlib>

namespace {

// The label's square: its text is wrapped in this width, and the sprite
// stands for this many rows, of which the picture holds the top ones.
constexpr int kLabelSquare = LabelAtlas::kLabelWidth;
constexpr int kBadgeTextureSize = 128;
// DrawText formats: the note's measure (DT_EDITCONTROL | DT_CALCRECT |
// DT_WORDBREAK | DT_CENTER), the label, the badge.
constexpr unsigned kMeasureNoteFormat = DT_EDITCONTROL | DT_CALCRECT | DT_WORDBREAK | DT_CENTER;
// The measuring format without DT_CALCRECT, with which DrawText computes the rectangle and draws
// nothing. The other flags must stay the same in both, or the text would wrap differently from the
// rows measured for it.
constexpr unsigned kLabelFormat = DT_EDITCONTROL | DT_WORDBREAK | DT_CENTER;
constexpr unsigned kBadgeFormat = DT_WORDBREAK;

// Labels and help texts of the scene's own items, language group "icon".
struct SceneItemText {
    IconKind kind;
    const wchar_t* labelKey; // null: the label is `fixedLabel`
    const wchar_t* fixedLabel;
    const wchar_t* helpKey; // null: no help; the label key again: the label
    bool counted;           // the label is followed by a counter of its kind
};

// A kind without a row here, such as the group marker, gets neither label nor help text from
// `buildSceneItem`.
constexpr SceneItemText kSceneItemTexts[] = {
    {IconKind::Origin, L"origin", nullptr, L"originht", false},
    {IconKind::Jumper, L"jumper", nullptr, L"usejumpiconsht", true},
    {IconKind::View, nullptr, L"View", nullptr, false},
    {IconKind::Text, L"text", nullptr, nullptr, true},
    {IconKind::Trash, L"trash", nullptr, L"trash", false},
    {IconKind::Computer, L"computer", nullptr, L"computer", false},
};

// The run's counters of jump locations and notes, incremented before use.
int g_iJumperCount = 0;
int g_iTextCount = 0;

// Null when the scene has no texture manager. `makeSprite` then leaves the sprite without a
// texture, and `showShellIcon` keeps the picture it has.
tz2::Texture* fileTexture(const IconHost& host, const tz2::Filename& file, bool shellIcon)
{
    tz2::TextureManager* textures = host.sceneHost.getTextureManager();
    return textures ? textures->getTexture(file, shellIcon) : nullptr;
}

// A new texture of the renderer's kind, made on the device: size x size
// with automatic mip-maps; null without a renderer.
tz2::PtrOf<tz2::Texture> newDrawnTexture(const IconHost& host, int size)
{
    tz2::PtrOf<tz2::Texture> texture = host.sceneHost.createRendererTexture();
    if (!texture) return texture;
    // Size and mip-map mode are set before `load`, which makes the texture from them.
    texture->setSize(size, size);
    texture->setAutoMipMaps(true);
    texture->load();
    return texture;
}

} // namespace

// ---- Construction -------------------------------------------------------------

tz2::Filename Icon::themePicture(const std::wstring& file) const
{
    const std::wstring path = L"data/textures/themes/" + m_pHost->settings.m_ThemeDirectory + L"/" + file;
    return tz2::Filename(path.c_str());
}

// A null texture is allowed: label and file picture sprites are made empty and filled later by
// `createLabelTexture` and `setPicture`.
tz2::PtrOf<tz2::Sprite> Icon::makeSprite(tz2::Texture* texture) const
{
    tz2::PtrOf<tz2::Sprite> sprite = new tz2::Sprite;
    if (texture) sprite->setTexture(texture, false);
    return sprite;
}

// A remainder by 1 is 0, so the file is always cloud0.dds. The call still advances the generator:
// without it, every later `rand()` of the run would give a different value for the same seed.
tz2::PtrOf<tz2::Sprite> Icon::makeCloudSprite() const
{
    // One draw of the C library's generator, as the name was always built
    // (modulo 1: there is one cloud picture).
    const int number = std::rand() % 1;
    const std::wstring path = L"data/textures/particles/cloud" + std::to_wstring(number) + L".dds";
    return makeSprite(fileTexture(*m_pHost, tz2::Filename(path.c_str()), false));
}

// Makes the picture sprite from the given file, joins the desktop block if there is one, then
// looks up the row of the icon's kind for label and help text.
void Icon::buildSceneItem(const std::wstring& path)
{
    m_File = tz2::Filename(path.c_str());
    m_pPictureSprite = makeSprite(fileTexture(*m_pHost, m_File, false));
    if (m_pHost->scene.m_pDesktopBlock) m_pHost->scene.m_pDesktopBlock->addRenderable(this);
    if (m_Kind != IconKind::GroupMarker) m_pParticleSprite = makeCloudSprite();

    for (const SceneItemText& row : kSceneItemTexts) {
        if (row.kind != m_Kind) continue;
        tz2::Lang& lang = m_pHost->lang;
        lang.selectGroup(L"icon");
        // A row without a label key must have a fixed label, since a string cannot be built from a
        // null pointer.
        m_Label = row.labelKey ? lang.getText(row.labelKey) : std::wstring(row.fixedLabel);
        // Only the chosen arm is evaluated, so each counter moves for its own kind and the first
        // note gets 1. Any counted kind other than the jumper draws on the note counter; a new one
        // needs its own arm.
        if (row.counted) m_Label += std::to_wstring(m_Kind == IconKind::Jumper ? ++g_iJumperCount : ++g_iTextCount);
        if (row.helpKey) m_HelpText = lang.getText(row.helpKey);
        // The sprite has to exist first: `createLabelTexture` gives up without one.
        m_pLabelSprite = makeSprite(nullptr);
        createLabelTexture();
        break;
    }
}

// Chooses the picture in steps: images ask for a preview, other extensions take the theme's
// picture or else the shell's icon, and no extension gives the folder picture. The label, cloud
// and file size follow.
void Icon::buildFileItem(const std::wstring& path, const std::uint64_t* listedSize)
{
    m_File = tz2::Filename(path.c_str());
    m_Label = m_File.getName();
    m_Extension = m_File.getExtension();
    m_pPictureSprite = makeSprite(nullptr);

    std::wstring pictureExtension = m_Extension;
    std::wstring shellIconPath = m_File.getFullPath();
    if (m_Extension == L"lnk") {
        m_bLink = true;
        std::wstring target;
        resolveShortcut(path, target);
        tz2::toForwardSlashes(target);
        m_LinkTarget = target.empty() ? tz2::Filename() : tz2::Filename(target.c_str());
        // A shortcut is pictured as its target, while `m_Extension` stays "lnk". A link to
        // notes.txt looks for the theme's txt.png and falls back to the shell icon of notes.txt.
        pictureExtension = m_LinkTarget.getExtension();
        shellIconPath = m_LinkTarget.getFullPath();
        m_pLinkArrowSprite = makeSprite(fileTexture(*m_pHost, tz2::Filename(L"data/textures/gui/shortcut.dds"), false));
    }

    if (isImageExtension(pictureExtension)) {
        if (m_pHost->services.requestIconPicture(this, m_bLink, false))
            m_bPreviewShown = true;
        else
            showFilePicture(themePicture(L"pic.jpg"));
    } else if (!pictureExtension.empty()) {
        const tz2::Filename picture = themePicture(pictureExtension + L".png");
        if (m_pHost->services.hasThemePicture(picture))
            showFilePicture(picture);
        else
            showShellIcon(shellIconPath);
    } else {
        // Decided by the empty extension alone, without a look at `m_Kind`; a shortcut comes here
        // when its target has no extension.
        showFilePicture(themePicture(L"folder.png"));
    }

    if (m_pHost->scene.m_pDesktopBlock) m_pHost->scene.m_pDesktopBlock->addRenderable(this);
    m_pLabelSprite = makeSprite(nullptr);
    if (m_pHost->services.isDeferringIconLabels()) {
        // The painting is left to a later `createLabelTexture`, which clears this flag.
        m_bLabelPending = true;
        // Where the label will stand counts from the icon's first placement.
        measureLabel();
    } else {
        createLabelTexture();
    }
    m_pParticleSprite = makeCloudSprite();
    if (listedSize) {
        // The 64-bit size is kept in two halves, which `compareFileSize` joins again: 5368709120
        // bytes become high 1 and low 1073741824.
        m_uFileSizeHigh = static_cast<uint32_t>(*listedSize >> 32);
        m_uFileSizeLow = static_cast<uint32_t>(*listedSize);
    } else {
        // Without a size from the caller the file itself is asked, which costs a disk access for
        // each icon.
        readFileSize();
    }
}

void Icon::showFilePicture(const tz2::Filename& file) { setPicture(fileTexture(*m_pHost, file, false)); }

void Icon::showShellIcon(const std::wstring& path)
{
    tz2::Texture* icon = fileTexture(*m_pHost, tz2::Filename(path.c_str()), true);
    // Without an icon the present picture stays. The picture sprite must exist by now, as it is
    // used below without a test; `buildFileItem` makes it first.
    if (!icon) return;
    setPicture(icon);
    m_pPictureSprite->setSourceRect(
        squareCropOfShellIcon(icon->getVisibleBounds(), icon->getTextureWidth(), icon->getTextureHeight()));
}

// ---- Label and badge ------------------------------------------------------------

const tz2::RectInt& Icon::measureLabel()
{
    // Without a host there is no painter to measure with, so the last box is returned.
    if (!m_pHost) return m_LabelTextBox;
    // The label of a file item is rebuilt from its path on each call, so a changed extension
    // setting takes effect at the next measure.
    if (isFileSystemItem()) {
        if (!m_pHost->settings.m_bShowExt)
            m_Label = m_File.getName();
        else if (!m_Extension.empty())
            m_Label = m_File.getName() + L"." + m_Extension;
    }
    // The box is kept for as long as the text is the same. The flag is needed beside the text: an
    // empty label would otherwise match the initial empty `m_MeasuredLabel` and never be measured.
    if (m_bLabelMeasured && m_MeasuredLabel == m_Label) return m_LabelTextBox;
    // The rows the text takes of the square, in the format it is drawn with.
    m_LabelTextBox = m_pHost->drawing.m_LabelPainter.measure(m_Label, kMeasureNoteFormat, m_pHost->labelFont.get(),
                                                             kLabelSquare, kLabelSquare);
    m_MeasuredLabel = m_Label;
    m_bLabelMeasured = true;
    return m_LabelTextBox;
}

LabelOrder Icon::getLabelOrder()
{
    LabelOrder order;
    // Measured before the text is copied, because `measureLabel` may rewrite `m_Label`.
    const tz2::RectInt box = measureLabel();
    order.text = m_Label;
    order.format = kLabelFormat;
    order.color = RGB(255, 255, 255);
    order.width = kLabelSquare;
    // The rows double from 1 until they cover the text or reach the square: a bottom of 20 gives
    // 32, an empty box gives 1.
    order.rows = 1;
    while (order.rows < box.bottom && order.rows < kLabelSquare) order.rows *= 2;
    // The font goes in by its description, so that an order made earlier can be compared with the
    // present one.
    if (m_pHost && m_pHost->labelFont.get()) {
        order.hasFont = true;
        order.font = m_pHost->labelFont.m_Description;
    }
    return order;
}

// Hands over an empty picture, so the label is painted during this call.
tz2::Texture* Icon::createLabelTexture() { return createLabelTexture(LabelOrder(), LabelAtlas::CellPicture()); }

// Makes the order for the label as it is now, takes the ready picture if it fits that order, or
// else paints one, and puts the resulting atlas cell on the label sprite. Null means that no new
// label was put on.
tz2::Texture* Icon::createLabelTexture(const LabelOrder& painted, LabelAtlas::CellPicture picture)
{
    // Cleared before the early return, so a label that cannot be made now does not stay pending.
    m_bLabelPending = false;
    if (!m_pLabelSprite || !m_pHost || !m_pHost->sceneHost.hasRenderer()) return nullptr;
    const LabelOrder order = getLabelOrder();
    if (isText()) {
        const tz2::RectInt& box = m_LabelTextBox;
        const float width = static_cast<float>(box.right - box.left);
        // Uses the box that `getLabelOrder` has just measured. The width is centred on 0.5: a text
        // 64 wide and 32 high from the top spans 0.25 to 0.75 across and 0 to 0.25 down.
        m_TextExtents = tz2::RectFloat(0.5f - width / 256.0f, static_cast<float>(box.top) / 128.0f,
                                       0.5f + width / 256.0f, static_cast<float>(box.bottom) / 128.0f);
    }
    LabelAtlas& atlas = m_pHost->drawing.m_LabelAtlas;
    LabelCell cell;
    // The name, font or extension setting may have changed since the picture was painted; one made
    // for a different order is ignored and the label painted anew below.
    if (picture.levels && painted == order) cell = atlas.store(std::move(picture));
    if (cell.isEmpty()) {
        const std::unique_ptr<tz2::Image> painting = m_pHost->drawing.m_LabelPainter.paint(
            order.text, order.format, order.color, m_pHost->labelFont.get(), order.width, order.rows);
        if (painting) cell = atlas.store(*painting);
    }
    // On failure the sprite and `m_LabelCell` keep the previous label.
    if (cell.isEmpty()) return nullptr;
    m_pLabelSprite->setTexture(cell.getTexture(), false);
    m_pLabelSprite->setSourceRect(cell.getRect());
    // The sprite already points to the new cell when this assignment replaces the old one. The
    // return reads the member, as `cell` has been moved from.
    m_LabelCell = std::move(cell);
    return m_LabelCell.getTexture();
}

void Icon::refreshFileLabel()
{
    // Only file items derive their label from the path and the extension setting; other labels
    // would come out the same.
    if (isFileSystemItem()) createLabelTexture();
}

void Icon::recreateTextures()
{
    createLabelTexture();
    if (m_pBadgeTexture) {
        // Loading makes the texture again but not its content, so the badge has to be drawn after
        // it.
        m_pBadgeTexture->load();
        drawBadge();
    }
}

// Only the badge has a texture of its own; the label lives in the shared atlas. The pointer is
// kept, so `recreateTextures` can load the same object again.
void Icon::releaseTextures()
{
    if (m_pHost && m_pBadgeTexture) m_pHost->services.releaseIconTexture(*m_pBadgeTexture);
}

// Built from the path rather than read from `m_Label`, which follows the extension setting only
// when the label is next measured.
void Icon::getDisplayName(std::wstring& out) const
{
    if (!isFileSystemItem()) {
        out = m_Label;
        return;
    }
    out = m_File.getName();
    if (m_pHost && m_pHost->settings.m_bShowExt && !m_Extension.empty()) out += L"." + m_Extension;
}

void Icon::updateKeyShortcutBadge()
{
    if (!m_pHost) return;
    // Made at the first use. Without a renderer no texture comes back and the sprite stays null,
    // so the next call tries again.
    if (!m_pBadgeSprite) {
        m_pBadgeTexture = newDrawnTexture(*m_pHost, kBadgeTextureSize);
        if (!m_pBadgeTexture) return;
        m_pBadgeSprite = makeSprite(m_pBadgeTexture.get());
    }
    drawBadge();
}

void Icon::drawBadge()
{
    if (!m_pBadgeTexture) return;
    // The fill wipes the previous keys; without it the new text would be drawn over the old.
    m_pBadgeTexture->fill(tz2::ColorRGBAUChar(255, 255, 255, 255));
    const tz2::ColorRGBAUChar& text = getColor(IconColorSlot::IconText);
    m_pBadgeTexture->drawText(keyShortcutText(m_KeyShortcuts), kBadgeFormat, tz2::ColorBGRUChar(text.b, text.g, text.r),
                              m_pHost->labelFont.get());
}

// ---- Pictures --------------------------------------------------------------------

void Icon::setPicture(tz2::Texture* texture)
{
    // A null texture is passed on too, taking the picture off the sprite.
    if (m_pPictureSprite) m_pPictureSprite->setTexture(texture, false);
}

// Asks for the icon's own image, or for the target's if it is a link to one. False means that
// neither is an image, and `fromTarget` is then not written. Callers test the host and clear both
// picture flags first, so at most one is set afterwards.
bool Icon::requestPicture(bool fullSize, bool& fromTarget)
{
    if (isImageExtension(m_Extension))
        fromTarget = false;
    else if (m_bLink && isImageExtension(m_LinkTarget.getExtension()))
        fromTarget = true;
    else
        return false;
    if (m_pHost->services.requestIconPicture(this, fromTarget, fullSize)) {
        if (fullSize)
            m_bFullPictureShown = true;
        else
            m_bPreviewShown = true;
    } else {
        showFilePicture(themePicture(L"pic.jpg"));
    }
    return true;
}

void Icon::loadPreviewPicture()
{
    if (!isFileSystemItem() || !m_pHost) return;
    // Remembered before the flags are cleared, since it decides below whether there is a full-size
    // picture to release.
    const bool fullWasShown = m_bFullPictureShown;
    m_bPreviewShown = false;
    m_bFullPictureShown = false;
    bool fromTarget = false;
    if (requestPicture(false, fromTarget) && fullWasShown) m_pHost->services.releaseFullSizePicture(this, fromTarget);
}

void Icon::loadFullPicture()
{
    if (!isFileSystemItem() || !m_pHost) return;
    m_bPreviewShown = false;
    m_bFullPictureShown = false;
    bool fromTarget = false;
    requestPicture(true, fromTarget);
}

void Icon::showPlaceholderPicture()
{
    // The flag stays set, so the icon still counts as showing a preview.
    if (m_bPreviewShown && m_pPictureSprite && isFileSystemItem() && m_pHost) showFilePicture(themePicture(L"pic.jpg"));
}

// An icon in the back space takes only full-size pictures, any other only previews. For a link the
// path must be the target's.
bool Icon::wantsPicture(const tz2::Filename& path, bool fullSize) const
{
    if (!isFileSystemItem() || fullSize != m_bInBackSpace) return false;
    return path == (m_bLink ? m_LinkTarget : m_File);
}

void Icon::applyLoadedPicture(const tz2::Filename& path, tz2::Texture* texture, bool fullSize)
{
    // A picture may arrive after the icon was renamed or changed between preview and full size;
    // such a late one is dropped without touching sprite or flags.
    if (!wantsPicture(path, fullSize)) return;
    setPicture(texture);
    m_bPreviewShown = !fullSize;
    m_bFullPictureShown = fullSize;
}
