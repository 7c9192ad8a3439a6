// The framed TCP socket against the scripted server: handshake, frame limits,
// cut reasons, queues and the result codes the owner acts on.
#include "client/net/asio_socket.h"

#include <gtest/gtest.h>

#include "tests/client/net/net_test_support.h"
#include "tests/support/net_log_capture.h"

namespace {

using namespace qm::shared::net;
using qm::test::Bytes;
using qm::test::numbered_message;
using qm::test::SocketTest;

// Connects a framed socket to a scripted server and drives both ends in turn, the socket through
// poll or drain_to_queue and the server through its pump. A send returns the byte count or a kNet
// code; messages sent before the greeting wait in one queue, and those behind a partly written
// frame wait in a backlog. Received messages move through drain_to_queue into the inbound queue,
// where pop_message copies the oldest and drop_message removes it. Tests that need an open channel
// start with the handshake.
TEST_F(SocketTest, HandshakeThenMessagesFlowBothWays) {
  EXPECT_EQ(socket->poll(), kNetNeverConnected);
  handshake();
  EXPECT_EQ(socket->connected, 1);
  const Bytes hello = {'h', 'e', 'l', 'l', 'o', 0, 1};
  EXPECT_EQ(socket->send(hello.data(), hello.size()), int(hello.size()));
  ASSERT_TRUE(pump_until([&] { return server->received().size() == 1; }));
  EXPECT_EQ(server->received()[0], hello);
  EXPECT_EQ(server->client_counter(), 1u);

  server->send_message({'w', 'o', 'r', 'l', 'd'});
  server->send_message({});
  server->send_message({'!'});
  ASSERT_TRUE(receive(2));
  // The empty message is opened but never stored.
  EXPECT_EQ(take_inbound(), (std::vector<Bytes>{{'w', 'o', 'r', 'l', 'd'}, {'!'}}));
  EXPECT_FALSE(server->protocol_error());
}

TEST_F(SocketTest, PollReportsAnOpenedMessageWithItsLength) {
  handshake();
  server->send_message({7, 8, 9});
  int result = kNetNothing;
  // Ends at the first opened message, so no later poll comes between it and the read of the
  // current message. The round limit keeps a silent server from hanging the test.
  for (int i = 0; i < kRounds && result != kNetMessage; ++i) {
    result = socket->poll();
    server->pump(1);
  }
  ASSERT_EQ(result, kNetMessage);
  std::uint64_t length = 0;
  const std::uint8_t* message = socket->current_message(&length);
  EXPECT_EQ(Bytes(message, message + length), (Bytes{7, 8, 9}));
}

TEST_F(SocketTest, EachCutReasonEndsWithErrorAndTheCutCode) {
  struct Case {
    const char* reason;
    bool handshake_first;
    Bytes wire;
  };
  // The length of 22 is accepted, so this greeting gets as far as the check of the four bytes
  // after it and is refused there with a reason of its own.
  Bytes other_magic = {22, 0, 0x9E, 0x5A, 0xC3, 0x18};
  other_magic.resize(22, 1);
  // Read low byte first, 22 and 1 make a length of 278. It gets the same reason as a length of 30,
  // so the second length byte counts too.
  Bytes second_length_byte = {22, 1, 0x9E, 0x5A, 0xC3, 0x17};
  second_length_byte.resize(22, 1);
  Bytes long_first = {30, 0};
  long_first.resize(30, 0);
  // A frame carries 18 bytes besides its message, so 17 cannot hold even an empty one.
  Bytes short_frame = {17, 0};
  short_frame.resize(17, 0);
  // An empty wire stands for a sealed frame that is damaged in the loop, because it can only be
  // sealed once the handshake is done.
  const Case cases[] = {
      {"el server no mando el saludo cifrado", false, long_first},
      {"el server no mando el saludo cifrado", false, second_length_byte},
      {"saludo del server invalido", false, other_magic},
      {"cuadro mas corto que la firma", true, short_frame},
      {"paquete con la firma invalida", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // A cut ends the connection for good, so each case gets a new server and a new socket.
    server = std::make_unique<qm::test::NetScriptedServer>();
    socket = make_socket();
    if (c.handshake_first) {
      handshake();
    } else {
      // Without the automatic greeting, the raw bytes below are the first thing the socket reads.
      server->set_auto_greet(false);
      connect();
      ASSERT_EQ(poll_until_result(), kNetConnected);
    }
    Bytes wire = c.wire;
    if (wire.empty()) {
      wire = server->seal_frame({1, 2, 3});
      // Flips one bit at the end and leaves the length as it was, so the frame arrives whole and
      // fails only when its signature is checked.
      wire.back() ^= 0x80;
    }
    server->send_raw(wire);
    EXPECT_EQ(poll_until_result(), kNetError);
    // All cuts share this code; the reason text is what tells them apart.
    EXPECT_EQ(socket->last_error, 0xC0DE);
    EXPECT_EQ(socket->cut_reason(), c.reason);
  }
}

TEST_F(SocketTest, LargestFrameIsAcceptedAndTheNextSizeRefusedForGood) {
  handshake();
  // The largest message allowed: 60000 bytes make a frame of 60018.
  server->send_message(numbered_message(1, 60000));
  ASSERT_TRUE(receive(1));
  const std::vector<Bytes> got = take_inbound();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].size(), 60000u);

