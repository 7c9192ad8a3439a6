// The development server's socket loop over real loopback sockets: the
// client's own session code walks the login road and enters the game; bare
// sockets send what no client would and stop reading. The loop runs in the
// test's thread, pumped between the client's polls.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/net/asio_socket.h"
#include "client/net/messages.h"
#include "client/net/net_session.h"
#include "client/net/net_session_host.h"
#include "client/net/net_session_state.h"
#include "client/net/static_data_messages.h"
#include "client/ui/frontend/login_reply.h"
#include "client/ui/frontend/login_requests.h"
#include "client/ui/frontend/selection_reply.h"
#include "client/windows/items/travel_messages.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/screen/world_event_handlers.h"
#include "tests/client/ui/frontend/fake_reply_host.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/dev_world/raw_loopback_client.h"
#include "tools/dev_world/bounty_service.h"
#include "tools/dev_world/enchant_service.h"
#include "tools/dev_world/event_schedule_service.h"
#include "tools/dev_world/gm_service.h"
#include "tools/dev_world/map_editor_service.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/loopback_socket.h"
#include "tools/dev_world/server_loop.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
namespace fe = qm::client::frontend;
namespace net = qm::shared::net;
using dw::Bytes;
using dw::test_world::RawLoopbackClient;
using Clock = std::chrono::steady_clock;

// Bounds one wait in serve_until, not a whole test. A condition that fails to come true costs ten
// seconds and then fails, where a bare loop would hang.
constexpr auto kDeadline = std::chrono::seconds(10);
constexpr std::uint8_t kConnectionLostMode = 5;

template <std::size_t N>
Bytes bytes_of(const std::array<std::uint8_t, N>& request) {
  return Bytes(request.begin(), request.end());
}

// The number inside is fixed at 1, so two calls give equal bytes. echoes() relies on that when it
// compares the reply with a freshly built message.
Bytes keep_alive() {
  Bytes out(net::kKeepAliveSize);
  net::make_keep_alive(out.data(), 1);
  return out;
}

// The client's session host as the login and selection screens and the game
// object use it.
class ClientHost : public net::INetSessionHost {
 public:
  // Kept by reference: the state must outlive the host, and it must be the same state the session
  // polls, because the reply lengths are read from it.
  explicit ClientHost(::NetSessionState& state) : state_(state) {}
  void change_game_mode(std::uint8_t mode) override { modes.push_back(mode); }
  void set_light_level(std::uint8_t level) override { light_levels.push_back(level); }
  // The callback gets no length, so it is taken from m_last_login_msg_size in the shared state.
  // Both branches write the same `state` and `slots`: the slots a login reply filled are the ones
  // the later selection reply works on, so `selecting` has to be switched between the two
  // requests.
  bool on_front_end_response(std::uint16_t type, const std::uint8_t* bytes) override {
    if (selecting) {
      // The reply handler needs somewhere to put the selected slot; these tests have no use for it
      // and let it go.
      int selected = 0;
      return fe::handle_selection_reply(state, slots, selection, type, bytes, state_.m_last_login_msg_size,
                                        selected);
    }
    return fe::handle_login_reply(state, slots, reply_host, type, bytes, state_.m_last_login_msg_size);
  }
  // The type is the two bytes at offset 4, after the four-byte id. A message shorter than a header
  // is skipped and leaves no entry, so a test waiting for init data keeps waiting.
  void on_init_data(const std::uint8_t* bytes, std::size_t length) override {
    if (length >= net::kMessageHeaderSize) init_data.push_back(net::get_u16(bytes + 4));
  }
  // Searches the whole history of modes, not the latest one, so a loss stays visible even if
  // another mode change followed it.
  bool lost() const { return std::count(modes.begin(), modes.end(), kConnectionLostMode) != 0; }

  struct Selection : fe::ISelectionReplyHost {
    void change_game_mode(std::uint8_t) override {}
    void open_game_screen() override { ++game_screens; }
    // Copies the text, so the code stays usable after the view it came in has gone.
    void set_entry_code(std::string_view code) override { entry_code = std::string(code); }
    void log_line(std::string_view) override {}
    int game_screens = 0;
    std::string entry_code;
  };

  bool selecting = false;
  FrontEndState state;
  fe::CharacterSlots slots;
  qm::test::FakeReplyHost reply_host;
  Selection selection;
  std::vector<std::uint8_t> modes;
  std::vector<std::uint8_t> light_levels;
  std::vector<std::uint16_t> init_data;

 private:
  ::NetSessionState& state_;
};

