// The sun's shadow map on scenes built here: the light matrices as the
// camera turns, the light box over a map, the target's size per shadow
// setting and its fallbacks, a target without depth, the depth texture's
// in-place update (seen at the entry point seam), the generation, and what
// casts a shadow while roofs are hidden, read back from the packed map.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/map3d.h"
#include "client/map3d/view/driver_entries.h"
#include "client/map3d/render/shadow_map.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"
#include "tests/client/map3d/gl/gl_seam.h"
#include "tests/client/map3d/render/floor_colours.h"
#include "tests/support/fresh_statics.h"

namespace {

using map3d::scene_t;

constexpr float kPi = 3.14159265358979f;

using mat4 = std::array<float, 16>;

// A point through a column-major matrix, divided by w.
std::array<float, 3> transform(const float* m, float x, float y, float z) {
  // Element r of column c sits at m[c * 4 + r], so the w row is elements 3, 7, 11 and 15. Reading
  // the array by rows instead would transpose the matrix and put the translation into w.
  const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
  return {(m[0] * x + m[4] * y + m[8] * z + m[12]) / w, (m[1] * x + m[5] * y + m[9] * z + m[13]) / w,
          (m[2] * x + m[6] * y + m[10] * z + m[14]) / w};
}

// The light's depth row points away from the sun: its direction, unit.
std::array<float, 3> toward_sun(const scene_t& scene) {
  // sun_matrices holds two matrices back to back; data() is the light matrix and data() + 16 the
  // texture matrix. Elements 2, 6 and 10 are the first one's depth row without its translation.
  const float* light = scene.sun_matrices.data();
  std::array<float, 3> l{-light[2], -light[6], -light[10]};
  // The row also carries the scale that squeezes the light box's depth into clip range, so it has
  // to be normalised before asin can read an angle from it.
  const float n = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
  for (float& v : l) v /= n;
  return l;
}

float degrees(float radians) { return radians * 180.0f / kPi; }

// Only matrix arithmetic is tested here, so no render target or context is opened.
class Map3dSunMatrices : public ::testing::Test {
 protected:
  qm::test::FreshStatics fresh_;
};

// The sun is fixed to the view, not to the map: the azimuth moves by exactly the camera's yaw
// while the height above the horizon stays put.
TEST_F(Map3dSunMatrices, TheSunTurnsWithTheCameraAt44DegreesUp) {
  scene_t scene;
  scene.scale = 0.0212f;
  scene.grid_width = 20;
  scene.grid_height = 20;
  map3d::set_camera_yaw(0.0f);
  scene.update_sun_matrices();
  const std::array<float, 3> first = toward_sun(scene);
  // atan2 takes x first, so the azimuth counts from the +y axis towards +x.
  const float first_azimuth = degrees(std::atan2(first[0], first[1]));
  EXPECT_NEAR(first_azimuth, 72.0f, 0.01f);
  for (const float yaw : {90.0f, -90.0f, 180.0f, 45.0f}) {
    map3d::set_camera_yaw(yaw);
    scene.update_sun_matrices();
    const std::array<float, 3> l = toward_sun(scene);
    // remainder folds the difference into -180..180, which absorbs atan2's jump. At yaw 180 the
    // azimuth 72 + 180 = 252 is reported as -108; -108 - 72 - 180 = -360, which folds to 0.
    EXPECT_NEAR(std::remainder(degrees(std::atan2(l[0], l[1])) - first_azimuth - yaw, 360.0f), 0.0f, 0.01f)
        << "yaw " << yaw;
    // The third component of a unit vector is the sine of its elevation, so this holds only
    // because toward_sun normalises.
    EXPECT_NEAR(degrees(std::asin(l[2])), 44.0f, 0.01f) << "yaw " << yaw;
    // The texture matrix is the light matrix moved from -1..1 to 0..1.
    const std::array<float, 3> clip = transform(scene.sun_matrices.data(), 300.0f, 200.0f, 40.0f);
    // Clip -1 must land on 0 and clip 1 on 1, on the depth axis as well, since the lookup compares
    // depths in the same 0..1 range.
    const std::array<float, 3> tex = transform(scene.sun_matrices.data() + 16, 300.0f, 200.0f, 40.0f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(tex[i], 0.5f * clip[i] + 0.5f, 1e-5f) << "yaw " << yaw << " axis " << i;
  }
}

// At 0.0212 m per map pixel and 32 pixels per tile, 100 tiles make 67.84 m and 400 tiles 271.36 m.
TEST_F(Map3dSunMatrices, AMapOf68MetresLiesInsideTheLightBoxOneOf270DoesNot) {
  struct box_case {
    int tiles;
    bool inside;
  };
  constexpr float kScale = 0.0212f;
  constexpr float kHouseTopM = 15.0f;
  for (const box_case c : {box_case{100, true}, box_case{400, false}}) {
    scene_t scene;
    scene.scale = kScale;
    scene.grid_width = c.tiles;
    scene.grid_height = c.tiles;
    for (const float yaw : {0.0f, 33.0f, 90.0f}) {
      map3d::set_camera_yaw(yaw);
      scene.update_sun_matrices();
      // Tiles are centred on multiples of 32, so the map runs from -16 to tiles * 32 - 16; for 100
      // tiles the far edge is 3184.
      const float far_edge = static_cast<float>(c.tiles) * 32.0f - 16.0f;
      bool all_inside = true;
      for (const float x : {-16.0f, far_edge}) {
        for (const float y : {-16.0f, far_edge}) {
          // Heights go through the matrix in map pixels too: 15 m / 0.0212 is about 707.5. The
          // ground and the house tops are both tried, because the light is slanted and either can
          // leave the box first.
          for (const float z : {0.0f, kHouseTopM / kScale}) {
            const std::array<float, 3> p = transform(scene.sun_matrices.data() + 16, x, y, z);
            // One coordinate of one corner outside 0..1 is enough to clear the flag, so the large
            // map needs just a single corner out, while the small one needs all eight inside.
            for (const float v : p) all_inside = all_inside && v > 0.0f && v < 1.0f;
          }
        }
      }
      EXPECT_EQ(all_inside, c.inside) << c.tiles << " tiles, yaw " << yaw;
    }
  }
}

// Targets the maker made, by side, and the sides it refuses.
struct maker_log {
  // Filled before the refusal check, so refused sides are listed as well, in the order they were
  // tried.
  std::vector<std::uint32_t> asked;
  std::set<std::uint32_t> refused;
  // Handed to the context settings of the target; 0 asks for a target with no depth buffer.
  unsigned depth_bits = 24;
};

// The create callback captures nothing and reaches the log through this function, so a test can
// still change refused or depth_bits after the maker is installed.
maker_log& log_of_maker() {
  static maker_log log;
  return log;
}

// A max_side of 0 leaves max_texture_size as the maker has it by default; another value caps the
// shadow map, which keeps the tests that read pixels back small. The log is replaced first, so
// refused and depth_bits have to be set after this call or they are lost.
void install_maker(std::uint32_t max_side) {
  log_of_maker() = maker_log{};
  map3d::shadow_target_maker m;
  if (max_side != 0) m.max_texture_size = [max_side] { return max_side; };
  m.create = [](sf::RenderTexture& target, std::uint32_t side) {
    maker_log& log = log_of_maker();
    log.asked.push_back(side);
    if (log.refused.count(side) != 0) return false;
    return target.create(side, side, sf::ContextSettings(log.depth_bits));
  };
  map3d::set_shadow_target_maker_for_tests(m);
}

// The two counters outlive a test, so whoever reads them has to zero them first.
int& copies_in_place() {
  static int n = 0;
  return n;
}
int& copies_anew() {
  static int n = 0;
  return n;
}

// Stands in for the GL entry point, so its signature and APIENTRY calling convention must match
// the real one. It counts and then forwards, so the depth texture still gets its contents.
void APIENTRY counted_copy_anew(GLenum target, GLint level, GLenum format, GLint x, GLint y, GLsizei w, GLsizei h,
                                GLint border) {
  ++copies_anew();
  // Looked up at the first call and kept for the rest of the process.
  static const auto forward = map3d_test::real<map3d::copy_tex_image_2d_fn>("glCopyTexImage2D");
  forward(target, level, format, x, y, w, h, border);
}

// The counterpart for updates: it writes into storage that already exists, so it only works after
// a call that specified the texture.
void APIENTRY counted_copy_in_place(GLenum target, GLint level, GLint xo, GLint yo, GLint x, GLint y, GLsizei w,
                                    GLsizei h) {
  ++copies_in_place();
  static const auto forward = map3d_test::real<map3d::copy_tex_sub_image_2d_fn>("glCopyTexSubImage2D");
  forward(target, level, xo, yo, x, y, w, h);
}

// A texture that is let go is recognised by its name waiting in the delete queue.
bool queued(std::uint32_t name) {
  const std::vector<std::uint32_t>& q = map3d::texture_delete_queue();
  return std::find(q.begin(), q.end(), name) != q.end();
}

// A quad of the shared model arrays at height z (map pixels); its mesh.
std::uint32_t add_quad_mesh(scene_t& scene, float x0, float y0, float x1, float y1, float z) {
  // The vertex array is shared by all meshes, so the indices below are offset by what is already
  // there: a second quad starts at vertex 4 and uses 4, 5, 6, 4, 6, 7.
  const auto first = static_cast<std::uint32_t>(scene.model_vertices.size());
  for (const auto& p : {std::array<float, 2>{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
    map3d::model_vertex_t v;
    v.x = p[0];
    v.y = p[1];
    v.z = z;
    v.nz = 127;
    scene.model_vertices.push_back(v);
  }
  map3d::model_mesh_t mesh;
  // A byte offset, not an index count, and it must be taken before this mesh's own indices are
  // pushed. After one quad it is 6 * 4 = 24.
  mesh.first_index_byte = scene.model_indices.size() * sizeof(std::uint32_t);
  mesh.index_count = 6;
  for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) scene.model_indices.push_back(first + i);
  scene.model_meshes.push_back(mesh);
  return static_cast<std::uint32_t>(scene.model_meshes.size() - 1);
}

std::uint32_t add_model(scene_t& scene, std::uint32_t mesh) {
  map3d::model_t model;
  model.parts.push_back({mesh, -1});
  scene.models.push_back(model);
  // roof_variants runs parallel to models, so each model pushes its entry here; -1 means it has no
  // roofless variant.
  scene.roof_variants.push_back(-1);
  return static_cast<std::uint32_t>(scene.models.size() - 1);
}

void add_instance(scene_t& scene, std::uint32_t model) {
  map3d::instance_t inst;
  inst.model = model;
  // The identity: the quads' coordinates are used as map pixels directly.
  inst.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  scene.instances.push_back(inst);
}

// These tests draw for real, so target_ supplies the context. They share the process-wide scene
// from state(), which TearDown empties again.
class Map3dShadowMapGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.create(200, 150, sf::ContextSettings(24, 0, 0, 1, 1)));
    // The context has to be current before the shaders are compiled in it.
    ASSERT_TRUE(target_.setActive(true));
    ASSERT_TRUE(map3d::build_shaders());
    scene_t& scene = map3d::state();
    scene.name = "shadow";
    // Eight tiles of 32 pixels at 0.2 m make a map 51.2 m wide.
    scene.scale = 0.2f;
    scene.grid_width = 8;
    scene.grid_height = 8;
    map3d::set_camera_yaw(0.0f);
  }
  // Runs before the members are destroyed, so target_ still exists while the scene is released.
  // The default lookup goes back in first, so counting entry points installed by a test don't stay
  // behind.
  void TearDown() override {
    sf::Shader::bind(nullptr);
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
    map3d::state().release();
  }
  // The setting is stored first because build_shadow_map takes no argument and reads it from the
  // render options.
  static void build(int setting) {
    map3d::set_render_options(setting, false);
    map3d::state().build_shadow_map();
  }

  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
};