  // A valid sealed frame, one byte over the limit: L = 60019.
  server->send_raw(server->seal_frame(numbered_message(2, 60001)));
  int drained = 0;
  // The result is kept inside the condition, because the pump stops at the first drain that
  // returns something other than 0.
  ASSERT_TRUE(pump_until([&] { return (drained = socket->drain_to_queue()) != 0; }));
  EXPECT_EQ(drained, kDrainTooLarge);
  // The refused frame's body is never read as frames.
  server->send_message({1});
  // Repeats both calls while the server goes on sending, to show that the refusal lasts and that
  // the valid message sent afterwards never reaches the queue.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(socket->poll(), kNetTooLarge);
    EXPECT_EQ(socket->drain_to_queue(), kDrainTooLarge);
    server->pump(1);
  }
  EXPECT_EQ(socket->inbound_count(), 0u);
}

TEST_F(SocketTest, SendLimitsAndEmptyMessages) {
  const Bytes one = {1};
  EXPECT_EQ(socket->send(one.data(), 1), kNetTooLarge);  // no size set yet: nothing fits
  // With a size set, the same send now fails because the socket is not open, which shows that the
  // size is checked before the state.
  socket->set_max_message_size(60000);
  EXPECT_EQ(socket->send(one.data(), one.size()), kNetNotOpen);
  socket = make_socket();
  handshake();
  const Bytes largest = numbered_message(5, 60000);
  const Bytes too_large = numbered_message(6, 60001);
  EXPECT_EQ(socket->send(too_large.data(), too_large.size()), kNetTooLarge);
  EXPECT_EQ(socket->send(largest.data(), largest.size()), 60000);
  // For an empty message 0 means success: it is framed and sent, and the server receives it as its
  // second message.
  EXPECT_EQ(socket->send(nullptr, 0), 0);
  ASSERT_TRUE(pump_until([&] { return server->received().size() == 2; }));
  EXPECT_EQ(server->received()[0], largest);
  EXPECT_TRUE(server->received()[1].empty());
}

