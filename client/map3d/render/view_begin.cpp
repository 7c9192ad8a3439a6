// The 3D view's projection and the target set-up before a pass draws.
#include "client/map3d/render/view_begin.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/OpenGL.hpp>

#include "client/map3d/view/camera.h"

namespace map3d {

namespace {

// Perspective depth for near 16 and far 40000 map pixels: what every
// depth comparison against the 2D sprites assumes.
constexpr float kDepthScale = -1.0008004f;
constexpr float kDepthOffset = -32.012806f;

using mat4 = std::array<std::array<float, 4>, 4>;  // [row][column]

float dot3(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

void projection_matrix(float view_w, float view_h, std::array<float, 16>& out) {
  const camera_t& c = camera();
  const std::array<float, 3>& e = c.eye;
  const std::array<float, 3>& r = c.right;
  const std::array<float, 3>& u = c.up;
  const std::array<float, 3>& f = c.forward;
  const mat4 view = {{{r[0], r[1], r[2], -dot3(r, e)},
                      {u[0], u[1], u[2], -dot3(u, e)},
                      {-f[0], -f[1], -f[2], dot3(f, e)},
                      {0.0f, 0.0f, 0.0f, 1.0f}}};
  const mat4 proj = {{{2.0f * c.focal / view_w, 0.0f, 0.0f, 0.0f},
                      {0.0f, 2.0f * c.focal / view_h, -(1.0f - 2.0f * c.horizon / view_h), 0.0f},
                      {0.0f, 0.0f, kDepthScale, kDepthOffset},
                      {0.0f, 0.0f, -1.0f, 0.0f}}};
  mat4 m{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += proj[i][k] * view[k][j];
      m[i][j] = s;
    }
  }
  // After the divide, y becomes k y + (1 - k) pivot: the picture squeezed
  // toward the focus-line row.
  const float k = c.stretch;
  const float pivot = 1.0f - 2.0f * c.focus_line / view_h;
  for (int j = 0; j < 4; ++j) m[1][j] = k * m[1][j] + (1.0f - k) * pivot * m[3][j];
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(j * 4 + i)] = m[i][j];
  }
}

bool begin_3d_view(sf::RenderTarget& target, float view_w, float view_h) {
  if (!target.setActive(true)) return false;
  const sf::Vector2u size = target.getSize();
  glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
  glDepthRange(0.0, 1.0);
  glDisable(GL_CULL_FACE);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  std::array<float, 16> m{};
  projection_matrix(view_w, view_h, m);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(m.data());
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  return true;
}

}  // namespace map3d
