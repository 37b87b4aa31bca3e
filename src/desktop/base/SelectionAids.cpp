// The rubber band, the brush rings and the stroke's lines of the selection tools.
#include "desktop/base/SelectionAids.h"

#include "scene/graphic/Line.h"

#include <utility>

// With offset 0.5, zoom 2 and width 800, scene x 0.75 becomes (0.75 - 0.5) * 2 * 800 = 400.
tz2::Vector2Float ViewToPixels::toPixels(const tz2::Vector2Float& scene) const
{
    return tz2::Vector2Float((scene.x - view.offsetX) * view.zoomX * float(width),
                             (scene.y - view.offsetY) * view.zoomY * float(height));
}

// Inverts the view part of toPixels without the renderer size: at offset 0.5 and zoom 2,
// normalized 0.5 gives 0.75. It divides by the zoom, which must not be zero on either axis.
tz2::Vector2Float ViewToPixels::pointerToScene(const tz2::Vector2Float& normalized) const
{
    return tz2::Vector2Float(normalized.x / view.zoomX + view.offsetX, normalized.y / view.zoomY + view.offsetY);
}

// Orders each axis by itself, so any two opposite corners do: (5, 2) and (1, 8) give left 1, top
// 2, right 5, bottom 8.
tz2::RectFloat orderedRect(const tz2::Vector2Float& a, const tz2::Vector2Float& b)
{
    return tz2::RectFloat(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y);
}

RubberBand rubberBand(const tz2::Vector2Float& startScene, const tz2::Vector2Float& pointerNormalized,
                      const tz2::Vector2Int& pointerPixel, const ViewToPixels& mapping)
{
    RubberBand band;
    band.selection = orderedRect(startScene, mapping.pointerToScene(pointerNormalized));
    // The start is mapped through the view again on each call, so that corner stays on its scene
    // point when the view changes. The other corner is the pointer's own pixel.
    band.outer =
        orderedRect(mapping.toPixels(startScene), tz2::Vector2Float(float(pointerPixel.x), float(pointerPixel.y)));
    band.inner = tz2::RectFloat(band.outer.left + 1.0f, band.outer.top + 1.0f, band.outer.right - 1.0f,
                                band.outer.bottom - 1.0f);
    return band;
}

BrushRings brushRings(const BrushRingsInput& input)
{
    BrushRings rings;
    const bool brushShown = input.brushTool && !input.gestureMenuShown;
    // A hovered icon hides only a waiting brush; a running selection keeps its rings over icons.
    // The rings returned here have radius 0 and leave the colours alone.
    if (!brushShown || (!input.brushSelecting && input.iconHovered)) return rings;
    rings.outer.centre = input.pointerPixel;
    rings.outer.radius = input.radius;
    rings.outer.setsColor = true;
    rings.outer.color =
        input.brushSelecting ? tz2::ColorRGBAUChar(0, 0, 0, 255) : tz2::ColorRGBAUChar(130, 130, 130, 255);
    rings.inner.centre = tz2::Vector2Float(input.pointerPixel.x + 1.0f, input.pointerPixel.y + 1.0f);
    rings.inner.radius = input.radius;
    rings.inner.setsColor = true;
    rings.inner.color = tz2::ColorRGBAUChar(255, 255, 255, 255);
    return rings;
}

LinePool::LinePool() = default;
LinePool::~LinePool() = default;

// A reused line is moved out of the deque, so the pool keeps no reference to it.
tz2::PtrOf<tz2::Line> LinePool::take(const MakeLine& make)
{
    if (m_Lines.empty()) return make ? make() : nullptr;
    tz2::PtrOf<tz2::Line> line = std::move(m_Lines.front());
    m_Lines.pop_front();
    return line;
}

void LinePool::give(const tz2::PtrOf<tz2::Line>& line)
{
    // Null is dropped, so a line taken from the deque is never null. The line is not hidden here;
    // hideStrokeLines does that first.
    if (line) m_Lines.push_back(line);
}

// Expects no null entries, which showStrokeLines ensures by adding only lines it got.
void hideStrokeLines(std::vector<tz2::PtrOf<tz2::Line>>& shown, LinePool& pool)
{
    for (const tz2::PtrOf<tz2::Line>& line : shown) {
        line->setVisible(false);
        pool.give(line);
    }
    shown.clear();
}

void showStrokeLines(const std::vector<tz2::Vector2Float>& stroke, const ViewToPixels& mapping,
                     std::vector<tz2::PtrOf<tz2::Line>>& shown, LinePool& pool,
                     const std::function<tz2::PtrOf<tz2::Line>()>& takeLine)
{
    if (stroke.size() < 2) return;
    // Giving the old lines back first lets takeLine reuse them when it draws on this pool: going
    // from 5 points to 6 then needs only one new line.
    hideStrokeLines(shown, pool);
    tz2::Vector2Float from = mapping.toPixels(stroke.front());
    for (size_t i = 1; i < stroke.size(); ++i) {
        const tz2::Vector2Float to = mapping.toPixels(stroke[i]);
        tz2::PtrOf<tz2::Line> line = takeLine ? takeLine() : nullptr;
        if (line) {
            line->setStartPoint(from);
            line->setEndPoint(to);
            line->setVisible(true);
            shown.push_back(std::move(line));
        }
        // Advances even when no line was available, so a missing segment leaves a gap and the next
        // one still starts at its own point.
        from = to;
    }
}