TEST_F(SocketTest, PreHandshakeQueueHoldsTheLimitThenLeavesInOrder) {
  server->set_auto_greet(false);
  connect();
  // Sends are accepted before the connection is even up. The queue holds 300, and the next one is
  // refused instead of pushing out an older message.
  for (std::uint32_t i = 0; i < 300; ++i) {
    const Bytes message = numbered_message(i, 12);
    ASSERT_EQ(socket->send(message.data(), message.size()), 12) << i;
  }
  const Bytes extra = numbered_message(300, 12);
  EXPECT_EQ(socket->send(extra.data(), extra.size()), kNetQueueFull);
  ASSERT_EQ(poll_until_result(), kNetConnected);
  // The server has its peer but no message, so the queue is still held back although the
  // connection is open. Only the greeting releases it.
  ASSERT_TRUE(pump_until([&] { return server->received().empty() && server->has_peer(); }));
  server->send_greeting();
  ASSERT_TRUE(pump_until([&] { return server->received().size() == 300; }));
  for (std::uint32_t i = 0; i < 300; ++i) {
    ASSERT_EQ(qm::test::message_number(server->received()[i]), i);
  }
  // The server counts 300 messages from the client, so the refused one used up no number.
  EXPECT_EQ(server->client_counter(), 300u);
  EXPECT_EQ(socket->pre_handshake_count(), 0u);
}

TEST_F(SocketTest, NothingGoesBeforeTheOpeningMessageAndOnlyTheFirstFewHeldBackAreLogged) {
  qm::test::LogCapture log;
  constexpr std::uint32_t kOpening = 0x05040205;
  // Set before connecting, so that nothing can slip out ahead of the opening message.
  socket->require_first_message(kOpening);
  connect();
  // Twelve refusals give eight logged lines and one closing line that says the rest are not
  // logged. The stub below is the thirteenth and adds to the count but not to the log.
  for (std::uint32_t i = 1; i <= 12; ++i) {
    const Bytes early = numbered_message(i, 27);
    EXPECT_EQ(socket->send(early.data(), early.size()), kNetHeldBack) << i;
  }
  const Bytes stub = {1, 2, 3};
  EXPECT_FALSE(socket->admits(stub.data(), stub.size())) << "too short to be the opening";
  EXPECT_EQ(socket->held_back_count(), 13u);
  // Messages held back are dropped, not queued, so the caller has to send them again if they still
  // matter.
  EXPECT_EQ(socket->pre_handshake_count(), 0u);
  EXPECT_EQ(log.count("[NET] held back 0x"), 8u) << log.text();
  EXPECT_EQ(log.count("[NET] more messages held back before 0x05040205; not logged"), 1u) << log.text();

  const Bytes opening = numbered_message(kOpening, 61);
  // The opening message passes and clears the awaited number, and from then on other messages pass
  // as well. Both go out in this order once the greeting arrives.
  EXPECT_EQ(socket->send(opening.data(), opening.size()), 61);
  EXPECT_EQ(socket->awaited_first_message(), 0u);
  const Bytes after = numbered_message(7, 27);
  EXPECT_EQ(socket->send(after.data(), after.size()), 27);
  ASSERT_EQ(poll_until_result(), kNetConnected);
  ASSERT_TRUE(pump_until([&] { return server->received().size() == 2; }));
  EXPECT_EQ(qm::test::message_number(server->received()[0]), kOpening);
  EXPECT_EQ(qm::test::message_number(server->received()[1]), 7u);
}

TEST_F(SocketTest, DrainStoresAtMostABatchAndStopsAtTheQueueLimit) {
  handshake();
  Bytes burst;
  for (std::uint32_t i = 0; i < 500; ++i) {
    // Frames are sealed in sending order and joined into one burst of 500 x 28 = 14000 bytes, so a
    // drain finds more than it may take at once.
    const Bytes frame = server->seal_frame(numbered_message(i, 10));
    burst.insert(burst.end(), frame.begin(), frame.end());
  }
  server->send_raw(burst);
  int first = 0;
  ASSERT_TRUE(pump_until([&] { return (first = socket->drain_to_queue()) != 0; }));
  // One call stores at most 300 messages; later calls bring the other 200, still in order.
  EXPECT_EQ(first, 300);
  ASSERT_TRUE(receive(500));
  EXPECT_EQ(socket->inbound_count(), 500u);
  const std::vector<Bytes> got = take_inbound();
  for (std::uint32_t i = 0; i < 500; ++i) ASSERT_EQ(qm::test::message_number(got[i]), i);

  // Fills the inbound queue to its limit with empty records, which push_inbound stores although an
  // empty message from the server is not stored.
  for (int i = 0; i < 2000; ++i) socket->push_inbound(nullptr, 0);
  server->send_message({42});
  for (int i = 0; i < 20; ++i) {
    server->pump(1);
    EXPECT_EQ(socket->drain_to_queue(), 0);
  }
  EXPECT_EQ(socket->inbound_count(), 2000u);
  // Dropping one record makes room, and the message that was waiting all along is then taken. A
  // full queue delays messages but does not lose them.
  ASSERT_TRUE(socket->drop_message());
  EXPECT_EQ(socket->drain_to_queue(), 1);
}

