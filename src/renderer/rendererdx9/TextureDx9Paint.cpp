// TextureDx9: the painting operations (brush strokes onto level 0 of an
// uncompressed texture, or onto the 4 x 4 blocks of every level of a DXT1
// texture).
#include "renderer/rendererdx9/TextureDx9.h"

#include "fund/image/Image.h"
#include "renderer/rendererdx9/TextureLevelLock.h"
#include "scene/texture/TexturePaint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tz2 {

namespace {

// Which channels of a 32-bit pixel (blue, green, red, alpha in memory) a
// painter writes.
enum class Channels { All, Colour, FirstByte };

// Pixel rectangle with exclusive far edges, so width is right - left and an area clipped away
// entirely shows up as left >= right or top >= bottom.
struct PixelRect {
    int left, top, right, bottom; // right and bottom exclusive
    bool isEmpty() const { return left >= right || top >= bottom; }
};

// Clips after placing, so a stroke over the border is cut off, not shifted inwards. Halves round
// down: width 5 at centre 10 covers 8 to 12, width 4 covers 8 to 11. A stroke wholly outside gives
// an empty rectangle, which callers must test before looping.
PixelRect clampedRect(int centreX, int centreY, int width, int height, int limitWidth, int limitHeight)
{
    PixelRect r{centreX - width / 2, centreY - height / 2, centreX - width / 2 + width, centreY - height / 2 + height};
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, limitWidth);
    r.bottom = std::min(r.bottom, limitHeight);
    return r;
}

// The mask is addressed in texture pixels, not relative to the stroke. No mask allows every pixel;
// a mask smaller than the texture blocks whatever lies beyond it.
bool maskAllows(const Image* mask, int x, int y)
{
    if (!mask) return true;
    if (x < 0 || y < 0 || x >= mask->getWidth() || y >= mask->getHeight()) return false;
    return mask->getPixels()[x + y * mask->getWidth()].r != 0;
}

