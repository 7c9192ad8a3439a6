// One 3D map's whole record: what its file holds, what the loading thread
// derives from it, its GL objects and its render settings. Move-only; GL
// names leave only through `release`, which queues them for the main thread.
// Included only inside client/map3d; elsewhere client/map3d/map3d.h.
#pragma once

#include <SFML/Graphics/RenderTexture.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/map3d/map3d.h"
#include "client/map3d/scene/instance_grid.h"
#include "client/map3d/scene/relief_cells.h"
#include "client/map3d/scene/sphere_grid.h"
#include "client/map3d/scene/scene_records.h"

namespace sf {
class Shader;
}

namespace map3d {

struct object_uniforms;

// A number never handed out before in this process.
std::uint64_t next_ground_identity();

struct ground_t {
  std::int32_t relief_subdiv = 0;
  std::vector<std::uint16_t> relief_tiles;  // x, y pairs
  std::vector<std::uint8_t> relief_weights;  // 3 per relief vertex
  std::array<float, 3> relief_gain{1.0f, 0.55f, 0.14f};
  std::int32_t relief_texture = -1;
  float mountain_gain = 0.0f;
  std::int32_t mountain_texture = -1;
  float mountain_param = 0.3f;
  std::array<float, 3> mountain_extra{1.12f, 1.0f, 0.78f};
  std::vector<std::uint8_t> mountain_heights;
  bool rock_all = false;
  bool outside_level_on = false;
  float outside_level = 0.0f;
  bool abyss_on = false;
  bool para = false;
  float abyss_level = 0.0f;
  float abyss_scale = 1.0f;  // must stay above 0
  std::vector<std::uint8_t> chasm_mask;
  std::vector<std::uint16_t> abyss_grid;
  std::vector<std::uint8_t> abyss_image;
  image_slot abyss_decoded;
  // The abyss image on the card, made by the haze on its first frame.
  std::unique_ptr<sf::Texture> abyss_mask;
  ground_mesh_t ground_mesh;
  std::vector<ground_chunk> ground_chunks;
  // The chunks' spheres binned for the view walk; emptied with the chunks.
  sphere_grid chunk_grid;
  std::unordered_map<std::uint32_t, std::uint32_t> ground_tile_index;
  // The same index as one slot per grid tile (position, or -1), when the
  // grid is small beside its relief; empty otherwise.
  std::vector<std::int32_t> ground_tile_slots;
  relief_cells_t relief_cells;
  bool ground_cover_valid = false;
  std::array<float, 16> ground_cover_matrix{};
  std::int32_t ground_covered_count = 0;
  // Distinct for every ground record made, so what a pass kept for one
  // ground is never taken for another's.
  std::uint64_t identity = next_ground_identity();
};

struct polygon_grid_t {
  std::vector<std::uint32_t> starts;
  std::vector<std::uint32_t> ids;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct height_query_cache_t {
  float x = std::numeric_limits<float>::quiet_NaN();
  float y = std::numeric_limits<float>::quiet_NaN();
  float height = 0.0f;
  bool on_floor = false;
};

struct height_grid_t {
  float origin_x = 0.0f;
  float origin_y = 0.0f;
  float cell_size = 1.0f;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint16_t> samples;  // hundredths of a metre; 65535 none
  float max_height = 0.0f;
  float min_height = 0.0f;
};

constexpr int kSplatLayerSlots = 11;
constexpr int kSplatImageSlots = 14;  // 11 layers, then 3 weights

struct splat_t {
  bool present = false;
  std::uint32_t mesh = 0;
  float size_u = 0.0f;
  float size_v = 0.0f;
  std::int32_t layer_count = 0;
  std::array<std::array<float, 2>, kSplatLayerSlots> repeat{};
  std::array<std::vector<std::uint8_t>, kSplatImageSlots> images;
  std::array<image_slot, kSplatImageSlots> decoded;
  bool tried = false;
  taken<std::uint32_t> layer_array;
  taken<std::uint32_t> weight_array;
};

struct piso_layer_t {
  float scale = 0.0f;
  std::array<float, 3> gain{};
  std::array<float, 3> mean{};
};

constexpr int kPisoLayers = 5;
constexpr int kPisoImages = 7;  // 5 materials, then 2 weights

struct piso_t {
  bool present = false;
  std::array<float, 7> values{0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
  std::array<piso_layer_t, kPisoLayers> layers{};
  std::array<std::vector<std::uint8_t>, kPisoImages> images;
  std::array<image_slot, kPisoImages> decoded;
  taken<std::uint32_t> material_array;
  std::unique_ptr<sf::Texture> weight_a;
  std::unique_ptr<sf::Texture> weight_b;
  bool tried = false;
};

struct grass_mesh_t {
  std::vector<float> positions;  // 3 per vertex, y up
  std::vector<float> texcoords;  // 2 per vertex
  std::vector<std::uint32_t> indices;
  float blade_height = 0.0f;
};

struct grass_variant_t {
  std::uint8_t mesh = 0;
  std::uint8_t texture = 0;
  float min_size = 0.0f;
  float max_size = 0.0f;
};

struct grass_vertex_t {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float base_x = 0.0f;
  float base_y = 0.0f;
  float base_z = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
  float hk = 0.0f;
  float wh = 0.0f;
  std::array<std::uint8_t, 4> colour{};
};
static_assert(sizeof(grass_vertex_t) == 44, "grass vertices upload as 44-byte records");

struct grass_chunk_t {
  std::uint64_t first_index_byte = 0;
  std::int32_t index_count = 0;
  float centre_x = 0.0f;
  float centre_y = 0.0f;
  float centre_z = 0.0f;
  float radius = 0.0f;
  float min_x = 0.0f;
  float min_y = 0.0f;
  float max_x = 0.0f;
  float max_y = 0.0f;
};

struct grass_batch_t {
  std::vector<grass_vertex_t> vertices;
  std::vector<std::uint32_t> indices;
  buffer_block buffers;
  std::vector<grass_chunk_t> chunks;
};

struct grass_t {
  bool present = false;
  std::array<float, 10> settings{0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<std::vector<std::uint8_t>> texture_files;
  std::vector<image_slot> texture_images;
  std::vector<grass_mesh_t> meshes;
  std::vector<grass_variant_t> variants;
  std::vector<float> item_positions;
  std::vector<std::uint8_t> item_bytes;  // 6 per item
  std::vector<grass_batch_t> batches;
  // One per material, made on the first frame that draws grass.
  std::vector<std::unique_ptr<sf::Texture>> textures;
  bool textures_made = false;
};

struct water_t {
  bool has_water = false;
  std::array<float, 4> box{};
  float height = 0.0f;
  float bed_height = 0.0f;
  std::int32_t wave_texture = -1;
  std::int32_t bed_texture = -1;
  float bed_period_x = 1.0f;
  float bed_period_y = 1.0f;
  std::array<float, 3> bed_colour{1.0f, 1.0f, 1.0f};
  std::array<float, 3> shallow_colour{};
  std::array<float, 3> deep_colour{};
  float waves = 0.85f;
  bool ice = false;
  std::vector<std::uint8_t> mask;
};

struct ambient_t {
  std::array<float, 3> sky_colour{163.0f / 255.0f, 196.0f / 255.0f, 226.0f / 255.0f};
  std::array<float, 3> fog_colour{163.0f / 255.0f, 196.0f / 255.0f, 226.0f / 255.0f};
  float fog_start = 170.0f;
  float fog_end = 560.0f;
  std::array<float, 3> hemi_sky{0.885f, 1.009f, 1.25f};
  std::array<float, 3> hemi_ground{0.199f, 0.15f, 0.0765f};
  std::array<float, 3> sun_colour{2.3f, 2.003f, 1.578f};
};

struct lava_t {
  bool has_lava = false;
  float level = 0.08f;  // metres below the ground
  bool outside = false;
  std::vector<std::uint8_t> mask;
  image_slot mask_image;
  std::unique_ptr<sf::Texture> mask_texture;
};

struct snow_t {
  bool snow = false;
  std::vector<float> flakes;
  std::vector<float> fall_speeds;
  std::vector<float> phases;
  float last_snow_time = -1.0f;
  bool flakes_placed = false;
  std::unique_ptr<sf::Texture> flake_texture;
};

constexpr float kDefaultScale = 0.02117647f;
constexpr int kFloorMipLevels = 6;

struct scene_t {
  scene_t() = default;
  scene_t(const scene_t&) = delete;
  scene_t& operator=(const scene_t&) = delete;
  scene_t(scene_t&&) noexcept = default;
  scene_t& operator=(scene_t&&) noexcept = default;
  ~scene_t() = default;

