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
// teleport list takes a paid trip once it is confirmed. Walked up to, the
// Fisherman's menu leads to his sale page, where the trout are sold: the
// server takes them and the window says so under itself for a moment; a carp
// bought from him shows there greyed as bought here, and dragged onto his
// window from the bag it is refused. By
// the pond, with the rod in both hands, the fishing key and a click on the
// water cast the float; clicked while the fish bites, it lands in the bag
// and "Success!" rises over Alba's head. There the server's offer opens the
// fishing window, whose "Try Now!" casts again. Walked up to one after the
// other, every NPC with services shows his panel when tapped.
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
#include "client/windows/fishing/fisherman_look.h"
#include "client/windows/fishing/fisherman_window.h"
#include "client/windows/fishing/fishing_window.h"
#include "client/windows/mounts/stable_window.h"
#include "client/windows/npc/dialog_box_shop.h"
#include "client/windows/npc/npc_menu_options.h"
#include "tests/support/spawned_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_walk.h"
#include "tools/dev_world/art_fishing.h"
#include "tools/dev_world/art_middle_land.h"
#include "tools/dev_world/fishing_grounds.h"
#include "tools/dev_world/fishing_service.h"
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

using Area = qm::shared::render::IntRect;

// The roads' waits on what the screen shows: a window opened, a list turned,
// a picture decoded. None lies over the pointer's parking spots.
class NpcRoadFixture : public WalkingRoadFixture {
 protected:
  std::vector<qm::test::ScreenPixel> view(qm::test::XTestDriver& x, const Area& a) {
    return x.pixels(a.x, a.y, a.width, a.height);
  }
  // How many pixels differ plainly between two views of one area.
  static int changed_pixels(const std::vector<qm::test::ScreenPixel>& a, const std::vector<qm::test::ScreenPixel>& b) {
    if (a.size() != b.size() || a.empty()) return -1;
    int changed = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const int d = std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b);
      changed += d > 30 ? 1 : 0;
    }
    return changed;
  }
  static double changed_share(const std::vector<qm::test::ScreenPixel>& a,
                              const std::vector<qm::test::ScreenPixel>& b) {
    const int changed = changed_pixels(a, b);
    return changed < 0 ? 0.0 : static_cast<double>(changed) / static_cast<double>(a.size());
  }
  // The area looks the same in two frames that ran after all input sent
  // before: what opened there is drawn in full, no longer sliding or fading.
  bool holds_over_two_frames(qm::test::XTestDriver& x, const Area& a) {
    if (!wait_for_frame(x)) return false;
    const std::vector<qm::test::ScreenPixel> seen = view(x, a);
    if (!wait_for_frame(x)) return false;
    const std::vector<qm::test::ScreenPixel> now = view(x, a);
    return !seen.empty() && changed_share(seen, now) < 0.02;
  }
  // Waits until at least `pixels` of the area no longer show what `before`
  // held and the new picture holds over two frames; the screen is kept as
  // `name` when it never does.
  bool wait_shown(qm::test::XTestDriver& x, const Area& a, const std::vector<qm::test::ScreenPixel>& before,
                  int pixels, const std::string& name, std::chrono::milliseconds timeout = 20s) {
    const bool shown = qm::test::wait_until(
        [&] {
          return changed_pixels(before, view(x, a)) >= pixels && holds_over_two_frames(x, a) &&
                 changed_pixels(before, view(x, a)) >= pixels;
        },
        timeout);
    if (!shown) keep_picture(x, "never_" + name);
    return shown;
  }
  // Waits until `drawn` holds and the area's picture holds over two frames.
  bool wait_drawn(qm::test::XTestDriver& x, const Area& a, const std::function<bool()>& drawn, const std::string& name,
                  std::chrono::milliseconds timeout = 20s) {
    const bool shown =
        qm::test::wait_until([&] { return drawn() && holds_over_two_frames(x, a) && drawn(); }, timeout);
    if (!shown) keep_picture(x, "never_" + name);
    return shown;
  }
  // The same for a share of the area's pixels.
  bool wait_shown_share(qm::test::XTestDriver& x, const Area& a, const std::vector<qm::test::ScreenPixel>& before,
                        double share, const std::string& name, std::chrono::milliseconds timeout = 20s) {
    return wait_shown(x, a, before, static_cast<int>(share * a.width * a.height), name, timeout);
  }
};

