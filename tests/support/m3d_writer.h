// Writes ".m3d" 3D map files for tests and the development world: a plain
// model of every section and version-4 chunk, serialised little-endian with
// counts taken from the vectors. Values are written as given (an index out of
// range, a bad scale), so a test can build exactly the fault it needs.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qm::test {

using M3dBytes = std::vector<std::uint8_t>;

// Little-endian byte appender for hand-made payloads.
struct M3dOut {
  M3dBytes bytes;
  M3dOut& u8(std::uint8_t v);
  M3dOut& u16(std::uint16_t v);
  M3dOut& u32(std::uint32_t v);
  M3dOut& i32(std::int32_t v);
  M3dOut& f32(float v);
  M3dOut& raw(const M3dBytes& data);
  M3dOut& blob(const M3dBytes& data);  // u32 length, then the bytes
  M3dOut& text(const std::string& s);  // u16 length, then the bytes
};

// A tiny uncompressed 32-bit TGA of one colour (or of `rgba`, width*height*4
// bytes, rows top to bottom): an image blob any SFML build decodes.
M3dBytes tga_image(int width, int height, std::array<std::uint8_t, 4> colour);
M3dBytes tga_image(int width, int height, const std::vector<std::uint8_t>& rgba);

struct M3dTexture {
  std::uint8_t flags = 0;
  M3dBytes image;
};

struct M3dMesh {
  std::vector<float> positions;         // 3 per vertex
  std::vector<std::int8_t> normals;     // 3 per vertex
  std::vector<float> texcoords;         // 2 per vertex
  std::vector<std::uint32_t> indices;
  // Written as the vertex and index counts when set (a lie the reader must catch).
  std::optional<std::uint32_t> vertex_count;
  std::optional<std::uint32_t> index_count;
};

struct M3dModelPart {
  std::uint32_t mesh = 0;
  std::int32_t texture = -1;
};

struct M3dModel {
  std::string name;
  float size_x = 1.0f;
  float size_z = 1.0f;
  float height = 1.0f;
  std::vector<M3dModelPart> parts;
};

struct M3dInstance {
  std::uint32_t model = 0;
  std::uint8_t kind = 1;
  float x = 0.0f;  // metres
  float height = 0.0f;
  float y = 0.0f;
  float yaw = 0.0f;  // degrees
  float scale_x = 1.0f;
  float scale_up = 1.0f;
  float scale_z = 1.0f;
};

struct M3dTile {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
};

struct M3dMeshGroup {
  std::uint8_t mode = 0;
  float mode_param = 0.0f;
  std::int32_t texture = -1;
  std::array<float, 3> colour{1.0f, 1.0f, 1.0f};
  std::uint8_t flags = 0;  // bit 1 (vertex colours) is set by the writer when `vertex_colours` is not empty
  std::vector<float> positions;  // 3 per vertex
  std::vector<float> normals;    // 3 per vertex
  std::vector<float> texcoords;  // 2 per vertex
  std::vector<float> vertex_colours;  // 3 per vertex or none
  std::vector<std::uint32_t> indices;
  std::vector<std::array<float, 16>> matrices;  // column-major, metres
  std::vector<float> instance_colours;          // 3 per instance or none
  std::optional<std::uint32_t> vertex_count;
  std::optional<std::uint32_t> index_count;
  std::optional<std::uint32_t> instance_count;
};

struct M3dFloorPolygon {
  std::vector<float> points;  // x, y pairs, metres
  float level = 0.0f;
};

// Version-4 chunks. Each writes its fields in file order; `extra` bytes
// follow the fields inside the payload.
struct M3dWater {
  std::array<float, 4> box{0, 0, 10, 10};
  float height = 0.0f;
  float bed_height = -1.0f;
  std::int32_t wave_texture = -1;
  std::int32_t bed_texture = -1;
  float bed_period_x = 4.0f;
  float bed_period_y = 4.0f;
  std::array<float, 3> bed_colour{0.5f, 0.45f, 0.3f};
  std::array<float, 3> shallow_colour{0.2f, 0.5f, 0.6f};
  std::array<float, 3> deep_colour{0.05f, 0.15f, 0.3f};
  float waves = 0.85f;
  std::uint8_t ice = 0;
  M3dBytes mask;
  M3dBytes extra;
};

