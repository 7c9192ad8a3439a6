// The frozen look without a GL context: its fade curves through freezing
// and thawing, and the body draws it declines before any drawing.
#include "client/effects/shaders/freeze_fx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/shaders/body_shader_fx.h"
#include "client/world/render/entity_render_state.h"
#include "tests/client/game_fixture.h"

namespace {

// Gives a body that passes the effect's own checks: the tests below turn it away by changing one
// thing at a time, such as owner_type to 40 or 0, or kind_a to 4.
CEntityRenderState frozen_player(std::uint16_t id) {
  CEntityRenderState s;
  s.object_id = id;
  s.owner_type = 1;
  s.frozen = 1;
  s.direction = 3;
  return s;
}

class FreezeFx : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    // The source reads now at each call, so a test moves the clock by assigning the member and
    // need not install anything again.
    qm::shared::set_time_ms_source([this] { return now; });
  }
  void TearDown() override {
    // The installed source captures this, so it has to be dropped before the fixture is destroyed.
    qm::shared::set_time_ms_source({});
    qm::shared::reset_process_statics();
  }
  // Runs the draw entry point with two callbacks that only count. A test can then tell a declined
  // body, which returns false with the counters at zero, from one that was drawn.
  bool draw(const CEntityRenderState& s, bool suppress = false) {
    return freeze_fx::draw_body(
        game, s, 300, 200, suppress, [this](int, int, const CEntityRenderState&) { ++layer_draws; },
        [this] { ++extra_draws; });
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::int64_t now = 10000;
  int layer_draws = 0;
  int extra_draws = 0;
};

// With t as the elapsed share of 900 ms, the curve is 1 - (1 - t)^3. At 450 ms half is left, so it
// gives 1 - 0.125 = 0.875. At 5000 ms it still gives 1, so the elapsed time has to be clamped. All
// three outputs follow the same curve while frozen.
TEST_F(FreezeFx, FreezingRisesAsOneMinusTheCubeOfWhatIsLeftOfNineHundredMs) {
  const CEntityRenderState s = frozen_player(7);
  freeze_fx::state_t* st = freeze_fx::touch(game, s, 300, 200, 10000);
  ASSERT_NE(st, nullptr);
  // A zero thaw_ms marks an entry that is still frozen; the thaw test sees it become the time of
  // the thaw.
  EXPECT_EQ(st->thaw_ms, 0u);
  EXPECT_EQ(st->start_ms, 10000u);
  struct Case {
    std::uint32_t after;
    float k;
  };
  for (const Case c : {Case{0, 0.0f}, Case{300, 1.0f - std::pow(2.0f / 3.0f, 3.0f)},
                       Case{450, 0.875f}, Case{900, 1.0f}, Case{5000, 1.0f}}) {
    const freeze_fx::fade_t f = freeze_fx::fade(*st, 10000 + c.after);
    EXPECT_TRUE(f.frozen) << c.after;
    EXPECT_NEAR(f.k, c.k, 1e-5f) << c.after;
    EXPECT_NEAR(f.g, c.k, 1e-5f) << c.after;
    EXPECT_NEAR(f.w, c.k, 1e-5f) << c.after;
  }
}

TEST_F(FreezeFx, ThawingKeepsTheShaderFor150MsAndTheGroundGlowFor450Ms) {
  CEntityRenderState s = frozen_player(7);
  freeze_fx::touch(game, s, 300, 200, 10000);
  s.frozen = 0;
  // The second touch finds the entry left by the first and stamps the thaw into it, because the
  // body now arrives with frozen at 0.
  freeze_fx::state_t* st = freeze_fx::touch(game, s, 300, 200, 12000);
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->thaw_ms, 12000u);
  struct Case {
    std::uint32_t after;
    float k;
    float w;
  };
  // Both fades are linear from the thaw: k is 1 - after / 150 and w is 1 - after / 450, each
  // stopping at 0. At 75 ms that makes k 0.5 and w about 0.83; at 300 ms k is gone while w still
  // holds a third.
  for (const Case c : {Case{0, 1.0f, 1.0f}, Case{75, 0.5f, 1.0f - 75.0f / 450.0f},
                       Case{150, 0.0f, 2.0f / 3.0f}, Case{300, 0.0f, 1.0f / 3.0f},
                       Case{450, 0.0f, 0.0f}, Case{900, 0.0f, 0.0f}}) {
    const freeze_fx::fade_t f = freeze_fx::fade(*st, 12000 + c.after);
    EXPECT_FALSE(f.frozen) << c.after;
    EXPECT_NEAR(f.k, c.k, 1e-5f) << c.after;
    EXPECT_FLOAT_EQ(f.g, 1.0f) << c.after;
    EXPECT_NEAR(f.w, c.w, 1e-5f) << c.after;
  }
  // Freezing again starts the curve over.
  s.frozen = 1;
  st = freeze_fx::touch(game, s, 300, 200, 13000);
  EXPECT_EQ(st->thaw_ms, 0u);
  EXPECT_FLOAT_EQ(freeze_fx::fade(*st, 13000).k, 0.0f);
}

