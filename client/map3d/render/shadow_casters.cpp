// What casts the sun's shadow: the model instances (whole, never their roof
// variants; buildings with one cast none while roofs are hidden, or the
// player walking inside would stand in the roof's shadow) and the baked
// chunks marked as casters, cut-out texels left out.
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdint>

#include "client/map3d/gl/static_buffers.h"
#include "client/map3d/gl/uniforms.h"
#include "client/map3d/render/items.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

bool has_roof_variant(const scene_t& scene, std::uint32_t model) {
  return model < scene.roof_variants.size() && scene.roof_variants[model] >= 0;
}

const void* index_address(std::uintptr_t base, std::uint64_t first_byte) {
  return reinterpret_cast<const void*>(base + static_cast<std::uintptr_t>(first_byte));
}

}  // namespace

void scene_t::draw_shadow_casters(sf::Shader& program) {
  glMatrixMode(GL_MODELVIEW);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  object_uniforms uniforms(&program);
  const std::uintptr_t base = bind_model_mesh();

  for (const instance_t& inst : instances) {
    if (inst.model >= models.size()) continue;
    if (roofs_hidden && has_roof_variant(*this, inst.model)) continue;
    glLoadMatrixf(inst.matrix.data());
    for (const model_part_t& part : models[inst.model].parts) {
      if (part.mesh >= model_meshes.size()) continue;
      const model_mesh_t& mesh = model_meshes[part.mesh];
      sf::Texture* tex = texture(part.texture);
      const bool cut = tex != nullptr && textures[static_cast<std::size_t>(part.texture)].cutout;
      uniforms.set(kCut, cut ? 1.0f : 0.0f);
      if (cut) uniforms.bind_texture(tex);
      if (mesh.index_count == 0) continue;
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.index_count), GL_UNSIGNED_INT,
                     index_address(base, mesh.first_index_byte));
    }
  }
  bind_buffer(GL_ELEMENT_ARRAY_BUFFER, 0u);
  glLoadIdentity();

  for (baked_chunk& chunk : baked_chunks) {
    if (!chunk.casts_shadow) continue;
    sf::Texture* tex = texture(chunk.texture);
    const bool cut = tex != nullptr && chunk.has_texture;
    uniforms.set(kCut, cut ? 1.0f : 0.0f);
    if (cut) uniforms.bind_texture(tex);
    item::bind_arrays(chunk);
    item::draw(chunk);
  }
}

}  // namespace map3d
