// The editor's overlay: a JSON object with the models' placement, the floor
// polygons, the 2D replacement lists and a few terrain values. Everything is
// read and checked first; only a text that passes touches the scene, so a
// half-written file leaves the map as it was. The text comes from another
// program: numbers that are not finite are dropped, polygons keep the map
// file's size limit, and the polygon index is sized before it is kept.
#include "client/map3d/edit/instances_overlay.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "client/map3d/build/builders.h"
#include "client/map3d/file/map_file_reader.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

using json = nlohmann::json;

// Entries 0 to 11 of the splat's matrix are compared with the first tolerance, entries 12 to 15
// with the second, a hundred times coarser.
constexpr float kCoverMatrixTolerance = 0.0001f;
constexpr float kCoverTranslationTolerance = 0.01f;
constexpr float kDeckBoxMargin = 0.01f;

// Holds what one text asks for until apply() moves it into the scene. While lists_2d is false the
// scene keeps its own 2D lists, however empty the two vectors here are.
struct overlay_t {
  std::vector<instance_t> instances;
  std::vector<floor_polygon_t> polygons;
  polygon_grid_t polygon_grid;
  bool lists_2d = false;
  std::vector<std::uint32_t> obj2d_tiles;
  std::vector<obj2d_t> objs2d;
  std::uint32_t missing_models = 0;
  float relief_a = 0.0f;
  float relief_b = 0.0f;
  float mountain_gain = 0.0f;
  float abyss_level = 0.0f;
};

// Integers, unsigned, floating-point numbers and booleans (0 or 1) are
// numbers; any other value raises the library's type error.
double number(const json& value) {
  // The library raises a type error when a boolean is asked for as a double, so booleans are
  // turned into numbers first.
  if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
  return value.get<double>();
}

// A finite float, or none (not finite, or beyond a float's range).
std::optional<float> finite_float(const json& value) {
  const auto f = static_cast<float>(number(value));
  if (!std::isfinite(f)) return std::nullopt;
  return f;
}

// The truncated integer when it lies in lo..hi.
std::optional<std::int32_t> int_in(const json& value, std::int32_t lo, std::int32_t hi) {
  const double t = std::trunc(number(value));
  // Written as a negated range so that a NaN fails too. Truncation comes first: with 0..65535,
  // both 65535.9 and -0.5 pass, as 65535 and 0.
  if (!(t >= lo && t <= hi)) return std::nullopt;
  return static_cast<std::int32_t>(t);
}

// A value that is not finite leaves `into` as it was, but one that is no number still raises and
// so refuses the whole text.
void keep_if_finite(const json& value, float& into) {
  if (const std::optional<float> f = finite_float(value)) into = *f;
}

void read_2d_lists(const json& hide, const json& objects, overlay_t& o) {
  for (const json& e : hide) {
    if (!e.is_array() || e.size() < 2) continue;
    const std::optional<std::int32_t> x = int_in(e[0], 0, 65535);
    const std::optional<std::int32_t> y = int_in(e[1], 0, 65535);
    // One key per tile, y in the high 16 bits: x 3, y 2 gives 3 + 131072 = 131075. The 0..65535
    // limits on both keep the sum within 32 bits.
    if (x && y) o.obj2d_tiles.push_back(static_cast<std::uint32_t>(*x) + 65536u * static_cast<std::uint32_t>(*y));
  }
  for (const json& e : objects) {
    if (!e.is_array() || e.size() < 4) continue;
    const std::optional<std::int32_t> x = int_in(e[0], 0, 65535);
    const std::optional<std::int32_t> y = int_in(e[1], 0, 65535);
    // Sprite 0 drops the entry, while frame 0 is accepted.
    const std::optional<std::int32_t> sprite = int_in(e[2], 1, 32767);
    const std::optional<std::int32_t> frame = int_in(e[3], 0, 32767);
    if (!x || !y || !sprite || !frame) continue;
    o.objs2d.push_back({static_cast<std::uint16_t>(*x), static_cast<std::uint16_t>(*y),
                        static_cast<std::uint16_t>(*sprite), static_cast<std::uint16_t>(*frame)});
  }
}

