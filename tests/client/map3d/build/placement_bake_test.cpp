// Instance placements and baked mesh chunks: the model-to-pixel matrix, the
// radius and box of a placement, the chunk an instance falls into, normals
// under scale and mirror, colours, bounds, and the budget a file's groups
// must keep when the map is read.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "client/map3d/build/builders.h"
#include "client/map3d/file/map_file_reader.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using map3d::baked_chunk;
using map3d::instance_t;
using map3d::mesh_group_header;
using map3d::scene_t;

// 32 pixels a metre keeps the expected values exact.
constexpr float kScale = 0.03125f;
// The inverse of kScale: 1 / 0.03125 is 32. Tests multiply metres by it to get pixels, and both
// numbers are powers of two, so products such as 3.0f * kK have no rounding and can be compared
// with EXPECT_EQ.
constexpr float kK = 32.0f;
// Tolerance for values that went through a sine, a cosine or a normalisation, where exact equality
// cannot be asked for.
constexpr float kNear = 1e-4f;

using Matrix = std::array<float, 16>;

// Column-major, so the offset sits in elements 12 to 14. The file's second axis is up and its
// third becomes the map's y, which is why up stands between x and y here.
Matrix translation(float x, float up, float y) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, up, y, 1}; }

// The factors follow the file's axes, so sy stretches the height and sz the map's y. The origin
// stays at height 0.
Matrix scaled(float sx, float sy, float sz, float x = 0.0f, float y = 0.0f) {
  return {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, x, 0, y, 1};
}

// A scene with one model of one mesh: a box from (-1, 0, -2) to (1, 3, 2)
// metres, given as its eight corners.
scene_t scene_with_box_model(float size_x = 2.0f, float size_z = 4.0f, float height = 3.0f) {
  scene_t scene;
  scene.scale = kScale;
  map3d::model_mesh_t mesh;
  // The bits of the corner number pick the side on each axis: bit 0 for x, bit 1 for up, bit 2 for
  // z. Corner 5 (binary 101) is (1, 0, 2).
  for (int corner = 0; corner < 8; ++corner) {
    mesh.positions.push_back((corner & 1) != 0 ? 1.0f : -1.0f);
    mesh.positions.push_back((corner & 2) != 0 ? 3.0f : 0.0f);
    mesh.positions.push_back((corner & 4) != 0 ? 2.0f : -2.0f);
  }
  scene.model_meshes.push_back(mesh);
  scene.model_meshes.emplace_back();  // no vertices
  map3d::model_t box;
  box.name = "box";
  // The sizes are set apart from the vertices: a placement's radius comes from these three
  // numbers, its box from the mesh positions. Changing one does not change the other.
  box.size_x = size_x;
  box.size_z = size_z;
  box.height = height;
  // The first number of a part is an index into scene.model_meshes, so the order of the two pushes
  // above matters: 0 is the box, 1 the mesh without vertices.
  box.parts = {{0, -1}};
  map3d::model_t empty;
  empty.name = "empty";
  empty.parts = {{1, -1}};
  scene.models = {box, empty};
  return scene;
}

// One triangle in the model's x-z plane facing up (+y), no colours.
struct Group {
  mesh_group_header header;
  std::vector<float> positions{0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::vector<float> normals{0, 1, 0, 0, 1, 0, 0, 1, 0};
  std::vector<float> texcoords{0, 0, 1, 0, 0, 1};
  std::vector<float> colours;
  std::vector<std::uint32_t> indices{0, 1, 2};
  std::vector<float> matrices;
  std::vector<float> instance_colours;

  // Adds one instance, 16 floats long, and returns the group so that calls can be chained. A group
  // that never gets a matrix has no instance to bake.
  Group& at(const Matrix& m) {
    matrices.insert(matrices.end(), m.begin(), m.end());
    return *this;
  }
  // Appends to scene.baked_chunks and leaves the group as it was. Several groups can be baked into
  // one scene, and their chunks follow in the order of the calls.
  void bake(scene_t& scene) const {
    map3d::bake_mesh_instances(scene, header, positions, normals, texcoords, colours, indices, matrices,
                               instance_colours);
  }
};

// The scale has to be set before baking, as it turns the matrices' metres into the pixels that the
// tests expect.
scene_t empty_scene() {
  scene_t scene;
  scene.scale = kScale;
  return scene;
}

// Elements 0 and 1 of the matrix say where model x points in map x and y, elements 8 and 9 do the
// same for model z. At a yaw of 90 degrees model x becomes (cos 90, -sin 90) = (0, -1), so on the
// map a positive yaw turns it towards negative y.
TEST(Placement, YawTurnsModelAxesIntoPixelDirections) {
  struct Case {
    float yaw;
    std::array<float, 2> model_x;  // pixel direction of model x, times scale
    std::array<float, 2> model_z;
  };
  const Case cases[] = {
      {0.0f, {1, 0}, {0, 1}},
      {90.0f, {0, -1}, {1, 0}},
      {180.0f, {-1, 0}, {0, -1}},
      {-90.0f, {0, 1}, {-1, 0}},
  };
  const scene_t scene = scene_with_box_model();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    // The seven floats are x, height and y in metres, the yaw in degrees, then the scales along
    // model x, up and z.
    const instance_t p = map3d::make_placement(scene, 0, 1, {0, 0, 0, c.yaw, 1, 1, 1});
    EXPECT_NEAR(p.matrix[0], c.model_x[0] * kK, kNear);
    EXPECT_NEAR(p.matrix[1], c.model_x[1] * kK, kNear);
    EXPECT_NEAR(p.matrix[8], c.model_z[0] * kK, kNear);
    EXPECT_NEAR(p.matrix[9], c.model_z[1] * kK, kNear);
    // Model up is height only, and nothing leaks into it.
    EXPECT_EQ(p.matrix[2], 0.0f);
    EXPECT_EQ(p.matrix[4], 0.0f);
    EXPECT_EQ(p.matrix[5], 0.0f);
    EXPECT_EQ(p.matrix[6], kK);
    EXPECT_EQ(p.matrix[10], 0.0f);
    EXPECT_EQ(p.matrix[15], 1.0f);
  }
}

