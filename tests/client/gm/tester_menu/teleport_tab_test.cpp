// The Teleport tab as a game master uses it: the map groups, the search, the
// two columns and their scrolling, the star, the recent row, and the
// teleport each click sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/client/gm/tester_menu/teleport_tab_fixture.h"

namespace qm::test {
namespace {

using Keys = std::vector<std::string>;

// Follows the Teleport tab from the rules that group a map key to the bytes of the command a click
// sends. The tab tests bring in a list with map_list(), give some keys display names, and then
// read the drawn keys or tap places the fixture works out from the layout. Cells are numbered in
// the sorted order of the names, left to right and then down, so a cell number depends on the
// names in use. Teleports are picked out of the sends as command 2678 and list requests as 2681.
TEST(MapGroups, EachKeyFallsInTheGroupOfItsFirstMatchingRule) {
  struct Case {
    const char* key;
    int group;
  };
  // Keys that fit two rules show which comes first: "brk1" is in group 7, but "brkarena" goes to 5
  // because the arena rule is tried earlier. Group 3 takes what no rule matches, the empty key
  // included.
  const Case cases[] = {
      {"vuzariv", 2},       {"zazuvi", 2},        {"druncncity", 2},   {"default", 2},
      // A city only when it is the whole key.
      {"vuzariv2", 3},      {"xdefault", 3},
      {"fightzone", 5},     {"fightzone9", 5},    {"fightzon", 3},     {"xfightzone1", 3},
      {"arena2", 5},        {"brkarena", 5},      {"arena_brk", 5},
      {"dungeon_shop", 4},  {"dglv2", 4},         {"huntd1", 4},       {"toh3", 4},
      {"maze", 4},          {"inferniA", 4},      {"zuviruvo", 4},     {"deathzone", 4},
      {"viderid", 4},
      {"derozuraz", 6},     {"btfield", 6},       {"godh", 6},         {"hrampart", 6},
      {"zirazshop", 6},     {"icebound", 6},
      {"brk1", 7},          {"wrhus_1", 7},       {"shop_2", 7},       {"bsmith_1", 7},
      {"cath_1", 7},        {"cityhall_1", 7},    {"cmdhall_2", 7},    {"gldhall_1", 7},
      {"wzdtwr_1", 7},      {"resurr1", 7},       {"jail", 7},
      {"middleland", 3},    {"huntzone1", 3},     {"", 3},
      // The tests are case-sensitive.
      {"ARENA", 3},         {"Vuzariv", 3},       {"FIGHTZONE1", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(tester_menu::map_group_of(c.key), c.group) << c.key;
}

using TeleportTabTest = TeleportTabFixture;

TEST_F(TeleportTabTest, TheListIsAskedForOnceAndWaitsWithItsLoadingText) {
  // The fixture's tab change sent the one request; later frames wait.
  EXPECT_TRUE(tester().map_list_requested);
  EXPECT_TRUE(commands(sent_by(0, [&] {
                frame();
                frame();
              }), 2681).empty());
  text.clear();
  frame();
  const RecordedText* loading = text.last("Loading maps...");
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->x, X);
  EXPECT_EQ(loading->y, Y + 69);
  // Before the list arrives nothing is known about the groups, so the text for an empty one must
  // not appear.
  EXPECT_EQ(text.last("No maps here."), nullptr);
}

TEST_F(TeleportTabTest, TheFirstDrawAsksForTheListWhenNoTabChangeDid) {
  // Undoes what the fixture's tab change set, so the first of the two frames has to ask and the
  // second must not ask again.
  tester().map_list_requested = false;
  const auto sent = commands(sent_by(1, [&] {
    frame();
    frame();
  }), 2681);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 27u);
}

TEST_F(TeleportTabTest, SearchMatchesDisplayNamesInAnyCaseAndKeysAsSpelled) {
  map_list({"vuzariv", "zazuvi", "cmdhall_1", "aresdung", "ARESX", "huntzone1"});
  display_names({{"vuzariv", "Aresden"},
                 {"zazuvi", "Elvine"},
                 {"cmdhall_1", "Hall of ARES"},
                 {"ARESX", "Far North"}});
  for (const char* typed : {"ares", "ARES", "aReS"}) {
    // Set directly in the state, so this checks the filter alone, without the text field.
    teleport().map_search = typed;
    // By display name: "Aresden", "Hall of ARES", then the bare key.
    EXPECT_EQ(shown_keys(), (Keys{"vuzariv", "cmdhall_1", "aresdung"})) << typed;
  }
  // This key is shown as "Far North", and even its exact spelling in capitals does not find it:
  // the typed text loses its case while the key keeps its own.
  teleport().map_search = "ARESX";
  EXPECT_TRUE(shown_keys().empty());
  teleport().map_search = "";
  // Byte order of the names: capitals first.
  EXPECT_EQ(shown_keys(), (Keys{"vuzariv", "zazuvi", "ARESX", "cmdhall_1", "aresdung", "huntzone1"}));
}

// The bytes have to compare as unsigned: as a signed char 0xC3 is -61 and would come first instead
// of last.
TEST_F(TeleportTabTest, NamesSortByTheirBytesAndEqualNamesKeepTheListOrder) {
  map_list({"m1", "m2", "m3", "m4", "m5"});
  display_names({{"m1", "\xC3\xA9toile"}, {"m2", "alpha"}, {"m3", "Zeta"}, {"m4", "alpha"}});
  // A lead byte of 0xC3 sorts after every ASCII letter; the bare key "m5" after "alpha".
  EXPECT_EQ(shown_keys(), (Keys{"m3", "m2", "m4", "m5", "m1"}));
}

TEST_F(TeleportTabTest, TypingInTheSearchFieldFiltersTheList) {
  map_list({"vuzariv", "zazuvi", "middleland"});
  // The tap gives the search field the focus; without it the typed letters would have nowhere to
  // go.
  tap(X + 90, Y + 8);
  ASSERT_TRUE(tester().is_editing());
  type("ZAZ");
  EXPECT_EQ(shown_keys(), (Keys{"zazuvi"}));
}

TEST_F(TeleportTabTest, GroupChipsShowTheirMapsAndAFavouriteMustBeListed) {
  map_list({"middleland", "vuzariv", "vuzariv2", "zazuvi", "druncncity", "default", "defaults",
            "fightzone3", "dglv2", "btfield", "shop_1"});
  // Replaces the default favourites. "ghostmap" is not in the list, so no group may show it.
  teleport().favorite_maps = {"middleland", "zazuvi", "ghostmap"};
  struct Case {
    int group;
    Keys keys;
  };
  const Case cases[] = {
      {1, {"middleland", "zazuvi"}},
      {2, {"default", "druncncity", "vuzariv", "zazuvi"}},
      {3, {"defaults", "middleland", "vuzariv2"}},
      {4, {"dglv2"}},
      {5, {"fightzone3"}},
      {6, {"btfield"}},
      {7, {"shop_1"}},
  };
  for (const Case& c : cases) {
    // Starts from a scrolled list to prove that choosing a group goes back to the top.
    teleport().map_scroll = 5;
    const auto [cx, cy] = group_chip_at(c.group);
    tap(cx, cy);
    EXPECT_EQ(teleport().map_group, c.group);
    EXPECT_EQ(teleport().map_scroll, 0);
    EXPECT_EQ(shown_keys(), c.keys) << c.group;
  }
  const auto [cx, cy] = group_chip_at(0);
  tap(cx, cy);
  const Keys all = shown_keys();
  // All 11 maps take six rows, 126 of the list's 307 pixels, so none is cut off and the count is
  // complete.
  EXPECT_EQ(all.size(), 11u);
  EXPECT_EQ(std::count(all.begin(), all.end(), "ghostmap"), 0);
}

TEST_F(TeleportTabTest, AnEmptyGroupSaysSo) {
  map_list({"middleland"});
  // The only map falls in group 3, which leaves group 6 empty although the list has arrived.
  teleport().map_group = 6;
  text.clear();
  frame();
  const RecordedText* none = text.last("No maps here.");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->x, X + 6);
  EXPECT_EQ(none->y, kListTop + 6);
}

TEST_F(TeleportTabTest, FortyOneMapsFillTheLeftColumnWithTheEvenOnes) {
  Keys keys;
  // The numbers are padded to two digits because names sort as text: "m10" would otherwise come
  // before "m2".
  for (int i = 0; i < 41; ++i) keys.push_back("m" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  map_list(keys);
  const auto top = cells();
  ASSERT_GE(top.size(), 4u);
  for (std::size_t j = 0; j < top.size(); ++j) {
    EXPECT_EQ(top[j].key, keys[j]);
    // Even places go left and odd ones right: m00 and m01 share the first row, and m02 starts the
    // second.
    EXPECT_EQ(top[j].column, static_cast<int>(j % 2)) << top[j].key;
    EXPECT_EQ(top[j].row_y, kListTop + kRow * static_cast<int>(j / 2)) << top[j].key;
  }
  // Rows below the list are neither drawn nor clickable.
  EXPECT_LT(top.size(), 41u);

  // Wheel notches of three rows, down to the 21st row and no further.
  for (int n = 0; n < 4; ++n) {
    input()->begin_frame();
    // The wheel acts on what lies under the mouse, so the position is fed within the same frame,
    // before the draw that uses both.
    input()->feed_mouse_position(X + 100, kListTop + 40);
    input()->feed_wheel(-120);
    dialogs().draw_all();
  }
  // 21 rows of 21 pixels are 441, less the 307 visible, which leaves 134. A notch moves 63, so the
  // third one already meets the limit and the fourth changes nothing.
  EXPECT_EQ(teleport().map_scroll, 21 * kRow - kListHeight);
  const auto bottom = cells();
  ASSERT_FALSE(bottom.empty());
  // 41 maps leave the last row with a left cell only, so m40 is drawn last and m39 sits at the
  // right of the row above.
  EXPECT_EQ(bottom.back().key, "m40");
  EXPECT_EQ(bottom.back().column, 0);
  EXPECT_EQ(bottom[bottom.size() - 2].key, "m39");
  EXPECT_EQ(bottom[bottom.size() - 2].column, 1);

  // The last row's right cell is empty space.
  const int last_y = kListTop + 20 * kRow - teleport().map_scroll + 10;
  EXPECT_TRUE(tester_commands(sent_by(0, [&] { tap(X + kColumn + 4 + 100, last_y); })).empty());
  const auto sent = tester_commands(sent_by(1, [&] { tap(X + 100, last_y); }));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(text_at(sent[0], 23, 42), "m40");

  // A new list starts at the top again.
  map_list(keys);
  EXPECT_EQ(teleport().map_scroll, 0);
}

TEST_F(TeleportTabTest, ARowClickSendsTheTileWhenBothCoordinatesAreAboveZero) {
  map_list({"vuzariv"});
  display_names({{"vuzariv", "Vuzariv"}});
  struct Case {
    const char* x;
    const char* y;
    int operation;
    int first;
    int second;
    const char* line;
  };
  // Operation 11 carries a tile and 9 goes to the map alone. One empty or zero coordinate drops
  // both, so "120" with "" sends 0 and 0; leading zeros do no harm.
  const Case cases[] = {
      {"120", "85", 11, 120, 85, "Teleported to Vuzariv (120,85)"},
      {"007", "5", 11, 7, 5, "Teleported to Vuzariv (7,5)"},
      {"120", "", 9, 0, 0, "Teleported to Vuzariv"},
      {"", "85", 9, 0, 0, "Teleported to Vuzariv"},
      {"0", "85", 9, 0, 0, "Teleported to Vuzariv"},
      {"120", "0", 9, 0, 0, "Teleported to Vuzariv"},
      {"", "", 9, 0, 0, "Teleported to Vuzariv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + "," + c.y);
    // Cleared for each case, since the check below wants one line and earlier cases have logged
    // theirs.
    EventMessageLog::instance().clear();
    teleport().teleport_x_text = c.x;
    teleport().teleport_y_text = c.y;
    const auto [cx, cy] = cell_at(0);
    const auto sent = tester_commands(sent_by(1, [&] { tap(cx, cy); }));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 69u);
    EXPECT_EQ(i32_at(sent[0], 11), c.operation);
    EXPECT_EQ(i32_at(sent[0], 15), c.first);
    EXPECT_EQ(i32_at(sent[0], 19), c.second);
    // The command carries the key and the event line the display name.
    EXPECT_EQ(text_at(sent[0], 23, 42), "vuzariv");
    const auto lines = event_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, c.line);
    EXPECT_EQ(lines[0].colour, 5);
    // The typed tile stays for the next teleport.
    EXPECT_EQ(teleport().teleport_x_text, c.x);
  }
}

TEST_F(TeleportTabTest, TheCoordinateFieldsTakeDigitsTypedIntoThem) {
  map_list({"zazuvi"});
  // The one expected send covers the whole sequence, so tapping the fields and typing in them must
  // send nothing.
  const auto sent = tester_commands(sent_by(1, [&] {
    tap(X + 224, Y + 8);
    ASSERT_TRUE(tester().is_editing());
    type("4a2");
    tap(X + 286, Y + 8);
    type("99999");
    const auto [cx, cy] = cell_at(0);
    tap(cx, cy);
  }));
  // The letter is dropped and the digits around it stay. The other field stops at four digits, so
  // 99999 becomes 9999.
  EXPECT_EQ(teleport().teleport_x_text, "42");
  EXPECT_EQ(teleport().teleport_y_text, "9999");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(i32_at(sent[0], 11), 11);
  EXPECT_EQ(i32_at(sent[0], 15), 42);
  EXPECT_EQ(i32_at(sent[0], 19), 9999);
}

TEST_F(TeleportTabTest, AStarClickTogglesTheFavouriteAndSavesWithoutTeleporting) {
  map_list({"huntzone1", "middleland"});
  // Makes sure that the first tap adds the map; were it a favourite already, the tap would remove
  // it.
  ASSERT_EQ(teleport().favorite_maps.count("huntzone1"), 0u);
  const auto [sx, sy] = star_at(0);
  EXPECT_TRUE(tester_commands(sent_by(0, [&] { tap(sx, sy); })).empty());
  EXPECT_EQ(teleport().favorite_maps.count("huntzone1"), 1u);
  // The defaults are saved along with the new one, in key order, even though vuzariv and zazuvi
  // are not in this list.
  EXPECT_EQ(file_text(file()), "fav=huntzone1\nfav=middleland\nfav=vuzariv\nfav=zazuvi\n");
  EXPECT_TRUE(teleport().recent_maps.empty());
  EXPECT_TRUE(event_lines().empty());

  tap(sx, sy);
  EXPECT_EQ(teleport().favorite_maps.count("huntzone1"), 0u);
  EXPECT_EQ(file_text(file()), "fav=middleland\nfav=vuzariv\nfav=zazuvi\n");
}

TEST_F(TeleportTabTest, RecentMapsMoveToTheFrontAndKeepTheNewestSix) {
  const Keys keys = {"a1", "a2", "a3", "a4", "a5", "a6", "a7"};
  map_list(keys);
  // Teleports in list order, so the last one tapped stands first.
  for (int j = 0; j < 6; ++j) {
    const auto [cx, cy] = cell_at(j);
    tap(cx, cy);
  }
  EXPECT_EQ(teleport().recent_maps, (Keys{"a6", "a5", "a4", "a3", "a2", "a1"}));
  // Again to one already there: to the front, once.
  const auto [c3x, c3y] = cell_at(2);
  tap(c3x, c3y);
  EXPECT_EQ(teleport().recent_maps, (Keys{"a3", "a6", "a5", "a4", "a2", "a1"}));
  // A seventh drops the oldest.
  const auto [c7x, c7y] = cell_at(6);
  tap(c7x, c7y);
  // a3 had moved to the front, so the oldest is now a1 and that one goes.
  EXPECT_EQ(teleport().recent_maps, (Keys{"a7", "a3", "a6", "a5", "a4", "a2"}));
  // The favourites come first, then the recent maps from newest to oldest, one key to a line.
  EXPECT_EQ(file_text(file()),
            "fav=middleland\nfav=vuzariv\nfav=zazuvi\n"
            "recent=a7\nrecent=a3\nrecent=a6\nrecent=a5\nrecent=a4\nrecent=a2\n");
}

TEST_F(TeleportTabTest, ARecentChipTeleportsAndTheFirstThatDoesNotFitEndsTheRow) {
  map_list({"far1", "far2", "far3", "near"});
  const std::string wide(40, 'W');
  display_names({{"far1", wide + "1"}, {"far2", wide + "2"}, {"far3", wide + "3"}, {"near", "N"}});
  // Chips of 258 pixels after the 44 of the label: two fit in 616.
  teleport().recent_maps = {"far1", "far2", "far3", "near"};
  text.clear();
  frame();
  std::vector<std::string> chips;
  for (const RecordedText& t : text.texts()) {
    if (t.y == Y + 43 && t.size == 9) chips.push_back(t.text);
  }
  EXPECT_EQ(chips, (Keys{wide + "1", wide + "2"}));
  const RecordedText* label = text.last("RECENT");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->x, X);

