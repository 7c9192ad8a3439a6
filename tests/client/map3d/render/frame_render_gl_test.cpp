// The 3D frame among the sprites on a tiny map built here: the target's
// depth holds the scene after the frame on the supersampled and the direct
// path, the supersampling texture's size rule and its failure, the frames
// that draw nothing, the card zones, and the program's own routes (the
// frame driver on the renderer's back buffer with sprites drawn at a depth
// after it, the character screens' preview).
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/OpenGL.hpp>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/core/frame_sections.h"
#include "client/core/perf_overlay.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/map3d.h"
#include "client/map3d/render/frame_cache.h"
#include "client/map3d/render/frame_render.h"
#include "client/map3d/render/frame_state.h"
#include "client/map3d/render/gpu_zone.h"
#include "client/map3d/render/later_passes.h"
#include "client/map3d/render/world_queue.h"
#include "client/map3d/render/supersample.h"
#include "client/map3d/render/view_begin.h"
#include "client/map3d/scene/map_cache.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"
#include "client/map3d/view/projection_hooks.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/render/view_projection.h"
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
using map3d_test::rgba;

constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr float kScale = 10.0f;
constexpr int kTilesX = 3;
constexpr int kTilesY = 2;
constexpr float kPitch = 10.0f;
const std::array<rgba, 7> kLayerColours = {{
    {200, 40, 30, 255},
    {30, 180, 60, 255},
    {40, 60, 220, 255},
    {220, 200, 40, 255},
    {150, 60, 170, 255},
    {90, 90, 90, 255},
    {120, 120, 120, 255},
}};
const sf::Color kBackdrop(0, 128, 0);

// A stand-in for the scene pass (which is not this file's to draw): a red
// roof 20 px over the ground, and in colour only a blue square under the
// ground, which the ground's depth must hide. Records each call.
struct wall_pass {
  float x = 16.0f;
  float y = 16.0f;
  float half = 12.0f;
  float z = 20.0f;
  float buried_x = 56.0f;
  float buried_y = 16.0f;
  std::vector<bool> calls;  // depth_only of each call

  static void square(float cx, float cy, float half, float z) {
    glBegin(GL_QUADS);
    glVertex3f(cx - half, cy - half, z);
    glVertex3f(cx + half, cy - half, z);
    glVertex3f(cx + half, cy + half, z);
    glVertex3f(cx - half, cy + half, z);
    glEnd();
  }
  void draw(bool depth_only) {
    calls.push_back(depth_only);
    sf::Shader::bind(nullptr);
    sf::Texture::bind(nullptr);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    square(x, y, half, z);
    if (!depth_only) {
      glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
      square(buried_x, buried_y, 8.0f, -20.0f);
    }
  }
  map3d::scene_pass_fn fn() {
    return [this](scene_t&, float, float, float, bool depth_only) { draw(depth_only); };
  }
};

// A point's pixel (GL rows, from the bottom) and its depth-buffer value.
struct pixel_point {
  int x = -1;
  int y = -1;
  float depth = -1.0f;
  bool seen = false;
};

pixel_point pixel_of(float x, float y, float z, float view_w, float view_h, int pixels_w, int pixels_h) {
  float sx = 0.0f;
  float sy = 0.0f;
  float d = 0.0f;
  pixel_point p;
  if (!map3d::project_point(x, y, z, sx, sy, d)) return p;
  p.x = static_cast<int>(std::floor(sx * static_cast<float>(pixels_w) / view_w));
  p.y = pixels_h - 1 - static_cast<int>(std::floor(sy * static_cast<float>(pixels_h) / view_h));
  p.depth = qm::shared::render::normalize_depth(d);
  p.seen = p.x >= 0 && p.x < pixels_w && p.y >= 0 && p.y < pixels_h;
  return p;
}

float depth_at(int x, int y) {
  float value = -1.0f;
  glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &value);
  return value;
}

rgba colour_at(int x, int y) {
  std::array<std::uint8_t, 4> c{};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, c.data());
  return {c[0], c[1], c[2], c[3]};
}

