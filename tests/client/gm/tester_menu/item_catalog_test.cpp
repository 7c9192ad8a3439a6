// The item catalogue: how each definition is classed, which ones are left
// out, the lookup by id, the window's once-only build, and the item icons.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/gm/tester_menu/item_catalog.h"
#include "client/gm/tester_menu/item_icon.h"
#include "client/windows/items/custom_dye.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"

namespace qm::test {
namespace {

using tester_menu::catalog_item;

// Makes an item definition with the fields the catalogue reads. The defaults describe an item with
// a picture and no equip position or gender; a display of -1 is used for one without a picture.
// The id is left for put to set, so that it agrees with the place in the table.
std::unique_ptr<CItem> definition(const std::string& name, std::int16_t effect,
                                  std::uint8_t position = 0, std::uint8_t gender = 0,
                                  std::int16_t display = 1) {
  auto d = std::make_unique<CItem>();
  d->name = name;
  d->effect_type = effect;
  d->equip_position = position;
  d->gender = gender;
  d->display_id = display;
  return d;
}

// Definitions by id, the way the game's item table is read.
struct FakeDefinitions {
  // Ids up to 6999 fit, and a null slot means that no definition exists for that id.
  std::vector<std::unique_ptr<CItem>> table = std::vector<std::unique_ptr<CItem>>(7000);
  // Takes over the definition and stores the id in it, so slot and id cannot disagree. The id has
  // to be below 7000, as the index is not checked.
  void put(int id, std::unique_ptr<CItem> d) {
    d->id = static_cast<std::int16_t>(id);
    table[static_cast<std::size_t>(id)] = std::move(d);
  }
  // The returned function refers to this object and must not outlive it. It gives null for an
  // empty slot and for ids outside 1 to 6999, so the builder may ask for ids beyond the table.
  std::function<const CItem*(int)> lookup() const {
    return [this](int id) -> const CItem* {
      if (id < 1 || id >= static_cast<int>(table.size())) return nullptr;
      return table[static_cast<std::size_t>(id)].get();
    };
  }
};

TEST(TesterItemCatalog, EffectKindsGiveTheCategories) {
  struct Case {
    std::int16_t effect;
    std::uint8_t category;
  };
  // Four effects count as weapons, 13 alone as wands and 2 alone as armour; the others here, a
  // negative one included, fall under "Others".
  const Case cases[] = {{13, tester_menu::kWands},  {1, tester_menu::kWeapons},
                        {19, tester_menu::kWeapons}, {20, tester_menu::kWeapons},
                        {24, tester_menu::kWeapons}, {2, tester_menu::kArmor},
                        {0, tester_menu::kOthers},   {3, tester_menu::kOthers},
                        {14, tester_menu::kOthers},  {-1, tester_menu::kOthers}};
  for (const Case& c : cases) {
    EXPECT_EQ(tester_menu::category_of_effect(c.effect), c.category) << c.effect;
  }
  // The two name tables share the category as their index, one for the group and one for a single
  // item.
  EXPECT_STREQ(tester_menu::category_names[tester_menu::kWands], "Wands");
  EXPECT_STREQ(tester_menu::category_singular_names[tester_menu::kOthers], "Other");
}

TEST(TesterItemCatalog, EquipPositionsGiveTheSlots) {
  // Position codes 0..15 and one beyond.
  const std::uint8_t slots[] = {0, 1, 2, 3, 4, 5, 9, 6, 0, 0, 10, 10, 7, 8, 0, 0, 0};
  for (int position = 0; position <= 16; ++position) {
    // The slots are not in the order of the codes: code 6 gives slot 9, code 7 gives 6, and codes
    // 10 and 11 share slot 10. A code without a slot of its own gives 0, as does 16, which lies
    // beyond the known ones.
    EXPECT_EQ(tester_menu::slot_of_equip_position(static_cast<std::uint8_t>(position)),
              slots[position])
        << position;
  }
  EXPECT_STREQ(tester_menu::slot_names[tester_menu::slot_of_equip_position(13)], "Robe");
  EXPECT_STREQ(tester_menu::slot_names[tester_menu::slot_of_equip_position(7)], "Shield");
}

TEST(TesterItemCatalog, NameMarkersDecideTheGenderOverTheDefinition) {
  struct Case {
    const char* name;
    std::uint8_t definition_gender;
    std::uint8_t gender;
  };
  // "(M)" gives 1 and "(W)" gives 2 whatever the definition says, and "(M)" wins if both appear.
  // The marker is matched in capitals only, so "(m)" leaves the definition's 2 in force.
  const Case cases[] = {{"Plate Mail (M)", 2, 1}, {"Plate Mail (W)", 1, 2},
                        {"Odd (W) Mail (M)", 0, 1}, {"Plate Mail", 2, 2},
                        {"Plate Mail", 0, 0},       {"Plate Mail (m)", 2, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(tester_menu::gender_of(c.name, c.definition_gender), c.gender) << c.name;
  }
}

TEST(TesterItemCatalog, EntriesLeaveOutNamelessAndPicturelessItems) {
  FakeDefinitions defs;
  defs.put(1, definition("Short Sword", 1));
  defs.put(2, definition("", 1));
  // Items 2, 3 and 4 are the ones to leave out: an empty name, a name that is empty because it
  // starts with a NUL, and a missing picture.
  defs.put(3, definition(std::string("\0Hidden", 7), 1));
  defs.put(4, definition("No Picture", 1, 0, 0, -1));
  defs.put(5, definition("Leather Cap", 2, 1));
  defs.put(6, definition("Sword Of Light", 1, 8, 2));
  defs.put(6999, definition("Last Wand", 13, 8));
  // Sixty letters and then a NUL with more text behind it: the entry must keep the first 41
  // letters and nothing of the tail.
  auto long_name = definition(std::string(60, 'A') + std::string("\0tail", 5), 0);
  defs.put(7, std::move(long_name));
  defs.put(8, definition("Odd Armour", 2, 8));

  const auto entries = tester_menu::make_catalog_entries(defs.lookup());
  std::vector<int> ids;
  for (const catalog_item& e : entries) ids.push_back(e.id);
  // The ids come out ascending although 6999 was put in before 7 and 8.
  EXPECT_EQ(ids, (std::vector<int>{1, 5, 6, 7, 8, 6999}));

  const catalog_item* cap = tester_menu::find_catalog_item(entries, 5);
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap->lower_name, "leather cap");
  EXPECT_EQ(cap->category, tester_menu::kArmor);
  EXPECT_EQ(cap->slot, 1);
  // Only armour takes a slot; a worn weapon keeps 0.
  EXPECT_EQ(tester_menu::find_catalog_item(entries, 6)->slot, 0);
  // The name has no gender marker, so the definition's own gender is used.
  EXPECT_EQ(tester_menu::find_catalog_item(entries, 6)->gender, 2);
  // Armour held in the right hand is listed under "Any" only.
  EXPECT_EQ(tester_menu::find_catalog_item(entries, 8)->slot, 0);
  EXPECT_EQ(tester_menu::find_catalog_item(entries, 6999)->category, tester_menu::kWands);
  EXPECT_EQ(tester_menu::find_catalog_item(entries, 7)->name, std::string(41, 'A'));
}

TEST(TesterItemCatalog, EntriesKeepTheRequiredLevel) {
  FakeDefinitions defs;
  auto d = definition("Great Axe", 1);
  // The level is set on the definition itself, as the helper has no argument for it.
  d->required_level = 120;
  defs.put(40, std::move(d));
  const auto entries = tester_menu::make_catalog_entries(defs.lookup());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, 120);
}

TEST(TesterItemCatalog, LookupFindsOnlyListedIds) {
  // A hand-made catalogue in ascending id order, the order in which make_catalog_entries lists its
  // items.
  std::vector<catalog_item> catalog(3);
  catalog[0].id = 2;
  catalog[1].id = 5;
  catalog[2].id = 9;
  for (const int id : {2, 5, 9}) {
    const catalog_item* e = tester_menu::find_catalog_item(catalog, id);
    ASSERT_NE(e, nullptr) << id;
    EXPECT_EQ(e->id, id);
  }
  // The missing ids lie before the first entry, in the gaps between entries and after the last, so
  // a search that settles for a neighbour would be caught.
  for (const int id : {-1, 0, 1, 3, 8, 10, 7000}) {
    EXPECT_EQ(tester_menu::find_catalog_item(catalog, id), nullptr) << id;
  }
  EXPECT_EQ(tester_menu::find_catalog_item({}, 1), nullptr);
}

TEST(TesterItemCatalog, FillingMarksItReadyAndAsksTheListToFilterAgain) {
  FakeDefinitions defs;
  defs.put(10, definition("Iron Helm", 2, 1));
  defs.put(11, definition("Iron Mail", 2, 2));
  tester_menu::item_catalog_state state;
  // A key left from an earlier filtering; filling must replace it, or the list could go on showing
  // the result for the old catalogue.
  state.item_filter_key = "|0|0";
  tester_menu::fill_item_catalog(state, defs.lookup());
  EXPECT_TRUE(state.catalog_ready);
  EXPECT_EQ(state.item_catalog.size(), 2u);
  ASSERT_EQ(state.item_sets.size(), 1u);
  // The helm and the mail share the first word of their names and form one set called by it.
  EXPECT_EQ(state.item_sets[0].name, "Iron");
  EXPECT_EQ(state.item_filter_key, "?");
}

TEST(TesterItemIcon, TheFrameFitsTheSquareAtMostOneAndAHalfTimes) {
  struct Case {
    int size, frame_w, frame_h;
    float scale;
    int dx, dy;
  };
  // The scale is the smallest of size / width, size / height and 1.5. For 40 x 20 in an 18 pixel
  // square that is 18 / 40 = 0.45, giving 18 x 9, and the spare 9 pixels put the picture 4 down,
  // as halves are dropped. In the last case the width 6.67 becomes 7 and leaves (20 - 7) / 2 = 6.
  const Case cases[] = {
      {18, 40, 20, 0.45f, 0, 4},   // wide: 18 x 9
      {40, 10, 8, 1.5f, 12, 14},   // small: 15 x 12, never above 1.5
      {20, 20, 20, 1.0f, 0, 0},
      {20, 10, 30, 2.0f / 3.0f, 6, 0},  // 6.67 rounds to 7
  };
  for (const Case& c : cases) {
    const auto place = tester_menu::fit_icon(100, 200, c.size, c.frame_w, c.frame_h);
    ASSERT_TRUE(place.drawn);
    EXPECT_FLOAT_EQ(place.scale, c.scale) << c.frame_w << "x" << c.frame_h;
    EXPECT_EQ(place.x, 100 + c.dx) << c.frame_w << "x" << c.frame_h;
    EXPECT_EQ(place.y, 200 + c.dy) << c.frame_w << "x" << c.frame_h;
  }
  // A frame without width or height has no scale to work out and is reported as not drawn.
  EXPECT_FALSE(tester_menu::fit_icon(0, 0, 20, 0, 10).drawn);
  EXPECT_FALSE(tester_menu::fit_icon(0, 0, 20, 10, 0).drawn);
}

// The window in the running game with item definitions and one item sheet.
class TesterItemCatalogWindowTest : public TesterMenuFixture {
 protected:
  TesterItemCatalogWindowTest() {
    // The sheet's frames are 40 x 20, the wide case of the fitting test, so the expected scale and
    // offset are the same ones.
    sheet = new RecordingSprite(8, 40, 20);
    game.item_sprites.set(2, sheet);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // when it is loaded next.
    std::ofstream(folder.path() / "meta.json")
        << R"([{"id": 1, "inventory_frame_index": 3}, {"id": 2, "inventory_frame_index": 4}])";
    ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), (folder.path() / "meta.json").string());
    // Leaves 7000 empty slots, the state before any definition has arrived.
    game.item_table.clear();
    game.item_table.resize(7000);
    // Colours 5 and 7 have different red values, 200 and 1, so a test can tell from the red alone
    // which one was used.
    game.palette[5] = {200, 10, 20, 0};
    game.palette[7] = {1, 2, 3, 0};
    // Colour 7 also has a custom dye entry and colour 5 gets none here, which lets the tests tell
    // a plain second colour from a custom one.
    custom_dye_table()[7] = {1, 40, 50, 60, 90};
  }
  ~TesterItemCatalogWindowTest() override {
    // The metadata and the dye table are shared beyond this fixture, so they are reset for the
    // tests that follow.
    ItemSpriteMetadata::instance().clear();
    custom_dye_table()[7] = {};
    game.item_table.clear();
  }
  // Does for the game's own table what FakeDefinitions does for its table, with the same limit of
  // ids below 7000.
  void put(int id, std::unique_ptr<CItem> d) {
    d->id = static_cast<std::int16_t>(id);
    game.item_table[static_cast<std::size_t>(id)] = std::move(d);
  }

  TempDir folder;
  RecordingSprite* sheet = nullptr;
};

