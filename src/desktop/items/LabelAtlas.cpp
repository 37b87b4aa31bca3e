// Label pictures in shared page textures: cells by height, their mip levels, giving places back.
#include "desktop/items/LabelAtlas.h"

#include "fund/image/Image.h"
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
    std::unique_ptr<tz2::Image> picture;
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
    std::vector<tz2::PlacedPicture> placed;
    for (size_t first = 0; first < pending.size(); ++first) {
        LabelPage* page = pending[first].page.get();
        if (!page) continue;
        placed.clear();
        for (size_t i = first; i < pending.size(); ++i) {
            if (pending[i].page.get() != page) continue;
            placed.push_back(tz2::PlacedPicture{pending[i].picture.get(), pending[i].x, 0});
            if (i != first) pending[i].page.reset();
        }
        page->texture->writeLevels(placed.data(), static_cast<int>(placed.size()));
    }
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

LabelCell LabelAtlas::store(const tz2::Image& picture)
{
    LabelCell cell;
    const int height = picture.getHeight();
    if (picture.getWidth() != kLabelWidth || !isPowerOfTwo(height) || height > kMaxLabelHeight) return cell;

    const bool grey = isGrey(picture);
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
    // A cell of a shared page is written with its gap, half on each side, so
    // that no texel next to a label is left as the device made it.
    const bool padded = page->taken.size() > 1;
    const int x = slot * cellPitch(height), left = padded ? x + height / 2 : x;
    std::unique_ptr<tz2::Image> written =
        padded ? withGap(picture, cellPitch(height)) : std::make_unique<tz2::Image>(picture);
    if (m_iBatchDepth > 0) {
        m_iPendingPixels += static_cast<size_t>(written->getWidth()) * static_cast<size_t>(written->getHeight());
        m_Pending.push_back(PendingWrite{page, std::move(written), x});
    } else if (!page->texture->writeLevels(*written, x, 0)) {
        return cell;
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
