// Tarvek's wiring of the layout part (core/layout/DesktopLayout.h): what it asks of the rest of the desktop.
#include "desktop/core/Tarvek.h"

#include "app/DirectoryManager.h"

namespace {

// The named folder's path without a trailing separator; empty when it is
// not registered.
std::wstring namedFolder(const char* name, bool create)
{
    std::wstring folder;
    // The result of getPath is not checked: folder starts empty, and the loop below tests for that
    // before back(), which is undefined on an empty string.
    tz2::getDirectoryManager().getPath(folder, name, create);
    while (!folder.empty() && (folder.back() == L'/' || folder.back() == L'\\')) folder.pop_back();
    // A drive root loses its separator too, so "C:\" comes back as "C:", and a path of separators
    // alone comes back empty.
    return folder;
}

} // namespace

// Nearly every call captures this and reaches the members when it is run, so the returned calls
// must not be run after this Tarvek is gone.
LayoutCalls Tarvek::layoutCalls()
{
    LayoutCalls calls;
    calls.isGestureRunning = [this] { return m_Input.mouse().isGestureRunning(); };
    // The layout can only switch this on; it gets no call to switch it off.
    calls.keepRunning = [this] { setKeepRunning(true); };
    calls.layoutFolder = [](bool create) { return namedFolder("configappdata", create); };
    // Unlike layoutFolder, this leaves any trailing separator in place and never asks for the
    // folder to be created.
    calls.desktopFolder = [] {
        std::wstring root;
        tz2::getDirectoryManager().getPath(root, "root", false);
        return root;
    };
    calls.showMessage = [this](const wchar_t* group, const wchar_t* key, float milliseconds) {
        m_Frame.overlays().showCentredMessage(group, key, milliseconds);
    };
    calls.isMessageShown = [this] { return m_Frame.overlays().centredMessage().isShown(); };
    calls.forgetIcon = [this](Icon* icon) { m_Icons.forgetIcon(icon, true); };
    calls.forgetGroup = [this](Group* group) { m_Icons.forgetGroup(group); };
    calls.forgetArrangedGroup = [this] { m_Input.mouse().forgetGroup(nullptr); };
    calls.placeNearOrigin = [this](const std::vector<Icon*>& icons) {
        m_Icons.placement().placeAllNearOrigin(icons, false);
    };
    // The return type is spelled out because a lambda's deduced type drops the reference and would
    // return a FileOperations by value.
    calls.fileOperations = [this]() -> FileOperations& { return m_Files.fileOperations(); };
    calls.updateTrashIcon = [this] { m_Files.updateTrashIcon(); };
    calls.syncDesktopFolder = [this] { m_Icons.syncDesktopFolder(); };
    calls.keepRecycleBinMemory = [this] { return m_Files.keepRecycleBinMemory(); };
    return calls;
}
