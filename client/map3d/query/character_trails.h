// Where the characters drawn this frame stand, kept per object for the
// grass, which bends along each one's trail.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

namespace map3d {

// A character's recent path: a ring of positions (map pixels) and times.
struct push_trail {
  struct point_t {
    float x = 0.0f;
    float y = 0.0f;
    float t = 0.0f;
  };
  std::array<point_t, 14> points{};
  std::int32_t next = 0;
  float smooth_x = 0.0f;
  float smooth_y = 0.0f;
  float last_x = 0.0f;
  float last_y = 0.0f;
  float last_time = 0.0f;
  bool started = false;

  // Feeds a position (map pixels) at `time` seconds on a map of `scale`
  // metres per pixel; returns how far the smoothed position has moved from
  // the point stored last. A jump or a break in time starts afresh, so a
  // teleport leaves no long streak.
  float update(float x, float y, float time, float scale);
};

// A stored point whose time is this (or anything below -1e8) is empty.
inline constexpr float kNoTrailTime = -1.0e9f;

struct character_trail {
  push_trail trail;
  float x = 0.0f;  // map pixels
  float y = 0.0f;
  bool updated = false;
};

// Keyed by the object id's low 16 bits, as the grass pass keys its trails.
std::unordered_map<std::uint16_t, character_trail>& character_trails();

}  // namespace map3d
