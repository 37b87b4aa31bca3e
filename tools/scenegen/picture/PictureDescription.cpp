/*
 * Turns the text of a picture description into a list of shapes and paints that list into a
 * raster. The parser works line by line, checks each shape against the table of forms, and
 * collects faults instead of stopping at the first. The painter relies on those checks: it indexes
 * colours and numbers without testing their counts, so it should only be given a description that
 * parsed without error. A new kind of shape needs both a row in the table and a branch in the
 * painter.
 */
#include "PictureDescription.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace picgen {
namespace {

// What a shape takes after its name: `colours` colours, then `numbers`
// numbers; a shape with `points` takes at least that many, the last
// 2 x `pointsMinimum` of them and any further ones being x y pairs.
struct ShapeForm {
    const char* kind;
    int colours;
    // For a shape with points this is the smallest count allowed, with the required pairs
    // included: a line's 3 are its width and one x y pair.
    int numbers;
    bool points;
    int pointsMinimum;
};

// The names must match those tested in paintPicture, which silently skips a kind it does not know,
// and the counts must cover the indices it reads.
const ShapeForm kForms[] = {
    {"rect", 1, 4, false, 0},   {"roundrect", 1, 5, false, 0}, {"disc", 1, 3, false, 0},
    {"ring", 1, 4, false, 0},   {"softdisc", 1, 4, false, 0},  {"sector", 1, 6, false, 0},
    {"polygon", 1, 6, true, 3}, {"line", 1, 3, true, 1},       {"gradient", 2, 4, false, 0},
};

const ShapeForm* findForm(const std::string& kind)
{
    for (const ShapeForm& form : kForms)
        if (kind == form.kind) return &form;
    return nullptr;
}

// n & (n - 1) clears the lowest set bit, which leaves zero only for a power of two: 32 & 31 is 0,
// but 48 & 47 is 32.
bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// The whole word must be a number, so "12px" fails. errno is cleared first because strtod sets it
// on overflow but does not reset it on success; isfinite turns away "inf" and "nan", which strtod
// accepts.
bool readNumber(const std::string& word, double& out)
{
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// Judges the value and not the spelling, so "16.0" and "1e2" pass. The bound of a million keeps
// the conversion to int in range, and `out` is written only on success.
bool readWhole(const std::string& word, int& out)
{
    double value = 0.0;
    if (!readNumber(word, value) || value != std::floor(value) || std::fabs(value) > 1e6) return false;
    out = int(value);
    return true;
}

} // namespace

bool parsePictureDescription(const std::string& text, const std::string& file, bool iconFile, PictureDescription& out,
                             std::vector<std::string>& errors)
{
    // The caller's list may already hold errors from elsewhere; only those added here decide the
    // result.
    const size_t errorsBefore = errors.size();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Line of the latest readable "size"; 0 means none yet, as lines count from 1.
    int sizeLine = 0;
    auto fail = [&](int at, const std::string& what) {
        errors.push_back(file + ":" + std::to_string(at) + ": " + what);
    };
    while (std::getline(lines, line)) {
        ++number;
        const size_t comment = line.find('#');
        if (comment != std::string::npos) line.erase(comment);
        // Splitting at white space also drops the carriage return of a Windows line ending.
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;) tokens.push_back(word);
        if (tokens.empty()) continue;
        const std::string& command = tokens[0];
        const std::vector<std::string> args(tokens.begin() + 1, tokens.end());

        if (command == "size") {
            int w = 0, h = 0;
            if (args.size() != 2 || !readWhole(args[0], w) || !readWhole(args[1], h)) {
                fail(number, "\"size\" takes a width and a height");
                continue;
            }
            if (sizeLine) fail(number, "a second \"size\" (the first is on line " + std::to_string(sizeLine) + ")");
            const int limit = iconFile ? 1024 : 256;
            if (!isPowerOfTwo(w) || !isPowerOfTwo(h) || w > limit || h > limit)
                fail(number, "width and height must be powers of two up to " + std::to_string(limit));
            else if (iconFile && w != h)
                fail(number, "an icon is square");
            // The size is kept even when it was just reported as wrong, so that the check after
            // the loop does not also complain of a missing "size" line.
            out.width = w;
            out.height = h;
            sizeLine = number;
            continue;
        }
        if (command == "icon") {
            if (!iconFile) {
                fail(number, "\"icon\" belongs in .ico descriptions only");
                continue;
            }
            if (args.empty()) fail(number, "\"icon\" takes the sizes to paint");
            // Each size is judged by itself, so one bad word does not hide faults in the others.
            // Further "icon" lines add to the list.
            for (const std::string& word : args) {
                int size = 0;
                if (!readWhole(word, size) || size < 1 || size > 256)
                    fail(number, "icon size \"" + word + "\" is not a whole number 1 to 256");
                else
                    out.iconSizes.push_back(size);
            }
            continue;
        }

        // A background has no row in kForms but shares the colour parsing of the shapes, and
        // leaves the path before their number checks.
        const bool isBackground = command == "background";
        const ShapeForm* form = isBackground ? nullptr : findForm(command);
        if (!isBackground && !form) {
            fail(number, "unknown command \"" + command + "\"");
            continue;
        }
        const int colourCount = isBackground ? 1 : form->colours;
        // Every colour takes four words; the loops below index `args` on the strength of this
        // check.
        if (int(args.size()) < colourCount * 4) {
            fail(number, "\"" + command + "\" starts with " + std::to_string(colourCount) + " colour(s) of r g b a");
            continue;
        }
        Shape shape;
        shape.line = number;
        shape.kind = command;
        bool good = true;
        for (int c = 0; c < colourCount && good; ++c) {
            int channel[4] = {};
            for (int i = 0; i < 4; ++i)
                if (!readWhole(args[size_t(c * 4 + i)], channel[i]) || channel[i] < 0 || channel[i] > 255) {
                    fail(number, "colour channel \"" + args[size_t(c * 4 + i)] + "\" is not a whole number 0 to 255");
                    // The break leaves only the channel loop; `good` ends the colour loop and
                    // drops the shape before its colours are used.
                    good = false;
                    break;
                }
            shape.colours.push_back(
                Rgba{uint8_t(channel[0]), uint8_t(channel[1]), uint8_t(channel[2]), uint8_t(channel[3])});
        }
        if (!good) continue;
        for (size_t i = size_t(colourCount * 4); i < args.size() && good; ++i) {
            double value = 0.0;
            if (!readNumber(args[i], value)) {
                fail(number, "\"" + args[i] + "\" is not a number");
                good = false;
            }
            shape.numbers.push_back(value);
        }
        if (!good) continue;
        if (isBackground) {
            if (!shape.numbers.empty()) fail(number, "\"background\" takes one colour only");
            out.background = shape.colours[0];
            continue;
        }
        const int count = int(shape.numbers.size());
        if (!form->points && count != form->numbers) {
            fail(number, "\"" + command + "\" takes " + std::to_string(form->numbers) +
                             " numbers after its colour, not " + std::to_string(count));
            continue;
        }
        if (form->points) {
            // Numbers that come before the points. For "line" this is 3 - 2 * 1 = 1, so 3, 5 or 7
            // numbers pass and 4 fail; for "polygon" it is 0, and 6, 8 or 10 pass.
            const int fixed = form->numbers - 2 * form->pointsMinimum;
            if (count < form->numbers || (count - fixed) % 2 != 0) {
                fail(number, "\"" + command + "\" takes " + (fixed ? std::to_string(fixed) + " number(s) and " : "") +
                                 "at least " + std::to_string(form->pointsMinimum) + " points as x y pairs");
                continue;
            }
        }
        out.shapes.push_back(shape);
    }
    if (!sizeLine) fail(number ? number : 1, "no \"size\" line");
    // Asked only when a size was found, as this error needs a line to point to.
    if (iconFile && out.iconSizes.empty() && sizeLine) fail(sizeLine, "an .ico description needs an \"icon\" line");
    return errors.size() == errorsBefore;
}

