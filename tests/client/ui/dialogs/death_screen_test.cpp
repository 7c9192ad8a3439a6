// The death screen: its layout, the timing of title, hints and darkening, the
// restart by key and click, the recap record and its panel, and the recap
// notification with bad input.
#include "client/ui/dialogs/dialog_box_death_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/death_recap.h"
#include "client/ui/dialogs/death_screen_layout.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/ui/dialogs/status_window_fixture.h"
#include "tests/support/net_log_capture.h"

namespace {

using qm::test::StatusWindowTest;
using Record = std::array<std::uint8_t, kDeathRecapSize>;

// Writes the low byte first: 1234 is 0x04D2 and is stored as D2 04 00 00. The offset may be
// unaligned, as with the damage at 6, because the bytes go in one at a time.
void put_u32(Record& r, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) r[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A 2941 notification: the record is the whole message.
Record recap_message(int sources, const std::string& killer = "Grimwald") {
  // The record starts as zeros, so whatever is not set below reads as 0 and short names end in a
  // zero byte. Eight sources of 40 bytes from offset 62 end at 382, the full record size.
  Record r{};
  put_u32(r, 0, qm::shared::net::kMsgNotify);
  r[4] = 2941 & 0xFF;
  r[5] = 2941 >> 8;
  put_u32(r, 6, 1234);
  put_u32(r, 10, 12345);
  r[20] = 45;
  r[21] = static_cast<std::uint8_t>(sources);
  // At most 32 bytes are copied, the width of the name field. A longer killer name therefore fills
  // the field and leaves no terminator in it, which the reading test relies on.
  std::memcpy(r.data() + 27, killer.data(), std::min<std::size_t>(killer.size(), 32));
  // All eight source slots are filled whatever count is asked for, so a reader that ignored the
  // count would show too many. Slot 1 holds damage 200, hits 3 and kind 1, and slot 7 holds damage
  // 800, hits 9 and kind 7.
  for (int i = 0; i < 8; ++i) {
    const std::size_t at = 62 + static_cast<std::size_t>(i) * 40;
    const std::string name = "Source" + std::to_string(i);
    std::memcpy(r.data() + at, name.data(), name.size());
    put_u32(r, at + 32, static_cast<std::uint32_t>(100 * (i + 1)));
    r[at + 36] = static_cast<std::uint8_t>(i + 2);
    r[at + 38] = static_cast<std::uint8_t>(i);
  }
  return r;
}

class DeathScreenTest : public StatusWindowTest {
 protected:
  DialogBox_DeathScreen& death() {
    return dynamic_cast<DialogBox_DeathScreen&>(*manager.get_dialog(dialog_id::kDeathScreen));
  }
  // The clock is set before the window opens, because the title, hints and darkening are timed
  // from the opening. Later calls to frame_at give absolute times, so 101600 is 1600 ms after an
  // opening at 100000.
  void open_at(std::int64_t t) {
    now = t;
    manager.enable_dialog(dialog_id::kDeathScreen, 0, 0, 0, nullptr);
  }
  void frame_at(std::int64_t t) {
    now = t;
    frame();
  }
  // Finds the darkening by its size, as the first fill that covers the whole 800 x 600 screen.
  // With no such fill the answer is 0, the same as a fully clear one.
  int darkening_alpha() const {
    for (const auto& f : fills) {
      if (f.x == 0 && f.y == 0 && f.w == 800 && f.h == 600) return f.colour.a;
    }
    return 0;
  }
};

// The title and the two spacings follow the screen height and ignore the font size. The hint gap
// is cut to a whole number and has a least value of 3: size 20 gives 5, size 15 gives 3, and size
// 10 would give 2 but still gets 3.
TEST(DeathScreenLayout, SizesFollowHeightAndFontSize) {
  struct Case {
    int height, font_size;
    int title, hint, gap, s1, s2;
  } cases[] = {
      {600, 15, 40, 15, 3, 33, 24},
      {600, 8, 40, 10, 3, 33, 24},   // hint size never below 10
      {600, 20, 40, 20, 5, 33, 24},  // gap a quarter of the hint size
      {1080, 15, 73, 15, 3, 59, 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + "/" + std::to_string(c.font_size));
    const DeathScreenLayout l = death_screen_layout(800, c.height, c.font_size, false, 0, false);
    EXPECT_EQ(l.title_size, c.title);
    EXPECT_EQ(l.hint_size, c.hint);
    EXPECT_EQ(l.hint_gap, c.gap);
    EXPECT_EQ(l.s1, c.s1);
    EXPECT_EQ(l.s2, c.s2);
  }
}

TEST_F(DeathScreenTest, BlockAndHintLineAtSixHundred) {
  // "YOU DIED" is 40 high in the test face, letters half the size wide.
  const DeathScreenLayout l = death_screen_layout(800, 600, 15, true, 3, false);
  EXPECT_EQ(l.title_height, 40);
  // The block is the hint size, s1 twice, the gap twice, the title and s2, which makes 151. Half
  // of that is cut to 75, so the top is at 177, the title at 210 and the hints at 277. From there
  // 15 + 3 + 33 reaches the bottom at 328.
  EXPECT_EQ(l.block_height, 15 + 66 + 6 + 40 + 24);
  EXPECT_EQ(l.block_top, 252 - 151 / 2);
  EXPECT_EQ(l.title_y, l.block_top + 33);
  EXPECT_EQ(l.hint_y, l.block_top + 3 + 40 + 24 + 33);
  // The length is multiplied before it is halved, so only the whole line is rounded: 27 characters
  // give 405 / 2 = 202, and the 17 of the restart text give 127. The line is centred as one piece,
  // starting at 235, with the restart part at 437.
  const int recap = static_cast<int>(std::strlen("Hold \" TAB \" for Recap and ")) * 15 / 2;
  const int restart = static_cast<int>(std::strlen("\" R \" for Restart")) * 15 / 2;
  EXPECT_EQ(l.recap_hint_width, recap);
  EXPECT_EQ(l.replay_width, 0);
  EXPECT_EQ(l.restart_width, restart);
  EXPECT_EQ(l.hint_x, (800 - restart - recap) / 2);
  EXPECT_EQ(l.restart_x, l.hint_x + recap);

  // A replay changes the wording of the recap part too: it now ends in a comma, and the "and"
  // moves to the replay part. The widths must follow the text really shown, or the parts would
  // overlap or leave a gap.
  const DeathScreenLayout with_replay = death_screen_layout(800, 600, 15, true, 3, true);
  EXPECT_EQ(with_replay.recap_hint_width,
            static_cast<int>(std::strlen("Hold \" TAB \" for Recap, ")) * 15 / 2);
  EXPECT_EQ(with_replay.replay_width,
            static_cast<int>(std::strlen("\" F \" for Replay and ")) * 15 / 2);
  EXPECT_EQ(with_replay.restart_x, with_replay.replay_x + with_replay.replay_width);
}

TEST(DeathScreenLayout, PanelGrowsOneRowPerSourceUpToEight) {
  const DeathScreenLayout none = death_screen_layout(800, 600, 15, true, 0, false);
  EXPECT_EQ(none.panel_width, 372);
  EXPECT_EQ(none.panel_x, (800 - 372) / 2);
  EXPECT_EQ(none.panel_height, none.header_height + 2 * none.margin);
  // Runs past the limit to 12, so both the growth and the stop at eight are checked. The panel
  // without sources serves as the base height, and each shown source adds exactly one row to it.
  for (int sources = 1; sources <= 12; ++sources) {
    SCOPED_TRACE(sources);
    const DeathScreenLayout l = death_screen_layout(800, 600, 15, true, sources, false);
    EXPECT_EQ(l.rows, std::min(sources, 8));
    EXPECT_EQ(l.panel_height, none.panel_height + std::min(sources, 8) * l.row_height);
  }
  // The record keeps the count in one byte, so 255 is the largest count a message can carry.
  EXPECT_EQ(death_screen_layout(800, 600, 15, true, 255, false).rows, 8);
  EXPECT_EQ(death_screen_layout(800, 600, 15, false, 12, false).rows, 0) << "no recap, no rows";
}

TEST_F(DeathScreenTest, TitleLettersSettleFrom350To2350Ms) {
  open_at(100000);
  frame_at(100350);
  EXPECT_TRUE(texts("Y").empty()) << "nothing at 350 ms";

  // Spacing shrinks as the letters settle: compare the gap Y -> O.
  auto gap_after_y = [&]() {
    // Each letter is drawn twice and the second is the face, so index 1 is used for both. Y is 20
    // wide, half the title size of 40, and what lies between its right edge and the O is the
    // spacing.
    const auto ys = texts("Y");
    const auto os = texts("O");
    EXPECT_EQ(ys.size(), 2u);
    EXPECT_EQ(os.size(), 2u);
    return os[1]->x - (ys[1]->x + 20);
  };
  // 351 ms is the first moment a letter shows. The later samples are near the middle and at the
  // end of the settling, and the one at 9000 ms proves that the spacing then stays put.
  frame_at(100351);
  const int early = gap_after_y();
  frame_at(101350);
  const int middle = gap_after_y();
  frame_at(102350);
  const int settled = gap_after_y();
  frame_at(109000);
  EXPECT_EQ(gap_after_y(), settled);
  EXPECT_EQ(settled, 3) << "trunc(0.08 x 40)";
  EXPECT_GT(early, middle);
  EXPECT_GT(middle, settled);

  // Each letter twice: black shadow at (+1, +2), then the red face.
  const auto ys = texts("Y");
  EXPECT_EQ(ys[0]->x, ys[1]->x + 1);
  EXPECT_EQ(ys[0]->y, ys[1]->y + 2);
  EXPECT_EQ(ys[0]->colour.r, 0);
  EXPECT_EQ(ys[1]->colour.r, 156);
  EXPECT_EQ(ys[1]->font, -2);
  EXPECT_EQ(ys[1]->size, 40);
  EXPECT_FLOAT_EQ(ys[1]->opacity, 1.0f);
  EXPECT_FLOAT_EQ(ys[0]->opacity, 0.75f);
  EXPECT_EQ(ys[1]->y, death().layout().title_y);
}

TEST_F(DeathScreenTest, HintsRiseFrom1600To2500AndDarkeningReaches76) {
  open_at(100000);
  struct Step {
    std::int64_t elapsed;
    bool hints;
    // The hints need more than 1600 ms, so 1600 itself still shows none. The darkening values fit
    // an even rise to 76 over 4000 ms, cut to whole numbers: 76 x 1600 / 4000 = 30.4 gives 30, and
    // 2500 ms gives 47.5, so 47.
    int darkening;
  } steps[] = {{0, false, 0}, {1600, false, 30}, {1601, true, 30}, {2000, true, 38},
               {2500, true, 47}, {4000, true, 76}, {9000, true, 76}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.elapsed);
    frame_at(100000 + s.elapsed);
    EXPECT_EQ(!texts(" for Restart").empty(), s.hints);
    EXPECT_EQ(darkening_alpha(), s.darkening);
  }
  // The clock goes back from 9000 ms to 2500 ms. This works because the fade is worked out from
  // the time since opening and not added up from frame to frame.
  frame_at(102500);
  // Effect 5: a black copy, then the text.
  const auto restart = texts(" for Restart");
  ASSERT_EQ(restart.size(), 2u);
  EXPECT_EQ(restart[0]->colour.r, 0);
  EXPECT_EQ(restart[1]->colour.r, 255);
  EXPECT_FLOAT_EQ(restart[1]->opacity, 1.0f) << "fully shown at 2500 ms";
  EXPECT_EQ(texts("\" R \"").back()->colour.g, 220);
  frame_at(102000);
  EXPECT_LT(texts(" for Restart").back()->opacity, 1.0f);
}

TEST_F(DeathScreenTest, WithoutRecapOrReplayOnlyTheRestartHintShows) {
  open_at(100000);
  frame_at(103000);
  EXPECT_TRUE(texts("Hold ").empty());
  EXPECT_TRUE(texts(" for Replay and ").empty());
  const DeathScreenLayout& l = death().layout();
  const auto key = texts("\" R \"");
  ASSERT_EQ(key.size(), 2u);
  EXPECT_EQ(key[1]->x, l.restart_x);
  EXPECT_EQ(key[1]->y, l.hint_y);
  EXPECT_EQ(key[1]->h, 17);
  EXPECT_EQ(death().restart_hit_width, l.restart_width);
  EXPECT_EQ(death().replay_hit_width, 0);
  // The clickable box is the text with 3 pixels added left and right and 6 above and below. That
  // gives the 6 extra in width and a height of 15 + 12 = 27.
  EXPECT_EQ(death().x, l.replay_x - 3);
  EXPECT_EQ(death().y, l.hint_y - 6);
  EXPECT_EQ(death().w, l.restart_width + 6);
  EXPECT_EQ(death().h, 15 + 12);
}

// Both presses are taken as handled, but only the first sets the countdown and its start time. If
// the second one set them again, a player who kept pressing R would put off the restart each time.
TEST_F(DeathScreenTest, PressingRTwiceRestartsOnce) {
  open_at(100000);
  ASSERT_TRUE(death().on_key());
  EXPECT_EQ(game.restart_countdown, 5);
  EXPECT_EQ(game.restart_countdown_ms, 100000u);
  now = 100700;
  ASSERT_TRUE(death().on_key());
  EXPECT_EQ(game.restart_countdown, 5);
  EXPECT_EQ(game.restart_countdown_ms, 100000u) << "the second press finds the countdown running";

  frame_at(103000);
  EXPECT_EQ(death().restart_hit_width, 0) << "nothing to click once restarting";
  EXPECT_EQ(death().w, 0);
  EXPECT_TRUE(texts(" for Restart").empty());
  ASSERT_EQ(texts("Restarting in 5").size(), 2u);
}

TEST_F(DeathScreenTest, ClickingTheHintLineRestartsOnlyWhileClickable) {
  open_at(100000);
  frame_at(101000);
  // The layout already knows where the hints will be, so the mouse can be put on the line before
  // it shows. At 1000 ms the click must still be refused.
  mouse(400, death().layout().hint_y);
  EXPECT_FALSE(death().on_click()) << "hints not shown yet";
  frame_at(103000);
  mouse(death().x - 5, death().y + 2);
  EXPECT_FALSE(death().on_click());
  // A countdown of -1 means that none is running. Both refused clicks have to leave it so.
  EXPECT_EQ(game.restart_countdown, -1);
  mouse(death().x + 2, death().y + 2);
  EXPECT_TRUE(death().on_click()) << "without a replay the whole line restarts";
  EXPECT_EQ(game.restart_countdown, 5);
}

TEST_F(DeathScreenTest, HoveringTheRestartPartHighlightsIt) {
  open_at(100000);
  frame_at(103000);
  mouse(death().x + 4, death().y + 4);
  // Drawn twice at the same time on purpose: the first frame sets the window's box, which the
  // mouse position is taken from, and the second can then see the mouse over it.
  frame_at(103000);
  bool lit = false;
  for (const auto& f : fills) {
    if (f.colour.r == 203 && f.x == death().x && f.w == death().w && f.h == death().h) {
      lit = true;
      EXPECT_EQ(f.colour.a, 30) << "0.12 x 255";
    }
  }
  EXPECT_TRUE(lit);
}

TEST_F(DeathScreenTest, RightClickNeverClosesIt) {
  // Only the flags are checked here. The window manager reads close_on_right_click when it decides
  // whether a right press closes a window, and can_drag when a press might start a drag.
  EXPECT_FALSE(death().close_on_right_click);
  EXPECT_FALSE(death().can_drag());
}

TEST(DeathRecapRecord, ReadsTheFieldsAndCutsNamesAt31) {
  Record r = recap_message(12, std::string(40, 'K'));
  const std::size_t second_name = 62 + 40;
  // Fills the whole name field of the second source, with its damage directly behind it. A reader
  // that looked for a terminator would run on into those bytes, so it has to stop at 31 characters
  // by itself.
  std::memset(r.data() + second_name, 'N', 32);  // no terminator at all
  DeathRecap recap;
  recap.assign(r.data());
  EXPECT_EQ(recap.total_damage(), 1234);
  EXPECT_EQ(recap.duration_ms(), 12345);
  EXPECT_EQ(recap.mitigated_percent(), 45);
  // The count is kept as sent, while the number of sources to show is limited to the eight the
  // record has room for. Code that walks the sources must use shown_sources.
  EXPECT_EQ(recap.source_count(), 12);
  EXPECT_EQ(recap.shown_sources(), 8);
  EXPECT_EQ(recap.killer_name(), std::string(31, 'K'));
  EXPECT_EQ(recap.source(1).name, std::string(31, 'N'));
  EXPECT_EQ(recap.source(1).damage, 200);
  EXPECT_EQ(recap.source(1).hits, 3);
  EXPECT_EQ(recap.source(1).kind, 1);
  EXPECT_EQ(recap.source(0).name, "Source0");
  EXPECT_EQ(recap.source(8).name, "") << "past the eighth source there is nothing";
  EXPECT_EQ(recap.source(-1).damage, 0);

  DeathRecap nameless;
  // An empty killer name is replaced when read, so the panel has something to print in its place.
  nameless.assign(recap_message(1, "").data());
  EXPECT_EQ(nameless.killer_name(), "Unknown");
}

TEST(DeathRecapRecord, KindColours) {
  struct Case {
    // Kinds 1 to 4 have their own colours. Kind 0 and the unlisted 9 share one, so an unexpected
    // byte from a message still gives a usable colour.
    std::uint8_t kind, r, g, b;
  } cases[] = {{1, 184, 179, 168}, {2, 80, 140, 215}, {3, 215, 60, 55},
               {4, 110, 100, 90},  {0, 226, 224, 220}, {9, 226, 224, 220}};
  for (const Case& c : cases) {
    const auto colour = death_recap_kind_colour(c.kind);
    EXPECT_EQ(colour.r, c.r) << int(c.kind);
    EXPECT_EQ(colour.g, c.g) << int(c.kind);
    EXPECT_EQ(colour.b, c.b) << int(c.kind);
  }
}

TEST_F(DeathScreenTest, TwelveSourcesShowEightRowsOnceTheRecapFadesIn) {
  const Record r = recap_message(12);
  open_at(100000);
  death().set_recap(r.data());
  // This frame comes before the key goes down, so the fade has a time to start from. The hints
  // already offer the recap, while the panel itself stays undrawn at visibility 0.
  frame_at(102000);
  EXPECT_EQ(death().recap_visibility, 0.0f);
  EXPECT_TRUE(texts("Grimwald").empty());
  ASSERT_EQ(texts("Hold ").size(), 2u);
  EXPECT_EQ(texts(" for Recap and ").size(), 2u);

  qm::shared::render::get_input()->feed_key_down(9);
  // Key 9 is Tab. The fade takes 150 ms, so 75 ms gives 0.5. The next 125 ms would pass the end,
  // and the value is held at 1. After the release, 150 ms bring it back to 0.
  frame_at(102075);
  EXPECT_FLOAT_EQ(death().recap_visibility, 0.5f);
  frame_at(102200);
  EXPECT_FLOAT_EQ(death().recap_visibility, 1.0f);
  ASSERT_EQ(texts("Grimwald").size(), 2u);
  EXPECT_EQ(texts("Grimwald").back()->colour.r, 216);
  // The duration of 12345 ms is shown in seconds with one decimal, hence 12.3s.
  ASSERT_EQ(texts("1234 dmg   12.3s   45% mitigated").size(), 2u);
  EXPECT_EQ(texts("1234 dmg   12.3s   45% mitigated").back()->flags & 3, 2);
  int rows = 0;
  // Asks for twelve names though the count is above the limit, and counts those found. The eighth
  // source proves that the last row is complete: its damage is 800 and its hits 7 + 2 = 9.
  for (int i = 0; i < 12; ++i) rows += texts("Source" + std::to_string(i)).empty() ? 0 : 1;
  EXPECT_EQ(rows, 8);
  EXPECT_EQ(texts("800").size(), 2u);
  EXPECT_EQ(texts("x9").size(), 2u);
  const DeathScreenLayout& l = death().layout();
  bool panel = false;
  for (const auto& f : fills) {
    // The panel is picked out of all fills by its colour. The flag makes sure that one was found,
    // since the checks inside the loop would otherwise pass without running.
    if (f.colour.r == 6 && f.colour.g == 5) {
      panel = true;
      EXPECT_EQ(f.h, l.header_height + 8 * l.row_height + 2 * l.margin);
      EXPECT_EQ(f.y, l.panel_y);
      EXPECT_EQ(f.colour.a, 239);
    }
  }
  EXPECT_TRUE(panel);

  qm::shared::render::get_input()->feed_key_up(9);
  frame_at(102350);
  EXPECT_FLOAT_EQ(death().recap_visibility, 0.0f);

  manager.disable_dialog(dialog_id::kDeathScreen);
  EXPECT_FALSE(death().recap_present) << "closing discards the recap";
}

TEST_F(DeathScreenTest, HoveringTheRecapHintShowsThePanelToo) {
  open_at(100000);
  death().set_recap(recap_message(2).data());
  frame_at(102000);
  const DeathScreenLayout& l = death().layout();
  mouse(l.hint_x + 1, l.hint_y);
  frame_at(102150);
  EXPECT_FLOAT_EQ(death().recap_visibility, 1.0f);
  // One pixel left of the line is already outside. The panel fades out at the same speed as with
  // the key: 75 ms take it from 1 to 0.5.
  mouse(l.hint_x - 1, l.hint_y);
  frame_at(102225);
  EXPECT_FLOAT_EQ(death().recap_visibility, 0.5f);
}

// The recap through the notification dispatcher of a game in the world.
class DeathRecapNotifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::test::make_current(game, "Screen_OnGame",
                           [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    // Entering the world makes a record of its own; the test's stands in for it.
    game.player = &record;
    ASSERT_NE(get_game_screen(), nullptr);
    // The configuration is one object for the whole process and another test here turns this
    // setting off, so it is set again before each test.
    ConfigManager::get().display.showDeathRecap = true;
  }
  // Members are destroyed in reverse order, so the record goes before the game. Clearing the
  // pointer first keeps the game from holding one to a dead record while it is taken down.
  void TearDown() override { game.player = nullptr; }
  DialogBox_DeathScreen& death() {
    return dynamic_cast<DialogBox_DeathScreen&>(
        *get_game_screen()->dialogs()->get_dialog(dialog_id::kDeathScreen));
  }
  bool deliver(const std::uint8_t* bytes, std::size_t length) {
    return game.notify_dispatch(qm::shared::net::kMsgNotify, bytes, length);
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer record;
};

TEST_F(DeathRecapNotifyTest, AFullRecordReachesTheDeathScreen) {
  // The source count is one byte and may claim far more than the record holds. The dispatcher
  // still accepts the message, and the limit is applied when the sources are shown.
  const Record r = recap_message(200);
  EXPECT_TRUE(deliver(r.data(), r.size()));
  ASSERT_TRUE(death().recap_present);
  EXPECT_EQ(death().recap.shown_sources(), 8) << "a count above 8 shows 8";
  EXPECT_EQ(death().recap.killer_name(), "Grimwald");
}

TEST_F(DeathRecapNotifyTest, AShortMessageIsIgnoredWithOneLogLine) {
  qm::test::LogCapture log;
  const Record r = recap_message(3);
  // One byte less than the full 382. The message still counts as handled, so the return value
  // cannot tell an ignored recap from a stored one; only recap_present can.
  EXPECT_TRUE(deliver(r.data(), kDeathRecapSize - 1));
  EXPECT_FALSE(death().recap_present);
  EXPECT_EQ(log.count_in("client.log", "death recap of 381 bytes ignored"), 1u);
}

TEST_F(DeathRecapNotifyTest, SettingEventsAndTheArenaKeepTheRecapAway) {
  const Record r = recap_message(3);
  struct Case {
    const char* what;
    bool setting;
    std::uint8_t last_blood, team;
    const char* map;
  } cases[] = {{"setting off", false, 0, 0, "vuzariv"},
               {"last blood", true, 1, 0, "vuzariv"},
               {"team event", true, 0, 1, "vuzariv"},
               {"arena", true, 0, 0, "fightzone8"}};
  // Each case sets all four conditions again and departs from the plain state in just one of them,
  // so a refusal can come only from that one. The record itself is complete and the dispatcher
  // still answers true.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigManager::get().display.showDeathRecap = c.setting;
    game.last_blood_event = c.last_blood;
    game.team_event = c.team;
    game.map_key = c.map;
    EXPECT_TRUE(deliver(r.data(), r.size()));
    EXPECT_FALSE(death().recap_present);
  }
}

// The game screen opens the death screen on death, runs the countdown and
// takes R from the keyboard.
TEST(DeathScreenOnGame, OpensOnDeathClosesWhenAliveAndCountsDown) {
  qm::test::SettingsHome home;
  std::int64_t now = 50000;
  // Puts the normal clock back when the test ends, also when an ASSERT leaves it early. The source
  // reads a local variable through a pointer, so it must not stay installed after this function.
  struct ClockGuard {
    explicit ClockGuard(std::int64_t* t) {
      qm::shared::set_time_ms_source([t]() -> std::int64_t { return *t; });
    }
    ~ClockGuard() { qm::shared::set_time_ms_source({}); }
  } clock(&now);
  qm::shared::render::install_input_without_window();
  qm::test::TestGame game;
  CPlayer record;
  record.hp = 0;
  qm::test::make_current(game, "Screen_OnGame",
                         [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
  // Entering the world makes a record of its own; the test's stands in for it.
  game.player = &record;
  Screen_OnGame* screen = get_game_screen();
  ASSERT_NE(screen, nullptr);
  DialogManager& dialogs = *screen->dialogs();

  // The player has 0 hp from the start, so only the other conditions hold the window back. They
  // are lifted one after another: first the world is entered, then the spectator view ends.
  screen->on_update();
  EXPECT_FALSE(dialogs.is_enabled(dialog_id::kDeathScreen)) << "not before the map is entered";
  EXPECT_FALSE(screen->on_char('r'));
  game.in_world = 1;
  game.view_mode_spectator = 1;
  screen->on_update();
  EXPECT_FALSE(dialogs.is_enabled(dialog_id::kDeathScreen)) << "a spectator does not die";
  game.view_mode_spectator = 0;
  screen->on_update();
  ASSERT_TRUE(dialogs.is_enabled(dialog_id::kDeathScreen));

  EXPECT_FALSE(screen->on_char('x'));
  EXPECT_TRUE(screen->on_char('R'));
  EXPECT_EQ(game.restart_countdown, 5);
  // A second R within the countdown is taken as handled, in lower case as well, but the start time
  // stays at 50000.
  now += 400;
  EXPECT_TRUE(screen->on_char('r'));
  EXPECT_EQ(game.restart_countdown_ms, 50000u);

  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    // Each step is just over a second, so every update takes one off. After 1 the countdown goes
    // to -1, not 0, and the last step shows that it stays there instead of counting further down.
    now += 1001;
    screen->on_update();
    seen.push_back(game.restart_countdown);
  }
  EXPECT_EQ(seen, (std::vector<int>{4, 3, 2, 1, -1, -1}));

  record.hp = 30;
  screen->on_update();
  EXPECT_FALSE(dialogs.is_enabled(dialog_id::kDeathScreen));
  // The record was declared after the game and is destroyed first, so the game must let go of it
  // here.
  game.player = nullptr;
}

}  // namespace
