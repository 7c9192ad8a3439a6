// The NPC services through the program itself (Xvfb): log in to the
// development world, click the shop keeper, choose "Buy Item", pick the
// potions in the shop's list, turn the wheel once for three and purchase;
// or click the blacksmith, repair everything and ask for the recovery list.
// The server's record shows each step. The sorcerer's "Learn" opens the
// magic shop, where a click learns and a double click with its confirmation
// unlearns; its "Talk" is answered with the talk window. The warehouse
// keeper's "Withdraw" opens the warehouse beside the bag: the shield dragged
// onto it is put away, and a click on its row takes it out again. The city
// hall officer's wanted list shows the outlaws; a poster's "Add bounty"
// opens the bounty board, where two clicks place gold on the outlaw's head.
// The event officer's "Scores" shows the week's hall of fame. The shop
// keeper's panel shows its portrait in the accent-coloured ring. The
// stableman, drawn from the world's own sheets, is clicked like the shop
// keeper, and his "Buy Mounts" opens the stable. With the guide on, the shop
// keeper's menu is explained the first time only. The city hall officer's
// teleport list takes a paid trip once it is confirmed. Walked up to one
// after the other, every NPC with services shows his panel when tapped.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/hud/npc_panel.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/npc/dialog_box_magic_shop.h"
#include "client/windows/mounts/stable_window.h"
#include "client/windows/npc/dialog_box_shop.h"
#include "client/windows/npc/npc_menu_options.h"
#include "tests/support/spawned_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/npc_road_fixture.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_walk.h"
#include "tools/dev_world/art_middle_land.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/world_generator.h"
#include "tools/dev_world/world_view.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/bounty_service.h"
#include "tools/dev_world/city_hall.h"
#include "tools/dev_world/event_service.h"
#include "tools/dev_world/fisherman_service.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

constexpr int kShopKeeperKind = 1;
constexpr int kBlacksmithKind = 3;
// Rows of the two menus; the blacksmith's are Buy Item, Sell Item, Repair,
// Repair All and Recovery Items.
const std::vector<std::string> kShopKeeperOptions = {"Buy Item", "Sell Item", "Rest", "Recovery Items", "Cancel"};
const std::vector<std::string> kBlacksmithOptions = {"Buy Item",   "Sell Item",      "Repair",
                                                    "Repair All", "Recovery Items", "Cancel"};
constexpr int kRepairAllRow = 3;
constexpr int kRecoveryRow = 4;
// Where the repair-all window first opens, and its REPAIR button.
constexpr int kRepairAllX = 497;
constexpr int kRepairAllY = 57;
constexpr int kSorcererKind = 5;
// The magic shop's question, in the colour of its circle's title.
constexpr qm::test::ScreenPixel kQuestionText{68, 184, 204};
constexpr int kWarehouseKeeperKind = 7;
// The keeper's menu: Withdraw, Talk, Cancel.
const std::vector<std::string> kWarehouseKeeperOptions = {"Withdraw", "Talk", "Cancel"};
// The warehouse's first place and its first list row.
constexpr int kWarehouseRowX = 60 + 120;
constexpr int kWarehouseRowY = 50 + 97 + 6;
// The shop opens where it last stood: its first place, (70, 50).
constexpr int kShopX = 70;
constexpr int kShopY = 50;
// The city hall officer's menu: Offer, Get Dk Set, Get Dk Item, Cancel;
// "Offer" opens the city hall's services at (497, 57), the wanted list first.
constexpr int kCityHallKind = 4;
const std::vector<std::string> kCityHallOptions = {"Offer", "Get Dk Set", "Get Dk Item", "Cancel"};
constexpr int kCityHallX = 497;
constexpr int kCityHallY = 57;
// The city hall's menu, 240 x 194, clear of the pointer's parking spots.
const qm::shared::render::IntRect kCityHallMenu{kCityHallX + 5, kCityHallY + 5, 230, 184};
constexpr int kWantedRowX = kCityHallX + 120;
constexpr int kWantedRowY = kCityHallY + 49;
// The wanted list at (140, 39): its first poster, best reward first, and the
// detail view's "Add bounty"; the board at (137, 61) and its place button.
constexpr int kFirstPosterX = 140 + 26 + 73;
constexpr int kFirstPosterY = 39 + 84 + 80;
constexpr int kAddBountyX = 140 + 309;
constexpr int kAddBountyY = 39 + 387;
constexpr int kPlaceX = 137 + 154;
constexpr int kPlaceY = 61 + 366;
// The event officer's menu: Open Menu, Scores, Info, Cancel. "Scores" opens
// the week's hall of fame centred as 420 x 300, then fitted to its five rows;
// the player's own (the fourth) in the own-row colour.
constexpr int kEventOfficerKind = 11;
const std::vector<std::string> kEventOfficerOptions = {"Open Menu", "Scores", "Info", "Cancel"};
constexpr int kScoresRow = 1;
constexpr int kHallOfFameX = (800 - 420) / 2;
constexpr int kHallOfFameY = (600 - 300) / 2;
constexpr int kOwnRowY = kHallOfFameY + 48 + 18 * 3;
constexpr qm::test::ScreenPixel kOwnRowColour{255, 240, 180};

class NpcRoadGl : public NpcRoadFixture {};

