// The lightning strike: a fissure at the struck point, a branched bolt from
// above the screen down to it for a little over a second, and a spray of
// sparks. The bolt is built once the world effect pass can project the
// point; CGame::draw_lightning draws it after the lighting. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::shared::effects {

struct BoltSegment {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;  // relative to the screen point
  float width = 0.0f;
};

struct SparkVelocity {
  float vx = 0.0f;  // pixels a second
  float vy = 0.0f;
};

inline constexpr int kLightningSparks = 26;
inline constexpr std::uint32_t kLightningMs = 1200;

struct LightningState {
  bool active = false;
  bool built = false;
  std::uint32_t start = 0;  // get_time_ms
  float strike_x = 0.0f;    // world pixels
  float strike_y = 0.0f;
  float screen_x = 0.0f;  // refreshed while the point projects
  float screen_y = 0.0f;
  std::vector<BoltSegment> bolt;
  std::vector<SparkVelocity> sparks;
};

LightningState& lightning_state();
// Inactive, no bolt, no sparks.
void reset_lightning();

// A new strike replaces a running one. Unusable positions start nothing.
void start_lightning_strike(float x, float y);
// A bolt from (x0, y0) to (x1, y1) of 32 jagged segments, with branches
// while `depth` lasts, appended to `out`.
void build_lightning_bolt(float x0, float y0, float x1, float y1, float displacement,
                          std::int32_t depth, std::vector<BoltSegment>& out, float width);
// The bolt's flicker at `elapsed` ms: flash, dim, flash, fade out by 500.
float lightning_brightness(std::uint32_t elapsed);

}  // namespace qm::shared::effects