// One generated world for the whole suite: writing it is the slow part.
class DevServerLoop : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the first test of a suite. The derived game-master fixture
  // inherits it and is a suite of its own, so it runs again there and writes a second folder after
  // the first has been torn down.
  static void SetUpTestSuite() {
    world_dir_ = new qm::test::TempDir();
    dw::generate_demo_world(world_dir_->path(), 5);
  }
  static void TearDownTestSuite() {
    delete world_dir_;
    world_dir_ = nullptr;
  }

  // Port 0 lets the system pick a free port, so runs side by side do not collide; the tests read
  // the real numbers back through login_port() and game_port(). The light level set here is the
  // one the first test expects the client to receive.
  dw::ServerOptions options() const {
    dw::ServerOptions o;
    o.world_folder = world_dir_->path();
    o.login_port = 0;
    o.game_port = 0;
    o.light_level = 2;
    // Hands out a writable pointer from a const method, which is why record_text is mutable.
    o.record = &record_text;
    return o;
  }
  // The constructor reports a bad host, port or world folder by throwing. Tests of those failures
  // therefore build a loop of their own inside a try block and do not come through here.
  void start(const dw::ServerOptions& o) { server = std::make_unique<dw::ServerLoop>(o); }
  void start() { start(options()); }

  // Pumps the server (and whatever `step` drives) until `done` or the deadline.
  template <typename Done, typename Step>
  bool serve_until(Done done, Step step) {
    // Client and server share one thread, so nothing moves except inside this loop. `done` is
    // asked before each turn and many callers drain messages in it, so it must collect what it
    // sees across calls: a message taken in one turn is not there in the next.
    const auto end = Clock::now() + kDeadline;
    while (Clock::now() < end) {
      if (done()) return true;
      step();
      server->poll_once(1);
    }
    // Asks once more, since the last poll before the deadline may have brought what was awaited.
    return done();
  }
  template <typename Done>
  bool serve_until(Done done) {
    return serve_until(done, [] {});
  }

  // Matches a whole line anywhere in the record since the server started, so a line from an
  // earlier step of the same test counts too.
  bool recorded(const std::string& line) const {
    const auto& lines = server->record().lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // rfind with position 0 can match at the very start alone, which makes it a starts-with test. It
  // serves lines whose tail varies, such as "dropped login idle" with more text behind it.
  bool recorded_prefix(const std::string& prefix) const {
    const auto& lines = server->record().lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }

  // One login-server request through the client's login socket, as the
  // front end sends it; returns once the client has dropped the link.
  void login_request(::NetSessionState& state, ClientHost& host, const Bytes& request) {
    // An ASSERT_ in this helper returns from the helper, not from the test. The caller runs on and
    // has to check the host's state itself.
    net::NetSession session(state, host);
    // Nothing here writes the request to the socket. It waits in the state until the session's
    // polling sends it, so it is set before the link is opened.
    state.m_pending_login_message = request;
    state.m_login_socket = std::make_unique<net::ASIOSocket>(state.m_io_context->context(), 300);
    ASSERT_TRUE(state.m_login_socket->connect("127.0.0.1", server->login_port()));
    state.m_login_socket->set_max_message_size(net::kMaxMessageSize);
    // The session resets the socket pointer when it drops the link, so a null pointer is the sign
    // that the exchange is over. The session has to be polled in the step, as the server's own
    // turn does not move the client.
    ASSERT_TRUE(serve_until([&] { return state.m_login_socket == nullptr; }, [&] { session.poll_login_socket(); }));
  }

  // A secured bare connection.
  std::unique_ptr<RawLoopbackClient> raw_secured(int port) {
    // A function that returns a value cannot use ASSERT_, so a failure is noted and the client is
    // returned anyway. Later checks on it may then fail as well.
    auto client = std::make_unique<RawLoopbackClient>(port);
    EXPECT_TRUE(client->connected());
    client->send_greeting();
    EXPECT_TRUE(serve_until([&] { return client->secured(); }));
    return client;
  }
  // A keep-alive sent on `client` comes back.
  bool echoes(RawLoopbackClient& client) {
    // Exactly one message may come back. Replies still unread on this client would make the size
    // check fail, so it suits links with nothing else pending.
    client.write(client.seal(keep_alive()));
    std::vector<Bytes> got;
    // The result can be ignored: if the deadline passes, `got` is empty and the size check below
    // gives false.
    serve_until([&] {
      for (Bytes& m : client.messages()) got.push_back(std::move(m));
      return !got.empty();
    });
    return got.size() == 1 && got[0] == keep_alive();
  }
  // A complete login with fresh client state. Tests that mistreat the server call it last, to show
  // that new connections still get proper service.
  void login_road_works() {
    ::NetSessionState state;
    state.m_io_context = std::make_unique<net::NetIoContext>();
    ClientHost host(state);
    login_request(state, host, bytes_of(fe::build_login_request("bram", "bram-dev", "WS1")));
    ASSERT_NE(host.slots[0], nullptr);
    EXPECT_EQ(host.slots[0]->name, "Bram");
    EXPECT_FALSE(host.lost());
  }

  static qm::test::TempDir* world_dir_;
  // Declared ahead of `server` so that it is destroyed after it: the loop was given a pointer to
  // this stream in its options.
  mutable std::ostringstream record_text;
  std::unique_ptr<dw::ServerLoop> server;
};

qm::test::TempDir* DevServerLoop::world_dir_ = nullptr;