struct M3dAmbient {
  std::array<float, 3> sky_colour{0.6f, 0.75f, 0.9f};
  std::array<float, 3> fog_colour{0.6f, 0.75f, 0.9f};
  float fog_start = 150.0f;
  float fog_end = 500.0f;
  std::array<float, 3> hemi_sky{0.9f, 1.0f, 1.2f};
  std::array<float, 3> hemi_ground{0.2f, 0.15f, 0.08f};
  std::array<float, 3> sun_colour{2.2f, 2.0f, 1.6f};
  M3dBytes extra;
};

struct M3dMountain {
  float gain = 0.0f;
  std::int32_t texture = -1;
  float texture_scale = 0.3f;
  std::array<float, 3> tint{1.0f, 1.0f, 1.0f};
  M3dBytes heights;  // one per relief vertex
  M3dBytes extra;
};

struct M3dLightMapEntry {
  std::uint32_t mesh = 0;
  std::int32_t texture = -1;
  float gain = 1.0f;
  std::uint8_t flag = 0;
  std::vector<float> uv;  // 2 per vertex of the mesh
};

struct M3dLightMaps {
  std::vector<M3dLightMapEntry> entries;
  M3dBytes extra;
};

struct M3dSplatLayer {
  float repeat_u = 1.0f;
  float repeat_v = 1.0f;
  M3dBytes image;
};

struct M3dSplat {
  std::uint32_t mesh = 0;
  float size_u = 1.0f;
  float size_v = 1.0f;
  std::vector<M3dSplatLayer> layers;  // the count written is layers.size() unless `layer_count` is set
  std::optional<std::int32_t> layer_count;
  std::array<M3dBytes, 3> weights;
  M3dBytes extra;
};

struct M3dRoofVariants {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;  // model, variant model
  M3dBytes extra;
};

struct M3dHeightGrid {
  float origin_x = 0.0f;
  float origin_y = 0.0f;
  float cell_size = 1.0f;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint16_t> samples;  // hundredths of a metre; 65535 none
  M3dBytes extra;
};

struct M3dRock {
  std::uint8_t everywhere = 1;
};

struct M3dObjectOverride {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint16_t sprite = 0;
  std::uint16_t frame = 0;
};

struct M3dObjects2d {
  std::vector<M3dTile> tiles;
  std::vector<M3dObjectOverride> overrides;
  M3dBytes extra;
};

struct M3dSnow {};

struct M3dLava {
  float level = 0.08f;
  std::uint8_t outside = 0;
  M3dBytes mask;
  M3dBytes extra;
};

struct M3dDetailKit {
  std::vector<std::uint32_t> groups;
};

struct M3dFloorMaterial {
  float scale = 2.0f;
  std::array<float, 3> gain{1.0f, 1.0f, 1.0f};
  std::array<float, 3> mean{0.5f, 0.5f, 0.5f};
  M3dBytes image;
};

struct M3dFloorLayers {
  std::uint8_t kind = 5;
  std::array<float, 7> values{0.5f, 0.5f, 1.0f, 0.5f, 1.0f, 1.0f, 1.0f};
  std::array<M3dFloorMaterial, 5> materials;
  std::array<M3dBytes, 2> weights;
  M3dBytes extra;
};

struct M3dGrassMesh {
  std::vector<float> positions;  // 3 per vertex
  std::vector<float> texcoords;  // 2 per vertex
  std::vector<std::uint32_t> indices;
  float blade_height = 0.5f;
};

struct M3dGrassVariant {
  std::uint8_t mesh = 0;
  std::uint8_t texture = 0;
  float min_size = 0.8f;
  float max_size = 1.2f;
};

