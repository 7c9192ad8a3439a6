// The Drops sub-tab as a game master uses it: the table from reply 36 grouped
// by tier with each entry's share, the item search that adds, cells typed in
// place, removal behind a second click, and what a reply does to all that.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/gm/tester_menu/tester_kit.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/item.h"
#include "tests/client/gm/tester_menu/npc_tab_fixture.h"

namespace qm::test {
namespace {

using tester_menu::DropEntry;

constexpr std::int32_t kType = 7;
constexpr std::int32_t kTable = 44;

// Builds reply 36 from plain values. Left at its defaults it is an accepted, silent reply for the
// selected type and its own table. The count written equals the size of entries, so a test of a
// cut reply has to shorten the length it passes on.
struct DropReply {
  std::int32_t type = kType;
  std::int32_t table = kTable;
  std::vector<DropEntry> entries;
  std::uint8_t status = 0;
  std::uint8_t show = 0;
  std::string message;
  std::string name = "Orc loot";
  std::uint16_t shared = 1;

  MessageBuilder build() const {
    MessageBuilder m(0x1E000002, 36);
    m.u8(6, status).u8(7, show).u16(8, static_cast<std::uint16_t>(entries.size()));
    m.i32(10, table).i16(14, static_cast<std::int16_t>(type)).u16(16, shared);
    m.text(18, name, 48).text(66, message, 96);
    for (std::size_t k = 0; k < entries.size(); ++k) {
      const std::size_t at = 162 + 16 * k;
      const DropEntry& e = entries[k];
      m.i16(at, static_cast<std::int16_t>(e.item_id)).u8(at + 2, static_cast<std::uint8_t>(e.tier));
      m.u8(at + 3, 0xAB).i32(at + 4, e.weight).i32(at + 8, e.min_count).i32(at + 12, e.max_count);
    }
    m.length(162 + 16 * entries.size());
    return m;
  }
};

// Shows one type, an Orc with table 44, on the Drops sub-tab and drives it through taps, typing
// and replies. Results are read from the requests sent and from the text recorded in a frame,
// found by label or by position.
class NpcDropsTest : public NpcTabFixture {
 protected:
  static constexpr int X = kPanelX;
  static constexpr int Y = kSubtabContentY;
  static constexpr int W = kPanelW;
  static constexpr int kRight = X + W;

  // The slots are made before put() fills them, since indexing does not grow the table. Ids left
  // out stay empty, which is how a test gets an item without a name.
  NpcDropsTest() {
    game.item_table.clear();
    game.item_table.resize(7000);
    put(101, "Short Sword");
    put(102, "Long Sword");
    put(103, "Broad Sword");
    put(104, "Great Sword");
    put(105, "Rapier");
    put(201, "Gold Ring");
    put(202, "Iron Ring");
    put(301, "Red Potion");
    put(302, "Blue Potion");
    tester_menu::NpcTypeEntry orc;
    orc.type_id = kType;
    orc.tier = 1;
    orc.hp = 300;
    orc.drop_table = kTable;
    orc.name = "Orc";
    orc.name_lower = "orc";
    show_type(orc, tester_menu::kNpcSubtabDrops);
  }
  ~NpcDropsTest() override { game.item_table.clear(); }

  void put(int id, const std::string& name) {
    auto d = std::make_unique<CItem>();
    d->id = static_cast<std::int16_t>(id);
    d->name = name;
    d->effect_type = 1;
    d->display_id = 1;
    game.item_table[static_cast<std::size_t>(id)] = std::move(d);
  }

  // The base class's reply() is hidden by this one, so it is named in full.
  void reply(const DropReply& r) { NpcTabFixture::reply(r.build()); }
  tester_menu::NpcTypeEntry* find_type(std::int32_t id) { return tester().find_npc_type(id); }
  void load(const std::vector<DropEntry>& entries) {
    DropReply r;
    r.entries = entries;
    reply(r);
    frame();
  }
  // Drops requests only: the catalogue asks for stat limits on its own.
  std::vector<Bytes> drop_sends(std::size_t expected, const std::function<void()>& act) {
    return gm_requests(sent_by(expected, act), 35);
  }