TEST_F(Map3dShadowMapGl, SettingTwoToOneReplacesThe4096TargetByA2048One) {
  install_maker(0);
  scene_t& scene = map3d::state();
  build(2);
  ASSERT_NE(scene.shadow_target, nullptr);
  EXPECT_EQ(scene.shadow_size, 4096);
  EXPECT_EQ(scene.shadow_target->getSize().x, 4096u);
  // Kept by name, because the second build replaces the texture and the test then looks for the
  // old name in the delete queue.
  const std::uint32_t first_depth = scene.depth_texture;
  EXPECT_NE(first_depth, 0u) << "this driver copies depth";
  EXPECT_EQ(scene.depth_texture_size, 4096);
  build(1);
  ASSERT_NE(scene.shadow_target, nullptr);
  EXPECT_EQ(scene.shadow_size, 2048);
  EXPECT_EQ(scene.shadow_target->getSize().x, 2048u);
  EXPECT_EQ(scene.depth_texture_size, 2048);
  EXPECT_TRUE(queued(first_depth)) << "the old depth texture goes with its target";
  EXPECT_EQ(log_of_maker().asked, (std::vector<std::uint32_t>{4096, 2048}));
}

// Setting 2 tries 4096 and then 2048, each once. When both are refused the scene is left with no
// target and a size of 0, not with a size it has no target for.
TEST_F(Map3dShadowMapGl, AFailedTargetFallsBackTo2048AndNoTargetAtAllMeansNoShadows) {
  struct fallback_case {
    std::set<std::uint32_t> refused;
    std::int32_t size;
    std::vector<std::uint32_t> asked;
  };
  const fallback_case cases[] = {
      {{4096}, 2048, {4096, 2048}},
      {{4096, 2048}, 0, {4096, 2048}},
  };
  for (const fallback_case& c : cases) {
    map3d::state().release();
    // Releasing the scene hands its target to the spare slot, so the slot is emptied after the
    // release. Otherwise the next build could take the spare and never ask the maker.
    map3d::spare_shadow_target() = map3d::spare_shadow_target_t{};
    install_maker(0);
    // Set after install_maker, which starts a new log.
    log_of_maker().refused = c.refused;
    scene_t& scene = map3d::state();
    build(2);
    EXPECT_EQ(log_of_maker().asked, c.asked);
    EXPECT_EQ(scene.shadow_size, c.size);
    EXPECT_EQ(scene.shadow_target != nullptr, c.size != 0);
    if (scene.shadow_target) {
      EXPECT_EQ(scene.shadow_target->getSize().x, static_cast<unsigned>(c.size));
    }
  }
}

