// The grass pass on blades built here, seen at 60 degrees from the south
// over a brown ground: the blades drawn green with the game's own grass
// program, a character standing on them pressing them down for the
// recovery time, one multi-draw for consecutive chunks that share a trail
// set (through the entry point seam), and a material that cannot be made
// switching the map's grass off for good.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/OpenGL.hpp>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/map3d.h"
#include "client/map3d/query/character_trails.h"
#include "client/map3d/render/later_passes.h"
#include "client/map3d/render/view_begin.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"
#include "tests/client/map3d/gl/gl_seam.h"
#include "tests/support/fresh_statics.h"

namespace {

using map3d::scene_t;

constexpr int kWidth = 200;
constexpr int kHeight = 150;
// Lengths given in metres turn into map pixels through this: the 0.5 m push radius set below is
// 0.5 / 0.05 = 10 pixels, which decides how far apart the tests place their blades.
constexpr float kScale = 0.05f;  // metres per map pixel
constexpr float kCentreX = 100.0f;
constexpr float kCentreY = 100.0f;
constexpr float kBladeH = 20.0f;  // 1 m
constexpr float kRecovery = 0.6f;
constexpr float kBladeY = 100.0f;

// Channels are held as int so that the differences taken in green and brown can go negative
// without wrapping.
struct rgba {
  int r, g, b, a;
};

using map3d_test::logged_multi_draw;
using map3d_test::multi_draws;

// An upright blade 4 px wide facing the eye, its tip 1 m up, as one chunk
// of the batch.
void add_blade(map3d::grass_batch_t& batch, float x, float y) {
  // Taken before the corners go in, so the six indices below point at this blade's own vertices:
  // the second blade in a batch starts at 4 and uses 4, 5, 6, 4, 6, 7.
  const auto first = static_cast<std::uint32_t>(batch.vertices.size());
  // Each row is the x position, the texture u and the height as a fraction, 0 at the root and 1 at
  // the tip. The fraction also gives v upside down, so the tip has v = 0.
  const float corners[4][3] = {{x - 2.0f, 0.0f, 0.0f}, {x + 2.0f, 1.0f, 0.0f}, {x + 2.0f, 1.0f, 1.0f},
                               {x - 2.0f, 0.0f, 1.0f}};
  for (const auto& c : corners) {
    map3d::grass_vertex_t v;
    v.x = c[0];
    v.y = y;
    v.z = c[2] * kBladeH;
    v.base_x = x;
    v.base_y = y;
    v.u = c[1];
    v.v = 1.0f - c[2];
    v.hk = c[2];
    v.wh = kBladeH;
    v.colour = {40, 200, 40, 255};
    batch.vertices.push_back(v);
  }
  map3d::grass_chunk_t chunk;
  // A byte offset, read before the indices are pushed: 0 for the first blade, 6 * 4 = 24 for the
  // second. Blades added one after another therefore occupy adjoining index ranges, which the
  // merge test relies on.
  chunk.first_index_byte = batch.indices.size() * sizeof(std::uint32_t);
  for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) batch.indices.push_back(first + i);
  chunk.index_count = 6;
  chunk.centre_x = x;
  chunk.centre_y = y;
  // The sphere sits at mid height, 10 pixels up, and its radius of 20 more than covers the
  // corners, which are about 10.2 pixels from the centre.
  chunk.centre_z = 0.5f * kBladeH;
  chunk.radius = kBladeH;
  chunk.min_x = x - 2.0f;
  chunk.max_x = x + 2.0f;
  chunk.min_y = y;
  chunk.max_y = y;
  batch.chunks.push_back(chunk);
}

// Plain opaque white, so the picture brings no hue of its own into the colour checks.
sf::Image white_image() {
  sf::Image image;
  image.create(4, 4, sf::Color::White);
  return image;
}

