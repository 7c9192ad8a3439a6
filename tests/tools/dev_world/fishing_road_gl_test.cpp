// The Fisherman and the pond through the program itself (Xvfb). Walked up
// to, the Fisherman's menu leads to his sale page, where the trout are sold:
// the server takes them and the window says so under itself for a moment; a
// carp bought from him shows there greyed as bought here, and dragged onto
// his window from the bag it is refused. By the pond, with the rod in both
// hands, the fishing key and a click on the water cast the float; clicked
// while the fish bites, it lands in the bag and "Success!" rises over Alba's
// head. There the server's offer opens the fishing window, whose "Try Now!"
// casts again.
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
#include "client/windows/fishing/fisherman_look.h"
#include "client/windows/fishing/fisherman_window.h"
#include "client/windows/fishing/fishing_window.h"
#include "client/windows/npc/dialog_box_shop.h"
#include "client/windows/npc/npc_menu_options.h"
#include "tests/support/spawned_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/npc_road_fixture.h"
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
#include "tools/dev_world/city_hall.h"
#include "tools/dev_world/fisherman_service.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

// A group of their own in the test list.
class FishingRoadGl : public NpcRoadFixture {};

// The Fisherman's menu: Buy, Sell, Upgrade, Cancel. "Sell" opens the sale
// page, 320 x 310, centred on the 800 x 600 screen: its first fish row, the
// "Sell all" of the picked fish, the line shown when no fish is left, and the
// status line 6 pixels under the window.
namespace fish_sale {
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
      shown_npc_panel(dw::kDemoNpcKinds[dw::kFishermanKind].table_name, kFishermanOptions, fx, fy);
  ASSERT_EQ(menu.options.size(), kFishermanOptions.size());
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
// The float's red as the screen shows it: the sun's rays sweep over the pond
// and lift it up to a full red, so it is told by its hue, not its exact colour.
bool float_red(const qm::test::ScreenPixel& p) {
  return p.r >= kRed.r - 60 && p.g * 4 <= p.r && p.b * 4 <= p.r;
}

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
      if (!float_red(p)) continue;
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
  // A double click as a hand makes one: two taps back to back.
  const auto rod_worn = [&] {
    return record_has(dw::stage::kBag, "2562 slot " + std::to_string(cast::kRodSlot) + " worn");
  };
  bool worn = false;
  for (int attempt = 0; attempt < 3 && !worn; ++attempt) {
    x.click(cast::kRodX, cast::kRodY);
    x.click(cast::kRodX, cast::kRodY);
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
  // The sun's rays lift what they cross by up to a quarter, so the bounds
  // above the text's own colour leave that room.
  const auto success_text = [&] {
    const auto lifted = [](int channel) { return channel * 5 / 4 + 14; };
    int n = 0;
    for (const qm::test::ScreenPixel& p : x.pixels(kPlayerScreenX - 60, kPlayerScreenY - 140, 100, 110)) {
      const bool bright = p.g >= 185 && p.g <= lifted(cast::kSuccess.g);
      const bool muted = p.r >= 92 && p.r <= lifted(cast::kSuccess.r) && p.b >= 92 && p.b <= lifted(cast::kSuccess.b);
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
  const auto attempts = [&] {
    int n = 0;
    for (const std::string& line : record()) n += line.find(" 2583 at ") != std::string::npos ? 1 : 0;
    return n;
  };
  const int attempts_before = attempts();
  // "Success!" rises over her head for about a second: look for it at once.
  int success_seen = 0;
  const auto success_shown = [&] {
    const int now = success_text();
    if (now > success_seen) {
      success_seen = now;
      keep_picture(x, "fishing_success");
    }
    return success_seen > success_before + 20;
  };
  // The float takes a click only while a frame has just shown it: on a
  // machine whose frame outlasts that, a person clicks it again.
  for (int click = 0; click < 3 && attempts() == attempts_before; ++click) {
    rest_at(x, riding.x, riding.y);
    x.click(riding.x, riding.y);
    qm::test::wait_until([&] { return success_shown() || attempts() > attempts_before; }, 2s);
  }
  qm::test::wait_until(success_shown, 3s);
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
}  // namespace
