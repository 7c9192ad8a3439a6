// The model instances' parts as the scene pass draws them: one part with
// its texture, colour, light map and culling, the splat parts deferred to
// the splat program, and the instances that hide the player.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "client/map3d/scene/scene_records.h"

namespace sf {
class Shader;
class Texture;
}  // namespace sf

namespace map3d {

struct scene_t;
struct object_uniforms;
struct sand_record_t;

// The colour of untextured parts: the sRGB grey 0.62457025, linear.
extern const float kUntexturedGrey;

struct splat_entry {
  std::uint32_t instance = 0;
  model_part_t part;
};
// The scene pass's working lists: emptied at the start of each use, their
// capacity kept for the process.
std::vector<splat_entry>& splat_list();
std::vector<std::uint32_t>& occluder_list();

// What one scene pass hands the helpers that draw its model parts.
struct draw_context {
  scene_t& scene;
  float time = 0.0f;
  object_uniforms& uniforms;
  std::uintptr_t index_base = 0;
  sf::Shader* program = nullptr;  // bound again after another program drew
  const sand_record_t* sand = nullptr;
  bool lightmaps = false;
  const sf::Texture* last_lightmap = nullptr;
  bool culling = false;
  bool colour = true;
};

// The model an instance is drawn with: its own, or its roof variant while
// roofs are hidden; null for an index out of range.
const model_t* instance_model(const scene_t& scene, std::uint32_t instance, bool roof_variant);
// The instance's sand (amount, ground height, tree); amount 0 when it is
// out of the record or `with_sand` is false.
void set_instance_sand(draw_context& ctx, std::uint32_t instance, bool with_sand);
// One part: skipped for a light-map-only mesh; `tint` multiplies its colour
// (colour pass only).
void draw_model_part(draw_context& ctx, const model_part_t& part, const std::array<float, 3>* tint);
// Back-face culling switched only on a change.
void set_culling(draw_context& ctx, bool on);

// The deferred splat parts through the splat program; `cut_pass` 0 or 1.
void draw_splat_parts(draw_context& ctx, float cut_pass);
// The deferred occluders, in colour, with their roof variants.
void draw_player_occluders(draw_context& ctx, bool with_sand);

// Binds `name` on texture unit `unit`, then makes unit 0 active again.
void bind_texture_unit(int unit, std::uint32_t target, std::uint32_t name);

}  // namespace map3d
