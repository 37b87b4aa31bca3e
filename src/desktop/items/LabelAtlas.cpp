// Label pictures in shared page textures: cells by height, their mip levels, giving places back.
#include "desktop/items/LabelAtlas.h"

#include "fund/image/Image.h"
#include "fund/image/PictureLevels.h"
#include "scene/SceneHost.h"
#include "scene/texture/Texture.h"

#include <algorithm>
#include <utility>

namespace {

// A page holds about this many pixels in level 0 (256 KB), and is never
// wider than a texture every device takes.
constexpr int kPagePixels = 65536;
constexpr int kMaxPageWidth = 4096;

bool isPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

int levelsOfHeight(int height)
{
    int levels = 1;
    for (int rows = height; rows > 1; rows /= 2) ++levels;
    return levels;
}

// Distance from one cell's left edge to the next one's: the label and a
// gap as wide as the label is tall, which keeps every label on texels of
// its own down to the level above the last.
int cellPitch(int height) { return LabelAtlas::kLabelWidth + height; }

// A page of that label height holds one cell only: no bands.
bool holdsOneCell(int height) { return LabelAtlas::cellsPerPage(height) == 1; }

// The picture `pitch` wide: a transparent band of half its height, the
// picture, transparent columns to the end.
std::unique_ptr<tz2::Image> withGap(const tz2::Image& picture, int pitch)
{
    const int width = picture.getWidth(), height = picture.getHeight(), band = height / 2;
    auto padded = std::make_unique<tz2::Image>(pitch, height);
    for (int y = 0; y < height; ++y)
        std::copy(picture.getPixels() + y * width, picture.getPixels() + (y + 1) * width,
                  padded->getPixels() + y * padded->getWidth() + band);
    return padded;
}

// Whether every pixel has red, green and blue alike (GDI's text without
// colour fringes).
bool isGrey(const tz2::Image& picture)
{
    const tz2::ColorRGBAUChar* pixels = picture.getPixels();
    const size_t count = static_cast<size_t>(picture.getWidth()) * static_cast<size_t>(picture.getHeight());
    for (size_t i = 0; i < count; ++i)
        if (pixels[i].r != pixels[i].g || pixels[i].g != pixels[i].b) return false;
    return true;
}

} // namespace

struct LabelPage {
    tz2::PtrOf<tz2::Texture> texture;
    int height = 0;
    bool grey = false; // holds grey pictures only (the device may keep them in half the memory)
    std::vector<bool> taken;
    int freeCells = 0;
    bool onDevice = false; // the device texture exists and holds the cells written since it was made

    void give(int slot)
    {
        if (slot < 0 || slot >= static_cast<int>(taken.size()) || !taken[static_cast<size_t>(slot)]) return;
        taken[static_cast<size_t>(slot)] = false;
        ++freeCells;
    }
};

// ---- LabelCell ---------------------------------------------------------------------

LabelCell::LabelCell(LabelCell&& other) noexcept
    : m_pPage(std::move(other.m_pPage)), m_iSlot(other.m_iSlot), m_Rect(other.m_Rect)
{
    other.m_iSlot = -1;
}

LabelCell& LabelCell::operator=(LabelCell&& other) noexcept
{
    if (this != &other) {
        reset();
        m_pPage = std::move(other.m_pPage);
        m_iSlot = other.m_iSlot;
        m_Rect = other.m_Rect;
        other.m_iSlot = -1;
    }
    return *this;
}

LabelCell::~LabelCell() { reset(); }

tz2::Texture* LabelCell::getTexture() const { return m_pPage ? m_pPage->texture.get() : nullptr; }

void LabelCell::reset()
{
    if (m_pPage) m_pPage->give(m_iSlot);
    m_pPage.reset();
    m_iSlot = -1;
    m_Rect = tz2::RectInt();
}

// ---- LabelAtlas ----------------------------------------------------------------------

struct LabelAtlas::PendingWrite {
    std::shared_ptr<LabelPage> page;
    std::unique_ptr<const tz2::PictureLevels> levels;
    int x = 0;
};

LabelAtlas::LabelAtlas(tz2::SceneHost& host) : m_Host(host) {}

LabelAtlas::~LabelAtlas() = default;

LabelAtlas::Batch::~Batch()
{
    if (--m_Atlas.m_iBatchDepth == 0) m_Atlas.writePending();
}

void LabelAtlas::writePending()
{
    m_iPendingPixels = 0;
    std::vector<PendingWrite> pending;
    pending.swap(m_Pending);
    if (pending.empty()) return;
    std::vector<tz2::TextureWrite> writes;
    writes.reserve(pending.size());
    for (const PendingWrite& write : pending)
        writes.push_back(
            tz2::TextureWrite{write.page->texture.get(), tz2::PlacedPicture{nullptr, write.x, 0, write.levels.get()}});
    m_Host.writeTextureLevels(writes.data(), static_cast<int>(writes.size()));
}

int LabelAtlas::cellsPerPage(int height)
{
    const int pitch = cellPitch(height);
    return std::max(1, std::min(kPagePixels / (pitch * height), kMaxPageWidth / pitch));
}

