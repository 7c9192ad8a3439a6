// The abyss haze on a small map seen straight down through an orthographic
// view: the layers in order at their depths, the haze where the abyss mask
// is set and not where it is clear, the drift of each layer between two
// times, the maps that get no haze, and the shared noise texture; then the
// haze in the 3D frame itself, on either of its paths.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <SFML/Graphics/View.hpp>

#include "client/map3d/gl/shaders.h"
#include "client/map3d/map3d.h"
#include "client/map3d/render/frame_render.h"
#include "client/map3d/render/frame_state.h"
#include "client/map3d/render/supersample.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"
#include "tests/client/map3d/render/floor_colours.h"
#include "client/map3d/render/later_passes.h"
#include "client/map3d/render/mask_layers.h"
#include "client/map3d/render/noise_texture.h"
#include "client/map3d/scene/scene.h"
#include "tests/support/fresh_statics.h"

namespace {

using map3d::scene_t;

// World window shown: x in [0, 200), y in [0, 150), one map pixel per
// screen pixel, inside a map of 8 x 6 tiles.
constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr int kTilesX = 8;
constexpr int kTilesY = 6;
// A tenth of a metre per map pixel: the noise cells span several pixels.
constexpr float kScale = 0.1f;
const sf::Color kClear(230, 220, 210);

struct drawn_layer {
  int layer = 0;
  float z = 0.0f;
  bool operator==(const drawn_layer& o) const { return layer == o.layer && z == o.z; }
};

// One mask value a tile: `set(x, y)` says whether tile (x, y) is chasm.
template <typename Set>
sf::Image tile_mask(Set set) {
  sf::Image image;
  image.create(kTilesX, kTilesY, sf::Color::Black);
  for (unsigned y = 0; y < kTilesY; ++y) {
    for (unsigned x = 0; x < kTilesX; ++x) {
      if (set(static_cast<int>(x), static_cast<int>(y))) image.setPixel(x, y, sf::Color(255, 0, 0));
    }
  }
  return image;
}

// The same mask as the bytes of a binary PNM file, as a map file may hold it.
std::vector<std::uint8_t> pnm_bytes(const sf::Image& image) {
  const std::string head = "P6\n" + std::to_string(image.getSize().x) + " " + std::to_string(image.getSize().y) +
                           "\n255\n";
  std::vector<std::uint8_t> bytes(head.begin(), head.end());
  for (unsigned y = 0; y < image.getSize().y; ++y) {
    for (unsigned x = 0; x < image.getSize().x; ++x) {
      const sf::Color c = image.getPixel(x, y);
      bytes.insert(bytes.end(), {c.r, c.g, c.b});
    }
  }
  return bytes;
}

class Map3dMaskLayersGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.create(kWidth, kHeight, sf::ContextSettings(24, 0, 0, 1, 1)));
    ASSERT_TRUE(target_.setActive(true));
    ASSERT_TRUE(map3d::build_shaders());
    ASSERT_NE(map3d::shaders().get(map3d::kMaskLayer), nullptr);
    scene_.name = "haze";
    scene_.scale = kScale;
    scene_.grid_width = kTilesX;
    scene_.grid_height = kTilesY;
    scene_.ambient.fog_start = 1.0e9f;
    scene_.ambient.fog_end = 2.0e9f;
    scene_.ground.abyss_on = true;
    map3d::set_mask_layer_hook_for_tests([this](int layer, float z) {
      drawn_.push_back({layer, z});
      if (only_layer_ >= 0) {
        const GLboolean on = layer == only_layer_ ? GL_TRUE : GL_FALSE;
        glColorMask(on, on, on, on);
      }
    });
  }
  void TearDown() override {
    map3d::set_mask_layer_hook_for_tests(nullptr);
    sf::Shader::bind(nullptr);
    scene_.release();
  }

  // Clears colour and depth, sets the view straight down on the window,
  // runs the pass at `time` and reads the colour back.
  void draw_at(float time) {
    ASSERT_TRUE(target_.setActive(true));
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(kClear.r / 255.0f, kClear.g / 255.0f, kClear.b / 255.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, kWidth, 0.0, kHeight, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    drawn_.clear();
    map3d::draw_mask_layers(scene_, time);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glFinish();
    colour_.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, colour_.data());
  }
  sf::Color at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return {colour_[i], colour_[i + 1], colour_[i + 2], colour_[i + 3]};
  }
  std::vector<float> brightness() const {
    std::vector<float> out(static_cast<std::size_t>(kWidth) * kHeight);
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = static_cast<float>(colour_[i * 4]) + colour_[i * 4 + 1] + colour_[i * 4 + 2];
    }
    return out;
  }
  // Pixels of [x0, x1) x [y0, y1) that differ from the clear colour.
  int changed(int x0, int y0, int x1, int y1) const {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (at(x, y) != kClear) ++count;
      }
    }
    return count;
  }
  void give_mask(sf::Image image) { *scene_.ground.abyss_decoded = std::move(image); }

  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
  scene_t scene_;
  std::vector<drawn_layer> drawn_;
  int only_layer_ = -1;
  std::vector<std::uint8_t> colour_;
};

