// A person's clicks on the game screen, each a press and release within one
// frame, through the game's own frame (update, then the screen's drawing)
// against a scripted server on 127.0.0.1: what the world does with them while
// the Oathmere menu is open or closed, over the news panel, on a pointed
// spell, and on objects of each kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/net/asio_socket.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/hud/button_bar_draw.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/world/map_player_fixture.h"
#include "tests/client/game_fixture.h"
#include "tests/client/game_server_link.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_scripted_server.h"
#include "tests/support/recording_backend.h"

namespace {

using qm::test::Bytes;
using qm::shared::net::get_u16;
using qm::shared::net::get_u32;

constexpr int kPivotX = 100;
constexpr int kPivotY = 200;
constexpr int kMeX = 130;
constexpr int kMeY = 230;
constexpr std::uint16_t kSelf = 7;
constexpr std::uint16_t kAcquireCommand = 2728;
constexpr std::uint16_t kCastAtCommand = 0x0A0D;
constexpr int kLeft = 0;
constexpr int kRight = 1;

void put_u16(Bytes& m, std::size_t at, std::uint16_t v) {
  m[at] = static_cast<std::uint8_t>(v);
  m[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

Bytes notification(std::uint16_t sub_code, std::size_t length) {
  Bytes m(length, 0);
  const std::uint32_t id = qm::shared::net::kMsgNotify;
  for (int i = 0; i < 4; ++i) m[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id >> (8 * i));
  put_u16(m, 4, sub_code);
  return m;
}

class WorldClicks : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return clock; });
    qm::shared::render::install_input_without_window();
    input()->set_active(true);
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    ASSERT_TRUE(renderer.ok());
    game.renderer = qm::shared::render::get_renderer();
    mouse_cursor::set_press_state(0);
    qm::test::make_current(game, "Screen_OnGame", [this](CGame* g) {
      auto made = std::make_unique<Screen_OnGame>(g);
      screen = made.get();
      return made;
    });
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(game.player, nullptr);
    ASSERT_TRUE(qm::test::connect_game_to(game, server));
    // The card the connection put up would keep the input from the screen.
    GameModeManager::instance().clear_overlay();
    game.in_world = 1;
    ASSERT_TRUE(qm::test::stand_player_on_new_map(game, kSelf, kMeX, kMeY, kPivotX, kPivotY));
    game.player->hp = 40;
    game.player->sp = 5;
    EventMessageLog::instance().clear();
    qm::hud::reset_global_cooldown();
    idle();
    server.clear_received();
  }
  void TearDown() override {
    game.m_game_socket.reset();
    GameModeManager::instance().reset();
    mouse_cursor::set_press_state(0);
    qm::hud::reset_global_cooldown();
    game.renderer = nullptr;
    qm::shared::render::destroy_window();
    qm::shared::set_time_ms_source({});
  }

  static qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }

  // The player back on its tile, ready, with no request waiting for the
  // server's answer.
  void stand_ready() {
    CPlayer& me = *game.player;
    game.predicted_steps.clear();
    me.pending_commands = 0;
    me.x = kMeX;
    me.y = kMeY;
    me.dest_x = kMeX;
    me.dest_y = kMeY;
    me.set_action(0);
    me.ready = 1;
    me.last_command_ms = 0;
    me.direction = 5;
    game.map_data->update_object(kSelf, kMeX, kMeY, 1, 5, me.drawing.data(), me.status.data(),
                                 me.name, 0, 0, 0, 0, 0, 0, -1, 0, true);
  }

  // One frame of the game: its update, then the screen drawn as the frame
  // draws it.
  void frame() {
    clock += 16;
    game.update();
    GameModeManager::instance().render();
  }
  void idle() {
    input()->begin_frame();
    frame();
  }
  // A press and release of one button within one frame, at a screen point.
  void tap_at(int x, int y, int button = kLeft) {
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    input()->feed_mouse_down(button);
    input()->feed_mouse_up(button);
    frame();
  }
  // The screen point inside a map tile, from where the screen looks now.
  int pixel_x(int tile_x) const {
    return (tile_x - 1 - (screen->view_origin_x + screen->view_tile_x)) * 32 -
           screen->view_pixel_x + 17 + 8;
  }
  int pixel_y(int tile_y) const {
    return (tile_y - 1 - (screen->view_origin_y + screen->view_tile_y)) * 32 -
           screen->view_pixel_y + 17 + 8;
  }
  void tap_tile(int tile_x, int tile_y, int button = kLeft) {
    tap_at(pixel_x(tile_x), pixel_y(tile_y), button);
  }

  void receive(const Bytes& m) {
    server.send_message(m);
    for (int i = 0; i < 50; ++i) qm::test::pump_game_once(game, server);
  }
  void open_menu(std::uint8_t class_byte) {
    Bytes m = notification(3158, 7);
    m[6] = class_byte;
    receive(m);
    ASSERT_EQ(game.oathmere_menu_open, 1);
    idle();
  }

  // What the server received since the last clear, after letting the sends
  // of the last frames arrive.
  std::vector<Bytes> received(std::uint32_t id, int command = -1) {
    for (int i = 0; i < 50; ++i) qm::test::pump_game_once(game, server);
    std::vector<Bytes> out;
    for (const Bytes& m : server.received()) {
      if (m.size() < 6 || get_u32(m.data()) != id) continue;
      if (command >= 0 && get_u16(m.data() + 4) != command) continue;
      out.push_back(m);
    }
    return out;
  }
  std::size_t motion_requests() { return received(kMotionRequestId).size(); }
  std::size_t acquisitions() {
    return received(qm::shared::net::kMsgCommonCommand, kAcquireCommand).size();
  }

  qm::test::SettingsHome home;
  qm::test::FreshStatics statics;
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRendererScope renderer{record};
  qm::test::NetScriptedServer server;
  qm::test::TestGame game;
  Screen_OnGame* screen = nullptr;
  std::int64_t clock = 200000;
};

