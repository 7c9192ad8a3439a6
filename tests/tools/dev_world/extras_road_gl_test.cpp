// Other people on the road: the real client against the development server.
// The week's top players stand beside the arrival with their tooltip, an old
// gravestone stands near it and "/dev grave" raises a fresh one, and in the
// city hall a right click on Bram opens the player menu whose Trade disc asks
// him to trade and whose Info disc opens his profile card; the own card is
// edited and saved from the character window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_still.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/art_figures.h"
#include "tools/dev_world/art_tombstone.h"
#include "tools/dev_world/city_hall_visit.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/grave_service.h"
#include "tools/dev_world/profile_card_service.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/weekly_top_service.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;
using qm::test::ScreenPixel;

ScreenPixel pixel_of(const dw::Rgb8& c) { return {c.r, c.g, c.b}; }

// A band inside a card's panel, at the right edge (the own card's editor)
// or the left (another player's card), above the middle of the screen.
constexpr int kRightCardBandX = kScreenWidth - 266;
constexpr int kLeftCardBandX = 20;
constexpr int kCardBandY = 240;
constexpr int kCardBandW = 220;
constexpr int kCardBandH = 50;

class ExtrasRoadGl : public RoadFixture {
 protected:
  // The first row under a profile card's dark panel in the screen's column
  // `column`: the panel's height follows the HUD's reserve, so it is read off
  // the screen rather than assumed.
  static int card_panel_bottom(qm::test::XTestDriver& x, int column) {
    const std::vector<ScreenPixel> pixels = x.pixels(column, 300, 1, 300);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (pixels[i].r + pixels[i].g + pixels[i].b > 150) return 300 + static_cast<int>(i);
    }
    return 600;
  }
};

// The week's top players stand beside the arrival: each figure's tunic fills
// the box over its own tile, and with the mouse on the second one its tooltip
// darkens the ground right of and below the pointer.
TEST_F(ExtrasRoadGl, TheWeeksTopPlayersStandOnTheirTilesWithATooltip) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);

  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  std::vector<dw::Tile> tiles;
  for (const std::string& line : record()) {
    if (!line_is(line, dw::stage::kDev, "weekly-top ")) continue;
    std::istringstream in(line.substr(line.find("weekly-top ") + 11));
    char comma = 0;
    dw::Tile a;
    dw::Tile b;
    in >> a.x >> comma >> a.y >> b.x >> comma >> b.y;
    tiles = {a, b};
  }
  ASSERT_EQ(tiles.size(), 2u) << "no weekly top figures were sent\n" << context();

  const std::array<std::uint16_t, 2> kinds{dw::player_type_of(1, 1), dw::player_type_of(2, 2)};
  std::array<ScreenPixel, 2> tunics{};
  for (std::size_t i = 0; i < 2; ++i) {
    tunics[i] = pixel_of(dw::archive_colour(qm::loading::kBodyModels[kinds[i] - 1], kSeed));
  }
  const auto feet = [&](std::size_t i) {
    return Spot{kPlayerScreenX + (tiles[i].x - start.x) * kTile, kPlayerScreenY + (tiles[i].y - start.y) * kTile};
  };
  // Over the tile, two tiles high and narrower than one, so the neighbour's
  // body stays out.
  const auto tunic_pixels = [&](const Shot& shot, std::size_t i) {
    const Spot f = feet(i);
    return shot.count(f.x - kTile / 3, f.y - 2 * kTile, 2 * kTile / 3, 2 * kTile, tunics[i], 3);
  };
  constexpr int kTunicPixels = 30;
  Shot shot;
  const bool seen = qm::test::wait_until(
      [&] {
        shot = Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
        return tunic_pixels(shot, 0) >= kTunicPixels && tunic_pixels(shot, 1) >= kTunicPixels;
      },
      15s);
  const std::filesystem::path picture = std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_weekly_top.png";
  save_window_picture(x, picture.string().c_str());
  ASSERT_TRUE(seen) << tunic_pixels(shot, 0) << " and " << tunic_pixels(shot, 1) << " tunic pixels at ("
                    << feet(0).x << ", " << feet(0).y << ") and (" << feet(1).x << ", " << feet(1).y << "), see "
                    << picture << "\n" << context();

  // The pointer on a tunic pixel of the second figure.
  Spot on{-1, -1};
  const Spot f = feet(1);
  for (int py = f.y - 2 * kTile; py < f.y && on.x < 0; ++py) {
    for (int px = f.x - kTile / 3; px < f.x + kTile / 3 && on.x < 0; ++px) {
      if (near(shot.at(px, py), tunics[1], 3)) on = {px, py};
    }
  }
  ASSERT_GE(on.x, 0);
  ASSERT_TRUE(move_for_a_frame(x, on.x, on.y)) << context();
  const auto dark = [&](const Shot& s) {
    return s.count(on.x + 20, on.y + 20, 60, 10, ScreenPixel{0, 0, 0}, 60);
  };
  Shot hovered;
  const bool tooltip = qm::test::wait_until(
      [&] {
        hovered = Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
        return dark(hovered) >= 500;
      },
      5s);
  save_window_picture(x, (picture.parent_path() / "road_weekly_top_tooltip.png").string().c_str());
  EXPECT_TRUE(tooltip) << dark(hovered) << " dark pixels beside the pointer at (" << on.x << ", " << on.y << ")\n"
                       << context();
  EXPECT_LT(dark(shot), 500) << "the ground there was dark before the hover";
  EXPECT_EQ(client_log().find("[NullSprite::draw] sprite missing"), std::string::npos) << context();
}

