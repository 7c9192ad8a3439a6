// The statistics window in the running game screen: opened by the character
// window's button, fed by notification 3240 through the notify dispatch,
// drawn into a recording renderer and read back at the scripted server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/titles/dialog_box_statistics.h"
#include "client/windows/titles/statistics_rows.h"
#include "client/windows/titles/statistics_store.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::MessageBuilder;
using qm::test::RecordedText;
using qm::test::u16_at;
using qm::test::u32_at;

// Notices are built byte by byte and passed to the game's dispatch, which fills the shared
// statistics store; the window then draws from that store. Tests find a drawn value by its text,
// position and box width, since the recording holds only draw calls. The store lives outside the
// window, so the fixture resets it before and after each test. Requests to the server depend on
// the clock, which tests advance by hand through now.
constexpr int kCharacter = DialogBox_Character::kId;
constexpr int kStatistics = DialogBox_Statistics::kId;
constexpr std::uint16_t kRequest = DialogBox_Statistics::kRequestCommand;
// Both colours share the same red, green and blue; dim differs only in its alpha, 0x73 against
// 0xFF.
constexpr std::uint32_t kDim = 0x73DCDEE2;
constexpr std::uint32_t kBright = 0xFFDCDEE2;

// Packs a colour with alpha in the top byte. The casts come before the shifts because an 8-bit
// value would otherwise be promoted to int, and 0xFF shifted by 24 does not fit there.
std::uint32_t argb(const qm::shared::render::RgbaColor& c) {
  return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
         static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

struct Record {
  std::int16_t type;
  std::uint8_t group;
  std::int32_t kills;
};

// Stands for "use the number of records". It is too large for the 16-bit count field, so it cannot
// clash with a count a test wants to send.
constexpr int kCountOfRecords = 1 << 20;

// Builds a notice: 8-byte values from offset 6, the record count at 406, then 7-byte records from
// 408. There is room for 50 values, as 6 + 50 * 8 = 406, and for 32 records, as 408 + 32 * 7 =
// 632, the default length.
MessageBuilder statistics_notice(const std::vector<std::pair<int, std::int64_t>>& values,
                                 const std::vector<Record>& records, int count = kCountOfRecords,
                                 std::size_t length = 632) {
  MessageBuilder m(qm::test::kNotifyId, 3240);
  // The cast to unsigned keeps the bit pattern, so negative values can be sent as well.
  for (const auto& [n, v] : values) m.u64(6 + 8 * static_cast<std::size_t>(n), static_cast<std::uint64_t>(v));
  // An explicit count may disagree with the records written, which is how the clamping is tested.
  m.i16(406, static_cast<std::int16_t>(count == kCountOfRecords ? static_cast<int>(records.size()) : count));
  // Stops at 32 records, the last of which ends at byte 632; one more would lie beyond the
  // message.
  for (std::size_t k = 0; k < records.size() && k < 32; ++k) {
    const std::size_t at = 408 + 7 * k;
    m.i16(at, records[k].type).u8(at + 2, records[k].group).i32(at + 3, records[k].kills);
  }
  m.length(length);
  return m;
}

class StatisticsWindow : public qm::test::NpcWindowFixture {
 protected:
  StatisticsWindow() {
    saved_scale_pct_ = ConfigManager::get().display.f5ScalePct;
    // The fixed offsets in the helpers below need an unscaled window.
    ConfigManager::get().display.f5ScalePct = 100;
    statistics_store() = StatisticsStore{};
  }
  ~StatisticsWindow() override {
    ConfigManager::get().display.f5ScalePct = saved_scale_pct_;
    statistics_store() = StatisticsStore{};
  }
  int saved_scale_pct_ = 0;

  DialogBox_Statistics& statistics() { return window<DialogBox_Statistics>(kStatistics); }
  IDialogBox& character() { return *dialogs().get_dialog(kCharacter); }
  // A failed ASSERT here leaves only this helper, not the test that called it. The dispatch has to
  // return true for a notice that is too short, too: it is handled, but changes nothing.
  void deliver(const MessageBuilder& m) { ASSERT_TRUE(game.notify_dispatch(qm::test::kNotifyId, m.data(), m.size())); }

  // The character window first, then its STATISTICS button (third row, third
  // button) as a player taps it.
  void open_from_character(int cx = 20, int cy = 20) {
    dialogs().enable_dialog(kCharacter, 0, 0, 0, nullptr);
    // The window is moved before the tap, because both the tap and the place where the statistics
    // window opens are worked out from its position.
    character().x = static_cast<std::int16_t>(cx);
    character().y = static_cast<std::int16_t>(cy);
    hover(799, 599);
    tap(character().x + 182 + 40, character().y + 460 + 10);
  }
  // Draws one frame with the mouse out of the way and keeps only that frame's recordings.
  void frame() {
    texts.draws.clear();
    recorded().calls().clear();
    hover(799, 599);
  }
  // Tabs are 114 px apart, starting 8 px in, and the tap goes to the middle: page 2 is hit at x +
  // 293.
  void tap_tab(int page) { tap(statistics().x + 8 + 114 * page + 57, statistics().y + 46); }
  void wheel_over_page(int delta) {
    // A new input frame is begun for each notch, so that every call is handled on its own. The
    // mouse then has to be over the page for the wheel to act on it.
    input()->begin_frame();
    input()->feed_wheel(delta);
    hover(statistics().x + 180, statistics().y + 200);
  }
  // The value drawn on the row labelled `label`.
  const RecordedText* value_of(const std::string& label) {
    // Labels are drawn with a colon. The value is the text at the same height in the 200 px box at
    // x + 140; if the label was not drawn, the result is null.
    const RecordedText* name = texts.last(label + ":");
    if (name == nullptr) return nullptr;
    const RecordedText* found = nullptr;
    for (const RecordedText& r : texts.draws) {
      if (r.y == name->y && r.x == statistics().x + 140 && r.w == 200) found = &r;
    }
    return found;
  }
  std::vector<std::string> point_texts_at(int dx) {
    std::vector<std::string> out;
    for (const RecordedText& r : texts.texts()) {
      // A negative width marks text drawn at a point instead of in a box, which tells section
      // titles from the text on cards and rows.
      if (r.w < 0 && r.x == statistics().x + dx) out.push_back(r.text);
    }
    return out;
  }
  std::vector<std::string> card_names() {
    std::vector<std::string> out;
    for (const RecordedText& r : texts.texts()) {
      // Names, kill counts and level lines share the 73 px card width, so the latter two are
      // sorted out by their wording. A test monster must therefore not have "kill" in its name.
      if (r.w == 73 && r.text.find("kill") == std::string::npos &&
          r.text.rfind("Lv.", 0) != 0)
        out.push_back(r.text);
    }
    return out;
  }
  // The hint's text may come wrapped over lines.
  bool hint_shown() {
    for (const RecordedText& r : texts.draws) {
      if (r.text.rfind("New: counted", 0) == 0) return true;
    }
    return false;
  }
  const RecordedText* empty_line() {
    const RecordedText* found = nullptr;
    for (const RecordedText& r : texts.draws) {
      // A lone dash is also the value of a row without data; only the line for an empty list spans
      // the whole 360 px from the window's left edge.
      if (r.text == "-" && r.x == statistics().x && r.w == 360) found = &r;
    }
    return found;
  }
  int fills_of(const std::string& size) {
    int n = 0;
    for (const std::string& c : recorded().calls().names_starting("renderer.fill_rect")) {
      // The leading space keeps a size such as 14x6 from matching 4x6.
      n += c.find(" " + size) != std::string::npos ? 1 : 0;
    }
    return n;
  }
};

TEST_F(StatisticsWindow, ShortNoticesAreIgnoredAndTheCountIsClamped) {
  struct Case {
    const char* name;
    std::size_t length;
    int count;
    std::size_t records;
    bool loaded;
  };
  const Case cases[] = {
      {"one byte short", 631, 3, 0, false},
      {"count above the slots", 632, 40, 32, true},
      {"negative count", 632, -3, 0, true},
      {"a few", 632, 5, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset, the ignored short notice could pass or fail on what an earlier case had
    // left behind.
    statistics_store() = StatisticsStore{};
    std::vector<Record> records;
    // All 32 slots are filled in every case, so the number stored depends on the count field
    // alone: 40 is cut to 32 and -3 becomes 0.
    for (int k = 0; k < 32; ++k) records.push_back({static_cast<std::int16_t>(10 + k), 2, k});
    deliver(statistics_notice({{0, 77}}, records, c.count, c.length));
    EXPECT_EQ(statistics_store().boss_kills.size(), c.records);
    EXPECT_EQ(statistics_store().loaded != 0, c.loaded);
    EXPECT_EQ(statistics_store().values[0], c.loaded ? 77 : 0);
  }
  // This reads the store left by the last case, whose count of 5 keeps records 0 to 4; the record
  // at index 4 has type 10 + 4.
  const BossKillRecord& fifth = statistics_store().boss_kills[4];
  EXPECT_EQ(fifth.npc_type, 14);
  EXPECT_EQ(fifth.group, 2);
  EXPECT_EQ(fifth.kills, 4);
}

TEST_F(StatisticsWindow, TheCharacterButtonOpensItAskingForTheFiguresAndItAsksAgainAfterTenSeconds) {
  std::vector<Bytes> sent;
  sent = sent_by(1, [&] { open_from_character(); });
  ASSERT_TRUE(window_open(kStatistics));
  const auto asks = commands(sent, kRequest);
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].size(), 27u);
  EXPECT_EQ(u16_at(asks[0], 6), 120) << "tile x";
  EXPECT_EQ(u16_at(asks[0], 8), 130) << "tile y";
  // The rest of the request carries no data and must be zero.
  for (std::size_t i = 10; i < 23; ++i) EXPECT_EQ(asks[0][i], 0) << i;
  EXPECT_EQ(statistics().request_time, 500000);

  // The request goes out when a full 10000 ms have passed, not a millisecond earlier, and the new
  // request time starts the next wait.
  now += 9999;
  EXPECT_TRUE(commands(sent_by(0, [&] { frame(); }), kRequest).empty()) << "not at exactly 9999 ms";
  now += 1;
  EXPECT_EQ(commands(sent_by(1, [&] { frame(); }), kRequest).size(), 1u);
  EXPECT_EQ(statistics().request_time, 510000);

  dialogs().disable_dialog(kStatistics);
  // Twice the interval has passed, so only the window being closed can hold the request back.
  now += 20000;
  EXPECT_TRUE(commands(sent_by(0, [&] { frame(); }), kRequest).empty()) << "a closed window asks nothing";
}

