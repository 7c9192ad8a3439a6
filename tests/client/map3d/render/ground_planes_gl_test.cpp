// The scene's ground planes on a tiny map whose floor arrays the map's own
// card start made, seen through an orthographic view straight down: tile
// colours at tile centres, the margins in metres, depth-only ground, the
// abyss floor and its border strips, and the shadow overlay.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "client/map3d/gl/shaders.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/driver_entries.h"
#include "tests/client/map3d/render/floor_colours.h"
#include "tests/support/fresh_statics.h"

namespace {

using map3d::scene_t;

// World window shown: x in [-70, 130), y in [-70, 80), one map pixel per
// screen pixel.
constexpr int kWidth = 200;
// Together with kBottom this puts y from -70 to 80 on screen.
constexpr int kHeight = 150;
constexpr float kLeft = -70.0f;
constexpr float kBottom = -70.0f;
// 10 m per map pixel: 420 m reach 42 px beyond the map, 30 m 3 px.
constexpr float kScale = 10.0f;
// Tiles are 32 px wide and tile (0, 0) is centred on the origin, so the map spans -16 to 80 in x
// and -16 to 48 in y.
constexpr int kTilesX = 3;
constexpr int kTilesY = 2;

using map3d_test::rgba;
// One layer per tile (row by row), then the hole layer and the outside one.
const std::array<rgba, 8> kLayerColours = {{
    {200, 40, 30, 255},
    {30, 180, 60, 255},
    {40, 60, 220, 255},
    {220, 200, 40, 255},
    {150, 60, 170, 255},
    {90, 90, 90, 0},  // a hole in the ground
    {120, 120, 120, 255},
    {0, 0, 0, 255},
}};
// Layer 5 is the tile at column 2, row 1, centred on (64, 32). Its alpha of 0 makes it a hole,
// where the cleared background has to show through.
constexpr int kHoleTile = 5;
// The layer shown around the map, the first one after the six tiles.
constexpr int kOutsideLayer = 6;
// Differs from every layer's colour, so a pixel that was never drawn can be recognised.
const rgba kClear{10, 20, 30, 255};

// Each test runs begin, one of the scene's draw calls, then read, and compares single pixels.
// begin resets the GL state a previous draw may have changed, and read copies colour and depth so
// that the checks no longer touch GL.
class Map3dGroundPlanesGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.create(kWidth, kHeight, sf::ContextSettings(24, 0, 0, 1, 1)));
    ASSERT_TRUE(target_.setActive(true));
    // Shaders need a current context, so they are built after the target is made active and before
    // the scene prepares its own GL objects.
    ASSERT_TRUE(map3d::build_shaders());
    scene_.name = "planes";
    scene_.scale = kScale;
    scene_.grid_width = kTilesX;
    scene_.grid_height = kTilesY;
    // Fog starts far beyond the tiny map, so it can't tint the colours being compared.
    scene_.ambient.fog_start = 1.0e9f;
    scene_.ambient.fog_end = 2.0e9f;
    scene_.outside_layers.fill(static_cast<float>(kOutsideLayer));
    // The floor colours must be in the scene before prepare_gpu, which makes the floor arrays from
    // them.
    map3d_test::give_floor_colours(scene_, kLayerColours, kTilesX, kTilesY);
    scene_.prepare_gpu(true);
    ASSERT_FALSE(scene_.gl_failed);
    ASSERT_FALSE(scene_.floor_array_textures.empty());
  }
  void TearDown() override {
    sf::Shader::bind(nullptr);
    // Releases the scene's GL objects before the fixture's members, and with them the target's
    // context, are destroyed.
    scene_.release();
  }

  // Clears, then sets the view straight down on the world window.
  void begin(const rgba& clear = kClear) {
    ASSERT_TRUE(target_.setActive(true));
    glViewport(0, 0, kWidth, kHeight);
    // Scissor and write masks also apply to glClear, so they are reset before the clear; otherwise
    // parts of an earlier picture could survive.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The near and far planes at -1000 and 1000 leave room for every height the tests use, and a
    // greater z is nearer to the viewer.
    glOrtho(kLeft, kLeft + kWidth, kBottom, kBottom + kHeight, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  void read() {
    // Detaches whatever shader the scene left bound, so the next pass in the same test starts
    // without it.
    sf::Shader::bind(nullptr);
    glFinish();
    colour_.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    depth_.assign(static_cast<std::size_t>(kWidth) * kHeight, 0.0f);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, colour_.data());
    glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depth_.data());
  }
  // At the world point (x, y), map pixels.
  rgba colour_at(float x, float y) const {
    const std::size_t i = index(x, y) * 4;
    return {colour_[i], colour_[i + 1], colour_[i + 2], colour_[i + 3]};
  }
  float depth_at(float x, float y) const { return depth_[index(x, y)]; }
  static std::size_t index(float x, float y) {
    // Floor, not a plain cast: a cast rounds toward zero and would be wrong left of the window's
    // edge. Points outside the window are not caught, so callers have to stay within it.
    const int px = static_cast<int>(std::floor(x - kLeft));
    const int py = static_cast<int>(std::floor(y - kBottom));
    return static_cast<std::size_t>(py) * kWidth + static_cast<std::size_t>(px);
  }
  // The window depth of world height z under the view.
  static float depth_of(float z) { return 0.5f - z / 2000.0f; }

  // Leaves alpha out, and allows two steps per channel for rounding in texture and blending.
  static bool near(const rgba& a, const rgba& b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
  scene_t scene_;
  std::vector<std::uint8_t> colour_;
  std::vector<float> depth_;
};

