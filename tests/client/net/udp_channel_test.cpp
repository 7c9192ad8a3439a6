// The UDP side channel against a scripted ENet peer on 127.0.0.1: binding
// after both hello and session token, routing modes, echo replies and
// forged downlink datagrams.
#include "client/net/udp_channel.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "client/net/asio_socket.h"
#include "client/net/messages.h"
#include "tests/support/net_enet_peer.h"
#include "tests/support/net_log_capture.h"

namespace {

using namespace qm::shared::net;
using qm::test::Bytes;
using qm::test::NetEnetPeer;

// Runs the process-wide UDP channel against a peer in the same process, with both ends pumped from
// the test thread. Since the channel's state is shared, the fixture shuts it down before and after
// each test and lends it a socket whose keys are derived directly, without a handshake. The stages
// build on each other: connect, bind with hello and session token, set a routing mode, then
// exchange datagrams. The tests judge by what the peer received and by the channel's own counters.
// Name lookups go through a gated resolver on a worker thread, so that state needs a lock.
class UdpChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    udp_channel_shutdown();  // whatever an earlier frame update started
    std::uint8_t client_nonce[kNonceSize] = {1, 2, 3};
    std::uint8_t server_nonce[kNonceSize] = {9, 8, 7};
    // Marked as secured and given keys by hand; the peer gets the mirrored keys from the same two
    // nonces.
    socket.secured = 1;
    socket.crypto = std::make_unique<SessionCrypto>();
    derive_session_keys(*socket.crypto, false, client_nonce, server_nonce);
    derive_session_keys(peer.crypto, true, client_nonce, server_nonce);
    udp_channel_set_auth_socket(&socket);
    udp_channel_set_delivery_socket(&socket);
    for (int i = 0; i < 16; ++i) server_token[i] = std::uint8_t(0xA0 + i);
  }
  void TearDown() override {
    // The channel was given the address of the socket member, so it is stopped while that socket
    // still exists.
    udp_channel_shutdown();
    udp_channel_set_resolver(nullptr);
  }

  template <typename Done>
  bool pump(Done done) {
    // The limit turns a condition that does not come true into a false result instead of a hang.
    // The condition is tested once more after the loop because the last round may have met it.
    for (int i = 0; i < 3000; ++i) {
      if (done()) return true;
      udp_channel_service();
      peer.pump(1);
    }
    return done();
  }
  // Lets a few service rounds pass so that anything in flight arrives.
  void settle() {
    // For checks that something did not happen, where there is no condition to wait for.
    for (int i = 0; i < 30; ++i) {
      udp_channel_service();
      peer.pump(1);
    }
  }
  // Channel 0 carries control packets, with the type in the first byte, which is cut off here. The
  // peer's record keeps growing over a test, so callers compare counts or take an index.
  std::vector<Bytes> controls(std::uint8_t type) const {
    std::vector<Bytes> out;
    for (const auto& p : peer.received_on(0))
      if (!p.bytes.empty() && p.bytes[0] == type) out.emplace_back(p.bytes.begin() + 1, p.bytes.end());
    return out;
  }
  void connect() {
    ASSERT_TRUE(udp_channel_connect("127.0.0.1", peer.port()));
    EXPECT_TRUE(udp_channel_is_connecting());
    // Waits for both ends, as one may see the connection before the other does.
    ASSERT_TRUE(pump([&] { return udp_channel_is_connected() && peer.connected(); }));
  }
  // Suits the first binding of a test only: with one already on record the wait would end at once.
  void bind(const std::string& token) {
    udp_channel_set_session_token(token, &socket);
    peer.send_hello(77, server_token);
    ASSERT_TRUE(pump([&] { return !controls(kUdpBinding).empty(); }));
  }
  // Control packets are ordered: the echo that follows the mode comes back
  // only after the mode was handled.
  void set_mode(std::uint8_t mode) {
    // Replies to earlier calls stay on record, so the wait must look for one more than there were.
    const std::size_t echoes = controls(kUdpEchoReply).size();
    peer.send_control(kUdpRoutingMode, {mode});
    peer.send_control(kUdpEchoRequest, {mode});
    ASSERT_TRUE(pump([&] { return controls(kUdpEchoReply).size() > echoes; }));
  }

  // Declared before the socket that is built on its context, and so destroyed after it.
  qm::shared::net::NetIoContext io;
  ASIOSocket socket{io.context(), 300};
  NetEnetPeer peer;
  std::uint8_t server_token[16];
};

