// The guild window's UPGRADES page in the running game: the cards and their
// tooltip, the detail view with its costs, bonus and requirements box, who may
// buy, and the purchase request a tap on "Upgrade" sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_upgrade_table.h"
#include "client/windows/guild/guild_upgrades_page.h"
#include "tests/client/windows/guild/guild_menu_fixture.h"

namespace qm::test {
namespace {

namespace up = guild_upgrade;
namespace colour = guild_upgrade_colour;
using qm::shared::render::RgbaColor;

// Card corners from the window's corner, by kind.
struct CardSpot {
  int dx;
  int dy;
};
// Indexed by kind, which is not the order on screen: Summons are kind 4 but stand third in the
// grid, left of Raidmasters, kind 2. Cards are 168 by 56 with 8 between them, so columns start at
// 8 and 184 and rows are 64 apart.
constexpr CardSpot kCards[] = {{8, 114}, {184, 114}, {184, 178}, {8, 242}, {8, 178}};
constexpr int kCardWidth = 168;
constexpr int kCardHeight = 56;

// Works on the page's two views: the grid, when selected_upgrade is -1, and the detail view of one
// kind otherwise. Drawing fills the card, buy and back rectangles in the menu, and taps are
// matched against them, so a test that changes the guild's state or the view draws a frame before
// it reads a rectangle or taps by it. Levels and pool amounts are written straight into the guild
// state.
class GuildUpgradesPage : public GuildMenuFixture {
 protected:
  // A player of `rank` on the UPGRADES tab.
  void open_upgrades(int rank) {
    // The player joins before the window opens, because a player without a guild gets another
    // page. A failed ASSERT leaves just this helper, and the test itself goes on.
    join_guild(rank);
    open_guild();
    tap_window(8 + 272 + 34, 70);
    ASSERT_EQ(menu().page, GuildMenuPage::Upgrades);
  }
  // Writes the stored level as it is, so a test can also set one above the kind's highest.
  void level(int kind, std::uint16_t value) { guild().upgrade_levels[static_cast<std::size_t>(kind)] = value; }
  // A frame with the mouse inside the card of `kind`, (dx, dy) from its corner.
  void hover_card(int kind, int dx = 20, int dy = 20) {
    frame_at(wx(kCards[kind].dx + dx), wy(kCards[kind].dy + dy));
  }
  // Needs the grid on screen. Taps the card's centre, for example (92, 142) for Warehouse: 8 + 84
  // and 114 + 28.
  void open_card(int kind) {
    tap_window(kCards[kind].dx + kCardWidth / 2, kCards[kind].dy + kCardHeight / 2);
    ASSERT_EQ(menu().selected_upgrade, kind);
  }
  // A frame with the mouse on the "Upgrade" button of the last frame.
  void hover_buy() {
    // The button's place depends on the kind, so it is taken from the last drawn frame. The ASSERT
    // catches a frame in which the button was hidden.
    const GuildHitRect& buy = menu().upgrade_buy_rect;
    ASSERT_TRUE(buy.visible);
    frame_at(buy.x + 5, buy.y + 5);
  }
  void tap_buy() {
    // Copied, not referenced: frame_at() draws the page again and may rewrite the rectangle, and
    // the tap must land where the mouse was just placed.
    const GuildHitRect buy = menu().upgrade_buy_rect;
    ASSERT_TRUE(buy.visible);
    frame_at(buy.x + 5, buy.y + 5);
    tap(buy.x + 5, buy.y + 5);
  }

