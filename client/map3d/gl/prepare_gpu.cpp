// A loaded map's start on the card: the deferred GL deletions, then the one
// test of whether this driver and this map can be drawn in 3D at all.
#include "client/map3d/gl/prepare_gpu.h"

#include <SFML/OpenGL.hpp>

#include <memory>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

void drain_delete_queues(const gl_api_t& gl) {
  std::vector<std::uint32_t>& textures = texture_delete_queue();
  for (const std::uint32_t name : textures) {
    const GLuint one = name;
    glDeleteTextures(1, &one);
  }
  textures.clear();
  std::vector<std::uint32_t>& buffers = buffer_delete_queue();
  // Buffers are only ever made when the driver can delete them too, so a
  // queue without glDeleteBuffers holds nothing alive; keeping it would only
  // let it grow with every map.
  if (!buffers.empty() && gl.glDeleteBuffers != nullptr) {
    gl.glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
  }
  buffers.clear();
}

// The tile-index texture, one nearest-filtered texel per tile; the image's
// pixels are not needed once it is on the card.
bool make_cell_map_texture(scene_t& scene) {
  if (scene.cell_map_image.empty()) return false;
  auto texture = std::make_unique<sf::Texture>();
  if (!texture->loadFromImage(*scene.cell_map_image)) return false;
  scene.cell_map_image.reset();
  texture->setSmooth(false);
  scene.cell_map_texture = std::move(texture);
  return true;
}

}  // namespace

bool drawable_in_3d(const gl_api_t& gl, const scene_t& scene) {
  if (!build_shaders()) return false;
  if (gl.glActiveTexture == nullptr || gl.glBindBuffer == nullptr || gl.glMultiDrawElements == nullptr) return false;
  return scene.atlas_layers > 0;
}

void scene_t::prepare_gpu(bool) {
  const gl_api_t& gl = gl_api();
  drain_delete_queues(gl);
  if (gpu_setup_done || gl_failed) return;
  gpu_setup_done = true;
  if (!drawable_in_3d(gl, *this)) {
    gl_failed = true;
    return;
  }
  // A map whose floor arrays are not on the card (never made, or refused by
  // the driver) has no ground to draw from, and stays 2D.
  if (floor_array_textures.empty() || !make_cell_map_texture(*this)) gl_failed = true;
}

}  // namespace map3d
