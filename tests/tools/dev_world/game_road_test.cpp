// The client's own session code against the game service: the client's
// socket, game entry, static-data synchronisation and cache on one side, the
// service behind the scripted server's session on the other. A first visit
// downloads and caches every table; the next finds them all current.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/core/engine_glue/static_data_sync.h"
#include "client/core/game_state.h"
#include "client/core/static_data/config_cache.h"
#include "client/core/static_data/static_data_state.h"
#include "client/net/map_enter.h"
#include "client/net/messages.h"
#include "client/net/net_session.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/motion_messages.h"
#include "tests/support/net_scripted_server.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// The one time the service is given for each message. It lies after the 1000 and 1500 at which the
// tests issue their tickets.
constexpr std::uint64_t kNow = 2000;

// The client's side: session state, the static-data tables, and a host that
// routes messages the way the game object does, keeping what the in-game
// screen would consume.
struct Client : net::INetSessionHost {
  // Points the session at the scripted server's port on this machine. The ticket is passed on as
  // given, so a test can also enter with one that was never issued.
  Client(int port, const std::string& ticket) {
    session.m_game_server_address = "127.0.0.1";
    session.m_game_server_port = port;
    session.m_character_name = "Alba";
    session.m_account_name = "alba";
    session.m_password = "alba-dev";
    session.m_entry_ticket = ticket;
  }
  // Built anew for each call around the client's members, as is the session below. Whatever must
  // last between calls has to live in those members, not in the returned object.
  net::StaticDataSync sync() { return net::StaticDataSync(*core, *data, session, *this); }
  net::NetSession net() { return net::NetSession(session, *this); }

  void change_game_mode(std::uint8_t mode) override { modes.push_back(mode); }
  bool screen_on_game_message(std::uint32_t id, std::uint16_t, const std::uint8_t* bytes,
                              std::size_t length) override {
    // Claims the three kinds of message the tests look at and returns false for the others.
    if (id != net::kMsgItemList && id != kMotionReplyId && id != kMsgChatPlain) return false;
    screen_messages.emplace_back(bytes, bytes + length);
    return true;
  }
  void on_init_data(const std::uint8_t* b, std::size_t n) override { sync().on_init_data(b, n); }
  void on_static_data_message(std::uint32_t id, const std::uint8_t* b, std::size_t n) override {
    sync().on_static_data_message(id, b, n);
  }
  // Keeps the message for the test to read and sets the flag that marks the map as entered, since
  // no game screen is there to do it.
  void on_map_enter(const std::uint8_t* b, std::size_t n) override {
    map_enter.assign(b, b + n);
    data->map_entered = true;
  }
  void set_login_result_code(std::string_view code) override { login_code = std::string(code); }

  // Picks out one kind of message in the order received, so the first entry is the earliest.
  std::vector<Bytes> screen_of(std::uint32_t id) const {
    std::vector<Bytes> out;
    for (const Bytes& m : screen_messages)
      if (id_of(m) == id) out.push_back(m);
    return out;
  }

  std::unique_ptr<CoreGameState> core = std::make_unique<CoreGameState>();
  std::unique_ptr<StaticDataState> data = std::make_unique<StaticDataState>();
  NetSessionState session;
  std::vector<std::uint8_t> modes;
  std::vector<Bytes> screen_messages;
  Bytes map_enter;
  std::string login_code;
};

class GameRoad : public ::testing::Test {
 protected:
  // The cache is one object shared by the whole process, so each test points it at its own
  // temporary directory before a client uses it.
  void SetUp() override { ConfigCache::get().init_at(cache_dir()); }
  // The shared cache outlives the test; a table still pending would otherwise be there when the
  // next test starts.
  void TearDown() override {
    for (int n = 0; n < kConfigTableCount; ++n) ConfigCache::get().clear_pending(n);
  }
  std::string cache_dir() const { return (dir.path() / "cache").string(); }