// A test adds blades to a batch and calls draw, which renders a whole frame and copies it into
// colour_; colour_at then looks up map points in that copy, so it describes the latest draw only.
class Map3dGrassPassGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 24 depth bits let blades and ground be depth tested, and without antialiasing each pixel
    // holds a single sample. The target must be active before the shaders are built, since that
    // needs a current context.
    ASSERT_TRUE(target_.create(kWidth, kHeight, sf::ContextSettings(24, 0, 0, 1, 1)));
    ASSERT_TRUE(target_.setActive(true));
    ASSERT_TRUE(map3d::build_shaders());
    ASSERT_NE(map3d::shaders().get(map3d::kGrass), nullptr) << "the grass program builds from its own bodies";
    scene_t& scene = map3d::state();
    scene.name = "meadow";
    scene.scale = kScale;
    scene.grid_width = 8;
    scene.grid_height = 8;
    // Fog begins far beyond anything in view, so it cannot shift the colours being compared.
    scene.ambient.fog_start = 1.0e9f;
    scene.ambient.fog_end = 2.0e9f;
    map3d::grass_t& grass = scene.grass;
    grass.present = true;
    // No wind, a 0.5 m push radius, push 0.6, recovery 0.6 s.
    grass.settings = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.6f, kRecovery, 1.0f};
    grass.texture_files.resize(1);
    grass.texture_images.resize(1);
    *grass.texture_images[0] = white_image();
    grass.batches.resize(1);
    map3d::set_render_options(0, true);
    map3d::setup_camera(kCentreX - 0.5f * kWidth, kCentreY - 0.5f * kHeight, 0.5f * kWidth, 0.5f * kHeight, 0.0f,
                        static_cast<float>(kWidth), static_cast<float>(kHeight), kScale, 60.0f, 1.0f, 0.0f);
    // The log lives outside the fixture and would otherwise carry entries over from an earlier
    // test.
    multi_draws().clear();
  }
  void TearDown() override {
    // This runs while target_ still exists, so the scene is released before the render target
    // goes. The replaced lookup is also reset here, so it does not reach the next test.
    sf::Shader::bind(nullptr);
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
    map3d::state().release();
  }

  // Call this before draw. Tests that use it judge the pass by the index counts logged in
  // multi_draws(), one vector per call.
  static void count_multi_draws() {
    map3d::set_gl_lookup_for_tests(
        map3d_test::driver_with({{"glMultiDrawElements", reinterpret_cast<void*>(&logged_multi_draw)}}));
  }

  // A brown ground at height 0, then the grass pass.
  void draw(float time) {
    ASSERT_TRUE(map3d::begin_3d_view(target_, kWidth, kHeight));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    // glClear leaves depth untouched while depth writes are masked, so the mask has to be opened
    // first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With no program and no texture bound, the quad comes out in the plain glColor brown that
    // brown() expects.
    sf::Shader::bind(nullptr);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glColor4ub(110, 70, 30, 255);
    glBegin(GL_QUADS);
    glVertex3f(-100.0f, -100.0f, 0.0f);
    glVertex3f(300.0f, -100.0f, 0.0f);
    glVertex3f(300.0f, 300.0f, 0.0f);
    glVertex3f(-100.0f, 300.0f, 0.0f);
    glEnd();
    // Zeroed after the ground, so the count read afterwards belongs to draw_grass alone.
    map3d::state().triangle_count = 0;
    map3d::draw_grass(kWidth, kHeight, time);
    glFinish();
    colour_.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, colour_.data());
  }

  // Projects a map point and reads its pixel. glReadPixels stores the bottom row first while sy
  // counts from the top, hence the flip: sy = 0.5 reads row 149. A point off the view fails the
  // test and returns zeros, which are neither green nor brown, instead of indexing outside
  // colour_.
  rgba colour_at(float x, float y, float z) const {
    float sx = 0.0f;
    float sy = 0.0f;
    float depth = 0.0f;
    EXPECT_TRUE(map3d::project_point(x, y, z, sx, sy, depth));
    const int px = static_cast<int>(std::floor(sx));
    const int py = kHeight - 1 - static_cast<int>(std::floor(sy));
    EXPECT_TRUE(px >= 0 && px < kWidth && py >= 0 && py < kHeight) << x << ", " << y << " lies off the view";
    if (!(px >= 0 && px < kWidth && py >= 0 && py < kHeight)) return {};
    const std::size_t i = (static_cast<std::size_t>(py) * kWidth + static_cast<std::size_t>(px)) * 4;
    return {colour_[i], colour_[i + 1], colour_[i + 2], colour_[i + 3]};
  }
  // The margin of 40 leaves room for shading. The blade colour 40, 200, 40 passes, while the
  // ground's 110, 70, 30 fails because its red exceeds its green.
  static bool green(const rgba& c) { return c.g > c.r + 40 && c.g > c.b + 40; }
  static bool brown(const rgba& c) { return std::abs(c.r - 110) < 4 && std::abs(c.g - 70) < 4; }

  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
  std::vector<std::uint8_t> colour_;
};

TEST_F(Map3dGrassPassGl, APatchOfBladesIsDrawnGreenOverTheGroundWhileTheSwitchIsOn) {
  map3d::grass_batch_t& batch = map3d::state().grass.batches[0];
  for (const float x : {50.0f, 60.0f, 70.0f}) add_blade(batch, x, kBladeY);
  struct switch_case {
    bool on;
    bool drawn;
  };
  // The third case turns the grass back on, showing that the switch is reversible, unlike the
  // shutdown after a failed material.
  for (const switch_case c : {switch_case{true, true}, switch_case{false, false}, switch_case{true, true}}) {
    map3d::set_render_options(0, c.on);
    draw(1.0f);
    EXPECT_EQ(green(colour_at(60.0f, kBladeY, 0.5f * kBladeH)), c.drawn) << c.on;
    EXPECT_TRUE(brown(colour_at(65.0f, kBladeY + 20.0f, 0.0f))) << "the ground in front stays as it is";
    // Three blades of two triangles each make 6.
    EXPECT_EQ(map3d::state().triangle_count, c.drawn ? 6 : 0) << c.on;
  }
  EXPECT_TRUE(map3d::state().grass.texture_images[0].empty()) << "the image goes once its texture is made";
}