// Both colours are copied first, so each argument is evaluated once. The last argument may be a
// chain of streamed values.
#define EXPECT_COLOUR(actual, want, what)                                                                      \
  do {                                                                                                         \
    const rgba a_ = (actual);                                                                                  \
    const rgba w_ = (want);                                                                                    \
    EXPECT_TRUE(near(a_, w_)) << what << ": (" << a_.r << ", " << a_.g << ", " << a_.b << ") want (" << w_.r \
                              << ", " << w_.g << ", " << w_.b << ")";                                          \
  } while (0)

TEST_F(Map3dGroundPlanesGl, FlatGroundShowsEachTileAtItsCentreAndTheOutsideGroundToItsMargin) {
  begin();
  scene_.draw_flat_ground();
  read();
  for (int ty = 0; ty < kTilesY; ++ty) {
    for (int tx = 0; tx < kTilesX; ++tx) {
      const int layer = ty * kTilesX + tx;
      const float x = 32.0f * tx + 0.5f;
      const float y = 32.0f * ty + 0.5f;
      // The hole tile shows the clear colour: flat ground leaves it out instead of filling it with
      // the outside layer.
      const rgba want = layer == kHoleTile ? kClear : kLayerColours[static_cast<std::size_t>(layer)];
      EXPECT_COLOUR(colour_at(x, y), want, "tile " << tx << ", " << ty);
    }
  }
  // The map reaches -16 .. 80 x -16 .. 48; the ground 42 px (420 m) more.
  const rgba outside = kLayerColours[kOutsideLayer];
  // With 42 px of margin the ground ends at x = -58 and x = 122 and at y = -58. The samples lie
  // half a pixel to either side of these edges.
  EXPECT_COLOUR(colour_at(-57.5f, 0.5f), outside, "left margin");
  EXPECT_COLOUR(colour_at(121.5f, 0.5f), outside, "right margin");
  EXPECT_COLOUR(colour_at(0.5f, -57.5f), outside, "top margin");
  EXPECT_COLOUR(colour_at(-58.5f, 0.5f), kClear, "past the left margin");
  EXPECT_COLOUR(colour_at(122.5f, 0.5f), kClear, "past the right margin");
  EXPECT_COLOUR(colour_at(0.5f, -58.5f), kClear, "past the top margin");
}

