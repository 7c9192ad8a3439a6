/*
 * Drives the overlays shown while the client connects, waits or has lost its link, using a clock,
 * now, that the tests move by hand. A test puts a screen below, opens an overlay with
 * change_game_mode, moves now, and then calls update_overlay for behaviour or on_render for the
 * texts. Passing true to update_overlay stands for Escape. A change of screen is first only
 * pending and takes effect in finish_transition, so the tests check the two stages separately.
 * Many deadlines are tested at the exact millisecond and one later, because the limit itself does
 * not count as past.
 */
#include "client/ui/frontend/connection_overlays.h"

#include <gtest/gtest.h>

#include "client/ui/enter_game_veil.h"
#include "client/ui/frontend/status_card.h"
#include "tests/client/ui/frontend/overlay_fixture.h"

namespace {

namespace fe = qm::client::frontend;

// One fixture object serves a whole test, so cases in a table loop share the game, the clock and
// the recorded texts. Each loop therefore has to put back whatever an earlier case changed.
class ConnectionOverlays : public ::testing::Test, public qm::test::OverlayFixture {};

// Modes 1 and 12 share the Escape rule but differ in one effect: cancelling in mode 1 also ends a
// pending server transfer, while mode 12 leaves the flag set.
TEST_F(ConnectionOverlays, EscapeCancelsOnlyAfterSevenSeconds) {
  const struct {
    std::uint8_t mode;
    bool ends_transfer;
  } cases[] = {{1, true}, {12, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    below("Screen_Login");
    // The opening time is taken before the mode change, with the clock standing still, so the
    // offsets below count from the moment the overlay opens.
    const std::int64_t opened = now;
    game.change_game_mode(c.mode);
    give_sockets();
    game.server_transfer_pending = true;

    now = opened + kOverlayEscapeAfterMs;
    update_overlay(true);
    EXPECT_NE(overlay(), nullptr) << "Escape at exactly 7000 ms does nothing";
    EXPECT_NE(game.m_login_socket, nullptr);

    now = opened + kOverlayEscapeAfterMs + 1;
    update_overlay(false);
    EXPECT_NE(overlay(), nullptr) << "no Escape, no cancel";
    update_overlay(true);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(game.m_login_socket, nullptr);
    EXPECT_EQ(game.m_game_socket, nullptr);
    EXPECT_EQ(game.server_transfer_pending, !c.ends_transfer);
    EXPECT_FALSE(modes().has_pending_screen()) << "the login form below is active again";
    game.server_transfer_pending = false;
  }
}

// What lies below decides where a cancel leads. Only the world screen with a game socket still
// present is left for the login form, since the cancel drops the link it depends on. With that
// socket already gone, or with character selection below, the same screen stays.
TEST_F(ConnectionOverlays, CancelThatDropsTheWorldsLinkGoesToTheLoginForm) {
  const struct {
    const char* below;
    bool game_socket;
    const char* screen_after;
  } cases[] = {
      {"Screen_OnGame", true, "Screen_Login"},
      {"Screen_OnGame", false, "Screen_OnGame"},
      {"Screen_SelectCharacter", true, "Screen_SelectCharacter"},
  };
  for (const std::uint8_t mode : {1, 12}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.below) + " mode " + std::to_string(mode));
      below(c.below);
      game.change_game_mode(mode);
      give_sockets();
      if (!c.game_socket) game.m_game_socket.reset();
      now += kOverlayEscapeAfterMs + 1;
      update_overlay(true);
      EXPECT_EQ(overlay(), nullptr);
      EXPECT_EQ(game.m_game_socket, nullptr);
      EXPECT_FALSE(game.m_auto_login);
      finish_transition();
      EXPECT_EQ(screen_name(), c.screen_after);
    }
  }
}

