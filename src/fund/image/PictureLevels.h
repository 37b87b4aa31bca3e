// A picture with its mip levels, ready to be written into a texture: level 0
// and every level below it, each the one above halved (`halveImage`) or as
// the maker computed it, red, green, blue and alpha. Whoever writes the
// levels reads each one's pixels where it needs them (`readLevel`), so the
// levels may be kept in another form meanwhile (packed, see the label
// painter). Reading never changes them; any thread may read a set of levels
// that no thread changes.
#pragma once

#include "fund/math/Color.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace tz2 {

class Image;

class PictureLevels {
public:
    virtual ~PictureLevels();

    virtual int getLevelCount() const = 0;
    virtual int getLevelWidth(int level) const = 0;
    virtual int getLevelHeight(int level) const = 0;
    // Every pixel of the level into `out`, its rows `stride` pixels apart.
    virtual void readLevel(int level, ColorRGBAUChar* out, size_t stride) const = 0;
};

// Levels kept as pictures.
class ImageLevels final : public PictureLevels {
public:
    // Level 0 first; none of them null.
    explicit ImageLevels(std::vector<std::unique_ptr<Image>> levels);
    // The picture and its halvings while both sides are above 1, at most
    // `maxLevels` levels in all.
    static std::unique_ptr<ImageLevels> halvingsOf(std::unique_ptr<Image> picture, int maxLevels);

    const Image& getLevel(int level) const { return *m_Levels[static_cast<size_t>(level)]; }

    int getLevelCount() const override { return static_cast<int>(m_Levels.size()); }
    int getLevelWidth(int level) const override;
    int getLevelHeight(int level) const override;
    void readLevel(int level, ColorRGBAUChar* out, size_t stride) const override;

private:
    std::vector<std::unique_ptr<Image>> m_Levels;
};

} // namespace tz2
