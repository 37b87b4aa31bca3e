// The desktop's input bindings, written once: the list below makes the
// handlers' declarations in `DesktopInput`, the table `bindHandlers` binds
// in the event channel "normal" (InputBindings.cpp) and the bodies of the
// handlers that do nothing.
#pragma once

// One row per binding, in the order they are bound: the event id (of
// `tz2::EventId`), the handler, and whether the handler hands the event to
// the mouse router or the key handler (`Forward`: defined in
// InputBindings.cpp) or does `Nothing`. KeyChar and the other pad events
// are not bound.
#define ORVIDE_INPUT_BINDINGS(X)                                  \
    X(Command, onCommand, Nothing)                                \
    X(MouseMove, onMouseMove, Forward)                            \
    X(MouseLeave, onMouseLeave, Nothing)                          \
    X(MouseDelta, onMouseDelta, Nothing)                          \
    X(MouseLeftDown, onLeftButtonDown, Forward)                   \
    X(MouseMiddleDown, onMiddleButtonDown, Forward)               \
    X(MouseRightDown, onRightButtonDown, Forward)                 \
    X(MouseXDown, onXButtonDown, Forward)                         \
    X(MouseLeftDoubleClick, onLeftButtonDoubleClick, Forward)     \
    X(MouseMiddleDoubleClick, onMiddleButtonDoubleClick, Forward) \
    X(MouseRightDoubleClick, onRightButtonDoubleClick, Nothing)   \
    X(MouseXDoubleClick, onXButtonDoubleClick, Nothing)           \
    X(MouseLeftUp, onLeftButtonUp, Forward)                       \
    X(MouseMiddleUp, onMiddleButtonUp, Forward)                   \
    X(MouseRightUp, onRightButtonUp, Forward)                     \
    X(MouseXUp, onXButtonUp, Nothing)                             \
    X(MouseWheel, onMouseWheel, Forward)                          \
    X(KeyDown, onKeyDown, Forward)                                \
    X(KeyHeld, onKeyHeld, Nothing)                                \
    X(KeyStroke, onKeyStroke, Nothing)                            \
    X(KeyUp, onKeyUp, Forward)                                    \
    X(PadAxisHeld, onPadAxisHeld, Nothing)                        \
    X(PadButtonDown, onPadButtonDown, Nothing)                    \
    X(PadButtonHeld, onPadButtonHeld, Nothing)                    \
    X(PadButtonUp, onPadButtonUp, Nothing)