  // What the development server's loop does for the one connection.
  void serve() {
    // Takes in what has arrived, answers each message not yet handled, then deals with the end of
    // the connection, whichever side causes it. The index of handled messages is kept between
    // calls, so no message is answered twice.
    server.pump(1);
    const auto& received = server.received();
    for (; handled < received.size() && !connection_closed; ++handled) {
      // Kept apart from the server's own list, which is cleared between clients, so a test can
      // still count requests afterwards.
      all_received.push_back(received[handled]);
      const dw::Reply reply = world.service.handle(connection, received[handled], kNow);
      for (const Bytes& m : reply.messages) server.send_message(m);
      // Closed a little later, once the client has read the last replies.
      if (reply.close) close_in = 50;
    }
    if (close_in > 0 && --close_in == 0) {
      server.close_peer();
      end_connection();
    }
    // The other way a connection ends: the client has closed its side.
    if (server.has_peer() && server.peer_closed()) end_connection();
  }
  // May be reached both by the server's close and by the client's, so the flag makes sure the
  // service is told once per connection.
  void end_connection() {
    if (connection_closed) return;
    connection_closed = true;
    world.service.closed(connection);
  }
  // Ready for the next client: the last connection is over.
  void next_connection() {
    // There is no client to poll here; the loop just runs the server until it notices the closed
    // socket. If that never happens, the assertion returns before anything is reset.
    ASSERT_TRUE(run_until(nullptr, [&] { return connection_closed; }));
    server.close_peer();
    // The list and the index must be reset together. With an old index of, say, 5, the next
    // client's first five messages would be skipped.
    server.clear_received();
    handled = 0;
    connection = dw::GameConnection{};
    connection_closed = false;
  }

  // Starts the connection only. Nothing is answered until run_until lets client and server take
  // turns.
  std::unique_ptr<Client> connect(const std::string& ticket) {
    auto client = std::make_unique<Client>(server.port(), ticket);
    client->net().connect_game_socket();
    return client;
  }
  // Lets client and server take turns in one thread until the condition holds, for at most 4000
  // rounds, so a missing answer fails the test and does not hang it. The socket is checked each
  // round because the session may have dropped it.
  template <typename Done>
  bool run_until(Client* client, Done done) {
    for (int i = 0; i < 4000; ++i) {
      if (done()) return true;
      if (client != nullptr && client->session.m_game_socket != nullptr) client->net().poll_game_socket();
      serve();
    }
    return done();
  }
  std::size_t received_of(std::uint32_t id) const {
    std::size_t n = 0;
    for (const Bytes& m : all_received) n += id_of(m) == id ? 1 : 0;
    return n;
  }
  // Dropping the socket is how the client logs out. The server must see that before the connection
  // is reset for the next client.
  void leave(Client& client) {
    client.session.m_game_socket.reset();
    next_connection();
  }

  qm::test::TempDir dir;
  qm::test::NetScriptedServer server;
  GameWorld world;
  dw::GameConnection connection;
  bool connection_closed = false;
  // Zero means no close is pending.
  int close_in = 0;
  std::size_t handled = 0;
  std::vector<Bytes> all_received;
};