  // Clears the record first, so a label left from an earlier frame can't be found. Use the pointer
  // before the next call, which empties the record it came from.
  const RecordedText* drawn(const std::string& label) {
    text.clear();
    frame();
    return text.last(label);
  }
  bool shown(const std::string& label) { return drawn(label) != nullptr; }
  // A missing item fails the test here and gives a y far above the rows, so a tap that follows
  // doesn't land on some other item.
  int row_y(const std::string& item) {
    const RecordedText* t = drawn(item);
    EXPECT_NE(t, nullptr) << item;
    return t != nullptr ? t->y : -1000;
  }
  // The share drawn on an item's row.
  std::string share_of(const std::string& item) {
    const int ry = row_y(item);
    // row_y() has just drawn a frame and left its texts recorded, so the share is the text in the
    // share column at the same height.
    for (const RecordedText& t : text.texts()) {
      if (t.x == kRight - 214 && t.y == ry) return t.text;
    }
    return "(none)";
  }
  // Column 1 weight, 2 minimum, 3 maximum.
  void tap_cell(const std::string& item, int column) {
    // Index 0 is a filler, as columns count from 1. The others are a cell's left edge plus an
    // offset into it: the weight cell starts 160 pixels from the right edge and is tapped 29
    // pixels in.
    static const int xs[] = {0, kRight - 160 + 29, kRight - 96 + 17, kRight - 58 + 17};
    tap(xs[column], row_y(item) + 10);
  }
  void tap_remove(const std::string& item) { tap(X + W - 17, row_y(item) + 10); }
  // The tap opens the cell with its present value in it, so that text is cleared before typing;
  // otherwise the digits would join the old number. Nothing is confirmed here: the test decides
  // how the edit ends.
  void type_cell(const std::string& item, int column, const std::string& typed) {
    tap_cell(item, column);
    ASSERT_TRUE(tester().is_editing());
    text_input_manager::instance().clear_text();
    type(typed);
    frame();
  }
  // Result chips are told apart from other text by their line and their height of 15. Copies are
  // returned, so they outlive the next frame.
  std::vector<RecordedText> chips() {
    text.clear();
    frame();
    std::vector<RecordedText> out;
    for (const RecordedText& t : text.texts()) {
      if (t.y == Y + 37 && t.h == 15) out.push_back(t);
    }
    return out;
  }

