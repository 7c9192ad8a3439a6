// The sprite-sheet interface the whole client draws through: one archive entry
// with its frame rectangles, loaded when first needed.
#pragma once

#include <cstdint>

#include "client/assets/frame_rect.h"

namespace sf {
// Declared rather than included, so users of this interface do not pull in the SFML headers; a
// reference needs no more.
class RenderTarget;
}

namespace qm::shared::sprite {

struct SpriteDrawParams;

// A default-constructed value has top -1 and zero for the other sides, so test top to tell
// "nothing drawn" from a real rectangle.
struct BoundsRect {
  std::int32_t left = 0;
  std::int32_t top = -1;  // -1: nothing drawn yet
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// Frame arguments are logical frame numbers, 0 to frame_count() - 1.
class ISprite {
 public:
  // Virtual because sprites are deleted through an ISprite pointer, as destroy_sprite does.
  virtual ~ISprite() = default;

  virtual void draw(int x, int y, int frame, const SpriteDrawParams* params) = 0;
  virtual void draw_to(sf::RenderTarget& target, int x, int y, int frame,
                       const SpriteDrawParams* params) = 0;
  virtual void draw_clipped_axis(int x, int y, int frame, int length, bool vertical) = 0;
  virtual void draw_clipped(int x, int y, int frame, int max_width, int max_height) = 0;
  virtual void draw_window(int x, int y, int source_dx, int source_dy, int rect_index,
                           const float* alpha) = 0;
  virtual int frame_count() const = 0;
  virtual FrameRect frame_rect(int frame) const = 0;
  // Const and answered through the references, so asking for bounds needs no draw and cannot go
  // through the non-const set_bounds_at.
  virtual void frame_bounds(int x, int y, int frame, int& left, int& top, int& right,
                            int& bottom) const = 0;
  virtual void set_bounds_at(int x, int y, int frame) = 0;
  virtual bool last_bounds(int& left, int& top, int& right, int& bottom) const = 0;
  virtual BoundsRect last_bounds_rect() const = 0;
  // Not const, like sample_color, so an implementation is free to load pixels in order to answer.
  virtual bool hit_test(int x, int y, int frame, int point_x, int point_y) = 0;
  virtual bool sample_color(int frame, float u, float v, std::uint8_t& r, std::uint8_t& g,
                            std::uint8_t& b) = 0;
  virtual void ensure_loaded() = 0;
  virtual void load_async(bool bleed) = 0;
  virtual void unload() = 0;
  virtual bool is_loaded() const = 0;
  virtual void preload() = 0;
  virtual bool is_drawing() const = 0;
  // An unsigned 32-bit millisecond count wraps after about 49.7 days. Take ages by unsigned
  // subtraction: 5 minus 4294967290 gives 11, whereas comparing the two values directly would
  // order them wrongly.
  virtual std::uint32_t last_used_ms() const = 0;
  virtual void set_color_key(std::uint8_t r, std::uint8_t g, std::uint8_t b, bool key_white) = 0;
  virtual void set_color_key_and_white(std::uint8_t r, std::uint8_t g, std::uint8_t b) = 0;
  virtual void set_color_key_flood(std::uint8_t r, std::uint8_t g, std::uint8_t b) = 0;
  virtual void set_color_key_flood_strong(std::uint8_t r, std::uint8_t g, std::uint8_t b) = 0;
  virtual void set_smooth(bool on) = 0;
  virtual void set_hd_layout(int scale, int frames) = 0;
  virtual int hd_rect_count() const = 0;
};

}  // namespace qm::shared::sprite
