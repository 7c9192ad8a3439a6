// The walk target mark and the marks along the local player's walking path.
#pragma once

#include <cstdint>

// The blocked style shows when the tile is not walkable.
void show_click_mark(int tile_x, int tile_y);
void fade_path_marks();
// Lets the marks follow the local player.
void update_path_marks();

// What the marks hold until they are drawn: the last click mark and whether
// the path marks are fading.
struct PathMarksState {
  int mark_x = -1;
  int mark_y = -1;
  std::uint32_t marks_shown = 0;
  std::uint32_t fades = 0;
  bool fading = false;
};
const PathMarksState& path_marks_state();
