// Test side of the program bodies: the program set built as the game builds
// it, a small target with one flat quad drawn through a program with raw GL
// (fixed uniform inputs, no frame), and its pixels read straight back.
#pragma once

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/glsl/program_bodies.h"

namespace map3d_test {

// Builds the set from the built-in bodies.
inline bool build_program_set() { return map3d::build_shaders(); }

struct rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const rgba& o) const { return !(*this == o); }
};

inline std::ostream& operator<<(std::ostream& out, const rgba& c) {
  return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

inline bool near(const rgba& c, const rgba& want, int tolerance) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance && std::abs(c.a - want.a) <= tolerance;
}

// Pixels as GL holds them: row 0 at the bottom.
struct probe_image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;
  rgba at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
  }
  bool operator==(const probe_image& o) const { return width == o.width && height == o.height && bytes == o.bytes; }
};

// One corner of the quad: world position (map pixels), normal, both
// texture coordinates and the vertex colour.
struct corner {
  float x = 0, y = 0, z = 0;
  float nx = 0, ny = 0, nz = 1;
  float u = 0, v = 0;
  float u1 = 0, v1 = 0;
  float r = 1, g = 1, b = 1;
};

// A flat rectangle at height z over world [x0, x1] x [y0, y1], texture
// coordinates running 0 to 1 along x and y.
inline std::array<corner, 4> flat_quad(float x0, float y0, float x1, float y1, float z) {
  std::array<corner, 4> q;
  const float xs[4] = {x0, x1, x1, x0};
  const float ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) {
    q[i].x = xs[i];
    q[i].y = ys[i];
    q[i].z = z;
    q[i].u = q[i].u1 = (i == 1 || i == 2) ? 1.0f : 0.0f;
    q[i].v = q[i].v1 = (i >= 2) ? 1.0f : 0.0f;
  }
  return q;
}

// A texture of its own pixels, nearest filtered (row 0 first, as loaded).
inline std::unique_ptr<sf::Texture> texture_of(int w, int h, const std::function<sf::Color(int, int)>& pixel) {
  sf::Image image;
  image.create(static_cast<unsigned>(w), static_cast<unsigned>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), pixel(x, y));
  }
  auto texture = std::make_unique<sf::Texture>();
  texture->loadFromImage(image);
  texture->setSmooth(false);
  return texture;
}

inline std::unique_ptr<sf::Texture> flat_texture(sf::Color c) {
  return texture_of(1, 1, [c](int, int) { return c; });
}

// The target the probes draw into; the world window [x0, x1] x [y0, y1]
// fills it, world z maps to clip z as z / kDepthRange.
class fragment_probe {
 public:
  static constexpr float kDepthRange = 1000.0f;

  bool create(int width, int height) {
    width_ = width;
    height_ = height;
    return target_.create(static_cast<unsigned>(width), static_cast<unsigned>(height),
                          sf::ContextSettings(24, 0, 0, 1, 1)) &&
           target_.setActive(true);
  }

  void set_window(float x0, float y0, float x1, float y1) {
    x0_ = x0;
    y0_ = y0;
    x1_ = x1;
    y1_ = y1;
  }

  // World x, y of the centre of pixel (px, py).
  float world_x(int px) const { return x0_ + (px + 0.5f) * (x1_ - x0_) / width_; }
  float world_y(int py) const { return y0_ + (py + 0.5f) * (y1_ - y0_) / height_; }

  void clear(rgba c) {
    target_.setActive(true);
    glViewport(0, 0, width_, height_);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Draws the quad through `program` (bound by SFML, so the textures given
  // to it as uniforms are bound too) with blending and depth test off.
  void draw(sf::Shader& program, const std::array<corner, 4>& quad) {
    target_.setActive(true);
    glViewport(0, 0, width_, height_);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const float sx = 2.0f / (x1_ - x0_);
    const float sy = 2.0f / (y1_ - y0_);
    const GLfloat projection[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1.0f / kDepthRange, 0,
                                    -1.0f - x0_ * sx, -1.0f - y0_ * sy, 0, 1};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    sf::Shader::bind(&program);
    glBegin(GL_QUADS);
    for (const corner& c : quad) {
      glColor3f(c.r, c.g, c.b);
      glNormal3f(c.nx, c.ny, c.nz);
      glMultiTexCoord2f(GL_TEXTURE0, c.u, c.v);
      glMultiTexCoord2f(GL_TEXTURE1, c.u1, c.v1);
      glVertex3f(c.x, c.y, c.z);
    }
    glEnd();
    sf::Shader::bind(nullptr);
    glFinish();
  }

  // A rectangle already in clip space, as the full-screen programs take it.
  void draw_clip_rect(sf::Shader& program) {
    target_.setActive(true);
    glViewport(0, 0, width_, height_);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    sf::Shader::bind(&program);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    sf::Shader::bind(nullptr);
    glFinish();
  }

  probe_image read() {
    target_.setActive(true);
    probe_image image;
    image.width = width_;
    image.height = height_;
    image.bytes.resize(static_cast<std::size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.bytes.data());
    return image;
  }

  // Binds a texture on one of the renderer's fixed units (the light map's,
  // the shadow depth's), leaving unit 0 active.
  static void bind_on_unit(int unit, const sf::Texture* texture) {
    const auto active = map3d::gl_api().glActiveTexture;
    if (active == nullptr) return;
    active(static_cast<GLenum>(GL_TEXTURE0 + unit));
    sf::Texture::bind(texture);
    active(GL_TEXTURE0);
  }

 private:
  sf::RenderTexture target_;
  int width_ = 0;
  int height_ = 0;
  float x0_ = 0, y0_ = 0, x1_ = 1, y1_ = 1;
};

// Runs a probe table under the driver's own entry points, then again with
// uniforms forced through SFML's setters, and hands both results back.
struct two_runs {
  std::vector<probe_image> direct;
  std::vector<probe_image> fallback;
  bool direct_was_direct = false;
  bool fallback_was_fallback = false;
};

inline two_runs run_both_paths(const std::function<std::vector<probe_image>()>& run_table) {
  two_runs out;
  map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
  out.direct_was_direct = map3d::gl_api().program_uniforms;
  out.direct = run_table();
  map3d::gl_lookup no_extension;
  no_extension.has_extension = [](const char*) { return false; };
  map3d::set_gl_lookup_for_tests(no_extension);
  out.fallback_was_fallback = !map3d::gl_api().program_uniforms;
  out.fallback = run_table();
  map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
  return out;
}

inline void expect_same_pixels(const two_runs& runs, const std::vector<std::string>& names) {
  EXPECT_TRUE(runs.direct_was_direct);
  EXPECT_TRUE(runs.fallback_was_fallback);
  ASSERT_EQ(runs.direct.size(), runs.fallback.size());
  for (std::size_t i = 0; i < runs.direct.size(); ++i) {
    EXPECT_TRUE(runs.direct[i] == runs.fallback[i]) << (i < names.size() ? names[i] : std::to_string(i));
  }
}

}  // namespace map3d_test
