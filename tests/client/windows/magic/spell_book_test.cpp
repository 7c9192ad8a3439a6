// The spell book in the running game: its list per view, the casting
// probability, the headline and rows as drawn, clicks that cast or refuse,
// the wheel, the circle and element strips and the view cycling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/game_records.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/weather/weather_fx.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/spell_caster.h"
#include "client/windows/magic/dialog_box_magic.h"
#include "client/windows/spells/spell_catalog.h"
#include "client/windows/spells/spell_cooldowns.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/ui/hud/bar_in_game_fixture.h"
#include "tests/support/recording_text.h"

namespace {

using B = DialogBox_Magic;

// Drives the spell book through the game screen's dialog manager and checks what it lists, draws,
// casts and saves. Each test starts from one character and one page of the book; spells() then
// fills the catalogue, the magic table and the learned flags that decide what is listed. Input
// goes in through tap(), frame() or wheel(), which render as well, so results can be read at once
// from the book's fields, the config, the game's last action or the recorded text. Weather,
// cooldowns, config and item tables live in singletons, so what a test leaves there can reach the
// next one.
class SpellBook : public qm::test::BarInGameFixture {
 protected:
  void SetUp() override {
    BarInGameFixture::SetUp();
    spell_cooldowns().clear();
    WeatherFx::instance().set_kind(0);
    player().intelligence = 40;
    player().mp = 100;
    player().sp = 10;
    player().hp = 50;
    player().level = 23;
    player().skill_levels[4] = 100;
    player().combat_mode = 1;  // casts send nothing
    book().x = B::kLeft;
    book().y = B::kTop;
    // A new book starts in the view saved in the config, so the page is fixed here rather than
    // left to that setting.
    book().view_mode = B::kClassic;
    // Circles are held from zero, so 0 is circle I. Elements are held by their own number, the
    // same one the catalogue entries carry.
    book().selected_circle = 0;
    book().selected_element = 3;
  }
  void TearDown() override {
    WeatherFx::instance().set_kind(0);
    spell_cooldowns().clear();
    BarInGameFixture::TearDown();
  }
  CPlayer& player() { return *game.player; }
  DialogManager& dialogs() { return *get_game_screen()->dialogs(); }
  B& book() { return *dynamic_cast<B*>(dialogs().get_dialog(B::kId)); }