bool near(const rgba& a, const sf::Color& b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class Map3dFrameRenderGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.create(kWidth, kHeight, sf::ContextSettings(24, 0, 0, 1, 1)));
    ASSERT_TRUE(target_.setActive(true));
    ASSERT_TRUE(map3d::build_shaders());
    scene_t& scene = map3d::state();
    scene.name = "frame";
    scene.scale = kScale;
    scene.grid_width = kTilesX;
    scene.grid_height = kTilesY;
    scene.ambient.fog_start = 1.0e9f;
    scene.ambient.fog_end = 2.0e9f;
    scene.outside_layers.fill(6.0f);
    map3d_test::give_floor_colours(scene, kLayerColours, kTilesX, kTilesY);
    scene.prepare_gpu(true);
    ASSERT_FALSE(scene.gl_failed);
    map3d::set_scene_pass_for_tests(wall_.fn());
    show_view(static_cast<float>(kWidth), static_cast<float>(kHeight));
  }
  void TearDown() override {
    map3d::set_scene_pass_for_tests(nullptr);
    map3d::force_supersample_failure_for_tests(false);
    sf::Shader::bind(nullptr);
    set_render_sections_gpu_listed(false);
    map3d::state().release();
  }

  // The target shows a view of w x h units over its 200 x 150 pixels; the
  // camera looks at the map's centre from nearly straight above.
  void show_view(float w, float h) {
    view_w_ = w;
    view_h_ = h;
    target_.setView(sf::View(sf::FloatRect(0.0f, 0.0f, w, h)));
    map3d::setup_camera(32.0f - 0.5f * w, 16.0f - 0.5f * h, 0.5f * w, 0.5f * h, 0.0f, w, h, kScale, kPitch, 0.6f,
                        0.0f);
  }
  pixel_point pixel(float x, float y, float z) const {
    return pixel_of(x, y, z, view_w_, view_h_, kWidth, kHeight);
  }

  void frame() {
    ASSERT_TRUE(target_.setActive(true));
    target_.clear(kBackdrop);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    map3d::render_frame(target_, 1.0f);
    ASSERT_TRUE(target_.setActive(true));
    glFinish();
  }

  // The wall's depth and colour at its centre, and the open ground beside
  // it, where the buried square lies under the ground.
  void expect_scene_in_target(const std::string& what) {
    const pixel_point wall = pixel(wall_.x, wall_.y, wall_.z);
    const pixel_point ground = pixel(wall_.buried_x, wall_.buried_y, 0.0f);
    ASSERT_TRUE(wall.seen && ground.seen) << what;
    EXPECT_NEAR(depth_at(wall.x, wall.y), wall.depth, 2e-3) << what << ": the wall's depth";
    EXPECT_FLOAT_EQ(depth_at(ground.x, ground.y), 1.0f) << what << ": open ground keeps no depth";
    const rgba red = colour_at(wall.x, wall.y);
    EXPECT_TRUE(near(red, sf::Color::Red)) << what << ": " << red.r << ", " << red.g << ", " << red.b;
    const rgba open = colour_at(ground.x, ground.y);
    EXPECT_TRUE(near(open, kBackdrop)) << what << ": the buried square stays hidden and nothing covers the ground: "
                                       << open.r << ", " << open.g << ", " << open.b;
  }

  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
  wall_pass wall_;
  float view_w_ = 0.0f;
  float view_h_ = 0.0f;
};

TEST_F(Map3dFrameRenderGl, TargetDepthHoldsTheSceneOnEitherPath) {
  struct path_case {
    const char* name;
    float view_w;
    float view_h;
    bool texture_fails;
    bool supersampled;
  };
  const path_case cases[] = {
      {"supersampled", 200.0f, 150.0f, false, true},
      {"direct: the window is twice the view", 100.0f, 75.0f, false, false},
      {"direct: the texture could not be made", 200.0f, 150.0f, true, false},
  };
  // The failure is for the rest of the run, so it comes last.
  for (const path_case& c : cases) {
    map3d::force_supersample_failure_for_tests(c.texture_fails);
    wall_.calls.clear();
    show_view(c.view_w, c.view_h);
    frame();
    EXPECT_EQ(map3d::supersample_target(target_) != nullptr, c.supersampled) << c.name;
    // The scene in colour once, then its depth alone.
    EXPECT_EQ(wall_.calls, (std::vector<bool>{false, true})) << c.name;
    expect_scene_in_target(c.name);
    map3d::force_supersample_failure_for_tests(false);
  }
}