TEST_F(NpcRoadGl, ClickTheShopKeeperAndBuyThreePotions) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  const dw::NpcPlace* keeper = npc_of(npcs, kShopKeeperKind);
  ASSERT_NE(keeper, nullptr) << "no shop keeper beside the start";

  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;

  // The classic list: a section header, six goods, the second header, then
  // the healing potions.
  const int potion_y = kShopY + DialogBox_Shop::kListTop + 2 * DialogBox_Shop::kHeaderRowHeight +
                       6 * DialogBox_Shop::kRowHeight + DialogBox_Shop::kRowHeight / 2;
  // Its right part, clear of the class offer's window.
  const Area potion_row{kShopX + 320, potion_y - DialogBox_Shop::kRowHeight / 2, 160, DialogBox_Shop::kRowHeight};
  const std::vector<qm::test::ScreenPixel> world_row = view(x, potion_row);

  // The shop keeper's menu opens at the click; its first row is "Buy Item".
  choose(x, start, *keeper, kShopKeeperOptions, 0);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kNpc, "0x0FA31500 shop"); }, 10s))
      << "no shop list asked for\n" << context();
  // The list comes with the server's answer.
  ASSERT_TRUE(wait_shown_share(x, potion_row, world_row, 0.4, "shop_list")) << "no shop list shown\n" << context();

  // The pick turns the window into the purchase panel, narrower than the
  // list: the list's right part gives way to the world.
  const Area list_right{kShopX + DialogBox_Shop::kPanelW + 20, kShopY + 40, 220, 150};
  const std::vector<qm::test::ScreenPixel> list_shown = view(x, list_right);
  rest_at(x, kShopX + 100, potion_y);
  x.click(kShopX + 100, potion_y);
  ASSERT_TRUE(wait_shown_share(x, list_right, list_shown, 0.3, "purchase_panel"))
      << "the pick opened no purchase panel\n" << context();
  // One notch forward is two more: the quantity and the total say so.
  const Area amounts{kShopX + 20, kShopY + 87, 200, 50};
  rest_at(x, kShopX + 120, kShopY + 60);
  const std::vector<qm::test::ScreenPixel> one = view(x, amounts);
  x.click(kShopX + 120, kShopY + 60, 4);
  ASSERT_TRUE(wait_shown(x, amounts, one, 10, "shop_quantity")) << "the wheel changed no quantity\n" << context();
  rest_at(x, kShopX + 22 + 45, kShopY + 150 + 12);
  x.click(kShopX + 22 + 45, kShopY + 150 + 12);
  EXPECT_TRUE(qm::test::wait_until(
      [&] { return record_has(dw::stage::kNpc, "2564 item " + std::to_string(dw::kDemoPotion) + " x3"); }, 10s))
      << "no purchase of three potions\n" << context();
}

TEST_F(NpcRoadGl, AskTheBlacksmithToRepairEverythingAndForTheRecoveryList) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  const dw::NpcPlace* smith = npc_of(npcs, kBlacksmithKind);
  ASSERT_NE(smith, nullptr) << "no blacksmith beside the start";
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;

  // The class offer lies over the blacksmith.
  close_class_offer(x);
  if (HasFatalFailure()) return;

  // The worn sword is the one thing to mend; REPAIR pays for it. The window
  // comes with the server's list, its head and its button clear of the
  // pointer's parking spots.
  const Area repair_head{kRepairAllX + 10, kRepairAllY + 5, 260, 150};
  const Area repair_button{kRepairAllX + 62, kRepairAllY + 344, 90, 24};
  const std::vector<qm::test::ScreenPixel> world_head = view(x, repair_head);
  const std::vector<qm::test::ScreenPixel> world_button = view(x, repair_button);
  choose(x, start, *smith, kBlacksmithOptions, kRepairAllRow);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kNpc, "3856 lists 1"); }, 10s))
      << "no repair list asked for\n" << context();
  ASSERT_TRUE(wait_shown_share(x, repair_head, world_head, 0.4, "repair_all")) << "no repair window\n" << context();
  ASSERT_TRUE(wait_shown_share(x, repair_button, world_button, 0.3, "repair_button"))
      << "no REPAIR button\n" << context();
  rest_at(x, kRepairAllX + 62 + 45, kRepairAllY + 344 + 12);
  x.click(kRepairAllX + 62 + 45, kRepairAllY + 344 + 12);
  EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kNpc, "3859 repaired 1 for 150"); }, 10s))
      << "no repair of everything\n" << context();

  choose(x, start, *smith, kBlacksmithOptions, kRecoveryRow);
  EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kNpc, "2953 npc 24 lists 0"); }, 10s))
      << "no recovery list asked for\n" << context();
}

TEST_F(NpcRoadGl, ClickTheSorcererLearnUnlearnAndTalk) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  const dw::NpcPlace* sorcerer = nullptr;
  for (const dw::NpcPlace& npc : npcs) sorcerer = npc.kind == kSorcererKind ? &npc : sorcerer;
  ASSERT_NE(sorcerer, nullptr) << "no sorcerer near the start";

  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;

  // The sorcerer's menu: Learn, Learn All, Talk, Cancel; "Learn" opens the shop.
  const std::vector<std::string> labels = {"Learn", "Learn All", "Talk", "Cancel"};
  const int sx = kPlayerScreenX + (sorcerer->tile.x - start.x) * kTile;
  const int sy = kPlayerScreenY + (sorcerer->tile.y - start.y) * kTile;
  const NpcPanelHits panel = shown_npc_panel(dw::kDemoNpcKinds[sorcerer->kind].table_name, labels, sx, sy);
  ASSERT_EQ(panel.options.size(), labels.size());
  // The shop stands at (30, 30): its head above the list, and the list's
  // circle title and first two rows.
  constexpr int kShopLeft = 30;
  constexpr int kShopTop = 30;
  const Area shop_head{kShopLeft + 10, kShopTop + 30, 280, 200};
  const Area circle_rows{kShopLeft + 10, kShopTop + 30, 300, DialogBox_MagicShop::kRowsTop + 40 - 30};
  // It opens over the class offer: its spell names, learned or not, in
  // their violet and blue.
  const auto spell_names = [&] {
    int n = 0;
    for (const qm::test::ScreenPixel& p : x.pixels(kShopLeft + 20, kShopTop + DialogBox_MagicShop::kRowsTop, 280,
                                                   4 * DialogBox_MagicShop::kRowPitch)) {
      n += p.b > 150 && p.b > p.g + 40 ? 1 : 0;
    }
    return n;
  };
  choose(x, start, *sorcerer, labels, 0);
  ASSERT_TRUE(wait_drawn(x, shop_head, [&] { return spell_names() > 30; }, "magic_shop"))
      << "no magic shop: " << spell_names() << "\n" << context();

  // Circle III lists the learned Lightning Bolt first (the catalogue names
  // it) and the unlearned Lightning second; one click asks to learn it.
  const DialogBox_MagicShop::Tab& third = DialogBox_MagicShop::kTabs[2];
  const std::vector<qm::test::ScreenPixel> circle_one = view(x, circle_rows);
  rest_at(x, kShopLeft + third.x + third.width / 2, kShopTop + DialogBox_MagicShop::kTabsTop + 7);
  x.click(kShopLeft + third.x + third.width / 2, kShopTop + DialogBox_MagicShop::kTabsTop + 7);
  ASSERT_TRUE(wait_shown(x, circle_rows, circle_one, 30, "circle_three")) << "Circle III not shown\n" << context();
  const int row_y = kShopTop + DialogBox_MagicShop::kRowsTop + 7;
  const int lightning_y = row_y + DialogBox_MagicShop::kRowPitch;
  rest_at(x, kShopLeft + 60, lightning_y);
  x.click(kShopLeft + 60, lightning_y);
  EXPECT_TRUE(qm::test::wait_until(
      [&] {
        for (const std::string& line : record()) {
          if (line == "npc 2574 learn Lightning") return true;
        }
        return false;
      },
      10s))
      << "no learn request\n" << context();

  // Circle I: a double click on the learned Magic Missile, then "Yes, unlearn".
  const DialogBox_MagicShop::Tab& first = DialogBox_MagicShop::kTabs[0];
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::vector<qm::test::ScreenPixel> circle_three = view(x, circle_rows);
  rest_at(x, kShopLeft + first.x + first.width / 2, kShopTop + DialogBox_MagicShop::kTabsTop + 7);
  x.click(kShopLeft + first.x + first.width / 2, kShopTop + DialogBox_MagicShop::kTabsTop + 7);
  ASSERT_TRUE(wait_shown(x, circle_rows, circle_three, 30, "circle_one")) << "Circle I not shown\n" << context();
  // The question over the list, with its two buttons.
  const Area question{kShopLeft + 20, kShopTop + 80, 280, 120};
  const auto question_line = [&] { return x.count_colour(kShopLeft + 20, kShopTop + 88, 280, 20, kQuestionText, 12); };
  const int question_before = question_line();
  // The two clicks a frame apart, as a hand does, well inside the double
  // click's time; a frame slower than that makes them two single clicks, as
  // for a person on a slow machine, who clicks again.
  bool asked = false;
  for (int attempt = 0; attempt < 3 && !asked; ++attempt) {
    rest_at(x, kShopLeft + 60, row_y);
    x.click(kShopLeft + 60, row_y);
    x.move_to(kShopLeft + 61, row_y);
    ASSERT_TRUE(qm::test::wait_until([&] { return arrow_at(x, kShopLeft + 61, row_y); }, 10s)) << context();
    x.click(kShopLeft + 61, row_y);
    asked = wait_drawn(x, question, [&] { return question_line() > question_before + 15; }, "unlearn_question", 5s);
  }
  ASSERT_TRUE(asked) << "the double click asked nothing\n" << context();
  rest_at(x, kShopLeft + 95, kShopTop + 177);
  x.click(kShopLeft + 95, kShopTop + 177);
  EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kNpc, "2941 unlearn 0"); }, 10s))
      << "no unlearn request\n" << context();

  // The menu's "Talk": the server answers with the talk the window shows.
  choose(x, start, *sorcerer, labels, 2);
  EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kNpc, "2586 talk 6"); }, 10s))
      << "no talk request\n" << context();
}

