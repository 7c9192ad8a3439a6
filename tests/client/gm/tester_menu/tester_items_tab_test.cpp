// The Create Items tab: what the search, category and slot keep, when the
// list filters again, and the row clicks through the window as a person's
// clicks arrive, Shift ranges included.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gm/item_creator/dialog_box_item_creator.h"
#include "client/gm/tester_menu/item_filter.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/windows/bounties/lower_copy.h"
#include "client/windows/items/item.h"
#include "client/render/backend.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/recording_backend.h"

namespace qm::test {
namespace {

using tester_menu::catalog_item;

// Checks the item filter by itself on a small hand-made catalogue, then the whole tab through its
// window. In the window tests put fills the game's item table, a frame brings the catalogue and
// the filtered list up to date, and taps on rows change the selection and the range anchor.
// Filtered lists hold positions in the catalogue rather than ids, so ids_of translates them before
// they are compared. After setting definitions, a search or a scroll directly, the tests run a
// frame before the next tap.
constexpr int kShiftKey = 16;

catalog_item entry(std::int16_t id, const std::string& name, std::uint8_t category,
                   std::uint8_t slot = 0) {
  catalog_item e;
  e.id = id;
  e.name = name;
  // Derived from name here so that the two spellings of an entry cannot drift apart.
  e.lower_name = to_lower_copy(name);
  e.category = category;
  e.slot = slot;
  return e;
}

// Ascending ids, as the catalogue keeps them.
std::vector<catalog_item> small_catalog() {
  // The entries are picked to tell the ways of matching apart. For the search 12, Long Sword can
  // match by its id alone and Rune 112 by its name alone, while ids 120 and 212 merely contain the
  // digits and must stay out.
  return {entry(5, "Potion 12", tester_menu::kOthers),
          entry(12, "Long Sword", tester_menu::kWeapons),
          entry(30, "Helm 12a", tester_menu::kArmor, 1),
          entry(40, "Rune 112", tester_menu::kOthers),
          entry(120, "Oak Wand", tester_menu::kWands),
          entry(212, "Plate Mail", tester_menu::kArmor, 2)};
}

std::vector<int> ids_of(const std::vector<catalog_item>& catalog,
                        const std::vector<std::int32_t>& positions) {
  std::vector<int> out;
  // Each position is used as an index without a check, so it must come from a filter run over this
  // same catalogue.
  for (const std::int32_t p : positions) out.push_back(catalog[static_cast<std::size_t>(p)].id);
  return out;
}

TEST(TesterItemFilter, SearchCategoryAndSlotKeepTheirEntriesInIdOrder) {
  struct Case {
    const char* search;
    std::int32_t category;
    std::int32_t slot;
    std::vector<int> ids;
  };
  const Case cases[] = {
      // Digits match names that hold them and the item of that id.
      {"12", -1, 0, {5, 12, 30, 40}},
      // A letter after them leaves names only.
      {"12a", -1, 0, {30}},
      {"0012", -1, 0, {12}},
      {"SWORD", -1, 0, {12}},
      {"", -1, 0, {5, 12, 30, 40, 120, 212}},
      {"nothing", -1, 0, {}},
      {"", tester_menu::kArmor, 0, {30, 212}},
      {"", tester_menu::kArmor, 2, {212}},
      {"12", tester_menu::kArmor, 0, {30}},
      // The slot only counts for Armor.
      {"", tester_menu::kWeapons, 2, {12}},
      {"", -1, 1, {5, 12, 30, 40, 120, 212}},
      {"", tester_menu::kWands, 0, {120}},
      // More digits than any id holds match no id and never overflow.
      {"99999999999999999999", -1, 0, {}},
      {"112", -1, 0, {40}},
  };
  const auto catalog = small_catalog();
  for (const Case& c : cases) {
    // The stale 99 shows that the filter replaces the old contents instead of adding to them. If
    // it stayed, ids_of would index far past the six entries.
    std::vector<std::int32_t> positions = {99};
    tester_menu::filter_catalog(catalog, c.search, c.category, c.slot, positions);
    EXPECT_EQ(ids_of(catalog, positions), c.ids)
        << '"' << c.search << "\" " << c.category << " " << c.slot;
  }
}

TEST(TesterItemFilter, TheListFiltersAgainOnlyWhenTheKeyChanges) {
  // The key joins search, category and slot with bars, so a change in one of the three gives a
  // different key.
  EXPECT_EQ(tester_menu::item_filter_key_of("Sword", -1, 0), "Sword|-1|0");
  EXPECT_EQ(tester_menu::item_filter_key_of("", 1, 10), "|1|10");

  const auto catalog = small_catalog();
  tester_menu::items_tab_state items;
  // As the catalogue build leaves it.
  std::string key = "?";
  items.item_list_scroll = 44;
  // A real key holds two bars, so "?" equals none of them and the first call has to filter.
  // Filtering also takes the scroll from 44 back to the top.
  EXPECT_TRUE(tester_menu::refilter_items(catalog, items, key));
  EXPECT_EQ(key, "|-1|0");
  EXPECT_EQ(items.filtered_items.size(), 6u);
  EXPECT_EQ(items.item_list_scroll, 0);

  items.item_list_scroll = 44;
  // With an unchanged key the call returns false and must leave the scroll alone; otherwise the
  // list would jump to the top while the user scrolls.
  EXPECT_FALSE(tester_menu::refilter_items(catalog, items, key));
  EXPECT_EQ(items.item_list_scroll, 44);

  items.item_search = "mail";
  EXPECT_TRUE(tester_menu::refilter_items(catalog, items, key));
  EXPECT_EQ(ids_of(catalog, items.filtered_items), (std::vector<int>{212}));
  EXPECT_EQ(items.item_list_scroll, 0);
}

// The window on the Create Items tab over definitions put in the game's table.
class TesterItemsTabTest : public TesterMenuFixture {
 protected:
  static constexpr int kListX = kContentX + 80;
  static constexpr int kListY = kContentY + 35;

