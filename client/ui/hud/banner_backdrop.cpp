#include "client/ui/hud/banner_backdrop.h"

#include <algorithm>
#include <cstdint>

#include "client/render/renderer.h"

namespace {

constexpr int kGlowSourceSize = 226;
// The gradient is stretched whole whatever its size; this stands in while
// the picture's size cannot be told.
constexpr int kGradientFallbackWidth = 256;
constexpr int kGradientFallbackHeight = 64;

std::uint8_t alpha_byte(float alpha) {
  return static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

void draw_banner_backdrop(qm::shared::render::IRenderer* renderer, float x, float y, float width,
                          float height, float alpha, float glow_alpha, bool glow) {
  if (renderer == nullptr || !(width > 0.0f) || !(height > 0.0f)) return;
  std::int32_t gw = 0;
  std::int32_t gh = 0;
  if (!renderer->get_image_size(kBannerGradientPicture, &gw, &gh) || gw <= 0 || gh <= 0) {
    gw = kGradientFallbackWidth;
    gh = kGradientFallbackHeight;
  }
  const qm::shared::render::RgbaColor band{255, 255, 255, alpha_byte(alpha)};
  renderer->draw_image(kBannerGradientPicture, x, y, width, height, 0, 0, gw, gh, &band, false,
                       false, nullptr, 0.0f, 0.0f);
  if (!glow) return;
  const qm::shared::render::RgbaColor light{255, 255, 255, alpha_byte(glow_alpha)};
  renderer->draw_image(kBannerGlowPicture, x, y, width, height, 0, 0, kGlowSourceSize,
                       kGlowSourceSize, &light, false, false, nullptr, 0.0f, 0.0f);
}