// The maker succeeds in both rounds; only the depth bits differ. With 0 bits the target is dropped
// after creation, no smaller side is tried, and neither a size nor a depth texture remains.
TEST_F(Map3dShadowMapGl, ATargetWithoutDepthBitsIsThrownAway) {
  for (const unsigned bits : {0u, 24u}) {
    map3d::state().release();
    map3d::spare_shadow_target() = map3d::spare_shadow_target_t{};
    // The cap of 64 brings setting 1 down from 2048, so 64 is the one side asked for.
    install_maker(64);
    log_of_maker().depth_bits = bits;
    scene_t& scene = map3d::state();
    build(1);
    EXPECT_EQ(log_of_maker().asked, (std::vector<std::uint32_t>{64})) << bits;
    EXPECT_EQ(scene.shadow_target != nullptr, bits != 0) << bits;
    EXPECT_EQ(scene.shadow_size, bits != 0 ? 64 : 0) << bits;
    if (bits == 0) {
      EXPECT_EQ(scene.depth_texture, 0u);
    }
  }
}

TEST_F(Map3dShadowMapGl, AnUnchangedSizeUpdatesTheDepthTextureInPlace) {
  // Swapped in before the first build, so the call that specifies the texture is counted too.
  map3d::set_gl_lookup_for_tests(map3d_test::driver_with({
      {"glCopyTexImage2D", reinterpret_cast<void*>(&counted_copy_anew)},
      {"glCopyTexSubImage2D", reinterpret_cast<void*>(&counted_copy_in_place)},
  }));
  copies_anew() = 0;
  copies_in_place() = 0;
  install_maker(64);
  scene_t& scene = map3d::state();
  build(1);
  const std::uint32_t depth = scene.depth_texture;
  ASSERT_NE(depth, 0u);
  EXPECT_EQ(copies_anew(), 1);
  EXPECT_EQ(copies_in_place(), 0);
  // Two more builds at the same size add two in-place copies and no new specification: 1 and 2 in
  // total.
  for (int i = 0; i < 2; ++i) build(1);
  EXPECT_EQ(copies_anew(), 1) << "specified once";
  EXPECT_EQ(copies_in_place(), 2);
  EXPECT_EQ(scene.depth_texture, depth);
  EXPECT_EQ(log_of_maker().asked.size(), 1u) << "the target is kept";

  // A released map's target goes to the next one through the spare slot.
  const sf::RenderTexture* kept = scene.shadow_target.get();
  // The next map builds at the same capped side, which is what lets it take over both the target
  // and its depth texture.
  scene.release();
  scene.name = "next";
  scene.scale = 0.2f;
  scene.grid_width = 8;
  scene.grid_height = 8;
  build(1);
  EXPECT_EQ(scene.shadow_target.get(), kept);
  EXPECT_EQ(scene.depth_texture, depth);
  EXPECT_EQ(copies_anew(), 1);
  EXPECT_EQ(copies_in_place(), 3);
  // The target has moved into the scene, so the slot no longer owns it.
  EXPECT_EQ(map3d::spare_shadow_target().target, nullptr);
}

