// The scene pass on scenes built here, seen from above at 30 degrees: roof
// variants, the player's occluders at half opacity, the cut pass, the
// highlight, the depth pass's lowered relief and splat mesh, and the
// relief's merged multi-draw, read back from colour, depth and the entry
// point seam.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/uniform_groups.h"
#include "client/map3d/map3d.h"
#include "client/map3d/render/highlight.h"
#include "client/map3d/render/player_visibility.h"
#include "client/map3d/render/view_begin.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "tests/client/map3d/gl/gl_seam.h"
#include "tests/support/fresh_statics.h"

namespace {

using map3d::scene_t;

constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr float kScale = 0.2f;  // metres per map pixel: 0.6 m is 3 px, 9 m is 45 px
constexpr float kCentreX = 100.0f;
constexpr float kCentreY = 100.0f;
constexpr float kDropPx = 0.6f / kScale;
constexpr float kCutReachPx = 9.0f / kScale;

// Plain ints rather than bytes, so that sums and scaled values in the checks do not wrap at 255.
struct rgba {
  int r, g, b, a;
};

using map3d_test::logged_multi_draw;
using map3d_test::multi_draws;

// A flat quad at height z appended to a vertex and an index array; the
// byte its indices start at.
template <class Vertex>
std::uint64_t append_quad(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, float x0, float y0,
                          float x1, float y1, float z) {
  // Indices count from the start of the shared array, so each quad adds the number of vertices
  // already there. The second quad's corners are 4 to 7 and its indices start at byte 6 * 4 = 24.
  // Quads appended one after another are therefore contiguous in the index array, which the run
  // merging tests depend on.
  const auto first = static_cast<std::uint32_t>(vertices.size());
  for (const auto& p : {std::array<float, 2>{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
    Vertex v;
    v.x = p[0];
    v.y = p[1];
    v.z = z;
    v.nz = 1;
    vertices.push_back(v);
  }
  const std::uint64_t first_byte = indices.size() * sizeof(std::uint32_t);
  for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + i);
  return first_byte;
}

// A quad as one mesh of the shared model arrays; its index.
std::uint32_t add_quad_mesh(scene_t& scene, float x0, float y0, float x1, float y1, float z) {
  map3d::model_mesh_t mesh;
  mesh.first_index_byte = append_quad(scene.model_vertices, scene.model_indices, x0, y0, x1, y1, z);
  mesh.index_count = 6;
  // append_quad() wrote a normal of 1, which is full length for the relief's vertices but almost
  // nothing here, so the four vertices just added are corrected.
  for (std::size_t i = scene.model_vertices.size() - 4; i < scene.model_vertices.size(); ++i) {
    scene.model_vertices[i].nz = 127;  // signed bytes: 127 is straight up
  }
  scene.model_meshes.push_back(mesh);
  return static_cast<std::uint32_t>(scene.model_meshes.size() - 1);
}

// roof_variants runs parallel to models, one entry each, so both grow together. -1 means the model
// has no variant; a test that wants one overwrites the entry with another model's index.
std::uint32_t add_model(scene_t& scene, const std::vector<std::uint32_t>& meshes) {
  map3d::model_t model;
  for (const std::uint32_t m : meshes) model.parts.push_back({m, -1});
  scene.models.push_back(model);
  scene.roof_variants.push_back(-1);
  return static_cast<std::uint32_t>(scene.models.size() - 1);
}

// The position is given twice, in the matrix (elements 12 and 13, column by column) and in x and
// y, and the two have to agree. Element 14 is the height, which the splat mesh test changes. Mesh
// coordinates are relative to this position.
void add_instance(scene_t& scene, std::uint32_t model, float x, float y, float radius) {
  map3d::instance_t inst;
  inst.model = model;
  inst.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1};
  inst.x = x;
  inst.y = y;
  inst.radius = radius;
  scene.instances.push_back(inst);
}

// A relief chunk: a quad at height z appended to the ground mesh.
void add_relief_chunk(scene_t& scene, float x0, float y0, float x1, float y1, float z) {
  map3d::ground_mesh_t& mesh = scene.ground.ground_mesh;
  map3d::ground_chunk chunk;
  chunk.first_index_byte = append_quad(mesh.vertices, mesh.indices, x0, y0, x1, y1, z);
  chunk.index_count = 6;
  chunk.centre_x = 0.5f * (x0 + x1);
  chunk.centre_y = 0.5f * (y0 + y1);
  chunk.centre_z = z;
  // Three quarters of the longer side always reaches past the corners: a square's half diagonal is
  // about 0.71 of its side. A 40 by 20 quad gets 30, where its corners lie about 22 from the
  // centre.
  chunk.radius = 0.75f * std::max(x1 - x0, y1 - y0);
  chunk.top = z;
  scene.ground.ground_chunks.push_back(chunk);
}

class Map3dScenePassGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.create(kWidth, kHeight, sf::ContextSettings(24, 0, 0, 1, 1)));
    ASSERT_TRUE(target_.setActive(true));
    ASSERT_TRUE(map3d::build_shaders());
    scene_t& scene = map3d::state();
    scene.name = "pass";
    scene.scale = kScale;
    scene.grid_width = 8;
    scene.grid_height = 8;
    scene.ambient.fog_start = 1.0e9f;
    scene.ambient.fog_end = 2.0e9f;
    look(30.0f);
    // The log of multi-draw calls is shared by all tests, so it starts empty here; tests clear it
    // again before each frame they want to count.
    multi_draws().clear();
  }
  void TearDown() override {
    sf::Shader::bind(nullptr);
    // Puts the ordinary driver lookup back, so that a function replaced or taken away by one test
    // is not missing in the next.
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
    map3d::state().release();
  }

  // The pitch is measured from straight above: at 0 the eye is right over the centre, at 30 it
  // leans toward +y. The point (100, 100) stays in the middle of the view.
  static void look(float pitch) {
    map3d::setup_camera(kCentreX - 0.5f * kWidth, kCentreY - 0.5f * kHeight, 0.5f * kWidth, 0.5f * kHeight, 0.0f,
                        static_cast<float>(kWidth), static_cast<float>(kHeight), kScale, pitch, 1.0f, 0.0f);
  }
  // A null entry plays a driver without that function. The replacement stays in force until the
  // next call or TearDown, so the order of cases within a test matters.
  static void use_driver(std::map<std::string, void*> stand_ins) {
    map3d::set_gl_lookup_for_tests(map3d_test::driver_with(std::move(stand_ins)));
  }

  void draw(bool depth_only) {
    ASSERT_TRUE(map3d::begin_3d_view(target_, kWidth, kHeight));
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    // glClear leaves the depth buffer alone while depth writes are off, and an earlier pass may
    // have left them so. Without this line a frame could keep the depths of the one before it.
    glDepthMask(GL_TRUE);
    // Pixels that nothing draws on read back as alpha 0 and depth 1, the values the tests take to
    // mean "not drawn".
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // draw_scene() adds to the count, so it is zeroed here and each check sees a single frame.
    map3d::state().triangle_count = 0;
    map3d::state().draw_scene(kWidth, kHeight, 1.0f, depth_only);
    glFinish();
    colour_.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    depth_.assign(static_cast<std::size_t>(kWidth) * kHeight, 0.0f);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, colour_.data());
    glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depth_.data());
  }

  // The pixel showing the map point (x, y, z), as an index into the read-back.
  static std::size_t pixel_of(float x, float y, float z) {
    float sx = 0.0f;
    float sy = 0.0f;
    float depth = 0.0f;
    EXPECT_TRUE(map3d::project_point(x, y, z, sx, sy, depth));
    const int px = static_cast<int>(std::floor(sx));
    const int py = kHeight - 1 - static_cast<int>(std::floor(sy));
    EXPECT_TRUE(px >= 0 && px < kWidth && py >= 0 && py < kHeight) << x << ", " << y << " lies off the view";
    // The failure is already recorded; index 0 only keeps the callers' reads inside the buffers.
    if (!(px >= 0 && px < kWidth && py >= 0 && py < kHeight)) return 0;
    return static_cast<std::size_t>(py) * kWidth + static_cast<std::size_t>(px);
  }
  rgba colour_at(float x, float y, float z) const {
    const std::size_t i = pixel_of(x, y, z) * 4;
    return {colour_[i], colour_[i + 1], colour_[i + 2], colour_[i + 3]};
  }
  float depth_at(float x, float y, float z) const { return depth_[pixel_of(x, y, z)]; }

  // Turns the cut-away on as the frame would: a map with a height grid
  // whose player has been hidden for a while.
  static bool cut_on() {
    scene_t& scene = map3d::state();
    scene.height_grid.width = 1;
    scene.height_grid.height = 1;
    scene.height_grid.samples = {0};
    map3d::hidden_player_t& h = map3d::hidden_player();
    h.map_name = scene.name;
    h.hidden = true;
    h.fade = 1.0f;
    h.last_time = 1.0f;
    sf::Shader* objects = map3d::shaders().get(map3d::kObjects);
    return objects != nullptr && map3d::set_cut_uniforms(*objects, scene);
  }

  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
  std::vector<std::uint8_t> colour_;
  std::vector<float> depth_;
};