TEST_F(DevServerLoop, TheClientLogsInTakesATicketAndEntersTheGame) {
  start();
  ASSERT_NE(server->login_port(), 0);
  ASSERT_NE(server->game_port(), 0);
  ::NetSessionState state;
  state.m_io_context = std::make_unique<net::NetIoContext>();
  ClientHost host(state);

  // Login: the configuration with the light level, then the one character.
  login_request(state, host, bytes_of(fe::build_login_request("alba", "alba-dev", "WS1")));
  // The 2 comes from options(), so the value has travelled from the server's options through the
  // reply into the client.
  EXPECT_EQ(host.light_levels, (std::vector<std::uint8_t>{2}));
  ASSERT_NE(host.slots[0], nullptr);
  EXPECT_EQ(host.slots[0]->name, "Alba");
  EXPECT_EQ(host.reply_host.selection_opened, 1);
  // The client dropped the link after the reply; the server follows.
  ASSERT_TRUE(serve_until([&] { return server->connection_count() == 0; }));

  // Enter: the entry reply carries the ticket.
  host.selecting = true;
  // A second, separate login connection. Waiting for the first to leave the count keeps the order
  // of the record lines fixed for the comparison at the end.
  login_request(state, host, bytes_of(dw::test_world::demo_enter_request("Alba", "alba", "alba-dev")));
  EXPECT_EQ(host.selection.game_screens, 1);
  ASSERT_FALSE(host.selection.entry_code.empty());
  EXPECT_FALSE(host.lost()) << "no lost connection on the login road";

  // The game entry with that ticket: init data 3860.
  state.m_game_server_address = "127.0.0.1";
  state.m_game_server_port = server->game_port();
  state.m_character_name = "Alba";
  state.m_account_name = "alba";
  state.m_password = "alba-dev";
  // The ticket is what joins the two ports: it was issued on the login link and is presented here
  // on the game link.
  state.m_entry_ticket = host.selection.entry_code;
  net::NetSession session(state, host);
  session.connect_game_socket();
  ASSERT_TRUE(serve_until([&] { return !host.init_data.empty(); }, [&] { session.poll_game_socket(); }));
  EXPECT_EQ(host.init_data, (std::vector<std::uint16_t>{net::kInitDataAccepted}));
  EXPECT_FALSE(host.lost());

  // The client leaves: the server gives the world's place up.
  state.m_game_socket.reset();
  // Resetting the socket tells the server nothing directly. The loop notices the closed link on a
  // later turn, so the record line has to be waited for.
  ASSERT_TRUE(serve_until([&] { return recorded("closed Alba"); }));
  const std::vector<std::string> road = {
      "listening login 127.0.0.1:" + std::to_string(server->login_port()),
      "listening game 127.0.0.1:" + std::to_string(server->game_port()),
      "connected login", "login alba", "character-list alba",
      "connected login", "ticket alba Alba",
      "connected game", "game-entry alba Alba", "closed Alba"};
  // Compares the entire record, so an extra line fails as surely as a missing one. "connected
  // login" stands twice because login and entry each opened a link.
  EXPECT_EQ(server->record().lines(), road);
  // The record reached the stream line by line, and holds no secret.
  std::string all;
  for (const std::string& line : road) all += line + "\n";
  EXPECT_EQ(record_text.str(), all);
  EXPECT_EQ(all.find("alba-dev"), std::string::npos);
  EXPECT_EQ(all.find(host.selection.entry_code), std::string::npos);
}

