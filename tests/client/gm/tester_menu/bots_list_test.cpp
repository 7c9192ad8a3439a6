// The Bots tab's list of bots as a game master uses it: search and filter
// chips, marks, the columns each row shows, and the row's move, act and
// despawn buttons with their requests.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/gm/tester_menu/tester_kit.h"
#include "client/ui/title_text.h"
#include "tests/client/gm/tester_menu/bots_tab_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {
namespace {

// Drives the list page by tapping at pixel positions and then reading back the recorded texts, the
// bots state and the bytes sent. A test feeds a server reply through show, taps a chip, row or
// button through a helper that works out its centre, and compares what the next frame draws. The
// helpers repeat the page's layout as numbers, so moving a column, chip or button means changing
// them too. Row numbers count the rows on screen after sorting and filtering, not the order in
// which a test passed its bots.
class BotsListTest : public BotsTabFixture {
 protected:
  static constexpr int X = kListX;
  static constexpr int Y = kListY;
  // Rows start below two lines of chips: search, town and class chips are tapped at Y + 8 and the
  // mark chips at Y + 28.
  static constexpr int kRowsY = Y + 41;
  // The row buttons are placed from the row's right edge, so this width has to match the drawn row
  // or the button taps miss.
  static constexpr int kRowW = kListW - 6;

  // Opened before the first frame, so the window keeps its usual place.
  BotsListTest() { bots().bots_view = 1; }

  // The frame after the reply draws the new list before a test starts tapping on it.
  void show(const std::vector<Bot>& list) {
    reply(bots_reply(list));
    frame();
  }

  // The row names drawn in one frame, top to bottom.
  std::vector<std::string> row_names() {
    // The recorder collects texts across frames, so it is emptied first; otherwise rows of an
    // earlier frame would be counted again.
    text.clear();
    frame();
    std::vector<std::string> out;
    for (const auto& t : text.texts()) {
      // Names are told apart by column, size and height. The "No bots here." line at X + 6 is
      // therefore not taken for a row, and neither is a row whose top has scrolled above kRowsY.
      if (t.x == X + 20 && t.size == 9 && t.y >= kRowsY) out.push_back(t.text);
    }
    return out;
  }
  // Rows draw names through to_upper_title, so expected names go through the same function instead
  // of being written in capitals by hand.
  static std::vector<std::string> upper(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& n : names) out.push_back(to_upper_title(n.c_str()));
    return out;
  }
  // The text drawn in a row's column starting at `column`, `dy` below the
  // row's top.
  const RecordedText* cell(int row, int column, int dy = 0) {
    const RecordedText* found = nullptr;
    for (const auto& t : text.draws) {
      // The search runs to the end, so the text drawn last at that spot wins. The pointer leads
      // into text.draws and must not be kept past the next clear or frame. Row 1 with dy 3 looks
      // at kRowsY + 23.
      if (t.x == X + column && t.y == kRowsY + 20 * row + dy) found = &t;
    }
    return found;
  }

  // Chip centres of a row of chips from `left`, 3 pixels apart.
  int chip_centre(int left, const std::vector<const char*>& labels, int index) {
    int cx = left;
    // Adds the width and gap of the chips before the wanted one; index 0 adds nothing and gives
    // the middle of the first chip. Widths come from the labels, so the label lists must match the
    // drawn chips in text and order.
    for (int i = 0; i < index; ++i) cx += tester().chip_width(labels[i]) + 3;
    return cx + tester().chip_width(labels[index]) / 2;
  }
  // Index 0 clears the town filter and the other indexes equal the town number in a bot's record,
  // so "No city" is town 3.
  const std::vector<const char*> kTowns{"All", "Vuzariv", "Zazuvi", "No city"};
  // The index equals the class number in a bot's record, with 0 for no filter; "BM" is class 4.
  const std::vector<const char*> kClasses{"Any class", "Warrior", "Mage", "Archer", "BM"};
  void tap_town(int index) { tap(chip_centre(X + 136, kTowns, index), Y + 8); }
  void tap_class(int index) {
    int left = X + 136;
    // The class chips follow the town chips on the same line. The loop passes the four town chips
    // with their gaps and 8 more pixels separate the groups, so 11 pixels lie between "No city"
    // and "Any class".
    for (const char* t : kTowns) left += tester().chip_width(t) + 3;
    tap(chip_centre(left + 8, kClasses, index), Y + 8);
  }
  // The third chip is drawn only while bots are marked. As it comes last, its absence does not
  // move the other two.
  const std::vector<const char*> kMarkChips{"Mark shown", "Unmark", "Equip the marked >"};
  void tap_mark_chip(int index) { tap(chip_centre(X + 120, kMarkChips, index), Y + 28); }