class NpcRoadGl : public NpcRoadFixture {};
// The Fisherman's and the pond's roads, a group of their own in the test list.
class FishingRoadGl : public NpcRoadFixture {};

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

// The Fisherman's menu: Buy, Sell, Upgrade, Cancel. "Sell" opens the sale
// page, 320 x 310, centred on the 800 x 600 screen: its first fish row, the
// "Sell all" of the picked fish, the line shown when no fish is left, and the
// status line 6 pixels under the window.
namespace fish_sale {
const std::vector<std::string> kMenuOptions = {"Buy", "Sell", "Upgrade", "Cancel"};
constexpr int kBuyRow = 0;
constexpr int kSellRow = 1;
// The buy page, 320 x 340 and centred like the sale page; his carp sells
// under the third tab.
constexpr int kBuyX = (800 - 1) / 2 - 320 / 2;
constexpr int kBuyY = (600 - 1) / 2 - 340 / 2;
constexpr int kContributionTab = 2;
// A new kind of item shows at (40, 30) of the bag's items; a little above
// its middle, clear of the mount item just below it.
constexpr int kCarpInBagX = kBagX + 32 + 40;
constexpr int kCarpInBagY = kBagY + 44 + 28;
constexpr int kPageW = 320;
constexpr int kPageH = 310;
constexpr int kPageX = (800 - 1) / 2 - kPageW / 2;
constexpr int kPageY = (600 - 1) / 2 - kPageH / 2;
constexpr int kFirstRowX = kPageX + 100;
constexpr int kFirstRowY = kPageY + 64 + 9;
constexpr int kSellAllX = kPageX + 244 + 32;
constexpr int kSellAllY = kPageY + 256 + 9;
constexpr int kNoFishY = kPageY + 120;
constexpr int kStatusY = kPageY + kPageH + 6;
constexpr int kTroutSlot = 41;
constexpr int kTrout = 4;
constexpr int kTroutPrice = 120;

// A tile two steps short of `fisher` on the start's side, clear of every
// figure and of the tall sprites that stand just below it, and reached
// without crossing the hall's gate.
dw::Tile tile_near(const dw::DemoMap& map, const std::vector<dw::NpcPlace>& npcs, dw::Tile start, dw::Tile fisher) {
  dw::Tile best = start;
  int best_distance = 1 << 20;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const dw::Tile t{fisher.x + dx, fisher.y + dy};
      if (dw::chebyshev(t, fisher) != 2 || !map.walkable(t.x, t.y) || dw::hidden_behind_obstacle(map, t)) continue;
      const bool covered = std::any_of(npcs.begin(), npcs.end(), [&](const dw::NpcPlace& npc) {
        return std::abs(npc.tile.x - t.x) <= 1 && npc.tile.y - t.y >= 0 && npc.tile.y - t.y <= 2;
      });
      const auto between = [](int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); };
      if (covered || (between(dw::kDemoMapGate.x, start.x, t.x) && between(dw::kDemoMapGate.y, start.y, t.y))) {
        continue;
      }
      const int distance = dw::chebyshev(t, start);
      if (distance < best_distance) {
        best = t;
        best_distance = distance;
      }
    }
  }
  return best;
}
}  // namespace fish_sale

