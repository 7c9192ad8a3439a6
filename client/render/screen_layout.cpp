/*
 * Keeps one process-wide layout that centres the logical screen in the window; a reference taken
 * earlier sees later changes.
 */
#include "client/render/screen_layout.h"

#include <algorithm>

namespace qm::shared::render {

ScreenLayout& get_screen_layout() {
  static ScreenLayout layout;
  return layout;
}

void set_screen_layout(int window_width, int window_height) {
  ScreenLayout& layout = get_screen_layout();
  layout.logical_width = 800;
  layout.logical_height = 600;
  layout.window_width = window_width;
  layout.window_height = window_height;
  // A 1920-wide window gives (1920 - 800) / 2 = 560; one narrower than 800 gives 0, not a negative
  // offset.
  layout.offset_x = std::max(0, (window_width - layout.logical_width) / 2);
  layout.offset_y = std::max(0, (window_height - layout.logical_height) / 2);
}

}  // namespace qm::shared::render