  // Hits the middle of a 20 pixel row inside the name column, well clear of the buttons at the
  // right end.
  void tap_row(int row) { tap(X + 60, kRowsY + 20 * row + 10); }
  // 0 ">", 1 "<", 2 "x".
  void tap_button(int row, int button) {
    // The three buttons stand 20 pixels apart in the row's last 60 pixels. Button 2 is hit at
    // kRowW - 11, just right of its "x", which is drawn at kRowW - 20.
    tap(X + kRowW - 60 + 20 * button + 9, kRowsY + 20 * row + 3 + 7);
  }

  std::string count_line() {
    text.clear();
    frame();
    for (const auto& t : text.texts()) {
      // The line is found by its exact place. If nothing is drawn there the result is an empty
      // string, which fails the caller's comparison with a readable message.
      if (t.x == X && t.y == Y + 23) return t.text;
    }
    return {};
  }

  static std::vector<Bytes> of_operation(const std::vector<Bytes>& sent, std::uint8_t op) {
    std::vector<Bytes> out;
    for (const Bytes& m : bots_requests(sent)) {
      // Byte 6 of a bots request holds the operation; the size check keeps a message without that
      // byte from being read past its end.
      if (m.size() > 6 && m[6] == op) out.push_back(m);
    }
    return out;
  }
};

TEST_F(BotsListTest, ASearchMatchesNamesAndMapDisplayNamesInAnyCase) {
  display_names(
      {{"huntzone1", "Hunting Grounds"}, {"oldmap", "Old ORChard"}, {"orcmap", "Sea Caves"}});
  // Orcbane matches by name, Zed by the display name "Old ORChard" and Lu by the bare key "xorcx".
  // Mia must stay out: her key "orcmap" contains the search, but her map is shown as "Sea Caves".
  show({bot("Orcbane", 1, 1, false, 1, 0, 0, "huntzone1"),
        bot("Zed", 1, 1, false, 1, 0, 0, "oldmap"),
        bot("Mia", 1, 1, false, 1, 0, 0, "orcmap"),
        bot("Lu", 1, 1, false, 1, 0, 0, "xorcx"),
        bot("Kim", 1, 1, false, 1, 0, 0, "huntzone1")});
  // The tap puts the search box into editing, so the typed letters go to it. The search keeps its
  // typed case; only the matching ignores case.
  tap(X + 50, Y + 8);
  type("oRc");
  EXPECT_EQ(bots().bot_search, "oRc");
  // A map with a display name is searched by it, not by its key; a map
  // without one by its key.
  EXPECT_EQ(row_names(), upper({"Lu", "Orcbane", "Zed"}));
  EXPECT_EQ(count_line(), "3 shown \xC2\xB7 0 marked");

  // Editing ends before the test writes bot_search itself, so the box is not being edited while
  // its text is replaced.
  tester().end_edit();
  bots().bot_search = "HUNTING";
  EXPECT_EQ(row_names(), upper({"Kim", "Orcbane"}));
  bots().bot_search = "nobody";
  EXPECT_TRUE(row_names().empty());
  // Reads the frame that row_names has just drawn; no further frame is needed.
  const auto* none = text.last("No bots here.");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->x, X + 6);
  EXPECT_EQ(none->y, kRowsY + 6);
}

TEST_F(BotsListTest, TownAndClassChipsFilterTogether) {
  // The names begin with a to f, so the sorted list has the order written here. The last bot is
  // dead and has to pass the filters like a living one.
  show({bot("a_war_zaz", 1, 2), bot("b_mage_zaz", 2, 2), bot("c_mage_vuz", 2, 1),
        bot("d_mage_none", 2, 3), bot("e_bm_zaz", 4, 2), bot("f_mage_zaz", 2, 2, true)});
  tap_town(2);
  EXPECT_EQ(bots().bot_town_filter, 2);
  // Town 2 leaves a, b, e and f; class 2 on top of it leaves b and f. Either filter alone would
  // let more rows through.
  tap_class(2);
  EXPECT_EQ(bots().bot_class_filter, 2);
  EXPECT_EQ(row_names(), upper({"b_mage_zaz", "f_mage_zaz"}));

  tap_class(4);
  EXPECT_EQ(row_names(), upper({"e_bm_zaz"}));
  // The class filter is still 4 here, and the one bot of town 3 is a mage, so nothing is left
  // until the class chip changes back to 2.
  tap_town(3);
  EXPECT_TRUE(row_names().empty());
  tap_class(2);
  EXPECT_EQ(row_names(), upper({"d_mage_none"}));
  tap_town(1);
  EXPECT_EQ(row_names(), upper({"c_mage_vuz"}));

  tap_town(0);
  tap_class(0);
  // The two filters have different values for "off": -1 for the town and 0 for the class.
  EXPECT_EQ(bots().bot_town_filter, -1);
  EXPECT_EQ(bots().bot_class_filter, 0);
  EXPECT_EQ(row_names().size(), 6u);
}

