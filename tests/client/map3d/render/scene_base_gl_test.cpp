// The background pass of a 3D frame on a tiny map built here, seen from
// nearly straight above: the sky where no ground is, each tile's colour,
// what shows through a hole in the ground (a base-pass chunk, lava, water
// over the lake bed), the shadow map's freshness and the card zones.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "client/core/frame_sections.h"
#include "client/core/perf_overlay.h"
#include "client/map3d/gl/gl_build.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/map3d.h"
#include "client/map3d/render/shadow_map.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"
#include "client/map3d/view/projection_hooks.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/sfml_renderer.h"
#include "client/world/map/map_data.h"
#include "tests/client/game_fixture.h"
#include "tests/client/map3d/view/map3d_game_gl.h"
#include "tests/client/map3d/render/floor_colours.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using map3d::scene_t;

constexpr int kWidth = 200;
constexpr int kHeight = 150;
// 10 m per map pixel: the ground reaches 42 px (420 m) beyond the map.
constexpr float kScale = 10.0f;
// The tiles are 32 map pixels wide with their centres at multiples of 32, so 3 by 2 of them span
// -16 to 80 across and -16 to 48 down, around the point (32, 16) that look_at() aims at.
constexpr int kTilesX = 3;
constexpr int kTilesY = 2;
constexpr float kPitch = 10.0f;

using map3d_test::rgba;
// One layer per tile (row by row), then the outside one.
const std::array<rgba, 7> kLayerColours = {{
    {200, 40, 30, 255},
    {30, 180, 60, 255},
    {40, 60, 220, 255},
    {220, 200, 40, 255},
    {150, 60, 170, 255},
    {90, 90, 90, 0},  // a hole in the ground
    {120, 120, 120, 255},
}};
// Tiles are numbered row by row, so 5 is column 2 of row 1 (1 * 3 + 2), which puts its centre at
// (2 * 32, 1 * 32) = (64, 32). The zero alpha of its entry in kLayerColours is what opens the
// hole.
constexpr int kHoleTile = 5;
constexpr int kOutsideLayer = 6;
// The hole tile's centre, map pixels.
constexpr float kHoleX = 64.0f;
constexpr float kHoleY = 32.0f;
const std::array<float, 3> kSky{0.2f, 0.4f, 0.8f};

// Rounds the sky as an 8-bit target stores it: (0.2, 0.4, 0.8) reads back as (51, 102, 204).
rgba sky_bytes() {
  return {static_cast<int>(std::lround(kSky[0] * 255.0f)), static_cast<int>(std::lround(kSky[1] * 255.0f)),
          static_cast<int>(std::lround(kSky[2] * 255.0f)), 255};
}

