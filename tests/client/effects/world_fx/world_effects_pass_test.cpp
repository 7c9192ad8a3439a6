// The per-frame world effect pass through the game the program builds: what
// it advances, where it draws (flat or into the 3D queue), what it removes
// and what clearing leaves behind.
#include "client/effects/world_fx/world_effects_pass.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "client/effects/world_fx/burning_windows.h"
#include "client/effects/world_fx/effect_clock.h"
#include "client/effects/world_fx/fire_ring.h"
#include "client/effects/world_fx/lightning_strike.h"
#include "client/effects/world_fx/world_fissures.h"
#include "client/effects/world_fx/world_fx_map3d.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/rand_script.h"

namespace {

namespace fx = qm::shared::effects;
using std::chrono::milliseconds;

// Runs the per-frame effect pass on a test game and looks at the shared effect state afterwards:
// fissures, the lightning strike, the fire ring and the burning windows. Time comes from the
// fixture's own clock, so a test steps it and then runs a frame. The 3D world is imitated by
// replacing the hooks in world_fx_3d() with fixed answers, and batches handed to them are recorded
// in the submitted list. Without go_3d the pass works on the flat map.
class WorldEffectsPass : public ::testing::Test {
 protected:
  void SetUp() override {
    fx::set_effect_clock_source([this] { return now; });
    // The first reading has to be zero; the clock is then moved to 1000 so that effects do not
    // start at time 0.
    ASSERT_EQ(fx::get_time_ms(), 0);
    step(1000);
  }
  // Both the submit hook and the clock callback hold a pointer to this fixture, so they are
  // replaced before it goes away.
  void TearDown() override {
    fx::world_fx_3d() = fx::map3d_world_fx();
    fx::set_effect_clock_source({});
  }

  void step(int ms) { now += milliseconds(ms); }
  // The clock moves before each run, so the first frame already sees a step of that many
  // milliseconds.
  void frames(int count, int ms = 16) {
    for (int i = 0; i < count; ++i) {
      step(ms);
      game.run_world_effects();
    }
  }

