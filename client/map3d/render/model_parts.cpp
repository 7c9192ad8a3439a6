// Model parts through the objects program (and the splat parts through the
// splat program), sharing the index base and the uniform record of a pass.
#include "client/map3d/render/model_parts.h"

#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <cmath>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/static_buffers.h"
#include "client/map3d/gl/uniform_groups.h"
#include "client/map3d/gl/uniforms.h"
#include "client/map3d/render/sand.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

// Draws parts of models out of one shared vertex and index block. scene_t::bind_model_mesh points
// the arrays at that block and returns an index base, and the draws add ctx.index_base to each
// mesh's own byte offset. draw_model_part sets uniforms, texture and lightmap for a part, while
// the draw_context remembers culling and the last lightmap so that repeated state calls are
// skipped. draw_splat_parts switches to another program for the listed splats and binds
// ctx.program again at its end.
const float kUntexturedGrey = std::pow(0.62457025f, 2.4f);

namespace {

constexpr std::uint8_t kTreeClass = 2;
constexpr std::size_t kVertexName = 0;
constexpr std::size_t kIndexName = 4;
constexpr GLsizei kModelStride = sizeof(model_vertex_t);
// These offsets must match model_vertex_t: three position floats fill bytes 0 to 11, the normal's
// signed bytes start at 12 and the two texture coordinates at 16.
constexpr std::uintptr_t kNormalOffset = 12;
constexpr std::uintptr_t kTexcoordOffset = 16;

const void* byte_offset(std::uintptr_t bytes) { return reinterpret_cast<const void*>(bytes); }

const model_mesh_t* mesh_of(const scene_t& scene, std::uint32_t mesh) {
  return mesh < scene.model_meshes.size() ? &scene.model_meshes[mesh] : nullptr;
}

// The base is 0 with an index buffer and the address of the indices in memory without one. A mesh
// whose first_index_byte is 1200 thus starts at offset 1200, or 1200 bytes past that address.
void draw_mesh_indices(scene_t& scene, const model_mesh_t& mesh, std::uintptr_t base, bool count_triangles) {
  if (mesh.index_count == 0) return;
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.index_count), GL_UNSIGNED_INT,
                 byte_offset(base + static_cast<std::uintptr_t>(mesh.first_index_byte)));
  if (count_triangles) scene.triangle_count += static_cast<std::int32_t>(mesh.index_count / 3);
}

// The index is used unchecked once tex is set, so tex must be the texture looked up by that same
// index.
bool texture_cut_out(const scene_t& scene, std::int32_t index, const sf::Texture* tex) {
  return tex != nullptr && scene.textures[static_cast<std::size_t>(index)].cutout;
}

}  // namespace

std::vector<splat_entry>& splat_list() {
  static std::vector<splat_entry> list;
  return list;
}

std::vector<std::uint32_t>& occluder_list() {
  static std::vector<std::uint32_t> list;
  return list;
}

// A negative entry in roof_variants means the model has no variant and stays as it is. With roofs
// hidden, model 4 becomes 9 if its entry is 9, and stays 4 if it is -1. The last range check
// covers both the plain and the swapped number.
const model_t* instance_model(const scene_t& scene, std::uint32_t instance, bool roof_variant) {
  if (instance >= scene.instances.size()) return nullptr;
  std::uint32_t model = scene.instances[instance].model;
  if (roof_variant && scene.roofs_hidden && model < scene.roof_variants.size() &&
      scene.roof_variants[model] >= 0) {
    model = static_cast<std::uint32_t>(scene.roof_variants[model]);
  }
  return model < scene.models.size() ? &scene.models[model] : nullptr;
}