constexpr float kQuadZ = 4.0f;

TEST_F(Map3dScenePassGl, HiddenRoofsDrawTheVariantInColourDepthAndOccluderPasses) {
  scene_t& scene = map3d::state();
  // The two quads lie on opposite sides of the instance, around x - 20 and x + 20, so the side
  // that is painted tells which model was drawn.
  const std::uint32_t left = add_quad_mesh(scene, -30, -10, -10, 10, kQuadZ);
  const std::uint32_t right = add_quad_mesh(scene, 10, -10, 30, 10, kQuadZ);
  const std::uint32_t house = add_model(scene, {left});
  const std::uint32_t roofless = add_model(scene, {right});
  scene.roof_variants[house] = static_cast<std::int32_t>(roofless);
  add_instance(scene, house, kCentreX, kCentreY, 40.0f);
  struct roof_case {
    bool hidden;
    bool occluder;
  };
  const roof_case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const roof_case& c : cases) {
    scene.roofs_hidden = c.hidden;
    scene.player_occluded = c.occluder;
    scene.occluder_flags = {static_cast<std::uint8_t>(c.occluder ? 1 : 0)};
    const float shown_x = kCentreX + (c.hidden ? 20.0f : -20.0f);
    const float other_x = kCentreX + (c.hidden ? -20.0f : 20.0f);
    draw(false);
    // The limit of 100 leaves room for an occluder at half opacity, whose alpha is only about 128.
    EXPECT_GT(colour_at(shown_x, kCentreY, kQuadZ).a, 100) << c.hidden << c.occluder;
    EXPECT_EQ(colour_at(other_x, kCentreY, kQuadZ).a, 0) << c.hidden << c.occluder;
    EXPECT_EQ(scene.triangle_count, c.occluder ? 4 : 2) << "an occluder draws its depth, then its colour";
    if (c.occluder) continue;  // left out of the depth pass: the next test
    draw(true);
    EXPECT_LT(depth_at(shown_x, kCentreY, kQuadZ), 1.0f) << c.hidden;
    EXPECT_EQ(depth_at(other_x, kCentreY, kQuadZ), 1.0f) << c.hidden;
    EXPECT_EQ(scene.triangle_count, 0) << "the depth pass counts no triangles";
  }
}