TEST_F(DevServerLoop, TheGameRoadRunsThroughTheLoopToTheMap) {
  start();
  // A ticket through the login port.
  auto login = raw_secured(server->login_port());
  login->write(login->seal(bytes_of(dw::test_world::demo_enter_request("Cora", "cora", "cora-dev"))));
  std::vector<Bytes> replies;
  ASSERT_TRUE(serve_until([&] {
    for (Bytes& m : login->messages()) replies.push_back(std::move(m));
    return !replies.empty();
  }));
  // At least one byte of the code must be present, or the read below would begin past the end of
  // the reply.
  ASSERT_GE(replies[0].size(), fe::kEntryCodeOffset + 1);
  const std::string ticket = net::read_text_field(replies[0].data() + fe::kEntryCodeOffset, fe::kEntryCodeMax);
  // The login link is gone before the game link opens, so the ticket must stay valid without the
  // connection it was issued on.
  login.reset();

  // The game side: entry, cache check, every table, map enter, item list.
  RawLoopbackClient game(server->game_port(), 4096);
  game.send_greeting();
  ASSERT_TRUE(serve_until([&] { return game.secured(); }));
  // Entry, init data request and table request are written back to back without waiting for
  // answers, so the server has to take them in order from one stream.
  game.write(game.seal(dw::test_world::entry_message("Cora", "cora", ticket)));
  game.write(game.seal(dw::test_world::init_data_request("Cora", "cora")));
  net::TableFlags all{};
  all.fill(true);
  Bytes table_request(net::kTableRequestSize);
  net::make_table_request(table_request.data(), all);
  game.write(game.seal(table_request));

  // The two empty entries are placeholders that keep the indexes of `expected` and `got` in step:
  // the first table message is at 2 in both.
  std::vector<Bytes> expected = {Bytes{}, Bytes{}};  // init data and the cache check, checked by id
  for (const auto& table : dw::server_tables().messages) expected.insert(expected.end(), table.begin(), table.end());
  std::vector<Bytes> got;
  const std::size_t schedule = dw::event_schedule_messages(0).size();
  // Behind the destination list come one progress message, the schedule and two more, schedule + 3
  // in all. The list is therefore at size - 1 - (schedule + 3); with a schedule of 5 that is
  // got[size - 9], with eight messages after it. The size test comes first because the subtraction
  // is unsigned and would wrap on a short list.
  ASSERT_TRUE(serve_until([&] {
    for (Bytes& m : game.messages()) got.push_back(std::move(m));
    // The tutorial's progress stands between the destinations and the
    // schedule; the week's top players and the teleport panel's
    // destinations come last.
    return got.size() > schedule + 3 &&
           dw::test_world::id_of(got[got.size() - 4 - schedule]) == travel::kMsgDestinationList;
  }));
  // Then map enter, the two items and the old grave beside the arrival tile, the player's
  // stats, the item list, the title counters, the spell taught, the pet list,
  // the equipped pet beside the player,
  // the talent tree's state and configuration, the two parts of the recipe
  // list, the majestic points, the trial's counters, the enchanting materials
  // and recoverable items, the new-mail notice with the mail list, the two
  // achievement pages, the quest officer's mark, the teleport destinations,
  // the tutorial's progress, the event schedule, the week's top players and the teleport panel's
  // destinations.
  ASSERT_EQ(got.size(), expected.size() + 25 + schedule + dw::material_arrival(dw::demo_materials()).size());
  EXPECT_EQ(dw::test_world::id_of(got[0]), net::kMsgInitData);
  EXPECT_EQ(dw::test_world::type_of(got[0]), net::kInitDataAccepted);
  EXPECT_EQ(dw::test_world::id_of(got[1]), net::kMsgCacheCheck);
  // Tables are compared byte for byte and by position, so a changed, missing or reordered table
  // message shows at its index.
  for (std::size_t i = 2; i < expected.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "message " << i;
  EXPECT_EQ(dw::test_world::id_of(got[expected.size()]), net::kMsgMapEnter);
  for (std::size_t i = 1; i <= 2; ++i) EXPECT_EQ(dw::test_world::id_of(got[expected.size() + i]), world_events::kMsgWorldEvent);
  EXPECT_EQ(dw::test_world::id_of(got[expected.size() + 3]), net::kMsgNotify);
  EXPECT_TRUE(recorded("tables 8"));
  // Text that follows the map key is left open, hence the prefix.
  EXPECT_TRUE(recorded_prefix("map-enter " + std::string(dw::kDemoMapKey) + " "));
}

TEST_F(DevServerLoop, ACrowdStandsInTheMapAndWalksOnTheServersOwnTurns) {
  dw::ServerOptions o = options();
  o.crowd = 30;
  start(o);
  auto login = raw_secured(server->login_port());
  login->write(login->seal(bytes_of(dw::test_world::demo_enter_request("Cora", "cora", "cora-dev"))));
  std::vector<Bytes> replies;
  ASSERT_TRUE(serve_until([&] {
    for (Bytes& m : login->messages()) replies.push_back(std::move(m));
    return !replies.empty();
  }));
  ASSERT_GE(replies[0].size(), fe::kEntryCodeOffset + 1);
  const std::string ticket = net::read_text_field(replies[0].data() + fe::kEntryCodeOffset, fe::kEntryCodeMax);
  login.reset();

  RawLoopbackClient game(server->game_port(), net::kMaxMessageSize);
  game.send_greeting();
  ASSERT_TRUE(serve_until([&] { return game.secured(); }));
  game.write(game.seal(dw::test_world::entry_message("Cora", "cora", ticket)));
  // This request passes the hashes of the server's own tables, and no table request follows it.
  // The map then arrives without the tables being asked for, unlike the test above, which passes
  // no hashes and requests them.
  game.write(game.seal(dw::test_world::init_data_request("Cora", "cora", dw::server_tables().hashes)));
  // The map, then steps of the crowd with nothing more asked.
  std::size_t moves = 0;
  bool entered = false;
  ASSERT_TRUE(serve_until([&] {
    for (const Bytes& m : game.messages()) {
      const std::uint32_t id = dw::test_world::id_of(m);
      // Updated before the event check, so the order holds even when the map and the first steps
      // arrive in the same batch.
      entered = entered || id == net::kMsgMapEnter;
      if (id == dw::kObjectEventId) {
        // A failure here is noted and the pumping goes on, since EXPECT_ does not leave the
        // lambda.
        EXPECT_TRUE(entered) << "steps come after the map";
        EXPECT_EQ(dw::test_world::type_of(m), dw::kObjectEventMove);
        ++moves;
      }
    }
    // One batch can bring several steps, so the count may jump past ten; an equality test could
    // miss it.
    return moves >= 10;
  }));
  EXPECT_TRUE(recorded("crowd 30"));
}

TEST_F(DevServerLoop, AnyHostButLoopbackIsRefusedByName) {
  for (const char* host : {"0.0.0.0", "192.168.1.20", "localhost", "::1", "127.0.0.2", ""}) {
    dw::ServerOptions o = options();
    o.host = host;
    try {
      dw::ServerLoop loop(o);
      // Reached when the constructor did not throw. Each refusal must be a std::runtime_error;
      // another type would escape the catch and fail the test.
      ADD_FAILURE() << "served on \"" << host << "\"";
    } catch (const std::runtime_error& error) {
      // The refused host has to appear in quotes, so ::1 must show up as "::1", and the message
      // must also name the address that would be accepted.
      EXPECT_NE(std::string(error.what()).find(std::string("\"") + host + "\""), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("127.0.0.1"), std::string::npos) << error.what();
    }
  }
}

TEST_F(DevServerLoop, ATakenPortIsNamedInTheError) {
  // Holds the port for the whole test. If this descriptor were closed early, the loops below could
  // bind the port and no error would come.
  const dw::SocketFd taken = dw::listen_on("127.0.0.1", 0);
  const int port = dw::bound_port(taken.get());
  ASSERT_NE(port, 0);
  const std::string expected = "port " + std::to_string(port) + " on 127.0.0.1 is taken (is another server running?)";
  for (const bool login_side : {true, false}) {
    // The other port stays 0 from options(), so the clash can come from the side under test alone.
    dw::ServerOptions o = options();
    (login_side ? o.login_port : o.game_port) = port;
    try {
      dw::ServerLoop loop(o);
      ADD_FAILURE() << "bound a taken port";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), expected);
    }
  }
}

TEST_F(DevServerLoop, AMissingWorldFolderIsAClearError) {
  dw::ServerOptions o = options();
  // A path inside the suite's folder that nothing creates, so it is absent whatever the machine
  // holds.
  o.world_folder = world_dir_->path() / "no-such-world";
  try {
    dw::ServerLoop loop(o);
    ADD_FAILURE() << "served without a world";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("no-such-world"), std::string::npos) << error.what();
  }
}