TEST_F(FishingRoadGl, WalkUpToTheFishermanAndSellHimTheTrout) {
  namespace fs = fish_sale;
  namespace look = fisherman_look;
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  dw::place_fisherman(map, {start.x, start.y}, npcs);
  const dw::NpcPlace* fisher = npc_of(npcs, static_cast<int>(dw::kFishermanKind));
  ASSERT_NE(fisher, nullptr) << "no Fisherman near the start";
  ASSERT_EQ(dw::kDemoNpcKinds[dw::kFishermanKind].npc_type, DialogBox_Fisherman::kNpcType);
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;

  // He stands too far off to talk to comfortably: a click on the grass
  // short of him, and the walk is over once no step is taken for a while.
  const dw::Tile goal = fs::tile_near(map, npcs, {start.x, start.y}, fisher->tile);
  ASSERT_GT(dw::chebyshev(goal, {start.x, start.y}), 0) << "no open tile beside the Fisherman";
  const int goal_x = kPlayerScreenX + (goal.x - start.x) * kTile;
  const int goal_y = kPlayerScreenY + (goal.y - start.y) * kTile;
  rest_at(x, goal_x, goal_y);
  x.click(goal_x, goal_y);
  const auto standing = [&] {
    dw::Tile here{start.x, start.y};
    for (const std::string& line : record()) {
      int wx = 0;
      int wy = 0;
      if (std::sscanf(line.c_str(), "walk %d %d", &wx, &wy) == 2) here = {wx, wy};
    }
    return here;
  };
  // Over well more than a step's time with no step, the client drew a few
  // frames: a busy client takes its next step in a frame that may come late.
  const int steps_before = record_count(dw::stage::kWalk);
  int steps = steps_before;
  auto step_seen = std::chrono::steady_clock::now();
  int frames_since = 0;
  qm::test::wait_until(
      [&] {
        const int now = record_count(dw::stage::kWalk);
        if (now != steps) {
          steps = now;
          step_seen = std::chrono::steady_clock::now();
          frames_since = 0;
          return false;
        }
        if (now == steps_before || !wait_for_frame(x)) return false;
        ++frames_since;
        return frames_since >= 3 && std::chrono::steady_clock::now() - step_seen >= 1600ms &&
               record_count(dw::stage::kWalk) == steps;
      },
      90s);
  const dw::Tile here = standing();
  ASSERT_LE(dw::chebyshev(here, fisher->tile), 3)
      << "Alba stopped at (" << here.x << ", " << here.y << "), far from the Fisherman at (" << fisher->tile.x
      << ", " << fisher->tile.y << ")\n" << context();

  // His click opens his menu at once and asks for his counter's data.
  const int fx = kPlayerScreenX + (fisher->tile.x - here.x) * kTile;
  const int fy = kPlayerScreenY + (fisher->tile.y - here.y) * kTile;
  const NpcPanelHits menu =
      shown_npc_panel(dw::kDemoNpcKinds[dw::kFishermanKind].table_name, fs::kMenuOptions, fx, fy);
  ASSERT_EQ(menu.options.size(), fs::kMenuOptions.size());
  const qm::shared::render::IntRect& sell = menu.options[fs::kSellRow];
  rest_at(x, fx, fy);
  const std::vector<qm::test::ScreenPixel> world = cell_pixels(x, sell);
  x.click(fx, fy);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kNpc, "2762 data sent"); }, 30s))
      << "the Fisherman's data was not asked for\n" << context();
  // The menu opens around the mouse: the row is clicked once it stands
  // where the world was.
  ASSERT_TRUE(qm::test::wait_until([&] { return mostly_changed(world, cell_pixels(x, sell)); }, 30s))
      << "the Fisherman's menu never opened\n" << context();
  keep_picture(x, "fisherman_menu");
  rest_at(x, sell.x + sell.width / 2, sell.y + sell.height / 2);
  x.click(sell.x + sell.width / 2, sell.y + sell.height / 2);

  // The sale page lists the trout; nothing says the bag is empty of fish.
  const qm::test::ScreenPixel dim{look::kDim.r, look::kDim.g, look::kDim.b};
  const qm::test::ScreenPixel gold{look::kGoldAmount.r, look::kGoldAmount.g, look::kGoldAmount.b};
  const auto no_fish_line = [&] { return x.count_colour(fs::kPageX + 12, fs::kNoFishY, fs::kPageW - 24, 20, dim, 6); };
  const auto status_line = [&] { return x.count_colour(fs::kPageX, fs::kStatusY, fs::kPageW, 20, gold, 10); };
  rest_at(x, fs::kFirstRowX, fs::kFirstRowY);
  x.click(fs::kFirstRowX, fs::kFirstRowY);
  // The frames that draw the cursor at "Sell all" have taken the pick.
  rest_at(x, fs::kSellAllX, fs::kSellAllY);
  keep_picture(x, "fisherman_sale");
  const int no_fish_before = no_fish_line();
  const int status_before = status_line();
  EXPECT_LT(no_fish_before, 10) << "the sale page says there is no fish to sell\n" << context();

  // "Sell all" of the picked trout: the server takes the four and pays.
  x.click(fs::kSellAllX, fs::kSellAllY);
  const std::string sold = "2764 " + std::to_string(dw::kDemoSilverTrout) + " mode " +
                           std::to_string(DialogBox_Fisherman::kSellAllOfKind) + " sold " + std::to_string(fs::kTrout) +
                           " for " + std::to_string(fs::kTrout * fs::kTroutPrice);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kNpc, sold); }, 30s))
      << "no sale of the trout\n" << context();
  EXPECT_FALSE(record_has(dw::stage::kNpc, "2764 " + std::to_string(fs::kTroutSlot))) << "a slot sale came too";

  // "You sold 4 fish." in gold under the window, then gone; the page is left
  // with no fish to sell.
  // The line stands its time on the client's clock from the answer, which a
  // busy client draws late: it is timed from when it shows.
  EXPECT_TRUE(qm::test::wait_until([&] { return status_line() > status_before + 40; }, 20s))
      << "no status line under the window: " << status_before << " -> " << status_line() << "\n" << context();
  const auto status_seen = std::chrono::steady_clock::now();
  rest_at(x, fs::kPageX + fs::kPageW / 2, fs::kPageY + 20);
  keep_picture(x, "fisherman_sold");
  EXPECT_TRUE(qm::test::wait_until([&] { return no_fish_line() > no_fish_before + 40; }, 20s))
      << "the page still lists fish: " << no_fish_before << " -> " << no_fish_line() << "\n" << context();
  const auto status_left = std::chrono::milliseconds(DialogBox_Fisherman::kStatusMs) + 10s -
                           std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                 status_seen);
  EXPECT_TRUE(qm::test::wait_until([&] { return status_line() <= status_before + 5; },
                                   std::max(status_left, std::chrono::milliseconds(0))))
      << "the status line stays: " << status_line() << "\n" << context();

  // A carp of his, bought for contribution, comes back to the sale page
  // greyed as bought here: he won't buy back the fish he sold.
  const qm::test::ScreenPixel grey{look::kGrey.r, look::kGrey.g, look::kGrey.b};
  const auto bought_here_row = [&] { return x.count_colour(fs::kPageX + 12, fs::kPageY + 64, 290, 18, grey, 8); };
  const int grey_before = bought_here_row();
  const auto choose_from_menu = [&](int row) {
    const qm::shared::render::IntRect& r = menu.options[static_cast<std::size_t>(row)];
    return tap(x, r.x + r.width / 2, r.y + r.height / 2);
  };
  ASSERT_TRUE(tap(x, fs::kPageX + 12 + 35, fs::kPageY + fs::kPageH - 28 + 9)) << "Back\n" << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(choose_from_menu(fs::kBuyRow)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(tap(x, fs::kBuyX + 12 + 99 * fs::kContributionTab + 49, fs::kBuyY + 48)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(tap(x, fs::kBuyX + 238 + 35, fs::kBuyY + 312 + 9)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kNpc, "2763 entry 3 bought 1"); }, 30s))
      << "no carp bought\n" << context();
  ASSERT_TRUE(tap(x, fs::kBuyX + 12 + 35, fs::kBuyY + 312 + 9)) << "Back\n" << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(choose_from_menu(fs::kSellRow)) << context();
  x.move_to(fs::kPageX + fs::kPageW / 2, fs::kPageY + 20);
  EXPECT_TRUE(qm::test::wait_until([&] { return bought_here_row() > grey_before + 40; }, 20s))
      << "no greyed carp bought here: " << grey_before << " -> " << bought_here_row() << "\n" << context();
  keep_picture(x, "fisherman_bought_here");
  EXPECT_LT(no_fish_line(), 10) << "with his carp in the list the page says there is no fish\n" << context();

  // Dragged from the bag onto his window, the carp is refused under it: only
  // that long line reaches the left of the status line ("I only buy fish."
  // stays in its middle), and no sale is asked for.
  const qm::test::ScreenPixel red{look::kRed.r, look::kRed.g, look::kRed.b};
  const auto refusal_line = [&] { return x.count_colour(fs::kPageX + 10, fs::kStatusY, 80, 20, red, 10); };
  const auto sale_requests = [&] {
    int n = 0;
    for (const std::string& line : record()) n += line.find(" 2764 ") != std::string::npos ? 1 : 0;
    return n;
  };
  const int red_before = refusal_line();
  const int sales_before = sale_requests();
  ASSERT_TRUE(open_bag(x)) << "the bag never opened\n" << context();
  ASSERT_TRUE(drag(x, fs::kCarpInBagX, fs::kCarpInBagY, fs::kPageX + 90, fs::kPageY + 150)) << context();
  x.move_to(kParkA.x, kParkA.y);
  EXPECT_TRUE(qm::test::wait_until([&] { return refusal_line() > red_before + 20; }, 20s))
      << "no refusal under his window: " << red_before << " -> " << refusal_line() << "\n" << context();
  keep_picture(x, "fisherman_no_buy_back");
  EXPECT_EQ(sale_requests(), sales_before) << "his own carp was offered to him\n" << context();
}

}  // namespace

