// The rectangle, brush and free-hand selections, and the press that starts them.
#include "desktop/base/SelectionAids.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/gestures/BrushSelectGesture.h"
#include "desktop/interaction/input/gestures/RectSelectGesture.h"
#include "desktop/interaction/input/gestures/SelectionPress.h"
#include "desktop/interaction/input/gestures/StrokeSelectGesture.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"

// ---- The press ---------------------------------------------------------------

std::unique_ptr<Gesture> SelectionPress::startTool(const GestureContext& context, SelectionTool tool,
                                                   const PointerSample& pointer) const
{
    // The rectangle and free-hand tools need the press point as their first corner or first
    // outline point, so m_Start goes along with the pointer of the starting move. The brush gets
    // neither, as it keeps no geometry. A tool outside these three falls through to null.
    switch (tool) {
    case SelectionToolRect:
        return std::make_unique<RectSelectGesture>(context, m_Start, pointer);
    case SelectionToolBrush:
        return std::make_unique<BrushSelectGesture>(context);
    case SelectionToolFreeLine:
        return std::make_unique<StrokeSelectGesture>(context, m_Start, pointer);
    }
    return nullptr;
}

// ---- Rectangle -----------------------------------------------------------------

RectSelectGesture::RectSelectGesture(const GestureContext& context, const tz2::Vector2Float& start,
                                     const PointerSample& pointer)
    : m_Context(context), m_Start(start), m_Rect(orderedRect(start, pointer.scene))
{}

// Rebuilt from the fixed press point each time, not grown from the last rectangle, so it also
// shrinks when the pointer comes back.
void RectSelectGesture::move(const PointerSample& pointer) { m_Rect = orderedRect(m_Start, pointer.scene); }

// Takes the sample given with the frame as well, so the rectangle does not depend on move events
// alone.
void RectSelectGesture::frame(const PointerSample& pointer) { m_Rect = orderedRect(m_Start, pointer.scene); }

// The release's own sample is ignored: what gets applied is the rectangle of the last move or
// frame.
ReleaseOutcome RectSelectGesture::release(MouseButton button, const PointerSample&)
{
    // Another button going up leaves the selection running.
    if (button != MouseButton::Left) return {};
    const InteractionState& buttons = m_Context.buttons;
    // Ctrl and Shift count as they are at the release, not as they were at the press. The
    // rectangle has to be applied before the marked icons are collected, or the collection would
    // miss its result.
    m_Context.desk.applySelectionRectangle(m_Rect, buttons.m_bCtrlHeld, buttons.m_bShiftHeld);
    m_Context.desk.collectMarkedIcons();
    end();
    return {};
}

void RectSelectGesture::describe(InputView& view) const
{
    view.selecting = true;
    view.selectionTool = SelectionToolRect;
    view.selectionStart = m_Start;
    view.selectionRect = m_Rect;
}

// ---- Brush ---------------------------------------------------------------------

BrushSelectGesture::BrushSelectGesture(const GestureContext& context) : m_Context(context) {}

ReleaseOutcome BrushSelectGesture::release(MouseButton button, const PointerSample&)
{
    if (button == MouseButton::Left) finish();
    return {};
}

// Ends just like a left release: the marks are refreshed and collected, not taken back here.
void BrushSelectGesture::cancel() { finish(); }

void BrushSelectGesture::finish()
{
    m_Context.desk.refreshGroupMarks();
    m_Context.desk.collectMarkedIcons();
    end();
}

void BrushSelectGesture::describe(InputView& view) const
{
    view.selecting = true;
    view.selectionTool = SelectionToolBrush;
}

// ---- Free hand -----------------------------------------------------------------

StrokeSelectGesture::StrokeSelectGesture(const GestureContext& context, const tz2::Vector2Float& start,
                                         const PointerSample& pointer)
    : m_Context(context), m_Stroke{start, pointer.scene}
{}

// Each move adds a point with no distance check. The outline starts with two points, so after
// three more moves it holds five, equal neighbours included.
void StrokeSelectGesture::move(const PointerSample& pointer) { m_Stroke.push_back(pointer.scene); }

ReleaseOutcome StrokeSelectGesture::release(MouseButton button, const PointerSample&)
{
    if (button != MouseButton::Left) return {};
    // The outline goes with the release; its lines wait in the pool.
    m_Context.desk.hideSelectionStroke();
    // Tests each icon against the whole stroke. Group marks are refreshed only after this loop,
    // because they should see the icons' final marks, and the collection comes last.
    for (const tz2::PtrOf<Icon>& icon : m_Context.items.m_Icons) icon->markIfInFreeSelection(m_Stroke);
    m_Context.desk.refreshGroupMarks();
    m_Context.desk.collectMarkedIcons();
    end();
    return {};
}

// Skips the marking, the refresh and the collection, but still hides the outline, as the release
// does.
void StrokeSelectGesture::cancel()
{
    m_Context.desk.hideSelectionStroke();
    end();
}

void StrokeSelectGesture::describe(InputView& view) const
{
    view.selecting = true;
    view.selectionTool = SelectionToolFreeLine;
    // The view borrows the gesture's own vector. The pointer must not outlive the gesture, and
    // references to single points can go stale when a later move grows the vector.
    view.selectionStroke = &m_Stroke;
}