TEST_F(DevServerLoop, BytesThatDoNotOpenCloseTheirConnectionAndTheServerGoesOn) {
  start();
  // A healthy game connection stays up beside the bad ones.
  auto keeper = raw_secured(server->game_port());
  ASSERT_TRUE(echoes(*keeper));

  // One bad input: the port it goes to, whether the link is secured first, the raw bytes, and the
  // exact record line they must cause. The lines all differ, so a line left by an earlier case
  // cannot satisfy a later one.
  struct Case {
    const char* name;
    bool login;
    bool greet;  // a good greeting first
    Bytes bytes;
    std::string line;
  };
  // The length goes low byte first: 0x60, 0xEA reads as 0xEA60, which is 60000. The record is
  // expected to say 59982, because the announced length counts 18 bytes besides the message
  // itself.
  Bytes oversize = {0x60, 0xEA};  // announces 60000 bytes
  // Just 400 bytes follow the announcement, so the server must refuse on the announced length;
  // waiting for the rest would run into the deadline.
  oversize.resize(400, 0x11);
  // With the 18 bytes taken off, the limit + 19 announces a message of limit + 1, the smallest
  // that is too long. The length alone is sent, so the two bytes must be enough for the refusal.
  Bytes just_over = {std::uint8_t((dw::kMaxClientMessage + 19) & 0xFF), std::uint8_t((dw::kMaxClientMessage + 19) >> 8)};
  Bytes forged(40, 0x5A);
  // The announced 40 equals the real size, so the frame passes the length checks and fails when it
  // is opened, which is the step this case is for.
  forged[0] = 40;
  forged[1] = 0;
  // The short frame announces 5 bytes and has all 5, yet that is less than the 18 a frame needs
  // around its message, so it is refused before any opening.
  const Case cases[] = {
      {"garbage greeting", true, false, Bytes(net::kGreetingSize, 0xEE), "bad-message login bad greeting"},
      {"oversize frame", false, true, oversize, "bad-message game oversize frame of 59982 bytes"},
      {"one byte over the limit", true, true, just_over,
       "bad-message login oversize frame of " + std::to_string(dw::kMaxClientMessage + 1) + " bytes"},
      {"frame that does not open", true, true, forged, "bad-message login frame that does not open"},
      {"short frame", false, true, {5, 0, 1, 2, 3}, "bad-message game short frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int port = c.login ? server->login_port() : server->game_port();
    // The greeting case needs a bare client: raw_secured would send a good greeting first, and the
    // garbage would then be taken for a frame.
    auto bad = c.greet ? raw_secured(port) : std::make_unique<RawLoopbackClient>(port);
    bad->write(c.bytes);
    ASSERT_TRUE(serve_until([&] { return bad->closed_by_peer(); }));
    EXPECT_TRUE(recorded(c.line));
    EXPECT_TRUE(echoes(*keeper)) << "the other connection is still served";
  }
  // The keeper alone is left, so each refused link has also gone from the server's count.
  EXPECT_EQ(server->connection_count(), 1u);
  login_road_works();
}

TEST_F(DevServerLoop, AClientThatStopsReadingIsDroppedBeforeItsRepliesPileUp) {
  dw::ServerOptions o = options();
  start(o);
  // A small receive window: the replies back up into the server quickly.
  RawLoopbackClient flooder(server->game_port(), 4096);
  flooder.send_greeting();
  ASSERT_TRUE(serve_until([&] { return flooder.secured(); }));
  std::size_t most_buffered = 0;
  const auto dropped = [&] { return recorded_prefix("dropped game not reading"); };
  ASSERT_TRUE(serve_until(dropped, [&] {
    // Keep-alives are echoed: each one sent is one more reply nobody reads.
    if (flooder.unsent() < 16 * 1024) {
      // New frames are added while little waits on the client's side. Above 16 KiB the step just
      // flushes, so the flood cannot grow the test's own queue without end once the server stops
      // taking bytes. Nothing calls messages() on this client, so the echoes stay unread.
      Bytes more;
      for (int i = 0; i < 500; ++i) {
        const Bytes frame = flooder.seal(keep_alive());
        more.insert(more.end(), frame.begin(), frame.end());
      }
      flooder.write(more);
    } else {
      flooder.flush();
    }
    // Sampled on each turn, because the peak is gone once the connection has been dropped.
    most_buffered = std::max(most_buffered, server->buffered_bytes());
  }));
  // The cap may be overshot by the replies made within one turn, so the bound allows 256 KiB on
  // top.
  EXPECT_LE(most_buffered, o.max_outgoing_bytes + 256 * 1024) << "bounded by the cap and one turn's replies";
  ASSERT_TRUE(serve_until([&] { return server->connection_count() == 0; }));
  EXPECT_TRUE(recorded("closed"));
  // The replies held for the dropped client must leave the total with it.
  EXPECT_EQ(server->buffered_bytes(), 0u);
  login_road_works();
}

TEST_F(DevServerLoop, RepliesHeldForASlowReaderArriveWholeAndInOrder) {
  start();
  RawLoopbackClient client(server->game_port(), 4096);
  client.send_greeting();
  ASSERT_TRUE(serve_until([&] { return client.secured(); }));
  // More echoes than the kernel's buffers hold, fewer than the loop's cap.
  constexpr std::uint32_t kCount = 20000;
  // All frames are queued before the server gets another turn. Each carries its own number, so a
  // lost, doubled or swapped echo would differ from the one expected at its place.
  for (std::uint32_t n = 0; n < kCount; ++n) {
    Bytes keep(net::kKeepAliveSize);
    net::make_keep_alive(keep.data(), n);
    client.write(client.seal(keep));
  }
  std::size_t most_buffered = 0;
  const auto track = [&] { most_buffered = std::max(most_buffered, server->buffered_bytes()); };
  // The client sends but does not collect its replies in this phase, which makes the echoes back
  // up into the loop.
  ASSERT_TRUE(serve_until([&] { return client.unsent() == 0; }, [&] {
    client.flush();
    track();
  }));
  std::uint32_t next = 0;
  bool in_order = true;
  ASSERT_TRUE(serve_until([&] {
    for (const Bytes& m : client.messages()) {
      Bytes keep(net::kKeepAliveSize);
      // `next` moves on with each message received, whether or not it matched; `in_order` stays
      // false after the first mismatch.
      net::make_keep_alive(keep.data(), next++);
      in_order = in_order && m == keep;
    }
    return next >= kCount;
  }, track));
  // Guards the test itself: if no reply had waited in the loop, the order check would say nothing
  // about held replies.
  EXPECT_GT(most_buffered, 0u) << "some replies waited in the loop";
  // The wait ends at kCount or more, so this equality is what catches surplus replies.
  EXPECT_EQ(next, kCount);
  EXPECT_TRUE(in_order);
  EXPECT_EQ(server->buffered_bytes(), 0u);
  EXPECT_FALSE(recorded_prefix("dropped"));
}

TEST_F(DevServerLoop, SilentAndAnsweredConnectionsEndAfterTheIdleTime) {
  dw::ServerOptions o = options();
  // Far below the ten-second deadline, so an idle close arrives well inside one wait.
  o.idle_timeout_ms = 150;
  start(o);
  // Connected, never a word: dropped with a line.
  RawLoopbackClient silent(server->login_port());
  ASSERT_TRUE(serve_until([&] { return silent.closed_by_peer(); }));
  EXPECT_TRUE(recorded_prefix("dropped login idle"));
  // Marks where the record stood after the first drop, so the comparison below covers the second
  // connection alone.
  const std::size_t lines = server->record().lines().size();

  // Answered, but the client never closes: closed without a line.
  auto answered = raw_secured(server->login_port());
  // A wrong password still gets an answer, and an answered link is what this half needs. The
  // client then stays open on purpose.
  answered->write(answered->seal(bytes_of(fe::build_login_request("alba", "nope", "WS1"))));
  std::vector<Bytes> replies;
  // Messages are drained before the close is tested, so a reply that arrives in the same turn as
  // the close is still collected.
  ASSERT_TRUE(serve_until([&] {
    for (Bytes& m : answered->messages()) replies.push_back(std::move(m));
    return answered->closed_by_peer();
  }));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(net::get_u16(replies[0].data() + 4), 0x0F16);
  const std::vector<std::string> after(server->record().lines().begin() + std::ptrdiff_t(lines),
                                       server->record().lines().end());
  // The full comparison also proves an absence: no "dropped" line follows the refusal, unlike the
  // silent link above.
  EXPECT_EQ(after, (std::vector<std::string>{"connected login", "login-refused alba wrong-password"}));
}

TEST_F(DevServerLoop, ConnectionsBeyondTheCapAreClosedAndRecordedOnce) {
  dw::ServerOptions o = options();
  o.max_connections = 2;
  start(o);
  // One link on each port fills the cap of two, which shows that the limit covers both ports
  // together.
  auto first = raw_secured(server->game_port());
  auto second = raw_secured(server->login_port());
  RawLoopbackClient third(server->game_port());
  RawLoopbackClient fourth(server->login_port());
  ASSERT_TRUE(serve_until([&] { return third.closed_by_peer() && fourth.closed_by_peer(); }));
  // Two clients were turned away but one "dropped" line is expected, so a run of refusals does not
  // fill the record.
  const auto& lines = server->record().lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("dropped", 0) == 0; }),
            1);
  // Which port's newcomer is met first is left open, so either line will do.
  EXPECT_TRUE(recorded_prefix("dropped game too many connections (2 open)") ||
              recorded_prefix("dropped login too many connections (2 open)"));
  EXPECT_TRUE(echoes(*first));

  // With one gone there is room again.
  first.reset();
  // The server has to notice the departure first; a client arriving before that would still meet a
  // full house and be closed.
  ASSERT_TRUE(serve_until([&] { return server->connection_count() == 1; }));
  auto again = raw_secured(server->game_port());
  EXPECT_TRUE(echoes(*again));
}

