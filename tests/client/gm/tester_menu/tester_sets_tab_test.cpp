// The Sets tab as a game master uses it: the set search, the gender chips,
// cards that add the pieces suiting the gender to the selection once, and
// the grid's scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/gm/tester_menu/item_sets.h"
#include "client/render/backend.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"

namespace qm::test {
namespace {

using tester_menu::catalog_item;
using tester_menu::item_set;

// Checks set searching and gender filtering first as plain functions on hand-made lists, then
// through the whole window. The window tests fill the item table, open the tab, send taps, typing
// or wheel turns, and read back the recorded texts, sprite draws and shapes. Cards are located by
// the name the last frame drew, so a frame has to be drawn before a position is looked up. Clicks
// end in the picked selection and the event log, which the later tests compare with exact ids and
// lines.
constexpr char kMiddleDot[] = "\xC2\xB7";

// The noun stays plural for any count, so one piece reads "1 pieces".
std::string pieces_text(int n) {
  return std::to_string(n) + " pieces " + kMiddleDot + " click to add";
}

catalog_item piece(std::int16_t id, std::uint8_t gender) {
  catalog_item e;
  e.id = id;
  e.category = tester_menu::kArmor;
  e.gender = gender;
  return e;
}

// Results are indices into the given list, in list order. "on (" finds 0 and 1 but not "DRAGONET",
// which has no bracket after "on", and a single space is a real search term that matches the two
// names containing one.
TEST(TesterSetsList, TheSearchMatchesLowerCasedNamesInOrder) {
  const std::vector<item_set> sets = {
      {"Dragon (Warrior)", {1, 2}}, {"Dragon (Mage)", {3, 4}}, {"Iron", {5, 6}}, {"DRAGONET", {7, 8}}};
  struct Case {
    const char* search;
    std::vector<std::size_t> listed;
  };
  const Case cases[] = {
      {"", {0, 1, 2, 3}},   {"dragon", {0, 1, 3}}, {"DrAgOn", {0, 1, 3}}, {"(mage", {1}},
      {"on (", {0, 1}},     {"iron", {2}},         {"steel", {}},         {" ", {0, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tester_menu::sets_matching(sets, c.search), c.listed) << '"' << c.search << '"';
  }
  EXPECT_TRUE(tester_menu::sets_matching({}, "").empty());
}

// Gender 0 suits both, while 1 and 2 suit only their own. For gender 1 the set {1, 2, 3, 4, 5}
// loses 3, which is gender 2, and 4, which has no catalogue entry, leaving {1, 2, 5} in the set's
// order. A set with no piece in the catalogue gives an empty list.
TEST(TesterSetsList, PiecesForAGenderAreTheListedOnesThatSuitIt) {
  const std::vector<catalog_item> catalog = {piece(1, 0), piece(2, 1), piece(3, 2), piece(5, 0)};
  // 4 is not in the catalogue.
  const item_set set{"Mixed", {1, 2, 3, 4, 5}};
  struct Case {
    std::int32_t gender;
    std::vector<std::int16_t> pieces;
  };
  for (const Case& c : {Case{1, {1, 2, 5}}, Case{2, {1, 3, 5}}}) {
    EXPECT_EQ(tester_menu::pieces_for_gender(catalog, set, c.gender), c.pieces) << c.gender;
  }
  EXPECT_TRUE(tester_menu::pieces_for_gender(catalog, {"Gone", {7, 8}}, 1).empty());
}

// The window on its Sets tab with armour definitions and one item sheet.
class TesterSetsTabTest : public TesterMenuFixture {
 protected:
  static constexpr int X = kContentX;
  static constexpr int Y = kContentY;
  static constexpr int kGridY = Y + 23;
  static constexpr int kGridBottom = kTop + 446 - 10;

  TesterSetsTabTest() {
    // The raw pointer is kept so that tests can read the icon draws back from the sheet.
    sheet = new RecordingSprite(8, 40, 20);
    game.item_sprites.set(2, sheet);
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before load() reads it. Its id 1 is the display_id that put() gives to each item.
    std::ofstream(folder.path() / "meta.json") << R"([{"id": 1, "inventory_frame_index": 3}])";
    ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), (folder.path() / "meta.json").string());
    game.item_table.clear();
    // Clearing before resizing leaves every slot empty, which is the state the loading test starts
    // from. The size also bounds the ids that put() may use.
    game.item_table.resize(7000);
  }
  ~TesterSetsTabTest() override {
    // The metadata is one shared instance, so it is emptied here to keep this fixture's entry out
    // of later tests.
    ItemSpriteMetadata::instance().clear();
    game.item_table.clear();
  }

