/*
 * Draws one frame of weather in layers: rain, then snow for the snow kinds, then the sandstorm,
 * then clouds and the flash on top. Rain and snow each have a flat and a 3D path, chosen anew on
 * each draw. Both rain paths clear and refill one shared line buffer, which goes to the renderer
 * in a single call. The helpers in the namespace turn ages and elapsed times into shapes and
 * strengths and are shared with the 3D drawing.
 */
#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/base/rand_source.h"
#include "client/core/sprite_tables.h"
#include "client/effects/engine/effect_draw_params.h"
#include "client/effects/weather/cloud_band.h"
#include "client/effects/weather/sandstorm_overlay.h"
#include "client/effects/weather/weather_draw_lines.h"
#include "client/effects/weather/weather_fx.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/view_projection.h"
#include "client/ui/hud/guide_map_layers.h"

namespace weather_draw {

using qm::shared::render::ColoredSegment;
using qm::shared::render::RgbaColor;

// Kept between frames so its capacity is reused. It still holds the previous frame's lines, so a
// user must clear it first.
std::vector<ColoredSegment>& rain_lines() {
  static std::vector<ColoredSegment> lines;
  return lines;
}

int round_px(float v) { return static_cast<int>(std::lround(v)); }

// Adds a flattened ring of 14 segments and the flying droplets. Points are worked out around (sx,
// sy) and then passed through the map, so one shape serves both views.
void append_splash(std::vector<ColoredSegment>& lines, const RainSplash& splash, float sx, float sy,
                   const qm::shared::render::ViewProjection& map) {
  // Life runs over an age of 320. At 160, m is 0.5 and the ring's alpha is 52; a splash of depth 1
  // then has radius 5.2, on its way from 1 to 7. The square root makes the ring spread fast at
  // first and slow down later.
  const float m = splash.age / 320.0f;
  const float a1 = std::clamp(104.5f * (1.0f - m), 0.0f, 255.0f);
  RgbaColor ring = kRainColour;
  ring.a = static_cast<std::uint8_t>(a1);
  const float r = std::sqrt(std::max(m, 0.0f)) * ((splash.depth * 0.4f + 0.6f) * 7.0f - 1.0f) + 1.0f;
  const auto& table = weather_ring_table();
  auto point = [&](int i, int& x, int& y) {
    // The table holds 15 x factors followed by 15 y factors, hence the offset of 15 below. The
    // 0.42 squashes the circle into an ellipse.
    const float px = sx + r * table[static_cast<std::size_t>(i)];
    const float py = sy + 0.42f * r * table[static_cast<std::size_t>(15 + i)];
    x = round_px(map.map_x(px, py));
    y = round_px(map.map_y(px, py));
  };
  int x0 = 0;
  int y0 = 0;
  point(0, x0, y0);
  for (int i = 1; i < 15; ++i) {
    int x1 = 0;
    int y1 = 0;
    point(i, x1, y1);
    lines.push_back({x0, y0, x1, y1, ring});
    x0 = x1;
    y0 = y1;
  }
  RgbaColor drop = kRainColour;
  drop.a = static_cast<std::uint8_t>(std::min(1.2f * a1, 255.0f));
  const float s = splash.age / 1000.0f;
  for (std::size_t j = 0; j < splash.vx.size(); ++j) {
    const float x = sx + s * splash.vx[j];
    // A thrown path with y pointing down: a vy of -42 brings the droplet back to the splash height
    // at s = 0.2. Once more than a pixel below that height it is no longer drawn.
    const float y = sy + s * splash.vy[j] + 210.0f * s * s;
    if (y > sy + 1.0f) continue;
    const int px = round_px(map.map_x(x, y));
    const int py = round_px(map.map_y(x, y));
    lines.push_back({px, py, px + 1, py, drop});
  }
}

// Two peaks of 0.15, at 70 and 190, with a dip to 0.045 at 130 between them, then a fade to 0 at
// 650. In alpha that is 38, 11, 38 and 0.
int flash_alpha(std::uint32_t t) {
  const float ms = static_cast<float>(t);
  float envelope = 0.0f;
  if (t < 70) envelope = 0.15f * ms / 70.0f;
  else if (t < 130) envelope = 0.15f * (1.0f - (ms - 70.0f) * 0.7f / 60.0f);
  else if (t < 190) envelope = 0.15f * ((ms - 130.0f) * 0.7f / 60.0f + 0.3f);
  else if (t < 650) envelope = 0.15f * (1.0f - (ms - 190.0f) / 460.0f);
  return static_cast<int>(std::clamp(envelope * 255.0f, 0.0f, 255.0f));
}

float cloud_strength(std::uint32_t d) {
  // Tested first because 4500 - d is unsigned and would wrap for a later d. The strength climbs
  // over 2200, holds for 100 and falls over 2200, so 1100 and 3400 both give 0.5.
  if (d > 4500) return 0.0f;
  if (d < 2200) return static_cast<float>(d) / 2200.0f;
  if (d <= 2300) return 1.0f;
  return static_cast<float>(4500 - d) / 2200.0f;
}

}  // namespace weather_draw

namespace {

bool in_3d_view() { return qm::shared::render::hd_sprites_enabled(); }

}  // namespace

