// The ground the 2D code stands its sprites on: heights from the height grid,
// the terrain and the floors, the stairs' steps, the abyss shift, the
// camera's height range, the answers while the view is not drawn, and bad
// points. Maps come from 3D map files the tests write and the reader reads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "client/map3d/map3d.h"
#include "client/map3d/query/ground_queries.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/projection_hooks.h"
#include "client/render/view_projection.h"
#include "tests/client/map3d/query/ground_scenes.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::kExactScale;
using qm::test::M3dFile;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kSide = 16;
// The terrain of every file: flat at 2 m, 8 map pixels.
constexpr float kTerrainMetres = 2.0f;
// At a quarter metre a pixel, 2 m is 2 / 0.25 = 8 pixels.
constexpr float kTerrain = kTerrainMetres / kExactScale;

// The queries take and give map pixels while the tests are written in metres, so both points and
// expected heights pass through here: 3 m is 12 pixels.
float px(float metres) { return metres / kExactScale; }

// A 16 x 16-tile map at a quarter metre a pixel whose relief covers every
// tile at 2 m.
M3dFile ground_file() {
  M3dFile f;
  f.scale = kExactScale;
  f.width = kSide;
  f.height = kSide;
  // With one subdivision a tile has (1 + 1)^2 = 4 vertices, which is why the loop below adds four
  // sets of weights for each tile. More subdivisions would need more sets.
  f.relief_subdiv = 1;
  for (int ty = 0; ty < kSide; ++ty) {
    for (int tx = 0; tx < kSide; ++tx) {
      f.relief_tiles.push_back({static_cast<std::uint16_t>(tx), static_cast<std::uint16_t>(ty)});
      for (int v = 0; v < 4; ++v) f.relief_weights.insert(f.relief_weights.end(), {255, 0, 0});
    }
  }
  // Each vertex has full weight on the first gain and none on the other two, so the terrain is 2 m
  // everywhere.
  f.relief_gain = {kTerrainMetres, 0.0f, 0.0f};
  return f;
}

// An abyss chunk with platforms of these heights (hundredths, one a tile).
qm::test::M3dAbyss para_abyss(std::vector<std::uint16_t> heights) {
  // Pass kSide x kSide heights, row by row. The mask is sized the same way, one entry a tile.
  qm::test::M3dAbyss abyss;
  abyss.para = 1;
  abyss.chasm_mask.assign(kSide * kSide, 0);
  abyss.para_heights = std::move(heights);
  return abyss;
}

// A point in metres and the ground expected there.
struct GroundCase {
  const char* what;
  float x_m, y_m;
  float metres;
  // Tells whether the point stands on a floor. The height grid counts as one, the bare terrain
  // does not.
  bool floor;
};

void expect_ground(const std::vector<GroundCase>& cases) {
  for (const GroundCase& c : cases) {
    EXPECT_NEAR(map3d::ground_height(px(c.x_m), px(c.y_m)), px(c.metres), 1e-4f) << c.what;
    EXPECT_EQ(map3d::on_floor(px(c.x_m), px(c.y_m)), c.floor) << c.what;
  }
}

// The corners go round the square in order, in metres, and the level is in metres too.
qm::test::M3dFloorPolygon square(float x0, float y0, float x1, float y1, float level) {
  return {{x0, y0, x1, y0, x1, y1, x0, y1}, level};
}

class GroundQueries : public ::testing::Test {
 protected:
  // Reads the file as the current scene, as the loading job does.
  void load(const M3dFile& file) {
    qm::test::write_m3d(dir_.path() / "mapdata" / "ground.m3d", file);
    std::string error;
    map3d::state() = map3d::scene_t{};
    ASSERT_TRUE(map3d::read_map_file(map3d::state(), "ground", error, false)) << error;
    // The name is set by hand after the read, and it is needed: the queries treat a scene without
    // a name as no map and answer flat.
    map3d::state().name = "ground";
  }