TEST_F(DevServerLoop, AGameConnectionThatEndsGivesItsPlaceUpWhicheverSideCloses) {
  start();
  // An entry without a ticket is refused and the link closes after the
  // refusal (the client leaves first here); the server records the end.
  auto refused = raw_secured(server->game_port());
  // The fields below leave the ticket unset. The password is wrong as well, but the record must
  // name the missing ticket as the reason.
  Bytes entry(net::kGameEntrySize);
  net::GameEntryFields fields;
  fields.character_name = "Alba";
  fields.account_name = "alba";
  fields.password = "x";
  net::make_game_entry(entry.data(), fields);
  refused->write(refused->seal(entry));
  std::vector<Bytes> got;
  ASSERT_TRUE(serve_until([&] {
    for (Bytes& m : refused->messages()) got.push_back(std::move(m));
    return !got.empty();
  }));
  EXPECT_EQ(net::get_u16(got[0].data() + 4), net::kInitDataRefused);
  EXPECT_FALSE(refused->closed_by_peer()) << "the refusal is not followed by the close at once";
  refused.reset();
  ASSERT_TRUE(serve_until([&] { return server->connection_count() == 0; }));
  EXPECT_TRUE(recorded("entry-refused no-ticket alba"));
  // No character entered on this link, so the line is a bare "closed", where the first test's line
  // names Alba.
  EXPECT_EQ(server->record().lines().back(), "closed");

  // A frame too short to be one: the server closes, and the end is recorded too.
  auto forged = raw_secured(server->game_port());
  // The first two bytes are the length and they are zero, less than any frame needs, so the other
  // 38 do not matter.
  forged->write(Bytes(40, 0));
  ASSERT_TRUE(serve_until([&] { return forged->closed_by_peer(); }));
  EXPECT_EQ(server->connection_count(), 0u);
  const auto& lines = server->record().lines();
  ASSERT_GE(lines.size(), 2u);
  // The reason is written first and the end of the connection after it.
  EXPECT_EQ(lines[lines.size() - 2], "bad-message game short frame");
  EXPECT_EQ(lines.back(), "closed");
}

