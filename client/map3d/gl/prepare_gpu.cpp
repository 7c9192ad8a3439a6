// A loaded map's start on the card: the deferred GL deletions, then the one
// test of whether this driver and this map can be drawn in 3D at all.
#include "client/map3d/gl/prepare_gpu.h"

#include <SFML/OpenGL.hpp>

#include "client/map3d/gl/floor_arrays.h"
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
  start_ground_on_card(*this);
}

}  // namespace map3d
