// The war bar's drawing with a recording renderer: the looks off and on, the
// collapse animation, the clock, the atlas cells, the meteor flights, and
// the game's frame that empties the bar outside a war.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/core/game.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/windows/crusade/crusade_hud_fixture.h"
#include "tests/support/message_builder.h"

namespace {

using qm::test::CrusadeHudFixture;
using CrusadeBar = CrusadeHudFixture;

// Feeds reports to the crusade record, renders the bar into a recorder and checks the boxes, atlas
// cells and texts of that one frame. Time moves only when a test adds to the fake clock, so
// animations are sampled at exact moments. The later tests go through the game's dispatcher and
// its war layers instead, where the screen's crusade_active decides whether the record is kept or
// emptied. A change such as a meteor cast needs two reports, because the first one only sets the
// values to compare with.
constexpr int kFlyingMeteorIcon = 13;
constexpr int kGlowIcon = 14;

TEST_F(CrusadeBar, LookZeroDrawsNothingAndLeavesClicksToTheWorld) {
  ConfigManager::get().display.crusadeProgressBarStyle = 0;
  report();
  frame();
  EXPECT_TRUE(rec.boxes.empty());
  EXPECT_TRUE(rec.atlas.empty());
  EXPECT_TRUE(text.draws.empty());
  EXPECT_EQ(state().bar_rect.w, 0);
  EXPECT_EQ(state().header_rect.w, 0);
  // This point lies inside the panel of look 2, which spans x 220 to 580 and y 24 to 116, so only
  // the look keeps the click from being taken.
  tap(400, 30);
  EXPECT_FALSE(CrusadeHud::handle_click(state()));
}

TEST_F(CrusadeBar, BothLooksPlaceTheirPanels) {
  struct Case {
    int style;
    CrusadeHudRect bar;
    int header_h;
  } cases[] = {{1, {8, 205, 176, 112}, 16}, {2, {220, 24, 360, 92}, 19}};
  for (const Case& c : cases) {
    ConfigManager::get().display.crusadeProgressBarStyle = c.style;
    CrusadeHud::reset(state());
    report();
    frame();
    EXPECT_EQ(state().bar_rect.x, c.bar.x) << c.style;
    EXPECT_EQ(state().bar_rect.y, c.bar.y) << c.style;
    EXPECT_EQ(state().bar_rect.w, c.bar.w) << c.style;
    EXPECT_EQ(state().bar_rect.h, c.bar.h) << c.style;
    EXPECT_EQ(state().header_rect.h, c.header_h) << c.style;
    EXPECT_TRUE(drew_text("VUZARIV")) << c.style;
    EXPECT_TRUE(drew_text("ZAZUVI")) << c.style;
    EXPECT_TRUE(drew_text("01:00")) << c.style;
  }
}

TEST_F(CrusadeBar, CollapsingTakes260MsAndTheBodyGoesInTheFirstQuarter) {
  report();
  frame();
  state().collapsed = true;
  struct Step {
    int after_ms;
    bool body;
  } steps[] = {{100, true}, {70, false}, {100, false}};
  // The steps add up to 100, 170 and 270 ms after the collapse, the last one past the full 260. A
  // straight fall would stand at 1 - 100/260, about 0.62, on the first step, already below the
  // 0.75 where the body vanishes, so the animation has to start slowly.
  for (const Step& s : steps) {
    now += s.after_ms;
    frame();
    EXPECT_EQ(drew_text("VUZARIV"), s.body) << "expand " << state().expand;
  }
  EXPECT_FLOAT_EQ(state().expand, 0.0f);
  EXPECT_EQ(state().bar_rect.h, state().header_rect.h) << "only the header is left";
  EXPECT_TRUE(drew_text("3/10")) << "the header's readouts have faded in";
  EXPECT_FLOAT_EQ(crusade_hud_body_alpha(0.75f), 0.0f);
  EXPECT_GT(crusade_hud_body_alpha(0.76f), 0.0f);
}

TEST_F(CrusadeBar, TheClockShowsMinutesPast99) {
  struct Case {
    std::int32_t seconds;
    const char* shown;
  } cases[] = {{0, "00:00"}, {65, "01:05"}, {5999, "99:59"}, {6005, "100:05"}};
  // Minutes never roll over into hours: 6005 seconds are 100 whole minutes and 5 seconds.
  for (const Case& c : cases) {
    EXPECT_EQ(crusade_clock_text(c.seconds), c.shown);
  }
  report(6005);
  frame();
  EXPECT_TRUE(drew_text("100:05"));
}

TEST_F(CrusadeBar, NoNeededManaDrawsTenPipsAndSegments) {
  report(60, 8, 8, 3, 4, 0);
  frame();
  // With zero needed, each city falls back to ten pips, 20 in all. Icons 6 and 7 count the charged
  // ones, 3 and 4, which leaves 13 of icon 8.
  const std::size_t pips = rec.of_icon(6).size() + rec.of_icon(7).size() + rec.of_icon(8).size();
  EXPECT_EQ(pips, 20u);
  EXPECT_EQ(rec.of_icon(6).size(), 3u);
  EXPECT_EQ(rec.of_icon(7).size(), 4u);
  EXPECT_TRUE(drew_text("3/10"));

  ConfigManager::get().display.crusadeProgressBarStyle = 1;
  frame();
  const auto empty = std::count_if(rec.boxes.begin(), rec.boxes.end(), [](const qm::test::DrawnBox& b) {
    return b.kind == "fill" && qm::test::same_colour(b.colour, argb(0x8C282834));
  });
  // Ten segments per city less the mana: 10 - 3 and 10 - 4.
  EXPECT_EQ(empty, 7 + 6) << "the segments past each city's mana";
}

TEST_F(CrusadeBar, AMissingAtlasSkipsOnlyTheIcons) {
  // The atlas measurement outlives a test, so without fresh statics the emptied image table would
  // go unnoticed.
  qm::test::FreshStatics fresh;
  rec.image_sizes.clear();
  report();
  frame();
  EXPECT_TRUE(rec.atlas.empty());
  EXPECT_TRUE(drew_text("VUZARIV"));
  EXPECT_TRUE(drew_text("3/10"));
  EXPECT_FALSE(rec.boxes.empty()) << "bars and frames are still drawn";
}

TEST_F(CrusadeBar, AtlasCellsAreMeasuredOnce) {
  qm::test::FreshStatics fresh;
  // The atlas has five columns, 220 / 5 = 44 pixels each; a width of 4 can't give a column even
  // one pixel.
  rec.image_sizes[kCrusadeBarAtlas] = {4, 220};
  report();
  frame();
  EXPECT_TRUE(rec.atlas.empty()) << "under 5 pixels wide";
  rec.image_sizes[kCrusadeBarAtlas] = {220, 220};
  frame();
  EXPECT_TRUE(rec.atlas.empty()) << "measured on the first draw only";
}

TEST_F(CrusadeBar, AMeteorFliesBetweenTheGeneratorsAndNotWhileCollapsed) {
  report(60, 8, 8, 3, 4, 10, 0, 0);
  frame();
  now += 100;
  // Vuzariv's count goes from 0 to 1 here, which starts the flight; the frame 550 ms later catches
  // it midway.
  report(61, 8, 8, 3, 4, 10, 1, 0);
  now += 550;
  frame();
  const auto flight = rec.of_icon(kFlyingMeteorIcon);
  ASSERT_EQ(flight.size(), 7u) << "the head and six trail copies";
  // The head is the last copy recorded, so it is drawn over its trail. Half the width turns its
  // left edge into its centre.
  const float head_x = flight.back().x + flight.back().w / 2.0f;
  EXPECT_GT(head_x, 240.0f);
  EXPECT_LT(head_x, 560.0f);
  now += 800;  // 1350 ms: the impact
  frame();
  EXPECT_TRUE(rec.of_icon(kFlyingMeteorIcon).empty());
  EXPECT_GE(rec.of_icon(kGlowIcon).size(), 2u);

  state().collapsed = true;
  // Setting expand directly skips the folding animation, so the new strike by Zazuvi meets a bar
  // that is already closed.
  state().expand = 0.0f;
  report(62, 8, 8, 3, 4, 10, 1, 1);
  now += 300;
  frame();
  EXPECT_TRUE(rec.of_icon(kFlyingMeteorIcon).empty()) << "no generator was drawn";
}

TEST_F(CrusadeBar, TheReportReachesTheBarThroughTheDispatcherOnlyInAWar) {
  qm::test::MessageBuilder m(0x0FA314D0, 3169);
  m.i32(6, 125).u16(10, 7).u16(12, 6).u16(14, 5).u16(16, 4).u16(18, 12).u16(20, 1).u16(22, 2)
      .i32(24, 30).i32(28, 40);
  screen->crusade_active = 1;
  ASSERT_TRUE(game.notify_dispatch(0x0FA314D0, m.data(), m.size()));
  ASSERT_TRUE(state().active);
  EXPECT_EQ(state().elapsed_at_receipt, 125);
  EXPECT_EQ(state().shields_standing[1], 6);
  EXPECT_EQ(state().mana_needed, 12);
  EXPECT_EQ(state().meteors_cast[1], 2);
  EXPECT_EQ(state().kills[1], 40);

  // The last field fills bytes 28 to 31, so a length of 31 cuts off its final byte. The dispatcher
  // still answers true, and the earlier record stays.
  ASSERT_TRUE(game.notify_dispatch(0x0FA314D0, m.data(), 31));
  EXPECT_TRUE(state().active) << "a short report is dropped";

  screen->crusade_active = 0;
  ASSERT_TRUE(game.notify_dispatch(0x0FA314D0, m.data(), m.size()));
  EXPECT_FALSE(state().active) << "outside a war the record empties";
}

TEST_F(CrusadeBar, TheWarNoticeEmptiesTheBarAtTheEndAndOnAResult) {
  struct Case {
    const char* what;
    std::int32_t running, result, winner;
    bool kept;
  } cases[] = {
      {"war goes on", 1, 0, 0, true},
      {"a result", 1, 3, 0, false},
      {"a draw", 1, 0, -1, false},
      {"the end", 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    screen->crusade_active = 1;
    // Filled again for each case, since the notice of the case before may have emptied the record.
    // A draw is told by winner -1 while the result is still 0.
    report();
    qm::test::MessageBuilder m(0x0FA314D0, 2964);
    m.i32(6, c.running).i32(10, 0).i32(14, c.result).i32(18, c.winner);
    ASSERT_TRUE(game.notify_dispatch(0x0FA314D0, m.data(), m.size())) << c.what;
    EXPECT_EQ(state().active, c.kept) << c.what;
  }
}

TEST_F(CrusadeBar, TheGamesFrameEmptiesTheBarOutsideAWarAndTellsTheScene) {
  screen->crusade_active = 1;
  report(60, 8, 8, 3, 4, 10, 2, 5);
  game.draw_war_layers(*screen);
  EXPECT_GT(state().bar_rect.w, 0);
  RenderPassCalls calls(*screen);
  int v = 0, z = 0;
  EXPECT_TRUE(calls.crusade_hud_active(v, z));
  // The first value is what Vuzariv suffers, so it takes Zazuvi's 5 casts and not its own 2.
  EXPECT_EQ(v, 5);

  screen->crusade_active = 0;
  game.draw_war_layers(*screen);
  EXPECT_FALSE(state().active);
  EXPECT_EQ(state().bar_rect.w, 0);
  EXPECT_FALSE(calls.crusade_hud_active(v, z));
  EXPECT_EQ(v, -1);
}

}  // namespace
