// The resize of a back-space picture by one of its corner handles: the
// left press on the handle starts it, the moves scale the picture about the
// opposite corner, the release ends it; Escape puts the picture back as the
// press found it.
#pragma once

#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/input/gestures/Gesture.h"

class PictureResizeGesture final : public Gesture {
public:
    // `corner`: the handle's corner (top-left, top-right, bottom-left,
    // bottom-right); `pressPoint` the press in scene units.
    PictureResizeGesture(const GestureContext& context, Icon& picture, int corner, const tz2::Vector2Float& pressPoint);

    void move(const PointerSample& pointer) override;
    ReleaseOutcome release(MouseButton button, const PointerSample& pointer) override;
    void cancel() override;
    void forgetIcon(const Icon* icon) override;
    void describe(InputView& view) const override;

private:
    GestureContext m_Context;
    Icon* m_pPicture;
    PictureResize m_Resize;
    tz2::Vector2Float m_StartPosition;
};
