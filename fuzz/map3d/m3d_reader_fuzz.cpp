// Any bytes as a map's 3D file, read the way the loading job reads it. The
// first byte chooses whether the embedded images are decoded at the end; the
// rest is written as mapdata/fuzz.m3d in a scratch home and read back. A
// read that succeeds must leave a scene whose indices all name something,
// and its relief heights are read over the first tiles.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/map3d/build/heightfield.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "fuzz/scratch_home.h"

namespace {

bool texture_ok(const map3d::scene_t& scene, std::int32_t index) {
  return index < 0 || static_cast<std::size_t>(index) < scene.textures.size();
}

bool indices_below(const std::vector<std::uint32_t>& indices, std::size_t count) {
  for (std::uint32_t index : indices) {
    if (index >= count) return false;
  }
  return true;
}

// A draw range given as a byte offset and an index count lies inside `size`
// indices.
bool range_inside(std::uint64_t first_byte, std::int32_t count, std::size_t size) {
  if (count < 0 || first_byte % sizeof(std::uint32_t) != 0) return false;
  const std::uint64_t first = first_byte / sizeof(std::uint32_t);
  return first <= size && static_cast<std::uint64_t>(count) <= size - first;
}

bool ground_consistent(const map3d::scene_t& scene) {
  const map3d::ground_t& g = scene.ground;
  if (!indices_below(g.ground_mesh.indices, g.ground_mesh.vertices.size())) return false;
  for (const map3d::ground_chunk& chunk : g.ground_chunks) {
    if (!range_inside(chunk.first_index_byte, chunk.index_count, g.ground_mesh.indices.size())) return false;
  }
  return g.ground_covered_count >= 0 && static_cast<std::size_t>(g.ground_covered_count) <= g.ground_chunks.size();
}

// A ground query reads ids[starts[c] .. starts[c + 1]) of its cell.
bool polygon_grid_consistent(const map3d::scene_t& scene) {
  const map3d::polygon_grid_t& grid = scene.polygon_grid;
  if (grid.width < 1 || grid.height < 1) return false;
  const std::size_t cells = static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height);
  if (grid.starts.size() != cells + 1 || grid.starts.front() != 0 || grid.starts.back() != grid.ids.size()) {
    return false;
  }
  for (std::size_t c = 0; c < cells; ++c) {
    if (grid.starts[c] > grid.starts[c + 1]) return false;
  }
  for (std::uint32_t id : grid.ids) {
    if (id >= scene.floor_polygons.size()) return false;
  }
  return true;
}

// What the renderer indexes without checking again.
bool scene_consistent(const map3d::scene_t& scene) {
  const std::size_t cells = static_cast<std::size_t>(scene.grid_width) * static_cast<std::size_t>(scene.grid_height);
  if (scene.grid_width < 1 || scene.grid_height < 1 || scene.cells.size() != cells) return false;
  for (std::uint32_t index : scene.model_indices) {
    if (index >= scene.model_vertices.size()) return false;
  }
  for (const map3d::model_t& model : scene.models) {
    for (const map3d::model_part_t& part : model.parts) {
      if (part.mesh >= scene.model_meshes.size() || !texture_ok(scene, part.texture)) return false;
    }
  }
  for (const map3d::instance_t& instance : scene.instances) {
    if (instance.model >= scene.models.size()) return false;
  }
  for (std::size_t i = 0; i + 1 < scene.ground.relief_tiles.size(); i += 2) {
    if (scene.ground.relief_tiles[i] >= scene.grid_width || scene.ground.relief_tiles[i + 1] >= scene.grid_height) {
      return false;
    }
  }
  if (!scene.lightmap_uv.empty() && scene.lightmap_uv.size() != scene.model_vertices.size() * 2) return false;
  if (!scene.roof_variants.empty() && scene.roof_variants.size() != scene.models.size()) return false;
  for (std::int32_t variant : scene.roof_variants) {
    if (variant >= 0 && static_cast<std::size_t>(variant) >= scene.models.size()) return false;
  }
  if (scene.splat_mesh >= 0 && static_cast<std::size_t>(scene.splat_mesh) >= scene.model_meshes.size()) return false;
  if (scene.ground.abyss_on && (scene.ground.chasm_mask.size() != cells || scene.ground.abyss_grid.size() != cells)) {
    return false;
  }
  if (scene.grass.present) {
    // The meshes are expanded into the batches and freed; the textures stay.
    if (!scene.grass.meshes.empty()) return false;
    for (const map3d::grass_variant_t& variant : scene.grass.variants) {
      if (variant.texture >= scene.grass.texture_files.size()) return false;
    }
    if (scene.grass.item_bytes.size() * 2 != scene.grass.item_positions.size() * 6) return false;
    for (const map3d::grass_batch_t& batch : scene.grass.batches) {
      if (!indices_below(batch.indices, batch.vertices.size())) return false;
      for (const map3d::grass_chunk_t& chunk : batch.chunks) {
        if (!range_inside(chunk.first_index_byte, chunk.index_count, batch.indices.size())) return false;
      }
    }
  }
  if (!ground_consistent(scene) || !polygon_grid_consistent(scene)) return false;
  return texture_ok(scene, scene.ground.relief_texture) && texture_ok(scene, scene.ground.mountain_texture) &&
         (!scene.water.has_water || (texture_ok(scene, scene.water.wave_texture) &&
                                     texture_ok(scene, scene.water.bed_texture)));
}

// The height query reads a tile's samples in wide loads: its corners, its
// middle and both sides of its far edges, so the sanitizers see every read.
void read_heights(const map3d::scene_t& scene) {
  const map3d::ground_t& g = scene.ground;
  const float s = scene.scale;
  volatile float sink = 0.0f;
  for (std::size_t i = 0; i + 1 < g.relief_tiles.size() && i < 2 * 64; i += 2) {
    const float x0 = static_cast<float>(g.relief_tiles[i]) * 32.0f - 16.0f;
    const float y0 = static_cast<float>(g.relief_tiles[i + 1]) * 32.0f - 16.0f;
    for (const float dx : {0.0f, 13.5f, 31.999f, 32.0f}) {
      for (const float dy : {0.0f, 13.5f, 31.999f, 32.0f}) {
        sink = map3d::heightfield_height(scene, (x0 + dx) * s, (y0 + dy) * s);
      }
    }
  }
  static_cast<void>(sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  [[maybe_unused]] static const std::string home = [] {
    std::string folder = qm::fuzz::enter_scratch_home("/tmp/qm-fuzz-m3d-XXXXXX");
    std::filesystem::create_directories("mapdata");
    return folder;
  }();
  if (size == 0) return 0;
  const bool decode = (data[0] & 1u) != 0;
  {
    std::ofstream out("mapdata/fuzz.m3d", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  // A fresh scene per read, as every load job has its own.
  map3d::scene_t scene;
  std::string error;
  const bool ok = map3d::read_map_file(scene, "Fuzz", error, decode);
  if (ok && (!error.empty() || scene.name != "Fuzz" || !scene_consistent(scene))) __builtin_trap();
  if (ok) read_heights(scene);
  // The file is there, so a failure always says why.
  if (!ok && error.empty()) __builtin_trap();
  return 0;
}
