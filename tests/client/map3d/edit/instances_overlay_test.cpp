// The editor's overlay over maps the reader read: what each key replaces,
// the entries and values that are skipped, the terrain rebuild, and the
// texts that are refused with the scene left exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "client/map3d/build/builders.h"
#include "client/map3d/edit/instances_overlay.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::M3dFile;

// Runs apply_instances_json over small maps and compares the global scene before and after. For a
// row of the table, overlay_file builds a map in memory, load writes it to disk, reads it into the
// global scene and adjusts it, snapshot copies what an overlay may touch, and the row's check
// looks at the result. Because the scene is global, a row relies on load having replaced it first.
// The scale of 0.25 matters to the splat rows, where a shift in metres is divided by it before it
// is compared.
constexpr float kScale = 0.25f;

enum class map_kind { plain, mountain, abyss, flat, splat };

// The arrays run in parallel: three position values, three normal values and two texture
// coordinates for a corner, so a corner added to one must be added to the others.
qm::test::M3dMesh triangle() {
  qm::test::M3dMesh mesh;
  mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 1};
  mesh.normals = {0, 127, 0, 0, 127, 0, 0, 127, 0};
  mesh.texcoords = {0, 0, 1, 0, 0, 1};
  mesh.indices = {0, 1, 2};
  return mesh;
}

// Two models ("house" on mesh 0, "rug" on mesh 1), a house and a rug placed,
// a relief over the 2 x 2 tiles at the first gain, one floor polygon and the
// 2D lists {(1, 1)} and {(1, 0) sprite 5 frame 2}.
M3dFile overlay_file(map_kind kind) {
  M3dFile f;
  f.scale = kScale;
  f.meshes = {triangle(), triangle()};
  f.models = {{"house", 2.0f, 2.0f, 3.0f, {{0, -1}}}, {"rug", 1.0f, 1.0f, 0.1f, {{1, -1}}}};
  // A record is the model's index, its kind and seven placement numbers, in the same order as the
  // JSON entries list them after the name.
  f.instances = {{0, 1, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f}, {1, 1, 2.0f, 0.0f, 2.0f, 0.0f, 1.0f, 1.0f, 1.0f}};
  f.relief_subdiv = 1;
  // Four tiles with four weight triples each. The second and third weights are 0, so the relief's
  // height follows relief_gain[0] alone and the terrain rows can predict the new top by a plain
  // ratio.
  for (std::uint16_t ty = 0; ty < 2; ++ty) {
    for (std::uint16_t tx = 0; tx < 2; ++tx) {
      f.relief_tiles.push_back({tx, ty});
      for (int v = 0; v < 4; ++v) f.relief_weights.insert(f.relief_weights.end(), {255, 0, 0});
    }
  }
  f.relief_gain = {1.0f, 0.5f, 0.0f};
  f.floor_polygons = {{{0, 0, 1, 0, 1, 1}, 0.5f}};
  qm::test::M3dObjects2d objects;
  objects.tiles = {{1, 1}};
  objects.overrides = {{1, 0, 5, 2}};
  f.chunks.push_back(objects);
  // Full heights at gain 2 lie on top of the relief's 1, which gives 3 before the overlay. The
  // mesh group is added for this kind alone, as its row is the one that looks into baked_chunks.
  if (kind == map_kind::mountain) {
    qm::test::M3dMountain mountain;
    mountain.gain = 2.0f;
    mountain.heights.assign(16, 255);
    f.chunks.push_back(mountain);
    qm::test::M3dMeshGroup group;
    group.positions = {1, 1, 1, 2, 1, 1, 1, 1, 2};
    group.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    group.texcoords = {0, 0, 1, 0, 0, 1};
    group.indices = {0, 1, 2};
    group.matrices = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    f.mesh_groups.push_back(group);
    f.chunks.push_back(qm::test::M3dDetailKit{{0}});
  }
  // The abyss arrays hold one value per tile of the 2 x 2 map. The flat and splat kinds add
  // nothing in this function: load makes them by changing the scene after reading.
  if (kind == map_kind::abyss) {
    qm::test::M3dAbyss abyss;
    abyss.level = 1.0f;
    abyss.chasm_mask.assign(4, 0);
    abyss.para_heights.assign(4, 0);
    f.chunks.push_back(abyss);
  }
  return f;
}