TEST_F(UdpChannelTest, RefusesBadTargetsAndIdleCalls) {
  qm::test::LogCapture log;
  EXPECT_FALSE(udp_channel_connect("", 9908));
  EXPECT_FALSE(udp_channel_connect(nullptr, 9908));
  EXPECT_FALSE(udp_channel_connect("127.0.0.1", 0));
  EXPECT_FALSE(udp_channel_is_connecting());
  EXPECT_EQ(udp_channel_stats_line(), "");
  udp_channel_drop_session("G:silent");
  // With no session to drop, the call must not write the log line that DropSessionForgetsThePeer
  // looks for.
  EXPECT_EQ(log.text().find("descartada"), std::string::npos);
  const Bytes message(20, 1);
  EXPECT_FALSE(udp_channel_send(message.data(), message.size(), &socket));
}

TEST_F(UdpChannelTest, BindsOnlyAfterBothHelloAndToken) {
  connect();
  EXPECT_TRUE(udp_channel_connect("127.0.0.1", peer.port())) << "a peer is present: nothing to do";
  udp_channel_set_session_token("session-token-1", &socket);
  settle();
  EXPECT_TRUE(controls(kUdpBinding).empty()) << "no hello yet";

  // Four bytes of session number, low byte first, and three bytes where a 16-byte server token
  // belongs. The number is taken over, but no binding may follow.
  peer.send_control(kUdpHello, {5, 0, 0, 0, 1, 2, 3});
  pump([&] { return udp_channel_stats().session_id == 5; });
  settle();
  EXPECT_EQ(udp_channel_stats().session_id, 5u);
  EXPECT_TRUE(controls(kUdpBinding).empty()) << "a short hello carries no server token";

  peer.send_hello(77, server_token);
  ASSERT_TRUE(pump([&] { return !controls(kUdpBinding).empty(); }));
  const Bytes binding = controls(kUdpBinding).at(0);
  // A 32-byte token field and a 16-byte tag. The 15 characters of this token are followed by 17
  // zero bytes.
  ASSERT_EQ(binding.size(), 48u);
  Bytes token_field(32, 0);
  const std::string token = "session-token-1";
  std::copy(token.begin(), token.end(), token_field.begin());
  EXPECT_EQ(Bytes(binding.begin(), binding.begin() + 32), token_field);
  std::uint8_t tag[16];
  // The tag covers the whole padded field, not just the 15 characters, and is keyed to the server
  // token from the hello.
  peer.crypto.udp_auth_tag(server_token, token_field.data(), 32, tag);
  EXPECT_EQ(Bytes(binding.begin() + 32, binding.end()), Bytes(tag, tag + 16));

  udp_channel_set_session_token("session-token-1", &socket);
  settle();
  EXPECT_EQ(controls(kUdpBinding).size(), 1u) << "the same token binds once";
  udp_channel_set_session_token("session-token-2", &socket);
  // A changed token binds again at once, without another hello from the peer.
  ASSERT_TRUE(pump([&] { return controls(kUdpBinding).size() == 2; }));

  // A token longer than the field is compared over what is stored.
  const std::string long_token(40, 'L');
  udp_channel_set_session_token(long_token, &socket);
  ASSERT_TRUE(pump([&] { return controls(kUdpBinding).size() == 3; }));
  // Comparing all 40 characters with the shorter stored copy would find a difference on each call
  // and bind every time.
  for (int i = 0; i < 3; ++i) udp_channel_set_session_token(long_token, &socket);
  settle();
  EXPECT_EQ(controls(kUdpBinding).size(), 3u);
}

