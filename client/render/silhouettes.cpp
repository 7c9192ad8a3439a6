/*
 * Redraws, in one flat colour, the parts of recorded sprites that nearer things hide. Sprites
 * gather between begin and draw; draw then runs each through the fill program under a reversed
 * depth test, so it must come after the occluders have written their depth.
 */
#include "client/render/silhouettes.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/OpenGL.hpp>
#include <algorithm>

#include "client/assets/fragment_shader.h"
#include "client/render/sfml_renderer.h"
#include "client/render/shader_sources.h"
#include "client/render/sprite_hooks.h"

namespace qm::shared::render {

// Defined here, where sf::Shader is complete, because the unique_ptr member must be able to delete
// it.
SilhouettePass::SilhouettePass() = default;
SilhouettePass::~SilhouettePass() = default;

void SilhouettePass::record(const sf::Sprite& sprite, const sf::Transform& transform,
                            float depth) {
  if (depth < 0.0f) return;
  // The copied sprite still points at its texture, which must stay alive until draw.
  DepthSpriteEntry entry{sprite, transform, depth};
  entry.quad.setColor(sf::Color::White);
  list_.push_back(entry);
}

void SilhouettePass::draw(SFMLRenderer& renderer, std::uint8_t red, std::uint8_t green,
                          std::uint8_t blue, float alpha) {
  recording_ = false;
  std::vector<DepthSpriteEntry> entries;
  // Swapping before the checks empties the list even when nothing can be drawn.
  entries.swap(list_);
  if (!(alpha > 0.0f) || entries.empty()) return;
  // Compiled on first use; while fill_ stays null, each later call that gets this far tries again.
  if (!fill_) compile_fragment_shader(fill_, shader_source::fill);
  sf::RenderTexture* target = renderer.back_buffer();
  if (!fill_ || target == nullptr) return;
  fill_->setUniform("fill", sf::Glsl::Vec4(red / 255.0f, green / 255.0f, blue / 255.0f,
                                           std::min(alpha, 1.0f)));
  for (const DepthSpriteEntry& e : entries) {
    sf::RenderStates states(sf::BlendAlpha);
    states.transform = e.transform;
    states.shader = fill_.get();
    const bool depth_on = e.depth >= 0.0f && enable_depth(renderer, e.depth);
    // The test passes only where something nearer than the sprite is already
    // in the depth buffer: the hidden part of the sprite.
    if (target->setActive(true)) glDepthFunc(GL_GREATER);
    target->draw(e.quad, states);
    if (depth_on) disable_depth(e.depth);
  }
}

}  // namespace qm::shared::render
