// The one real sprite sheet: frames known from the archive at once, pixels
// loaded on first use (or decoded in the background), colour keyed, kept on
// the CPU for hit tests and uploaded as one texture; drawn with parameters.
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/hd_marker.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/assets/sprite_pixels.h"

namespace sf {
class Sprite;
class VertexArray;
}  // namespace sf

namespace qm::shared::render {
class SFMLRenderer;
}

namespace qm::shared::sprite {

struct sprite_decode_job;

// Absolute form of a path; empty stays empty; unchanged when that fails.
std::string absolute_path_string(const std::string& path);

// The rectangle in logical pixels: size rounded up by the HD scale, pivot
// divided and rounded to nearest.
FrameRect logical_frame_rect(const FrameRect& rect, int hd_scale);

// Pixel-exact test of a point relative to the frame's logical top-left.
bool hit_test_pixels(const sf::Image& image, const FrameRect& rect, int hd_scale, int dx, int dy);
// Colour at (u, v) of the rectangle; false for alpha below 128 or u, v outside [0, 1).
bool sample_pixels(const sf::Image& image, const FrameRect& rect, float u, float v,
                   std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);

// Textures in the design overlay's cache (tests).
std::size_t design_cache_size();

// Whether plain quads are cut to their frame's opaque box (on by default;
// tests compare against the whole quad).
void set_frame_trimming(bool on);
bool frame_trimming();

class SFMLSprite final : public ISprite {
 public:
  SFMLSprite(render::SFMLRenderer* renderer, const std::string& archive_name, std::int32_t index,
             bool follows_quality);
  SFMLSprite(render::SFMLRenderer* renderer, const std::vector<FrameRect>& rects,
             const std::string& archive_name, std::int32_t index, bool follows_quality);
  ~SFMLSprite() override;
  SFMLSprite(const SFMLSprite&) = delete;
  SFMLSprite& operator=(const SFMLSprite&) = delete;

  void draw(int x, int y, int frame, const SpriteDrawParams* params) override;
  void draw_to(sf::RenderTarget& target, int x, int y, int frame,
               const SpriteDrawParams* params) override;
  void draw_clipped_axis(int x, int y, int frame, int length, bool vertical) override;
  void draw_clipped(int x, int y, int frame, int max_width, int max_height) override;
  void draw_window(int x, int y, int source_dx, int source_dy, int rect_index,
                   const float* alpha) override;
  int frame_count() const override;
  FrameRect frame_rect(int frame) const override;
  void frame_bounds(int x, int y, int frame, int& left, int& top, int& right,
                    int& bottom) const override;
  void set_bounds_at(int x, int y, int frame) override;
  bool last_bounds(int& left, int& top, int& right, int& bottom) const override;
  BoundsRect last_bounds_rect() const override;
  bool hit_test(int x, int y, int frame, int point_x, int point_y) override;
  bool sample_color(int frame, float u, float v, std::uint8_t& r, std::uint8_t& g,
                    std::uint8_t& b) override;
  void ensure_loaded() override;
  void load_async(bool bleed) override;
  void unload() override;
  bool is_loaded() const override { return loaded_; }
  void preload() override { ensure_loaded(); }
  bool is_drawing() const override { return drawing_; }
  std::uint32_t last_used_ms() const override { return last_used_ms_; }
  void set_color_key(std::uint8_t r, std::uint8_t g, std::uint8_t b, bool key_white) override;
  void set_color_key_and_white(std::uint8_t r, std::uint8_t g, std::uint8_t b) override;
  void set_color_key_flood(std::uint8_t r, std::uint8_t g, std::uint8_t b) override;
  void set_color_key_flood_strong(std::uint8_t r, std::uint8_t g, std::uint8_t b) override;
  void set_smooth(bool on) override;
  void set_hd_layout(int scale, int frames) override;
  int hd_rect_count() const override;