TEST_F(Map3dFrameRenderGl, SupersamplingTextureIsTwiceTheTargetUpToFourThirdsOfTheView) {
  struct size_case {
    unsigned pixels_w;
    unsigned pixels_h;
    float view_w;
    float view_h;
    unsigned want_w;  // 0: drawn directly
    unsigned want_h;
  };
  const size_case cases[] = {
      {800, 600, 800.0f, 600.0f, 1600, 1200},
      {1067, 800, 800.0f, 600.0f, 0, 0},
      {1066, 800, 800.0f, 600.0f, 2132, 1600},
      {200, 150, 200.0f, 150.0f, 400, 300},
      {100, 75, 200.0f, 150.0f, 200, 150},  // a window smaller than the view: still twice
      {200, 150, 100.0f, 75.0f, 0, 0},
  };
  for (const size_case& c : cases) {
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(c.pixels_w, c.pixels_h));
    target.setView(sf::View(sf::FloatRect(0.0f, 0.0f, c.view_w, c.view_h)));
    const sf::RenderTexture* texture = map3d::supersample_target(target);
    const std::string what = std::to_string(c.pixels_w) + " px for a view " + std::to_string(c.view_w);
    if (c.want_w == 0) {
      EXPECT_EQ(texture, nullptr) << what;
      continue;
    }
    ASSERT_NE(texture, nullptr) << what;
    EXPECT_EQ(texture->getSize(), sf::Vector2u(c.want_w, c.want_h)) << what;
    EXPECT_TRUE(texture->isSmooth()) << what;
  }
  EXPECT_FALSE(map3d::supersample_failed());
}

TEST_F(Map3dFrameRenderGl, SupersamplingTextureIsKeptForOneSizeAndMadeAgainOnAResize) {
  sf::RenderTexture* first = map3d::supersample_target(target_);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(map3d::supersample_target(target_), first) << "the same size keeps it";
  sf::RenderTexture smaller;
  ASSERT_TRUE(smaller.create(180, 120));
  smaller.setView(sf::View(sf::FloatRect(0.0f, 0.0f, 180.0f, 120.0f)));
  const sf::RenderTexture* resized = map3d::supersample_target(smaller);
  ASSERT_NE(resized, nullptr);
  EXPECT_EQ(resized->getSize(), sf::Vector2u(360, 240));
  // And the frame after a resize draws through the new one.
  frame();
  EXPECT_EQ(map3d::supersample_target(target_)->getSize(), sf::Vector2u(400, 300));
  expect_scene_in_target("after the resize");
}

TEST_F(Map3dFrameRenderGl, AFailedSupersamplingTextureKeepsTheDirectPathForTheRestOfTheRun) {
  map3d::force_supersample_failure_for_tests(true);
  EXPECT_EQ(map3d::supersample_target(target_), nullptr);
  EXPECT_TRUE(map3d::supersample_failed());
  map3d::force_supersample_failure_for_tests(false);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(map3d::supersample_target(target_), nullptr) << "never tried again";
    wall_.calls.clear();
    frame();
    EXPECT_EQ(wall_.calls, (std::vector<bool>{false, true}));
    expect_scene_in_target("frame " + std::to_string(i) + " after the failure");
  }
  EXPECT_TRUE(map3d::supersample_failed());
}

TEST_F(Map3dFrameRenderGl, AScissoredTargetKeepsItsScissorAndTheFrameStaysInsideIt) {
  ASSERT_TRUE(target_.setActive(true));
  target_.clear(kBackdrop);
  const pixel_point wall = pixel(wall_.x, wall_.y, wall_.z);
  ASSERT_TRUE(wall.seen);
  // A box that leaves the wall's centre outside it.
  const std::array<GLint, 4> box{wall.x + 4, 0, kWidth - wall.x - 4, kHeight};
  glEnable(GL_SCISSOR_TEST);
  glScissor(box[0], box[1], box[2], box[3]);
  map3d::render_frame(target_, 1.0f);
  ASSERT_TRUE(target_.setActive(true));
  EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_TRUE);
  std::array<GLint, 4> after{};
  glGetIntegerv(GL_SCISSOR_BOX, after.data());
  EXPECT_EQ(after, box);
  glDisable(GL_SCISSOR_TEST);
  EXPECT_TRUE(near(colour_at(wall.x, wall.y), kBackdrop)) << "outside the box nothing was composed";
}

