// The officer window's upcoming-events and hall-of-fame pages as the game
// screen runs them: the notices that fill them, what each frame draws, the
// wheel, and the taps on their close buttons.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "client/core/server_time_sync.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/events/dialog_box_command_hall_menu.h"
#include "client/windows/events/event_schedule.h"
#include "client/windows/options/sys_menu_window.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/world/notify/item_notice_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"
#include "tests/support/player_hand.h"

namespace {

using W = DialogBox_CommandHallMenu;
using qm::test::MessageBuilder;
using qm::test::RecordedText;

// Feeds notices through the game's dispatcher, opens the window on one of its two pages and checks
// the texts, colours, sizes and scroll offset that result. Data runs from a built message through
// notify_dispatch into the client's stores, then through on_draw into the recorder `text`, which
// the tests search. A test therefore needs open() before frame(), and frame() before it reads
// `text`. The time zone and the schedule clock are process-wide, so the fixture pins both for a
// test and undoes that afterwards.
constexpr std::int64_t kNow = 1772611200;  // Wednesday 4 March 2026, 08:00 UTC
constexpr int kLeft = 100;
constexpr int kTop = 80;

// Packs the recorded colour as 0xAARRGGBB, so that expectations can be written as a single hex
// number.
std::uint32_t argb_of(const RecordedText& t) {
  return static_cast<std::uint32_t>(t.colour.a) << 24 | static_cast<std::uint32_t>(t.colour.r) << 16 |
         static_cast<std::uint32_t>(t.colour.g) << 8 | t.colour.b;
}

class EventPages : public qm::test::ItemNoticeFixture {
 public:
  using KeysFixture::game;
  using ItemNoticeFixture::on_game;

  // Pins local time to UTC and the schedule's "now" to kNow, so that day headers, countdowns and
  // start texts do not depend on the machine running the test.
  EventPages() {
    const char* zone = std::getenv("TZ");
    had_zone = zone != nullptr;
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    if (had_zone) saved_zone = zone;
    setenv("TZ", "UTC0", 1);
    // The C library is told to reread TZ here; setenv alone does not promise that localtime
    // follows.
    tzset();
    event_schedule::set_clock([] { return kNow; });
  }
  ~EventPages() override {
    event_schedule::set_clock({});
    if (had_zone) {
      setenv("TZ", saved_zone.c_str(), 1);
    } else {
      // A variable that was unset before must be removed again; an empty TZ would not be the same
      // as none.
      unsetenv("TZ");
    }
    tzset();
  }

  W& window() { return *dynamic_cast<W*>(on_game->dialogs()->get_dialog(W::kId)); }
  // Type 5 shows the upcoming events and type 6 the hall of fame. The position is set after
  // enabling, and the expected coordinates in the tests are offsets from it.
  void open(int type) {
    on_game->dialogs()->enable_dialog(W::kId, type, 0, 0, nullptr);
    window().x = kLeft;
    window().y = kTop;
  }
  // One frame of the window with the mouse at (mx, my) and `wheel` turned;
  // the frame's end drops a wheel nobody took, as the game's frame does.
  void frame(int mx = 0, int my = 0, int wheel = 0) {
    input()->begin_frame();
    // The wheel is cleared at the start of a frame, not after drawing, so a test can still ask
    // after frame() whether the window took the wheel.
    input()->reset_wheel();
    input()->feed_mouse_position(mx, my);
    if (wheel != 0) input()->feed_wheel(wheel);
    // Dropping the previous frame's texts makes a null result from last() mean "not drawn in this
    // frame".
    text.clear();
    window().on_draw();
  }
  void tap(int x, int y) {
    qm::test::hand_tap(game, x, y);
  }
  // The button's rectangle is relative to the window and depends on its width, so callers pass 340
  // for the events page and 420 for the hall of fame. The tap goes to the middle of the button.
  void tap_close(int width) {
    const auto r = window_close_button_rect(static_cast<float>(width), 28);
    tap(window().x + r.x + r.width / 2, window().y + r.y + r.height / 2);
  }

