// The fixed 800x600 logical screen inside the real window.
#pragma once

namespace qm::shared::render {

struct ScreenLayout {
  int logical_width = 800;
  int logical_height = 600;
  int window_width = 800;
  int window_height = 600;
  int offset_x = 0;
  int offset_y = 0;
  // Logical pixels at the bottom that the HUD bar occupies.
  int bottom_hud_reserve = 53;
};

ScreenLayout& get_screen_layout();
void set_screen_layout(int window_width, int window_height);

}  // namespace qm::shared::render