TEST_F(Map3dFrameRenderGl, NoMapAPendingBuildOrAFailedCardDrawNothingAndEmptyTheWorldQueue) {
  struct idle_case {
    const char* name;
    void (*make)(scene_t&);
  };
  const idle_case cases[] = {
      {"no map", [](scene_t& s) { s.name.clear(); }},
      {"a build not started on the card", [](scene_t& s) { s.gpu_setup_done = false; }},
      {"the card failed the map", [](scene_t& s) { s.gl_failed = true; }},
  };
  for (const idle_case& c : cases) {
    scene_t& scene = map3d::state();
    const bool was_done = scene.gpu_setup_done;
    const std::string name = scene.name;
    c.make(scene);
    map3d::submit_batch(map3d::world_batch{2, nullptr, std::vector<map3d::world_vertex>(3), 0});
    map3d::submit_batch(map3d::world_batch{7, nullptr, std::vector<map3d::world_vertex>(6), 0});
    wall_.calls.clear();
    frame();
    EXPECT_TRUE(map3d::world_queue().empty()) << c.name;
    EXPECT_TRUE(wall_.calls.empty()) << c.name;
    EXPECT_TRUE(near(colour_at(kWidth / 2, kHeight / 2), kBackdrop)) << c.name;
    EXPECT_FLOAT_EQ(depth_at(kWidth / 2, kHeight / 2), 1.0f) << c.name;
    scene.name = name;
    scene.gpu_setup_done = was_done;
    scene.gl_failed = false;
  }
  // A frame that draws also leaves the queue empty.
  map3d::submit_batch(map3d::world_batch{4, nullptr, std::vector<map3d::world_vertex>(3), 0});
  frame();
  EXPECT_TRUE(map3d::world_queue().empty());
  EXPECT_EQ(wall_.calls.size(), 2u);
}

TEST_F(Map3dFrameRenderGl, CardZonesCountOnlyWhileTheOverlayListsThem) {
  ASSERT_STREQ(frame_section_name(map3d::kModelsZone), "GPU modelos3D");
  ASSERT_STREQ(frame_section_name(map3d::kOverlaysZone), "GPU niebla/nieve");
  ASSERT_STREQ(frame_section_name(map3d::kDepthZone), "GPU profundidad");
  struct zone_case {
    bool listed;
    bool direct;
  };
  const zone_case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const zone_case& c : cases) {
    // A window twice the view draws directly.
    show_view(c.direct ? 100.0f : 200.0f, c.direct ? 75.0f : 150.0f);
    ASSERT_EQ(map3d::supersample_target(target_) == nullptr, c.direct);
    set_render_sections_gpu_listed(c.listed);
    // The key's first two frames: both draw the scene (a still camera's
    // later frames would copy the cached picture instead).
    map3d::scene_frame_cache() = map3d::frame_cache{};
    average_frame_sections(1);
    frame();
    frame();
    average_frame_sections(2);
    const double once = c.listed ? 1.0 : 0.0;
    // Ground depth before the scene, the scene's depth after it.
    const double twice = c.listed ? 2.0 : 0.0;
    const std::string what = std::string(c.listed ? "listed" : "not listed") + (c.direct ? ", direct" : ", supersampled");
    EXPECT_DOUBLE_EQ(frame_section_average(map3d::kModelsZone).calls_per_frame, once) << what;
    EXPECT_DOUBLE_EQ(frame_section_average(map3d::kOverlaysZone).calls_per_frame, once) << what;
    EXPECT_DOUBLE_EQ(frame_section_average(map3d::kDepthZone).calls_per_frame, twice) << what;
  }
}

// Half-transparent red, premultiplied, over green: red plus half the green.
TEST_F(Map3dFrameRenderGl, ComposingAddsThePremultipliedTextureOverTheWholeView) {
  sf::RenderTexture* texture = map3d::supersample_target(target_);
  ASSERT_NE(texture, nullptr);
  texture->clear(sf::Color(128, 0, 0, 128));
  target_.clear(kBackdrop);
  map3d::compose_to_target(target_, *texture,
                           sf::BlendMode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add));
  ASSERT_TRUE(target_.setActive(true));
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kWidth - 1, kHeight - 1}, std::pair{kWidth / 2, kHeight / 3}}) {
    const rgba c = colour_at(x, y);
    EXPECT_TRUE(near(c, sf::Color(128, 64, 0), 3)) << x << ", " << y << ": " << c.r << ", " << c.g << ", " << c.b;
  }
}