TEST_F(TesterItemCatalogWindowTest, WaitsForTheDefinitionsThenBuildsOnce) {
  // With no definition in the table the build does nothing and does not mark itself ready, so a
  // later call can try again.
  tester().build_item_catalog();
  EXPECT_FALSE(tester().catalog.catalog_ready);
  EXPECT_TRUE(tester().catalog.item_catalog.empty());

  put(1, definition("Short Sword", 1));
  tester().build_item_catalog();
  ASSERT_TRUE(tester().catalog.catalog_ready);
  EXPECT_EQ(tester().catalog.item_filter_key, "?");
  ASSERT_NE(tester().find_catalog_item(1), nullptr);
  EXPECT_EQ(tester().find_catalog_item(1)->name, "Short Sword");

  // Definitions that arrive later are not picked up.
  put(2, definition("Long Sword", 1));
  // A second build would set this key to "?", so finding it unchanged below proves that the call
  // did nothing.
  tester().catalog.item_filter_key = "sword|0|0";
  tester().build_item_catalog();
  EXPECT_EQ(tester().find_catalog_item(2), nullptr);
  EXPECT_EQ(tester().catalog.item_filter_key, "sword|0|0");
}

TEST_F(TesterItemCatalogWindowTest, AnIconIsTheInventoryFrameFittedAndCentred) {
  put(1, definition("Short Sword", 1));
  tester().draw_item_icon(1, 300, 200, 18, nullptr, 0, 0);
  ASSERT_EQ(sheet->draws().size(), 1u);
  const auto& d = sheet->draws()[0];
  // Display id 1 leads to frame 3 through the metadata written by the fixture.
  EXPECT_EQ(d.frame, 3);
  EXPECT_EQ(d.x, 300);
  // The 18 x 9 picture is centred in the 18 pixel square: 200 plus the 4 whole pixels of half the
  // spare height.
  EXPECT_EQ(d.y, 204);
  EXPECT_FLOAT_EQ(d.params.scale, 0.45f);
  EXPECT_TRUE(d.params.ignore_pivot);
  EXPECT_FALSE(d.params.tint);
}

