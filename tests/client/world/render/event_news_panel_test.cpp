// The news panel on an 800 x 600 screen: the line for each kind of news, its
// portrait, seven seconds whatever the mouse does, its place under the arena
// banner and its close box.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/render/input.h"
#include "client/world/notify/guild_mark_cache.h"
#include "client/world/render/event_news_panel.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/world/keys/keys_fixture.h"
#include "tests/client/world/render/event_hud_recorders.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"

namespace {

using qm::shared::render::RgbaColor;

// Checks the news panel by filling the screen's notice state, drawing at a chosen time and reading
// back the recorded text, boxes, sprites and figures. bounty(), invasion() and ladder() each fill
// the state for one kind of news and raise it at 1000 ms; draw_at() then sets the clock, empties
// the recorders and draws. Clicks are tested against the place the last draw left on the screen
// object, so a click_at() needs a draw_at() before it.
constexpr RgbaColor kGold{212, 176, 84, 255};
constexpr RgbaColor kNormal{222, 216, 204, 255};
constexpr RgbaColor kRed{230, 96, 86, 255};
constexpr RgbaColor kBlue{120, 178, 255, 255};

// Alpha is not compared, so a match says nothing about how opaque the text or box was.
bool same(const RgbaColor& a, const RgbaColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

class EventNewsPanel : public qm::test::KeysFixture {
 protected:
  EventNewsPanel() {
    game.renderer = &boxes;
    GuildMarkCache::instance().clear();
    // Parks the pointer at the bottom left, away from the panel at the top, so that hovering plays
    // no part unless a test moves it.
    mouse(0, 590);
    portrait = new qm::test::RecordingSprite(4, 32, 32);
    game.effect_sprites.set(200, portrait);
  }
  ~EventNewsPanel() override {
    game.renderer = nullptr;
    GuildMarkCache::instance().clear();
  }

  EventNoticeState& news() { return screen->event_notices; }
  // Clearing news_closed matters as much as the time: dismissed news stays hidden until this is
  // reset.
  void raise(std::int64_t at) {
    news().news_shown_ms = static_cast<std::uint64_t>(at);
    news().news_closed = 0;
  }
  // The state outlives each call, so the flags of the other kinds are reset here as well. With
  // kind 0 the portrait is the plain picture; a test passes 4 to get a figure.
  void bounty(const std::string& name, std::uint8_t side, std::uint64_t gold,
              std::uint8_t kind = 0) {
    EventNoticeState& s = news();
    s.news_name = name;
    s.news_side = side;
    s.news_gold = gold;
    s.news_look = kind;
    s.news_claimed = 0;
    s.news_is_ladder = 0;
    s.news_is_invasion = 0;
    raise(1000);
  }
  void invasion(int wave, int waves, const std::string& leaders,
                std::vector<std::int16_t> types) {
    EventNoticeState& s = news();
    s.news_name = "Dunmere";
    s.news_is_invasion = 1;
    s.news_is_ladder = 0;
    s.news_gold = 0;
    s.news_wave = wave;
    s.news_wave_count = waves;
    s.news_title = leaders;
    s.news_boss_types = std::move(types);
    raise(1000);
  }
  // The words are the same for each mark, so the panel keeps its width and place when only the
  // mark changes.
  void ladder(std::uint8_t mark) {
    EventNoticeState& s = news();
    s.news_name = "Ash";
    s.news_side = 2;
    s.news_is_ladder = 1;
    s.news_is_invasion = 0;
    s.news_gold = 0;
    s.news_mark = mark;
    s.news_title = "Champions";
    s.news_bonus = "+5% EXP, +3% Drop for 7 days";
    raise(1000);
  }
  void mouse(int x, int y) { qm::shared::render::get_input()->feed_mouse_position(x, y); }
  // True when the panel was drawn.
  bool draw_at(std::int64_t at) {
    now = at;
    // The recorders are emptied first so that what a test finds comes from this draw alone.
    boxes.clear();
    text.clear();
    figures.clear();
    portrait->clear();
    screen->draw_event_news_panel();
    // The width doubles as the sign that the panel is up: it must be 0 after a draw that shows
    // nothing.
    return screen->news_panel_width > 0;
  }
  bool click_at(int x, int y) {
    mouse(x, y);
    // The button is down just for this one call, so the press cannot carry over into a later
    // click. The pointer does stay where it was moved.
    screen->left_button = 1;
    const bool used = screen->click_event_news_panel();
    screen->left_button = 0;
    return used;
  }
  std::vector<qm::test::DrawnBox> gold_fills() const {
    std::vector<qm::test::DrawnBox> out;
    for (const auto& b : boxes.of("fill")) {
      if (same(b.colour, kGold)) out.push_back(b);
    }
    return out;
  }

  qm::test::ImageBoxRecorder boxes;
  qm::test::RecordingText text;
  qm::test::FigureRecorder figures;
  qm::test::RecordingSprite* portrait = nullptr;
};

// Each byte of text counts as 6 px here, so the separator is 36 wide: four spaces and a two-byte
// dot. The words, portrait and label come to 440, and 64 more for the margins and close box gives
// 504. Centred on 800 that starts at 148. The label is at 148 + 24 + 30 = 202, the first run at
// 202 + 36 + 8 = 246, and each later run begins where the one before it ends.
TEST_F(EventNewsPanel, BountyLineLayout) {
  bounty("Rook", 1, 12345);
  ASSERT_TRUE(draw_at(1500));
  // Runs 240 + 24 + 36 + 66, portrait 30, label 36 + 8: 504 wide.
  EXPECT_EQ(screen->news_panel_width, 504);
  EXPECT_EQ(screen->news_panel_x, 148);
  EXPECT_EQ(screen->news_panel_y, -3) << "3 below the top, hit box 6 above";
  EXPECT_EQ(screen->news_close_x, 148 + 504 - 28);
  EXPECT_EQ(screen->news_close_y, 4);

  const qm::test::RecordedText* label = text.last("BOUNTY");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->x, 202);
  EXPECT_EQ(label->y, 2);
  EXPECT_EQ(label->size, 10);
  const struct {
    const char* text;
    int x;
    RgbaColor colour;
  } runs[] = {
      {"A bounty has been placed on the head of ", 246, kNormal},
      {"Rook", 486, kRed},
      {"  \xC2\xB7  ", 510, {150, 140, 120, 255}},
      {"12,345 Gold", 546, kGold},
  };
  for (const auto& r : runs) {
    const qm::test::RecordedText* run = text.last(r.text);
    ASSERT_NE(run, nullptr) << r.text;
    EXPECT_EQ(run->x, r.x) << r.text;
    EXPECT_EQ(run->size, 13) << r.text;
    EXPECT_TRUE(same(run->colour, r.colour)) << r.text;
  }
  ASSERT_EQ(portrait->draws().size(), 1u) << "no figure kind: the plain portrait";
  // The portrait's centre is 29 in from the panel, at 177. A 32 px picture at this scale is 23.4
  // wide, and half of that to the left comes to 165.
  EXPECT_EQ(portrait->draws()[0].x, 165);
  EXPECT_FLOAT_EQ(portrait->draws()[0].scale(), 0.73125f);
}

TEST_F(EventNewsPanel, ZeroGoldShowsNoSeparator) {
  bounty("Rook", 1, 0);
  ASSERT_TRUE(draw_at(1500));
  EXPECT_EQ(text.last("  \xC2\xB7  "), nullptr);
  EXPECT_EQ(text.last("0 Gold"), nullptr);
  // The separator and the amount both go, and the panel shrinks by exactly their two widths.
  EXPECT_EQ(screen->news_panel_width, 504 - 36 - 66);
}

TEST_F(EventNewsPanel, SevenSecondsEvenWhenHovered) {
  bounty("Rook", 1, 10);
  mouse(300, 10);
  ASSERT_TRUE(draw_at(1000));
  // 7400 is 600 ms before the end at 8000, half of the 1200 ms fade, hence the opacity of 0.5
  // below.
  ASSERT_TRUE(draw_at(1000 + 6400));
  const auto body = boxes.of_path("sprites/effects/hrui_window_bg.png");
  ASSERT_FALSE(body.empty());
  EXPECT_NEAR(body[0].opacity, 0.5f, 1e-4) << "fading over the last 1.2 s";
  ASSERT_TRUE(draw_at(7999));
  // The end is exclusive: 6999 ms after the news was raised it still shows, at 7000 it does not.
  // The draw that finds the time over also marks the news closed.
  EXPECT_FALSE(draw_at(8000));
  EXPECT_EQ(news().news_closed, 1);
  EXPECT_FALSE(click_at(300, 10)) << "over once dismissed";
}

TEST_F(EventNewsPanel, SlidesDownIntoPlaceAndSitsBelowTheArenaBanner) {
  bounty("Rook", 1, 10);
  ASSERT_TRUE(draw_at(1000));
  EXPECT_EQ(screen->news_panel_y, 3 - 8 - 6) << "8 px higher as it starts";
  // Set by hand, since the banner itself is not drawn in this test. The hit box starts at the
  // banner's bottom and the panel body 6 below that, at 80.
  screen->arena_panel_bottom = 74;
  ASSERT_TRUE(draw_at(1400));
  EXPECT_EQ(screen->news_panel_y, 74) << "6 below the banner's hit box";
  screen->arena_panel_bottom = 0;
  // Under the invasion widget the body sits 3 below the bottom edge and the hit box 6 above the
  // body: 120 + 3 - 6 = 117. With nothing above, the same sum gives the usual -3.
  screen->invasion_widget_bottom = 120;
  ASSERT_TRUE(draw_at(1500));
  EXPECT_EQ(screen->news_panel_y, 117);
}

// The first wave has a general wording and the plain portrait even when leaders are known. Later
// waves name the leaders, and the last wave has its own line in place of the wave count. Without
// leader types the plain portrait comes back. The portrait is 38 wide for the two leaders of a
// middle wave and 30 in the other rows, which moves the label.
TEST_F(EventNewsPanel, InvasionWordingsByWave) {
  const struct {
    int wave;
    int waves;
    std::vector<std::int16_t> leaders;
    std::vector<std::pair<const char*, RgbaColor>> runs;
    int portrait_width;
    bool plain_portrait;
  } cases[] = {
      {1, 5, {12, 14},
       {{"Monsters are invading ", kNormal}, {"Dunmere", kGold}, {"! Defend the realm", kNormal}},
       30, true},
      {3, 5, {12, 14},
       {{"Wave 3/5: ", kGold}, {"Orc, Troll", kNormal}, {" march on ", kNormal},
        {"Dunmere", kGold}},
       38, false},
      {5, 5, {12, 14},
       {{"Orc, Troll", {255, 226, 60, 255}}, {" leads the final assault on ", kNormal},
        {"Dunmere", kGold}},
       30, false},
      {5, 5, {}, {{" leads the final assault on ", kNormal}}, 30, true},
      {3, 5, {}, {{"Wave 3/5: ", kGold}}, 30, true},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.wave) + " of " + std::to_string(c.waves) +
                             " with " + std::to_string(c.leaders.size());
    invasion(c.wave, c.waves, "Orc, Troll", c.leaders);
    ASSERT_TRUE(draw_at(1500)) << what;
    const qm::test::RecordedText* label = text.last("INVASION");
    ASSERT_NE(label, nullptr) << what;
    EXPECT_EQ(label->x, screen->news_panel_x + 24 + c.portrait_width) << what;
    for (const auto& [run, colour] : c.runs) {
      const qm::test::RecordedText* drawn = text.last(run);
      ASSERT_NE(drawn, nullptr) << what << ": " << run;
      EXPECT_TRUE(same(drawn->colour, colour)) << what << ": " << run;
    }
    EXPECT_EQ(portrait->draws().size(), c.plain_portrait ? 1u : 0u) << what;
  }
}

