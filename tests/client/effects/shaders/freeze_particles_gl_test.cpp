/*
 * Checks the ground decal of the freeze effect along its two paths, chosen by the second argument
 * of draw_ground_decal. The 3D path is watched through hooks that collect the submitted batches
 * and supply a made-up ground height, so its vertices can be compared with exact numbers. The flat
 * path draws through a real renderer into an off-screen target, whose pixels are then read back.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>
#include <vector>

#include "client/core/game.h"
#include "client/effects/shaders/freeze_fx.h"
#include "client/effects/world_fx/world_fx_map3d.h"
#include "client/render/sfml_renderer.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace fx = qm::shared::effects;

class FreezeGroundGlTest : public ::testing::Test {
 protected:
  // Declared before the game, so the statics are fresh when the game is built and the game is
  // destroyed first.
  qm::test::FreshStatics fresh_;
  std::unique_ptr<CGame> game_ = std::make_unique<CGame>(0, qm::client::kIconResourceId);
};

TEST_F(FreezeGroundGlTest, GroundDecalIn3dIsOneGridBatchOnTheGround) {
  std::vector<fx::WorldBatch> batches;
  fx::world_fx_3d().submit_batch = [&batches](const fx::WorldBatch& b) { batches.push_back(b); };
  // A slope along x, so that a decal laid at one single height would fail the z check below.
  fx::world_fx_3d().ground_height = [](float x, float) { return x / 100.0f; };
  const sf::Texture texture;
  // Two draws that must submit nothing: one has an alpha too faint to matter, the other a zero
  // radius.
  freeze_fx::draw_ground_decal(*game_, true, texture, 100.0f, 200.0f, 10.0f, 5.0f, 0.002f);
  freeze_fx::draw_ground_decal(*game_, true, texture, 100.0f, 200.0f, 0.0f, 5.0f, 0.5f);
  EXPECT_TRUE(batches.empty());
  freeze_fx::draw_ground_decal(*game_, true, texture, 100.0f, 200.0f, 10.0f, 5.0f, 2.0f);
  ASSERT_EQ(batches.size(), 1u);
  const fx::WorldBatch& b = batches[0];
  EXPECT_EQ(b.texture, &texture);
  // A grid of 4 by 4 cells with two triangles each: 16 * 6 = 96 vertices.
  ASSERT_EQ(b.vertices.size(), 96u);
  // Cell (0, 0): left top, right top, right bottom, left top, right bottom, left bottom.
  const float xs[] = {88.0f, 94.0f, 94.0f, 88.0f, 94.0f, 88.0f};
  // The quad reaches 1.2 times each radius: 12 either side of x 100 and 6 either side of y 200.
  // Four cells across make steps of 6 in x, 3 in y and 0.25 in texture coordinates.
  const float ys[] = {194.0f, 194.0f, 197.0f, 194.0f, 197.0f, 197.0f};
  const float us[] = {0.0f, 0.25f, 0.25f, 0.0f, 0.25f, 0.0f};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(b.vertices[i].x, xs[i]);
    EXPECT_FLOAT_EQ(b.vertices[i].y, ys[i]);
    EXPECT_FLOAT_EQ(b.vertices[i].u, us[i]);
    // Height is sampled at each vertex's own x and lifted by 0.4; at x = 88 that gives 0.88 + 0.4
    // = 1.28.
    EXPECT_FLOAT_EQ(b.vertices[i].z, xs[i] / 100.0f + 0.4f);
    EXPECT_EQ(b.vertices[i].a, 255);  // alpha clamped to 1
  }
  // The last corner is the far one.
  EXPECT_FLOAT_EQ(b.vertices[94].x, 112.0f);
  EXPECT_FLOAT_EQ(b.vertices[94].y, 206.0f);
  EXPECT_FLOAT_EQ(b.vertices[94].v, 1.0f);
}

TEST_F(FreezeGroundGlTest, FlatGroundDecalLiesOnTheCurrentTargetAtTheViewPosition) {
  auto renderer = std::make_unique<qm::shared::render::SFMLRenderer>();
  sf::RenderTexture target;
  ASSERT_TRUE(target.create(200, 200));
  target.clear(sf::Color::Black);
  renderer->push_render_target(&target);
  game_->renderer = renderer.get();
  // The camera offset is subtracted on the flat path, so world (140, 120) lands on screen (100,
  // 100).
  game_->camera.x = 40;
  game_->camera.y = 20;
  sf::Image white;
  white.create(24, 24, sf::Color::White);
  sf::Texture texture;
  ASSERT_TRUE(texture.loadFromImage(white));

  // Radii 10 by 5: 24 by 12 pixels about (100, 100) on the screen.
  freeze_fx::draw_ground_decal(*game_, false, texture, 140.0f, 120.0f, 10.0f, 5.0f, 0.5f);
  target.display();
  const sf::Image image = target.getTexture().copyToImage();
  const auto level = [&image](unsigned x, unsigned y) { return static_cast<int>(image.getPixel(x, y).r); };
  // White at alpha 0.5 over black gives about 128. The decal spans x 88 to 112 and y 94 to 106, so
  // the first three points lie inside it and the last three just outside.
  EXPECT_NEAR(level(100, 100), 128, 2);
  EXPECT_NEAR(level(89, 95), 128, 2);
  EXPECT_NEAR(level(110, 105), 128, 2);
  EXPECT_EQ(level(100, 108), 0);
  EXPECT_EQ(level(114, 100), 0);
  EXPECT_EQ(level(85, 100), 0);

  renderer->pop_render_target();
  // The renderer is local to this test and dies before the game, which must not keep a pointer to
  // it.
  game_->renderer = nullptr;
}

}  // namespace