TEST_F(NpcRoadGl, PutTheShieldInTheWarehouseAndTakeItOut) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  const dw::NpcPlace* keeper = npc_of(npcs, kWarehouseKeeperKind);
  ASSERT_NE(keeper, nullptr) << "no warehouse keeper near the start";
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;

  close_class_offer(x);
  if (HasFatalFailure()) return;

  // The warehouse opens at (60, 50) beside the bag: its head, and its first
  // row, empty until the shield is put away.
  const Area warehouse_head{kWarehouseRowX - 110, 60, 300, 80};
  const Area first_row{kWarehouseRowX - 100, kWarehouseRowY - 9, 240, 18};
  const Area bag_items{kBagX, kBagY, kBagWidth, 120};
  const std::vector<qm::test::ScreenPixel> world_head = view(x, warehouse_head);
  choose(x, start, *keeper, kWarehouseKeeperOptions, 0);
  const qm::test::ScreenPixel slot_text{0, 200, 17};
  ASSERT_TRUE(qm::test::wait_until([&] { return x.count_colour(kBagX, kBagY, 225, 26, slot_text, 24) > 8; }, 5s))
      << "the warehouse did not open the bag\n" << context();
  ASSERT_TRUE(wait_shown_share(x, warehouse_head, world_head, 0.4, "warehouse")) << "no warehouse\n" << context();
  ASSERT_TRUE(wait_drawn(x, bag_items, [] { return true; }, "bag_items")) << "the bag never stood\n" << context();
  const std::vector<qm::test::ScreenPixel> empty_row = view(x, first_row);

  bool stored = false;
  for (int attempt = 0; attempt < 3 && !stored; ++attempt) {
    rest_at(x, kShieldX, kShieldY);
    x.hold_button_until(
        kShieldX, kShieldY,
        [&] {
          // Two frames see the button down on the shield (a pixel aside is
          // still no drag) before it moves away.
          rest_at(x, kShieldX, kShieldY);
          rest_at(x, kShieldX - 100, kShieldY);
          rest_at(x, kWarehouseRowX, kWarehouseRowY + 100);
          return true;
        },
        15s);
    stored = qm::test::wait_until([&] { return record_has(dw::stage::kWarehouse, "2565 slot 1 x1 to slot 0"); }, 3s);
  }
  ASSERT_TRUE(stored) << "the shield never reached the warehouse\n" << context();

  // The server's answer lists the shield in the first row.
  ASSERT_TRUE(wait_shown(x, first_row, empty_row, 30, "warehouse_row")) << "the shield is not listed\n" << context();
  rest_at(x, kWarehouseRowX, kWarehouseRowY);
  x.click(kWarehouseRowX, kWarehouseRowY);
  EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kWarehouse, "take-out slot 0 to bag slot 1"); }, 10s))
      << "no take-out\n" << context();
}

