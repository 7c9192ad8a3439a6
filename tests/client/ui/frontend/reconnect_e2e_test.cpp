// A login whose server closes before it replies: the lost-connection overlay
// counts the attempt and, 3 s later on the test clock, the login goes again
// with the stored account. A second stay whose game server is slow or
// refuses leads back to the login form as well.
#include <gtest/gtest.h>

#include "client/ui/frontend/connection_overlays.h"
#include "client/ui/frontend/login_requests.h"
#include "tests/client/ui/frontend/overlay_fixture.h"
#include "client/net/messages.h"
#include "tests/support/login_server_messages.h"
#include "tests/support/net_scripted_server.h"

namespace {

namespace fe = qm::client::frontend;
using qm::test::Bytes;

class Reconnect : public ::testing::Test, public qm::test::OverlayFixture {
 protected:
  Reconnect() {
    game.server_address = "127.0.0.1";
    game.login_port = script.port();
  }

  template <typename Done>
  bool pump_until(Done done) {
    for (int i = 0; i < 4000; ++i) {
      if (done()) return true;
      game.poll_login_socket();
      script.pump(1);
    }
    return done();
  }

  // What the login form does with a stored account when it opens.
  void log_in_with_stored_account() {
    const fe::LoginRequest request =
        fe::build_login_request(game.m_account_name, game.m_password, game.world_name);
    game.start_login_request(request.data(), request.size(), "11");
  }

  qm::test::LoginServerScript script;
};

TEST_F(Reconnect, ServerClosingBeforeTheReplyLogsInAgainThreeSecondsLater) {
  below("Screen_Login");
  game.m_account_name = "alice";
  game.m_password = "secret1";
  log_in_with_stored_account();
  ASSERT_TRUE(pump_until([&] { return script.requests().size() == 1; }));
  ASSERT_TRUE(pump_until([&] { return overlay_name() == "Overlay_WaitingResponse"; }));

  script.server().close_peer();
  ASSERT_TRUE(pump_until([&] { return overlay_name() == "Overlay_ConnectionLost"; }));
  EXPECT_EQ(game.reconnect_attempts, 1);
  EXPECT_EQ(game.m_login_socket, nullptr);
  EXPECT_FALSE(game.m_disconnect_reason.empty());

  now += kReconnectDelayMs;
  update_overlay();
  EXPECT_FALSE(modes().has_pending_screen());
  now += 1;
  update_overlay();
  EXPECT_TRUE(game.m_auto_login);
  finish_transition();
  EXPECT_EQ(screen_name(), "Screen_Login");

  // The form sends at once when it opens with the automatic login set; run
  // its first frames, and stand in for it where it has not.
  for (int i = 0; i < 3; ++i) modes().update();
  if (game.m_auto_login && game.m_login_socket == nullptr) {
    game.m_auto_login = false;
    log_in_with_stored_account();
  }
  ASSERT_TRUE(pump_until([&] { return script.requests().size() == 2; }));
  const fe::LoginRequest expected = fe::build_login_request("alice", "secret1", game.world_name);
  EXPECT_EQ(script.requests()[1], Bytes(expected.begin(), expected.end()));
  EXPECT_EQ(script.requests()[1], script.requests()[0]);
}

}  // namespace

namespace {

// A second stay in one run whose game server is slow or refuses: the client
// must come back to the login form, not stand in a world it never entered.
class SecondStay : public ::testing::Test, public qm::test::OverlayFixture {
 protected:
  SecondStay() {
    game.m_game_server_address = "127.0.0.1";
    game.m_game_server_port = server.port();
    game.m_account_name = "alice";
    game.m_password = "secret1";
    game.m_character_name = "Hero";
  }

  template <typename Done>
  bool pump_until(Done done) {
    for (int i = 0; i < 4000; ++i) {
      if (done()) return true;
      game.poll_game_socket();
      server.pump(1);
    }
    return done();
  }
  // The game screen started as the character selection starts it, up to its
  // game entry on the server.
  void start_stay(std::size_t entries_before) {
    game.change_game_mode(4);
    finish_transition();
    ASSERT_EQ(screen_name(), "Screen_OnGame");
    ASSERT_TRUE(pump_until([&] { return server.received().size() > entries_before; }));
    EXPECT_EQ(qm::shared::net::get_u32(server.received().back().data()), qm::shared::net::kMsgGameEntry);
  }
  // Alt+F4's end: the connection goes, then the login form comes.
  void leave_stay() {
    game.m_game_socket.reset();
    game.change_game_mode(8);
    finish_transition();
    server.close_peer();
  }
  void expect_back_at_the_login_form() {
    finish_transition();
    EXPECT_EQ(screen_name(), "Screen_Login");
    EXPECT_EQ(game.m_game_socket, nullptr);
    EXPECT_EQ(game.player, nullptr) << "the world screen was left";
    EXPECT_EQ(game.in_world, 0);
  }

  qm::test::NetScriptedServer server;
};

TEST_F(SecondStay, AGameServerThatNeverAnswersTheEntryCanBeLeftForTheLoginForm) {
  start_stay(0);
  if (HasFatalFailure()) return;
  leave_stay();
  start_stay(1);
  if (HasFatalFailure()) return;
  ASSERT_EQ(overlay_name(), "Overlay_WaitingResponse");
  const std::int64_t waited_from = now;
  now = waited_from + kOverlayEscapeAfterMs;
  update_overlay(true);
  EXPECT_EQ(overlay_name(), "Overlay_WaitingResponse") << "Escape counts only after the wait";
  now = waited_from + kOverlayEscapeAfterMs + 1;
  update_overlay(true);
  expect_back_at_the_login_form();
}

TEST_F(SecondStay, AGameServerThatClosesOnTheEntryLeadsBackToTheLoginForm) {
  start_stay(0);
  if (HasFatalFailure()) return;
  leave_stay();
  start_stay(1);
  if (HasFatalFailure()) return;
  server.close_peer();
  ASSERT_TRUE(pump_until([&] { return overlay_name() == "Overlay_ConnectionLost"; }));
  EXPECT_EQ(game.m_game_socket, nullptr);
  now += kReconnectDelayMs + 1;
  update_overlay();
  expect_back_at_the_login_form();
}

}  // namespace

namespace {

TEST_F(SecondStay, AGameServerThatCannotBeReachedShowsTheConnectingCardWhoseEscapeLeadsBack) {
  start_stay(0);
  if (HasFatalFailure()) return;
  leave_stay();
  game.m_game_server_port = qm::test::unused_local_port();
  game.change_game_mode(4);
  finish_transition();
  ASSERT_EQ(screen_name(), "Screen_OnGame");
  const std::int64_t entered = now;
  while (now - entered < 3000 && overlay_name().empty()) {
    now += 100;
    game.poll_game_socket();
    modes().update();
  }
  EXPECT_GE(now - entered, 1500) << "a quick connect shows no card";
  ASSERT_EQ(overlay_name(), "Overlay_Connecting");
  now += kOverlayEscapeAfterMs + 1;
  update_overlay(true);
  expect_back_at_the_login_form();
}

}  // namespace