TEST_F(StatisticsWindow, KeepsAskingWhenTheClockPassesThirtyOneBits) {
  // The first request falls 3000 ms before 2^31 and the next one after it. The elapsed time must
  // still come out as 10000, which fails if one of the two times is cut to a signed 32-bit value.
  now = (std::int64_t{1} << 31) - 3000;
  EXPECT_EQ(commands(sent_by(1, [&] { open_from_character(); }), kRequest).size(), 1u);
  now += 9999;
  EXPECT_TRUE(commands(sent_by(0, [&] { frame(); }), kRequest).empty());
  now += 1;
  EXPECT_EQ(commands(sent_by(1, [&] { frame(); }), kRequest).size(), 1u) << "ten seconds across the wrap";
}

TEST_F(StatisticsWindow, OpensBesideTheCharacterWindowOrLeftOfItNearTheRightEdge) {
  open_from_character();
  // The character window's width is read from the window itself, so the expected positions follow
  // it if it changes.
  const int cw = character().w;
  struct Case {
    const char* name;
    int cx;
    int cy;
    int x;
    int y;
    bool by_button;
  };
  // The window is placed 6 px to the right of the character window, or 366 px left of it, its
  // width of 360 plus the gap: 500 gives 134. If there is no room on the left it stops at 0. The
  // last case is pushed up from 300 to 107 to stay on the 600 px screen.
  const Case cases[] = {
      {"beside", 10, 20, 10 + cw + 6, 20, true},
      {"left of it near the right edge", 500, 40, 500 - 366, 40, true},
      {"against the left edge", 800 - cw - 100, 0, 800 - cw - 100 < 367 ? 0 : 800 - cw - 100 - 366, 0, true},
      // Too low for its button to be reached: opened by the manager instead.
      {"kept on the screen", 10, 300, 10 + cw + 6, 600 - 493, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both windows are closed first, because the position is chosen on opening.
    dialogs().disable_dialog(kStatistics);
    dialogs().disable_dialog(kCharacter);
    if (c.by_button) {
      open_from_character(c.cx, c.cy);
    } else {
      dialogs().enable_dialog(kCharacter, 0, 0, 0, nullptr);
      character().x = static_cast<std::int16_t>(c.cx);
      character().y = static_cast<std::int16_t>(c.cy);
      dialogs().enable_dialog(kStatistics, 0, 0, 0, nullptr);
    }
    ASSERT_TRUE(window_open(kStatistics));
    EXPECT_EQ(statistics().x, c.x);
    EXPECT_EQ(statistics().y, c.y);
  }
}

TEST_F(StatisticsWindow, ValuesReadInTheirFormatsAndZeroIsDim) {
  open_from_character();
  frame();
  for (const char* label : {"Level", "Time Played", "Mob Kills"}) {
    const RecordedText* v = value_of(label);
    ASSERT_NE(v, nullptr) << label;
    EXPECT_EQ(v->text, "-") << "nothing arrived yet";
    EXPECT_EQ(argb(v->colour), kDim);
  }
  // The negative level is shown as 0, and 3725 seconds as 1h 02m, with the last 5 seconds dropped.
  deliver(statistics_notice({{0, -5}, {6, 1}, {7, 3725}, {8, 1234567}, {9, 0}}, {}));
  struct Case {
    const char* label;
    const char* shown;
    bool dim;
  };
  const Case cases[] = {
      {"Level", "0", true},        {"Character Age", "1 day", false}, {"Time Played", "1h 02m", false},
      {"Mob Kills", "1,234,567", false}, {"Elite Mob Kills", "0", true},
  };
  frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const RecordedText* v = value_of(c.label);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->text, c.shown);
    EXPECT_EQ(argb(v->colour), c.dim ? kDim : kBright);
  }
  // Zero takes the plural "days" and is dimmed like the plain numbers.
  deliver(statistics_notice({{6, 0}}, {}));
  frame();
  const RecordedText* age = value_of("Character Age");
  ASSERT_NE(age, nullptr);
  EXPECT_EQ(age->text, "0 days");
  EXPECT_EQ(argb(age->colour), kDim);
}