  // The id doubles as the table index and must be under 7000; a second put() with the same id
  // replaces the first item.
  void put(int id, const std::string& name, std::int16_t effect, std::uint8_t position) {
    auto d = std::make_unique<CItem>();
    d->id = static_cast<std::int16_t>(id);
    d->name = name;
    d->effect_type = effect;
    d->equip_position = position;
    d->display_id = 1;
    game.item_table[static_cast<std::size_t>(id)] = std::move(d);
  }
  // Sets in name order: "Dragon (Warrior)" 10, 11, 12, 14; "Dragon (Mage)"
  // 13, 14; "Iron" 20, 21; "Lady" 30, 31, both for women only. A lone helm
  // family and a sword make none.
  void put_armour() {
    // The Dragon family splits in two: helm and mail go to the Warrior set, the robe to the Mage
    // set, and the cape to both. Item 50 shares the family name but has effect 1 instead of 2, and
    // it stays out of the sets.
    put(10, "Dragon Helm", 2, 1);
    put(11, "Dragon Mail (M)", 2, 2);
    put(12, "Dragon Mail (W)", 2, 2);
    put(13, "Dragon Robe", 2, 13);
    put(14, "Dragon Cape", 2, 12);
    put(20, "Iron Helm", 2, 1);
    put(21, "Iron-Boots +2", 2, 5);
    put(30, "Lady Bodice (W)", 2, 2);
    put(31, "Lady Shoes (W)", 2, 5);
    put(40, "Lone Helm", 2, 1);
    put(41, "Lone Helm +2", 2, 1);
    put(50, "Dragon Sword", 1, 8);
  }

  void select_sets_tab() {
    // The hit regions are read after a frame has been drawn. Region 0 is not a tab, hence the
    // offset of 1.
    frame();
    const auto tab = tester().hit_regions[1 + tester_menu::kSetsTab].area;
    tap(tab.x + tab.w / 2, tab.y + tab.h / 2);
    ASSERT_EQ(tester().current_tab, tester_menu::kSetsTab);
  }
  // A fresh frame's texts.
  void redraw(int px = 0, int py = 0) {
    // Old texts and icon draws are dropped first, so shown() and card_of() can't find something
    // that only an earlier frame drew. The default pointer position keeps the cards out of their
    // hover state.
    text.clear();
    sheet->clear();
    frame(px, py);
  }
  // The whole text has to match; a part of a drawn string doesn't count.
  bool shown(const std::string& s) const { return text.last(s) != nullptr; }

  // The card whose upper-cased name the last frame drew.
  tester_menu::rect card_of(const std::string& upper_name) const {
    const RecordedText* name = text.last(upper_name);
    // A zero rectangle means that no such name was drawn, so callers test for w > 0 or let their
    // position checks fail. A name that was shortened to fit is not found either.
    if (name == nullptr) return {};
    return {name->x - 5, name->y - 3, 166, 58};
  }
  void tap_card(const std::string& upper_name) {
    redraw();
    const auto card = card_of(upper_name);
    // A failed assertion here leaves only this helper; the calling test carries on with its own
    // checks.
    ASSERT_GT(card.w, 0) << upper_name;
    tap(card.x + 80, card.y + 50);
  }
  void tap_chip(const std::string& label) {
    redraw();
    const RecordedText* chip = text.last(label);
    ASSERT_NE(chip, nullptr) << label;
    tap(chip->x + chip->w / 2, chip->y + chip->h / 2);
  }
  void search(const std::string& typed) {
    tap(X + 70, Y + 8);
    // The field is emptied after the tap and before typing, so that a term replaces the previous
    // one instead of being added to it.
    text_input_manager::instance().clear_text();
    type(typed);
    redraw();
  }
  // The text of a card, drawn 41 px under its top.
  std::string pieces_shown(const std::string& upper_name) const {
    const auto card = card_of(upper_name);
    for (const RecordedText& t : text.texts()) {
      // The count line is recognised by its exact place, 5 px right of and 41 px below the card's
      // corner. An empty result means nothing was drawn there, which differs from a card showing
      // zero pieces.
      if (t.x == card.x + 5 && t.y == card.y + 41) return t.text;
    }
    return {};
  }
  // Ids come out in the order they were picked, so comparisons with this list also check the order
  // of adding.
  std::vector<std::int16_t> selected_ids() {
    std::vector<std::int16_t> ids;
    for (const auto& s : tester().picked.selection) ids.push_back(s.id);
    return ids;
  }

