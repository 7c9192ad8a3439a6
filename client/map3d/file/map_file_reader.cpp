// Reads one map's 3D file on the loading thread: the header, the nine
// sections every version has, then the version-4 chunks; hands the content
// to the builders and leaves a timing text in the scene. Never touches GL.
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/assets/data_file.h"
#include "client/map3d/build/builders.h"
#include "client/map3d/build/worker_pools.h"
#include "client/map3d/file/image_bounds.h"
#include "client/map3d/file/map_file_reader.h"
#include "client/map3d/file/read_cancel.h"
#include "client/map3d/map3d.h"
#include "client/map3d/map3d_log.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

// The magic, the version and the scale, 4 bytes each.
constexpr std::size_t kHeaderBytes = 12;
// A mesh group's fixed fields: mode, parameter, texture, colour, flags, the
// three counts and the instance-colour byte.
constexpr std::size_t kMinGroupBytes = 35;

// Reserves for a count, but never beyond what the bytes left could hold.
template <class T>
void reserve_for(std::vector<T>& v, std::uint32_t count, const byte_reader& r, std::size_t item_bytes) {
  v.reserve(std::min<std::size_t>(count, r.remaining() / item_bytes));
}

void read_textures(scene_t& scene, byte_reader& r) {
  const std::uint32_t count = r.read_u32();
  // A texture takes at least 5 bytes: its flags and a u32 length.
  reserve_for(scene.textures, count, r, 5);
  for (std::uint32_t i = 0; i < count && r.ok; ++i) {
    const std::uint8_t flags = r.read_u8();
    const std::uint32_t length = r.read_u32();
    // Tested before the copy, since the length comes from the file. The bytes are kept as stored;
    // decoding is left to build_map_content, when it is asked to.
    if (!r.has_bytes(length)) break;
    texture_t texture;
    texture.data.assign(r.pos, r.pos + length);
    r.pos += length;
    texture.flags = flags;
    texture.cutout = (flags & 1u) != 0;
    scene.textures.push_back(std::move(texture));
  }
}

void read_models(scene_t& scene, byte_reader& r) {
  const std::uint32_t count = r.read_u32();
  // Tested before the resize: each model takes at least kMinModelBytes, so a count the bytes left
  // cannot hold fails without allocating.
  if (r.ok && count > r.remaining() / kMinModelBytes) r.ok = false;
  scene.models.resize(r.ok ? count : 0);
  for (model_t& model : scene.models) {
    const std::uint16_t length = r.read_u16();
    if (!r.has_bytes(length)) break;
    model.name.assign(reinterpret_cast<const char*>(r.pos), length);
    r.pos += length;
    model.size_x = r.read_f32();
    model.size_z = r.read_f32();
    model.height = r.read_f32();
    const std::uint32_t parts = r.read_u32();
    if (r.ok && parts > r.remaining() / kModelPartBytes) r.ok = false;
    model.parts.resize(r.ok ? parts : 0);
    for (model_part_t& part : model.parts) {
      part.mesh = r.read_u32();
      part.texture = r.read_i32();
      // Meshes and textures must be read before the models for this test. There is no break: once
      // ok is cleared the remaining reads return 0, and has_bytes ends the outer loop at the next
      // model.
      if (part.mesh >= scene.model_meshes.size() || !texture_in_range(scene.textures.size(), part.texture)) r.ok = false;
    }
  }
  // A later duplicate name wins.
  for (std::size_t i = 0; i < scene.models.size(); ++i) {
    scene.model_index[scene.models[i].name] = static_cast<std::int32_t>(i);
  }
}