TEST_F(NpcRoadGl, OpenTheWantedListAndPlaceABountyOnItsTopOutlaw) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  const dw::NpcPlace* officer = npc_of(npcs, kCityHallKind);
  ASSERT_NE(officer, nullptr) << "no city hall officer near the start";
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;

  const std::vector<qm::test::ScreenPixel> world_menu = view(x, kCityHallMenu);
  walk_up_and_choose(x, start, *officer, kCityHallOptions, 0);
  ASSERT_TRUE(wait_shown_share(x, kCityHallMenu, world_menu, 0.4, "city_hall")) << "no city hall\n" << context();
  // The wanted list at (140, 39) comes with the server's answer.
  const Area poster{kFirstPosterX - 60, kFirstPosterY - 60, 120, 120};
  const Area wanted{150, 80, 380, 320};
  const std::vector<qm::test::ScreenPixel> before_list = view(x, poster);
  rest_at(x, kWantedRowX, kWantedRowY);
  x.click(kWantedRowX, kWantedRowY);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kBountyStage, "wanted list 7"); }, 10s))
      << "the wanted list was not asked for\n" << context();
  ASSERT_TRUE(wait_shown_share(x, poster, before_list, 0.3, "wanted_list")) << "no wanted list\n" << context();

  // The richest outlaw's poster, then "Add bounty": the board opens on its
  // form with the name filled in and the cursor in the amount.
  const std::vector<qm::test::ScreenPixel> list_shown = view(x, wanted);
  rest_at(x, kFirstPosterX, kFirstPosterY);
  x.click(kFirstPosterX, kFirstPosterY);
  ASSERT_TRUE(wait_shown_share(x, wanted, list_shown, 0.2, "wanted_detail")) << "no outlaw's page\n" << context();
  const std::vector<qm::test::ScreenPixel> detail_shown = view(x, wanted);
  rest_at(x, kAddBountyX, kAddBountyY);
  x.click(kAddBountyX, kAddBountyY);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kBountyStage, "board"); }, 10s))
      << "the bounty board was not asked for\n" << context();
  ASSERT_TRUE(wait_shown_share(x, wanted, detail_shown, 0.2, "bounty_board")) << "no bounty board\n" << context();
  // The amount makes the place button live; its first click turns it into
  // the confirmation, the second places the gold.
  const Area place{kPlaceX - 40, kPlaceY - 8, 80, 16};
  const std::vector<qm::test::ScreenPixel> unplaceable = view(x, place);
  x.type_text("250000");
  ASSERT_TRUE(wait_shown(x, place, unplaceable, 20, "bounty_amount")) << "the amount made nothing live\n"
                                                                      << context();
  rest_at(x, kPlaceX, kPlaceY);
  const std::vector<qm::test::ScreenPixel> placeable = view(x, place);
  x.click(kPlaceX, kPlaceY);
  ASSERT_TRUE(qm::test::wait_until([&] { return changed_pixels(placeable, view(x, place)) >= 20; }, 10s))
      << "the place button asked no confirmation\n" << context();
  x.click(kPlaceX, kPlaceY);
  EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::kBountyStage, "placed Vex 250000"); }, 10s))
      << "no bounty placed\n" << context();
}

TEST_F(NpcRoadGl, AskTheEventOfficerForTheWeeksHallOfFame) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  const dw::NpcPlace* officer = npc_of(npcs, kEventOfficerKind);
  ASSERT_NE(officer, nullptr) << "no event officer near the start";
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;

  walk_up_and_choose(x, start, *officer, kEventOfficerOptions, kScoresRow);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kEventStage, "hall of fame"); }, 10s))
      << "the hall of fame was not asked for\n" << context();
  rest_at(x, 20, 580);
  EXPECT_TRUE(qm::test::wait_until(
      [&] { return x.count_colour(kHallOfFameX + 30, kOwnRowY, 380, 14, kOwnRowColour, 12) > 20; }, 10s))
      << "the player's own row is not shown\n" << context();
}

// "/dev majestic": two Majestic gains slide in as one banner at the top
// centre, a dark band carrying the gold heading and the white "+12" line.
namespace majestic {
constexpr int kBandX = (800 - 180) / 2;
constexpr int kBandY = 62;
constexpr int kBandStripX = 400 - 40;
constexpr int kBandStripY = kBandY + 21;
constexpr int kBandStripWidth = 80;
constexpr int kDarkening = 45;
constexpr qm::test::ScreenPixel kHeading{200, 182, 157};
constexpr qm::test::ScreenPixel kAmount{255, 255, 255};

// The window as it is, written next to the road screenshot as a PPM.
void keep_picture(qm::test::XTestDriver& x, const char* name) {
  const std::vector<qm::test::ScreenPixel> shot = x.pixels(0, 0, 800, 600);
  if (shot.size() != 800u * 600u) return;
  std::string path = QM_ROAD_SCREENSHOT_PATH;
  path.replace(path.rfind(".png"), 4, std::string("_") + name + ".ppm");
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fprintf(f, "P6\n800 600\n255\n");
    for (const qm::test::ScreenPixel& p : shot) {
      const unsigned char rgb[3] = {p.r, p.g, p.b};
      std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
  }
}
}  // namespace majestic

TEST_F(NpcRoadGl, DevMajesticSlidesTheRewardBannerIn) {
  using namespace majestic;
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;

  // The band's middle between its two lines, where it darkens the ground
  // most: pixels far darker than they were before the line.
  const std::vector<qm::test::ScreenPixel> ground = x.pixels(kBandStripX, kBandStripY, kBandStripWidth, 2);
  const auto band = [&] {
    const std::vector<qm::test::ScreenPixel> now = x.pixels(kBandStripX, kBandStripY, kBandStripWidth, 2);
    int darker = 0;
    for (std::size_t i = 0; i < now.size() && i < ground.size(); ++i) {
      const int before = ground[i].r + ground[i].g + ground[i].b;
      if (now[i].r + now[i].g + now[i].b + kDarkening < before) ++darker;
    }
    return darker;
  };
  const auto heading = [&] { return x.count_colour(kBandX, kBandY + 5, 180, 19, kHeading, 24); };
  const auto amount = [&] { return x.count_colour(kBandX, kBandY + 23, 180, 11, kAmount, 40); };
  const int band_before = band();
  const int heading_before = heading();
  const int amount_before = amount();
  const auto counts = [&] {
    return "band " + std::to_string(band_before) + " -> " + std::to_string(band()) + ", heading " +
           std::to_string(heading_before) + " -> " + std::to_string(heading()) + ", amount " +
           std::to_string(amount_before) + " -> " + std::to_string(amount());
  };

  rest_at(x, 20, 580);
  ASSERT_TRUE(send_chat_line(x, "/dev majestic")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "majestic +12"); }, 10s))
      << "the line was not answered\n" << context();
  EXPECT_TRUE(qm::test::wait_until(
      [&] { return band() > kBandStripWidth && heading() > heading_before + 40 && amount() > amount_before + 10; },
      4s))
      << "no banner at the top centre: " << counts() << "\n" << context();
  keep_picture(x, "majestic");
  // Gone again once it has faded.
  EXPECT_TRUE(qm::test::wait_until([&] { return amount() <= amount_before + 2; }, 8s))
      << "the banner stays: " << counts();
}

}  // namespace

namespace {

// A click on the shop keeper opens its panel with its portrait: the ring over
// it shows the light blue accent, where the portrait's ground and face inside
// it do not. The panel is kept as a screenshot beside the others.
TEST_F(NpcRoadGl, TheShopKeepersPanelShowsItsPortraitInABlueRing) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  const dw::NpcPlace* keeper = npc_of(npcs, kShopKeeperKind);
  ASSERT_NE(keeper, nullptr) << "no shop keeper beside the start";
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;

