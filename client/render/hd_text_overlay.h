// Sharp TrueType text for windows larger than the logical screen: glyph quads
// rasterised at window resolution are collected per frame, cut where later
// opaque drawing covers them, rendered into a window-sized overlay and laid
// over the scaled frame.
#pragma once

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/render/hd_cell_grid.h"
#include "client/render/render_types.h"

namespace sf {
class RenderTarget;
class RenderTexture;
class Sprite;
class Texture;
class Transform;
}  // namespace sf

namespace qm::shared::render {

// The overlay holds premultiplied colour (cleared to transparent, drawn with
// alpha blending), so it goes on screen as source + destination x (1 - alpha).
extern const sf::BlendMode premultiplied_blend;
// Cuts the destination by the source's alpha.
extern const sf::BlendMode hd_erase_blend;

// Switches the OpenGL scissor test off in the target's context for its
// lifetime and puts it back as it was.
class ScissorSuspend {
 public:
  explicit ScissorSuspend(sf::RenderTarget& target);
  ~ScissorSuspend();
  ScissorSuspend(const ScissorSuspend&) = delete;
  ScissorSuspend& operator=(const ScissorSuspend&) = delete;

 private:
  sf::RenderTarget& target_;
  bool enabled_ = false;
  int box_[4] = {0, 0, 0, 0};
};

// What a frame's start needs to know of the window and the renderer.
struct HdFrameSetup {
  bool enabled = true;
  bool window_open = false;
  int client_width = 0;
  int client_height = 0;
  int logical_width = 0;
  int logical_height = 0;
  bool stretch = false;
};

class HdTextOverlay {
 public:
  HdTextOverlay();
  ~HdTextOverlay();
  HdTextOverlay(const HdTextOverlay&) = delete;
  HdTextOverlay& operator=(const HdTextOverlay&) = delete;

  // Empties the lists and decides whether the overlay is on this frame,
  // (re)creating it at the content size. `reactivate` gets its context back
  // after a creation. True when on.
  bool begin_frame(const HdFrameSetup& setup, sf::RenderTarget* reactivate);

  bool on() const { return scale_x_ > 0.f; }
  bool has_content() const { return on() && !batches_.empty(); }
  float scale_x() const { return scale_x_; }
  float scale_y() const { return scale_y_; }
  float offset_x() const { return offset_x_; }
  float offset_y() const { return offset_y_; }
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint64_t generation() const { return generation_; }

  void queue(const sf::Texture* texture, HdMode mode, std::int32_t scissor,
             const sf::Vertex* vertices, std::size_t count);
  // Glyph quads in overlay pixels; bounds in logical coordinates after the
  // zoom (null: taken from the quads).
  void submit_glyphs(const sf::Vertex* vertices, std::size_t count, const sf::Texture* texture,
                     const FloatRect* bounds, std::int32_t scissor);
  void mark_rows(const sf::Vertex* vertices, std::size_t count);
  bool cells_touched(const FloatRect& rect) const;
  // Logical rectangle after the zoom.
  void erase_rect(float x, float y, float width, float height, std::uint8_t alpha,
                  std::int32_t scissor);
  // `transform` takes the sprite's local rectangle to logical screen space.
  void erase_under_sprite(const sf::Transform& transform, const sf::Sprite& sprite,
                          std::int32_t scissor);

  // Renders the batches into the overlay; scissors are normalised rectangles.
  void render_batches(const std::vector<FloatRect>& scissors);
  // Lays the text-holding blocks of the overlay over the window.
  void compose(sf::RenderTarget& window);
  // The whole overlay at logical size, onto a logical-size target.
  void draw_to(sf::RenderTarget& target);
  // After a flush: later text starts anew.
  void discard_batches();

  const HdBatchList& batch_list() const { return batches_; }
  const HdCellGrid& cells() const { return cells_; }
  const HdRowMasks& row_masks() const { return rows_; }
  const sf::RenderTexture* overlay() const { return overlay_.get(); }

 private:
  std::unique_ptr<sf::RenderTexture> overlay_;
  int width_ = 0;  // size of the overlay as last created, 0 when unusable
  int height_ = 0;
  int logical_width_ = 0;
  int logical_height_ = 0;
  float scale_x_ = 0.f;
  float scale_y_ = 0.f;
  float offset_x_ = 0.f;
  float offset_y_ = 0.f;
  std::uint64_t generation_ = 0;
  HdBatchList batches_;
  HdCellGrid cells_;
  HdRowMasks rows_;
  std::vector<sf::Vertex> compose_quads_;
};

}  // namespace qm::shared::render