  void touch();
  void set_filter_mode(std::uint8_t mode);
  // Null while not loaded.
  const sf::Texture* texture_for_batch();
  bool finish_load();
  bool load_now();
  void apply_alpha_bleed();
  int select_hd_rect(int frame) const;
  // The opaque part of rectangle `rect_index`, in image pixels, found once
  // and kept; empty for a wholly transparent frame or while not loaded.
  PixelBox opaque_box_of(int rect_index);
  // The largest part of rectangle `rect_index` whose every texel is opaque.
  PixelBox solid_box_of(int rect_index);
  // Appends the frame as two white triangles; nothing unless loaded.
  void append_frame_quad(sf::VertexArray& vertices, float x, float y, int frame);

  // Read-only views for callers and tests.
  const std::string& archive_path() const { return archive_path_; }
  std::int32_t index() const { return index_; }
  const std::vector<FrameRect>& rects() const { return rects_; }
  int hd_scale() const { return hd_scale_; }
  // An empty image while not loaded.
  const sf::Image& image() const {
    static const sf::Image kEmpty;
    return image_ ? *image_ : kEmpty;
  }
  const sf::Texture* texture() const { return texture_.get(); }
  bool has_job() const { return job_ != nullptr; }
  // Whether the queued job's decode has finished (locks the job).
  bool job_done() const;
  bool bleed_applied() const { return bleed_applied_; }
  std::int32_t filter() const { return filter_; }
  std::uint8_t quality_mode() const { return quality_mode_; }
  void set_quality_mode(std::uint8_t mode) { quality_mode_ = mode; }
  bool follows_quality() const { return follows_quality_; }
  const ColorKey& color_key() const { return key_; }
  bool key_enabled() const { return key_enabled_; }

 private:
  bool begin_draw(int frame_or_rect, bool by_rect, bool touch_time);
  void draw_frame(sf::RenderTarget& target, int x, int y, int frame,
                  const SpriteDrawParams& caller);
  void draw_shadow(sf::RenderTarget& target, int x, int y, const FrameRect& rect,
                   const SpriteDrawParams& params);
  void draw_design_overlay(sf::RenderTarget& target, const sf::Sprite& quad,
                           const sf::RenderStates& states, const FrameRect& rect,
                           const SpriteDrawParams& params);
  void set_texture_filter(bool linear);
  // Cuts the quad to the frame's opaque box where no pixel can tell the
  // difference; false, the quad untouched, elsewhere.
  bool trim_quad(sf::Sprite& quad, int rect_index, float scale, bool filtered);
  // Pending quads the batched quad hides wholly are dropped.
  void cover_hidden(const sf::Sprite& quad, int rect_index);
  sf::RenderTarget* current_target() const;
  // Into the renderer's sprite batch when it takes this target and the quad
  // allows, otherwise drawn now (after any quads pending for that target).
  void submit(sf::RenderTarget& target, const sf::Sprite& quad, const sf::RenderStates& states,
              bool batchable);

  render::SFMLRenderer* renderer_ = nullptr;
  std::string archive_path_;
  std::int32_t index_ = 0;
  std::vector<FrameRect> rects_;
  // Per rectangle, filled on first use after each load.
  std::vector<PixelBox> opaque_;
  std::vector<PixelBox> solid_;
  std::vector<bool> opaque_known_;
  int hd_scale_ = 1;
  int hd_frames_ = 0;
  std::vector<std::uint8_t> encoded_;
  std::uint16_t image_width_ = 0;
  std::uint16_t image_height_ = 0;
  // Made with the first load: a texture object needs a graphics context even
  // when empty, and most sheets are never drawn.
  std::unique_ptr<sf::Texture> texture_;
  // Held by pointer so a decoded sheet passes from its job without a copy
  // (SFML 2.5's image has no move).
  std::unique_ptr<sf::Image> image_;
  bool loaded_ = false;
  bool smooth_mode_ = false;
  std::int32_t filter_ = -1;
  bool bleed_applied_ = false;
  std::shared_ptr<sprite_decode_job> job_;
  std::vector<std::uint8_t> bled_pixels_;
  bool job_bleed_ = false;
  bool follows_quality_ = false;
  std::uint8_t quality_mode_ = 1;
  bool key_enabled_ = false;
  ColorKey key_;
  bool drawing_ = false;
  BoundsRect last_;
  std::uint32_t last_used_ms_ = 0;
};

}  // namespace qm::shared::sprite