// Maps carry tens of thousands of instances: the section's bytes are
// checked once and each fixed-size record's model is tested in place; the
// placements are made from the same bytes after the read. A count the bytes
// left cannot hold would fail on its last record anyway.
void read_instances(byte_reader& r, std::size_t models, file_span& records) {
  const std::uint32_t count = r.read_u32();
  if (!r.ok || count > r.remaining() / kInstanceBytes) {
    r.ok = false;
    return;
  }
  const std::uint8_t* record = r.pos;
  for (std::uint32_t i = 0; i < count; ++i, record += kInstanceBytes) {
    std::uint32_t model;
    std::memcpy(&model, record, sizeof model);
    if (model >= models) {
      r.ok = false;
      return;
    }
  }
  // The span points into map_file_read::file, so that vector must stay unchanged until
  // place_instances has run.
  records = {r.pos, std::size_t{count} * kInstanceBytes};
  r.pos = record;
}

// Builds an instance where the vector puts it: an instance is a hundred
// bytes, and building it aside and copying it in costs more than its read.
struct placement_of {
  const scene_t& scene;
  std::uint32_t model;
  std::uint8_t kind;
  const std::array<float, 7>& floats;
  // emplace_back constructs the element from this object, which runs this conversion and puts its
  // result straight into the new slot. The references last only for that call.
  operator instance_t() const { return make_placement(scene, model, kind, floats); }  // NOLINT: built in place
};

// Each record holds the model as a u32, the kind at byte 4 and seven floats from byte 5. They are
// copied with memcpy because a record need not be aligned for either type. read_instances has
// tested the model numbers, so they are not tested again.
void place_instances(scene_t& scene, const file_span& records) {
  const std::size_t count = records.size / kInstanceBytes;
  scene.instances.reserve(count);
  const std::uint8_t* record = records.data;
  for (std::size_t i = 0; i < count; ++i, record += kInstanceBytes) {
    std::uint32_t model;
    std::memcpy(&model, record, sizeof model);
    std::array<float, 7> floats;
    std::memcpy(floats.data(), record + 5, sizeof floats);
    scene.instances.emplace_back(placement_of{scene, model, record[4], floats});
  }
}

void read_hidden_tiles(scene_t& scene, byte_reader& r) {
  const std::uint32_t count = r.read_u32();
  reserve_for(scene.hide2d_tiles, count, r, 4);
  for (std::uint32_t i = 0; i < count && r.ok; ++i) {
    const std::uint32_t x = r.read_u16();
    const std::uint32_t y = r.read_u16();
    if (r.ok) scene.hide2d_tiles.push_back(x + 65536u * y);
  }
  // The y is in the high half of the key, so the tiles end up ordered by row and then by x.
  std::sort(scene.hide2d_tiles.begin(), scene.hide2d_tiles.end());
}

bool image_blob(byte_reader& r, file_span& blob) {
  const std::uint32_t length = r.read_u32();
  if (!r.has_bytes(length)) return false;
  blob = {r.pos, length};
  r.pos += length;
  return true;
}

void read_floor_grid(scene_t& scene, byte_reader& r, map_file_read& read) {
  scene.atlas_columns = r.read_i32();
  scene.atlas_layers = r.read_i32();
  scene.grid_width = r.read_i32();
  scene.grid_height = r.read_i32();
  const bool in_range = scene.grid_width > 0 && scene.grid_width <= kMaxGridSide && scene.grid_height > 0 &&
                        scene.grid_height <= kMaxGridSide && scene.atlas_columns > 0;
  // Both sides must be known positive before the product below: a negative one would turn into a
  // huge unsigned count. The relief section and the ABYS chunk rely on this range too.
  if (!r.ok || !in_range) {
    r.ok = false;
    return;
  }
  r.read_u16s(scene.cells, static_cast<std::uint64_t>(scene.grid_width) * scene.grid_height);
  for (float& layer : scene.outside_layers) layer = r.read_u16();
  if (!image_blob(r, read.atlas_colour) || !image_blob(r, read.atlas_alpha)) r.ok = false;
}

