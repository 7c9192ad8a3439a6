// The sandstorm banner on an 800 x 600 screen with a fake clock: when the
// weather layer's transition shows it, its two texts, the ribbon and icon
// around the centre, and the sand streaks blowing across.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/effects/weather/light_focus.h"
#include "client/render/color_rules.h"
#include "client/render/screen_layout.h"
#include "client/world/render/sandstorm_banner.h"
#include "tests/client/world/render/banner_recorder.h"
#include "tests/support/recording_text.h"

namespace {

constexpr char kIcon[] = "sprites/interface/minimap_weather_polvo.png";
constexpr char kRibbon[] = "sprites/interface/wb_ribbon.png";

// Runs the banner on a clock the test sets by hand and records what it draws. The constructor and
// the destructor both clear the transition, so no test inherits a running banner from another.
class SandstormBanner : public ::testing::Test {
 protected:
  SandstormBanner() {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    reset_light_focus_state();
  }
  ~SandstormBanner() override {
    reset_light_focus_state();
    qm::shared::set_time_ms_source({});
  }

  // Empties the recorders first, so what they hold afterwards comes from this one draw. Only the
  // picture recorder is passed in; the texts reach their recorder without it.
  void draw_at(std::int64_t at) {
    now = at;
    pictures.clear();
    text.clear();
    draw_sandstorm_banner(&pictures);
  }

  std::int64_t now = 0;
  qm::test::BannerRecorder pictures;
  qm::test::RecordingText text;
};

TEST_F(SandstormBanner, RunsEightSecondsFromTheTransitionStart) {
  // The window includes its start and excludes its end: 57999 is 7999 ms in and due, 58000 is 8000
  // ms in and not. A clock below the start is not due even if the wrapped difference would fit:
  // from 0xFFFFF000 to 0x100 it is 4352 ms, and the answer is still false.
  const struct {
    std::uint32_t start;
    std::uint32_t now;
    bool due;
  } cases[] = {{0, 100, false},          {50000, 50000, true},  {50000, 57999, true},
               {50000, 58000, false},    {50000, 49999, false}, {0xFFFFF000u, 0x00000100u, false},
               {0xFFFFF000u, 0xFFFFF100u, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.now));
    // A start of 0 stands for a banner never started.
    reset_light_focus_state();
    if (c.start != 0) set_light_transition(true, c.start);
    const SandstormBannerState state = sandstorm_banner_state(c.now);
    EXPECT_EQ(state.due, c.due);
    if (c.due) {
      EXPECT_EQ(state.elapsed_ms, c.now - c.start);
    }
  }
}

TEST_F(SandstormBanner, TellsWhetherTheStormComesOrGoes) {
  const struct {
    bool approaching;
    const char* title;
    const char* line;
  } cases[] = {{true, "A Sandstorm", "is approaching..."},
               {false, "The sandstorm", "is calming down"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    set_light_transition(c.approaching, 10000);
    draw_at(11000);
    const qm::test::RecordedText* title = text.last(c.title);
    const qm::test::RecordedText* line = text.last(c.line);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(line, nullptr);
    // The expected widths count six pixels a character. \"A Sandstorm\" has 11, so w1 is 66 and
    // the title starts at 400 - 35.5 - 66 = 298.5, cut to 298.
    const int w1 = 6 * static_cast<int>(std::string(c.title).size());
    const int w2 = 6 * static_cast<int>(std::string(c.line).size());
    // Settled: the title ends at the icon's gap, the line starts after it.
    EXPECT_EQ(title->x, static_cast<int>(400.0f - 35.5f - static_cast<float>(w1)));
    EXPECT_EQ(title->w, w1 + 4);
    EXPECT_EQ(title->y, 56);
    EXPECT_EQ(title->h, 26);
    EXPECT_EQ(title->size, 14);
    EXPECT_EQ(title->font, -4);
    EXPECT_EQ(title->colour.r, 239);
    // 400 + 35.5 cut to a whole number. The second text starts here whatever its length, while the
    // title's start moves with its width.
    EXPECT_EQ(line->x, 435);
    EXPECT_EQ(line->size, 12);
    EXPECT_EQ(line->colour.g, 207);

    // The wider text sets the half-width for both sides, which keeps the ribbon centred on 400.
    // \"is approaching...\" is 102 wide, so r is 181.5 and the ribbon starts at 218.5.
    const float r = static_cast<float>(std::max(w1, w2)) + 44.0f + 35.5f;
    const qm::test::DrawnPicture* ribbon = pictures.picture(kRibbon);
    ASSERT_NE(ribbon, nullptr);
    EXPECT_FLOAT_EQ(ribbon->x, 400.0f - r);
    EXPECT_FLOAT_EQ(ribbon->y, 56.5f);
    EXPECT_EQ(ribbon->colour.r, 92);
    EXPECT_EQ(ribbon->colour.g, 52);
    const auto edges = pictures.of("fill");
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].y, 56);
    EXPECT_EQ(edges[1].y, 81);
  }
}

