// Baked chunks drawn from their static buffers, or from memory when the
// buffers could not be made, and the objects program's colour draw of one.
#include "client/map3d/render/items.h"

#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdint>
#include <vector>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/static_buffers.h"
#include "client/map3d/gl/uniforms.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

// Draws one baked chunk in two steps: bind_arrays points the vertex arrays at the chunk's data,
// then draw issues its indexed triangles. Both read the names in chunk.buffers, where zero means
// no buffer and the chunk's own vectors serve instead. scene_t::draw_item puts the uniforms and
// texture before these steps and switches the colour array between them, since bind_arrays leaves
// that switch alone.
constexpr std::size_t kPositionName = 0;
constexpr std::size_t kNormalName = 1;
constexpr std::size_t kTexcoordName = 2;
constexpr std::size_t kColourName = 3;
constexpr std::size_t kIndexName = 4;

// Vertex colours only where the chunk carries them: an array switched on
// without data would read past its end.
bool has_colours(const baked_chunk& chunk) {
  return !chunk.colours.empty() || chunk.buffers.names[kColourName] != 0u;
}

}  // namespace

namespace item {

void bind_arrays(baked_chunk& chunk) {
  mesh_buffers::upload_once(chunk);
  const auto& names = chunk.buffers.names;
  // The position buffer's name decides for all the arrays, so a chunk's buffers must exist as a
  // set.
  const bool buffered = names[kPositionName] != 0u;
  // The binding happens while the pointer argument is evaluated, so it is in place when the gl
  // call records it. With a buffer bound, null means offset 0 inside it; with 0 bound, the
  // vector's address is read as plain memory.
  auto source = [&](std::size_t i, const std::vector<float>& data) -> const void* {
    bind_buffer(GL_ARRAY_BUFFER, buffered ? static_cast<std::uint32_t>(names[i]) : 0u);
    return buffered ? nullptr : static_cast<const void*>(data.data());
  };
  glVertexPointer(3, GL_FLOAT, 0, source(kPositionName, chunk.positions));
  if (chunk.normals.empty() && names[kNormalName] == 0u) {
    glDisableClientState(GL_NORMAL_ARRAY);
    glNormal3f(0.0f, 0.0f, 1.0f);
  } else {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, source(kNormalName, chunk.normals));
  }
  if (chunk.texcoords.empty() && names[kTexcoordName] == 0u) {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  } else {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, source(kTexcoordName, chunk.texcoords));
  }
  if (has_colours(chunk)) glColorPointer(3, GL_FLOAT, 0, source(kColourName, chunk.colours));
  // The pointers set above keep the buffer they were given, so unbinding here does not disturb
  // them.
  bind_buffer(GL_ARRAY_BUFFER, 0u);
}

void draw(baked_chunk& chunk) {
  const std::uint32_t index_buffer = chunk.buffers.names[kIndexName];
  const auto count = static_cast<GLsizei>(chunk.indices.size());
  // The count comes from the vector even when the index buffer is used, so indices must keep its
  // contents after the upload.
  if (count <= 0) return;
  if (index_buffer != 0u) {
    bind_buffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    // Left bound, this buffer would turn the next chunk's in-memory index address into an offset.
    bind_buffer(GL_ELEMENT_ARRAY_BUFFER, 0u);
  } else {
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, chunk.indices.data());
  }
}

}  // namespace item

void scene_t::draw_item(object_uniforms& uniforms, baked_chunk& chunk) {
  sf::Texture* tex = texture(chunk.texture);
  uniforms.set(kHasTex, tex != nullptr ? 1.0f : 0.0f);
  uniforms.set(kCut, tex != nullptr && chunk.has_texture ? 1.0f : 0.0f);
  uniforms.set_color(chunk.colour[0], chunk.colour[1], chunk.colour[2]);
  uniforms.set(kUseVcol, chunk.use_vertex_colour ? 1.0f : 0.0f);
  uniforms.set(kMode, static_cast<float>(chunk.kind));
  uniforms.set(kParam, chunk.param);
  uniforms.set(kReceive, chunk.receives_light ? 1.0f : 0.0f);
  // The by-name writes leave the binding to SFML; the draw needs this program.
  if (!uniforms.fast) sf::Shader::bind(uniforms.program);
  uniforms.bind_texture(tex);
  item::bind_arrays(chunk);
  if (chunk.use_vertex_colour && has_colours(chunk)) {
    glEnableClientState(GL_COLOR_ARRAY);
  } else {
    glDisableClientState(GL_COLOR_ARRAY);
    // With the array off, every vertex takes this current colour, so white also stands in for a
    // chunk that asks for vertex colours but has none.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  }
  item::draw(chunk);
  triangle_count += static_cast<std::int32_t>(chunk.indices.size() / 3);
}

}  // namespace map3d
