// The selection panel both item tabs share: the listed items, the stat
// editors per type or one by one, removing and clearing, the quantity, the
// creation messages with what the event line says, and the tab's badge.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/gm/tester_menu/item_selection.h"
#include "client/gm/tester_menu/item_stats.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/ui/title_text.h"
#include "client/windows/items/item.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/recording_backend.h"

namespace qm::test {
namespace {

using tester_menu::rect;
using tester_menu::stats;

// Checks the selection panel by drawing it into recorders and clicking it at pixel positions. The
// constructor fills the item table and rebuilds the catalog; a test then picks ids, draws or
// clicks through the helpers, and reads back one of three things: the selection state, the
// recorded texts and shapes, or the bytes of the creation messages. The layout constants of the
// fixture are the panel's geometry written a second time, so a moved control needs its constant or
// offset moved here too. A click acts on what the last frame showed, which is why the helpers draw
// first.
constexpr std::uint16_t kCreateCommand = 2680;

// Ids by category: weapons 1 and 6, armour 2, a wand 3, others 4 and 5.
constexpr std::int16_t kSword = 1;
constexpr std::int16_t kCap = 2;
constexpr std::int16_t kWand = 3;
constexpr std::int16_t kPotion = 4;
constexpr std::int16_t kScroll = 5;
constexpr std::int16_t kAxe = 6;
// Lies inside the 7000-entry table, but no item is put there, so it stands for a picked id without
// a catalog entry.
constexpr std::int16_t kUnlisted = 999;

// The panel is drawn by calling draw_selection directly with the rectangle below, so these tests
// need not select an item tab first.
class TesterSelectionTest : public TesterMenuFixture {
 protected:
  // Where the item tabs put the panel: the right of the content rectangle.
  static constexpr int kPanelX = kContentX + 358;
  static constexpr int kPanelY = kContentY;
  static constexpr int kPanelW = kContentW - 358;
  static constexpr int kPanelH = 372;
  static constexpr int kListY = kPanelY + 16;
  // The list is 104 high, so four rows of 26 fit before it has to scroll.
  static constexpr int kRowH = 26;
  static constexpr int kChipsY = kPanelY + 126;
  static constexpr int kStatY = kPanelY + 145;
  // The bar with quantity, Clear and Create takes the panel's bottom 22 pixels; clicks aim 10
  // pixels into it.
  static constexpr int kBarY = kPanelY + kPanelH - 22;

  // The table has to be filled before build_item_catalog runs, since the panel's names and
  // categories come from there. The axe and the wand share equip position 8 and differ in effect
  // type (1 and 13), so a category cannot be told by position alone.
  TesterSelectionTest() {
    game.item_table.clear();
    game.item_table.resize(7000);
    put(kSword, "Short Sword", 1, 0);
    put(kCap, "Leather Cap", 2, 1);
    put(kWand, "Oak Wand", 13, 8);
    put(kPotion, "Red Potion", 0, 0);
    put(kScroll, "Town Scroll", 0, 0);
    put(kAxe, "Battle Axe", 1, 8);
    tester().build_item_catalog();
  }
  ~TesterSelectionTest() override { game.item_table.clear(); }

  // Uses the id as the table index, so the table must be resized first and the id must lie from 0
  // to 6999. A second call with the same id replaces the first item.
  void put(std::int16_t id, const std::string& name, std::int16_t effect, std::uint8_t position) {
    auto d = std::make_unique<CItem>();
    d->id = id;
    d->name = name;
    d->effect_type = effect;
    d->equip_position = position;
    d->display_id = 1;
    game.item_table[static_cast<std::size_t>(id)] = std::move(d);
  }

  tester_menu::selection_state& picked() { return tester().picked; }
  // Adds the ids in the order given, which is also the order of the rows and of the creation
  // messages.
  void pick(std::initializer_list<std::int16_t> ids) {
    for (const std::int16_t id : ids) tester_menu::add_to_selection(picked(), id);
  }