  // Members are built before this body runs, so the recording renderer is already constructed when
  // the tab is selected. The table starts as 7000 empty slots, which the tab treats as definitions
  // that have not arrived.
  TesterItemsTabTest() {
    game.item_table.clear();
    game.item_table.resize(7000);
    tester().select_tab(tester_menu::kItemsTab);
  }
  ~TesterItemsTabTest() override {
    // Releases Shift whatever the test did, so that a held key does not carry over into the next
    // test.
    input()->feed_key_up(kShiftKey);
    game.item_table.clear();
  }
  // Stores the definition in the slot of its own id, replacing what was there. The id must lie
  // from 0 to 6999, the size the constructor gives the table. In these tests effect 1 lists as a
  // weapon and effect 2 as armour, whose position then decides the slot.
  void put(int id, const std::string& name, std::int16_t effect, std::uint8_t position = 0,
           std::int16_t level = 0) {
    auto d = std::make_unique<CItem>();
    d->id = static_cast<std::int16_t>(id);
    d->name = name;
    d->effect_type = effect;
    d->equip_position = position;
    d->required_level = level;
    d->display_id = 1;
    game.item_table[static_cast<std::size_t>(id)] = std::move(d);
  }
  // Swords with ids 101, 102, ... in list order.
  void put_swords(int count) {
    for (int i = 0; i < count; ++i) put(101 + i, "Sword " + std::to_string(i), 1);
  }
  // Counts rows from the top edge of the list as drawn, without the scroll. Row 2 is centred at 22
  // * 2 + 11 = 55 below that edge; once the list is scrolled, the same place shows a later item.
  static int row_centre(int row) { return kListY + 22 * row + 11; }
  void tap_row(int row) { tap(kListX + 120, row_centre(row)); }
  // Shift must be down for the whole tap, since the click is judged with the key held, and up
  // again before a later plain tap.
  void shift_tap_row(int row) {
    input()->feed_key_down(kShiftKey);
    tap_row(row);
    input()->feed_key_up(kShiftKey);
  }
  // Button k of the category column ("All" first).
  void tap_category(int k) { tap(kContentX + 36, kContentY + 20 * k + 8); }
  // Slot buttons follow each other every 17 pixels, starting 117 below the content top, so j = 2
  // taps at 117 + 34 + 7 = 158. They are there to hit just while Armor is chosen.
  void tap_slot(int j) { tap(kContentX + 36, kContentY + 117 + 17 * j + 7); }