TEST_F(UdpChannelTest, RoutingModesDecideWhatGoesOverUdp) {
  connect();
  bind("tok");
  Bytes motion(20, 0);
  put_u32(motion.data(), kMsgMotion);
  Bytes command(27, 0);
  put_u32(command.data(), kMsgCommonCommand);
  // Being bound is not enough: until the peer sets a mode, the send is refused.
  EXPECT_FALSE(udp_channel_send(motion.data(), motion.size(), &socket)) << "no routing mode yet";
  EXPECT_FALSE(udp_channel_is_active());

  set_mode(3);
  EXPECT_EQ(udp_channel_routing_mode(), 0) << "mode 3 changes nothing";

  struct Case {
    std::uint8_t mode;
    bool sent;
    bool motion_reliable;
  };
  // Mode 1 sends both messages reliably, mode 2 sends motion unreliably but the command still
  // reliably, and mode 0 sends neither. Mode 0 comes last so that it has to switch off a channel
  // in use; its last column is not read.
  const Case cases[] = {{1, true, true}, {2, true, false}, {0, false, true}};
  for (const Case& c : cases) {
    set_mode(c.mode);
    EXPECT_EQ(udp_channel_is_active(), c.sent) << int(c.mode);
    const std::size_t before = peer.received_on(1).size();
    EXPECT_EQ(udp_channel_send(motion.data(), motion.size(), &socket), c.sent) << int(c.mode);
    EXPECT_EQ(udp_channel_send(command.data(), command.size(), &socket), c.sent) << int(c.mode);
    if (!c.sent) continue;
    ASSERT_TRUE(pump([&] { return peer.received_on(1).size() == before + 2; })) << int(c.mode);
    const auto datagrams = peer.received_on(1);
    EXPECT_EQ(datagrams[before].reliable, c.motion_reliable) << int(c.mode);
    EXPECT_TRUE(datagrams[before + 1].reliable) << int(c.mode);
    // Copied because open_udp needs a writable buffer.
    Bytes sealed = datagrams[before].bytes;
    std::uint8_t* payload = nullptr;
    std::size_t payload_size = 0;
    // Just the motion datagram is opened. The command's number is skipped each time, which the
    // peer's keys allow since datagram numbers may have gaps.
    ASSERT_TRUE(peer.crypto.open_udp(sealed.data(), sealed.size(), &payload, &payload_size));
    EXPECT_EQ(Bytes(payload, payload + payload_size), motion);
  }
}

TEST_F(UdpChannelTest, EchoRepliesAreCutTo63Bytes) {
  connect();
  Bytes long_payload(100);
  for (std::size_t i = 0; i < long_payload.size(); ++i) long_payload[i] = std::uint8_t(i);
  peer.send_control(kUdpEchoRequest, long_payload);
  // An empty request still earns a reply, one with the type byte alone.
  peer.send_control(kUdpEchoRequest, {});
  ASSERT_TRUE(pump([&] { return controls(kUdpEchoReply).size() == 2; }));
  // Of the 100 bytes 0 to 99, those from 0 to 62 come back.
  EXPECT_EQ(controls(kUdpEchoReply)[0], Bytes(long_payload.begin(), long_payload.begin() + 63));
  EXPECT_TRUE(controls(kUdpEchoReply)[1].empty());
}

TEST_F(UdpChannelTest, DownlinkDatagramsReachTheQueueAndForgeriesAreCountedAndLoggedOnce) {
  qm::test::LogCapture log;
  connect();
  Bytes message(10, 0);
  put_u32(message.data(), 0x0ABCDEF0);
  peer.send_datagram(message);
  ASSERT_TRUE(pump([&] { return udp_channel_stats().game_messages_in == 1; }));
  ASSERT_EQ(socket.inbound_count(), 1u);
  qm::shared::net::InboundMessage popped;
  // pop_message leaves the record queued until drop_message is called. The count of 1 checked
  // after the forgeries is therefore still this message.
  ASSERT_TRUE(socket.pop_message(popped));
  EXPECT_EQ(Bytes(popped.bytes.begin(), popped.bytes.begin() + popped.length), message);

  const Bytes forged(40, 0x5A);
  peer.send_raw_datagram(forged);
  peer.send_raw_datagram(forged);
  // Both forgeries are counted but they share a single log line, so a flood of them cannot fill
  // the log.
  ASSERT_TRUE(pump([&] { return udp_channel_stats().game_messages_dropped == 2; }));
  EXPECT_EQ(log.count("bajada UDP con firma invalida"), 1u);
  EXPECT_EQ(socket.inbound_count(), 1u);

  // A full inbound queue drops the datagram instead of growing without bound.
  while (socket.inbound_count() < ASIOSocket::kInboundLimit) socket.push_inbound(message.data(), message.size());
  peer.send_datagram(message);
  ASSERT_TRUE(pump([&] { return udp_channel_stats().game_messages_dropped == 3; }));
  EXPECT_EQ(socket.inbound_count(), ASIOSocket::kInboundLimit);

  udp_channel_set_delivery_socket(nullptr);
  peer.send_datagram(message);
  // The total runs over all causes: two forgeries, one datagram for the full queue and this one.
  ASSERT_TRUE(pump([&] { return udp_channel_stats().game_messages_dropped == 4; }));
  EXPECT_EQ(log.count("bajada UDP con firma invalida"), 1u) << "no delivery socket: counted, not logged";
}