// The passes write premultiplied colour into the cleared texture: a scene
// of half-transparent red lands on the target as red plus half of what was
// there.
TEST_F(Map3dFrameRenderGl, TheSupersampledSceneIsComposedAsPremultipliedColour) {
  map3d::set_scene_pass_for_tests([](scene_t&, float, float, float, bool depth_only) {
    if (depth_only) return;
    sf::Shader::bind(nullptr);
    sf::Texture::bind(nullptr);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glColor4f(0.5f, 0.0f, 0.0f, 0.5f);
    wall_pass::square(32.0f, 16.0f, 200.0f, 0.0f);
  });
  frame();
  const rgba c = colour_at(kWidth / 2, kHeight / 2);
  EXPECT_TRUE(near(c, sf::Color(128, 64, 0), 3)) << c.r << ", " << c.g << ", " << c.b;
}

TEST_F(Map3dFrameRenderGl, DepthBlitCopiesTheSourceDepthAndStateGoesBackToSfml) {
  sf::RenderTexture source;
  ASSERT_TRUE(source.create(kWidth, kHeight, sf::ContextSettings(24, 0, 0, 1, 1)));
  ASSERT_TRUE(source.setActive(true));
  glDepthMask(GL_TRUE);
  glClearDepth(0.25);
  glClear(GL_DEPTH_BUFFER_BIT);
  GLint framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  ASSERT_NE(framebuffer, 0);

  ASSERT_TRUE(target_.setActive(true));
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  while (glGetError() != GL_NO_ERROR) {
  }
  map3d::blit_depth(static_cast<std::uint32_t>(framebuffer), target_);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_NEAR(depth_at(3, 3), 0.25f, 1e-3);
  EXPECT_NEAR(depth_at(kWidth - 2, kHeight - 2), 0.25f, 1e-3);
  // Reads come from the target's own framebuffer again.
  GLint read = 0;
  GLint drawn = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
  EXPECT_EQ(read, drawn);

  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnableClientState(GL_NORMAL_ARRAY);
  sf::Shader::bind(map3d::shaders().get(map3d::kObjects));
  map3d::reset_after_3d(target_);
  EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE);
  GLboolean depth_writes = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depth_writes);
  EXPECT_EQ(depth_writes, GL_FALSE);
  std::array<GLboolean, 4> colour_mask{};
  glGetBooleanv(GL_COLOR_WRITEMASK, colour_mask.data());
  EXPECT_EQ(colour_mask, (std::array<GLboolean, 4>{GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE}));
  EXPECT_EQ(glIsEnabled(GL_NORMAL_ARRAY), GL_FALSE);
  GLint program = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  EXPECT_EQ(program, 0);
}

// Pixel for pixel, leaving out the picture's transparent texels.
TEST_F(Map3dFrameRenderGl, CachedPictureCoversTheViewportButWhereItIsTransparent) {
  if (map3d::shaders().get(map3d::kCachedBlit) == nullptr) GTEST_SKIP() << "no cached_blit program on this driver";
  sf::Image picture;
  picture.create(kWidth, kHeight, sf::Color(0, 0, 0, 0));
  for (unsigned y = 0; y < static_cast<unsigned>(kHeight); ++y) {
    for (unsigned x = 0; x < static_cast<unsigned>(kWidth / 2); ++x) picture.setPixel(x, y, sf::Color(0, 0, 255, 255));
  }
  sf::Texture texture;
  ASSERT_TRUE(texture.loadFromImage(picture));
  ASSERT_TRUE(target_.setActive(true));
  target_.clear(kBackdrop);
  ASSERT_TRUE(map3d::begin_3d_view(target_, static_cast<float>(kWidth), static_cast<float>(kHeight)));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  map3d::draw_cached_frame(texture);
  map3d::reset_after_3d(target_);
  ASSERT_TRUE(target_.setActive(true));
  // Rows in GL order; the picture's columns are the same either way.
  EXPECT_TRUE(near(colour_at(2, 2), sf::Color::Blue, 2));
  EXPECT_TRUE(near(colour_at(kWidth / 2 - 1, kHeight - 3), sf::Color::Blue, 2));
  EXPECT_TRUE(near(colour_at(kWidth / 2, 2), kBackdrop, 2));
  EXPECT_TRUE(near(colour_at(kWidth - 2, kHeight - 3), kBackdrop, 2));
}