  const RecordedText& text_of(const std::string& text) {
    const RecordedText* r = texts.last(text);
    if (r == nullptr) {
      ADD_FAILURE() << "not drawn: " << text;
      // A missing text is reported above and then stands in as an empty record, so the caller's
      // checks carry on without a null pointer. It is static because the function returns a
      // reference to it.
      static RecordedText none;
      return none;
    }
    return *r;
  }
  // The drawn texts that start with `prefix`, in order.
  std::vector<RecordedText> texts_starting(const std::string& prefix) {
    std::vector<RecordedText> out;
    for (const RecordedText& t : texts.texts()) {
      // rfind() from position 0 can match at the very start alone, which makes this a test for the
      // prefix.
      if (t.text.rfind(prefix, 0) == 0) out.push_back(t);
    }
    return out;
  }
  std::vector<RecordingRenderer::ShapeCall> tooltip_boxes() {
    std::vector<RecordingRenderer::ShapeCall> out;
    for (const auto& s : shapes_of(colour::kTooltip)) {
      // Counts the filled shapes alone, so another kind of shape in the same colour does not make
      // one box look like two.
      if (s.kind == RecordingRenderer::ShapeCall::kFill) out.push_back(s);
    }
    return out;
  }
};

// All four channels have to match, alpha included. The record is passed in, so a text that was not
// drawn fails here as well as in text_of().
void expect_colour(const RecordedText& t, const RgbaColor& c, const std::string& what) {
  EXPECT_TRUE(t.colour.r == c.r && t.colour.g == c.g && t.colour.b == c.b && t.colour.a == c.a) << what;
}

TEST_F(GuildUpgradesPage, TheTabShowsFiveCardsAndAsksForTheGuildRecord) {
  join_guild(3);
  open_guild();
  const auto sent = guild_sent(1, [&] { tap_window(8 + 272 + 34, 70); });
  // Opening the tab asks for the guild record again, because the levels and the pool shown here
  // come from it.
  EXPECT_EQ(sub_types(sent), (std::vector<int>{25}));
  frame();
  EXPECT_TRUE(drawn("Guild Upgrades"));
  for (const GuildUpgrade& u : kGuildUpgrades) {
    const RecordedText& name = text_of(u.name);
    expect_colour(name, guild_palette::kTitle, u.name);
    EXPECT_EQ(name.x, wx(kCards[u.kind].dx + 8)) << u.name << ": no picture, text 8 in";
    EXPECT_EQ(name.y, wy(kCards[u.kind].dy + 6)) << u.name;
    // The rectangles are indexed by kind, not by grid position, so a tap on a card leads straight
    // to its kind.
    EXPECT_TRUE(menu().upgrade_card_rects[static_cast<std::size_t>(u.kind)].visible) << u.name;
  }
  EXPECT_FALSE(menu().upgrade_buy_rect.visible);
  EXPECT_FALSE(menu().upgrade_back_rect.visible);
}

TEST_F(GuildUpgradesPage, APictureMovesTheTextAndTheHoveredCardUsesItsHoverPicture) {
  open_upgrades(3);
  // A picture exists for the page once it has a size here. Warehouse gets a normal picture without
  // a hover one and Captains the reverse, so each hover state has a card that falls back to plain
  // text.
  recorded().image_sizes["sprites/interface/guild_upg_warehouse.png"] = {54, 54};
  recorded().image_sizes["sprites/interface/guild_upg_captains_hov.png"] = {80, 40};
  struct Case {
    int hovered;
    int warehouse_text_dx;
    int captains_text_dx;
    std::vector<std::string> images;
  };
  // Text starts 8 from the card's edge without a picture and 66 with one. Hovering Warehouse loses
  // its picture, since the normal one is not used in place of a missing hover one. The 80 by 40
  // hover picture is fitted to a width of 54, which makes its height 40 * 54 / 80 = 27.
  const Case cases[] = {
      {-1, 66, 8, {"sprites/interface/guild_upg_warehouse.png 9,115 54x54"}},
      {up::kWarehouse, 8, 8, {}},
      {up::kCaptains, 66, 66,
       {"sprites/interface/guild_upg_warehouse.png 9,115 54x54", "sprites/interface/guild_upg_captains_hov.png 185,115 54x27"}},
  };
  for (const Case& c : cases) {
    // Calls pile up across frames, so the list is emptied to compare this case's images alone.
    recorded().calls().clear();
    if (c.hovered < 0) {
      // (4, 100) is left of the first column and above the first row, so no card is hovered.
      frame_at(wx(4), wy(100));
    } else {
      hover_card(c.hovered);
    }
    EXPECT_EQ(text_of("Warehouse").x, wx(kCards[up::kWarehouse].dx + c.warehouse_text_dx)) << c.hovered;
    EXPECT_EQ(text_of("Captains").x, wx(kCards[up::kCaptains].dx + c.captains_text_dx)) << c.hovered;
    std::vector<std::string> images;
    for (const std::string& call : recorded().calls().names_starting("renderer.draw_image sprites/interface/guild_upg")) {
      // "renderer.draw_image <path> x,y wxh ..." with x, y from the window corner.
      std::istringstream in(call.substr(std::string("renderer.draw_image ").size()));
      std::string path, at, size;
      in >> path >> at >> size;
      // Brought back to the window's corner, so that the expected lists hold wherever the window
      // stands.
      const int x = std::stoi(at.substr(0, at.find(','))) - menu().x;
      const int y = std::stoi(at.substr(at.find(',') + 1)) - menu().y;
      images.push_back(path + " " + std::to_string(x) + "," + std::to_string(y) + " " + size);
    }
    EXPECT_EQ(images, c.images) << c.hovered;
  }
  hover_card(up::kCaptains);
  // The five cards split into one hovered and four plain.
  EXPECT_EQ(shapes_of(colour::kCardHovered).size(), 1u);
  EXPECT_EQ(shapes_of(colour::kCard).size(), 4u);
}

TEST_F(GuildUpgradesPage, WarehouseAtItsHighestLevelOrAboveReadsMax) {
  // 4 is the highest level and 7 lies above it. Both must read as level 4 with 4 * 25 = 100 slots.
  for (const std::uint16_t stored : {std::uint16_t{4}, std::uint16_t{7}}) {
    SCOPED_TRACE(stored);
    open_upgrades(0);
    level(up::kWarehouse, stored);
    frame();
    expect_colour(text_of("Level 4 (Max)"), guild_palette::kTitle, "max level in gold");
    expect_colour(text_of("100 slots"), colour::kGood, "slots");
    open_card(up::kWarehouse);
    frame();
    expect_colour(text_of("MAX level reached."), colour::kMuted, "max in the detail view");
    // The line takes the place of the next cost: separator at 156, 10 of space, two description
    // lines of 16 and 8 more give 206.
    EXPECT_EQ(text_of("MAX level reached.").y, wy(156 + 10 + 2 * 16 + 8));
    EXPECT_TRUE(drawn("Warehouse Level: 4"));
    EXPECT_TRUE(texts_starting("Next cost").empty());
    EXPECT_TRUE(texts_starting("Bonus").empty());
    EXPECT_FALSE(menu().upgrade_buy_rect.visible) << "nothing left to buy";
    EXPECT_FALSE(drawn("UPGRADE"));
  }
}

TEST_F(GuildUpgradesPage, RolesInUseTurnOrangeWhenEveryRoleIsHandedOut) {
  open_upgrades(0);
  level(up::kCaptains, 3);
  struct Case {
    std::uint8_t in_use;
    RgbaColor colour;
  };
  // The role count is the level, 3 here. Three in use is full and turns orange; two or none stays
  // green.
  for (const Case& c : {Case{3, colour::kFull}, Case{2, colour::kGood}, Case{0, colour::kGood}}) {
    guild().captains_in_use = c.in_use;
    const std::string line = "In use: " + std::to_string(c.in_use) + " / 3";
    // The pass before left the detail view open, so the grid is brought back by hand.
    menu().selected_upgrade = -1;
    frame();
    expect_colour(text_of(line), c.colour, "card " + line);
    EXPECT_EQ(text_of(line).y, wy(114 + 38));
    open_card(up::kCaptains);
    frame();
    expect_colour(text_of(line), c.colour, "detail " + line);
    EXPECT_EQ(text_of(line).y, wy(152));
  }
}

TEST_F(GuildUpgradesPage, TheSeparatorAndTheTextsBelowItFollowTheKind) {
  open_upgrades(0);
  struct Case {
    int kind;
    int separator;
    int description_lines;
  };
  // Captains, Raidmasters and Huntmasters have their separator 12 lower than the other two kinds.
  // Warehouse has two description lines and the rest have three, the same counts as in their
  // tooltips.
  const Case cases[] = {{up::kWarehouse, 156, 2}, {up::kCaptains, 168, 3}, {up::kRaidmasters, 168, 3},
                        {up::kHuntmasters, 168, 3}, {up::kSummons, 156, 3}};
  for (const Case& c : cases) {
    menu().selected_upgrade = c.kind;
    frame();
    std::vector<int> lines;
    for (const auto& l : recorded().single_lines) {
      // Filtered by colour, so other lines drawn in the window do not count. Exactly one separator
      // is expected.
      if (BagWindowFixture::same(l.color, guild_palette::kSeparator)) lines.push_back(l.y1 - menu().y);
    }
    EXPECT_EQ(lines, (std::vector<int>{c.separator})) << c.kind;
    // Everything under the description hangs on this sum. For Captains it is 168 + 10 + 48 = 226,
    // which puts the cost at 234, the bonus at 250 and the button at 272.
    const int below = c.separator + 10 + 16 * c.description_lines;
    const auto next = texts_starting("Next cost:");
    ASSERT_EQ(next.size(), 1u) << c.kind;
    EXPECT_EQ(next[0].y, wy(below + 8)) << c.kind;
    EXPECT_EQ(texts_starting("Bonus:").at(0).y, wy(below + 24)) << c.kind;
    EXPECT_EQ(menu().upgrade_buy_rect.y, wy(below + 46)) << c.kind;
    EXPECT_EQ(menu().upgrade_buy_rect.width, 100);
    // Back keeps its place 30 above the bottom of the 493 high page, whatever the kind.
    EXPECT_EQ(menu().upgrade_back_rect.y, wy(493 - 30));
  }
}

TEST_F(GuildUpgradesPage, SummonsAtLevelZeroNeedsGoldAndMajesticsOnly) {
  open_upgrades(0);
  // Gold is more than enough and majestics are one short of 100. No enemy kills are needed, so a
  // pool of 0 must not appear as a missing requirement.
  guild().gold = 600000;
  guild().majestics = 99;
  guild().eks = 0;
  frame();
  expect_colour(text_of("Summon Lv 0"), colour::kGood, "summon level");
  hover_card(up::kSummons);
  EXPECT_TRUE(drawn("Level 0 unlocks: -."));
  open_card(up::kSummons);
  frame();
  // Gold has its item's icon before the word, so the line comes in pieces.
  EXPECT_FALSE(texts.pieces_of("Pool   Gold: 600000    Maj: 99    EK: 0").empty());
  const auto next_cost = texts.pieces_of("Next cost:  500000 Gold,  100 Maj,  0 EK");
  // The icon splits the line in two: the label with the amount, then the rest from the word "Gold"
  // on.
  ASSERT_EQ(next_cost.size(), 2u);
  EXPECT_EQ(next_cost[1].text, "Gold,  100 Maj,  0 EK");
  expect_colour(next_cost[0], guild_palette::kDimText, "next cost");
  expect_colour(text_of("Bonus:  reach summon tier 1"), colour::kGood, "bonus");
  EXPECT_TRUE(tooltip_boxes().empty()) << "the box shows only under the mouse";
  hover_buy();
  const auto boxes = tooltip_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].x, wx(116));
  EXPECT_EQ(boxes[0].y, menu().upgrade_buy_rect.y);
  EXPECT_EQ(boxes[0].width, 210);
  // 15 per requirement plus 23 around them: two lines give 53. The header stands 4 below the box's
  // top and the lines follow at 19 and 34.
  EXPECT_EQ(boxes[0].height, 2 * 15 + 23);
  expect_colour(text_of("Next upgrade needs:"), guild_palette::kTitle, "header");
  EXPECT_EQ(text_of("Next upgrade needs:").y, menu().upgrade_buy_rect.y + 4);
  expect_colour(text_of("Gold: 500000 (have 600000)"), colour::kGood, "enough gold");
  expect_colour(text_of("Majestics: 100 (have 99)"), colour::kShort, "too few majestics");
  EXPECT_EQ(text_of("Gold: 500000 (have 600000)").y, menu().upgrade_buy_rect.y + 19);
  EXPECT_EQ(text_of("Majestics: 100 (have 99)").y, menu().upgrade_buy_rect.y + 34);
  EXPECT_TRUE(texts_starting("Enemy Kills").empty());
}

