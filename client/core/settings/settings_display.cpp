// The settings' display side effects reach the live renderer by default; the
// interface theme's two calls are installed by the windows when they exist.
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"

namespace {

namespace render = qm::shared::render;

bool renderer_exists() { return render::get_renderer() != nullptr; }

void renderer_color_grading(int style) {
  if (auto* renderer = render::get_renderer()) {
    renderer->set_color_grading(static_cast<std::uint32_t>(style));
  }
}

void renderer_render_scale(int scale) {
  if (auto* renderer = render::get_renderer()) renderer->set_render_scale(scale);
}

void renderer_clear_color(const std::uint8_t rgb[3]) {
  if (auto* renderer = render::get_renderer()) renderer->set_clear_color(rgb);
}

}  // namespace

SettingsDisplayHooks& settings_display_hooks() {
  static SettingsDisplayHooks hooks{renderer_exists, renderer_color_grading,
                                    renderer_render_scale, renderer_clear_color, nullptr, nullptr};
  return hooks;
}
