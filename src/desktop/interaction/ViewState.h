// The two camera views and what the camera code keeps beside them: the zoom
// limit, the scene bounds, the depth tolerance, the camera path and the
// running camera move. One instance, `Tarvek::m_Views`; main thread only.
//
// Names of the other piece: `m_fSceneMargin` is sceneBoundsMargin,
// `m_fMinViewZoom` minimumZoom, `m_fDepthRangeMin`/`Max` depthRangeMin/Max,
// `m_CameraMove.moving` m_bCameraMoving. The operations on these values
// are CameraViews.h's.
#pragma once

#include "desktop/core/Owned.h"
#include "desktop/interaction/CameraMove.h"
#include "desktop/interaction/CameraView.h"
#include "fund/math/Rect.h"
#include "fund/time/Timer.h"

#include <vector>

class CameraPath;
class Icon;

struct ViewState {
    CameraView m_DesktopView;
    CameraView m_ScreenSpaceView;
    float m_fMinViewZoom = 0.001f;

    // The icons outside the screen space with a margin, desktop-space units;
    // recomputed every frame.
    tz2::RectFloat m_SceneBounds{0.0f, 0.0f, 1.0f, 1.0f};
    float m_fSceneMargin = 5.0f; // in multiples of an icon's size

    // Depth tolerance: min + (max - min) x factor (1.0, or 0.25 while icons
    // are dragged or a plane selection is drawn).
    float m_fDepthRangeMin = 0.0f;
    float m_fDepthRangeMax = 1.8f;
    float m_fDepthFactorNormal = 1.0f;
    float m_fDepthFactorNarrow = 0.25f;
    float m_fFocalDepth = 0.05f; // the icon size in focus

    // The recorded views, newest first, with cam.orv persistence; the timer
    // tells how long the view has been still (started by the constructor).
    Owned<CameraPath> m_pCameraPath;
    tz2::Timer m_CameraPathTimer;

    // The one animated camera move that every jump uses, and what it flies
    // to or carries along.
    CameraMove m_CameraMove;
    std::vector<Icon*> m_ZoomTargets;
    std::vector<Icon*> m_CarriedIcons;
    bool m_bCarrying = false;
    bool m_bKeepCarriedInTarget = false;
};
