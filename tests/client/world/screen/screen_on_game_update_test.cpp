// The game screen's per-frame update with a fake clock and the window-less
// input: the logout and restart countdowns, mouse capture, readiness, held
// clicks, the camera and the pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/net/asio_socket.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/net/net_test_support.h"

namespace {

// Records the screens asked for instead of switching.
class ModeRecordingGame : public qm::test::TestGame {
 public:
  // Only notes the mode and does not call the base class, so the screen under test stays in place
  // and later frames can show that no second switch is asked for.
  void change_game_mode(std::uint8_t mode) override { modes.push_back(mode); }
  std::vector<int> modes;
};

class ScreenUpdate : public ::testing::Test {
 protected:
  ScreenUpdate() {
    // The lambda reads the fixture's own clock through this, so it must be removed before the
    // fixture goes away; the destructor does so by setting an empty source.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    qm::shared::render::install_input_without_window();
    input()->set_active(true);
    EventMessageLog::instance().clear();
    AudioManager::instance().clear_sound_requests();
    player.tile_x = 120;
    player.tile_y = 130;
    player.hp = 50;
    // The game gets a pointer to a fixture member. The player is declared after the game and so is
    // destroyed before it, which is why the destructor clears this pointer.
    game.player = &player;
    game.in_world = 1;
    screen = std::make_unique<Screen_OnGame>(&game);
  }
  // The screen goes first, while the game, player, input and clock it was built on are still
  // there.
  ~ScreenUpdate() override {
    screen.reset();
    game.player = nullptr;
    qm::shared::render::destroy_window();
    qm::shared::set_time_ms_source({});
  }

  qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }
  // The clock moves before the update, so the update sees the new time. Input fed by a test
  // beforehand is picked up through begin_frame.
  void frame(std::int64_t advance_ms) {
    now += advance_ms;
    input()->begin_frame();
    screen->on_update();
  }
  bool event_line(const std::string& text) const {
    const auto& list = EventMessageLog::instance().second();
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& line) { return line.text == text; });
  }

  std::int64_t now = 100000;
  qm::test::SettingsHome home;
  ModeRecordingGame game;
  CPlayer player;
  std::unique_ptr<Screen_OnGame> screen;
};

TEST_F(ScreenUpdate, LogoutCountdownPostsEachSecondAndEndsAtTheLogin) {
  // The saved value and the game's value differ on purpose: 12 can reach the configuration only if
  // the end of the countdown copies it there.
  ConfigManager::get().shortcuts.magic = -1;
  game.magic_shortcut = 12;
  screen->logout_countdown = 11;
  screen->logout_tick_ms = static_cast<std::uint32_t>(now);
  const std::int64_t set_at = now;

  frame(1000);
  EXPECT_EQ(screen->logout_countdown, 11) << "one second is not yet more than one";
  EXPECT_FALSE(event_line("Logging out...10"));
  frame(1);
  EXPECT_EQ(screen->logout_countdown, 10);
  EXPECT_TRUE(event_line("Logging out...10"));

  // With 10 ms frames a wait of more than 1000 ms ends after 1010. The first tick came at 1001,
  // and ten more from 10 down to 0 give 1001 + 10 * 1010 = 11101, if each tick restarts the wait,
  // inside the bounds below. The cap of 2000 frames keeps a countdown that never ends from hanging
  // the test.
  std::int64_t ended_at = 0;
  for (int i = 0; i < 2000 && ended_at == 0; ++i) {
    frame(10);
    if (!game.modes.empty()) ended_at = now;
  }
  ASSERT_NE(ended_at, 0);
  EXPECT_GE(ended_at - set_at, 11000);
  EXPECT_LE(ended_at - set_at, 11200);
  EXPECT_EQ(game.modes, std::vector<int>{8});
  EXPECT_EQ(screen->logout_countdown, -1);
  EXPECT_EQ(game.m_game_socket, nullptr);

  const auto& sounds = AudioManager::instance().sound_requests();
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back().category, 2);
  EXPECT_EQ(sounds.back().sound_id, 14);
  EXPECT_EQ(sounds.back().distance, 5);
  EXPECT_EQ(sounds.back().pan, 0);

  ConfigManager& config = ConfigManager::get();
  // Spoils the value in memory, so the 12 checked after loading must come from the settings file.
  config.shortcuts.magic = -1;
  ASSERT_TRUE(config.load(home.settings_path().c_str()));
  EXPECT_EQ(config.shortcuts.magic, 12) << "the settings were saved";

  // Two seconds would be enough for another tick, but a countdown of -1 is stopped and must not
  // ask for the login again.
  frame(2000);
  EXPECT_EQ(game.modes.size(), 1u) << "ends once";
}