  // A frame with the panel drawn where a tab draws it, popups on top.
  void draw(int x = 0, int y = 0) {
    // Both recorders are emptied first, so what a test finds afterwards was drawn by this frame
    // and not by an earlier one.
    text.clear();
    recorded().shapes.clear();
    frame(x, y);
    tester().draw_selection({kPanelX, kPanelY, kPanelW, kPanelH});
    // The popups come after the panel because they lie over it.
    if (tester().dropdown.open) tester().draw_dropdown();
    if (tester().palette_open) tester().draw_palette();
  }
  // A frame with the wheel turned over (x, y); a notch is 120.
  void wheel(int x, int y, int delta) {
    text.clear();
    // The wheel turn is fed after begin_frame and before the panel is drawn, so draw_selection
    // finds it in the same frame.
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    input()->feed_wheel(delta);
    dialogs().draw_all();
    tester().draw_selection({kPanelX, kPanelY, kPanelW, kPanelH});
    // The game takes the turn once; later frames see none.
    input()->reset_wheel();
  }
  // A person's click on what the last frame showed, then a frame.
  void click(int x, int y) {
    // The first draw puts the controls in place under the pointer, the press and release act on
    // them, and the last draw shows the result to the test.
    draw(x, y);
    hand(x, y, true);
    hand(x, y, false);
    draw(x, y);
  }
  // Counts rows on the screen, not in the selection: i is the selection index while the list is
  // unscrolled. The 13 is half a row's height.
  void click_row(int i) { click(kPanelX + 60, kListY + kRowH * i + 13); }
  void click_remove(int i) { click(kPanelX + kPanelW - 10, kListY + kRowH * i + 12); }
  void click_create() { click(kPanelX + 142 + 20, kBarY + 10); }
  // Takes 1 to 10. A failed ASSERT leaves this helper but not the test that called it, so the
  // tests check create_quantity themselves.
  void choose_quantity(int quantity) {
    click(kPanelX + 40, kBarY + 10);
    ASSERT_TRUE(tester().dropdown.open);
    // Near the bottom the ten rows of 15 open above the box.
    const rect box = tester().dropdown.anchor;
    // For quantity 5 the list starts at box.y - 150, four rows add 60 and half a row 7, which
    // gives box.y - 83.
    click(box.x + 10, box.y - 150 + 15 * (quantity - 1) + 7);
    ASSERT_FALSE(tester().dropdown.open);
  }

  // The cast is unchecked and holds because renderer_scope has put a recording renderer in place
  // for the life of the fixture.
  RecordingRenderer& recorded() {
    return *static_cast<RecordingRenderer*>(qm::shared::render::get_renderer());
  }
  // The rectangles drawn in exactly this colour.
  std::vector<RecordingRenderer::ShapeCall> shapes_of(std::uint32_t colour) {
    std::vector<RecordingRenderer::ShapeCall> out;
    for (const auto& shape : recorded().shapes) {
      // The packed value includes alpha, so a fill of the same hue with another opacity does not
      // match.
      if (tester_menu::pack(shape.color) == colour) out.push_back(shape);
    }
    return out;
  }
  static bool at(const RecordingRenderer::ShapeCall& shape, const rect& r) {
    return shape.x == r.x && shape.y == r.y && shape.width == r.w && shape.height == r.h;
  }
  // Tells that the rectangle was drawn at some point of the frame; it does not tell whether a
  // later shape covers it.
  bool drawn(std::uint32_t colour, const rect& r) {
    for (const auto& shape : shapes_of(colour)) {
      if (at(shape, r)) return true;
    }
    return false;
  }

  // As a member it is set up before the constructor's body runs and taken down after the
  // destructor's body, so the whole test draws into the recorder.
  RecordingRendererScope renderer_scope{std::make_shared<CallRecord>()};