TEST_F(BotsListTest, MarkingCountsShownAndAllMarkedBots) {
  show({bot("anna", 1, 1), bot("bob", 2, 2), bot("cid", 2, 2), bot("dora", 3, 1)});
  tap_row(0);
  EXPECT_EQ(bots().marked_bots, (std::set<std::string>{"anna"}));
  // Town 2 shows bob and cid and hides anna, who stays marked.
  tap_town(2);
  EXPECT_EQ(count_line(), "2 shown \xC2\xB7 1 marked") << "a hidden mark still counts";

  // "Mark shown" adds the two visible bots to the marks already there instead of replacing them,
  // so anna remains.
  tap_mark_chip(0);
  EXPECT_EQ(bots().marked_bots, (std::set<std::string>{"anna", "bob", "cid"}));
  EXPECT_EQ(count_line(), "2 shown \xC2\xB7 3 marked");

  // A row's tap toggles its own mark.
  tap_row(1);
  EXPECT_EQ(bots().marked_bots, (std::set<std::string>{"anna", "bob"}));
  tap_row(1);
  EXPECT_EQ(bots().marked_bots.count("cid"), 1u);

  tap_mark_chip(1);
  EXPECT_TRUE(bots().marked_bots.empty()) << "hidden marks are cleared too";
  EXPECT_EQ(count_line(), "2 shown \xC2\xB7 0 marked");
}

TEST_F(BotsListTest, EquipTheMarkedSendsTheSettingsEquipmentToEachMarkedBot) {
  // The bots have the default class and town, and the names are already in sorted order, so rows 0
  // to 2 are anna, bob and cid.
  show({bot("anna"), bot("bob"), bot("cid")});
  text.clear();
  frame();
  EXPECT_EQ(text.last("Equip the marked >"), nullptr) << "shown only with marks";
  // What the settings page chose: the Hero set, a DK item and two items.
  bots().bot_equipment = 1 | 4;
  // The second item has a negative id to show that the sign survives the two bytes it is sent in.
  bots().bot_items = {{5100, 7}, {-2, 15}};
  tap_row(2);
  tap_row(0);
  text.clear();
  frame();
  EXPECT_NE(text.last("Equip the marked >"), nullptr);
  // cid was marked before anna, yet the requests are expected in name order. bob is unmarked and
  // must get none.
  const auto sent = of_operation(sent_by(2, [&] { tap_mark_chip(2); }), 4);
  ASSERT_EQ(sent.size(), 2u);
  const char* names[] = {"anna", "cid"};
  for (std::size_t k = 0; k < sent.size(); ++k) {
    SCOPED_TRACE(names[k]);
    const Bytes& m = sent[k];
    ASSERT_EQ(m.size(), 78u);
    EXPECT_EQ(m[11], 1 | 4);
    EXPECT_EQ(m[14], 0x04) << "items are chosen";
    EXPECT_EQ(u16_at(m, 34), 5100);
    EXPECT_EQ(m[36], 7);
    // u16_at gives 65534 for these bytes; the cast turns it back into -2.
    EXPECT_EQ(static_cast<std::int16_t>(u16_at(m, 37)), -2);
    EXPECT_EQ(m[39], 15);
    // An equip request carries the bot's name at byte 50, while the act and despawn requests carry
    // it at byte 26, which is expected to be zero here.
    EXPECT_EQ(text_at(m, 50, 11), names[k]);
    // Byte 40 is where a third item would start, three bytes after the second one at 37, and byte
    // 61 follows the 11 byte name. Zeros there show that neither the item list nor the name runs
    // over.
    for (const std::size_t at : {7u, 13u, 15u, 16u, 26u, 40u, 61u}) EXPECT_EQ(m[at], 0) << at;
  }
  EXPECT_EQ(bots().equip_target, "sel");
  EXPECT_EQ(bots().equip_step, 0) << "the step is done";
  // Sending leaves the marks in place, which also keeps the chip on screen for the second tap
  // below.
  EXPECT_EQ(bots().marked_bots, (std::set<std::string>{"anna", "cid"}));

  // Nothing chosen: nothing goes and the line says where to choose.
  bots().bot_equipment = 0;
  bots().bot_items.clear();
  // Emptied so that the count of one line below covers this tap alone.
  EventMessageLog::instance().clear();
  EXPECT_TRUE(of_operation(sent_by(0, [&] { tap_mark_chip(2); }), 4).empty());
  const auto lines = event_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Choose the equipment or items on the settings page first (< Back).");
  EXPECT_EQ(lines[0].colour, 40);
}