  // The schedule notice with these events, as one series from its start.
  void schedule(const std::vector<std::pair<std::string, std::int64_t>>& events, bool activated = false,
                const std::string& description = "") {
    // A notice holds at most four events. Fifteen events go out as four notices starting at 0, 4,
    // 8 and 12, with counts 4, 4, 4 and 3. The test for first == 0 lets an empty list still send
    // one notice with count 0.
    for (std::size_t first = 0; first < events.size() || first == 0; first += 4) {
      const std::size_t count = std::min<std::size_t>(4, events.size() - first);
      MessageBuilder m(qm::test::kNotifyId, 3174);
      m.u16(8, static_cast<std::uint16_t>(first)).u16(10, static_cast<std::uint16_t>(count));
      for (std::size_t i = 0; i < count; ++i) {
        // Records follow a 14-byte head and are 122 bytes apart: the name takes 40 bytes from 18,
        // and the description 64 bytes from 58, which ends exactly at 122.
        const std::size_t at = 14 + i * 122;
        const auto& [name, start_s] = events[first + i];
        m.u16(at, static_cast<std::uint16_t>(first + i)).u8(at + 3, 1).u8(at + 4, activated ? 1 : 0);
        // The notice carries the start in milliseconds, while the tests count in seconds.
        m.u64(at + 6, static_cast<std::uint64_t>(start_s) * 1000).text(at + 18, name, 40);
        m.text(at + 58, description, 64);
      }
      // The length is that of four records whatever the count, so a partly filled notice is as
      // long as a full one.
      m.length(14 + 4 * 122);
      ASSERT_TRUE(game.notify_dispatch(qm::test::kNotifyId, m.data(), m.size()));
      if (events.empty()) break;
    }
  }

  bool had_zone = false;
  std::string saved_zone;
  qm::test::RecordingRendererScope renderer{std::make_shared<qm::test::CallRecord>()};
  qm::test::RecordingText text;
};

TEST_F(EventPages, WithoutEventsThePageSaysSoAndTheClockShowsDashes) {
  // Forgets any earlier synchronisation, since the dashes appear only while the server time is
  // unknown.
  reset_server_time_sync();
  open(5);
  frame();
  EXPECT_EQ(window().w, 340);
  EXPECT_EQ(window().h, 298);
  ASSERT_NE(text.last("No upcoming events."), nullptr);
  const RecordedText* clock = text.last("Server Time   --:--:--");
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->y, kTop + 266);
}

TEST_F(EventPages, RowsShowTheirCountdownAndLocalStartUnderTheirDay) {
  // The second start is 90000 seconds ahead, hence "in 1d 1h" and a header of its own. The first
  // is at 08:00:59, which the start text shows as 08:00.
  schedule({{"Relic Rush", kNow + 59}, {"Last Blood", kNow + 86400 + 3600}});
  open(5);
  frame();
  const RecordedText* today = text.last("Today");
  const RecordedText* rush = text.last("Relic Rush");
  const RecordedText* soon = text.last("in 59s");
  const RecordedText* start = text.last("Wed 04/03 (08:00)");
  const RecordedText* tomorrow = text.last("Tomorrow");
  ASSERT_NE(today, nullptr);
  ASSERT_NE(rush, nullptr);
  ASSERT_NE(soon, nullptr);
  ASSERT_NE(start, nullptr);
  ASSERT_NE(tomorrow, nullptr);
  EXPECT_EQ(today->y, kTop + 34 + 3);
  EXPECT_EQ(rush->y, kTop + 34 + 19 + 3);
  EXPECT_EQ(rush->x, kLeft + 24);
  EXPECT_EQ(argb_of(*rush), 0xFFC8C8C8u);
  EXPECT_EQ(soon->x, kLeft + 8 + 324 - 188);
  EXPECT_EQ(argb_of(*soon), 0xFFC8A837u);
  EXPECT_EQ(start->x, kLeft + 8 + 324 - 114);
  EXPECT_EQ(tomorrow->y, kTop + 34 + 2 * 19 + 3);
  ASSERT_NE(text.last("in 1d 1h"), nullptr);
}