// An entry is a model name, a kind and seven floats. Short entries and numbers out of range lose
// only that entry; a value of the wrong type raises and ends the whole read.
void read_instances(const scene_t& scene, const json& list, overlay_t& o) {
  for (const json& e : list) {
    if (!e.is_array() || e.size() < 9) continue;
    const std::string& name = e[0].get_ref<const std::string&>();
    const auto model = scene.model_index.find(name);
    // An index outside the loaded models counts as an unknown name, so make_placement() is given
    // only indices that exist.
    if (model == scene.model_index.end() || model->second < 0 ||
        static_cast<std::size_t>(model->second) >= scene.models.size()) {
      ++o.missing_models;
      continue;
    }
    // Stored as a byte, as the file's kind is.
    const double kind = std::trunc(number(e[1]));
    // The range is tested before the cast below, because converting a double that does not fit an
    // int32 is undefined.
    bool finite = kind >= -2147483648.0 && kind <= 2147483647.0;
    std::array<float, 7> floats{};
    for (std::size_t i = 0; i < floats.size(); ++i) {
      const std::optional<float> f = finite_float(e[2 + i]);
      finite = finite && f.has_value();
      if (f) floats[i] = *f;
    }
    if (!finite) continue;
    // Only the low byte stays: 256 becomes 0 and -1 becomes 255.
    const auto kind_byte = static_cast<std::uint8_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(kind)) & 0xFFu);
    o.instances.push_back(make_placement(scene, static_cast<std::uint32_t>(model->second), kind_byte, floats));
  }
}

void read_decks(const json& list, overlay_t& o) {
  for (const json& e : list) {
    if (!e.is_array() || e.size() < 2 || !e[0].is_array() || e[0].size() < kMinPolygonPoints) continue;
    const json& points = e[0];
    floor_polygon_t polygon;
    // The box starts inside out, so the first finite point sets all four sides. With the margin, x
    // values from 10 to 20 give a box of 9.99 to 20.01.
    polygon.min_x = 1e30f;
    polygon.max_x = -1e30f;
    polygon.min_y = 1e30f;
    polygon.max_y = -1e30f;
    bool finite = true;
    for (const json& p : points) {
      // at() raises the library's error for a point that is not a pair.
      const std::optional<float> x = finite_float(p.at(0));
      const std::optional<float> y = finite_float(p.at(1));
      if (!x || !y) {
        finite = false;
        // The walk goes on after a bad point, so a later malformed one still raises; the polygon
        // itself is dropped after the loop.
        continue;
      }
      polygon.points.push_back(*x);
      polygon.points.push_back(*y);
      polygon.min_x = std::min(polygon.min_x, *x - kDeckBoxMargin);
      polygon.max_x = std::max(polygon.max_x, *x + kDeckBoxMargin);
      polygon.min_y = std::min(polygon.min_y, *y - kDeckBoxMargin);
      polygon.max_y = std::max(polygon.max_y, *y + kDeckBoxMargin);
    }
    const std::optional<float> level = finite_float(e[1]);
    // Every ground query walks a polygon's points, so the file's limit holds.
    if (!finite || !level || points.size() > kMaxPolygonPoints) continue;
    polygon.level = *level;
    o.polygons.push_back(std::move(polygon));
  }
}