void set_instance_sand(draw_context& ctx, std::uint32_t instance, bool with_sand) {
  const sand_record_t* sand = ctx.sand;
  if (sand == nullptr) return;
  const bool inside = instance < sand->amounts.size() && instance < sand->heights.size() &&
                      instance < sand->classes.size();
  const float amount = with_sand && inside ? sand->amounts[instance] : 0.0f;
  // Written even when zero, or the instance would keep the amount of the one drawn before it. The
  // height and tree flag can stay stale, as they are set again whenever the amount is positive.
  ctx.uniforms.set(kSAmt, amount);
  if (!(amount > 0.0f)) return;
  ctx.uniforms.set(kSGz, sand->heights[instance]);
  ctx.uniforms.set(kSTree, sand->classes[instance] == kTreeClass ? 1.0f : 0.0f);
}

// Relies on ctx.culling matching the GL state; switching GL_CULL_FACE elsewhere during the pass
// would make this skip a call that is needed.
void set_culling(draw_context& ctx, bool on) {
  if (ctx.culling == on) return;
  ctx.culling = on;
  if (on) {
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
  }
}

void draw_model_part(draw_context& ctx, const model_part_t& part, const std::array<float, 3>* tint) {
  scene_t& scene = ctx.scene;
  const model_mesh_t* mesh = mesh_of(scene, part.mesh);
  if (mesh == nullptr || mesh->lightmap_flag) return;
  if (ctx.lightmaps) set_culling(ctx, mesh->lightmap_texture >= 0);
  sf::Texture* tex = scene.texture(part.texture);
  const bool cut = texture_cut_out(scene, part.texture, tex);
  object_uniforms& u = ctx.uniforms;
  u.set(kCut, cut ? 1.0f : 0.0f);
  if (ctx.colour) {
    u.set(kHasTex, tex != nullptr ? 1.0f : 0.0f);
    std::array<float, 3> c{1.0f, 1.0f, 1.0f};
    // The grey comes to about 0.323, and a tint multiplies it: a tint of 0.5 gives about 0.16.
    if (tex == nullptr) c.fill(kUntexturedGrey);
    if (tint != nullptr) {
      for (std::size_t i = 0; i < c.size(); ++i) c[i] *= (*tint)[i];
    }
    u.set_color(c[0], c[1], c[2]);
  }
  // Without colour, only a cut-out part needs its texture, to know where its holes are.
  if (ctx.colour || cut) u.bind_texture(tex);
  if (ctx.lightmaps) {
    sf::Texture* light = mesh->lightmap_texture >= 0 ? scene.texture(mesh->lightmap_texture) : nullptr;
    if (light != nullptr) {
      u.set(kLmGain, mesh->lightmap_gain);
      // Skipping the bind holds only while nothing else binds to kLightMapUnit during the pass.
      if (light != ctx.last_lightmap) {
        ctx.last_lightmap = light;
        bind_texture_unit(kLightMapUnit, GL_TEXTURE_2D, light->getNativeHandle());
      }
    } else {
      // A zero gain keeps the previous mesh's lightmap, still bound to the unit, from lighting
      // this one.
      u.set(kLmGain, 0.0f);
    }
  }
  draw_mesh_indices(scene, *mesh, ctx.index_base, ctx.colour);
}