// A test changes the global scene, calls draw() and then compares single pixels through
// colour_at(). The scene and the overlay's listing switch outlive the fixture object, so TearDown
// releases the one and switches the other off again.
class Map3dSceneBaseGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.create(kWidth, kHeight, sf::ContextSettings(24, 0, 0, 1, 1)));
    // The context has to be current before the shaders are built. A failed assertion in SetUp
    // skips the test body, but TearDown still runs.
    ASSERT_TRUE(target_.setActive(true));
    ASSERT_TRUE(map3d::build_shaders());
    scene_t& scene = map3d::state();
    scene.name = "base";
    scene.scale = kScale;
    scene.grid_width = kTilesX;
    scene.grid_height = kTilesY;
    // The fog starts far beyond anything in view, so the tile colours reach the target unmixed and
    // can be compared within 3 steps a channel.
    scene.ambient.fog_start = 1.0e9f;
    scene.ambient.fog_end = 2.0e9f;
    scene.ambient.sky_colour = kSky;
    scene.outside_layers.fill(static_cast<float>(kOutsideLayer));
    map3d_test::give_floor_colours(scene, kLayerColours, kTilesX, kTilesY);
    look_at(0.0f);
  }
  void TearDown() override {
    sf::Shader::bind(nullptr);
    set_render_sections_gpu_listed(false);
    map3d::state().release();
  }

  // The view's top left corner comes to 32 - 100 = -68 and 16 - 75 = -59 map pixels. Across, that
  // leaves about 10 px of sky on either side of the ground, which ends at -58 and 122.
  static void look_at(float yaw) {
    // The map's centre in the middle of the view, 30 px past its edges on
    // either side.
    map3d::setup_camera(32.0f - 0.5f * kWidth, 16.0f - 0.5f * kHeight, 0.5f * kWidth, 0.5f * kHeight, yaw,
                        static_cast<float>(kWidth), static_cast<float>(kHeight), kScale, kPitch, 0.6f, 0.0f);
  }

  // A flat square of one colour under the hole tile, `depth_px` below the
  // ground, drawn unlit.
  static map3d::baked_chunk chunk_under_hole(bool in_base_pass, std::uint8_t kind, float depth_px) {
    map3d::baked_chunk chunk;
    chunk.kind = kind;
    chunk.in_base_pass = in_base_pass;
    chunk.colour = {1.0f, 0.0f, 0.0f};
    const float x0 = kHoleX - 16.0f;
    const float x1 = kHoleX + 16.0f;
    const float y0 = kHoleY - 16.0f;
    const float y1 = kHoleY + 16.0f;
    // The height is minus depth_px, so a negative depth raises the square above the ground. A
    // caller that moves the positions afterwards has to call update_bounds() again.
    chunk.positions = {x0, y0, -depth_px, x1, y0, -depth_px, x1, y1, -depth_px, x0, y1, -depth_px};
    chunk.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    chunk.texcoords = {0, 0, 1, 0, 1, 1, 0, 1};
    chunk.indices = {0, 1, 2, 0, 2, 3};
    chunk.update_bounds();
    return chunk;
  }

  // Renders one frame and copies it into colour_, so a change to the scene or camera shows in
  // colour_at() only after another draw(). The target is made current again because glReadPixels
  // reads from the active context. A failed assertion here leaves this helper, not the test that
  // called it.
  void draw() {
    map3d::draw_scene_base(target_, 1.0f);
    ASSERT_TRUE(target_.setActive(true));
    glFinish();
    colour_.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, colour_.data());
  }
  // The pixel showing the map point (x, y, z).
  rgba colour_at(float x, float y, float z = 0.0f) const {
    float sx = 0.0f;
    float sy = 0.0f;
    float depth = 0.0f;
    EXPECT_TRUE(map3d::project_point(x, y, z, sx, sy, depth));
    const int px = static_cast<int>(std::floor(sx));
    // The projected y grows downwards while glReadPixels stores the bottom row first, so the row
    // is turned over: sy = 0.5 lands in row 149.
    const int py = kHeight - 1 - static_cast<int>(std::floor(sy));
    EXPECT_TRUE(px >= 0 && px < kWidth && py >= 0 && py < kHeight) << x << ", " << y << " lies off the view";
    // EXPECT_TRUE records a failure and carries on, so a point off the view has to stop here
    // before it indexes outside colour_.
    if (!(px >= 0 && px < kWidth && py >= 0 && py < kHeight)) return {-1, -1, -1, -1};
    const std::size_t i = (static_cast<std::size_t>(py) * kWidth + static_cast<std::size_t>(px)) * 4;
    return {colour_[i], colour_[i + 1], colour_[i + 2], colour_[i + 3]};
  }

  // Alpha is left out of the comparison; a test that cares about blending checks the a field by
  // itself.
  static bool near(const rgba& a, const rgba& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
  std::vector<std::uint8_t> colour_;
};

// Both colours are evaluated once and kept, since each is used several times. `what` is pasted in
// without parentheses so that it can be a chain such as "tile " << tx. A braced colour needs
// parentheses around it, or its commas would split it into several macro arguments.
#define EXPECT_COLOUR(actual, want, what)                                                                      \
  do {                                                                                                         \
    const rgba a_ = (actual);                                                                                  \
    const rgba w_ = (want);                                                                                    \
    EXPECT_TRUE(near(a_, w_)) << what << ": (" << a_.r << ", " << a_.g << ", " << a_.b << ") want (" << w_.r \
                              << ", " << w_.g << ", " << w_.b << ")";                                          \
  } while (0)