// Gravestones: the old one three tiles south of the arrival stands
// from the start; "/dev grave" lays a fresh one on the tile south-east of the
// player, which rises there in the stone's grey.
TEST_F(ExtrasRoadGl, ADevGraveRisesBesideThePlayer) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);

  const ScreenPixel stone = pixel_of(dw::kTombstoneStone);
  // The slab stands on its tile and reaches a tile and a half up.
  const auto stone_pixels = [&](const Shot& shot, int tiles_east, int tiles_south) {
    return shot.count(kPlayerScreenX + tiles_east * kTile - kTile / 2 - 4,
                      kPlayerScreenY + tiles_south * kTile - kTile - kTile / 2, kTile + 8, 2 * kTile, stone, 4);
  };
  constexpr int kStonePixels = 80;
  Shot shot;
  const auto seen = [&](int tiles_east, int tiles_south) {
    return qm::test::wait_until(
        [&] {
          shot = Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
          return stone_pixels(shot, tiles_east, tiles_south) >= kStonePixels;
        },
        10s);
  };
  EXPECT_TRUE(seen(0, 3)) << stone_pixels(shot, 0, 3) << " stone pixels where the old grave stands\n" << context();
  EXPECT_LT(stone_pixels(shot, 1, 1), kStonePixels / 4) << "no grave beside the player yet";

  ASSERT_TRUE(send_chat_line(x, std::string(dw::kGraveLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "grave 2 "); }, 5s)) << context();
  const bool risen = seen(1, 1);
  const std::filesystem::path picture = std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_grave.png";
  save_window_picture(x, picture.string().c_str());
  EXPECT_TRUE(risen) << stone_pixels(shot, 1, 1) << " stone pixels beside the player, see " << picture << "\n"
                     << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
  EXPECT_EQ(client_log().find("[grave]"), std::string::npos) << context();
}

// Another player up close: "/dev cityhall" stands Bram two tiles south of
// the player in the hall; a right click on him opens the player menu, its
// Trade disc asks him, and the request he sends back is accepted.
TEST_F(ExtrasRoadGl, ARightClickOnBramInTheHallAsksHimToTrade) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kCityHallLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "cityhall with guest"); }, 5s))
      << context();
  // The hall drawn a few frames before the hand reaches for Bram.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(wait_for_frame(x)) << context();

  // Bram's feet two tiles below the player's; the click lands on his body.
  const Spot feet{kPlayerScreenX, kPlayerScreenY + 2 * kTile};
  const Spot body{feet.x, feet.y - kTile / 2 - 6};
  ASSERT_TRUE(move_for_a_frame(x, body.x, body.y)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(move_for_a_frame(x, body.x, body.y)) << context();
  x.click(body.x, body.y, 3);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::filesystem::path picture =
      std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_player_menu.png";
  save_window_picture(x, picture.string().c_str());

  // The menu is laid out from Bram's feet; its Trade disc sits 41 px right.
  ASSERT_TRUE(tap(x, feet.x + 41, feet.y + 4)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kTrade, "ask Bram"); }, 5s))
      << "the menu's Trade disc was not hit, see " << picture << "\n" << context();

  // Bram's request opens centred above the middle; Accept is its left button.
  constexpr int kRequestX = (kScreenWidth - 261) / 2;
  constexpr int kRequestY = (kScreenHeight - 1) / 2 - 136;
  ASSERT_TRUE(wait_for_frame(x)) << context();
  save_window_picture(x, (picture.parent_path() / "road_trade_request.png").string().c_str());
  ASSERT_TRUE(tap(x, kRequestX + 30 + 45, kRequestY + 62 + 9)) << context();
  EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kTrade, "ask accepted, open with Bram"); }, 5s))
      << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}