  // The catalogue and the server's table, and the spells learned.
  void spells(const std::string& entries, const std::vector<int>& learned, int cost = 10) {
    // A failed ASSERT leaves only this helper; the calling test carries on with a catalogue that
    // did not load.
    ASSERT_TRUE(SpellCatalog::instance().parse("{\"spells\": [" + entries + "]}"));
    for (int id : learned) {
      auto magic = std::make_unique<CMagic>();
      magic->name = "S" + std::to_string(id);
      magic->mana_cost = cost;
      magic->required_intelligence = 10;
      game.magic_table[static_cast<std::size_t>(id)] = std::move(magic);
      // Learned flags are only ever set here, so a second call in the same test adds to the spells
      // already known. Catalogue entries missing from the learned list stay unlisted.
      player().spells_known[static_cast<std::size_t>(id)] = 1;
    }
  }
  std::vector<int> listed() {
    std::vector<int> ids;
    for (const SpellEntry* e : book().build_spell_list()) ids.push_back(e->id);
    return ids;
  }
  void open() {
    // Enabling is skipped for a book that is already open, so a test that wants a fresh opening
    // has to disable the dialog first.
    if (!dialogs().is_enabled(B::kId)) dialogs().enable_dialog(B::kId, 0, 0, 0, nullptr);
    render();
  }
  void frame(int x, int y, bool left) {
    hand(x, y, left);
    render();
    now += 16;
  }
  // A click takes two frames, pressed and then released, at the same spot and 16 ms apart on the
  // fixture's clock.
  void tap(int x, int y) {
    frame(x, y, true);
    frame(x, y, false);
  }
  // k counts the rows on screen, not places in the list: once the list has scrolled, row 0 is the
  // spell at first_row. The 9 pixels move the point from the row's top edge into the row.
  static int row_y(int k) { return B::kTop + B::kRowTop + B::kRowHeight * k + 9; }
  // A positive delta is the wheel turned up. Unlike frame(), this leaves the clock where it is.
  void wheel(int x, int y, int delta) {
    qm::shared::render::IInput* input = qm::shared::render::get_input();
    input->begin_frame();
    input->feed_mouse_position(x, y);
    input->feed_wheel(delta);
    render();
  }
};

// The name goes into the JSON unescaped, so it must hold no quotes or backslashes. The default
// element 3 is the one the fixture selects.
std::string entry(int id, const std::string& name, int circle, int element = 3) {
  return "{\"id\": " + std::to_string(id) + ", \"name\": \"" + name + "\", \"circle\": " + std::to_string(circle) +
         ", \"element\": " + std::to_string(element) + "}";
}

TEST_F(SpellBook, ThirteenSpellsOfCircleTwoShowElevenRowsUnderTheirHeadline) {
  std::string entries;
  std::vector<int> learned;
  for (int i = 0; i < 13; ++i) {
    entries += (i ? "," : "") + entry(20 + i, "Spell " + std::string(1, static_cast<char>('A' + i)), 2);
    learned.push_back(20 + i);
  }
  spells(entries, learned);
  // Opening type 1 takes a circle counted from zero, so 1 is circle II. The later open() passes
  // type 0 and leaves that choice alone.
  book().on_enable(1, 1, 0, nullptr);
  qm::test::RecordingText text;
  open();
  ASSERT_NE(text.last("Circle II (13)"), nullptr);
  EXPECT_EQ(text.last("Circle II (13)")->colour.r, 0x44);
  EXPECT_NE(text.last("Spell K"), nullptr);
  EXPECT_EQ(text.last("Spell L"), nullptr) << "the twelfth row is not shown";
  EXPECT_NE(text.last("Casting Probability: 100%"), nullptr);

  // Over the rows the wheel scrolls when more spells are listed than shown.
  wheel(B::kLeft + 40, row_y(3), -120);
  EXPECT_EQ(book().first_row, 1);
  EXPECT_EQ(book().selected_circle, 1);
  text.clear();
  render();
  EXPECT_NE(text.last("Spell L"), nullptr);
  EXPECT_EQ(text.last("Spell A"), nullptr);
  // Thirteen spells less eleven rows leave 2 as the highest first row; these two notches would
  // otherwise take it from 1 to 3.
  wheel(B::kLeft + 40, row_y(3), -120);
  wheel(B::kLeft + 40, row_y(3), -120);
  EXPECT_EQ(book().first_row, 2) << "no further than the last spell";
  // Elsewhere it still turns the circle.
  wheel(B::kLeft + 140, B::kTop + 30, 120);
  EXPECT_EQ(book().selected_circle, 0);
  EXPECT_EQ(book().first_row, 0);
}

TEST_F(SpellBook, WheelWrapsTheCircleBothWays) {
  spells(entry(1, "One", 1), {1});
  open();
  wheel(B::kLeft + 140, B::kTop + 30, 120);
  EXPECT_EQ(book().selected_circle, 9) << "up on circle I gives circle X";
  // The config counts circles from one, so index 9 is saved as 10.
  EXPECT_EQ(ConfigManager::get().spellbook.selectedCircle, 10);
  wheel(B::kLeft + 140, B::kTop + 30, -120);
  EXPECT_EQ(book().selected_circle, 0);
}

TEST_F(SpellBook, CastingProbabilityFollowsItsSteps) {
  struct Case {
    const char* name;
    int level, circle, mastery, intelligence, sp, weather;
    int expected;
  } const cases[] = {
      {"level 23 circle 4 mastery 100 int 40", 23, 4, 100, 40, 10, 0, 100},
      {"the same with no stamina", 23, 4, 100, 40, 0, 0, 90},
      {"mastery 0 counts as 1", 100, 1, 0, 40, 10, 0, 3 + 5 * 9},
      {"quotient before the product", 50, 5, 29, 40, 10, 0, 28},
      {"intelligence above 50 adds half", 50, 5, 29, 60, 10, 0, 33},
      {"far above the level", 5, 10, 100, 40, 10, 0, 1},
      {"light rain", 50, 5, 100, 40, 10, 1, 96},
      {"rain", 50, 5, 100, 40, 10, 2, 92},
      {"storm", 50, 5, 100, 40, 10, 3, 80},
  };
  // Every input is set again for each case, so no case depends on the one before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player().level = c.level;
    player().skill_levels[4] = static_cast<std::uint8_t>(c.mastery);
    player().intelligence = c.intelligence;
    player().sp = c.sp;
    WeatherFx::instance().set_kind(static_cast<std::uint8_t>(c.weather));
    EXPECT_EQ(book().casting_probability(c.circle), c.expected);
  }
  // This method counts circles from one, unlike selected_circle; numbers outside 1 to 10 give 0,
  // below the floor of 1 that real circles have.
  EXPECT_EQ(book().casting_probability(0), 0);
  EXPECT_EQ(book().casting_probability(11), 0);
}

