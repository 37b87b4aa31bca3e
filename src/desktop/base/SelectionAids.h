// The drawn aids of the selection tools: the rubber band of a rectangle
// selection (outer frame "rect1", inner "rect2" one pixel inside), the two
// rings of the brush ("circle1", "circle2") and the line segments that show
// a free-line stroke, with the pool those lines are reused from.
//
// Scene units of the active space map to renderer pixels through the active
// view: pixel = (scene - offset) x zoom x renderer size on each axis; the
// pointer in scene units is normalized / zoom + offset. Plain functions, and
// `LinePool`, which owns the lines it keeps (they live in the scene under
// "lines" for the life of the program). Main thread only.
#pragma once

#include "desktop/base/CameraView.h"
#include "fund/math/Color.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"
#include "fund/object/Ptr.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

namespace tz2 {
class Line;
}

// The active view and the renderer's size in pixels.
struct ViewToPixels {
    CameraView view;
    int width = 1;
    int height = 1;

    tz2::Vector2Float toPixels(const tz2::Vector2Float& scene) const;
    tz2::Vector2Float pointerToScene(const tz2::Vector2Float& normalized) const;
};

// The rectangle with corners `a` and `b`, left <= right and top <= bottom.
tz2::RectFloat orderedRect(const tz2::Vector2Float& a, const tz2::Vector2Float& b);

// A running rectangle selection from its start (scene units) to the pointer.
struct RubberBand {
    tz2::RectFloat selection; // scene units, what the selection marks
    tz2::RectFloat outer;     // "rect1", renderer pixels
    tz2::RectFloat inner;     // "rect2", one pixel inside
};
RubberBand rubberBand(const tz2::Vector2Float& startScene, const tz2::Vector2Float& pointerNormalized,
                      const tz2::Vector2Int& pointerPixel, const ViewToPixels& mapping);

// The brush's rings for this frame.
struct BrushRingsInput {
    bool brushTool = false;        // the brush is the selection tool
    bool brushSelecting = false;   // a brush selection runs
    bool gestureMenuShown = false; // the selection gesture menu
    bool iconHovered = false;
    float radius = 0.0f;                        // pixels
    tz2::Vector2Float pointerPixel{0.0f, 0.0f}; // renderer pixels
};
struct BrushRing {
    tz2::Vector2Float centre{0.0f, 0.0f};
    float radius = 0.0f;
    bool setsColor = false; // a hidden ring (radius 0) keeps its colour
    tz2::ColorRGBAUChar color;
};
struct BrushRings {
    BrushRing outer; // "circle1": black while the brush selects, grey while it waits
    BrushRing inner; // "circle2": white, one pixel right and down
};
BrushRings brushRings(const BrushRingsInput& input);

// The lines kept for reuse, first in, first out. `take` gives the front
// line, or, when none is kept, one that `make` creates (which links it into
// the scene); `give` puts a line back at the end.
class LinePool {
public:
    using MakeLine = std::function<tz2::PtrOf<tz2::Line>()>;

    LinePool();
    ~LinePool();
    LinePool(const LinePool&) = delete;
    LinePool& operator=(const LinePool&) = delete;

    // The taken line, owned by the caller now (and by the scene node that
    // links it); null only when `make` gives none.
    tz2::PtrOf<tz2::Line> take(const MakeLine& make);
    void give(const tz2::PtrOf<tz2::Line>& line);
    size_t size() const { return m_Lines.size(); }

private:
    std::deque<tz2::PtrOf<tz2::Line>> m_Lines;
};

// The shown lines hidden and given back to the pool; `shown` is emptied.
void hideStrokeLines(std::vector<tz2::PtrOf<tz2::Line>>& shown, LinePool& pool);

// Shows a stroke (scene units) as one visible line per pair of consecutive
// points: the lines shown so far are hidden and go back to the pool, then
// each segment takes one through `takeLine` (the pool's front first). A stroke of fewer than two
// points leaves the shown lines as they are.
void showStrokeLines(const std::vector<tz2::Vector2Float>& stroke, const ViewToPixels& mapping,
                     std::vector<tz2::PtrOf<tz2::Line>>& shown, LinePool& pool,
                     const std::function<tz2::PtrOf<tz2::Line>()>& takeLine);