  // The order matters at the end of a test: members go in reverse, so the working directory is
  // restored before the temporary directory is removed.
  qm::test::FreshStatics statics_;
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(GroundQueries, NoMapOrNoScaleIsFlatAtTheUsualScale) {
  const qm::test::ViewDrawn drawn;
  EXPECT_EQ(map3d::scale(), 0.02117647f);
  EXPECT_EQ(map3d::ground_height(100.0f, 100.0f), 0.0f);
  EXPECT_FALSE(map3d::on_floor(100.0f, 100.0f));

  load(ground_file());
  EXPECT_EQ(map3d::scale(), kExactScale);
  EXPECT_FLOAT_EQ(map3d::ground_height(100.0f, 100.0f), kTerrain);
  map3d::state().scale = 0.0f;
  EXPECT_EQ(map3d::scale(), 0.02117647f);
  // The x moves on by 4 pixels with each change to the scene, so no query repeats the point before
  // it and an answer kept for a repeated point could not hide the change.
  EXPECT_EQ(map3d::ground_height(104.0f, 100.0f), 0.0f);
  map3d::state().scale = kExactScale;
  map3d::state().name.clear();
  EXPECT_EQ(map3d::ground_height(108.0f, 100.0f), 0.0f) << "a scene without a name is no map";
}

TEST_F(GroundQueries, HeightGridHolesFallBackToTheNearestCellThenToTheTerrain) {
  // 1-metre cells from the origin; cell (c, r) holds 3 m + 0.1 m per column,
  // and cell (2, 1) is a hole.
  M3dFile f = ground_file();
  qm::test::M3dHeightGrid grid;
  grid.cell_size = 1.0f;
  grid.width = 4;
  grid.height = 4;
  for (std::uint16_t r = 0; r < 4; ++r) {
    // Samples are hundredths of a metre: 300 is 3 m and each column adds 10.
    for (std::uint16_t c = 0; c < 4; ++c) grid.samples.push_back(static_cast<std::uint16_t>(300 + 10 * c));
  }
  // Row 1, column 2 of a grid four wide is sample 6. The value 0xFFFF marks a hole.
  grid.samples[1 * 4 + 2] = 0xFFFF;
  f.chunks.push_back(grid);
  load(f);
  const qm::test::ViewDrawn drawn;
  // Samples sit in the middle of their cells. (1, 1) lies halfway between columns of 3.0 and 3.1
  // m, which gives 3.05. Around (1.9, 1.6) one of the four is the hole, so its own cell (1, 1)
  // answers 3.1. (2.25, 1.75) lies in the hole itself. At y = 3.9 there is no row below to blend
  // with, so cell (0, 3) answers 3.0.
  expect_ground({
      {"four neighbours: bilinear", 1.0f, 1.0f, 3.05f, true},
      {"a hole among them: the nearest cell", 1.9f, 1.6f, 3.1f, true},
      {"the nearest is the hole: the terrain", 2.25f, 1.75f, kTerrainMetres, false},
      {"beside the grid: the terrain", 10.0f, 1.0f, kTerrainMetres, false},
      {"the last row's nearest cell", 0.6f, 3.9f, 3.0f, true},
  });
}

TEST_F(GroundQueries, FloorsMoreThanTwoCentimetresUnderTheTerrainAreIgnored) {
  M3dFile f = ground_file();
  // The terrain is 2 m, so 1.97 falls outside the two centimetres and 1.99 inside. The two squares
  // in the next row overlap between x = 9 and x = 10, where the higher must win.
  f.floor_polygons = {square(4.0f, 4.0f, 6.0f, 6.0f, 1.97f), square(6.0f, 4.0f, 8.0f, 6.0f, 1.99f),
                      square(8.0f, 4.0f, 10.0f, 6.0f, 3.0f), square(9.0f, 4.0f, 11.0f, 6.0f, 2.5f),
                      // A triangle: its box holds (12.5, 5.5), the triangle does not.
                      {{12.0f, 4.0f, 14.0f, 4.0f, 12.0f, 6.0f}, 4.0f}};
  // Far along the map, in another bin of the polygon index.
  f.floor_polygons.push_back(square(100.0f, 100.0f, 102.0f, 102.0f, 5.0f));
  load(f);
  // With a single bin every lookup would scan all the polygons, and the cases below would not show
  // that a point finds its own bin.
  ASSERT_GT(map3d::state().polygon_grid.width, 1);
  const qm::test::ViewDrawn drawn;
  // A floor just under the terrain still counts as a floor, but the height stays that of the
  // terrain. The triangle's long side runs along x + y = 18: (13.5, 5.5) adds up to 19 and is
  // outside, (12.5, 4.5) to 17 and is inside.
  expect_ground({
      {"0.03 m under the terrain", 5.0f, 5.0f, kTerrainMetres, false},
      {"0.01 m under it: a floor at the terrain", 7.0f, 5.0f, kTerrainMetres, true},
      {"a floor above the terrain", 8.5f, 5.0f, 3.0f, true},
      {"two floors: the higher", 9.5f, 5.0f, 3.0f, true},
      {"the lower one alone", 10.5f, 5.0f, 2.5f, true},
      {"inside the box, outside the triangle", 13.5f, 5.5f, kTerrainMetres, false},
      {"inside the triangle", 12.5f, 4.5f, 4.0f, true},
      {"no floor", 3.0f, 5.0f, kTerrainMetres, false},
  });
}

TEST_F(GroundQueries, StairsStepDownOverEverythingAndTheFarEdgeIsTheLastStep) {
  M3dFile f = ground_file();
  // From the edge y = 0 to the slanted edge (4, 5)-(0, 3): four steps to
  // 2 m, over a floor at 3 m.
  f.stairs_quad = {0.0f, 0.0f, 4.0f, 0.0f, 4.0f, 5.0f, 0.0f, 3.0f};
  // Four steps over 2 m make half a metre each, and the first step is already half a metre down.
  f.stairs_steps = 4;
  f.stairs_depth = 2.0f;
  f.floor_polygons = {square(0.0f, 0.0f, 4.0f, 5.0f, 3.0f)};
  load(f);
  const qm::test::ViewDrawn drawn;
  // The step comes from t = y / 4, the far edge being 4 m away at its middle. At y = 1.5 t is
  // 0.375, times four steps 1.5, so the point is on the second step at -1 m. At x = 3 the slanted
  // edge lies at y = 4.5, so (3, 4.9) is off the stairs and the floor at 3 m answers.
  const struct {
    const char* what;
    float x_m, y_m;
    float metres;
  } cases[] = {
      {"first step", 2.0f, 0.5f, -0.5f},
      {"second step", 1.0f, 1.5f, -1.0f},
      {"third step", 2.0f, 2.9f, -1.5f},
      {"last step", 2.0f, 3.9f, -2.0f},
      // t = 4.5 / 4 is past the far edge's middle: held at the last step.
      {"t above 1", 3.5f, 4.5f, -2.0f},
      {"beside the stairs, on the floor", 3.0f, 4.9f, 3.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(map3d::ground_height(px(c.x_m), px(c.y_m)), px(c.metres), 1e-4f) << c.what;
  }
}

TEST_F(GroundQueries, TheCameraRangeComesFromTheAbyssTheGridOrTheMountains) {
  map3d::scene_t& scene = map3d::state();
  const struct {
    const char* what;
    // A plain function pointer is enough, because the lambdas capture nothing and get the scene
    // passed in.
    void (*shape)(map3d::scene_t&);
    bool range;
    float high, low;
  } cases[] = {
      {"flat", [](map3d::scene_t&) {}, false, 0.0f, 0.0f},
      {"mountains", [](map3d::scene_t& s) {
         s.ground.mountain_heights.assign(4, 1);
         s.ground.mountain_gain = 0.5f;
       }, true, 8.0f, -4.0f},
      {"mountains without gain", [](map3d::scene_t& s) { s.ground.mountain_heights.assign(4, 1); }, false, 0.0f, 0.0f},
      {"a height grid", [](map3d::scene_t& s) {
         // The mountains are set as well, so this case also shows that the grid comes before them.
         // Its range is widened by 2 on both sides: 7.5 becomes 9.5 and -1 becomes -3.
         s.ground.mountain_heights.assign(4, 1);
         s.ground.mountain_gain = 0.5f;
         s.height_grid.samples.assign(4, 100);
         s.height_grid.max_height = 7.5f;
         s.height_grid.min_height = -1.0f;
       }, true, 9.5f, -3.0f},
      {"an abyss", [](map3d::scene_t& s) {
         // The grid has samples too, yet the abyss answers with its own range.
         s.height_grid.samples.assign(4, 100);
         s.ground.abyss_on = true;
       }, true, 12.0f, -30.0f},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty scene, so nothing set by the one before can decide the
    // answer.
    scene = map3d::scene_t{};
    c.shape(scene);
    // Both start at a value that no case expects, so an output left unwritten would show.
    float high = 1234.0f;
    float low = 1234.0f;
    ASSERT_EQ(map3d::camera_height_range(high, low), c.range) << c.what;
    if (!c.range) continue;
    EXPECT_EQ(high, c.high) << c.what;
    EXPECT_EQ(low, c.low) << c.what;
  }
  scene.ground.abyss_on = true;
  EXPECT_TRUE(map3d::has_abyss());
}

TEST_F(GroundQueries, AbyssPlatformsBlendTheirCornersEachClampedOnItsOwn) {
  // Tile (c, r)'s corner holds 100 c + 1000 r hundredths: 0.04 px each.
  M3dFile f = ground_file();
  std::vector<std::uint16_t> heights;
  for (int r = 0; r < kSide; ++r) {
    // The largest value is 1500 + 15000 = 16500, which fits in 16 bits.
    for (int c = 0; c < kSide; ++c) heights.push_back(static_cast<std::uint16_t>(100 * c + 1000 * r));
  }
  qm::test::M3dAbyss abyss = para_abyss(heights);
  abyss.level = 1.0f;
  abyss.platform_factor = 2.0f;
  f.chunks.push_back(abyss);
  load(f);
  const qm::test::ViewDrawn drawn;
  // Inside, the blend gives 325 + 2500 = 2825 hundredths, or 113 pixels. At column 15.5 both
  // corners clamp to column 15, so the answer is 1500 + 2000 and does not fall off. Far outside,
  // the column clamps to 15 and the row to 0, which leaves 1500.
  const struct {
    const char* what;
    float tx, ty;
    float value;  // hundredths
  } cases[] = {
      {"inside", 3.25f, 2.5f, 2825.0f},
      {"past the last column", 15.5f, 2.0f, 3500.0f},
      {"past the last row", 1.0f, 15.25f, 15100.0f},
      {"before the first corner", -0.75f, -0.5f, 0.0f},
      {"far outside", 900.0f, -900.0f, 1500.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(map3d::para_height(32.0f * c.tx, 32.0f * c.ty), c.value * 0.01f / kExactScale, 1e-3f) << c.what;
  }
  // The platform's height above the abyss level, undone by its factor: the
  // 2 m terrain lies (2 - 1) x 2 m up.
  EXPECT_NEAR(map3d::height_ratio(100.0f, 100.0f), 2.0f / 2.0f / kExactScale, 1e-4f);

  // The flag alone turns both answers to zero, although the heights are still loaded.
  map3d::state().ground.para = false;
  EXPECT_EQ(map3d::para_height(32.0f * 3.25f, 64.0f), 0.0f);
  EXPECT_EQ(map3d::height_ratio(100.0f, 100.0f), 0.0f);
  map3d::state().ground.para = true;
  // One entry short, the grid no longer matches the map's 256 tiles. The whole grid is then passed
  // over, even for a point whose corners are all still there.
  map3d::state().ground.abyss_grid.pop_back();
  EXPECT_EQ(map3d::para_height(32.0f * 3.25f, 64.0f), 0.0f) << "a grid of the wrong size";
}

TEST_F(GroundQueries, TheSplatCarriesTheGroundAloneWithoutAHeightGrid) {
  map3d::scene_t& scene = map3d::state();
  // Two meshes make 0 and 1 the valid indices, so -1 and 2 in the cases name no mesh. The last
  // case has a grid but no scale, and such a grid does not count as ground.
  scene.model_meshes.resize(2);
  const struct {
    std::int32_t mesh;
    bool grid;
    float scale;
    bool alone;
  } cases[] = {{-1, false, 0.25f, false}, {1, false, 0.25f, true}, {2, false, 0.25f, false},
               {1, true, 0.25f, false},  {1, true, 0.0f, true}};
  for (const auto& c : cases) {
    scene.splat_mesh = c.mesh;
    scene.scale = c.scale;
    scene.height_grid.samples.assign(c.grid ? 4 : 0, 100);
    EXPECT_EQ(map3d::splat_ground_only(), c.alone) << c.mesh << " " << c.grid << " " << c.scale;
  }
}

TEST_F(GroundQueries, AResidentSceneTheViewDoesNotDrawIsFlatAndHasNone) {
  // The player walked onto a map without a 3D file: the last 3D map stays
  // resident, but its floors and abyss are not the ground here.
  M3dFile f = ground_file();
  f.floor_polygons = {square(0.0f, 0.0f, 40.0f, 40.0f, 3.0f)};
  // Each platform is 500 hundredths, 5 m high, so the answer is clearly above zero while the view
  // is drawn.
  f.chunks.push_back(para_abyss(std::vector<std::uint16_t>(kSide * kSide, 500)));
  load(f);
  map3d::model_t lamp;
  lamp.name = "lamp";
  map3d::state().models.push_back(lamp);
  map3d::instance_t placed;
  // Kind 2 is what collect_kind2_instances looks for. The file brings no models or instances, so
  // this is the only one.
  placed.kind = 2;
  map3d::state().instances.push_back(placed);

  // Declared outside the block, so the list still holds the lamp when the last call has to empty
  // it.
  std::vector<std::pair<const map3d::model_t*, const float*>> emitters;
  {
    // The view counts as drawn only while this object lives. The block ends it, and the same scene
    // then has to answer flat.
    const qm::test::ViewDrawn drawn;
    EXPECT_NEAR(map3d::ground_height(40.0f, 40.0f), px(3.0f), 1e-4f);
    EXPECT_TRUE(map3d::on_floor(40.0f, 40.0f));
    EXPECT_GT(map3d::para_height(40.0f, 40.0f), 0.0f);
    map3d::collect_kind2_instances(emitters);
    EXPECT_EQ(emitters.size(), 1u);
    // The driver's hooks answer the same.
    const auto& hooks = qm::shared::render::view_projection_state();
    // The hooks are checked before they are called, since calling an unset one would end the whole
    // run and not just this test.
    ASSERT_TRUE(hooks.terrain_height && hooks.raised_surface_test);
    EXPECT_EQ(hooks.terrain_height(44.0f, 40.0f), map3d::ground_height(44.0f, 40.0f));
    EXPECT_TRUE(hooks.raised_surface_test(44.0f, 40.0f));
  }
  EXPECT_EQ(map3d::ground_height(40.0f, 40.0f), 0.0f);
  EXPECT_FALSE(map3d::on_floor(40.0f, 40.0f));
  EXPECT_EQ(map3d::para_height(40.0f, 40.0f), 0.0f);
  EXPECT_EQ(map3d::height_ratio(40.0f, 40.0f), 0.0f);
  map3d::collect_kind2_instances(emitters);
  EXPECT_TRUE(emitters.empty());
}

TEST_F(GroundQueries, BadPointsAnswerFlatAndNeverReadPastAGrid) {
  M3dFile f = ground_file();
  qm::test::M3dHeightGrid grid;
  // The grid begins at 20 m, apart from the floor and the stairs, so each kind of ground keeps an
  // area of its own.
  grid.origin_x = 20.0f;
  grid.origin_y = 20.0f;
  grid.width = 2;
  grid.height = 2;
  grid.samples = {100, 200, 300, 0xFFFF};
  f.chunks.push_back(grid);
  // The floor's 3 m and the grid's highest sample of 300 are the tallest ground in this map, and
  // the stairs go only 1 m down. That makes 3 m the bound for every height below.
  f.floor_polygons = {square(0.0f, 0.0f, 8.0f, 8.0f, 3.0f)};
  f.stairs_quad = {10.0f, 0.0f, 12.0f, 0.0f, 12.0f, 2.0f, 10.0f, 2.0f};
  f.stairs_steps = 2;
  f.stairs_depth = 1.0f;
  f.chunks.push_back(para_abyss(std::vector<std::uint16_t>(kSide * kSide, 500)));
  load(f);
  const qm::test::ViewDrawn drawn;
  const float big = 1.0e30f;
  const struct {
    const char* what;
    float x, y;
  } cases[] = {
      {"NaN", kNaN, kNaN}, {"NaN x", kNaN, 40.0f}, {"infinite", kInf, -kInf}, {"far away", big, big},
      {"far before", -big, -big}, {"past the int range", 3.0e9f, -3.0e9f}, {"largest float", 3.4e38f, 3.4e38f},
  };
  for (const auto& c : cases) {
    // Each point is asked twice, so an answer kept from the first call is tested as well. A NaN
    // does not equal itself, which makes it the hard case for such a comparison.
    for (int twice = 0; twice < 2; ++twice) {
      const float h = map3d::ground_height(c.x, c.y);
      EXPECT_TRUE(std::isfinite(h)) << c.what;
      EXPECT_LE(std::fabs(h), px(3.0f)) << c.what;
      // The answer is not checked, because a point far away may rightly be on no floor. The call
      // only has to return.
      map3d::on_floor(c.x, c.y);
      const float para = map3d::para_height(c.x, c.y);
      EXPECT_TRUE(std::isfinite(para)) << c.what;
      EXPECT_TRUE(std::isfinite(map3d::height_ratio(c.x, c.y))) << c.what;
    }
  }
  // A NaN has to give the same height as a point far off the map, not that of some cell it was
  // converted to.
  EXPECT_EQ(map3d::ground_height(kNaN, kNaN), map3d::ground_height(-1.0e9f, -1.0e9f)) << "NaN is no cell";
}

}  // namespace