  TempDir folder;
  RecordingSprite* sheet = nullptr;
};

// The items are added while the tab is already open, so the tab has to notice them on a later
// frame and not settle on the empty table it saw first.
TEST_F(TesterSetsTabTest, WaitsForTheItemDefinitions) {
  select_sets_tab();
  redraw();
  const RecordedText* loading = text.last("Loading items...");
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->x, X);
  EXPECT_EQ(loading->y, Y + 4);
  EXPECT_FALSE(shown("Search set..."));
  EXPECT_FALSE(shown("0 sets"));

  put_armour();
  redraw();
  EXPECT_FALSE(shown("Loading items..."));
  EXPECT_TRUE(shown("Search set..."));
  EXPECT_TRUE(shown("4 sets"));
}

TEST_F(TesterSetsTabTest, CardsListTheSetsInNameOrderWithTheirCount) {
  put_armour();
  select_sets_tab();
  redraw();
  const RecordedText* count = text.last("4 sets");
  ASSERT_NE(count, nullptr);
  // Right-aligned over the grid's width.
  EXPECT_EQ(count->x, X);
  EXPECT_EQ(count->w, 342);
  EXPECT_EQ(count->flags, 6);
  struct Card {
    const char* name;
    int k;
  };
  // Places run left to right, then down, with a pitch of 170 by 62 px: k = 3 lands at X + 170,
  // kGridY + 62. Warrior comes before Mage, so the halves of one family are not in alphabetical
  // order.
  for (const Card& c : {Card{"DRAGON (WARRIOR)", 0}, Card{"DRAGON (MAGE)", 1}, Card{"IRON", 2},
                        Card{"LADY", 3}}) {
    const auto card = card_of(c.name);
    EXPECT_EQ(card.x, X + (c.k % 2) * 170) << c.name;
    EXPECT_EQ(card.y, kGridY + (c.k / 2) * 62) << c.name;
  }
  EXPECT_FALSE(shown("LONE"));
}

TEST_F(TesterSetsTabTest, TheSearchListsTheSetsWhoseNameHoldsIt) {
  put_armour();
  select_sets_tab();
  struct Case {
    const char* typed;
    const char* count;
    std::vector<std::string> cards;
  };
  // Only set names are searched: "helm" finds nothing although several sets hold one. The empty
  // term comes last to show that clearing the field after a search without results brings all four
  // sets back.
  const Case cases[] = {
      {"dRaG", "2 sets", {"DRAGON (WARRIOR)", "DRAGON (MAGE)"}},
      {"(mage)", "1 sets", {"DRAGON (MAGE)"}},
      {"IRON", "1 sets", {"IRON"}},
      {"helm", "0 sets", {}},
      {"", "4 sets", {"DRAGON (WARRIOR)", "DRAGON (MAGE)", "IRON", "LADY"}},
  };
  for (const Case& c : cases) {
    search(c.typed);
    // The field's text is kept as typed; ignoring case happens in the matching.
    EXPECT_EQ(tester().sets.set_search, c.typed);
    EXPECT_TRUE(shown(c.count)) << c.typed;
    // The listed cards fill the grid from its first place.
    for (std::size_t k = 0; k < c.cards.size(); ++k) {
      const auto card = card_of(c.cards[k]);
      EXPECT_EQ(card.x, X + static_cast<int>(k % 2) * 170) << c.typed << " " << c.cards[k];
      EXPECT_EQ(card.y, kGridY + static_cast<int>(k / 2) * 62) << c.typed << " " << c.cards[k];
    }
    for (const char* other : {"DRAGON (WARRIOR)", "DRAGON (MAGE)", "IRON", "LADY"}) {
      if (std::find(c.cards.begin(), c.cards.end(), other) == c.cards.end()) {
        EXPECT_FALSE(shown(other)) << c.typed << " " << other;
      }
    }
  }
}

