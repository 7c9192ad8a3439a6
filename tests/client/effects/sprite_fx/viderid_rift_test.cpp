// The ground rift on a fake clock and scripted draws: how the server's word
// starts, turns and ends it, its scripts, its shape, its particles and the
// flat geometry built from them.
#include "client/effects/sprite_fx/viderid_rift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "client/effects/sprite_fx/viderid_rift_draw.h"
#include "client/world/map/map_data.h"
#include "tests/client/effects/sprite_fx/rift_fixture.h"
#include "tests/support/rand_script.h"

namespace {

namespace fx = qm::client::viderid_fx;

using RiftTest = qm::test::RiftFixture;

TEST_F(RiftTest, TypesOtherThanOneToThreeStartTheRiseAndBadDirectionsFaceFive) {
  struct Case {
    int type, direction, kind, faced;
  };
  for (const Case c : {Case{0, 0, fx::kRiftRise, 5}, Case{7, 9, fx::kRiftRise, 5}, Case{255, 3, fx::kRiftRise, 3},
                       Case{1, 8, fx::kRiftSink, 8}, Case{2, 1, fx::kRiftOpen, 1}}) {
    fx::on_rift_notify(game, c.type, 10, 20, c.direction);
    EXPECT_TRUE(rift().active) << c.type;
    EXPECT_EQ(rift().kind, c.kind) << c.type;
    EXPECT_EQ(rift().direction, c.faced) << c.type;
    EXPECT_EQ(rift().origin_x, 320.0f);
    EXPECT_EQ(rift().origin_y, 640.0f);
    EXPECT_EQ(rift().map_name, "dungeon");
  }
}

TEST_F(RiftTest, CloseNeedsAnOpenRiftAndReturnOrCloseTurnTheOpenOne) {
  fx::on_rift_notify(game, 3, 10, 20, 5);
  EXPECT_FALSE(rift().active);
  fx::on_rift_notify(game, 1, 10, 20, 5);  // no open rift: the sink
  EXPECT_EQ(rift().kind, fx::kRiftSink);
  fx::on_rift_notify(game, 3, 10, 20, 5);  // a sink is not closed
  EXPECT_EQ(rift().kind, fx::kRiftSink);

  fx::on_rift_notify(game, 2, 10, 20, 5);
  now += 5000;
  fx::on_rift_notify(game, 1, 10, 20, 0);
  EXPECT_EQ(rift().kind, fx::kRiftReturn);
  EXPECT_EQ(rift().script_start_ms, 105000u);
  EXPECT_FLOAT_EQ(rift().return_time, 0.3f);  // already at the rift

  fx::on_rift_notify(game, 2, 10, 20, 5);
  fx::on_rift_notify(game, 1, 10, 29, 5);  // 288 px away
  EXPECT_FLOAT_EQ(rift().return_time, 1.8f);
  EXPECT_FLOAT_EQ(rift().return_dy, 288.0f);
  EXPECT_EQ(rift().tile_y, 20);

  fx::on_rift_notify(game, 2, 10, 20, 5);
  fx::on_rift_notify(game, 3, 10, 20, 5);
  EXPECT_EQ(rift().kind, fx::kRiftClose);

  // On another map the open rift is not the one the word is about.
  fx::on_rift_notify(game, 2, 10, 20, 5);
  game.map_key = "elsewhere";
  fx::on_rift_notify(game, 3, 10, 20, 5);
  EXPECT_EQ(rift().kind, fx::kRiftOpen);
}

TEST_F(RiftTest, AMapChangeEndsTheRiftBeforeAnythingIsDrawn) {
  fx::on_rift_notify(game, 2, 10, 20, 5);
  now += 500;
  fx::render_rift(game);
  ASSERT_TRUE(rift().active);
  game.map_key = "other";
  const auto before = rift().last_update_ms;
  fx::render_rift(game);
  EXPECT_FALSE(rift().active);
  EXPECT_TRUE(rift().embers.empty() && rift().dust.empty());
  EXPECT_EQ(rift().last_update_ms, before);  // no step was taken
}

TEST_F(RiftTest, TheScriptEndsTheRift) {
  fx::on_rift_notify(game, 4, 10, 20, 5);
  now += 8900;  // the rise ends once 8.8 s have passed
  fx::render_rift(game);
  EXPECT_FALSE(rift().active);
}

TEST_F(RiftTest, ABossWithinThreeTilesTakesOverDuringTheHandover) {
  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(0, 0);
  fx::on_rift_notify(game, 0, 40, 40, 5);
  game.map_data->cell_at(43, 37)->object_type = 81;
  now += 3000;  // before the handover
  fx::render_rift(game);
  EXPECT_FALSE(rift().boss_present);
  now += 3000;  // x = 7.2, in the handover
  fx::render_rift(game);
  EXPECT_TRUE(rift().boss_present);

  fx::on_rift_notify(game, 0, 40, 40, 5);
  game.map_data->cell_at(43, 37)->object_type = 0;
  game.map_data->cell_at(44, 40)->object_type = 81;  // four tiles off
  now += 6000;
  fx::render_rift(game);
  EXPECT_FALSE(rift().boss_present);
}

TEST_F(RiftTest, ALongFrameGapMovesParticlesOnlyFiftyMilliseconds) {
  const qm::test::RandScript rand({}, 0);
  fx::on_rift_notify(game, 2, 10, 20, 5);
  now += 3000;  // open, calm: no dust, no debris; glow spawns embers from the sample draws
  fx::render_rift(game);
  rift().embers.clear();
  rift().sparks.clear();
  rift().ember_acc = rift().spark_acc = -1000.0f;  // nothing more is born
  fx::RiftParticle dust;
  dust.vx = 100.0f;
  dust.life = 10.0f;
  rift().dust = {dust};
  now += 200;
  fx::render_rift(game);
  ASSERT_EQ(rift().dust.size(), 1u);
  EXPECT_FLOAT_EQ(rift().dust[0].x, 5.0f);
  EXPECT_FLOAT_EQ(rift().dust[0].age, 0.05f);
}

TEST_F(RiftTest, ScriptValuesAtSomeMoments) {
  struct Case {
    std::int32_t kind;
    float t, crack, glow, dust, pose;
    bool done;
  };
  const Case cases[] = {
      {fx::kRiftOpen, 0.0f, 0.0f, 0.0f, 60.0f, -1, false},
      {fx::kRiftOpen, 2.0f, 1.0f, 0.6f, 0.0f, -1, false},
      {fx::kRiftOpen, 150.5f, 1.0f, 0.6f, 0.0f, -1, true},
      {fx::kRiftClose, 1.0f, 0.5f, 0.6f * (1.0f - 0.925926f), 60.0f, -1, false},
      {fx::kRiftClose, 3.1f, 0.0f, 0.0f, 0.0f, -1, true},
      {fx::kRiftRise, 0.0f, 0.0f, 0.0f, 0.0f, -1, false},
      {fx::kRiftRise, 3.0f, 1.0f, 1.0f, 0.0f, 5, false},
      {fx::kRiftRise, 5.5f, 0.774238f, 0.740741f, 90.0f, 0, false},
      {fx::kRiftSink, 1.0f, 0.0f, 0.0f, 0.0f, 0, false},
      {fx::kRiftSink, 9.5f, 0.0f, 0.0f, 0.0f, -1, true},
      {9, 1.0f, 0.0f, 0.0f, 0.0f, -1, false},
  };
  const fx::RiftState state;
  for (const Case& c : cases) {
    const fx::RiftEnvelope e = fx::envelope_for(state, c.kind, c.t);
    EXPECT_NEAR(e.crack, c.crack, 1e-3f) << c.kind << " " << c.t;
    EXPECT_NEAR(e.glow, c.glow, 1e-3f) << c.kind << " " << c.t;
    EXPECT_FLOAT_EQ(e.dust_rate, c.dust) << c.kind << " " << c.t;
    EXPECT_EQ(e.pose, c.pose) << c.kind << " " << c.t;
    EXPECT_EQ(e.done != 0, c.done) << c.kind << " " << c.t;
  }
  // The rise climbs out of the rift: 210 px down at its start.
  EXPECT_FLOAT_EQ(fx::envelope_for(state, fx::kRiftRise, 1.8f).sink, 210.0f);
  // The return walks the figure back from its offset.
  fx::RiftState back;
  back.return_dx = 64.0f;
  back.return_time = 1.0f;
  EXPECT_FLOAT_EQ(fx::envelope_for(back, fx::kRiftReturn, 0.0f).offset_x, 64.0f);
  EXPECT_EQ(fx::envelope_for(back, fx::kRiftReturn, 2.0f).clip, 1);
}

TEST_F(RiftTest, TheSameTileGivesTheSameShape) {
  const fx::RiftProfile a = fx::build_profile(12, 34);
  const fx::RiftProfile b = fx::build_profile(12, 34);
  const fx::RiftProfile c = fx::build_profile(13, 34);
  EXPECT_EQ(a.centre, b.centre);
  EXPECT_EQ(a.upper, b.upper);
  EXPECT_NE(a.centre, c.centre);
  EXPECT_EQ(a.taper[0], 0.0f);
  EXPECT_NEAR(a.taper[64], 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(a.taper[32], 1.0f);
  for (float d : a.depth) EXPECT_GE(d, 0.15f);
}

TEST_F(RiftTest, FlatMeshFollowsTheCrackAndTheGlow) {
  fx::on_rift_notify(game, 2, 10, 20, 5);
  fx::RiftParticle ember;
  ember.life = 1.0f;
  ember.age = 0.5f;
  ember.size = 40.0f;
  rift().embers = {ember};
  ember.z = -20.0f;  // still deep in the rift
  rift().embers.push_back(ember);
  rift().dust = {ember};
  fx::RiftAtlas atlas;
  atlas.texture = reinterpret_cast<const sf::Texture*>(&atlas);  // never touched by the builder
  atlas.dust = {10, 10, 20, 20};

  rift().envelope.crack = 0.004f;
  fx::RiftFlatLayers layers = fx::build_rift_flat(rift(), &atlas, 0, 0, 0);
  EXPECT_TRUE(layers.mesh.empty());
  EXPECT_EQ(layers.embers.size(), 6u);
  EXPECT_EQ(layers.dust.size(), 6u);

  rift().envelope.crack = 1.0f;
  rift().envelope.glow = 0.0f;
  layers = fx::build_rift_flat(rift(), nullptr, 0, 0, 0);
  ASSERT_EQ(layers.mesh.size(), 2304u);
  EXPECT_TRUE(layers.embers.empty() && layers.dust.empty());
  // The near lip (f = 1) in the dark red of no glow.
  const fx::RiftVertex& lip = layers.mesh[32];  // first segment, last band, f = 1
  EXPECT_EQ(lip.r, 26);
  EXPECT_EQ(lip.g, 4);
  EXPECT_EQ(lip.b, 0);
  // The upper lip: grey-brown wall only.
  const fx::RiftVertex& wall = layers.mesh[0];
  EXPECT_EQ(wall.r, 15);
  EXPECT_EQ(wall.g, 12);
  EXPECT_EQ(wall.b, 10);
}

TEST_F(RiftTest, FarOffRiftsAreNotNearTheScreen) {
  fx::on_rift_notify(game, 2, 30000, -30000, 5);
  EXPECT_FALSE(fx::rift_near_screen(rift(), 0, 0, 1920, 1080));
  fx::on_rift_notify(game, 2, 10, 10, 5);
  EXPECT_TRUE(fx::rift_near_screen(rift(), 0, 0, 1920, 1080));
}

}  // namespace
