#include "client/render/scene_buffer.h"

#include <algorithm>

namespace qm::shared::render {

DeathUniforms death_uniforms(float strength, float saturation, float brightness, float blur,
                             int logical_width, int logical_height) {
  const float t = std::min(strength, 1.f);
  DeathUniforms u;
  u.saturation = (saturation - 1.f) * t + 1.f;
  u.brightness = (brightness - 1.f) * t + 1.f;
  if (logical_width > 0) u.blur_step_x = blur * t / static_cast<float>(logical_width);
  if (logical_height > 0) u.blur_step_y = blur * t / static_cast<float>(logical_height);
  return u;
}

int clamp_render_scale(std::int32_t requested) {
  if (requested <= 0) return 1;
  return requested >= 4 ? 3 : requested;
}

sf::RenderTexture* kept_regions_texture(bool create) {
  // Never destroyed: freeing a GL object during static destruction, after the
  // contexts are gone, is not safe.
  static sf::RenderTexture* kept = nullptr;
  if (kept == nullptr && create) kept = new sf::RenderTexture();
  return kept;
}

}  // namespace qm::shared::render