TEST_F(DevServerLoop, ABoardRequestInTheMapIsAnsweredWithTheBountyBoard) {
  start();
  auto login = raw_secured(server->login_port());
  login->write(login->seal(bytes_of(dw::test_world::demo_enter_request("Cora", "cora", "cora-dev"))));
  std::vector<Bytes> replies;
  ASSERT_TRUE(serve_until([&] {
    for (Bytes& m : login->messages()) replies.push_back(std::move(m));
    return !replies.empty();
  }));
  ASSERT_GE(replies[0].size(), fe::kEntryCodeOffset + 1);
  const std::string ticket = net::read_text_field(replies[0].data() + fe::kEntryCodeOffset, fe::kEntryCodeMax);
  login.reset();

  RawLoopbackClient game(server->game_port());
  game.send_greeting();
  ASSERT_TRUE(serve_until([&] { return game.secured(); }));
  game.write(game.seal(dw::test_world::entry_message("Cora", "cora", ticket)));
  game.write(game.seal(dw::test_world::init_data_request("Cora", "cora")));
  net::TableFlags all{};
  all.fill(true);
  Bytes table_request(net::kTableRequestSize);
  net::make_table_request(table_request.data(), all);
  game.write(game.seal(table_request));
  bool in_map = false;
  ASSERT_TRUE(serve_until([&] {
    // The destination list comes near the end of the arrival, well after the map itself. Whatever
    // is drained here is thrown away.
    for (Bytes& m : game.messages()) in_map = in_map || dw::test_world::id_of(m) == travel::kMsgDestinationList;
    return in_map;
  }));

  // The board window's request as the client builds it.
  Bytes request(net::kCommonCommandSize);
  make_common_command(request.data(), dw::kCmdBountyBoard, 20, 20, 0);
  game.write(game.seal(request));
  Bytes board;
  ASSERT_TRUE(serve_until([&] {
    for (Bytes& m : game.messages()) {
      // The last arrival messages can still be on their way, so the answer is picked out by id and
      // type and not by being the next message.
      if (dw::test_world::id_of(m) == net::kMsgNotify && dw::test_world::type_of(m) == dw::kBountyBoardNotice)
        board = std::move(m);
    }
    return !board.empty();
  }));
  EXPECT_GE(board.size(), 2928u);
  EXPECT_EQ(board[6], 3);
  EXPECT_TRUE(recorded("bounty board 3 own 1"));
}

// The game master's side through the loop: the login state the Server tab
// changes is the login port's too, and the server ends links of its own accord.
class DevServerLoopGm : public DevServerLoop {
 protected:
  // The reply to one entry request on the login port.
  Bytes enter_reply(std::string_view character, std::string_view account, std::string_view password) {
    // Each call opens its own login link, which closes when the function returns.
    auto login = raw_secured(server->login_port());
    login->write(login->seal(bytes_of(dw::test_world::demo_enter_request(character, account, password))));
    std::vector<Bytes> replies;
    EXPECT_TRUE(serve_until([&] {
      for (Bytes& m : login->messages()) replies.push_back(std::move(m));
      return !replies.empty();
    }));
    // An empty result means that no reply came before the deadline; that failure has already been
    // noted above.
    return replies.empty() ? Bytes{} : replies[0];
  }
  // A client in the map, its arrival read.
  std::unique_ptr<RawLoopbackClient> in_world(const std::string& character, const std::string& account) {
    const Bytes accepted = enter_reply(character, account, account + "-dev");
    EXPECT_GE(accepted.size(), fe::kEntryCodeOffset + 1);
    // The EXPECT_ above does not stop the function, so this return keeps the read below within the
    // reply. Callers check for null before they use the client.
    if (accepted.size() <= fe::kEntryCodeOffset) return nullptr;
    const std::string ticket = net::read_text_field(accepted.data() + fe::kEntryCodeOffset, fe::kEntryCodeMax);
    auto game = std::make_unique<RawLoopbackClient>(server->game_port(), net::kMaxMessageSize);
    game->send_greeting();
    EXPECT_TRUE(serve_until([&] { return game->secured(); }));
    game->write(game->seal(dw::test_world::entry_message(character, account, ticket)));
    // Passing the server's table hashes brings the map without a table request.
    game->write(game->seal(dw::test_world::init_data_request(character, account, dw::server_tables().hashes)));
    bool in_map = false;
    EXPECT_TRUE(serve_until([&] {
      // Stops at the map enter message, so later arrival messages may still be queued. Tests built
      // on this client filter what they read with is_gm_reply.
      for (Bytes& m : game->messages()) in_map = in_map || dw::test_world::id_of(m) == net::kMsgMapEnter;
      return in_map;
    }));
    return game;
  }
  // The game-master replies of one sub-command that arrive until `done`.
  static bool is_gm_reply(const Bytes& m, std::uint16_t sub) {
    // Judges one message: the shared reply id must match, and then the sub-command in the type
    // field. Callers go through their messages and ask for each.
    return dw::test_world::id_of(m) == dw::kMsgGmReply && dw::test_world::type_of(m) == sub;
  }
};

