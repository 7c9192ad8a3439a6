// What the grass pass decides without GL: the uniform values of a map's
// grass settings, which trails push this frame (the player's and the
// nearest characters'), which of them reach each chunk, the merged index
// ranges of one multi-draw, and the program's push on one blade.
#pragma once

#include <SFML/System/Vector3.hpp>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "client/map3d/query/character_trails.h"

namespace map3d {

struct grass_chunk_t;

inline constexpr int kTrailPoints = 16;  // the current position, 14 stored, the terminator
inline constexpr int kMaxStagedTrails = 8;

// The grass program's scalar uniforms for a map's ten grass settings (file
// order) at `pxm` metres per pixel; lengths come out in map pixels.
struct grass_params {
  float wind = 0.0f;
  float wind_speed = 0.0f;
  float push_radius = 0.0f;
  float push = 0.0f;
  float recovery = 0.0f;
  float ao = 0.0f;
  float saturation = 0.0f;
  float brightness = 0.0f;
  float recovery_s = 0.0f;  // as the map gives it, for the trail table
};
grass_params grass_params_of(const std::array<float, 10>& settings, float pxm);

// A trail as the program reads it: the current position with the last
// update time, the stored points newest first, then the terminator.
using trail_export = std::array<sf::Vector3f, kTrailPoints>;
void trail_points(const push_trail& trail, trail_export& out);

struct trail_box {
  float min_x = 0.0f;
  float min_y = 0.0f;
  float max_x = 0.0f;
  float max_y = 0.0f;
};

// Up to eight trails of one frame: the player's first, then the nearest
// characters'.
struct trail_stage {
  std::array<sf::Vector3f, kTrailPoints * kMaxStagedTrails> points{};
  std::array<trail_box, kMaxStagedTrails> boxes{};
  int count = 0;
};

// The process's trails, kept across frames.
push_trail& player_trail();

// Feeds the player's focus and every reported character into their trails,
// drops characters whose report is too old (or from the future), and stages
// the player and the nearest characters still pressing the grass.
void stage_grass_trails(float focus_x, float focus_y, float time, float pxm, float recovery_s,
                        std::unordered_map<std::uint16_t, character_trail>& table, trail_stage& stage);

// The staged trails (bit k for trail k) whose box comes within `push_radius`
// of the chunk's box.
std::uint32_t trails_near_chunk(const trail_stage& stage, const grass_chunk_t& chunk, float push_radius);

// Copies the trails of `bits`, in ascending order, to the front of `upload`;
// returns the number of points copied.
int gather_trails(const trail_stage& stage, std::uint32_t bits,
                  std::array<sf::Vector3f, kTrailPoints * kMaxStagedTrails>& upload);

// The index ranges of one multi-draw; a range that starts where the last
// one ends lengthens it.
struct pending_ranges {
  std::vector<std::int32_t> counts;
  std::vector<std::uint64_t> starts;  // bytes from the index data's start
  void add(std::uint64_t first_byte, std::int32_t count);
  bool empty() const { return counts.empty(); }
  void clear() {
    counts.clear();
    starts.clear();
  }
};

// The program's push on a blade whose base stands at (x, y): the press
// (0 to 1) and the direction it is pushed in, from the nearest live trail
// segment among `count` points.
struct grass_press {
  float press = 0.0f;
  float dir_x = 0.0f;
  float dir_y = 0.0f;
  float distance = 1.0e9f;
};
grass_press press_at(const sf::Vector3f* trail, int count, float x, float y, float now, float push_radius,
                     float recovery);

}  // namespace map3d
