// The event strip on an 800 x 600 screen: which events it names, in which
// order and colour, the boosts' countdowns and where the line sits.
#include "client/world/render/event_strip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/game.h"
#include "tests/client/world/render/event_hud_fixture.h"

namespace {

class EventStrip : public qm::test::EventHudFixture {
 protected:
  // The segments drawn, shadow copies left out.
  std::vector<qm::test::RecordedText> draw() {
    // Clearing first makes each call stand alone. texts() leaves out the shadow copies that all()
    // still counts.
    clear();
    screen->draw_event_timers();
    return text.texts();
  }
  std::string line() {
    std::string out;
    // Draws the strip anew on each call, so changed state shows without further steps.
    for (const auto& segment : draw()) out += segment.text;
    return out;
  }
};

TEST(EventCountdown, MinutesAndSecondsUncapped) {
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {{0, "00:00"},    {5, "00:05"},      {61, "01:01"},
               {3599, "59:59"}, {6000, "100:00"}, {-30, "00:00"}};
  // Minutes are not capped at 59 or turned into hours: 6000 s is 100:00. A negative time counts as
  // 0.
  for (const auto& c : cases) EXPECT_EQ(format_mmss(c.seconds), c.text) << c.seconds;
}

TEST_F(EventStrip, NothingWhileNoEventRuns) {
  EXPECT_TRUE(draw().empty());
  EXPECT_TRUE(text.draws.empty()) << "not even the leading dash";
}

TEST_F(EventStrip, OneEventIsCentredAtTheTop) {
  screen->crusade_active = 1;
  const auto segments = draw();
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[0].text, "- ");
  EXPECT_EQ(segments[1].text, "Crusade");
  EXPECT_EQ(segments[2].text, " - ");
  // 6 pixels a byte: 2 + 7 + 3 bytes are 72 pixels; (799 - 72) / 2 = 363.
  EXPECT_EQ(segments[0].x, 363);
  EXPECT_EQ(segments[1].x, 375);
  EXPECT_EQ(segments[2].x, 417);
  for (const auto& p : segments) {
    EXPECT_EQ(p.y, 4) << p.text;
    EXPECT_EQ(p.size, 13) << p.text;
    EXPECT_EQ(p.font, 0) << p.text;
    EXPECT_TRUE(qm::test::same_colour(p.colour, {255, 255, 255, 255})) << p.text;
  }
  // The black drop shadow: three copies under every segment.
  EXPECT_EQ(text.all("Crusade").size(), 4u);
}

TEST_F(EventStrip, EveryEventInItsFixedOrder) {
  // Everything is on at once, so one comparison pins both the names and their order. The state is
  // spread over the screen, its event notices and the game.
  screen->happy_hour_active = 1;
  screen->drop_boost_active = 1;
  screen->crusade_active = 1;
  game.ctf_active = 1;
  game.war_active = 1;
  game.relic_active = 1;
  screen->event_notices.invasion_active = 1;
  game.team_mode = 1;
  game.last_blood_event = 1;
  game.gladiator_arena_open = 1;
  game.slime_king_active = 1;
  // This entry has no flag: it shows while the expiry lies ahead of the clock.
  game.gods_eye_expiry_ms = now + 4000;
  game.survival_state = 3;
  // The line is 190 bytes, 1140 px, so centring alone would start it at (799 - 1140) / 2 = -170.
  EXPECT_EQ(line(),
            "- Happy Hour EK x2 - Drop Boost x2 - Crusade - Capture The Flag - War of Factions"
            " - Relic Rush - Invasion - Team vs Team - Last Blood - Gladiator Arena - Slime King"
            " - God's Eye - Survival - ");
  // Wider than the screen: the line starts at the left edge instead of
  // being pushed off screen by the centring.
  EXPECT_EQ(draw().front().x, 0);
}

TEST_F(EventStrip, BoostsCarryWhatIsLeftOfTheirTime) {
  const struct {
    const char* name;
    std::uint64_t end_ms;
    const char* entry;
  } cases[] = {
      {"no end time", 0, "Happy Hour EK x2"},
      {"61 s left", 1'061'000, "Happy Hour EK x2 01:01"},
      {"61.9 s left", 1'061'900, "Happy Hour EK x2 01:01"},
      {"just reached", 1'000'000, "Happy Hour EK x2 00:00"},
      {"long past but still flagged", 10'000, "Happy Hour EK x2 00:00"},
      {"two hours", 1'000'000 + 7'200'000, "Happy Hour EK x2 120:00"},
  };
  screen->happy_hour_active = 1;
  // The clock stands at 1'000'000 ms. Part seconds are dropped, so 61900 ms left reads 01:01. An
  // end time of 0 means no countdown at all, while one that has passed reads 00:00 as long as the
  // flag is set.
  for (const auto& c : cases) {
    screen->happy_hour_end_ms = c.end_ms;
    EXPECT_EQ(line(), std::string("- ") + c.entry + " - ") << c.name;
  }
  // Switched off so that the line holds the drop boost alone.
  screen->happy_hour_active = 0;
  screen->drop_boost_active = 1;
  screen->drop_boost_end_ms = now + 5000;
  EXPECT_EQ(line(), "- Drop Boost x2 00:05 - ");
}

TEST_F(EventStrip, GodsEyeLeavesFourSecondsAfterItsLastUpdate) {
  game.gods_eye_expiry_ms = now + 4000;
  EXPECT_EQ(line(), "- God's Eye - ");
  // The limit is exclusive: after 3999 ms one millisecond is left and the entry shows; at 4000 the
  // clock equals the expiry and it goes, without a change to any field. An expiry of 0 likewise
  // shows nothing.
  now += 3999;
  EXPECT_EQ(line(), "- God's Eye - ");
  now += 1;
  EXPECT_TRUE(draw().empty()) << "gone without an off message";
  game.gods_eye_expiry_ms = 0;
  EXPECT_TRUE(draw().empty());
}

TEST_F(EventStrip, SurvivalIsGreenWhileWaitingForPlayers) {
  const struct {
    std::uint8_t state;
    qm::shared::render::RgbaColor colour;
  } cases[] = {{1, {90, 255, 120, 255}}, {2, {255, 255, 255, 255}}, {3, {255, 255, 255, 255}},
               {7, {255, 255, 255, 255}}};
  // State 0 hides the entry and 1 turns it green; the other values tried, even 7, show it in
  // white. Only the name takes the colour.
  for (const auto& c : cases) {
    game.survival_state = c.state;
    const auto segments = draw();
    ASSERT_EQ(segments.size(), 3u) << int(c.state);
    EXPECT_EQ(segments[1].text, "Survival");
    EXPECT_TRUE(qm::test::same_colour(segments[1].colour, c.colour)) << int(c.state);
    EXPECT_TRUE(qm::test::same_colour(segments[2].colour, {255, 255, 255, 255}))
        << "the separators stay white";
  }
  game.survival_state = 0;
  EXPECT_TRUE(draw().empty());
}

}  // namespace