  // Queues every GL name for the main thread, hands the shadow target to
  // the spare slot when that is empty, and leaves a default scene.
  void release();
  // The one instance that carries the splat mesh, or null.
  const instance_t* splat_instance() const;
  // The instance of that model nearest to (x, y) and nearer than
  // `max_distance`; -1 when none. Ties keep the earlier instance.
  std::int32_t nearest_instance(const char* model_name, float x, float y, float max_distance) const;
  // Deletes the queued GL names, then once per scene tests whether the
  // driver and the map allow 3D and starts the map on the card; sets
  // `gl_failed` when they do not. GL context current.
  void prepare_gpu(bool build);
  // The card's copies made on first use (GL context current); each is tried
  // once, and its processor-side bytes are freed after the attempt.
  // Texture `index` of the file, or null when it could not be made.
  sf::Texture* texture(std::int32_t index);
  // Null, and the feature switched off, when the mask yields no texture.
  sf::Texture* water_mask_texture();
  sf::Texture* lava_mask_texture();
  // The abyss depth per tile as grey; only with exactly one byte per tile.
  sf::Texture* chasm_texture();
  // The splat ground's layer and weight arrays; true when both exist.
  bool prepare_splat_ground();
  // The real-texture ground's material array and two weight textures; true
  // when all three exist.
  bool prepare_real_ground();
  // Copies floor layers into the texture arrays until done or until more
  // than `budget_ms` have passed since `start_ms` on `now_ms`; true when none
  // remain or the arrays cannot be made (which fails the scene).
  bool upload_floor_layers(float budget_ms, double start_ms, const std::function<double()>& now_ms);
  // Ground planes (GL context current, programs built). The map's rectangle
  // grown by `margin_m` metres at height `z_m` metres; texture coordinates
  // (u_scale * x, v_scale * y) when either is non-zero.
  void draw_map_plane(float margin_m, float z_m, float u_scale, float v_scale);
  // The abyss layout: the map at the abyss floor, four border strips at the
  // outside level; `shaded` darkens the floor through the program's shade.
  void draw_abyss_ground(sf::Shader& program, bool shaded);
  void draw_flat_ground();
  // Depth only: leaves colour writes on and polygon offset off afterwards.
  void draw_ground_depth();
  void draw_shadow_overlay();
  // The floor arrays on units 10 to 13 and the material array on unit 15.
  void bind_ground_textures();