// At a scale of 0.1875 a 256-pixel picture becomes 48 pixels wide, and a disc of radius 100 is
// painted with radius 18.75. Only the raster's size is rounded; coordinates keep their fractions.
Raster paintPicture(const PictureDescription& description, double scale)
{
    Raster raster(int(std::lround(description.width * scale)), int(std::lround(description.height * scale)),
                  description.background);
    for (const Shape& shape : description.shapes) {
        // Scales a copy, so the description can be painted again at another scale and the unscaled
        // numbers stay at hand for the sector's angles.
        std::vector<double> n = shape.numbers;
        for (double& value : n) value *= scale;
        const Rgba colour = shape.colours[0];
        // Gathers x y pairs from index `first` on; "line" starts at 1 to step over its width.
        auto pointsFrom = [&](size_t first) {
            std::vector<Point> points;
            for (size_t i = first; i + 1 < n.size(); i += 2) points.push_back(Point{n[i], n[i + 1]});
            return points;
        };
        if (shape.kind == "rect")
            raster.fillRect(colour, n[0], n[1], n[2], n[3]);
        else if (shape.kind == "roundrect")
            raster.fillRoundRect(colour, n[0], n[1], n[2], n[3], n[4]);
        else if (shape.kind == "disc")
            raster.fillDisc(colour, n[0], n[1], n[2]);
        else if (shape.kind == "ring")
            raster.fillRing(colour, n[0], n[1], n[2], n[3]);
        else if (shape.kind == "softdisc")
            raster.fillSoftDisc(colour, n[0], n[1], n[2], n[3]);
        else if (shape.kind == "sector")
            // Angles do not scale.
            raster.fillSector(colour, n[0], n[1], n[2], n[3], shape.numbers[4], shape.numbers[5]);
        else if (shape.kind == "polygon")
            raster.fillPolygon(colour, pointsFrom(0));
        else if (shape.kind == "line")
            raster.strokeLine(colour, n[0], pointsFrom(1));
        else if (shape.kind == "gradient")
            raster.fillVerticalGradient(shape.colours[0], shape.colours[1], n[0], n[1], n[2], n[3]);
    }
    return raster;
}

} // namespace picgen