// The shift (pixels) that best lays picture `a` onto picture `b`: b(p + d)
// is most like a(p).
std::pair<int, int> best_shift(const std::vector<float>& a, const std::vector<float>& b, int reach) {
  double best = std::numeric_limits<double>::max();
  std::pair<int, int> shift{0, 0};
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      double sum = 0.0;
      for (int y = reach; y < kHeight - reach; ++y) {
        for (int x = reach; x < kWidth - reach; ++x) {
          const float d = a[static_cast<std::size_t>(y * kWidth + x)] -
                          b[static_cast<std::size_t>((y + dy) * kWidth + x + dx)];
          sum += static_cast<double>(d) * d;
        }
      }
      if (sum < best) {
        best = sum;
        shift = {dx, dy};
      }
    }
  }
  return shift;
}

TEST_F(Map3dMaskLayersGl, SevenLayersAreDrawnDeepestFirstEachAtItsDepth) {
  give_mask(tile_mask([](int, int) { return true; }));
  draw_at(2.0f);
  std::vector<drawn_layer> want;
  for (int n = 6; n >= 0; --n) {
    want.push_back({n, -map3d::mask_layer_table()[static_cast<std::size_t>(n)].depth_m / kScale});
  }
  ASSERT_EQ(drawn_.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(drawn_[i].layer, want[i].layer) << "draw " << i;
    EXPECT_NEAR(drawn_[i].z, want[i].z, 1e-3f) << "draw " << i;
  }
  // The pass leaves blending off and depth writes on for what follows.
  GLboolean depth_writes = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depth_writes);
  EXPECT_EQ(depth_writes, GL_TRUE);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(Map3dMaskLayersGl, HazeDarkensTheChasmTilesAndLeavesTheClearOnes) {
  // The west half of the map is chasm: tiles 0 to 3, up to x = 96 in full.
  give_mask(tile_mask([](int x, int) { return x < 4; }));
  draw_at(3.0f);
  EXPECT_EQ(changed(130, 0, kWidth, kHeight), 0) << "no haze where the mask is clear";
  int dark = 0;
  int total = 0;
  for (int y = 0; y < kHeight; y += 3) {
    for (int x = 0; x < 94; x += 3) {
      ++total;
      const sf::Color c = at(x, y);
      // The deep layers hide what lies beneath, and the haze's brightest
      // colours, laid over one another, stay under 90.
      if (c.r < 90 && c.g < 90 && c.b < 90) ++dark;
    }
  }
  EXPECT_EQ(dark, total) << "the chasm is filled with dark haze";
  // The haze is not one flat colour: its noise shows.
  int lo = 255;
  int hi = 0;
  for (int x = 0; x < 94; ++x) {
    lo = std::min<int>(lo, at(x, 75).r);
    hi = std::max<int>(hi, at(x, 75).r);
  }
  EXPECT_GT(hi - lo, 3);
}

TEST_F(Map3dMaskLayersGl, MaskFromFileBytesIsMadeOnceAndItsBytesReleased) {
  const sf::Image mask = tile_mask([](int x, int) { return x < 4; });
  scene_.ground.abyss_image = pnm_bytes(mask);
  draw_at(1.0f);
  EXPECT_EQ(drawn_.size(), 7u);
  ASSERT_NE(scene_.ground.abyss_mask, nullptr);
  EXPECT_TRUE(scene_.ground.abyss_image.empty());
  EXPECT_TRUE(scene_.ground.abyss_decoded.empty());
  EXPECT_EQ(scene_.ground.abyss_mask->getSize(), sf::Vector2u(kTilesX, kTilesY));
  EXPECT_TRUE(scene_.ground.abyss_mask->isSmooth());
  EXPECT_EQ(changed(130, 0, kWidth, kHeight), 0);
  EXPECT_GT(changed(0, 0, 94, kHeight), 94 * kHeight * 9 / 10);
  const sf::Texture* made = scene_.ground.abyss_mask.get();
  draw_at(1.5f);
  EXPECT_EQ(scene_.ground.abyss_mask.get(), made) << "made once per map";
}