void draw_splat_parts(draw_context& ctx, float cut_pass) {
  sf::Shader* splat = shaders().get(kSplat);
  if (splat == nullptr) return;
  scene_t& scene = ctx.scene;
  // A program keeps its uniforms between draws, so these are set only when cut_pass is 0; a call
  // with another value relies on an earlier one with 0.
  if (cut_pass == 0.0f) {
    set_view_uniforms(*splat, scene, true, ctx.time);
    set_shadow_uniforms(*splat, scene, false);
    set_light_uniforms(*splat, scene);
    set_cut_uniforms(*splat, scene);
    set_uniform(*splat, "sp_size", sf::Glsl::Vec2(scene.splat.size_u, scene.splat.size_v));
    set_uniform(*splat, "sp_n", static_cast<float>(scene.splat.layer_count));
    std::array<sf::Glsl::Vec2, kSplatLayerSlots> repeats;
    for (std::size_t i = 0; i < repeats.size(); ++i) repeats[i] = {scene.splat.repeat[i][0], scene.splat.repeat[i][1]};
    set_uniform_array(*splat, "sp_rep", repeats.data(), repeats.size());
    set_current_texture_uniform(*splat, "tex");
  }
  set_uniform(*splat, "cut_pass", cut_pass);
  sf::Shader::bind(splat);
  bind_texture_unit(kSplatLayerUnit, GL_TEXTURE_2D_ARRAY, scene.splat.layer_array);
  bind_texture_unit(kSplatWeightUnit, GL_TEXTURE_2D_ARRAY, scene.splat.weight_array);
  for (const splat_entry& entry : splat_list()) {
    const model_mesh_t* mesh = mesh_of(scene, entry.part.mesh);
    if (mesh == nullptr || entry.instance >= scene.instances.size()) continue;
    // This replaces the current matrix rather than multiplying it, so nothing is restored between
    // entries and the last instance's matrix stays loaded.
    glLoadMatrixf(scene.instances[entry.instance].matrix.data());
    ctx.uniforms.bind_texture(scene.texture(entry.part.texture));
    draw_mesh_indices(scene, *mesh, ctx.index_base, true);
  }
  sf::Shader::bind(ctx.program);
}

void draw_player_occluders(draw_context& ctx, bool with_sand) {
  for (const std::uint32_t i : occluder_list()) {
    const model_t* model = instance_model(ctx.scene, i, true);
    // A model is found only for an instance number in range, so the lookup of the matrix below
    // needs no check of its own.
    if (model == nullptr) continue;
    glLoadMatrixf(ctx.scene.instances[i].matrix.data());
    set_instance_sand(ctx, i, with_sand);
    for (const model_part_t& part : model->parts) draw_model_part(ctx, part, nullptr);
  }
}

// Unit 0 is made active again because later texture binds act on the active unit. Without
// glActiveTexture nothing is bound, since the name would otherwise replace the texture of the
// current unit.
void bind_texture_unit(int unit, std::uint32_t target, std::uint32_t name) {
  const gl_api_t& gl = gl_api();
  if (gl.glActiveTexture == nullptr) return;
  gl.glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(target, name);
  gl.glActiveTexture(GL_TEXTURE0);
}

std::uintptr_t scene_t::bind_model_mesh() {
  map3d::mesh_buffers::upload_once(*this);
  const std::uint32_t vertices = mesh_buffers.names[kVertexName];
  if (vertices != 0u) {
    bind_buffer(GL_ARRAY_BUFFER, vertices);
    glVertexPointer(3, GL_FLOAT, kModelStride, byte_offset(0));
    glNormalPointer(GL_BYTE, kModelStride, byte_offset(kNormalOffset));
    glTexCoordPointer(2, GL_FLOAT, kModelStride, byte_offset(kTexcoordOffset));
    bind_buffer(GL_ARRAY_BUFFER, 0u);
    // Stays bound after the return, because the 0 handed back is an offset into this buffer.
    bind_buffer(GL_ELEMENT_ARRAY_BUFFER, mesh_buffers.names[kIndexName]);
    return 0;
  }
  const auto* first = reinterpret_cast<const std::uint8_t*>(model_vertices.data());
  glVertexPointer(3, GL_FLOAT, kModelStride, first);
  glNormalPointer(GL_BYTE, kModelStride, first + kNormalOffset);
  glTexCoordPointer(2, GL_FLOAT, kModelStride, first + kTexcoordOffset);
  bind_buffer(GL_ELEMENT_ARRAY_BUFFER, 0u);
  // The address holds only until model_indices is resized or reallocated, and only while no index
  // buffer is bound.
  return reinterpret_cast<std::uintptr_t>(model_indices.data());
}

}  // namespace map3d