  std::vector<Bytes> creations(const std::vector<Bytes>& sent) { return commands(sent, kCreateCommand); }
  // One entry for each time the exact text was drawn, so the size of the result also tells how
  // often it appeared.
  std::vector<int> title_ys(const std::string& title) {
    std::vector<int> out;
    for (const auto& t : text.all(title)) out.push_back(t.y);
    return out;
  }
};

TEST_F(TesterSelectionTest, ThreeItemsAtQuantityFiveSendThreeMessagesAndSaySo) {
  ASSERT_TRUE(tester().catalog.catalog_ready);
  pick({kSword, kCap, kWand});
  choose_quantity(5);
  EXPECT_EQ(picked().create_quantity, 5);
  // The per-type records are indexed by category: 0 weapons, 1 armour, 2 wands. The armour record
  // is left alone to show that a default record gives zero words and an empty colour text.
  stats& weapons = picked().type_stats[0];
  weapons.primary_kind = 8;
  weapons.primary_value = 7;
  weapons.upgrade = 3;
  weapons.slaying_kind = 2;
  weapons.slaying_value = 10;
  weapons.colour1 = 5;
  stats& wands = picked().type_stats[2];
  wands.custom = true;
  wands.colour2 = 12;
  const stats kept_armor = picked().type_stats[1];

  draw();
  ASSERT_NE(text.last("CREATE 3 ITEMS"), nullptr);
  const auto sent = creations(sent_by(3, [&] { click_create(); }));
  ASSERT_EQ(sent.size(), 3u);
  struct Expected {
    std::int16_t id;
    std::uint32_t attribute_word;
    std::uint32_t slaying_word;
    std::string colour_text;
  };
  // The sword's word is 3 << 27 for the upgrade, 8 << 22 for the kind and 7 << 14 for the value:
  // 0x18000000 + 0x02000000 + 0x0001C000. In its slaying word the low half 0x3E8 is 1000 for a
  // value of 10, and the high half is 1 for kind 2. The wand's custom flag is the lowest bit.
  const Expected expected[] = {{kSword, 0x1A01C000u, 0x000103E8u, "c=5,0"},
                               {kCap, 0, 0, ""},
                               {kWand, 0x00000001u, 0, "c=0,12"}};
  for (std::size_t i = 0; i < 3; ++i) {
    const Bytes& m = sent[i];
    // The message has the item id at 11, the attribute word at 15, the quantity at 19, a colour
    // text field of 42 bytes from 23 to 64, and the slaying word at 65.
    ASSERT_EQ(m.size(), 69u);
    EXPECT_EQ(u32_at(m, 0), 0x0FA314DCu);
    EXPECT_EQ(u16_at(m, 6), 120);
    EXPECT_EQ(u16_at(m, 8), 130);
    EXPECT_EQ(m[10], 0);
    EXPECT_EQ(i32_at(m, 11), expected[i].id) << i;
    EXPECT_EQ(u32_at(m, 15), expected[i].attribute_word) << i;
    EXPECT_EQ(i32_at(m, 19), 5) << i;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 23)), expected[i].colour_text);
    // Starts at the terminating zero, so it proves both that the text ends and that the rest of
    // the field holds no stray bytes. For "c=5,0" these are bytes 28 to 64.
    for (std::size_t b = 23 + expected[i].colour_text.size(); b < 65; ++b) {
      ASSERT_EQ(m[b], 0) << i << " byte " << b;
    }
    EXPECT_EQ(u32_at(m, 65), expected[i].slaying_word) << i;
  }
  const auto lines = event_lines();
  // One event line stands for the whole batch, not one per item.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Created 3 items (x5)");
  EXPECT_EQ(lines[0].colour, 1);

  // The selection empties; the quantity, mode and per-type stats stay.
  EXPECT_TRUE(picked().selection.empty());
  EXPECT_EQ(picked().edited_index, 0);
  // A tester can pick the next items and create them with the same settings, so these have to
  // survive the creation.
  EXPECT_EQ(picked().create_quantity, 5);
  EXPECT_FALSE(picked().one_by_one);
  EXPECT_EQ(picked().type_stats[0].primary_value, 7);
  EXPECT_EQ(picked().type_stats[1], kept_armor);
}

TEST_F(TesterSelectionTest, OneItemAtQuantityOneIsCreatedWithoutASuffix) {
  pick({kPotion});
  draw();
  ASSERT_NE(text.last("CREATE 1 ITEM"), nullptr);
  const auto sent = creations(sent_by(1, [&] { click_create(); }));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(i32_at(sent[0], 19), 1);
  const auto lines = event_lines();
  ASSERT_EQ(lines.size(), 1u);
  // Both the plural and the "(x5)" part depend on the numbers: one item reads "item", and quantity
  // 1 adds nothing.
  EXPECT_EQ(lines[0].text, "Created 1 item");
  EXPECT_TRUE(picked().selection.empty());
}