TEST_F(Map3dSceneBaseGl, ShowsTheSkyWhereNoGroundIsAndEachTileAtItsCentre) {
  draw();
  // The ground ends 42 px beyond the map's edge at -16 and 80.
  EXPECT_COLOUR(colour_at(-62.0f, 16.0f), sky_bytes(), "past the left margin");
  EXPECT_COLOUR(colour_at(126.0f, 16.0f), sky_bytes(), "past the right margin");
  // The three margin points lie 4 px from an edge of the ground: -62 and 126 just outside it, -54
  // just inside.
  EXPECT_COLOUR(colour_at(-54.0f, 16.0f), kLayerColours[kOutsideLayer], "in the left margin");
  for (int ty = 0; ty < kTilesY; ++ty) {
    for (int tx = 0; tx < kTilesX; ++tx) {
      const int layer = ty * kTilesX + tx;
      const rgba want = layer == kHoleTile ? sky_bytes() : kLayerColours[static_cast<std::size_t>(layer)];
      EXPECT_COLOUR(colour_at(32.0f * tx, 32.0f * ty), want, "tile " << tx << ", " << ty);
    }
  }
}

TEST_F(Map3dSceneBaseGl, GroundHoleShowsTheBasePassChunkUnderIt) {
  struct chunk_case {
    bool in_base_pass;
    bool shows;
  };
  const chunk_case cases[] = {{true, true}, {false, false}};
  for (const chunk_case& c : cases) {
    scene_t& scene = map3d::state();
    scene.baked_chunks.clear();
    scene.baked_chunks.push_back(chunk_under_hole(c.in_base_pass, 4, 20.0f));
    // The ground hides a chunk beside the hole even where it stands above it.
    map3d::baked_chunk under_ground = chunk_under_hole(true, 4, -5.0f);
    // Shifts the copy two tiles to the left, from x = 64 to x = 0, under tile 3 (row 1, column 0).
    // Its height is +5 because the depth passed in was -5.
    for (std::size_t i = 0; i < under_ground.positions.size(); i += 3) under_ground.positions[i] -= 64.0f;
    under_ground.update_bounds();
    scene.baked_chunks.push_back(std::move(under_ground));
    draw();
    // The view is tilted, so the chunk's centre appears at a different pixel from the ground point
    // above it; projecting with z = -20 finds the right one.
    const rgba hole = colour_at(kHoleX, kHoleY, -20.0f);
    if (c.shows) {
      EXPECT_GT(hole.r, 200) << "red chunk in the hole";
      EXPECT_LT(hole.g, 40);
      EXPECT_LT(hole.b, 40);
    } else {
      EXPECT_COLOUR(hole, sky_bytes(), "chunk outside the base pass");
    }
    EXPECT_COLOUR(colour_at(0.0f, 32.0f, 5.0f), kLayerColours[3], "ground over the other chunk");
    // The chunk beside the hole is in the base pass in both cases, so there is something to count
    // even when the one in the hole is left out.
    EXPECT_GT(scene.triangle_count, 0) << c.in_base_pass;
  }
}

TEST_F(Map3dSceneBaseGl, LavaPlaneFillsALavaHole) {
  scene_t& scene = map3d::state();
  // A frame without lava comes first as the control: the hole shows the sky, so the change seen
  // later comes from the plane.
  draw();
  EXPECT_COLOUR(colour_at(kHoleX, kHoleY), sky_bytes(), "no lava");
  scene.lava.has_lava = true;
  scene.lava.level = 50.0f;  // metres below the ground: 5 px
  scene.lava.mask_image->create(kTilesX, kTilesY, sf::Color::Black);
  draw();
  const rgba lava = colour_at(kHoleX, kHoleY, -5.0f);
  EXPECT_FALSE(near(lava, sky_bytes(), 20)) << lava.r << ", " << lava.g << ", " << lava.b;
  EXPECT_GT(lava.r, lava.b) << "glowing";
  EXPECT_COLOUR(colour_at(0.0f, 0.0f), kLayerColours[0], "ground beside the lava");
}