  // Returns ids in the order they were chosen, not in list order; the range tests depend on this.
  std::vector<int> selected_ids() {
    std::vector<int> out;
    for (const auto& s : tester().picked.selection) out.push_back(s.id);
    return out;
  }
  std::vector<int> listed_ids() {
    return ids_of(tester().catalog.item_catalog, tester().items.filtered_items);
  }

  using Shape = RecordingRenderer::ShapeCall;
  std::vector<Shape>& shapes() {
    // The cast is unchecked and holds only while renderer_scope has its recording renderer
    // installed.
    return static_cast<RecordingRenderer*>(qm::shared::render::get_renderer())->shapes;
  }
  // Whether a fill or outline of exactly this box and colour was drawn.
  bool drew(Shape::Kind kind, int x, int y, int w, int h, std::uint32_t colour) {
    for (const Shape& s : shapes()) {
      if (s.kind == kind && s.x == x && s.y == y && s.width == w && s.height == h &&
          tester_menu::pack(s.color) == colour) {
        return true;
      }
    }
    return false;
  }

  RecordingRendererScope renderer_scope{std::make_shared<CallRecord>()};
};

TEST_F(TesterItemsTabTest, ShowsOnlyLoadingUntilTheDefinitionsArrive) {
  frame();
  const RecordedText* loading = text.last("Loading items...");
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->x, kContentX);
  EXPECT_EQ(loading->y, kContentY + 4);
  EXPECT_EQ(loading->size, 10);
  EXPECT_EQ(tester_menu::pack(loading->colour), tester_menu::kMutedText);
  EXPECT_EQ(text.last("All"), nullptr);
  EXPECT_EQ(text.last("0 found \xC2\xB7 Ctrl/Shift = several"), nullptr);

