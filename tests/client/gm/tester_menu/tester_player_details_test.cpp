// The Players tab's details: reply 23 read page by page into the two grids,
// request 22's bytes, the panel's waiting states, and the grids' cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "client/gm/tester_menu/tester_kit.h"
#include "client/render/backend.h"
#include "client/windows/items/item.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_backend.h"

namespace qm::test {
namespace {

// Builds the bytes of reply 23 by hand, feeds them to the tester menu, and checks the stored
// state, the requests sent back and what gets drawn. DetailsReply lays out a 70-byte header and 22
// bytes per item, and page() fills one whose item ids follow their position. The fixture picks
// "Joanna", the name those replies carry by default, because a reply for another name is dropped.
// Its drawing helpers clear the recorded texts and click regions first, so a check sees one
// drawing, while recorded shapes pile up until clear_shapes. TesterPlayerHeaderTest adds a list
// entry for the same player, to tell the list's values from the reply's.
constexpr std::uint32_t kRequestId = 0x1E000001;
constexpr std::uint32_t kReplyId = 0x1E000002;

// One item takes 22 bytes: id at 0, six attribute bytes at 2, count at 8, three words at 12, then
// four single bytes at 18 to 21. The default count of 1 draws no number in a cell.
struct ItemBytes {
  std::int16_t id = 100;
  std::array<std::uint8_t, 6> attributes{};
  std::uint32_t count = 1;
  std::array<std::uint16_t, 3> words{};
  std::uint8_t colour1 = 0;
  std::uint8_t colour2 = 0;
  std::uint8_t last_attribute = 0;
  std::uint8_t flags = 0;
};

// What reply 23 carries, written at its offsets.
struct DetailsReply {
  std::string name = "Joanna";
  std::uint8_t offline = 0;
  std::uint8_t kind = 0;
  std::uint16_t first = 0;
  std::uint16_t total = 0;
  // The items set the length of the message, and the count in the header too unless `count`
  // overrides it.
  std::vector<ItemBytes> items;
  // The count at offset 12 when it says something else than the items.
  int count = -1;
  std::int32_t level = 77;
  std::int64_t gold = 1234567890123;
  // These totals are separate from `total`, which speaks of the grid being paged; page() sets the
  // one that belongs to its kind.
  std::int32_t inventory_total = 0;
  std::int32_t warehouse_total = 0;

  MessageBuilder build() const {
    MessageBuilder m(kReplyId, 23);
    m.u8(6, offline).u8(7, kind).u16(8, first).u16(10, total);
    // A negative `count` means the header tells the truth; zero or more is written as it is, so a
    // test can announce 10 items and send 4.
    m.u16(12, static_cast<std::uint16_t>(count >= 0 ? count : static_cast<int>(items.size())));
    // The name has eleven bytes, 14 to 24, so the side follows at 25. The -12 at 42 shows whether
    // the reputation is read with its sign.
    m.text(14, name, 11).u8(25, 2).i32(26, level).i32(30, 5).i32(34, 6).i32(38, 7).i32(42, -12);
    m.i32(46, 9).u64(50, static_cast<std::uint64_t>(gold)).i32(58, 300);
    m.i32(62, inventory_total).i32(66, warehouse_total);
    // The last header field starts at 66 and takes four bytes, so a reply without items is 70
    // bytes long, the shortest one that is accepted.
    m.length(70);
    for (std::size_t k = 0; k < items.size(); ++k) {
      const ItemBytes& it = items[k];
      // Item k starts at 70 + 22 * k, so item 2 starts at 114.
      const std::size_t at = 70 + 22 * k;
      m.i16(at, it.id);
      for (std::size_t b = 0; b < 6; ++b) m.u8(at + 2 + b, it.attributes[b]);
      m.u32(at + 8, it.count);
      for (std::size_t w = 0; w < 3; ++w) m.u16(at + 12 + 2 * w, it.words[w]);
      m.u8(at + 18, it.colour1).u8(at + 19, it.colour2).u8(at + 20, it.last_attribute);
      m.u8(at + 21, it.flags);
    }
    return m;
  }
};

// `n` and `total` are independent, so a page can hold fewer or more items than its total allows.
DetailsReply page(std::uint16_t first, std::size_t n, std::uint16_t total, std::uint8_t kind = 0) {
  DetailsReply r;
  r.first = first;
  r.total = total;
  r.kind = kind;
  r.items.resize(n);
  // An id tells the item's place in the whole grid: in a page with first = 100 the twentieth item
  // gets 100 + 100 + 19 = 219.
  for (std::size_t k = 0; k < n; ++k) r.items[k].id = static_cast<std::int16_t>(100 + first + k);
  if (kind == 0)
    r.inventory_total = total;
  else
    r.warehouse_total = total;
  return r;
}

// Each test starts with a player picked and no details received. Replies go straight into
// apply_player_details, and the tests read the results from the players state.
class TesterPlayerDetailsTest : public TesterMenuFixture {
 protected:
  TesterPlayerDetailsTest() { players().selected_player = "Joanna"; }

