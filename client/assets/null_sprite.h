// The stand-in handed out for a sprite key with no sprite: draws nothing,
// answers neutrally, and reports missing draws on standard output sparingly.
#pragma once

#include "client/assets/sprite.h"

namespace qm::shared::sprite {

class NullSprite : public ISprite {
 public:
  // The one shared instance; lives until the process ends.
  static NullSprite& instance();

  // Missing draws so far (all NullSprite objects together).
  static int missing_draw_count();
  static void reset_missing_draw_count();  // tests

  void draw(int x, int y, int frame, const SpriteDrawParams* params) override;
  void draw_to(sf::RenderTarget&, int, int, int, const SpriteDrawParams*) override {}
  void draw_clipped_axis(int, int, int, int, bool) override {}
  void draw_clipped(int, int, int, int, int) override {}
  void draw_window(int, int, int, int, int, const float*) override {}
  int frame_count() const override { return 0; }
  FrameRect frame_rect(int) const override { return FrameRect{}; }
  void frame_bounds(int, int, int, int& left, int& top, int& right, int& bottom) const override {
    left = top = right = bottom = 0;
  }
  void set_bounds_at(int, int, int) override {}
  bool last_bounds(int& left, int& top, int& right, int& bottom) const override {
    left = 0;
    top = -1;
    right = 0;
    bottom = 0;
    return false;
  }
  BoundsRect last_bounds_rect() const override { return BoundsRect{0, -1, 0, 0}; }
  bool hit_test(int, int, int, int, int) override { return false; }
  bool sample_color(int, float, float, std::uint8_t&, std::uint8_t&, std::uint8_t&) override {
    return false;
  }
  void ensure_loaded() override {}
  void load_async(bool) override {}
  void unload() override {}
  bool is_loaded() const override { return false; }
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
};

}  // namespace qm::shared::sprite