TEST_F(Map3dGroundPlanesGl, GroundDepthWritesDepthOnlyWhereThereIsGround) {
  begin();
  scene_.draw_ground_depth();
  // Drawing depth alone means switching colour writes off. If they stayed off, everything drawn
  // afterwards would be invisible, so the mask and the polygon offset are checked before anything
  // else resets them.
  GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]) << "colour writes are on again";
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
  read();
  // Not one pixel's colour may have changed, over ground or elsewhere.
  for (std::size_t i = 0; i < colour_.size(); i += 4) {
    ASSERT_TRUE(colour_[i] == kClear.r && colour_[i + 1] == kClear.g && colour_[i + 2] == kClear.b) << i / 4;
  }
  EXPECT_LT(depth_at(0.5f, 0.5f), 1.0f);
  // The tolerance of 0.01 corresponds to 20 px of height, so this only places the ground roughly.
  EXPECT_NEAR(depth_at(0.5f, 0.5f), depth_of(0.0f), 0.01f);
  EXPECT_LT(depth_at(-57.5f, 0.5f), 1.0f);
  // Untouched depth stays at the cleared value of 1, so whatever lies behind the hole can still be
  // drawn there.
  EXPECT_FLOAT_EQ(depth_at(64.5f, 32.5f), 1.0f) << "the hole tile";
  EXPECT_FLOAT_EQ(depth_at(-58.5f, 0.5f), 1.0f) << "past the margin";
}

TEST_F(Map3dGroundPlanesGl, MapPlaneIsTheMapGrownByTheMarginInMetresAtItsHeight) {
  struct plane_case {
    float margin_m;
    float z_m;
    float reach;  // map pixels beyond the map
  };
  // At 10 m per pixel 30 m reach 3 px and 420 m reach 42 px. The height is scaled the same way:
  // 100 m is 10 px, -250 m is -25 px.
  const plane_case cases[] = {{0.0f, 0.0f, 0.0f}, {30.0f, 100.0f, 3.0f}, {420.0f, -250.0f, 42.0f}};
  for (const plane_case& c : cases) {
    begin();
    // OpenGL writes depth only while the depth test is enabled, so it is turned on with a
    // comparison that lets everything pass.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glColor3f(1.0f, 1.0f, 1.0f);
    scene_.draw_map_plane(c.margin_m, c.z_m, 0.0f, 0.0f);
    read();
    const float l = -16.0f - c.reach;
    const float r = 80.0f + c.reach;
    const float t = -16.0f - c.reach;
    // One sample just inside and one just outside the left, right and top edges, so an error of a
    // single pixel in the reach fails.
    EXPECT_COLOUR(colour_at(l + 0.5f, 0.5f), (rgba{255, 255, 255, 255}), "margin " << c.margin_m);
    EXPECT_COLOUR(colour_at(r - 0.5f, 0.5f), (rgba{255, 255, 255, 255}), "margin " << c.margin_m);
    EXPECT_COLOUR(colour_at(0.5f, t + 0.5f), (rgba{255, 255, 255, 255}), "margin " << c.margin_m);
    EXPECT_COLOUR(colour_at(l - 0.5f, 0.5f), kClear, "margin " << c.margin_m);
    EXPECT_COLOUR(colour_at(r + 0.5f, 0.5f), kClear, "margin " << c.margin_m);
    EXPECT_COLOUR(colour_at(0.5f, t - 0.5f), kClear, "margin " << c.margin_m);
    EXPECT_NEAR(depth_at(0.5f, 0.5f), depth_of(c.z_m / kScale), 0.0005f) << "margin " << c.margin_m;
  }
}

