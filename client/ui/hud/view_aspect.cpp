/*
 * Works out how much a horizontal size must change to undo the window's stretch of the logical
 * screen.
 */
#include "client/ui/hud/view_aspect.h"

#include <algorithm>

#include "client/render/renderer.h"
#include "client/render/screen_layout.h"

float view_aspect_scale(const qm::shared::render::IRenderer* renderer) {
  if (renderer == nullptr || !renderer->is_stretch()) return 1.0f;
  const auto& layout = qm::shared::render::get_screen_layout();
  if (layout.window_width <= 0 || layout.window_height <= 0 || layout.logical_height <= 0) {
    return 1.0f;
  }
  // A 1600x600 window over an 800x600 layout gives 480000 / 960000 = 0.5: half as wide.
  const float scale = (static_cast<float>(layout.window_height) * layout.logical_width) /
                      (static_cast<float>(layout.window_width) * layout.logical_height);
  return std::clamp(scale, 0.5f, 1.5f);
}