// The entry is created by the declined call itself, stamped with the clock's 10000, so a later
// frame has a start time to fade from.
TEST_F(FreezeFx, TheFirstFrameOfAFreezeIsDrawnPlainlyButLeavesAnEntry) {
  EXPECT_FALSE(draw(frozen_player(7)));
  EXPECT_EQ(layer_draws, 0);
  EXPECT_EQ(extra_draws, 0);
  ASSERT_EQ(freeze_fx::registry().count(7), 1u);
  EXPECT_EQ(freeze_fx::registry().at(7).start_ms, 10000u);
}

TEST_F(FreezeFx, BodiesItNeverTakesLeaveNoEntry) {
  struct Case {
    const char* what;
    void (*change)(CEntityRenderState&);
    bool suppress;
  };
  const Case cases[] = {
      {"a monster", [](CEntityRenderState& s) { s.owner_type = 40; }, false},
      {"no owner kind", [](CEntityRenderState& s) { s.owner_type = 0; }, false},
      {"hidden", [](CEntityRenderState&) {}, true},
      {"mounted", [](CEntityRenderState& s) { s.kind_a = 4; }, false},
  };
  for (const Case& c : cases) {
    // Empties the registry between cases, since they share object id 9 and an entry left by one
    // would be counted in the next.
    qm::shared::reset_process_statics();
    CEntityRenderState s = frozen_player(9);
    c.change(s);
    now = 10000;
    EXPECT_FALSE(draw(s, c.suppress)) << c.what;
    // A second try two seconds on is needed: even an accepted body is declined on its first frozen
    // frame, so one refusal alone would prove nothing.
    now = 12000;
    EXPECT_FALSE(draw(s, c.suppress)) << c.what;
    EXPECT_EQ(freeze_fx::registry().count(9), 0u) << c.what;
  }
  EXPECT_EQ(layer_draws, 0);
}

TEST_F(FreezeFx, APlainCharacterNeverSeenFrozenGetsNoEntry) {
  CEntityRenderState s = frozen_player(7);
  s.frozen = 0;
  EXPECT_FALSE(draw(s));
  EXPECT_TRUE(freeze_fx::registry().empty());
  EXPECT_FALSE(freeze_fx::drawn_this_frame(7));
}

TEST_F(FreezeFx, TheBodysFrostSwitchFollowsTheComposeFlagAndItsRestore) {
  EXPECT_FALSE(qm::client::body_fx::frost_switch_on());
  // The 9 is a marker that push must overwrite with the previous flag, here 0. Restores run in the
  // reverse order of the pushes, so each level gets back the value it replaced.
  std::uint8_t outer = 9;
  freeze_fx::mount_compose_flag_push(outer, true);
  EXPECT_EQ(outer, 0);
  EXPECT_TRUE(qm::client::body_fx::frost_switch_on());
  std::uint8_t inner = 9;
  freeze_fx::mount_compose_flag_push(inner, false);
  EXPECT_FALSE(qm::client::body_fx::frost_switch_on());
  freeze_fx::mount_compose_flag_restore(inner);
  EXPECT_TRUE(qm::client::body_fx::frost_switch_on());
  freeze_fx::mount_compose_flag_restore(outer);
  EXPECT_FALSE(qm::client::body_fx::frost_switch_on());
}

}  // namespace