TEST_F(StatisticsWindow, ValueFormatsByTable) {
  using stat_row_tables::value_text;
  struct Case {
    int format;
    std::int64_t raw;
    bool loaded;
    const char* shown;
  };
  // Format 0 groups thousands, 1 counts days and 2 turns seconds into hours and minutes. Hours do
  // not roll over into days: 360000 / 3600 is shown as 100h. Negative values count as 0, and
  // without loaded data the text is a dash whatever the value.
  const Case cases[] = {
      {0, 0, false, "-"},      {0, 999, true, "999"},        {0, 1000, true, "1,000"},
      {0, -7, true, "0"},      {1, 2, true, "2 days"},       {1, -1, true, "0 days"},
      {2, 0, true, "0h 00m"},  {2, 59, true, "0h 00m"},      {2, 360000, true, "100h 00m"},
      {2, -60, true, "0h 00m"},
  };
  for (const Case& c : cases) {
    const StatRow row{nullptr, "X", 0, c.format, false};
    EXPECT_EQ(value_text(row, c.raw, c.loaded), c.shown) << c.format << " " << c.raw;
  }
  EXPECT_EQ(stat_row_tables::rows_of_page(0).size(), 34u);
  EXPECT_EQ(stat_row_tables::rows_of_page(2).size(), 25u);
  // Page 1 has no rows because it shows the boss cards instead.
  EXPECT_TRUE(stat_row_tables::rows_of_page(1).empty());
}