  tester_menu::players_tab_state& players() { return tester().players; }

  void reply(const DetailsReply& r) {
    const MessageBuilder m = r.build();
    tester().apply_player_details(m.data(), m.size());
  }
  // Keeps the messages with the request id in the first four bytes and number 22 in the next two.
  // The size is checked first, as both reads need six bytes.
  static std::vector<Bytes> detail_requests(const std::vector<Bytes>& sent) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      if (m.size() >= 6 && u32_at(m, 0) == kRequestId && u16_at(m, 4) == 22) out.push_back(m);
    }
    return out;
  }
  // Applies a reply and returns the requests for details it set off, which is how the tests see
  // whether a further page is asked for.
  std::vector<Bytes> requests_by(std::size_t expected, const DetailsReply& r) {
    return detail_requests(sent_by(expected, [&] { reply(r); }));
  }

  // One drawing of a grid with the pointer at (x, y), its texts recorded.
  void draw_grid(const tester_menu::rect& r, int grid, int x = 0, int y = 0) {
    text.clear();
    tester().hit_regions.clear();
    tester().mouse_x = x;
    tester().mouse_y = y;
    tester().draw_item_grid(r, grid);
  }
  void draw_panel(const tester_menu::rect& r) {
    text.clear();
    tester().hit_regions.clear();
    tester().draw_details_panel(r);
  }
  bool drawn(const std::string& s) const { return text.last(s) != nullptr; }
  // A click where the last drawing put a region, as the window runs it.
  void click(int x, int y) {
    // Goes from the last region to the first, so where two overlap the one added later takes the
    // click. It stops after one action.
    for (auto it = tester().hit_regions.rbegin(); it != tester().hit_regions.rend(); ++it) {
      if (it->area.contains(x, y)) {
        it->action();
        return;
      }
    }
  }
  using Shape = RecordingRenderer::ShapeCall;
  // Looks for a shape with exactly this kind, box and packed colour. The order of drawing is not
  // looked at.
  bool drew(Shape::Kind kind, int x, int y, int w, int h, std::uint32_t colour) {
    const auto* r = static_cast<RecordingRenderer*>(qm::shared::render::get_renderer());
    for (const Shape& sh : r->shapes) {
      if (sh.kind == kind && sh.x == x && sh.y == y && sh.width == w && sh.height == h &&
          tester_menu::pack(sh.color) == colour) {
        return true;
      }
    }
    return false;
  }
  // Needed before a drawing whose shapes are checked, or one left by an earlier drawing could
  // satisfy drew() or spoil a check that something is absent.
  void clear_shapes() {
    static_cast<RecordingRenderer*>(qm::shared::render::get_renderer())->shapes.clear();
  }

  int lines_reading(const std::string& s) const {
    const auto lines = event_lines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.text == s; }));
  }

  // drew and clear_shapes cast the current renderer to RecordingRenderer without a check, so this
  // scope has to live as long as the test does.
  RecordingRendererScope renderer_scope{std::make_shared<CallRecord>()};
};

constexpr tester_menu::rect kGrid{100, 100, 300, 300};

