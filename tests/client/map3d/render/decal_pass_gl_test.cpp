// Ground decals under a real driver: the additive and the soft blend read
// back over a grey ground, the target's alpha kept, a decal without texture
// skipped while the rest draw, the scene's depth hiding a decal without the
// decal writing any, and the state handed back.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "client/map3d/map3d.h"
#include "client/map3d/render/later_passes.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/driver_entries.h"
#include "tests/support/fresh_statics.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr std::uint8_t kGrey = 128;

struct rgba {
  int r = 0;
  int g = 0;
  int b = 0;
  int a = 0;
};

class Map3dDecalPassGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.create(kWidth, kHeight, sf::ContextSettings(24, 0, 0, 1, 1)));
    ASSERT_TRUE(target_.setActive(true));
    sf::Image white;
    white.create(4, 4, sf::Color::White);
    ASSERT_TRUE(white_.loadFromImage(white));
    // Map pixels straight onto the target's pixels, seen from above; no map
    // is loaded, so the ground lies at 0.
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, kWidth, 0.0, kHeight, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    map3d::decal_list().clear();
  }

  // Grey ground, its alpha half, depth 1.
  static void clear() {
    glClearColor(kGrey / 255.0f, kGrey / 255.0f, kGrey / 255.0f, kGrey / 255.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  map3d::decal_t decal(float x, float y, float half, std::array<float, 3> colour, bool soft) const {
    map3d::decal_t d;
    d.texture = &white_;
    d.x = x;
    d.y = y;
    d.axis_u = {half, 0.0f};
    d.axis_v = {0.0f, half};
    d.color = colour;
    d.soft = soft;
    return d;
  }
  static rgba at(int x, int y) {
    glFinish();
    std::array<std::uint8_t, 4> c{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, c.data());
    return {c[0], c[1], c[2], c[3]};
  }
  static float depth_at(int x, int y) {
    float d = -1.0f;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
  }
  static void expect_colour(const rgba& got, int r, int g, int b, const char* what) {
    EXPECT_LE(std::abs(got.r - r), 2) << what << ": r " << got.r;
    EXPECT_LE(std::abs(got.g - g), 2) << what << ": g " << got.g;
    EXPECT_LE(std::abs(got.b - b), 2) << what << ": b " << got.b;
  }

  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
  sf::Texture white_;
};

TEST_F(Map3dDecalPassGl, AdditiveAndSoftBlendsReadBackAndTheAlphaStays) {
  struct blend_case {
    const char* what;
    bool soft;
    int r;
    int g;
    int b;
  };
  // Colour (0.5, 0.25, 0) over grey 128: additive adds it; soft adds it and
  // darkens the ground by one minus it.
  const blend_case cases[] = {
      {"additive", false, 255, 192, 128},
      {"soft", true, 191, 160, 128},
  };
  for (const blend_case& c : cases) {
    clear();
    map3d::decal_list().push_back(decal(100.0f, 75.0f, 30.0f, {0.5f, 0.25f, 0.0f}, c.soft));
    map3d::draw_decals();
    const rgba inside = at(100, 75);
    expect_colour(inside, c.r, c.g, c.b, c.what);
    EXPECT_EQ(inside.a, kGrey) << c.what << ": the target's alpha is left alone";
    expect_colour(at(100, 20), kGrey, kGrey, kGrey, c.what);  // outside the square
    EXPECT_TRUE(map3d::decal_list().empty()) << c.what;
  }
}

TEST_F(Map3dDecalPassGl, ADecalWithoutTextureIsSkippedAndTheNextStillDraws) {
  clear();
  map3d::decal_t bare = decal(50.0f, 75.0f, 20.0f, {1.0f, 0.0f, 0.0f}, false);
  bare.texture = nullptr;
  map3d::decal_list().push_back(bare);
  map3d::decal_list().push_back(decal(150.0f, 75.0f, 20.0f, {0.0f, 0.0f, 0.5f}, false));
  map3d::draw_decals();
  expect_colour(at(50, 75), kGrey, kGrey, kGrey, "no texture");
  expect_colour(at(150, 75), kGrey, kGrey, 255, "the next decal");
  EXPECT_TRUE(map3d::decal_list().empty());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Map3dDecalPassGl, TheScenesDepthHidesADecalThatWritesNoDepthOfItsOwn) {
  clear();
  // The ground under the decal's left half at the decal's own height (the
  // grid floats 1 px over the ground), and a roof nearer the eye over its
  // right half.
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glBegin(GL_QUADS);
  glVertex3f(60, 45, 1);
  glVertex3f(100, 45, 1);
  glVertex3f(100, 105, 1);
  glVertex3f(60, 105, 1);
  glVertex3f(100, 45, 50);
  glVertex3f(140, 45, 50);
  glVertex3f(140, 105, 50);
  glVertex3f(100, 105, 50);
  glEnd();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  const float ground_depth = depth_at(80, 75);
  const float roof_depth = depth_at(120, 75);

  map3d::decal_list().push_back(decal(100.0f, 75.0f, 30.0f, {0.0f, 0.5f, 0.0f}, false));
  map3d::draw_decals();
  expect_colour(at(80, 75), kGrey, 255, kGrey, "on the ground it lies on");
  expect_colour(at(120, 75), kGrey, kGrey, kGrey, "under the roof");
  EXPECT_FLOAT_EQ(depth_at(80, 75), ground_depth);
  EXPECT_FLOAT_EQ(depth_at(120, 75), roof_depth);
  EXPECT_FLOAT_EQ(depth_at(75, 55), ground_depth);

  GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
  GLboolean writes = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
  EXPECT_EQ(writes, GL_TRUE);
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
}

TEST_F(Map3dDecalPassGl, AnEmptyListTouchesNoState) {
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  map3d::draw_decals();
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  GLboolean writes = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
  EXPECT_EQ(writes, GL_FALSE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Decals pushed while the frame cannot draw (no map yet, a build still
// pending, a failed card) go with that frame: none pile up to flare all at
// once, added together, on the first frame that draws.
TEST_F(Map3dDecalPassGl, AFrameThatCannotDrawDropsItsDecals) {
  map3d::scene_t& scene = map3d::state();
  struct frame_case {
    const char* what;
    const char* name;
    bool setup_done;
    bool failed;
  };
  const frame_case cases[] = {
      {"no map", "", true, false},
      {"build pending", "pendiente", false, false},
      {"failed card", "rota", true, true},
  };
  for (const frame_case& c : cases) {
    scene.name = c.name;
    scene.gpu_setup_done = c.setup_done;
    scene.gl_failed = c.failed;
    for (int i = 0; i < 3; ++i) map3d::decal_list().push_back(decal(100.0f, 75.0f, 30.0f, {0.5f, 0.5f, 0.5f}, false));
    map3d::render_frame(target_, 1.0f);
    EXPECT_TRUE(map3d::decal_list().empty()) << c.what;
  }
  scene.name.clear();
  scene.gpu_setup_done = false;
  scene.gl_failed = false;
}

}  // namespace