TEST_F(GuildUpgradesPage, HuntmastersFourToFiveAlsoNeedEnemyKills) {
  open_upgrades(0);
  level(up::kHuntmasters, 4);
  // One requirement is met and two are not, so each line's colour has to come from its own
  // comparison.
  guild().gold = 1;
  guild().majestics = 2500;
  guild().eks = 321;
  open_card(up::kHuntmasters);
  frame();
  EXPECT_FALSE(texts.pieces_of("Next cost:  25000000 Gold,  2500 Maj,  500 EK").empty());
  EXPECT_TRUE(drawn("Bonus:  +15% drop/reduc,  5 Hunt Masters"));
  hover_buy();
  ASSERT_EQ(tooltip_boxes().size(), 1u);
  EXPECT_EQ(tooltip_boxes()[0].height, 3 * 15 + 23);
  expect_colour(text_of("Gold: 25000000 (have 1)"), colour::kShort, "gold");
  expect_colour(text_of("Majestics: 2500 (have 2500)"), colour::kGood, "majestics, exactly enough");
  expect_colour(text_of("Enemy Kills: 500 (have 321)"), colour::kShort, "enemy kills");
  // The third line follows the same step of 15: 4 + 3 * 15 = 49.
  EXPECT_EQ(text_of("Enemy Kills: 500 (have 321)").y, menu().upgrade_buy_rect.y + 49);
}

