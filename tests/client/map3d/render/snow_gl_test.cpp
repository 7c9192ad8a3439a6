// The snowfall under a real driver: every flake in one draw of 10,400
// corners from client memory, flakes that brighten a dark target without
// writing depth, the flake texture made once per scene, and the state the
// pass hands back.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdint>
#include <vector>

#include "client/map3d/render/later_passes.h"
#include "client/map3d/render/snow.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "tests/support/fresh_statics.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr float kScale = 0.02117647f;

struct draw_record {
  unsigned mode = 0;
  int first = -1;
  int count = 0;
};
std::vector<draw_record>& draws() {
  static std::vector<draw_record> d;
  return d;
}
void counting_draw(unsigned mode, int first, int count) {
  draws().push_back({mode, first, count});
  glDrawArrays(static_cast<GLenum>(mode), first, count);
}

class Map3dSnowGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.create(kWidth, kHeight, sf::ContextSettings(24, 0, 0, 1, 1)));
    ASSERT_TRUE(target_.setActive(true));
    draws().clear();
    map3d::set_snow_draw_for_tests(&counting_draw);
    scene_.name = "nieve";
    scene_.scale = kScale;
    scene_.snow.snow = true;
    // Straight down onto the field's centre at the origin, so the flakes
    // face the target; the target shows an eighth of the field's width,
    // centred, at its own aspect.
    map3d::setup_camera(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight),
                        kScale, 0.0f, 1.0f, 0.0f);
    const double half_w = 5.0 / kScale;
    const double half_h = half_w * kHeight / kWidth;
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-half_w, half_w, -half_h, half_h, -3000.0, 3000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_CULL_FACE);
  }
  void TearDown() override { map3d::set_snow_draw_for_tests(nullptr); }

  // Black with depth 1 everywhere, the depth test on as the frame has it.
  void clear() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  }
  std::vector<std::uint8_t> colours() {
    glFinish();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }
  std::vector<float> depths() {
    std::vector<float> d(static_cast<std::size_t>(kWidth) * kHeight);
    glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, d.data());
    return d;
  }

  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
  map3d::scene_t scene_;
};

TEST_F(Map3dSnowGl, AllFlakesGoInOneDrawOf10400CornersEachFrame) {
  clear();
  map3d::draw_snow(scene_, 3.0f);
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(draws()[0].mode, static_cast<unsigned>(GL_QUADS));
  EXPECT_EQ(draws()[0].first, 0);
  EXPECT_EQ(draws()[0].count, 10400);
  const sf::Texture* texture = scene_.snow.flake_texture.get();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getSize(), sf::Vector2u(32, 32));
  EXPECT_TRUE(texture->isSmooth());

  map3d::draw_snow(scene_, 3.05f);
  ASSERT_EQ(draws().size(), 2u);
  EXPECT_EQ(draws()[1].count, 10400);
  EXPECT_EQ(scene_.snow.flake_texture.get(), texture) << "the texture is made once per scene";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Map3dSnowGl, FlakesBrightenTheTargetWithoutWritingDepth) {
  clear();
  map3d::draw_snow(scene_, 1.0f);
  const std::vector<std::uint8_t> rgba = colours();
  int lit = 0;
  int brightest = 0;
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    // White flakes: grey wherever they cover.
    ASSERT_EQ(rgba[i], rgba[i + 1]);
    ASSERT_EQ(rgba[i], rgba[i + 2]);
    if (rgba[i] > 0) ++lit;
    brightest = std::max<int>(brightest, rgba[i]);
  }
  EXPECT_GT(lit, 20);
  // Mostly dark still: flakes, not a sheet.
  EXPECT_LT(lit, kWidth * kHeight / 4);
  EXPECT_GT(brightest, 150);
  for (const float d : depths()) ASSERT_FLOAT_EQ(d, 1.0f);

  GLboolean writes = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
  EXPECT_EQ(writes, GL_TRUE);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
}

TEST_F(Map3dSnowGl, TheFallMovesTheFlakesOnScreenFrameByFrame) {
  clear();
  map3d::draw_snow(scene_, 1.0f);
  const std::vector<std::uint8_t> first = colours();
  // Seen from above the fall does not show; the sway does, a little, over
  // the 0.1 s step the pass allows at most.
  for (int i = 1; i <= 40; ++i) {
    clear();
    map3d::draw_snow(scene_, 1.0f + 0.1f * static_cast<float>(i));
  }
  EXPECT_NE(colours(), first);
}

TEST_F(Map3dSnowGl, ASceneWithoutScaleDrawsNoSnow) {
  scene_.scale = 0.0f;
  clear();
  map3d::draw_snow(scene_, 1.0f);
  EXPECT_TRUE(draws().empty());
}

}  // namespace
