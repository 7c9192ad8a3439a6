#include "client/render/sprite_hooks.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include "client/render/sfml_renderer.h"

namespace qm::shared::render {

bool hd_sprites_enabled() { return false; }

bool try_draw_hd(SFMLRenderer& renderer, sf::RenderTarget& target, float, float,
                 sf::RenderStates&, float& depth, bool, bool& non_affine) {
  depth = -1.0f;
  non_affine = false;
  if (!renderer.is_back_buffer(&target) || !hd_sprites_enabled()) return false;
  return false;
}

void enable_depth(SFMLRenderer& renderer, float depth) {
  if (depth < 0.0f) return;
  // back_buffer() draws pending sprites before the depth state changes.
  if (sf::RenderTexture* buffer = renderer.back_buffer()) {
    if (!buffer->setActive(true)) return;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDepthRange(depth, depth);
}

void disable_depth(float depth) {
  if (depth < 0.0f) return;
  flush_sprite_batches();
  glDisable(GL_DEPTH_TEST);
  glDepthRange(0.0, 1.0);
}

bool collects_depth_sprites(const SFMLRenderer&) { return false; }

std::vector<DepthSpriteEntry>& depth_sprite_list(SFMLRenderer&) {
  static std::vector<DepthSpriteEntry> list;
  return list;
}

void after_sprite_draw(SFMLRenderer& renderer, sf::RenderTarget& target, const sf::Sprite& quad,
                       const sf::RenderStates& states) {
  renderer.erase_hd_under_sprite(target, quad, states);
}

}  // namespace qm::shared::render
