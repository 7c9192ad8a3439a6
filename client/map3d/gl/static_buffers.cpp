// Static buffers and the once-per-record upload of a mesh. Failure is never
// fatal: the mesh keeps its arrays and is drawn from memory.
#include "client/map3d/gl/static_buffers.h"

#include <SFML/OpenGL.hpp>

#include <array>
#include <vector>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/gl_textures.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

// Copies mesh arrays into static GL buffers once per record, each buffer coming from
// make_static_buffer, which answers 0 on failure. The record's buffer_block holds the names and a
// flag set before the attempt, so later calls do not repeat a failed upload. Ground, grass and
// scene meshes share upload_block and give up their arrays on success; a baked chunk takes its own
// path with one buffer per attribute.
constexpr std::size_t kVertexName = 0;
constexpr std::size_t kIndexName = 4;

template <class Vertex>
void upload_block(buffer_block& block, std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) {
  if (block.uploaded) return;
  block.uploaded = true;
  block.names[kVertexName] = make_static_buffer(GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(Vertex));
  block.names[kIndexName] =
      make_static_buffer(GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size() * sizeof(std::uint32_t));
  if (block.names[kVertexName] == 0 || block.names[kIndexName] == 0) {
    block.release();
    // Set again after release, so the block counts as tried whatever release leaves in the flag.
    block.uploaded = true;
    return;
  }
  // Swapping with an empty temporary returns the memory, which clear() need not do.
  std::vector<Vertex>().swap(vertices);
  std::vector<std::uint32_t>().swap(indices);
}

template <class T>
std::uint32_t array_buffer(const std::vector<T>& values) {
  return make_static_buffer(GL_ARRAY_BUFFER, values.data(), values.size() * sizeof(T));
}

}  // namespace

std::uint32_t make_static_buffer(std::uint32_t target, const void* data, std::size_t bytes) {
  const gl_api_t& gl = gl_api();
  if (bytes == 0 || gl.glGenBuffers == nullptr || gl.glBindBuffer == nullptr || gl.glBufferData == nullptr ||
      gl.glDeleteBuffers == nullptr) {
    return 0;
  }
  GLuint name = 0;
  gl.glGenBuffers(1, &name);
  if (name == 0) return 0;
  // Drops older errors, so the check below sees only what this upload raised.
  clear_gl_errors();
  gl.glBindBuffer(target, name);
  gl.glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
  const GLenum error = glGetError();
  gl.glBindBuffer(target, 0);
  if (error == GL_OUT_OF_MEMORY) {
    gl.glDeleteBuffers(1, &name);
    return 0;
  }
  return name;
}

void bind_buffer(std::uint32_t target, std::uint32_t name) {
  const gl_api_t& gl = gl_api();
  if (gl.glBindBuffer != nullptr) gl.glBindBuffer(target, name);
}

namespace mesh_buffers {

void upload_once(ground_mesh_t& mesh) { upload_block(mesh.buffers, mesh.vertices, mesh.indices); }

void upload_once(grass_batch_t& batch) { upload_block(batch.buffers, batch.vertices, batch.indices); }

void upload_once(scene_t& scene) { upload_block(scene.mesh_buffers, scene.model_vertices, scene.model_indices); }

void upload_once(baked_chunk& chunk) {
  buffer_block& block = chunk.buffers;
  if (block.uploaded) return;
  block.uploaded = true;
  const std::array<const std::vector<float>*, 4> arrays{&chunk.positions, &chunk.normals, &chunk.texcoords,
                                                        &chunk.colours};
  bool complete = true;
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    block.names[i] = array_buffer(*arrays[i]);
    // Empty colours give name 0 and still count as complete; empty positions are caught by the
    // names[0] test below.
    if (block.names[i] == 0 && !arrays[i]->empty()) complete = false;
  }
  if (block.names[0] == 0 || !complete) {
    block.release();
    block.uploaded = true;
  }
  // Made after the possible release, so the index buffer outlives a failed vertex upload.
  block.names[kIndexName] = make_static_buffer(GL_ELEMENT_ARRAY_BUFFER, chunk.indices.data(),
                                               chunk.indices.size() * sizeof(std::uint32_t));
}

}  // namespace mesh_buffers

}  // namespace map3d