TEST_F(SpellBook, OnlyTheFirstWornCastProbabilityItemCounts) {
  player().level = 50;
  player().skill_levels[4] = 50;
  player().intelligence = 10;
  ItemTextBuilder::PrimaryTable multipliers{};
  // The item's second attribute byte, 10, picks this multiplier and its third, 4, is multiplied by
  // it: 4 * 3 = 12 points.
  multipliers[10][0] = 3;
  ItemTextBuilder::instance().set_multiplier_tables(&multipliers, nullptr);
  for (int slot : {4, 9}) {
    auto item = std::make_unique<CItem>();
    item->id = 300;
    item->attribute_bytes[1] = 10;
    item->attribute_bytes[2] = 4;
    player().inventory[static_cast<std::size_t>(slot)] = std::move(item);
    game.equipped[static_cast<std::size_t>(slot)] = 1;
  }
  // Mastery 50 at the matching level gives 50. Both items are worn, yet the sum is 62 and not 74.
  EXPECT_EQ(book().casting_probability(5), 50 + 12);
  game.equipped[4] = 0;
  EXPECT_EQ(book().casting_probability(5), 50 + 12) << "the other worn one counts instead";
  game.equipped[9] = 0;
  EXPECT_EQ(book().casting_probability(5), 50);
  // The builder was given a pointer to a local table, so it has to be dropped before the table
  // goes out of scope.
  ItemTextBuilder::instance().set_multiplier_tables(nullptr, nullptr);
}

