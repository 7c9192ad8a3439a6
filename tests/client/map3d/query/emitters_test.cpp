// The points particle effects start from on the map's buildings: how many
// tops a model gets and in which order, the twelve points on its wall band,
// flat models, which instances are listed, the per-map cache, and nothing
// while the view is off.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "client/map3d/map3d.h"
#include "client/map3d/query/emitters.h"
#include "client/map3d/scene/scene.h"
#include "tests/client/map3d/query/ground_scenes.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using map3d::emitter_point;
using qm::test::M3dFile;

struct vertex {
  float x, y, z;
};

// The mesh has a single triangle however many vertices it gets, so these tests place points
// through the vertices alone. At least three vertices are needed for the indices to be valid.
qm::test::M3dMesh mesh_of(const std::vector<vertex>& vertices) {
  qm::test::M3dMesh m;
  for (const vertex& v : vertices) {
    m.positions.insert(m.positions.end(), {v.x, v.y, v.z});
    m.normals.insert(m.normals.end(), {0, 127, 0});
    m.texcoords.insert(m.texcoords.end(), {0.0f, 0.0f});
  }
  m.indices = {0, 1, 2};
  return m;
}

// The plan box 0..16 in x and z, low at its two corners, so vertex (i + 0.5,
// y, j + 0.5) is the only one in top cell (i, j).
std::vector<vertex> corners() { return {{0.0f, 0.0f, 0.0f}, {16.0f, 0.0f, 16.0f}}; }

// Every model declares a height of 2, whatever its mesh looks like. A model that counts as flat in
// these tests does so through its vertices.
qm::test::M3dModel model_of(const std::string& name, std::uint32_t mesh) {
  qm::test::M3dModel model;
  model.name = name;
  model.size_x = 4.0f;
  model.size_z = 3.0f;
  model.height = 2.0f;
  model.parts = {{mesh, -1}};
  return model;
}

qm::test::M3dInstance instance_of(std::uint32_t model, std::uint8_t kind, float x) {
  qm::test::M3dInstance i;
  i.model = model;
  i.kind = kind;
  i.x = x;
  return i;
}

class Emitters : public ::testing::Test {
 protected:
  void load(const M3dFile& file, const std::string& name = "towers") {
    qm::test::write_m3d(dir_.path() / "mapdata" / (name + ".m3d"), file);
    std::string error;
    map3d::state() = map3d::scene_t{};
    // A failed ASSERT leaves only this function, not the test that called it. That is why
    // points_of looks for an empty model list before it takes the first one.
    ASSERT_TRUE(map3d::read_map_file(map3d::state(), name, error, false)) << error;
    map3d::state().name = name;
  }

  // The points of a map whose one model is this mesh.
  std::vector<emitter_point> points_of(const std::vector<vertex>& vertices) {
    M3dFile f;
    f.meshes = {mesh_of(vertices)};
    f.models = {model_of("tower", 0)};
    load(f);
    if (map3d::state().models.empty()) return {};
    return map3d::model_emitter_points(map3d::state(), map3d::state().models[0]);
  }

  static std::size_t count_side(const std::vector<emitter_point>& points, std::uint8_t side) {
    std::size_t n = 0;
    for (const emitter_point& p : points) n += p.side == side ? 1 : 0;
    return n;
  }

  // Members are destroyed in reverse order: the working directory is restored first, then the
  // temporary directory goes, and the statics last.
  qm::test::FreshStatics statics_;
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
};

TEST(EmitterTopCount, AThirdOfTheCandidatesBetweenEightAndFortyEight) {
  struct Case {
    std::size_t candidates;
    std::size_t count;
  };
  // Up to eight candidates are all taken. Above that the third rounds down, so 143 gives 47, and
  // it is held at 48, so 300 does not give 100.
  const Case cases[] = {{0, 0}, {5, 5}, {8, 8}, {24, 8}, {30, 10}, {143, 47}, {144, 48}, {300, 48}};
  for (const Case& c : cases) EXPECT_EQ(map3d::emitter_top_count(c.candidates), c.count) << c.candidates;
}

