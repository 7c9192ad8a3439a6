// The weather's per-frame step: the rain loop, the storm cloud schedule, the
// falling drops with their splashes, the flash's end and the snow flakes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "client/base/rand_source.h"
#include "client/effects/lighting/ground_casting.h"
#include "client/effects/weather/weather_fx.h"
#include "client/map3d/world_turn_view.h"
#include "client/render/screen_layout.h"
#include "client/world/map/map_data.h"

namespace {

using qm::shared::rand_fraction;
using qm::shared::rand_value;

constexpr std::uint32_t kFirstCloudMs = 8000;
constexpr std::uint32_t kCloudPassMs = 4500;
// With the spread, the next cloud comes 18 to 32 s after a pass ends.
constexpr std::uint32_t kCloudGapMs = 18000;
constexpr int kCloudGapSpread = 14001;
// A frame of 200 ms moves the rain by 50 ms only, so a stall does not throw every drop to the
// ground at once.
constexpr std::uint32_t kRainStepCapMs = 50;
constexpr std::uint32_t kSnowStepMs = 30;
constexpr float kSplashLifeMs = 320.0f;
constexpr std::uint32_t kFlashMs = 650;
constexpr float kFallSpeed = 900.0f;
constexpr float kRainDirX = -0.104528f;
constexpr float kRainDirY = 0.994522f;
// Pixels left per pixel fallen.
constexpr float kRainSlant = 0.105104f;
constexpr int kTile = 32;
constexpr int kWindowToSnowX = 19;
constexpr int kWindowToSnowY = 17;
// The length of a whole fall: a flake sinks (80 - age) / 10 pixels a step, so ages 0 to 79 add up
// to 8 + 10 * (7 + 6 + 5 + 4 + 3 + 2 + 1) = 288.
constexpr int kSnowFallHeight = 288;
constexpr int kFlakeLife = 80;
// The far limit for screen corners that miss the ground; the area clamp
// below is tighter, so it only keeps the cast finite.
constexpr float kCornerReach = 1.0e5f;
constexpr float kAreaReach = 1600.0f;

// The drops and flakes spread over the ground the 3D view shows.
bool in_3d_view() { return world_turn_view_in_use(); }

}  // namespace

// Rain is stepped before snow, and for every kind, because update_rain sets the area over which
// update_snow scatters flakes in the 3D view. Without a map or a view nothing advances, the stored
// time included.
void WeatherFx::update(std::uint32_t now) {
  if (map_ == nullptr || view_ == nullptr) return;

  WeatherAudio& sound = audio();
  if (is_rain_kind(kind_) && sound.sounds_on() && sound.ambient_on()) {
    // Both settings came back on: the loop started while ambient sounds were
    // off may have been silenced, so it starts again, once.
    if (!rain_loop_) {
      sound.stop(kRainSoundId);
      sound.play_loop(kRainSoundId);
    }
    rain_loop_ = true;
  } else {
    rain_loop_ = false;
  }

  // trigger_flash() stamps a flash with this time.
  now_ = now;

  // Both times zero means nothing is scheduled, a next time alone means waiting, and a start time
  // means a pass is running. Rain first seen at 10000 brings a cloud at 18000; just past 22500 it
  // ends and the next is drawn.
  if (is_rain_kind(kind_)) {
    if (cloud_next_ == 0) {
      cloud_next_ = now + kFirstCloudMs;
    } else if (cloud_start_ != 0) {
      if (now - cloud_start_ > kCloudPassMs) {
        cloud_start_ = 0;
        cloud_next_ = now + kCloudGapMs + static_cast<std::uint32_t>(rand_value() % kCloudGapSpread);
      }
    } else if (now >= cloud_next_) {
      cloud_start_ = now;
    }
  } else {
    // Any other kind drops the schedule, so the next rain waits the full 8 s again. A change
    // between rain kinds keeps it.
    cloud_start_ = 0;
    cloud_next_ = 0;
  }

  update_rain(now);
  update_snow(now);
}