TEST_F(SpellBook, ViewsListAndOrderTheirSpells) {
  spells(entry(40, "Fire Wall", 4, 3) + "," + entry(5, "fireball", 1, 3) + "," + entry(75, "FIRE STORM", 9, 3) + "," +
             entry(6, "Ice Bolt", 1, 4) + "," + entry(30, "Bonfire", 1, 3) + "," + entry(8, "Unlisted", 1, 3),
         {40, 5, 75, 6, 30});
  book().view_mode = B::kClassic;
  EXPECT_EQ(listed(), (std::vector<int>{5, 6, 30})) << "circle I in file order";
  book().view_mode = B::kElements;
  EXPECT_EQ(listed(), (std::vector<int>{5, 30, 40, 75})) << "fire by circle then file order";
  book().view_mode = B::kSearch;
  book().search_text = "fire";
  // Bonfire comes before fireball because the search view sorts by name within a circle, where the
  // other views keep file order. The match may lie anywhere in the name.
  EXPECT_EQ(listed(), (std::vector<int>{30, 5, 40, 75})) << "any case, by circle then name";
  book().search_text = "";
  // An empty query matches every learned spell; Unlisted is in the catalogue but was not learned.
  EXPECT_EQ(listed().size(), 5u);
  book().search_text = "a much longer query than any name";
  EXPECT_TRUE(listed().empty());
  qm::test::RecordingText text;
  open();
  EXPECT_NE(text.last("No spells match your search."), nullptr);
  EXPECT_EQ(text.last("Casting Probability: 1%"), nullptr);
  // The first listed spell picks the probability's circle: 75 → IX.
  dialogs().disable_dialog(B::kId);
  book().view_mode = B::kElements;
  book().selected_element = 3;
  // Spell 5 is still known from the first call, so two spells are listed, both now in circle IX.
  // The expected figure is worked out by the book itself, so this checks which circle is used and
  // not the formula.
  spells(entry(75, "Meteor", 9, 3) + "," + entry(5, "fireball", 9, 3), {75});
  text.clear();
  open();
  const std::string line = "Casting Probability: " + std::to_string(book().casting_probability(9)) + "%";
  EXPECT_NE(text.last(line), nullptr);
}

TEST_F(SpellBook, RowColoursSayWhetherASpellCanBeCast) {
  spells(entry(1, "Ready", 1) + "," + entry(2, "Cooled", 1) + "," + entry(3, "Cooling", 1) + "," +
             entry(4, "Costly", 1) + "," + entry(98, "Call of the Gods", 1),
         {1, 2, 3, 4, 98});
  game.magic_table[4]->mana_cost = 500;
  spell_cooldowns().set(2, 0, 0, game.game_time_ms);
  spell_cooldowns().set(3, 5, 5, game.game_time_ms);
  qm::test::RecordingText text;
  open();
  // Packs the colour with red in the lowest byte and alpha in the highest, so 0xFFCCB844 is red
  // 0x44, green 0xB8, blue 0xCC. A name that was not drawn gives 0, which matches none of the
  // opaque colours expected below.
  const auto colour_of = [&](const char* name) {
    const qm::test::RecordedText* t = text.last(name);
    if (t == nullptr) return std::uint32_t{0};
    return static_cast<std::uint32_t>(t->colour.r) | t->colour.g << 8 | t->colour.b << 16 |
           static_cast<std::uint32_t>(t->colour.a) << 24;
  };
  EXPECT_EQ(colour_of("Ready"), 0xFFCCB844u);
  EXPECT_EQ(colour_of("Cooled"), 0xFF6EC85Au);
  EXPECT_EQ(colour_of("Cooling"), 0xFFAFAFAFu);
  EXPECT_EQ(colour_of("Costly"), 0xFFAFAFAFu);
  EXPECT_EQ(colour_of("Call of the Gods"), 0xFFAFAFAFu) << "without the set";
  hand(B::kLeft + 40, row_y(0), false);
  text.clear();
  render();
  EXPECT_EQ(colour_of("Ready"), 0xFFFFFFFFu) << "hovered";
}

TEST_F(SpellBook, ClicksCastRefuseOrSwallow) {
  spells(entry(1, "Ready", 1) + "," + entry(2, "Cooling", 1) + "," + entry(3, "Clever", 1), {1, 2, 3});
  game.magic_table[3]->required_intelligence = 90;
  spell_cooldowns().set(2, 1, 1, game.game_time_ms);
  open();
  EventMessageLog::instance().clear();
  // The refused rows are clicked first because a successful cast closes the book and leaves no
  // rows to click. The game's last action is 100 plus the spell's id.
  tap(B::kLeft + 40, row_y(1));
  EXPECT_NE(game.last_action, 102) << "a cooling spell's click casts nothing";
  EXPECT_TRUE(dialogs().is_enabled(B::kId));
  tap(B::kLeft + 40, row_y(2));
  EXPECT_NE(game.last_action, 103);
  EXPECT_TRUE(dialogs().is_enabled(B::kId));
  tap(B::kLeft + 40, row_y(0));
  EXPECT_EQ(game.last_action, 101);
  EXPECT_FALSE(dialogs().is_enabled(B::kId)) << "the cast closes the book";
  bool refused = false;
  for (const auto& l : EventMessageLog::instance().second()) refused |= l.text == "Insufficient Intelligence to cast this spell.";
  EXPECT_TRUE(refused);
}