  const int kx = kPlayerScreenX + (keeper->tile.x - start.x) * kTile;
  const int ky = kPlayerScreenY + (keeper->tile.y - start.y) * kTile;
  rest_at(x, kx, ky);
  x.click(kx, ky);
  const std::string name = dw::kDemoNpcKinds[keeper->kind].table_name;
  const NpcPanelMetrics m = [&] {
    qm::test::ScopedWorkingDir in_game(game_folder);
    return measure_npc_panel(name, kShopKeeperOptions);
  }();
  ASSERT_EQ(m.portrait, 54) << "the generator wrote no portrait for " << name;
  const NpcPanelHits panel = shown_npc_panel(name, kShopKeeperOptions, kx, ky);
  const int cx = panel.panel.x + 10 + m.portrait / 2;
  const int cy = panel.panel.y + 36 + m.body_height / 2;
  // Bluish: the ring's accent laid over the ground; the ground and the face
  // are warm.
  const auto blue_share = [&](double inner, double outer) {
    const std::vector<qm::test::ScreenPixel> shot = x.pixels(cx - 30, cy - 30, 61, 61);
    int blue = 0;
    int all = 0;
    for (int dy = -30; dy <= 30; ++dy) {
      for (int dx = -30; dx <= 30; ++dx) {
        const double d = std::hypot(dx, dy);
        if (d < inner || d > outer) continue;
        const qm::test::ScreenPixel& p = shot[static_cast<std::size_t>((dy + 30) * 61 + dx + 30)];
        ++all;
        blue += p.b > p.r + 8 ? 1 : 0;
      }
    }
    return all > 0 ? static_cast<double>(blue) / all : 0.0;
  };
  EXPECT_TRUE(qm::test::wait_until([&] { return blue_share(25.5, 28.0) > 0.6; }, 10s))
      << "no blue ring at (" << cx << ", " << cy << "): " << blue_share(25.5, 28.0) << "\n" << context();
  EXPECT_LT(blue_share(0.0, 18.0), 0.2) << "the portrait inside the ring is tinted";

  const std::vector<qm::test::ScreenPixel> shot = x.pixels(0, 0, 800, 600);
  sf::Image image;
  image.create(800, 600);
  for (int y = 0; y < 600; ++y) {
    for (int px = 0; px < 800; ++px) {
      const qm::test::ScreenPixel& p = shot[static_cast<std::size_t>(y * 800 + px)];
      image.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(y), sf::Color(p.r, p.g, p.b));
    }
  }
  std::string path = QM_ROAD_SCREENSHOT_PATH;
  path.replace(path.rfind(".png"), 4, "_npc_panel.png");
  EXPECT_TRUE(image.saveToFile(path)) << path;
}

// The stableman's menu: Buy Mounts, Cancel. The stable opens centred on the
// 800 x 600 screen, ten pixels above the middle.
constexpr int kStablemanKind = 12;
const std::vector<std::string> kStablemanOptions = {"Buy Mounts", "Cancel"};
constexpr int kStableX = (800 - (DialogBox_Stable::kWidth + 1)) / 2;
constexpr int kStableY = (600 - (DialogBox_Stable::kHeight + 1)) / 2 - 10;

TEST_F(NpcRoadGl, ClickTheStablemanAndOpenTheStable) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  const dw::NpcPlace* stableman = npc_of(npcs, kStablemanKind);
  ASSERT_NE(stableman, nullptr) << "no stableman near the start";
  ASSERT_EQ(dw::kDemoNpcKinds[kStablemanKind].owner_type, dw::kStablemanOwnerType);
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;

  // The stable's header band as the world shows it before the window opens.
  rest_at(x, 20, 580);
  const auto header = [&] {
    return x.pixels(kStableX, kStableY, DialogBox_Stable::kWidth, DialogBox_Stable::kHeaderHeight);
  };
  const std::vector<qm::test::ScreenPixel> before = header();
  const auto changed_share = [&] {
    const std::vector<qm::test::ScreenPixel> now = header();
    if (now.size() != before.size() || now.empty()) return 0.0;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < now.size(); ++i) changed += now[i] == before[i] ? 0 : 1;
    return static_cast<double>(changed) / static_cast<double>(now.size());
  };

  walk_up_and_choose(x, start, *stableman, kStablemanOptions, 0);
  rest_at(x, 20, 580);
  EXPECT_TRUE(qm::test::wait_until([&] { return changed_share() > 0.6; }, 10s))
      << "the stable's header is not drawn: " << changed_share() << "\n" << context();

  const std::vector<qm::test::ScreenPixel> shot = x.pixels(0, 0, 800, 600);
  sf::Image image;
  image.create(800, 600);
  for (int y = 0; y < 600; ++y) {
    for (int px = 0; px < 800; ++px) {
      const qm::test::ScreenPixel& p = shot[static_cast<std::size_t>(y * 800 + px)];
      image.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(y), sf::Color(p.r, p.g, p.b));
    }
  }
  std::string path = QM_ROAD_SCREENSHOT_PATH;
  path.replace(path.rfind(".png"), 4, "_stable.png");
  EXPECT_TRUE(image.saveToFile(path)) << path;
}

}  // namespace