TEST_F(DevServerLoopGm, TheServerTabsCloseReachesTheLoginPortWhereOnlyTheGameMasterEnters) {
  start();
  auto cora = in_world("Cora", "cora");
  ASSERT_NE(cora, nullptr);
  // Starts as zeros, so fields that are not set below go out as zero.
  Bytes close(dw::kLoginControlRequestSize, 0);
  net::put_u32(close.data(), dw::kMsgGmRequest);
  net::put_u16(close.data() + 4, dw::kGmLoginRequest);
  close[6] = dw::kLoginClose;
  net::put_u32(close.data() + 10, 1);
  // This text has to come back in Alba's refusal further down, which ties the tab's request on the
  // game port to the login port.
  net::write_text_field(close.data() + 35, 24, "Restart");
  cora->write(cora->seal(close));
  std::vector<std::uint8_t> actions;
  bool answered = false;
  ASSERT_TRUE(serve_until([&] {
    for (const Bytes& m : cora->messages()) {
      if (is_gm_reply(m, dw::kGmLoginState)) answered = m[8] == 1;
      if (is_gm_reply(m, dw::kGmServerClose)) actions.push_back(m[6]);
    }
    // Waits for the final action, and the comparison below then allows exactly one countdown ahead
    // of it; a repeated countdown would fail.
    return !actions.empty() && actions.back() == dw::kCloseDone;
  }));
  EXPECT_TRUE(answered) << "the tab's reply said closing";
  EXPECT_EQ(actions, (std::vector<std::uint8_t>{dw::kCloseCountdown, dw::kCloseDone}));

  const Bytes refused = enter_reply("Alba", "alba", "alba-dev");
  ASSERT_EQ(refused.size(), fe::kRefusalNoticeSize);
  EXPECT_EQ(net::get_u16(refused.data() + 4), 0x0F21);
  EXPECT_EQ(refused[6], 8);
  EXPECT_EQ(net::read_text_field(refused.data() + 7, 24), "Restart");
  EXPECT_TRUE(recorded("login-refused alba server-closed"));
  // The same request from the game master's account gets a different reply type from the one Alba
  // received, so the closure does not apply to her.
  EXPECT_EQ(net::get_u16(enter_reply("Cora", "cora", "cora-dev").data() + 4), 0x0F22);
  EXPECT_FALSE(cora->closed_by_peer()) << "the game master stays";
}

TEST_F(DevServerLoopGm, ABanEndsThePlayersLinkAMomentLater) {
  start();
  auto alba = in_world("Alba", "alba");
  ASSERT_NE(alba, nullptr);
  // The ban is given as a chat line sent by Alba's own client, and it is that client's link that
  // ends.
  alba->write(alba->seal(make_chat_plain(20, 20, "Alba", std::string(dw::kBanLine) + " 0")));
  bool banned = false;
  ASSERT_TRUE(serve_until([&] {
    // Drained before the close is tested, so a moderation message that arrives together with the
    // close is still seen.
    for (const Bytes& m : alba->messages()) banned = banned || is_gm_reply(m, dw::kGmModeration);
    return alba->closed_by_peer();
  }));
  EXPECT_TRUE(banned) << "the ban came before the end";
  EXPECT_TRUE(recorded("dev ban 0"));
  EXPECT_TRUE(recorded("gm link ended"));
}

TEST_F(DevServerLoopGm, TheMapEditorsSnapshotAndSafeZoneArriveWholeOverTheLink) {
  start();
  auto cora = in_world("Cora", "cora");
  ASSERT_NE(cora, nullptr);
  Bytes snapshot(dw::kMapRequestSize, 0);
  net::put_u32(snapshot.data(), dw::kMsgGmRequest);
  net::put_u16(snapshot.data() + 4, dw::kGmMapRequest);
  snapshot[dw::kMapRequestMonstersAt] = 1;
  Bytes safe_zone(dw::kTileBatchSize, 0);
  net::put_u32(safe_zone.data(), dw::kMsgGmRequest);
  net::put_u16(safe_zone.data() + 4, dw::kGmSafeZone);
  // Both requests go out before either answer is read, so the replies may come in any order; the
  // wait below collects them by type.
  cora->write(cora->seal(snapshot));
  cora->write(cora->seal(safe_zone));
  Bytes described;
  std::size_t runs = 0;
  // Starts at 1 so that it differs from `runs` at 0; otherwise the wait could end before any part
  // had come. The first part replaces it with the real total.
  std::size_t total = 1;
  ASSERT_TRUE(serve_until([&] {
    for (const Bytes& m : cora->messages()) {
      if (is_gm_reply(m, dw::kGmMapSnapshot)) described = m;
      // The size is checked before the fields at offsets 26 and 30 are read. Each part gives its
      // own number of runs at 30 and the total of the whole answer at 26, so adding up the parts
      // shows when the last has arrived.
      if (is_gm_reply(m, dw::kGmSafeRows) && m.size() >= dw::kSafeRowsHeadSize) {
        runs += net::get_u16(m.data() + 30);
        total = net::get_u32(m.data() + 26);
      }
    }
    return !described.empty() && runs == total;
  }));
  // The exact size shows that a message this long crosses the link whole.
  ASSERT_EQ(described.size(), 22196u);
  EXPECT_EQ(described[6], 0);
  EXPECT_EQ(net::read_text_field(described.data() + 10, 11), "huntzone1");
  EXPECT_GT(net::get_u16(described.data() + 40), 0) << "spots";
  // The count must equal the demo world's ordinary and boss kinds together.
  EXPECT_EQ(net::get_u16(described.data() + 46), dw::kDemoNpcKinds.size() + dw::kDemoBossKinds.size());
  // As many runs as the safe square has tiles along one side.
  EXPECT_EQ(runs, static_cast<std::size_t>(dw::kSafeSquareSide));
  EXPECT_TRUE(recorded("gm map 50 huntzone1 with monsters"));
}

}  // namespace
