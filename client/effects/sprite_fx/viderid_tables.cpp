/*
 * Turns an action, effect frame and direction into eye positions and a mouth point for the fire
 * jet. Eyes come from a fixed pose for the action plus a drift computed from the frame; the jet is
 * read straight from a table. Both lookups answer out-of-range input with a zeroed result, whose
 * count or active of 0 means there is no point. effect_frame_of converts body animation time to
 * the frame numbering they use, and clamps its input instead of refusing it.
 */
#include "client/effects/sprite_fx/viderid_tables.h"

#include <algorithm>
#include <cmath>

namespace qm::client::viderid_fx {

namespace {

struct Eye {
  float x = 0.0f, y = 0.0f;
};

// Effect frame 0 of each action, directions 3..7 (east round to west);
// facing south both eyes show, in profile one, facing away none.
struct Pose {
  Eye east, south_east, south_left, south_right, south_west, west;
};

constexpr Pose kRest{{59.8f, -27.8f}, {10.3f, -10.3f}, {-24.1f, -7.4f}, {23.1f, -8.6f}, {-9.8f, -12.2f},
                     {-59.8f, -29.3f}};
constexpr Pose kWalk{{65.6f, -27.6f}, {13.9f, -7.7f}, {-23.2f, -4.1f}, {23.9f, -4.5f}, {-12.2f, -8.4f},
                     {-65.9f, -27.4f}};
constexpr Pose kStrike{{56.1f, -31.1f}, {8.9f, -14.9f}, {-23.3f, -12.4f}, {23.9f, -12.7f}, {-7.6f, -15.7f},
                       {-56.5f, -30.7f}};
constexpr Pose kLast{{59.8f, -28.8f}, {10.8f, -10.9f}, {-23.3f, -7.8f}, {24.0f, -8.3f}, {-9.1f, -11.7f},
                     {-59.9f, -28.6f}};
// Indexed by action, in the same order as kEffectFrameCounts. Actions 2, 3 and 4 share one pose,
// and head_drift then moves each differently.
constexpr const Pose* kPoses[kActions] = {&kRest, &kWalk, &kStrike, &kStrike, &kStrike, &kLast};

constexpr float kTau = 6.2831853f;

// How far the head has moved from its frame-0 place: a sway for the loops,
// a lunge for the strike, a sinking for the fall.
Eye head_drift(int action, int frame) {
  // The caller has already checked action and frame, so t stays below 1. Frame 0 gives no drift in
  // any case and leaves the pose as tabled.
  const float t = static_cast<float>(frame) / static_cast<float>(kEffectFrameCounts[static_cast<std::size_t>(action)]);
  const float s = std::sin(kTau * t);
  switch (action) {
    // The head bobs twice per sideways sway: at frame 2 of 16, x is 0.8 * sin(45 degrees) = 0.57
    // and y is already at its peak of 2.
    case 1: return {0.8f * s, 2.0f * std::sin(2.0f * kTau * t)};
    case 2: return {0.0f, 3.0f * s};
    case 3: return {0.0f, 6.0f * t};
    default: return {0.6f * s, 1.2f * s};
  }
}

// Per direction: the table for directions 1..8 (two eyes facing south).
EyePoints posed(const Pose& pose, int direction, const Eye& d) {
  EyePoints out;
  const auto one = [&](const Eye& e) {
    out.count = 1;
    out.x0 = e.x + d.x;
    out.y0 = e.y + d.y;
  };
  switch (direction) {
    case 3: one(pose.east); break;
    case 4: one(pose.south_east); break;
    case 5:
      out.count = 2;
      out.x0 = pose.south_left.x + d.x;
      out.y0 = pose.south_left.y + d.y;
      out.x1 = pose.south_right.x + d.x;
      out.y1 = pose.south_right.y + d.y;
      break;
    case 6: one(pose.south_west); break;
    case 7: one(pose.west); break;
    // Directions 1, 2 and 8 face away and keep a count of 0.
    default: break;
  }
  return out;
}

struct BreathRow {
  BreathPoint by_direction[8];
};

constexpr BreathRow kBreath[4] = {
    {{{1, -1.0f, -28.5f}, {1, 28.9f, -32.0f}, {1, 61.9f, -7.8f}, {1, 25.8f, 5.1f}, {1, 1.2f, 6.3f},
      {1, -18.3f, 4.7f}, {1, -60.1f, -2.3f}, {1, -20.9f, -20.4f}}},
    {{{1, -1.0f, -18.0f}, {1, 23.0f, -22.5f}, {1, 56.0f, -13.0f}, {1, 23.0f, -3.5f}, {1, 1.0f, -2.5f},
      {1, -15.5f, -3.5f}, {1, -55.0f, -7.5f}, {1, -15.5f, -11.5f}}},
    {{{1, -1.0f, -23.8f}, {1, 26.6f, -27.8f}, {1, 59.6f, -10.3f}, {1, 24.9f, 0.9f}, {1, 1.5f, 1.7f},
      {1, -17.2f, 0.9f}, {1, -58.5f, -4.7f}, {1, -18.9f, -16.9f}}},
    {{{1, -0.7f, -52.8f}, {1, 44.0f, -53.1f}, {1, 74.3f, 5.4f}, {1, 33.0f, 26.3f}, {1, 2.1f, 27.8f},
      {1, -24.7f, 24.7f}, {1, -71.6f, 10.5f}, {1, -37.8f, -45.8f}}},
};
constexpr int kFirstBreathFrame = 3;

}  // namespace

EyePoints eye_points(int action, int effect_frame, int direction) {
  if (action < 0 || action >= kActions || direction < 1 || direction > 8) return {};
  // The action must pass the test above first, because it indexes the frame counts here.
  if (effect_frame < 0 || effect_frame >= kEffectFrameCounts[static_cast<std::size_t>(action)]) return {};
  const Pose& pose = *kPoses[action];
  const Eye d = head_drift(action, effect_frame);
  // The fall: the eyes close as the head goes down.
  if (action == 3 && effect_frame >= 15) return {};
  EyePoints out = posed(pose, direction, d);
  // One frame before the eyes vanish, the south-facing pair merges at its midpoint: x is (-23.3 +
  // 23.9) / 2 = 0.3, and y is -12.55 plus a drift of 6 * 14 / 18, about -7.88.
  if (action == 3 && effect_frame == 14 && direction == 5) {
    out.count = 1;
    out.x0 = (pose.south_left.x + pose.south_right.x) * 0.5f + d.x;
    out.y0 = (pose.south_left.y + pose.south_right.y) * 0.5f + d.y;
    out.x1 = 0.0f;
    out.y1 = 0.0f;
  }
  return out;
}

BreathPoint breath_point(int effect_frame, int direction) {
  // Effect frames 3 to 6 map to rows 0 to 3.
  const int row = effect_frame - kFirstBreathFrame;
  if (row < 0 || row >= 4 || direction < 1 || direction > 8) return {};
  return kBreath[row].by_direction[direction - 1];
}

int effect_frame_of(int action, int frame, float fraction) {
  const int a = std::clamp(action, 0, kActions - 1);
  const int effect = kEffectFrameCounts[static_cast<std::size_t>(a)];
  const int body = kBodyFrameCounts[static_cast<std::size_t>(a)];
  const int f = std::clamp(frame, 0, body - 1);
  // Stopping short of 1 keeps the time inside the current body frame. With 8 body and 16 effect
  // frames, frame 3 at 0.5 gives 3.5 * 16 / 8 = 7.
  const float p = std::clamp(fraction, 0.0f, 0.999f);
  const int m = static_cast<int>((static_cast<float>(f) + p) * static_cast<float>(effect) / static_cast<float>(body));
  return std::clamp(m, 0, effect - 1);
}

}  // namespace qm::client::viderid_fx
