// The stand-in handed out for a sprite key with no sprite: draws nothing,
// answers neutrally, and names each missing sprite once in the client log.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "client/assets/sprite.h"

namespace qm::shared::sprite {

// Named stand-ins a run keeps (each reports once); past them the unnamed
// instance stands in, so the memory for names stays bounded.
inline constexpr std::size_t kMaxNamedMissingSprites = 256;

class NullSprite : public ISprite {
 public:
  NullSprite() = default;
  // A stand-in for sprite `index` of `archive` (or of a sheet table, named
  // so), which names it in the report.
  NullSprite(std::string archive, std::int64_t index) : archive_(std::move(archive)), index_(index) {}

  // The one shared unnamed instance; lives until the process ends.
  static NullSprite& instance();
  // The stand-in named for the sprite, kept until the process ends; the
  // unnamed instance once kMaxNamedMissingSprites names are kept.
  static NullSprite& named(std::string_view archive, std::int64_t index);
  // Whether `sprite` is the shared instance or a named stand-in: never
  // released, and drawn as missing.
  static bool is_stand_in(const ISprite* sprite);

  // Missing draws so far (all NullSprite objects together).
  static int missing_draw_count();
  // Forgets the count and which sprites were reported (tests).
  static void reset_missing_draw_count();
  // Named stand-ins kept so far, and a lower cap than kMaxNamedMissingSprites
  // (tests; the cap never exceeds that constant).
  static std::size_t named_count();
  static void set_named_limit(std::size_t limit);

  const std::string& archive() const { return archive_; }
  std::int64_t index() const { return index_; }

  // Counts the draw; the first draw of each sprite logs
  // "[NullSprite::draw] sprite missing: <archive> #<index>".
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

 private:
  std::string archive_;
  std::int64_t index_ = -1;
  std::atomic<bool> reported_{false};
};

}  // namespace qm::shared::sprite