TEST_F(ScreenUpdate, NoPlayerNoUpdate) {
  game.player = nullptr;
  // One second left and five seconds passing would end the countdown if the update ran, so the
  // unchanged 1 shows that it returned early.
  screen->logout_countdown = 1;
  frame(5000);
  EXPECT_EQ(screen->logout_countdown, 1);
  EXPECT_TRUE(game.modes.empty());
}

TEST_F(ScreenUpdate, MouseButtonsCapturedWhileHeld) {
  input()->feed_mouse_position(310, 220);
  input()->feed_mouse_down(0);
  frame(16);
  EXPECT_EQ(screen->mouse_x, 310);
  EXPECT_EQ(screen->mouse_y, 220);
  EXPECT_EQ(screen->left_button, 1);
  EXPECT_EQ(screen->right_button, 0);
  // No event is fed for this frame; the button field follows the held state, not the moment of
  // pressing.
  frame(16);
  EXPECT_EQ(screen->left_button, 1) << "still down";
  input()->feed_mouse_up(0);
  frame(16);
  EXPECT_EQ(screen->left_button, 0);
}

TEST_F(ScreenUpdate, ViewOffsetsFollowTheCameraAndTheWindowOrigin) {
  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(80, 90);
  // Current and target positions are equal, so no easing disturbs the sums. For x, 2663 - 80 * 32
  // leaves 103, which is 3 tiles and 7 pixels; for y, 3070 - 90 * 32 leaves 190, which is 5 tiles
  // and 30 pixels.
  game.camera.x = game.camera.target_x = 80 * 32 + 3 * 32 + 7;
  game.camera.y = game.camera.target_y = 90 * 32 + 5 * 32 + 30;
  frame(16);
  EXPECT_EQ(screen->view_origin_x, 80);
  EXPECT_EQ(screen->view_origin_y, 90);
  EXPECT_EQ(screen->view_tile_x, 3);
  EXPECT_EQ(screen->view_pixel_x, 7);
  EXPECT_EQ(screen->view_tile_y, 5);
  EXPECT_EQ(screen->view_pixel_y, 30);
}

TEST_F(ScreenUpdate, PlayerMadeReadyOnceStanding) {
  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(100, 100);
  player.ready = 0;
  player.action = 0;
  // The wait runs from the last command: 50 ms is too soon and 100 ms is enough.
  player.last_command_ms = static_cast<std::uint32_t>(now);
  frame(50);
  EXPECT_EQ(player.ready, 0);
  frame(50);
  EXPECT_EQ(player.ready, 1);
}

TEST_F(ScreenUpdate, HeldClickReplayedOnlyWhileFresh) {
  ConfigManager::get().movementLab.inputHoldReplay = true;
  player.ready = 1;
  game.held_input.valid = 1;
  game.held_input.stored_ms = static_cast<std::uint32_t>(now);
  frame(250);
  EXPECT_EQ(game.held_input.valid, 0) << "replayed at 250 ms";
  game.held_input.valid = 1;
  // A fresh stamp restarts the age. The click survives 100 ms while the player is not ready, then
  // reaches 100 + 151 = 251 ms, one past the limit, by the time the player is.
  game.held_input.stored_ms = static_cast<std::uint32_t>(now);
  player.ready = 0;
  frame(100);
  EXPECT_EQ(game.held_input.valid, 1) << "kept while busy";
  player.ready = 1;
  frame(151);
  EXPECT_EQ(game.held_input.valid, 0) << "dropped at 251 ms";
}

TEST_F(ScreenUpdate, CameraJumpSnapsSmallMoveEases) {
  game.camera.x = game.camera.target_x = 1000;
  game.camera.y = game.camera.target_y = 1000;
  // Settles the camera on its target first, so the 200 px jump is the only movement in the next
  // frame.
  frame(16);
  game.camera.target_x = 1200;
  frame(16);
  EXPECT_EQ(game.camera.x, 1200) << "200 px snaps";

  game.camera.target_x = 1264;
  frame(16);
  EXPECT_GT(game.camera.x, 1200);
  EXPECT_LT(game.camera.x, 1264) << "64 px eases";
  // Starts at 1 because one easing frame has already run above. The loop needs its own limit,
  // since a camera that stops short of 1264 would keep it going.
  int frames = 1;
  while (game.camera.x != 1264 && frames < 100) {
    frame(16);
    ++frames;
  }
  EXPECT_EQ(game.camera.x, 1264);
  EXPECT_GT(frames, 3);
  EXPECT_LT(frames, 100);
}

