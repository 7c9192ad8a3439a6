// The world around the player as the server sets it: day phase, weather
// and the sandstorm's light transition, map effects, the Viderid's rise,
// area particles, the class trial and the talent timer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/weather/light_focus.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/sprite_fx/viderid_rift.h"
#include "client/effects/weather/weather_fx.h"
#include "client/render/area_particles.h"
#include "client/world/notify/world_notice_state.h"
#include "tests/client/world/notify/world_notice_fixture.h"

namespace {

using qm::test::MessageBuilder;

class WorldStateNoticeTest : public qm::test::WorldNoticeTest {
 protected:
  WorldStateNoticeTest() {
    // The clock callback captures this fixture, so tests move time by assigning clock_ms. The
    // destructor must remove the callback, or later time reads would go through a destroyed
    // object.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return clock_ms; });
  }
  ~WorldStateNoticeTest() override { qm::shared::set_time_ms_source(nullptr); }

  std::int64_t clock_ms = 500000;
};

TEST_F(WorldStateNoticeTest, DayPhaseSetsTimeLightSeasonAndSound) {
  struct Case {
    std::uint8_t phase;
    int weather_kind;
    int time_of_day;
    std::uint8_t seasonal;
    std::vector<std::pair<int, int>> sounds;
  };
  // Phase 3 counts as time of day 2 and sets the season flag for weather kinds 4 and 5, but not
  // for 2. Phase 7 is stored as it is and changes nothing else. Its row must follow a phase 3 row,
  // because the light level it is checked against is the 3 left there.
  const Case cases[] = {
      {1, 5, 1, 0, {{2, 32}}}, {2, 5, 2, 0, {{2, 31}}}, {3, 5, 2, 1, {{2, 31}}},
      {3, 4, 2, 1, {{2, 31}}}, {3, 2, 2, 0, {{2, 31}}}, {7, 5, 7, 9, {}},
  };
  for (const Case& c : cases) {
    clear_logs();
    WeatherFx& weather = WeatherFx::instance();
    weather.set_weather(true, c.weather_kind);
    weather.festive = true;
    // The 9 is a marker: phases 1 to 3 overwrite it with 0 or 1, so finding it afterwards means
    // the season was left alone.
    screen->seasonal = 9;
    session(message(2881).u8(6, c.phase));
    EXPECT_EQ(weather.day_phase(), c.time_of_day) << int(c.phase);
    // Levels outside 1..3 leave the one before in place.
    EXPECT_EQ(light_level(), c.phase <= 3 ? c.phase : 3);
    EXPECT_EQ(screen->seasonal, c.seasonal) << int(c.phase) << " " << c.weather_kind;
    EXPECT_EQ(weather.festive, c.phase == 3 ? c.seasonal != 0 : true);
    EXPECT_EQ(sound_ids(), c.sounds);
  }
}

// The kind the server asked for is kept apart from whether weather is on: 0 is recorded as the
// kind and also switches the weather off.
TEST_F(WorldStateNoticeTest, WeatherIsKeptAsAskedAndTurnedOnOrOff) {
  WeatherFx& weather = WeatherFx::instance();
  session(message(2893).u8(6, 2));
  EXPECT_EQ(weather.server_kind(), 2);
  EXPECT_TRUE(weather.weather_on());
  EXPECT_EQ(weather.kind(), 2);
  session(message(2893).u8(6, 0));
  EXPECT_EQ(weather.server_kind(), 0);
  EXPECT_FALSE(weather.weather_on());
}

TEST_F(WorldStateNoticeTest, SandstormStartsAndEndsTheLightTransition) {
  // The light transition is kept outside the fixture, so it has to be cleared before the first
  // start is measured.
  reset_light_focus_state();
  std::uint32_t elapsed = 0;
  bool approaching = false;
  session(message(2893).u8(6, 7));
  ASSERT_TRUE(get_light_transition(500100, elapsed, approaching));
  EXPECT_TRUE(approaching);
  EXPECT_EQ(elapsed, 100u);

  clock_ms = 503000;
  session(message(2893).u8(6, 7));  // unchanged: the start stays
  // 503000 minus the first start at 500000 gives 3000; a restart on the repeated message would
  // have given 0.
  ASSERT_TRUE(get_light_transition(503000, elapsed, approaching));
  EXPECT_EQ(elapsed, 3000u);

  // Going from kind 7 to another kind starts the transition the other way at 503000. It lasts 8000
  // ms with the end excluded: 7999 still counts and 8000 does not.
  session(message(2893).u8(6, 3));
  ASSERT_TRUE(get_light_transition(503000 + 7999, elapsed, approaching));
  EXPECT_FALSE(approaching);
  EXPECT_EQ(elapsed, 7999u);
  EXPECT_FALSE(get_light_transition(503000 + 8000, elapsed, approaching));

  // A transition set by hand shows that a change between two kinds other than 7 neither restarts
  // nor reverses it.
  set_light_transition(true, 600000);
  session(message(2893).u8(6, 1));  // rain to rain: no sandstorm involved
  ASSERT_TRUE(get_light_transition(600000, elapsed, approaching));
  EXPECT_TRUE(approaching);
}

TEST_F(WorldStateNoticeTest, MapEffectNeedsTheEffectManager) {
  game.effects.reset();
  // The message arrives with no manager and is simply lost; the empty slot 1 at the end shows that
  // it was not kept for later.
  session(message(3143).i16(6, 10).i16(8, 20).i16(10, 3));  // nothing to add to
  game.effects = std::make_unique<EffectManager>(&game);
  // The negative x checks that coordinates are read as signed. Source and destination both get the
  // same point.
  session(message(3143).i16(6, -10).i16(8, 20).i16(10, 3));
  ASSERT_NE(game.effects->slot(0), nullptr);
  const CEffect& e = *game.effects->slot(0);
  EXPECT_EQ(e.type, 255);
  EXPECT_EQ(std::vector<int>({e.src_x, e.src_y, e.dst_x, e.dst_y}),
            std::vector<int>({-10, 20, -10, 20}));
  EXPECT_EQ(e.frame, 0);
  EXPECT_EQ(e.value, 30);
  EXPECT_EQ(game.effects->slot(1), nullptr);
}

TEST_F(WorldStateNoticeTest, VideridRisesFacingADirectionFromOneToEight) {
  struct Case {
    std::uint8_t direction;
    std::uint8_t faced;
  };
  // Directions outside 1 to 8 fall back to 5. Both edges are tried from each side, and 255 is the
  // highest value the byte can hold.
  for (const Case c : {Case{1, 1}, Case{8, 8}, Case{0, 5}, Case{9, 5}, Case{255, 5}}) {
    session(message(3144).i16(6, 40).i16(8, -3).u8(10, 2).u8(11, c.direction));
    const auto& rift = qm::client::viderid_fx::rift_state();
    EXPECT_TRUE(rift.active);
    EXPECT_EQ(rift.kind, qm::client::viderid_fx::kRiftOpen);
    EXPECT_EQ(rift.tile_x, 40);
    EXPECT_EQ(rift.tile_y, -3);
    EXPECT_EQ(rift.direction, c.faced) << int(c.direction);
  }
}

TEST_F(WorldStateNoticeTest, ACutRiftMessageIsIgnored) {
  // The rift state is shared between tests, so one left active earlier would hide whether the cut
  // message was ignored.
  qm::client::viderid_fx::stop_rift();
  session(message(3144).i16(6, 40).i16(8, -3).u8(10, 2));  // no direction byte
  EXPECT_FALSE(qm::client::viderid_fx::rift_state().active);
  session(message(3144).i16(6, 40).i16(8, -3).u8(10, 2).u8(11, 4));
  EXPECT_TRUE(qm::client::viderid_fx::rift_state().active);
  qm::client::viderid_fx::stop_rift();
}

TEST_F(WorldStateNoticeTest, AreaParticlesTakePixelsAndMillisecondsAndModeTwoEndsThem) {
  // The centre is the middle of a 32-pixel tile: 10 * 32 + 16 = 336 and 20 * 32 + 16 = 656. Width
  // and height count 16 pixels a unit, so 3 and 4 become 48 and 64. The delay is already in
  // milliseconds, while the duration counts tenths of a second, 15 becoming 1500.
  session(
      message(3145).i16(6, 10).i16(8, 20).u8(10, 1).u8(11, 3).u8(12, 4).u16(14, 250).u16(16, 15));
  const AreaParticles& p = AreaParticles::instance();
  EXPECT_TRUE(p.active);
  EXPECT_EQ(p.centre_x, 336);
  EXPECT_EQ(p.centre_y, 656);
  EXPECT_EQ(p.width, 48);
  EXPECT_EQ(p.height, 64);
  EXPECT_EQ(p.delay_ms, 250u);
  EXPECT_EQ(p.duration_ms, 1500u);
  session(message(3145).u8(10, 2));
  EXPECT_FALSE(p.active);
}

TEST_F(WorldStateNoticeTest, TrialNoticeFollowsChangesAfterTheFirstReport) {
  const ClassTrialState& trial = world_notice_state().trial;
  auto report = [&](std::uint8_t active, std::uint8_t complete) {
    MessageBuilder m = message(3160).u8(6, active).u8(7, complete);
    // Adding the active flag makes the six progress values differ between active and inactive
    // reports, so the first report gives 11, 21 and so on up to 61.
    for (int i = 0; i < 6; ++i) m.i32(8 + 4 * i, 10 * (i + 1) + active);
    session(m);
  };
  report(1, 0);  // the first report only sets the fields
  EXPECT_EQ(trial.initialised, 1);
  EXPECT_EQ(trial.started_notice, 0);
  EXPECT_EQ(trial.progress, (std::array<std::int32_t, 6>{11, 21, 31, 41, 51, 61}));
  // Going inactive and then active again is the change that raises the notice. Repeating the same
  // report keeps it raised, and completion clears it even though the trial is still active.
  report(0, 0);
  report(1, 0);
  EXPECT_EQ(trial.started_notice, 1);
  report(1, 0);
  EXPECT_EQ(trial.started_notice, 1);
  report(1, 1);
  EXPECT_EQ(trial.started_notice, 0);
  EXPECT_EQ(trial.active, 1);
  EXPECT_EQ(trial.complete, 1);
}

TEST_F(WorldStateNoticeTest, TalentTimerEndsThatManyMillisecondsFromNow) {
  // The message carries a duration, and the stored end is a point on the clock: 500000 + 90000 =
  // 590000.
  session(message(3161).i32(6, 90000));
  EXPECT_EQ(game.talent_cooldown_end, 590000);
}

}  // namespace
