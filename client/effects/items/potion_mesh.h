// The potion burst's ring band: 11 frames of a truncated cone that narrows
// and rises, 12 segments of two triangles each.
#pragma once

#include <array>

namespace potion_fx {

inline constexpr int kMeshFrames = 11;
inline constexpr int kFrameVertices = 72;

struct MeshVertex {
  float x, y, z, u, v;
};
using MeshFrame = std::array<MeshVertex, kFrameVertices>;

const std::array<MeshFrame, kMeshFrames>& mesh_frames();

}  // namespace potion_fx
