// The two tooltips of a dropped item: the label line, the description with
// its amount, colours, attribute lines and gem lines, and how the end of the
// world pass shows them.
#include "client/world/render/ground_item_tooltips.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/view_projection.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/render/world_layer_hooks.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using world_layers::HoverItem;

constexpr TooltipColour kWhite{255, 255, 255, 255};
constexpr TooltipColour kGreen{0, 255, 50, 255};
constexpr TooltipColour kGrey{180, 180, 180, 255};

// Colours compared as "r,g,b,a".
std::string rgba(const TooltipColour& c) {
  // Going through text lets a failed comparison print the four channel values.
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a);
}

// Builds a hovered item whose record starts with the amount, lowest byte first: 1500 is 0x05DC and
// is stored as DC 05 followed by six zeros. Byte 8 is set to a non-zero value, so a reader that
// starts at the wrong offset gets a different amount.
HoverItem hover_item(std::int16_t id, std::uint64_t amount) {
  HoverItem item;
  item.item_id = id;
  for (int i = 0; i < 8; ++i) item.record[i] = static_cast<std::uint8_t>(amount >> (8 * i));
  item.record[8] = 0x77;
  return item;
}

// Leaves the marks and attribute lines at their defaults, so a test sets just the fields it is
// about.
ItemNameText named(const std::string& text) {
  ItemNameText name;
  name.text = text;
  return name;
}

std::vector<std::string> texts(const ItemTooltip& tip) {
  std::vector<std::string> out;
  for (const TooltipLine& line : tip.lines) out.push_back(line.text());
  return out;
}

TEST(ItemLabelTooltip, OneWhiteLineInTheShortStyle) {
  const ItemTooltip tip = world_layers::item_label_tooltip("Sword (3)");
  ASSERT_EQ(tip.lines.size(), 1u);
  EXPECT_EQ(tip.lines[0].text(), "Sword (3)");
  EXPECT_EQ(rgba(tip.lines[0].left_colour), rgba(kWhite));
  // The style is a property of the whole tooltip, separate from its lines, so it needs its own
  // check.
  EXPECT_EQ(tip.style, 1);
}

TEST(ItemDescriptionTooltip, GoldShowsItsAmountWithThousandsCommas) {
  const struct {
    std::int16_t id;
    std::uint64_t amount;
    std::string title;
  } cases[] = {
      {90, 999, "Gold (999)"},
      {90, 1000, "Gold (1,000)"},
      {90, 1234567, "Gold (1,234,567)"},
      {90, 18446744073709551615ull, "Gold (18,446,744,073,709,551,615)"},
      {90, 0, "Gold"},
      {91, 5000, "Gold"},
  };
  // Id 90 is the one treated as gold: 91 with the same name and an amount of 5000 keeps its bare
  // title. An amount of zero drops the brackets, and the largest 64-bit value shows that all eight
  // bytes are read as unsigned.
  for (const auto& c : cases) {
    const HoverItem item = hover_item(c.id, c.amount);
    const ItemTooltip tip =
        world_layers::item_description_tooltip(c.id, item.record, named("Gold"));
    ASSERT_FALSE(tip.lines.empty());
    EXPECT_EQ(tip.lines[0].text(), c.title) << c.id << " " << c.amount;
  }
}

TEST(ItemDescriptionTooltip, TitleColourFollowsTheStrongestMark) {
  const struct {
    bool custom, epic, special;
    TooltipColour colour;
  } cases[] = {
      {true, true, true, {150, 110, 210, 255}},   {false, true, true, {238, 95, 182, 255}},
      {false, false, true, {255, 185, 59, 255}},  {false, false, false, kWhite},
      {true, false, false, {150, 110, 210, 255}},
  };
  // The marks can be set together and one colour must win: custom goes before epic, and epic
  // before highlighted. With none of them set the title stays white.
  for (const auto& c : cases) {
    ItemNameText name = named("Blade");
    name.custom = c.custom;
    name.epic = c.epic;
    name.highlighted = c.special;
    // A null record is accepted for an item that is not gold, because its title needs no amount.
    const ItemTooltip tip = world_layers::item_description_tooltip(7, nullptr, name);
    ASSERT_EQ(tip.lines.size(), 1u);
    EXPECT_EQ(rgba(tip.lines[0].left_colour), rgba(c.colour))
        << c.custom << c.epic << c.special;
  }
}

