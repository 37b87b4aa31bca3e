// A window application of the engine that draws nothing but cleared frames.
//
// The program runs it until the desktop application exists: it starts,
// attaches to the desktop and draws every frame cleared to one colour
// (`kClearColor`), through the same frame, render list and renderer as the
// desktop will. Its scene is one Begin, Clear and End under the rendered
// root. Device loss needs nothing of it: it holds no device objects.
#pragma once

#include "app/WindowApplication.h"
#include "fund/math/Color.h"

namespace tz2 {

class PlainWindowApplication : public WindowApplication {
public:
    // Red 0, green 0.25, blue 0.5: a dark blue that packs exactly into
    // (0, 63, 127) and that no default of Direct3D or of Wine produces.
    static const ColorRGBAFloat kClearColor;

    PlainWindowApplication(const CommandLine& commandLine, const StartupRecord& startup, const Product& product,
                           const std::wstring& title, bool perUser);

    // The window application's init, then the scene of the cleared frame.
    bool init() override;
    // Nothing moves: the loop sleeps in the message queue between messages,
    // except while a requested screenshot still waits for its frame.
    void updateFrame() override;
    void onDeviceLost() override {}
    void onDeviceReset() override {}
};

} // namespace tz2
