/*
 * Drives the mode manager through screen switches, overlays, fades and shutdown. Changing the mode
 * only requests a screen: the swap happens in a later update_transition, and the mode byte changes
 * with it, whereas an overlay is installed at once and leaves the byte alone. The manager is a
 * single shared object, so the fixture ties it to a new game before each test. Recording screens
 * log their init and uninit calls, which shows when a screen begins and ends.
 */
#include "client/core/game_mode_manager.h"

#include <gtest/gtest.h>

#include "client/ui/front_end_screens.h"
#include "tests/client/game_fixture.h"

namespace {

using qm::test::RecordingScreen;
using Log = RecordingScreen::Log;

class ModeManager : public ::testing::Test {
 protected:
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  // Only a reference to the shared manager; its state is not rebuilt with the fixture.
  GameModeManager& modes = GameModeManager::instance();

  void SetUp() override { modes.initialize(&game); }

  // One frame's transition step.
  void frame() {
    // The transition step may swap screens; update then deletes overlays that were replaced
    // earlier.
    modes.update_transition(0.016f);
    modes.update();
  }

  std::string current_name() const {
    return modes.current_screen() ? modes.current_screen()->get_name() : "";
  }
};

TEST_F(ModeManager, ModeBytesBringTheirScreenOrOverlay) {
  const struct {
    std::uint8_t mode;
    const char* screen;    // made current after the transition, or "" for none
    const char* overlay;   // installed at once, or ""
    std::uint8_t mode_byte_after;
  } cases[] = {
      {0, "Screen_MainMenu", "", 0},           {1, "", "Overlay_Connecting", 2},
      {2, "Screen_Loading", "", 2},            {3, "", "Overlay_WaitInitData", 2},
      {4, "Screen_OnGame", "", 4},             {5, "", "Overlay_ConnectionLost", 2},
      {6, "", "Overlay_Msg", 2},               {7, "Screen_CreateAccount", "", 7},
      {8, "Screen_Login", "", 8},              {9, "", "Overlay_QueryForceLogin", 2},
      {10, "Screen_SelectCharacter", "", 10},  {11, "Screen_CreateNewCharacter", "", 11},
      {12, "", "Overlay_WaitingResponse", 2},  {13, "", "Overlay_QueryDeleteCharacter", 2},
      {14, "", "Overlay_LogResMsg", 2},        {15, "", "Overlay_ChangePassword", 2},
      {16, "", "", 2},                         {17, "", "Overlay_VersionNotMatch", 2},
      {255, "Screen_Quit", "", 255},           {99, "", "", 2},
  };
  // A reset per row brings the byte back to 2, so an overlay row that ends at 2 shows the byte was
  // left untouched. Modes 16 and 99 bring neither screen nor overlay.
  for (const auto& c : cases) {
    modes.reset();
    modes.initialize(&game);
    game.change_game_mode(c.mode);
    EXPECT_STREQ(modes.overlay() ? modes.overlay()->get_name() : "", c.overlay) << int(c.mode);
    EXPECT_EQ(modes.get_mode(), 2) << "the mode byte waits for the swap: " << int(c.mode);
    // Three steps cover a whole switch: fade-out, swap, fade-in.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(current_name(), c.screen) << int(c.mode);
    EXPECT_EQ(modes.get_mode(), c.mode_byte_after) << int(c.mode);
    if (*c.screen != '\0') {
      EXPECT_EQ(game.current_screen, modes.current_screen());
    }
  }
}

TEST_F(ModeManager, EveryModeButTheWorldsLeavesTheWorld) {
  // Both fields are set again for each mode, since the previous pass may have cleared them. Even
  // 16 and 99, which bring no screen, leave the world, but only 10 discards the half-typed chat.
  for (const std::uint8_t mode : {0, 1, 4, 5, 8, 10, 16, 99}) {
    game.in_world = 1;
    game.chat_input = "half typed";
    game.change_game_mode(mode);
    EXPECT_EQ(game.in_world, mode == 4 ? 1 : 0) << int(mode);
    EXPECT_EQ(game.chat_input.empty(), mode == 10) << int(mode);
  }
}

TEST_F(ModeManager, OneBlackFramePerSwitch) {
  game.change_game_mode(8);
  // Request frame: the fade-out ends at once and this frame ends black.
  modes.update_transition(0.016f);
  EXPECT_EQ(modes.get_phase(), 2);
  EXPECT_FLOAT_EQ(modes.get_fade_alpha(), 1.0f);
  // Next frame: the swap; black only, the new screen not yet drawn.
  modes.update_transition(0.016f);
  EXPECT_EQ(current_name(), "Screen_Login");
  EXPECT_EQ(modes.get_phase(), 3);
  EXPECT_FLOAT_EQ(modes.get_fade_alpha(), 0.0f);
  modes.update_transition(0.016f);
  EXPECT_EQ(modes.get_phase(), 0);
}

TEST_F(ModeManager, RequestingTwiceInOneFrameMakesOneScreen) {
  auto made = std::make_shared<int>(0);
  auto log = std::make_shared<Log>();
  // The counter is shared because the factory is copied into each request; a plain captured int
  // would count separately in each copy.
  auto make = [made, log](CGame* owner) {
    ++*made;
    return std::make_unique<RecordingScreen>(owner, log, 0);
  };
  modes.request_screen("Menu", make);
  modes.request_screen("Menu", make);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(*made, 1);
  // Asking again for the current screen makes a new one and ends the old.
  modes.request_screen("Menu", make);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(*made, 2);
  // One log serves both screens, so it also proves the order: the old screen is ended before the
  // new one is initialised.
  EXPECT_EQ(log->calls, (std::vector<std::string>{"init", "uninit", "init"}));
}

TEST_F(ModeManager, ReplacedOverlayIsUninitialisedNowAndDeletedAfterTheNextUpdate) {
  struct Tracked : RecordingScreen {
    Tracked(CGame* g, std::shared_ptr<Log> l, std::shared_ptr<bool> alive)
        : RecordingScreen(g, std::move(l)), alive_(std::move(alive)) {
      *alive_ = true;
    }
    ~Tracked() override { *alive_ = false; }
    std::shared_ptr<bool> alive_;
  };
  auto first_log = std::make_shared<Log>();
  auto alive = std::make_shared<bool>(false);
  modes.set_overlay(std::make_unique<Tracked>(&game, first_log, alive));
  game.change_game_mode(1);  // another overlay replaces it
  // Ending and deleting are separate steps. Code still running inside the old overlay when it asks
  // for another mode therefore keeps a live object until the next update.
  EXPECT_EQ(first_log->calls, (std::vector<std::string>{"init", "uninit"}));
  EXPECT_TRUE(*alive);
  modes.update();
  EXPECT_FALSE(*alive);

  // A screen request closes the overlay too.
  game.change_game_mode(8);
  EXPECT_EQ(modes.overlay(), nullptr);
}

TEST_F(ModeManager, ModeStopEndsTheRunEvenDuringATransition) {
  game.set_running(true);
  game.change_game_mode(0);
  modes.update_transition(0.016f);
  // Mode 254 does not wait for the pending switch to mode 0: the run flag and the mode byte change
  // within the call, with no further frame.
  game.change_game_mode(254);
  EXPECT_FALSE(game.is_running());
  EXPECT_EQ(modes.get_mode(), 254);
}

TEST_F(ModeManager, FadeAlphaFollowsThePhases) {
  modes.set_fade_seconds(1.0f, 2.0f);
  game.change_game_mode(8);
  // Fade-out raises alpha by elapsed / 1 s, so 0.5 s gives 0.5; the next 0.6 s passes the end and
  // alpha stops at 1.
  modes.update_transition(0.5f);
  EXPECT_FLOAT_EQ(modes.get_fade_alpha(), 0.5f);
  modes.update_transition(0.6f);  // fade-out done
  EXPECT_FLOAT_EQ(modes.get_fade_alpha(), 1.0f);
  modes.set_fade_seconds(1.0f, 2.0f);
  modes.update_transition(0.0f);  // swap
  modes.set_fade_seconds(1.0f, 2.0f);
  // Fade-in lowers it over 2 s: 1 - 0.5 / 2 = 0.75. The 2 s step after that overshoots and ends at
  // 0, with the phase back to idle.
  modes.update_transition(0.5f);
  EXPECT_FLOAT_EQ(modes.get_fade_alpha(), 0.75f);
  modes.update_transition(2.0f);
  EXPECT_FLOAT_EQ(modes.get_fade_alpha(), 0.0f);
  EXPECT_EQ(modes.get_phase(), 0);
}

TEST_F(ModeManager, ShutdownEndsOverlayAndScreen) {
  auto screen_log = std::make_shared<Log>();
  auto overlay_log = std::make_shared<Log>();
  modes.request_screen("S", [screen_log](CGame* g) { return std::make_unique<RecordingScreen>(g, screen_log, 8); });
  for (int i = 0; i < 3; ++i) frame();
  modes.set_overlay(std::make_unique<RecordingScreen>(&game, overlay_log));
  modes.shutdown();
  // The logs are shared with the test, so they can still be read once shutdown has dropped the
  // screen and overlay.
  EXPECT_EQ(screen_log->calls, (std::vector<std::string>{"init", "uninit"}));
  EXPECT_EQ(overlay_log->calls, (std::vector<std::string>{"init", "uninit"}));
  EXPECT_EQ(modes.current_screen(), nullptr);
  EXPECT_EQ(modes.overlay(), nullptr);
}

}  // namespace
