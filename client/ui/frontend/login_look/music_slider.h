// The front end's menu-music slider at the bottom right: a "MUSIC" label, an
// 88-pixel track with a diamond knob and the volume in percent.
#pragma once

#include "client/ui/cc/control.h"

inline constexpr int kMusicTrackLength = 88;

struct MusicSliderLayout {
  int label_x = 0;
  int track_x = 0;
  int right_x = 0;
};

// track x = W - width("100%") - 106; label x = track x - width("MUSIC") - 8;
// right x = W - 10 (fonts -3 size 10, font 0 for CJK labels).
MusicSliderLayout music_slider_layout();
// (label x - 4, H - 30, right x - label x + 6, 30): the control's click area.
cc::rectangle music_slider_rect();

// Drags the volume while pressed, then draws label, track and percentage.
void draw_music_slider(bool hovered, bool pressed);
// The 3-pixel track at x along the band's centre line, filled to `percent`,
// with the knob at the fill's end.
void draw_music_track(int x, int percent, bool highlighted);

// While pressed: volume = clamp((mouse x - track x) * 100 / length, 0, 100),
// the mouse mapped through the window scale; a changed value goes to the
// audio manager and the settings.
void drag_menu_music_slider(int track_x, int length, bool pressed);
