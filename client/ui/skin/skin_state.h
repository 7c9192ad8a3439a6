// The little state the skin keeps between frames: its own seconds clock, the
// fade of toggles, and the left button as the input back-end reports it.
#pragma once

// Seconds since the first call (steady clock; the first call latches the epoch).
float ui_time_seconds();
// Replaces the clock (tests); null restores the steady clock. The epoch is not
// reset: the replacement gives the seconds directly.
void set_ui_time_source(float (*source)());

// 0..1: how far the toggle at (x, y) shows as on. A toggle seen for the first
// time shows its state at once; a flip fades over 0.1 s.
float ui_toggle_fade(int x, int y, bool on);
// Forgets every toggle (tests, screen changes).
void reset_ui_toggle_fades();

// The left button as a pressed look reads it: a tap shows for its frame.
bool ui_left_mouse_down();
