// The guide map as a player uses it in the world: clicks arrive through the
// game screen's own frames, a double click walks the character toward the
// tile, and a recall pick reaches the server like a typed line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/effects/world_fx/walk_path.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/guide_map.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/commands/mouse_cursor.h"
#include "tests/client/world/chat/chat_test_support.h"

namespace {

// A 128-tile map drawn one tile per pixel in the full view, with the window
// in the top right corner.
constexpr int kMapSize = 128;
constexpr int kWindowX = 600;
constexpr int kWindowY = 40;
constexpr int kStartX = 70;
constexpr int kStartY = 70;

class GuideMapTravel : public qm::test::ChatNetTest {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    set_motion_clock_source([this]() -> std::int64_t { return now; });
    ChatNetTest::SetUp();
    input()->set_active(true);
    mouse_cursor::reset();
    ConfigManager::get().display.zoomMap = false;
    ConfigManager::get().display.runningMode = false;
    game.map_key = "arefarm";
    game.map_index = 6;
    player.appearance_type = 1;
    player.hp = 50;
    player.sp = 20;
    player.direction = 5;
    game.in_world = 1;
    place_player();
    DialogManager* dialogs = screen->dialogs();
    ASSERT_NE(dialogs, nullptr);
    dialogs->enable_dialog(dialog_id::kGuideMap, 0, 0, 0, nullptr);
    guide = dialogs->get_dialog(dialog_id::kGuideMap);
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(dialogs->is_enabled(dialog_id::kGuideMap));
    guide->x = kWindowX;
    guide->y = kWindowY;
    frame();
  }
  void TearDown() override {
    ChatNetTest::TearDown();
    mouse_cursor::reset();
    set_motion_clock_source({});
    qm::shared::set_time_ms_source(nullptr);
  }

  // A fresh map with the character standing still on the start tile.
  void place_player() {
    // A walk of an earlier case ends with its map.
    WalkPath::cancel();
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->map_size_x = kMapSize;
    game.map_data->map_size_y = kMapSize;
    game.map_data->set_pivot(kStartX - 40, kStartY - 40);
    player.reset_command_state();
    player.x = kStartX;
    player.y = kStartY;
    player.dest_x = player.x;
    player.dest_y = player.y;
    player.action = 0;
    player.ready = 1;
    player.pending_commands = 0;
  }
  qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }
  void frame(std::int64_t advance_ms = 16) {
    now += advance_ms;
    input()->begin_frame();
    screen->on_update();
    pump_once();
  }
  // A press and a release in frames of their own, as a hand makes them.
  void click_at(int x, int y) {
    input()->feed_mouse_position(x, y);
    frame();
    input()->feed_mouse_down(0);
    frame();
    input()->feed_mouse_up(0);
    frame();
  }
  void double_click_at(int x, int y) {
    click_at(x, y);
    click_at(x, y);
    // The pointer leaves the map so later frames take no click there.
    input()->feed_mouse_position(kWindowX - 200, kWindowY + 300);
  }
  static int distance(int ax, int ay, int bx, int by) {
    return std::max(std::abs(ax - bx), std::abs(ay - by));
  }

  std::int64_t now = 200000;
  IDialogBox* guide = nullptr;
};

TEST_F(GuideMapTravel, DoubleClickWalksOrRunsTowardTheTile) {
  struct Case {
    const char* name;
    bool running_mode;
    std::int32_t sp;
    std::uint8_t action;
  } cases[] = {
      {"walking mode", false, 20, 1},
      {"running mode with stamina", true, 20, 2},
      {"running mode without stamina", true, 0, 1},
  };
  const int tile_x = 40;
  const int tile_y = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigManager::get().display.runningMode = c.running_mode;
    player.sp = c.sp;
    place_player();
    now += 1000;

    double_click_at(kWindowX + tile_x, kWindowY + tile_y);
    // The open ground gives a route: the character heads for its next tile.
    const WalkPathState& walk = WalkPath::state();
    ASSERT_TRUE(walk.active);
    ASSERT_GE(walk.route.size(), 2u);
    EXPECT_EQ(walk.route.back(), (WalkTile{tile_x, tile_y}));
    EXPECT_EQ(player.dest_x, walk.waypoint.x);
    EXPECT_EQ(player.dest_y, walk.waypoint.y);
    EXPECT_LE(distance(player.dest_x, player.dest_y, kStartX, kStartY), 4);

    const int before = distance(player.x, player.y, tile_x, tile_y);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(player.action, c.action);
    EXPECT_LT(distance(player.x, player.y, tile_x, tile_y), before)
        << "the character is at " << player.x << "," << player.y;
    EXPECT_LE(player.x, kStartX);
    EXPECT_LE(player.y, kStartY);
  }
}

TEST_F(GuideMapTravel, DoubleClickInsideTheMarginStaysPut) {
  double_click_at(kWindowX + 20, kWindowY + 50);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(player.x, kStartX);
  EXPECT_EQ(player.y, kStartY);
  EXPECT_EQ(player.action, 0);
}

TEST_F(GuideMapTravel, RecallPickSendsTheTownPointToTheServer) {
  // 256 tiles on 128 pixels: the tile is twice the pixel.
  game.map_key = "zazuvi";
  game.map_index = 3;
  game.map_data->map_size_x = 256;
  game.map_data->map_size_y = 256;
  game.recall_pick = 1;
  game.recall_pick_x = player.x;
  game.recall_pick_y = player.y;

  click_at(kWindowX + 79, kWindowY + 36);  // (158, 72): distance squared 225
  EXPECT_EQ(game.recall_pick, 1);
  now += 1000;
  click_at(kWindowX + 85, kWindowY + 70);  // (170, 140): distance squared 25 to (170, 145)
  EXPECT_EQ(game.recall_pick, 0);
  EXPECT_EQ(sent_texts(1), std::vector<std::string>{"/rcp zazuvi 170 145"});
}

}  // namespace
