// Collects consecutive sprite quads that share target, texture, blend mode and
// shader into one triangle list, so a frame of many small sprites costs a few
// draw calls; anything that could observe or change the pending pixels
// flushes it first.
#pragma once

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <cstddef>
#include <vector>

namespace sf {
class RenderTarget;
class Shader;
class Texture;
}  // namespace sf

namespace qm::shared::render {

class SpriteBatch {
 public:
  // Bounds the vertex array (four corners a quad); a longer run is drawn in
  // parts, and every index fits 16 bits.
  static constexpr std::size_t kMaxQuads = 8192;
  static constexpr std::size_t kMaxVertices = 4 * kMaxQuads;
  // Runs of at least this many unshaded quads are drawn with shared corners.
  static constexpr std::size_t kIndexedFrom = 16;

  SpriteBatch();
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  // Appends one quad given as the four corners of a triangle strip, already
  // in target coordinates; flushes first when the state differs.
  void add_quad(sf::RenderTarget& target, const sf::Vertex (&strip)[4], const sf::Texture* texture,
                const sf::BlendMode& blend, const sf::Shader* shader);
  void flush();
  // Drops pending quads without drawing (their target is going away).
  void discard();

  bool pending() const { return !vertices_.empty(); }
  std::size_t pending_vertices() const { return vertices_.size(); }
  std::size_t draw_calls() const { return draw_calls_; }
  bool uses_texture(const sf::Texture* texture) const {
    return pending() && texture != nullptr && texture == texture_;
  }
  bool uses_shader(const sf::Shader* shader) const {
    return pending() && shader != nullptr && shader == shader_;
  }
  bool uses_target(const sf::RenderTarget* target) const {
    return pending() && target == target_;
  }

 private:
  sf::RenderTarget* target_ = nullptr;
  const sf::Texture* texture_ = nullptr;
  const sf::Shader* shader_ = nullptr;
  sf::BlendMode blend_;
  std::vector<sf::Vertex> vertices_;
  std::vector<sf::Vertex> triangles_;  // the shader path's copy, two triangles a quad
  std::size_t draw_calls_ = 0;
  bool flushing_ = false;
};

// Every live batch: flushed before anything outside the batch draws or reads.
void flush_sprite_batches();
// Before a texture's pixels, filter or life change.
void release_batched_texture(const sf::Texture* texture);
// Before a uniform of a shader changes.
void release_batched_shader(const sf::Shader* shader);
// Before a target is destroyed or recreated: its pending quads are dropped.
void discard_batched_target(const sf::RenderTarget* target);

}  // namespace qm::shared::render
