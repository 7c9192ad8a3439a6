// The sorcerer's magic shop as the player meets it: the circle lists from the
// spell catalogue, learning with a click, unlearning with a timed double click
// and a confirmation, the wheel, the tabs and the description box.
#include "client/windows/npc/dialog_box_magic_shop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/npc/dialog_box_npc_talk.h"
#include "client/windows/npc/spell_descriptions.h"
#include "client/windows/spells/spell_catalog.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;
using Shop = DialogBox_MagicShop;

// Fills a small spell catalogue and the game's magic table, opens the shop, and checks the lists,
// texts, commands and the pending unlearn question. The lists join two sources: the magic table
// says which spells are offered, the catalogue gives their circle and order. The catalogue is a
// singleton, so the fixture resets it before and after each test. Skill level 4 must be above zero
// when the shop is opened, or the talk window takes its place. Time passes when a test advances
// the fixture's clock.
class MagicShop : public qm::test::NpcWindowFixture {
 protected:
  MagicShop() {
    player().skill_levels[4] = 20;
    SpellCatalog::instance().reset();
    // The order of entries matters: 45 stands before 20 and is shown first. Catalogue circles
    // count from one and the shop's from zero, so catalogue circle 3 appears as shop circle 2.
    // Spells 5 and 23 are offered below but not listed here, so their circle comes from the id, as
    // in 23 / 10 + 1 = 3.
    EXPECT_TRUE(SpellCatalog::instance().parse(
        R"({"spells": [{"id": 45, "circle": 3}, {"id": 20, "circle": 3}, {"id": 3, "circle": 1},
                       {"id": 4, "circle": 1}, {"id": 25, "circle": 0}]})"));
    for (int id : {3, 4, 20, 23, 25, 45}) offer(id, "Spell " + std::to_string(id));
    offer(5, "Magic-Missile");
    // These differ from the 30 and 12 that offer() sets, so the figures in the description box can
    // be traced to this spell.
    game.magic_table[5]->required_intelligence = 11;
    game.magic_table[5]->mana_cost = 7;
  }
  ~MagicShop() override { SpellCatalog::instance().reset(); }

  // The id is the index into the magic table, which takes ownership of the new spell and drops a
  // previous one at that index.
  void offer(int id, const std::string& name) {
    auto magic = std::make_unique<CMagic>();
    magic->name = name;
    magic->offered_in_shop = true;
    magic->required_intelligence = 30;
    magic->mana_cost = 12;
    game.magic_table[static_cast<std::size_t>(id)] = std::move(magic);
  }
  Shop& shop() { return window<Shop>(Shop::kId); }
  void open() {
    dialogs().enable_dialog(Shop::kId, 0, 0, 0, nullptr);
    hover(0, 0);
  }
  // The middle of row k of the shown circle.
  std::pair<int, int> row(int k) { return {shop().x + 60, shop().y + Shop::kRowsTop + Shop::kRowPitch * k + 7}; }
  std::pair<int, int> tab(int i) {
    return {shop().x + Shop::kTabs[i].x + Shop::kTabs[i].width / 2, shop().y + Shop::kTabsTop + 7};
  }
  // The expected count goes to sent_by and stays zero for clicks that should send nothing. The
  // messages come back unfiltered, so callers pick out a command themselves.
  std::vector<Bytes> click(std::pair<int, int> at, std::size_t expected = 0) {
    return sent_by(expected, [&] { tap(at.first, at.second); });
  }
};

TEST_F(MagicShop, CircleListsFollowTheCatalogue) {
  struct Case {
    int circle;
    std::vector<int> spells;
  };
  const Case cases[] = {
      {0, {3, 4, 5}},    // 5 is unlisted: circle 5 / 10 + 1 = 1, after the listed ones
      {2, {45, 20, 23}},  // 45 first by file position; unlisted 23 comes last
      {1, {}},           // 25 has catalogue circle 0 and never shows
  };
  for (const Case& c : cases) EXPECT_EQ(build_magic_shop_list(game, c.circle), c.spells) << c.circle;
  // The catalogue still lists spell 4, but a spell that is not offered drops out of the list.
  game.magic_table[4]->offered_in_shop = false;
  EXPECT_EQ(build_magic_shop_list(game, 0), (std::vector<int>{3, 5}));
}

TEST_F(MagicShop, WithoutMagicMasteryTheTalkWindowRefuses) {
  // The refusal happens while opening: the shop does not stay enabled, and the talk window shows
  // text 500 instead.
  player().skill_levels[4] = 0;
  open();
  EXPECT_FALSE(dialogs().is_enabled(Shop::kId));
  ASSERT_TRUE(dialogs().is_enabled(DialogBox_NpcTalk::kId));
  EXPECT_EQ(window<DialogBox_NpcTalk>(DialogBox_NpcTalk::kId).text_number, 500);
}

TEST_F(MagicShop, DashesShowAsSpacesButAreSent) {
  open();
  texts.clear();
  // Circle 0 holds 3, 4 and 5 in that order, so row 2 is Magic-Missile.
  hover(row(2).first, row(2).second);
  // The row in bitmap font 1, the description box's first line in font 0.
  std::vector<int> fonts;
  for (const auto& r : texts.all("Magic Missile")) fonts.push_back(r.font);
  EXPECT_NE(std::find(fonts.begin(), fonts.end(), 1), fonts.end());
  EXPECT_NE(std::find(fonts.begin(), fonts.end(), 0), fonts.end());
  EXPECT_EQ(texts.last("Magic-Missile"), nullptr);
  EXPECT_NE(texts.last("Fires a magical projectile at a single target."), nullptr);
  EXPECT_NE(texts.last("Formula: Damage = 1d8 + Int/10"), nullptr);
  EXPECT_NE(texts.last(" 11"), nullptr);
  // The command carries the name as the magic table spells it, with the dash, from offset 23.
  // Sending the displayed form would give a different name. Offset 6 holds the player's x
  // position, 120.
  const auto learn = commands(click(row(2), 1), Shop::kCmdLearn);
  ASSERT_EQ(learn.size(), 1u);
  EXPECT_EQ(learn[0].size(), 69u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(learn[0].data() + 23)), "Magic-Missile");
  EXPECT_EQ(u16_at(learn[0], 6), 120);
}