namespace {

// The float of the fishing sheets in the world's colours, and the result
// over the angler's head. The bag's rod (slot 42) is an icon centred on
// (128, 100) of the bag's items.
namespace cast {
constexpr dw::Tile kLookout{dw::kDemoPondX - 2, dw::kDemoLavaY - 1};
constexpr int kRodSlot = 42;
constexpr int kRodX = kBagX + 32 + 128;
constexpr int kRodY = kBagY + 44 + 100;
constexpr qm::test::ScreenPixel kRed{dw::kBobberRed.r, dw::kBobberRed.g, dw::kBobberRed.b};
constexpr qm::test::ScreenPixel kSuccess{110, 211, 110};
// Around a tile's centre: the float rides over it with its line.
constexpr int kBobberSearch = 40;
// How far from the water tile's centre the float rides once it has landed.
constexpr int kRideReach = 14;
// The fishing window where it opens, its labels' colour and its button.
constexpr int kOfferX = 193;
constexpr int kOfferY = 241;
constexpr qm::test::ScreenPixel kOfferLabel{220, 222, 226};
constexpr int kTryNowX = kOfferX + DialogBox_Fishing::kButtonX + DialogBox_Fishing::kButtonW / 2;
constexpr int kTryNowY = kOfferY + DialogBox_Fishing::kButtonY + DialogBox_Fishing::kButtonH / 2;

struct Found {
  int count = 0;
  int x = 0;
  int y = 0;
};
// The float's red near (cx, cy) and where its middle lies.
Found bobber_near(qm::test::XTestDriver& x, int cx, int cy) {
  const int left = cx - kBobberSearch;
  const int top = cy - kBobberSearch;
  const std::vector<qm::test::ScreenPixel> shot = x.pixels(left, top, 2 * kBobberSearch, 2 * kBobberSearch);
  Found found;
  long sx = 0;
  long sy = 0;
  for (int y = 0; y < 2 * kBobberSearch && !shot.empty(); ++y) {
    for (int px = 0; px < 2 * kBobberSearch; ++px) {
      const qm::test::ScreenPixel& p = shot[static_cast<std::size_t>(y * 2 * kBobberSearch + px)];
      if (std::abs(p.r - kRed.r) > 24 || std::abs(p.g - kRed.g) > 24 || std::abs(p.b - kRed.b) > 24) continue;
      ++found.count;
      sx += px;
      sy += y;
    }
  }
  if (found.count > 0) {
    found.x = left + static_cast<int>(sx / found.count);
    found.y = top + static_cast<int>(sy / found.count);
  }
  return found;
}
}  // namespace cast

TEST_F(FishingRoadGl, CastAtThePondClickTheFloatOnTheBiteAndLandTheFish) {
  // The rising "Success!" is counted in the default HD text's pixels.
  default_display = true;
  // The fishing grounds drawn flat, as a client without their 3D file draws
  // them: the float and the text are looked for where the flat view puts
  // the pond's tiles.
  ASSERT_TRUE(std::filesystem::remove(game_folder / dw::kMiddleLandScenePath));
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start_tile = dw::demo_start_tile(map);
  const dw::Tile start{start_tile.x, start_tile.y};
  std::set<std::pair<int, int>> taken;
  std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, start);
  dw::place_fisherman(map, start, npcs);
  for (const dw::NpcPlace& npc : npcs) taken.insert({npc.tile.x, npc.tile.y});
  dw::Tile goal;
  ASSERT_TRUE(dw::nearest_open_tile(map, cast::kLookout, goal));