TEST_F(TesterItemCatalogWindowTest, IconsAreLeftOutWhereNothingCanBeShown) {
  put(1, definition("Short Sword", 1));
  // Display id 9 is not in the metadata, so the item has a definition but no frame.
  put(3, definition("Unmapped", 1, 0, 0, 9));
  // No definition, no mapped picture.
  tester().draw_item_icon(2, 300, 200, 18, nullptr, 0, 0);
  tester().draw_item_icon(3, 300, 200, 18, nullptr, 0, 0);
  tester().draw_item_icon(-4, 300, 200, 18, nullptr, 0, 0);
  tester().draw_item_icon(7000, 300, 200, 18, nullptr, 0, 0);
  // A row cut by the list's edge.
  tester().push_clip({300, 200, 100, 10});
  // The clip covers y 200 to 209. This icon sticks out below it and the next one above it; neither
  // is drawn in part.
  tester().draw_item_icon(1, 300, 200, 18, nullptr, 0, 0);
  tester().draw_item_icon(1, 300, 190, 18, nullptr, 0, 0);
  // The clip is removed before the empty frame check, so that nothing but the frame size can hold
  // the icon back there.
  tester().pop_clip();
  EXPECT_TRUE(sheet->draws().empty());
  // An empty frame.
  sheet->set_frame_size(0, 20);
  tester().draw_item_icon(1, 300, 200, 18, nullptr, 0, 0);
  EXPECT_TRUE(sheet->draws().empty());
}