TEST_F(MagicShop, GenericDescriptionForUnknownSpells) {
  open();
  texts.clear();
  hover(row(0).first, row(0).second);
  EXPECT_NE(texts.last("A magical spell of the arcane arts."), nullptr);
  // The description is generic, but the figures still come from the spell's own record.
  EXPECT_NE(texts.last("Req Int: 30   Mana Cost: 12"), nullptr);
}

TEST_F(MagicShop, DoubleClickOnALearnedSpellAsksToUnlearn) {
  struct Case {
    const char* label;
    int first_row;
    int second_row;
    std::int64_t gap_ms;
    bool asks;
  };
  const Case cases[] = {
      {"300 ms apart", 0, 0, 300, true},
      {"500 ms apart", 0, 0, 500, false},
      {"two different spells", 0, 1, 100, false},
  };
  // The index is the spell id, so rows 0 and 1 of circle 0 are both learned spells.
  player().spells_known[3] = 1;
  player().spells_known[4] = 1;
  for (const Case& c : cases) {
    open();
    // The window object outlives the case, so an earlier question or remembered click would spill
    // into the next one. The ten-second step likewise keeps the first click from pairing with an
    // older one.
    shop().confirm = -1;
    shop().last_click = -1;
    now += 10000;
    // A single click on a learned spell sends no learn command; it just starts the possible double
    // click.
    EXPECT_TRUE(commands(click(row(c.first_row)), Shop::kCmdLearn).empty()) << c.label;
    now += c.gap_ms;
    click(row(c.second_row));
    EXPECT_EQ(shop().confirm >= 0, c.asks) << c.label;
  }
  EXPECT_EQ(shop().confirm, -1);
}

TEST_F(MagicShop, ConfirmationTakesEveryClickUntilAnswered) {
  player().spells_known[3] = 1;
  open();
  shop().confirm = 3;
  // Both clicks would otherwise act: the tab would change the circle, and row 1 is spell 4, which
  // is not learned here and would be bought. The question stays on spell 3 through both.
  click(tab(4));
  EXPECT_EQ(shop().circle, 0);
  EXPECT_TRUE(commands(click(row(1)), Shop::kCmdLearn).empty());
  EXPECT_EQ(shop().confirm, 3);
  click({shop().x + 200, shop().y + 170});  // Cancel
  EXPECT_EQ(shop().confirm, -1);

  shop().confirm = 3;
  const auto unlearn = commands(click({shop().x + 80, shop().y + 170}, 1), Shop::kCmdUnlearn);
  ASSERT_EQ(unlearn.size(), 1u);
  EXPECT_EQ(unlearn[0].size(), 27u);
  // The unlearn command names the spell by its id, unlike the learn command, which sends the name.
  EXPECT_EQ(u32_at(unlearn[0], 11), 3u);
  EXPECT_EQ(shop().confirm, -1);
}

TEST_F(MagicShop, WheelAndTabsChangeTheCircle) {
  open();
  const int mx = shop().x + 100;
  const int my = shop().y + 100;
  // The frame is built by hand with the mouse over the window and the wheel fed before drawing,
  // because the window takes the wheel during draw_all.
  auto turn = [&](int delta) {
    input()->begin_frame();
    input()->feed_mouse_position(mx, my);
    input()->feed_wheel(delta);
    dialogs().draw_all();
  };
  // The circles wrap around: one step up from 0 gives 9, and one step down from 9 gives 0 again.
  turn(120);
  EXPECT_EQ(shop().circle, 9);
  turn(-120);
  EXPECT_EQ(shop().circle, 0);
  click(tab(2));
  EXPECT_EQ(shop().circle, 2);
}

TEST(MagicShopTooltip, BoxStaysOnScreen) {
  struct Case {
    int mx, my;
    int x, y;
  };
  // The usual offset is 18 right and 12 down. Near the right edge the box moves to 248 left of the
  // mouse, 700 - 248 = 452. Near the bottom, 560 + 12 = 572 would be too low, so y becomes 600 -
  // 64 = 536.
  const Case cases[] = {
      {100, 100, 118, 112},  // right of and below the mouse
      {700, 100, 452, 112},  // near the right edge: to the left
      {200, 560, 218, 536},  // near the bottom: H - 64
      {250, 100, 268, 112},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shop::tooltip_origin(c.mx, c.my, 800, 600), (std::pair<int, int>{c.x, c.y})) << c.mx;
  }
  // On a screen 300 wide the box does not fit to the right, and to the left it would start at 100
  // - 248 = -148, so x is held at 4.
  EXPECT_EQ(Shop::tooltip_origin(100, 100, 300, 600).first, 4);  // never left of 4
}

TEST(SpellDescriptions, FoundWithoutRegardToCase) {
  ASSERT_NE(find_spell_description("magic missile"), nullptr);
  EXPECT_STREQ(find_spell_description("RECALL")->formula, "Requires 5s channeling");
  // Case is ignored but a dash does not match a space, so a name must have its dashes replaced
  // before the lookup.
  EXPECT_EQ(find_spell_description("Magic-Missile"), nullptr);
}

}  // namespace