  qm::test::XTestDriver x;
  enter_walking(x);
  if (HasFatalFailure()) return;
  const dw::Tile here = walk_to(x, map, start, goal, taken);
  ASSERT_TRUE(dw::chebyshev(here, goal) <= 1 && here.y >= goal.y)
      << "Alba never reached the pond: at " << here.x << "," << here.y << "\n" << context();
  const std::optional<dw::Tile> water = dw::nearest_water(here);
  ASSERT_TRUE(water.has_value()) << "no water in reach of " << here.x << "," << here.y;

  // The rod from the bag into both hands: a double click on it.
  ASSERT_TRUE(open_bag(x)) << "the bag never opened\n" << context();
  rest_at(x, cast::kRodX, cast::kRodY);
  // Each press held until a frame has seen it (let go a pixel aside, still
  // no drag), as a hand does, and let go until a frame has seen that: the
  // two well inside the double click's time.
  const auto press = [&] {
    x.hold_button_until(cast::kRodX, cast::kRodY, [&] {
      x.move_to(cast::kRodX + 1, cast::kRodY);
      return qm::test::wait_until([&] { return arrow_at(x, cast::kRodX + 1, cast::kRodY); }, 10s);
    }, 15s);
  };
  const auto released = [&] {
    x.move_to(cast::kRodX, cast::kRodY);
    return qm::test::wait_until([&] { return arrow_at(x, cast::kRodX, cast::kRodY); }, 10s);
  };
  // A frame slower than the double click's time makes the two presses two
  // single clicks, as for a person on a slow machine, who clicks again.
  const auto rod_worn = [&] {
    return record_has(dw::stage::kBag, "2562 slot " + std::to_string(cast::kRodSlot) + " worn");
  };
  bool worn = false;
  for (int attempt = 0; attempt < 3 && !worn; ++attempt) {
    press();
    ASSERT_TRUE(released()) << context();
    press();
    ASSERT_TRUE(released()) << context();
    worn = qm::test::wait_until(rod_worn, 5s);
  }
  ASSERT_TRUE(worn) << "the rod was not taken in hand\n" << context();
  x.press_chord({"F6"});
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(qm::test::wait_until(
      [&] { return x.count_colour(kBagX, kBagY, kBagWidth, 26, kBagSlotText, 24) <= 8; }, 30s))
      << "the bag stayed open\n" << context();