TEST_F(BotsListTest, RowsShowTheBotsDetailsPlaceAndActivity) {
  display_names({{"huntzone1", "Hunting Grounds"}});
  // One bot with the texts and colours its row must show.
  struct Case {
    Bot bot;
    std::uint32_t name_colour;
    const char* details;
    const char* place;
    const char* activity;
    std::uint32_t activity_colour;
  };
  const std::uint32_t muted = tester_menu::kMutedText;
  const std::uint32_t red = tester_menu::rgba(255, 138, 120, 255);
  // The name's colour follows the town, but a dead bot's name is muted whatever its town, and
  // "dead" replaces its "hunt" activity. Classes 4 and 9 both read "Battle Mage", while class 0
  // leaves the class out. An unknown personality such as "loner" is shown as sent, and an empty
  // one adds no separator. A map without a display name shows its key. Only the fighting bot's
  // activity is red.
  const Case cases[] = {
      {bot("a1", 2, 1, false, 12, 10, 20, "huntzone1", "pvp", "explorador"),
       tester_menu::rgba(230, 96, 79, 255), "Lv 12 \xC2\xB7 Mage \xC2\xB7 Explorer",
       "Hunting Grounds (10,20)", "fighting", red},
      {bot("a2", 4, 2, false, 80, 3, 4, "cave2", "patrol"),
       tester_menu::rgba(120, 178, 255, 255), "Lv 80 \xC2\xB7 Battle Mage", "cave2 (3,4)", "patrol",
       muted},
      {bot("a3", 9, 3, false, 1, 0, 0, "cave2", "", "loner"),
       tester_menu::rgba(200, 200, 200, 255), "Lv 1 \xC2\xB7 Battle Mage \xC2\xB7 loner",
       "cave2 (0,0)", "idle", muted},
      {bot("a4", 1, 1, true, 5, 7, 8, "cave2", "hunt"), muted, "Lv 5 \xC2\xB7 Warrior",
       "cave2 (7,8)", "dead", muted},
      {bot("a5", 0, 2, false, 2, 1, 1, "cave2", "afk", "social"),
       tester_menu::rgba(120, 178, 255, 255), "Lv 2 \xC2\xB7 Social", "cave2 (1,1)", "AFK", muted},
  };
  std::vector<Bot> list;
  // The names a1 to a5 sort in the order of the cases, which lets the row number below index the
  // cases.
  for (const Case& c : cases) list.push_back(c.bot);
  show(list);
  text.clear();
  frame();
  for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
    const Case& c = cases[row];
    const auto* name = cell(row, 20);
    const auto* details = cell(row, 132);
    const auto* place = cell(row, 304);
    const auto* activity = cell(row, 456);
    // Stops here if a column is missing, since the checks below read through these pointers.
    ASSERT_TRUE(name && details && place && activity) << c.bot.name;
    EXPECT_EQ(name->text, to_upper_title(c.bot.name.c_str()));
    EXPECT_EQ(tester_menu::pack(name->colour), c.name_colour) << c.bot.name;
    EXPECT_EQ(details->text, c.details) << c.bot.name;
    EXPECT_EQ(place->text, c.place) << c.bot.name;
    EXPECT_EQ(activity->text, c.activity) << c.bot.name;
    EXPECT_EQ(tester_menu::pack(activity->colour), c.activity_colour) << c.bot.name;
  }
}