// Seen from above the water lets half of what lies under it through: over
// an opaque picture the target keeps a*a + (1-a) of alpha, 0.75 for a half.
TEST_F(Map3dSceneBaseGl, WaterSeenFromAboveIsHalfTransparentOverTheLakeBed) {
  scene_t& scene = map3d::state();
  scene.water.has_water = true;
  scene.water_mask_image->create(1, 1, sf::Color::White);
  scene.water.box = {0.0f, 0.0f, 1.0f, 1.0f};
  scene.water.height = -10.0f;       // metres: 1 px below the ground
  scene.water.bed_height = -200.0f;  // 20 px
  // A black bed adds no colour of its own, so the green found in the hole has to come from the
  // water.
  scene.water.bed_colour = {0.0f, 0.0f, 0.0f};
  scene.water.shallow_colour = {0.0f, 0.6f, 0.2f};
  scene.water.deep_colour = {0.0f, 0.6f, 0.2f};
  // A flat surface keeps the alpha at 0.75 * 255 = 191; waves would shift it, which the next test
  // allows for with a wider range.
  scene.water.waves = 0.0f;
  draw();
  const rgba water = colour_at(kHoleX, kHoleY, -1.0f);
  EXPECT_NEAR(water.a, 191, 6) << "half the water's alpha";
  EXPECT_GT(water.g, water.r + 30) << "tinted by the water";
  EXPECT_FALSE(near(water, sky_bytes(), 20)) << "the bed and water hide the sky";
  EXPECT_COLOUR(colour_at(0.0f, 0.0f), kLayerColours[0], "ground beside the lake");
  // EXPECT_COLOUR ignores alpha, so this separate check is what would notice water blended over
  // solid ground.
  EXPECT_EQ(colour_at(0.0f, 0.0f).a, 255) << "no water over the ground";
}

TEST_F(Map3dSceneBaseGl, WaterMeshesDrawWithoutAWaterMask) {
  scene_t& scene = map3d::state();
  // The chunk is outside the base pass, yet it is expected to show, unlike the kind 4 chunk of the
  // hole test: kind 5 is drawn with the water.
  scene.baked_chunks.push_back(chunk_under_hole(false, 5, 1.0f));
  draw();
  const rgba water = colour_at(kHoleX, kHoleY, -1.0f);
  EXPECT_FALSE(near(water, sky_bytes(), 10)) << water.r << ", " << water.g << ", " << water.b;
  // The default waves tilt the surface a little, so a little more alpha.
  EXPECT_GT(water.a, 185) << "blended";
  EXPECT_LT(water.a, 235) << "blended";
  // One square is two triangles, so the ground itself adds nothing to this count.
  EXPECT_EQ(scene.triangle_count, 2);
}

TEST_F(Map3dSceneBaseGl, ShadowMapRendersAgainAfterMoreThanHalfADegreeOfTurnOrAQualityChange) {
  // A small map: the test is about when it is built, not its size.
  map3d::shadow_target_maker small;
  small.max_texture_size = [] { return 64u; };
  map3d::set_shadow_target_maker_for_tests(small);
  map3d::set_render_options(1, false);
  draw();
  const std::uint64_t first = map3d::shadow_map_generation();
  EXPECT_EQ(first, 1u) << "the first frame renders it";
  struct turn_case {
    float yaw;
    int quality;
    std::uint32_t renders;  // more than before
  };
  // The cases run in order and each builds on the last. The turn is measured from the yaw of the
  // last rendering, not of the last frame: 0.5 is not more than half a degree from 0, but 0.6 is.
  // It also wraps at 360: from 0.6 to 359.9 is 0.7 degrees and renders, from 359.9 to 0.3 is 0.4
  // and does not.
  const turn_case cases[] = {
      {0.0f, 1, 0}, {0.5f, 1, 0}, {0.6f, 1, 1}, {0.6f, 1, 0}, {0.6f, 2, 1}, {0.6f, 2, 0}, {359.9f, 2, 1}, {0.3f, 2, 0},
  };
  for (const turn_case& c : cases) {
    const std::uint64_t before = map3d::shadow_map_generation();
    look_at(c.yaw);
    map3d::set_render_options(c.quality, false);
    draw();
    EXPECT_EQ(map3d::shadow_map_generation() - before, c.renders) << "yaw " << c.yaw << " quality " << c.quality;
  }
}

