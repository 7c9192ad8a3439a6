// Falling snow around the camera: one draw of every flake's camera-facing
// quad from two process-wide arrays, the corners rebuilt each frame.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <cstddef>
#include <memory>

#include "client/base/static_reset.h"
#include "client/map3d/gl/static_buffers.h"
#include "client/map3d/map3d_log.h"
#include "client/map3d/render/later_passes.h"
#include "client/map3d/render/snow.h"
#include "client/map3d/render/snow_field.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"

namespace map3d {

namespace {

// Draws one frame of snowfall: the first call for a scene makes its flakes and texture, then each
// frame moves the flakes in metres around the camera centre and turns them into quads in map
// pixels. Flakes and texture belong to the scene, while the corner arrays and the draw call are
// shared by the process. Positions are rewritten each frame, but texture coordinates are filled
// once and reused.
constexpr const char* kNoFlakeTextureLine = "map3d: the snow flake texture could not be made; this map has no snow";
constexpr float kFlakeAlpha = 0.95f;

// Filled in place every frame and handed to the driver from client memory.
struct flake_arrays {
  // Three floats for each of 10400 corners, 31200 in all, which matches the 12 floats a flake that
  // build_flake_quads writes for 2600 flakes.
  alignas(32) float vertices[static_cast<std::size_t>(kFlakeCorners) * 3];
  alignas(32) float texcoords[static_cast<std::size_t>(kFlakeCorners) * 2];
  bool texcoords_filled = false;
};

flake_arrays& arrays() {
  static flake_arrays a;
  return a;
}

void gl_draw_arrays(unsigned mode, int first, int count) {
  glDrawArrays(static_cast<GLenum>(mode), static_cast<GLint>(first), static_cast<GLsizei>(count));
}

snow_draw_fn& draw_call() {
  static snow_draw_fn call = &gl_draw_arrays;
  return call;
}

// The vertices need no reset, since draw_snow rewrites them before each draw.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  arrays().texcoords_filled = false;
  draw_call() = &gl_draw_arrays;
});

void make_flake_texture(snow_t& snow) {
  const std::vector<std::uint8_t> pixels = flake_image();
  sf::Image image;
  image.create(kFlakeImageSide, kFlakeImageSide, pixels.data());
  auto texture = std::make_unique<sf::Texture>();
  if (!texture->loadFromImage(image)) {
    log_line(kNoFlakeTextureLine);
    return;
  }
  texture->setSmooth(true);
  snow.flake_texture = std::move(texture);
}

// Flake i takes floats i * 8 to i * 8 + 7, in the same corner order as its vertices.
void fill_texcoords(flake_arrays& a) {
  if (a.texcoords_filled) return;
  const std::array<float, 8>& corner = flake_corner_texcoords();
  for (std::size_t i = 0; i < static_cast<std::size_t>(kFlakeCount); ++i) {
    for (std::size_t k = 0; k < corner.size(); ++k) a.texcoords[i * corner.size() + k] = corner[k];
  }
  a.texcoords_filled = true;
}

void draw_flakes(const sf::Texture& texture, const flake_arrays& a) {
  sf::Shader::bind(nullptr);
  // With a buffer still bound, GL would read the array pointers below as offsets into it.
  bind_buffer(GL_ARRAY_BUFFER, 0u);
  sf::Texture::bind(&texture, sf::Texture::Normalized);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Flakes still test against depth but do not write it, so one flake's transparent rim cannot
  // hide another behind it.
  glDepthMask(GL_FALSE);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glColor4f(1.0f, 1.0f, 1.0f, kFlakeAlpha);
  glVertexPointer(3, GL_FLOAT, 0, a.vertices);
  glTexCoordPointer(2, GL_FLOAT, 0, a.texcoords);
  draw_call()(GL_QUADS, 0, kFlakeCorners);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  sf::Texture::bind(nullptr);
}

}  // namespace

void set_snow_draw_for_tests(snow_draw_fn draw) { draw_call() = draw != nullptr ? draw : &gl_draw_arrays; }

void draw_snow(scene_t& scene, float time) {
  snow_t& snow = scene.snow;
  // The flakes also mark the setup as done: they are filled before the texture is tried, so a
  // failure is logged once per field.
  if (snow.flakes.empty()) {
    make_flakes(snow);
    make_flake_texture(snow);
  }
  // Without its texture the map stays without snow; the texture is not tried again.
  if (snow.flake_texture == nullptr || !(scene.scale > 0.0f)) return;

  const camera_t& cam = camera();
  const float s = scene.scale;
  const float cx = (cam.view_x + cam.focus_x) * s;
  const float cy = (cam.view_y + cam.focus_y) * s;
  place_flakes(snow, cx, cy);
  advance_flakes(snow, time, cx, cy);

  flake_arrays& a = arrays();
  build_flake_quads(snow, s, cam.right, cam.up, a.vertices);
  fill_texcoords(a);
  draw_flakes(*snow.flake_texture, a);
}

}  // namespace map3d