TEST_F(EventNewsPanel, ClaimedBountyNamesInTheirOwnSideColours) {
  bounty("Rook", 0, 500);
  // Set after bounty(), which resets the claimed flag to 0.
  news().news_claimed = 1;
  news().news_hunter = "Hawk";
  news().news_hunter_side = 2;
  ASSERT_TRUE(draw_at(1500));
  ASSERT_NE(text.last("Hawk"), nullptr);
  EXPECT_TRUE(same(text.last("Hawk")->colour, kBlue));
  EXPECT_TRUE(same(text.last("Rook")->colour, kNormal)) << "a neutral target";
  EXPECT_NE(text.last(" hunted down "), nullptr);
  EXPECT_NE(text.last(" and claimed the bounty"), nullptr);
  EXPECT_NE(text.last("500 Gold"), nullptr);
}

TEST_F(EventNewsPanel, BountyTargetShowsItsFigureInThePortrait) {
  bounty("Rook", 1, 10, 4);
  ASSERT_TRUE(draw_at(1000 + 600));
  ASSERT_EQ(figures.bodies.size(), 1u);
  // Portrait centre 29 in from the panel's left, at y 12; feet 46 below it.
  EXPECT_EQ(figures.bodies[0].x, screen->news_panel_x + 29);
  EXPECT_EQ(figures.bodies[0].y, 58);
  // The walk frame follows the clock, not the age of the news: 1600 / 200 is 8, giving frame 0,
  // whereas the age of 600 would give frame 3.
  EXPECT_EQ(figures.bodies[0].frame, (1600 / 200) % 4);
  EXPECT_TRUE(portrait->draws().empty());
  EXPECT_EQ(game.current_object.owner_type, 0) << "the world's object comes back";
}

