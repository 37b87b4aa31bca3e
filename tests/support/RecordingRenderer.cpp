/*
 * Takes the place of a drawing device in tests: drawing, state and texture calls become lines of
 * text instead of pixels, and takeLog hands those lines over. Textures write through the renderer
 * that made them, so their lines stand in one order with the renderer's own. Answers are fixed or
 * come from members a test sets, such as deviceReady and presentSucceeds. A little state is kept
 * because callers read it back: the viewport, the fonts and the pixels given to writeLevels. Those
 * pixels need a load() first, which makes the image they go into.
 */
#include "support/RecordingRenderer.h"

#include "fund/image/Image.h"
#include "fund/image/PictureFile.h"
#include "fund/image/PictureLevels.h"
#include "fund/io/file/File.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "renderer/StateRecords.h"
#include "scene/Material.h"
#include "scene/Transformation.h"
#include "scene/graphic/postprocess/PostProcessEffect.h"
#include "scene/renderop/Clear.h"
#include "scene/renderstate/AlphaBlend.h"
#include "scene/renderstate/Blend.h"
#include "scene/renderstate/MinMagMip.h"
#include "scene/renderstate/Samplerstate.h"
#include "scene/renderstate/TextureStageState.h"
#include "scene/renderstate/Viewport.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <utility>

using namespace tz2;