TEST_F(TesterSelectionTest, ItemsThatTakeNoStatsAreCreatedBare) {
  // Each mode with stats everywhere they could come from.
  for (const bool one_by_one : {false, true}) {
    picked().one_by_one = one_by_one;
    // The per-type records get 4 and 3, the items' own records 6 and 9, so the numbers in the
    // message tell which source was read.
    for (auto& s : picked().type_stats) s.upgrade = 4, s.colour1 = 3;
    pick({kSword, kPotion, kUnlisted});
    for (auto& item : picked().selection) item.stats.upgrade = 6, item.stats.colour1 = 9;
    EXPECT_EQ(tester().stats_of(picked().selection[0]).upgrade, one_by_one ? 6 : 4);
    // The potion and the unlisted id have stats set in their own records too, yet stats_of answers
    // with a default record in both modes.
    EXPECT_EQ(tester().stats_of(picked().selection[1]), stats{});
    EXPECT_EQ(tester().stats_of(picked().selection[2]), stats{});

    // Calls the creation directly, without the button. It empties the selection, so the second
    // pass of the loop picks afresh.
    const auto sent = creations(sent_by(3, [&] { tester().create_selected_items(); }));
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(u32_at(sent[0], 15), (one_by_one ? 6u : 4u) << 27);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 23)),
              one_by_one ? "c=9,0" : "c=3,0");
    for (const std::size_t i : {1u, 2u}) {
      EXPECT_EQ(i32_at(sent[i], 11), i == 1 ? kPotion : kUnlisted);
      for (std::size_t b = 15; b < 69; ++b) {
        // Bytes 19 to 22 hold the quantity, which is not zero. Everything else from the attribute
        // word to the slaying word must be.
        if (b >= 19 && b < 23) continue;
        ASSERT_EQ(sent[i][b], 0) << one_by_one << " " << i << " byte " << b;
      }
    }
  }
}

TEST_F(TesterSelectionTest, AnEmptySelectionDisablesCreateAndClearAndShowsTheHint) {
  draw();
  EXPECT_NE(text.last("SELECTED (0)"), nullptr);
  // The hint, wrapped to the list's width, in the list's top corner.
  std::string hint;
  for (const auto& t : text.texts()) {
    // Keeps just the texts at the hint's left edge and within the list's height, which leaves out
    // the heading and the editor.
    if (t.x != kPanelX + 6 || t.y < kListY + 6 || t.y >= kListY + 98) continue;
    EXPECT_EQ(tester_menu::pack(t.colour), tester_menu::kMutedText) << t.text;
    EXPECT_EQ(t.size, 9);
    EXPECT_LE(t.w, kPanelW - 12);
    // The lines are joined with spaces again, so the test does not depend on where the wrapping
    // breaks them.
    hint += (hint.empty() ? "" : " ") + t.text;
  }
  EXPECT_EQ(hint, "Pick items on the left (Ctrl / Shift for several) or add a full set.");
  const auto* create = text.last("CREATE");
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(tester_menu::pack(create->colour), tester_menu::kMutedText);
  EXPECT_TRUE(creations(sent_by(0, [&] { click_create(); })).empty());
  EXPECT_TRUE(event_lines().empty());
  // The function itself has to cope with an empty selection, apart from the disabled button: it
  // adds no event line.
  tester().create_selected_items();
  EXPECT_TRUE(event_lines().empty());
}

TEST_F(TesterSelectionTest, RowsShowNameAndSummaryAndAnUnlistedIdByItsNumber) {
  pick({kSword, kUnlisted});
  picked().type_stats[0].upgrade = 2;
  draw();
  EXPECT_NE(text.last("SELECTED (2)"), nullptr);
  const auto* sword = text.last("Short Sword");
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->y, kListY + 1);
  EXPECT_EQ(sword->x, kPanelX + 28);
  // The summary under the name (the editor below shows "+2" too).
  const auto upgrades = title_ys("+2");
  // The name sits 1 pixel and the summary 13 pixels below the row's top. A search is needed
  // because the editor draws the same text elsewhere.
  EXPECT_NE(std::find(upgrades.begin(), upgrades.end(), kListY + 13), upgrades.end());
  const auto* unlisted = text.last("999");
  ASSERT_NE(unlisted, nullptr);
  EXPECT_EQ(unlisted->y, kListY + kRowH + 1);
  EXPECT_EQ(text.all("x").size(), 2u);
}

