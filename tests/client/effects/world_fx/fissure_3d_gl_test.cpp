// Fissures in the 3D world with the aura atlas loaded: the fire batch and
// the glow decals; and the walls with their rock texture.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>

#include "client/effects/world_fx/world_fx_textures.h"
#include "tests/client/effects/world_fx/fissure_3d_fixture.h"

namespace {

namespace effects = qm::shared::effects;
using Fissure3dGl = qm::test::Fissure3d;
using qm::test::expect_same_batches;
using qm::test::lens;
using qm::test::open_state;

// Checks how a fissure is drawn once real textures are loaded, using a fixture that records the
// submitted batches. The fire test draws frame by frame and follows the content id of the last
// batch, which is replaced once that batch is 4 ms old. The other two call the mesh builder
// directly, at 1000 and then at 1040 with a weaker glow, and compare the outcome with a record
// built from nothing at 1040. The atlas or rock image has to be in place before the first build,
// because the batches carry its texture.
TEST_F(Fissure3dGl, TheFireBatchIsRebuiltEvery4MsAndSubmittedEveryFrame) {
  load_atlas();
  effects::FissureRecord f = lens(37, false);
  effects::FireParticle flame;
  flame.life = 1.0f;
  flame.size = 1.0f;
  effects::FireParticle spark = flame;
  spark.kind = effects::FireParticle::kSpark;
  effects::FireParticle glow = flame;
  glow.kind = effects::FireParticle::kGlow;
  glow.age = 0.5f;
  // One flame, one spark and one glow, at six vertices apiece, make the 18 vertices expected of
  // the fire batch.
  f.particles = {flame, spark, glow};
  const effects::FissureState s = open_state();

  const std::vector<std::uint64_t> first = draw(f, 1000, s);
  ASSERT_FALSE(first.empty());
  const effects::WorldBatch fire = submitted.back();
  EXPECT_EQ(fire.kind, 4);
  EXPECT_EQ(fire.texture, effects::HeroAura::config_block());
  EXPECT_EQ(fire.vertices.size(), 18u);
  // The glow decals join the mesh with the atlas.
  EXPECT_EQ(f.mesh_batches.back().texture, effects::HeroAura::config_block());
  EXPECT_EQ(f.mesh_batches.back().vertices.size(), 18u);

  // The batch built at 1000 is 3 ms old here and keeps its id; at 1004 it is 4 ms old and gets a
  // new one.
  EXPECT_EQ(draw(f, 1003, s).back(), fire.content_id);
  const std::vector<std::uint64_t> later = draw(f, 1004, s);
  EXPECT_NE(later.back(), fire.content_id);
  EXPECT_EQ(later.size(), first.size());

  f.particles.clear();
  EXPECT_EQ(draw(f, 1008, s).size(), first.size() - 1) << "no particles, no fire batch";
}

TEST_F(Fissure3dGl, ARepaintRecoloursTheGlowDecalsAsABuildAfreshWould) {
  load_atlas();
  effects::FissureRecord f = lens(37, false);
  effects::build_fissure_mesh_3d(f, open_state(), 1000, 1.0f, 1.0f, 1.0f);
  ASSERT_EQ(f.mesh_batches.back().texture, effects::HeroAura::config_block());
  // Opening and growth stay as they were and the glow drops from 1 to 0.4, so this call repaints
  // the kept shape instead of building it.
  effects::build_fissure_mesh_3d(f, open_state(), 1040, 1.0f, 0.4f, 1.0f);
  effects::FissureRecord fresh = lens(37, false);
  effects::build_fissure_mesh_3d(fresh, open_state(), 1040, 1.0f, 0.4f, 1.0f);
  expect_same_batches(f, fresh);
}

TEST_F(Fissure3dGl, WithTheRockTextureTheWallsAreTexturedAndNoPlainWallsRemain) {
  const std::filesystem::path folder = dir.path() / "sprites" / "effects";
  std::filesystem::create_directories(folder);
  sf::Image rock;
  rock.create(4, 4, sf::Color(120, 100, 90));
  ASSERT_TRUE(rock.saveToFile((folder / "storm_rock.png").string()));
  // The reset follows the save and precedes the first lookup, so that lookup is not answered from
  // a layout cached before the image existed.
  qm::shared::data::reset_packaged_layout_cache();
  ASSERT_NE(effects::storm_rock_texture(), nullptr);

  effects::FissureRecord f = lens(37, false);
  effects::build_fissure_mesh_3d(f, open_state(), 1000, 1.0f, 1.0f, 1.0f);
  ASSERT_EQ(kinds(f), (std::vector<std::uint8_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(f.mesh_batches[1].texture, effects::storm_rock_texture());
  // The count is the same as for plain walls: 468 quads of six vertices plus 24 for the stones,
  // 2832 in all.
  EXPECT_EQ(f.mesh_batches[1].vertices.size(), (2u * 36u * 6u + 36u) * 6u + 2u * 4u * 3u);
  // The wall texture repeats every 40 units along the rim.
  EXPECT_FLOAT_EQ(f.mesh_batches[1].vertices[0].u, 0.0f);

  // Repainted textured walls are what a build afresh gives.
  effects::build_fissure_mesh_3d(f, open_state(), 1040, 1.0f, 0.4f, 1.0f);
  effects::FissureRecord fresh = lens(37, false);
  effects::build_fissure_mesh_3d(fresh, open_state(), 1040, 1.0f, 0.4f, 1.0f);
  expect_same_batches(f, fresh);
}

}  // namespace