// Shared body of the three pixel painters. For each allowed pixel of the clipped area one of three
// effects applies, in this priority: normal smoothing, blur, plain fill. Smoothing needs all
// channels, so the other two painters go on to blur or fill even when it is requested.
bool paintLevel0(IDirect3DTexture9* texture, const TexturePaint& paint, Channels channels)
{
    TextureLevelLock lock(texture, 0);
    if (!lock.isLocked() || (lock.getFormat() != D3DFMT_A8R8G8B8 && lock.getFormat() != D3DFMT_X8R8G8B8)) return false;
    if (paint.mode == TexturePaint::ModeBrushTexture) return true;
    const int width = static_cast<int>(lock.getWidth()), height = static_cast<int>(lock.getHeight());
    const PixelRect area = clampedRect(paint.centreX, paint.centreY, paint.width, paint.height, width, height);
    if (area.isEmpty()) return true;
    // The painters read the pixels as they were before the stroke.
    std::vector<std::uint8_t> before(static_cast<size_t>(width) * height * 4);
    // Copied row by row because the locked pitch may be larger than 4 * width, while the copy is
    // tightly packed. Without the copy, smoothing and blur would read neighbours that this stroke
    // has already changed.
    for (int y = 0; y < height; ++y) std::memcpy(&before[static_cast<size_t>(y) * width * 4], lock.row(y), 4 * width);
    const auto original = [&](int x, int y) { return &before[(static_cast<size_t>(y) * width + x) * 4]; };
    const ColorRGBAUChar& colour = paint.firstColor;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (!maskAllows(paint.mask, x, y)) continue;
            std::uint8_t* p = lock.row(y) + 4 * x;
            if (paint.smoothNormals && channels == Channels::All) {
                const std::uint8_t* self = original(x, y);
                // Red holds x and green holds y, mapped from 0..255 to -1..1. Blue and alpha are
                // left as they are.
                const float sx = self[2] / 127.5f - 1.0f, sy = self[1] / 127.5f - 1.0f;
                float nx = 0.0f, ny = 0.0f;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int qx = x + dx, qy = y + dy;
                        if ((dx == 0 && dy == 0) || qx < 0 || qy < 0 || qx >= width || qy >= height) continue;
                        const std::uint8_t* q = original(qx, qy);
                        const float ox = q[2] / 127.5f - 1.0f, oy = q[1] / 127.5f - 1.0f;
                        // Neighbours further than the threshold from this pixel's own normal are
                        // left out, so sharp creases are not averaged away. The pixel itself never
                        // enters the sum.
                        if (std::hypot(ox - sx, oy - sy) > paint.threshold) continue;
                        nx += ox;
                        ny += oy;
                    }
                const float length = std::hypot(nx, ny);
                // The length is zero when no neighbour qualified or they cancel out; the pixel
                // then keeps its value and the division is avoided.
                if (length > 0.0f) {
                    // Dividing by the length keeps each part within -1..1, so the byte cannot
                    // overflow: a sum of (3, 4) gives 0.6, stored as 1.6 * 127.5 = 204.
                    p[2] = static_cast<std::uint8_t>(std::lround((nx / length + 1.0f) * 127.5f));
                    p[1] = static_cast<std::uint8_t>(std::lround((ny / length + 1.0f) * 127.5f));
                }
            } else if (paint.blur) {
                // The window is clipped to the texture and includes the pixel itself, so count is
                // never zero: 9 inside, 4 in a corner of a larger texture. Alpha is not averaged;
                // it comes from the paint colour when all channels are written.
                int sum[3] = {0, 0, 0}, count = 0;
                for (int qy = std::max(y - 1, 0); qy <= std::min(y + 1, height - 1); ++qy)
                    for (int qx = std::max(x - 1, 0); qx <= std::min(x + 1, width - 1); ++qx, ++count)
                        for (int c = 0; c < 3; ++c) sum[c] += original(qx, qy)[c];
                const int last = channels == Channels::FirstByte ? 1 : 3;
                for (int c = 0; c < last; ++c) p[c] = static_cast<std::uint8_t>(sum[c] / count);
                if (channels == Channels::All) p[3] = colour.a;
            } else {
                const std::uint8_t fill[4] = {colour.b, colour.g, colour.r, colour.a};
                const int last = channels == Channels::All ? 4 : channels == Channels::Colour ? 3 : 1;
                std::memcpy(p, fill, static_cast<size_t>(last));
            }
        }
    return true;
}

// ---- DXT1 blocks -----------------------------------------------------------------

struct Endpoint {
    int r, g, b; // 5, 6 and 5 bits
    unsigned packed() const { return static_cast<unsigned>((r << 11) | (g << 5) | b); }
    static Endpoint fromPacked(unsigned v)
    {
        return {static_cast<int>(v >> 11), static_cast<int>((v >> 5) & 63), static_cast<int>(v & 31)};
    }
    static Endpoint fromColour(const ColorRGBAUChar& c) { return fromPacked(ColorR5G6B5(c).value); }
};

// End points are stored low byte first, at bytes 0 and 2 of the block; bytes 4 to 7 hold sixteen
// 2-bit indices.
unsigned readEndpoint(const std::uint8_t* block, int which) { return block[2 * which] | (block[2 * which + 1] << 8); }