// The atlas from its two images, then the floor layers; false when either
// image does not decode or their sizes differ. `ms` gets the build's time.
bool build_floor_from_atlas(scene_t& scene, const map_file_read& read, float& ms) {
  sf::Image colour;
  sf::Image alpha;
  // Both images go through the header check before decoding. Equal sizes matter because the loop
  // below reads the alpha pixels with the colour image's offsets.
  if (!decode_bounded_image(read.atlas_colour.data, read.atlas_colour.size, colour) ||
      !decode_bounded_image(read.atlas_alpha.data, read.atlas_alpha.size, alpha) ||
      alpha.getSize() != colour.getSize()) {
    return false;
  }
  const auto start = std::chrono::steady_clock::now();
  const sf::Vector2u size = colour.getSize();
  std::vector<std::uint8_t> pixels(colour.getPixelsPtr(), colour.getPixelsPtr() + std::size_t{size.x} * size.y * 4);
  const std::uint8_t* alpha_pixels = alpha.getPixelsPtr();
  // The first (red) byte of each alpha pixel becomes the atlas's alpha; the alpha image's own
  // fourth byte is not used.
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) pixels[i + 3] = alpha_pixels[i];
  sf::Image atlas;
  atlas.create(size.x, size.y, pixels.data());
  build_floor_layers(scene, atlas);
  ms = elapsed_ms(start);
  return true;
}

// Vertex and index bytes the group's baked chunks will hold, in 64 bits:
// V x K alone reaches 4 x 10^12.
std::uint64_t baked_bytes(std::uint64_t vertices, std::uint64_t indices, std::uint64_t instances) {
  return vertices * instances * kBakedVertexBytes + indices * instances * sizeof(std::uint32_t);
}

// n items of `item` bytes left in the file's bytes, or `ok` cleared.
file_span take_span(byte_reader& r, std::uint64_t n, std::size_t item) {
  // Dividing the bytes left avoids the overflow that n * item could have. On failure an empty span
  // comes back with ok cleared.
  if (!r.ok || n > r.remaining() / item) {
    r.ok = false;
    return {};
  }
  const file_span span{r.pos, static_cast<std::size_t>(n) * item};
  r.pos += span.size;
  return span;
}

bool indices_below(const file_span& indices, std::uint32_t vertices) {
  for (std::size_t at = 0; at + sizeof(std::uint32_t) <= indices.size; at += sizeof(std::uint32_t)) {
    std::uint32_t index;
    std::memcpy(&index, indices.data + at, sizeof index);
    if (index >= vertices) return false;
  }
  return true;
}

// Checks each group and notes where its arrays lie in the file, without copying them; bake_groups
// does the work later. Reads must follow the file's order, as each array's place depends on the
// counts and flags before it.
void read_mesh_groups(scene_t& scene, byte_reader& r, map_file_read& read) {
  const std::uint32_t count = r.read_u32();
  read.groups.reserve(std::min<std::size_t>(count, r.remaining() / kMinGroupBytes));
  std::uint64_t baked_total = 0;
  for (std::uint32_t g = 0; g < count && r.ok; ++g) {
    mesh_group_record group;
    mesh_group_header& header = group.header;
    header.mode = r.read_u8();
    header.param = r.read_f32();
    header.texture = r.read_i32();
    for (float& c : header.colour) c = r.read_f32();
    header.flags = r.read_u8();
    const std::uint32_t v = r.read_u32();
    const std::uint32_t n = r.read_u32();
    if (!r.ok || v > kMaxMeshVertices || n > kMaxMeshIndices || !texture_in_range(scene.textures.size(), header.texture)) {
      r.ok = false;
      break;
    }
    group.positions = take_span(r, std::uint64_t{v} * 3, sizeof(float));
    group.normals = take_span(r, std::uint64_t{v} * 3, sizeof(float));
    group.texcoords = take_span(r, std::uint64_t{v} * 2, sizeof(float));
    if ((header.flags & 2u) != 0) group.colours = take_span(r, std::uint64_t{v} * 3, sizeof(float));
    group.indices = take_span(r, n, sizeof(std::uint32_t));
    if (r.ok && !indices_below(group.indices, v)) r.ok = false;
    const std::uint32_t k = r.read_u32();
    if (!r.ok || k > kMaxGroupInstances) {
      r.ok = false;
      break;
    }
    group.matrices = take_span(r, std::uint64_t{k} * 16, sizeof(float));
    if (r.read_u8() != 0) group.instance_colours = take_span(r, std::uint64_t{k} * 3, sizeof(float));
    if (!r.ok) break;
    baked_total += baked_bytes(v, n, k);
    // The total runs over all groups, so many middling ones cannot pass together, and it is tested
    // before anything is baked. 1000 vertices and 3000 indices with 10 instances count as 10000
    // vertices and 120000 index bytes.
    if (baked_total > kMaxExpandedBytes) {
      log_line("[map3d] " + read.lower_name + kBakedBudgetLog);
      r.ok = false;
      break;
    }
    // Set only now, after the arrays are taken: set earlier, flag 2 would make the read above
    // expect vertex colours the group does not have. A group can so reach the baking with the flag
    // set and colours empty.
    if (group.instance_colours.size != 0) header.flags |= 2u;
    read.groups.push_back(group);
  }
}