// The position and the scales all have different values, so two floats read in the wrong order
// change a result. Position (3, 0.5, 7) gives x = 96, y = 224 and height = 16 pixels.
TEST(Placement, PositionAndTranslationComeFromTheFileFloats) {
  const scene_t scene = scene_with_box_model();
  const instance_t p = map3d::make_placement(scene, 0, 2, {3.0f, 0.5f, 7.0f, 30.0f, 2.0f, 3.0f, 4.0f});
  EXPECT_EQ(p.model, 0u);
  EXPECT_EQ(p.kind, 2);
  EXPECT_EQ(p.x, 3.0f * kK);
  EXPECT_EQ(p.y, 7.0f * kK);
  EXPECT_EQ(p.matrix[12], 3.0f * kK);
  EXPECT_EQ(p.matrix[13], 7.0f * kK);
  EXPECT_EQ(p.matrix[14], 0.5f * kK);
  EXPECT_EQ(p.matrix[6], 3.0f * kK);
  const float c = std::cos(30.0f * 3.1415927f / 180.0f);
  const float s = std::sin(30.0f * 3.1415927f / 180.0f);
  // A scale multiplies the whole column of its own model axis: 2 belongs to model x in elements 0
  // and 1, 4 to model z in 8 and 9. Scaling after the turn would instead mix the two factors
  // across the map's axes.
  EXPECT_NEAR(p.matrix[0], c * 2.0f * kK, kNear);
  EXPECT_NEAR(p.matrix[1], -s * 2.0f * kK, kNear);
  EXPECT_NEAR(p.matrix[8], s * 4.0f * kK, kNear);
  EXPECT_NEAR(p.matrix[9], c * 4.0f * kK, kNear);
}

// The expected radius is half the diagonal of the scaled footprint, plus the scaled height, plus
// the distance from the ground up or down. For the unit case that is 16 * sqrt(20) + 96, about
// 167.6 pixels. The boxes are listed as x, y, height.
TEST(Placement, RadiusAndBoundsOfTheModelsVertices) {
  struct Case {
    const char* name;
    std::uint32_t model;
    std::array<float, 7> floats;
    float radius;
    std::array<float, 3> min;
    std::array<float, 3> max;
  };
  // The box starts inside out, with its minimum at 1e30 and its maximum at -1e30, and vertices
  // pull it into shape. With no vertices it stays that way, so minimum > maximum marks an empty
  // box.
  constexpr float kEmpty = 1e30f;
  // The box spans x -1..1, up 0..3, z -2..2 metres; size 2 x 4, height 3.
  const Case cases[] = {
      {"unit at the origin", 0, {0, 0, 0, 0, 1, 1, 1}, 0.5f * kK * std::hypot(2.0f, 4.0f) + 3.0f * kK,
       {-1 * kK, -2 * kK, 0}, {1 * kK, 2 * kK, 3 * kK}},
      {"moved and lifted", 0, {10, 2, 20, 0, 1, 1, 1}, 0.5f * kK * std::hypot(2.0f, 4.0f) + 3.0f * kK + 2.0f * kK,
       {9 * kK, 18 * kK, 2 * kK}, {11 * kK, 22 * kK, 5 * kK}},
      {"sunk below the ground counts its depth", 0, {0, -1, 0, 0, 1, 1, 1},
       0.5f * kK * std::hypot(2.0f, 4.0f) + 3.0f * kK + 1.0f * kK, {-1 * kK, -2 * kK, -1 * kK},
       {1 * kK, 2 * kK, 2 * kK}},
      {"stretched on every axis", 0, {0, 0, 0, 0, 2, 0.5f, 3}, 0.5f * kK * std::hypot(4.0f, 12.0f) + 1.5f * kK,
       {-2 * kK, -6 * kK, 0}, {2 * kK, 6 * kK, 1.5f * kK}},
      {"turned a quarter swaps the footprint", 0, {0, 0, 0, 90, 1, 1, 1},
       0.5f * kK * std::hypot(2.0f, 4.0f) + 3.0f * kK, {-2 * kK, -1 * kK, 0}, {2 * kK, 1 * kK, 3 * kK}},
      {"model without vertices keeps the empty box", 1, {5, 0, 5, 0, 1, 1, 1},
       0.5f * kK * std::hypot(1.0f, 1.0f) + 1.0f * kK, {kEmpty, kEmpty, kEmpty}, {-kEmpty, -kEmpty, -kEmpty}},
  };
  scene_t scene = scene_with_box_model();
  // The model without vertices still needs a size, since its radius is worked out from these
  // numbers: 16 * sqrt(2) + 32, about 54.6 pixels.
  scene.models[1].size_x = 1.0f;
  scene.models[1].size_z = 1.0f;
  scene.models[1].height = 1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const instance_t p = map3d::make_placement(scene, c.model, 0, c.floats);
    EXPECT_NEAR(p.radius, c.radius, 1e-3f);
    for (int a = 0; a < 3; ++a) {
      // The relative part of the tolerance grows with the value, which matters for 1e30, where
      // neighbouring floats lie much further apart than 1e-3. The fixed part covers expected
      // values of 0.
      EXPECT_NEAR(p.bounds_min[a], c.min[a], std::fabs(c.min[a]) * 1e-6f + 1e-3f) << "axis " << a;
      EXPECT_NEAR(p.bounds_max[a], c.max[a], std::fabs(c.max[a]) * 1e-6f + 1e-3f) << "axis " << a;
    }
  }
}