// Anything that compares generations learns about a rebuild this way, so the counter has to move
// by exactly one for each build, including those that draw no shadow.
TEST_F(Map3dShadowMapGl, EveryBuildMovesTheGenerationEvenWithShadowsOff) {
  install_maker(32);
  scene_t& scene = map3d::state();
  std::uint64_t last = map3d::shadow_map_generation();
  // The first two builds have no target to keep; the last one follows setting 1 and must leave
  // that target in place, as the check after the loop confirms.
  for (const int setting : {0, 0, 1, 0}) {
    const bool had_target = scene.shadow_target != nullptr;
    build(setting);
    EXPECT_EQ(map3d::shadow_map_generation(), last + 1) << setting;
    EXPECT_EQ(scene.scene_generation, map3d::shadow_map_generation()) << setting;
    last = map3d::shadow_map_generation();
    // Setting 0 leaves whatever the scene had.
    if (setting == 0) {
      EXPECT_EQ(scene.shadow_target != nullptr, had_target);
    }
  }
  EXPECT_NE(scene.shadow_target, nullptr);

  struct chunk_case {
    std::uint8_t kind;
    bool in_base_pass;
    bool animated;
  };
  // Kinds 1 and 6 count as animated, but only outside the base pass: the same kind 1 inside it
  // does not, and neither does kind 2.
  for (const chunk_case c : {chunk_case{1, false, true}, chunk_case{6, false, true}, chunk_case{1, true, false},
                             chunk_case{2, false, false}}) {
    scene.baked_chunks.clear();
    scene.baked_chunks.emplace_back();
    scene.baked_chunks.back().kind = c.kind;
    scene.baked_chunks.back().in_base_pass = c.in_base_pass;
    // Setting 0 is enough, since the flag is worked out even when no shadow map is drawn.
    build(0);
    EXPECT_EQ(scene.has_animated_chunk, c.animated) << int{c.kind} << " " << c.in_base_pass;
  }
}

