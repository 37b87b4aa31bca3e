// The desktop's key shortcuts as data: one row per chord, tried in order,
// the first whose key and condition match acts. A row names its latch (the
// key acts once per press), the command the handler runs and the centred
// message that follows it. The commands are `InputCommand`s, run through
// `InputCommands` (a test records them instead).
//
// Keys are Windows virtual-key codes. Main thread only; no state.
#pragma once

#include "desktop/interaction/input/InputCommands.h"

// What a row's condition reads of the moment of the press.
struct KeyContext {
    bool ctrl = false;
    bool anyButtonDown = false;
    bool leftDown = false;
    int markedCount = 0;
    bool screenSpace = false;
    bool backSpace = false;
};

// The message after the command: none; the text; the marked icons' count,
// a blank and the text when icons are marked (counted after the command);
// the same, else "noiconsmarked".
enum class KeyMessage { None, Text, CountWhenMarked, CountElseNoneMarked };

struct KeyRow {
    int key;
    bool (*when)(const KeyContext&); // null: always
    int latch;                       // `InteractionState::KeyLatch`
    InputCommand command;
    KeyMessage message;
    const wchar_t* group;
    const wchar_t* text;
};

// The rows in the order they are tried.
const KeyRow* keyRowsBegin();
const KeyRow* keyRowsEnd();

// The first row for the key whose condition holds; null when none.
const KeyRow* findKeyRow(int key, const KeyContext& context);

// Keys that are never taken as an assignment of the marked icons: the
// modifiers (Ctrl, Shift, Alt, the Windows keys) and the keys of the
// desktop's own chords (C, Space, Tab, Enter, V, X, A, the arrows).
bool isModifierKey(int key);
bool isUnassignableKey(int key);
