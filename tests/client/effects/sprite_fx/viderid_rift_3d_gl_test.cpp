// The ground rift in the 3D view with real textures: the rock image on the
// walls, and the hero aura sheet the program's own atlas lookup finds for
// the particles and the ground patches.
#include "client/effects/sprite_fx/viderid_rift_3d.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <filesystem>
#include <memory>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/effects/sprite_fx/viderid_rift.h"
#include "client/effects/sprite_fx/viderid_rift_draw.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/effects/world_fx/world_fx_map3d.h"
#include "client/effects/world_fx/world_fx_textures.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fx = qm::client::viderid_fx;
namespace effects = qm::shared::effects;

// The rift's mesh and particles are built here with real textures while the world around them is
// replaced by lambdas. SetUp puts an open rift straight into the global state, and each batch the
// drawing code submits is copied into submitted. One test writes a rock image and inspects the
// cached mesh; the other fills the hero aura's sprite set by hand and inspects the submitted
// batches. The hooks capture the fixture, so TearDown has to put the map's own hooks back before
// the fixture is destroyed.
class Rift3dGl : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    effects::HeroAura::reset_sprite_set(true);
    effects::WorldFx3d& w = effects::world_fx_3d();
    // Flat ground at height 4 with no shift keeps the terrain out of these checks.
    w.ground_height = [](float, float) { return 4.0f; };
    w.ground_value = [](float, float) { return 0.0f; };
    w.camera = [] { return effects::WorldFxCamera{}; };
    w.submit_batch = [this](const effects::WorldBatch& b) { submitted.push_back(b); };
    fx::RiftState& s = fx::rift_state();
    s.active = true;
    s.origin_x = 320.0f;
    s.origin_y = 640.0f;
    // The profile is built for tile (10, 20); the origin above is that tile times 32.
    s.profile = fx::build_profile(10, 20);
  }
  void TearDown() override {
    fx::stop_rift();
    effects::world_fx_3d() = effects::map3d_world_fx();
    effects::HeroAura::reset_sprite_set(true);
    qm::shared::data::reset_packaged_layout_cache();
  }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  qm::test::FreshStatics fresh;
  std::vector<effects::WorldBatch> submitted;
};

TEST_F(Rift3dGl, WithTheRockImageTheWallsAndFloorAreTextured) {
  const std::filesystem::path folder = dir.path() / "sprites" / "effects";
  std::filesystem::create_directories(folder);
  sf::Image rock;
  rock.create(4, 4, sf::Color(120, 100, 90));
  ASSERT_TRUE(rock.saveToFile((folder / "storm_rock.png").string()));
  // SetUp's reset came before the folder existed. This one makes sure that the lookup sees the new
  // file.
  qm::shared::data::reset_packaged_layout_cache();
  ASSERT_NE(fx::rock_texture(), nullptr);
  // Both functions must hand out the same texture object, not two loads of one image.
  EXPECT_EQ(fx::rock_texture(), effects::storm_rock_texture());

  fx::build_rift_mesh(0.8f, 0.5f, 1000);
  const std::vector<map3d::world_batch>& b = fx::rift_state().mesh_batches;
  // Batch 0 is the hole and batch 1 the walls, so two batches are needed before b[1] may be read.
  ASSERT_GE(b.size(), 2u);
  EXPECT_EQ(b[1].kind, 6);
  EXPECT_EQ(b[1].texture, fx::rock_texture());
  // 64 columns of 15 quads with 6 vertices each: 7 levels on each of the two walls, and one strip
  // for the floor.
  EXPECT_EQ(b[1].vertices.size(), 5760u);
}

TEST_F(Rift3dGl, TheAuraSheetCarriesTheParticlesAndTheGroundPatches) {
  // This is the set that rift_atlas looks in, so no aura file is needed. Frames 0, 3, 5 and 6 are
  // the ones given a place on the sheet.
  effects::HeroAuraSpriteSet& set = effects::HeroAura::sprite_set();
  set.atlas = std::make_unique<sf::Texture>();
  ASSERT_TRUE(set.atlas->create(256, 128));
  set.atlas_width = 256;
  set.atlas_height = 128;
  set.atlas_rects[0] = {0, 0, 128, 128, 0, 0};
  set.atlas_rects[3] = {128, 0, 64, 64, 0, 0};
  set.atlas_rects[5] = {128, 64, 64, 64, 0, 0};
  set.atlas_rects[6] = {192, 0, 64, 64, 0, 0};
  // The set has to be complete and marked as loaded before rift_atlas is asked for it below.
  set.loaded = true;
  const fx::RiftAtlas& atlas = fx::rift_atlas();
  ASSERT_EQ(atlas.texture, set.atlas.get());
  EXPECT_FLOAT_EQ(atlas.texture_width, 256.0f);
  EXPECT_FLOAT_EQ(atlas.texture_height, 128.0f);

  fx::RiftParticle dust;
  dust.life = 1.0f;
  dust.size = 30.0f;
  // Only the dust list gets a particle. The embers, sparks and debris stay empty and add no
  // batches, which leaves four for the mesh and one for the dust.
  fx::rift_state().dust.push_back(dust);
  fx::RiftEnvelope e;
  e.crack = 0.8f;
  e.glow = 0.5f;
  // With no atlas passed in, the drawing code looks it up itself, unlike a call that names one.
  fx::draw_rift_3d(e, 1000);
  ASSERT_EQ(submitted.size(), 5u) << "hole, walls, glow, patches and the dust";
  EXPECT_EQ(submitted[3].texture, set.atlas.get());
  // The patches use frame 5, whose corner is at (128, 64): 128 / 256 and 64 / 128 are both 0.5.
  EXPECT_FLOAT_EQ(submitted[3].vertices[0].u, 0.5f);
  EXPECT_FLOAT_EQ(submitted[3].vertices[0].v, 0.5f);
  EXPECT_EQ(submitted[4].kind, 7);
  EXPECT_EQ(submitted[4].texture, set.atlas.get());
  // Frame 6 starts at 192 and is 64 wide, so its right edge is 256 / 256 = 1.
  EXPECT_FLOAT_EQ(submitted[4].vertices[1].u, 1.0f) << "the right edge of frame 6";
}

}  // namespace