TEST_F(ScreenUpdate, SpectatorCameraSecondStepLandsOnTheTarget) {
  game.view_mode_spectator = 1;
  game.camera.x = game.camera.target_x = 1000;
  frame(16);
  game.camera.target_x = 1064;
  // 64 px is a distance that eases over several frames in the normal view, so arriving within one
  // frame must come from the extra step. 30 ms is past the 25 ms spacing between extra steps.
  frame(30);
  EXPECT_EQ(game.camera.x, 1064) << "the second step in the same millisecond places it";
  game.camera.target_x = 1128;
  frame(10);
  EXPECT_GT(game.camera.x, 1064);
  EXPECT_LT(game.camera.x, 1128) << "within 25 ms of the last extra step only one eases";
}

TEST_F(ScreenUpdate, CtrlJTogglesTheQuestListOnceAsJGoesDown) {
  screen->on_initialize();
  DialogManager& dialogs = *screen->dialogs();
  dialogs.disable_dialog(62);
  struct Step {
    bool ctrl;
    bool open_after;
  };
  for (const Step step : {Step{false, false}, Step{true, true}, Step{true, false}}) {
    // The keys are fed after begin_frame and the update runs without another one, so on_key_down
    // and on_update see the same press. That is the case where a second toggle could slip in.
    input()->begin_frame();
    if (step.ctrl) input()->feed_key_down(17);
    input()->feed_key_down(74);
    screen->on_key_down(74);
    now += 16;
    screen->on_update();  // the frame does not toggle it a second time
    // Released so that the next step starts with a fresh press and not with a key still held.
    input()->feed_key_up(74);
    if (step.ctrl) input()->feed_key_up(17);
    EXPECT_EQ(dialogs.is_enabled(62), step.open_after) << step.ctrl;
  }
}

TEST_F(ScreenUpdate, PulseFollowsTheClock) {
  // A multiple of 4000, so the cycle starts at zero. 500 ms gives 50 and 2500 ms gives 150, which
  // fits a rise of one per 10 ms to 200 at the half and an equal fall after it.
  now = 4000 * 100;
  frame(500);
  EXPECT_EQ(screen->pulse, 50);
  frame(2000);
  EXPECT_EQ(screen->pulse, 150);
}

// The restart request goes to a scripted server once, and that frame ends
// before the map objects and the player's readiness.
TEST_F(ScreenUpdate, RestartRequestSentOnceAndFrameEnds) {
  qm::test::NetScriptedServer server;
  game.m_game_socket =
      std::make_unique<qm::shared::net::ASIOSocket>(game.m_io_context->context(), 300);
  auto& socket = *game.m_game_socket;
  ASSERT_TRUE(socket.connect("127.0.0.1", server.port()));
  socket.set_max_message_size(60000);
  // Both ends run in this one thread, so the handshake advances only while they are served in
  // turn. The limit turns a stalled handshake into a failed assertion.
  for (int i = 0; i < 4000 && !(socket.secured == 1 && server.secured()); ++i) {
    socket.poll();
    server.pump(1);
  }
  ASSERT_TRUE(socket.secured == 1 && server.secured());

  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(100, 100);
  game.restart_countdown = 1;
  game.restart_countdown_ms = static_cast<std::uint32_t>(now);
  player.ready = 0;
  player.action = 0;
  // The last command lies far back, so readiness is already due; a player still not ready after
  // the first frame shows that the frame stopped before that step.
  player.last_command_ms = 0;
  frame(1001);
  EXPECT_EQ(game.restart_countdown, -1);
  EXPECT_EQ(player.ready, 0) << "the frame ended before the readiness step";
  frame(1001);
  EXPECT_EQ(player.ready, 1);
  // Another full second after the request went out, to show that the countdown, now -1, does not
  // send it again.
  frame(1001);

  int restarts = 0;
  for (int i = 0; i < 200; ++i) {
    socket.poll();
    server.pump(1);
  }
  for (const qm::test::Bytes& m : server.received()) {
    if (qm::test::message_number(m) == 0x28010EEEu) {
      ++restarts;
      // Four bytes of id and two zero bytes make up the whole request.
      ASSERT_EQ(m.size(), 6u);
      EXPECT_EQ(m[4], 0);
      EXPECT_EQ(m[5], 0);
    }
  }
  EXPECT_EQ(restarts, 1);
}

}  // namespace