TEST_F(ConnectionOverlays, WaitingOverlaysKeepTheFigureMoving) {
  // A tick of 7 wraps to 0 and moves the frame on; frame 8 wraps to 1 and turns the direction;
  // direction 8 wraps to 1. So {8, 8, 7} rolls over in all three places and gives {1, 1, 0}.
  const struct {
    int direction, frame, tick;
    int direction_after, frame_after, tick_after;
  } steps[] = {
      {3, 4, 0, 3, 4, 1}, {3, 4, 7, 3, 5, 0}, {3, 8, 7, 4, 1, 0}, {8, 8, 7, 1, 1, 0},
  };
  for (const auto& s : steps) {
    int direction = s.direction, frame = s.frame, tick = s.tick;
    advance_preview_counters(direction, frame, tick);
    EXPECT_EQ(direction, s.direction_after);
    EXPECT_EQ(frame, s.frame_after);
    EXPECT_EQ(tick, s.tick_after);
  }

  below("Screen_SelectCharacter");
  game.change_game_mode(1);
  game.preview_tick = 0;
  now += 100;
  update_overlay();
  EXPECT_EQ(game.preview_tick, 0) << "100 ms is not yet a tick";
  now += 1;
  update_overlay();
  EXPECT_EQ(game.preview_tick, 1);
  // The clock has not moved since the last tick, so a second update must not count again.
  // Otherwise the figure's speed would follow the update rate.
  update_overlay();
  EXPECT_EQ(game.preview_tick, 1) << "the tick restarts its 100 ms";
}

// The footer changes at 7001 ms, the same moment from which Escape works, so the card does not
// offer a key that would still be ignored.
TEST_F(ConnectionOverlays, ConnectingCardCountsSecondsAndOffersEscapeAfterSeven) {
  below("Screen_Login");
  const std::int64_t opened = now;
  game.change_game_mode(1);
  now = opened + 7000;
  overlay()->on_render();
  EXPECT_NE(text("7 sec"), nullptr);
  EXPECT_NE(text("CONNECTING TO SERVER"), nullptr);
  EXPECT_NE(text("Please wait..."), nullptr);
  // Drops the first render's texts, so the checks below see only what the second render draws.
  font.drawn.clear();
  now = opened + 7001;
  overlay()->on_render();
  EXPECT_EQ(text("Please wait..."), nullptr);
  ASSERT_NE(text("Press ESC to cancel"), nullptr);
  const fe::CardOrigin card = fe::status_card_origin(fe::kStatusCardHeight);
  EXPECT_EQ(text("Press ESC to cancel")->y, card.y + 96);
  EXPECT_EQ(text("Press ESC to cancel")->x, card.x);
  EXPECT_EQ(text("Press ESC to cancel")->w, 280);
}

// The dots lie on a circle of radius 9 around (398, 310), which is the card's origin plus (138,
// 70). A diagonal dot is 9 x 0.707 = 6.36 away on each axis, cut to 6.
TEST_F(ConnectionOverlays, SpinnerStepsClockwiseFromTheTop) {
  const fe::CardOrigin card{260, 240};
  const auto at_zero = fe::spinner_dots(card, 0);
  EXPECT_EQ(at_zero[0].x, 398);
  EXPECT_EQ(at_zero[0].y, 301) << "the first dot is at the top";
  EXPECT_EQ(at_zero[2].x, 407);
  EXPECT_EQ(at_zero[2].y, 310);
  EXPECT_EQ(at_zero[1].x, 398 + 6);
  EXPECT_EQ(at_zero[1].y, 310 - 6);
  EXPECT_EQ(at_zero[0].colour.r, 200);
  EXPECT_EQ(at_zero[0].colour.a, 255);
  EXPECT_EQ(at_zero[1].colour.r, 120) << "the dot ahead is the dimmest";
  // Red runs from 120 to 200 with the brightness g, and the fraction is cut: 80 x 6/7 = 68.57
  // gives 68. Dot 7 is one step behind the bright one.
  EXPECT_EQ(at_zero[7].colour.r, 120 + 68);  // g = 6/7
  const auto later = fe::spinner_dots(card, 250);
  EXPECT_EQ(later[2].colour.a, 255);
  // After 250 ms the bright dot is number 2, which leaves dot 0 two steps behind. Alpha runs from
  // 180 to 255: 75 x 5/7 = 53.57, cut to 53.
  EXPECT_EQ(later[0].colour.a, 180 + 53);  // g = 5/7
}

