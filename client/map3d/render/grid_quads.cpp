// The grid-quad cache: exact-key lookup over at most 64 compiled grids,
// emptied whole when full (ground rectangles change rarely, so a full cache
// means a new map or zoom and the old grids are done with).
#include "client/map3d/render/grid_quads.h"

#include <array>
#include <vector>

#include "client/base/static_reset.h"

namespace map3d {

namespace {

struct grid_entry {
  std::array<float, 7> key{};
  GLuint list = 0;
};

std::vector<grid_entry>& cache() {
  static std::vector<grid_entry> entries;
  return entries;
}

grid_list_calls& list_calls() {
  static grid_list_calls calls;
  return calls;
}

GLuint gen_lists(GLsizei range) {
  const grid_list_calls& calls = list_calls();
  return calls.gen_lists != nullptr ? calls.gen_lists(range) : glGenLists(range);
}

void delete_lists(GLuint list, GLsizei range) {
  const grid_list_calls& calls = list_calls();
  if (calls.delete_lists != nullptr) {
    calls.delete_lists(list, range);
  } else {
    glDeleteLists(list, range);
  }
}

// Plain == on every member: a NaN compares unequal, so a rectangle with one
// is never found and is compiled afresh (and the cache eventually emptied).
bool same_key(const std::array<float, 7>& a, const std::array<float, 7>& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

void emit_grid(float x0, float y0, float x1, float y1, float z, float u, float v) {
  const bool textured = u != 0.0f || v != 0.0f;
  const float dx = (x1 - x0) / static_cast<float>(kGridQuadCells);
  const float dy = (y1 - y0) / static_cast<float>(kGridQuadCells);
  const auto vertex = [&](float x, float y) {
    if (textured) glTexCoord2f(u * x, v * y);
    glVertex3f(x, y, z);
  };
  glBegin(GL_QUADS);
  glNormal3f(0.0f, 0.0f, 1.0f);
  for (int i = 0; i < kGridQuadCells; ++i) {
    const float ya = y0 + static_cast<float>(i) * dy;
    const float yb = y0 + static_cast<float>(i + 1) * dy;
    for (int j = 0; j < kGridQuadCells; ++j) {
      const float xa = x0 + static_cast<float>(j) * dx;
      const float xb = x0 + static_cast<float>(j + 1) * dx;
      vertex(xa, ya);
      vertex(xb, ya);
      vertex(xb, yb);
      vertex(xa, yb);
    }
  }
  glEnd();
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  forget_grid_quads();
  list_calls() = grid_list_calls{};
});

}  // namespace

void draw_grid_quad(float x0, float y0, float x1, float y1, float z, float u, float v) {
  const std::array<float, 7> key{x0, y0, x1, y1, z, u, v};
  std::vector<grid_entry>& entries = cache();
  for (const grid_entry& e : entries) {
    if (same_key(e.key, key)) {
      glCallList(e.list);
      return;
    }
  }
  if (entries.size() >= static_cast<std::size_t>(kGridQuadCacheEntries)) {
    for (const grid_entry& e : entries) delete_lists(e.list, 1);
    entries.clear();
  }
  const GLuint list = gen_lists(1);
  if (list == 0) {
    emit_grid(x0, y0, x1, y1, z, u, v);
    return;
  }
  glNewList(list, GL_COMPILE);
  emit_grid(x0, y0, x1, y1, z, u, v);
  glEndList();
  entries.push_back({key, list});
  glCallList(list);
}

void set_grid_list_calls_for_tests(const grid_list_calls& calls) { list_calls() = calls; }

void forget_grid_quads() { cache().clear(); }

}  // namespace map3d
