// What a desktop part built alone in a test asks of the rest of the
// desktop, in the plainest form: the window's mouse (a client area and a
// back buffer of the sizes the test sets), the icons' services (nothing is
// drawn, no preview is ever cached, labels wait for later) and the groups'
// services (ids counted up, the pointer the test sets, an icon clipboard the
// test may answer for).
#pragma once

#include "app/input/Mouse.h"
#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/GroupHost.h"
#include "desktop/items/IconHost.h"
#include "fund/math/Vector2.h"

#include <functional>

namespace tz2test {

// The client area at (clientX, clientY), at first a window's of the size
// given and its back buffer's; the back buffer's size is not known while
// rendererWidth is 0.
class StandInPointer final : public tz2::input::Mouse {
public:
    explicit StandInPointer(int width = 1000, int height = 500)
        : clientWidth(width), clientHeight(height), rendererWidth(width), rendererHeight(height)
    {}

    int getClientX() const override { return clientX; }
    int getClientY() const override { return clientY; }
    int getClientWidth() const override { return clientWidth; }
    int getClientHeight() const override { return clientHeight; }
    bool getRendererSize(int& width, int& height) const override
    {
        if (rendererWidth <= 0) return false;
        width = rendererWidth;
        height = rendererHeight;
        return true;
    }
    void* getCaptureWindow() const override { return nullptr; }

    int clientX = 0;
    int clientY = 0;
    int clientWidth;
    int clientHeight;
    int rendererWidth;
    int rendererHeight;
};

// Files are renamed through the seam given; its undo and redo records are
// kept here. `themePictures` is what every theme picture's existence
// answers (true: a file's icon asks the shell for none).
class QuietIconServices final : public IconServices {
public:
    explicit QuietIconServices(FileOperations& operations, bool themePictures = true)
        : m_Operations(operations), m_bThemePictures(themePictures)
    {}

    void releaseIconTexture(tz2::Texture&) override {}
    double getIconFramesPerSecond() const override { return 60.0; }
    void markIconAnimating() override {}
    bool requestIconPicture(Icon*, bool, bool) override { return false; }
    void releaseFullSizePicture(Icon*, bool) override {}
    bool isDeferringIconLabels() const override { return true; }
    bool hasThemePicture(const tz2::Filename&) override { return m_bThemePictures; }
    FileOperations& getFileOperations() override { return m_Operations; }
    FileOperationLists& getFileOperationRecords() override { return records; }
    tz2::Renderer* getIconRenderer() override { return nullptr; }

    FileOperationLists records;

private:
    FileOperations& m_Operations;
    bool m_bThemePictures;
};

class CountingGroupServices final : public GroupServices {
public:
    explicit CountingGroupServices(int firstId = 1) : lastId(firstId - 1) {}

    int allocateIconId() override { return ++lastId; }
    tz2::Vector2Float getPointerPosition() const override { return pointer; }
    void forgetGroupMarker(Icon*) override {}
    bool isInIconClipboard(const Icon* icon) const override { return inIconClipboard && inIconClipboard(icon); }

    int lastId;
    tz2::Vector2Float pointer{0.5f, 0.5f};
    // Asked whether an icon waits in the clipboard; none does without it.
    std::function<bool(const Icon*)> inIconClipboard;
};

} // namespace tz2test
