// The snowfall's own arithmetic, apart from any drawing: the field of flakes
// made once per scene, its step each frame around the camera, the camera-
// facing quads and the flake image. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace map3d {

struct snow_t;

inline constexpr int kFlakeCount = 2600;
inline constexpr int kFlakeCorners = kFlakeCount * 4;
inline constexpr int kFlakeImageSide = 32;
// The field is an 80 m square around the camera centre, 28 m high.
inline constexpr float kSnowHalfSide = 40.0f;
inline constexpr float kSnowHeight = 28.0f;
// A pause longer than this (a stall, a hidden window) moves the flakes no
// farther than this much fall.
inline constexpr float kMaxSnowStep = 0.1f;

// A fresh field of flakes (metres, around the origin), its fall speeds and
// phases from the scene's own generator; `flakes_placed` and the clock are
// reset.
void make_flakes(snow_t& snow);

// Moves a fresh field to the camera centre (cx, cy in metres) once.
void place_flakes(snow_t& snow, float cx, float cy);

// One frame at time t (seconds): fall, drift, flakes below the ground back
// at the top at a new place around (cx, cy) (metres), and the field wrapped
// into the square around it.
void advance_flakes(snow_t& snow, float t, float cx, float cy);

// The four corners of every flake (x, y, z in map pixels, 12 floats a flake)
// facing the camera, `scale` metres per map pixel; `out` holds 12 floats for
// each flake of the field.
void build_flake_quads(const snow_t& snow, float scale, const std::array<float, 3>& right,
                       const std::array<float, 3>& up, float* out);

// The corners' texture coordinates for one flake (u, v four times).
const std::array<float, 8>& flake_corner_texcoords();

// The round flake, white with alpha falling off toward its rim: 32 x 32
// RGBA bytes, row by row.
std::vector<std::uint8_t> flake_image();

// Forgets the process's respawn generator (back to its first output).
void reset_snow_respawns();

}  // namespace map3d
