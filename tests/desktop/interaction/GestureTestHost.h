// What the gesture menu and question tests share: a host that records what
// the gestures fire and log, with its pointer set through a mouse of 1000 x
// 700 pixels (client area and renderer alike, so a client pixel is a
// renderer pixel), time on fake ticks of one millisecond, and sprites made
// on request by name.
#pragma once

#include "app/input/Mouse.h"
#include "desktop/base/ColorScheme.h"
#include "desktop/interaction/GestureHost.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/SelectionTools.h"
#include "desktop/items/Group.h"
#include "fund/object/Ptr.h"
#include "scene/graphic/GraphicTestSupport.h"
#include "scene/graphic/Sprite.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gesturetest {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;
// Where the tests open their gestures.
constexpr int kCentreX = 500;
constexpr int kCentreY = 350;

// One tick per millisecond, started away from 0 (a timer started at tick 0
// counts as not running).
inline int64_t g_Now = 1000;
inline int64_t fakeTicks() { return g_Now; }

class TestMouse final : public tz2::input::Mouse {
public:
    int getClientX() const override { return 0; }
    int getClientY() const override { return 0; }
    int getClientWidth() const override { return kWidth; }
    int getClientHeight() const override { return kHeight; }
    bool getRendererSize(int& width, int& height) const override
    {
        width = kWidth;
        height = kHeight;
        return true;
    }
    void* getCaptureWindow() const override { return nullptr; }
};

class RecordingGestureHost final : public GestureHost {
public:
    RecordingGestureHost()
    {
        // Every slot apart, so that a blend shows which colours it took.
        colors.m_ColorMenu = tz2::ColorRGBAUChar(10, 20, 30, 255);
        colors.m_ColorMenuOver = tz2::ColorRGBAUChar(100, 0, 200, 255);
        colors.m_ColorMenuMarked = tz2::ColorRGBAUChar(200, 100, 0, 255);
        colors.m_ColorMenuText = tz2::ColorRGBAUChar(1, 2, 3, 255);
        colors.m_ColorMenuTextOver = tz2::ColorRGBAUChar(0, 50, 250, 255);
        colors.m_ColorMenuTextMarked = tz2::ColorRGBAUChar(250, 150, 50, 255);
        moveTo(kCentreX, kCentreY);
    }

    // The pointer at a client (and renderer) pixel.
    void moveTo(int x, int y) { mouse.setPosition(x, y); }
    // The pointer at an offset from the tests' centre.
    void moveBy(int dx, int dy) { moveTo(kCentreX + dx, kCentreY + dy); }

    tz2::Vector2Float getPointer() const override
    {
        return tz2::Vector2Float(mouse.getNormalizedX(), mouse.getNormalizedY());
    }
    tz2::Vector2Int getPointerPixel() const override
    {
        return tz2::Vector2Int(mouse.getRendererX(), mouse.getRendererY());
    }
    tz2::Vector2Int getRendererSize() const override { return tz2::Vector2Int(kWidth, kHeight); }
    float getMinRadius() const override { return minRadius; }
    float getMaxRadius() const override { return maxRadius; }
    const ColorScheme& getColors() const override { return colors; }
    bool isLeftDown() const override { return leftDown; }
    tz2::Vector2Int getPressPixel() const override { return pressPixel; }
    SelectionTools& getSelectionTools() override { return tools; }
    bool hasMarkedIcons() const override { return marked; }
    bool isSortAscending() const override { return ascending; }

    void markAnimating() override { ++animatingCalls; }
    void keepRunning() override { ++keepRunningCalls; }
    void log(const std::string& line) override { logLines.push_back(line); }
    void dropPendingSelection() override { ++pendingSelectionsDropped; }
    void measureStrokesFrom(const tz2::Vector2Int& pixel) override { pressPixel = pixel; }
    void notePressClosedGesture() override { closedByPress = true; }
    void letGoOfLeftButton() override { leftDown = false; }

    void zoomToIconAt(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText) override
    {
        zoomPoint = point;
        calls.push_back(std::string("zoomToIconAt") + (includeMarked ? " marked" : " unmarked") +
                        (sameSpaceOnly ? " space" : " any space") + (includeText ? " text" : " no text"));
    }
    void stepCameraPathBack() override { calls.push_back("stepCameraPathBack"); }
    void stepCameraPathForward() override { calls.push_back("stepCameraPathForward"); }
    void zoomOutToTop() override { calls.push_back("zoomOutToTop"); }
    void armGroupDrawing(GroupShape shape, bool reverse) override
    {
        const char* names[] = {"rectangle", "line", "free"};
        calls.push_back(std::string("armGroupDrawing ") + names[int(shape)] + (reverse ? " reversed" : ""));
    }

    TestMouse mouse;
    ColorScheme colors;
    // The input handlers' facts of the press, as the gestures tell them
    // (`resetPress`: as before any press).
    void resetPress()
    {
        leftDown = false;
        pressPixel = tz2::Vector2Int(0, 0);
        closedByPress = false;
    }
    bool leftDown = false;
    tz2::Vector2Int pressPixel{0, 0};
    bool closedByPress = false;
    SelectionTools tools;
    float minRadius = 10.0f;
    float maxRadius = 50.0f;
    bool marked = true;
    bool ascending = false;
    int animatingCalls = 0;
    int keepRunningCalls = 0;
    std::vector<std::string> calls;
    tz2::Vector2Float zoomPoint{-1.0f, -1.0f};
    std::vector<std::string> logLines;
    // How often a pending selection of the left press was dropped.
    int pendingSelectionsDropped = 0;
};

// The scene's sprites as a test makes them: each name asked for gets one,
// except the names left out.
class SpriteShelf {
public:
    std::set<std::wstring> missing;

    tz2::Sprite* find(const wchar_t* name)
    {
        if (missing.count(name)) return nullptr;
        tz2::PtrOf<tz2::Sprite>& sprite = m_Sprites[name];
        if (!sprite) {
            sprite = tz2::makePtr<tz2::Sprite>();
            sprite->setVisible(false);
        }
        return sprite.get();
    }
    std::function<tz2::Sprite*(const wchar_t*)> lookup()
    {
        return [this](const wchar_t* name) { return find(name); };
    }
    tz2::Sprite& operator[](const wchar_t* name) { return *find(name); }

private:
    std::map<std::wstring, tz2::PtrOf<tz2::Sprite>> m_Sprites;
};

// The recording renderer of the tests' size as the scene host's, the fake
// ticks at their start.
class GestureTest : public graphictest::SceneRendererTest {
protected:
    void SetUp() override
    {
        SceneRendererTest::SetUp(); // 1000 x 700
        g_Now = 1000;
    }

    static void advance(int64_t milliseconds) { g_Now += milliseconds; }

    RecordingGestureHost m_Host;
    SpriteShelf m_Sprites;
};

// Half the width of a sprite's pixel rectangle.
inline float halfWidthOf(const tz2::Sprite& sprite)
{
    const tz2::RectFloat& rect = sprite.getUVPosSize();
    return (rect.right - rect.left) * 0.5f * float(kWidth);
}

} // namespace gesturetest
