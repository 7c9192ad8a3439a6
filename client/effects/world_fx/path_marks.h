// The marks along the local player's walking path.
#pragma once

#include <cstdint>

void fade_path_marks();
// Lets the marks follow the local player.
void update_path_marks();

// What the marks hold until they are drawn: whether the path marks are fading.
struct PathMarksState {
  std::uint32_t fades = 0;
  bool fading = false;
};
const PathMarksState& path_marks_state();
