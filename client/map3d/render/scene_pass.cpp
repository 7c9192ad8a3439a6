// The solid 3D content among the sprites: the model instances (roof
// variants while roofs are hidden, the player's occluders at half opacity,
// the cut pass toward the eye), the baked chunks and the relief, once in
// colour and once depth only.
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <array>
#include <cmath>
#include <cstdint>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/static_buffers.h"
#include "client/map3d/gl/uniform_groups.h"
#include "client/map3d/gl/uniforms.h"
#include "client/map3d/render/cut_pass.h"
#include "client/map3d/render/highlight.h"
#include "client/map3d/render/items.h"
#include "client/map3d/render/model_parts.h"
#include "client/map3d/render/pass_lengths.h"
#include "client/map3d/render/relief_pass.h"
#include "client/map3d/render/sand.h"
#include "client/map3d/render/scene_state.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/scene/sphere_grid.h"

namespace map3d {

namespace {

constexpr std::uint8_t kWaterMeshKind = 5;
constexpr float kOccluderAlpha = 0.5f;
constexpr std::size_t kLightmapName = 0;

// The look of the sand on the objects (lengths in metres).
constexpr float kSandBaseM = 0.5f;
constexpr float kSandRoof = 0.2f;
constexpr float kSandNoise = 0.65f;
constexpr float kSandEdge = 0.45f;
constexpr float kSandOpacity = 0.75f;
constexpr float kSandGrain = 1.0f;
constexpr float kSandScaleM = 3.0f;
constexpr std::array<float, 3> kSandSrgb{0.8475978f, 0.72121555f, 0.5130564f};
constexpr float kSrgbGamma = 2.4f;

void set_sand_constants(sf::Shader& objects, const scene_t& scene) {
  set_uniform(objects, "s_base", pixels_of_metres(scene, kSandBaseM));
  set_uniform(objects, "s_roof", kSandRoof);
  set_uniform(objects, "s_noise", kSandNoise);
  set_uniform(objects, "s_edge", kSandEdge);
  set_uniform(objects, "s_opac", kSandOpacity);
  set_uniform(objects, "s_grain", kSandGrain);
  set_uniform(objects, "s_scale", pixels_of_metres(scene, kSandScaleM));
  set_uniform(objects, "s_col",
              sf::Glsl::Vec3(std::pow(kSandSrgb[0], kSrgbGamma), std::pow(kSandSrgb[1], kSrgbGamma),
                             std::pow(kSandSrgb[2], kSrgbGamma)));
}

void prepare_program(scene_t& scene, sf::Shader& program, float time, bool depth_only, bool sand) {
  set_current_texture_uniform(program, "tex");
  if (depth_only) {
    set_uniform(program, "clip_ground", 1.0f);
    return;
  }
  set_view_uniforms(program, scene, true, time);
  set_shadow_uniforms(program, scene, true);
  set_light_uniforms(program, scene);
  set_uniform(program, "use_vcol", 0.0f);
  set_uniform(program, "mode", 0.0f);
  set_uniform(program, "param", 0.0f);
  set_uniform(program, "receive", 1.0f);
  if (sand) set_sand_constants(program, scene);
  // The lake-bed look of the chunks drawn here reads the mask the base pass
  // gives the full program; the other program needs it too.
  if (sf::Texture* mask = scene.water_mask_texture()) {
    const water_t& w = scene.water;
    set_uniform(program, "wmask", *mask);
    set_uniform(program, "wbox", sf::Glsl::Vec4(w.box[0], w.box[1], w.box[2], w.box[3]));
  }
}

// Colour: the objects program, its lean build when this frame reads
// neither the packed shadow map nor sand.
sf::Shader* colour_program(const scene_t& scene, bool sand) {
  sf::Shader* lean = shaders().objects_lean.get();
  return lean != nullptr && !sand && shadows_skip_packed_map(scene) ? lean : shaders().get(kObjects);
}

// The light-map coordinates on unit 1, from their buffer once it is made
// (made once per scene; the array is freed when it worked).
void bind_lightmap_coordinates(scene_t& scene) {
  const gl_api_t& gl = gl_api();
  buffer_block& block = scene.pass_buffers;
  if (!block.uploaded) {
    block.uploaded = true;
    block.names[kLightmapName] = make_static_buffer(GL_ARRAY_BUFFER, scene.lightmap_uv.data(),
                                                    scene.lightmap_uv.size() * sizeof(float));
    if (block.names[kLightmapName] != 0u) std::vector<float>().swap(scene.lightmap_uv);
  }
  const std::uint32_t name = block.names[kLightmapName];
  gl.glClientActiveTexture(GL_TEXTURE1);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  bind_buffer(GL_ARRAY_BUFFER, name);
  glTexCoordPointer(2, GL_FLOAT, 0, name != 0u ? nullptr : scene.lightmap_uv.data());
  bind_buffer(GL_ARRAY_BUFFER, 0u);
  gl.glClientActiveTexture(GL_TEXTURE0);
}

void release_lightmap_coordinates() {
  const gl_api_t& gl = gl_api();
  gl.glClientActiveTexture(GL_TEXTURE1);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  gl.glClientActiveTexture(GL_TEXTURE0);
}

// The occluders' depth first, then their colour at half opacity over what
// lies behind them.
void draw_occluders_translucent(draw_context& ctx) {
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  draw_player_occluders(ctx, false);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  gl_api().glBlendColor(0.0f, 0.0f, 0.0f, kOccluderAlpha);
  glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
  draw_player_occluders(ctx, true);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

std::vector<std::uint32_t>& baked_in_view() {
  static std::vector<std::uint32_t> list;
  return list;
}

void draw_baked_chunks(scene_t& scene, object_uniforms& uniforms, float view_w, float view_h, bool depth_only) {
  // The chunks in view through their grid, as many as are in view.
  refresh_sphere_grid(scene.baked_grid, scene.baked_chunks);
  std::vector<std::uint32_t>& in_view = baked_in_view();
  spheres_in_view(scene.baked_grid, view_w, view_h, in_view);
  for (const std::uint32_t i : in_view) {
    baked_chunk& chunk = scene.baked_chunks[i];
    if (chunk.in_base_pass || chunk.kind == kWaterMeshKind) continue;
    if (!depth_only) {
      scene.draw_item(uniforms, chunk);
      continue;
    }
    sf::Texture* tex = scene.texture(chunk.texture);
    uniforms.set(kCut, tex != nullptr && chunk.has_texture ? 1.0f : 0.0f);
    uniforms.bind_texture(tex);
    item::bind_arrays(chunk);
    item::draw(chunk);
  }
  glDisableClientState(GL_COLOR_ARRAY);
}

}  // namespace

void scene_t::draw_scene(float view_w, float view_h, float time, bool depth_only) {
  begin_scene_state();
  const sand_record_t* sand = depth_only ? nullptr : sand_amounts();
  sf::Shader* program = depth_only ? shaders().get(kDepth) : colour_program(*this, sand != nullptr);
  if (program == nullptr) return;
  prepare_program(*this, *program, time, depth_only, sand != nullptr);

  const gl_api_t& gl = gl_api();
  const bool lightmaps = has_lightmaps && gl.glActiveTexture != nullptr && gl.glClientActiveTexture != nullptr;
  const bool cut_wanted = !depth_only && set_cut_uniforms(*program, *this);
  sf::Shader::bind(program);
  object_uniforms uniforms(program);
  if (lightmaps) uniforms.set(kLmGain, 0.0f);
  // Depth alone comes out the same in any order: the relief, nearest first
  // and covering the most, goes first so that what it hides is rejected
  // before the fragment program runs.
  if (depth_only) draw_relief(*this, view_w, view_h, true, uniforms);
  const std::uintptr_t base = bind_model_mesh();
  if (lightmaps) bind_lightmap_coordinates(*this);

  const bool splats_deferred = !depth_only && prepare_splat_ground();
  splat_list().clear();
  if (lightmaps) glCullFace(GL_BACK);
  const bool has_grid = !height_grid.samples.empty() && scale > 0.0f;
  const bool sunk_splat = depth_only && splat_mesh >= 0 &&
                          static_cast<std::size_t>(splat_mesh) < model_meshes.size() && !has_grid;
  const float sink = pixels_of_metres(*this, kDepthDropM);

  draw_context ctx{*this, time, uniforms, base, program, sand, lightmaps, nullptr, false, !depth_only};
  const std::int32_t highlighted = depth_only ? -1 : highlighted_instance();
  const std::array<float, 3>& tint = highlight().colour;
  const auto deferred_mesh = static_cast<std::uint32_t>(splat.mesh);
  // Without a constant blend colour the occluders could not be shown at
  // half opacity: they stay ordinary instances rather than vanish.
  const bool defer_occluders = player_occluded && gl.glBlendColor != nullptr;
  std::vector<std::uint32_t>& occluders = occluder_list();
  occluders.clear();
  // The instances in view, found once for the frame's passes.
  for (const std::uint32_t i : view_instances(instance_grid, instances, view_w, view_h)) {
    const instance_t& inst = instances[i];
    if (defer_occluders && i < occluder_flags.size() && occluder_flags[i] != 0) {
      if (!depth_only) occluders.push_back(i);
      continue;
    }
    const model_t* model = instance_model(*this, i, true);
    if (model == nullptr) continue;
    glLoadMatrixf(inst.matrix.data());
    const std::array<float, 3>* part_tint = static_cast<std::int32_t>(i) == highlighted ? &tint : nullptr;
    set_instance_sand(ctx, i, true);
    for (const model_part_t& part : model->parts) {
      if (splats_deferred && part.mesh == deferred_mesh) {
        splat_list().push_back({i, part});
      } else if (sunk_splat && part.mesh == static_cast<std::uint32_t>(splat_mesh)) {
        std::array<float, 16> lowered = inst.matrix;
        lowered[14] -= sink;
        glLoadMatrixf(lowered.data());
        draw_model_part(ctx, part, part_tint);
        glLoadMatrixf(inst.matrix.data());
      } else {
        draw_model_part(ctx, part, part_tint);
      }
    }
  }
  set_culling(ctx, false);
  if (!splat_list().empty()) draw_splat_parts(ctx, 0.0f);
  if (!occluders.empty()) draw_occluders_translucent(ctx);
  if (cut_wanted) draw_cut_pass(ctx, view_w, view_h, splats_deferred);

  bind_buffer(GL_ELEMENT_ARRAY_BUFFER, 0u);
  glLoadIdentity();
  if (sand != nullptr) uniforms.set(kSAmt, 0.0f);
  if (lightmaps) {
    release_lightmap_coordinates();
    uniforms.set(kLmGain, 0.0f);
  }
  draw_baked_chunks(*this, uniforms, view_w, view_h, depth_only);
  if (!depth_only) draw_relief(*this, view_w, view_h, false, uniforms);
}

}  // namespace map3d