TEST_F(EventNewsPanel, LadderShowsACrownUntilItsMarkOrCrestCanBeDrawn) {
  // A failed ASSERT returns from this lambda alone, so the test itself carries on after it.
  const auto crown_at = [this](int px, int py) {
    const auto fills = gold_fills();
    ASSERT_EQ(fills.size(), 5u);
    EXPECT_EQ(fills[0].x, px - 6);
    EXPECT_EQ(fills[0].y, py + 2);
    EXPECT_EQ(fills[0].w, 12);
    EXPECT_EQ(fills[0].h, 3);
    EXPECT_EQ(fills[3].x, px - 1);
    EXPECT_EQ(fills[3].y, py - 4);
  };
  ladder(255);
  ASSERT_TRUE(draw_at(1500));
  ASSERT_FALSE(GuildMarkCache::instance().has("Ash"));
  const int px = screen->news_panel_x + 14 + 15;
  crown_at(px, 12);
  const qm::test::RecordedText* line = text.last(" are the Champions of the week");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(same(text.last("Ash")->colour, kBlue));
  EXPECT_NE(text.last("+5% EXP, +3% Drop for 7 days"), nullptr);
  EXPECT_NE(text.last("  \xC2\xB7  "), nullptr);

  auto* crests = new qm::test::RecordingSprite(4, 42, 21);
  game.sprites.set(18500, crests);
  const struct {
    std::uint8_t mark;
    bool crest;
  } cases[] = {{3, true}, {4, true}, {5, false}, {0, false}};
  // Marks count from 1 and frames from 0, so with four frames mark 4 is the last that has a crest.
  // Mark 5 and mark 0 fall back to the crown.
  for (const auto& c : cases) {
    ladder(c.mark);
    crests->clear();
    ASSERT_TRUE(draw_at(1500)) << int(c.mark);
    if (c.crest) {
      ASSERT_EQ(crests->draws().size(), 1u) << int(c.mark);
      EXPECT_EQ(crests->draws()[0].frame, c.mark - 1);
      // The tighter side decides the scale: 21 / 42 is 0.5 across, while the height would already
      // fit at 1.
      EXPECT_FLOAT_EQ(crests->draws()[0].scale(), 0.5f) << "42 x 21 fitted into 21";
      EXPECT_TRUE(gold_fills().empty()) << int(c.mark);
    } else {
      EXPECT_TRUE(crests->draws().empty()) << int(c.mark);
      crown_at(px, 12);
    }
  }
}