// What the overlay may change, for comparing a scene before and after.
struct snapshot_t {
  std::vector<std::tuple<std::uint32_t, std::uint8_t, std::array<float, 16>>> instances;
  std::vector<std::tuple<std::vector<float>, float, float, float, float, float>> polygons;
  std::size_t polygon_ids = 0;
  std::vector<std::uint32_t> obj2d_tiles;
  std::vector<std::array<std::uint16_t, 4>> objs2d;
  std::int32_t hide_revision = 0;
  std::array<float, 3> relief_gain{};
  float mountain_gain = 0.0f;
  float abyss_level = 0.0f;
  float ground_top = 0.0f;
  bool cover_valid = false;
  bool occluders_built = false;
  // Floats are compared exactly, so a refused text must leave the very same values. A field added
  // to the struct, and filled in snapshot, joins that test by itself.
  bool operator==(const snapshot_t&) const = default;
};

snapshot_t snapshot(const map3d::scene_t& s) {
  snapshot_t out;
  for (const map3d::instance_t& i : s.instances) out.instances.emplace_back(i.model, i.kind, i.matrix);
  for (const map3d::floor_polygon_t& p : s.floor_polygons) {
    out.polygons.emplace_back(p.points, p.level, p.min_x, p.max_x, p.min_y, p.max_y);
  }
  out.polygon_ids = s.polygon_grid.ids.size();
  out.obj2d_tiles = s.obj2d_tiles;
  for (const map3d::obj2d_t& o : s.objs2d) out.objs2d.push_back({o.x, o.y, o.sprite, o.frame});
  out.hide_revision = s.hide_revision;
  out.relief_gain = s.ground.relief_gain;
  out.mountain_gain = s.ground.mountain_gain;
  out.abyss_level = s.ground.abyss_level;
  // The search starts from 0, so ground wholly below 0 would be reported as 0.
  for (const map3d::ground_chunk& c : s.ground.ground_chunks) out.ground_top = std::max(out.ground_top, c.top);
  out.cover_valid = s.ground.ground_cover_valid;
  out.occluders_built = s.occluder_grid.built;
  return out;
}

using check_fn = std::function<void(const map3d::scene_t& now, const snapshot_t& before)>;

// One row of the table. The text is applied to a freshly loaded map of the given kind, and
// `applied` and `error` are compared with the return value and the error text.
struct overlay_case {
  const char* what;
  map_kind kind;
  std::string text;
  bool applied;
  std::string error;  // the whole text, or its start when `error_start`
  // For errors that end in the JSON library's own wording, which the table does not spell out.
  bool error_start = false;
  check_fn check = nullptr;
};

// Kind 2 at 3, 0, 4 and turned by 90, unlike the file's house of kind 1 at 1, 0, 1, so a row can
// tell the new house from the old.
const std::string kHouse = R"(["house", 2, 3, 0, 4, 90, 1, 1, 1])";

std::string only_instances(const std::string& list) { return R"({"instances": [)" + list + "]}"; }

// The rug carries the splat mesh; `dx` metres moves it along x.
std::string rug_moved(float dx) {
  // to_string writes six decimals, so a shift of 0.001 arrives as 2.001000 and is not rounded
  // away. Divided by the scale of 0.25, 0.001 becomes 0.004 and 0.005 becomes 0.02, on either side
  // of the 0.01 in the row names.
  return only_instances(kHouse + R"(, ["rug", 1, )" + std::to_string(2.0f + dx) + ", 0, 2, 0, 1, 1, 1]");
}

// It has the signature of a check, so a row can name it directly. Instances and floors are left
// out because an applied text replaces them, with nothing if the list is empty or missing.
void expect_unchanged_2d_and_terrain(const map3d::scene_t& s, const snapshot_t& b) {
  const snapshot_t n = snapshot(s);
  EXPECT_EQ(n.obj2d_tiles, b.obj2d_tiles);
  EXPECT_EQ(n.objs2d, b.objs2d);
  EXPECT_EQ(n.hide_revision, b.hide_revision);
  EXPECT_EQ(n.relief_gain, b.relief_gain);
  EXPECT_EQ(n.mountain_gain, b.mountain_gain);
  EXPECT_EQ(n.ground_top, b.ground_top);
}