  // Where "near" would stand after the second chip nothing answers.
  const int after_second = X + 44 + 2 * (41 * kCharWidth + 12 + 3);
  EXPECT_TRUE(tester_commands(sent_by(0, [&] { tap(after_second + 5, Y + 50); })).empty());
  // Lands 20 pixels inside the second chip.
  const auto sent = tester_commands(sent_by(1, [&] { tap(X + 44 + 258 + 3 + 20, Y + 50); }));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(i32_at(sent[0], 11), 9);
  EXPECT_EQ(text_at(sent[0], 23, 42), "far2");
  // The clicked map moves to the front, and the ones that had no chip stay in the list.
  EXPECT_EQ(teleport().recent_maps, (Keys{"far2", "far1", "far3", "near"}));
}

TEST_F(TeleportTabTest, AKeyWithAControlByteIsSentButNeverKept) {
  const std::string odd = std::string("bad") + '\x01' + "key";
  const std::string del = std::string("del") + '\x7F';
  map_list({odd, del});
  // Read back from the screen, so that the loop knows which key each cell holds.
  const Keys shown = shown_keys();
  ASSERT_EQ(shown.size(), 2u);
  for (int j = 0; j < 2; ++j) {
    SCOPED_TRACE(j);
    const std::string key = shown[static_cast<std::size_t>(j)];
    const auto [sx, sy] = star_at(j);
    tap(sx, sy);
    // The star answers the tap without adding the key.
    EXPECT_EQ(teleport().favorite_maps.count(key), 0u);
    const auto [cx, cy] = cell_at(j);
    const auto sent = tester_commands(sent_by(1, [&] { tap(cx, cy); }));
    ASSERT_EQ(sent.size(), 1u);
    // The command still carries the key byte for byte, control byte included.
    EXPECT_EQ(text_at(sent[0], 23, 42), key);
    EXPECT_TRUE(teleport().recent_maps.empty());
  }
  // Nothing was written: the file never came to be.
  EXPECT_FALSE(std::filesystem::exists(file()));
}

}  // namespace
}  // namespace qm::test
