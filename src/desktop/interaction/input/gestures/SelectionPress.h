// A left press on empty space that waits for its first move: that move
// starts the chosen selection tool's gesture from the press point. The
// mouse router keeps it from the press until that move or the left
// release; a gesture menu or the question that the press closed drops it.
// Main thread only.
#pragma once

#include "desktop/base/SelectionTool.h"
#include "desktop/interaction/input/gestures/Gesture.h"

#include <memory>

class SelectionPress {
public:
    // `start`: the press point, scene units of the active space.
    explicit SelectionPress(const tz2::Vector2Float& start) : m_Start(start) {}

    // The gesture of `tool`, from the press point to the pointer of the
    // move that starts it.
    std::unique_ptr<Gesture> startTool(const GestureContext& context, SelectionTool tool,
                                       const PointerSample& pointer) const;

private:
    tz2::Vector2Float m_Start;
};