TEST_F(TesterPlayerDetailsTest, PagesArriveInTurnAndEachAsksForTheNext) {
  struct Step {
    std::uint16_t first;
    std::size_t n;
    int next;  // -1: nothing asked
    const char* counter;
  };
  // Each page of 50 makes the next request start at the number of items held: 0 + 50 asks for 50,
  // and 50 + 50 asks for 100. The page of 20 completes the 120, so nothing more is asked.
  for (const Step& s : {Step{0, 50, 50, "50 / 120  …"}, Step{50, 50, 100, "100 / 120  …"},
                        Step{100, 20, -1, "120 / 120"}}) {
    // The warehouse: an inventory never holds more than 50.
    const auto sent = requests_by(s.next < 0 ? 0 : 1, page(s.first, s.n, 120, 1));
    if (s.next < 0) {
      EXPECT_TRUE(sent.empty()) << s.first;
    } else {
      ASSERT_EQ(sent.size(), 1u) << s.first;
      // Byte 17 of the request names the grid, 1 for the warehouse, and the two bytes at 18 give
      // the index of the first item wanted.
      EXPECT_EQ(sent[0][17], 1);
      EXPECT_EQ(u16_at(sent[0], 18), s.next);
    }
    draw_grid(kGrid, tester_menu::kGridWarehouse);
    // The counter ends in an ellipsis while items are still due and loses it once the grid is
    // complete.
    EXPECT_TRUE(drawn(s.counter)) << s.counter;
  }
  EXPECT_EQ(players().warehouse_items.size(), 120u);
  // The last item has index 119, so its id is 100 + 119; a page stored in the wrong place would
  // show here.
  EXPECT_EQ(players().warehouse_items[119]->id, 219);
  EXPECT_TRUE(players().details.received);
  EXPECT_EQ(players().details.level, 77);
}

// A page that is not a first page must begin where the held items end. After two pages 100 are
// held, so neither first = 50 nor first = 120 fits.
TEST_F(TesterPlayerDetailsTest, ARepeatedOrSkippedPageIsNotTaken) {
  reply(page(0, 50, 120, 1));
  reply(page(50, 50, 120, 1));
  // The server says the second page again, then one past the end.
  EXPECT_TRUE(requests_by(0, page(50, 50, 120, 1)).empty());
  // With a total of 140 this page lies within the grid, 120 + 20, so only the gap after item 99
  // can keep it out.
  EXPECT_TRUE(requests_by(0, page(120, 20, 140, 1)).empty());
  EXPECT_EQ(players().warehouse_items.size(), 100u);
  // Flags are looked up by the same index as items, so both lists have to stay the same length.
  EXPECT_EQ(players().warehouse_flags.size(), 100u);
  EXPECT_EQ(players().warehouse_items[99]->id, 199);
  // A first page starts the grid over.
  reply(page(0, 3, 3, 1));
  // A page with first = 0 replaces what was held: 100 items become 3.
  EXPECT_EQ(players().warehouse_items.size(), 3u);
}

TEST_F(TesterPlayerDetailsTest, GridsHoldNoMoreThanTheirSlotsOrTheTotal) {
  struct Case {
    std::uint8_t kind;
    std::uint16_t total;
    std::size_t sent_items;
    std::size_t held;
  };
  // In the first and third case the slots are the limit, 50 for the inventory and 1000 for the
  // warehouse; in the other two it is the total, 10 of 30 sent and 5 of 9.
  for (const Case& c :
       {Case{0, 60, 60, 50}, Case{0, 10, 30, 10}, Case{1, 1200, 1000, 1000}, Case{1, 5, 9, 5}}) {
    // A full grid asks for nothing more, even where the total is higher, as with 60 announced and
    // 50 slots.
    EXPECT_TRUE(requests_by(0, page(0, c.sent_items, c.total, c.kind)).empty()) << c.total;
    const auto& items = c.kind == 0 ? players().inventory_items : players().warehouse_items;
    EXPECT_EQ(items.size(), c.held) << c.total;
  }
}

TEST_F(TesterPlayerDetailsTest, CountsAreCutToTheWholeItemsPresent) {
  DetailsReply r = page(0, 4, 10);
  r.count = 10;
  MessageBuilder m = r.build();
  // Ten items are announced, but the bytes hold three whole ones and 9 of the 22 bytes of a
  // fourth, so three are taken.
  m.length(70 + 22 * 3 + 9);
  tester().apply_player_details(m.data(), m.size());
  EXPECT_EQ(players().inventory_items.size(), 3u);
  // Fewer items than announced: only those taken.
  r = page(0, 5, 10);
  // The other way round: the bytes of five items are there, but the header announces two.
  r.count = 2;
  reply(r);
  EXPECT_EQ(players().inventory_items.size(), 2u);
  // Short of the header: nothing at all.
  MessageBuilder shorter = page(0, 0, 0).build();
  // One byte less than the header. The replies above have set `received`, so it is put back to
  // false to show that this one does not set it.
  shorter.length(69);
  players().details.received = false;
  tester().apply_player_details(shorter.data(), shorter.size());
  EXPECT_FALSE(players().details.received);
  // A page without items asks for nothing, or it would ask for itself again.
  r = page(2, 0, 10);
  EXPECT_TRUE(requests_by(0, r).empty());
}

