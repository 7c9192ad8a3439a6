/*
 * Clamps each axis separately, applying the zero bound last so that it wins when the box exceeds
 * the screen.
 */
#include "client/ui/dialogs/keep_on_screen.h"

#include <algorithm>

#include "client/render/screen_layout.h"

ScreenSpot keep_on_screen(int x, int y, int width, int height) {
  const auto& screen = qm::shared::render::get_screen_layout();
  return {std::max(0, std::min(screen.logical_width - width - 1, x)),
          std::max(0, std::min(screen.logical_height - height - 1, y))};
}
