// The falling weather in the 3D map view: each particle is placed through the
// view's local mapping at its ground point, then drawn flat with the view's
// own projection held off so nothing is projected twice.
#include <algorithm>
#include <cmath>

#include "client/assets/sprite.h"
#include "client/base/rand_source.h"
#include "client/core/sprite_tables.h"
#include "client/effects/engine/effect_draw_params.h"
#include "client/effects/weather/weather_draw_lines.h"
#include "client/effects/weather/weather_fx.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/view_projection.h"
#include "client/ui/hud/guide_map_layers.h"

namespace {

namespace render = qm::shared::render;

// Sideways shift of a raindrop for each pixel of height above its landing point.
constexpr float kDriftPerPixel = 0.105104f;

// The projection settings this drawing changes, given back on scope exit.
class SavedViewOptions {
 public:
  // Copies the whole option set, because mapping_at overwrites several fields of the shared state.
  SavedViewOptions() : saved_(render::view_projection_state().options) {}
  ~SavedViewOptions() { render::restore_view_options(saved_); }
  // A copy would write the saved options back a second time, possibly over newer settings.
  SavedViewOptions(const SavedViewOptions&) = delete;
  SavedViewOptions& operator=(const SavedViewOptions&) = delete;

 private:
  render::ViewOptions saved_;
};

// The mapping at (x, y), upright or lying on the ground; false when the view
// cannot place the point.
bool mapping_at(float x, float y, bool ground, render::ViewProjection& out) {
  // This refers to the shared state, so the changes outlast the call and the caller must hold a
  // SavedViewOptions. The fields are set before each query, so locks, ramps or offsets left by
  // other drawing cannot shift the point.
  render::ViewOptions& o = render::view_projection_state().options;
  o.ground_aligned = ground;
  o.anchor_locked = false;
  o.anchor_lock_request = false;
  o.height_ramp = false;
  o.scale_override = false;
  o.point_offset_x = 0.0f;
  o.point_offset_y = 0.0f;
  return render::project_world_point(x, y, out) && out.valid;
}

// A point exactly on the margin still counts as inside.
bool outside(float x, float y, int margin, const render::ScreenLayout& layout) {
  const auto m = static_cast<float>(margin);
  return x < -m || y < -m || x > static_cast<float>(layout.logical_width) + m ||
         y > static_cast<float>(layout.logical_height) + m;
}

}  // namespace

void WeatherFx::draw_rain_3d() {
  using namespace weather_draw;
  std::vector<render::ColoredSegment>& lines = rain_lines();
  lines.clear();
  const render::ScreenLayout& layout = render::get_screen_layout();
  const float vx = static_cast<float>(view_[0]);
  const float vy = static_cast<float>(view_[1]);
  {
    // The inner scope gives the options back before the lines are submitted.
    SavedViewOptions saved;
    for (const RainDrop& d : drops_) {
      if (!d.active) continue;
      const float x = d.x - vx;
      const float y = d.y - vy;
      const float landing_y = d.landing_y - vy;
      // Finds where the slanted path meets the ground: a drop at x = 300 that is 100 pixels above
      // its landing row has its base at about 289.5.
      const float base_x = x - (landing_y - y) * kDriftPerPixel;
      render::ViewProjection map;
      // The mapping is taken at the ground point and then applied to the head and tail in the air,
      // so the whole streak shares the scale and position of the spot it will hit.
      if (!mapping_at(base_x, landing_y, false, map)) continue;
      const float head_x = map.map_x(x, y);
      const float head_y = map.map_y(x, y);
      if (outside(head_x, head_y, kDropMargin, layout)) continue;
      const float streak = d.depth + 9.0f;
      const float tail_wx = x - streak * kFallX;
      const float tail_wy = y - streak * kFallY;
      const int hx = round_px(head_x);
      const int hy = round_px(head_y);
      const int tx = round_px(map.map_x(tail_wx, tail_wy));
      const int ty = round_px(map.map_y(tail_wx, tail_wy));
      lines.push_back({tx, ty, hx, hy, kRainColour});
      // The second line also needs a large enough map.a, the value the snow uses as its sprite
      // scale, so distant drops stay thin.
      if (d.depth > 0.75f && map.a > 0.8f) lines.push_back({tx + 1, ty, hx + 1, hy, kRainColour});
    }
    for (const RainSplash& s : splashes_) {
      const float sx = s.x - vx;
      const float sy = s.y - vy;
      render::ViewProjection map;
      // Mapped as lying on the ground, unlike the drops, so the ring follows the ground's slant.
      if (!mapping_at(sx, sy, true, map)) continue;
      if (outside(map.map_x(sx, sy), map.map_y(sx, sy), kSplashMargin, layout)) continue;
      append_splash(lines, s, sx, sy, map);
    }
  }
  if (renderer_ == nullptr || lines.empty()) return;
  // The stored points are already screen positions. The suspension lasts until the function
  // returns and so covers the draw call.
  render::ProjectionSuspension flat;
  renderer_->draw_lines(lines.data(), static_cast<std::int32_t>(lines.size()), false);
}

void WeatherFx::draw_snow_3d() {
  const render::ScreenLayout& layout = render::get_screen_layout();
  qm::shared::sprite::ISprite& sprite =
      qm::hud::sprite_or_null(*effect_sprites_, static_cast<std::uint64_t>(kSnowSpriteKey));
  qm::shared::sprite::SpriteDrawParams params = qm::effects::params_additive(1.0f);
  const float vx = static_cast<float>(view_[0]);
  const float vy = static_cast<float>(view_[1]);
  SavedViewOptions saved;
  const int count = weather_flake_count(kind_);
  for (int i = 0; i < count; ++i) {
    const SnowFlake& f = flakes_[static_cast<std::size_t>(i)];
    if (f.age < 0 || f.age > 79) continue;
    const float x = static_cast<float>(f.x) - vx;
    const float y = static_cast<float>(f.y) - vy;
    render::ViewProjection map;
    // Anchored at the flake's target row rather than its current height, so its scale does not
    // change merely because it falls.
    if (!mapping_at(x, static_cast<float>(f.target_y) - vy, false, map)) continue;
    const float px = map.map_x(x, y);
    const float py = map.map_y(x, y);
    if (outside(px, py, weather_draw::kFlakeMargin, layout)) continue;
    // Limits the sprite size at both ends: a map.a of 0.2 is drawn at 0.35 and one of 2 at 1.6.
    params.scale = std::clamp(map.a, 0.35f, 1.6f);
    const int frame = 39 + (f.age / 20) * 3 + qm::shared::rand_value() % 3;
    // Made inside the loop so that it ends with this flake; the next mapping_at call needs the
    // projection active again.
    render::ProjectionSuspension flat;
    sprite.draw(weather_draw::round_px(px), weather_draw::round_px(py), frame, &params);
  }
}