namespace {

// The mean of r + g + b over a patch of the screen.
double patch_brightness(qm::test::XTestDriver& x, int px, int py, int w, int h) {
  const std::vector<qm::test::ScreenPixel> shot = x.pixels(px, py, w, h);
  double sum = 0.0;
  for (const qm::test::ScreenPixel& p : shot) sum += p.r + p.g + p.b;
  return shot.empty() ? 0.0 : sum / static_cast<double>(shot.size());
}

// With the guide on, the shop keeper's menu is explained the first time it
// opens: the guide's note darkens the screen around the row it explains,
// one row after the other, and each is written to the game folder's seen
// file under Alba's name. Closed and opened again, the menu shows no note
// and the file keeps its two lines.
TEST_F(NpcRoadGl, TheGuideExplainsTheShopKeepersMenuOnlyTheFirstTime) {
  std::ofstream(settings_path()) << R"({
    "window": {"width": 800, "height": 600},
    "display": {"fullscreen": false, "borderless": false, "captureMouse": false,
                "graphicsStyle": 0, "graphicsStyleRev": 1, "map3d": false,
                "zoomMap": false, "hudStyle": 2, "navi_enabled": true},
    "interface": {"guideMapOpen": false}
  })";
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  const dw::NpcPlace* keeper = npc_of(npcs, kShopKeeperKind);
  ASSERT_NE(keeper, nullptr) << "no shop keeper beside the start";
  const std::filesystem::path seen_file = game_folder / "save" / "navi_menu_seen.txt";
  ASSERT_FALSE(std::filesystem::exists(seen_file)) << "a new game folder has seen nothing";

  qm::test::XTestDriver x;
  enter_world(x, OfferPlace::kBelowTheGuide);
  if (HasFatalFailure()) return;
  // The guide puts the class offer below its bubble, centred: find it there.
  const int sheet_x = (800 - DialogBox_Character::kWidth) / 2;
  int sheet_y = -1;
  ASSERT_TRUE(qm::test::wait_until(
      [&] {
        for (int y = 0; y <= 600 - DialogBox_Character::kHeight; ++y) {
          if (x.count_colour(sheet_x, 76 + y - kSheetY, 316, 20, kOfferTitle, 12) > 20) {
            sheet_y = y;
            return true;
          }
        }
        return false;
      },
      30s))
      << "no class offer\n" << context();
  close_class_offer(x, sheet_x, sheet_y);
  if (HasFatalFailure()) return;

  const int kx = kPlayerScreenX + (keeper->tile.x - start.x) * kTile;
  const int ky = kPlayerScreenY + (keeper->tile.y - start.y) * kTile;
  const NpcPanelHits panel = shown_npc_panel(dw::kDemoNpcKinds[keeper->kind].table_name, kShopKeeperOptions, kx, ky);
  ASSERT_EQ(panel.options.size(), kShopKeeperOptions.size());
  // Grass away from the menu, below the bubble and above the bar.
  const int probe_x = panel.panel.x + panel.panel.width / 2 > 400 ? 20 : 680;
  const auto probe = [&] { return patch_brightness(x, probe_x, 360, 100, 60); };
  rest_at(x, 20, 580);
  const double lit = probe();
  ASSERT_GT(lit, 90.0) << "the probe is too dark to see a dimming";
  const auto dimmed = [&] { return probe() < lit * 0.6; };
  const auto seen_lines = [&] {
    std::vector<std::string> lines;
    std::istringstream in(read_file(seen_file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };

  // The menu's place as the world shows it, to see the menu gone again.
  const Area menu_place{panel.panel.x, panel.panel.y, panel.panel.width, panel.panel.height};
  const std::vector<qm::test::ScreenPixel> world_place = view(x, menu_place);
  ASSERT_FALSE(world_place.empty()) << "the menu would stand off the screen";

  // The first opening: the note comes, each row's turn is written down.
  rest_at(x, kx, ky);
  x.click(kx, ky);
  rest_at(x, 20, 580);
  EXPECT_TRUE(qm::test::wait_until(dimmed, 5s)) << "no note darkened the screen: " << probe() << " of " << lit
                                                 << "\n" << context();
  EXPECT_TRUE(qm::test::wait_until(
      [&] { return seen_lines() == std::vector<std::string>{"Alba|shop_buy", "Alba|shop_sell"}; }, 12s))
      << "the seen file holds:\n" << read_file(seen_file) << context();
  EXPECT_NE(client_log().find("[Navi] menu de NPC abierto: tipo 15 \xE2\x80\x94 2 ayuda(s)"), std::string::npos)
      << context();
  // The second note ends three seconds after it began.
  EXPECT_TRUE(qm::test::wait_until([&] { return !dimmed(); }, 8s)) << "the note stays\n" << context();

  // Closed with Cancel and opened again: no note.
  const qm::shared::render::IntRect& cancel = panel.options.back();
  rest_at(x, cancel.x + cancel.width / 2, cancel.y + cancel.height / 2);
  x.click(cancel.x + cancel.width / 2, cancel.y + cancel.height / 2);
  // The world shows again where the menu stood, but for the figures' steps.
  const auto menu_gone = [&] {
    const std::vector<qm::test::ScreenPixel> now = view(x, menu_place);
    return !now.empty() && changed_share(world_place, now) < 0.15;
  };
  ASSERT_TRUE(qm::test::wait_until(menu_gone, 10s))
      << "the menu stayed after Cancel: " << changed_share(world_place, view(x, menu_place)) << "\n" << context();
  rest_at(x, kx, ky);
  x.click(kx, ky);
  rest_at(x, 20, 580);
  EXPECT_FALSE(qm::test::wait_until(dimmed, 4s)) << "a note came again: " << probe() << " of " << lit << "\n"
                                                 << context();
  EXPECT_EQ(seen_lines(), (std::vector<std::string>{"Alba|shop_buy", "Alba|shop_sell"}));

  const std::vector<qm::test::ScreenPixel> shot = x.pixels(0, 0, 800, 600);
  sf::Image image;
  image.create(800, 600);
  for (int y = 0; y < 600; ++y) {
    for (int px = 0; px < 800; ++px) {
      const qm::test::ScreenPixel& p = shot[static_cast<std::size_t>(y * 800 + px)];
      image.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(y), sf::Color(p.r, p.g, p.b));
    }
  }
  std::string path = QM_ROAD_SCREENSHOT_PATH;
  path.replace(path.rfind(".png"), 4, "_menu_help.png");
  EXPECT_TRUE(image.saveToFile(path)) << path;
}

// The city hall officer's "Teleport List" opens the teleport panel on the
// destinations "/dev events" lists; Vuzariv is paid, so Teleport asks first,
// and Confirm takes the player there: the server enters the demo map again.
namespace teleport_trip {
constexpr int kTeleportListRow = 3;
constexpr int kPanelX = (800 - 520) / 2;
constexpr int kPanelY = (600 - 385 - 56) / 2;
constexpr int kListRowX = kCityHallX + 120;
constexpr int kListRowY = kCityHallY + 40 + 24 * kTeleportListRow + 11;
constexpr int kFirstRowX = kPanelX + 14 + 75;
constexpr int kFirstRowY = kPanelY + 66 + 23;
constexpr int kTeleportX = kPanelX + 378 + 61;
constexpr int kTeleportY = kPanelY + 340 + 12;
constexpr int kConfirmX = kPanelX + 110 + 12 + 66;
constexpr int kConfirmY = kPanelY + 128 + 92 + 12;
// The destinations, part of the backdrop right of them, and the question
// over the panel's middle.
constexpr qm::shared::render::IntRect kDestinations{kPanelX + 10, kPanelY + 50, 150, 150};
constexpr qm::shared::render::IntRect kBackdrop{kPanelX + 190, kPanelY + 60, 160, 130};
constexpr qm::shared::render::IntRect kConfirmBox{kPanelX + 115, kPanelY + 135, 290, 110};
}  // namespace teleport_trip