TEST_F(TesterSetsTabTest, TheGenderChipsChooseWhichPiecesACardCounts) {
  put_armour();
  select_sets_tab();
  redraw();
  EXPECT_EQ(tester().sets.set_gender, 1);
  struct Case {
    const char* name;
    int male;
    int female;
  };
  // The Warrior set counts 10, 11 and 14 for men and 10, 12 and 14 for women, so its total stays
  // 3. Lady is the row whose count changes, and so the one that shows the chip took effect.
  const Case cases[] = {{"DRAGON (WARRIOR)", 3, 3}, {"DRAGON (MAGE)", 2, 2}, {"IRON", 2, 2},
                        {"LADY", 0, 2}};
  for (const Case& c : cases) EXPECT_EQ(pieces_shown(c.name), pieces_text(c.male)) << c.name;
  const RecordedText* male = text.last("Male");
  const RecordedText* female = text.last("Female");
  ASSERT_NE(male, nullptr);
  ASSERT_NE(female, nullptr);
  EXPECT_EQ(male->y, Y + 1);
  EXPECT_EQ(female->x, male->x + male->w + 3);

  tap_chip("Female");
  EXPECT_EQ(tester().sets.set_gender, 2);
  redraw();
  for (const Case& c : cases) EXPECT_EQ(pieces_shown(c.name), pieces_text(c.female)) << c.name;

  tap_chip("Male");
  EXPECT_EQ(tester().sets.set_gender, 1);
}

TEST_F(TesterSetsTabTest, ACardShowsTheIconsOfItsSuitingPieces) {
  put_armour();
  select_sets_tab();
  redraw();
  const auto warrior = card_of("DRAGON (WARRIOR)");
  std::vector<int> xs;
  for (const auto& d : sheet->draws()) {
    // The Mage card lies in the same row, 170 px to the right, so the limit on x is what keeps its
    // icons out.
    if (d.y >= warrior.y && d.y < warrior.y + 58 && d.x < warrior.x + 166) xs.push_back(d.x);
  }
  // Helm, the men's mail and the cape, 20 px apart.
  EXPECT_EQ(xs, (std::vector<int>{warrior.x + 5, warrior.x + 25, warrior.x + 45}));

  // A card for the other gender only draws no icon at all.
  const auto lady = card_of("LADY");
  for (const auto& d : sheet->draws()) {
    EXPECT_FALSE(d.x >= lady.x && d.x < lady.x + 166 && d.y >= lady.y && d.y < lady.y + 58);
  }
}

