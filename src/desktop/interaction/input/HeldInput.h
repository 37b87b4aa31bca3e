// What a released button or key lets go of in the input's state, for the
// release handlers and their calls nested in another handler's modal loop
// (HandlerNesting.h). Main thread only.
#pragma once

#include "desktop/interaction/HandlerNesting.h"

struct InteractionState;
class SelectionTools;

// A released button lets go of its held flag. The release handlers run it
// first; a nested release runs only it (and the right one ends the pan).
void releaseHeldButton(InteractionState& in, MouseButton button);

// A released key (Windows virtual-key code) lets go of its latches, Ctrl of
// `ctrlHeld`, Shift of `shiftHeld`, S of the brush sizing (`tools`). The
// key-up handler runs it first, with what the keys' gestures let go of; a
// nested key-up runs only those.
void releaseHeldKey(InteractionState& in, SelectionTools& tools, int key);

// The latch of a key press, or -1 for a key without one; C has two (with
// and without Ctrl), chosen by `ctrl`.
int keyLatchOf(int key, bool ctrl);
