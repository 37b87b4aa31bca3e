// Tarvek's wiring of the marking (core/selection/): what the part asks of the menus, the frame, the camera, the input, the layout and the renderer.
#include "desktop/core/Tarvek.h"

// Binds each question or order of the marking to the desktop member that answers it, evaluated at
// the call and not stored here. The lambdas capture `this`, so they are valid only as long as this
// Tarvek.
SelectionCalls Tarvek::selectionCalls()
{
    SelectionCalls calls;
    calls.menuIcon = [this] { return m_Menus.context().m_pMenuIcon; };
    calls.showCentredMessage = [this](const std::wstring& text, float milliseconds) {
        m_Frame.overlays().showCentredMessage(text, milliseconds);
    };
    calls.isArranging = [this] { return m_Input.mouse().isArranging(); };
    calls.isLeftHeldOrDragged = [this] {
        // One copy of the view, so both flags come from the same reading.
        const InputView buttons = m_Input.mouse().view();
        return buttons.leftDown || buttons.leftDragged;
    };
    calls.zoomToTargetIcons = [this] { m_Camera.zoomToTargetIcons(); };
    calls.notePick = [this](Icon* picked, Icon* nearest) {
        m_Input.hover().m_pPickedIcon = picked;
        m_Input.hover().m_pNearestIcon = nearest;
    };
    calls.rendererSize = [this](int& width, int& height) { return getRendererSize(width, height); };
    calls.endGroupDrawing = [this] { return m_Input.mouse().endGroupDrawing(); };
    calls.input = [this] { return m_Input.mouse().view(); };
    calls.pointer = [this] { return getNormalizedPosition(); };
    calls.markLayoutChanged = [this] { m_Layout.markLayoutChanged(); };
    // Writes the same field as `notePick`, so the later call wins; the nearest icon stays as it
    // was.
    calls.noteResizeModel = [this](Icon* model) { m_Input.hover().m_pPickedIcon = model; };
    return calls;
}