TEST_F(TesterSetsTabTest, TheCardUnderThePointerIsOutlinedInItsHoverColour) {
  auto record = std::make_shared<CallRecord>();
  RecordingRendererScope scope{record};
  ASSERT_TRUE(scope.ok());
  // The renderer is fetched while the scope is in force; any other renderer would make the cast
  // give null.
  auto* renderer = dynamic_cast<RecordingRenderer*>(qm::shared::render::get_renderer());
  ASSERT_NE(renderer, nullptr);
  put_armour();
  select_sets_tab();
  redraw();
  const auto warrior = card_of("DRAGON (WARRIOR)");
  const auto mage = card_of("DRAGON (MAGE)");
  auto shape_at = [&](const tester_menu::rect& r, RecordingRenderer::ShapeCall::Kind kind) {
    std::optional<RecordingRenderer::ShapeCall> found;
    for (const auto& s : renderer->shapes) {
      // Only a shape with exactly the card's rectangle counts, and the last match wins because it
      // was drawn on top.
      if (s.kind == kind && s.x == r.x && s.y == r.y && s.width == r.w && s.height == r.h) found = s;
    }
    return found;
  };
  // Shapes from the frames without a hovered card are dropped, so both outlines come from the one
  // frame with the pointer on the Warrior card.
  renderer->shapes.clear();
  redraw(warrior.x + 20, warrior.y + 20);
  const auto hovered = shape_at(warrior, RecordingRenderer::ShapeCall::kOutline);
  const auto idle = shape_at(mage, RecordingRenderer::ShapeCall::kOutline);
  const auto face = shape_at(mage, RecordingRenderer::ShapeCall::kFill);
  ASSERT_TRUE(hovered && idle && face);
  EXPECT_EQ((std::vector<int>{hovered->color.r, hovered->color.g, hovered->color.b}),
            (std::vector<int>{107, 96, 74}));
  EXPECT_EQ((std::vector<int>{idle->color.r, idle->color.g, idle->color.b}),
            (std::vector<int>{44, 46, 49}));
  EXPECT_EQ((std::vector<int>{face->color.r, face->color.g, face->color.b, face->color.a}),
            (std::vector<int>{0, 0, 0, 82}));
}

TEST_F(TesterSetsTabTest, ACardShowsAtMostEightIcons) {
  // Eleven pieces over two slots.
  put(100, "Big Boots", 2, 5);
  // The suffixes +0 to +9 are left out of the family name, so the ten helms and the boots form the
  // single set "Big".
  for (int k = 0; k < 10; ++k) put(101 + k, "Big Helm +" + std::to_string(k), 2, 1);
  select_sets_tab();
  redraw();
  const auto card = card_of("BIG");
  ASSERT_GT(card.w, 0);
  // The count covers all eleven pieces even though only eight get an icon.
  EXPECT_EQ(pieces_shown("BIG"), pieces_text(11));
  ASSERT_EQ(sheet->draws().size(), 8u);
  // The eighth icon starts 145 px into the 166 px card; a ninth at the same spacing would start at
  // 165, on its last column.
  EXPECT_EQ(sheet->draws().back().x, card.x + 5 + 20 * 7);
}

TEST_F(TesterSetsTabTest, ALongSetNameIsCutToTheCard) {
  put(60, "Exceedingly Long Ancient Name Helm", 2, 1);
  put(61, "Exceedingly Long Ancient Name Boots", 2, 5);
  select_sets_tab();
  redraw();
  const std::string whole = "EXCEEDINGLY LONG ANCIENT NAME";
  EXPECT_FALSE(shown(whole));
  std::optional<RecordedText> name;
  for (const RecordedText& t : text.texts()) {
    // The exact cut is not known in advance, so the name is found by its beginning.
    if (t.text.rfind("EXCEED", 0) == 0) name = t;
  }
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(name->text.substr(name->text.size() - 3), "...");
  // The limit of 156 px is the card's 166 less 5 px on each side, and the three dots count towards
  // it.
  EXPECT_LE(static_cast<int>(name->text.size()) * text.truetype_char_width, 156);
  // Without its dots, the drawn text must be an unchanged beginning of the full name.
  EXPECT_EQ(whole.rfind(name->text.substr(0, name->text.size() - 3), 0), 0u) << name->text;
}

