// A rider picture captured for the motion trail, drawn back as a fading,
// dissolving copy with its feet at a point.
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>

#include "client/assets/sprite_shaders.h"
#include "client/core/game.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/windows/mounts/rider_composition.h"

namespace {

namespace sprite = qm::shared::sprite;
namespace render = qm::shared::render;
using qm::mounts::Affine;

// The result canvas, in logical pixels, and where the mount's feet are on it.
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 300;
constexpr float kFeetX = 160.0f;
constexpr float kFeetY = 230.0f;

// The captured texture is a copy of the whole result canvas, so its width
// tells the canvas scale it was made at.
int scale_of(const sf::Texture& texture) {
  return std::max(1, static_cast<int>(texture.getSize().x) / kPictureWidth);
}

Affine affine_of(const sf::Transform& t) {
  const float* m = t.getMatrix();
  // sf::Transform keeps a column-major 4x4 matrix.
  return Affine{m[0], m[4], m[12], m[1], m[5], m[13]};
}

}  // namespace

void draw_mount_trail_ghost(CGame& game, const sf::Texture& texture,
                            const qm::mounts::IntRect& rect, int x, int y, float alpha,
                            float dissolve) {
  if (game.renderer == nullptr || rect.empty()) return;
  render::SFMLRenderer* renderer = game.renderer->get_impl();
  if (renderer == nullptr) return;
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return;

  const float a = std::floor(std::min(std::max(alpha, 0.0f), 1.0f) * 255.0f);
  if (!(a > 0.0f)) return;
  const auto byte = static_cast<sf::Uint8>(a);
  const int k = scale_of(texture);

  sf::RenderStates states;
  states.transform.translate(static_cast<float>(x) - kFeetX, static_cast<float>(y) - kFeetY);
  float depth = -1.0f;
  bool non_affine = false;
  const bool placed = render::try_draw_hd(*renderer, *target, static_cast<float>(x),
                                          static_cast<float>(y), states, depth, false, non_affine);

  const sf::Shader* shader = nullptr;
  if (dissolve >= 0.0f) {
    if (sf::Shader* d = sprite::dissolve_shader()) {
      static sprite::GlUniform amount("dissolve"), size("texSize"), frame("frameRect"),
          premul("premul");
      amount.set_float(*d, dissolve);
      size.set_vec2(*d, static_cast<float>(texture.getSize().x),
                    static_cast<float>(texture.getSize().y));
      frame.set_vec4(*d, 0.0f, 0.0f, static_cast<float>(kPictureWidth * k),
                     static_cast<float>(kPictureHeight * k));
      premul.set_float(*d, 1.0f);
      shader = d;
    }
  }

  if (placed) render::enable_depth(*renderer, depth);
  qm::mounts::draw_canvas_region_at(*target, texture, k, rect, affine_of(states.transform),
                                    qm::mounts::blend_premultiplied_over(),
                                    sf::Color(byte, byte, byte, byte), shader);
  if (placed) render::disable_depth(depth);
}
