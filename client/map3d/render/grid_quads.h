// Ground planes as 24 x 24 grids of quads (so per-vertex fog and lighting
// stay smooth over a large rectangle), each distinct rectangle compiled once
// into a display list and kept in a small process-wide cache.
#pragma once

#include <SFML/OpenGL.hpp>

namespace map3d {

inline constexpr int kGridQuadCells = 24;
inline constexpr int kGridQuadCacheEntries = 64;

// One grid over [x0, x1] x [y0, y1] (map pixels) at height z, normal up;
// texture coordinates (u * x, v * y) when u or v is non-zero. GL context
// current, main thread.
void draw_grid_quad(float x0, float y0, float x1, float y1, float z, float u, float v);

// The display-list calls the cache makes and frees its lists with; a test
// puts stand-ins here to count them or to play a driver that hands out no
// list. Null members take GL's own.
struct grid_list_calls {
  GLuint(APIENTRY* gen_lists)(GLsizei range) = nullptr;
  void(APIENTRY* delete_lists)(GLuint list, GLsizei range) = nullptr;
};
void set_grid_list_calls_for_tests(const grid_list_calls& calls);

// Forgets the cached lists without deleting them (their context may be
// gone). Also run with the other process statics.
void forget_grid_quads();

}  // namespace map3d
