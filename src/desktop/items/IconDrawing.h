// What the application keeps to draw its icons: the labels, drawn into
// pictures and kept many to a page, the labels the listing left for the
// frames after the first, and which theme pictures exist. One instance,
// the icons part's (`DesktopIcons::drawing`); main thread only.
#pragma once

#include "desktop/items/LabelAtlas.h"
#include "desktop/items/LabelPainter.h"
#include "desktop/items/LabelQueue.h"

#include <string>
#include <unordered_map>

namespace tz2 {
class SceneHost;
}

struct IconDrawing {
    explicit IconDrawing(tz2::SceneHost& sceneHost);
    ~IconDrawing();
    IconDrawing(const IconDrawing&) = delete;
    IconDrawing& operator=(const IconDrawing&) = delete;

    LabelPainter m_LabelPainter;
    LabelAtlas m_LabelAtlas;
    LabelQueue m_PendingLabels;
    // While set, new icons leave their labels to `m_PendingLabels`.
    bool m_bDeferIconLabels = false;
    // The log line that the pending labels are all drawn was written.
    bool m_bPendingLabelsReported = false;
    // Whether each theme picture asked for exists, by path.
    std::unordered_map<std::wstring, bool> m_ThemePictureExists;
};