TEST_F(Map3dSceneBaseGl, CardZonesCountOnlyWhileTheOverlayListsThem) {
  constexpr int kGroundZone = 19;
  constexpr int kShadowZone = 20;
  // The zones are addressed by number, so their names are checked first; if the list were
  // renumbered, the counts below would belong to other zones.
  ASSERT_STREQ(frame_section_name(kGroundZone), "GPU piso3D");
  ASSERT_STREQ(frame_section_name(kShadowZone), "GPU sombra");
  for (bool listed : {false, true}) {
    set_render_sections_gpu_listed(listed);
    // Closes the averaging window so that earlier frames do not count. The two draws after it are
    // then averaged over two frames, giving 2 / 2 = 1 call per frame when listed.
    average_frame_sections(1);
    draw();
    draw();
    average_frame_sections(2);
    const double want = listed ? 1.0 : 0.0;
    EXPECT_DOUBLE_EQ(frame_section_average(kGroundZone).calls_per_frame, want) << listed;
    EXPECT_DOUBLE_EQ(frame_section_average(kShadowZone).calls_per_frame, want) << listed;
  }
}

TEST_F(Map3dSceneBaseGl, DrawsNothingWithoutAMapOrAfterTheCardFailedIt) {
  for (int variant = 0; variant < 2; ++variant) {
    ASSERT_TRUE(target_.setActive(true));
    // Opaque black stands for an untouched target. It is laid down again for each variant, and a
    // background pass that ran would replace it with sky or ground.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    scene_t& scene = map3d::state();
    if (variant == 0) scene.name.clear();
    if (variant == 1) {
      scene.name = "base";
      scene.gl_failed = true;
    }
    const std::uint64_t before = map3d::shadow_map_generation();
    draw();
    EXPECT_COLOUR(colour_at(32.0f, 16.0f), (rgba{0, 0, 0, 255}), "variant " << variant);
    EXPECT_EQ(map3d::shadow_map_generation(), before) << variant;
  }
}

// The program's own route: a map read and built for the card, the frame
// driver's floor step drawing its ground into the renderer's back buffer.
class Map3dSceneBaseGameGl : public map3d_test::Map3dGameGl {
 protected:
  sf::Color centre_after_floor_step() {
    sf::RenderTexture* target = renderer_->back_buffer();
    EXPECT_NE(target, nullptr);
    // ASSERT macros cannot be used in a function that returns a value, so a missing buffer is
    // reported by EXPECT_NE and then left by hand.
    if (target == nullptr) return sf::Color::Transparent;
    target->clear(sf::Color::Magenta);
    game_.draw_map3d_objects();
    // SFML updates a render texture's image in display(), so the copy has to come after it.
    target->display();
    const sf::Image shot = target->getTexture().copyToImage();
    return shot.getPixel(shot.getSize().x / 2, shot.getSize().y / 2);
  }
};

TEST_F(Map3dSceneBaseGameGl, FloorStepDrawsTheMapGroundOnceTheMapIsOn) {
  qm::test::M3dFile file;
  file.atlas_colour = qm::test::tga_image(32, 32, std::array<std::uint8_t, 4>{200, 40, 30, 255});
  // The map file has to be on disk before enter_and_wait() asks for it by name.
  qm::test::write_m3d(dir_.path() / "mapdata/ground3d.m3d", file);
  ASSERT_TRUE(renderer_->back_buffer()->setActive(true));
  ASSERT_TRUE(map3d::build_shaders());

  EXPECT_EQ(centre_after_floor_step(), sf::Color::Magenta) << "no map on";
  enter_and_wait("ground3d");
  ASSERT_TRUE(map3d::is_on());
  game_.update_map3d();
  ASSERT_TRUE(map3d::is_active());
  const sf::Color ground = centre_after_floor_step();
  EXPECT_NEAR(ground.r, 200, 12);
  EXPECT_NEAR(ground.g, 40, 12);
  // Blue tells the two outcomes apart most clearly: 30 for the ground against 255 for the magenta
  // laid down before the step.
  EXPECT_NEAR(ground.b, 30, 12);
}

}  // namespace