template <class T>
void copy_span(const file_span& span, std::vector<T>& target) {
  // memcpy also serves spans that are not aligned for T. Reusing the same vectors from group to
  // group saves allocations.
  target.resize(span.size / sizeof(T));
  if (span.size != 0) std::memcpy(target.data(), span.data, span.size);
}

// Every group's instances baked in file order; then the groups a DKIT chunk
// named keep their vertices' heights.
void bake_groups(scene_t& scene, const map_file_read& read) {
  // Group g owns the chunks from group_first[g] up to but not including group_first[g + 1], so one
  // extra entry closes the last group. With {0, 2, 2, 5} group 1 made no chunk and group 2 made
  // chunks 2, 3 and 4.
  std::vector<std::size_t> group_first;
  group_first.reserve(read.groups.size() + 1);
  std::vector<float> positions, normals, texcoords, colours, matrices, instance_colours;
  std::vector<std::uint32_t> indices;
  for (const mesh_group_record& group : read.groups) {
    copy_span(group.positions, positions);
    copy_span(group.normals, normals);
    copy_span(group.texcoords, texcoords);
    copy_span(group.colours, colours);
    copy_span(group.indices, indices);
    copy_span(group.matrices, matrices);
    copy_span(group.instance_colours, instance_colours);
    group_first.push_back(scene.baked_chunks.size());
    bake_mesh_instances(scene, group.header, positions, normals, texcoords, colours, indices, matrices,
                        instance_colours);
  }
  group_first.push_back(scene.baked_chunks.size());
  for (const std::uint32_t g : read.kept_height_groups) {
    if (std::size_t{g} + 1 >= group_first.size()) continue;
    const std::size_t last = std::min(group_first[g + 1], scene.baked_chunks.size());
    for (std::size_t k = group_first[g]; k < last; ++k) {
      baked_chunk& chunk = scene.baked_chunks[k];
      // One height a vertex, taken from the third of its three position floats.
      chunk.file_heights.resize(chunk.positions.size() / 3);
      for (std::size_t v = 0; v < chunk.file_heights.size(); ++v) chunk.file_heights[v] = chunk.positions[3 * v + 2];
    }
  }
}