TEST_F(NpcRoadGl, TheCityHallsTeleportListTakesAPaidTripAfterConfirming) {
  namespace tt = teleport_trip;
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  const dw::NpcPlace* officer = npc_of(npcs, kCityHallKind);
  ASSERT_NE(officer, nullptr) << "no city hall officer near the start";
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(send_chat_line(x, dw::kEventsLine));
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kEventStage, "open"); }, 10s)) << context();
  const int entered_before = record_count(dw::stage::kMapEnter);

  const std::vector<qm::test::ScreenPixel> world_menu = view(x, kCityHallMenu);
  walk_up_and_choose(x, start, *officer, kCityHallOptions, 0);
  ASSERT_TRUE(wait_shown_share(x, kCityHallMenu, world_menu, 0.4, "city_hall")) << "no city hall\n" << context();
  const std::vector<qm::test::ScreenPixel> world_list = view(x, tt::kDestinations);
  rest_at(x, tt::kListRowX, tt::kListRowY);
  x.click(tt::kListRowX, tt::kListRowY);
  ASSERT_TRUE(wait_shown_share(x, tt::kDestinations, world_list, 0.3, "teleport_list"))
      << "no teleport panel\n" << context();
  rest_at(x, tt::kFirstRowX, tt::kFirstRowY);
  x.click(tt::kFirstRowX, tt::kFirstRowY);
  // The backdrop's decode: the picture shows the panel over the map's
  // thumbnail, its grass and water, once it stands.
  const auto thumbnail = [&] {
    const std::vector<qm::test::ScreenPixel> now = view(x, tt::kBackdrop);
    std::size_t coloured = 0;
    for (const qm::test::ScreenPixel& p : now) coloured += p.g > p.r + 20 || p.b > p.r + 40 ? 1 : 0;
    return !now.empty() && coloured * 10 > now.size() * 3;
  };
  ASSERT_TRUE(wait_drawn(x, tt::kBackdrop, thumbnail, "teleport_backdrop")) << "no backdrop\n" << context();
  rest_at(x, tt::kPanelX + 300, tt::kPanelY + 200);
  majestic::keep_picture(x, "teleport_panel");

  const std::vector<qm::test::ScreenPixel> no_question = view(x, tt::kConfirmBox);
  rest_at(x, tt::kTeleportX, tt::kTeleportY);
  x.click(tt::kTeleportX, tt::kTeleportY);
  ASSERT_TRUE(wait_shown_share(x, tt::kConfirmBox, no_question, 0.3, "teleport_confirm"))
      << "the paid trip asked nothing\n" << context();
  EXPECT_FALSE(record_has(dw::kEventStage, "teleport to")) << "a paid trip asks first";
  EXPECT_EQ(record_count(dw::stage::kMapEnter), entered_before) << "a paid trip asks first";
  rest_at(x, tt::kTeleportX, tt::kTeleportY);
  majestic::keep_picture(x, "teleport_confirm");
  rest_at(x, tt::kConfirmX, tt::kConfirmY);
  x.click(tt::kConfirmX, tt::kConfirmY);
  EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::kEventStage, "teleport to Vuzariv"); }, 10s))
      << "no trip asked for\n" << context();
  EXPECT_TRUE(qm::test::wait_until([&] { return record_count(dw::stage::kMapEnter) > entered_before; }, 10s))
      << "the trip did not enter the map\n" << context();
}

}  // namespace

namespace {

// The NPCs whose click opens the services panel, with the menu each shows.
struct PanelNpc {
  std::size_t kind;
  std::vector<std::string> labels;
};
constexpr std::size_t kMailOfficerKind = 6;
constexpr std::size_t kGuildhallOfficerKind = 8;
std::vector<PanelNpc> panel_npcs() {
  const auto menu = [](int mode, int first, int second, int code) {
    NpcMenuInputs in;
    in.mode = mode;
    in.first_value = first;
    in.second_value = second;
    in.menu_code = code;
    return npc_menu_options(in).labels;
  };
  const auto kind = [](int k) { return static_cast<std::size_t>(k); };
  return {
      {kind(kShopKeeperKind), menu(5, 11, dw::kDemoNpcKinds[kShopKeeperKind].npc_type, 15)},
      {kind(kBlacksmithKind), menu(5, 11, dw::kDemoNpcKinds[kBlacksmithKind].npc_type, 24)},
      {kind(kCityHallKind), menu(0, 13, 0, 25)},
      {kind(kSorcererKind), menu(0, 16, 0, 19)},
      {kMailOfficerKind, menu(0, 56, 0, 27)},
      {kind(kWarehouseKeeperKind), menu(0, 14, 0, 20)},
      {kGuildhallOfficerKind, menu(0, 7, 0, 26)},
      {kind(kEventOfficerKind), menu(6, 0, 0, 90)},
      {kind(kStablemanKind), menu(0, 121, 0, 31)},
      {dw::kFishermanKind, kFishermanOptions},
  };
}

// Alba walks up to every NPC with services, nearest first, with taps on the
// grass, and taps the NPC once she has stopped beside him: his panel shows
// each time, and its "Cancel" closes it.
TEST_F(NpcRoadGl, EveryNpcWithServicesShowsItsPanelWhenWalkedUpToAndTapped) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  dw::place_fisherman(map, {start.x, start.y}, npcs);
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;