TEST_F(SocketTest, PopCopiesTheOldestWithItsZeroTailAndKeepsIt) {
  qm::shared::net::InboundMessage record;
  // A marker value, to show that a pop from an empty queue leaves the caller's record alone.
  record.length = 77;
  EXPECT_FALSE(socket->pop_message(record));
  EXPECT_EQ(record.length, 77u);
  EXPECT_FALSE(socket->drop_message());

  const Bytes first = {1, 2, 3};
  socket->push_inbound(first.data(), first.size());
  socket->push_inbound(first.data(), 1);
  ASSERT_TRUE(socket->pop_message(record));
  // The second pop returns the same message, because only drop_message removes it. A reader that
  // never drops would see the first message forever.
  ASSERT_TRUE(socket->pop_message(record));
  EXPECT_EQ(record.length, 3u);
  // 1024 zero bytes follow the message, while length still gives its real size of 3. Code that
  // walks the bytes has to use length and not the size of the vector.
  ASSERT_EQ(record.bytes.size(), 3u + 1024u);
  EXPECT_EQ(Bytes(record.bytes.begin(), record.bytes.begin() + 3), first);
  EXPECT_EQ(Bytes(record.bytes.begin() + 3, record.bytes.end()), Bytes(1024, 0));
  ASSERT_TRUE(socket->drop_message());
  ASSERT_TRUE(socket->pop_message(record));
  EXPECT_EQ(record.length, 1u);
}

TEST_F(SocketTest, PeerCloseAndResetEndTheStream) {
  // An orderly close and a reset have to look the same to the owner: one drain reports the closed
  // socket, and after that poll and send both answer that it is not open.
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "close");
    server = std::make_unique<qm::test::NetScriptedServer>();
    socket = make_socket();
    handshake();
    reset ? server->reset_peer() : server->close_peer();
    int drained = 0;
    ASSERT_TRUE(pump_until([&] { return (drained = socket->drain_to_queue()) != 0; }));
    EXPECT_EQ(drained, kDrainSocketClosed);
    EXPECT_EQ(socket->state, ASIOSocket::SocketState::closed);
    EXPECT_EQ(socket->poll(), kNetNotOpen);
    const Bytes one = {1};
    EXPECT_EQ(socket->send(one.data(), one.size()), kNetNotOpen);
  }
}

TEST_F(SocketTest, AddressesMustBeLiteralAndIpv6LiteralsGetAnIpv6Socket) {
  // A host name is refused at once, without a lookup, and the socket still counts as never
  // connected, so the same one can be used for the handshake below.
  EXPECT_FALSE(socket->connect("localhost", server->port()));
  EXPECT_FALSE(socket->connect("", server->port()));
  EXPECT_EQ(socket->poll(), kNetNeverConnected);
  // An IPv4-mapped IPv6 literal only connects from an IPv6 socket.
  handshake("::ffff:127.0.0.1");
  const Bytes hello = {1, 2};
  EXPECT_EQ(socket->send(hello.data(), hello.size()), 2);
  ASSERT_TRUE(pump_until([&] { return server->received().size() == 1; }));
}