TEST_F(Emitters, ModelsGetTheirShareOfTheirHigherTops) {
  struct Case {
    const char* what;
    int columns;
    int rows;
    float y;
    std::size_t tops;
  };
  const Case cases[] = {
      {"30 candidates", 6, 5, 1.0f, 10},
      {"5 candidates, fewer than 8", 5, 1, 1.0f, 5},
      {"every cell a candidate", 16, 16, 1.0f, 48},
  };
  for (const Case& c : cases) {
    std::vector<vertex> v = corners();
    // Sixteen columns have to start at cell 0 to fill the plan. Smaller blocks start at cell 1,
    // away from the low corner at the origin.
    const int first = c.columns == 16 ? 0 : 1;
    for (int i = 0; i < c.columns; ++i) {
      for (int j = 0; j < c.rows; ++j) v.push_back({first + i + 0.5f, c.y, first + j + 0.5f});
    }
    // Tops under 0.12 of the height are no candidates.
    v.push_back({10.5f, 0.11f, 12.5f});
    // The models here are 1 m high, so 0.11 and 0.05 both lie under the limit of 0.12. In the
    // smaller cases these two have cells of their own and would raise the count if they were
    // taken. In the full grid their cells already hold a higher vertex.
    v.push_back({12.5f, 0.05f, 10.5f});
    EXPECT_EQ(count_side(points_of(v), 0), c.tops) << c.what;
  }
}

TEST_F(Emitters, TopsArePickedFromTheHighestOnEachFarthestFromThosePicked) {
  std::vector<vertex> v = corners();
  v.push_back({1.5f, 1.9f, 1.5f});   // A, the highest
  v.push_back({14.5f, 1.0f, 14.5f});  // B
  v.push_back({14.5f, 1.0f, 1.5f});   // C
  v.push_back({1.5f, 1.0f, 14.5f});   // D, before C in cell order
  v.push_back({8.5f, 1.0f, 8.5f});    // E
  v.push_back({1.2f, 1.5f, 1.2f});    // below A in A's cell: no candidate
  const std::vector<emitter_point> points = points_of(v);
  // After A the pick is the top whose nearest picked neighbour is farthest away. B is about 18.4
  // from A. C and D are then both 13 from their nearest, so cell order puts D first, and C follows
  // still at 13. E is about 9.9 from A and B and comes last.
  const std::array<std::array<float, 2>, 5> order{{{1.5f, 1.5f}, {14.5f, 14.5f}, {1.5f, 14.5f}, {14.5f, 1.5f},
                                                   {8.5f, 8.5f}}};
  // The model is 1.9 m high, so half its height is 0.95 and the tops at 1.0 stay just above the
  // wall band. Without side points the list is the tops alone.
  ASSERT_EQ(points.size(), order.size()) << "no vertex lies in the wall band";
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(points[i].x, order[i][0]) << i;
    EXPECT_EQ(points[i].z, order[i][1]) << i;
    EXPECT_EQ(points[i].side, 0) << i;
  }
}

TEST_F(Emitters, TwelveSidePointsSpanTheWallBandBetweenAFifthAndHalfTheHeight) {
  // 2 m high; the band's vertices at 0.44 and 1.0 m, 0.22 and 0.5 of it.
  std::vector<vertex> v = {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 4.0f}, {2.0f, 2.0f, 2.0f}};
  v.push_back({0.5f, 0.44f, 1.0f});
  v.push_back({3.5f, 1.0f, 3.0f});
  const std::vector<emitter_point> points = points_of(v);
  ASSERT_EQ(count_side(points, 1), 12u);
  const std::size_t tops = count_side(points, 0);
  ASSERT_EQ(points.size(), tops + 12);
  // Side points follow the tops, with x changing slowest and height fastest. The band's vertices
  // span x 0.5 to 3.5 and z 1 to 3, so the first point is (0.68, 0.5, 1.12).
  std::size_t k = tops;
  for (const float u : {0.06f, 0.94f}) {
    for (const float w : {0.06f, 0.94f}) {
      for (const float s : {0.25f, 0.38f, 0.5f}) {
        const emitter_point& p = points[k++];
        EXPECT_FLOAT_EQ(p.x, 0.5f + u * 3.0f);
        EXPECT_FLOAT_EQ(p.y, s * 2.0f);
        EXPECT_FLOAT_EQ(p.z, 1.0f + w * 2.0f);
        EXPECT_EQ(p.side, 1);
      }
    }
  }

  // Just outside the band on either side: no side points.
  v.back().y = 1.02f;
  // Of the 2 m height, 0.42 is 0.21 and 1.02 is 0.51. Both are refused, where 0.22 and 0.5 were
  // taken above.
  v[3].y = 0.42f;
  EXPECT_EQ(count_side(points_of(v), 1), 0u);
  // A band of one line has no width.
  v = {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 4.0f}, {2.0f, 2.0f, 2.0f}, {0.5f, 0.6f, 1.0f}, {3.5f, 0.6f, 1.0f}};
  // Both vertices are inside the band at 0.3 of the height and 3 m apart in x, but they share one
  // z, so the band has no depth.
  EXPECT_EQ(count_side(points_of(v), 1), 0u);
}