void read_relief(scene_t& scene, byte_reader& r) {
  ground_t& ground = scene.ground;
  ground.relief_subdiv = r.read_i32();
  const std::uint32_t tiles = r.read_u32();
  const std::uint64_t cells = static_cast<std::uint64_t>(scene.grid_width) * scene.grid_height;
  // A tile is a cell of the floor grid, so there can be no more tiles than cells; read_floor_grid
  // must have run.
  if (!r.ok || ground.relief_subdiv < 1 || ground.relief_subdiv > kMaxReliefSubdiv || tiles > cells) {
    r.ok = false;
    return;
  }
  r.read_u16s(ground.relief_tiles, std::uint64_t{tiles} * 2);
  for (std::size_t i = 0; i + 1 < ground.relief_tiles.size(); i += 2) {
    if (ground.relief_tiles[i] >= scene.grid_width || ground.relief_tiles[i + 1] >= scene.grid_height) r.ok = false;
  }
  const std::uint64_t side = static_cast<std::uint64_t>(ground.relief_subdiv) + 1;
  // Each tile has side x side points with three weights each: 10 tiles at subdivision 4 take 3 x
  // 10 x 25 = 750 bytes.
  r.read_bytes(ground.relief_weights, 3 * std::uint64_t{tiles} * side * side);
  for (float& gain : ground.relief_gain) gain = r.read_f32();
  ground.relief_texture = r.read_i32();
  if (!texture_in_range(scene.textures.size(), ground.relief_texture)) r.ok = false;
}

void read_stairs_and_polygons(scene_t& scene, byte_reader& r) {
  for (float& v : scene.stairs_quad) v = r.read_f32();
  scene.stairs_steps = r.read_i32();
  scene.stairs_depth = r.read_f32();
  const std::uint32_t count = r.read_u32();
  // The smallest polygon: a count, kMinPolygonPoints points of two floats, and a level.
  reserve_for(scene.floor_polygons, count, r, 4 + 8 * kMinPolygonPoints + 4);
  for (std::uint32_t i = 0; i < count && r.ok; ++i) {
    const std::uint32_t n = r.read_u32();
    if (!r.ok || n < kMinPolygonPoints || n > kMaxPolygonPoints) {
      r.ok = false;
      break;
    }
    floor_polygon_t polygon;
    r.read_f32s(polygon.points, std::uint64_t{n} * 2);
    polygon.level = r.read_f32();
    if (!r.ok) break;
    float min_x = 1e30f;
    float max_x = -1e30f;
    float min_y = 1e30f;
    float max_y = -1e30f;
    for (std::size_t p = 0; p + 1 < polygon.points.size(); p += 2) {
      min_x = std::min(min_x, polygon.points[p]);
      max_x = std::max(max_x, polygon.points[p]);
      min_y = std::min(min_y, polygon.points[p + 1]);
      max_y = std::max(max_y, polygon.points[p + 1]);
    }
    // The box is widened by 0.01 on each side, so a point right on the border lies inside it.
    polygon.min_x = min_x - 0.01f;
    polygon.max_x = max_x + 0.01f;
    polygon.min_y = min_y - 0.01f;
    polygon.max_y = max_y + 0.01f;
    scene.floor_polygons.push_back(std::move(polygon));
  }
}

std::string format_timing(float t_file, float t_piso, float t_terreno, float t_img, int images, const scene_t& scene) {
  const unsigned threads = pool_worker_limit();
  char text[256];
  std::snprintf(text, sizeof text, "archivo %.0f, piso %.0f, terreno %.0f, imagenes %.0f (%d en %u hilos)",
                static_cast<double>(t_file), static_cast<double>(t_piso), static_cast<double>(t_terreno),
                static_cast<double>(t_img), images, threads);
  std::string timing = text;
  if (scene.ground.ground_cover_valid) {
    std::snprintf(text, sizeof text, ", terreno tapado %d de %zu", scene.ground.ground_covered_count,
                  scene.ground.ground_chunks.size());
    timing += text;
  }
  return timing;
}

}  // namespace

