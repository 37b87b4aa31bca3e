// The two camera views and what the camera code keeps beside them: the zoom
// limit, the scene bounds, the depth tolerance, the camera path and the
// running camera move. One instance, the camera's (core/camera/DesktopCamera.h); main thread only.
//
// Names of the other piece: `m_fSceneMargin` is sceneBoundsMargin,
// `m_fMinViewZoom` minimumZoom, `m_fDepthRangeMin`/`Max` depthRangeMin/Max,
// `m_CameraMove.moving` m_bCameraMoving. The operations on these values
// are CameraViews.h's, CameraMoves.h's and CameraPath.h's.
#pragma once

#include "desktop/base/CameraMove.h"
#include "desktop/base/CameraPath.h"
#include "desktop/base/CameraView.h"
#include "desktop/base/SaveRetry.h"
#include "fund/math/Rect.h"

#include <vector>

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

    // The views the user rested on, oldest first, kept in cam.orv; with the
    // timer of their stillness, and a write of the file that failed and is
    // tried again.
    CameraPath m_CameraPath;
    SaveRetry m_CameraPathSave;

    // The one animated camera move that every jump uses, and what it flies
    // to or carries along. The icons are borrowed: whoever removes an icon
    // takes it out of these lists and clears `m_pZoomTarget` first (a null
    // entry is skipped).
    CameraMove m_CameraMove;
    std::vector<Icon*> m_ZoomTargets;
    Icon* m_pZoomTarget = nullptr; // the marked icon `DesktopCamera::flyToNextMarked` flew to last
    // The icons lifted into the other space for the running move, in marking
    // order; `m_bCarrying` while they are; `m_bKeepCarriedInTarget` while a
    // flight to a jump location carries dragged icons, which then stay in
    // the flight's space.
    std::vector<Icon*> m_CarriedIcons;
    bool m_bCarrying = false;
    bool m_bKeepCarriedInTarget = false;
};