TEST_F(BotsListTest, TheMoveButtonTeleportsToTheBotsTile) {
  show({bot("anna", 1, 1, false, 1, 123, 45, "dungeon3"),
        bot("bob", 1, 1, false, 1, 7, 8, "city_a")});
  // Button 0 of row 1 belongs to bob, so both the position and the map must be his and not those
  // of the first bot.
  const auto sent = commands(sent_by(1, [&] { tap_button(1, 0); }), 2678);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 69u);
  EXPECT_EQ(i32_at(sent[0], 11), 11);
  EXPECT_EQ(i32_at(sent[0], 15), 7);
  EXPECT_EQ(i32_at(sent[0], 19), 8);
  // The map goes out as its key; the field is 42 bytes wide and text_at stops at the first NUL.
  EXPECT_EQ(text_at(sent[0], 23, 42), "city_a");
  EXPECT_TRUE(bots().marked_bots.empty()) << "the button is not the row's toggle";
}

TEST_F(BotsListTest, TheActButtonSendsOperationSixForTheBot) {
  show({bot("anna"), bot("bob")});
  const auto sent = of_operation(sent_by(1, [&] { tap_button(0, 1); }), 6);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 78u);
  // Byte 15 is 1 in this request and 0 in the despawn request, which has the name in the same
  // place.
  EXPECT_EQ(sent[0][15], 1);
  EXPECT_EQ(text_at(sent[0], 26, 24), "anna");
}

TEST_F(BotsListTest, DespawningTakesASecondClickOnTheSameX) {
  show({bot("anna"), bot("bob")});
  EventMessageLog::instance().clear();
  // The first click only arms: nothing is sent, and the armed key joins "bkick:" with the bot's
  // name, so it belongs to that bot and not to a row number.
  EXPECT_TRUE(bots_requests(sent_by(0, [&] { tap_button(1, 2); })).empty());
  EXPECT_EQ(tester().armed_key, "bkick:bob");
  const auto lines = event_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Click the x again to despawn the bot.");
  EXPECT_EQ(lines[0].colour, 16);
  text.clear();
  frame();
  // The "x" text sits 3 pixels below the row's top at the third button's left edge; red shows that
  // it is armed.
  const auto* armed = cell(1, kRowW - 20, 3);
  ASSERT_NE(armed, nullptr);
  EXPECT_EQ(armed->text, "x");
  EXPECT_EQ(tester_menu::pack(armed->colour), tester_menu::rgba(255, 138, 120, 255));

  // The other bot's x arms its own key instead.
  EXPECT_TRUE(bots_requests(sent_by(0, [&] { tap_button(0, 2); })).empty());
  EXPECT_EQ(tester().armed_key, "bkick:anna");

  // Any click between disarms.
  tap_row(1);
  EXPECT_TRUE(bots_requests(sent_by(0, [&] { tap_button(0, 2); })).empty());

  const auto sent = of_operation(sent_by(1, [&] { tap_button(0, 2); }), 5);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][15], 0);
  EXPECT_EQ(text_at(sent[0], 26, 24), "anna");
}

TEST_F(BotsListTest, BackReturnsToTheSettingsPage) {
  show({bot("anna")});
  // Starts editing the search box first, to show below that leaving the page ends the edit.
  tap(X + 50, Y + 8);
  ASSERT_TRUE(tester().is_editing());
  text.clear();
  frame();
  // The label is drawn in title capitals, so it has to be looked up through the same conversion.
  const auto* back = text.last(to_upper_title("< Back"));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(bots_requests(sent_by(0, [&] { tap(kContentX + 40, kContentY + 10); })).empty());
  EXPECT_EQ(bots().bots_view, 0);
  EXPECT_FALSE(tester().is_editing());
  // The settings page has its own window width, which must be in place as soon as the view
  // changes.
  EXPECT_EQ(tester().w, tester_menu::kBotsSettingsWidth);
}

TEST_F(BotsListTest, RowsScrolledOutOfTheListAreNotDrawn) {
  std::vector<Bot> list;
  // The numbers run from 10 to 39, all with two digits, so name order equals the order of creation
  // and bot39 is the last row.
  for (int i = 0; i < 30; ++i) list.push_back(bot("bot" + std::to_string(10 + i)));
  show(list);
  // 305 pixels of list: rows 0..15, the last one cut.
  EXPECT_EQ(row_names().size(), 16u);
  // Far past the end on purpose: the frame drawn by row_names has to pull it back to 600 - 305 =
  // 295.
  bots().bot_list_scroll = 100000;
  const auto names = row_names();
  EXPECT_EQ(bots().bot_list_scroll, 30 * 20 - 305) << "held to the content";
  ASSERT_FALSE(names.empty());
  // Scrolled by 295, row 14 starts 15 pixels above the list's top and row_names skips it. The last
  // name is therefore the steady thing to compare.
  EXPECT_EQ(names.back(), to_upper_title("bot39"));
}

}  // namespace
}  // namespace qm::test