TEST(Placement, EveryPartOfTheModelWidensTheBox) {
  scene_t scene = scene_with_box_model();
  map3d::model_mesh_t far;
  far.positions = {5, 0, 0, 5, 6, 0};
  scene.model_meshes.push_back(far);
  // Mesh 2 is the one just pushed, after the box and the empty mesh. Its two vertices at x = 5 and
  // heights 0 and 6 raise the maximum x from 1 to 5 and the maximum height from 3 to 6, while the
  // minimum x of -1 still comes from the first part.
  scene.models[0].parts.push_back({2, -1});
  const instance_t p = map3d::make_placement(scene, 0, 0, {0, 0, 0, 0, 1, 1, 1});
  EXPECT_EQ(p.bounds_min[0], -1 * kK);
  EXPECT_EQ(p.bounds_max[0], 5 * kK);
  EXPECT_EQ(p.bounds_max[2], 6 * kK);
}

// The outline a read makes gives the same box as a walk over every vertex.
TEST(Placement, OutlinedModelGivesTheBoxOfEveryVertex) {
  scene_t walked = scene_with_box_model();
  std::uint32_t seed = 7;
  // A small generator with a fixed start, so a failing placement comes back on the next run. The
  // unsigned product wraps modulo 2^32, the upper 24 bits fit a float exactly, and the result lies
  // in [-2, 2).
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 4.0f - 2.0f;
  };
  map3d::model_mesh_t cloud;
  for (int i = 0; i < 300; ++i) cloud.positions.insert(cloud.positions.end(), {next(), next(), next()});
  walked.model_meshes.push_back(cloud);
  walked.models[0].parts.push_back({2, -1});
  // Both scenes hold the same meshes and parts. Only this one goes through outline_models, so
  // make_placement has to walk the vertices of the other.
  scene_t outlined = scene_with_box_model();
  outlined.model_meshes.push_back(cloud);
  outlined.models[0].parts.push_back({2, -1});
  map3d::outline_models(outlined);
  ASSERT_TRUE(outlined.models[0].outline_ready);
  // The model has 308 vertices, 8 of the box and 300 of the cloud. The limit makes sure that the
  // outline really drops vertices instead of listing them all.
  EXPECT_LT(outlined.models[0].outline.size(), 100u);
  for (int i = 0; i < 200; ++i) {
    // Positions reach 100 metres either way, the yaw a full turn either way, and the scales run
    // from -2 to 2, so mirrored and nearly flat placements are compared too. Values in braces are
    // evaluated left to right, which keeps the sequence the same with any compiler.
    const std::array<float, 7> floats{next() * 50, next(), next() * 50, next() * 180, next(), next(), next()};
    const instance_t a = map3d::make_placement(walked, 0, 0, floats);
    const instance_t b = map3d::make_placement(outlined, 0, 0, floats);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(a.bounds_min[axis], b.bounds_min[axis], 1e-3f) << "placement " << i << " axis " << axis;
      EXPECT_NEAR(a.bounds_max[axis], b.bounds_max[axis], 1e-3f) << "placement " << i << " axis " << axis;
    }
  }
  // A model without vertices keeps the empty box either way.
  const instance_t empty = map3d::make_placement(outlined, 1, 0, {1, 1, 1, 0, 1, 1, 1});
  EXPECT_EQ(empty.bounds_min[2], 1e30f);
  EXPECT_EQ(empty.bounds_max[2], -1e30f);
  // A vertex that is not a number leaves the model to the walk.
  outlined.model_meshes[2].positions[4] = std::nanf("");
  // The second call has to take back the outline_ready that the first one set, otherwise the old
  // outline would go on standing for changed vertices.
  map3d::outline_models(outlined);
  EXPECT_FALSE(outlined.models[0].outline_ready);
  // The spoiled number is the height of the cloud's second vertex, so the two scenes no longer
  // hold equal meshes. The comparison is limited to the largest x.
  EXPECT_EQ(map3d::make_placement(outlined, 0, 0, {0, 0, 0, 0, 1, 1, 1}).bounds_max[0],
            map3d::make_placement(walked, 0, 0, {0, 0, 0, 0, 1, 1, 1}).bounds_max[0]);
}