// Moves a fixed pool of drops by the time since the last call, turns landings into splashes and
// ages those. It needs only the view, not the map.
void WeatherFx::update_rain(std::uint32_t now) {
  const std::uint32_t last = rain_last_update_;
  rain_last_update_ = now;
  // The first call, or a clock that went back, only records the time.
  if (last == 0 || now < last) return;
  const float dt = static_cast<float>(std::min(now - last, kRainStepCapMs)) / 1000.0f;

  if (view_ == nullptr) return;
  // 2100 slots are the heaviest kind's 700 drops at the largest density of 3.
  if (drops_.size() != static_cast<std::size_t>(kWeatherDrops)) drops_.resize(kWeatherDrops);
  if (splashes_.capacity() < static_cast<std::size_t>(kWeatherSplashes)) splashes_.reserve(kWeatherSplashes);

  const auto& layout = qm::shared::render::get_screen_layout();
  const float width = static_cast<float>(layout.logical_width);
  const float height = static_cast<float>(layout.logical_height);
  // The area is relative to the view origin; spawn_drop adds the origin. These are the flat view's
  // bounds, which stay in force when the 3D box below is unusable.
  area_x_min_ = -40.0f;
  area_x_max_ = width + 40.0f;
  area_y_min_ = -10.0f;
  area_y_max_ = height + 10.0f;
  density_ = 1.0f;
  if (in_3d_view()) {
    // The screen's corners cast on the ground form a slanted shape, so the box around all of them
    // is taken.
    const auto corners = project_view3d(world_turn_view(), 0.0f, 0.0f, width, height, kCornerReach);
    float x_lo = corners[0].x, x_hi = corners[0].x, y_lo = corners[0].y, y_hi = corners[0].y;
    for (const GroundPoint& c : corners) {
      x_lo = std::min(x_lo, c.x);
      x_hi = std::max(x_hi, c.x);
      y_lo = std::min(y_lo, c.y);
      y_hi = std::max(y_hi, c.y);
    }
    const float x_min = std::max(x_lo - 40.0f, -kAreaReach);
    const float x_max = std::min(x_hi + 40.0f, width + kAreaReach);
    const float y_min = std::max(y_lo - 10.0f, -kAreaReach);
    const float y_max = std::min(y_hi + 10.0f, height + kAreaReach);
    if (x_max - x_min >= 1.0f && y_max - y_min >= 1.0f) {
      area_x_min_ = x_min;
      area_x_max_ = x_max;
      area_y_min_ = y_min;
      area_y_max_ = y_max;
      // Keeps the rain about as thick over a larger area: twice the flat area gives 2, so a target
      // of 350 becomes 700 drops.
      density_ = std::clamp((x_max - x_min) * (y_max - y_min) / ((width + 80.0f) * (height + 20.0f)),
                            1.0f, 3.0f);
    }
  }

  const int n = std::min(static_cast<int>(std::lround(static_cast<float>(drop_target_) * density_)),
                         kWeatherDrops);
  // A direction times seconds; the drop's own speed is multiplied in below.
  const float speed_dx = kRainDirX * dt;
  const float speed_dy = kRainDirY * dt;
  // All slots are visited, not just the first n, so that drops above a lowered target still fall
  // and land before they go inactive.
  for (int i = 0; i < kWeatherDrops; ++i) {
    RainDrop& drop = drops_[static_cast<std::size_t>(i)];
    if (!drop.active) {
      if (i < n) spawn_drop(drop);
      continue;
    }
    // From 495 pixels a second at depth 0 to 900 at depth 1.
    const float v = (drop.depth * 0.45f + 0.55f) * kFallSpeed;
    drop.x += v * speed_dx;
    drop.y += v * speed_dy;
    if (drop.y < drop.landing_y) continue;
    // About 60 of 100 landings splash, and none while the list is full. The splash sits at
    // landing_y, as the drop may have stepped past it.
    if (rand_value() % 100 < 60 && splashes_.size() < static_cast<std::size_t>(kWeatherSplashes)) {
      RainSplash splash;
      splash.x = drop.x;
      splash.y = drop.landing_y;
      splash.depth = drop.depth;
      splash.age = 0.0f;
      for (std::size_t j = 0; j < splash.vx.size(); ++j) {
        // Droplets leave sideways at -40 to 40 and upwards at -95 to -55, y pointing down.
        splash.vx[j] = rand_fraction() * 80.0f - 40.0f;
        splash.vy[j] = rand_fraction() * 40.0f - 95.0f;
      }
      splashes_.push_back(splash);
    }
    if (i < n) {
      // A landed drop starts again from the top of its fall.
      const bool fresh = fresh_spawn_;
      // spawn_drop shortens the fall while this flag is set. It is put back afterwards because
      // empty slots later in this same pass must still start in mid-fall.
      fresh_spawn_ = false;
      spawn_drop(drop);
      fresh_spawn_ = fresh;
    } else {
      drop.active = false;
    }
  }
  fresh_spawn_ = false;

  const float age_step = dt * 1000.0f;
  for (RainSplash& s : splashes_) s.age += age_step;
  // Runs after the ageing, so a splash that reaches 320 ms is gone before the frame is drawn.
  splashes_.erase(std::remove_if(splashes_.begin(), splashes_.end(),
                                 [](const RainSplash& s) { return s.age >= kSplashLifeMs; }),
                  splashes_.end());

  if (flash_start_ != 0 && now - flash_start_ > kFlashMs) flash_start_ = 0;
}