// Opening the overlay itself counts the attempt. A count of 16 becomes 17 and still retries; 17
// becomes 18, which is over the limit, so the card reports failure and stays until Escape.
TEST_F(ConnectionOverlays, ReconnectionCountsSeventeenAttemptsThenStops) {
  const struct {
    int attempts_before;
    const char* status;
    const char* footer;
    bool retries;
  } cases[] = {
      {0, "Reconnecting (1 / 17)...", "Press ESC to cancel", true},
      {16, "Reconnecting (17 / 17)...", "Press ESC to cancel", true},
      {17, "Connection failed.", "Press ESC for Main Menu", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    below("Screen_Login");
    font.drawn.clear();
    game.m_account_name = "alice";
    game.reconnect_attempts = c.attempts_before;
    const std::int64_t opened = now;
    game.change_game_mode(5);
    EXPECT_EQ(game.reconnect_attempts, c.attempts_before + 1);
    overlay()->on_render();
    EXPECT_NE(text(c.status), nullptr);
    EXPECT_NE(text(c.footer), nullptr);
    EXPECT_NE(text("CONNECTION LOST"), nullptr);

    now = opened + kReconnectDelayMs;
    update_overlay();
    EXPECT_FALSE(modes().has_pending_screen()) << "3000 ms is not yet past";
    now = opened + kReconnectDelayMs + 1;
    update_overlay();
    EXPECT_EQ(modes().has_pending_screen(), c.retries);
    if (!c.retries) {
      // Long after the retry delay there is still no pending screen, so the failed state is final
      // and not just a longer wait.
      now = opened + 100000;
      update_overlay();
      EXPECT_FALSE(modes().has_pending_screen());
      EXPECT_EQ(overlay_name(), "Overlay_ConnectionLost");
      continue;
    }
    EXPECT_TRUE(game.m_auto_login);
    finish_transition();
    EXPECT_EQ(screen_name(), "Screen_Login");
  }
}

TEST_F(ConnectionOverlays, LastErrorLineOnlyWithAReason) {
  below("Screen_Login");
  game.change_game_mode(5);
  // The code and reason are set after the overlay has opened and still show up, so they are read
  // at each render. A code without a reason gives no error line.
  game.m_disconnect_code = 104;
  game.m_disconnect_reason.clear();
  overlay()->on_render();
  for (const std::string& t : texts()) EXPECT_EQ(t.find("Last error"), std::string::npos) << t;
  game.m_disconnect_reason = "Closed";
  overlay()->on_render();
  EXPECT_NE(text("Last error: Closed (code 104)"), nullptr);
}

// Escape works here at once, without the seven seconds of the connecting overlays. It also clears
// the automatic login, the character to enter and the attempt count, so that the login form starts
// nothing by itself.
TEST_F(ConnectionOverlays, EscapeOnConnectionLostGoesToThePlainLoginForm) {
  below("Screen_OnGame");
  give_sockets();
  game.m_auto_login = true;
  game.m_switch_target_name = "Hero";
  game.reconnect_attempts = 20;
  game.change_game_mode(5);
  update_overlay(true);
  EXPECT_EQ(game.reconnect_attempts, 0);
  EXPECT_FALSE(game.m_auto_login);
  EXPECT_TRUE(game.m_switch_target_name.empty());
  EXPECT_EQ(game.m_login_socket, nullptr);
  EXPECT_EQ(game.m_game_socket, nullptr);
  finish_transition();
  EXPECT_EQ(screen_name(), "Screen_Login");
}

// Every case returns to the login form after the delay; the table settles what happens there. A
// stored account name turns on automatic login. The character is chosen again only if it has a
// name and had been in the world for at least 30000 ms, and here the limit itself counts.
TEST_F(ConnectionOverlays, CharacterIsEnteredAgainOnlyAfterThirtySecondsInTheWorld) {
  const struct {
    const char* name;
    const char* account;
    std::int64_t in_world_ms;  // -1: never entered
    const char* character;
    bool auto_login;
    const char* switch_to;
  } cases[] = {
      {"long in the world", "alice", 30000, "Hero", true, "Hero"},
      {"just under 30 s", "alice", 29999, "Hero", true, ""},
      {"never in the world", "alice", -1, "Hero", true, ""},
      {"no character", "alice", 60000, "", true, ""},
      {"no stored account", "", 60000, "Hero", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    below("Screen_OnGame");
    game.reconnect_attempts = 0;
    // The first case leaves "Hero" here, which would spoil the later cases that expect an empty
    // name.
    game.m_switch_target_name.clear();
    game.m_account_name = c.account;
    game.m_character_name = c.character;
    const std::int64_t opened = now;
    game.change_game_mode(5);
    now = opened + kReconnectDelayMs + 1;
    // The entry time is worked out from the already advanced clock, so the time in the world is
    // exact when the update reads it. Zero means the world was never entered and must not be taken
    // for a very early entry.
    game.game_entered_ms =
        c.in_world_ms < 0 ? 0 : static_cast<std::uint32_t>(now - c.in_world_ms);
    update_overlay();
    EXPECT_EQ(game.m_auto_login, c.auto_login);
    EXPECT_EQ(game.m_switch_target_name, c.switch_to);
    EXPECT_TRUE(modes().has_pending_screen());
    finish_transition();
  }
}

// Giving up opens the connection lost overlay instead of changing the screen. It closes only the
// game link and keeps the character's name as the one to enter after the next login.
TEST_F(ConnectionOverlays, WaitInitDataGivesUpAfterSixSeconds) {
  below("Screen_SelectCharacter");
  give_sockets();
  game.m_character_name = "Hero";
  const std::int64_t opened = now;
  game.change_game_mode(3);
  now = opened + 3000;
  overlay()->on_render();
  EXPECT_TRUE(font.drawn.empty()) << "the first 3 s show only the dimmed screen";
  now = opened + kInitDataGiveUpMs;
  // Escape is passed here on purpose: this overlay stays open in spite of it.
  update_overlay(true);
  EXPECT_EQ(overlay_name(), "Overlay_WaitInitData");
  now = opened + 6500;
  update_overlay();
  EXPECT_EQ(overlay_name(), "Overlay_ConnectionLost");
  EXPECT_EQ(game.m_switch_target_name, "Hero");
  EXPECT_EQ(game.m_game_socket, nullptr);
  EXPECT_NE(game.m_login_socket, nullptr) << "only the game link goes";
}

TEST_F(ConnectionOverlays, MessageLeavesForTheLoginFormAfterOneAndAHalfSeconds) {
  below("Screen_SelectCharacter");
  game.set_result_code("Not existing character!");
  const std::int64_t opened = now;
  game.change_game_mode(6);
  overlay()->on_render();
  EXPECT_EQ(overlay_name(), "Overlay_Msg");
  now = opened + kMessageShownMs;
  update_overlay();
  EXPECT_FALSE(modes().has_pending_screen());
  now = opened + kMessageShownMs + 1;
  update_overlay();
  EXPECT_TRUE(modes().has_pending_screen());
  finish_transition();
  EXPECT_EQ(screen_name(), "Screen_Login");
}

TEST_F(ConnectionOverlays, WaitingResponseHidesBehindTheWorldEntryVeil) {
  below("Screen_SelectCharacter");
  game.change_game_mode(12);
  const auto start = static_cast<std::uint32_t>(now);
  // The veil keeps the card hidden but does not stop its clock; at 6000 ms after the start the
  // card is drawn even if no second stage has come.
  start_enter_game_veil(start, 0);
  overlay()->on_render();
  EXPECT_TRUE(font.drawn.empty()) << "hidden while the world loads";
  now = start + 6000;
  overlay()->on_render();
  EXPECT_NE(text("WAITING FOR RESPONSE"), nullptr) << "the veil hides it for 6 s at most";

  font.drawn.clear();
  now = start + 100;
  start_enter_game_veil(static_cast<std::uint32_t>(now), 0);
  start_enter_game_veil_second_stage(static_cast<std::uint32_t>(now));
  now += 50;
  // The 420 ms up to the reveal run from this first render after the second stage began, not from
  // the stage's own start 50 ms earlier. Without this render the next two checks would measure
  // from the wrong moment.
  overlay()->on_render();  // sets the reveal time
  now += 419;
  overlay()->on_render();
  EXPECT_TRUE(font.drawn.empty());
  now += 1;
  overlay()->on_render();
  EXPECT_NE(text("Connected. Awaiting server reply..."), nullptr);
  // The veil is shared state outside the fixture, so it is reset by hand to keep it from hiding
  // overlays in later tests.
  enter_game_veil() = EnterGameVeil{};
}

}  // namespace
