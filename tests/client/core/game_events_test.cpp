/*
 * Sends close, key, character and native messages into the game and checks what becomes of them.
 * The fixture makes either the real world screen or a recording screen current and can lay a
 * recording overlay over it; the logs then show which of the two was called. Both recording
 * helpers empty their log after installing, so the expected lists hold input calls only.
 */
#include <gtest/gtest.h>

#include "client/core/game.h"
#include "client/render/window_event_handler.h"
#include "tests/client/game_fixture.h"

namespace {

using qm::shared::render::WindowEvent;
using qm::test::RecordingScreen;
using Log = RecordingScreen::Log;

class GameEvents : public ::testing::Test {
 protected:
  // Declared before the game, so it is in place when the game is constructed and is destroyed
  // after it.
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::shared_ptr<Log> screen_log = std::make_shared<Log>();
  std::shared_ptr<Log> overlay_log = std::make_shared<Log>();

  void enter_world() {
    qm::test::make_current(game, "Screen_OnGame",
                           [](CGame* owner) { return std::make_unique<Screen_OnGame>(owner); });
    ASSERT_NE(get_game_screen(), nullptr);
  }

  void show_screen(std::uint8_t mode) {
    // A local copy of the pointer lets the factory capture the log by value instead of reaching
    // through the fixture.
    auto log = screen_log;
    qm::test::make_current(game, "RecordingScreen", [log, mode](CGame* owner) {
      return std::make_unique<RecordingScreen>(owner, log, mode);
    });
    screen_log->calls.clear();
  }

  void show_overlay(bool blocks, bool takes_keys, bool takes_chars = false) {
    GameModeManager::instance().set_overlay(std::make_unique<RecordingScreen>(
        &game, overlay_log, kNoMode, blocks, takes_keys, takes_chars));
    overlay_log->calls.clear();
  }
};

TEST_F(GameEvents, ClosingInTheWorldStartsOrKeepsTheLogoutCountdown) {
  const struct {
    const char* map;
    int running;
    int expected;
  } cases[] = {
      {"aresden", -1, 11}, {"cityhall_1", -1, 6}, {"aresden", 3, 3},
      {"aresden", 11, 11}, {"cityhall_1", 11, 6}, {"cityhall_10", -1, 11},
  };
  enter_world();
  // -1 means no countdown is running. A running one is never raised: 3 stays 3, while 11 on
  // cityhall_1 is cut to that map's 6. cityhall_10 gets 11, so the map name must match whole and
  // not by its beginning.
  for (const auto& c : cases) {
    game.set_running(true);
    game.map_key = c.map;
    Screen_OnGame* screen = get_game_screen();
    screen->logout_countdown = c.running;
    game.on_event(WindowEvent{});
    EXPECT_EQ(screen->logout_countdown, c.expected) << c.map << " " << c.running;
    EXPECT_TRUE(game.is_running());
  }
}

TEST_F(GameEvents, ClosingDuringForcedLogoutEndsTheClient) {
  enter_world();
  game.set_running(true);
  game.forced_logout = 1;
  // Forced logout skips the countdown: the run ends at once and the countdown keeps its idle -1.
  game.on_event(WindowEvent{});
  EXPECT_FALSE(game.is_running());
  EXPECT_EQ(get_game_screen()->logout_countdown, -1);
}

TEST_F(GameEvents, ClosingOutsideTheWorldDependsOnTheMode) {
  show_screen(0);  // main menu: the quit screen is asked for instead
  game.set_running(true);
  game.on_event(WindowEvent{});
  EXPECT_TRUE(game.is_running());

  show_screen(8);  // login
  // The run flag is still true from the first half, so the false below is the work of this close.
  game.on_event(WindowEvent{});
  EXPECT_FALSE(game.is_running());
}

TEST_F(GameEvents, ModifiersEnterAndF11NeverReachTheScreen) {
  show_screen(8);
  // Shift, Ctrl and Alt appear both as the general codes 16 to 18 and as the left and right codes
  // 160 to 165; either form must be held back.
  for (int key : {13, 16, 17, 18, 160, 161, 162, 163, 164, 165, 122}) {
    game.on_key_down(key);
  }
  for (int key : {13, 16, 160, 165}) game.on_key_up(key);
  EXPECT_TRUE(screen_log->calls.empty());

  game.on_key_down(160);
  game.on_key_down(65);
  game.on_key_up(65);
  game.on_key_up(122);  // only F11 going down is taken
  EXPECT_EQ(screen_log->calls, (std::vector<std::string>{"down 65", "up 65", "up 122"}));
}

TEST_F(GameEvents, OverlayIsAskedFirstAndBlockingOverlayKeepsKeysDown) {
  show_screen(8);
  show_overlay(/*blocks=*/true, /*takes_keys=*/false);
  game.on_key_down(65);
  game.on_key_up(65);
  // Blocking applies to the key going down even though the overlay did not take it. The release
  // still reaches the screen and is not offered to the overlay.
  EXPECT_EQ(overlay_log->calls, (std::vector<std::string>{"down 65"}));
  EXPECT_EQ(screen_log->calls, (std::vector<std::string>{"up 65"}));

  screen_log->calls.clear();
  show_overlay(/*blocks=*/false, /*takes_keys=*/false);
  game.on_key_down(66);
  EXPECT_EQ(overlay_log->calls, (std::vector<std::string>{"down 66"}));
  EXPECT_EQ(screen_log->calls, (std::vector<std::string>{"down 66"}));

  screen_log->calls.clear();
  show_overlay(/*blocks=*/false, /*takes_keys=*/true);
  game.on_key_down(67);
  EXPECT_TRUE(screen_log->calls.empty());
}

TEST_F(GameEvents, TypedCharactersGoToOverlayThenScreen) {
  show_screen(8);
  show_overlay(false, false, /*takes_chars=*/true);
  // Message 258 carries the character code in its third argument, so 'a' arrives as 97. The result
  // is true whether overlay or screen gets it; message 256 is refused here.
  EXPECT_TRUE(game.on_window_message(0, 258, 'a', 0));
  EXPECT_EQ(overlay_log->calls, (std::vector<std::string>{"char 97"}));
  EXPECT_TRUE(screen_log->calls.empty());

  GameModeManager::instance().clear_overlay();
  EXPECT_TRUE(game.on_window_message(0, 258, 'b', 0));
  EXPECT_EQ(screen_log->calls, (std::vector<std::string>{"char 98"}));
  EXPECT_FALSE(game.on_window_message(0, 256, 'c', 0));
}

TEST_F(GameEvents, NativeMessagesAnsweredWithoutAnInputObject) {
  for (unsigned message : {7u, 8u, 32u, 515u}) {
    EXPECT_TRUE(game.on_native_message(message, 0, 0)) << message;
  }
  EXPECT_FALSE(game.on_native_message(513, 0, 0));
  EXPECT_FALSE(game.on_message(12, 0, 0));
}

}  // namespace