TEST_F(TesterSelectionTest, TheEditedRowIsFilledAndAHoveredOneLit) {
  using tester_menu::rgba;
  pick({kSword, kCap, kWand});
  const rect row1{kPanelX, kListY + kRowH, kPanelW - 4, kRowH};
  const rect row2{kPanelX, kListY + 2 * kRowH, kPanelW - 4, kRowH};
  draw(kPanelX + 60, row1.y + 10);
  EXPECT_TRUE(drawn(rgba(160, 130, 70, 64), {kPanelX - 7, kPanelY, 1, kPanelH})) << "the rule";
  EXPECT_TRUE(drawn(rgba(0, 0, 0, 60), {kPanelX, kListY, kPanelW, 104})) << "the list";
  EXPECT_TRUE(drawn(tester_menu::kRowHover, row1));
  // In per-type mode no row is marked as edited, although edited_index is 0 and names the first
  // one.
  EXPECT_TRUE(shapes_of(rgba(86, 176, 230, 56)).empty());

  // The click switches to one by one and edits row 2. The pointer then goes back to row 1, so fill
  // and hover light are seen on different rows in one frame.
  click_row(2);
  draw(kPanelX + 60, row1.y + 10);
  EXPECT_TRUE(drawn(rgba(86, 176, 230, 56), row2));
  EXPECT_TRUE(drawn(tester_menu::kRowHover, row1));
  // The edited row keeps its fill under the pointer.
  draw(kPanelX + 60, row2.y + 10);
  EXPECT_TRUE(drawn(rgba(86, 176, 230, 56), row2));
  EXPECT_FALSE(drawn(tester_menu::kRowHover, row2));

  // The remove mark lights under the pointer.
  draw(kPanelX + kPanelW - 10, row1.y + 12);
  const auto marks = text.all("x");
  ASSERT_EQ(marks.size(), 3u);
  for (const auto& mark : marks) {
    // Each mark is drawn 5 pixels below its row's top, and that height tells which row a mark
    // belongs to.
    EXPECT_EQ(tester_menu::pack(mark.colour),
              mark.y == row1.y + 5 ? rgba(255, 138, 120, 255) : tester_menu::kMutedText);
  }
}

TEST_F(TesterSelectionTest, SamePerTypeShowsAnEditorPerCategoryInOrder) {
  // The order of picking is mixed on purpose: the editors follow the category order, while the
  // potion adds neither an editor nor the note.
  pick({kWand, kPotion, kCap, kSword, kAxe});
  draw();
  const auto weapons = title_ys("WEAPONS (2)");
  const auto armor = title_ys("ARMOR (1)");
  const auto wands = title_ys("WANDS (1)");
  ASSERT_EQ(weapons.size(), 1u);
  ASSERT_EQ(armor.size(), 1u);
  ASSERT_EQ(wands.size(), 1u);
  EXPECT_EQ(weapons[0], kStatY);
  EXPECT_LT(weapons[0], armor[0]);
  EXPECT_LT(armor[0], wands[0]);
  EXPECT_TRUE(text.all("OTHERS (1)").empty());
  EXPECT_EQ(text.last("These items don't take stats."), nullptr);
  EXPECT_EQ(text.last("COPY TO ALL WEAPONS"), nullptr);

  // The first editor's "Max" fills the weapons' record only.
  click(kPanelX + 5, kStatY + 15 + 7);
  // The other two checks matter as much as this one: per-type editing must leave the armour record
  // and every item's own record alone.
  EXPECT_EQ(picked().type_stats[0].upgrade, 15);
  EXPECT_EQ(picked().type_stats[1], stats{});
  for (const auto& item : picked().selection) EXPECT_EQ(item.stats, stats{});
}