// Each case: whether the server opened the menu, what the player does, and
// what the world and the server see.
TEST_F(WorldClicks, TheOathmereMenuKeepsClicksFromTheWorld) {
  enum class Act { tap_map, right_tap_map, tap_menu_body, tap_acquire, tap_close_box };
  struct Case {
    const char* what;
    bool menu_open;
    Act act;
    bool walks;
    std::size_t acquisitions;
    bool open_after;
  };
  const Case cases[] = {
      {"closed: a tap on the map walks there", false, Act::tap_map, true, 0, false},
      {"open: a tap on the map beside it goes nowhere", true, Act::tap_map, false, 0, true},
      {"open: a right tap on the map beside it turns nothing", true, Act::right_tap_map, false,
       0, true},
      {"open: a tap on its body goes nowhere", true, Act::tap_menu_body, false, 0, true},
      {"open: a tap on Acquire asks for the branch, not a step", true, Act::tap_acquire, false, 1,
       false},
      {"open: a tap on the close box closes it, not a step", true, Act::tap_close_box, false, 0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.oathmere_menu_open = 0;
    idle();
    stand_ready();
    if (c.menu_open) open_menu(2);
    server.clear_received();
    const OathmereMenuState& menu = screen->oathmere_menu;
    switch (c.act) {
      case Act::tap_map:
        // West of the player, left of the menu's panel.
        tap_tile(kMeX - 8, kMeY);
        break;
      case Act::right_tap_map:
        tap_tile(kMeX - 8, kMeY - 2, kRight);
        break;
      case Act::tap_menu_body:
        tap_at(menu.x + 200, menu.y + 200);
        break;
      case Act::tap_acquire:
        tap_at(menu.x + 145 + 50, menu.y + 390);
        break;
      case Act::tap_close_box:
        tap_at(menu.x + 385, menu.y + 15);
        break;
    }
    idle();
    idle();
    EXPECT_EQ(motion_requests() > 0, c.walks);
    EXPECT_EQ(acquisitions(), c.acquisitions);
    EXPECT_EQ(game.oathmere_menu_open != 0, c.open_after);
    // Whatever happened, the next tap on the map is the world's again once
    // the menu is gone.
    game.oathmere_menu_open = 0;
    idle();
    stand_ready();
    server.clear_received();
    tap_tile(kMeX, kMeY + 3);
    idle();
    EXPECT_GT(motion_requests(), 0u) << "after the menu";
  }
}

// A press made while the menu was open stays away from the world until the
// player lets go, even when the server closes the menu in between.
TEST_F(WorldClicks, APressHeldAcrossTheMenuClosingReachesTheWorldOnlyAfterRelease) {
  open_menu(0);
  const int x = pixel_x(kMeX - 8);
  const int y = pixel_y(kMeY);
  input()->begin_frame();
  input()->feed_mouse_position(x, y);
  input()->feed_mouse_down(kLeft);
  frame();
  // The acquisition answer closes the menu while the button is still down.
  Bytes answer = notification(3159, 12);
  answer[6] = 1;
  answer[7] = 2;
  receive(answer);
  ASSERT_EQ(game.oathmere_menu_open, 0);
  for (int i = 0; i < 5; ++i) idle();
  EXPECT_EQ(motion_requests(), 0u) << "still held from the menu";
  input()->begin_frame();
  input()->feed_mouse_up(kLeft);
  frame();
  idle();
  EXPECT_EQ(motion_requests(), 0u) << "letting go is no click";
  tap_at(x, y);
  idle();
  EXPECT_GT(motion_requests(), 0u) << "a fresh tap walks";
}

// The widgets over the world still take their clicks while the menu is up:
// the news panel's close box closes the news.
TEST_F(WorldClicks, TheNewsPanelClosesWhileTheMenuIsOpen) {
  Bytes bounty = notification(3202, 97);
  const std::string name = "Villain";
  for (std::size_t i = 0; i < name.size(); ++i) bounty[6 + i] = static_cast<std::uint8_t>(name[i]);
  bounty[18] = 1;
  bounty[21] = 100;
  receive(bounty);
  open_menu(0);
  idle();
  ASSERT_GT(screen->news_panel_width, 0) << "the news is shown";
  ASSERT_EQ(screen->event_notices.news_closed, 0);
  tap_at(screen->news_close_x + 2, screen->news_close_y + 2);
  EXPECT_EQ(screen->event_notices.news_closed, 1);
  EXPECT_EQ(game.oathmere_menu_open, 1) << "the menu stays";
  idle();
  EXPECT_EQ(motion_requests(), 0u);
}

// A pointed spell goes to the tapped tile and starts the hotbar's cast timer.
TEST_F(WorldClicks, APointedSpellStartsTheHotbarCastTimer) {
  screen->pointing_mode = 1;
  screen->pointing_action = 120;
  EXPECT_FLOAT_EQ(qm::hud::global_cooldown_fraction(clock), 0.0f);
  tap_tile(kMeX + 2, kMeY + 1);
  const std::vector<Bytes> casts = received(qm::shared::net::kMsgCommonCommand, kCastAtCommand);
  ASSERT_EQ(casts.size(), 1u);
  EXPECT_EQ(get_u16(casts[0].data() + 11), kMeX + 2);
  EXPECT_EQ(get_u16(casts[0].data() + 13), kMeY + 1);
  EXPECT_EQ(get_u32(casts[0].data() + 15), 120u);
  EXPECT_EQ(screen->pointing_mode, 0);
  EXPECT_GT(qm::hud::global_cooldown_fraction(clock), 0.9f) << "the slots show the cast";
  EXPECT_EQ(motion_requests(), 0u) << "no step as well";
}

// A left tap on an object: the talkative kinds talk, every other kind (the
// monsters of every look) is attacked in reach and approached out of it.
TEST_F(WorldClicks, ObjectKindsDecideBetweenTalkAndAttack) {
  struct Case {
    const char* what;
    std::int16_t type;
    std::int16_t npc_type;
    int dx;
    int action_after;
    bool talk_window;
  };
  const Case cases[] = {
      {"a shopkeeper talks", 15, 1, 2, 0, true},
      {"an adjacent monster is attacked", 10, -1, 1, 3, false},
      {"a monster of a look outside both tables is attacked", 55, -1, 1, 3, false},
      {"a big monster two tiles away is attacked", 66, -1, 2, 3, false},
      {"a big monster three tiles away is approached", 81, -1, 3, 1, false},
      {"a far monster is approached", 10, -1, 4, 1, false},
  };
  DialogManager& windows = *screen->dialogs();
  std::uint16_t id = 12000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++id;
    windows.disable_dialog(20);
    stand_ready();
    const int tx = kMeX + c.dx;
    const int ty = kMeY;
    ASSERT_TRUE(game.map_data->update_object(id, tx, ty, static_cast<std::uint16_t>(c.type), 1,
                                             nullptr, nullptr, "T", 0, 0, 0, 0, 0, 0,
                                             c.npc_type, 0, true));
    // What the world pass found under the cursor in the frame before.
    game.hover_tile_x = static_cast<std::int16_t>(tx);
    game.hover_tile_y = static_cast<std::int16_t>(ty);
    game.hover_name = "T";
    input()->begin_frame();
    input()->feed_mouse_position(pixel_x(tx), pixel_y(ty));
    input()->feed_mouse_down(kLeft);
    input()->feed_mouse_up(kLeft);
    clock += 16;
    game.update();
    EXPECT_EQ(game.player->action, c.action_after);
    EXPECT_EQ(windows.is_enabled(20), c.talk_window);
    game.map_data->update_object(id, -1, -1, static_cast<std::uint16_t>(c.type), 0, nullptr,
                                 nullptr, "", 0, 0, 0, 0, 0, 0, -1, 0, false);
    game.hover_tile_x = 0;
    game.hover_tile_y = 0;
    game.hover_name.clear();
    idle();
  }
}

}  // namespace