TEST_F(Map3dScenePassGl, AFlaggedOccluderIsLeftOutOfTheDepthPassAndBlendedAtHalf) {
  scene_t& scene = map3d::state();
  const std::uint32_t quad = add_quad_mesh(scene, -10, -10, 10, 10, kQuadZ);
  const std::uint32_t house = add_model(scene, {quad});
  add_instance(scene, house, kCentreX, kCentreY, 20.0f);
  scene.occluder_flags = {1};

  // The flag is already set, but it has no effect while player_occluded is false, which gives the
  // full colour to compare with.
  scene.player_occluded = false;
  draw(false);
  const rgba plain = colour_at(kCentreX, kCentreY, kQuadZ);
  ASSERT_GT(plain.r, 20);
  ASSERT_EQ(plain.a, 255);

  struct occluder_case {
    const char* what;
    bool blend_colour;  // the driver has glBlendColor
    bool halved;
  };
  // The case without glBlendColor comes last because the driver stays replaced after it. There the
  // house keeps its full colour and also stays in the depth pass, so it is either blended and left
  // out or treated as an ordinary instance.
  const occluder_case cases[] = {{"blended", true, true}, {"no blend colour: drawn as it is", false, false}};
  for (const occluder_case& c : cases) {
    if (!c.blend_colour) use_driver({{"glBlendColor", nullptr}});
    scene.player_occluded = true;
    draw(false);
    const rgba seen = colour_at(kCentreX, kCentreY, kQuadZ);
    const double share = c.halved ? 0.5 : 1.0;
    EXPECT_NEAR(seen.r, plain.r * share, 2.0) << c.what;
    EXPECT_NEAR(seen.g, plain.g * share, 2.0) << c.what;
    EXPECT_NEAR(seen.a, 255 * share, 2.0) << c.what;
    EXPECT_LT(depth_at(kCentreX, kCentreY, kQuadZ), 1.0f) << c.what << ": its depth is written in colour";
    draw(true);
    const float depth = depth_at(kCentreX, kCentreY, kQuadZ);
    if (c.halved) {
      EXPECT_EQ(depth, 1.0f) << c.what;
    } else {
      EXPECT_LT(depth, 1.0f) << c.what;
    }
  }
}