  // Tiles where something already stands: the NPCs, and what the entry put
  // near the start (the week's top figures, another's trap).
  std::set<std::pair<int, int>> taken;
  for (const dw::NpcPlace& npc : npcs) taken.insert({npc.tile.x, npc.tile.y});
  for (const std::string& line : record()) {
    int a = 0, b = 0, c = 0, d = 0;
    if (std::sscanf(line.c_str(), "dev weekly-top %d,%d %d,%d", &a, &b, &c, &d) == 4) {
      taken.insert({a, b});
      taken.insert({c, d});
    }
    const std::size_t trap = line.find("another's trap at ");
    if (trap != std::string::npos && std::sscanf(line.c_str() + trap, "another's trap at %d %d", &a, &b) == 2) {
      taken.insert({a, b});
    }
  }
  // The hall's gate leads off the map: the way keeps a tile clear of it.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) taken.insert({dw::kDemoMapGate.x + dx, dw::kDemoMapGate.y + dy});
  }
  const auto open_tile = [&](dw::Tile t) { return map.walkable(t.x, t.y) && taken.count({t.x, t.y}) == 0; };
  // A tap on a tile just above a figure lands on the figure.
  const auto tappable = [&](dw::Tile t) {
    return std::none_of(taken.begin(), taken.end(), [&](const std::pair<int, int>& f) {
      return std::abs(f.first - t.x) <= 1 && f.second - t.y >= 0 && f.second - t.y <= 2;
    });
  };
  const auto walked_to = [&] { return standing({start.x, start.y}); };

  std::vector<PanelNpc> left = panel_npcs();
  dw::Tile here{start.x, start.y};
  while (!left.empty()) {
    // The nearest NPC still to visit.
    const auto by_distance = [&](const PanelNpc& a, const PanelNpc& b) {
      return dw::chebyshev(npc_of(npcs, static_cast<int>(a.kind))->tile, here) <
             dw::chebyshev(npc_of(npcs, static_cast<int>(b.kind))->tile, here);
    };
    for (const PanelNpc& visit : left) {
      ASSERT_NE(npc_of(npcs, static_cast<int>(visit.kind)), nullptr) << dw::kDemoNpcKinds[visit.kind].table_name;
    }
    const auto next = std::min_element(left.begin(), left.end(), by_distance);
    const PanelNpc visit = *next;
    left.erase(next);
    const dw::NpcPlace& npc = *npc_of(npcs, static_cast<int>(visit.kind));
    const std::string name = dw::kDemoNpcKinds[visit.kind].table_name;
    SCOPED_TRACE(name + " at (" + std::to_string(npc.tile.x) + ", " + std::to_string(npc.tile.y) + ")");

    // She stops two tiles beside him, on his row or next to it, clear of his
    // figure and of her own; the side nearer her first.
    const int side = here.x <= npc.tile.x ? -1 : 1;
    dw::Tile stand{};
    bool found = false;
    for (const auto& [dx, dy] : {std::pair{2 * side, 0}, std::pair{-2 * side, 0}, std::pair{2 * side, 1},
                                 std::pair{-2 * side, 1}, std::pair{3 * side, 0}, std::pair{-3 * side, 0},
                                 std::pair{2 * side, -1}, std::pair{-2 * side, -1}}) {
      const dw::Tile t{npc.tile.x + dx, npc.tile.y + dy};
      if (!found && open_tile(t) && tappable(t) && !shortest_way(map, here, t, taken).empty()) {
        stand = t;
        found = true;
      }
    }
    ASSERT_TRUE(found) << "no open tile beside " << name << " at (" << npc.tile.x << ", " << npc.tile.y << ")";
    // Taps on the grass, each on a tile of the screen that brings her
    // nearest him; never across the gate, nor on a figure or her own.
    for (int hop = 0; hop < 12 && !(here == stand); ++hop) {
      const auto between = [](int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); };
      dw::Tile aim = here;
      std::size_t best = 0;
      for (int dy = -6; dy <= 6; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
          const dw::Tile t{here.x + dx, here.y + dy};
          const bool on_her = std::abs(dx) <= 1 && std::abs(dy) <= 1;
          const bool across_gate = between(dw::kDemoMapGate.x, here.x, t.x) && between(dw::kDemoMapGate.y, here.y, t.y);
          if (on_her || across_gate || !open_tile(t) || !tappable(t)) continue;
          const std::size_t rest = shortest_way(map, t, stand, taken).size();
          if (rest != 0 && (best == 0 || rest < best)) {
            aim = t;
            best = rest;
          }
        }
      }
      ASSERT_FALSE(aim == here) << "no tile to tap on the way from (" << here.x << ", " << here.y << ")";
      const bool tapped =
          tap(x, kPlayerScreenX + (aim.x - here.x) * kTile, kPlayerScreenY + (aim.y - here.y) * kTile);
      ASSERT_TRUE(tapped) << context();
      const bool reached = qm::test::wait_until([&] { return walked_to() == aim; }, 30s);
      if (!reached) keep_picture(x, "npc_panels_stuck");
      ASSERT_TRUE(reached)
          << "Alba did not reach (" << aim.x << ", " << aim.y << "), she is at (" << walked_to().x << ", "
          << walked_to().y << ")\n" << context();
      settle();
      here = walked_to();
    }
    ASSERT_EQ(here, stand) << context();

    // The tap on him; the panel opens centred on it.
    const int kx = kPlayerScreenX + (npc.tile.x - here.x) * kTile;
    const int ky = kPlayerScreenY + (npc.tile.y - here.y) * kTile;
    const NpcPanelHits panel = shown_npc_panel(name, visit.labels, kx, ky);
    ASSERT_EQ(panel.options.size(), visit.labels.size());
    const qm::shared::render::IntRect& box = panel.panel;
    const auto region = [&] { return x.pixels(box.x, box.y, box.width, box.height); };
    ASSERT_TRUE(move_for_a_frame(x, kx, ky)) << context();
    const std::vector<qm::test::ScreenPixel> before = region();
    const auto changed_share = [&] {
      const std::vector<qm::test::ScreenPixel> now = region();
      if (now.size() != before.size() || now.empty()) return 0.0;
      std::size_t changed = 0;
      for (std::size_t i = 0; i < now.size(); ++i) changed += now[i] == before[i] ? 0 : 1;
      return static_cast<double>(changed) / static_cast<double>(now.size());
    };
    x.click(kx, ky);
    const bool opened = qm::test::wait_until([&] { return changed_share() > 0.6; }, 10s);
    EXPECT_TRUE(opened) << name << "'s panel did not show: " << changed_share() << "\n" << context();
    if (!opened) continue;
    if (visit.kind == static_cast<std::size_t>(kStablemanKind)) {
      const std::vector<qm::test::ScreenPixel> shot = x.pixels(0, 0, 800, 600);
      sf::Image image;
      image.create(800, 600);
      for (int py = 0; py < 600; ++py) {
        for (int px = 0; px < 800; ++px) {
          const qm::test::ScreenPixel& p = shot[static_cast<std::size_t>(py * 800 + px)];
          image.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(py), sf::Color(p.r, p.g, p.b));
        }
      }
      const std::filesystem::path path =
          std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_npc_panels.png";
      EXPECT_TRUE(image.saveToFile(path.string())) << path;
    }
    // "Cancel", the last option, closes it; the panel's slide moves its
    // rows by less than half a row.
    const qm::shared::render::IntRect& cancel = panel.options.back();
    ASSERT_TRUE(tap(x, cancel.x + cancel.width / 2, cancel.y + cancel.height / 2)) << context();
    x.move_to(kParkA.x, kParkA.y);
    EXPECT_TRUE(qm::test::wait_until([&] { return changed_share() < 0.3; }, 10s))
        << name << "'s panel stayed after Cancel: " << changed_share() << "\n" << context();
  }
}

}  // namespace