TEST_F(StatisticsWindow, NewCountersShowAPlusAndTheirHintOnHover) {
  open_from_character();
  deliver(statistics_notice({{15, 12}}, {}));
  frame();
  // The plus is drawn as two fills, one upright and one lying; the test asks for at least one of
  // each.
  EXPECT_GE(fills_of("4x6"), 1);
  EXPECT_GE(fills_of("6x4"), 1);
  EXPECT_FALSE(hint_shown());
  const RecordedText* row = texts.last("Highest Mob Kills in 5 Seconds:");
  ASSERT_NE(row, nullptr);
  texts.draws.clear();
  recorded().calls().clear();
  hover(statistics().x + 100, row->y + 4);
  EXPECT_TRUE(hint_shown());
  // The row itself is drawn with a colon after the label, so the plain label can only come from
  // the hint.
  EXPECT_NE(texts.last("Highest Mob Kills in 5 Seconds"), nullptr) << "the row's label is the title";
  EXPECT_EQ(fills_of("220x66"), 1);
}

TEST_F(StatisticsWindow, BossCardsListEachGroupInOrderAndSkipOtherGroups) {
  game.npc_types[70].present = 1;
  game.npc_types[70].name = "Barlog";
  game.npc_types[29].present = 1;
  game.npc_types[29].name = "Ogre";
  game.npc_types[31].present = 1;
  game.npc_types[31].name = "Demon";
  open_from_character();
  tap_tab(1);
  ASSERT_EQ(statistics_store().page, 1);
  frame();
  EXPECT_TRUE(point_texts_at(12).empty()) << "no answer yet: no sections";
  EXPECT_EQ(empty_line(), nullptr) << "nor the empty line";

  // Both records are stored but belong to no section, so the page must stay blank without claiming
  // that the list is empty.
  deliver(statistics_notice({}, {{31, 0, 5}, {29, 3, 5}}));
  frame();
  EXPECT_TRUE(point_texts_at(12).empty()) << "groups 0 and 3 are never shown";
  EXPECT_EQ(empty_line(), nullptr) << "the list is not empty, so no dash";
  EXPECT_TRUE(card_names().empty());

  deliver(statistics_notice({}, {}));
  frame();
  const RecordedText* dash = empty_line();
  ASSERT_NE(dash, nullptr);
  EXPECT_EQ(dash->y, statistics().y + 84);

  // Group 2 comes first although a group 1 record arrives first; within a group the order of
  // arrival stays. The two records of type 29 are not merged, and type 99 in group 0 is skipped.
  deliver(statistics_notice({}, {{29, 1, 1250}, {70, 2, 1}, {99, 0, 4}, {31, 2, 0}, {29, 1, -3}}));
  frame();
  EXPECT_EQ(point_texts_at(12), (std::vector<std::string>{"BOSSES", "MINI BOSSES"}));
  EXPECT_EQ(card_names(), (std::vector<std::string>{"Barlog", "Demon", "Ogre", "Ogre"}));
  struct Case {
    const char* shown;
    bool lit;
  };
  for (const Case& c : {Case{"1 kill", true}, Case{"0 kills", false}, Case{"1,250 kills", true}}) {
    const RecordedText* k = texts.last(c.shown);
    ASSERT_NE(k, nullptr) << c.shown;
    EXPECT_EQ(k->colour.a, c.lit ? 0xFF : 0x73) << c.shown;
  }
  // One comes from the count of 0, the other from -3.
  EXPECT_EQ(texts.all("0 kills").size(), 2u) << "a negative count shows 0";
}

