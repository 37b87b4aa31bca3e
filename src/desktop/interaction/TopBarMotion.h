// The top bar's slide: opening and closing animations on the application
// clock, their reversal half-way, and what the pointer near the top edge
// asks of an unpinned bar.
//
// Times are seconds of the application clock (`AppClock`), `fadeTime` the
// animation's whole length. An animation reversed while it runs continues
// from the bar's current fraction, so that it takes as long back as it had
// run. The state is `TopBarState`; main thread only.
#pragma once

#include "fund/math/Vector2.h"

struct TopBarState;

// Starts the opening; false (nothing changed) while it opens or is open.
bool beginTopBarOpening(TopBarState& bar, double now, double fadeTime);
// Starts the closing; false while it closes or is closed.
bool beginTopBarClosing(TopBarState& bar, double now, double fadeTime);
// Opens when not opening and closing or fully closed, else closes; false
// when nothing started.
bool toggleTopBarMotion(TopBarState& bar, double now, double fadeTime);

// One frame: the running animation's fraction, its end at the full length.
// True when an animation ran this frame (the frame animates and the bar is
// laid out again).
bool advanceTopBar(TopBarState& bar, double now, double fadeTime);

enum class TopBarRequest { None, Open, Close };

// What a pointer move asks of the bar: nothing while pinned; close when the
// pointer is outside the middle 80 % of the width or below 51 pixels; open
// when it is within 15 / width of the top (a height measured by the width,
// as the bar was always tuned). `pointer` is normalised.
TopBarRequest trackTopBarPointer(const TopBarState& bar, const tz2::Vector2Float& pointer, int width, int height);