// The program's own route: a map read and built for the card, the frame
// driver's floor step and frame on the renderer's back buffer, and sprites
// drawn after it at a depth.
class Map3dFrameGameGl : public map3d_test::Map3dGameGl {
 protected:
  void SetUp() override {
    Map3dGameGl::SetUp();
    if (set_up_failed()) return;
    qm::test::M3dFile file;
    file.width = 24;
    file.height = 24;
    file.atlas_colour = qm::test::tga_image(32, 32, std::array<std::uint8_t, 4>{200, 200, 200, 255});
    qm::test::write_m3d(dir_.path() / "mapdata/frame3d.m3d", file);
    qm::test::write_m3d(dir_.path() / "mapdata/default.m3d", file);
  }
  void TearDown() override {
    map3d::set_scene_pass_for_tests(nullptr);
    Map3dGameGl::TearDown();
  }


  // The ground point under the view's centre, where the wall goes.
  static std::array<float, 2> ground_under(float sx, float sy) {
    std::array<float, 3> origin{};
    std::array<float, 3> direction{};
    map3d::screen_ray(sx, sy, origin, direction);
    const float t = direction[2] != 0.0f ? -origin[2] / direction[2] : 0.0f;
    return {origin[0] + t * direction[0], origin[1] + t * direction[1]};
  }

  pixel_point back_buffer_pixel(float x, float y, float z) const {
    const sf::RenderTexture* buffer = renderer_->back_buffer();
    const sf::Vector2f view = buffer->getView().getSize();
    return pixel_of(x, y, z, view.x, view.y, static_cast<int>(buffer->getSize().x),
                    static_cast<int>(buffer->getSize().y));
  }

  void check_sprites_against_wall(bool stand_in);

  // One game frame's 3D steps as the game screen runs them.
  void draw_3d_steps() {
    sf::RenderTexture* buffer = renderer_->back_buffer();
    buffer->clear(sf::Color::Magenta);
    game_.update_map3d();
    game_.draw_map3d_objects();
    game_.draw_map3d();
  }

  // A white square of `size` view units centred on the point, drawn as the
  // 2D renderer draws a sprite at `depth`; the colour at its centre.
  rgba sprite_colour(const pixel_point& at, float depth) {
    sf::RenderTexture* buffer = renderer_->back_buffer();
    sf::Image white;
    white.create(8, 8, sf::Color::White);
    sf::Texture texture;
    EXPECT_TRUE(texture.loadFromImage(white));
    sf::Sprite sprite(texture);
    const sf::Vector2f view = buffer->getView().getSize();
    const float sx = (static_cast<float>(at.x) + 0.5f) * view.x / static_cast<float>(buffer->getSize().x);
    const float sy =
        (static_cast<float>(buffer->getSize().y - 1 - at.y) + 0.5f) * view.y / static_cast<float>(buffer->getSize().y);
    const sf::Vector2f origin = buffer->getView().getCenter() - 0.5f * view;
    sprite.setPosition(origin.x + sx - 4.0f, origin.y + sy - 4.0f);
    EXPECT_TRUE(qm::shared::render::enable_depth(*renderer_, depth));
    buffer->draw(sprite);
    qm::shared::render::disable_depth(depth);
    EXPECT_TRUE(buffer->setActive(true));
    glFinish();
    return colour_at(at.x, at.y);
  }
};