TEST_F(SandstormBanner, FallsBackToTheDefaultFont) {
  // With no numbered font loaded, the banner must ask for font 0 in place of -4, or the text could
  // not be drawn.
  text.numbered_loaded = false;
  set_light_transition(true, 10000);
  draw_at(11000);
  ASSERT_NE(text.last("A Sandstorm"), nullptr);
  EXPECT_EQ(text.last("A Sandstorm")->font, 0);
}

TEST_F(SandstormBanner, IconFadesWithTheBannerAndLeavesTheOpacityAsItWas) {
  set_light_transition(true, 10000);
  // The opacity is a global that other drawing shares. An unusual value shows that the banner puts
  // back what it found and not simply 1; the test then sets it to 1 for those that follow.
  qm::shared::render::ui_opacity = 0.8f;
  draw_at(10000 + 7400);  // 600 ms before the end: half faded
  EXPECT_FLOAT_EQ(qm::shared::render::ui_opacity, 0.8f);
  qm::shared::render::ui_opacity = 1.0f;
  const qm::test::DrawnPicture* icon = pictures.picture(kIcon);
  ASSERT_NE(icon, nullptr);
  EXPECT_FLOAT_EQ(icon->w, 34.78f);
  EXPECT_FLOAT_EQ(icon->x + icon->w / 2, 400.0f);
  EXPECT_FLOAT_EQ(icon->y + icon->h / 2, 69.5f);
  EXPECT_EQ(icon->source_w, 128);

  // Exactly 8000 ms after the start the banner is over, so neither recorder receives anything.
  draw_at(18000);
  EXPECT_TRUE(pictures.pictures.empty());
  EXPECT_TRUE(text.draws.empty());
}

TEST_F(SandstormBanner, StreaksGrowInNumberAndStayOnTheRibbon) {
  EXPECT_TRUE(sand_streaks(400, 69.5f, 150, 0.0f, 1.0f, 3.0f).empty());
  // The count grows with the fourth argument: none at 0, 39 at one half and 78 at 1.
  EXPECT_EQ(sand_streaks(400, 69.5f, 150, 0.5f, 1.0f, 3.0f).size(), 39u);
  for (float z : {0.0f, 1.7f, 123.4f, 3599.9f}) {
    SCOPED_TRACE(z);
    const auto streaks = sand_streaks(400, 69.5f, 150, 1.0f, 1.0f, z);
    ASSERT_EQ(streaks.size(), 78u);
    int visible = 0;
    for (const SandStreak& s : streaks) {
      // The ribbon reaches 150 to each side, and streaks may run 20 past it. The extra 6 on the
      // left lets a streak of up to 5.5 enter from outside; the 0.01 on the right allows for float
      // rounding.
      EXPECT_GE(s.left, 400 - 150 - 20 - 6);
      EXPECT_LE(s.left + s.width, 400 + 150 + 20 + 0.01f);
      EXPECT_GE(s.top, 69.5f - 13);
      EXPECT_LT(s.top, 69.5f + 13);
      EXPECT_GE(s.width, 1.5f);
      EXPECT_LE(s.width, 5.5f);
      EXPECT_TRUE(s.height == 0.9f || s.height == 0.6f);
      EXPECT_GE(s.colour.r, 226);
      EXPECT_LE(s.colour.a, 0.8f * 0.85f * 255.0f + 1);
      if (s.colour.a > 0) ++visible;
    }
    // Single streaks may be fully transparent at a given moment, but more than half of the 78 must
    // show.
    EXPECT_GT(visible, 39);
  }
  // A fading banner fades its sand too.
  for (const SandStreak& s : sand_streaks(400, 69.5f, 150, 1.0f, 0.0f, 5.0f)) {
    EXPECT_EQ(s.colour.a, 0);
  }
}

TEST_F(SandstormBanner, StreaksDriftWithTime) {
  const auto early = sand_streaks(400, 69.5f, 150, 1.0f, 1.0f, 10.0f);
  const auto later = sand_streaks(400, 69.5f, 150, 1.0f, 1.0f, 10.5f);
  int moved = 0;
  // The comparison adds 1 for each streak that has another left edge, so 78 means that none stood
  // still.
  for (std::size_t i = 0; i < early.size(); ++i) moved += early[i].left != later[i].left;
  EXPECT_EQ(moved, 78);
  // Asking again for an earlier time gives the same places: the streaks follow from the arguments
  // and keep no state between calls.
  const auto again = sand_streaks(400, 69.5f, 150, 1.0f, 1.0f, 10.0f);
  for (std::size_t i = 0; i < early.size(); ++i) EXPECT_EQ(early[i].left, again[i].left);
}

}  // namespace