  put(1, "Short Sword", 1);
  put(2, "Cape", 2, 12);
  // Drops the texts of the first frame, or last would still find the loading line there.
  text.clear();
  frame();
  EXPECT_EQ(text.last("Loading items..."), nullptr);
  ASSERT_NE(text.last("2 found \xC2\xB7 Ctrl/Shift = several"), nullptr);
  EXPECT_NE(text.last("Short Sword"), nullptr);
  EXPECT_NE(text.last("Cape"), nullptr);
}

TEST_F(TesterItemsTabTest, TypingInTheSearchNarrowsTheList) {
  put(5, "Potion 12", 0);
  put(12, "Long Sword", 1);
  put(30, "Helm 12a", 2, 1);
  put(40, "Oak Wand", 13);
  frame();
  EXPECT_EQ(listed_ids(), (std::vector<int>{5, 12, 30, 40}));

  tap(kListX + 20, kContentY + 8);
  ASSERT_TRUE(tester().is_editing());
  EXPECT_EQ(tester().edit_field_id, DialogBox_TesterMenu::kItemSearchFieldId);
  type("12");
  frame();
  EXPECT_EQ(listed_ids(), (std::vector<int>{5, 12, 30}));
  EXPECT_NE(text.last("3 found \xC2\xB7 Ctrl/Shift = several"), nullptr);
  // The capital A extends the search to 12A, which still finds Helm 12a. Long Sword drops out
  // because it matched by its id, and a search with a letter in it compares names alone.
  type("A");
  frame();
  EXPECT_EQ(listed_ids(), (std::vector<int>{30}));
  type("x");
  frame();
  EXPECT_TRUE(listed_ids().empty());
  EXPECT_NE(text.last("0 found \xC2\xB7 Ctrl/Shift = several"), nullptr);
}

TEST_F(TesterItemsTabTest, RowsShowTheirTagAndCutNamesThatDoNotFit) {
  put(1, "Iron Helm", 2, 1, 30);
  put(2, "Dagger", 1);
  put(3, std::string(40, 'n'), 1);
  put(4, "Ring of Dust", 2, 15);
  frame();
  // Six pixels a byte: a tag of w pixels leaves 257 - (w + 4) - 48 for the name.
  const RecordedText* helm_tag = text.last("Head \xC2\xB7 Lv30");
  ASSERT_NE(helm_tag, nullptr);
  EXPECT_EQ(helm_tag->size, 8);
  EXPECT_EQ(helm_tag->flags, 6);
  // The tag is 12 bytes long, as the middle dot takes two in UTF-8, so t is 12 * 6 + 4 = 76. That
  // puts the tag 179 from the list's left edge and leaves the name a box of 257 - 76 - 44 = 137.
  const int t = 12 * 6 + 4;
  EXPECT_EQ(helm_tag->x, kListX + 257 - t - 2);
  EXPECT_EQ(helm_tag->w, t);
  EXPECT_EQ(tester_menu::pack(helm_tag->colour), tester_menu::kMutedText);
  const RecordedText* helm = text.last("Iron Helm");
  ASSERT_NE(helm, nullptr);
  EXPECT_EQ(helm->x, kListX + 40);
  EXPECT_EQ(helm->w, 257 - t - 44);
  EXPECT_EQ(helm->size, 9);
  EXPECT_EQ(tester_menu::pack(helm->colour), tester_menu::kListText);

  // "Weapon": a 40-pixel tag leaves 169; the cut keeps what fits 169 - 18.
  EXPECT_NE(text.last("Weapon"), nullptr);
  // The three dots take 18 pixels, leaving 151, and 151 / 6 gives 25 whole letters.
  EXPECT_NE(text.last(std::string(25, 'n') + "..."), nullptr);
  // An armour piece worn nowhere named by a slot is tagged by its category.
  const RecordedText* ring_tag = text.last("Armor");
  ASSERT_NE(ring_tag, nullptr);
  // The Armor category button draws the same word, so flags and size are checked to show that this
  // is the row's tag.
  EXPECT_EQ(ring_tag->flags, 6);
  EXPECT_EQ(ring_tag->size, 8);
}

TEST_F(TesterItemsTabTest, TheCurrentButtonChosenRowsAndTheHoveredRowAreMarked) {
  using tester_menu::rgba;
  ASSERT_TRUE(renderer_scope.ok());
  put_swords(30);
  frame();
  tap_row(0);
  // The tap drew frames with the pointer over row 0; they are dropped so that the hover checks see
  // the next frame alone.
  shapes().clear();
  // The pointer over row 2 and the Armor button.
  frame(kListX + 120, row_centre(2));
  const int row0 = kListY;
  EXPECT_TRUE(drew(Shape::kFill, kListX, row0, 257, 22, rgba(86, 176, 230, 56)));
  EXPECT_TRUE(drew(Shape::kFill, kListX, row0 + 21, 257, 1, rgba(255, 255, 255, 8)));
  // Row 1 is neither chosen nor under the pointer, so it must not get the hover fill that row 2
  // gets.
  EXPECT_FALSE(drew(Shape::kFill, kListX, row0 + 22, 257, 22, tester_menu::kRowHover));
  EXPECT_TRUE(drew(Shape::kFill, kListX, row0 + 44, 257, 22, tester_menu::kRowHover));
  EXPECT_TRUE(drew(Shape::kFill, kListX, kListY, 262, 372 - 35, rgba(0, 0, 0, 60)));
  // 30 rows of 22 overflow the list: the bar runs along its right edge.
  EXPECT_TRUE(drew(Shape::kFill, kListX + 259, kListY, 3, 372 - 35, rgba(30, 28, 24, 220)));

  EXPECT_TRUE(drew(Shape::kFill, kContentX, kContentY, 72, 17, rgba(255, 255, 255, 12)));
  EXPECT_TRUE(drew(Shape::kOutline, kContentX, kContentY, 72, 17, tester_menu::kDefaultAccent));
  EXPECT_TRUE(drew(Shape::kFill, kContentX, kContentY + 20, 72, 17, rgba(20, 23, 27, 255)));
  EXPECT_TRUE(drew(Shape::kOutline, kContentX, kContentY + 20, 72, 17, rgba(58, 61, 64, 255)));
  const RecordedText* all = text.last("All");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(tester_menu::pack(all->colour), tester_menu::kBrightText);
  EXPECT_EQ(all->flags, 5);
  shapes().clear();
  // Button 2 covers 40 to 56 below the content top, so 48 is inside it. It is hovered but not
  // chosen and takes a third pair of colours.
  frame(kContentX + 36, kContentY + 48);
  EXPECT_TRUE(drew(Shape::kOutline, kContentX, kContentY + 40, 72, 17, rgba(93, 90, 82, 255)));
  ASSERT_NE(text.last("Armor"), nullptr);
  EXPECT_EQ(tester_menu::pack(text.last("Armor")->colour), rgba(183, 175, 162, 255));
}

TEST_F(TesterItemsTabTest, APlainClickTogglesTheRow) {
  put_swords(3);
  frame();
  tap_row(1);
  EXPECT_EQ(selected_ids(), (std::vector<int>{102}));
  EXPECT_EQ(tester().items.range_anchor, 102);
  // The chosen row reads bright.
  ASSERT_NE(text.last("Sword 1"), nullptr);
  EXPECT_EQ(tester_menu::pack(text.last("Sword 1")->colour), tester_menu::kBrightText);

  tap_row(2);
  // Points the edited index at the entry about to be removed. With one entry left, index 1 would
  // lie past the end, so it has to come back to 0.
  tester().picked.edited_index = 1;
  tap_row(2);
  EXPECT_EQ(selected_ids(), (std::vector<int>{102}));
  // The anchor follows the last clicked row even when that click took the row out of the
  // selection.
  EXPECT_EQ(tester().items.range_anchor, 103);
  EXPECT_EQ(tester().picked.edited_index, 0);
  // A click below the last row picks nothing.
  tap_row(5);
  EXPECT_EQ(selected_ids(), (std::vector<int>{102}));
}

TEST_F(TesterItemsTabTest, ShiftFromRowTenToRowThreeAddsTheRangeSkippingChosenOnes) {
  put_swords(12);
  frame();
  tap_row(5);
  tap_row(10);
  shift_tap_row(3);
  // Rows 3 to 10 hold ids 104 to 111. Of these 106 and 111 are already chosen and keep their
  // places, and the other six are appended in list order, although the range was drawn upwards.
  EXPECT_EQ(selected_ids(), (std::vector<int>{106, 111, 104, 105, 107, 108, 109, 110}));
  EXPECT_EQ(tester().items.range_anchor, 104);

  // Shift never removes: the same row again changes nothing.
  shift_tap_row(3);
  EXPECT_EQ(selected_ids().size(), 8u);
  // The moved anchor starts the next range.
  shift_tap_row(1);
  // The range now runs from the anchor at row 3 to row 1. Row 3 is chosen already, so 102 and 103
  // are added.
  EXPECT_EQ(selected_ids(), (std::vector<int>{106, 111, 104, 105, 107, 108, 109, 110, 102, 103}));
  EXPECT_EQ(tester().items.range_anchor, 102);
}

TEST_F(TesterItemsTabTest, ShiftWithoutAnAnchorInTheListToggles) {
  put_swords(6);
  put(200, "Shield", 2, 7);
  frame();
  // No earlier click: a Shift click toggles, off as well as on.
  tester_menu::add_to_selection(tester().picked, 103);
  shift_tap_row(2);
  EXPECT_TRUE(selected_ids().empty());
  EXPECT_EQ(tester().items.range_anchor, 103);

  // The anchor's item filtered out: only the clicked row, once.
  tester().items.item_search = "shield";
  frame();
  shift_tap_row(0);
  EXPECT_EQ(selected_ids(), (std::vector<int>{200}));
  EXPECT_EQ(tester().items.range_anchor, 200);
  // Now 200 is itself the anchor and is listed, so this click is a range of one row that is
  // already chosen. It adds nothing and, unlike a toggle, does not remove the item.
  shift_tap_row(0);
  EXPECT_EQ(selected_ids(), (std::vector<int>{200}));
}

TEST_F(TesterItemsTabTest, CategoryButtonsResetTheSlotAndTheScroll) {
  put_swords(30);
  put(200, "Iron Helm", 2, 1);
  put(201, "Plate Mail", 2, 2);
  frame();
  EXPECT_EQ(text.last("SLOT"), nullptr);

  tap_category(2);
  EXPECT_EQ(tester().items.category_filter, tester_menu::kArmor);
  EXPECT_EQ(listed_ids(), (std::vector<int>{200, 201}));
  const RecordedText* slot = text.last("SLOT");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->x, kContentX);
  EXPECT_EQ(slot->y, kContentY + 104);
  ASSERT_NE(text.last("Ring"), nullptr);
  tap_slot(2);
  EXPECT_EQ(tester().items.slot_filter, 2);
  EXPECT_EQ(listed_ids(), (std::vector<int>{201}));

