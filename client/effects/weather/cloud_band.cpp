/*
 * Computes where the storm clouds stand at a given moment and draws them as tinted sprites.
 * cloud_band_placements derives everything from its arguments and the cloud number, so equal input
 * gives equal clouds; draw_cloud_band feeds it the logical screen size and draws the result in
 * order.
 */
#include "client/effects/weather/cloud_band.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <cmath>

#include "client/effects/weather/cloud_textures.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"

std::vector<CloudPlacement> cloud_band_placements(float intensity, std::uint32_t t, bool night,
                                                  int width, int height) {
  std::vector<CloudPlacement> out;
  // Written as a negation so that a NaN intensity is turned away too.
  if (!(intensity > 0.0f)) return out;
  qm::shared::render::RgbaColor colour =
      night ? qm::shared::render::RgbaColor{150, 170, 205, 0}
            : qm::shared::render::RgbaColor{228, 232, 238, 0};
  // Intensity 1 gives 0.69 * 255 + 0.5, cut to an alpha of 176; the clamp takes hold from about
  // 1.45.
  colour.a = static_cast<std::uint8_t>(std::clamp(intensity * 0.6f * 1.15f, 0.0f, 1.0f) * 255.0f + 0.5f);
  // At least 1, because it is the divisor of a remainder below.
  const int rows = std::max(height - 140, 1);
  const float w = static_cast<float>(width);
  const float seconds = static_cast<float>(t) / 1000.0f;
  for (int k = 0; k < kCloudBandSize; ++k) {
    const float s = static_cast<float>((13 * k) % 10) / 9.0f + 0.9f;
    const int g = (233 * k) % 900;
    const int v = (47 * k) % 170;
    // Clouds start right of the screen and cross once, without wrapping. Cloud 0 starts at w + 60
    // and moves 160 * 1.4 = 224 pixels a second, so it enters after about 0.27 s.
    const float x = w + 60.0f + 0.3f * static_cast<float>(g) -
                    static_cast<float>(v + 160) * seconds * 1.4f;
    const float span = s * 420.0f * 1.6f;
    if (x > w || x + span < 0.0f) continue;
    CloudPlacement c;
    c.cloud = k;
    c.texture = k % kCloudTextures;
    c.x = x;
    c.y = 10.0f * std::sin(static_cast<float>(t) / 900.0f + static_cast<float>(g)) +
          static_cast<float>((61 * k) % rows) + 40.0f;
    c.scale_x = 1.6f * s;
    c.scale_y = s;
    c.colour = colour;
    out.push_back(c);
  }
  return out;
}

void draw_cloud_band(qm::shared::render::IRenderer* renderer, float intensity, std::uint32_t t,
                     bool night) {
  if (renderer == nullptr || !(intensity > 0.0f)) return;
  qm::shared::render::SFMLRenderer* impl = renderer->get_impl();
  sf::RenderTarget* target = impl != nullptr ? impl->current_target() : nullptr;
  // The target is tested first, so the textures are not built without one. Testing texture 0
  // covers all three, since they become available together.
  if (target == nullptr || cloud_texture(0) == nullptr) return;
  const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
  const auto clouds =
      cloud_band_placements(intensity, t, night, layout.logical_width, layout.logical_height);
  if (clouds.empty()) return;
  // Sprites still waiting in the batch belong under the clouds.
  impl->flush_sprites();
  for (const CloudPlacement& c : clouds) {
    sf::Sprite sprite(*cloud_texture(c.texture));
    sprite.setPosition(c.x, c.y);
    sprite.setScale(c.scale_x, c.scale_y);
    sprite.setColor(sf::Color(c.colour.r, c.colour.g, c.colour.b, c.colour.a));
    target->draw(sprite, sf::RenderStates(sf::BlendAlpha));
  }
}