TEST_F(SocketTest, DeletingAPendingSocketLeavesTheSharedContextSafe) {
  qm::test::NetScriptedServer spare;
  auto other = make_socket();
  ASSERT_TRUE(other->connect("127.0.0.1", spare.port()));
  // The socket is deleted while its connection attempt is still pending, having never been polled.
  other.reset();
  // Runs the shared context again for another socket, so a completion left over from the deleted
  // one would come up here.
  handshake();
  EXPECT_EQ(socket->connected, 1);
}

class RefusedConnectTest : public SocketTest {};

TEST_F(RefusedConnectTest, RefusedConnectReportsItsCodeAndRetriesWithAGrowingDelay) {
  qm::test::FakeClock clock;
  ASSERT_TRUE(socket->connect("127.0.0.1", qm::test::unused_local_port()));
  socket->set_max_message_size(60000);
  // The delay doubles after each failure until the cap holds it: the first failure waits
  // kFirstRetryDelayMs, the second twice that.
  std::uint32_t expected_delay = ASIOSocket::kFirstRetryDelayMs;
  for (int failure = 0; failure < 7; ++failure) {
    SCOPED_TRACE(failure);
    ASSERT_EQ(poll_until_result(), kNetConnectFailed);
    EXPECT_EQ(socket->last_error, 10061);
    EXPECT_EQ(socket->retry_delay_ms(), expected_delay);
    // No new attempt before the delay has passed, however often it is polled.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(step(), kNetNothing);
    // The clock moves by exactly the announced delay, so the next attempt has to be due at that
    // moment and not a step later.
    clock.advance(expected_delay);
    expected_delay = std::min(expected_delay * 2, ASIOSocket::kRetryDelayCapMs);
  }
  // After the seventh wait, this poll starts an attempt and has no result yet, so the delay reads
  // 0.
  EXPECT_EQ(socket->poll(), kNetNothing);
  EXPECT_EQ(socket->retry_delay_ms(), 0u);  // a new attempt is under way
  EXPECT_EQ(socket->connected, 0);
}

class BackpressureTest : public SocketTest {
 protected:
  BackpressureTest() : SocketTest(4096) {}
};

TEST_F(BackpressureTest, APartialWriteKeepsOrderAndTheBacklogHasALimit) {
  // Allows a backlog of 8 frames, few enough for the test to fill it.
  socket = make_socket(8);
  handshake();
  // With the server not reading, the buffers between the two ends fill up until a write stops
  // partway.
  server->set_reading(false);
  std::uint32_t number = 0;
  int result = 0;
  for (; number < 200; ++number) {
    const Bytes message = numbered_message(number, 60000);
    result = socket->send(message.data(), message.size());
    // The message that would block is not lost: its frame is partly written and the rest is kept.
    // That is why number is raised once more after the loop, so this message counts as sent.
    if (result == kNetWouldBlock) break;
    ASSERT_EQ(result, 60000);
  }
  ASSERT_EQ(result, kNetWouldBlock);
  ASSERT_EQ(socket->writable, 0);
  ++number;
  // Later sends queue behind the rest of the partly written frame.
  while (socket->backlog_count() < 8) {
    const Bytes message = numbered_message(number, 100);
    ASSERT_EQ(socket->send(message.data(), message.size()), 100);
    ++number;
  }
  const Bytes dropped = numbered_message(number, 100);
  // The refused message keeps its number unused, so number is still the exact count the server has
  // to receive.
  EXPECT_EQ(socket->send(dropped.data(), dropped.size()), kNetQueueFull);
  EXPECT_EQ(socket->poll(), kNetBacklogPending);

  server->set_reading(true);
  ASSERT_TRUE(pump_until([&] { return server->received().size() == number; }));
  for (std::uint32_t i = 0; i < number; ++i) {
    // The numbers have to run without a gap across the partly written frame and the backlog; a
    // later frame written too early would break the stream.
    ASSERT_EQ(qm::test::message_number(server->received()[i]), i);
  }
  EXPECT_FALSE(server->protocol_error());
  EXPECT_EQ(socket->backlog_count(), 0u);
  // Once the backlog is empty the socket marks itself writable again.
  EXPECT_EQ(socket->writable, 1);
}

}  // namespace