namespace tz2test {
namespace {

// Prints with the stream's default of six significant digits, which hides float noise: 0.1f gives
// "0.1" and a third gives "0.333333". Whole numbers turn to exponent form from a million on:
// 1000000 gives "1e+06".
std::string num(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string argb(std::uint32_t value)
{
    // Eight hex digits and the closing zero; small values are padded, so 0x80FF reads "000080FF".
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

std::string flag(bool value) { return value ? "1" : "0"; }

// The four edges, not a width and height: a box at 10 10 that is 20 wide and 5 high reads "10 10
// 30 15".
std::string rect(const RectInt& r) { return num(r.left) + " " + num(r.top) + " " + num(r.right) + " " + num(r.bottom); }

std::string rect(const RectFloat& r)
{
    return num(r.left) + " " + num(r.top) + " " + num(r.right) + " " + num(r.bottom);
}

std::string matrix(const Matrix4& m)
{
    std::string text;
    // All 16 values in the order they are stored, with a blank between them but none in front.
    for (int i = 0; i < 16; ++i) text += (i ? " " : "") + num(m.m[i]);
    return text;
}

std::string text(const wchar_t* characters, int length)
{
    // The characters need no closing zero, as the length decides. Null or a length of 0 or less
    // gives an empty text, which leaves two blanks in a row in the drawText and measureText lines.
    if (!characters || length <= 0) return std::string();
    return toNarrow(std::wstring(characters, static_cast<size_t>(length)));
}

} // namespace

// ---- RecordingTexture ------------------------------------------------------

RecordingTexture::RecordingTexture(RecordingRenderer* renderer) : m_pRenderer(renderer) {}

RecordingTexture::RecordingTexture(RecordingRenderer* renderer, std::unique_ptr<Image> picture)
    : Texture(std::move(picture)), m_pRenderer(renderer)
{}

RecordingTexture::RecordingTexture(RecordingRenderer* renderer, const Filename& file, bool shellIcon)
    : Texture(file, shellIcon, false), m_pRenderer(renderer)
{}

void RecordingTexture::record(const std::string& line) const
{
    // A texture made with a null renderer works the same but leaves no lines.
    if (m_pRenderer) m_pRenderer->record(line);
}

// Only the loaded mark goes; pixels kept in m_pWritten stay until the next load() drops them.
void RecordingTexture::releaseDevice() { setLoaded(false); }

bool RecordingTexture::setImage(const Image& picture)
{
    // Only the size of the picture is noted; its pixels are not kept, so getImage does not give
    // them back.
    record("texture.setImage " + RecordingRenderer::label(this) + " " + num(picture.getWidth()) + " " +
           num(picture.getHeight()));
    setLoaded(true);
    return true;
}

bool RecordingTexture::load()
{
    // Nothing is decoded: a source image, or a file that exists on disk, is enough to count as
    // loaded.
    const bool loaded = hasSourceImage() || (hasFile() && fileExists(getFilename().getFullPath()));
    record("texture.load " + RecordingRenderer::label(this) + " " + flag(loaded));
    setLoaded(loaded);
    // Pixels written before a reload are dropped, so writeLevels starts over on a new image or
    // finds none.
    m_pWritten.reset();
    // A texture with neither picture nor file, but with levels to be written, gets an image of its
    // own size for writeLevels to fill. The answer is then true, although the line above has
    // logged 0.
    if (!loaded && getWrittenLevels() > 0) {
        m_pWritten = std::make_unique<Image>(getTextureWidth(), getTextureHeight());
        return true;
    }
    return loaded;
}

bool RecordingTexture::paintRegion(const TexturePaint&)
{
    // The details of the paint are left out of the line, and the answer is false because nothing
    // was painted.
    record("texture.paintRegion " + RecordingRenderer::label(this));
    return false;
}

bool RecordingTexture::updateAlphaFromImage(const RectInt& region)
{
    record("texture.updateAlphaFromImage " + RecordingRenderer::label(this) + " " + rect(region));
    return false;
}

bool RecordingTexture::updateFromImage()
{
    record("texture.updateFromImage " + RecordingRenderer::label(this));
    return false;
}

bool RecordingTexture::fill(const ColorRGBAUChar& color)
{
    record("texture.fill " + RecordingRenderer::label(this) + " " + argb(color.toARGB()));
    return false;
}

bool RecordingTexture::loadCompressedLevels(const Filename& file)
{
    record("texture.loadCompressedLevels " + RecordingRenderer::label(this) + " " + toNarrow(file.getFullPath()));
    return false;
}

bool RecordingTexture::loadFromMemory(const void*, int byteCount)
{
    // Only the byte count is logged; the bytes are neither read nor decoded.
    record("texture.loadFromMemory " + RecordingRenderer::label(this) + " " + num(byteCount));
    return false;
}

void RecordingTexture::drawText(const std::wstring& characters, unsigned format, const ColorBGRUChar& color,
                                GdiFontHandle)
{
    // The font handle is left out of the line, so comparisons do not depend on its value.
    record("texture.drawText " + RecordingRenderer::label(this) + " " + toNarrow(characters) + " " + num(format) + " " +
           argb(color.toARGB()));
}

int RecordingTexture::measureText(RectInt& box, const std::wstring& characters, unsigned format, GdiFontHandle)
{
    record("texture.measureText " + RecordingRenderer::label(this) + " " + toNarrow(characters) + " " + num(format));
    // The box becomes the whole texture, whatever the text and the box that came in; the height
    // answered is 0.
    box = RectInt(0, 0, getTextureWidth(), getTextureHeight());
    return 0;
}

bool RecordingTexture::generateMipMaps()
{
    record("texture.generateMipMaps " + RecordingRenderer::label(this));
    return false;
}

bool RecordingTexture::save(const Filename& file, const PixelFormat&)
{
    // The path is logged but no file is written, and the pixel format is not part of the line.
    record("texture.save " + RecordingRenderer::label(this) + " " + toNarrow(file.getFullPath()));
    return false;
}

bool RecordingTexture::paintPixels(const TexturePaint&)
{
    record("texture.paintPixels " + RecordingRenderer::label(this));
    return false;
}

bool RecordingTexture::paintPixelsRGB(const TexturePaint&)
{
    record("texture.paintPixelsRGB " + RecordingRenderer::label(this));
    return false;
}

bool RecordingTexture::paintPixelsChannel(const TexturePaint&)
{
    record("texture.paintPixelsChannel " + RecordingRenderer::label(this));
    return false;
}

std::unique_ptr<Image> RecordingTexture::getImage()
{
    record("texture.getImage " + RecordingRenderer::label(this));
    // Only a texture that load() gave an image for written levels has pixels to show; any other
    // answers null.
    if (!m_pWritten) return nullptr;
    // The caller gets a copy of its own, so changing it does not change what the texture keeps.
    auto copy = std::make_unique<Image>(m_pWritten->getWidth(), m_pWritten->getHeight());
    std::copy(m_pWritten->getPixels(), m_pWritten->getPixels() + m_pWritten->getWidth() * m_pWritten->getHeight(),
              copy->getPixels());
    return copy;
}

bool RecordingTexture::getColor(ColorRGBAUChar&, int x, int y)
{
    // The colour passed in is left as it was; the false answer tells the caller not to use it.
    record("texture.getColor " + RecordingRenderer::label(this) + " " + num(x) + " " + num(y));
    return false;
}

std::unique_ptr<Image> RecordingTexture::getCachedImage()
{
    record("texture.getCachedImage " + RecordingRenderer::label(this));
    return nullptr;
}

bool RecordingTexture::writeLevels(const PlacedPicture* pictures, int count)
{
    std::string line = "texture.writeLevels " + RecordingRenderer::label(this);
    // One picture that does not fit makes the whole answer false, but the others are still copied,
    // and each one is in the log line.
    bool written = true;
    for (int i = 0; i < count; ++i) {
        // Level 0 is what the recording keeps; of ready levels too.
        std::unique_ptr<Image> level0;
        // Ready levels win over a plain picture. Level 0 is read into an image of its own size,
        // with its width as the row length, so both cases go on alike. Without levels, `picture`
        // must be set, as it is dereferenced.
        if (const PictureLevels* levels = pictures[i].levels) {
            level0 = std::make_unique<Image>(levels->getLevelWidth(0), levels->getLevelHeight(0));
            levels->readLevel(0, level0->getPixels(), static_cast<size_t>(level0->getWidth()));
        }
        const Image& picture = level0 ? *level0 : *pictures[i].picture;
        const int x = pictures[i].x, y = pictures[i].y;
        line += " " + num(x) + " " + num(y) + " " + num(picture.getWidth()) + " " + num(picture.getHeight());
        // A picture may touch the edge but not cross it: in a texture 64 wide, a 16 wide one fits
        // at x = 48 (48 + 16 = 64) and is refused at 49. Without an image from load(), nothing
        // fits.
        if (!m_pWritten || x < 0 || y < 0 || x + picture.getWidth() > m_pWritten->getWidth() ||
            y + picture.getHeight() > m_pWritten->getHeight()) {
            written = false;
            continue;
        }
        // Copied row by row because the two widths differ: in a 64 wide texture, a picture at x =
        // 48, y = 2 starts at pixel 2 * 64 + 48 = 176 and its next row at 240.
        for (int row = 0; row < picture.getHeight(); ++row)
            std::copy(picture.getPixels() + row * picture.getWidth(),
                      picture.getPixels() + (row + 1) * picture.getWidth(),
                      m_pWritten->getPixels() + (y + row) * m_pWritten->getWidth() + x);
    }
    record(line);
    return written;
}

// ---- RecordingRenderer -----------------------------------------------------

RecordingRenderer::RecordingRenderer(int width, int height) : Renderer(width, height, false)
{
    // The viewport starts with the renderer's size, so getViewport gives a usable size before any
    // setViewport.
    m_Viewport[2] = static_cast<unsigned long>(width);
    m_Viewport[3] = static_cast<unsigned long>(height);
}

std::string RecordingRenderer::label(const Texture* texture)
{
    // The name wins over the file path, and the path over the number, so a line shows the most
    // telling label the texture has. One with neither name nor file reads like "#7".
    if (!texture) return "null";
    if (!texture->getName().empty()) return toNarrow(texture->getName());
    if (texture->hasFile()) return toNarrow(texture->getFilename().getFullPath());
    return "#" + num(texture->getId());
}

std::vector<std::string> RecordingRenderer::takeLog()
{
    std::vector<std::string> log;
    // The swap leaves m_Log empty, so the next call gives only the lines that came after this one.
    log.swap(m_Log);
    return log;
}

bool RecordingRenderer::init()
{
    record("init");
    for (int i = 0; i < kRenderTargetCount; ++i) {
        auto* target = new RecordingTexture(this);
        // label() prefers the name, so lines about these textures read "rendertarget0",
        // "rendertarget1" and so on. They are not loaded here, so init adds no texture.load lines.
        target->setName(L"rendertarget" + std::to_wstring(i));
        target->setSize(getWidth(), getHeight());
        storeRenderTarget(i, target);
    }
    setInitialized(true);
    return true;
}

void RecordingRenderer::resize(int width, int height)
{
    record("resize " + num(width) + " " + num(height));
    // The kept viewport is not changed here; setFullViewport reads the new size when it is called.
    setSize(width, height);
}

bool RecordingRenderer::isDeviceReady()
{
    record("isDeviceReady");
    return deviceReady;
}

bool RecordingRenderer::handleLostDevice()
{
    record("handleLostDevice");
    // Lost comes before reset, so listeners can let go of device resources before they make them
    // again. After that the device counts as ready, so a test that set deviceReady to false sees
    // one loss until it sets it again.
    notifyDeviceLost();
    notifyDeviceReset();
    deviceReady = true;
    return true;
}

// The four overloads turn their colour into the same eight ARGB digits, so the line has one form
// whichever colour type the caller used.
void RecordingRenderer::setClearColor(const ColorBGRUChar& color) { record("setClearColor " + argb(color.toARGB())); }
void RecordingRenderer::setClearColor(const ColorRGBAUChar& color) { record("setClearColor " + argb(color.toARGB())); }
void RecordingRenderer::setClearColor(const ColorRGBFloat& color) { record("setClearColor " + argb(color.toARGB())); }
void RecordingRenderer::setClearColor(const ColorRGBAFloat& color) { record("setClearColor " + argb(color.toARGB())); }

void RecordingRenderer::setRenderTarget(int index, int slot)
{
    record("setRenderTarget " + num(index) + " " + num(slot));
}

bool RecordingRenderer::drawRenderTarget(int index)
{
    record("drawRenderTarget " + num(index));
    // The call is logged even when it fails: an index outside 0 to kRenderTargetCount - 1 answers
    // false, and so does any index while renderTargetDrawSucceeds is off.
    return renderTargetDrawSucceeds && index >= 0 && index < kRenderTargetCount;
}

bool RecordingRenderer::drawFullScreen(Texture* texture)
{
    record("drawFullScreen " + label(texture));
    return true;
}

void RecordingRenderer::restoreBackBuffer() { record("restoreBackBuffer"); }

// There is no effect to run here, so callers get null, and no line is logged.
std::unique_ptr<PostProcessEffect> RecordingRenderer::createPostProcessEffect() { return nullptr; }

bool RecordingRenderer::runPostProcess(PostProcess&)
{
    // first=1 shows that the base had no post process run noted when this one came.
    record("runPostProcess first=" + flag(!hasPostProcessRun()));
    return true;
}

bool RecordingRenderer::beginScene()
{
    record("beginScene");
    return true;
}

bool RecordingRenderer::endScene()
{
    record("endScene");
    return true;
}

bool RecordingRenderer::present()
{
    record("present");
    return presentSucceeds;
}

bool RecordingRenderer::clear(const Clear& operation)
{
    // The flags stand in the order colour, depth, stencil. The overload without an operation logs
    // a bare "clear", so the two can be told apart.
    record("clear " + flag(operation.getClearColor()) + " " + flag(operation.getClearDepth()) + " " +
           flag(operation.getClearStencil()) + " " + argb(operation.getColor().toARGB()));
    return true;
}

bool RecordingRenderer::clear()
{
    record("clear");
    return true;
}

bool RecordingRenderer::clearTarget()
{
    record("clearTarget");
    return true;
}

bool RecordingRenderer::clearStencil()
{
    record("clearStencil");
    return true;
}

bool RecordingRenderer::clearZBuffer()
{
    record("clearZBuffer");
    return true;
}

int RecordingRenderer::getFont(const std::wstring& face, int size, bool italic)
{
    record("getFont " + toNarrow(face) + " " + num(size) + " " + flag(italic));
    // The same face, size and italic give the same number again, otherwise the next one: the first
    // font is 0, a second one 1, and the first asked for again 0. Numbers stay valid because fonts
    // are only added. The line is logged for known fonts too.
    for (size_t i = 0; i < m_Fonts.size(); ++i)
        if (m_Fonts[i].face == face && m_Fonts[i].size == size && m_Fonts[i].italic == italic)
            return static_cast<int>(i);
    m_Fonts.push_back({face, size, italic});
    return static_cast<int>(m_Fonts.size() - 1);
}

bool RecordingRenderer::selectFont(int font)
{
    record("selectFont " + num(font));
    // An unknown number leaves the current font as it was, though the attempt is in the log.
    if (font < 0 || font >= static_cast<int>(m_Fonts.size())) return false;
    m_iCurrentFont = font;
    return true;
}

int RecordingRenderer::currentFont() { return m_iCurrentFont; }

int RecordingRenderer::drawText(const wchar_t* characters, int length, const RectInt& box, int format,
                                const ColorRGBAUChar& color)
{
    record("drawText " + text(characters, length) + " " + num(length) + " " + rect(box) + " " + num(format) + " " +
           argb(color.toARGB()));
    // The height answered is that of one line, whatever the text, its breaks or the box. The
    // overloads for the other colour types log the same form of line and answer alike.
    return lineHeight;
}

int RecordingRenderer::drawText(const wchar_t* characters, int length, const RectInt& box, int format,
                                const ColorBGRUChar& color)
{
    record("drawText " + text(characters, length) + " " + num(length) + " " + rect(box) + " " + num(format) + " " +
           argb(color.toARGB()));
    return lineHeight;
}

int RecordingRenderer::drawText(const wchar_t* characters, int length, const RectInt& box, int format,
                                const ColorRGBFloat& color)
{
    record("drawText " + text(characters, length) + " " + num(length) + " " + rect(box) + " " + num(format) + " " +
           argb(color.toARGB()));
    return lineHeight;
}

int RecordingRenderer::drawText(const wchar_t* characters, int length, const RectInt& box, int format,
                                const ColorRGBAFloat& color)
{
    record("drawText " + text(characters, length) + " " + num(length) + " " + rect(box) + " " + num(format) + " " +
           argb(color.toARGB()));
    return lineHeight;
}

int RecordingRenderer::measureText(const wchar_t* characters, int length, RectInt& box, int format)
{
    // Logged before the box is changed, so the line shows the box as the caller passed it.
    record("measureText " + text(characters, length) + " " + num(length) + " " + rect(box) + " " + num(format));
    // Each character counts as 8 wide, so layouts come out the same on any machine: 5 characters
    // from left = 10 end at right = 50. A length of 0 or less gives no width. Left and top are
    // kept.
    box.right = box.left + 8 * (length > 0 ? length : 0);
    box.bottom = box.top + lineHeight;
    return lineHeight;
}

void RecordingRenderer::setLineColor(const ColorRGBAUChar& color) { record("setLineColor " + argb(color.toARGB())); }
void RecordingRenderer::setLineColor(const ColorBGRUChar& color) { record("setLineColor " + argb(color.toARGB())); }
void RecordingRenderer::setLineColor(const ColorRGBFloat& color) { record("setLineColor " + argb(color.toARGB())); }
void RecordingRenderer::setLineColor(const ColorRGBAFloat& color) { record("setLineColor " + argb(color.toARGB())); }

void RecordingRenderer::beginLines(float width, bool antialias)
{
    record("beginLines " + num(width) + " " + flag(antialias));
}

// Logs one value less than the overload with antialias, so the log shows which of the two was
// called.
void RecordingRenderer::beginLines(float width) { record("beginLines " + num(width)); }

void RecordingRenderer::endLines() { record("endLines"); }

void RecordingRenderer::drawPolyline(const Vector2Float* points, int count)
{
    std::string line = "drawPolyline " + num(count);
    // Null points give a line with the count alone, as the loop then does not run.
    for (int i = 0; points && i < count; ++i) line += " " + num(points[i].x) + " " + num(points[i].y);
    record(line);
}

void RecordingRenderer::drawCircle(float x, float y, float radius, float angleStep)
{
    record("drawCircle " + num(x) + " " + num(y) + " " + num(radius) + " " + num(angleStep));
}

void RecordingRenderer::drawCircleSpokes(float x, float y, float hubX, float hubY, float radius, float angleStep)
{
    // Both overloads log the same word; this one has six numbers, with the hub after the centre,
    // and the other has four.
    record("drawCircleSpokes " + num(x) + " " + num(y) + " " + num(hubX) + " " + num(hubY) + " " + num(radius) + " " +
           num(angleStep));
}

void RecordingRenderer::drawCircleSpokes(float x, float y, float radius, float angleStep)
{
    record("drawCircleSpokes " + num(x) + " " + num(y) + " " + num(radius) + " " + num(angleStep));
}

void RecordingRenderer::drawRect(const RectFloat& box) { record("drawRect " + rect(box)); }

void RecordingRenderer::drawEllipse(float x, float y, float radiusX, float radiusY, float angleStep)
{
    record("drawEllipse " + num(x) + " " + num(y) + " " + num(radiusX) + " " + num(radiusY) + " " + num(angleStep));
}

void RecordingRenderer::setMagFilter(int filter) { record("setMagFilter " + num(filter)); }
void RecordingRenderer::setMinFilter(int filter) { record("setMinFilter " + num(filter)); }
void RecordingRenderer::setMipFilter(int filter) { record("setMipFilter " + num(filter)); }

Texture* RecordingRenderer::createTexture()
{
    record("createTexture");
    // Not loaded yet, so no texture.load line follows, unlike the overloads that take a picture or
    // a file.
    return new RecordingTexture(this);
}

Texture* RecordingRenderer::createTexture(std::unique_ptr<Image> picture)
{
    record("createTexture picture");
    auto* texture = new RecordingTexture(this, std::move(picture));
    // Loading after the creation line gives two lines in a fixed order: "createTexture picture",
    // then "texture.load" with the label and the result.
    texture->load();
    return texture;
}

Texture* RecordingRenderer::createTexture(const Filename& file, int size, bool shellIcon)
{
    record("createTexture " + toNarrow(file.getFullPath()) + " " + num(size) + " " + flag(shellIcon));
    auto* texture = new RecordingTexture(this, file, shellIcon);
    // The size is set before load(), which may make an image of the texture's size. A file that
    // does not exist still gives a texture, only one that is not loaded.
    texture->setSize(size, size);
    texture->load();
    return texture;
}

Texture* RecordingRenderer::createTexture(const Filename& file, bool shellIcon)
{
    // One number less than the line of the overload with a size.
    record("createTexture " + toNarrow(file.getFullPath()) + " " + flag(shellIcon));
    auto* texture = new RecordingTexture(this, file, shellIcon);
    texture->load();
    return texture;
}

Texture* RecordingRenderer::createTexture(const Filename& file, const DecodedPicture& decoded)
{
    // `decoded.picture` must be set. Only its size is used: a picture of 256x128 from a file of
    // 1024x512 logs "decoded 256x128 of 1024x512", and the texture gets 256 by 128. The pixels are
    // not taken over, and load() looks for the file itself.
    const Image& picture = *decoded.picture;
    const Vector2Int& fileSize = decoded.fileSize;
    record("createTexture " + toNarrow(file.getFullPath()) + " decoded " + num(picture.getWidth()) + "x" +
           num(picture.getHeight()) + " of " + num(fileSize.x) + "x" + num(fileSize.y));
    auto* texture = new RecordingTexture(this, file, false);
    texture->setSize(picture.getWidth(), picture.getHeight());
    texture->load();
    return texture;
}

void RecordingRenderer::reloadTexture(Texture& texture)
{
    record("reloadTexture " + label(&texture));
    // For a RecordingTexture this adds a texture.load line behind the reload line and drops pixels
    // written earlier.
    texture.load();
}

void RecordingRenderer::releaseTexture(Texture& texture)
{
    record("releaseTexture " + label(&texture));
    // Only a RecordingTexture is marked as not loaded; for a texture of another class the line is
    // all that happens.
    if (auto* recording = dynamic_cast<RecordingTexture*>(&texture)) recording->releaseDevice();
}

bool RecordingRenderer::getShellIconKey(const Filename& file, std::wstring& key)
{
    // The test's shellIconKey function decides; without one the answer is false and `key` stays as
    // it was. The question is not logged.
    return shellIconKey && shellIconKey(file, key);
}

void RecordingRenderer::beginShellIconKeys()
{
    // The first count only grows and tells how many batches there were; the second falls again in
    // endShellIconKeys, so 0 means that each begun batch was ended.
    ++shellIconKeyBatchesBegun;
    ++shellIconKeyBatchesOpen;
}

void RecordingRenderer::endShellIconKeys() { --shellIconKeyBatchesOpen; }

void RecordingRenderer::setViewport(const Viewport& viewport)
{
    record("setViewport " + num(viewport.getX()) + " " + num(viewport.getY()) + " " + num(viewport.getWidth()) + " " +
           num(viewport.getHeight()) + " " + num(viewport.getMinZ()) + " " + num(viewport.getMaxZ()));
    // Kept besides being logged, so that getViewport gives the same six values back.
    m_Viewport[0] = viewport.getX();
    m_Viewport[1] = viewport.getY();
    m_Viewport[2] = viewport.getWidth();
    m_Viewport[3] = viewport.getHeight();
    m_ViewportDepth[0] = viewport.getMinZ();
    m_ViewportDepth[1] = viewport.getMaxZ();
}

void RecordingRenderer::applySamplerState(const Samplerstate& state)
{
    record("applySamplerState " + num(state.getType()) + " " + num(state.getValue()));
}

void RecordingRenderer::applyRenderStates(const RenderStateSet& states)
{
    record("applyRenderStates " + flag(states.alphaBlend) + " " + flag(states.alphaTest) + " " + flag(states.blend) +
           " " + flag(states.depth));
}

void RecordingRenderer::applyMaterialSource(const MaterialSourceState& state)
{
    record("applyMaterialSource " + num(state.whichColor) + " " + num(state.source));
}

void RecordingRenderer::applyMinMagMip(const MinMagMip& state)
{
    record("applyMinMagMip " + num(state.getMin()) + " " + num(state.getMag()) + " " + num(state.getMip()));
}

void RecordingRenderer::applyZState(const DepthState& state)
{
    record("applyZState " + flag(state.zEnabled) + " " + flag(state.zWriteEnabled) + " " + num(state.compareFunction));
}

void RecordingRenderer::applyBlend(const Blend& state)
{
    record("applyBlend " + num(state.getSourceBlend()) + " " + num(state.getDestBlend()));
}

// Only the switch is logged, not what the test compares with.
void RecordingRenderer::applyAlphaTest(const AlphaTestState& state) { record("applyAlphaTest " + flag(state.enabled)); }

void RecordingRenderer::applyAlphaBlend(const AlphaBlend& state)
{
    record("applyAlphaBlend " + flag(state.isEnabled()));
}

void RecordingRenderer::setMaterial(const Material& material)
{
    // The line shows the diffuse colour alone, but the base gets the whole material. Two materials
    // that differ elsewhere leave the same line.
    record("setMaterial " + argb(material.getDiffuse().toARGB()));
    storeMaterial(material);
}

void RecordingRenderer::setWorldFromTransformation(const Transformation& transformation)
{
    record("setWorldFromTransformation " + matrix(transformation.getMatrix()));
}

void RecordingRenderer::applyTextureStageState(const TextureStageState& state)
{
    record("applyTextureStageState " + num(state.getStage()) + " " + num(state.getType()) + " " +
           num(state.getValue()));
}

void RecordingRenderer::setTexture(int sampler, Texture* texture)
{
    record("setTexture " + num(sampler) + " " + label(texture));
    // The line is logged in any case, but only a loaded texture is passed on to the base; null or
    // one not loaded leaves the base's sampler entry untouched here.
    if (texture && texture->isLoaded()) takeSamplerTexture(sampler, texture);
}

void RecordingRenderer::beginSprites(int flags) { record("beginSprites " + num(flags)); }
void RecordingRenderer::beginSprites() { record("beginSprites"); }
void RecordingRenderer::endSprites() { record("endSprites"); }

void RecordingRenderer::drawSpriteTinted(Texture* texture, const RectInt& source, const ColorRGBAUChar& color,
                                         const ColorRGBAUChar& tint, const Matrix4* transform)
{
    // Colour comes before tint. The 16 matrix values follow only when a transform was given, so a
    // line that ends after the tint means null, not an identity matrix.
    record("drawSpriteTinted " + label(texture) + " " + rect(source) + " " + argb(color.toARGB()) + " " +
           argb(tint.toARGB()) + (transform ? " " + matrix(*transform) : std::string()));
}

void RecordingRenderer::drawSprite(Texture* texture, const RectInt& source, const ColorRGBAUChar& color,
                                   const Matrix4* transform)
{
    // One colour instead of two; the transform is left out in the same way when it is null.
    record("drawSprite " + label(texture) + " " + rect(source) + " " + argb(color.toARGB()) +
           (transform ? " " + matrix(*transform) : std::string()));
}

void RecordingRenderer::setWorld(const Matrix4& m) { record("setWorld " + matrix(m)); }
void RecordingRenderer::setView(const Matrix4& m) { record("setView " + matrix(m)); }

void RecordingRenderer::setProjection(const Matrix4& m)
{
    record("setProjection " + matrix(m));
    // Unlike world and view, which are only logged, the projection also goes to the base.
    storeProjectionMatrix(m);
}

void RecordingRenderer::setPerspective(float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    // Logs the four values as given; no matrix is worked out or stored from them.
    record("setPerspective " + num(fieldOfView) + " " + num(aspect) + " " + num(nearPlane) + " " + num(farPlane));
}

void RecordingRenderer::setFullViewport()
{
    record("setFullViewport");
    m_Viewport[0] = 0;
    m_Viewport[1] = 0;
    // Reads the size at the time of the call, so after a resize this must run again for
    // getViewport to show the new size. The depth range goes back to 0 to 1.
    m_Viewport[2] = static_cast<unsigned long>(getWidth());
    m_Viewport[3] = static_cast<unsigned long>(getHeight());
    m_ViewportDepth[0] = 0.0f;
    m_ViewportDepth[1] = 1.0f;
}

void RecordingRenderer::getViewport(Viewport& out)
{
    // Gives what the constructor, setViewport or setFullViewport left last. Reading is not logged,
    // so it does not disturb a comparison of lines.
    out.setX(m_Viewport[0]);
    out.setY(m_Viewport[1]);
    out.setWidth(m_Viewport[2]);
    out.setHeight(m_Viewport[3]);
    out.setMinZ(m_ViewportDepth[0]);
    out.setMaxZ(m_ViewportDepth[1]);
}

bool RecordingRenderer::saveScreenshot(const Filename& file)
{
    // No file is written, hence the false; a test can only check that the path was asked for.
    record("saveScreenshot " + toNarrow(file.getFullPath()));
    return false;
}

} // namespace tz2test