TEST_F(Map3dScenePassGl, AHighlightTintsTheNormalPassOnly) {
  scene_t& scene = map3d::state();
  const std::uint32_t quad = add_quad_mesh(scene, -10, -10, 10, 10, kQuadZ);
  const std::uint32_t crate = add_model(scene, {quad});
  scene.models[crate].name = "crate";
  // Registers the model under its name, since the highlight is asked for by name and not by index.
  scene.model_index["crate"] = static_cast<std::int32_t>(crate);
  add_instance(scene, crate, kCentreX - 30.0f, kCentreY, 20.0f);
  add_instance(scene, crate, kCentreX + 30.0f, kCentreY, 20.0f);
  scene.occluder_flags = {0, 0};
  struct tint_case {
    const char* what;
    const char* map;
    bool occluder;
    bool tinted;
  };
  const tint_case cases[] = {
      {"highlighted", "pass", false, true},
      {"another map's highlight", "elsewhere", false, false},
      {"drawn as an occluder", "pass", true, false},
  };
  for (const tint_case& c : cases) {
    // The highlight belongs to the map current when it is set.
    const std::string own = scene.name;
    // The scene takes the other map's name only while the highlight is set and gets its own back
    // before drawing, so in the second case the names differ at draw time.
    scene.name = c.map;
    ASSERT_EQ(map3d::set_highlight("crate", kCentreX - 30.0f, kCentreY, 10.0f, 1.0f, 0.25f, 0.25f), 0);
    scene.name = own;
    scene.occluder_flags[0] = c.occluder ? 1 : 0;
    scene.player_occluded = c.occluder;
    draw(false);
    const rgba lit = colour_at(kCentreX - 30.0f, kCentreY, kQuadZ);
    const rgba other = colour_at(kCentreX + 30.0f, kCentreY, kQuadZ);
    // The second crate uses the same model 60 px away, so this shows that the tint follows the
    // place and not just the model.
    EXPECT_NEAR(other.r, other.g, 3) << c.what << ": the other instance stays grey";
    if (c.tinted) {
      EXPECT_GT(lit.r, lit.g + 40) << c.what;
    } else {
      EXPECT_NEAR(lit.r, lit.g, 3) << c.what;
    }
  }
}

