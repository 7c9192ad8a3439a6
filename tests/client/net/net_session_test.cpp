// The game object's session driver: send results, the per-frame polls with
// their budgets, the end-of-connection rules, login responses and dispatch.
#include "client/net/net_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "client/net/net_results.h"
#include "tests/client/net/net_test_support.h"

namespace {

using namespace qm::shared::net;
using qm::test::Bytes;
using qm::test::FakeClock;
using qm::test::NetScriptedServer;

// Stands in for the game around the session. Callbacks append what they receive to the vectors
// below, and the plain fields at the end choose the answers, so a test sets those first, drives
// the session and then compares the records. Init data, map enter, notify and static data share
// one list, which lets a test check the order across these four routes.
class FakeHost : public INetSessionHost {
 public:
  void change_game_mode(std::uint8_t mode) override { modes.push_back(mode); }
  bool screen_on_game_message(std::uint32_t id, std::uint16_t, const std::uint8_t*,
                              std::size_t length) override {
    seen_ids.push_back(id);
    seen_lengths.push_back(length);
    // Time passes inside the handler, which is how a test makes messages use up the poll's time
    // budget. The pointer is null unless a test supplies a clock, and that clock must live as long
    // as messages are being handled.
    if (clock != nullptr) clock->advance(handler_ms);
    // With consumed_id left at 0, a message whose id is nonzero is reported as not consumed.
    return id == consumed_id;
  }
  bool screen_on_login_response(std::uint16_t code, const std::uint8_t*) override {
    login_codes.push_back(code);
    return screen_claims_login;
  }
  void apply_server_configuration(const std::uint8_t*, std::size_t) override { ++configurations; }
  void set_light_level(std::uint8_t level) override { light_levels.push_back(level); }
  void on_init_data(const std::uint8_t*, std::size_t) override { routed.push_back(kMsgInitData); }
  void on_map_enter(const std::uint8_t*, std::size_t) override { routed.push_back(kMsgMapEnter); }
  bool notify_dispatch(std::uint32_t id, const std::uint8_t*, std::size_t) override {
    routed.push_back(id);
    return true;
  }
  void on_static_data_message(std::uint32_t id, const std::uint8_t*, std::size_t) override {
    routed.push_back(id);
  }
  bool udp_channel_send(const std::uint8_t* bytes, std::size_t, ASIOSocket&) override {
    // The id is recorded before the answer is given, so udp_ids lists what was offered, including
    // messages the channel refused. Reading it needs at least four bytes.
    udp_ids.push_back(get_u32(bytes));
    return udp_takes;
  }
  void udp_channel_set_session_token(std::string_view token, ASIOSocket&) override {
    tokens.emplace_back(token);
  }
  void set_city_hall_page(std::uint8_t page) override { pages.push_back(page); }
  void set_player_town_flags(std::uint8_t side, std::uint8_t citizen,
                             std::uint8_t civilian) override {
    // Replaces the whole vector, so after a clear an empty one means that this callback was not
    // reached.
    flags = {side, citizen, civilian};
  }
  bool observer_mode() const override { return observer; }
  std::int16_t player_tile_x() const override { return 12; }
  std::int16_t player_tile_y() const override { return 34; }

  std::vector<std::uint8_t> modes;
  std::vector<std::uint32_t> seen_ids;
  std::vector<std::size_t> seen_lengths;
  std::vector<std::uint16_t> login_codes;
  std::vector<std::uint8_t> light_levels;
  std::vector<std::uint32_t> routed;
  std::vector<std::uint32_t> udp_ids;
  std::vector<std::string> tokens;
  std::vector<std::uint8_t> pages;
  std::vector<std::uint8_t> flags;
  int configurations = 0;
  std::uint32_t consumed_id = 0;
  bool screen_claims_login = false;
  bool udp_takes = false;
  bool observer = false;
  FakeClock* clock = nullptr;
  int handler_ms = 0;
};

// Builds a zero-filled message with the id at offset 0 and the type at offset 4. A size too small
// for one of them leaves it out: 5 bytes carry an id but no type, and 0 to 3 bytes carry neither.
Bytes message_with_id(std::uint32_t id, std::size_t size, std::uint16_t type = 0) {
  Bytes out(size, 0);
  if (size >= 4) put_u32(out.data(), id);
  if (size >= 6) put_u16(out.data() + 4, type);
  return out;
}

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() {
    state.m_game_server_address = "127.0.0.1";
    state.m_game_server_port = server.port();
  }