TEST_F(Map3dShadowMapGl, HousesWithARoofVariantCastNoShadowWhileRoofsAreHidden) {
  install_maker(128);
  scene_t& scene = map3d::state();
  // 40 m squares, 10 m up, either side of the map's centre (112 px).
  const std::uint32_t house = add_model(scene, add_quad_mesh(scene, -100.0f, 12.0f, 100.0f, 212.0f, 50.0f));
  const std::uint32_t roofless = add_model(scene, add_quad_mesh(scene, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f));
  const std::uint32_t tree = add_model(scene, add_quad_mesh(scene, 124.0f, 12.0f, 324.0f, 212.0f, 50.0f));
  // Links the house to its replacement by model index; the tree keeps its -1 and so casts in
  // either state.
  scene.roof_variants[house] = static_cast<std::int32_t>(roofless);
  add_instance(scene, house);
  add_instance(scene, tree);
  auto casters = [&scene] {
    build(1);
    const sf::Image packed = scene.shadow_target->getTexture().copyToImage();
    int count = 0;
    for (unsigned y = 0; y < packed.getSize().y; ++y) {
      // White is a texel that no caster reached, so every other colour counts as shadow.
      for (unsigned x = 0; x < packed.getSize().x; ++x) count += packed.getPixel(x, y) != sf::Color::White ? 1 : 0;
    }
    return count;
  };
  const int both = casters();
  scene.roofs_hidden = true;
  const int hidden = casters();
  // The tree was added last, so this leaves the house alone in the scene.
  scene.instances.pop_back();
  const int house_alone = casters();
  scene.roofs_hidden = false;
  const int house_shown = casters();
  EXPECT_GT(hidden, 50) << "the tree still casts";
  // The tree alone plus the house alone must give the picture with both; 2 texels of slack allow
  // for edges.
  EXPECT_NEAR(both, hidden + house_shown, 2) << "two casters apart";
  EXPECT_EQ(house_alone, 0) << "nor the roofless variant instead";
  EXPECT_GT(house_shown, 50);
}