TEST_F(Map3dMaskLayersGl, MapsWithoutAUsableMaskOrAbyssDrawNothing) {
  struct no_haze_case {
    const char* what;
    bool abyss_on;
    bool decoded;
    std::vector<std::uint8_t> bytes;
  };
  // A PNG signature over bytes that are no PNG.
  const std::vector<std::uint8_t> broken = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3, 4, 5, 6, 7, 8};
  const no_haze_case cases[] = {
      {"an abyss without a mask", true, false, {}},
      {"a mask but no abyss", false, true, {}},
      {"an abyss whose mask bytes do not decode", true, false, broken},
  };
  for (const no_haze_case& c : cases) {
    SCOPED_TRACE(c.what);
    scene_.ground = map3d::ground_t{};
    scene_.ground.abyss_on = c.abyss_on;
    if (c.decoded) give_mask(tile_mask([](int, int) { return true; }));
    scene_.ground.abyss_image = c.bytes;
    for (const float time : {1.0f, 2.0f}) {
      draw_at(time);
      EXPECT_TRUE(drawn_.empty());
      EXPECT_EQ(changed(0, 0, kWidth, kHeight), 0);
      EXPECT_EQ(scene_.ground.abyss_mask, nullptr);
    }
    if (!c.bytes.empty()) {
      EXPECT_TRUE(scene_.ground.abyss_image.empty()) << "the bytes go after the one attempt";
    }
  }
}

TEST_F(Map3dMaskLayersGl, OddLayersDriftTowardMinusXEvenOnesTowardPlusXAndAllTowardPlusY) {
  give_mask(tile_mask([](int, int) { return true; }));
  // The deepest layer is nearly opaque at any density, too flat to follow.
  for (int n = 0; n < 6; ++n) {
    SCOPED_TRACE("layer " + std::to_string(n));
    const float sc = map3d::mask_layer_table()[static_cast<std::size_t>(n)].sc;
    // Pixels a second the pattern moves: noise cells a second over cells a pixel.
    const float speed_x = 0.11f / (sc * kScale);
    const float speed_y = 0.06f / (sc * kScale);
    const float dt = 6.0f / speed_x;
    only_layer_ = n;
    draw_at(10.0f);
    const std::vector<float> before = brightness();
    draw_at(10.0f + dt);
    const std::vector<float> after = brightness();
    const auto [dx, dy] = best_shift(before, after, 10);
    const float want_x = (n % 2 == 0 ? 1.0f : -1.0f) * speed_x * dt;
    const float want_y = speed_y * dt;
    EXPECT_NEAR(static_cast<float>(dx), want_x, 2.0f);
    EXPECT_NEAR(static_cast<float>(dy), want_y, 2.0f);
    EXPECT_EQ(dx > 0, n % 2 == 0);
    EXPECT_GT(dy, 0);
  }
}

TEST_F(Map3dMaskLayersGl, NoiseTextureHoldsTheBytesSmoothAndRepeatedMadeOnce) {
  sf::Texture* noise = map3d::noise_texture();
  ASSERT_NE(noise, nullptr);
  EXPECT_EQ(map3d::noise_texture(), noise);
  EXPECT_EQ(noise->getSize(), sf::Vector2u(256, 256));
  EXPECT_TRUE(noise->isSmooth());
  EXPECT_TRUE(noise->isRepeated());
  const sf::Image image = noise->copyToImage();
  const std::vector<std::uint8_t> bytes = map3d::noise_bytes();
  for (const auto& [x, y] : {std::pair<unsigned, unsigned>{0, 0}, {1, 0}, {255, 0}, {0, 1}, {200, 255}}) {
    const sf::Color c = image.getPixel(x, y);
    const std::uint8_t want = bytes[y * 256 + x];
    EXPECT_EQ(c, sf::Color(want, want, want, 255)) << x << ", " << y;
  }
}

// The frame among the sprites on a map of 3 x 2 tiles whose west column is
// chasm, the camera nearly straight above; the scene pass draws nothing, so
// the backdrop shows wherever the haze does not.
class Map3dHazeFrameGl : public ::testing::Test {
 protected:
  static constexpr int kFrameTilesX = 3;
  static constexpr int kFrameTilesY = 2;
  static constexpr float kFrameScale = 10.0f;

