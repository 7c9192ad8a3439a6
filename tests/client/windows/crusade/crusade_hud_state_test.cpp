// The crusade status record: change times only between two reports, the
// shield slots, stored and shown counts, the war clock, collapse across
// resets, and the clicks the bar takes from the world.
#include <gtest/gtest.h>

#include "client/windows/crusade/crusade_hud_state.h"
#include "tests/client/windows/crusade/crusade_hud_fixture.h"

namespace {

using qm::test::CrusadeHudFixture;
using CrusadeStatus = CrusadeHudFixture;

// Compares successive reports in the crusade record and checks which change times, counts and
// clicks come out of them. The first report after a reset has nothing to be compared with, so it
// leaves every change time at zero, the value that means no change. City 0 is Vuzariv and city 1
// is Zazuvi throughout. The click tests also need a rendered frame, because that is what fills in
// the rectangles the clicks are tested against.
TEST_F(CrusadeStatus, TheFirstReportAfterAResetRecordsNoChangeTimes) {
  report(10, 8, 8, 1, 1, 10, 0, 0, 0, 0);
  CrusadeHud::reset(state());
  now += 500;
  report(20, 3, 2, 9, 9, 10, 4, 4, 7, 7);
  EXPECT_TRUE(state().active);
  for (int city = 0; city < 2; ++city) {
    EXPECT_EQ(state().mana_rose_ms[city], 0u);
    EXPECT_EQ(state().kills_rose_ms[city], 0u);
    EXPECT_EQ(state().meteor_cast_ms[city], 0u);
    EXPECT_EQ(state().meteor_flight_ms[city], 0u);
    for (std::uint64_t fell : state().shield_fell_ms[city]) EXPECT_EQ(fell, 0u);
  }
}

TEST_F(CrusadeStatus, RisesStampBothMeteorCopiesAndFallsNothing) {
  report(10, 8, 8, 4, 4, 10, 1, 1, 5, 5);
  now += 700;
  // Each city changes in different fields: Vuzariv gains mana and a meteor, Zazuvi loses mana and
  // gains kills. A stamp put on the wrong city or on a fall would show.
  report(11, 8, 8, 5, 3, 10, 2, 1, 5, 9);
  const auto t = static_cast<std::uint64_t>(now);
  EXPECT_EQ(state().mana_rose_ms[0], t);
  EXPECT_EQ(state().mana_rose_ms[1], 0u) << "mana fell: no highlight";
  EXPECT_EQ(state().meteor_cast_ms[0], t);
  EXPECT_EQ(state().meteor_flight_ms[0], t);
  EXPECT_EQ(state().meteor_cast_ms[1], 0u);
  EXPECT_EQ(state().kills_rose_ms[0], 0u);
  EXPECT_EQ(state().kills_rose_ms[1], t);
  // The arrival time is kept in 32 bits while the change times have 64, hence the narrower cast.
  EXPECT_EQ(state().received_ms, static_cast<std::uint32_t>(now));
}

TEST_F(CrusadeStatus, FallenShieldSlotsAndSlotsStandingAgain) {
  report(10, 8, 8);
  now += 100;
  const auto fell = static_cast<std::uint64_t>(now);
  report(11, 5, 8);
  for (int slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(state().shield_fell_ms[0][slot], slot >= 5 ? fell : 0u) << slot;
  }
  now += 100;
  // Going from 5 to 6 clears only slot 5. Slots 6 and 7 were down already, so they keep the time
  // of their first fall.
  report(12, 6, 8);
  EXPECT_EQ(state().shield_fell_ms[0][5], 0u) << "standing again";
  EXPECT_EQ(state().shield_fell_ms[0][6], fell);
  EXPECT_EQ(state().shield_fell_ms[0][7], fell);
  for (std::uint64_t t : state().shield_fell_ms[1]) EXPECT_EQ(t, 0u);
}

TEST_F(CrusadeStatus, CountsAreStoredAsSentAndShownWithinTheirLimits) {
  report(10, 12, 9, 3, 4, 0);
  EXPECT_EQ(state().shields_standing[0], 12);
  EXPECT_EQ(state().mana_needed, 0);
  now += 50;
  report(11, 2, 9, 3, 4, 0);
  // 12 down to 2: slots 2 to 7 fell, the ones past 8 have no slot.
  for (int slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(state().shield_fell_ms[0][slot], slot >= 2 ? static_cast<std::uint64_t>(now) : 0u) << slot;
  }
  // Limits apply in the view, not in the record: Zazuvi's 9 shields show as 8, and a need of 0
  // shows as 10.
  const CrusadeHudView view = make_crusade_hud_view(state(), &rec, static_cast<std::uint64_t>(now), 2);
  EXPECT_EQ(view.shields[1], 8);
  EXPECT_EQ(view.mana_needed, 10);
}

TEST_F(CrusadeStatus, WarClockAdvancesFromTheReportsArrival) {
  struct Case {
    std::int64_t later_ms;
    // Only whole seconds count: 61,500 ms add 61 to the reported 100.
    std::int32_t shown;
  } cases[] = {{0, 100}, {999, 100}, {1000, 101}, {61'500, 161}};
  report(100);
  const std::int64_t received = now;
  for (const Case& c : cases) {
    EXPECT_EQ(CrusadeHud::war_clock_seconds(state(), static_cast<std::uint64_t>(received + c.later_ms)),
              c.shown)
        << c.later_ms;
  }
  // The times are unsigned, so a plain subtraction would wrap to a huge elapsed time here.
  EXPECT_EQ(CrusadeHud::war_clock_seconds(state(), static_cast<std::uint64_t>(received - 5)), 100)
      << "a clock behind the arrival shows the report";
}

// The folded state is carried over a reset and expand is set to match it at once, with no
// animation. The emptied rectangle leaves no area to click.
TEST_F(CrusadeStatus, CollapseSurvivesAResetWithTheBarFolded) {
  report();
  state().collapsed = true;
  state().bar_rect = {1, 2, 3, 4};
  CrusadeHud::reset(state());
  EXPECT_TRUE(state().collapsed);
  EXPECT_FLOAT_EQ(state().expand, 0.0f);
  EXPECT_FALSE(state().active);
  EXPECT_EQ(state().bar_rect.w, 0);
  state().collapsed = false;
  CrusadeHud::reset(state());
  EXPECT_FLOAT_EQ(state().expand, 1.0f);
}

TEST_F(CrusadeStatus, MeteorsSufferedByTheShownCity) {
  int v = 0, z = 0;
  // Before a report there is no active record, so the call returns false and writes -1.
  EXPECT_FALSE(CrusadeHud::meteors_suffered(state(), v, z));
  EXPECT_EQ(v, -1);
  report(10, 8, 8, 0, 0, 10, 2, 5);
  ASSERT_TRUE(CrusadeHud::meteors_suffered(state(), v, z));
  EXPECT_EQ(v, 5) << "Vuzariv's map suffers Zazuvi's strikes";
  EXPECT_EQ(z, 2);
}

TEST_F(CrusadeStatus, ClicksOnTheBar) {
  ConfigManager::get().display.crusadeProgressBarStyle = 1;
  report();
  frame();
  const CrusadeHudRect bar = state().bar_rect;
  const CrusadeHudRect header = state().header_rect;
  ASSERT_GT(bar.w, 0);
  ASSERT_GT(bar.h, header.h);
  struct Case {
    const char* what;
    int x, y, button;
    // The row at y + h is already outside, so the bottom edge is exclusive. A taken click need not
    // toggle: only the left button on the header does that.
    bool taken, toggles;
  } cases[] = {
      {"left of the bar", bar.x - 1, bar.y + 5, 0, false, false},
      {"below the bar", bar.x + 5, bar.y + bar.h, 0, false, false},
      {"on the body", bar.x + 5, header.y + header.h + 3, 0, true, false},
      {"right button on the header", bar.x + 5, header.y + 2, 1, true, false},
      {"left button on the header", bar.x + 5, header.y + 2, 0, true, true},
  };
  for (const Case& c : cases) {
    // Unfolded again for each case so that a toggle reads as true. No frame is rendered in
    // between, so the rectangles measured above still hold.
    state().collapsed = false;
    tap(c.x, c.y, c.button);
    EXPECT_EQ(CrusadeHud::handle_click(state()), c.taken) << c.what;
    EXPECT_EQ(state().collapsed, c.toggles) << c.what;
  }
  state().collapsed = false;
  hover(bar.x + 5, header.y + 2);
  EXPECT_TRUE(CrusadeHud::handle_click(state())) << "no press: still over the bar";
  EXPECT_FALSE(state().collapsed);
}

TEST_F(CrusadeStatus, TheGameScreenKeepsTheBarsClicksFromTheWorld) {
  screen->crusade_active = 1;
  report();
  frame();
  const CrusadeHudRect header = state().header_rect;
  tap(header.x + 4, header.y + 2);
  // The press has to be captured into left_button first, as withholding works by setting that
  // field back to zero.
  screen->capture_mouse();
  ASSERT_EQ(screen->left_button, 1);
  screen->withhold_world_clicks();
  EXPECT_EQ(screen->left_button, 0);
  EXPECT_TRUE(state().collapsed);

  // Look 2 ends at y 116 even when unfolded, so y 500 is well clear of it.
  tap(header.x + 4, 500, 1);
  screen->capture_mouse();
  screen->withhold_world_clicks();
  EXPECT_EQ(screen->right_button, 1) << "away from the bar the world gets it";
}

}  // namespace