void writeEndpoint(std::uint8_t* block, int which, unsigned value)
{
    block[2 * which] = static_cast<std::uint8_t>(value & 0xFF);
    block[2 * which + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Stores the end points with the first the greater (four-colour blocks):
// equal ones are made to differ by one step, swapped ones swap the index
// meaning (0 and 1, 2 and 3) so that the block keeps its picture.
void storeEndpoints(std::uint8_t* block, unsigned first, unsigned second)
{
    // Equal values would select DXT1's three-colour mode, where index 3 is transparent. Stepping
    // down is impossible at 0, so there the first becomes 1 instead.
    if (first == second) {
        if (second > 0)
            --second;
        else
            ++first;
    }
    if (first < second) {
        std::swap(first, second);
        // 0x55 flips the low bit of each 2-bit index, which is exactly the exchange of 0 with 1
        // and 2 with 3.
        for (int i = 4; i < 8; ++i) block[i] ^= 0x55;
    }
    writeEndpoint(block, 0, first);
    writeEndpoint(block, 1, second);
}

// Rounds to the nearest step, so a weak stroke may change nothing: 10 toward 12 at weight 0.2 is
// 10.4, stored as 10.
int moveToward(int value, int target, float weight)
{
    return static_cast<int>(std::lround(value + (target - value) * weight));
}

// Channels not enabled in the paint keep the value of `from`. A weight within 0..1 keeps the
// result in the range packed() needs.
Endpoint blend(const Endpoint& from, const Endpoint& to, float weight, const TexturePaint& paint)
{
    Endpoint out = from;
    if (paint.paintRed) out.r = moveToward(from.r, to.r, weight);
    if (paint.paintGreen) out.g = moveToward(from.g, to.g, weight);
    if (paint.paintBlue) out.b = moveToward(from.b, to.b, weight);
    return out;
}

} // namespace

bool TextureDx9::paintPixels(const TexturePaint& paint) { return paintLevel0(m_pTexture.get(), paint, Channels::All); }

bool TextureDx9::paintPixelsRGB(const TexturePaint& paint)
{
    return paintLevel0(m_pTexture.get(), paint, Channels::Colour);
}

bool TextureDx9::paintPixelsChannel(const TexturePaint& paint)
{
    return paintLevel0(m_pTexture.get(), paint, Channels::FirstByte);
}

bool TextureDx9::paintRegion(const TexturePaint& paint)
{
    if (!m_pTexture) return false;
    D3DSURFACE_DESC desc;
    if (FAILED(m_pTexture->GetLevelDesc(0, &desc))) return false;
    if (desc.Format != D3DFMT_DXT1) {
        paintPixels(paint);
        return true;
    }
    return paintCompressed(paint);
}

// Recolours whole blocks by moving their end points, mostly keeping the indices that carry the
// pattern. Needs a non-null m_pTexture, which paintRegion checks first.
bool TextureDx9::paintCompressed(const TexturePaint& paint)
{
    TextureDx9* brush = nullptr;
    if (paint.mode == TexturePaint::ModeBrushTexture) {
        if (!paint.brushTexture || !paint.brushTexture->isKindOf(TextureDx9::classRtti())) return false;
        brush = static_cast<TextureDx9*>(paint.brushTexture);
        if (!brush->getD3DTexture()) return false;
    }
    int centreX = paint.centreX, centreY = paint.centreY;
    int diameter = paint.diameter, width = paint.width, height = paint.height;
    int brushLevel = std::max(paint.brushLevelOffset, 0);
    const Endpoint first = Endpoint::fromColour(paint.firstColor), second = Endpoint::fromColour(paint.secondColor);
    const DWORD levels = m_pTexture->GetLevelCount();
    for (DWORD level = 0; level < levels; ++level) {
        if (level > 0) {
            centreX /= 2;
            centreY /= 2;
            diameter /= 2;
            width /= 2;
            height /= 2;
            // All three sizes are tested whichever shape is painted. A diameter of 20 gives 10, 5,
            // 2, 1 and then 0, so levels from 5 on stay untouched.
            if (diameter < 1 || width < 1 || height < 1) break;
            if (brush) {
                D3DSURFACE_DESC brushDesc;
                // The brush steps down along with the texture, but stays on its last level or on
                // one that is a single pixel wide.
                if (brush->getD3DTexture()->GetLevelDesc(static_cast<UINT>(brushLevel), &brushDesc) == D3D_OK &&
                    brushDesc.Width > 1 && static_cast<DWORD>(brushLevel + 1) < brush->getD3DTexture()->GetLevelCount())
                    ++brushLevel;
            }
        }
        TextureLevelLock lock(m_pTexture.get(), level);
        if (!lock.isLocked()) return false;
        // Rounded up, since a level smaller than 4 pixels still occupies a whole block.
        const int blocksWide = static_cast<int>((lock.getWidth() + 3) / 4);
        const int blocksHigh = static_cast<int>((lock.getHeight() + 3) / 4);
        std::unique_ptr<TextureLevelLock> brushLock;
        int brushBlocksWide = 0, brushBlocksHigh = 0;
        if (brush) {
            brushLock = std::make_unique<TextureLevelLock>(brush->getD3DTexture(), static_cast<UINT>(brushLevel),
                                                           D3DLOCK_READONLY);
            if (!brushLock->isLocked() || brushLock->getFormat() != D3DFMT_DXT1) return false;
            brushBlocksWide = static_cast<int>((brushLock->getWidth() + 3) / 4);
            brushBlocksHigh = static_cast<int>((brushLock->getHeight() + 3) / 4);
        }
        const int extentX = paint.rectangleShape ? width : diameter;
        const int extentY = paint.rectangleShape ? height : diameter;
        const PixelRect area = clampedRect(centreX, centreY, extentX, extentY, static_cast<int>(lock.getWidth()),
                                           static_cast<int>(lock.getHeight()));
        if (area.isEmpty()) continue;
        const float radius = diameter * 0.5f;
        // The far edges are exclusive, hence the - 1: pixels 3 to 8 touch blocks 0 to 2.
        for (int by = area.top / 4; by <= (area.bottom - 1) / 4 && by < blocksHigh; ++by)
            for (int bx = area.left / 4; bx <= (area.right - 1) / 4 && bx < blocksWide; ++bx) {
                std::uint8_t* block = lock.row(by) + 8 * bx;
                // The brush repeats from the texture's origin, not from the stroke's centre, so
                // adjoining strokes continue one pattern.
                const std::uint8_t* brushBlock =
                    brush ? brushLock->row(by % brushBlocksHigh) + 8 * (bx % brushBlocksWide) : nullptr;
                float weight = paint.strength;
                if (!paint.rectangleShape) {
                    // Measured from the block's middle, with a linear falloff: radius 8 and
                    // distance 4 give half the strength. A disc too small to reach any block's
                    // middle paints nothing on that level.
                    const float d = std::hypot(bx * 4 + 2.0f - centreX, by * 4 + 2.0f - centreY);
                    if (radius <= 0.0f || d > radius) continue;
                    weight = (1.0f - d / radius) * paint.strength;
                }
                // A rectangle with a brush copies blocks outright; strength and the channel
                // switches play no part.
                if (paint.rectangleShape && brush) {
                    std::memcpy(block, brushBlock, 8);
                    continue;
                }
                const Endpoint old0 = Endpoint::fromPacked(readEndpoint(block, 0));
                const Endpoint old1 = Endpoint::fromPacked(readEndpoint(block, 1));
                const Endpoint to0 = brush ? Endpoint::fromPacked(readEndpoint(brushBlock, 0)) : first;
                const Endpoint to1 = brush ? Endpoint::fromPacked(readEndpoint(brushBlock, 1)) : second;
                if (paint.rectangleShape && weight >= 1.0f) {
                    storeEndpoints(block, to0.packed(), to1.packed());
                    continue;
                }
                const float w = std::min(std::max(weight, 0.0f), 1.0f);
                // Indices cannot be blended, so the brush's pattern takes over once its weight
                // reaches one half. This must come before storeEndpoints, which may flip the
                // indices to match swapped end points.
                if (brush && w >= 0.5f) std::memcpy(block + 4, brushBlock + 4, 4);
                storeEndpoints(block, blend(old0, to0, w, paint).packed(), blend(old1, to1, w, paint).packed());
            }
    }
    return true;
}

} // namespace tz2
