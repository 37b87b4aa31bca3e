// The event ids of the engine's input events.
//
// Ids are plain ints. The 32 built-in ids are compile-time constants, so every
// translation unit sees the same values whatever order the static initialisers
// run in (a handler table built by another file's static initialiser reads the
// final values, never 0). They are numbered 1 to 32 in this order: 19 mouse
// ids, the command id, 7 pad ids and 5 keyboard ids. Ids beyond them come from
// `newEventId`.
#pragma once

namespace tz2 {

struct EventId {
    static constexpr int MouseMove = 1;               // Mouse::onMove
    static constexpr int MouseLeave = 2;              // Mouse::onMouseLeave
    static constexpr int MouseDelta = 3;              // fired by nothing
    static constexpr int MouseLeftDown = 4;           // Mouse::onLeftDown, pad button 1
    static constexpr int MouseLeftHeld = 5;           // fired by nothing
    static constexpr int MouseLeftUp = 6;             // Mouse::onLeftUp, pad button 1
    static constexpr int MouseLeftDoubleClick = 7;    // Mouse::onLeftDoubleClick
    static constexpr int MouseMiddleDown = 8;         // Mouse::onMiddleDown
    static constexpr int MouseMiddleHeld = 9;         // fired by nothing
    static constexpr int MouseMiddleUp = 10;          // Mouse::onMiddleUp
    static constexpr int MouseMiddleDoubleClick = 11; // Mouse::onMiddleDoubleClick
    static constexpr int MouseRightDown = 12;         // Mouse::onRightDown, pad button 2
    static constexpr int MouseRightHeld = 13;         // fired by nothing
    static constexpr int MouseRightUp = 14;           // Mouse::onRightUp, pad button 2
    static constexpr int MouseRightDoubleClick = 15;  // Mouse::onRightDoubleClick
    static constexpr int MouseXDown = 16;             // Mouse::onXDown
    static constexpr int MouseXUp = 17;               // Mouse::onXUp
    static constexpr int MouseXDoubleClick = 18;      // Mouse::onXDoubleClick
    static constexpr int MouseWheel = 19;             // Mouse::onWheel
    static constexpr int Command = 20;                // Window::onCommand
    static constexpr int PadAxisStart = 21;           // Pad::onAxisStart
    static constexpr int PadAxisHeld = 22;            // Pad::onAxisHeld
    static constexpr int PadAxisEnd = 23;             // Pad::onAxisEnd
    static constexpr int PadButtonDown = 24;          // Pad::onButtonDown
    static constexpr int PadButtonHeld = 25;          // Pad::onButtonHeld
    static constexpr int PadButtonUp = 26;            // Pad::onButtonUp
    static constexpr int PadReserved = 27;            // fired by nothing
    static constexpr int KeyDown = 28;                // Keyboard::onKeyDown
    static constexpr int KeyHeld = 29;                // Keyboard::onKeyHeld
    static constexpr int KeyUp = 30;                  // Keyboard::onKeyUp
    static constexpr int KeyChar = 31;                // Keyboard::onChar
    static constexpr int KeyStroke = 32;              // Keyboard::onKeyStroke

    // Number of built-in ids; the highest built-in id.
    static constexpr int BuiltInCount = 32;
};

// Hands out a further id, one above the previous one: the first call answers
// EventId::BuiltInCount + 1. Safe to call from any thread and from static
// initialisers.
int newEventId();

} // namespace tz2
