// The move to another game server: a real login connection to a listener on
// the new port receives the character's entry request once until the next
// map entry, and the client shows that it is connecting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/core/game_mode_manager.h"
#include "client/net/asio_socket.h"
#include "tests/client/world/notify/world_notice_fixture.h"
#include "tests/support/net_scripted_server.h"
#include "tests/support/world_messages.h"

namespace {

using qm::test::Bytes;
using qm::test::MessageBuilder;

// Supplies the identity the entry request must carry and runs both ends of the connection on one
// thread: a test delivers the change with session(), then received() polls the client and pumps
// the listener by turns.
class ServerChangeTest : public qm::test::WorldNoticeTest {
 protected:
  ServerChangeTest() {
    // The change message names a port but no host, so the new connection goes to this address,
    // where the scripted listener waits.
    game.server_address = "127.0.0.1";
    game.m_character_name = "Hero";
    game.m_account_name = "alice";
    game.m_password = "secret1";
    game.character_level = 0x01020304;
    game.world_name = "WS1";
    game.map_key = "town";
  }

  MessageBuilder change(const std::string& map_key, std::int32_t port) const {
    return message(2852).text(6, map_key, 11).i32(32, port).length(36);
  }
  // What the listener received, once the client had every chance to send.
  std::vector<Bytes> received() {
    // Waits up to 2000 rounds for the first message; the 20 rounds after it give a request sent
    // twice the time to show up as two.
    for (int i = 0; i < 2000 && server.received().empty(); ++i) {
      game.poll_login_socket();
      server.pump(1);
    }
    for (int i = 0; i < 20; ++i) {
      game.poll_login_socket();
      server.pump(1);
    }
    return server.received();
  }

  // Stops at the first zero byte or after width bytes. The length of m is not checked here, so the
  // field must lie inside the message.
  static std::string text_at(const Bytes& m, std::size_t at, std::size_t width) {
    std::string out;
    for (std::size_t i = at; i < at + width && m[i] != 0; ++i)
      out.push_back(static_cast<char>(m[i]));
    return out;
  }
  static std::uint32_t u32_at(const Bytes& m, std::size_t at) {
    // Low byte first. The top byte is widened to unsigned before its shift, because a promoted int
    // could overflow at 24 bits.
    return m[at] | (m[at + 1] << 8) | (m[at + 2] << 16) | (std::uint32_t{m[at + 3]} << 24);
  }

  qm::test::NetScriptedServer server;
};

TEST_F(ServerChangeTest, EntryRequestReachesTheNewPortWithTheChangeCode) {
  // With a game socket already in place, the null check after the change shows that it was
  // dropped.
  game.m_game_socket =
      std::make_unique<qm::shared::net::ASIOSocket>(game.m_io_context->context(), 300);
  session(change("dungeon_b2", server.port()));

  EXPECT_EQ(game.m_game_socket, nullptr);
  ASSERT_NE(game.m_login_socket, nullptr);
  EXPECT_EQ(game.m_login_socket->max_message_size(), 60000u);
  EXPECT_EQ(game.map_key, "dungeon_b2");
  EXPECT_EQ(game.login_request_word, 3871);
  EXPECT_EQ(game.result_code(), "55");
  ASSERT_NE(GameModeManager::instance().overlay(), nullptr);
  EXPECT_STREQ(GameModeManager::instance().overlay()->get_name(), "Overlay_Connecting");

  const std::vector<Bytes> sent = received();
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  // The fields add up to 90: 4 + 2 for the two leading words, four texts of 11 reach 50, the level
  // 54, the world name of 30 reaches 84, then 4 + 2.
  ASSERT_EQ(m.size(), 90u);
  EXPECT_EQ(u32_at(m, 0), 0x0FC94205u);
  EXPECT_EQ(m[4] | (m[5] << 8), 3871);
  EXPECT_EQ(text_at(m, 6, 11), "Hero");
  EXPECT_EQ(text_at(m, 17, 11), "dungeon_b2");
  EXPECT_EQ(text_at(m, 28, 11), "alice");
  EXPECT_EQ(text_at(m, 39, 11), "secret1");
  EXPECT_EQ(u32_at(m, 50), 0x01020304u);
  EXPECT_EQ(text_at(m, 54, 30), "WS1");
  EXPECT_EQ(u32_at(m, 84), 0x00090000u);
  EXPECT_EQ(m[88] | (m[89] << 8), 0);
}

TEST_F(ServerChangeTest, LongNamesKeepTenCharactersAndATerminator) {
  game.m_character_name = "Abcdefghijklmno";
  session(change("abcdefghijk", server.port()));
  const std::vector<Bytes> sent = received();
  ASSERT_EQ(sent.size(), 1u);
  // The 11 characters fill the message's field without a terminator and the game keeps them all;
  // only the request cuts the key to ten, with zeros at 6 + 10 and 17 + 10.
  EXPECT_EQ(game.map_key, "abcdefghijk");
  EXPECT_EQ(text_at(sent[0], 6, 11), "Abcdefghij");
  EXPECT_EQ(text_at(sent[0], 17, 11), "abcdefghij");
  EXPECT_EQ(sent[0][16], 0);
  EXPECT_EQ(sent[0][27], 0);
}

TEST_F(ServerChangeTest, ARepeatBeforeTheNextMapEntryIsIgnored) {
  session(change("dungeon_b2", server.port()));
  const qm::shared::net::ASIOSocket* first = game.m_login_socket.get();
  ASSERT_EQ(received().size(), 1u);

  // Cleared so that a repeat which wrote the request word again would be noticed.
  game.login_request_word = 0;
  session(change("elsewhere", server.port()));
  EXPECT_EQ(game.m_login_socket.get(), first);
  EXPECT_EQ(game.map_key, "dungeon_b2");
  EXPECT_EQ(game.login_request_word, 0);
  EXPECT_EQ(received().size(), 1u);

  // After the next map entry the server may move the session again.
  const Bytes map_enter = qm::test::map_enter_message({});
  game.on_map_enter(map_enter.data(), map_enter.size());
  // A second listener, so whatever arrives here can only come from the second change. It needs its
  // own loop because received() pumps the first one.
  qm::test::NetScriptedServer next;
  session(change("elsewhere", next.port()));
  EXPECT_EQ(game.map_key, "elsewhere");
  std::vector<Bytes> again;
  for (int i = 0; i < 2000 && again.empty(); ++i) {
    game.poll_login_socket();
    next.pump(1);
    again = next.received();
  }
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(text_at(again[0], 17, 11), "elsewhere");
}

TEST_F(ServerChangeTest, APortNoSocketCanReachKeepsTheSession) {
  // Both sides of the 1 to 65535 range. Cut to 16 bits, 0x7FFFFFFF would become 65535 and look
  // usable, so the check has to see the full value.
  for (std::int32_t port : {0, -1, 65536, 0x7FFFFFFF}) {
    session(change("dungeon_b2", port));
    EXPECT_EQ(game.map_key, "town") << port;
    EXPECT_EQ(game.m_login_socket, nullptr) << port;
    EXPECT_EQ(game.m_map_transfer_flag, 0) << port;
  }
  // Without the port at all the message reads port 0 and changes nothing.
  session(message(2852).text(6, "dungeon_b2", 11));
  EXPECT_EQ(game.map_key, "town");
}

}  // namespace