TEST_F(SpellBook, CircleTabsAndElementButtonsChooseTheirPage) {
  spells(entry(1, "One", 1), {1});
  open();
  // Circle tab IV spans x + 12 + 82 for 20 pixels.
  tap(B::kLeft + 12 + 82 + 5, B::kTop + 270);
  EXPECT_EQ(book().selected_circle, 3);
  EXPECT_EQ(ConfigManager::get().spellbook.selectedCircle, 4);
  book().view_mode = B::kElements;
  // Element buttons lie 45 pixels apart, so this is 10 pixels into the fifth one. It gives element
  // 5, which is saved unchanged, while a circle is saved one higher than its index.
  tap(B::kLeft + 9 + 45 * 4 + 10, B::kTop + 270);
  EXPECT_EQ(book().selected_element, 5);
  EXPECT_EQ(ConfigManager::get().spellbook.selectedElement, 5);
}

TEST_F(SpellBook, OpeningsByTypeAndTheViewCycle) {
  book().on_enable(1, 7, 0, nullptr);
  EXPECT_EQ(book().selected_circle, 7);
  EXPECT_EQ(book().view_mode, B::kClassic);
  book().on_enable(4, 6, 0, nullptr);
  EXPECT_EQ(book().selected_element, 6);
  // Values outside the range are ignored and the earlier circle and element stay.
  book().on_enable(1, 12, 0, nullptr);
  book().on_enable(4, 0, 0, nullptr);
  EXPECT_EQ(book().selected_circle, 7);
  EXPECT_EQ(book().selected_element, 6);
  const char* names[] = {"elements", "search", "classic"};
  for (int i = 0; i < 3; ++i) {
    // "Toggle Spellbook view" (Ctrl+U by default) reaches the book.
    ASSERT_TRUE(get_game_screen()->run_key_action(24));
    // The views are numbered classic 0, elements 1 and search 2, and the step after search wraps
    // to 0. The config keeps them by name.
    EXPECT_EQ(book().view_mode, (i + 1) % 3);
    EXPECT_EQ(ConfigManager::get().spellbook.viewMode, names[i]);
  }
  // A new book takes the saved view.
  ConfigManager::get().spellbook.viewMode = "search";
  DialogBox_Magic fresh(&game);
  EXPECT_EQ(fresh.view_mode, B::kSearch);
}

TEST_F(SpellBook, SearchViewTypesIntoItsQuery) {
  spells(entry(1, "Frost", 1) + "," + entry(2, "Fire", 1), {1, 2});
  book().view_mode = B::kSearch;
  open();
  // Opening in the search view is enough to take the keyboard; no click on the field is needed.
  ASSERT_EQ(book().search_input_active, 1);
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  input->begin_frame();
  for (char c : std::string("fi")) input->push_char(static_cast<std::uint32_t>(c));
  get_game_screen()->update_text_input(static_cast<std::uint32_t>(now));
  EXPECT_EQ(book().search_text, "fi");
  EXPECT_EQ(listed(), std::vector<int>{2});
  dialogs().disable_dialog(B::kId);
  // Closing must give the keyboard back, or later typing would still go to a hidden query.
  EXPECT_EQ(book().search_input_active, 0);
  EXPECT_FALSE(text_input_manager::instance().active);
}

}  // namespace