TEST(BakedChunks, PositionsAreInPixelsWithHeightLastAndIndicesPerChunk) {
  scene_t scene = empty_scene();
  Group g;
  g.positions = {1, 2, 3, 0, 0, 0, 0, 0, 0};
  // The origins lie at x = 320 and 352 pixels with the same y, close enough to share a square, so
  // both instances end up in one chunk of 6 vertices.
  g.at(translation(10, 1, 20)).at(translation(11, 1, 20));
  g.bake(scene);
  ASSERT_EQ(scene.baked_chunks.size(), 1u);
  const baked_chunk& c = scene.baked_chunks[0];
  ASSERT_EQ(c.positions.size(), 18u);
  // The first vertex (1, 2, 3) moved by (10, 1, 20) is (11, 3, 23) in file order. Swapping the
  // last two and multiplying by 32 gives (352, 736, 96).
  EXPECT_EQ(c.positions[0], 11 * kK);  // x
  EXPECT_EQ(c.positions[1], 23 * kK);  // file z is the map's y
  EXPECT_EQ(c.positions[2], 3 * kK);   // file y is the height
  EXPECT_EQ(c.positions[9], 12 * kK);
  EXPECT_EQ(c.texcoords, (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
  // The second instance's indices are shifted by the 3 vertices already in the chunk. Without the
  // shift both triangles would draw the first instance.
  EXPECT_EQ(c.indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(c.colours.empty());
  // Up-facing normals point up in the map's frame.
  for (std::size_t v = 0; v < 6; ++v) {
    EXPECT_NEAR(c.normals[3 * v], 0.0f, kNear);
    EXPECT_NEAR(c.normals[3 * v + 1], 0.0f, kNear);
    EXPECT_NEAR(c.normals[3 * v + 2], 1.0f, kNear);
  }
}

// The instance's origin decides the square, not its vertices, so a mesh may reach over the edge of
// its square. The cases fit squares of 512 pixels whose number is rounded down: 500 gives 0, 610
// gives 1, and both -1 and -511 give -1. Rounding towards zero would put -1 and 1 together.
TEST(BakedChunks, InstancesFallIntoTheSquareOfTheirOrigin) {
  struct Case {
    const char* name;
    std::vector<float> xs;  // pixels
    std::vector<float> ys;
    std::vector<std::size_t> vertices_per_chunk;  // in key order
  };
  // Converting 1e30 or a NaN straight to an integer is undefined in C++, so the last case needs a
  // key that is made without such a cast. It asks for two chunks of 3 vertices, with no instance
  // lost.
  const Case cases[] = {
      {"both in the first square", {1, 500}, {1, 1}, {6}},
      {"600 pixels apart", {10, 610}, {10, 10}, {3, 3}},
      {"one pixel left of the origin is the square before it", {1, -1}, {5, 5}, {3, 3}},
      {"left of the origin shares its square", {-1, -511}, {5, 5}, {6}},
      {"keys order x first, then y", {600, 10, 10}, {10, 600, 10}, {3, 3, 3}},
      {"a far-off or broken origin still gets a square", {1e30f, std::nanf("")}, {0, 0}, {3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_t scene = empty_scene();
    Group g;
    // The cases are written in pixels, the matrices in metres, hence the division.
    for (std::size_t i = 0; i < c.xs.size(); ++i) g.at(translation(c.xs[i] / kK, 0, c.ys[i] / kK));
    g.bake(scene);
    ASSERT_EQ(scene.baked_chunks.size(), c.vertices_per_chunk.size());
    for (std::size_t i = 0; i < c.vertices_per_chunk.size(); ++i) {
      EXPECT_EQ(scene.baked_chunks[i].positions.size(), 3 * c.vertices_per_chunk[i]) << "chunk " << i;
    }
  }
  // The order of the keys: (0, 1) before (1, 0), and (-1, 0) before (0, 0).
  scene_t scene = empty_scene();
  Group g;
  // The instances are added in the reverse of the key order, (1, 0), (0, 1), (-1, 0), so chunks
  // kept in the order of arrival would fail the checks below.
  g.at(translation(600 / kK, 0, 10 / kK)).at(translation(10 / kK, 0, 600 / kK)).at(translation(-1 / kK, 0, 0));
  g.bake(scene);
  ASSERT_EQ(scene.baked_chunks.size(), 3u);
  EXPECT_LT(scene.baked_chunks[0].positions[0], 0.0f);
  EXPECT_NEAR(scene.baked_chunks[1].positions[1], 600.0f, 1e-3f);
  EXPECT_NEAR(scene.baked_chunks[2].positions[0], 600.0f, 1e-3f);
}

// Chunks are not shared between groups, even in the same square, because kind and the other header
// values belong to a whole chunk. The second chunk's indices start at 0 again.
TEST(BakedChunks, GroupsAtOneSpotMakeOneChunkEach) {
  scene_t scene = empty_scene();
  Group a;
  a.header.mode = 3;
  a.at(translation(1, 0, 1));
  Group b;
  b.header.mode = 7;
  b.at(translation(1, 0, 1));
  a.bake(scene);
  b.bake(scene);
  ASSERT_EQ(scene.baked_chunks.size(), 2u);
  EXPECT_EQ(scene.baked_chunks[0].kind, 3);
  EXPECT_EQ(scene.baked_chunks[1].kind, 7);
  EXPECT_EQ(scene.baked_chunks[1].indices, (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST(BakedChunks, NormalsUnderScaleStayUnitAndPerpendicular) {
  // A slanted normal (1, 1, 0)/sqrt 2, of a surface whose tangents are
  // (1, -1, 0) and (0, 0, 1).
  const float r = std::sqrt(0.5f);
  struct Case {
    const char* name;
    Matrix m;
    std::array<float, 3> normal;  // expected, file axes
  };
  // Normals cannot simply be multiplied by the matrix: stretching x by 2 would give (2, 1, 0),
  // which is not perpendicular to the stretched tangent (2, -1, 0). Dividing by the scale gives
  // (0.5, 1, 0), in the direction of (1, 2, 0), and 2 * 1 - 1 * 2 is 0. The result is then brought
  // to length 1.
  const Case cases[] = {
      {"unscaled", scaled(1, 1, 1), {r, r, 0}},
      {"scale 3 everywhere", scaled(3, 3, 3), {r, r, 0}},
      // Stretching x by 2 turns the tangent into (2, -1, 0): the normal is (1, 2, 0)/sqrt 5.
      {"stretched along x", scaled(2, 1, 1), {1 / std::sqrt(5.0f), 2 / std::sqrt(5.0f), 0}},
      // A mirror reverses the triangles' winding, and the normal turns with
      // it, as the one a cross product of the mirrored edges would give.
      {"mirrored along x", scaled(-1, 1, 1), {r, -r, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_t scene = empty_scene();
    Group g;
    g.normals = {r, r, 0, r, r, 0, r, r, 0};
    g.at(c.m);
    g.bake(scene);
    ASSERT_EQ(scene.baked_chunks.size(), 1u);
    const std::vector<float>& n = scene.baked_chunks[0].normals;
    ASSERT_EQ(n.size(), 9u);
    EXPECT_NEAR(n[0], c.normal[0], kNear);
    EXPECT_NEAR(n[1], c.normal[2], kNear);  // map y is file z
    EXPECT_NEAR(n[2], c.normal[1], kNear);
  }
  // A zero normal stays zero rather than becoming NaN.
  scene_t scene = empty_scene();
  Group g;
  // Dividing by the length of a zero normal would be 0 / 0. A NaN is unequal to everything, so the
  // comparison with 0 below would catch it.
  g.normals.assign(9, 0.0f);
  g.at(scaled(3, 3, 3));
  g.bake(scene);
  for (const float v : scene.baked_chunks[0].normals) EXPECT_EQ(v, 0.0f);
}

TEST(BakedChunks, ColoursFromVerticesAndInstances) {
  struct Case {
    const char* name;
    std::vector<float> vertex;
    std::vector<float> instance;  // two instances
    std::vector<float> expected;  // 3 vertices x 2 instances
  };
  // A missing array counts as white. When both are there they multiply component by component
  // without a limit at 1: vertex colour 1 times instance colour 2 stays 2. The expected values
  // list the first instance's three vertices, then the second's.
  const Case cases[] = {
      {"instance colours alone colour every vertex", {}, {0.5f, 0.25f, 1, 2, 1, 0},
       {0.5f, 0.25f, 1, 0.5f, 0.25f, 1, 0.5f, 0.25f, 1, 2, 1, 0, 2, 1, 0, 2, 1, 0}},
      {"vertex colours alone", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}, {},
       {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}},
      {"both multiply", {0.5f, 0.5f, 0.5f, 1, 1, 1, 0, 0, 0}, {2, 2, 2, 1, 0, 1},
       {1, 1, 1, 2, 2, 2, 0, 0, 0, 0.5f, 0, 0.5f, 1, 0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_t scene = empty_scene();
    Group g;
    g.header.flags = 2;  // the reader sets it for either kind of colour
    g.colours = c.vertex;
    g.instance_colours = c.instance;
    // The origins are 32 pixels apart and share a square, so both instances' colours can be read
    // from a single chunk.
    g.at(translation(0, 0, 0)).at(translation(1, 0, 0));
    g.bake(scene);
    ASSERT_EQ(scene.baked_chunks.size(), 1u);
    EXPECT_TRUE(scene.baked_chunks[0].use_vertex_colour);
    const std::vector<float>& got = scene.baked_chunks[0].colours;
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.expected[i]) << "component " << i;
  }
}

TEST(BakedChunks, HeaderIsCopiedIntoEveryChunk) {
  scene_t scene = empty_scene();
  Group g;
  g.header.mode = 4;
  g.header.param = 0.75f;
  g.header.texture = 2;
  g.header.colour = {0.1f, 0.2f, 0.3f};
  // Bits 2 and 8 are left out, and they are the ones behind use_vertex_colour and receives_light,
  // so those two must come out false while the other three are true.
  g.header.flags = 1 | 4 | 16;
  // 100 metres are 3200 pixels, far enough apart for two chunks, which shows that the second one
  // gets the header too.
  g.at(translation(0, 0, 0)).at(translation(100, 0, 0));
  g.bake(scene);
  ASSERT_EQ(scene.baked_chunks.size(), 2u);
  for (const baked_chunk& c : scene.baked_chunks) {
    EXPECT_EQ(c.kind, 4);
    EXPECT_EQ(c.param, 0.75f);
    EXPECT_EQ(c.texture, 2);
    EXPECT_EQ(c.colour, (std::array<float, 3>{0.1f, 0.2f, 0.3f}));
    EXPECT_TRUE(c.has_texture);
    EXPECT_FALSE(c.use_vertex_colour);
    EXPECT_TRUE(c.casts_shadow);
    EXPECT_FALSE(c.receives_light);
    EXPECT_TRUE(c.in_base_pass);
  }
}

TEST(BakedChunks, MismatchedArraysBakeNothing) {
  scene_t scene = empty_scene();
  Group short_normals;
  // Leaves 8 floats of normals for 3 vertices, which need 9.
  short_normals.normals.pop_back();
  short_normals.at(translation(0, 0, 0));
  short_normals.bake(scene);
  Group bad_index;
  // With 3 vertices the largest valid index is 2. One bad index drops the whole group, not just
  // its triangle. The instance added next is valid, so the empty result comes from the arrays
  // alone.
  bad_index.indices = {0, 1, 3};
  bad_index.at(translation(0, 0, 0));
  bad_index.bake(scene);
  EXPECT_TRUE(scene.baked_chunks.empty());
}

TEST(BakedChunkBounds, SphereAroundThePositionsAndEmptyNeverCulled) {
  baked_chunk empty;
  // An infinite radius makes a distance test against the sphere pass from anywhere, so a chunk
  // without positions is kept instead of being culled by a sphere of size 0 at the origin.
  EXPECT_EQ(empty.update_bounds(), std::numeric_limits<float>::infinity());
  EXPECT_EQ(empty.centre_x, 0.0f);
  EXPECT_EQ(empty.centre_y, 0.0f);
  EXPECT_EQ(empty.centre_z, 0.0f);
  EXPECT_TRUE(std::isinf(empty.radius));

  baked_chunk chunk;
  // The centre is the middle of the box around the vertices, not their average: the box runs from
  // (0, 0, 0) to (2, 4, 4), its middle is (1, 2, 2), and the farthest vertex is sqrt(1 + 4 + 4) =
  // 3 away.
  chunk.positions = {0, 0, 0, 2, 4, 4, 1, 1, 1};
  EXPECT_FLOAT_EQ(chunk.update_bounds(), 3.0f);
  EXPECT_EQ(chunk.centre_x, 1.0f);
  EXPECT_EQ(chunk.centre_y, 2.0f);
  EXPECT_EQ(chunk.centre_z, 2.0f);
  EXPECT_FLOAT_EQ(chunk.radius, 3.0f);
  // Moved vertices move the sphere on the next call.
  chunk.positions = {10, 10, 10};
  // A single vertex is its own centre, so a radius of 0 is a valid result and does not mean empty.
  EXPECT_EQ(chunk.update_bounds(), 0.0f);
  EXPECT_EQ(chunk.centre_x, 10.0f);
}

// Through the reader, with files the test writer makes.
class BakedMapFile : public ::testing::Test {
 protected:
  // Has to run before read, which asks for the map as "Grove" while the file is named in lower
  // case. A second call replaces the first map.
  void put(const qm::test::M3dFile& file) { qm::test::write_m3d(dir_.path() / "mapdata" / "grove.m3d", file); }
  bool read(scene_t& scene, std::string& error) { return map3d::read_map_file(scene, "Grove", error, false); }

  // The three vertices are 0, 2 and 4 metres high, so heights that are missing or out of order can
  // be told apart. Each matrix in where is one instance.
  static qm::test::M3dMeshGroup triangle_group(std::vector<Matrix> where) {
    qm::test::M3dMeshGroup g;
    g.positions = {0, 0, 0, 1, 2, 0, 0, 4, 1};
    g.normals = {0, 1, 0, 0, 1, 0, 0, 1, 0};
    g.texcoords = {0, 0, 1, 0, 0, 1};
    g.indices = {0, 1, 2};
    g.matrices = std::move(where);
    return g;
  }

  qm::test::FreshStatics statics_;
  qm::test::TempDir dir_;
  // Members are built in the order of their declaration and destroyed in reverse. This one needs
  // the path of dir_, so it must stay below it, and it is gone before the directory is.
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(BakedMapFile, InstancesAndGroupsAreBuiltAsTheFileIsRead) {
  qm::test::M3dFile f;
  f.scale = kScale;
  qm::test::M3dMesh mesh;
  mesh.positions = {-1, 0, -1, 1, 2, 1, 0, 0, 0};
  mesh.normals = {0, 127, 0, 0, 127, 0, 0, 127, 0};
  mesh.texcoords = {0, 0, 1, 0, 0, 1};
  mesh.indices = {0, 1, 2};
  f.meshes = {mesh};
  f.models = {{"tree", 2, 2, 2, {{0, -1}}}};
  f.instances = {{0, 0, 10, 0, 20, 90, 1, 1, 1}};
  qm::test::M3dMeshGroup tinted = triangle_group({translation(1, 0, 1), translation(30, 0, 1)});
  tinted.instance_colours = {0.5f, 0.5f, 0.5f, 1, 0, 0};
  // Bit 2 is not set here, yet the chunks come back with use_vertex_colour: the instance colours
  // are enough to turn it on.
  tinted.flags = 8;
  f.mesh_groups = {tinted};
  put(f);
  scene_t scene;
  std::string error;
  ASSERT_TRUE(read(scene, error)) << error;
  ASSERT_EQ(scene.instances.size(), 1u);
  const instance_t& tree = scene.instances[0];
  EXPECT_EQ(tree.x, 10 * kK);
  EXPECT_EQ(tree.y, 20 * kK);
  // A yaw of 90 degrees turns model x to negative y, so element 1 is -32. The mesh reaches 1 metre
  // to each side in x and z, and the quarter turn leaves that footprint unchanged: x starts at 9
  // metres.
  EXPECT_NEAR(tree.matrix[1], -kK, kNear);
  EXPECT_NEAR(tree.bounds_min[0], 9 * kK, 1e-3f);
  EXPECT_NEAR(tree.bounds_max[2], 2 * kK, 1e-3f);
  // 30 metres are 960 pixels: a second square.
  ASSERT_EQ(scene.baked_chunks.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const baked_chunk& c = scene.baked_chunks[i];
    EXPECT_TRUE(c.use_vertex_colour);
    EXPECT_TRUE(c.receives_light);
    ASSERT_EQ(c.colours.size(), 9u);
    // Chunks come in the order of their squares, so the instance at 32 pixels with colour 0.5 is
    // first and the red one at 960 pixels second.
    EXPECT_EQ(c.colours[0], i == 0 ? 0.5f : 1.0f);
    EXPECT_EQ(c.colours[1], i == 0 ? 0.5f : 0.0f);
    EXPECT_TRUE(std::isfinite(c.radius));
    EXPECT_TRUE(c.file_heights.empty());
  }
}

TEST_F(BakedMapFile, DetailKitKeepsTheHeightsOfItsGroupsChunksOnly) {
  qm::test::M3dFile f;
  f.scale = kScale;
  // Group 0 makes two chunks, group 1 two more, group 2 one.
  f.mesh_groups = {triangle_group({translation(1, 0, 1), translation(30, 0, 1)}),
                   triangle_group({translation(1, 1, 1), translation(1, 1, 30)}),
                   triangle_group({translation(1, 2, 1)})};
  // The kit names groups by their index in the file, not chunks. Group 1 stands for chunks 2 and 3
  // here, because group 0 already made two.
  f.chunks = {qm::test::M3dDetailKit{{1}}};
  put(f);
  scene_t scene;
  std::string error;
  ASSERT_TRUE(read(scene, error)) << error;
  ASSERT_EQ(scene.baked_chunks.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const baked_chunk& c = scene.baked_chunks[i];
    // Squares are ordered within a group and the groups follow one another, so the chunks of group
    // 1 come after both chunks of group 0, although its first square is the same as theirs.
    if (i == 2 || i == 3) {
      // Lifted one metre: heights 1, 3 and 5 metres.
      EXPECT_EQ(c.file_heights, (std::vector<float>{1 * kK, 3 * kK, 5 * kK})) << "chunk " << i;
    } else {
      EXPECT_TRUE(c.file_heights.empty()) << "chunk " << i;
    }
  }
}

// The fuzzer's kept seed of a floor atlas and a baked group reads whole, so
// its mutations start from a map that reaches the baking.
TEST_F(BakedMapFile, KeptFuzzSeedOfABakedGroupLoads) {
  const std::filesystem::path seed =
      std::filesystem::path(QM_SOURCE_DIR) / "fuzz" / "corpus" / "m3d_reader" / "v4_baked_group_and_floor_atlas";
  // The fuzzer's first byte only picks image decoding; the map follows.
  std::ifstream in(seed, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as the declaration
  // of a function.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened gives an empty string, so a missing seed stops here with its path
  // instead of failing later as a broken map.
  ASSERT_GT(bytes.size(), 1u) << seed;
  std::filesystem::create_directories(dir_.path() / "mapdata");
  // The stream is a temporary, destroyed at the end of the statement. That writes out and closes
  // the file before read opens it.
  std::ofstream(dir_.path() / "mapdata" / "grove.m3d", std::ios::binary) << bytes.substr(1);
  scene_t scene;
  std::string error;
  ASSERT_TRUE(read(scene, error)) << error;
  EXPECT_EQ(scene.atlas_layers, 4);
  EXPECT_EQ(scene.instances.size(), 2u);
  // Four instances, each in a square of its own (one just below y = 0).
  ASSERT_EQ(scene.baked_chunks.size(), 4u);
  EXPECT_EQ(scene.baked_chunks[0].positions.size(), 3u * 4);
  // One height is kept for each vertex, and a vertex takes three floats in positions.
  for (const baked_chunk& c : scene.baked_chunks) EXPECT_EQ(c.file_heights.size(), c.positions.size() / 3);
}

// A group's mesh is repeated for each of its instances, so a file of a few
// hundred kilobytes can ask for gigabytes: the read refuses it before
// anything is baked.
TEST_F(BakedMapFile, GroupsPastTheBakedBudgetFailTheMap) {
  // Makes a group of zeros without indices, all instances at the origin. Its size in the file
  // grows with vertices plus instances, its baked size with vertices times instances.
  auto group_of = [](std::uint32_t vertices, std::uint32_t instances) {
    qm::test::M3dMeshGroup g;
    g.positions.assign(3 * std::size_t{vertices}, 0.0f);
    g.normals.assign(3 * std::size_t{vertices}, 0.0f);
    g.texcoords.assign(2 * std::size_t{vertices}, 0.0f);
    g.matrices.assign(instances, translation(0, 0, 0));
    return g;
  };
  // The second case checks that the groups are added up. Either group alone needs 572 MB and would
  // fit into 1024 MB, both together need about 1.14 GB.
  struct Case {
    const char* name;
    std::vector<qm::test::M3dMeshGroup> groups;
  };
  // 5000 x 5000 vertices of 44 bytes are 1.1 GB; 5000 x 2600 is 572 MB,
  // twice over the budget.
  const Case cases[] = {
      {"one group", {group_of(5000, 5000)}},
      {"two groups together", {group_of(5000, 2600), group_of(5000, 2600)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qm::test::M3dFile f;
    f.mesh_groups = c.groups;
    put(f);
    // Holds the test to its premise: the map is refused for what it would grow to, while the file
    // itself stays under 2 MiB.
    ASSERT_LT(std::filesystem::file_size(dir_.path() / "mapdata" / "grove.m3d"), 2u << 20);
    // Created anew for each case and before the read, so the counts of 1 below belong to this map
    // alone.
    qm::test::LogCapture log;
    scene_t scene;
    std::string error;
    EXPECT_FALSE(read(scene, error));
    EXPECT_EQ(error, map3d::kCorrupt);
    EXPECT_TRUE(scene.baked_chunks.empty());
    EXPECT_EQ(log.count(std::string("[map3d] grove") + map3d::kBakedBudgetLog), 1u);
    // The line before uses the constant and would follow any change to it. This one spells the
    // message out, so a change to the wording or the stated limit shows up.
    EXPECT_EQ(log.count("[map3d] grove: baked meshes need more than 1024 MB; map not loaded"), 1u);
  }
  // Under the budget the same kind of group bakes.
  qm::test::M3dFile f;
  // 50 x 2600 vertices of 44 bytes are about 5.7 MB. With all origins in one square they make a
  // single chunk of 130000 vertices, which means a chunk may hold more vertices than a 16-bit
  // index can name.
  f.mesh_groups = {group_of(50, 2600)};
  put(f);
  scene_t scene;
  std::string error;
  ASSERT_TRUE(read(scene, error)) << error;
  ASSERT_EQ(scene.baked_chunks.size(), 1u);
  EXPECT_EQ(scene.baked_chunks[0].positions.size(), 3u * 50 * 2600);
}

}  // namespace