// The own card is edited from the character window's "(Edit Profile)" link
// and saved; then Bram's card opens from the player menu's Info disc, and
// its Trade button asks him to trade.
TEST_F(ExtrasRoadGl, TheOwnCardIsSavedAndBramsCardAsksHimToTrade) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kCityHallLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "cityhall with guest"); }, 5s))
      << context();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::filesystem::path pictures = std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path();

  // F5 opens the character window (drawn scaled at its corner); its link sits
  // centred 102 px in, 101 px down.
  const auto next_frame = [&] { return wait_for_frame(x); };
  const int link_x = kCharacterX + static_cast<int>(104 * kCharacterScale);
  const int link_y = kCharacterY + static_cast<int>(108 * kCharacterScale);
  const std::vector<ScreenPixel> no_sheet = x.pixels(link_x - 30, link_y - 6, 60, 12);
  x.press_chord({"F5"});
  ASSERT_TRUE(wait_shown(x, link_x - 30, link_y - 6, 60, 12, no_sheet, next_frame, 15s))
      << "F5 never drew the character window round its link\n" << context();
  save_window_picture(x, (pictures / "road_profile_sheet.png").string().c_str());
  // The editor's panel, once drawn, covers this band at the right edge.
  const std::vector<ScreenPixel> no_editor = x.pixels(kRightCardBandX, kCardBandY, kCardBandW, kCardBandH);
  ASSERT_TRUE(tap(x, link_x, link_y)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kCardStage, "request 0"); }, 5s))
      << "the Edit Profile link did not open the own card\n" << context();
  ASSERT_TRUE(wait_shown(x, kRightCardBandX, kCardBandY, kCardBandW, kCardBandH, no_editor, next_frame, 15s, 0.02))
      << "the own card's editor never stood drawn\n" << context();
  save_window_picture(x, (pictures / "road_profile_editor.png").string().c_str());

  // The editor stands at the right edge: content from x 550, 238 wide; its
  // three buttons 28 px above the panel's foot, "Save" in the middle (tapped
  // right of its centre, clear of the HUD).
  const int editor_buttons = card_panel_bottom(x, kScreenWidth - 3) - 28;
  constexpr int kEditorX = kScreenWidth - 276 + 26;
  constexpr int kThird = (238 - 8) / 3;
  ASSERT_TRUE(tap(x, kEditorX + (238 - kThird) / 2 + kThird - 10, editor_buttons + 10)) << context();
  EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::kCardStage, "save"); }, 5s))
      << "Save did not reach the server\n" << context();

  // Bram two tiles below: the menu's Info disc sits 41 px left of and 58 px
  // above his feet.
  const Spot feet{kPlayerScreenX, kPlayerScreenY + 2 * kTile};
  const Spot body{feet.x, feet.y - kTile / 2 - 6};
  ASSERT_TRUE(move_for_a_frame(x, body.x, body.y)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(move_for_a_frame(x, body.x, body.y)) << context();
  x.click(body.x, body.y, 3);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  // Another player's card, once drawn, covers this band at the left edge.
  const std::vector<ScreenPixel> no_card = x.pixels(kLeftCardBandX, kCardBandY, kCardBandW, kCardBandH);
  ASSERT_TRUE(tap(x, feet.x - 41, feet.y - 58)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kCardStage, "request 902"); }, 5s))
      << "the menu's Info disc did not open Bram's card\n" << context();
  ASSERT_TRUE(wait_shown(x, kLeftCardBandX, kCardBandY, kCardBandW, kCardBandH, no_card, next_frame, 15s, 0.02))
      << "Bram's card never stood drawn\n" << context();
  save_window_picture(x, (pictures / "road_profile_card.png").string().c_str());

  // Another player's card stands at the left edge, its buttons Whisper,
  // Trade and Close, 24 px apart above the panel's foot.
  const int trade_button = card_panel_bottom(x, 3) - 4 - 24 * 2;
  ASSERT_TRUE(tap(x, 12 + 40, trade_button + 10)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kTrade, "ask Bram"); }, 5s))
      << "the card's Trade button was not hit, see " << pictures / "road_profile_card.png" << "\n" << context();
  constexpr int kRequestX = (kScreenWidth - 261) / 2;
  constexpr int kRequestY = (kScreenHeight - 1) / 2 - 136;
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(tap(x, kRequestX + 30 + 45, kRequestY + 62 + 9)) << context();
  EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kTrade, "ask accepted, open with Bram"); }, 5s))
      << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

}  // namespace
