// The crafting recipes: the recipe file's tokens, the server's list through
// the notification dispatcher, the recipes the bag can make and the bench's
// placed items against the chosen recipe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/build_item_table.h"
#include "client/windows/items/workbench_windows.h"
#include "tests/client/world/notify/item_notice_fixture.h"

namespace {

using qm::test::MessageBuilder;

// One whole recipe line; `count5` and `count6` as written in the file.
std::string recipe_line(const std::string& opening, const std::string& name, const std::string& count5 = "xxx",
                        const std::string& count6 = "xxx") {
  // The order is name, required skill, six pairs of material and count, two values and the highest
  // skill. The equals sign is only a separator, so the tests may leave it out.
  return opening + " = " + name + " 20 Iron 2 Wood 1 Glue 1 Nail 3 Gem " + count5 + " Oil " + count6 +
         " 7 8 100\n";
}

// Empty entries are skipped, so the result shows which recipes exist and in what order, but not
// whether there are gaps between them.
std::vector<std::string> names(const RecipeList& list) {
  std::vector<std::string> out;
  for (const auto& r : list) {
    if (r) out.push_back(r->name);
  }
  return out;
}

// The table is one object for the whole process, so recipes left behind would reach later tests;
// clearing them afterwards keeps the tests independent.
class RecipeFile : public ::testing::Test {
 protected:
  void SetUp() override { table().available = {}; }
  void TearDown() override {
    table().recipes = {};
    table().available = {};
  }
  static BuildItemTable& table() { return BuildItemTable::instance(); }
};

TEST_F(RecipeFile, TokensOpenFillAndEndRecipes) {
  std::string many;
  // One recipe more than the table's 300 entries. The surplus one ends reading without an error,
  // so the load still succeeds with R0 to R299.
  for (int i = 0; i < 301; ++i) many += recipe_line("BuildItem", "R" + std::to_string(i));
  std::vector<std::string> first300;
  for (int i = 0; i < 300; ++i) first300.push_back("R" + std::to_string(i));
  struct Case {
    const char* label;
    std::string text;
    bool loaded;
    std::vector<std::string> recipes;
  };
  // A word opens a recipe when it begins with "BuildItem", whatever follows. The load fails only
  // when the text ends inside a recipe; the complete ones before it are kept and the partial one
  // is dropped. Each load replaces the previous recipes, as the cases with an empty result show.
  const Case cases[] = {
      {"exact opening word", recipe_line("BuildItem", "Sword"), true, {"Sword"}},
      {"opening word with digits", recipe_line("BuildItem12", "Axe"), true, {"Axe"}},
      {"a shorter word opens nothing", recipe_line("BuildIte", "Axe"), true, {}},
      {"other words between recipes are skipped",
       "junk words\n" + recipe_line("BuildItem", "A") + "more junk " + recipe_line("BuildItem", "B"), true,
       {"A", "B"}},
      {"tabs, commas and runs of separators",
       "BuildItem\t=,,Bow,5\tIron 1 Wood 1 Glue 1 Nail 1 Gem 1 Oil 1 0 0 9", true, {"Bow"}},
      {"a 301st opening ends reading", many, true, first300},
      {"an unfinished last recipe", recipe_line("BuildItem", "A") + "BuildItem = B 20 Iron", false, {"A"}},
      {"empty text", "", true, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table().load_text(c.text), c.loaded) << c.label;
    EXPECT_EQ(names(table().recipes), c.recipes) << c.label;
  }
}

TEST_F(RecipeFile, FieldsInTheirOrder) {
  ASSERT_TRUE(table().load_text(recipe_line("BuildItem", "Sword", "4", "xxx")));
  const build_item& r = *table().recipes[0];
  EXPECT_EQ(r.required_skill, 20);
  EXPECT_EQ(r.material_names, (std::array<std::string, 6>{"Iron", "Wood", "Glue", "Nail", "Gem", "Oil"}));
  // The count "4" is read as a number and the "xxx" after it becomes 0.
  EXPECT_EQ(r.material_counts, (std::array<std::int32_t, 6>{2, 1, 1, 3, 4, 0}));
  EXPECT_EQ(r.value1, 7);
  EXPECT_EQ(r.value2, 8);
  EXPECT_EQ(r.max_skill, 100);
  // The file names its materials and carries no ids, so these stay 0; only the server's list fills
  // them.
  EXPECT_EQ(r.material_ids, (std::array<std::int32_t, 6>{}));
}

TEST_F(RecipeFile, CarriageReturnsStayInsideTokens) {
  ASSERT_TRUE(table().load_text("BuildItem = Sword\r\n20\r\nIron 2 Wood 1 Glue 1 Nail 1 Gem 1 Oil 1 0 0 100\r\n"));
  const build_item& r = *table().recipes[0];
  // A line feed separates tokens but a carriage return does not, so it stays on the name. The
  // numbers do not suffer: "20\r" still reads as 20, because reading stops at the first character
  // that is no digit.
  EXPECT_EQ(r.name, "Sword\r");
  EXPECT_EQ(r.required_skill, 20);
  EXPECT_EQ(r.max_skill, 100);
}

TEST_F(RecipeFile, NoneMarkOnlyForTheLastTwoCounts) {
  struct Case {
    const char* label;
    const char* text;
    std::array<std::int32_t, 6> counts;
  };
  // A count keeps its sign and its leading digits, so "5kg" gives 5. A number beyond 32 bits gives
  // 0, not the nearest limit. A bad count does not shift the tokens after it: the remaining counts
  // stay in place.
  const Case cases[] = {
      {"xxx as counts 5 and 6", "BuildItem A 1 M 1 M 1 M 1 M 1 M xxx M xxx 0 0 0", {1, 1, 1, 1, 0, 0}},
      {"xxx as count 1 is no number", "BuildItem A 1 M xxx M 1 M 1 M 1 M 1 M 1 0 0 0", {0, 1, 1, 1, 1, 1}},
      {"signs and trailing letters", "BuildItem A 1 M -3 M +4 M 5kg M 1 M 1 M 1 0 0 0", {-3, 4, 5, 1, 1, 1}},
      {"outside the 32-bit range", "BuildItem A 1 M 99999999999 M 1 M 1 M 1 M 1 M 1 0 0 0", {0, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(table().load_text(c.text)) << c.label;
    EXPECT_EQ(table().recipes[0]->material_counts, c.counts) << c.label;
  }
}

TEST(RecipeNumbers, DecimalPrefixOrZero) {
  struct Case {
    const char* token;
    std::int32_t value;
  };
  // A carriage return in front is skipped and anything after the digits is ignored. 2147483647 is
  // still accepted and one more gives 0. The smallest value is written as a subtraction, because
  // 2147483648 does not fit a 32-bit int before the minus is applied.
  const Case cases[] = {{"42", 42},         {"-7", -7},          {"+9", 9},   {"\r12", 12},
                        {"13\r", 13},       {"abc", 0},          {"-", 0},    {"", 0},
                        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"2147483648", 0}};
  for (const Case& c : cases) EXPECT_EQ(recipe_number(c.token), c.value) << c.token;
}

TEST_F(RecipeFile, MissingFileLeavesTheTableEmpty) {
  qm::test::SettingsHome home;
  qm::test::TempDir folder;
  // load() looks for contents/bitemcfg.txt below the working directory, so the test moves into an
  // empty folder. The directory object is declared after the folder and therefore destroyed before
  // it.
  qm::test::ScopedWorkingDir cwd(folder.path());
  // The old recipe shows that a failed load empties the table and does not keep what was there.
  ASSERT_TRUE(table().load_text(recipe_line("BuildItem", "Old")));
  EXPECT_FALSE(table().load());
  EXPECT_TRUE(names(table().recipes).empty());
  qm::test::SettingsTestHome::write(folder.path() / "contents" / "bitemcfg.txt", recipe_line("BuildItem", "New"));
  EXPECT_TRUE(table().load());
  EXPECT_EQ(names(table().recipes), std::vector<std::string>{"New"});
}

// The game screen in the world with item definitions and a bag.
class RecipesInGame : public qm::test::ItemNoticeFixture {
 protected:
  static constexpr int kIron = 10;
  static constexpr int kWood = 11;

  RecipesInGame() {
    define_item(kIron, "Iron");
    define_item(kWood, "Wood");
    table().recipes = {};
    table().available = {};
    // The version and both list counters live in the same shared table, so a list left unfinished
    // by another test would distort the counting here.
    table().version = 0;
    table().expected = 0;
    table().received = 0;
    // Entry 13 is the mastery that recipes are measured against; 50 is enough for every recipe
    // here unless a test lowers it.
    player().skill_levels[13] = 50;
  }
  ~RecipesInGame() override {
    table().recipes = {};
    table().available = {};
  }
  static BuildItemTable& table() { return BuildItemTable::instance(); }

  // Builds a recipe without going through a file or the server. At most six materials fit, since
  // the loop writes into arrays of six without a check; the unused ones keep an empty name and
  // count 0, which means no material.
  static std::unique_ptr<build_item> recipe(const std::string& name, int skill,
                                            std::vector<std::pair<std::string, int>> materials) {
    auto r = std::make_unique<build_item>();
    r->name = name;
    r->required_skill = skill;
    for (std::size_t i = 0; i < materials.size(); ++i) {
      r->material_names[i] = materials[i].first;
      r->material_counts[i] = materials[i].second;
    }
    return r;
  }

  // One message of a server list with records [first, first + count).
  static MessageBuilder list_message(int total, int first, int count) {
    MessageBuilder m(qm::test::kNotifyId, BuildItemTable::kNotifyCode);
    // The header holds the total of the whole list, the first index and the number of records in
    // this message. A list of 150 sent in three parts carries 150 each time, with 0, 50 and 100 as
    // first index.
    m.i16(6, static_cast<std::int16_t>(total)).i16(8, static_cast<std::int16_t>(first)).u16(10, static_cast<std::uint16_t>(count));
    for (int i = 0; i < count; ++i) {
      const std::size_t r = BuildItemTable::kFirstRecord + static_cast<std::size_t>(i) * BuildItemTable::kRecordSize;
      // Inside a record the index is at 2, the required skill at 4 and the highest at 6. Six
      // 16-bit material ids start at 10, their counts at 22 and the name at 34, so the second
      // material has its id at 12 and its count at 24.
      m.u16(r + 2, static_cast<std::uint16_t>(first + i)).i16(r + 4, 10).i16(r + 6, 90);
      m.i16(r + 10, kIron).i16(r + 22, 2);
      m.text(r + 34, "Recipe" + std::to_string(first + i), 40);
    }
    return m;
  }
  // Sends the message through the same entry as live notifications. True means the code was
  // recognised, even when the contents were cut short.
  bool dispatch(const MessageBuilder& m) { return game.notify_dispatch(qm::test::kNotifyId, m.data(), m.size()); }

  DialogBox_Manufacture& bench() {
    return *dynamic_cast<DialogBox_Manufacture*>(on_game->dialogs()->get_dialog(kManufactureWindowId));
  }
};

TEST_F(RecipesInGame, MaterialsFoundInTheBag) {
  give_item(0, kWood, 1);
  give_item(1, kIron, 5);
  table().recipes[0] = recipe("Two of one slot", 10, {{"Iron", 2}});
  // One bag slot may serve two materials of a recipe: both ask for 2 iron and both find the stack
  // of 5.
  table().recipes[1] = recipe("Same slot twice", 10, {{"Iron", 2}, {"Iron", 2}});
  table().recipes[2] = recipe("Too many", 10, {{"Iron", 6}});
  table().recipes[3] = recipe("Unknown material", 10, {{"Gold", 1}});
  table().recipes[4] = recipe("Two materials", 10, {{"Wood", 1}, {"Iron", 5}});
  EXPECT_TRUE(table().refresh_available());
  struct Expect {
    const char* name;
    bool all;
    std::array<bool, 2> first_two;
  };
  // Recipes that lack something are listed too, only with all_present off. A material that the
  // recipe does not use counts as present, which is why the second flag is true for recipes with
  // one material.
  const Expect expected[] = {{"Two of one slot", true, {true, true}},
                             {"Same slot twice", true, {true, true}},
                             {"Too many", false, {false, true}},
                             {"Unknown material", false, {false, true}},
                             {"Two materials", true, {true, true}}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    ASSERT_NE(table().available[i], nullptr) << i;
    const build_item& a = *table().available[i];
    EXPECT_EQ(a.name, expected[i].name);
    EXPECT_EQ(a.all_present, expected[i].all) << a.name;
    EXPECT_EQ(a.material_present[0], expected[i].first_two[0]) << a.name;
    EXPECT_EQ(a.material_present[1], expected[i].first_two[1]) << a.name;
  }
  EXPECT_EQ(table().available[5], nullptr);
}

TEST_F(RecipesInGame, MasteryHidesHarderRecipesAndPacksTheRest) {
  player().skill_levels[13] = 30;
  // With mastery 30 a recipe asking for 30 is still shown and one asking for 31 is not. The gaps
  // at the source indexes are deliberate: entries 3 and 9 have to move up to 0 and 1.
  table().recipes[3] = recipe("Thirty", 30, {});
  table().recipes[7] = recipe("Thirty-one", 31, {});
  table().recipes[9] = recipe("Ten", 10, {});
  table().refresh_available();
  EXPECT_EQ(names(table().available), (std::vector<std::string>{"Thirty", "Ten"}));
  // names() skips empty entries and would hide a gap, so the second position is checked directly.
  EXPECT_NE(table().available[1], nullptr);
}

TEST_F(RecipesInGame, ServerListCountsOnlyWhenComplete) {
  give_item(0, kIron, 5);
  // Index 250 lies outside the 150 recipes sent, so no record overwrites it; it can only vanish
  // because the list is cleared.
  table().recipes[250] = recipe("File recipe", 0, {});
  ASSERT_TRUE(dispatch(list_message(150, 0, 50)));
  EXPECT_EQ(table().recipes[250], nullptr);  // the first message clears the list
  ASSERT_TRUE(dispatch(list_message(150, 50, 50)));
  // 100 of 150 recipes have arrived. Until the rest is there the version stays and the available
  // list is not rebuilt, so no half list is offered.
  EXPECT_EQ(table().version, 0);
  EXPECT_EQ(table().available[0], nullptr);
  ASSERT_TRUE(dispatch(list_message(150, 100, 50)));
  EXPECT_EQ(table().version, 1);
  // All 150 ask for skill 10 and the mastery is 50, so none is hidden.
  EXPECT_EQ(names(table().available).size(), 150u);
  const build_item& r = *table().recipes[149];
  EXPECT_EQ(r.name, "Recipe149");
  EXPECT_EQ(r.required_skill, 10);
  EXPECT_EQ(r.max_skill, 90);
  // The message carries only the id; the name comes from the item definition.
  EXPECT_EQ(r.material_names[0], "Iron");
  EXPECT_EQ(r.material_ids[0], kIron);
  EXPECT_EQ(r.material_counts[0], 2);
  EXPECT_EQ(r.material_counts[1], 0);
  EXPECT_TRUE(table().available[0]->all_present);
  // Both counters return to 0 after the last part, ready for the next list.
  EXPECT_EQ(table().expected, 0);
  EXPECT_EQ(table().received, 0);
}

TEST_F(RecipesInGame, ServerRecordsReadOnlyWhereTheyArrivedWhole) {
  struct Case {
    const char* label;
    MessageBuilder message;
    std::size_t recipes;
  };
  MessageBuilder cut = list_message(3, 0, 3);
  // The message ends 30 bytes into the third record, so two whole records remain and the partial
  // one must not be read.
  cut.length(BuildItemTable::kFirstRecord + 2 * BuildItemTable::kRecordSize + 30);
  MessageBuilder overclaimed = list_message(2, 0, 2);
  // The claimed count is far above the two records present; reading has to end with the message,
  // not with the count.
  overclaimed.u16(10, 65535);
  MessageBuilder bad_index = list_message(2, 0, 2);
  // The table ends at index 299. The first record is skipped for its index, and the one after it
  // is still read.
  bad_index.u16(BuildItemTable::kFirstRecord + 2, 300);
  MessageBuilder short_header(qm::test::kNotifyId, BuildItemTable::kNotifyCode);
  // Eleven bytes end in the middle of the count at offset 10, so not even the header can be read
  // whole.
  short_header.length(11);
  MessageBuilder bad_material = list_message(1, 0, 1);
  // Fills the second material with an id that has no definition.
  bad_material.i16(BuildItemTable::kFirstRecord + 12, 7000).i16(BuildItemTable::kFirstRecord + 24, 1);
  const Case cases[] = {{"last record cut", cut, 2},
                        {"count beyond the message", overclaimed, 2},
                        {"index 300 skipped", bad_index, 1},
                        {"header cut", short_header, 0},
                        {"material without a definition", bad_material, 1}};
  for (const Case& c : cases) {
    table().recipes = {};
    // The cut list stays incomplete and leaves its counters part way, so they are reset along with
    // the recipes before each case.
    table().expected = 0;
    table().received = 0;
    ASSERT_TRUE(dispatch(c.message)) << c.label;
    EXPECT_EQ(names(table().recipes).size(), c.recipes) << c.label;
  }
  // These checks read what the last case left in the table, so the undefined material must remain
  // the last one. Its recipe is kept with the id but without a name.
  EXPECT_EQ(table().recipes[0]->material_names[1], "");
  EXPECT_EQ(table().recipes[0]->material_ids[1], 7000);
}

TEST_F(RecipesInGame, UsedUpItemRefreshesTheAvailableList) {
  give_item(4, kIron, 2);
  table().recipes[0] = recipe("Needs iron", 0, {{"Iron", 2}});
  table().refresh_available();
  ASSERT_TRUE(table().available[0]->all_present);
  MessageBuilder used(qm::test::kNotifyId, 2848);
  // Slot 4 is reported with a count of 0. The test does not call refresh_available() afterwards:
  // the notification itself has to bring the list up to date.
  used.i16(6, 4).i16(8, 0);
  ASSERT_TRUE(dispatch(used));
  EXPECT_FALSE(table().available[0]->all_present);
}

TEST_F(RecipesInGame, PlacedItemsMatchTheChosenRecipe) {
  give_item(0, kIron, 5);
  give_item(1, kWood, 1);
  give_item(2, kWood, 1);
  // Plank needs 2 iron and 1 wood. Bag slot 0 covers the iron with its 5, and slot 1 or 2 covers
  // the wood.
  table().recipes[0] = recipe("Plank", 0, {{"Iron", 2}, {"Wood", 1}});
  table().refresh_available();
  struct Case {
    const char* label;
    int selected;
    std::array<int, 6> placed;
    bool match;
  };
  // The selection is an index into the available list and the placed values are bag slots, with -1
  // for a free place. The match must be exact: a second wood spoils it just as a missing one does.
  // Slot 9 is empty and 77 lies beyond the bag, and neither may be followed to an item.
  const Case cases[] = {
      {"both materials", 0, {0, 1, -1, -1, -1, -1}, true},
      {"placing order does not matter", 0, {-1, 1, -1, 0, -1, -1}, true},
      {"a third item too many", 0, {0, 1, 2, -1, -1, -1}, false},
      {"one missing", 0, {0, -1, -1, -1, -1, -1}, false},
      {"no selection", -1, {0, 1, -1, -1, -1, -1}, false},
      {"selection without an entry", 5, {0, 1, -1, -1, -1, -1}, false},
      {"empty bag slot placed", 0, {0, 1, 9, -1, -1, -1}, false},
      {"slot outside the bag", 0, {0, 77, -1, -1, -1, -1}, false},
  };
  for (const Case& c : cases) {
    bench().selected = c.selected;
    bench().placed_slots = c.placed;
    EXPECT_EQ(table().placed_items_match(), c.match) << c.label;
  }
}

}  // namespace
