// Fire billboards with real textures: smoke takes its batch once it has a
// texture, and the atlas rectangles come from the aura frames.
#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>

#include <memory>

#include "client/effects/world_fx/fire_billboards.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/effects/world_fx/world_fx_map3d.h"
#include "tests/client/effects/world_fx/world_fx_test_support.h"

namespace {

namespace effects = qm::shared::effects;

// Only the camera hook is replaced, and it reads the member at each call, so a test may move the
// camera after SetUp.
class FireBillboardsGl : public ::testing::Test {
 protected:
  void SetUp() override {
    effects::world_fx_3d().camera = [this] { return camera; };
  }
  void TearDown() override {
    // The hook captures this fixture, and the aura's sprite set and frame metrics are static, so
    // all three are put back before the next test.
    effects::world_fx_3d() = effects::map3d_world_fx();
    effects::HeroAura::reset_sprite_set(true);
    effects::HeroAura::reset_frame_metrics();
  }

  effects::WorldFxCamera camera;
};

TEST_F(FireBillboardsGl, SmokeDrawsIntoItsOwnTexturedBatch) {
  camera.y = -500.0f;
  const std::vector<effects::FireParticle> particles = qm::test::small_fire();
  const effects::FireAtlas atlas = qm::test::cell_atlas();

  effects::WorldBatch a;
  effects::WorldBatch b;
  // An empty texture is enough: smoke is drawn once its batch has a texture pointer, and its
  // pixels are never looked at here.
  const sf::Texture smoke;
  b.texture = &smoke;
  effects::append_fire_particles_3d(atlas, particles, a, b);
  EXPECT_EQ(a.vertices.size(), 12u);
  // Six vertices are the two triangles of one billboard, so the single smoke puff goes to b and
  // the other two billboards stay in a.
  ASSERT_EQ(b.vertices.size(), 6u);
  // (1.6 t + 1) size = 5.4 both ways, dark and at full sin(pi t) 0.32.
  EXPECT_NEAR(b.vertices[0].z - b.vertices[2].z, 10.8f, 1e-3f);
  EXPECT_EQ(b.vertices[0].r, 26);
  // The expected alpha goes through make_color too, so both sides are rounded alike.
  EXPECT_EQ(b.vertices[0].a, effects::make_color(0, 0, 0, 0.32f).a);
  EXPECT_FLOAT_EQ(b.vertices[2].u, 1.0f);
}

TEST_F(FireBillboardsGl, AtlasRectanglesComeFromTheAuraFrames) {
  effects::HeroAura::reset_sprite_set(true);
  effects::HeroAura::reset_frame_metrics();
  EXPECT_EQ(effects::fire_atlas().texture, nullptr) << "no set, no texture";

  // The query above ran without a set, so its state is cleared again before a set is filled in by
  // hand.
  effects::HeroAura::reset_sprite_set(true);
  effects::HeroAura::reset_frame_metrics();
  effects::HeroAuraSpriteSet& set = effects::HeroAura::sprite_set();
  set.atlas = std::make_unique<sf::Texture>();
  // Pixel rectangles are divided by this size: frame 5 at (20, 10), 40 by 30, becomes (0.1, 0.1),
  // 0.2 by 0.3.
  set.atlas_width = 200;
  set.atlas_height = 100;
  set.atlas_rects[0] = {0, 0, 80, 40, 0, 0};
  set.atlas_rects[3] = {100, 50, 50, 20, 0, 0};
  set.atlas_rects[5] = {20, 10, 40, 30, 0, 0};
  set.loaded = true;
  const effects::FireAtlas atlas = effects::fire_atlas();
  EXPECT_EQ(atlas.texture, set.atlas.get());
  EXPECT_FLOAT_EQ(atlas.frame5.u, 0.1f);
  EXPECT_FLOAT_EQ(atlas.frame5.v, 0.1f);
  EXPECT_FLOAT_EQ(atlas.frame5.w, 0.2f);
  EXPECT_FLOAT_EQ(atlas.frame5.h, 0.3f);
  // The spark is the middle fifth of frame 3: 40 percent in from (100, 50) gives (120, 58), and a
  // fifth of 50 by 20 is 10 by 4.
  EXPECT_FLOAT_EQ(atlas.spark.u, 120.0f / 200.0f);
  EXPECT_FLOAT_EQ(atlas.spark.v, 58.0f / 100.0f);
  EXPECT_FLOAT_EQ(atlas.spark.w, 10.0f / 200.0f);
  EXPECT_FLOAT_EQ(atlas.spark.h, 4.0f / 100.0f);
  // Cell 9: column 1, row 1 of 10 x 5 pixel cells.
  EXPECT_FLOAT_EQ(atlas.flame_cells[9].u, 10.0f / 200.0f);
  EXPECT_FLOAT_EQ(atlas.flame_cells[9].v, 5.0f / 100.0f);
  EXPECT_FLOAT_EQ(atlas.flame_cells[9].w, 10.0f / 200.0f);
  // The last of the 8 by 8 cells lies in row 7, so its top is 7 * 5 = 35 pixels down.
  EXPECT_FLOAT_EQ(atlas.flame_cells[63].v, 35.0f / 100.0f);
}

}  // namespace