TEST(ItemDescriptionTooltip, AtMostThreeAttributeLinesThatShowSomething) {
  ItemNameText name = named("Blade");
  // The third field is the kind: 0 is a label with a value, 5 is a ratio of the last two fields,
  // and 1 is not shown. Lines that show nothing do not use up one of the three places, which is
  // why "Light", sixth in the list, still appears and "Fourth" does not.
  name.lines = {
      {"Damage", "+5", 1, 0, 0},     // other kinds are skipped
      {"", "", 0, 0, 0},             // nothing to show
      {"Strength ", "+3", 0, 0, 0},  // a two-part line
      {"Sockets", "", 5, 3, 7},      // a ratio line
      {"Empty", "", 5, 0, 0},        // a ratio of nothing shows nothing
      {"", "Light", 0, 0, 0},
      {"Fourth", "+1", 0, 0, 0},  // past the third line
  };
  // The title is not counted towards the limit of three, so the full tooltip here has four lines.
  const ItemTooltip tip = world_layers::item_description_tooltip(7, nullptr, name);
  EXPECT_EQ(texts(tip),
            (std::vector<std::string>{"Blade", "Strength +3", "Sockets (3/7)", "Light"}));
  const TooltipLine& pair = tip.lines[1];
  // The label and the value stay separate parts so that they can have different colours; text()
  // merely joins them.
  EXPECT_TRUE(pair.has_right);
  EXPECT_EQ(rgba(pair.left_colour), rgba(kGrey));
  EXPECT_EQ(rgba(pair.right_colour), rgba(kGreen));
    // A ratio line keeps its numbers for drawing pips as well as writing them into the text, and
    // both must agree with the "(3/7)" above.
    EXPECT_EQ(tip.lines[2].pips_filled, 3);
  EXPECT_EQ(tip.lines[2].pip_count, 7);
}

TEST(ItemDescriptionTooltip, SplitDamageGemsAddTheirTwoGreenLines) {
  const struct {
    std::int16_t id;
    std::vector<std::string> extra;
  } cases[] = {
      {6000, {"Splits Fire and Water Damage 25/75", "+15% Damage"}},
      {6005, {"Splits Air and Earth Damage 25/75", "+15% Damage"}},
      {6006, {"Splits Fire and Water Damage 50/50", "+20% Damage"}},
      {6011, {"Splits Air and Earth Damage 50/50", "+20% Damage"}},
      {5999, {}},
      {6012, {}},
  };
  // The ids run from 6000 to 6011, the first six splitting 25/75 and the last six 50/50. Both ends
  // of each half are tried, and 5999 and 6012 lie just outside and must add nothing.
  for (const auto& c : cases) {
    ItemNameText name = named("Gem");
    // Nothing is put between label and value, so a label that wants a gap must end in a space;
    // this one does not and reads "Stat+1".
    name.lines = {{"Stat", "+1", 0, 0, 0}};
    const ItemTooltip tip = world_layers::item_description_tooltip(c.id, nullptr, name);
    std::vector<std::string> expected{"Gem", "Stat+1"};
    expected.insert(expected.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(texts(tip), expected) << c.id;
    for (std::size_t i = 2; i < tip.lines.size(); ++i) {
      EXPECT_EQ(rgba(tip.lines[i].left_colour), rgba(kGreen)) << c.id;
    }
  }
}

// ---- the end of the pass

class HoverTooltips : public ::testing::Test {
 protected:
  // The record is shared with the renderer and must exist before it. The initialisers follow the
  // order of the member declarations, so moving record below renderer would hand over an unset
  // pointer.
  HoverTooltips()
      : record(std::make_shared<qm::test::CallRecord>()), renderer(record), screen(&game) {
    game.renderer = &renderer;
    // The probe's result is stored as the state of a recorded call, so a test can tell how deeply
    // the view was suspended at that moment and not just after the pass.
    record->set_probe([] {
      return std::to_string(qm::shared::render::view_projection_state().suspension_count);
    });
    ItemTextBuilder::instance().set_item_table(&game.item_table);
    // The table is indexed by item id, so it has to be sized before entry 90 is filled in.
    game.item_table.resize(7000);
    auto gold = std::make_unique<CItem>();
    gold->id = 90;
    gold->name = "Gold";
    game.item_table[90] = std::move(gold);
    mouse_cursor::reset();
    mouse_cursor::begin_frame(300, 200);
  }
  // The cursor and the settings are global and outlive the fixture. Putting the description switch
  // back to true here covers a test that stops while it is off.
  ~HoverTooltips() override {
    game.renderer = nullptr;
    mouse_cursor::reset();
    ConfigManager::get().interface.showItemDescription = true;
  }

  std::vector<const qm::test::CallRecord::Call*> boxes() const {
    std::vector<const qm::test::CallRecord::Call*> out;
    for (const auto& c : record->calls()) {
      // rfind with a start position of 0 can match only at the beginning, so this is a prefix
      // test. The pointers collected refer to entries held by the record and must not outlive it.
      if (c.name.rfind("renderer.fill_rect", 0) == 0) out.push_back(&c);
    }
    return out;
  }

  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::RecordingText text;
  std::shared_ptr<qm::test::CallRecord> record;
  qm::test::RecordingRenderer renderer;
  qm::test::TestGame game;
  Screen_OnGame screen;
};

TEST_F(HoverTooltips, LabelThenItemBelowTheMouseWithTheViewSuspended) {
  world_layers::draw_hover_tooltips(screen, "Sword (2)", hover_item(90, 1500));
  // Each box starts with the top band of its gradient at the box corner.
  std::vector<const qm::test::CallRecord::Call*> tops;
  for (const auto* c : boxes()) {
    // The box corner is 25 pixels below the mouse, at 200 + 25. The trailing space ends the
    // number, so that a y such as 2250 does not match as well.
    if (c->name.rfind("renderer.fill_rect 300,225 ", 0) == 0) tops.push_back(c);
  }
  ASSERT_EQ(tops.size(), 2u);
  EXPECT_EQ(tops[0]->state, "1") << "the 3D projection is suspended while drawn";
  // The count must return to zero, or whatever is drawn afterwards would still be without its
  // projection.
  EXPECT_EQ(qm::shared::render::view_projection_state().suspension_count, 0);
  const auto shown = text.texts();
  ASSERT_EQ(shown.size(), 4u) << "each title twice, one pixel apart";
  EXPECT_EQ(shown[0].text, "SWORD (2)");
  EXPECT_EQ(shown[1].x, shown[0].x + 1);
  // Entries 0 and 1 are the two copies of the label, so the item's title starts at 2. Titles are
  // drawn in capitals, unlike the text held in the tooltip.
  EXPECT_EQ(shown[2].text, "GOLD (1,500)");
}

TEST_F(HoverTooltips, EachShowsOnlyWhenItHasSomething) {
  world_layers::draw_hover_tooltips(screen, "", HoverItem{});
  EXPECT_TRUE(boxes().empty());

  ConfigManager::get().interface.showItemDescription = false;
  world_layers::draw_hover_tooltips(screen, "", hover_item(90, 1));
  EXPECT_TRUE(boxes().empty()) << "descriptions switched off";

  ConfigManager::get().interface.showItemDescription = true;
  world_layers::draw_hover_tooltips(screen, "", hover_item(90, 1));
  // The calls before this one drew nothing, so both entries belong to the one title and its second
  // copy.
  ASSERT_EQ(text.texts().size(), 2u);
  EXPECT_EQ(text.texts()[0].text, "GOLD (1)");

  // The label and the item are both given here, so the unchanged count of two shows that a missing
  // renderer stops either of them.
  game.renderer = nullptr;
  world_layers::draw_hover_tooltips(screen, "Sword (2)", hover_item(90, 1));
  EXPECT_EQ(text.texts().size(), 2u) << "no renderer: nothing drawn";
}

}  // namespace