TEST_F(TesterSetsTabTest, ACardAddsItsSuitingPiecesOnceAndReportsTheCount) {
  put_armour();
  select_sets_tab();
  struct Step {
    const char* chip;  // null: keep the gender
    const char* card;
    std::vector<std::int16_t> selection;
    const char* line;
  };
  // The steps share one selection, so their order matters. After switching to Female, the Warrior
  // card offers 10, 12 and 14, of which only 12 is new; the men's mail 11 stays selected, as
  // changing the gender removes nothing.
  const Step steps[] = {
      {nullptr, "DRAGON (WARRIOR)", {10, 11, 14}, "3 pieces added: Dragon (Warrior)"},
      // The second click finds them all selected.
      {nullptr, "DRAGON (WARRIOR)", {10, 11, 14}, "0 pieces added: Dragon (Warrior)"},
      // The cape is in both halves of the family and is not added twice.
      {nullptr, "DRAGON (MAGE)", {10, 11, 14, 13}, "1 pieces added: Dragon (Mage)"},
      {nullptr, "LADY", {10, 11, 14, 13}, "0 pieces added: Lady"},
      {"Female", "DRAGON (WARRIOR)", {10, 11, 14, 13, 12}, "1 pieces added: Dragon (Warrior)"},
      {nullptr, "LADY", {10, 11, 14, 13, 12, 30, 31}, "2 pieces added: Lady"},
  };
  for (const Step& s : steps) {
    if (s.chip != nullptr) tap_chip(s.chip);
    // The log is cleared after the chip is tapped, so the one line expected below belongs to the
    // card. A click that adds nothing still writes its line.
    EventMessageLog::instance().clear();
    tap_card(s.card);
    EXPECT_EQ(selected_ids(), s.selection) << s.card;
    const auto lines = event_lines();
    ASSERT_EQ(lines.size(), 1u) << s.card;
    EXPECT_EQ(lines[0].text, s.line);
    EXPECT_EQ(lines[0].colour, 1);
  }
  // Stats start empty for every added piece.
  for (const auto& item : tester().picked.selection) {
    EXPECT_EQ(item.stats.primary_kind, 0);
    EXPECT_EQ(item.stats.upgrade, 0);
  }
}

TEST_F(TesterSetsTabTest, PiecesPickedElsewhereAreSkipped) {
  put_armour();
  select_sets_tab();
  tester_menu::add_to_selection(tester().picked, 11);
  tap_card("DRAGON (WARRIOR)");
  // Piece 11 keeps its first place, and the card's other pieces, 10 and 14, follow it in set
  // order.
  EXPECT_EQ(selected_ids(), (std::vector<std::int16_t>{11, 10, 14}));
  const auto lines = event_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text, "2 pieces added: Dragon (Warrior)");
}

TEST_F(TesterSetsTabTest, TheGridScrollsAndOnlyItsVisibleCardsCanBeClicked) {
  // Fourteen two-piece sets: seven rows, of which the grid shows six.
  for (int k = 0; k < 14; ++k) {
    const std::string family = std::string("Family ") + static_cast<char>('A' + k);
    put(200 + 2 * k, family + " Helm", 2, 1);
    put(201 + 2 * k, family + " Boots", 2, 5);
  }
  select_sets_tab();
  redraw();
  EXPECT_TRUE(shown("14 sets"));
  EXPECT_TRUE(shown("FAMILY L"));
  EXPECT_FALSE(shown("FAMILY M"));
  EXPECT_FALSE(shown("FAMILY N"));

  // The sixth row hangs out of the grid; its hidden part takes no click.
  EventMessageLog::instance().clear();
  // The sixth row starts 310 px down the grid, and this tap lands 45 px into it. That is inside
  // the card's 58 px but below the grid's bottom edge, so the click must be refused there.
  tap(X + 80, kGridY + 5 * 62 + 45);
  EXPECT_TRUE(tester().picked.selection.empty());

  // One notch down scrolls one row, as far as the last row shows.
  for (int n = 0; n < 3; ++n) {
    // Each notch gets its own input frame, with the pointer over the grid and a draw to handle it.
    input()->begin_frame();
    input()->feed_mouse_position(X + 80, kGridY + 30);
    input()->feed_wheel(-120);
    dialogs().draw_all();
  }
  const int grid_h = kGridBottom - kGridY;
  // The seven rows take 434 px and the scroll stops once the last one is in view. The sixth row
  // shows unscrolled, so the grid is taller than 310 px and the limit is under 124, while three
  // notches of 62 would reach 186.
  EXPECT_EQ(tester().sets.sets_scroll, 7 * 62 - grid_h);
  redraw();
  EXPECT_TRUE(shown("FAMILY N"));
  EXPECT_FALSE(shown("FAMILY A"));
  tap_card("FAMILY N");
  // Family N is k = 13, so its pieces are 200 + 26 and 201 + 26. Getting them shows that clicks
  // follow the scrolled position of the cards.
  EXPECT_EQ(selected_ids(), (std::vector<std::int16_t>{226, 227}));
}

}  // namespace
}  // namespace qm::test