TEST_F(Map3dScenePassGl, TheDepthPassSinksTheSplatMeshOnlyWithoutAHeightGrid) {
  scene_t& scene = map3d::state();
  constexpr float kGroundZ = 6.0f;
  const std::uint32_t ground = add_quad_mesh(scene, -20, -20, 20, 20, kGroundZ);
  add_instance(scene, add_model(scene, {ground}), kCentreX, kCentreY, 30.0f);
  // The same spot's depth with the mesh where it stands and 0.6 m lower,
  // from the colour pass, which never sinks it.
  draw(false);
  const float level = depth_at(kCentreX, kCentreY, kGroundZ);
  // Lowers the instance by 3 px through its matrix to learn what depth a sunken mesh leaves. The
  // quad is 40 px wide, so the same pixel still falls on it.
  scene.instances[0].matrix[14] = -kDropPx;
  draw(false);
  const float sunk = depth_at(kCentreX, kCentreY, kGroundZ);
  scene.instances[0].matrix[14] = 0.0f;
  // The gap has to be well above the 1e-6 tolerance used below, or the level and the sunken mesh
  // could not be told apart.
  ASSERT_GT(sunk - level, 1e-5f) << "the drop must show in the depth buffer";

  scene.splat_mesh = static_cast<std::int32_t>(ground);
  for (const bool grid : {false, true}) {
    // Samples and size change together: one sample for a 1 by 1 grid, none for an empty one.
    scene.height_grid.samples.assign(grid ? 1 : 0, 0);
    scene.height_grid.width = scene.height_grid.height = grid ? 1 : 0;
    draw(true);
    EXPECT_NEAR(depth_at(kCentreX, kCentreY, kGroundZ), grid ? level : sunk, 1e-6f) << "grid " << grid;
    draw(false);
    EXPECT_NEAR(depth_at(kCentreX, kCentreY, kGroundZ), level, 1e-6f) << "colour, grid " << grid;
  }
}

TEST_F(Map3dScenePassGl, TheDepthPassLowersTheReliefAndSkipsChunksWhollyBelowTheClip) {
  use_driver({{"glMultiDrawElements", reinterpret_cast<void*>(&logged_multi_draw)}});
  scene_t& scene = map3d::state();
  constexpr float kHighZ = 5.0f;
  // The depth the high chunk should leave: a model quad where it stands
  // once lowered by 3 px.
  add_instance(scene, add_model(scene, {add_quad_mesh(scene, 60, 80, 90, 120, kHighZ - kDropPx)}), 0, 0, 1.0e4f);
  draw(true);
  const float lowered = depth_at(75, 100, kHighZ);
  // The reference quad has to go before the relief is drawn, or its own depth would satisfy the
  // check in place of the chunk's.
  scene.instances.clear();

  // Lowered by 3 px one stands at 2; the other would stand at -1.
  add_relief_chunk(scene, 60, 80, 90, 120, kHighZ);
  add_relief_chunk(scene, 110, 80, 140, 120, 2.0f);
  draw(true);
  EXPECT_NEAR(depth_at(75, 100, kHighZ), lowered, 1e-6f);
  EXPECT_EQ(depth_at(125, 100, 2.0f), 1.0f) << "skipped";
  // The reference frame had no relief chunks and logged no call, so the single entry belongs to
  // the second frame.
  ASSERT_EQ(multi_draws().size(), 1u);
  EXPECT_EQ(multi_draws()[0], (std::vector<GLsizei>{6})) << "only the high chunk";

  multi_draws().clear();
  draw(false);
  ASSERT_EQ(multi_draws().size(), 1u);
  // Colour draws the chunks unlowered, so neither is skipped. Their 6 + 6 indices follow one
  // another in the array and become one run of 12, which is 4 triangles.
  EXPECT_EQ(multi_draws()[0], (std::vector<GLsizei>{12})) << "both, in colour, as one run";
  EXPECT_EQ(scene.triangle_count, 4);
}