// The parse of the Algorithms' steps 3 to 8; the library's errors escape.
void read_overlay(const scene_t& scene, const json& doc, overlay_t& o) {
  const ground_t& g = scene.ground;
  // Starting from the scene's own values means a key that is absent or unusable compares as
  // unchanged in apply_terrain().
  o.relief_a = g.relief_gain[0];
  o.relief_b = g.relief_gain[1];
  o.mountain_gain = g.mountain_gain;
  o.abyss_level = g.abyss_level;
  const auto hide = doc.find("hide2d");
  if (hide != doc.end()) {
    const auto objects = doc.find("objs2d");
    if (hide->is_array() && objects != doc.end() && objects->is_array()) {
      // Both lists must be arrays; one alone is ignored. Two empty arrays do count, and clear the
      // scene's lists.
      o.lists_2d = true;
      read_2d_lists(*hide, *objects, o);
    }
  }
  read_instances(scene, doc.at("instances"), o);
  const auto decks = doc.find("decks");
  if (decks != doc.end() && decks->is_array()) read_decks(*decks, o);
  const auto terrain = doc.find("terrain");
  if (terrain != doc.end() && terrain->is_array() && terrain->size() >= 2) {
    keep_if_finite((*terrain)[0], o.relief_a);
    keep_if_finite((*terrain)[1], o.relief_b);
    if (terrain->size() >= 3 && !g.mountain_heights.empty()) keep_if_finite((*terrain)[2], o.mountain_gain);
  }
  const auto abyss = doc.find("abyss");
  // Only the second element is read, and only a level above zero is taken; a map without an abyss
  // ignores the key.
  if (g.abyss_on && abyss != doc.end() && abyss->is_array() && abyss->size() >= 2) {
    const std::optional<float> level = finite_float((*abyss)[1]);
    if (level && *level > 0.0f) o.abyss_level = *level;
  }
}

// The polygon index the new polygons need, built aside so that a list too
// large for it leaves the scene alone.
bool index_polygons(const scene_t& scene, overlay_t& o) {
  scene_t aside;
  aside.grid_width = scene.grid_width;
  aside.grid_height = scene.grid_height;
  aside.scale = scene.scale;
  aside.floor_polygons = std::move(o.polygons);
  const bool built = build_floor_polygon_grid(aside);
  // The polygons were lent to the aside scene and come back whether or not the index could be
  // built.
  o.polygons = std::move(aside.floor_polygons);
  o.polygon_grid = std::move(aside.polygon_grid);
  return built;
}

// The negation makes a NaN on either side count as a difference.
bool differs(float a, float b, float tolerance) { return !(std::fabs(a - b) <= tolerance); }

// Only ever clears the flag, never sets it. It must run once the new instances are in the scene,
// since it compares the new splat placement with the one the cover was made for; no splat at all
// counts as moved.
void check_ground_cover(scene_t& scene) {
  ground_t& g = scene.ground;
  if (!g.ground_cover_valid) return;
  const instance_t* splat = scene.splat_instance();
  bool moved = splat == nullptr;
  for (std::size_t i = 0; !moved && i < 16; ++i) {
    moved = differs(splat->matrix[i], g.ground_cover_matrix[i], i < 12 ? kCoverMatrixTolerance : kCoverTranslationTolerance);
  }
  if (moved) g.ground_cover_valid = false;
}

// Order matters: the same objects listed in another order count as a change.
bool same_objects(const std::vector<obj2d_t>& a, const std::vector<obj2d_t>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].sprite != b[i].sprite || a[i].frame != b[i].frame) return false;
  }
  return true;
}

