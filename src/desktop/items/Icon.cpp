// The icon's class record, construction and destruction, removal from the scene, simple state and classification.
#include "desktop/items/Icon.h"

#include "desktop/base/ColorScheme.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/SceneElements.h"
#include "desktop/items/Group.h"
#include "desktop/items/IconGeometry.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/ShellShortcut.h"
#include "fund/io/file/File.h"
#include "fund/object/ClassBuilder.h"
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/SpriteBlock.h"
#include "scene/texture/Texture.h"

#include <windows.h>

#include <new>

namespace {

// The application's colour of each icon slot, in slot order.
constexpr ColorSlot kDefaultColorOfSlot[kIconColorCount] = {
    ColorSlot::Icon,
    ColorSlot::IconOver,
    ColorSlot::IconMarked,
    ColorSlot::IconText,
    ColorSlot::IconTextOver,
    ColorSlot::IconTextMarked,
    ColorSlot::IconExtra,
    ColorSlot::IconExtraOver,
    ColorSlot::IconExtraMarked,
    ColorSlot::IconHighlight,
    ColorSlot::IconHighlightOver,
    ColorSlot::IconHighlightMarked,
    ColorSlot::IconTextHighlight,
    ColorSlot::IconTextHighlightOver,
    ColorSlot::IconTextHighlightMarked,
};

// The extension of a shortcut's target read afresh (without asking).
std::wstring freshTargetExtension(const tz2::Filename& link)
{
    // Reads the shortcut on every call, so a changed target is noticed.
    const std::wstring target = getLinkTarget(link.getFullPath());
    std::wstring extension;
    if (!tz2::getExtension(extension, target)) return std::wstring();
    // Lower case, because the callers compare with lower-case literals.
    tz2::toLowerInPlace(extension);
    return extension;
}

} // namespace

// Registers `create`, so an icon can be made by its class without a host; methods that such an
// icon may meet, like `resetColors`, test `m_pHost`.
TZ2_DEFINE_CLASS(Icon, "Icon", tz2::Node)
void Icon::describeClass(tz2::ClassBuilder<Icon>& c) { c.setFactory(&Icon::create); }

// Gives null instead of throwing when the memory runs out.
tz2::Object* Icon::create() { return new (std::nothrow) Icon; }

Icon::Icon()
{
    // The factory's icon: every plain field zero or false, colours clear.
    m_bSelectable = false;
    m_bShown = false;
    m_fScaleX = 0.0f;
    m_fScaleY = 0.0f;
    m_fCurrentSize = 0.0f;
}

Icon::Icon(IconHost& host, const std::wstring& path, IconKind kind) : m_pHost(&host), m_Kind(kind)
{
    // Null tells `build` that no listed size is known, which differs from a listed size of 0.
    build(path, nullptr);
}

Icon::Icon(IconHost& host, const std::wstring& path, IconKind kind, std::uint64_t listedSize)
    : m_pHost(&host), m_Kind(kind)
{
    // Points at the parameter, so it is valid only during this call.
    build(path, &listedSize);
}

// Shared by both constructors that take a host, and uses the host unchecked. It sets fade widths
// and colours, then builds the file or scene item by kind.
void Icon::build(const std::wstring& path, const std::uint64_t* listedSize)
{
    m_fFadeInWidth = m_pHost->settings.m_fDepthFadingIn;
    m_fFadeOutWidth = m_pHost->settings.m_fDepthFadingOut;
    resetColors();
    if (isFileSystemItem())
        buildFileItem(path, listedSize);
    else
        buildSceneItem(path);
    // Comes last, so the icon starts at rest in whatever position the steps above gave it, instead
    // of moving there.
    m_CurrentPosition = m_Position;
}

Icon::~Icon() = default;

void Icon::removeFromScene()
{
    // Every block, whatever the flags say: a carried icon is drawn in the
    // block of the space it came from.
    leaveAllBlocks();
}

