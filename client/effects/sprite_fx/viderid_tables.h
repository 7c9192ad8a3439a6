// The Viderid's poses at the effects' finer frame rate: where its eyes are
// and where the fire jet leaves its mouth, by action, effect frame and
// direction (1 north, clockwise to 8 north-west).
#pragma once

#include <array>

namespace qm::client::viderid_fx {

inline constexpr int kActions = 6;
inline constexpr std::array<int, kActions> kEffectFrameCounts = {16, 16, 16, 18, 8, 32};
inline constexpr std::array<int, kActions> kBodyFrameCounts = {8, 8, 8, 19, 8, 8};

struct EyePoints {
  int count = 0;  // 0..2
  float x0 = 0.0f, x1 = 0.0f;
  float y0 = 0.0f, y1 = 0.0f;
};

struct BreathPoint {
  int active = 0;
  float x = 0.0f, y = 0.0f;
};

// Offsets from the boss's anchor; outside the tables nothing.
EyePoints eye_points(int action, int effect_frame, int direction);
BreathPoint breath_point(int effect_frame, int direction);
// The effect frame shown for body frame `frame` plus `fraction` of the way
// to the next.
int effect_frame_of(int action, int frame, float fraction);

}  // namespace qm::client::viderid_fx