// Chooses the landing point first and goes back up the slant from there, so landings spread evenly
// over the area. A fall of 400 pixels starts about 42 pixels to the right of base_x.
void WeatherFx::spawn_drop(RainDrop& drop) {
  if (view_ == nullptr) return;
  drop.depth = rand_fraction();
  drop.landing_y = area_y_min_ + rand_fraction() * (area_y_max_ - area_y_min_) + static_cast<float>(view_[1]);
  const float base_x = area_x_min_ + rand_fraction() * (area_x_max_ - area_x_min_) + static_cast<float>(view_[0]);
  float h = drop.depth * 340.0f + 260.0f;
  // On a fresh start the heights are cut at random, so the air is filled at once instead of the
  // rain arriving as one front.
  if (fresh_spawn_) h *= rand_fraction();
  drop.y = drop.landing_y - h;
  // Slanted so that the fall ends at base_x.
  drop.x = base_x + h * kRainSlant;
  drop.active = true;
}

// Takes at most one step per call, however late the call comes, and at least 30 ms apart.
void WeatherFx::update_snow(std::uint32_t now) {
  if (now - snow_last_step_ < kSnowStepMs) return;
  snow_last_step_ = now;
  const int count = weather_flake_count(kind_);
  if (count == 0 || view_ == nullptr) return;

  const bool view3d = in_3d_view();
  const int view_x = view_[0];
  const int view_y = view_[1];
  const auto& layout = qm::shared::render::get_screen_layout();
  const int height = layout.logical_height;
  for (int i = 0; i < count; ++i) {
    SnowFlake& f = flakes_[static_cast<std::size_t>(i)];
    f.age = static_cast<std::int8_t>(f.age + 1);
    if (f.age < 0) continue;
    if (f.age < kFlakeLife) {
      // The fall slows with age, from 8 pixels a step at age 0 to none from age 71 on.
      f.y = static_cast<std::int16_t>(f.y + std::max(0, (kFlakeLife - f.age) / 10));
      if (!view3d && f.y > view_y + height - 54) {
        f.y = static_cast<std::int16_t>(view_y + height - 10);
        // A settled flake ages ten times slower.
        if (rand_value() % 10 < 9) f.age = static_cast<std::int8_t>(f.age - 1);
        if (f.landed_x == 0) f.landed_x = static_cast<std::int16_t>(f.x - view_x);
      } else {
        // Drifts by -1, 0 or 1 pixel.
        f.x = static_cast<std::int16_t>(f.x + 1 - rand_value() % 3);
      }
      continue;
    }
    // Ended flakes are parked at age 80 while the weather is off, which also keeps the 8-bit age
    // from growing on.
    if (!active_) {
      f.x = 0;
      f.y = 0;
      f.landed_x = 0;
      f.age = kFlakeLife;
      continue;
    }
    if (view3d) {
      f.x = static_cast<std::int16_t>(area_x_min_ + rand_fraction() * (area_x_max_ - area_x_min_) +
                                      static_cast<float>(view_x));
      f.target_y = static_cast<std::int16_t>(area_y_min_ + rand_fraction() * (area_y_max_ - area_y_min_) +
                                             static_cast<float>(view_y));
      // Starts one whole fall above the target, so the flake ends near it.
      f.y = static_cast<std::int16_t>(f.target_y - kSnowFallHeight);
    } else {
      // Flakes restart around the player's tile less (21, 23); the object
      // window's corner lies (19, 17) tiles beyond that.
      const int pivot_x = map_ != nullptr ? map_->pivot_x + kWindowToSnowX : 0;
      const int pivot_y = map_ != nullptr ? map_->pivot_y + kWindowToSnowY : 0;
      f.x = static_cast<std::int16_t>(pivot_x * kTile + 100 + rand_value() % 940);
      // The spread below the pivot is the screen's width, not its height:
      // kept as the flakes have always fallen.
      f.y = static_cast<std::int16_t>(pivot_y * kTile + rand_value() % layout.logical_width);
      f.target_y = static_cast<std::int16_t>(f.y + kSnowFallHeight);
    }
    // A wait of up to 9 steps keeps flakes that ended together from falling together again.
    f.age = static_cast<std::int8_t>(-(rand_value() % 10));
    f.landed_x = 0;
  }
}