TEST_F(StatisticsWindow, EachTabKeepsItsOwnScroll) {
  open_from_character();
  // Opening the window involves a tap too, so earlier sounds are dropped before the tab clicks are
  // counted.
  AudioManager::instance().clear_sound_requests();
  wheel_over_page(-120);
  EXPECT_EQ(statistics().scroll[0], 32) << "two steps of 16 px per notch";
  // Twenty notches would scroll 640 px, but the content is only 568 - 419 = 149 px taller than the
  // visible part.
  for (int i = 0; i < 20; ++i) wheel_over_page(-120);
  EXPECT_EQ(statistics().scroll[0], 568 - 419) << "down to the last row";
  tap_tab(2);
  EXPECT_EQ(statistics_store().page, 2);
  EXPECT_EQ(statistics().scroll[2], 0);
  wheel_over_page(-120);
  // The third tab has just 11 px to scroll, less than a single notch.
  EXPECT_EQ(statistics().scroll[2], 430 - 419);
  tap_tab(0);
  hover(799, 599);
  EXPECT_EQ(statistics().scroll[0], 568 - 419) << "the short page did not cut it";
  // Tapping the tab that is already open makes no sound, so the two sounds belong to the changes
  // from 0 to 2 and back.
  tap_tab(0);
  EXPECT_EQ(sounds().size(), 2u) << "only a change of page clicks";
  wheel_over_page(120);
  EXPECT_EQ(statistics().scroll[0], 568 - 419 - 32);
}

TEST_F(StatisticsWindow, TheCloseButtonClosesAndReopeningStartsOnGeneral) {
  open_from_character();
  tap_tab(2);
  const auto close = window_close_button_rect(360, 34);
  tap(statistics().x + close.x + close.width / 2, statistics().y + close.y + close.height / 2);
  EXPECT_FALSE(window_open(kStatistics));
  // The notice arrives while the window is closed and must still be stored. Reopening resets the
  // page but not the figures, so 7200 seconds read as 2h 00m.
  deliver(statistics_notice({{7, 7200}}, {}));
  open_from_character();
  EXPECT_EQ(statistics_store().page, 0);
  frame();
  const RecordedText* played = value_of("Time Played");
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->text, "2h 00m") << "the store outlives the window";
}

}  // namespace
