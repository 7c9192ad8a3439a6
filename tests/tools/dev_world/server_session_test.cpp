// The server-role session as the development server feeds it: frames split
// or packed any way open in order, and what cannot be a frame stops the
// session before the peer can make it hold more than one frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "client/net/session_crypto.h"
#include "tests/support/server_session.h"

namespace {

namespace net = qm::shared::net;
using qm::test::ServerSession;
using Bytes = std::vector<std::uint8_t>;

// Feeds a server-role session from a client end that uses the client's own crypto, and checks what
// comes out as messages, faults and pending bytes. ClientEnd makes the greeting and seals frames;
// Secured runs the greeting exchange, so a test starts with keys on both sides. This limit is on
// the message, without the frame's overhead.
constexpr std::size_t kLimit = 4096;

// The client's end of one connection, sealing with the client's crypto.
struct ClientEnd {
  ClientEnd() { net::make_greeting(greeting, nonce); }
  // Keys from the server's greeting at the front of `from_server`.
  void secure(const Bytes& from_server) {
    std::uint8_t server_nonce[net::kNonceSize];
    // An ASSERT here leaves only this function, not the calling test, which then goes on without
    // derived keys.
    ASSERT_GE(from_server.size(), net::kGreetingSize);
    ASSERT_TRUE(net::check_greeting(from_server.data(), net::kGreetingSize, server_nonce));
    net::derive_session_keys(crypto, false, nonce, server_nonce);
  }
  Bytes frame(const Bytes& message) {
    Bytes out(message.size() + net::kFrameOverhead, 0);
    // The length goes low byte first and counts the whole frame, itself included: a frame of 318
    // bytes starts with 62, 1.
    out[0] = std::uint8_t(out.size() & 0xFF);
    out[1] = std::uint8_t(out.size() >> 8);
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!message.empty()) std::memcpy(out.data() + 2, message.data(), message.size());
    crypto.seal(out.data(), message.size());
    return out;
  }
  std::uint8_t greeting[net::kGreetingSize];
  std::uint8_t nonce[net::kNonceSize];
  net::SessionCrypto crypto;
};

struct Secured {
  Secured() {
    session.set_max_message_size(kLimit);
    // The session answers the client's greeting with its own, which secure() needs before it can
    // derive the keys.
    session.feed(client.greeting, sizeof client.greeting);
    client.secure(session.take_outgoing());
  }
  ServerSession session;
  ClientEnd client;
};

TEST(DevServerSession, FramesOpenInOrderHoweverTheBytesArrive) {
  std::vector<Bytes> sent;
  // The sizes include an empty message and one exactly at the limit, both of which must pass.
  for (std::size_t size : {std::size_t(6), std::size_t(0), kLimit, std::size_t(300)}) {
    sent.emplace_back(size, std::uint8_t(size));
  }
  // Chunks of 1 split even the length field, 7 cuts across frame borders, and 5000 takes all four
  // frames in one feed.
  for (std::size_t chunk : {std::size_t(1), std::size_t(7), std::size_t(5000)}) {
    SCOPED_TRACE(chunk);
    Secured fresh;
    Bytes again;
    for (const Bytes& m : sent) {
      const Bytes frame = fresh.client.frame(m);
      again.insert(again.end(), frame.begin(), frame.end());
    }
    for (std::size_t at = 0; at < again.size(); at += chunk) {
      fresh.session.feed(again.data() + at, std::min(chunk, again.size() - at));
    }
    EXPECT_FALSE(fresh.session.protocol_error());
    EXPECT_EQ(fresh.session.take_messages(), sent);
    EXPECT_EQ(fresh.session.pending_bytes(), 0u);
  }
}

TEST(DevServerSession, WhatCannotBeAFrameStopsTheSessionAtOnce) {
  using Fault = ServerSession::Fault;
  struct Case {
    const char* name;
    Bytes bytes;
    Fault fault;
  };
  // The first two bytes read as length 40 (0x28, 0), which matches the 40 bytes sent, so the frame
  // is complete and only its tag is wrong.
  Bytes forged(40, 0x28);
  forged[1] = 0;
  // The first case sends just two bytes: 4096 + 19 is 4115, or 0x1013, sent as 0x13, 0x10. The
  // fault must come from the length alone.
  const Case cases[] = {
      {"length over the limit, body not yet sent", {std::uint8_t((kLimit + 19) & 0xFF), std::uint8_t((kLimit + 19) >> 8)},
       Fault::oversize_frame},
      {"largest length field", {0xFF, 0xFF, 1, 2, 3}, Fault::oversize_frame},
      {"length below the overhead", {17, 0}, Fault::short_frame},
      {"forged tag", forged, Fault::bad_tag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fault is final, so each case needs a session of its own.
    Secured s;
    s.session.feed(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(s.session.fault(), c.fault);
    EXPECT_EQ(s.session.pending_bytes(), 0u);
    EXPECT_TRUE(s.session.take_messages().empty());
    // Nothing after the fault is read, not even a good frame.
    const Bytes good = s.client.frame({1, 2, 3, 4, 5, 6});
    s.session.feed(good.data(), good.size());
    EXPECT_TRUE(s.session.take_messages().empty());
    EXPECT_EQ(s.session.pending_bytes(), 0u);
  }
  ServerSession garbage;
  const Bytes not_a_greeting(net::kGreetingSize, 0xEE);
  garbage.feed(not_a_greeting.data(), not_a_greeting.size());
  EXPECT_EQ(garbage.fault(), Fault::bad_greeting);
}

TEST(DevServerSession, BytesBeforeOurGreetingCannotPileUp) {
  ServerSession session;
  // The session now has the client's greeting but has not sent its own, so the bytes that follow
  // arrive before the connection is secured.
  session.set_auto_greet(false);
  session.set_max_message_size(kLimit);
  ClientEnd client;
  session.feed(client.greeting, sizeof client.greeting);
  const Bytes flood(1024, 0x33);
  // Sixteen rounds offer 16384 bytes, four times the limit, so the fault must appear well before
  // the loop runs out.
  for (int i = 0; i < 16 && !session.protocol_error(); ++i) session.feed(flood.data(), flood.size());
  EXPECT_EQ(session.fault(), ServerSession::Fault::unsecured_data);
  EXPECT_EQ(session.pending_bytes(), 0u);
}

}  // namespace