  // A game socket that never connected: sends give -121 (or -132 when too large).
  void offline_socket() {
    state.m_game_socket = std::make_unique<ASIOSocket>(state.m_io_context->context(), 300);
    state.m_game_socket->set_max_message_size(kMaxMessageSize);
  }

  // Drives both ends by turns until the condition holds. The condition is tested before each round
  // and once more after the last, and the limit of 4000 rounds turns a condition that never comes
  // true into a false result instead of a hang. Both sockets are polled, so game and login tests
  // can share it.
  template <typename Done>
  bool poll_until(Done done) {
    for (int i = 0; i < 4000; ++i) {
      if (done()) return true;
      session.poll_game_socket();
      session.poll_login_socket();
      server.pump(1);
    }
    return done();
  }

  // Connects the game socket, sends the entry and waits for the keys.
  void enter_game() {
    session.connect_game_socket();
    // A failed ASSERT returns from this helper alone; the calling test carries on with its next
    // line.
    ASSERT_TRUE(poll_until([&] { return server.received().size() == 1; }));
    // Drops the game entry so that tests can count the messages that follow from zero.
    server.clear_received();
  }

  NetScriptedServer server;
  NetSessionState state;
  FakeHost host;
  // The session is built from state and host, so both are declared before it. Members are
  // destroyed in reverse order, which takes the session down first.
  NetSession session{state, host};
};

TEST_F(SessionTest, SendWithoutGameSocketFailsAndChangesNothing) {
  // A common command is one the side channel would accept, so the empty udp_ids below shows that a
  // missing game socket stops the send before anything is offered.
  const Bytes message = message_with_id(kMsgCommonCommand, 27);
  EXPECT_FALSE(session.send_message(message.data(), message.size()));
  EXPECT_TRUE(host.modes.empty());
  EXPECT_TRUE(host.udp_ids.empty());
  EXPECT_EQ(state.m_disconnect_reason, "");
}