  void SetUp() override {
    ASSERT_TRUE(target_.create(kWidth, kHeight, sf::ContextSettings(24, 0, 0, 1, 1)));
    ASSERT_TRUE(target_.setActive(true));
    ASSERT_TRUE(map3d::build_shaders());
    scene_t& scene = map3d::state();
    scene.name = "haze frame";
    scene.scale = kFrameScale;
    scene.grid_width = kFrameTilesX;
    scene.grid_height = kFrameTilesY;
    scene.ambient.fog_start = 1.0e9f;
    scene.ambient.fog_end = 2.0e9f;
    scene.outside_layers.fill(6.0f);
    const std::array<map3d_test::rgba, 7> colours = {{{200, 40, 30, 255},
                                                      {30, 180, 60, 255},
                                                      {40, 60, 220, 255},
                                                      {220, 200, 40, 255},
                                                      {150, 60, 170, 255},
                                                      {90, 90, 90, 255},
                                                      {120, 120, 120, 255}}};
    map3d_test::give_floor_colours(scene, colours, kFrameTilesX, kFrameTilesY);
    // The abyss floor lies below the deepest layer.
    scene.ground.abyss_on = true;
    scene.ground.abyss_level = 20.0f;
    sf::Image mask;
    mask.create(kFrameTilesX, kFrameTilesY, sf::Color::Black);
    for (unsigned y = 0; y < kFrameTilesY; ++y) mask.setPixel(0, y, sf::Color(255, 0, 0));
    *scene.ground.abyss_decoded = mask;
    scene.prepare_gpu(true);
    ASSERT_FALSE(scene.gl_failed);
    map3d::set_scene_pass_for_tests([](scene_t&, float, float, float, bool) {});
    map3d::set_mask_layer_hook_for_tests([this](int, float) { ++layers_; });
  }
  void TearDown() override {
    map3d::set_scene_pass_for_tests(nullptr);
    map3d::set_mask_layer_hook_for_tests(nullptr);
    map3d::force_supersample_failure_for_tests(false);
    sf::Shader::bind(nullptr);
    map3d::state().release();
  }
  void show_view(float w, float h) {
    view_w_ = w;
    view_h_ = h;
    target_.setView(sf::View(sf::FloatRect(0.0f, 0.0f, w, h)));
    map3d::setup_camera(32.0f - 0.5f * w, 16.0f - 0.5f * h, 0.5f * w, 0.5f * h, 0.0f, w, h, kFrameScale, 10.0f, 0.6f,
                        0.0f);
  }
  // The target's colour at the ground point (x, y) after the frame.
  sf::Color ground_colour(float x, float y) {
    float sx = 0.0f;
    float sy = 0.0f;
    float d = 0.0f;
    EXPECT_TRUE(map3d::project_point(x, y, 0.0f, sx, sy, d));
    const int px = static_cast<int>(std::floor(sx * kWidth / view_w_));
    const int py = kHeight - 1 - static_cast<int>(std::floor(sy * kHeight / view_h_));
    EXPECT_TRUE(px >= 0 && px < kWidth && py >= 0 && py < kHeight) << x << ", " << y;
    std::array<std::uint8_t, 4> c{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, c.data());
    return {c[0], c[1], c[2], c[3]};
  }

  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
  float view_w_ = 0.0f;
  float view_h_ = 0.0f;
  int layers_ = 0;
};

TEST_F(Map3dHazeFrameGl, TheFrameFillsTheChasmWithHazeOnEitherPath) {
  const sf::Color backdrop(40, 160, 220);
  struct path_case {
    const char* name;
    float view_w;
    float view_h;
    bool supersampled;
  };
  const path_case cases[] = {
      {"supersampled", 200.0f, 150.0f, true},
      {"direct", 100.0f, 75.0f, false},
  };
  for (const path_case& c : cases) {
    SCOPED_TRACE(c.name);
    show_view(c.view_w, c.view_h);
    ASSERT_TRUE(target_.setActive(true));
    target_.clear(backdrop);
    layers_ = 0;
    map3d::render_frame(target_, 4.0f);
    ASSERT_TRUE(target_.setActive(true));
    glFinish();
    EXPECT_EQ(map3d::supersample_target(target_) != nullptr, c.supersampled);
    EXPECT_EQ(layers_, 7);
    const sf::Color chasm = ground_colour(-8.0f, 8.0f);
    EXPECT_LT(chasm.b, 90) << "haze over the chasm: " << int(chasm.r) << ", " << int(chasm.g) << ", "
                           << int(chasm.b);
    const sf::Color clear = ground_colour(56.0f, 8.0f);
    EXPECT_LE(std::abs(clear.r - backdrop.r) + std::abs(clear.g - backdrop.g) + std::abs(clear.b - backdrop.b), 6)
        << "no haze where the mask is clear: " << int(clear.r) << ", " << int(clear.g) << ", " << int(clear.b);
  }
}

}  // namespace