  // Bytes 0 to 5 are left out because drop_sends() has already picked the request by its number.
  // The function returns void, which ASSERT_EQ needs.
  static void expect_request(const Bytes& m, std::int32_t table, int operation,
                             const DropEntry& e) {
    ASSERT_EQ(m.size(), 30u);
    EXPECT_EQ(i32_at(m, 6), table);
    EXPECT_EQ(u16_at(m, 10), kType);
    EXPECT_EQ(m[12], operation);
    EXPECT_EQ(m[13], e.tier);
    EXPECT_EQ(i32_at(m, 14), e.item_id);
    EXPECT_EQ(i32_at(m, 18), e.weight);
    EXPECT_EQ(i32_at(m, 22), e.min_count);
    EXPECT_EQ(i32_at(m, 26), e.max_count);
  }
};

TEST_F(NpcDropsTest, WaitsForTheTableThenListsTiersInAscendingOrder) {
  EXPECT_TRUE(shown("Waiting for the server..."));
  // Tier 2 comes first in the reply, so the order on screen has to come from sorting. Tier 1 sums
  // to 1 + 299 = 300, giving 0.33% and 99.7%; tier 2 sums to 150 + 150 = 300, giving 50.0% twice.
  load({{101, 2, 150, 1, 1}, {102, 2, 150, 1, 1}, {201, 2, 0, 1, 1}, {202, 2, -5, 1, 1},
        {301, 1, 1, 1, 1}, {302, 1, 299, 1, 1}});
  EXPECT_FALSE(shown("Waiting for the server..."));
  const RecordedText* tier1 = drawn("TIER 1");
  // Read from the same frame with last(), since drawn() would clear the record that tier1 points
  // into.
  const RecordedText* tier2 = text.last("TIER 2");
  ASSERT_NE(tier1, nullptr);
  ASSERT_NE(tier2, nullptr);
  EXPECT_EQ(tier1->y, Y + 37 + 4);
  EXPECT_LT(tier1->y, tier2->y);
  EXPECT_LT(row_y("Blue Potion"), row_y("Short Sword"));
  EXPECT_LT(row_y("Red Potion"), row_y("Blue Potion"));

  struct Share {
    const char* item;
    const char* shown;
  };
  // Weights of 0 and below are outside the sum and show no share.
  for (const Share& s : {Share{"Red Potion", "0.33%"}, Share{"Blue Potion", "99.7%"},
                         Share{"Short Sword", "50.0%"}, Share{"Long Sword", "50.0%"},
                         Share{"Gold Ring", "0.00%"}, Share{"Iron Ring", "0.00%"}}) {
    EXPECT_EQ(share_of(s.item), s.shown) << s.item;
  }
  // ...but they count as items.
  EXPECT_TRUE(shown("2 items \xC2\xB7 weight 300"));
  EXPECT_TRUE(shown("4 items \xC2\xB7 weight 300"));
  EXPECT_TRUE(shown("Weight"));
  EXPECT_TRUE(shown("Min - Max"));
  EXPECT_FALSE(shown("No drops yet."));
}

TEST_F(NpcDropsTest, TitleUnknownItemsAndAnEmptyTable) {
  DropReply r;
  // Slot 4242 of the item table is empty, so the row's label is made from the id.
  r.entries = {{4242, 1, 10, 1, 1}, {102, 1, 1234567, 3, 8}};
  r.shared = 3;
  reply(r);
  EXPECT_TRUE(shown("Orc loot (44)"));
  EXPECT_EQ(tester_menu::pack(drawn("Orc loot (44)")->colour), tester_menu::kHighlight);
  EXPECT_TRUE(shown("Shared by 3 NPC types: a change here changes all of them"));
  EXPECT_TRUE(shown("Item 4242"));
  EXPECT_TRUE(shown("1,234,567"));
  EXPECT_TRUE(shown("8"));

  // Without a name the title falls back to "Table", and a table used by one type gets no warning.
  r.name.clear();
  r.shared = 1;
  r.entries.clear();
  reply(r);
  EXPECT_TRUE(shown("Table (44)"));
  EXPECT_FALSE(shown("Shared by 1 NPC types: a change here changes all of them"));
  EXPECT_TRUE(shown("No drops yet."));
  EXPECT_FALSE(shown("Weight"));

  // Table 0 means none. The type in the list takes that over as well, so its old 44 is gone.
  r.table = 0;
  reply(r);
  EXPECT_TRUE(shown("This NPC has no drop table: add an item to create one."));
  EXPECT_FALSE(shown("Table (0)"));
  EXPECT_EQ(find_type(kType)->drop_table, 0);
}

TEST_F(NpcDropsTest, SearchNeedsTwoCharactersAndMovesTheList) {
  load({{301, 1, 10, 1, 1}});
  struct Case {
    const char* search;
    int list_top;
    std::size_t results;
    bool none_line;
  };
  // One character is too few, though "s" occurs in several names. From two on, the results line
  // pushes the list down by 56 - 37 = 19 pixels, also when nothing matches. Case is ignored:
  // "SWORD" finds the four swords.
  for (const Case& c : {Case{"", Y + 37, 0, false}, Case{"s", Y + 37, 0, false},
                        Case{"zq", Y + 56, 0, true}, Case{"SWORD", Y + 56, 4, false},
                        Case{"ring", Y + 56, 2, false}}) {
    SCOPED_TRACE(c.search);
    npcs().drop_search = c.search;
    EXPECT_EQ(chips().size(), c.results);
    const RecordedText* header = drawn("TIER 1");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->y, c.list_top + 4);
    EXPECT_EQ(shown("No item with that name."), c.none_line);
  }
}

TEST_F(NpcDropsTest, SearchShowsEightResultsAtMostAndStopsAtTheRightEdge) {
  for (int k = 0; k < 10; ++k) put(401 + k, "Gem " + std::to_string(k));
  load({});
  npcs().drop_search = "gem";
  // Narrow glyphs: ten would fit, eight are shown, in id order.
  text.truetype_char_width = 2;
  auto results = chips();
  ASSERT_EQ(results.size(), 8u);
  EXPECT_EQ(results.front().text, "Gem 0");
  EXPECT_EQ(results.back().text, "Gem 7");
  // At 6 pixels a glyph a chip of 42 and a step of 61: the seventh passes the edge.
  text.truetype_char_width = 6;
  results = chips();
  ASSERT_EQ(results.size(), 6u);
  EXPECT_LE(results.back().x + results.back().w, kRight);
}

TEST_F(NpcDropsTest, AddingSendsTheItemToTheChosenTierAndEmptiesTheSearch) {
  struct Case {
    std::int32_t table;
    int tier;
  };
  // The second case has no table yet: the request goes out with table 0 and the chosen tier. A new
  // entry starts with weight 100 and counts of 1 to 1.
  for (const Case& c : {Case{kTable, 1}, Case{0, 2}}) {
    SCOPED_TRACE(c.table);
    DropReply r;
    r.table = c.table;
    reply(r);
    npcs().drop_add_tier = c.tier;
    npcs().drop_search = "rapier";
    const auto found = chips();
    ASSERT_EQ(found.size(), 1u);
    const auto sent = drop_sends(1, [&] { tap(found[0].x + 5, found[0].y + 7); });
    ASSERT_EQ(sent.size(), 1u);
    expect_request(sent[0], c.table, 1, {105, c.tier, 100, 1, 1});
    EXPECT_TRUE(npcs().drop_search.empty());
  }
}

TEST_F(NpcDropsTest, TheTierSelectorPicksTheTierOfTheNextAdd) {
  load({});
  // Opens the box. The next tap is measured from the box's top: 17 for the box, 15 for the first
  // option, then 7 into the second.
  tap(X + 244 + 20, Y + 16 + 8);
  ASSERT_TRUE(tester().dropdown.open);
  // The second option, one row below the box.
  tap(X + 244 + 20, Y + 16 + 17 + 15 + 7);
  EXPECT_EQ(npcs().drop_add_tier, 2);
}

TEST_F(NpcDropsTest, FetchCarriesTheTableBeingFetched) {
  load({});
  // 55 differs from the 44 on show, so the request must take its table from the argument.
  // Operation 0 carries a blank entry, since a fetch names no item.
  const auto sent = drop_sends(1, [&] { tester().fetch_drop_table(55); });
  ASSERT_EQ(sent.size(), 1u);
  expect_request(sent[0], 55, 0, {0, 1, 0, 1, 1});
}

TEST_F(NpcDropsTest, ATypedCellSendsTheChangedEntryWithItsCountsInOrder) {
  const DropEntry base{101, 1, 50, 2, 5};
  load({base});
  struct Case {
    int column;
    const char* typed;
    bool sends;
    DropEntry sent;
  };
  // No reply follows a send, so each case starts from the base entry. A typed count drags the
  // other along when they would cross: minimum 9 lifts the maximum from 5 to 9, and maximum 1
  // lowers the minimum from 2 to 1. "0005" is still 5, so like an empty cell it sends nothing.
  const Case cases[] = {
      {2, "9", true, {101, 1, 50, 9, 9}},
      {3, "1", true, {101, 1, 50, 1, 1}},
      {1, "70", true, {101, 1, 70, 2, 5}},
      {2, "3", true, {101, 1, 50, 3, 5}},
      {3, "0005", false, {}},
      {1, "50", false, {}},
      {3, "", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " " + c.typed);
    const auto sent = drop_sends(c.sends ? 1 : 0, [&] {
      type_cell("Short Sword", c.column, c.typed);
      enter();
      frame();
    });
    EXPECT_FALSE(tester().is_editing());
    EXPECT_EQ(npcs().drop_edit_row, -1);
    ASSERT_EQ(sent.size(), c.sends ? 1u : 0u);
    if (c.sends) expect_request(sent[0], kTable, 3, c.sent);
  }
}

TEST_F(NpcDropsTest, AClickElsewhereOrAnotherCellSendsTheTypedCell) {
  load({{101, 1, 50, 2, 5}, {102, 1, 60, 1, 1}});
  auto sent = drop_sends(1, [&] {
    type_cell("Short Sword", 1, "80");
    tap(X + 100, Y + 250);
  });
  ASSERT_EQ(sent.size(), 1u);
  expect_request(sent[0], kTable, 3, {101, 1, 80, 2, 5});
  EXPECT_EQ(npcs().drop_edit_row, -1);

  sent = drop_sends(1, [&] {
    type_cell("Short Sword", 2, "4");
    tap_cell("Long Sword", 3);
  });
  ASSERT_EQ(sent.size(), 1u);
  // The weight here is 50 again, not the 80 sent before, because an entry on view changes when a
  // reply comes, not when a request goes out.
  expect_request(sent[0], kTable, 3, {101, 1, 50, 4, 5});
  // The other cell is typed now, from its value.
  EXPECT_EQ(npcs().drop_edit_row, 1);
  EXPECT_EQ(npcs().drop_edit_column, 3);
  EXPECT_EQ(npcs().drop_cell_text, "1");
  EXPECT_TRUE(tester().is_editing());
}

TEST_F(NpcDropsTest, RemoveArmsOnTheFirstClickAndRemovesOnTheSecondInARow) {
  load({{101, 1, 1, 1, 1}, {102, 1, 2, 1, 1}, {103, 1, 3, 1, 1}, {104, 1, 4, 1, 1},
        {105, 1, 5, 1, 1}});
  EventMessageLog::instance().clear();
  EXPECT_TRUE(drop_sends(0, [&] { tap_remove("Great Sword"); }).empty());
  // The key holds the entry's place counted from 0: Great Sword is fourth, so "drop3".
  EXPECT_EQ(tester().armed_key, "drop3");
  const auto lines = event_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Click the x again to remove the drop.");
  EXPECT_EQ(lines[0].colour, 16);

  // Another "x" only arms itself.
  EXPECT_TRUE(drop_sends(0, [&] { tap_remove("Rapier"); }).empty());
  EXPECT_EQ(tester().armed_key, "drop4");

  const auto sent = drop_sends(1, [&] { tap_remove("Rapier"); });
  ASSERT_EQ(sent.size(), 1u);
  expect_request(sent[0], kTable, 2, {105, 1, 5, 1, 1});
}

TEST_F(NpcDropsTest, RemoveSendsTheArmedEntryOnlyWhileTheTableStillHoldsIt) {
  const DropEntry a{101, 1, 10, 1, 1};
  const DropEntry b{102, 1, 20, 1, 2};
  const DropEntry c{103, 1, 30, 1, 1};
  load({a, b, c});
  tap_remove("Long Sword");
  ASSERT_EQ(tester().armed_key, "drop1");
  // Another game master's change moves it; the second click at the same
  // place still removes what was armed, not what now sits there.
  DropReply moved;
  // Long Sword goes from place 1 to place 0 and its weight from 20 to 25, yet it still counts as
  // the armed entry. Broad Sword now sits where the armed "x" was.
  moved.entries = {{102, 1, 25, 1, 2}, c};
  reply(moved);
  auto sent = drop_sends(1, [&] { tap(X + W - 17, row_y("Broad Sword") + 10); });
  ASSERT_EQ(sent.size(), 1u);
  // The request carries the entry as it was when armed, with weight 20.
  expect_request(sent[0], kTable, 2, b);

  load({a, b, c});
  tap_remove("Long Sword");
  DropReply gone;
  gone.entries = {a, c};
  reply(gone);
  // This click is used up: it sends nothing, clears the arming and doesn't arm Broad Sword, whose
  // "x" it hit.
  sent = drop_sends(0, [&] { tap(X + W - 17, row_y("Broad Sword") + 10); });
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(tester().armed_key.empty());
  // Disarmed: no "x" is red and the next click arms again.
  text.clear();
  frame();
  for (const RecordedText& t : text.all("x")) {
    EXPECT_NE(tester_menu::pack(t.colour), tester_menu::rgba(255, 138, 120, 255));
  }
  EXPECT_TRUE(drop_sends(0, [&] { tap_remove("Broad Sword"); }).empty());
  EXPECT_EQ(tester().armed_key, "drop1");
}

TEST_F(NpcDropsTest, ACellBeingTypedFollowsItsEntryThroughAReply) {
  const DropEntry a{101, 1, 50, 1, 1};
  const DropEntry b{102, 1, 60, 1, 1};
  load({a, b});
  type_cell("Long Sword", 1, "75");
  ASSERT_EQ(npcs().drop_edit_row, 1);
  DropReply r;
  // The entry moves from place 1 to place 0 and its stored weight becomes 61; the typed 75 must
  // survive both.
  r.entries = {{102, 1, 61, 1, 1}, {103, 1, 5, 1, 1}, a};
  const auto quiet = drop_sends(0, [&] {
    reply(r);
    frame();
  });
  EXPECT_TRUE(quiet.empty());
  EXPECT_EQ(npcs().drop_edit_row, 0);
  EXPECT_EQ(npcs().drop_cell_text, "75");
  EXPECT_TRUE(tester().is_editing());
  // The typing box is drawn on its entry's row.
  const RecordedText* typed = drawn("75");
  ASSERT_NE(typed, nullptr);
  // The typing box draws its text 2 pixels lower than the item's name.
  EXPECT_EQ(typed->y - 2, row_y("Long Sword"));
  const auto sent = drop_sends(1, [&] { enter(); });
  ASSERT_EQ(sent.size(), 1u);
  expect_request(sent[0], kTable, 3, {102, 1, 75, 1, 1});
}

TEST_F(NpcDropsTest, ACellWhoseEntryAReplyRemovedStopsWithoutSending) {
  const DropEntry a{101, 1, 50, 1, 1};
  load({a, {102, 1, 60, 1, 1}});
  type_cell("Long Sword", 1, "75");
  DropReply r;
  // Same item in another tier is another entry.
  r.entries = {a, {102, 2, 60, 1, 1}};
  // Enter is pressed after the cell has stopped, to show that nothing typed is left waiting to be
  // sent.
  const auto sent = drop_sends(0, [&] {
    reply(r);
    frame();
    enter();
    frame();
  });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(npcs().drop_edit_row, -1);
  EXPECT_FALSE(tester().is_editing());
}

TEST_F(NpcDropsTest, ARefusalOrAnotherTypesTableChangesNothingButItsMessageShows) {
  load({{101, 1, 50, 1, 1}});
  struct Case {
    std::uint8_t status;
    std::int32_t type;
    std::uint8_t show;
    int colour;
  };
  // Status picks the colour, 1 for accepted and 40 for refused, while show decides whether there
  // is a line at all. One reply for type 8 is accepted, yet it isn't for the type on view, so its
  // table is not shown.
  for (const Case& c : {Case{3, kType, 1, 40}, Case{0, 8, 1, 1}, Case{2, 8, 1, 40},
                        Case{3, kType, 0, 0}}) {
    SCOPED_TRACE(int{c.status} * 100 + c.type);
    EventMessageLog::instance().clear();
    DropReply r;
    r.status = c.status;
    r.type = c.type;
    r.show = c.show;
    r.message = "No such item";
    // Table 99 and the Blue Potion would be visible if the reply were taken up by mistake.
    r.table = 99;
    r.entries = {{302, 1, 5, 1, 1}};
    reply(r);
    EXPECT_EQ(npcs().npc_drop_view.table_id, kTable);
    EXPECT_TRUE(shown("Short Sword"));
    EXPECT_FALSE(shown("Blue Potion"));
    EXPECT_EQ(find_type(kType)->drop_table, kTable);
    const auto lines = event_lines();
    if (c.show == 0) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "No such item");
    EXPECT_EQ(lines[0].colour, c.colour);
  }

