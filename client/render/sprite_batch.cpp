#include "client/render/sprite_batch.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <algorithm>

namespace qm::shared::render {
namespace {

// Main thread only, like all drawing; usually one renderer, so one entry.
std::vector<SpriteBatch*>& live_batches() {
  static auto* batches = new std::vector<SpriteBatch*>();
  return *batches;
}

bool same_blend(const sf::BlendMode& a, const sf::BlendMode& b) { return a == b; }

}  // namespace

SpriteBatch::SpriteBatch() {
  vertices_.reserve(6 * 256);
  live_batches().push_back(this);
}

SpriteBatch::~SpriteBatch() {
  auto& list = live_batches();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void SpriteBatch::add_quad(sf::RenderTarget& target, const sf::Vertex (&strip)[4],
                           const sf::Texture* texture, const sf::BlendMode& blend,
                           const sf::Shader* shader) {
  if (pending() && (&target != target_ || texture != texture_ || shader != shader_ ||
                    !same_blend(blend, blend_) || vertices_.size() + 6 > kMaxVertices)) {
    flush();
  }
  if (!pending()) {
    target_ = &target;
    texture_ = texture;
    shader_ = shader;
    blend_ = blend;
  }
  // The strip's two triangles in the order the strip makes them, so both
  // paths rasterise the same triangles.
  vertices_.push_back(strip[0]);
  vertices_.push_back(strip[1]);
  vertices_.push_back(strip[2]);
  vertices_.push_back(strip[2]);
  vertices_.push_back(strip[1]);
  vertices_.push_back(strip[3]);
}

void SpriteBatch::flush() {
  if (!pending() || flushing_) return;
  flushing_ = true;
  sf::RenderStates states(blend_, sf::Transform::Identity, texture_, shader_);
  target_->draw(vertices_.data(), vertices_.size(), sf::Triangles, states);
  ++draw_calls_;
  discard();
  flushing_ = false;
}

void SpriteBatch::discard() {
  vertices_.clear();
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