TEST_F(UdpChannelTest, DropSessionForgetsThePeer) {
  qm::test::LogCapture log;
  connect();
  bind("tok");
  set_mode(1);
  ASSERT_TRUE(udp_channel_is_active());
  EXPECT_NE(udp_channel_stats_line().find("rtt="), std::string::npos);
  udp_channel_drop_session("G:silent");
  EXPECT_FALSE(udp_channel_is_active());
  EXPECT_FALSE(udp_channel_is_connected());
  EXPECT_EQ(udp_channel_stats().session_id, 0u);
  // The line still names session 77 although the number reads 0 by now, so its values must be
  // collected before the session is cleared.
  EXPECT_NE(log.text().find("[ENet] sesion UDP descartada (G:silent): session=77 rtt="), std::string::npos);
}

// A resolver that answers only when the test opens it, like a name server
// that does not reply. It is shared with the lookup's worker, which may
// outlive the test's interest in it.
struct ResolverGate {
  std::mutex mutex;
  // Serves waits for three different conditions, so each change wakes all waiters and each wait
  // tests its own condition.
  std::condition_variable changed;
  bool open = false;
  // Empty stands for a failed lookup.
  std::optional<std::uint32_t> answer;
  // Counted on entry, while returned is counted on the way out; a difference means a worker is
  // still inside the resolver.
  int calls = 0;
  int returned = 0;
  std::vector<std::string> hosts;

  // The gate stays open afterwards, so later lookups are answered at once. Called before any
  // lookup, it gives a resolver that does not block.
  void release(std::optional<std::uint32_t> value) {
    const std::lock_guard<std::mutex> lock(mutex);
    open = true;
    answer = value;
    changed.notify_all();
  }
  int call_count() {
    const std::lock_guard<std::mutex> lock(mutex);
    return calls;
  }
  bool wait_called(int count) {
    std::unique_lock<std::mutex> lock(mutex);
    // Gives false if the count is not reached within five seconds, so the calling test fails
    // instead of hanging.
    return changed.wait_for(lock, std::chrono::seconds(5), [&] { return calls >= count; });
  }
  // Waits for the worker to give its answer back (it never blocks past release).
  bool wait_returned(int count) {
    std::unique_lock<std::mutex> lock(mutex);
    // The count rises just before the resolver returns, so true means the answer is settled, not
    // that the channel has received it.
    return changed.wait_for(lock, std::chrono::seconds(5), [&] { return returned >= count; });
  }
};

// The resolver holds its own share of the gate, so a worker that finishes late still finds it
// alive. The lock is given up during the wait, which lets the test call release() and call_count()
// meanwhile.
UdpHostResolver gated(const std::shared_ptr<ResolverGate>& gate) {
  return [gate](const std::string& host) -> std::optional<std::uint32_t> {
    std::unique_lock<std::mutex> lock(gate->mutex);
    ++gate->calls;
    gate->hosts.push_back(host);
    // Wakes wait_called() before the worker starts to wait itself.
    gate->changed.notify_all();
    // Bounded only so that a frame that waits on it fails instead of hanging.
    gate->changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate->open; });
    ++gate->returned;
    gate->changed.notify_all();
    // If the wait ran out unreleased, this is still empty and counts as a failed lookup.
    return gate->answer;
  };
}

