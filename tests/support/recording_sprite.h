// A sprite sheet that draws nothing and records what is asked of it: every
// draw (position, frame, parameters) and every background-load request. Its
// frames all share one settable size.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"

namespace qm::test {

class RecordingSprite : public qm::shared::sprite::ISprite {
 public:
  struct Draw {
    int x = 0;
    int y = 0;
    int frame = 0;
    bool had_params = false;
    // A copy of the caller's record; the defaults when none was given.
    qm::shared::sprite::SpriteDrawParams params;
    float scale() const { return params.scale; }
  };

  // One draw of any sprite that shares a log, in drawing order.
  struct SharedLogEntry {
    int tag = 0;
    Draw draw;
  };

  RecordingSprite(int frame_count = 16, int frame_width = 32, int frame_height = 32)
      : frame_count_(frame_count), frame_width_(frame_width), frame_height_(frame_height) {}

  void set_frame_size(int width, int height) {
    frame_width_ = width;
    frame_height_ = height;
  }
  void set_frame_count(int count) { frame_count_ = count; }
  // The offset every frame reports (the draw point to its top-left corner).
  void set_frame_offset(std::int16_t x, std::int16_t y) {
    offset_x_ = x;
    offset_y_ = y;
  }

  const std::vector<Draw>& draws() const { return draws_; }
  // Draws are also appended to `log` under `tag` (null stops it), so a test
  // can see the order across several sheets.
  void set_log(std::vector<SharedLogEntry>* log, int tag) {
    log_ = log;
    tag_ = tag;
  }
  // The bleed argument of each load_async call, in order.
  const std::vector<bool>& async_loads() const { return async_loads_; }
  void clear() {
    draws_.clear();
    async_loads_.clear();
  }

  void draw(int x, int y, int frame, const qm::shared::sprite::SpriteDrawParams* params) override;
  void draw_to(sf::RenderTarget&, int x, int y, int frame,
               const qm::shared::sprite::SpriteDrawParams* params) override {
    draw(x, y, frame, params);
  }
  void draw_clipped_axis(int, int, int, int, bool) override {}
  void draw_clipped(int, int, int, int, int) override {}
  void draw_window(int, int, int, int, int, const float*) override {}
  int frame_count() const override { return frame_count_; }
  qm::shared::sprite::FrameRect frame_rect(int frame) const override;
  void frame_bounds(int x, int y, int frame, int& left, int& top, int& right,
                    int& bottom) const override;
  void set_bounds_at(int, int, int) override {}
  // The frame box of the last draw, as a real sheet reports it.
  bool last_bounds(int& left, int& top, int& right, int& bottom) const override;
  qm::shared::sprite::BoundsRect last_bounds_rect() const override;
  // True where the frame drawn at (x, y) is opaque under the point, as its
  // mask says; a frame without a mask is hit nowhere.
  bool hit_test(int x, int y, int frame, int point_x, int point_y) override;
  // The frame's opacity, row by row over its width and height (true:
  // opaque). A mask of another size is refused and leaves the frame unhit.
  bool set_opacity_mask(int frame, std::vector<bool> opaque);
  bool sample_color(int, float, float, std::uint8_t&, std::uint8_t&, std::uint8_t&) override {
    return false;
  }
  void ensure_loaded() override { loaded_ = true; }
  void load_async(bool bleed) override { async_loads_.push_back(bleed); }
  void unload() override { loaded_ = false; }
  bool is_loaded() const override { return loaded_; }
  void preload() override {}
  bool is_drawing() const override { return false; }
  std::uint32_t last_used_ms() const override { return 0; }
  void set_color_key(std::uint8_t, std::uint8_t, std::uint8_t, bool) override {}
  void set_color_key_and_white(std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void set_color_key_flood(std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void set_color_key_flood_strong(std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void set_smooth(bool) override {}
  void set_hd_layout(int, int) override {}
  int hd_rect_count() const override { return 0; }

 private:
  std::map<int, std::vector<bool>> masks_;
  bool valid_frame(int frame) const { return frame >= 0 && frame < frame_count_; }

  int frame_count_;
  int frame_width_;
  int frame_height_;
  std::int16_t offset_x_ = 0;
  std::int16_t offset_y_ = 0;
  bool loaded_ = true;
  std::vector<Draw> draws_;
  std::vector<bool> async_loads_;
  std::vector<SharedLogEntry>* log_ = nullptr;
  int tag_ = 0;
};

}  // namespace qm::test
