// The scene's shadow target on release: kept in the spare slot for the next
// scene when the slot is empty. A render target needs a GL context.
#include <gtest/gtest.h>

#include <memory>

#include "client/map3d/scene/scene.h"
#include "tests/support/fresh_statics.h"

namespace {

using map3d::scene_t;

class Map3dSceneGl : public ::testing::Test {
 protected:
  qm::test::FreshStatics fresh_;
};

void expect_default(const scene_t& s) {
  EXPECT_TRUE(s.name.empty());
  EXPECT_EQ(s.depth_texture, 0u);
  EXPECT_EQ(s.depth_texture_size, 0);
  EXPECT_EQ(s.shadow_target, nullptr);
  EXPECT_EQ(s.shadow_size, 0);
}

TEST_F(Map3dSceneGl, ReleaseHandsTheShadowTargetToAnEmptySpareSlotOnly) {
  scene_t first;
  first.shadow_target = std::make_unique<sf::RenderTexture>();
  const sf::RenderTexture* kept = first.shadow_target.get();
  first.shadow_size = 2048;
  first.depth_texture = 41;
  first.depth_texture_size = 2048;
  first.release();
  const map3d::spare_shadow_target_t& spare = map3d::spare_shadow_target();
  EXPECT_EQ(spare.target.get(), kept);
  EXPECT_EQ(spare.size, 2048);
  EXPECT_EQ(spare.depth_texture, 41u);
  EXPECT_EQ(spare.depth_texture_size, 2048);
  EXPECT_TRUE(map3d::texture_delete_queue().empty());
  expect_default(first);

  // The slot is taken: the second target goes with its scene and its depth copy is queued.
  scene_t second;
  second.shadow_target = std::make_unique<sf::RenderTexture>();
  second.depth_texture = 42;
  second.release();
  EXPECT_EQ(spare.target.get(), kept);
  EXPECT_EQ(spare.depth_texture, 41u);
  EXPECT_EQ(map3d::texture_delete_queue(), (std::vector<std::uint32_t>{42}));
  expect_default(second);
}

}  // namespace