std::uint32_t loopback() {
  in_addr address{};
  ::inet_pton(AF_INET, "127.0.0.1", &address);
  // In network byte order, as inet_pton stores it.
  return address.s_addr;
}

TEST_F(UdpChannelTest, HostNamesAreLookedUpWithoutStoppingTheFrame) {
  qm::test::LogCapture log;
  auto gate = std::make_shared<ResolverGate>();
  udp_channel_set_resolver(gated(gate));
  // The gate holds a lookup for up to ten seconds, so a single frame that waited on it would break
  // the two-second limit below.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(udp_channel_connect("game.test", peer.port()));
  for (int frame = 0; frame < 50; ++frame) {
    udp_channel_service();
    // Asking again for the same target counts as success but must not start a second lookup; the
    // call count of 1 below confirms it.
    EXPECT_TRUE(udp_channel_connect("game.test", peer.port())) << "the attempt is under way";
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2))
      << "a frame waited on the resolver";
  EXPECT_TRUE(udp_channel_is_connecting());
  EXPECT_FALSE(udp_channel_is_connected());
  EXPECT_FALSE(udp_channel_connect("other.test", peer.port())) << "one lookup at a time";
  // The worker may not have entered the resolver yet when the frames are done, so its call is
  // awaited before the calls are counted.
  ASSERT_TRUE(gate->wait_called(1));
  EXPECT_EQ(gate->call_count(), 1);

  gate->release(loopback());
  ASSERT_TRUE(pump([&] { return udp_channel_is_connected() && peer.connected(); }));
  EXPECT_EQ(gate->hosts, std::vector<std::string>{"game.test"});
  EXPECT_EQ(log.count("[ENet] connecting to game.test:" + std::to_string(peer.port()) + " over UDP"), 1u);
}

TEST_F(UdpChannelTest, FailedLookupIsLoggedAndTheNextAttemptLooksAgain) {
  qm::test::LogCapture log;
  auto gate = std::make_shared<ResolverGate>();
  // Opened in advance with no address, so each lookup fails without delay.
  gate->release(std::nullopt);
  udp_channel_set_resolver(gated(gate));
  // True means the attempt was started; the failure shows later, while the channel is being
  // serviced.
  EXPECT_TRUE(udp_channel_connect("nowhere.test", peer.port()));
  ASSERT_TRUE(pump([&] { return !udp_channel_is_connecting(); }));
  EXPECT_FALSE(udp_channel_is_connected());
  EXPECT_EQ(log.count("[ENet] cannot resolve host nowhere.test"), 1u);

  EXPECT_TRUE(udp_channel_connect("nowhere.test", peer.port()));
  ASSERT_TRUE(pump([&] { return !udp_channel_is_connecting(); }));
  // A failed name is not remembered: the second attempt asks the resolver again.
  EXPECT_EQ(gate->call_count(), 2);
  // A literal needs no lookup at all.
  connect();
  EXPECT_EQ(gate->call_count(), 2);
}

TEST_F(UdpChannelTest, ShutdownAbandonsALookupInFlight) {
  auto gate = std::make_shared<ResolverGate>();
  udp_channel_set_resolver(gated(gate));
  EXPECT_TRUE(udp_channel_connect("slow.test", peer.port()));
  // Makes sure the worker is inside the resolver, so the shutdown really meets a lookup in flight.
  ASSERT_TRUE(gate->wait_called(1));
  const auto started = std::chrono::steady_clock::now();
  udp_channel_shutdown();
  // The gate is still closed here, so a shutdown that waited for the worker would take far longer.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_FALSE(udp_channel_is_connecting());

  // The late answer goes nowhere; a new start is clean.
  gate->release(loopback());
  // The old answer has to be given before the channel is serviced, or the check that it is ignored
  // would prove nothing.
  ASSERT_TRUE(gate->wait_returned(1));
  udp_channel_service();
  EXPECT_FALSE(udp_channel_is_connecting());
  connect();
}

}  // namespace