TEST_F(Emitters, FlatModelsHaveNoPointsButTheirBuildingsAreListed) {
  M3dFile f;
  f.meshes = {mesh_of({{0.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 4.0f}, {2.0f, 1.0f, 3.0f}, {1.0f, 0.6f, 3.0f}}),
              mesh_of({{0.0f, 0.0f, 0.0f}, {4.0f, 0.5f, 4.0f}, {2.0f, 0.3f, 1.0f}})};
  f.models = {model_of("tower", 0), model_of("slab", 1)};
  // The slab gets a width of its own, so a size taken from the wrong model would show.
  f.models[1].size_x = 7.0f;
  f.instances = {instance_of(0, 0, 1.0f), instance_of(1, 0, 2.0f), instance_of(0, 1, 3.0f),
                 instance_of(0, 2, 4.0f), instance_of(0, 0, 5.0f)};
  load(f);
  const qm::test::ViewDrawn drawn;
  // The list starts with three stale entries, so the call has to replace them and not append.
  std::vector<map3d::emitter_instance> out(3);
  map3d::collect_emitter_instances(out);
  ASSERT_EQ(out.size(), 3u) << "kinds 1 and 2 are never listed";
  const map3d::scene_t& scene = map3d::state();
  // The instances of kind 0 are those at 0, 1 and 4, and they are listed in file order.
  const std::size_t listed[] = {0, 1, 4};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const map3d::instance_t& instance = scene.instances[listed[i]];
    EXPECT_EQ(out[i].model, &scene.models[instance.model]) << i;
    // The entry points at the instance's own matrix in the scene and does not copy it, so it is
    // good only while the scene's instances stay in place.
    EXPECT_EQ(out[i].matrix, instance.matrix.data()) << i;
    ASSERT_NE(out[i].size, nullptr);
    EXPECT_EQ(out[i].size[0], scene.models[instance.model].size_x) << i;
    EXPECT_EQ(out[i].size[1], scene.models[instance.model].size_z) << i;
    EXPECT_EQ(out[i].size[2], scene.models[instance.model].height) << i;
    ASSERT_NE(out[i].points, nullptr);
  }
  EXPECT_TRUE(out[1].points->empty()) << "0.5 m high is flat";
  EXPECT_FALSE(out[0].points->empty());
  EXPECT_EQ(out[0].points, out[2].points) << "one list per model";
}

TEST_F(Emitters, PointsAreKeptForTheMapAndMadeAgainForAnother) {
  M3dFile f;
  f.meshes = {mesh_of({{0.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 4.0f}, {2.0f, 1.0f, 3.0f}})};
  f.models = {model_of("tower", 0)};
  f.instances = {instance_of(0, 0, 1.0f)};
  load(f);
  const qm::test::ViewDrawn drawn;
  std::vector<map3d::emitter_instance> out;
  map3d::collect_emitter_instances(out);
  ASSERT_EQ(out.size(), 1u);
  // The points are copied here, because the entry only points at a shared list that is made again
  // when the map changes.
  const std::vector<emitter_point> first = *out[0].points;
  ASSERT_FALSE(first.empty());

  // The same map: the geometry is not visited again.
  for (float& p : map3d::state().model_meshes[0].positions) p *= 2.0f;
  // Every position has been doubled, so points made again would stand twice as high. The old
  // height shows that the kept list was used.
  map3d::collect_emitter_instances(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].points->size(), first.size());
  EXPECT_EQ((*out[0].points)[0].y, first[0].y);
  EXPECT_EQ(map3d::current_emitter_cache().map_name, "towers");

  // Another map of the same models.
  map3d::state().name = "towers2";
  // Only the name has changed since the last call, and that alone makes the points again. They now
  // show the doubled positions.
  map3d::collect_emitter_instances(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ((*out[0].points)[0].y, 2.0f * first[0].y);
}

TEST_F(Emitters, NoneWhileTheViewIsNotDrawn) {
  M3dFile f;
  f.meshes = {mesh_of({{0.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 4.0f}, {2.0f, 1.0f, 3.0f}})};
  f.models = {model_of("tower", 0)};
  f.instances = {instance_of(0, 0, 1.0f)};
  load(f);
  std::vector<map3d::emitter_instance> out(2);
  map3d::collect_emitter_instances(out);
  EXPECT_TRUE(out.empty()) << "a scene left resident by a map drawn in 2D";
  const qm::test::ViewDrawn drawn;
  // The scene is the same as in the call before. The drawn view alone makes the difference between
  // no entries and one.
  map3d::collect_emitter_instances(out);
  EXPECT_EQ(out.size(), 1u);
}

}  // namespace
