// The translucent plates with frames drawn behind clusters of marked icons.
// One instance, the marking's (`DesktopSelection::plates`); main thread only.
//
// A plate stands for marked icons that lie close together at a similar
// depth: `computeSelectionRects` gathers them from the marked icons of the
// active space (pure, over the icons' fields). Frames (`tz2::Rect`) and
// plates (`tz2::Sprite`) are made on demand, one pair per rectangle,
// linked under the scene element "lines" as draw operations, and never
// removed: a rebuild hides them all and the update shows one pair per
// rectangle. The icons are borrowed for the call.
#pragma once

#include "desktop/base/CameraView.h"
#include "fund/math/Rect.h"
#include "fund/object/Ptr.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Icon;

namespace tz2 {
class Node;
class Rect;
class Sprite;
class Texture;
} // namespace tz2

struct SelectionRect {
    float size = 0.0f;   // the size of the icon that started it (its depth)
    tz2::RectFloat rect; // space units of the active space
    bool merged = false; // working flag of the merge
};

// What the gathering reads besides the marked icons.
struct SelectionPlateRules {
    bool screenSpaceMode = false;   // icons of this space only
    float similarDepth = 0.45f;     // s1, s2 are of similar depth when |1 - s1 / s2| < this
    bool arrangementArmed = false;  // a line, grid or stroke arrangement is armed
    bool leftHeldOrDragged = false; // the left button is held or has dragged
    CameraView view;                // the active view
    float fadingOut = 0.5f;         // plates whose on-screen extent reaches this are dropped
};

// The plates behind the marked icons, in the order they were started.
std::vector<SelectionRect> computeSelectionRects(const std::vector<Icon*>& marked, const SelectionPlateRules& rules);

// A space rectangle in renderer pixels through the view.
tz2::RectFloat spaceRectToPixels(const tz2::RectFloat& rect, const CameraView& view, int width, int height);

struct SelectionPlates {
    SelectionPlates();
    ~SelectionPlates();
    SelectionPlates(const SelectionPlates&) = delete;
    SelectionPlates& operator=(const SelectionPlates&) = delete;

    // `m_SelectionRects` from the marked icons; gathered again only when
    // something they are gathered from changed since the last call (the
    // marked list, an icon's frame, size, space or group, the rules, the
    // view), else kept. Answers whether they were gathered.
    bool gather(const std::vector<Icon*>& marked, const SelectionPlateRules& rules);
    // The next `gather` gathers whatever changed.
    void forgetGathered() { m_GatheredFrom.clear(); }

    // Frames (colour 180, 180, 180) and plates (`plateTexture`, may be
    // null; the same colour at alpha 60 until the frame colours them) until
    // there are `count` of each, linked under `lines`; answers whether any
    // was made (the render lists then need rebuilding).
    bool makeObjects(size_t count, tz2::Node& lines, tz2::Texture* plateTexture);
    void hideAll();
    // Frame and plate i of each rectangle placed through the view and shown
    // (the plate on the rectangle truncated to whole pixels); rectangles
    // without objects are skipped.
    void showRects(const CameraView& view, int width, int height);

    std::vector<SelectionRect> m_SelectionRects;
    std::vector<tz2::PtrOf<tz2::Rect>> m_SelectionFrames;
    std::vector<tz2::PtrOf<tz2::Sprite>> m_SelectionPlateSprites;

private:
    // What the last gathering read, bit for bit.
    std::vector<uint32_t> m_GatheredFrom;
};
