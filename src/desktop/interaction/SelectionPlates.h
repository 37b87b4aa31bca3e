// The translucent plates with frames drawn behind clusters of marked icons.
// One instance, `Tarvek::m_SelectionPlates`; main thread only. Frames and
// plates are made on demand, linked under the scene element "lines", and
// never removed.
#pragma once

#include "fund/math/Rect.h"
#include "fund/object/Ptr.h"

#include <vector>

namespace tz2 {
class Rect;
class Sprite;
} // namespace tz2

struct SelectionRect {
    float size = 0.0f;   // the size of the icon that started it (its depth)
    tz2::RectFloat rect; // space units of the active space
    bool merged = false; // working flag of the merge
};

struct SelectionPlates {
    SelectionPlates();
    ~SelectionPlates();
    SelectionPlates(const SelectionPlates&) = delete;
    SelectionPlates& operator=(const SelectionPlates&) = delete;

    std::vector<SelectionRect> m_SelectionRects;
    std::vector<tz2::PtrOf<tz2::Rect>> m_SelectionFrames;
    std::vector<tz2::PtrOf<tz2::Sprite>> m_SelectionPlateSprites;
};