TEST_F(Map3dGrassPassGl, ACharacterOnTheBladesPressesThemForTheRecoveryTime) {
  map3d::grass_batch_t& batch = map3d::state().grass.batches[0];
  add_blade(batch, 60.0f, kBladeY);
  add_blade(batch, 140.0f, kBladeY);
  // 17 of the blade's 20 pixels, so the sample falls inside an upright blade and not on its top
  // edge.
  const float tip = 0.85f * kBladeH;
  draw(1.0f);
  ASSERT_TRUE(green(colour_at(60.0f, kBladeY, tip))) << "upright, 40 px from the player";
  ASSERT_TRUE(green(colour_at(140.0f, kBladeY, tip)));

  map3d::note_character(31, 60.0f, kBladeY);
  draw(1.1f);
  EXPECT_FALSE(green(colour_at(60.0f, kBladeY, tip))) << "pressed below its tip";
  EXPECT_TRUE(green(colour_at(60.0f, kBladeY, 0.2f * kBladeH))) << "the root stays";
  // This blade stands 80 pixels from the character, against a push radius of 10.
  EXPECT_TRUE(green(colour_at(140.0f, kBladeY, tip))) << "out of the character's reach";

  // No further report: the press fades out by the recovery time.
  draw(1.1f + kRecovery + 0.1f);
  EXPECT_TRUE(green(colour_at(60.0f, kBladeY, tip))) << "upright again";
  // At 1.8 s the press is over, 0.7 s after the frame that showed it, yet the trail is still
  // stored.
  EXPECT_EQ(map3d::character_trails().size(), 1u);
  // At 2.8 s, 1.7 s have passed, more than the recovery of 0.6 s plus one second.
  draw(1.1f + kRecovery + 1.1f);
  EXPECT_TRUE(map3d::character_trails().empty()) << "forgotten a second after the recovery";
}

TEST_F(Map3dGrassPassGl, ConsecutiveChunksSharingATrailSetGoOutInOneMultiDraw) {
  count_multi_draws();
  map3d::grass_batch_t& batch = map3d::state().grass.batches[0];
  // Spaced 15 pixels apart, so a character on one blade is 13 pixels from the edge of the next,
  // outside the 10 pixel radius.
  for (const float x : {30.0f, 45.0f, 60.0f, 75.0f}) add_blade(batch, x, kBladeY);
  draw(1.0f);
  ASSERT_EQ(multi_draws().size(), 1u) << "no trail near any: one draw";
  // Four chunks of 6 indices become a single range of 24, not four entries in one call.
  EXPECT_EQ(multi_draws()[0], (std::vector<GLsizei>{24})) << "adjacent ranges merged";
  EXPECT_EQ(map3d::state().triangle_count, 8);

  multi_draws().clear();
  map3d::note_character(5, 45.0f, kBladeY);
  draw(1.05f);
  // The sets run empty, character, empty, empty along the batch. Only neighbours are joined, so
  // the first chunk stays apart from the last two although their sets are equal.
  ASSERT_EQ(multi_draws().size(), 3u) << "the chunk the character reaches has a set of its own";
  EXPECT_EQ(multi_draws()[0], (std::vector<GLsizei>{6}));
  EXPECT_EQ(multi_draws()[1], (std::vector<GLsizei>{6}));
  EXPECT_EQ(multi_draws()[2], (std::vector<GLsizei>{12})) << "the two after it share the empty set again";
}

TEST_F(Map3dGrassPassGl, AMaterialThatCannotBeMadeSwitchesTheMapsGrassOffForGood) {
  struct material_case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // In both cases the second image slot stays empty, leaving these bytes as the only source for
  // that material.
  const material_case cases[] = {{"no image data", {}}, {"unreadable bytes", {0x89, 'P', 'N', 'G', 1, 2, 3}}};
  for (const material_case& c : cases) {
    count_multi_draws();
    multi_draws().clear();
    scene_t& scene = map3d::state();
    map3d::grass_t& grass = scene.grass;
    // Starts each case from scratch, since the previous one left present false and its own blades
    // in the batch. The reference stays valid because the object is assigned in place.
    grass = map3d::grass_t{};
    grass.present = true;
    grass.settings = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.6f, kRecovery, 1.0f};
    // The first material is fine; the second, which no blade uses, is not.
    grass.texture_files.resize(2);
    grass.texture_images.resize(2);
    *grass.texture_images[0] = white_image();
    grass.texture_files[1] = c.bytes;
    grass.batches.resize(2);
    add_blade(grass.batches[0], 60.0f, kBladeY);
    draw(1.0f);
    EXPECT_FALSE(grass.present) << c.what;
    // Even the blade with the good material is not drawn, so one failure stops the whole pass
    // before its first multi-draw.
    EXPECT_TRUE(multi_draws().empty()) << c.what;
    EXPECT_FALSE(green(colour_at(60.0f, kBladeY, 0.5f * kBladeH))) << c.what;

    // Nothing brings it back on this map, not even the picture turning up.
    *grass.texture_images[1] = white_image();
    draw(1.1f);
    EXPECT_FALSE(grass.present) << c.what;
    EXPECT_TRUE(multi_draws().empty()) << c.what;
    EXPECT_FALSE(green(colour_at(60.0f, kBladeY, 0.5f * kBladeH))) << c.what;
  }
}

}  // namespace
