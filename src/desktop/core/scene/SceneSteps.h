// The scene build's steps: the check of the scene file's required elements,
// the path aliases, the scene's textures, the icons made at the pointer and
// the top bar's sprites and buttons, for the scene part
// (core/scene/DesktopScene.h) and the trash icon's picture.
//
// They work on what they are given (the icon host's scene host, settings,
// texts, views and scene elements; the icon lists), never on a part.
// Main thread only.
#pragma once

#include "desktop/base/IconKind.h"
#include "fund/math/Vector2.h"
#include "fund/object/Ptr.h"

#include <string>

class Icon;
struct IconHost;
struct IconLists;
struct TopBarState;

namespace tz2 {
class Object;
class SceneHost;
class Texture;
} // namespace tz2

// The loaded root is a node holding every element the desktop takes for
// granted, and each element it finds is of the class the desktop drives it
// as; false otherwise, each fault logged (`sceneFile` names the file).
bool checkRequiredSceneElements(tz2::Object* root, const std::wstring& sceneFile);

// "root" as the desktop folder (empty: the user's desktop; a folder
// registered before stays) and "trash" as the recycle bin's parsing name
// (none without one: the trash icon opens nothing).
void registerSceneFolders(const std::wstring& desktopFolder, const std::wstring& recycleBinPath);

// The texture of a file through the scene's texture manager; null without one.
tz2::Texture* sceneTexture(const tz2::SceneHost& scene, const wchar_t* file);

// "data/textures/themes/<theme>/<file>" of the settings' theme.
std::wstring themePicturePath(const IconHost& host, const wchar_t* file);

// Where an icon made at the pointer goes: the active space's point under
// the pointer (normalized) and 0.027 of the space's width.
struct PointerPlace {
    tz2::Vector2Float centre{0.0f, 0.0f};
    float size = 0.0f;
    bool screenSpace = false;
};
PointerPlace placeAtPointer(const IconHost& host, const tz2::Vector2Float& pointer);
// A new icon there, owned by the caller until it joins a list.
tz2::PtrOf<Icon> makeIconAtPointer(IconHost& host, const tz2::Vector2Float& pointer, const std::wstring& picture,
                                   IconKind kind);

// The top bar's sprites, drawn under the scene element "bar", and its six
// buttons, in `items.m_GuiIcons` with their texts from group "bar", laid
// out for a renderer of `width` x `height` pixels around the middle of the
// first monitor (`monitorRight`, renderer pixels). The bar's state is
// otherwise left as it is.
void buildTopBar(TopBarState& bar, IconHost& host, IconLists& items, float width, float height, float monitorRight);