  // Accepted for the type: the list's entry learns the table too.
  EventMessageLog::instance().clear();
  DropReply ok;
  ok.table = 45;
  ok.show = 1;
  ok.message = "Saved";
  ok.entries = {{302, 1, 5, 1, 1}};
  reply(ok);
  EXPECT_TRUE(shown("Blue Potion"));
  EXPECT_EQ(find_type(kType)->drop_table, 45);
  const auto lines = event_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Saved");
  EXPECT_EQ(lines[0].colour, 1);
}

TEST_F(NpcDropsTest, ACutReplyIsIgnoredAndACountPastItsBytesIsCut) {
  load({{101, 1, 50, 1, 1}});
  DropReply r;
  r.entries = {{302, 1, 5, 1, 1}, {301, 1, 5, 1, 1}};
  // The full size is 162 + 32 = 194 bytes. 161 doesn't hold the fixed part, and 193 leaves 31
  // bytes for entries, room for one whole entry.
  MessageBuilder m = r.build();
  tester().handle_gm_reply(m.data(), 161);
  EXPECT_TRUE(shown("Short Sword"));
  // The second entry lacks a byte: only the first is read.
  tester().handle_gm_reply(m.data(), m.size() - 1);
  EXPECT_TRUE(shown("Blue Potion"));
  EXPECT_FALSE(shown("Red Potion"));
  EXPECT_EQ(npcs().npc_drop_view.entries.size(), 1u);
}

}  // namespace
}  // namespace qm::test