void WeatherFx::draw() {
  // The drawing below dereferences both pointers, so without either of them no layer is drawn, not
  // even the sandstorm.
  if (effect_sprites_ == nullptr || view_ == nullptr) return;
  if (in_3d_view()) draw_rain_3d();
  else draw_rain();
  if (is_snow_kind(kind_)) {
    if (in_3d_view()) draw_snow_3d();
    else draw_snow();
  }
  if (renderer_ != nullptr) {
    // Called for other weather kinds too, with false, so that the storm's intensity can step back
    // down after the kind changes.
    draw_sandstorm_overlay(renderer_, kind_ == 7, day_phase_ == 2, view_[0], view_[1],
                           static_cast<std::uint32_t>(qm::shared::get_time_ms()));
  }
  draw_clouds_and_flash();
}

void WeatherFx::draw_rain() {
  using namespace weather_draw;
  std::vector<qm::shared::render::ColoredSegment>& lines = rain_lines();
  lines.clear();
  const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
  const int w = layout.logical_width;
  const int h = layout.logical_height;
  const float vx = static_cast<float>(view_[0]);
  const float vy = static_cast<float>(view_[1]);
  for (const RainDrop& d : drops_) {
    if (!d.active) continue;
    const int hx = round_px(d.x - vx);
    const int hy = round_px(d.y - vy);
    // Only the head is tested; the margin keeps streaks that straddle the screen edge.
    if (hx < -kDropMargin || hx > w + kDropMargin || hy < -kDropMargin || hy > h + kDropMargin) continue;
    const float streak = d.depth + 9.0f;
    const int tx = round_px(d.x - streak * kFallX - vx);
    const int ty = round_px(d.y - streak * kFallY - vy);
    lines.push_back({tx, ty, hx, hy, kRainColour});
    // Near drops get a second line one pixel to the right, which makes them look thicker.
    if (d.depth > 0.75f) lines.push_back({tx + 1, ty, hx + 1, hy, kRainColour});
  }
  const qm::shared::render::ViewProjection flat;
  for (const RainSplash& s : splashes_) {
    const float sx = s.x - vx;
    const float sy = s.y - vy;
    if (sx < -kSplashMargin || sx > static_cast<float>(w + kSplashMargin) || sy < -kSplashMargin ||
        sy > static_cast<float>(h + kSplashMargin)) {
      continue;
    }
    append_splash(lines, s, sx, sy, flat);
  }
  if (renderer_ != nullptr && !lines.empty()) {
    renderer_->draw_lines(lines.data(), static_cast<std::int32_t>(lines.size()), false);
  }
}

void WeatherFx::draw_snow() {
  const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
  const int h = layout.logical_height;
  qm::shared::sprite::ISprite& sprite =
      qm::hud::sprite_or_null(*effect_sprites_, static_cast<std::uint64_t>(kSnowSpriteKey));
  const qm::shared::sprite::SpriteDrawParams params = qm::effects::params_additive(1.0f);
  SnowPileRing& piles = snow_pile_ring();
  const int count = weather_flake_count(kind_);
  for (int i = 0; i < count; ++i) {
    const SnowFlake& f = flakes_[static_cast<std::size_t>(i)];
    if (f.age < 0 || f.age > 79) continue;
    const int sx = f.x - view_[0];
    const int sy = f.y - view_[1];
    // Ages 0..79 fall into four groups of 20, starting at frames 39, 42, 45 and 48. The twinkle
    // then picks one of three frames in the group, so age 45 draws from 45..47.
    const int frame = 39 + (f.age / 20) * 3;
    // Near the bottom edge the flake is drawn at its landing x on a fixed row instead of following
    // its own position.
    if (sy >= h - 20) {
      sprite.draw(f.landed_x, h - 54, frame, &params);
      continue;
    }
    const int twinkle = frame + qm::shared::rand_value() % 3;
    sprite.draw(sx, sy, twinkle, &params);
    // The exact match records a pile only when a flake is drawn on this very row. Positions are
    // stored in screen pixels, so piles do not move with the view.
    if (festive && sy == h - 55) {
      if (pile_index_ < 0 || pile_index_ >= kSnowPileSlots) pile_index_ = 0;
      const auto slot = static_cast<std::size_t>(pile_index_);
      piles.x[slot] = sx;
      piles.y[slot] = sy + qm::shared::rand_value() % 5;
      piles.frame[slot] = twinkle;
      // Once the ring is full, the next pile replaces the oldest.
      pile_index_ = (pile_index_ + 1) % kSnowPileSlots;
    }
  }
  if (!festive) return;
  for (std::size_t i = 0; i < piles.x.size(); ++i) {
    if (piles.y[i] > 10) sprite.draw(piles.x[i], piles.y[i], piles.frame[i], &params);
  }
}

void WeatherFx::draw_clouds_and_flash() {
  if (cloud_start_ != 0) {
    // A start of 0 means no clouds. The unsigned difference stays right even if the clock wraps
    // between start and now.
    const std::uint32_t d = now_ - cloud_start_;
    const float s = weather_draw::cloud_strength(d);
    if (d <= 4500 && s > 0.0f) draw_cloud_band(renderer_, s, d, day_phase_ == 2);
  }
  if (flash_start_ == 0 || renderer_ == nullptr) return;
  qm::shared::render::RgbaColor colour = weather_draw::kFlashColour;
  const int alpha = weather_draw::flash_alpha(now_ - flash_start_);
  // Skips a full-screen fill that would change nothing, such as in the flash's first moment or
  // after it has faded.
  if (alpha == 0) return;
  colour.a = static_cast<std::uint8_t>(alpha);
  const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
  renderer_->fill_rect(0, 0, layout.logical_width, layout.logical_height, &colour);
}
