// The icons' label pictures, many to a texture: a texture of its own per
// label costs the device far more than its pixels (under Wine some 60 KB
// for a 256 x 16 label with its mip levels), so labels share pages.
//
// A label picture is 256 pixels wide and a power of two from 1 to 256 tall
// (the rows its text takes). The pages of one height hold their cells side
// by side, each label between two transparent bands half as wide as it is
// tall, written with them, so that filtering at the mip levels never mixes
// two labels (only at the last level, where a label is one pixel tall, do
// its edge texels take half a band); the page has the levels down to that
// one, each the picture with its bands halved by `tz2::halveImage`: the
// chain a separate texture of the label would have. What a cell holds, the
// picture with its bands and each of its levels (`CellPicture`), can be made
// on any thread beforehand (the label painter's), so that storing it costs
// the main thread only the write. Grey pictures (text drawn in
// white without colour fringes, as GDI draws it here) go to pages of their
// own, which the device may keep as luminance and alpha, half the memory of
// a coloured page, sampled as the same colours. A page of one cell (the tall
// labels) has no bands. Pages are empty textures of the renderer's kind with
// written levels, made through the scene host when a cell is first needed;
// a cell never written is never drawn, so pages are not cleared.
//
// A write waits for the device's thread (once per staging texture), so
// pictures stored while a batch is open (`Batch`) take their cells at once
// and reach their pages together when the batch ends: one write of every
// page's pictures (`SceneHost::writeTextureLevels`). The copies made here
// of the pictures waiting are bounded: once they hold `kMaxWaitingPixels`,
// all that wait are written then and let go, so a batch over every label of
// a large desktop painted here (a font change) does not hold a copy of each
// until its end; ready cell pictures are not copies and do not count.
//
// A `LabelCell` keeps its place taken while it lives and gives it back when
// it goes (it holds its page, so the atlas may go first). Device loss: the
// pages' device textures go (`releaseDevice`); the next picture stored in a
// page makes it again, blank, and the owners of its cells store their
// pictures anew. Main thread only.
#pragma once

#include "fund/math/Rect.h"
#include "fund/object/Ptr.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace tz2 {
class Image;
class ImageLevels;
class PictureLevels;
class SceneHost;
class Texture;
} // namespace tz2

struct LabelPage;

class LabelCell {
public:
    LabelCell() = default;
    LabelCell(LabelCell&& other) noexcept;
    LabelCell& operator=(LabelCell&& other) noexcept;
    ~LabelCell();

    // The page's texture (null for an empty cell) and the picture's place in
    // its level 0.
    tz2::Texture* getTexture() const;
    const tz2::RectInt& getRect() const { return m_Rect; }
    bool isEmpty() const { return m_pPage == nullptr; }
    // Gives the place back; the cell is empty afterwards.
    void reset();

private:
    friend class LabelAtlas;

    std::shared_ptr<LabelPage> m_pPage;
    int m_iSlot = -1;
    tz2::RectInt m_Rect;
};

class LabelAtlas {
public:
    static constexpr int kLabelWidth = 256;
    static constexpr int kMaxLabelHeight = 256;
    // The level 0 pixels of the copies a batch keeps waiting at most (32 MB,
    // the levels below a third more).
    static constexpr size_t kMaxWaitingPixels = size_t(8) << 20;

    explicit LabelAtlas(tz2::SceneHost& host);
    ~LabelAtlas();
    LabelAtlas(const LabelAtlas&) = delete;
    LabelAtlas& operator=(const LabelAtlas&) = delete;

    // Opens a batch for its lifetime; batches nest, the outermost one writes.
    class Batch {
    public:
        explicit Batch(LabelAtlas& atlas) : m_Atlas(atlas) { ++m_Atlas.m_iBatchDepth; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        LabelAtlas& m_Atlas;
    };

    // A label picture as its cell holds it: level 0 the picture between its
    // bands (without them where the page holds one cell), then each level
    // of the page, the one above halved; and whether every pixel is grey.
    struct CellPicture {
        std::unique_ptr<const tz2::PictureLevels> levels;
        bool grey = false;
    };
    // Made from a picture (256 wide, a power-of-two height up to 256) on
    // any thread; without levels for a picture of another size.
    static CellPicture cellPicture(const tz2::Image& picture);
    // The same levels as pictures (null for a picture of another size),
    // and whether it is grey.
    static std::unique_ptr<tz2::ImageLevels> cellLevels(const tz2::Image& picture, bool& grey);

    // The picture (256 wide, a power-of-two height up to 256) in a free cell
    // of a page of its height, grey or not as the picture, with its mip
    // levels; an empty cell when the
    // picture has another size, no page can be made or (outside a batch)
    // its levels cannot be written.
    LabelCell store(const tz2::Image& picture);
    // The same for a cell picture made beforehand; an empty cell too when
    // its levels are not those `cellPicture` makes for a label's height.
    LabelCell store(CellPicture picture);

    // Before a device reset: every page's device texture goes through
    // `release` (the renderer's texture release); the cells stay taken.
    void releaseDevice(const std::function<void(tz2::Texture&)>& release);

    size_t getPageCount() const { return m_Pages.size(); }
    // The cells that hold a label, over every page.
    size_t getCellsTaken() const;

    // The cells a page of that label height holds, and the page's width.
    static int cellsPerPage(int height);
    static int pageWidth(int height);

private:
    struct PendingWrite;
    // `copiedPixels`: those of copies made here that the write would hold.
    LabelCell storeCell(CellPicture picture, size_t copiedPixels);
    // The pictures stored in the batch, all pages' at once.
    void writePending();

    tz2::SceneHost& m_Host;
    std::vector<std::shared_ptr<LabelPage>> m_Pages;
    int m_iBatchDepth = 0;
    std::vector<PendingWrite> m_Pending;
    size_t m_iPendingPixels = 0;
};