// The abyss layout: the map alone at the abyss floor (below 0 scaled by the
// depth factor, above it not), darkened in colour, and four border strips of
// 420 m at the outside level.
TEST_F(Map3dGroundPlanesGl, AbyssFloorLiesAtItsDepthWithFourBorderStripsAtTheOutsideLevel) {
  struct abyss_case {
    float level_m;
    float factor;
    float floor_px;
  };
  // The floor's z has the opposite sign to the level: -200 m times 1.5 is -300 m and lands at 30
  // px. A level above 0 ignores the factor, so 50 m lands at -5 px, not -15.
  const abyss_case cases[] = {{-200.0f, 1.5f, 30.0f}, {50.0f, 3.0f, -5.0f}};
  scene_.ground.abyss_on = true;
  scene_.ground.outside_level_on = true;
  scene_.ground.outside_level = -100.0f;
  for (const abyss_case& c : cases) {
    scene_.ground.abyss_level = c.level_m;
    scene_.ground.abyss_scale = c.factor;
    begin();
    scene_.draw_ground_depth();
    read();
    EXPECT_NEAR(depth_at(0.5f, 0.5f), depth_of(c.floor_px), 0.0005f) << "floor, level " << c.level_m;
    EXPECT_NEAR(depth_at(79.5f, 15.5f), depth_of(c.floor_px), 0.0005f) << "far edge of the floor";
    EXPECT_FLOAT_EQ(depth_at(64.5f, 32.5f), 1.0f) << "the hole tile";
    // The outside level of -100 m keeps its sign, giving -10 px.
    const float border = depth_of(-10.0f);
    // Several points sit half a pixel beyond the map's edge, where a gap between floor and strip
    // would read as depth 1. The corners check that the upper strip runs the full width.
    const std::array<std::array<float, 2>, 8> strips = {{
        {-57.5f, -57.5f}, {121.5f, -57.5f}, {0.5f, -57.5f},  // above the map
        {-57.5f, 0.5f},   {-16.5f, 47.5f},                    // left of it
        {80.5f, 0.5f},    {121.5f, 47.5f},                    // right of it
        {0.5f, 48.5f},                                        // below it
    }};
    for (const auto& p : strips) {
      EXPECT_NEAR(depth_at(p[0], p[1]), border, 0.0005f) << p[0] << ", " << p[1];
    }
    EXPECT_FLOAT_EQ(depth_at(-58.5f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(depth_at(0.5f, -58.5f), 1.0f);

    // A new clear separates the colour pass from the depth pass.
    begin();
    scene_.draw_flat_ground();
    read();
    const rgba tile0 = kLayerColours[0];
    const rgba shown = colour_at(0.5f, 0.5f);
    // Only the order of magnitude is fixed: red must fall from 200 to below 100. The border around
    // it keeps its full colour.
    EXPECT_LT(shown.r, tile0.r / 2) << "the abyss floor is shaded";
    EXPECT_COLOUR(colour_at(-57.5f, 0.5f), kLayerColours[kOutsideLayer], "border");
  }
}

TEST_F(Map3dGroundPlanesGl, ShadowOverlayDarkensTheMapGrownByThirtyMetres) {
  map3d::set_render_options(1, false);
  // A packed depth of 0 everywhere: every ground point is in shadow.
  scene_.shadow_target = std::make_unique<sf::RenderTexture>();
  ASSERT_TRUE(scene_.shadow_target->create(16, 16));
  scene_.shadow_target->clear(sf::Color(0, 0, 0, 0));
  scene_.shadow_target->display();
  scene_.shadow_size = 16;
  // The sun's matrix takes the world window to 0..1, every height to 0.5.
  std::array<float, 16> m{};
  m[0] = 1.0f / kWidth;
  m[5] = 1.0f / kHeight;
  m[12] = -kLeft / kWidth;
  m[13] = -kBottom / kHeight;
  m[14] = 0.5f;
  m[15] = 1.0f;
  // The overlay's matrix is the second of the 4 x 4 matrices in this array, hence the offset of
  // 16.
  std::copy(m.begin(), m.end(), scene_.sun_matrices.begin() + 16);
  // Creating and drawing to the shadow texture made its own context current, so the test's target
  // has to be made active again.
  ASSERT_TRUE(target_.setActive(true));
  begin(rgba{255, 255, 255, 255});
  // begin turns blending off, so it is enabled only afterwards. The overlay depends on it, as it
  // darkens what is already there.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  scene_.draw_shadow_overlay();
  read();
  // 255 * 0.58 is 147.9.
  const rgba shadowed{148, 148, 148, 255};  // 42 % black over white
  const rgba white{255, 255, 255, 255};
  EXPECT_COLOUR(colour_at(0.5f, 0.5f), shadowed, "map");
  // 30 m are 3 px, so the overlay ends at x = -19 and x = 83; each pair of samples lies half a
  // pixel to either side.
  EXPECT_COLOUR(colour_at(-18.5f, 0.5f), shadowed, "inside 30 m");
  EXPECT_COLOUR(colour_at(82.5f, 0.5f), shadowed, "inside 30 m");
  EXPECT_COLOUR(colour_at(-19.5f, 0.5f), white, "past 30 m");
  EXPECT_COLOUR(colour_at(83.5f, 0.5f), white, "past 30 m");
  EXPECT_COLOUR(colour_at(0.5f, -19.5f), white, "past 30 m");
}

}  // namespace