TEST_F(EventPages, AnActivatedEventSaysSoInGreen) {
  // This start lies ten minutes back; the event is still listed because it is activated.
  schedule({{"War of Factions", kNow - 600}}, true);
  open(5);
  frame();
  const RecordedText* label = text.last("ACTIVATED");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(argb_of(*label), 0xFF78DC5Au);
}

TEST_F(EventPages, TheHoveredRowLightsUpAndShowsItsDescription) {
  schedule({{"Relic Rush", kNow + 600}}, false, "Carry the relic home");
  open(5);
  const int mx = kLeft + 60;
  const int my = kTop + 34 + 19 + 5;
  frame(mx, my);
  const std::vector<RecordedText> names = text.all("Relic Rush");
  ASSERT_EQ(names.size(), 2u) << "the row and the tooltip's title";
  EXPECT_EQ(argb_of(names[0]), 0xFFFFF0B4u);
  EXPECT_EQ(argb_of(names[1]), 0xFFC8A837u);
  const RecordedText* tip = text.last("Carry the relic home");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->x, mx + 20);
  EXPECT_EQ(tip->y, my + 30);
  EXPECT_EQ(tip->size, 10);
}

TEST_F(EventPages, TheWheelScrollsOverTheBodyAndLinesOutsideTheViewAreNotDrawn) {
  std::vector<std::pair<std::string, std::int64_t>> events;
  // Starts run from 08:01 to 08:15, all on one day, so a single header precedes the rows and event
  // i is line i + 1.
  for (int i = 0; i < 15; ++i) events.emplace_back("Event " + std::to_string(i), kNow + 60 * (i + 1));
  schedule(events);  // one header and 15 rows: 16 lines, range 72
  open(5);
  frame();
  EXPECT_NE(text.last("Event 10"), nullptr);
  EXPECT_EQ(text.last("Event 11"), nullptr) << "its line would end below the view";

  frame(kLeft + 100, kTop + 10, -120);  // over the header: nothing moves
  EXPECT_EQ(window().events_scroll, 0);
  frame(kLeft + 100, kTop + 100, -120);
  // One notch moves three lines of 19 px. Event 13 then spans 209 to 228 in the view, while event
  // 14 would end at 247.
  EXPECT_EQ(window().events_scroll, 57);
  EXPECT_EQ(input()->get_wheel(), 0) << "the wheel is taken";
  EXPECT_EQ(text.last("Today"), nullptr);
  EXPECT_NE(text.last("Event 13"), nullptr);
  EXPECT_EQ(text.last("Event 14"), nullptr);
  frame(kLeft + 100, kTop + 100, -120);
  // A second notch would reach 114 but stops at the range's end, 72, where event 14 ends exactly
  // at 232.
  EXPECT_EQ(window().events_scroll, 72);
  EXPECT_NE(text.last("Event 14"), nullptr) << "fully scrolled, the last event shows";
  frame(kLeft + 100, kTop + 100, 240);
  EXPECT_EQ(window().events_scroll, 0);
}

TEST_F(EventPages, ReopeningThePageStartsAtTheTop) {
  std::vector<std::pair<std::string, std::int64_t>> events;
  for (int i = 0; i < 15; ++i) events.emplace_back("Event " + std::to_string(i), kNow + 60 * (i + 1));
  schedule(events);
  open(5);
  frame(kLeft + 100, kTop + 100, -120);
  ASSERT_EQ(window().events_scroll, 57);
  on_game->dialogs()->disable_dialog(W::kId);
  open(5);
  // Checked before any frame is drawn, so it is the opening itself that resets the offset.
  EXPECT_EQ(window().events_scroll, 0);
}

TEST_F(EventPages, OnlyTheCloseButtonTakesAClick) {
  schedule({{"Relic Rush", kNow + 600}});
  open(5);
  frame();
  // This point lies on the event's own row, so the check also shows that clicking an event does
  // not close the page.
  tap(kLeft + 100, kTop + 60);
  EXPECT_TRUE(window_open(W::kId));
  tap_close(340);
  EXPECT_FALSE(window_open(W::kId));

  open(6);
  frame();
  tap(kLeft + 100, kTop + 60);
  EXPECT_TRUE(window_open(W::kId));
  tap_close(420);
  EXPECT_FALSE(window_open(W::kId));
}