// Appends every mesh to the shared model_vertices and model_indices and notes where it begins. The
// mesh keeps its own positions and indices as well; read_lightmaps takes its vertex count from
// those positions, so they must stay until the chunks are read.
void read_model_meshes(scene_t& scene, byte_reader& r) {
  const std::uint32_t count = r.read_u32();
  if (r.ok && count > r.remaining() / kMinMeshBytes) r.ok = false;
  scene.model_meshes.resize(r.ok ? count : 0);
  std::vector<std::int8_t> normals;
  std::vector<float> texcoords;
  std::vector<std::uint32_t> indices;
  for (model_mesh_t& mesh : scene.model_meshes) {
    if (!r.ok) break;
    const std::uint32_t v = r.read_u32();
    const std::uint32_t n = r.read_u32();
    if (!r.ok || v > kMaxMeshVertices || n > kMaxMeshIndices) {
      r.ok = false;
      break;
    }
    r.read_f32s(mesh.positions, std::uint64_t{v} * 3);
    r.read_array(normals, std::uint64_t{v} * 3);
    r.read_f32s(texcoords, std::uint64_t{v} * 2);
    r.read_u32s(indices, n);
    // An index at or past v would reach outside this mesh's vertices once base is added.
    if (!r.ok || std::any_of(indices.begin(), indices.end(), [v](std::uint32_t i) { return i >= v; })) {
      r.ok = false;
      break;
    }
    mesh.base_vertex = static_cast<std::int32_t>(scene.model_vertices.size());
    const std::size_t first = scene.model_vertices.size();
    scene.model_vertices.resize(first + v);
    for (std::uint32_t i = 0; i < v; ++i) {
      model_vertex_t& out = scene.model_vertices[first + i];
      out.x = mesh.positions[3 * i];
      out.y = mesh.positions[3 * i + 1];
      out.z = mesh.positions[3 * i + 2];
      out.nx = normals[3 * i];
      out.ny = normals[3 * i + 1];
      out.nz = normals[3 * i + 2];
      out.u = texcoords[2 * i];
      out.v = texcoords[2 * i + 1];
    }
    // In bytes, not in indices: 300 indices stored before this mesh give 1200.
    mesh.first_index_byte = scene.model_indices.size() * sizeof(std::uint32_t);
    const auto base = static_cast<std::uint32_t>(mesh.base_vertex);
    const std::size_t first_index = scene.model_indices.size();
    scene.model_indices.resize(first_index + n);
    // Shared indices count from the start of model_vertices: with base 100, index 7 becomes 107.
    // mesh.indices keeps the 7.
    for (std::uint32_t i = 0; i < n; ++i) scene.model_indices[first_index + i] = indices[i] + base;
    mesh.indices = std::move(indices);
    // A moved-from vector is left in an unspecified state, and clear() makes it empty for the next
    // mesh.
    indices.clear();
    mesh.index_count = n;
  }
}

// Returns true once the file is loaded and its header accepted, even when a later section is
// corrupt: that shows in read.ok, and build_map_content turns it into an error. The spans left in
// read point into read.file, so it must not change before the build.
bool read_map_content(scene_t& scene, const std::string& name, std::string& error, map_file_read& read) {
  error.clear();
  read = map_file_read{};
  read.lower_name = lower_map_name(name);
  const std::string path = map_file_path(read.lower_name);
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::uint8_t>& file = read.file;
  // False with an empty error: the name is not a plain map key or the file could not be read.
  if (path.empty() || !qm::shared::data::read_data_file(path, file)) return false;
  if (path.find(".edit.m3d") != std::string::npos) {
    log_line("[map3d] " + read.lower_name + ": usando el .m3d de edicion (" + path + ")");
  }
  read.t_file = elapsed_ms(start);

  if (file.size() < kHeaderBytes || std::memcmp(file.data(), "QMM3", 4) != 0) {
    error = "bad header (" + std::to_string(file.size()) + " bytes)";
    return false;
  }
  byte_reader r{file.data() + 4, file.data() + file.size(), true};
  const std::uint32_t version = r.read_u32();
  if (version != 3 && version != 4) {
    error = kBadVersion;
    return false;
  }
  scene.scale = r.read_f32();
  // Also refuses a NaN scale.
  if (!(scene.scale > 0.0f)) {
    error = kBadScale;
    return false;
  }

  // A cancelled read (at exit, or its job let go) stops between sections as
  // a failed one.
  const std::atomic<bool>* let_go = thread_read_cancel();
  const auto go_on = [&r, let_go] {
    if (read_stopped(let_go)) r.ok = false;
    return r.ok;
  };
  // The order is the file's own, and later sections test their indices against earlier ones:
  // meshes, then models, then instances.
  read_textures(scene, r);
  if (go_on()) read_model_meshes(scene, r);
  if (go_on()) read_models(scene, r);
  if (go_on()) read_instances(r, scene.models.size(), read.instances);
  if (go_on()) read_hidden_tiles(scene, r);
  // Both values must be 0 for the read to go on. A failed read also returns 0, but it has cleared
  // r.ok.
  if (go_on() && (r.read_u32() != 0 || r.read_u32() != 0)) r.ok = false;
  if (go_on()) read_floor_grid(scene, r, read);
  if (go_on()) read_mesh_groups(scene, r, read);
  if (go_on()) read_relief(scene, r);
  if (go_on()) read_stairs_and_polygons(scene, r);
  if (go_on() && version == 4) read_chunks(scene, r, read.groups.size(), read.kept_height_groups);
  read.ok = go_on();
  return true;
}

