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
  // The same, but the caller writes the four corners in place (strip order)
  // right after the call, before anything else touches the batch.
  sf::Vertex* quad_slots(sf::RenderTarget& target, const sf::Texture* texture,
                         const sf::BlendMode& blend, const sf::Shader* shader) {
    if (count_ == 0 || &target != target_ || texture != texture_ || shader != shader_ ||
        count_ + 4 > kMaxVertices || !(blend == blend_)) {
      begin_run(target, texture, blend, shader);
    }
    sf::Vertex* slots = vertices_.data() + count_;
    count_ += 4;
    return slots;
  }
  void flush();
  // Drops pending quads without drawing (their target is going away).
  void discard();

  bool pending() const { return count_ != 0; }
  std::size_t pending_vertices() const { return count_; }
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
  // Flushes what is pending and starts a run in the given state.
  void begin_run(sf::RenderTarget& target, const sf::Texture* texture, const sf::BlendMode& blend,
                 const sf::Shader* shader);

  sf::RenderTarget* target_ = nullptr;
  const sf::Texture* texture_ = nullptr;
  const sf::Shader* shader_ = nullptr;
  sf::BlendMode blend_;
  // Sized once to kMaxVertices; the first count_ are pending, so appending
  // writes in place with no per-corner construction.
  std::vector<sf::Vertex> vertices_;
  std::size_t count_ = 0;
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
