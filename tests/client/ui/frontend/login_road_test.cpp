/*
 * Plays login exchanges against a scripted server on the loopback address and checks what the game
 * keeps from the replies. For a full exchange, the test scripts a reply, starts the request, then
 * pumps client and server by turns until the client drops its socket. Other tests stop before any
 * polling, or hand a reply or result code straight to the game. The game mode manager is one
 * shared instance, so the fixture points it at each test's own game.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/core/game_mode_manager.h"
#include "client/ui/frontend/char_info.h"
#include "client/ui/frontend/login_requests.h"
#include "tests/client/game_fixture.h"
#include "tests/support/login_server_messages.h"

namespace {

namespace fe = qm::client::frontend;
using qm::test::Bytes;
using qm::test::CharRecord;

class LoginRoad : public ::testing::Test {
 protected:
  LoginRoad() {
    game.server_address = "127.0.0.1";
    game.login_port = script.port();
    GameModeManager::instance().initialize(&game);
  }

  // Both ends are driven from this loop: each round polls the client, then gives the script a
  // turn. The limit of 4000 rounds makes a missing answer fail instead of hang, and the last call
  // catches a condition met in the final round.
  template <typename Done>
  bool pump_until(Done done) {
    for (int i = 0; i < 4000; ++i) {
      if (done()) return true;
      game.poll_login_socket();
      script.pump(1);
    }
    return done();
  }

  // Runs the screen switch through to its end.
  void finish_transition() {
    GameModeManager& modes = GameModeManager::instance();
    // Eight steps at most, so a switch that never ends cannot hang the test; the check of the
    // screen's name then fails instead.
    for (int i = 0; i < 8 && (modes.has_pending_screen() || modes.get_phase() != 0); ++i) {
      modes.update_transition(10.0f);
    }
  }

  std::string current_screen() const {
    const IGameScreen* screen = GameModeManager::instance().current_screen();
    return screen == nullptr ? "" : screen->get_name();
  }

  // The reply is scripted before the request starts, so the server has its answer ready. A null
  // socket marks the end of the exchange. ASSERT_TRUE returns from this helper only, so the
  // calling test runs on after a failure here.
  void login_and_answer(const Bytes& reply) {
    script.on(fe::kMsgLogin, reply);
    const fe::LoginRequest request = fe::build_login_request("alice", "secret1", "WS1");
    game.start_login_request(request.data(), request.size(), "11");
    ASSERT_TRUE(pump_until([&] { return game.m_login_socket == nullptr; }));
  }

  // Members are destroyed in reverse order, so the game goes first, while the script and the
  // settings home still exist.
  qm::test::SettingsHome home;
  qm::test::LoginServerScript script;
  qm::test::TestGame game;
};

TEST_F(LoginRoad, StartingARequestStoresItAndShowsConnecting) {
  const fe::LoginRequest request = fe::build_login_request("alice", "secret1", "WS1");
  game.start_login_request(request.data(), request.size(), "11");
  // Nothing polls the socket in this test, so all of this must come from the start call alone.
  EXPECT_EQ(game.m_pending_login_message, Bytes(request.begin(), request.end()));
  ASSERT_NE(game.m_login_socket, nullptr);
  EXPECT_EQ(game.result_code(), "11");
  ASSERT_NE(GameModeManager::instance().overlay(), nullptr);
  EXPECT_STREQ(GameModeManager::instance().overlay()->get_name(), "Overlay_Connecting");
}

TEST_F(LoginRoad, LoginAnsweredWithTwoCharactersOpensSelection) {
  CharRecord first;
  first.name = "Hero";
  CharRecord second;
  second.name = "Mage";
  second.gender = 2;
  login_and_answer(qm::test::character_list_reply({first, second}));

  ASSERT_EQ(script.requests().size(), 1u);
  const fe::LoginRequest sent = fe::build_login_request("alice", "secret1", "WS1");
  EXPECT_EQ(script.requests()[0], Bytes(sent.begin(), sent.end()));
  EXPECT_EQ(game.character_count, 2);
  ASSERT_NE(game.character_list[1], nullptr);
  EXPECT_EQ(game.character_list[0]->name, "Hero");
  EXPECT_EQ(game.character_list[1]->name, "Mage");
  // The slot after the last character must be null, not merely left out of the count.
  EXPECT_EQ(game.character_list[2], nullptr);
  finish_transition();
  EXPECT_EQ(current_screen(), "Screen_SelectCharacter");
}

TEST_F(LoginRoad, ASecondListWhileSelectionIsCurrentOnlyRefills) {
  login_and_answer(qm::test::character_list_reply({CharRecord{}, CharRecord{}}));
  finish_transition();
  ASSERT_EQ(current_screen(), "Screen_SelectCharacter");
  const IGameScreen* selection = GameModeManager::instance().current_screen();
  int refills = 0;
  game.on_character_list_refilled = [&] { ++refills; };

  CharRecord only;
  only.name = "Alone";
  // The list shrinks from two to one, so slot 1 has to be emptied. One refill call, no pending
  // switch and the same screen pointer together show that the selection screen was kept, not
  // opened again.
  login_and_answer(qm::test::character_list_reply({only}));
  EXPECT_EQ(refills, 1);
  EXPECT_FALSE(GameModeManager::instance().has_pending_screen());
  EXPECT_EQ(GameModeManager::instance().current_screen(), selection);
  EXPECT_EQ(game.character_count, 1);
  EXPECT_EQ(game.character_list[1], nullptr);
}

TEST_F(LoginRoad, ReplyIsReadOnlyWithinItsReceivedLength) {
  const Bytes reply = qm::test::block_date_reply(2027, 3, 9);
  game.set_result_code("11");
  // The buffer holds the whole reply, but only 17 bytes are declared as received, so the date must
  // be ignored and the code must stay 11. The handler still returns true.
  game.m_last_login_msg_size = 17;
  EXPECT_TRUE(game.on_front_end_response(0x0F15, reply.data()));
  EXPECT_EQ(game.block_until_year, 0);
  EXPECT_EQ(game.result_code(), "11");
  // With the full length, the same buffer is accepted, and both the year and the code change.
  game.m_last_login_msg_size = static_cast<std::uint32_t>(reply.size());
  EXPECT_TRUE(game.on_front_end_response(0x0F15, reply.data()));
  EXPECT_EQ(game.block_until_year, 2027);
  EXPECT_EQ(game.result_code(), "7H");
}

TEST_F(LoginRoad, ResultCodeFromTheNetworkSessionLands) {
  game.set_login_result_code("3J");
  EXPECT_EQ(game.result_code(), "3J");
  // An overlong code is cut to 199 characters rather than refused.
  game.set_login_result_code(std::string(250, 'x'));
  EXPECT_EQ(game.result_code().size(), 199u);
}

}  // namespace