// Turns the content into placements, layers, meshes and batches. It runs even for a failed read,
// whose steps go_on skips, since the end of this function is what empties the scene and sets the
// error. A cancel takes the same path.
bool build_map_content(scene_t& scene, const std::string& name, std::string& error, map_file_read& read,
                       bool decode) {
  const std::atomic<bool>* let_go = thread_read_cancel();
  bool ok = read.ok;
  const auto go_on = [&ok, let_go] {
    if (read_stopped(let_go)) ok = false;
    return ok;
  };
  float t_piso = 0.0f;
  if (go_on()) {
    outline_models(scene);
    place_instances(scene, read.instances);
  }
  if (go_on() && !build_floor_from_atlas(scene, read, t_piso)) ok = false;
  // The last use of the spans: freeing read.file below leaves those in read pointing at released
  // memory, so no later step may use them.
  if (go_on()) bake_groups(scene, read);
  // The builders took what they needed from the file's bytes.
  std::vector<std::uint8_t>().swap(read.file);

  scene.baked_height_scale = scene.ground.mountain_gain;
  float t_terreno = 0.0f;
  float t_img = 0.0f;
  int images = 0;
  if (go_on() && scene.ground.relief_subdiv > 0 && !scene.ground.relief_tiles.empty()) {
    const auto ground_start = std::chrono::steady_clock::now();
    build_ground_mesh(scene);
    t_terreno = elapsed_ms(ground_start);
  }
  // Failing here costs the whole map, while a failure to build the grass just below is only logged
  // and the map still loads.
  if (go_on() && !build_floor_polygon_grid(scene)) {
    log_line("[map3d] " + read.lower_name + kPolygonBudgetLog);
    ok = false;
  }
  if (go_on() && !build_grass_batches(scene)) log_line("[map3d] " + read.lower_name + kGrassBudgetLog);
  // When decode is false the image count and time in the timing text stay 0.
  if (go_on() && decode) {
    const auto images_start = std::chrono::steady_clock::now();
    images = decode_images(scene);
    t_img = elapsed_ms(images_start);
  }
  // This function never hands back a half-built scene: on failure it is replaced by an empty one.
  if (!ok) {
    scene = scene_t{};
    error = kCorrupt;
    return false;
  }
  scene.read_timing = format_timing(read.t_file, t_piso, t_terreno, t_img, images, scene);
  scene.name = name;
  return true;
}

// Both halves in one go. False with an empty error means no file could be read, which a caller can
// tell from a corrupt one.
bool read_map_file(scene_t& scene, const std::string& name, std::string& error, bool decode) {
  map_file_read read;
  if (!read_map_content(scene, name, error, read)) return false;
  return build_map_content(scene, name, error, read, decode);
}

}  // namespace map3d