int LabelAtlas::pageWidth(int height)
{
    const int cells = cellsPerPage(height);
    // A page of one cell needs no gap: its edges clamp. A power of two, as
    // the labels' own textures were, keeps the texture coordinates of the
    // cells' edges exact.
    const int used = cells == 1 ? kLabelWidth : cells * cellPitch(height);
    int width = kLabelWidth;
    while (width < used) width *= 2;
    return width;
}

std::unique_ptr<tz2::ImageLevels> LabelAtlas::cellLevels(const tz2::Image& picture, bool& grey)
{
    const int height = picture.getHeight();
    grey = false;
    if (picture.getWidth() != kLabelWidth || !isPowerOfTwo(height) || height > kMaxLabelHeight) return nullptr;
    grey = isGrey(picture);
    // A cell of a shared page is written with its gap, half on each side, so
    // that no texel next to a label is left as the device made it.
    std::unique_ptr<tz2::Image> written =
        holdsOneCell(height) ? std::make_unique<tz2::Image>(picture) : withGap(picture, cellPitch(height));
    return tz2::ImageLevels::halvingsOf(std::move(written), levelsOfHeight(height));
}

LabelAtlas::CellPicture LabelAtlas::cellPicture(const tz2::Image& picture)
{
    CellPicture cell;
    cell.levels = cellLevels(picture, cell.grey);
    return cell;
}

LabelCell LabelAtlas::store(const tz2::Image& picture)
{
    CellPicture cell = cellPicture(picture);
    const size_t copied = cell.levels ? static_cast<size_t>(cell.levels->getLevelWidth(0)) *
                                            static_cast<size_t>(cell.levels->getLevelHeight(0))
                                      : 0;
    return storeCell(std::move(cell), copied);
}

LabelCell LabelAtlas::store(CellPicture picture) { return storeCell(std::move(picture), 0); }

LabelCell LabelAtlas::storeCell(CellPicture picture, size_t copiedPixels)
{
    LabelCell cell;
    const tz2::PictureLevels* levels = picture.levels.get();
    if (!levels || levels->getLevelCount() <= 0) return cell;
    const int height = levels->getLevelHeight(0);
    if (!isPowerOfTwo(height) || height > kMaxLabelHeight || levels->getLevelCount() != levelsOfHeight(height) ||
        levels->getLevelWidth(0) != (holdsOneCell(height) ? kLabelWidth : cellPitch(height)))
        return cell;

    const bool grey = picture.grey;
    std::shared_ptr<LabelPage> page;
    for (const std::shared_ptr<LabelPage>& candidate : m_Pages)
        if (candidate->height == height && candidate->grey == grey && candidate->freeCells > 0) {
            page = candidate;
            break;
        }
    if (!page) {
        tz2::PtrOf<tz2::Texture> texture = m_Host.createRendererTexture();
        if (!texture) return cell;
        texture->setSize(pageWidth(height), height);
        texture->setAutoMipMaps(false);
        texture->setWrittenLevels(levelsOfHeight(height));
        texture->setGreyWithAlpha(grey);
        page = std::make_shared<LabelPage>();
        page->texture = texture;
        page->height = height;
        page->grey = grey;
        page->taken.assign(static_cast<size_t>(cellsPerPage(height)), false);
        page->freeCells = cellsPerPage(height);
        m_Pages.push_back(page);
    }
    if (!page->onDevice) page->onDevice = page->texture->load();
    if (!page->onDevice) return cell;

    const auto free = std::find(page->taken.begin(), page->taken.end(), false);
    const int slot = static_cast<int>(free - page->taken.begin());
    const bool padded = !holdsOneCell(height);
    const int x = slot * cellPitch(height), left = padded ? x + height / 2 : x;
    if (m_iBatchDepth > 0) {
        m_iPendingPixels += copiedPixels;
        m_Pending.push_back(PendingWrite{page, std::move(picture.levels), x});
    } else {
        const tz2::TextureWrite write{page->texture.get(), tz2::PlacedPicture{nullptr, x, 0, levels}};
        if (!m_Host.writeTextureLevels(&write, 1)) return cell;
    }
    *free = true;
    --page->freeCells;
    cell.m_pPage = page;
    cell.m_iSlot = slot;
    cell.m_Rect = tz2::RectInt(left, 0, left + kLabelWidth, height);
    // A batch over every label (a font change, a device reset) writes what
    // waits each time it reaches the bound instead of holding all of it.
    if (m_iPendingPixels >= kMaxWaitingPixels) writePending();
    return cell;
}

size_t LabelAtlas::getCellsTaken() const
{
    size_t taken = 0;
    for (const std::shared_ptr<LabelPage>& page : m_Pages)
        taken += page->taken.size() - static_cast<size_t>(page->freeCells);
    return taken;
}

void LabelAtlas::releaseDevice(const std::function<void(tz2::Texture&)>& release)
{
    for (const std::shared_ptr<LabelPage>& page : m_Pages) {
        if (release) release(*page->texture);
        page->onDevice = false;
    }
}
