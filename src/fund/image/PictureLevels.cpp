// Mip levels ready for a texture: the interface, and levels kept as pictures.
#include "fund/image/PictureLevels.h"

#include "fund/image/Image.h"

#include <algorithm>
#include <utility>

namespace tz2 {

PictureLevels::~PictureLevels() = default;

ImageLevels::ImageLevels(std::vector<std::unique_ptr<Image>> levels) : m_Levels(std::move(levels)) {}

std::unique_ptr<ImageLevels> ImageLevels::halvingsOf(std::unique_ptr<Image> picture, int maxLevels)
{
    std::vector<std::unique_ptr<Image>> levels;
    // The picture goes in before the limit is tested, so there is one level even when maxLevels is
    // 0. An 8 x 2 picture with room for more gives 8 x 2 and 4 x 1, then stops at the height of 1.
    levels.push_back(std::move(picture));
    while (static_cast<int>(levels.size()) < maxLevels && levels.back()->getWidth() > 1 &&
           levels.back()->getHeight() > 1)
        levels.push_back(halveImage(*levels.back()));
    return std::make_unique<ImageLevels>(std::move(levels));
}

int ImageLevels::getLevelWidth(int level) const { return getLevel(level).getWidth(); }

int ImageLevels::getLevelHeight(int level) const { return getLevel(level).getHeight(); }

void ImageLevels::readLevel(int level, ColorRGBAUChar* out, size_t stride) const
{
    // The level must be below getLevelCount and not negative, as getLevel does not check it.
    const Image& image = getLevel(level);
    const size_t width = static_cast<size_t>(image.getWidth());
    // The stride counts pixels, not bytes, and must be at least the width. With width 3 and stride
    // 4, row 1 starts at out + 4 and out[3] is left untouched.
    for (int y = 0; y < image.getHeight(); ++y)
        std::copy(image.getPixels() + static_cast<size_t>(y) * width,
                  image.getPixels() + static_cast<size_t>(y + 1) * width, out + static_cast<size_t>(y) * stride);
}

} // namespace tz2