TEST_F(TesterSelectionTest, AWeaponAndAnArmourPieceGiveTwoEditorsTitledInOrder) {
  pick({kCap, kPotion, kSword});
  draw();
  const auto weapons = title_ys("WEAPONS (1)");
  const auto armor = title_ys("ARMOR (1)");
  ASSERT_EQ(weapons.size(), 1u);
  ASSERT_EQ(armor.size(), 1u);
  EXPECT_LT(weapons[0], armor[0]);
  // Each editor draws this label once, so it counts the editors.
  EXPECT_EQ(text.all("STAT 1").size(), 2u);
}

TEST_F(TesterSelectionTest, OnlyOtherItemsTakeNoStats) {
  pick({kPotion, kScroll});
  draw();
  const auto* note = text.last("These items don't take stats.");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->x, kPanelX);
  EXPECT_EQ(note->y, kStatY + 2);
  EXPECT_TRUE(text.all("STAT 1").empty());

  // One by one the same items say it of the edited one.
  click(kPanelX + 60, kChipsY + 7);
  ASSERT_FALSE(picked().one_by_one);
  click_row(1);
  ASSERT_TRUE(picked().one_by_one);
  EXPECT_NE(text.last("TOWN SCROLL"), nullptr);
  EXPECT_NE(text.last("This item doesn't take stats."), nullptr);
}

TEST_F(TesterSelectionTest, ARowClickEditsThatItemOneByOne) {
  pick({kSword, kCap, kUnlisted});
  // A leftover offset, so that the rewind to 0 on a row click can be seen.
  picked().stat_editor_scroll = 30;
  click_row(1);
  EXPECT_TRUE(picked().one_by_one);
  EXPECT_EQ(picked().edited_index, 1);
  EXPECT_EQ(picked().stat_editor_scroll, 0);
  EXPECT_NE(text.last("LEATHER CAP"), nullptr);
  EXPECT_EQ(text.all("STAT 1").size(), 1u);
  EXPECT_NE(text.last("COPY TO ALL ARMOR"), nullptr);

  // Its own record is edited, never the per-type one.
  click(kPanelX + 5, kStatY + 15 + 7);
  EXPECT_EQ(picked().selection[1].stats.upgrade, 15);
  EXPECT_EQ(picked().type_stats[1], stats{});

  click_row(2);
  // The editor's title for an unlisted id is "?", whereas its row shows the number.
  EXPECT_NE(text.last("?"), nullptr);
  EXPECT_NE(text.last("This item doesn't take stats."), nullptr);
}

TEST_F(TesterSelectionTest, CopyToAllGivesTheEditedStatsToItsCategory) {
  pick({kSword, kCap, kAxe});
  click_row(0);
  picked().selection[0].stats.primary_kind = 8;
  picked().selection[0].stats.primary_value = 3;
  draw();
  const auto* copy = text.last("COPY TO ALL WEAPONS");
  ASSERT_NE(copy, nullptr);
  // The position is taken from the drawn label, so the test does not need to know how tall the
  // editor above it is.
  click(copy->x + 2, copy->y + 2);
  // The axe is the other weapon and gets the whole record; the cap between them is of another
  // category and keeps its defaults.
  EXPECT_EQ(picked().selection[2].stats, picked().selection[0].stats);
  EXPECT_EQ(picked().selection[1].stats, stats{});
  const auto lines = event_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Stats copied");
}

TEST_F(TesterSelectionTest, TheModeChipsSwitchAndRewindTheStatArea) {
  pick({kSword});
  // The second chip starts after the first one's width and a gap of 3; the last 5 pixels lead
  // inside it.
  const int one_by_one_x = kPanelX + tester().chip_width("Same per type") + 3 + 5;
  struct Step {
    int x;
    bool one_by_one;
  };
  for (const Step& s : {Step{one_by_one_x, true}, Step{kPanelX + 5, false},
                        Step{one_by_one_x, true}}) {
    // Set again before each step, so every switch has something to rewind.
    picked().stat_editor_scroll = 12;
    click(s.x, kChipsY + 7);
    EXPECT_EQ(picked().one_by_one, s.one_by_one) << s.x;
    EXPECT_EQ(picked().stat_editor_scroll, 0) << s.x;
  }
}

