// The places the desktop is made of: the scene file it loads, the folder
// whose items it shows, and the recycle bin's shell name and folder (filled
// at start-up, items/RecycleBinFolder.h). One instance, the scene part's
// (core/scene/DesktopScene.h); main thread only.
#pragma once

#include "platform/ComPtr.h"

#include <string>

struct IShellFolder;

struct DesktopPlaces {
    std::wstring m_SceneFile = L"data/scene/scene.qv";
    std::wstring m_DesktopFolder;  // empty: the user's desktop
    std::wstring m_RecycleBinPath; // shell parsing name, "/" separators ("trash")
    tz2::ComPtr<IShellFolder> m_pRecycleBinFolder;
};