TEST_F(GuildUpgradesPage, OnlyTheLeaderGetsTheUpgradeButton) {
  struct Case {
    int rank;
    bool button;
  };
  // Rank 0 is the leader. The other ranks go through the same page and must differ just in the
  // button and the line that replaces it.
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, false}}) {
    SCOPED_TRACE(c.rank);
    open_upgrades(c.rank);
    level(up::kCaptains, 1);
    open_card(up::kCaptains);
    frame();
    EXPECT_TRUE(!texts.pieces_of("Next cost:  180000 Gold,  200 Maj,  7000 EK").empty()) << "every rank sees the cost";
    EXPECT_TRUE(drawn("Bonus:  1 -> 2 Captains"));
    EXPECT_EQ(drawn("UPGRADE"), c.button);
    EXPECT_EQ(menu().upgrade_buy_rect.visible, c.button);
    EXPECT_EQ(drawn("Only the Guildmaster can upgrade."), !c.button);
    if (!c.button) {
      const RecordedText& only = text_of("Only the Guildmaster can upgrade.");
      expect_colour(only, colour::kMuted, "muted");
      // 168 + 10 + 48 + 46 = 272, the same y that the button has for Captains.
      EXPECT_EQ(only.y, wy(168 + 10 + 3 * 16 + 46));
      // (18, 277) would be inside the button if it were there.
      const auto sent = guild_sent(0, [&] { tap_window(8 + 10, 168 + 10 + 3 * 16 + 46 + 5); });
      EXPECT_TRUE(sent.empty()) << "nothing to tap where the button would be";
    }
  }
}

