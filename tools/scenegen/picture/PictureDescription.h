// A picture description: the readable source of one picture file of the
// program's data (data-src/textures/<folder>/<name>.<ext>.pic).
//
//   # a comment                     (also after a command)
//   size 32 32                      width and height: powers of two, 1 to 256
//   background 0 0 0 0              r g b a before the shapes; default clear
//   icon 16 32 48 256               .ico only: the sizes painted
//   rect      R G B A  x0 y0 x1 y1
//   roundrect R G B A  x0 y0 x1 y1 radius
//   disc      R G B A  cx cy radius
//   ring      R G B A  cx cy radius width
//   softdisc  R G B A  cx cy radius feather
//   sector    R G B A  cx cy inner outer fromDegrees toDegrees
//   polygon   R G B A  x y  x y  x y ...
//   line      R G B A  width  x y  x y ...
//   gradient  R G B A  R G B A  x0 y0 x1 y1      (top colour, bottom colour)
//
// Shapes are painted in the order given, over each other, in pixels of the
// declared size (Raster.h). Colour channels are whole numbers 0 to 255. An
// icon is painted once per icon size with every coordinate scaled.
#pragma once

#include "Raster.h"

#include <string>
#include <vector>

namespace picgen {

struct Shape {
    int line = 0;
    std::string kind;
    std::vector<Rgba> colours;
    std::vector<double> numbers;
};

struct PictureDescription {
    int width = 0;
    int height = 0;
    Rgba background;
    std::vector<int> iconSizes;
    std::vector<Shape> shapes;
};

// Parses the text; every fault is appended to `errors` as "<file>:<line>:
// <what>". `iconFile` asks for an "icon" line and allows any power-of-two size.
bool parsePictureDescription(const std::string& text, const std::string& file, bool iconFile, PictureDescription& out,
                             std::vector<std::string>& errors);

// Paints the description at `scale` times its size.
Raster paintPicture(const PictureDescription& description, double scale);

} // namespace picgen