TEST_F(TesterSelectionTest, TheListScrollsByTheWheelAndOnlyShownRowsTakeClicks) {
  pick({kSword, kCap, kWand, kPotion, kScroll, kAxe});
  // Six rows of 26 in a list of 104: at most 52 down, two rows a notch.
  wheel(kPanelX + 60, kListY + 20, -120);
  // Six rows need 156 pixels and 104 are shown, which leaves 52. One notch already reaches that
  // end, and the two further ones change nothing.
  EXPECT_EQ(picked().selection_scroll, 52);
  EXPECT_EQ(text.last("Short Sword"), nullptr);
  ASSERT_NE(text.last("Oak Wand"), nullptr);
  EXPECT_EQ(text.last("Oak Wand")->y, kListY + 1);
  wheel(kPanelX + 60, kListY + 20, -240);
  EXPECT_EQ(picked().selection_scroll, 52);

  click(kPanelX + 60, kListY + 13);
  // With 52 pixels scrolled off, the topmost row on the screen is selection index 2, so the click
  // must count the offset in.
  EXPECT_EQ(picked().edited_index, 2);
  // The rows scrolled out above take no click: the chips below the list do.
  click(kPanelX + 5, kChipsY + 7);
  EXPECT_FALSE(picked().one_by_one);
  // Three notches up from 52 would go far past the top; the offset stops at 0.
  wheel(kPanelX + 60, kListY + 20, 360);
  EXPECT_EQ(picked().selection_scroll, 0);
}

TEST_F(TesterSelectionTest, TheStatAreaScrollsByTheWheelWithinItsContent) {
  pick({kSword, kCap, kWand});
  draw();
  const auto before = title_ys("WANDS (1)");
  ASSERT_EQ(before.size(), 1u);
  wheel(kPanelX + 60, kStatY + 50, -120);
  EXPECT_EQ(picked().stat_editor_scroll, 40);
  draw();
  // A notch moves this area by 40 pixels, and the title moves up by as much.
  EXPECT_EQ(title_ys("WANDS (1)"), std::vector<int>{before[0] - 40});
  // The three editors are taller than the area, but not by 20 notches.
  for (int i = 0; i < 20; ++i) wheel(kPanelX + 60, kStatY + 50, -120);
  const int bottom = picked().stat_editor_scroll;
  EXPECT_GT(bottom, 40);
  EXPECT_LT(bottom, 20 * 40);
  // One more frame without the wheel shows that the offset reached is a valid one, which drawing
  // does not correct further.
  draw();
  EXPECT_EQ(picked().stat_editor_scroll, bottom);
}

TEST_F(TesterSelectionTest, TheRemoveMarkTakesTheClickOverTheRow) {
  pick({kSword, kCap, kWand});
  click_remove(0);
  ASSERT_EQ(picked().selection.size(), 2u);
  EXPECT_EQ(picked().selection[0].id, kCap);
  // Had the row under the mark taken the click as well, the mode would have changed to one by one.
  EXPECT_FALSE(picked().one_by_one);
}

TEST_F(TesterSelectionTest, RemovingTheEditedLastItemMovesTheEdit) {
  pick({kSword, kCap, kWand});
  click_row(2);
  ASSERT_EQ(picked().edited_index, 2);
  click_remove(2);
  ASSERT_EQ(picked().selection.size(), 2u);
  // Index 2 no longer exists in a list of two, so the edit moves to the new last item.
  EXPECT_EQ(picked().edited_index, 1);
  EXPECT_NE(text.last("LEATHER CAP"), nullptr);
  // An index left beyond the list by a tab names the last item, row and editor alike.
  tester_menu::remove_from_selection(picked(), kCap);
  picked().edited_index = 7;
  draw();
  EXPECT_EQ(picked().edited_index, 0);
  EXPECT_NE(text.last("SHORT SWORD"), nullptr);
  tester_menu::add_to_selection(picked(), kCap);
  click_row(1);
  click_remove(1);
  click_remove(0);
  EXPECT_TRUE(picked().selection.empty());
  // An empty selection has no last item; the index then rests at 0 and the mode stays as it was.
  EXPECT_EQ(picked().edited_index, 0);
  EXPECT_TRUE(picked().one_by_one);
  EXPECT_NE(text.last("SELECTED (0)"), nullptr);
}

