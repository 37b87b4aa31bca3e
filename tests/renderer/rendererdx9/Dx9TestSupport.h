// Support for the tests that draw with a real Direct3D 9 device: a small
// top-level window of the test's own (output into child windows never
// reaches the screen under Wine, and nothing here depends on the screen:
// pixels are read back from the device's render target) and a reader of the
// render target's pixels.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

namespace dx9test {

constexpr int kWindowSize = 256;

// A top-level popup window of kWindowSize x kWindowSize at the screen's
// top-left corner; destroyed with the object.
class TestWindow {
public:
    TestWindow();
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND handle() const { return m_Hwnd; }

private:
    HWND m_Hwnd = nullptr;
};

// The pixels of a surface as A8R8G8B8 values, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    std::uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
    // The colour without alpha (back buffers are X8R8G8B8).
    std::uint32_t rgbAt(int x, int y) const { return at(x, y) & 0x00FFFFFFu; }
};

// The device's render target 0, read through a system-memory copy; empty
// pixels when it cannot be read.
Pixels readRenderTarget(IDirect3DDevice9* device);

// A windowed device for the window (hardware vertex processing,
// multithreaded), with the back buffer of the window's size; null on failure.
IDirect3DDevice9* createDevice(IDirect3D9* d3d, HWND window);

} // namespace dx9test

#include "Dx9TestSupport.inl"