TEST_F(EventNewsPanel, CloseBoxDismissesAndThePanelKeepsItsClicks) {
  bounty("Rook", 1, 10);
  ASSERT_TRUE(draw_at(1500));
  // With 10 gold the panel is 480 wide and runs from 160 to 640, so this point is outside it and
  // the click is left for others. The next one lands on the panel and is used up without closing
  // it.
  EXPECT_FALSE(click_at(100, 300));
  EXPECT_TRUE(click_at(300, 10));
  EXPECT_EQ(news().news_closed, 0);
  EXPECT_TRUE(click_at(screen->news_close_x + 15, screen->news_close_y + 15));
  EXPECT_EQ(news().news_closed, 1);
  EXPECT_FALSE(draw_at(1600));
  EXPECT_FALSE(click_at(300, 10));

  raise(2000);
  EXPECT_TRUE(draw_at(2100)) << "newer news shows again";
}

TEST_F(EventNewsPanel, NothingWithoutASubject) {
  invasion(1, 3, "", {});
  // The name is what the panel needs: with it empty, nothing is drawn although the rest of the
  // invasion is filled in.
  news().news_name.clear();
  EXPECT_FALSE(draw_at(1500));
  EXPECT_FALSE(click_at(300, 10)) << "no stale hit box";
}

// Sides 1 and 2 have their own colours; other values, such as 0, 3 and 255, fall back to the
// normal text colour.
TEST(EventNewsColours, SideColours) {
  const struct {
    std::uint8_t side;
    RgbaColor colour;
  } cases[] = {{1, kRed}, {2, kBlue}, {0, kNormal}, {3, kNormal}, {255, kNormal}};
  for (const auto& c : cases) EXPECT_TRUE(same(side_colour(c.side), c.colour)) << int(c.side);
}

}  // namespace