TEST_F(GuildUpgradesPage, UpgradeSendsOnePurchasePerTapAndTheViewStays) {
  open_upgrades(0);
  level(up::kRaidmasters, 2);
  open_card(up::kRaidmasters);
  frame();
  // No reply arrives between the taps, so the level stays at 2 and the button stays in place. Each
  // tap sends its own request, and the page does not raise the level by itself.
  for (int tap_count = 0; tap_count < 2; ++tap_count) {
    const auto sent = guild_sent(1, [&] { tap_buy(); });
    ASSERT_EQ(sent.size(), 1u) << "tap " << tap_count;
    // Ten bytes: the first 6, with the request type at byte 4, and then the kind as a 32-bit
    // number. The level to buy is not part of it.
    EXPECT_EQ(sent[0].size(), 10u);
    EXPECT_EQ(u16_at(sent[0], 4), 61);
    EXPECT_EQ(u32_at(sent[0], 6), static_cast<std::uint32_t>(up::kRaidmasters));
    EXPECT_EQ(menu().selected_upgrade, up::kRaidmasters);
  }
}

TEST_F(GuildUpgradesPage, BackReturnsToTheGridAndEachViewHidesTheOthersRectangles) {
  open_upgrades(0);
  open_card(up::kSummons);
  frame();
  // The detail view covers the grid's place, so a card rectangle left visible would let a tap
  // there switch to another upgrade.
  for (const GuildHitRect& card : menu().upgrade_card_rects) EXPECT_FALSE(card.visible);
  ASSERT_TRUE(menu().upgrade_back_rect.visible);
  EXPECT_EQ(menu().upgrade_back_rect.x, wx(8));
  EXPECT_EQ(menu().upgrade_back_rect.width, 80);
  // Where the Warehouse card was, nothing is taken.
  tap_window(kCards[up::kWarehouse].dx + 20, kCards[up::kWarehouse].dy + 20);
  EXPECT_EQ(menu().selected_upgrade, up::kSummons);
  // (48, 474) is the middle of Back, which is 80 wide from x 8 and starts at y 463.
  tap_window(8 + 40, 493 - 30 + 11);
  EXPECT_EQ(menu().selected_upgrade, -1);
  // The tap changes the selection, while the rectangles are set by drawing, so they are read after
  // this frame.
  frame();
  EXPECT_FALSE(menu().upgrade_back_rect.visible);
  EXPECT_FALSE(menu().upgrade_buy_rect.visible);
  EXPECT_TRUE(drawn("Guild Upgrades"));
}