TEST_F(TesterItemCatalogWindowTest, ColoursTintThroughThePaletteAndTheCustomDye) {
  put(1, definition("Short Sword", 1));
  auto kit = definition("Dye Kit", 32);
  kit->colour = 7;
  put(2, std::move(kit));
  CItem carried;
  // The carried item has its own first and second colour, 7 and 5, and is drawn with no colours
  // passed in.
  carried.id = 1;
  carried.colour = 7;
  carried.dye = 5;

  struct Case {
    const char* what;
    int id;
    const CItem* instance;
    int colour1, colour2;
    bool tint, dye;
    std::int16_t r;
    std::uint8_t detail_mode;
  };
  // The first colour tints and the second dyes, but a second colour given alone becomes the tint.
  // The detail mode is 1 only when colour 7, which has the custom dye entry, is the second one; as
  // a first colour it gives 0. The dye kit's own colour 7 wins over the 5 passed in, so its red is
  // 1 and not 200. 300 and -2 count as no colour.
  const Case cases[] = {
      {"none", 1, nullptr, 0, 0, false, false, 0, 0},
      {"first only", 1, nullptr, 5, 0, true, false, 200, 0},
      {"second only", 1, nullptr, 0, 5, true, false, 200, 0},
      {"both", 1, nullptr, 5, 7, true, true, 200, 1},
      {"the instance's own", 1, &carried, 0, 0, true, true, 1, 0},
      {"a dye kit's own first colour", 2, nullptr, 5, 0, true, false, 1, 0},
      {"out of range is none", 1, nullptr, 300, -2, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that index 0 below is this case's draw.
    sheet->clear();
    tester().draw_item_icon(c.id, 300, 200, 18, c.instance, c.colour1, c.colour2);
    ASSERT_EQ(sheet->draws().size(), 1u) << c.what;
    const auto& p = sheet->draws()[0].params;
    EXPECT_EQ(p.tint, c.tint) << c.what;
    EXPECT_EQ(p.dye, c.dye) << c.what;
    EXPECT_EQ(p.tint_r, c.r) << c.what;
    EXPECT_EQ(p.detail_mode, c.detail_mode) << c.what;
  }
  sheet->clear();
  tester().draw_item_icon(1, 300, 200, 18, nullptr, 5, 7);
  const auto& both = sheet->draws()[0].params;
  // The second dye takes its red and blue from palette entry 7, while the detail colour and hue
  // come from the custom dye entry with the same number.
  EXPECT_EQ(both.dye2_r, 1);
  EXPECT_EQ(both.dye2_b, 3);
  EXPECT_EQ(both.detail_r, 40);
  EXPECT_EQ(both.detail_hue, 90);
}

}  // namespace
}  // namespace qm::test