void Icon::setRemoved(bool removed)
{
    m_bRemoved = removed;
    // Taking the removal back does not touch the timer, so `getRemovalTime` means something only
    // while the icon is removed.
    if (removed) m_RemovalTimer.start();
}

float Icon::getRemovalTime() const { return static_cast<float>(m_RemovalTimer.elapsedMilliseconds()); }

// The screen flag is tested first and wins if both flags are set.
IconSpace Icon::getSpace() const
{
    if (m_bInScreenSpace) return IconSpace::Screen;
    if (m_bInBackSpace) return IconSpace::Back;
    return IconSpace::Desktop;
}

// The slot indexes the array unchecked. The icon counts as having custom colours from here until
// `resetColors`.
void Icon::setColor(IconColorSlot slot, const tz2::ColorRGBAUChar& color)
{
    m_Colors[static_cast<int>(slot)] = color;
    m_bCustomColors = true;
}

void Icon::resetColors()
{
    m_bCustomColors = false;
    // Without a host the flag is cleared all the same, but the colours stay as they are.
    if (!m_pHost) return;
    for (int slot = 0; slot < kIconColorCount; ++slot) m_Colors[slot] = m_pHost->colors.get(kDefaultColorOfSlot[slot]);
}

// A hidden picture overrides the flag, while an icon without a picture is judged by the flag
// alone. `isVisible` differs there: without a picture it is false.
bool Icon::isShown() const
{
    if (m_pPictureSprite && !m_pPictureSprite->isVisible()) return false;
    return m_bShown;
}

bool Icon::isVisible() const { return m_pPictureSprite && m_pPictureSprite->isVisible(); }

void Icon::setVisible(bool visible)
{
    // The picture, label and particle sprites switch together; those the icon does not have are
    // skipped.
    for (tz2::Sprite* sprite : {m_pPictureSprite.get(), m_pLabelSprite.get(), m_pParticleSprite.get()})
        if (sprite) sprite->setVisible(visible);
}

bool Icon::isFileFolderOrOrigin() const
{
    return m_Kind == IconKind::File || m_Kind == IconKind::Folder || m_Kind == IconKind::Origin;
}

bool Icon::isFolder() const
{
    if (m_Kind == IconKind::Folder) return true;
    if (m_Kind != IconKind::File || m_Extension != L"lnk") return false;
    // A shortcut is a folder when its target is one on disk; a file without
    // extension is no folder.
    const std::wstring target = ::getLinkTarget(m_File.getFullPath());
    if (target.empty()) return false;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // `INVALID_FILE_ATTRIBUTES` has all bits set, the directory bit included, so without the first
    // test a missing target would pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Icon::isProgram() const
{
    if (m_Kind != IconKind::File && m_Kind != IconKind::Folder) return false;
    if (m_Extension == L"exe") return true;
    // The extension is tested first, so only shortcuts cost a read of the link file.
    return m_Extension == L"lnk" && freshTargetExtension(m_File) == L"exe";
}

bool Icon::isPictureOrText() const
{
    if (m_Kind == IconKind::Text) return true;
    if (m_Kind != IconKind::File) return false;
    if (isImageExtension(m_Extension)) return true;
    // Uses the stored link target, where `isProgram` reads the shortcut afresh.
    return m_bLink && isImageExtension(m_LinkTarget.getExtension());
}

// Belonging to a group is not enough: the group must know this icon as one of its markers.
bool Icon::isGroupMarker() const { return m_pGroup && m_pGroup->isMarker(this); }

bool Icon::nameStartsWith(const std::wstring& text) const
{
    const std::wstring& name = m_File.getName();
    // The case matters, and a name shorter than the text does not match. Empty text is ruled out
    // because it would match every name.
    return !text.empty() && name.compare(0, text.size(), text) == 0;
}

void Icon::setGroupMarked(bool marked)
{
    // Acts on the whole group; for an icon without one nothing happens, not even to its own mark.
    if (m_pGroup) m_pGroup->setAllMarked(marked);
}