  // The passes among the sprites (GL context current, programs built).
  // Flags the instances with a roof variant that cover the player's whole
  // figure on screen, for drawing at half opacity.
  void mark_player_occluders(float view_w, float view_h);
  // Reads the last answer of the player's occlusion query, never waiting
  // for it, and issues this frame's; right after the depth-only pass, with
  // colour writes off.
  void query_player_hidden();
  // The storm's sand settling on, and blowing off, the instances.
  void update_sand(float time);
  // The instances, the baked meshes and the relief, in colour or depth only.
  void draw_scene(float view_w, float view_h, float time, bool depth_only);
  // The cached picture of the still scene, with its framebuffer's name in
  // `framebuffer`, when this frame may use it; else null, having perhaps
  // drawn the picture for the frames to come.
  const sf::Texture* try_cached_frame(sf::RenderTarget& target, float view_w, float view_h, float time,
                                      std::uint32_t& framebuffer);
  // One baked chunk through the objects program, in colour.
  void draw_item(object_uniforms& uniforms, baked_chunk& chunk);
  // Points the arrays at the shared model mesh; the base its index offsets
  // count from: 0 with its index buffer bound, else the index array's address.
  std::uintptr_t bind_model_mesh();
  // The ground under map point (x, y): height in map pixels and whether it
  // is a floor; the last answer is kept, so asking again costs nothing.
  const height_query_cache_t& sample_ground(float x, float y);
  // The highlighted instance when the highlight belongs to this map, else -1.
  std::int32_t highlighted_instance() const;