TEST_F(Map3dScenePassGl, AdjacentReliefChunksMergeIntoOneMultiDrawRunNearestFirst) {
  use_driver({{"glMultiDrawElements", reinterpret_cast<void*>(&logged_multi_draw)}});
  // The eye stands toward +y, so the chunk of greatest y is the nearest.
  struct order_case {
    const char* what;
    bool nearest_first_in_array;
    bool cover_second;
    std::vector<GLsizei> runs;
  };
  // Chunk i starts at byte 24 * i, and a run grows only when the next chunk drawn starts where the
  // last one ended. Nearest first, the first array is drawn 0, 1, 2, 3 as one run of 24. The
  // second is drawn 3, 2, 1, 0, so no chunk continues another. With chunk 1 covered, chunk 0
  // stands alone and 2 and 3 join into 12.
  const order_case cases[] = {
      {"array from near to far", true, false, {24}},
      {"array from far to near", false, false, {6, 6, 6, 6}},
      {"a covered chunk splits the run", true, true, {6, 12}},
  };
  for (const order_case& c : cases) {
    scene_t& scene = map3d::state();
    // Each case needs its own relief, so the old chunks and mesh are dropped first; the name and
    // scale are then set again for the scene to be drawn.
    scene.release();
    scene.name = "pass";
    scene.scale = kScale;
    for (int i = 0; i < 4; ++i) {
      const float y0 = c.nearest_first_in_array ? 130.0f - 20.0f * i : 70.0f + 20.0f * i;
      add_relief_chunk(scene, 80, y0, 120, y0 + 20.0f, 0.0f);
    }
    scene.ground.ground_chunks[1].covered = c.cover_second;
    // The covered flags count only while this is true; the next test clears it and sees the
    // covered chunk drawn again.
    scene.ground.ground_cover_valid = true;
    multi_draws().clear();
    draw(false);
    ASSERT_EQ(multi_draws().size(), 1u) << c.what;
    EXPECT_EQ(multi_draws()[0], c.runs) << c.what;
  }
}

// A still camera draws the runs it found before; a turn of the camera, or
// the cover switched off, finds them again.
TEST_F(Map3dScenePassGl, TheReliefRunsFollowTheCameraAndTheCover) {
  use_driver({{"glMultiDrawElements", reinterpret_cast<void*>(&logged_multi_draw)}});
  scene_t& scene = map3d::state();
  scene.release();
  scene.name = "pass";
  scene.scale = kScale;
  for (int i = 0; i < 4; ++i) add_relief_chunk(scene, 80, 130.0f - 20.0f * i, 120, 150.0f - 20.0f * i, 0.0f);
  scene.ground.ground_chunks[1].covered = true;
  scene.ground.ground_cover_valid = true;
  multi_draws().clear();
  draw(false);
  draw(false);
  ASSERT_EQ(multi_draws().size(), 2u);
  EXPECT_EQ(multi_draws()[0], (std::vector<GLsizei>{6, 12}));
  EXPECT_EQ(multi_draws()[1], multi_draws()[0]) << "the same view, the same runs";
  // draw() zeroes the count before every frame, so a frame that reuses its runs still has to add
  // their (6 + 12) / 3 = 6 triangles.
  EXPECT_EQ(scene.triangle_count, 6) << "counted again on a still frame";

  // Chunk 1 is still marked covered and the camera has not moved, so the validity flag alone has
  // to bring about the new runs.
  scene.ground.ground_cover_valid = false;
  multi_draws().clear();
  draw(false);
  ASSERT_EQ(multi_draws().size(), 1u);
  EXPECT_EQ(multi_draws()[0], (std::vector<GLsizei>{24})) << "the cover no longer holds";

  // Looking at a place far from the chunks, the camera finds none to draw.
  map3d::setup_camera(kCentreX + 5000.0f - 0.5f * kWidth, kCentreY - 0.5f * kHeight, 0.5f * kWidth, 0.5f * kHeight,
                      0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight), kScale, 48.0f, 1.0f, 0.0f);
  multi_draws().clear();
  draw(false);
  // With nothing in view there is no multi-draw call at all, not one with an empty list.
  EXPECT_TRUE(multi_draws().empty()) << "a new view, new runs";
}

