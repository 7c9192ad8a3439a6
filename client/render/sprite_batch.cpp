#include "client/render/sprite_batch.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/OpenGL.hpp>
#include <algorithm>
#include <cstdint>

namespace qm::shared::render {
namespace {

// Main thread only, like all drawing; usually one renderer, so one entry.
std::vector<SpriteBatch*>& live_batches() {
  static auto* batches = new std::vector<SpriteBatch*>();
  return *batches;
}

// Each quad's two triangles in the order a triangle strip makes them (0 1 2,
// 2 1 3), so the batch rasterises exactly the triangles a single sprite does.
const std::vector<std::uint16_t>& quad_indices() {
  static const std::vector<std::uint16_t> indices = [] {
    std::vector<std::uint16_t> made;
    made.reserve(SpriteBatch::kMaxQuads * 6);
    for (std::size_t q = 0; q < SpriteBatch::kMaxQuads; ++q) {
      const auto base = static_cast<std::uint16_t>(q * 4);
      for (const std::uint16_t k : {0, 1, 2, 2, 1, 3}) {
        made.push_back(static_cast<std::uint16_t>(base + k));
      }
    }
    return made;
  }();
  return indices;
}

}  // namespace

SpriteBatch::SpriteBatch() : vertices_(kMaxVertices) { live_batches().push_back(this); }

SpriteBatch::~SpriteBatch() {
  auto& list = live_batches();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void SpriteBatch::begin_run(sf::RenderTarget& target, const sf::Texture* texture,
                            const sf::BlendMode& blend, const sf::Shader* shader) {
  flush();
  target_ = &target;
  texture_ = texture;
  shader_ = shader;
  blend_ = blend;
}

void SpriteBatch::add_quad(sf::RenderTarget& target, const sf::Vertex (&strip)[4],
                           const sf::Texture* texture, const sf::BlendMode& blend,
                           const sf::Shader* shader) {
  std::copy(strip, strip + 4, quad_slots(target, texture, blend, shader));
}

void SpriteBatch::flush() {
  if (!pending() || flushing_) return;
  flushing_ = true;
  sf::RenderStates states(blend_, sf::Transform::Identity, texture_, shader_);
  const std::size_t quads = count_ / 4;
  const std::vector<std::uint16_t>& indices = quad_indices();
  if (quads == 1) {
    // As a single sprite draws itself.
    target_->draw(vertices_.data(), 4, sf::TriangleStrip, states);
  } else if (shader_ != nullptr || quads < kIndexedFrom) {
    // SFML unbinds a program at the end of its draw, so shaded quads (and
    // short runs, where a second call costs more than it saves) go through it
    // as plain triangles.
    triangles_.clear();
    for (std::size_t q = 0; q < quads; ++q) {
      for (std::size_t k = 0; k < 6; ++k) triangles_.push_back(vertices_[indices[k] + q * 4]);
    }
    target_->draw(triangles_.data(), triangles_.size(), sf::Triangles, states);
  } else {
    // SFML sets the target, view, blend mode and texture with a draw that
    // covers no pixel (every corner at one point, more corners than its small
    // draw cache takes, so its next draw sets its own array pointers again);
    // the quads then share their corners through an index list.
    const sf::Vertex& first = vertices_.front();
    const sf::Vertex still[6] = {first, first, first, first, first, first};
    target_->draw(still, 6, sf::Triangles, states);
    const char* data = reinterpret_cast<const char*>(vertices_.data());
    glVertexPointer(2, GL_FLOAT, sizeof(sf::Vertex), data + 0);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(sf::Vertex), data + 8);
    glTexCoordPointer(2, GL_FLOAT, sizeof(sf::Vertex), data + 12);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, indices.data());
  }
  ++draw_calls_;
  discard();
  flushing_ = false;
}

void SpriteBatch::discard() {
  count_ = 0;
  target_ = nullptr;
  texture_ = nullptr;
  shader_ = nullptr;
}

void flush_sprite_batches() {
  for (SpriteBatch* b : live_batches()) b->flush();
}

void release_batched_texture(const sf::Texture* texture) {
  for (SpriteBatch* b : live_batches()) {
    if (b->uses_texture(texture)) b->flush();
  }
}

void release_batched_shader(const sf::Shader* shader) {
  for (SpriteBatch* b : live_batches()) {
    if (b->uses_shader(shader)) b->flush();
  }
}

void discard_batched_target(const sf::RenderTarget* target) {
  for (SpriteBatch* b : live_batches()) {
    if (b->uses_target(target)) b->discard();
  }
}

}  // namespace qm::shared::render