  // A 3D world whose camera looks at (focus_x, focus_y).
  void go_3d(float focus_x, float focus_y) {
    // Starts from the regular hooks and replaces those the tests need, so that no real 3D map or
    // camera is asked for.
    fx::WorldFx3d s = fx::map3d_world_fx();
    s.has_map = [] { return true; };
    s.disabled = [] { return false; };
    s.map_name = [] { return std::string("huntzone3d"); };
    s.ground_height = [](float, float) { return 0.0f; };
    s.ground_value = [](float, float) { return 0.0f; };
    s.has_abyss = [] { return false; };
    s.ground_is_mesh = [] { return false; };
    s.camera = [focus_x, focus_y] {
      fx::WorldFxCamera c;
      c.active = true;
      c.x = focus_x;
      c.y = focus_y + 600.0f;
      c.z = 500.0f;
      c.focus_x = focus_x;
      c.focus_y = focus_y;
      return c;
    };
    // Only the kind is kept, enough to tell whether something was submitted.
    s.submit_batch = [this](const fx::WorldBatch& b) { submitted.push_back(b.kind); };
    s.window_point_sets = [] { return std::vector<fx::WindowPointSet>{}; };
    fx::world_fx_3d() = s;
  }

  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
  std::vector<int> submitted;
};

// The two runs of frames add up to 100 times 16 ms, so the fissure is looked at once at 640 ms and
// once at 1600 ms, after its duration.
TEST_F(WorldEffectsPass, FlatFissuresBurnWithoutARendererAndGoOnceFadedOut) {
  fx::spawn_fissure(500.0f, 400.0f, 0.5f, 0.77f, 1500);
  ASSERT_EQ(fx::world_fissures().size(), 1u);
  frames(40);  // 640 ms: open and burning
  EXPECT_FALSE(fx::world_effects_in_3d());
  EXPECT_FALSE(fx::world_fissures()[0].particles.empty());
  EXPECT_EQ(fx::world_fx_state().view_origin_x, static_cast<float>(game.camera.x));

  // Faded out at its 1500 ms end, but kept until it is over a second old.
  frames(60);
  EXPECT_TRUE(fx::world_fissures().empty());
}

TEST_F(WorldEffectsPass, TimeStepsAreCappedAndStartAtZero) {
  fx::spawn_fissure(0.0f, 0.0f, 0.5f, 0.77f, 60000);
  // The first run happens at the very time of the spawn and only has to record it as last_update.
  game.run_world_effects();
  EXPECT_EQ(fx::world_fissures()[0].last_update, static_cast<std::uint32_t>(fx::get_time_ms()));
  step(300);
  game.run_world_effects();
  // A stall of 300 ms counts as 50: no particle is older than that.
  for (const fx::FireParticle& p : fx::world_fissures()[0].particles) EXPECT_LE(p.age, 0.0501f);
}

TEST_F(WorldEffectsPass, InThe3dWorldOnlyFissuresNearTheFocusAreSubmitted) {
  go_3d(1000.0f, 1000.0f);
  fx::spawn_fissure(1200.0f, 1100.0f, 0.5f, 0.77f, 5000);  // near
  // The other fissure is about 224 pixels from the focus, this one 1800. Both are spawned alike,
  // so distance alone separates them.
  fx::spawn_fissure(1000.0f + 1800.0f, 1000.0f, 0.5f, 0.77f, 5000);  // too far east
  frames(20);
  EXPECT_TRUE(fx::world_effects_in_3d());
  ASSERT_FALSE(submitted.empty());
  // The far fissure still burns: it is simulated, only not drawn.
  EXPECT_FALSE(fx::world_fissures()[1].particles.empty());
  // Batches are built only for a fissure that is drawn, so an empty list next to living particles
  // shows that the drawing alone was skipped.
  EXPECT_TRUE(fx::world_fissures()[1].mesh_batches.empty());
  EXPECT_FALSE(fx::world_fissures()[0].mesh_batches.empty());
}

// Even with no effect alive the pass has to settle whether the world is 3D, since others read that
// answer. It is settled again on each run: putting the regular hooks back turns it to flat.
TEST_F(WorldEffectsPass, ThePassStopsEarlyWithNothingToDoAndKeepsTheDecision) {
  go_3d(0.0f, 0.0f);
  game.run_world_effects();
  EXPECT_TRUE(fx::world_effects_in_3d());
  EXPECT_TRUE(submitted.empty());
  fx::world_fx_3d() = fx::map3d_world_fx();
  game.run_world_effects();
  EXPECT_FALSE(fx::world_effects_in_3d());
}

TEST_F(WorldEffectsPass, ClearingEmptiesEverythingButTheBurningWindows) {
  // The script fixes the random draws near the middle of their range, so the strike and the ring
  // start the same way each time.
  qm::test::RandScript rand({16383}, 16383);
  fx::spawn_fissure(10.0f, 10.0f, 0.5f, 0.77f, 5000);
  fx::start_lightning_strike(64.0f, 64.0f);
  fx::start_fire_ring(0, 300.0f, 300.0f, 96.0f, 32.0f, 0, 4000);
  fx::update_burning_level("vuzariv", 5);
  // A window point is put in by hand to have something that the clearing must leave alone.
  fx::burning_windows().points.push_back({1.0f, 2.0f, 3.0f, 1.0f, 0.0f});
  ASSERT_FALSE(fx::world_fissures().empty());
  ASSERT_TRUE(fx::lightning_state().active);
  ASSERT_TRUE(fx::fire_ring().on);

  fx::clear_world_particles();
  EXPECT_TRUE(fx::world_fissures().empty());
  EXPECT_FALSE(fx::lightning_state().active);
  EXPECT_TRUE(fx::lightning_state().sparks.empty());
  EXPECT_FALSE(fx::fire_ring().on);
  EXPECT_EQ(fx::fire_ring().radius, 0.0f);
  // The batches keep their kinds after clearing, so the ring is put back to its starting state and
  // not merely zeroed.
  EXPECT_EQ(fx::fire_ring().batch_a.kind, 4);
  EXPECT_EQ(fx::fire_ring().batch_b.kind, 7);
  EXPECT_EQ(fx::world_fx_state().burning_level, 5);
  EXPECT_EQ(fx::burning_windows().points.size(), 1u);
}

TEST_F(WorldEffectsPass, TheStrikeIsBuiltOnceItsPointProjectsAndEndsAfter1200Ms) {
  qm::test::RandScript rand({16383}, 16383);
  // The strike is given in world coordinates. On the flat map the camera's corner is subtracted,
  // which leaves the screen point (200, 150).
  fx::start_lightning_strike(game.camera.x + 200.0f, game.camera.y + 150.0f);
  game.run_world_effects();
  const fx::LightningState& bolt = fx::lightning_state();
  ASSERT_TRUE(bolt.built);
  EXPECT_FLOAT_EQ(bolt.screen_x, 200.0f);
  EXPECT_FLOAT_EQ(bolt.screen_y, 150.0f);
  EXPECT_GE(bolt.bolt.size(), 32u);
  // Relative to the screen point: from 30 pixels above the top edge.
  EXPECT_FLOAT_EQ(bolt.bolt.front().y0, -180.0f);
  step(1201);
  // The strike lasts 1200 ms and is ended by the drawing call; no effect pass runs between the
  // step and the check.
  game.draw_lightning();
  EXPECT_FALSE(bolt.active);
}

// The game screen's frame asks for the pass and the bolt in their slots.
TEST_F(WorldEffectsPass, TheGameScreensSlotsRunThePassAndTheBolt) {
  qm::test::RandScript rand({16383}, 16383);
  Screen_OnGame screen(&game);
  // Goes through the screen's own pass calls instead of the game's methods, so it fails if a slot
  // is no longer connected.
  RenderPassCalls calls(screen);
  fx::start_lightning_strike(game.camera.x + 10.0f, game.camera.y + 10.0f);
  calls.call(RenderCall::kParticleEffects);
  EXPECT_TRUE(fx::lightning_state().built);
  step(1300);
  calls.call(RenderCall::kParticleEffectsLate);
  EXPECT_FALSE(fx::lightning_state().active);
}

}  // namespace