  // The fishing grounds: the same map under the name the fishing key wants.
  // The client has entered them once it names them in the banner at the top.
  const Area banner{300, 30, 200, 40};
  const std::vector<qm::test::ScreenPixel> no_banner = view(x, banner);
  ASSERT_TRUE(send_chat_line(x, dw::kFishLine)) << context();
  const std::string entered = std::string("fish ") + dw::kFishingMapKey + " " + std::to_string(here.x) + " " +
                              std::to_string(here.y);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, entered); }, 10s))
      << "\"/dev fish\" did not take Alba to the fishing grounds\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return changed_share(no_banner, view(x, banner)) > 0.3; }, 20s))
      << "the client never entered the fishing grounds: " << changed_share(no_banner, view(x, banner)) << "\n"
      << context();

  // The fishing key (Ctrl+F), then a click on the water: the float flies out.
  const int wx = kPlayerScreenX + (water->x - here.x) * kTile;
  const int wy = kPlayerScreenY + (water->y - here.y) * kTile;
  const cast::Found before = cast::bobber_near(x, wx, wy);
  // The result's green over her head, counted before the ring (green too)
  // is about.
  // The text's green laid over the grass at most of its strength: it is read
  // while it fades, so its exact colour shows in few pixels, or none. The box
  // keeps left of the water, where the float's line shows the same green.
  const auto success_text = [&] {
    int n = 0;
    for (const qm::test::ScreenPixel& p : x.pixels(kPlayerScreenX - 60, kPlayerScreenY - 140, 100, 110)) {
      const bool bright = p.g >= 185 && p.g <= cast::kSuccess.g + 14;
      const bool muted = p.r >= 92 && p.r <= cast::kSuccess.r + 14 && p.b >= 92 && p.b <= cast::kSuccess.b + 14;
      if (bright && muted && p.g - p.r >= 70) ++n;
    }
    return n;
  };
  const int success_before = success_text();
  x.press_chord({"Control_L", "f"});
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "fishing_key");
  rest_at(x, wx, wy);
  x.click(wx, wy);
  const std::string cast_to = "cast to " + std::to_string(water->x) + "," + std::to_string(water->y);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, cast_to); }, 5s))
      << "no cast\n" << context();
  x.move_to(kParkA.x, kParkA.y);
  // The float flies, then rides on the water tile: where it rides is where
  // to click, for on the bite it dips under and shows little of its red.
  cast::Found riding;
  const bool settled = qm::test::wait_until(
      [&] {
        riding = cast::bobber_near(x, wx, wy);
        return riding.count > before.count + 8 && std::abs(riding.x - wx) <= cast::kRideReach &&
               std::abs(riding.y - wy) <= cast::kRideReach;
      },
      30s);
  ASSERT_TRUE(settled) << "no float riding on the water: " << before.count << " -> " << riding.count << "\n"
                       << context();
  keep_picture(x, "fishing_cast");

  // The bite, then a click on the float where it rides.
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "fishing: a Fish bites"); }, 30s))
      << "no bite\n" << context();
  // The client shows the bite with a short "Click!" in white over the
  // float, where the cast showed the wider "Fishing..." and its time.
  const auto white_over_float = [&](int from, int to) {
    int n = 0;
    for (const qm::test::ScreenPixel& p : x.pixels(riding.x + from, riding.y - 45, to - from, 30)) {
      n += p.r >= 195 && p.g >= 205 && p.b >= 220 ? 1 : 0;
    }
    return n;
  };
  const auto click_label = [&] {
    return white_over_float(-22, 22) > 12 && white_over_float(-60, -23) + white_over_float(23, 60) < 4;
  };
  ASSERT_TRUE(qm::test::wait_until(click_label, 10s))
      << "the bite is not shown over the float: " << white_over_float(-22, 22) << " in the middle, "
      << white_over_float(-60, -23) + white_over_float(23, 60) << " aside\n" << context();
  keep_picture(x, "fishing_bite");
  rest_at(x, riding.x, riding.y);
  x.click(riding.x, riding.y);
  // "Success!" rises over her head for about a second: look for it at once.
  int success_seen = 0;
  qm::test::wait_until(
      [&] {
        const int now = success_text();
        if (now > success_seen) {
          success_seen = now;
          keep_picture(x, "fishing_success");
        }
        return success_seen > success_before + 20;
      },
      3s);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "caught Fish into slot"); }, 30s))
      << "the click on the float landed nothing\n" << context();
  EXPECT_GT(success_seen, success_before + 20)
      << "no \"Success!\" over Alba: " << success_before << " -> " << success_seen << "\n" << context();

  // By the pond the server offers a catch: the fishing window opens with the
  // Fish, its value and its chance, and its "Try Now!" casts once more.
  const auto offer_labels = [&] {
    return x.count_colour(cast::kOfferX + 97, cast::kOfferY + 26, 150, 32, cast::kOfferLabel, 10);
  };
  const auto casts = [&] {
    int n = 0;
    for (const std::string& line : record()) n += line.find(" cast to ") != std::string::npos ? 1 : 0;
    return n;
  };
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const int labels_before = offer_labels();
  ASSERT_TRUE(send_chat_line(x, dw::kFishingOfferLine)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "fishing offer at"); }, 10s))
      << "\"/dev fishing\" was not answered\n" << context();
  EXPECT_TRUE(record_has(dw::stage::kDev, std::string(": a ") + dw::kDemoCatch + " for 30 gold at 60%"))
      << "no catch offered by the pond\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return offer_labels() > labels_before + 40; }, 5s))
      << "no fishing window with its value and chance: " << labels_before << " -> " << offer_labels() << "\n"
      << context();
  keep_picture(x, "fishing_offer");
  const int casts_before = casts();
  rest_at(x, cast::kTryNowX, cast::kTryNowY);
  x.click(cast::kTryNowX, cast::kTryNowY);
  EXPECT_TRUE(qm::test::wait_until([&] { return casts() > casts_before; }, 5s))
      << "\"Try Now!\" cast nothing\n" << context();
  x.move_to(kParkA.x, kParkA.y);
  EXPECT_TRUE(qm::test::wait_until([&] { return offer_labels() <= labels_before + 10; }, 3s))
      << "the fishing window stayed open: " << offer_labels() << "\n" << context();
}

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
      {dw::kFishermanKind, fish_sale::kMenuOptions},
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
