// A ground decal's bent grid: built on the processor per decal per frame
// into one scratch array, so no decal costs an allocation.
#include "client/map3d/render/decal_grid.h"

#include <cmath>
#include <cstddef>

#include "client/map3d/map3d.h"

namespace map3d {

namespace {

// Cells lie between vertices, so there is one fewer per side.
constexpr int kCells = kDecalGridSide - 1;
// The grid floats this far over the ground it follows (map pixels).
constexpr float kOverGround = 1.0f;

}  // namespace

// Built on the first call and shared by all decals. With S vertices a side, the first cell gives
// the triangles 0, 1, S + 1 and 0, S + 1, S, both wound the same way.
const std::array<std::uint16_t, kDecalIndices>& decal_indices() {
  static const std::array<std::uint16_t, kDecalIndices> indices = [] {
    std::array<std::uint16_t, kDecalIndices> out{};
    std::size_t n = 0;
    for (int j = 0; j < kCells; ++j) {
      for (int i = 0; i < kCells; ++i) {
        const auto k = static_cast<std::uint16_t>(kDecalGridSide * j + i);
        const auto right = static_cast<std::uint16_t>(k + 1);
        const auto below = static_cast<std::uint16_t>(k + kDecalGridSide);
        const auto across = static_cast<std::uint16_t>(k + kDecalGridSide + 1);
        for (const std::uint16_t v : {k, right, across, k, across, below}) out[n++] = v;
      }
    }
    return out;
  }();
  return indices;
}

// Row by row in the same vertex order that decal_indices assumes, running from 0 to 1 across the
// grid.
const std::array<float, static_cast<std::size_t>(kDecalVertices) * 2>& decal_texcoords() {
  static const auto coords = [] {
    std::array<float, static_cast<std::size_t>(kDecalVertices) * 2> out{};
    for (int j = 0; j < kDecalGridSide; ++j) {
      for (int i = 0; i < kDecalGridSide; ++i) {
        const auto k = static_cast<std::size_t>(j * kDecalGridSide + i) * 2;
        out[k] = static_cast<float>(i) / static_cast<float>(kCells);
        out[k + 1] = static_cast<float>(j) / static_cast<float>(kCells);
      }
    }
    return out;
  }();
  return coords;
}

// Moves the point along its own sight line, so it comes nearer in depth without shifting on
// screen.
std::array<float, 3> lift_toward(const std::array<float, 3>& point, const std::array<float, 3>& eye, float lift) {
  if (!(lift > 0.0f)) return point;
  const float dx = point[0] - eye[0];
  const float dy = point[1] - eye[1];
  const float dz = point[2] - eye[2];
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  // At distance 100 a lift of 10 gives 0.9. From twice the lift downward the factor stays at one
  // half, so the point can't reach or pass the eye.
  const float f = d > 2.0f * lift ? 1.0f - lift / d : 0.5f;
  return {eye[0] + f * dx, eye[1] + f * dy, eye[2] + f * dz};
}

void decal_grid(const decal_t& decal, float para, const std::array<float, 3>& eye, ground_fn ground,
                decal_positions& out) {
  const auto& coords = decal_texcoords();
  for (std::size_t k = 0; k < static_cast<std::size_t>(kDecalVertices); ++k) {
    // Texture coordinates 0 to 1 become -1 to 1, so the axes are half extents around the decal's
    // centre.
    const float a = 2.0f * coords[k * 2] - 1.0f;
    const float b = 2.0f * coords[k * 2 + 1] - 1.0f;
    const float x = decal.x + a * decal.axis_u[0] + b * decal.axis_v[0];
    // The para shift is added before the ground is sampled, so the height belongs to the place
    // where the vertex is drawn.
    const float y = decal.y + para + a * decal.axis_u[1] + b * decal.axis_v[1];
    // Without a ground function the decal lies flat just above height 0.
    const float z = (ground != nullptr ? ground(x, y) : 0.0f) + kOverGround;
    const std::array<float, 3> p = lift_toward({x, y, z}, eye, decal.lift);
    out[k * 3] = p[0];
    out[k * 3 + 1] = p[1];
    out[k * 3 + 2] = p[2];
  }
}

}  // namespace map3d
