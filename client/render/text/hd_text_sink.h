// How the TrueType renderers reach the renderer's HD text overlay and its zoom
// without knowing the renderer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sf {
class Texture;
class Vertex;
}  // namespace sf

namespace qm::shared::render {
struct FloatRect;
}

namespace qm::shared::text {

struct FloatPair {
  float x = 0.f;
  float y = 0.f;
};

class hd_text_sink {
 public:
  virtual ~hd_text_sink() = default;
  // Both 0 while the overlay is off.
  virtual FloatPair get_hd_text_scale() const = 0;
  virtual void submit_hd_glyphs(const sf::Vertex* vertices, std::size_t count,
                                const sf::Texture* texture,
                                const qm::shared::render::FloatRect* bounds) = 0;
  // Grows at every frame's overlay reset and at every queued batch.
  virtual std::uint64_t get_hd_generation() const = 0;
  virtual float get_zoom_factor() const = 0;
  virtual FloatPair apply_zoom(float x, float y) const = 0;
};

}  // namespace qm::shared::text