// Numbers are judged as floats: 1e39 is above the largest float, about 3.4e38, and -1e300 becomes
// minus infinity, so both drop their entry. A kind of 1e12 is finite but too large for a 32-bit
// integer, and drops its entry as well.
std::vector<overlay_case> overlay_cases() {
  // Two sorts of bad input are kept apart. A short entry or a number out of range is skipped and
  // the text still applies, while a wrong type inside a full entry, such as "0" for a number,
  // refuses the whole text. Unknown models are skipped too, but a list that names nothing known is
  // refused, although an empty list is accepted.
  return {
      {"an empty instance list empties instances and floors, keeps the rest", map_kind::plain,
       R"({"instances": []})", true, "",
       false,
       [](const map3d::scene_t& s, const snapshot_t& b) {
         EXPECT_TRUE(s.instances.empty());
         // The text has no decks key, yet the file's polygon goes: floors are replaced from the
         // text, not added to.
         EXPECT_TRUE(s.floor_polygons.empty());
         // load set this to true, so false shows that the overlay dropped the old occluder grid.
         EXPECT_FALSE(s.occluder_grid.built);
         expect_unchanged_2d_and_terrain(s, b);
       }},
      {"only unknown models", map_kind::plain, only_instances(R"(["shed", 1, 0, 0, 0, 0, 1, 1, 1])"), false,
       "no models (1 unknown)"},
      {"one unknown of two: the other is placed as the reader would", map_kind::plain,
       only_instances(R"(["shed", 1, 0, 0, 0, 0, 1, 1, 1], )" + kHouse), true, "1 models not in the .m3d", false,
       [](const map3d::scene_t& s, const snapshot_t&) {
         ASSERT_EQ(s.instances.size(), 1u);
         // The expected value comes from the placement function itself, so the test follows a
         // change in how a placement becomes a matrix. Model 0 is the house and the numbers are
         // those of kHouse.
         const map3d::instance_t expected = map3d::make_placement(s, 0, 2, {3, 0, 4, 90, 1, 1, 1});
         EXPECT_EQ(s.instances[0].matrix, expected.matrix);
         EXPECT_EQ(s.instances[0].kind, 2);
         EXPECT_EQ(s.instances[0].bounds_max, expected.bounds_max);
       }},
      {"short entries and entries that are not arrays are skipped", map_kind::plain,
       only_instances(R"(["house", 1, 0, 0, 0, 0, 1, 1], 7, {"a": 1}, )" + kHouse), true, "", false,
       [](const map3d::scene_t& s, const snapshot_t&) { EXPECT_EQ(s.instances.size(), 1u); }},
      {"numbers that are not finite drop their instance", map_kind::plain,
       only_instances(R"(["house", 1, 1e39, 0, 0, 0, 1, 1, 1], ["house", 1, 0, 0, 0, 0, 1, -1e300, 1], )"
                      R"(["house", 1e12, 0, 0, 0, 0, 1, 1, 1], )" +
                      kHouse),
       true, "", false, [](const map3d::scene_t& s, const snapshot_t&) { EXPECT_EQ(s.instances.size(), 1u); }},
      {"booleans and fractions count as numbers, the kind as a byte", map_kind::plain,
       only_instances(R"(["house", 258.9, true, false, 1.5, 0, 1, 1, 1])"), true, "", false,
       [](const map3d::scene_t& s, const snapshot_t&) {
         ASSERT_EQ(s.instances.size(), 1u);
         // 258.9 loses its fraction and then wraps as a byte: 258 - 256 = 2.
         EXPECT_EQ(s.instances[0].kind, 2);
         // true and false count as 1 and 0, which makes the position 1, 0, 1.5.
         EXPECT_EQ(s.instances[0].matrix, map3d::make_placement(s, 0, 2, {1, 0, 1.5f, 0, 1, 1, 1}).matrix);
       }},
      {"hide2d without objs2d leaves both lists", map_kind::plain,
       R"({"instances": [], "hide2d": [[3, 4]]})", true, "", false, expect_unchanged_2d_and_terrain},
      {"the same two lists again keep the revision", map_kind::plain,
       R"({"instances": [], "hide2d": [[1, 1]], "objs2d": [[1, 0, 5, 2]]})", true, "", false,
       [](const map3d::scene_t& s, const snapshot_t& b) { EXPECT_EQ(s.hide_revision, b.hide_revision); }},
      {"new lists replace both, out-of-range and malformed entries skipped", map_kind::plain,
       R"({"instances": [], "hide2d": [[3.7, 4.2], [65536, 1], [-1, 2], [5], "x", [true, false]],)"
       R"( "objs2d": [[3, 4, 9, 1], [1, 1, 0, 1], [1, 1, 32768, 1], [2, 2, 7, 32768], [2, 2, 7], [9, 9, 32767, 0]]})",
       true, "", false,
       [](const map3d::scene_t& s, const snapshot_t& b) {
         // A tile is packed as x + 65536 * y with fractions cut off: 3.7, 4.2 gives 3 + 65536 * 4
         // = 262147, and true, false gives 1. Coordinates of 65536 or -1 would not fit their 16
         // bits.
         EXPECT_EQ(s.obj2d_tiles, (std::vector<std::uint32_t>{3 + 65536u * 4, 1}));
         // Four of the six entries go: sprite 0, sprite 32768, frame 32768 and the one with three
         // numbers. 32767 is the highest sprite accepted.
         ASSERT_EQ(s.objs2d.size(), 2u);
         EXPECT_EQ(s.objs2d[0].sprite, 9);
         EXPECT_EQ(s.objs2d[1].sprite, 32767);
         // Both lists changed, but the revision moves one step for the overlay, not one per list.
         EXPECT_EQ(s.hide_revision, b.hide_revision + 1);
       }},
      {"three terrain values without mountain heights: the relief only", map_kind::plain,
       R"({"instances": [], "terrain": [2.5, 0.25, 9]})", true, "", false,
       [](const map3d::scene_t& s, const snapshot_t& b) {
         EXPECT_EQ(s.ground.relief_gain[0], 2.5f);
         EXPECT_EQ(s.ground.relief_gain[1], 0.25f);
         EXPECT_EQ(s.ground.relief_gain[2], b.relief_gain[2]);
         EXPECT_EQ(s.ground.mountain_gain, b.mountain_gain);
         // The first gain went from 1 to 2.5. New gains without a rebuild would leave the chunk
         // tops where they were.
         EXPECT_FLOAT_EQ(snapshot(s).ground_top, 2.5f * b.ground_top) << "the ground was built again";
       }},
      {"a terrain value that is not finite is kept", map_kind::plain,
       R"({"instances": [], "terrain": [1e39, 0.25]})", true, "", false,
       [](const map3d::scene_t& s, const snapshot_t& b) {
         // 1e39 is infinite as a float, so this gain stays while its neighbour is still taken: the
         // values are judged one by one.
         EXPECT_EQ(s.ground.relief_gain[0], b.relief_gain[0]);
         EXPECT_EQ(s.ground.relief_gain[1], 0.25f);
       }},
      {"mountain heights take the third value and the baked heights follow", map_kind::mountain,
       R"({"instances": [], "terrain": [1, 0.5, 4]})", true, "", false,
       [](const map3d::scene_t& s, const snapshot_t& b) {
         EXPECT_EQ(s.ground.mountain_gain, 4.0f);
         // Relief 1 and mountain 2 became relief 1 and mountain 4.
         EXPECT_FLOAT_EQ(snapshot(s).ground_top, 5.0f / 3.0f * b.ground_top);
         ASSERT_FALSE(s.baked_chunks.empty());
         const map3d::baked_chunk& chunk = s.baked_chunks[0];
         ASSERT_FALSE(chunk.file_heights.empty());
         // If the height were 0, the next comparison would pass as 0 = 2 * 0 whatever the gain
         // did.
         EXPECT_NE(chunk.file_heights[0], 0.0f);
         // Index 2 is the first vertex's height. file_heights holds the height at the file's gain
         // of 2, so at gain 4 the vertex stands at 4 / 2 = 2 times that.
         EXPECT_FLOAT_EQ(chunk.positions[2], 2.0f * chunk.file_heights[0]);
         EXPECT_FALSE(chunk.buffers.uploaded.value);
       }},
      {"without relief subdivision the terrain values are dropped", map_kind::flat,
       R"({"instances": [], "terrain": [2.5, 0.25, 9]})", true, "", false, expect_unchanged_2d_and_terrain},
      {"abyss on a map without one is ignored", map_kind::plain, R"({"instances": [], "abyss": [0, 3]})", true, "",
       false, [](const map3d::scene_t& s, const snapshot_t& b) { EXPECT_EQ(s.ground.abyss_level, b.abyss_level); }},
      {"an abyss level of 0 is ignored", map_kind::abyss, R"({"instances": [], "abyss": [5, 0]})", true, "", false,
       [](const map3d::scene_t& s, const snapshot_t&) { EXPECT_EQ(s.ground.abyss_level, 1.0f); }},
      {"a negative abyss level is ignored", map_kind::abyss, R"({"instances": [], "abyss": [5, -2]})", true, "",
       false, [](const map3d::scene_t& s, const snapshot_t&) { EXPECT_EQ(s.ground.abyss_level, 1.0f); }},
      {"an abyss level above 0 is taken", map_kind::abyss, R"({"instances": [], "abyss": ["any", 3]})", true, "",
       false, [](const map3d::scene_t& s, const snapshot_t&) { EXPECT_EQ(s.ground.abyss_level, 3.0f); }},
      {"a two-point deck is skipped, a three-point one boxed", map_kind::plain,
       R"({"instances": [], "decks": [[[[0, 0], [1, 0]], 1], [[[0, 0], [2, 0], [2, 1]], 2], 5, [[[0, 0]]]]})",
       true, "", false,
       [](const map3d::scene_t& s, const snapshot_t&) {
         ASSERT_EQ(s.floor_polygons.size(), 1u);
         const map3d::floor_polygon_t& p = s.floor_polygons[0];
         EXPECT_EQ(p.points, (std::vector<float>{0, 0, 2, 0, 2, 1}));
         EXPECT_EQ(p.level, 2.0f);
         // The box is widened by 0.01 on each side: x runs from 0 - 0.01 to 2 + 0.01, and y ends
         // at 1 + 0.01.
         EXPECT_FLOAT_EQ(p.min_x, -0.01f);
         EXPECT_FLOAT_EQ(p.max_x, 2.01f);
         EXPECT_FLOAT_EQ(p.max_y, 1.01f);
         EXPECT_EQ(s.polygon_grid.ids.size(), 1u) << "the index was built again";
       }},
      {"a deck with a point that is not finite is skipped", map_kind::plain,
       R"({"instances": [], "decks": [[[[0, 0], [1e39, 0], [1, 1]], 1]]})", true, "", false,
       [](const map3d::scene_t& s, const snapshot_t&) { EXPECT_TRUE(s.floor_polygons.empty()); }},
      {"the splat moved by less than 0.01 keeps the ground cover", map_kind::splat, rug_moved(0.001f), true, "",
       false, [](const map3d::scene_t& s, const snapshot_t&) { EXPECT_TRUE(s.ground.ground_cover_valid); }},
      {"the splat moved by more than 0.01 clears it", map_kind::splat, rug_moved(0.005f), true, "", false,
       [](const map3d::scene_t& s, const snapshot_t&) { EXPECT_FALSE(s.ground.ground_cover_valid); }},
      {"no splat instance left clears it", map_kind::splat, only_instances(kHouse), true, "", false,
       [](const map3d::scene_t& s, const snapshot_t&) { EXPECT_FALSE(s.ground.ground_cover_valid); }},
      {"not JSON", map_kind::plain, R"({"instances": [)", false, "bad json"},
      {"not an object", map_kind::plain, "[1, 2]", false, "bad json"},
      {"no instances", map_kind::plain, R"({"decks": []})", false, "bad json"},
      {"instances not an array", map_kind::plain, R"({"instances": {"a": 1}})", false, "bad json"},
      {"a model name that is not a string", map_kind::plain, only_instances("[5, 1, 0, 0, 0, 0, 1, 1, 1]"), false,
       "bad json: ", true},
      {"a number that is a string", map_kind::plain, only_instances(R"(["house", 1, "0", 0, 0, 0, 1, 1, 1])"), false,
       "bad json: ", true},
      {"a deck point that is not a pair", map_kind::plain,
       R"({"instances": [], "decks": [[[[0, 0], 1, [1, 1]], 1]]})", false, "bad json: ", true},
      {"a deck point of one number", map_kind::plain, R"({"instances": [], "decks": [[[[0, 0], [1], [1, 1]], 1]]})",
       false, "bad json: ", true},
      {"a terrain value that is text", map_kind::mountain, R"({"instances": [], "terrain": ["a", 1, 2]})", false,
       "bad json: ", true},
      {"a 2D entry of text", map_kind::plain, R"({"instances": [], "hide2d": [["a", 1]], "objs2d": []})", false,
       "bad json: ", true},
  };
}