TEST_F(SessionTest, OnlyLossResultsEndTheConnection) {
  struct Case {
    int result;
    bool loss;
  };
  // The last two rows are not errors: zero and a positive result must leave the connection up,
  // just as the three harmless error codes do.
  const Case cases[] = {{kNetError, true},    {kNetClosed, true},     {kNetQueueFull, true},
                        {kNetNotOpen, false}, {kNetTooLarge, false},  {kNetWouldBlock, false},
                        {0, false},           {27, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    // A loss destroys the socket, so each row needs a fresh one.
    offline_socket();
    host.modes.clear();
    state.m_disconnect_reason.clear();
    // The return value says whether the connection survived, hence the negation.
    EXPECT_EQ(session.on_send_result(c.result), !c.loss);
    if (c.loss) {
      EXPECT_EQ(host.modes, (std::vector<std::uint8_t>{kModeConnectionLost}));
      EXPECT_EQ(state.m_disconnect_reason, "G:sendFail");
      EXPECT_EQ(state.m_disconnect_code, c.result);
      EXPECT_EQ(state.m_game_socket, nullptr);
    } else {
      EXPECT_TRUE(host.modes.empty());
      EXPECT_NE(state.m_game_socket, nullptr);
    }
  }
}

TEST_F(SessionTest, ADroppedMessageIsNotReportedAsSent) {
  offline_socket();
  const Bytes small = message_with_id(0x12345678, 10);
  const Bytes too_large = message_with_id(0x12345678, kMaxMessageSize + 1);
  EXPECT_FALSE(session.send_message(small.data(), small.size()));       // socket not open
  EXPECT_FALSE(session.send_message(too_large.data(), too_large.size()));
  // Both failures are results that do not count as a loss, so the caller gets false while the
  // socket and the game mode stay as they were.
  EXPECT_NE(state.m_game_socket, nullptr);
  EXPECT_TRUE(host.modes.empty());
}

TEST_F(SessionTest, SideChannelTakesOnlyEligibleMessages) {
  struct Case {
    std::uint32_t id;
    std::uint16_t type;
    std::size_t size;
    bool offered;
  };
  // Eligibility depends on the id and, for motion, on the type too: 0 and 8 are offered while 6
  // and 9 are not. The game entry is refused whatever its type field holds.
  const Case cases[] = {
      {kMsgCommonCommand, 2642, 27, true}, {kMsgMotion, 0, 25, true},
      {kMsgMotion, 8, 25, true},           {kMsgMotion, 6, 25, false},
      {kMsgMotion, 9, 25, false},          {kMsgKeepAlive, 0, 15, true},
      {0x2900AD30, 1, 8, true},            {kMsgGameEntry, 0, 61, false},
      {kMsgCommonCommand, 1, 5, false},  // too short to read id and type
  };
  offline_socket();
  host.udp_takes = true;
  for (const Case& c : cases) {
    host.udp_ids.clear();
    const Bytes message = message_with_id(c.id, c.size, c.type);
    // The socket is not connected, so a send over it fails. A true result can therefore come from
    // the side channel alone, and one column serves for both the offer and the return value.
    EXPECT_EQ(session.send_message(message.data(), message.size()), c.offered)
        << std::hex << c.id << " type " << c.type;
    EXPECT_EQ(host.udp_ids.size(), c.offered ? 1u : 0u);
  }
}

TEST_F(SessionTest, ObjectRequestGoesOverTcpEvenWithTheSideChannelOn) {
  // Set before entering the game, so enter_game also depends on the game entry still reaching the
  // server over TCP.
  host.udp_takes = true;
  enter_game();
  session.request_object(0x0102);
  ASSERT_TRUE(poll_until([&] { return server.received().size() == 1; }));
  EXPECT_EQ(server.received()[0], (Bytes{0x00, 0x00, 0xF4, 0x0D, 0x02, 0x01}));
  // Other messages may be offered to the side channel while polling; what matters is that the
  // object request is not among them.
  EXPECT_TRUE(host.udp_ids.empty() ||
              std::find(host.udp_ids.begin(), host.udp_ids.end(), kMsgObjectRequest) ==
                  host.udp_ids.end());
}

TEST_F(SessionTest, ConnectingSendsTheGameEntryAndWaitsForTheAnswer) {
  state.m_character_name = "Aldric";
  state.m_account_name = "acct";
  state.m_password = "pw";
  state.m_entry_ticket = "TICKET";
  // The observer flag comes from the host while the names, password and ticket come from the
  // state. It appears as the true in the expected entry below.
  host.observer = true;
  session.connect_game_socket();
  ASSERT_TRUE(poll_until([&] { return server.received().size() == 1; }));
  Bytes expected(kGameEntrySize);
  make_game_entry(expected.data(), {"Aldric", "acct", "pw", true, "TICKET"});
  EXPECT_EQ(server.received()[0], expected);
  EXPECT_EQ(host.modes, (std::vector<std::uint8_t>{kModeWaitingResponse}));
}

TEST_F(SessionTest, PollDispatchesAtMost120MessagesPerFrameInOrder) {
  enter_game();
  Bytes burst;
  for (std::uint32_t i = 0; i < 500; ++i) {
    // The ids count upwards from 0x7000000, so a lost, repeated or reordered message breaks the
    // comparison further down.
    const Bytes frame = server.seal_frame(message_with_id(0x7000000 + i, 8));
    burst.insert(burst.end(), frame.begin(), frame.end());
  }
  server.send_raw(burst);
  std::vector<std::size_t> per_poll;
  for (int i = 0; i < 4000 && host.seen_ids.size() < 500; ++i) {
    const std::size_t before = host.seen_ids.size();
    session.poll_game_socket();
    // Polls that deliver nothing are left out, so the first entry belongs to the first poll that
    // found messages.
    if (host.seen_ids.size() > before) per_poll.push_back(host.seen_ids.size() - before);
  }
  ASSERT_EQ(host.seen_ids.size(), 500u);
  for (std::uint32_t i = 0; i < 500; ++i) ASSERT_EQ(host.seen_ids[i], 0x7000000 + i);
  ASSERT_FALSE(per_poll.empty());
  // The first such poll must reach the limit exactly. Later ones may fall below it: if the whole
  // burst is waiting, 500 messages split into four polls of 120 and one of 20.
  EXPECT_EQ(per_poll.front(), 120u);
  for (std::size_t count : per_poll) EXPECT_LE(count, 120u);
  EXPECT_EQ(state.m_last_recv_id, 0x7000000u + 499);
}

TEST_F(SessionTest, PollStopsStartingMessagesAfterThreeMilliseconds) {
  enter_game();
  FakeClock clock;
  host.clock = &clock;
  host.handler_ms = 1;
  // Records go straight into the inbound queue, so network timing has no influence on how many are
  // ready.
  for (int i = 0; i < 10; ++i) state.m_game_socket->push_inbound(message_with_id(0x42, 6).data(), 6);
  session.poll_game_socket();
  // Started at 0, 1, 2 and 3 ms past the start; the fifth would start at 4.
  EXPECT_EQ(host.seen_ids.size(), 4u);
  // The six records left over stay queued, and the new poll measures its 3 ms from its own start.
  // It takes four more and leaves two.
  session.poll_game_socket();
  EXPECT_EQ(host.seen_ids.size(), 8u);
}

TEST_F(SessionTest, EmptyAndShortRecordsUpdateOnlyWhatTheyCan) {
  enter_game();
  FakeClock clock;
  // Marker values that neither record contains, so any write to these fields would be noticed.
  state.m_last_recv_id = 0xAAAA;
  state.m_last_recv_type = 0xBB;
  // An empty record is still popped and still refreshes the receive time, but it does not reach
  // the screen.
  state.m_game_socket->push_inbound(nullptr, 0);
  session.poll_game_socket();
  EXPECT_TRUE(host.seen_ids.empty());
  EXPECT_EQ(state.m_last_recv_ms, std::uint32_t(clock.now()));
  EXPECT_EQ(state.m_game_socket->inbound_count(), 0u);

  // Five bytes hold a full id but only half of the type. Neither field is updated in that case,
  // yet the size is recorded and the screen still receives the message.
  const Bytes five = {1, 2, 3, 4, 5};
  state.m_game_socket->push_inbound(five.data(), five.size());
  session.poll_game_socket();
  EXPECT_EQ(state.m_last_recv_size, 5u);
  EXPECT_EQ(state.m_last_recv_id, 0xAAAAu);
  EXPECT_EQ(state.m_last_recv_type, 0xBB);
  EXPECT_EQ(host.seen_lengths, (std::vector<std::size_t>{5}));
}

TEST_F(SessionTest, EndOfGameConnectionFollowsTheSwitchAndSuppressRules) {
  struct Case {
    const char* name;
    std::string switch_target;
    std::string account;
    bool suppress;
    std::vector<std::uint8_t> modes;
    bool auto_login;
  };
  // A switch target turns the loss into a return to login, and automatic login follows only if an
  // account name is known. Suppression leaves the mode alone and is used up by that one loss.
  const Case cases[] = {
      {"plain loss", "", "acct", false, {kModeConnectionLost}, false},
      {"character switch", "Other", "acct", false, {kModeLogin}, true},
      {"switch without account", "Other", "", false, {kModeLogin}, false},
      {"suppressed", "", "acct", true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away what the previous row left behind, so that every row enters the game from the
    // same starting point.
    server.close_peer();
    state.m_game_socket.reset();
    state.m_switch_target_name.clear();
    state.m_suppress_next_loss = false;
    state.m_auto_login = false;
    enter_game();
    // Entering the game has already recorded the waiting mode; clearing it leaves just the modes
    // caused by the loss.
    host.modes.clear();
    // The rules are set after entry and before the close, so they apply to this loss and not to
    // the connection setup.
    state.m_switch_target_name = c.switch_target;
    state.m_account_name = c.account;
    state.m_suppress_next_loss = c.suppress;
    server.close_peer();
    ASSERT_TRUE(poll_until([&] { return state.m_game_socket == nullptr; }));
    EXPECT_EQ(host.modes, c.modes);
    EXPECT_EQ(state.m_auto_login, c.auto_login);
    EXPECT_FALSE(state.m_suppress_next_loss);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The reason is stored in all four rows, including the suppressed one.
    EXPECT_EQ(state.m_disconnect_reason.rfind("G:", 0), 0u);
  }
}

TEST_F(SessionTest, ClosedConnectionIsADrainLossWithItsText) {
  enter_game();
  host.modes.clear();
  server.close_peer();
  ASSERT_TRUE(poll_until([&] { return state.m_game_socket == nullptr; }));
  // The reason is built from the game prefix, the step that failed and the text of the result.
  EXPECT_EQ(state.m_disconnect_reason, "G:drain:SocketClosed");
  EXPECT_EQ(host.modes, (std::vector<std::uint8_t>{kModeConnectionLost}));
}

TEST_F(SessionTest, OversizeFrameEndsTheConnectionAtOnceWithItsOwnReason) {
  enter_game();
  host.modes.clear();
  // One byte over the limit. The same result code is harmless when a send is refused, but on the
  // receiving side it ends the connection.
  server.send_raw(server.seal_frame(Bytes(kMaxMessageSize + 1, 1)));
  server.pump(1);
  // A single poll is made on purpose: the connection has to be gone after the poll that reads the
  // frame, not some rounds later.
  session.poll_game_socket();
  EXPECT_EQ(state.m_game_socket, nullptr);
  EXPECT_EQ(state.m_disconnect_reason, "G:MsgSizeTooLarge");
  EXPECT_EQ(state.m_disconnect_code, kNetTooLarge);
  EXPECT_EQ(host.modes, (std::vector<std::uint8_t>{kModeConnectionLost}));
  EXPECT_TRUE(host.seen_ids.empty());
}

// Login tests place a connected socket in the state themselves and leave the rest to
// poll_login_socket. The fixture's scripted server plays the login server here.
class LoginSessionTest : public SessionTest {
 protected:
  void connect_login() {
    state.m_login_socket = std::make_unique<ASIOSocket>(state.m_io_context->context(), 300);
    ASSERT_TRUE(state.m_login_socket->connect("127.0.0.1", server.port()));
    state.m_login_socket->set_max_message_size(kMaxMessageSize);
  }
};

TEST_F(LoginSessionTest, PendingRequestGoesOutAndTheFirstResponseClosesTheSocket) {
  // The request is stored before the connection exists. Polling has to send it, empty the buffer
  // and switch to the waiting mode.
  state.m_pending_login_message = message_with_id(0x01020304, 20);
  connect_login();
  ASSERT_TRUE(poll_until([&] { return server.received().size() == 1; }));
  EXPECT_EQ(server.received()[0], message_with_id(0x01020304, 20));
  EXPECT_TRUE(state.m_pending_login_message.empty());
  EXPECT_EQ(host.modes, (std::vector<std::uint8_t>{kModeWaitingResponse}));

  host.screen_claims_login = true;
  server.send_message(message_with_id(0x0ABCDEF0, 30, 3874));
  // This second response must not reach the screen, because handling the first one closes the
  // socket. Only code 3874 is expected below.
  server.send_message(message_with_id(0x0ABCDEF0, 30, 9999));
  ASSERT_TRUE(poll_until([&] { return state.m_login_socket == nullptr; }));
  EXPECT_EQ(host.login_codes, (std::vector<std::uint16_t>{3874}));
  EXPECT_EQ(state.m_last_login_msg_size, 30u);
}

TEST_F(LoginSessionTest, EmptyPendingRequestSendsNothing) {
  connect_login();
  // Waits until the connection is secured, so that the silence checked below is not just an
  // unfinished handshake.
  ASSERT_TRUE(poll_until([&] { return server.secured(); }));
  for (int i = 0; i < 20; ++i) {
    session.poll_login_socket();
    server.pump(1);
  }
  EXPECT_TRUE(server.received().empty());
  EXPECT_NE(state.m_login_socket, nullptr);
}

TEST_F(LoginSessionTest, ServerConfigurationCarriesTheLightLevelFrom21Bytes) {
  // The light level is the byte at index 20, so 21 bytes is the shortest message that has one. The
  // 20-byte message must still be applied as a configuration, which gives two configurations but
  // one light level.
  for (std::size_t size : {20u, 21u}) {
    Bytes message = message_with_id(kMsgServerConfig, size);
    if (size > 20) message[20] = 2;
    session.on_login_message(message.data(), message.size());
  }
  EXPECT_EQ(host.configurations, 2);
  EXPECT_EQ(host.light_levels, (std::vector<std::uint8_t>{2}));
}

TEST_F(LoginSessionTest, LoginLossesUseThePlainReasons) {
  connect_login();
  ASSERT_TRUE(poll_until([&] { return server.secured(); }));
  server.close_peer();
  ASSERT_TRUE(poll_until([&] { return state.m_login_socket == nullptr; }));
  // Login reasons carry neither the prefix nor the result text that the same loss gets on the game
  // connection.
  EXPECT_EQ(state.m_disconnect_reason, "drain");
  EXPECT_EQ(host.modes.back(), kModeConnectionLost);
}

TEST_F(SessionTest, ScreenSeesEveryMessageFirstAndMayConsumeIt) {
  // Claiming map enter makes the screen stop it before routing; resetting the id to 0 below lets
  // the same message through.
  host.consumed_id = kMsgMapEnter;
  const Bytes map_enter = message_with_id(kMsgMapEnter, 40);
  session.on_game_message(map_enter.size(), map_enter.data());
  EXPECT_TRUE(host.routed.empty());
  host.consumed_id = 0;
  // The last id has no route. It is absent from the expected list, so an unknown message is passed
  // over without disturbing the others.
  for (std::uint32_t id : {kMsgMapEnter, kMsgInitData, kMsgItemTable, kMsgCacheCheck,
                           kMsgReloadNotice, kMsgNotify, 0x12121212u}) {
    const Bytes message = message_with_id(id, 10);
    session.on_game_message(message.size(), message.data());
  }
  EXPECT_EQ(host.routed,
            (std::vector<std::uint32_t>{kMsgMapEnter, kMsgInitData, kMsgItemTable, kMsgCacheCheck,
                                        kMsgReloadNotice, kMsgNotify}));
}

TEST_F(SessionTest, KeepAliveEchoMeasuresThePing) {
  FakeClock clock;
  struct Case {
    std::uint32_t last_recv_ms;
    std::uint32_t sent;
    std::int32_t ping;
  };
  const std::uint32_t now = std::uint32_t(clock.now());
  // The rows depend on their order. The first gives 5000 - 4930 = 70, the second would be negative
  // and so must still show that 70, and the third has no receive time and falls back to the clock:
  // now - (now - 15) = 15.
  const Case cases[] = {
      {5000, 4930, 70},
      {5000, 6000, 70},      // an echo from the future leaves the ping alone
      {0, now - 15, 15},     // nothing popped yet: the clock's value
  };
  for (const Case& c : cases) {
    state.m_last_recv_ms = c.last_recv_ms;
    Bytes echo(kKeepAliveSize);
    make_keep_alive(echo.data(), c.sent);
    session.on_game_message(echo.size(), echo.data());
    EXPECT_EQ(state.m_ping_ms, c.ping);
  }
}

TEST_F(SessionTest, SessionTokenNeedsMoreThan38Bytes) {
  // The token callback takes a socket by reference, so one has to exist, though it need not be
  // connected.
  offline_socket();
  Bytes short_token = message_with_id(kMsgUdpSessionToken, 38);
  Bytes token = message_with_id(kMsgUdpSessionToken, 39);
  const char text[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // The token is 33 bytes starting at offset 6, and 6 + 33 = 39 gives the minimum size. The source
  // text is longer, which shows that exactly 33 bytes are taken.
  std::memcpy(token.data() + 6, text, 33);
  session.on_game_message(short_token.size(), short_token.data());
  session.on_game_message(token.size(), token.data());
  EXPECT_EQ(host.tokens, (std::vector<std::string>{std::string(text, 33)}));
}

TEST_F(SessionTest, CitizenshipAnswerSetsTownAndFlags) {
  struct Case {
    std::uint16_t type;
    const char* town;
    std::uint8_t page;
    std::vector<std::uint8_t> flags;
  };
  // Flags are side, citizen and civilian. The first two towns share side 1 and the next two side
  // 0, with civilian set for the second of each pair. An empty or unknown town gives a
  // non-citizen, and type 0 selects page 4 without touching the flags.
  const Case cases[] = {
      {1, "vuzariv", 3, {1, 1, 0}},       {1, "vuzarivtown", 3, {1, 1, 0}},
      {1, "vururevid", 3, {1, 1, 1}},     {1, "zazuvi", 3, {0, 1, 0}},
      {1, "zarurodur", 3, {0, 1, 1}},     {1, "", 3, {1, 0, 1}},
      {1, "elsewhere", 3, {1, 0, 1}},     {0, "vuzariv", 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.town);
    host.flags.clear();
    host.pages.clear();
    // on_citizenship_answer receives no length, so the buffer has to cover the whole message: 6
    // header bytes, 10 for the town and 1024 after it.
    Bytes answer = message_with_id(kMsgCitizenship, 6 + 10 + 1024, c.type);
    // The town field may be full and then has no closing zero. The 11 characters of vuzarivtown
    // are cut to vuzarivtow, which must still be recognised as the same town.
    std::memcpy(answer.data() + 6, c.town, std::min<std::size_t>(std::strlen(c.town), 10));
    session.on_citizenship_answer(answer.data());
    EXPECT_EQ(host.pages, (std::vector<std::uint8_t>{c.page}));
    EXPECT_EQ(host.flags, c.flags);
    if (c.type == 1) {
      EXPECT_EQ(state.m_town_name, std::string(c.town).substr(0, 10));
    }
  }
}

TEST_F(SessionTest, ClearQueuedCommandResetsEverything) {
  // Every member starts with a nonempty or nonzero value, so one that the reset skipped would keep
  // it.
  state.m_queued_command = {1, 500, {1, 2, 3, 4}, "text"};
  session.clear_queued_command();
  EXPECT_EQ(state.m_queued_command.pending, 0);
  EXPECT_EQ(state.m_queued_command.time_ms, 0u);
  EXPECT_EQ(state.m_queued_command.values[3], 0);
  EXPECT_TRUE(state.m_queued_command.text.empty());
}

TEST_F(SessionTest, PositionCommandCarriesThePlayersTile) {
  // A position command starts with the same id as a common command, so the side channel takes it
  // although the socket is not connected. Its byte layout is compared in messages_test.cpp.
  host.udp_takes = true;
  offline_socket();
  session.send_position_command("middleland", 3);
  EXPECT_EQ(host.udp_ids, (std::vector<std::uint32_t>{kMsgCommonCommand}));
}

}  // namespace