// The cut pass redraws what stands near the line from the player to the
// eye; it runs while the player has been hidden behind the scene.
TEST_F(Map3dScenePassGl, TheCutPassRedrawsOnlyInstancesNearTheSegmentWithTheirOwnModels) {
  if (!cut_on()) GTEST_SKIP() << "the cut-away does not follow the hidden player on this build";
  scene_t& scene = map3d::state();
  const std::uint32_t a = add_quad_mesh(scene, -4, -4, 4, 4, kQuadZ);
  const std::uint32_t b = add_quad_mesh(scene, -2, -2, 2, 2, kQuadZ + 2.0f);
  const std::uint32_t single = add_model(scene, {a});
  const std::uint32_t house = add_model(scene, {a, b});
  scene.roof_variants[house] = static_cast<std::int32_t>(single);
  scene.roofs_hidden = true;
  constexpr float kRadius = 5.0f;
  struct cut_case {
    const char* what;
    float pitch;
    float dx;  // beside the centre, across the centre-to-eye line
    float dy;
    bool redrawn;
  };
  // The reach is measured from an instance's edge, so with radius 5 and 45 px of reach the limit
  // is 50: 48 is redrawn, 53 is not. The third case lies past the player's end of the segment,
  // where an endless line would still count it as near. At pitch 0 the segment shrinks to a point
  // seen from above, and the distance still has to work.
  const cut_case cases[] = {
      {"just inside the reach", 30.0f, kRadius + kCutReachPx - 2.0f, 0.0f, true},
      {"just outside the reach", 30.0f, kRadius + kCutReachPx + 3.0f, 0.0f, false},
      {"behind the centre, away from the eye", 30.0f, 0.0f, -(kRadius + kCutReachPx + 3.0f), false},
      {"the eye right above the centre", 0.0f, kRadius + kCutReachPx - 2.0f, 0.0f, true},
      {"the eye right above the centre, too far", 0.0f, kRadius + kCutReachPx + 3.0f, 0.0f, false},
  };
  for (const cut_case& c : cases) {
    look(c.pitch);
    scene.instances.clear();
    add_instance(scene, house, kCentreX + c.dx, kCentreY + c.dy, kRadius);
    draw(false);
    // The normal pass draws the variant (2 triangles); the cut pass the
    // house itself (4).
    EXPECT_EQ(scene.triangle_count, c.redrawn ? 6 : 2) << c.what;
  }
}

TEST_F(Map3dScenePassGl, TheCutPassBlendsAlphaApartOnlyWhenTheDriverCan) {
  if (!cut_on()) GTEST_SKIP() << "the cut-away does not follow the hidden player on this build";
  scene_t& scene = map3d::state();
  add_instance(scene, add_model(scene, {add_quad_mesh(scene, -4, -4, 4, 4, kQuadZ)}), kCentreX, kCentreY, 5.0f);
  struct blend_case {
    bool separate;
    GLint source_alpha;
  };
  for (const blend_case& c : {blend_case{true, GL_ONE}, blend_case{false, GL_SRC_ALPHA}}) {
    // With glBlendFuncSeparate the alpha factor can be set apart from the colour's. Without it one
    // source factor serves both, so alpha gets GL_SRC_ALPHA too.
    use_driver(c.separate ? std::map<std::string, void*>{} : std::map<std::string, void*>{{"glBlendFuncSeparate",
                                                                                            nullptr}});
    ASSERT_TRUE(cut_on());
    draw(false);
    // Two triangles from the normal pass and two from the cut pass. This has to hold for the blend
    // state read next to be the one the cut pass set.
    EXPECT_EQ(scene.triangle_count, 4) << "drawn and redrawn";
    GLint source_alpha = 0;
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &source_alpha);
    EXPECT_EQ(source_alpha, c.source_alpha) << c.separate;
  }
}

}  // namespace