class InstancesOverlay : public ::testing::Test {
 protected:
  // Replaces the global scene outright, so the previous row leaves nothing in it. A failed
  // assertion in here ends load itself, not the test that called it.
  void load(map_kind kind) {
    qm::test::write_m3d(dir_.path() / "mapdata" / "overlay.m3d", overlay_file(kind));
    map3d::state() = map3d::scene_t{};
    map3d::scene_t& scene = map3d::state();
    std::string error;
    ASSERT_TRUE(map3d::read_map_file(scene, "overlay", error, false)) << error;
    scene.name = "overlay";
    // Set by hand, so that a row can see an applied overlay turn it off and a refused text leave
    // it on.
    scene.occluder_grid.built = true;
    if (kind == map_kind::flat) scene.ground.relief_subdiv = 0;
    if (kind == map_kind::splat) {
      // Mesh 1 belongs to the rug, so splat_instance finds the rug placed at 2, 0, 2.
      scene.splat_mesh = 1;
      ASSERT_NE(scene.splat_instance(), nullptr);
      scene.ground.ground_cover_valid = true;
      // The cover counts as laid for the rug's present place. An overlay's new matrix is measured
      // against this one, so without it even an unmoved rug could clear the cover.
      scene.ground.ground_cover_matrix = scene.splat_instance()->matrix;
    }
  }

