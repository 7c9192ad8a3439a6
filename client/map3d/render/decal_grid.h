// A ground decal's geometry apart from any drawing: the 9 x 9 grid bent over
// the relief, its shared triangle list and texture coordinates, and the lift
// toward the eye that keeps a decal above the ground it lies on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace map3d {

struct decal_t;

inline constexpr int kDecalGridSide = 9;
inline constexpr int kDecalVertices = kDecalGridSide * kDecalGridSide;
inline constexpr int kDecalIndices = (kDecalGridSide - 1) * (kDecalGridSide - 1) * 6;

using decal_positions = std::array<float, static_cast<std::size_t>(kDecalVertices) * 3>;

// Two triangles for each cell, 16-bit, the same for every decal.
const std::array<std::uint16_t, kDecalIndices>& decal_indices();
// (i / 8, j / 8) for every grid point, i fastest.
const std::array<float, static_cast<std::size_t>(kDecalVertices) * 2>& decal_texcoords();

// `point` moved toward the eye by `lift` (map pixels); halfway when the eye
// is nearer than twice the lift, so a close eye never passes it.
std::array<float, 3> lift_toward(const std::array<float, 3>& point, const std::array<float, 3>& eye, float lift);

// The grid points of `decal` (x, y, z map pixels) on the ground `ground`
// gives at a map point, shifted down the screen by `para` (the platform
// height at the centre) and lifted toward `eye`.
using ground_fn = float (*)(float x, float y);
void decal_grid(const decal_t& decal, float para, const std::array<float, 3>& eye, ground_fn ground,
                decal_positions& out);

}  // namespace map3d