  // Going back to All must clear slot 2 as well, or it would still be in force the next time Armor
  // is chosen.
  tap_category(0);
  EXPECT_EQ(tester().items.category_filter, -1);
  EXPECT_EQ(tester().items.slot_filter, 0);
  // Five rows down is a valid scroll for 32 rows, as 32 * 22 - 337 leaves 367 to scroll. The frame
  // therefore keeps it, and the later 0 must come from the category click.
  tester().items.item_list_scroll = 110;
  frame();
  EXPECT_EQ(tester().items.item_list_scroll, 110);
  tap_category(1);
  EXPECT_EQ(tester().items.category_filter, tester_menu::kWeapons);
  EXPECT_EQ(tester().items.item_list_scroll, 0);
  EXPECT_EQ(listed_ids().size(), 30u);
  // A slot left over has no effect outside Armor, and its buttons are gone.
  tester().items.slot_filter = 2;
  // Earlier frames drew the slot buttons, so their texts are removed before checking that none are
  // drawn now.
  text.clear();
  frame();
  EXPECT_EQ(listed_ids().size(), 30u);
  EXPECT_EQ(text.last("SLOT"), nullptr);
  EXPECT_EQ(text.last("Ring"), nullptr);
}

TEST_F(TesterItemsTabTest, TheItemCreatorButtonAtTheFootOfTheFiltersOpensWindow54) {
  // The content is 372 high; the button takes the filter column's last 17 rows.
  const int top = kContentY + 372 - 17;
  frame();
  EXPECT_EQ(text.last("ITEM CREATOR"), nullptr) << "only the loading line while loading";
  put(1, "Short Sword", 1);
  frame();
  const RecordedText* label = text.last("ITEM CREATOR");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->x, kContentX);
  EXPECT_EQ(label->y, top);
  EXPECT_EQ(label->w, 72);
  EXPECT_EQ(label->h, 17);
  ASSERT_FALSE(window_open(DialogBox_ItemCreator::kId));
  tap(kContentX + 36, top + 8);
  EXPECT_TRUE(window_open(DialogBox_ItemCreator::kId));
  EXPECT_EQ(dialogs().get_top_dialog_id(), DialogBox_ItemCreator::kId);
  // The click must reach the button alone, without picking a row or changing the category beside
  // it.
  EXPECT_TRUE(tester().picked.selection.empty());
  EXPECT_EQ(tester().items.category_filter, -1);
}

TEST_F(TesterItemsTabTest, AScrolledListClicksTheRowDrawnUnderThePointer) {
  put_swords(30);
  frame();
  tester().items.item_list_scroll = 44;
  frame();
  tap_row(0);
  // A scroll of 44 hides two rows, so the first visible one is the third sword, 103.
  EXPECT_EQ(selected_ids(), (std::vector<int>{103}));
  // A row scrolled half out above the list is drawn and clickable on its
  // visible half only.
  tester().items.item_list_scroll = 55;
  frame();
  // At scroll 55 this point is 5 + 55 = 60 into the list, and 60 / 22 gives row 2, which is 103
  // again. The click toggles it off, hence the empty selection.
  tap(kListX + 120, kListY + 5);
  EXPECT_TRUE(selected_ids().empty());
  // Two pixels above the list the hidden half of 103 would lie here, and a click on it must not
  // choose it again.
  tap(kListX + 120, kListY - 2);
  EXPECT_TRUE(selected_ids().empty());
  // This point is 15 + 55 = 70 into the list, and 70 / 22 gives row 3, which is 104.
  tap(kListX + 120, kListY + 15);
  EXPECT_EQ(selected_ids(), (std::vector<int>{104}));
}

}  // namespace
}  // namespace qm::test
