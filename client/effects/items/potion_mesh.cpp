#include "client/effects/items/potion_mesh.h"

#include <cmath>

namespace potion_fx {
namespace {

// Lower radius, lower height, upper radius, upper height of frames 0, 5 and
// 10; the frames between are interpolated.
struct Ring {
  float lower_r, lower_z, upper_r, upper_z;
};
constexpr std::array<Ring, 3> kKeyRings{{{51.209f, -21.075f, 70.619f, 1.570f},
                                         {39.7f, 8.8f, 52.8f, 119.1f},
                                         {28.4f, 81.8f, 35.2f, 279.9f}}};
// The band's centre sits a little off the player's axis.
constexpr float kCentreY = 0.285f;
constexpr float kLowerV = -0.001f;
constexpr float kUpperV = -1.0f;
constexpr float kSegmentU = 0.5f;
constexpr float kFirstU = 4.5f;
constexpr float kFirstSegmentU = 4.969f;

Ring ring_of(int frame) {
  const int k = frame / 5;
  if (k >= 2) return kKeyRings[2];
  const float t = static_cast<float>(frame % 5) / 5.0f;
  const Ring& a = kKeyRings[static_cast<std::size_t>(k)];
  const Ring& b = kKeyRings[static_cast<std::size_t>(k + 1)];
  return {a.lower_r + (b.lower_r - a.lower_r) * t, a.lower_z + (b.lower_z - a.lower_z) * t,
          a.upper_r + (b.upper_r - a.upper_r) * t, a.upper_z + (b.upper_z - a.upper_z) * t};
}

MeshFrame build_frame(int frame) {
  const Ring r = ring_of(frame);
  MeshFrame out{};
  constexpr float kDeg = 3.14159265358979f / 180.0f;
  // Segment 0 runs from 30 to 0 degrees; the rest go on round the other way,
  // so the band's texture runs on without a seam until the last segment.
  for (int s = 0; s < 12; ++s) {
    const float a_hi = (s == 0 ? 30.0f : -30.0f * static_cast<float>(s - 1)) * kDeg;
    const float a_lo = (s == 0 ? 0.0f : -30.0f * static_cast<float>(s)) * kDeg;
    const float u_hi = s == 0 ? kFirstSegmentU : kFirstU - kSegmentU * static_cast<float>(s - 1);
    const float u_lo = s == 0 ? kFirstU : kFirstU - kSegmentU * static_cast<float>(s);
    const auto at = [&](float a, float radius, float z, float u, float v) {
      return MeshVertex{std::cos(a) * radius, std::sin(a) * radius + kCentreY, z, u, v};
    };
    const MeshVertex l_hi = at(a_hi, r.lower_r, r.lower_z, u_hi, kLowerV);
    const MeshVertex u_hi_v = at(a_hi, r.upper_r, r.upper_z, u_hi, kUpperV);
    const MeshVertex u_lo_v = at(a_lo, r.upper_r, r.upper_z, u_lo, kUpperV);
    const MeshVertex l_lo = at(a_lo, r.lower_r, r.lower_z, u_lo, kLowerV);
    const std::array<MeshVertex, 6> tri{l_hi, u_hi_v, u_lo_v, u_lo_v, l_lo, l_hi};
    for (int i = 0; i < 6; ++i) out[static_cast<std::size_t>(s * 6 + i)] = tri[static_cast<std::size_t>(i)];
  }
  return out;
}

}  // namespace

const std::array<MeshFrame, kMeshFrames>& mesh_frames() {
  static const std::array<MeshFrame, kMeshFrames> frames = [] {
    std::array<MeshFrame, kMeshFrames> f{};
    for (int i = 0; i < kMeshFrames; ++i) f[static_cast<std::size_t>(i)] = build_frame(i);
    return f;
  }();
  return frames;
}

}  // namespace potion_fx
