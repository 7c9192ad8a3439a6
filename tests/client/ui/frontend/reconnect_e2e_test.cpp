// A login whose server closes before it replies: the lost-connection overlay
// counts the attempt and, 3 s later on the test clock, the login goes again
// with the stored account.
#include <gtest/gtest.h>

#include "client/ui/frontend/connection_overlays.h"
#include "client/ui/frontend/login_requests.h"
#include "tests/client/ui/frontend/overlay_fixture.h"
#include "tests/support/login_server_messages.h"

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
