// A game on an open map with a player and a settable clock for the puddle
// layer, and the puddle rules worked out here on their own, so the layer's
// answers can be checked against them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/lighting/mix32.h"
#include "client/effects/weather/puddle_layer.h"
#include "client/effects/weather/weather_fx.h"
#include "client/map3d/map3d_view.h"
#include "client/map3d/world_turn_view.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"

namespace qm::test {

// What a tile's hash says about its puddle, before the ground is consulted.
struct ExpectedPuddle {
  float x = 0.0f;
  float y = 0.0f;
  float radius = 0.0f;
  float threshold = 0.0f;
  float a2 = 0.0f;
  float a3 = 0.0f;
  float a5 = 0.0f;
  float phi = 0.0f;
  float phase = 0.0f;
  int mask_size = 0;
};

inline std::uint32_t fnv1a64_low(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return static_cast<std::uint32_t>(h);
}

inline float hash_fraction(std::uint32_t v) {
  return static_cast<float>(mix32(v) & 0xFFFFFFu) / 16777216.0f;
}

// False when the tile holds no puddle whatever its ground.
inline bool expected_puddle(const std::string& map, int x, int y, ExpectedPuddle& out) {
  const std::uint32_t g = 2654435769u;
  const auto key = static_cast<std::uint32_t>(1000 * x + y);
  const std::uint32_t h1 = mix32(fnv1a64_low(map) ^ key);
  if (!(hash_fraction(h1) < 0.009569378f)) return false;
  auto r = [h1, g](std::uint32_t n) { return hash_fraction(h1 + n * g); };
  out.radius = (0.6f + 0.8f * r(1)) * 14.4f * (1.0f + (2.0f * r(2) - 1.0f) * 0.6f);
  out.threshold = 0.65f * r(3);
  out.a2 = 0.18f + 0.18f * r(4);
  out.a3 = 0.08f + 0.12f * r(5);
  out.a5 = 0.04f + 0.06f * r(6);
  out.phi = 3.14159f * r(7);
  out.phase = 6.28318f * r(8);
  out.x = 32.0f * static_cast<float>(x) + 16.0f * (r(10) - 0.5f);
  out.y = 32.0f * static_cast<float>(y) + 16.0f * (r(11) - 0.5f);
  out.mask_size = std::clamp(static_cast<int>(std::lround(3.8f * out.radius / 3.0f)), 8, 32);
  return true;
}

// Every puddle of the 53 x 41 window around (cx, cy) on open ground of the
// given size, by key.
inline std::map<std::uint32_t, ExpectedPuddle> expected_window(const std::string& map, int cx,
                                                               int cy, int width, int height) {
  std::map<std::uint32_t, ExpectedPuddle> out;
  for (int y = std::max(cy - 20, 1); y <= std::min(cy + 20, std::min(height, 752) - 2); ++y) {
    for (int x = std::max(cx - 26, 1); x <= std::min(cx + 26, std::min(width, 752) - 2); ++x) {
      ExpectedPuddle p;
      if (expected_puddle(map, x, y, p)) out[static_cast<std::uint32_t>(1000 * x + y)] = p;
    }
  }
  return out;
}

// A round puddle (no lobes) with its mask.
inline PuddlePatch round_patch(std::uint32_t key, float x, float y, float radius, float threshold) {
  PuddlePatch p;
  p.key = key;
  p.x = x;
  p.y = y;
  p.radius = radius;
  p.threshold = threshold;
  build_puddle_mask(p);
  return p;
}

class PuddleTest : public ::testing::Test {
 protected:
  static constexpr const char* kMap = "vuzariv";

  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([this] { return now; });
    WeatherFx::instance().set_weather(false, 0);
    game.map_key = kMap;
    game.map_data = std::make_unique<CMapData>(&game);
    set_map_size(200, 200);
    player.x = 100;
    player.y = 100;
    game.player = &player;
  }
  void TearDown() override {
    game.player = nullptr;
    WeatherFx::instance().set_weather(false, 0);
    qm::shared::set_time_ms_source({});
    qm::shared::reset_process_statics();
  }

  void set_map_size(int width, int height) {
    game.map_data->map_size_x = static_cast<std::int16_t>(width);
    game.map_data->map_size_y = static_cast<std::int16_t>(height);
  }
  void rain(int kind) { WeatherFx::instance().set_weather(kind != 0, kind); }
  // Frames of `step` ms through the layer's update for `ms` ms.
  void run_for(std::int64_t ms, std::int64_t step = 50) {
    for (std::int64_t t = 0; t < ms; t += step) {
      now += step;
      update_puddle_layer(game, static_cast<std::uint32_t>(now));
    }
  }
  // The view centred on the player's tile.
  void centre_camera() {
    game.camera.x = 32 * player.x - 400;
    game.camera.y = 32 * player.y - 300;
  }
  PuddleLayer& layer() { return puddle_layer(); }

  SettingsHome home;
  TestGame game;
  CPlayer player;
  std::int64_t now = 10000;
};

}  // namespace qm::test
