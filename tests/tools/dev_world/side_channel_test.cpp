// The development server's UDP side channel against the client's own: a game
// object enters the world over TCP, its side channel greets the server,
// binds with the session token the server sent, hears the routing mode and
// then sends its keep-alive over UDP, which the server answers. Both run in
// the test's thread on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/net/udp_channel.h"
#include "client/ui/frontend/login_requests.h"
#include "client/ui/frontend/selection_reply.h"
#include "tests/client/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tests/tools/dev_world/raw_loopback_client.h"
#include "tools/dev_world/server_loop.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/side_channel_peers.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
namespace fe = qm::client::frontend;
namespace net = qm::shared::net;
using dw::Bytes;
using Clock = std::chrono::steady_clock;

// Runs the server loop and the client's game object side by side, so neither moves on unless
// serve_until gives both a turn. SetUp starts the server and points the client's global
// side-channel settings at its UDP port; enter() then carries a ticket from the login port into
// the game entry. Each test polls until the state it waits for shows in the server's record or in
// the channel's status functions. The channel and the settings live outside the fixture, which is
// why they are reset before and after each test.
class DevSideChannel : public ::testing::Test {
 protected:
  void SetUp() override {
    net::udp_channel_shutdown();
    dw::generate_demo_world(world.path(), 3);
    dw::ServerOptions o;
    o.world_folder = world.path();
    // Port 0 lets the system pick a free port for each listener, so the numbers have to be asked
    // back from the server once it exists.
    o.login_port = 0;
    o.game_port = 0;
    o.udp_port = 0;
    server = std::make_unique<dw::ServerLoop>(o);
    ConfigManager::get().enet = ConfigManager::EnetSection{};
    ConfigManager::get().enet.port = server->udp_port();
  }
  void TearDown() override {
    net::udp_channel_shutdown();
    ConfigManager::get().enet = ConfigManager::EnetSection{};
  }

  template <typename Done>
  bool serve_until(Done done) {
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
      // The condition is tested before the round, so one that already holds costs no polling. The
      // test after the loop catches a condition that the last round before the deadline made true.
      if (done()) return true;
      server->poll_once(1);
      game.poll_game_socket();
      game.udp_channel_frame_step();
    }
    return done();
  }
  bool recorded(const std::string& prefix) const {
    const auto& lines = server->record().lines();
    // rfind from position 0 can match only at the very start, so this is a prefix test. It looks
    // through the whole record, so a line written before the wait began counts too.
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }

  // A ticket from the login port, then the game object's own entry.
  void enter() {
    dw::test_world::RawLoopbackClient login(server->login_port());
    login.send_greeting();
    ASSERT_TRUE(serve_until([&] { return login.secured(); }));
    const auto request = dw::test_world::demo_enter_request("Cora", "cora", "cora-dev");
    login.write(login.seal(Bytes(request.begin(), request.end())));
    std::vector<Bytes> replies;
    ASSERT_TRUE(serve_until([&] {
      // Messages are moved out on each pass and gathered outside the lambda, so the ticket's bytes
      // outlast the wait.
      for (Bytes& m : login.messages()) replies.push_back(std::move(m));
      return !replies.empty();
    }));
    ASSERT_GE(replies[0].size(), fe::kEntryCodeOffset + 1);
    game.m_game_server_address = "127.0.0.1";
    game.m_game_server_port = server->game_port();
    game.m_character_name = "Cora";
    game.m_account_name = "cora";
    game.m_password = "cora-dev";
    game.m_entry_ticket = net::read_text_field(replies[0].data() + fe::kEntryCodeOffset, fe::kEntryCodeMax);
    game.connect_game_socket();
    ASSERT_TRUE(serve_until([&] { return recorded("game-entry cora Cora"); }));
  }

  qm::test::SettingsHome home;
  qm::test::TempDir world;
  std::unique_ptr<dw::ServerLoop> server;
  qm::test::TestGame game;
};

TEST_F(DevSideChannel, TheClientBindsItsPeerAndItsKeepAliveGoesOverUdp) {
  ASSERT_NE(server->udp_port(), 0);
  enter();
  ASSERT_TRUE(serve_until([] { return net::udp_channel_is_active(); })) << "hello, token, binding, routing mode";
  EXPECT_EQ(net::udp_channel_routing_mode(), dw::kSideChannelRouting);
  EXPECT_NE(net::udp_channel_stats().session_id, 0u);
  EXPECT_TRUE(recorded("udp-peer session "));
  EXPECT_TRUE(recorded("udp-bound session "));
  EXPECT_FALSE(recorded("udp-refused"));

  // The keep-alive is on the side channel's list: it leaves over UDP and the
  // server's answer comes back over TCP.
  const auto sent_before = net::udp_channel_stats().packets_sent;
  Bytes keep(net::kKeepAliveSize);
  net::make_keep_alive(keep.data(), 1234);
  ASSERT_TRUE(game.send_message(keep.data(), keep.size()));
  // No polling happens between the two readings, so the counter can only have risen inside
  // send_message.
  EXPECT_EQ(net::udp_channel_stats().packets_sent, sent_before + 1) << "taken by the side channel";
  ASSERT_TRUE(serve_until([&] { return recorded("keep-alive"); })) << "the server opened the datagram";
  ASSERT_TRUE(serve_until([&] { return game.m_ping_ms >= 0 && game.m_last_recv_id == net::kMsgKeepAlive; }))
      << "the echo came back";
}

TEST_F(DevSideChannel, TheEndOfTheGameConnectionSendsThePeerBackToTcp) {
  enter();
  ASSERT_TRUE(serve_until([] { return net::udp_channel_is_active(); }));
  // Dropping the socket ends the TCP side without touching the UDP peer. The server has to notice
  // the loss while polling, so the routing mode falls to 0 some rounds later.
  game.m_game_socket.reset();
  ASSERT_TRUE(serve_until([] { return net::udp_channel_routing_mode() == 0; }));
  EXPECT_FALSE(net::udp_channel_is_active());
  EXPECT_TRUE(net::udp_channel_is_connected()) << "the peer stays for the next entry";
}

}  // namespace