TEST_F(GameRoad, FirstVisitDownloadsTheTablesNextFindsThemCurrent) {
  SKIP_UNLESS_LOGIN_SIDE(world);
  auto first = connect(world.tickets.issue("alba", "Alba", 1000));
  // Waits for all three because they come as separate messages, and the checks below need each of
  // them.
  ASSERT_TRUE(run_until(first.get(), [&] {
    return !first->map_enter.empty() && !first->screen_of(net::kMsgItemList).empty() &&
           first->data->static_data_complete;
  }));
  EXPECT_EQ(received_of(net::kMsgTableRequest), 1u);
  for (int n = 0; n < dw::kStaticTableCount; ++n) {
    // The hash cached for each table must be the server's own, since the second visit is judged by
    // these hashes.
    EXPECT_EQ(ConfigCache::get().get_hash(n), dw::server_tables().hashes[n]) << "table " << n << " cached";
  }
  EXPECT_EQ(first->core->map_name_overrides.at(dw::kDemoMapKey), dw::kDemoMapDisplayName);
  const auto enter = net::read_map_enter(first->map_enter.data(), first->map_enter.size());
  ASSERT_TRUE(enter.has_value());
  EXPECT_EQ(enter->map_key, dw::kDemoMapKey);
  // Map enter names the corner of the view, so the player's tile is that corner plus the player's
  // fixed place in it.
  const dw::Tile start{enter->view_x + dw::kMapEnterPlayerX, enter->view_y + dw::kMapEnterPlayerY};
  const std::vector<std::string> road = {
      "game-entry alba Alba", "init-data Alba", "cache-check 0/8 current", "tables 8",
      "map-enter " + std::string(dw::kDemoMapKey) + " " + std::to_string(start.x) + " " + std::to_string(start.y), "item-list 22 items",
      "spell-learned " + std::to_string(dw::kDemoSpell), "pet list of 3 pets",
      "pet Azzy stands beside the player", "recipes 3 in 2 messages"};
  // The week's top players close the entry, wherever the map left room.
  std::vector<std::string> lines = world.record.lines();
  // Must hold before the last line is read and removed.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("dev weekly-top ", 0), 0u) << lines.back();
  lines.pop_back();
  EXPECT_EQ(lines, road);

  // In the map: a keep-alive, a step and a chat line through the client's session.
  Bytes keep(net::kKeepAliveSize);
  net::make_keep_alive(keep.data(), 1);
  first->net().send_message(keep.data(), keep.size());
  // The ping is negative until the keep-alive's echo has been read, so this waits for the answer.
  ASSERT_TRUE(run_until(first.get(), [&] { return first->session.m_ping_ms >= 0; }));
  dw::Tile open = start;
  int direction = 0;
  // Tries the directions 1 to 8 and keeps the first whose tile is walkable and free of NPCs, as
  // the server would refuse the others. A direction still 0 afterwards means the player is shut
  // in.
  for (int d = 1; d <= 8 && direction == 0; ++d) {
    const dw::Tile to{start.x + direction_tile_step(d).x, start.y + direction_tile_step(d).y};
    const bool npc = std::any_of(connection.npcs.begin(), connection.npcs.end(),
                                 [&](const dw::NpcPlace& p) { return p.tile == to; });
    if (world.map.walkable(to.x, to.y) && !npc) {
      direction = d;
      open = to;
    }
  }
  ASSERT_NE(direction, 0);
  MotionMessage step{};
  make_motion_message(step, 1, static_cast<std::int16_t>(start.x), static_cast<std::int16_t>(start.y),
                      static_cast<std::uint8_t>(direction), 0, 0, 0, 77);
  first->net().send_message(step.data(), step.size());
  // Sent right after the step without waiting for its answer, and already under the new tile.
  const Bytes chat = make_chat_plain(static_cast<std::int16_t>(open.x), static_cast<std::int16_t>(open.y), "Alba", "hello");
  first->net().send_message(chat.data(), chat.size());
  // Waiting for the chat echo is enough for both: the server answers in order on one connection,
  // so the motion reply has arrived before it.
  ASSERT_TRUE(run_until(first.get(), [&] { return !first->screen_of(kMsgChatPlain).empty(); }));
  const Bytes reply = first->screen_of(kMotionReplyId).at(0);
  EXPECT_EQ(net::get_u16(reply.data() + 4), dw::kMotionConfirm);
  EXPECT_EQ(net::get_u32(reply.data() + 17), 77u);
  const Bytes echo = first->screen_of(kMsgChatPlain).at(0);
  const ReceivedChat line = read_chat_message(echo.data(), echo.size());
  EXPECT_EQ(line.text, "hello");
  EXPECT_EQ(line.sender_id, enter->object_id);
  // The echo names the server's tile for the player, which shows that the step was applied before
  // the chat line was handled.
  EXPECT_EQ((dw::Tile{line.x, line.y}), open);

  // Logging out closes the game socket; the server lets the place go.
  leave(*first);
  EXPECT_EQ(world.record.lines().back(), "closed Alba");
  EXPECT_FALSE(world.service.world_taken());

  // The next start reads its cache and reports the hashes: all current.
  ConfigCache::get().init_at(cache_dir());
  // The record runs on across both visits, so the second visit's lines are found by counting from
  // here.
  const std::size_t lines_before = world.record.lines().size();
  all_received.clear();
  auto second = connect(world.tickets.issue("alba", "Alba", 1500));
  ASSERT_TRUE(run_until(second.get(), [&] {
    return !second->map_enter.empty() && !second->screen_of(net::kMsgItemList).empty() &&
           second->data->static_data_complete;
  }));
  EXPECT_EQ(received_of(net::kMsgTableRequest), 0u) << "nothing to ask for";
  // The third line of the second visit, after the game entry and the init-data request.
  EXPECT_EQ(world.record.lines().at(lines_before + 2), "cache-check 8/8 current");
  for (std::size_t i = lines_before; i < world.record.lines().size(); ++i) {
    EXPECT_NE(world.record.lines()[i].rfind("tables", 0), 0u) << "no tables sent the second time";
  }
  EXPECT_EQ(second->core->map_name_overrides.at(dw::kDemoMapKey), dw::kDemoMapDisplayName) << "replayed from the cache";
  leave(*second);
}

TEST_F(GameRoad, ARefusedEntryShowsTheClientItsLoginResult) {
  SKIP_UNLESS_LOGIN_SIDE(world);
  auto client = connect("not-a-ticket");
  // The refusal reaches the client because the server delays its close for a while after sending
  // it.
  ASSERT_TRUE(run_until(client.get(), [&] { return !client->login_code.empty(); }));
  EXPECT_EQ(client->login_code, "3J");
  EXPECT_EQ(client->modes.back(), net::kModeLoginResult);
  EXPECT_EQ(world.record.lines().at(0), "entry-refused unknown-ticket alba");
  // A refused client must not go on to ask for its data.
  EXPECT_EQ(received_of(net::kMsgInitDataRequest), 0u);
}

}  // namespace