TEST_F(GuildUpgradesPage, TheTooltipTurnsLeftOrUpNearTheWindowsEdges) {
  open_upgrades(3);
  struct Case {
    int width;
    int height;
    int kind;
    int dx;  // from the card's corner
    int dy;
    int box_dx;  // from the window's corner
    int box_dy;
    int box_height;
  };
  // Captains' card starts at 184: 184 + 10 + 258 passes 358, so the box
  // turns to the window's right edge less 246.
  const Case cases[] = {
      {360, 493, up::kWarehouse, 10, 10, 8 + 10 + 14, 114 + 10 + 6, 2 * 14 + 6},
      {360, 493, up::kCaptains, 10, 10, 360 - 246, 114 + 10 + 6, 2 * 14 + 6},
      {360, 493, up::kHuntmasters, 10, 50, 8 + 10 + 14, 242 + 50 + 6, 3 * 14 + 6},
      // A short page: Raidmasters near its bottom edge puts the box above the mouse.
      {360, 260, up::kRaidmasters, 10, 50, 360 - 246, 178 + 50 - 3 * 14 - 10, 3 * 14 + 6},
      // A narrow page never puts the box left of its own left edge.
      {200, 493, up::kWarehouse, 10, 10, 2, 114 + 10 + 6, 2 * 14 + 6},
  };
  // The box normally stands 14 right of and 6 below the mouse, is 244 wide and has 14 per line
  // plus 6 of height. On the 260 high page the mouse is at y 228 and 228 + 6 + 48 = 282 does not
  // fit, so the box moves up to 228 - 42 - 10 = 176. On the 200 wide page the right-edge rule
  // would give 200 - 246 = -46, which is held at 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " kind " + std::to_string(c.kind));
    // The grid positions of this test's pages: the window's own for a full
    // page, and the same first-column cards for a narrow one.
    const int card_x = c.width == 360 ? kCards[c.kind].dx : 8;
    const int mx = wx(card_x + c.dx);
    const int my = wy(kCards[c.kind].dy + c.dy);
    // Drops the shapes of earlier frames, so that the one box counted below comes from the direct
    // draw.
    recorded().shapes.clear();
    // Called directly because the page sizes in the cases are not the window's own. The mouse
    // position is passed in as well, so no input has to be fed.
    draw_upgrades_page(menu(), menu().x, menu().y, c.width, c.height, mx, my);
    const auto boxes = tooltip_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].x, wx(c.box_dx));
    EXPECT_EQ(boxes[0].y, wy(c.box_dy));
    EXPECT_EQ(boxes[0].width, 244);
    EXPECT_EQ(boxes[0].height, c.box_height);
  }
}

}  // namespace
}  // namespace qm::test