  // The order of these members matters: cwd_ reads dir_ when it is built, and destruction runs in
  // reverse, so cwd_ goes before the folder it points to.
  qm::test::FreshStatics statics_;
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(InstancesOverlay, EachKeyAsTheEditorWritesIt) {
  for (const overlay_case& c : overlay_cases()) {
    SCOPED_TRACE(c.what);
    load(c.kind);
    const snapshot_t before = snapshot(map3d::state());
    // Filled on purpose: a row that expects an empty error passes only if the call clears the old
    // text.
    std::string error = "left from before";
    EXPECT_EQ(map3d::apply_instances_json(c.text, error), c.applied);
    if (c.error_start) {
      // rfind from position 0 can match at the start alone, so this is a prefix test.
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
      EXPECT_GT(error.size(), c.error.size()) << "the library's message follows";
    } else {
      EXPECT_EQ(error, c.error);
    }
    // This covers texts whose instance list is valid and whose fault comes later, such as a bad
    // deck point. The scene must stay untouched until the whole text has been accepted.
    if (!c.applied) {
      EXPECT_TRUE(snapshot(map3d::state()) == before) << "a refused text changes nothing";
    }
    // Refused rows carry no check, and calling an empty std::function would throw.
    if (c.check) c.check(map3d::state(), before);
  }
}

TEST_F(InstancesOverlay, WithoutAMapNothingIsRead) {
  map3d::state() = map3d::scene_t{};
  std::string error;
  EXPECT_FALSE(map3d::apply_instances_json(R"({"instances": []})", error));
  EXPECT_EQ(error, "no map");
}

TEST_F(InstancesOverlay, AnAppliedOverlayAsksForANewShadowAndGroundAnswer) {
  load(map_kind::plain);
  map3d::scene_t& scene = map3d::state();
  scene.gpu_setup_done = true;
  // Filled with values that differ from the reset ones, so the reset shows in the fields.
  scene.height_query_cache = {1.0f, 2.0f, 3.0f, true};
  std::string error;
  ASSERT_TRUE(map3d::apply_instances_json(only_instances(kHouse), error));
  EXPECT_TRUE(scene.shadow_stale);
  // NaN compares unequal to any number, so a lookup by position cannot match the old answer.
  EXPECT_TRUE(std::isnan(scene.height_query_cache.x));
  EXPECT_EQ(scene.height_query_cache.height, 0.0f);
  EXPECT_FALSE(scene.height_query_cache.on_floor);

  // Without the GPU side there is no shadow map to rebuild.
  scene.gpu_setup_done = false;
  ASSERT_TRUE(map3d::apply_instances_json(only_instances(kHouse), error));
  // The flag was true after the first call, so an overlay assigns it and does not merely raise it.
  EXPECT_FALSE(scene.shadow_stale);
}

TEST_F(InstancesOverlay, PolygonsBeyondTheMapFilesLimitAreSkipped) {
  load(map_kind::plain);
  std::string points;
  // The coordinates stay within 0 to 6 and 0 to 4, small and finite, so the count of 10001 is the
  // one reason to skip the deck.
  for (int i = 0; i < 10001; ++i) points += (i ? ", [" : "[") + std::to_string(i % 7) + ", " + std::to_string(i % 5) + "]";
  std::string error;
  // Too many points skip the deck without refusing the text, so the call still succeeds.
  ASSERT_TRUE(map3d::apply_instances_json(R"({"instances": [], "decks": [[[)" + points + "], 1]]}", error));
  EXPECT_TRUE(map3d::state().floor_polygons.empty());
}

}  // namespace
