// The real mouse for tests that drive a running Orvide: input sent with
// SendInput goes through the display's one input queue as the user's hand
// would (the cursor moves, the window under it gets the buttons, the system
// makes double clicks), in the order it was sent. Keys are posted to the
// window instead: a real key goes to the window with the focus, which a
// window of a test running beside it may take at any moment; the program
// reads its modifiers from the key messages, not from the system's key
// state.
//
// Tests that use it hold the CursorAndFocus lock (tests/CMakeLists.txt):
// every test program under an `integration` folder does.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace tz2test {

// A run of input events, sent at once by `send`.
class RealInput {
public:
    // `frame`, when given, waits for a frame of the program drawn after all
    // it handled (a screenshot): `send` calls it after each event.
    explicit RealInput(HWND window, std::function<bool()> frame = nullptr)
        : m_hWindow(window), m_Frame(std::move(frame))
    {}

    // The cursor to the window's client pixel (x, y).
    RealInput& moveTo(int x, int y)
    {
        POINT point = {x, y};
        ClientToScreen(m_hWindow, &point);
        INPUT input = mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
        input.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        m_Inputs.push_back(input);
        return *this;
    }
    RealInput& leftDown() { return button(MOUSEEVENTF_LEFTDOWN); }
    RealInput& leftUp() { return button(MOUSEEVENTF_LEFTUP); }
    RealInput& leftClick() { return leftDown().leftUp(); }
    RealInput& middleDown() { return button(MOUSEEVENTF_MIDDLEDOWN); }
    RealInput& middleUp() { return button(MOUSEEVENTF_MIDDLEUP); }
    RealInput& middleClick() { return middleDown().middleUp(); }
    RealInput& rightClick() { return button(MOUSEEVENTF_RIGHTDOWN).button(MOUSEEVENTF_RIGHTUP); }
    // X button 1 or 2 pressed and let go.
    RealInput& xClick(int which)
    {
        const DWORD data = which == 1 ? XBUTTON1 : XBUTTON2;
        return button(MOUSEEVENTF_XDOWN, data).button(MOUSEEVENTF_XUP, data);
    }
    // A drag from the cursor's place with the left button: down, the moves
    // in `steps` even steps to (x, y), up.
    RealInput& leftDrag(int fromX, int fromY, int x, int y, int steps = 4)
    {
        moveTo(fromX, fromY).leftDown();
        for (int step = 1; step <= steps; ++step)
            moveTo(fromX + (x - fromX) * step / steps, fromY + (y - fromY) * step / steps);
        return leftUp();
    }
    RealInput& keyDown(WORD key) { return keyEvent(key, 0); }
    RealInput& keyUp(WORD key) { return keyEvent(key, KEYEVENTF_KEYUP); }
    RealInput& tap(WORD key) { return keyDown(key).keyUp(key); }

    // Sends the events gathered one by one, each once the program has
    // handled the one before and drawn a frame after it (what a frame finds
    // under the pointer is what the next press or release acts on), and
    // starts a new run; false when the system refused one or the program
    // stopped answering. `withFrames` false: no frame is waited for (a modal
    // loop of the program runs, which draws none).
    bool send(bool withFrames = true)
    {
        bool sent = true;
        for (INPUT& input : m_Inputs)
            sent = sent && deliver(input) && settle() && (!withFrames || !m_Frame || m_Frame());
        m_Inputs.clear();
        return sent;
    }
    // Sends them all at once (a double click within the system's time).
    bool sendAtOnce()
    {
        std::vector<INPUT> mouse;
        bool sent = true;
        for (INPUT& input : m_Inputs) {
            if (input.type == INPUT_MOUSE)
                mouse.push_back(input);
            else
                sent = sent && deliver(input);
        }
        const UINT count = static_cast<UINT>(mouse.size());
        sent = sent && (!count || SendInput(count, mouse.data(), sizeof(INPUT)) == count);
        m_Inputs.clear();
        return sent && settle();
    }

    // Waits until the window's thread has handled the input sent so far and
    // updated a frame after it: a message sent to the window is taken at the
    // thread's next look at its queue, before the input already there; the
    // second one at the look after the frame that followed. True at once
    // when the window is gone (a program that ended).
    bool settle() const
    {
        for (int round = 0; round < 2; ++round) {
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(m_hWindow, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result))
                return !IsWindow(m_hWindow);
        }
        return true;
    }

private:
    // A mouse event into the input queue; a key posted to the window, with
    // a repeat count of 1 and, going up, the previous-state and transition
    // bits.
    bool deliver(INPUT& input) const
    {
        if (input.type == INPUT_MOUSE) return SendInput(1, &input, sizeof(INPUT)) == 1;
        const bool up = (input.ki.dwFlags & KEYEVENTF_KEYUP) != 0;
        const LPARAM bits = LPARAM(1) | LPARAM(input.ki.wScan) << 16 | (up ? LPARAM(0xC0000000u) : 0);
        return PostMessageW(m_hWindow, up ? WM_KEYUP : WM_KEYDOWN, input.ki.wVk, bits) != FALSE;
    }

    static INPUT mouse(DWORD flags, DWORD data = 0)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        input.mi.mouseData = data;
        return input;
    }
    RealInput& button(DWORD flags, DWORD data = 0)
    {
        m_Inputs.push_back(mouse(flags, data));
        return *this;
    }
    RealInput& keyEvent(WORD key, DWORD flags)
    {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = flags;
        m_Inputs.push_back(input);
        return *this;
    }

    HWND m_hWindow;
    std::function<bool()> m_Frame;
    std::vector<INPUT> m_Inputs;
};

} // namespace tz2test