TEST_F(EventPages, TheOptionsEntryOpensTheUpcomingEvents) {
  on_game->dialogs()->enable_dialog(kSysMenuWindowId, 0, 0, 0, nullptr);
  const IDialogBox& menu = *on_game->dialogs()->get_dialog(kSysMenuWindowId);
  tap(menu.x + DialogBox_SysMenu::kStoreButtonX + 10, menu.y + DialogBox_SysMenu::kEventsButtonY + 10);
  EXPECT_FALSE(window_open(kSysMenuWindowId));
  ASSERT_TRUE(window_open(W::kId));
  EXPECT_EQ(window().mode, W::kModeEvents);
}

TEST_F(EventPages, BeforeAnyBoardTheHallOfFameShowsAnEmptyWeek) {
  open(6);
  frame();
  EXPECT_EQ(window().w, 420);
  // An empty board keeps the height of three rows.
  EXPECT_EQ(window().h, 3 * 18 + 104);
  EXPECT_NE(text.last("Nobody has scored this week yet."), nullptr);
  const RecordedText* closes = text.last("Closes in 0d 0h");
  ASSERT_NE(closes, nullptr);
  EXPECT_EQ(closes->y, kTop + window().h - 48);
  EXPECT_NE(text.last("Top 1 and Top 2 stand outside the Cityhall"), nullptr);
  for (const RecordedText& t : text.texts()) {
    // rfind with position 0 matches only at the start of the text, so this asserts that no line
    // about the player's own standing is drawn.
    EXPECT_EQ(t.text.rfind("You ", 0), std::string::npos) << t.text;
  }
}

TEST_F(EventPages, TheHallOfFameLightsThePlayersOwnRow) {
  MessageBuilder m(qm::test::kNotifyId, 3219);
  // The head holds the seconds until closing (2 days 5 hours), the row count, the player's rank
  // and the player's points in tenths: 1234 is shown as 123.
  m.u32(6, 2 * 86400 + 5 * 3600).u8(10, 4).u8(11, 3).i32(12, 1234);
  const char* names[] = {"Aldric", "Brenna", "Hero", "Dunstan"};
  const std::uint8_t markers[] = {1, 2, 0, 0};
  for (int i = 0; i < 4; ++i) {
    const std::size_t at = 20 + static_cast<std::size_t>(i) * 23;
    // Points are sent in tenths here too: the third row's 4980 appears as 498 and the fourth's
    // 4970 as 497. Rows are 23 bytes apart.
    m.text(at, names[i], 11).u32(at + 11, 100u - i).u16(at + 15, 9).i32(at + 17, 5000 - i * 10).u8(at + 21, markers[i]);
  }
  ASSERT_TRUE(game.notify_dispatch(qm::test::kNotifyId, m.data(), m.length(250).size()));
  open(6);
  frame();
  EXPECT_EQ(window().h, 4 * 18 + 104);
  // Offsets are from the window's top: rows start at 48 and are 18 px apart. Markers 1 and 2 give
  // gold and green names, unmarked rows are grey, and the player's own row is light, though its
  // rank number stays dim.
  const struct {
    const char* text;
    int y;
    std::uint32_t colour;
  } cases[] = {
      {"Aldric", 48, 0xFFC8A837}, {"Brenna", 66, 0xFF78DC5A}, {"Hero", 84, 0xFFFFF0B4},
      {"Dunstan", 102, 0xFFC8C8C8}, {"498", 84, 0xFFFFF0B4},  {"497", 102, 0xFFC8C8C8},
      {"3.", 84, 0xFF8C8C8C},
  };
  for (const auto& c : cases) {
    const RecordedText* t = text.last(c.text);
    ASSERT_NE(t, nullptr) << c.text;
    EXPECT_EQ(t->y, kTop + c.y) << c.text;
    EXPECT_EQ(argb_of(*t), c.colour) << c.text;
  }
  EXPECT_NE(text.last("Closes in 2d 5h"), nullptr);
  const RecordedText* own = text.last("You are #3 with 123 pts");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->y, kTop + window().h - 19);
  EXPECT_EQ(text.last("Nobody has scored this week yet."), nullptr);
}

}  // namespace
