// The icon drawing group's making and ending, where the icons it queues are complete.
#include "desktop/items/IconDrawing.h"

#include "desktop/items/Icon.h"

IconDrawing::IconDrawing(tz2::SceneHost& sceneHost) : m_LabelAtlas(sceneHost) {}

IconDrawing::~IconDrawing() = default;