TEST_F(TesterSelectionTest, ClearEmptiesTheSelectionAndKeepsTheSettings) {
  pick({kSword, kCap});
  click_row(1);
  choose_quantity(3);
  click(kPanelX + 76 + 30, kBarY + 10);
  EXPECT_TRUE(picked().selection.empty());
  EXPECT_EQ(picked().edited_index, 0);
  EXPECT_EQ(picked().create_quantity, 3);
  EXPECT_TRUE(picked().one_by_one);
}

TEST_F(TesterSelectionTest, TheQuantityListOffersOneToTen) {
  pick({kSword});
  click(kPanelX + 40, kBarY + 10);
  ASSERT_TRUE(tester().dropdown.open);
  EXPECT_EQ(tester().dropdown.options,
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(tester().dropdown.selected, 0);
  // Options are counted from 0, so the last one, index 9, means quantity 10.
  tester().dropdown.on_select(9);
  EXPECT_EQ(picked().create_quantity, 10);
  draw();
  EXPECT_NE(text.last("10"), nullptr);
}

TEST_F(TesterSelectionTest, TheCreateItemsTabCarriesTheCountWhileItemsArePicked) {
  const int items_label = tester().text_width(to_upper_title("Create Items"), 10, -3);
  const int sets_label = tester().text_width(to_upper_title("Sets"), 10, -3);
  // The close button first, then the tabs in bar order; the Sets tab tells
  // the spacing.
  auto tab = [&](int i) { return tester().hit_regions[static_cast<std::size_t>(i) + 1].area; };
  frame();
  // Without a badge, a tab is its label plus a fixed spacing. The Sets tab never has a badge, so
  // its width less its label gives that spacing.
  EXPECT_EQ(tab(1).w, items_label + tab(2).w - sets_label);
  EXPECT_EQ(text.last("2"), nullptr);

  pick({kSword, kCap});
  text.clear();
  recorded().shapes.clear();
  frame();
  const int badge = tester().text_width("2", 8, 0) + 10;
  const int spacing = tab(2).w - sets_label;
  EXPECT_EQ(tab(1).w, items_label + badge + spacing);
  // The tab is wider by the whole badge, and the next tab has to move right with it, keeping its
  // gap of 2.
  EXPECT_EQ(tab(2).x, tab(1).x + tab(1).w + 2);
  const auto* count = text.last("2");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(tester_menu::pack(count->colour), tester_menu::rgba(8, 18, 26, 255));
  EXPECT_EQ(count->size, 8);
  EXPECT_EQ(count->font, 0);
  EXPECT_EQ(count->x, tab(1).x + spacing / 2 + items_label + 5);
  EXPECT_EQ(count->y, kTop + 37);
  // Of the badge's width 4 pixels are the gap to the label and the rest is the drawn box.
  EXPECT_EQ(count->w, badge - 4);
  EXPECT_EQ(count->h, 12);
  const auto fills = shapes_of(tester_menu::accent());
  // Other parts of the window may use the accent too, so the badge is found as the rounded fill.
  // Its radius of 6 is half its height of 12, which makes the ends fully round.
  const auto round = std::find_if(fills.begin(), fills.end(), [](const auto& shape) {
    return shape.kind == RecordingRenderer::ShapeCall::kRoundFill;
  });
  ASSERT_NE(round, fills.end());
  EXPECT_TRUE(at(*round, {count->x, count->y, count->w, count->h}));
  EXPECT_EQ(round->radius, 6);

  // The count follows the selection and goes with its last item.
  tester_menu::add_to_selection(picked(), kWand);
  text.clear();
  frame();
  EXPECT_NE(text.last("3"), nullptr);
  picked().selection.clear();
  text.clear();
  frame();
  EXPECT_EQ(text.last("3"), nullptr);
  EXPECT_EQ(tab(1).w, items_label + tab(2).w - sets_label);
}

}  // namespace
}  // namespace qm::test