// The scene's depth in the back buffer hides a sprite drawn behind the wall
// and lets one in front of it show; open ground keeps none.
void Map3dFrameGameGl::check_sprites_against_wall(bool stand_in) {
  ASSERT_TRUE(renderer_->back_buffer()->setActive(true));
  ASSERT_TRUE(map3d::build_shaders());
  enter_and_wait("frame3d");
  ASSERT_TRUE(map3d::is_on());
  game_.update_map3d();
  ASSERT_TRUE(map3d::is_active());
  const sf::Vector2f view = renderer_->back_buffer()->getView().getSize();
  const std::array<float, 2> centre = ground_under(0.5f * view.x, 0.5f * view.y);
  constexpr float kWallHeight = 30.0f;
  constexpr float kHalf = 24.0f;

  wall_pass wall;
  wall.x = centre[0];
  wall.y = centre[1];
  wall.half = kHalf;
  wall.z = kWallHeight;
  wall.buried_x = centre[0] + 4.0f * kHalf;
  wall.buried_y = centre[1];
  scene_t& scene = map3d::state();
  if (stand_in) {
    map3d::set_scene_pass_for_tests(wall.fn());
  } else {
    map3d::baked_chunk chunk;
    chunk.colour = {1.0f, 0.0f, 0.0f};
    const float x0 = wall.x - kHalf;
    const float x1 = wall.x + kHalf;
    const float y0 = wall.y - kHalf;
    const float y1 = wall.y + kHalf;
    chunk.positions = {x0, y0, kWallHeight, x1, y0, kWallHeight, x1, y1, kWallHeight, x0, y1, kWallHeight};
    chunk.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    chunk.texcoords = {0, 0, 1, 0, 1, 1, 0, 1};
    chunk.indices = {0, 1, 2, 0, 2, 3};
    chunk.update_bounds();
    scene.baked_chunks.push_back(std::move(chunk));
  }
  draw_3d_steps();
  if (!stand_in && scene.triangle_count == 0) GTEST_SKIP() << "needs the scene pass's drawing of baked chunks";
  if (stand_in) {
    EXPECT_EQ(wall.calls, (std::vector<bool>{false, true}));
  }

  const pixel_point top = back_buffer_pixel(wall.x, wall.y, kWallHeight);
  const pixel_point open = back_buffer_pixel(wall.buried_x, wall.buried_y, 0.0f);
  ASSERT_TRUE(top.seen && open.seen);
  ASSERT_TRUE(renderer_->back_buffer()->setActive(true));
  EXPECT_NEAR(depth_at(top.x, top.y), top.depth, 2e-3) << "the wall's depth in the back buffer";
  EXPECT_FLOAT_EQ(depth_at(open.x, open.y), 1.0f) << "open ground";

  // 40 px behind the wall's top, and 40 px nearer than it.
  float sx = 0.0f;
  float sy = 0.0f;
  float d = 0.0f;
  ASSERT_TRUE(map3d::project_point(wall.x, wall.y, kWallHeight, sx, sy, d));
  const rgba behind = sprite_colour(top, qm::shared::render::normalize_depth(d + 40.0f));
  EXPECT_FALSE(near(behind, sf::Color::White, 30)) << "hidden behind the wall: " << behind.r << ", " << behind.g;
  const rgba in_front = sprite_colour(top, qm::shared::render::normalize_depth(d - 40.0f));
  EXPECT_TRUE(near(in_front, sf::Color::White, 4)) << "in front of it: " << in_front.r << ", " << in_front.g;
  const rgba on_open_ground = sprite_colour(open, qm::shared::render::normalize_depth(d + 400.0f));
  EXPECT_TRUE(near(on_open_ground, sf::Color::White, 4)) << "far back on open ground";
}

TEST_F(Map3dFrameGameGl, SpritesAtADepthHideBehindAStandInWallAndShowInFront) { check_sprites_against_wall(true); }

// The same with the scene pass's own drawing of a baked square; skipped
// while the scene pass draws nothing.
TEST_F(Map3dFrameGameGl, SpritesAtADepthHideBehindTheScenePassesBakedSquare) { check_sprites_against_wall(false); }

TEST_F(Map3dFrameGameGl, TheCharacterScreensBackdropReachesTheFrame) {
  wall_pass wall;
  map3d::set_scene_pass_for_tests(wall.fn());
  EXPECT_FALSE(map3d::shaders().built);
  game_.set_map3d_preview("default");
  // The mode manager's update steps the preview's read each frame.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (map3d::is_being_loaded("default") && std::chrono::steady_clock::now() < deadline) {
    map3d::step_preview(game_.map3d_render_target());
    std::this_thread::yield();
  }
  ASSERT_FALSE(map3d::is_being_loaded("default"));
  EXPECT_TRUE(map3d::shaders().built) << "warmed up before the read";
  ASSERT_EQ(map3d::state().name, "default");
  EXPECT_TRUE(game_.draw_front_background());
  EXPECT_EQ(wall.calls, (std::vector<bool>{false, true}));
}

}  // namespace
