// Any bytes as the map editor's live file, applied to a small scene that has
// every part the overlay touches: two models, a relief with mountain heights,
// an abyss, baked heights, a floor polygon and the 2D lists. A refused text
// must leave the scene exactly as it was; an applied one must leave nothing
// the renderer indexes without checking out of range.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "client/map3d/build/builders.h"
#include "client/map3d/edit/instances_overlay.h"
#include "client/map3d/file/map_file_reader.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"

namespace {

// Rebuilds the whole scene from an empty one, so nothing an earlier input changed carries over.
// Arrays are filled before the builder that follows them: models before the placement, ground data
// before the mesh, floor polygons before their grid.
void fixture_scene(map3d::scene_t& s) {
  s = map3d::scene_t{};
  s.name = "fuzz";
  s.scale = 0.25f;
  s.grid_width = 2;
  s.grid_height = 2;
  for (const char* name : {"house", "rug"}) {
    map3d::model_t& m = s.models.emplace_back();
    m.name = name;
    m.size_x = 2.0f;
    m.size_z = 2.0f;
    m.height = 3.0f;
    m.outline = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    m.high = 1.0f;
    m.outline_ready = true;
    // The model was just appended, so its index is size - 1: "house" gets 0 and "rug" gets 1.
    s.model_index[name] = static_cast<std::int32_t>(s.models.size() - 1);
  }
  s.instances.push_back(map3d::make_placement(s, 0, 1, {1, 0, 1, 0, 1, 1, 1}));
  map3d::ground_t& g = s.ground;
  g.relief_subdiv = 1;
  for (std::uint16_t ty = 0; ty < 2; ++ty) {
    for (std::uint16_t tx = 0; tx < 2; ++tx) {
      g.relief_tiles.insert(g.relief_tiles.end(), {tx, ty});
      // Four weight triples per tile, so the 2 by 2 grid ends with 8 tile numbers and 48 weights.
      for (int v = 0; v < 4; ++v) g.relief_weights.insert(g.relief_weights.end(), {255, 40, 0});
    }
  }
  g.mountain_heights.assign(16, 200);
  g.mountain_gain = 2.0f;
  g.abyss_on = true;
  g.abyss_level = 1.0f;
  g.chasm_mask.assign(4, 0);
  g.abyss_grid.assign(4, 0);
  map3d::build_ground_mesh(s);
  map3d::baked_chunk& chunk = s.baked_chunks.emplace_back();
  // Nine numbers make three corners, with one file height and one index each; the third number of
  // each corner equals its file height, 1.
  chunk.positions = {0, 0, 1, 1, 0, 1, 0, 1, 1};
  chunk.file_heights = {1, 1, 1};
  chunk.indices = {0, 1, 2};
  chunk.update_bounds();
  s.baked_height_scale = 2.0f;
  // A triangle with corners (0,0), (1,0) and (1,1); the last four numbers are its 0 to 1 extent
  // widened by 0.01 on each side.
  s.floor_polygons.push_back({{0, 0, 1, 0, 1, 1}, 0.5f, -0.01f, 1.01f, -0.01f, 1.01f});
  map3d::build_floor_polygon_grid(s);
  s.obj2d_tiles = {1 + 65536u};
  s.objs2d = {{1, 0, 5, 2}};
}

using snapshot_t = std::tuple<std::vector<std::array<float, 16>>, std::vector<std::vector<float>>,
                              std::vector<std::uint32_t>, std::size_t, std::int32_t, std::array<float, 3>, float,
                              float, std::size_t, std::vector<float>>;

// Copies values out, so later changes to the scene cannot reach the result. 2D objects and mesh
// vertices enter as counts, the rest by value. Needs at least one baked chunk, which the fixture
// supplies.
snapshot_t snapshot(const map3d::scene_t& s) {
  std::vector<std::array<float, 16>> matrices;
  for (const map3d::instance_t& i : s.instances) matrices.push_back(i.matrix);
  std::vector<std::vector<float>> polygons;
  for (const map3d::floor_polygon_t& p : s.floor_polygons) polygons.push_back(p.points);
  return {matrices, polygons, s.obj2d_tiles, s.objs2d.size(), s.hide_revision, s.ground.relief_gain,
          s.ground.mountain_gain, s.ground.abyss_level, s.ground.ground_mesh.vertices.size(),
          s.baked_chunks[0].positions};
}

bool consistent(const map3d::scene_t& s) {
  for (const map3d::instance_t& i : s.instances) {
    if (i.model >= s.models.size()) return false;
  }
  // Cell starts carry one extra closing element equal to the number of ids: a 2 by 3 grid needs 7
  // starts. The product is unsigned, and is compared only once both sides are known to be at least
  // 1.
  const map3d::polygon_grid_t& grid = s.polygon_grid;
  const auto cells = static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height);
  if (grid.width < 1 || grid.height < 1 || grid.starts.size() != cells + 1 || grid.starts.back() != grid.ids.size()) {
    return false;
  }
  for (std::uint32_t id : grid.ids) {
    if (id >= s.floor_polygons.size()) return false;
  }
  for (const map3d::floor_polygon_t& p : s.floor_polygons) {
    // Points are flat coordinate pairs, so 6 numbers are the smallest polygon, a triangle, and an
    // odd count would leave half a point.
    if (p.points.size() < 6 || p.points.size() > 2 * map3d::kMaxPolygonPoints || p.points.size() % 2 != 0) return false;
    for (float v : p.points) {
      if (!std::isfinite(v)) return false;
    }
    if (!std::isfinite(p.level)) return false;
  }
  for (const map3d::obj2d_t& o : s.objs2d) {
    if (o.sprite < 1 || o.sprite > 32767 || o.frame > 32767) return false;
  }
  const map3d::ground_t& g = s.ground;
  for (std::uint32_t index : g.ground_mesh.indices) {
    if (index >= g.ground_mesh.vertices.size()) return false;
  }
  // The abyss level needs both tests: NaN fails the comparison with zero, but infinity passes it.
  return std::isfinite(g.relief_gain[0]) && std::isfinite(g.relief_gain[1]) && std::isfinite(g.mountain_gain) &&
         g.abyss_level > 0.0f && std::isfinite(g.abyss_level);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  map3d::scene_t& scene = map3d::state();
  fixture_scene(scene);
  // Must be taken after the fixture and before the overlay is applied, as it is what a refusal is
  // measured against.
  const snapshot_t before = snapshot(scene);
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error = "stale";
  const bool applied = map3d::apply_instances_json(text, error);
  // A refusal must also leave a non-empty error; the second snapshot is built only on that path.
  if (!applied && (error.empty() || snapshot(scene) != before)) __builtin_trap();
  if (applied && !consistent(scene)) __builtin_trap();
  return 0;
}