void apply_terrain(scene_t& scene, const overlay_t& o) {
  ground_t& g = scene.ground;
  // A NaN held by the scene never equals, so it is always replaced.
  const bool same = o.relief_a == g.relief_gain[0] && o.relief_b == g.relief_gain[1] &&
                    o.mountain_gain == g.mountain_gain && o.abyss_level == g.abyss_level;
  // Without relief subdivision none of the four values is stored, not even in part.
  if (same || g.relief_subdiv <= 0) return;
  g.relief_gain[0] = o.relief_a;
  g.relief_gain[1] = o.relief_b;
  g.mountain_gain = o.mountain_gain;
  g.abyss_level = o.abyss_level;
  g.ground_tile_index.clear();
  // The old mesh and chunks go before the rebuild, which needs the new gains already stored. The
  // swap with an empty vector also frees the chunks' memory, which clear() would keep.
  g.ground_mesh.buffers.release();
  g.ground_mesh = ground_mesh_t{};
  std::vector<ground_chunk>().swap(g.ground_chunks);
  build_ground_mesh(scene);
  // Keeps zero, negative and NaN scales out of the division below.
  if (!(scene.baked_height_scale > 0.0f)) return;
  const float ratio = g.mountain_gain / scene.baked_height_scale;
  scene.baked_grid.built = false;
  for (baked_chunk& chunk : scene.baked_chunks) {
    if (chunk.file_heights.empty()) continue;
    const std::size_t vertices = std::min(chunk.file_heights.size(), chunk.positions.size() / 3);
    // Heights are worked out from the file's values and not from the current positions, so
    // repeated edits do not add up. A gain of 30 over a baked scale of 20 gives 1.5, and a file
    // height of 8 becomes 12.
    for (std::size_t v = 0; v < vertices; ++v) chunk.positions[3 * v + 2] = ratio * chunk.file_heights[v];
    chunk.update_bounds();
    // The buffers were filled from the old heights; the bounds are refreshed first from the new
    // ones.
    chunk.buffers.release();
  }
}

// Moves the vectors out of `o`, which is spent afterwards. Nothing here can refuse, so every check
// has to come before this call.
void apply(scene_t& scene, overlay_t& o) {
  scene.instances = std::move(o.instances);
  check_ground_cover(scene);
  // Both grids were built over the instances just replaced, so they are marked for building again.
  scene.occluder_grid.built = false;
  scene.instance_grid.built = false;
  scene.floor_polygons = std::move(o.polygons);
  scene.polygon_grid = std::move(o.polygon_grid);
  // The revision rises only on a real change, so a file saved again with the same lists leaves it
  // alone.
  if (o.lists_2d && (o.obj2d_tiles != scene.obj2d_tiles || !same_objects(o.objs2d, scene.objs2d))) {
    scene.obj2d_tiles = std::move(o.obj2d_tiles);
    scene.objs2d = std::move(o.objs2d);
    ++scene.hide_revision;
  }
  apply_terrain(scene, o);
  scene.shadow_stale = scene.gpu_setup_done;
  // Dropped last, once polygons and terrain are both in place, so no height found on the old
  // ground outlives the change.
  scene.height_query_cache = height_query_cache_t{};
}

}  // namespace

bool apply_instances_json(const std::string& text, std::string& error) {
  error.clear();
  scene_t& scene = state();
  if (scene.name.empty()) {
    error = "no map";
    return false;
  }
  // With exceptions off, a syntax error comes back as a discarded value; the try block below is
  // for wrong types met later.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "bad json";
    return false;
  }
  const auto instances = doc.find("instances");
  if (instances == doc.end() || !instances->is_array()) {
    error = "bad json";
    return false;
  }
  overlay_t o;
  try {
    read_overlay(scene, doc, o);
  } catch (const json::exception& e) {
    error = std::string("bad json: ") + e.what();
    return false;
  }
  // An empty list passes and clears the map's models. Five unknown names and nothing else are
  // refused, while three known and two unknown are applied with a warning.
  if (o.instances.empty() && o.missing_models > 0) {
    error = "no models (" + std::to_string(o.missing_models) + " unknown)";
    return false;
  }
  // The last check that can fail, and it works on a scene of its own, so the shown one is still
  // untouched here.
  if (!index_polygons(scene, o)) {
    error = "too many floor polygons";
    return false;
  }
  apply(scene, o);
  if (o.missing_models > 0) error = std::to_string(o.missing_models) + " models not in the .m3d";
  return true;
}

}  // namespace map3d