// The whole road through the world pass: the item's label, asked for while
// the mouse rests on the item, shows below the mouse at the end of the pass.
class ItemInWorldPass : public HoverTooltips {
 protected:
  // Places gold on a tile one step from the player and gives it a label that is 2000 ms into its
  // 5000, so 3000 ms are left and the label reads "Gold (3)".
  ItemInWorldPass() {
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(100, 100);
    player.name = "Hero";
    player.object_id = 7;
    player.appearance_type = 1;
    player.x = 135;
    player.y = 136;
    player.hp = 10;
    game.player = &player;
    game.now_ms = 50000;
    // Bound by reference, so the assignments below change the map's own cell and not a copy.
    MapCell& cell = *game.map_data->cell_at(134, 137);
    cell.ground_item_id = 90;
    cell.item_label = "Gold";
    cell.item_label_start_ms = 48000;
    cell.item_label_duration_ms = 5000;
  }
  // The player is a member of this class and is destroyed before the base fixture that holds the
  // game, so the pointer has to be cleared here.
  ~ItemInWorldPass() override { game.player = nullptr; }

  // Camera tile 130: tile (134, 137) has its point at (120, 220).
  void pass(int mouse_x, int mouse_y) {
    // The camera tile is the pivot 100 plus 30. With tiles of 32 pixels and offsets of 8 and 4,
    // tile 134 lands at 4 * 32 - 8 = 120 and tile 137 at 7 * 32 - 4 = 220.
    screen.draw_world_objects(100, 100, 30, 30, 8, 4, mouse_x, mouse_y);
  }

  CPlayer player;
};

TEST_F(ItemInWorldPass, LabelOfTheItemUnderTheMouseShowsAtTheEnd) {
  // The mouse is 4 pixels right of the item's point and 10 above it, inside the 16-pixel reach.
  // The box then starts 25 below the mouse, at 124,235.
  pass(124, 210);
  const qm::test::RecordedText* label = text.last("GOLD (3)");
  ASSERT_NE(label, nullptr);
  const qm::test::CallRecord::Call* box = record->find("renderer.fill_rect 124,235 ");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->state, "1");

  // The recorded text builds up from pass to pass; without clearing it the first label would still
  // be found below.
  text.clear();
  pass(124 + 40, 210);
  EXPECT_EQ(text.last("GOLD (3)"), nullptr) << "the mouse left the item";
}