  // The sun's shadow map (GL context current, programs built). Every call
  // moves the scene generation on; with shadows on it renders the map for
  // the current camera yaw, reusing the scene's or the spare target.
  void build_shadow_map();
  // The light matrix and the shadow texture matrix for the camera's yaw.
  void update_sun_matrices();
  // Everything that casts a shadow, through `program` (the depth program).
  void draw_shadow_casters(sf::Shader& program);

  std::string name;
  float scale = 0.0f;
  std::int32_t grid_width = 0;
  std::int32_t grid_height = 0;
  std::vector<texture_t> textures;
  std::vector<model_mesh_t> model_meshes;
  std::vector<model_vertex_t> model_vertices;
  std::vector<std::uint32_t> model_indices;
  buffer_block mesh_buffers;
  std::vector<model_t> models;
  std::unordered_map<std::string, std::int32_t> model_index{8};
  std::vector<instance_t> instances;
  std::vector<std::uint32_t> hide2d_tiles;  // x + 65536 y, ascending
  std::vector<std::uint32_t> obj2d_tiles;
  std::vector<obj2d_t> objs2d;
  std::int32_t hide_revision = 0;
  float max_anisotropy = 0.0f;
  bool shadow_stale = false;
  float shadow_yaw = 1000000000.0f;
  std::int32_t atlas_columns = 0;
  std::int32_t atlas_layers = 0;
  std::vector<std::uint16_t> cells;
  std::array<float, 24> outside_layers{};
  std::array<std::vector<std::uint8_t>, kFloorMipLevels> floor_layer_mips;
  std::int32_t floor_layers_uploaded = 0;
  image_slot cell_map_image;
  std::vector<std::uint32_t> floor_array_textures;
  std::int32_t layers_per_array = 0;
  std::unique_ptr<sf::Texture> cell_map_texture;
  std::vector<baked_chunk> baked_chunks;
  ground_t ground;
  std::array<float, 8> stairs_quad{};
  std::int32_t stairs_steps = 0;
  float stairs_depth = 0.0f;
  std::vector<floor_polygon_t> floor_polygons;
  polygon_grid_t polygon_grid;
  height_query_cache_t height_query_cache;
  height_grid_t height_grid;
  bool has_lightmaps = false;
  std::vector<float> lightmap_uv;
  buffer_block pass_buffers;
  splat_t splat;
  std::vector<std::int32_t> roof_variants;
  std::int32_t splat_mesh = -1;
  bool roofs_hidden = false;
  std::vector<std::uint8_t> occluder_flags;
  bool player_occluded = false;
  map3d::occluder_grid occluder_grid;
  map3d::instance_grid instance_grid;
  // The baked chunks' spheres binned for the view walk; code that moves
  // them in place clears `built`.
  sphere_grid baked_grid;
  float baked_height_scale = 0.0f;
  water_t water;
  image_slot water_mask_image;
  std::unique_ptr<sf::Texture> water_mask_tex;
  ambient_t ambient;
  lava_t lava;
  snow_t snow;
  piso_t piso;
  grass_t grass;
  std::unique_ptr<sf::Texture> chasm_tex;
  taken<bool> chasm_tried;
  bool gpu_setup_done = false;
  bool gl_failed = false;
  std::uint64_t scene_generation = 0;
  // A chunk outside the base pass moves by itself (its caustics), so a
  // cached frame of this map would go stale.
  bool has_animated_chunk = false;
  bool shadow_flag = false;
  std::unique_ptr<sf::RenderTexture> shadow_target;
  std::int32_t shadow_size = 0;
  taken<std::uint32_t> depth_texture;
  taken<std::int32_t> depth_texture_size;
  std::array<float, 32> sun_matrices{};
  std::int32_t triangle_count = 0;
  std::string read_timing;
};

// GL names released away from the GL context wait here for the next 3D
// frame or build; main thread only.
std::vector<std::uint32_t>& texture_delete_queue();
std::vector<std::uint32_t>& buffer_delete_queue();

// A shadow target kept from a released scene for the next one to reuse.
struct spare_shadow_target_t {
  std::unique_ptr<sf::RenderTexture> target;
  std::int32_t size = 0;
  std::uint32_t depth_texture = 0;
  std::int32_t depth_texture_size = 0;
};
spare_shadow_target_t& spare_shadow_target();

}  // namespace map3d