struct M3dGrass {
  std::vector<M3dBytes> textures;
  std::vector<M3dGrassMesh> meshes;
  std::vector<M3dGrassVariant> variants;
  std::array<float, 10> settings{0.0f, 0.5f, 1.0f, 0.3f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<float> item_positions;       // x, y per item, map pixels
  std::vector<std::uint8_t> item_bytes;    // 6 per item
  M3dBytes extra;
};

struct M3dOutsideLevel {
  float level = 0.0f;
};

struct M3dAbyss {
  float level = 1.0f;
  float platform_factor = 1.0f;
  std::uint8_t para = 0;
  std::uint8_t outside_on = 0;
  float outside_level = 0.0f;
  M3dBytes chasm_mask;                   // W*H
  std::vector<std::uint16_t> para_heights;  // W*H
  M3dBytes image;  // written (as a blob) only when not empty
  M3dBytes extra;
};

// Any bytes under any tag; `declared_length` overrides the length written.
struct M3dRawChunk {
  std::array<char, 4> tag{'X', 'X', 'X', 'X'};
  M3dBytes payload;
  std::optional<std::uint32_t> declared_length;
};

using M3dChunk = std::variant<M3dWater, M3dAmbient, M3dMountain, M3dLightMaps, M3dSplat, M3dRoofVariants,
                              M3dHeightGrid, M3dRock, M3dObjects2d, M3dSnow, M3dLava, M3dDetailKit, M3dFloorLayers,
                              M3dGrass, M3dOutsideLevel, M3dAbyss, M3dRawChunk>;

// The whole file. The defaults write a valid version-4 map of 2 x 2 tiles
// with one floor layer and nothing else.
struct M3dFile {
  std::array<char, 4> magic{'Q', 'M', 'M', '3'};
  std::uint32_t version = 4;
  float scale = 0.02117647f;
  std::vector<M3dTexture> textures;
  std::vector<M3dMesh> meshes;
  std::vector<M3dModel> models;
  std::vector<M3dInstance> instances;
  std::vector<M3dTile> hidden_tiles;
  std::array<std::uint32_t, 2> reserved{0, 0};
  // Floor grid; `cells` empty writes W*H zeros, `outside_layers` 24 values.
  std::int32_t atlas_columns = 1;
  std::int32_t atlas_layers = 1;
  std::int32_t width = 2;
  std::int32_t height = 2;
  std::vector<std::uint16_t> cells;
  std::array<std::uint16_t, 24> outside_layers{};
  M3dBytes atlas_colour;  // empty: a 32 x 32 grey TGA
  M3dBytes atlas_alpha;   // empty: a 32 x 32 white TGA
  std::vector<M3dMeshGroup> mesh_groups;
  // Relief: S, tiles (x, y), 3 bytes per vertex per tile (empty: all zero).
  std::int32_t relief_subdiv = 1;
  std::vector<M3dTile> relief_tiles;
  M3dBytes relief_weights;
  std::array<float, 3> relief_gain{1.0f, 0.55f, 0.14f};
  std::int32_t rock_texture = -1;
  std::array<float, 8> stairs_quad{};
  std::int32_t stairs_steps = 0;
  float stairs_depth = 0.0f;
  std::vector<M3dFloorPolygon> floor_polygons;
  std::vector<M3dChunk> chunks;  // written only for version 4, in order
  M3dBytes trailing;             // after the last chunk (or section 9)
};

M3dBytes m3d_file(const M3dFile& file);
// The payload of one chunk with its tag (for hand-made variations).
std::array<char, 4> m3d_chunk_tag(const M3dChunk& chunk);
M3dBytes m3d_chunk_payload(const M3dChunk& chunk);
// Writes m3d_file to `path`, making its folder; throws std::runtime_error on failure.
void write_m3d(const std::filesystem::path& path, const M3dFile& file);

}  // namespace qm::test