TEST_F(TesterPlayerDetailsTest, AnItemIsReadFieldByField) {
  DetailsReply r = page(0, 1, 1);
  ItemBytes& it = r.items[0];
  it.id = 310;
  it.attributes = {1, 2, 3, 4, 5, 6};
  // More than a signed 32-bit number can hold, so a signed read would show up as a negative count.
  it.count = 4000000000u;
  it.words = {11, 22, 33};
  it.colour1 = 7;
  it.colour2 = 8;
  it.last_attribute = 9;
  // A second bit is set beside the shield's, because the flags byte has to be kept whole and not
  // cut down to the bit that is known.
  it.flags = tester_menu::kItemShielded | 0x10;
  reply(r);
  ASSERT_EQ(players().inventory_items.size(), 1u);
  const CItem& item = *players().inventory_items[0];
  EXPECT_EQ(item.id, 310);
  EXPECT_EQ(item.attribute_bytes, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(item.count, 4000000000u);
  EXPECT_EQ(item.gem_id, (std::array<std::uint16_t, 3>{11, 22, 33}));
  EXPECT_EQ(item.colour, 7);
  EXPECT_EQ(item.dye, 8);
  EXPECT_EQ(item.epic, 9);
  // The first attribute word follows the flags: 4 with the flags above, and 0 after the same item
  // arrives again with flags of 0.
  EXPECT_EQ(item.attribute_words[0], 4);
  EXPECT_EQ(players().inventory_flags[0], tester_menu::kItemShielded | 0x10);

  r.items[0].flags = 0;
  reply(r);
  EXPECT_EQ(players().inventory_items[0]->attribute_words[0], 0);

  const tester_menu::PlayerDetails& d = players().details;
  EXPECT_EQ(d.display_name, "Joanna");
  EXPECT_EQ(d.side, 2);
  EXPECT_EQ(d.reputation, -12);
  EXPECT_EQ(d.gold, 1234567890123);
  EXPECT_EQ(d.mute_seconds, 300);
  // page() copied its total of 1 into the inventory's total.
  EXPECT_EQ(d.inventory_total, 1);
}

// The request is 22 bytes: the name from 6 to 16, the grid at 17, the index at 18 and two zero
// bytes at the end.
TEST_F(TesterPlayerDetailsTest, RequestsCarryTheNameKindAndIndex) {
  players().selected_player = "Bartholomew";
  const auto sent = detail_requests(sent_by(1, [&] { tester().request_player_details(1, 300); }));
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  ASSERT_EQ(m.size(), 22u);
  // The name has eleven letters and only ten go out, so the last byte of its field, 16, stays zero
  // and ends the text.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 6), 10), "Bartholome");
  EXPECT_EQ(m[16], 0);
  EXPECT_EQ(m[17], 1);
  // An index of 300 does not fit in one byte, so both bytes of the field are put to the test.
  EXPECT_EQ(u16_at(m, 18), 300);
  EXPECT_EQ(u16_at(m, 20), 0);

  // Without a picked player there is no name to ask for, and nothing is sent.
  players().selected_player.clear();
  EXPECT_TRUE(detail_requests(sent_by(0, [&] { tester().request_player_details(0, 0); })).empty());
}

TEST_F(TesterPlayerDetailsTest, AnOfflinePlayerLeavesThePanelWaiting) {
  players().selected_player = "Bob";
  // The panel needs this entry: with neither an entry nor details it would ask for a pick instead
  // of saying that it waits.
  tester_menu::PlayerListEntry bob;
  bob.name = "Bob";
  players().player_list.push_back(bob);
  // One reply for each grid, as picking a player asks for both. Each first page writes its own
  // line, hence two.
  for (std::uint8_t kind : {0, 1}) {
    DetailsReply r = page(0, 0, 0, kind);
    r.name = "Bob";
    r.offline = 1;
    reply(r);
  }
  EXPECT_EQ(lines_reading("Bob: the player is not online."), 2);
  EXPECT_FALSE(players().details.received);
  draw_panel({50, 100, 600, 300});
  EXPECT_TRUE(drawn("Waiting for the server..."));

  // A later page of a player gone offline adds no line.
  DetailsReply later = page(50, 0, 0);
  later.name = "Bob";
  later.offline = 1;
  reply(later);
  EXPECT_EQ(lines_reading("Bob: the player is not online."), 2);
}

TEST_F(TesterPlayerDetailsTest, ALateReplyForAnotherPlayerIsDropped) {
  players().selected_player = "Cora";
  // If taken, 5 items of 60 would make the menu ask for the rest, so the absence of a request also
  // shows that the reply was dropped.
  EXPECT_TRUE(requests_by(0, page(0, 5, 60)).empty());
  EXPECT_TRUE(players().inventory_items.empty());
  EXPECT_FALSE(players().details.received);
  // The names compare without case.
  DetailsReply r = page(0, 5, 5);
  r.name = "CORA";
  reply(r);
  EXPECT_EQ(players().inventory_items.size(), 5u);
}

TEST_F(TesterPlayerDetailsTest, NobodyPickedAsksForAPick) {
  players().selected_player.clear();
  draw_panel({50, 100, 600, 300});
  EXPECT_TRUE(drawn("Pick a player on the left."));
}

TEST_F(TesterPlayerDetailsTest, GridColumnsFollowTheWidth) {
  reply(page(0, 12, 12));
  struct Case {
    int width;
    std::size_t columns;
  };
  // Cells are 37 apart, and n columns need 37 * n + 3 pixels: 77 is the least for two and 188 the
  // least for five. A narrower grid still shows one column, as at 40.
  for (const Case& c :
       {Case{190, 5}, Case{40, 1}, Case{76, 1}, Case{77, 2}, Case{187, 4}, Case{188, 5}}) {
    draw_grid({100, 100, c.width, 600}, tester_menu::kGridInventory);
    std::set<int> xs;
    // Each cell adds one click region, so the different x values count the columns. The height of
    // 600 holds all twelve cells even in a single column, 12 * 37 = 444.
    for (const auto& h : tester().hit_regions) xs.insert(h.area.x);
    EXPECT_EQ(xs.size(), c.columns) << c.width;
    EXPECT_EQ(tester().hit_regions.size(), 12u) << c.width;
  }
}

TEST_F(TesterPlayerDetailsTest, OnlyVisibleCellsAreDrawnAndClickable) {
  reply(page(0, 50, 50));
  // Room for two rows of five below the counter.
  const tester_menu::rect r{100, 100, 190, 16 + 74};
  draw_grid(r, tester_menu::kGridInventory);
  EXPECT_EQ(tester().hit_regions.size(), 10u);
  // Scrolled by exactly three rows, so no row is cut and there are again two rows of five. The
  // first visible cell lies right below the 16-pixel counter, at 100 + 16.
  players().grid_scroll = 37 * 3;
  draw_grid(r, tester_menu::kGridInventory);
  ASSERT_EQ(tester().hit_regions.size(), 10u);
  EXPECT_EQ(tester().hit_regions.front().area.y, 116);
}

TEST(TesterCountShort, WholeThousandsAndMillions) {
  struct Case {
    std::int64_t n;
    const char* shown;
  };
  // The remainder is dropped, not rounded: 1500 gives 1K and 999999 gives 999K. Millions are the
  // largest unit, so two thousand million reads 2000M.
  for (const Case& c : {Case{0, "0"}, Case{1, "1"}, Case{999, "999"}, Case{1000, "1K"},
                        Case{1500, "1K"}, Case{999999, "999K"}, Case{1000000, "1M"},
                        Case{2500000, "2M"}, Case{2000000000, "2000M"}}) {
    EXPECT_EQ(tester_menu::format_count_short(c.n), c.shown) << c.n;
  }
}

TEST_F(TesterPlayerDetailsTest, CellsShowShortCountsAboveOne) {
  DetailsReply r = page(0, 4, 4);
  r.items[0].count = 999;
  r.items[1].count = 1500;
  r.items[2].count = 2500000;
  r.items[3].count = 1;
  reply(r);
  draw_grid(kGrid, tester_menu::kGridInventory);
  for (const char* shown : {"999", "1K", "2M"}) EXPECT_TRUE(drawn(shown)) << shown;
  // A count of 1 is left out. The match is on the whole text, otherwise the "1K" drawn above would
  // be found here.
  EXPECT_FALSE(drawn("1"));
}

TEST_F(TesterPlayerDetailsTest, ACellClickTogglesTheShieldTarget) {
  reply(page(0, 3, 3, 1));
  // Wide enough that the popup, which opens right of its cell, leaves the
  // first cell free; in a narrow grid it covers the row.
  const tester_menu::rect r{100, 100, 600, 200};
  draw_grid(r, tester_menu::kGridWarehouse);
  // The areas are copied, because each later drawing clears the regions they come from.
  const auto first = tester().hit_regions[0].area;
  const auto second = tester().hit_regions[1].area;
  click(second.x + 5, second.y + 5);
  EXPECT_EQ(players().shield_target.grid, tester_menu::kGridWarehouse);
  EXPECT_EQ(players().shield_target.index, 1);
  // Another cell moves it.
  draw_grid(r, tester_menu::kGridWarehouse);
  // The grid was drawn again first, so the click meets the regions as they are with the popup
  // open.
  click(first.x + 5, first.y + 5);
  EXPECT_EQ(players().shield_target.index, 0);
  // The same cell again closes it.
  draw_grid(r, tester_menu::kGridWarehouse);
  click(first.x + 5, first.y + 5);
  EXPECT_FALSE(players().shield_target.open());
}

TEST_F(TesterPlayerDetailsTest, AnEmptyGridSaysSo) {
  reply(page(0, 0, 0));
  draw_grid(kGrid, tester_menu::kGridInventory);
  EXPECT_TRUE(drawn("Nothing here."));
  // An empty grid that has been answered counts as complete: there is no ellipsis after the
  // counter.
  EXPECT_TRUE(drawn("0 / 0"));
  EXPECT_TRUE(tester().hit_regions.empty());
}

TEST_F(TesterPlayerDetailsTest, DetailTabsSwitchAndDropTheShieldTarget) {
  reply(page(0, 2, 2));
  // A target, a scroll offset and an armed key are set up beforehand, all of which belong to the
  // tab being left and must not carry over to the next.
  players().shield_target = {tester_menu::kGridInventory, 1};
  players().grid_scroll = 40;
  tester().armed_key = "ban";
  draw_panel({50, 100, 600, 300});
  EXPECT_TRUE(drawn("INVENTORY (2)"));
  EXPECT_TRUE(drawn("WAREHOUSE (0)"));
  ASSERT_GE(tester().hit_regions.size(), 5u);
  // Points, Moderation, Inventory, Warehouse, Pets in that order.
  const auto warehouse = tester().hit_regions[3].area;
  click(warehouse.x + 2, warehouse.y + 2);
  EXPECT_EQ(players().detail_tab, tester_menu::kDetailWarehouse);
  EXPECT_EQ(players().grid_scroll, 0);
  EXPECT_TRUE(tester().armed_key.empty());
  EXPECT_FALSE(players().shield_target.open());
  draw_panel({50, 100, 600, 300});
  // Only the inventory was answered, so this counter belongs to the warehouse and shows that the
  // other grid is now drawn.
  EXPECT_TRUE(drawn("0 / 0"));
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

TEST_F(TesterPlayerDetailsTest, AHoveredCellShowsItsTooltipOnlyWithADefinition) {
  // The table is indexed by item id and is large enough for both ids used below. Only 310 gets a
  // definition; the place of 390 stays empty.
  game.item_table.resize(400);
  auto blade = std::make_unique<CItem>();
  blade->name = "Test Blade";
  blade->id = 310;
  blade->required_level = 12;
  game.item_table[310] = std::move(blade);
  DetailsReply r = page(0, 2, 2);
  r.items[0].id = 310;
  r.items[0].count = 2500;
  r.items[1].id = 390;
  reply(r);
  const tester_menu::rect grid{100, 100, 190, 200};
  // This drawing only serves to learn where the cells are; the pointer is then put inside each in
  // turn.
  draw_grid(grid, tester_menu::kGridInventory);
  const auto first = tester().hit_regions[0].area;
  const auto second = tester().hit_regions[1].area;

  draw_grid(grid, tester_menu::kGridInventory, first.x + 5, first.y + 5);
  EXPECT_TRUE(drawn("Required level: 12"));
  // The tooltip spells the count out with a separator, while the cell itself shortens it to
  // thousands.
  EXPECT_TRUE(drawn("Count: 2,500"));
  // Nothing over an item the client has no definition of.
  draw_grid(grid, tester_menu::kGridInventory, second.x + 5, second.y + 5);
  EXPECT_FALSE(drawn("Required level: 12"));
  EXPECT_FALSE(drawn("Count: 2,500"));
}

TEST_F(TesterPlayerDetailsTest, ShieldedItemsAndTheTargetAreMarked) {
  using tester_menu::rgba;
  DetailsReply r = page(0, 2, 2);
  r.items[1].flags = tester_menu::kItemShielded;
  reply(r);
  players().shield_target = {tester_menu::kGridInventory, 0};
  const tester_menu::rect grid{100, 100, 190, 200};
  clear_shapes();
  draw_grid(grid, tester_menu::kGridInventory);
  // The cells begin 16 pixels below the top, under the counter, and the second one 37 pixels to
  // the right of the first.
  const int y = grid.y + 16;
  const int second_x = grid.x + 37;
  // The shield's upright in the second cell's top right, none in the first.
  EXPECT_TRUE(drew(Shape::kFill, second_x + 28, y + 3, 1, 6, rgba(214, 236, 255, 255)));
  // The top bar covers 23 to 32 of a cell that is 34 wide, which leaves one pixel free at the
  // right edge.
  EXPECT_TRUE(drew(Shape::kFill, second_x + 23, y + 1, 10, 1, rgba(214, 236, 255, 255)));
  EXPECT_TRUE(drew(Shape::kFill, second_x + 24, y + 2, 8, 1, rgba(43, 111, 176, 255)));
  EXPECT_FALSE(drew(Shape::kFill, grid.x + 28, y + 3, 1, 6, rgba(214, 236, 255, 255)));
  // The target is index 0, so the outline runs round the whole first cell. The second one is
  // shielded but not the target, and gets none.
  EXPECT_TRUE(drew(Shape::kOutline, grid.x, y, 34, 34, rgba(241, 217, 142, 255)));
  EXPECT_FALSE(drew(Shape::kOutline, second_x, y, 34, 34, rgba(241, 217, 142, 255)));
}

// The entry bears the picked name, but its side of 1 and level of 30 differ from the 2 and 77 in
// the replies, so a drawn text tells which source it came from.
class TesterPlayerHeaderTest : public TesterPlayerDetailsTest {
 protected:
  TesterPlayerHeaderTest() {
    tester_menu::PlayerListEntry joanna;
    joanna.name = "Joanna";
    joanna.side = 1;
    joanna.level = 30;
    joanna.guild = "Wardens";
    joanna.map_key = "nowhere";
    joanna.x = 10;
    joanna.y = 20;
    players().player_list.push_back(joanna);
  }
  // Returns the first text with this ending, or an empty one if there is none. The place starts
  // with a map name that changes between tests, so it is found by its coordinates.
  std::string drawn_ending(const std::string& tail) const {
    for (const auto& t : text.texts()) {
      if (t.text.size() >= tail.size() &&
          t.text.compare(t.text.size() - tail.size(), tail.size(), tail) == 0) {
        return t.text;
      }
    }
    return {};
  }
  static constexpr tester_menu::rect kPanel{50, 100, 600, 300};
};

TEST_F(TesterPlayerHeaderTest, TheListEntryFillsTheHeaderUntilTheDetailsCome) {
  draw_panel(kPanel);
  const RecordedText* title = text.last("JOANNA");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->x, kPanel.x + 170);
  EXPECT_EQ(title->y, kPanel.y);
  for (const char* pill : {"Lv 30", "Vuzariv", "Wardens"}) EXPECT_TRUE(drawn(pill)) << pill;
  EXPECT_FALSE(drawn_ending(" (10,20)").empty());
  EXPECT_TRUE(drawn("Waiting for the server..."));

  // A reply without items still counts as details received and ends the waiting.
  reply(page(0, 0, 0));
  draw_panel(kPanel);
  EXPECT_TRUE(drawn("Lv 77"));
  EXPECT_FALSE(drawn("Lv 30"));
  // The list's side wins over the reply's while the entry is there.
  EXPECT_TRUE(drawn("Vuzariv"));
  EXPECT_FALSE(drawn("Waiting for the server..."));
}

TEST_F(TesterPlayerHeaderTest, ThePlaceNamesTheMapAsTheListDoes) {
  // The client's own table does not count: only a name the server sent.
  players().player_list[0].map_key = "zazuvi";
  draw_panel(kPanel);
  EXPECT_EQ(drawn_ending(" (10,20)"), "zazuvi (10,20)");
  game.map_name_overrides["zazuvi"] = "Dune Gate";
  draw_panel(kPanel);
  EXPECT_EQ(drawn_ending(" (10,20)"), "Dune Gate (10,20)");
  // An empty name from the server counts as no name, and the key is shown again.
  game.map_name_overrides["zazuvi"] = "";
  draw_panel(kPanel);
  EXPECT_EQ(drawn_ending(" (10,20)"), "zazuvi (10,20)");
}

TEST_F(TesterPlayerHeaderTest, WithoutAnEntryTheDetailsAlone) {
  players().player_list.clear();
  draw_panel(kPanel);
  // The name is still picked, but with no entry and no details the panel has nothing to show about
  // it.
  EXPECT_TRUE(drawn("Pick a player on the left."));
  reply(page(0, 0, 0));
  draw_panel(kPanel);
  EXPECT_TRUE(drawn("JOANNA"));
  EXPECT_TRUE(drawn("Zazuvi"));
  // The coordinates come with the list entry, so without one no place is drawn.
  EXPECT_TRUE(drawn_ending(" (10,20)").empty());
}

TEST_F(TesterPlayerHeaderTest, ABannedAccountShowsOnlyModeration) {
  tester_menu::PlayerListEntry banned;
  // The entry has no name, so the selection holds the account instead. A ban of -1 seconds reads
  // as permanent.
  banned.account = "ann1";
  banned.ban_seconds = -1;
  players().player_list = {banned};
  players().player_filter = tester_menu::kFilterBanned;
  players().selected_player = "ann1";
  draw_panel(kPanel);
  EXPECT_TRUE(drawn("ANN1"));
  EXPECT_TRUE(drawn("Account ann1"));
  EXPECT_TRUE(drawn("banned · permanent"));
  EXPECT_TRUE(drawn("MODERATION"));
  EXPECT_FALSE(drawn("POINTS"));
  EXPECT_FALSE(drawn("Waiting for the server..."));
  // The Moderation tab and the tab's one control, Unban.
  EXPECT_TRUE(drawn("UNBAN"));
  ASSERT_EQ(tester().hit_regions.size(), 2u);
}


TEST_F(TesterPlayerDetailsTest, CellMarksFollowTheItemsBytes) {
  using tester_menu::rgba;
  DetailsReply r = page(0, 4, 4);
  // A value in attribute byte 1 or 3 frames the cell, so the first two are framed. The third has
  // values in 0, 2, 4 and 5 only: it gets no frame, and byte 5 gives its "+7".
  r.items[0].attributes = {0, 3, 0, 0, 0, 0};
  r.items[1].attributes = {0, 0, 0, 5, 0, 0};
  r.items[2].attributes = {9, 0, 9, 0, 9, 7};
  reply(r);
  const tester_menu::rect grid{100, 100, 300, 200};
  clear_shapes();
  draw_grid(grid, tester_menu::kGridInventory);
  const int y = grid.y + 16;
  const std::uint32_t enchanted = tester_menu::with_alpha(tester_menu::accent(), 120);
  struct Case {
    int cell;
    bool framed;
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}}) {
    // The frame lies one pixel inside the 34-pixel cell, which makes it 32 wide and high.
    EXPECT_EQ(drew(Shape::kOutline, grid.x + 37 * c.cell + 1, y + 1, 32, 32, enchanted), c.framed)
        << c.cell;
  }
  const RecordedText* upgrade = text.last("+7");
  ASSERT_NE(upgrade, nullptr);
  EXPECT_EQ(upgrade->x, grid.x + 37 * 2 + 2);
  EXPECT_EQ(upgrade->y, y + 1);
  EXPECT_FALSE(drawn("+9"));
  // The other cells have 0 in byte 5, and a zero is not written.
  EXPECT_FALSE(drawn("+0"));
}

TEST_F(TesterPlayerDetailsTest, TheWheelScrollsTheGridWithinItsRows) {
  reply(page(0, 50, 50));
  const tester_menu::rect grid{100, 100, 190, 16 + 74};
  // A negative delta moves down the grid. The pointer is placed over the cells, below the counter.
  tester().wheel_delta = -120;
  draw_grid(grid, tester_menu::kGridInventory, grid.x + 10, grid.y + 30);
  EXPECT_GT(players().grid_scroll, 0);
  // Ten rows of 37 in a 74-pixel view.
  tester().wheel_delta = -120 * 50;
  draw_grid(grid, tester_menu::kGridInventory, grid.x + 10, grid.y + 30);
  // However far the wheel turns, the offset stops where the last row meets the bottom of the view:
  // 370 - 74 = 296.
  EXPECT_EQ(players().grid_scroll, 10 * 37 - 74);
  tester().wheel_delta = 120 * 50;
  draw_grid(grid, tester_menu::kGridInventory, grid.x + 10, grid.y + 30);
  EXPECT_EQ(players().grid_scroll, 0);
}

}  // namespace
}  // namespace qm::test