// The base pass lays the map's shadow over the ground: a square 8 m up
// darkens ground beside it only while shadows are on.
TEST_F(Map3dShadowMapGl, TheGroundUnderAHighSquareDarkensWithShadowsOn) {
  install_maker(128);
  scene_t& scene = map3d::state();
  constexpr int kTiles = 4;
  // One colour more than there are tiles: entries 0 to 15 are for the tiles, and entry 16 is the
  // layer used outside the map. All are the same grey, so a difference in brightness can't come
  // from the ground's colour.
  std::array<map3d_test::rgba, kTiles * kTiles + 1> grey{};
  grey.fill({150, 150, 150, 255});
  map3d_test::give_floor_colours(scene, grey, kTiles, kTiles);
  scene.outside_layers.fill(static_cast<float>(kTiles * kTiles));
  scene.grid_width = kTiles;
  scene.grid_height = kTiles;
  // Fog starts far beyond the view, so it can't darken or tint a pixel.
  scene.ambient.fog_start = 1.0e9f;
  scene.ambient.fog_end = 2.0e9f;
  // The square spans 38 to 58, which is 4 m around the map's centre at 48, and 40 pixels up is 8
  // m.
  add_instance(scene, add_model(scene, add_quad_mesh(scene, 38.0f, 38.0f, 58.0f, 58.0f, 40.0f)));
  map3d::setup_camera(48.0f - 100.0f, 48.0f - 75.0f, 100.0f, 75.0f, 0.0f, 200.0f, 150.0f, 0.2f, 10.0f, 0.6f, 0.0f);
  auto darkened = [this](int setting) {
    map3d::set_render_options(setting, false);
    map3d::draw_scene_base(target_, 1.0f);
    // Drawing the shadow map switches to another target, so this one is made current again before
    // its pixels are read.
    EXPECT_TRUE(target_.setActive(true));
    glFinish();
    std::vector<std::uint8_t> colour(200u * 150u * 4u);
    // Rows are packed without padding, matching the 200 * 150 * 4 bytes of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 200, 150, GL_RGBA, GL_UNSIGNED_BYTE, colour.data());
    // The lit ground is the brightest thing in view.
    int lit = 0;
    for (std::size_t i = 0; i < colour.size(); i += 4) lit = std::max(lit, colour[i] + colour[i + 1] + colour[i + 2]);
    int count = 0;
    for (std::size_t i = 0; i < colour.size(); i += 4) {
      // The three channels are summed, so 60 is an average of 20 per channel: with lit ground at
      // 450, a pixel counts when its sum is below 390.
      count += colour[i] + colour[i + 1] + colour[i + 2] + 60 < lit ? 1 : 0;
    }
    return count;
  };
  // Setting 0 goes first, while the scene has no shadow target yet. It also shows that the square
  // itself is not dark enough to be counted.
  EXPECT_EQ(darkened(0), 0);
  EXPECT_GT(darkened(1), 30) << "the square's shadow on the ground";
}

}  // namespace
