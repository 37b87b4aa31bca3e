// Render operations without fields that bracket a frame: Begin and End of the
// Direct3D scene, and Present of the back buffer.
//
// Data objects: a scene links them to its nodes under
// "PropRenderingOperationSet" or "PropRenderingOperationDraw", the render
// list collects them in walk order and the renderer's dispatcher executes
// them by class. They are created by class name (scene files, the scene
// editor), have no properties of their own and store nothing beyond the
// object record.
#pragma once

#include "fund/object/Object.h"

namespace tz2 {

// Begins the Direct3D scene.
class Begin : public Object {
    TZ2_DECLARE_CLASS(Begin)
};

// Ends the Direct3D scene.
class End : public Object {
    TZ2_DECLARE_CLASS(End)
};

// Presents the back buffer; a failed present sets the renderer's device-lost
// flag.
class Present : public Object {
    TZ2_DECLARE_CLASS(Present)
};

} // namespace tz2
