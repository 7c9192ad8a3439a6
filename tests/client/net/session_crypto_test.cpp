// Greeting, key schedule and sealing: both roles agree, and tampering is refused
// without moving any counter.
#include "client/net/session_crypto.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#include <cstring>
#include <vector>

namespace {

using namespace qm::shared::net;
using Bytes = std::vector<std::uint8_t>;

// Exercises the session cryptography without a socket: two nonces give a client and a server
// object, and what one seals the other must open. The role flag is the only difference between the
// two derivations, and it makes one side's send key the other's receive key. Stream frames open
// strictly in the order they were sealed, while a datagram is refused once a later one has been
// accepted. The master key is shared by the whole process, so a test that sets one clears it again
// before it ends.
struct Pair {
  SessionCrypto client;
  SessionCrypto server;
  Pair() {
    std::uint8_t greeting[kGreetingSize];
    std::uint8_t client_nonce[kNonceSize], server_nonce[kNonceSize];
    make_greeting(greeting, client_nonce);
    // Overwrites the first greeting, which is not needed: just the nonces enter the derivation,
    // client first for both roles.
    make_greeting(greeting, server_nonce);
    derive_session_keys(client, false, client_nonce, server_nonce);
    derive_session_keys(server, true, client_nonce, server_nonce);
  }
};

// Builds a frame as two length bytes, the message and a 16-byte tag, sealed in place. An 11-byte
// message gives 29 bytes, so the frame starts with 29, 0.
Bytes seal_frame(SessionCrypto& crypto, const Bytes& message) {
  Bytes frame(message.size() + kFrameOverhead);
  // The length counts the whole frame, itself and the tag included. It is written before sealing
  // because the tag covers it: the flipped-bit test expects changes in these two bytes to be
  // refused.
  frame[0] = std::uint8_t(frame.size());
  frame[1] = std::uint8_t(frame.size() >> 8);
  // An empty vector may hand out a null pointer, which memcpy does not accept even for zero bytes.
  if (!message.empty()) std::memcpy(frame.data() + 2, message.data(), message.size());
  crypto.seal(frame.data(), message.size());
  return frame;
}

TEST(Greeting, MakeWritesLengthMagicAndNonce) {
  std::uint8_t greeting[kGreetingSize];
  std::uint8_t nonce[kNonceSize];
  make_greeting(greeting, nonce);
  // 2 length bytes, 4 of magic and 16 of nonce make 22; the length counts itself.
  EXPECT_EQ(greeting[0], 22);
  EXPECT_EQ(greeting[1], 0);
  EXPECT_EQ(Bytes(greeting + 2, greeting + 6), (Bytes{0x9E, 0x5A, 0xC3, 0x17}));
  EXPECT_EQ(Bytes(greeting + 6, greeting + 22), Bytes(nonce, nonce + kNonceSize));
  std::uint8_t again[kNonceSize];
  make_greeting(greeting, again);
  // Every greeting needs a fresh nonce; two equal 16-byte random values are too unlikely to
  // matter.
  EXPECT_NE(Bytes(nonce, nonce + 16), Bytes(again, again + 16));
}

TEST(Greeting, CheckAcceptsOnlyExactGreetings) {
  std::uint8_t good[kGreetingSize];
  std::uint8_t nonce[kNonceSize];
  make_greeting(good, nonce);
  struct Case {
    const char* name;
    std::size_t size;
    // Index of the byte to overwrite with value, or -1 to leave the greeting as it is.
    int byte;
    std::uint8_t value;
    bool accepted;
  };
  const Case cases[] = {
      {"valid", 22, -1, 0, true},         {"second length byte set", 22, 1, 1, false},
      {"length byte says 21", 22, 0, 21, false}, {"other magic", 22, 5, 0x18, false},
      {"21 bytes", 21, -1, 0, false},     {"23 bytes", 23, -1, 0, false},
  };
  for (const Case& c : cases) {
    // Larger than a greeting, so the 23-byte case stays inside the buffer.
    std::uint8_t data[32] = {};
    std::memcpy(data, good, sizeof good);
    if (c.byte >= 0) data[c.byte] = c.value;
    std::uint8_t out[kNonceSize] = {};
    EXPECT_EQ(check_greeting(data, c.size, out), c.accepted) << c.name;
    if (c.accepted) {
      EXPECT_EQ(Bytes(out, out + 16), Bytes(nonce, nonce + 16));
    }
  }
  std::uint8_t out[kNonceSize];
  // The size is right here, so the null pointer itself has to be the ground for refusal.
  EXPECT_FALSE(check_greeting(nullptr, 22, out));
}

TEST(SessionKeys, RolesDeriveMirroredKeys) {
  Pair pair;
  EXPECT_EQ(pair.client.tcp_send_key, pair.server.tcp_recv_key);
  EXPECT_EQ(pair.client.tcp_recv_key, pair.server.tcp_send_key);
  EXPECT_EQ(pair.client.udp_send_key, pair.server.udp_recv_key);
  EXPECT_EQ(pair.client.udp_recv_key, pair.server.udp_send_key);
  // The one key that is not mirrored: both roles hold the same one.
  EXPECT_EQ(pair.client.udp_auth_key, pair.server.udp_auth_key);
  // Equal keys everywhere would satisfy the checks above, so the two directions must also differ.
  EXPECT_NE(pair.client.tcp_send_key, pair.client.tcp_recv_key);
  EXPECT_EQ(pair.client.tcp_send_counter, 0u);
}

TEST(SessionKeys, AConfiguredMasterKeyChangesTheKeys) {
  // Fixed nonces leave the master key as the only thing that varies between the derivations.
  const std::uint8_t client_nonce[16] = {1}, server_nonce[16] = {2};
  SessionCrypto built_in, configured;
  derive_session_keys(built_in, false, client_nonce, server_nonce);
  std::uint8_t key[32];
  for (int i = 0; i < 32; ++i) key[i] = std::uint8_t(i * 3);
  set_session_master_key(key);
  derive_session_keys(configured, false, client_nonce, server_nonce);
  // Clearing brings the built-in key back, which the third derivation confirms by matching the
  // first.
  clear_session_master_key();
  SessionCrypto again;
  derive_session_keys(again, false, client_nonce, server_nonce);
  EXPECT_NE(built_in.tcp_send_key, configured.tcp_send_key);
  EXPECT_EQ(built_in.tcp_send_key, again.tcp_send_key);
}

TEST(SessionKeys, MasterKeyFromHexTextOrNothing) {
  const std::uint8_t client_nonce[16] = {1}, server_nonce[16] = {2};
  std::uint8_t key[32];
  // Bytes 0xA0 to 0xBF put letters into the hex text, so the upper-case and lower-case forms
  // really differ.
  for (int i = 0; i < 32; ++i) key[i] = std::uint8_t(0xA0 + i);
  set_session_master_key(key);
  SessionCrypto expected;
  derive_session_keys(expected, false, client_nonce, server_nonce);
  clear_session_master_key();
  SessionCrypto built_in;
  derive_session_keys(built_in, false, client_nonce, server_nonce);

  std::string lower;
  for (int i = 0; i < 32; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", key[i]);
    lower += pair;
  }
  std::string upper = lower;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    std::string text;
    bool accepted;
  };
  // Exactly 64 hex digits are accepted, in either case. The refused texts have 0, 62 or 66
  // characters, or 64 with one that is not a digit.
  const Case cases[] = {
      {lower, true},
      {upper, true},
      {"", false},
      {lower.substr(2), false},
      {lower + "00", false},
      {lower.substr(0, 63) + "g", false},
      {" " + lower.substr(1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Without this the key from an accepted case would still be in force, and a refused text could
    // not be seen to fall back to the built-in one.
    clear_session_master_key();
    EXPECT_EQ(set_session_master_key_hex(c.text), c.accepted);
    SessionCrypto derived;
    derive_session_keys(derived, false, client_nonce, server_nonce);
    EXPECT_EQ(derived.tcp_send_key, (c.accepted ? expected : built_in).tcp_send_key);
  }
  // A refused text leaves a key already in force alone.
  ASSERT_TRUE(set_session_master_key_hex(lower));
  EXPECT_FALSE(set_session_master_key_hex("zz"));
  SessionCrypto kept;
  derive_session_keys(kept, false, client_nonce, server_nonce);
  EXPECT_EQ(kept.tcp_send_key, expected.tcp_send_key);
  clear_session_master_key();
}

TEST(SessionFrames, EachSideOpensWhatTheOtherSealsInOrder) {
  Pair pair;
  for (int i = 0; i < 3; ++i) {
    Bytes message(10 + i, std::uint8_t(i));
    Bytes up = seal_frame(pair.client, message);
    ASSERT_TRUE(pair.server.open(up.data(), message.size()));
    // open() decrypts in place, so the message is what lies between the two length bytes and the
    // 16-byte tag.
    EXPECT_EQ(Bytes(up.begin() + 2, up.end() - 16), message);
    Bytes down = seal_frame(pair.server, message);
    ASSERT_TRUE(pair.client.open(down.data(), message.size()));
    EXPECT_EQ(Bytes(down.begin() + 2, down.end() - 16), message);
  }
  EXPECT_EQ(pair.client.tcp_send_counter, 3u);
  EXPECT_EQ(pair.server.tcp_recv_counter, 3u);
}

TEST(SessionFrames, EmptyMessageSealsAndOpens) {
  Pair pair;
  Bytes frame = seal_frame(pair.client, {});
  ASSERT_EQ(frame.size(), 18u);
  EXPECT_TRUE(pair.server.open(frame.data(), 0));
}

TEST(SessionFrames, FramesOutOfOrderDoNotOpen) {
  Pair pair;
  Bytes first = seal_frame(pair.client, Bytes(5, 1));
  Bytes second = seal_frame(pair.client, Bytes(5, 2));
  // A refusal must cost nothing: the counter stays put, so the first frame still opens, and the
  // buffer keeps its bytes, so this same frame opens when its turn comes.
  EXPECT_FALSE(pair.server.open(second.data(), 5));
  EXPECT_TRUE(pair.server.open(first.data(), 5));
  EXPECT_TRUE(pair.server.open(second.data(), 5));
}

TEST(SessionFrames, AnyFlippedBitIsRefusedAndChangesNothing) {
  Pair pair;
  const Bytes message = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
  const Bytes sealed = seal_frame(pair.client, message);
  // Covers length, message and tag alike: 29 bytes, 232 bits. Bit 10, for example, is byte 1 with
  // mask 4.
  for (std::size_t bit = 0; bit < sealed.size() * 8; ++bit) {
    Bytes frame = sealed;
    frame[bit / 8] ^= std::uint8_t(1u << (bit % 8));
    const Bytes tampered = frame;
    ASSERT_FALSE(pair.server.open(frame.data(), message.size())) << "bit " << bit;
    ASSERT_EQ(frame, tampered) << "bit " << bit;
    ASSERT_EQ(pair.server.tcp_recv_counter, 0u);
  }
  // After all those refusals the untouched frame must still open, which it would not if any of
  // them had moved the counter.
  Bytes frame = sealed;
  EXPECT_TRUE(pair.server.open(frame.data(), message.size()));
}

TEST(SessionDatagrams, CountersStartAtOneAndReplaysAreRefused) {
  Pair pair;
  const Bytes message = {1, 2, 3, 4, 5};
  Bytes first(message.size() + kDatagramOverhead), second(first.size());
  EXPECT_EQ(pair.client.seal_udp(message.data(), message.size(), first.data()), first.size());
  pair.client.seal_udp(message.data(), message.size(), second.data());
  EXPECT_EQ(first[0], 1);
  EXPECT_EQ(second[0], 2);

  // open_udp takes a writable buffer, so the replay uses a copy made beforehand; it is then
  // refused for its number and not for altered bytes.
  Bytes replay = second;
  std::uint8_t* payload = nullptr;
  std::size_t payload_size = 0;
  ASSERT_TRUE(pair.server.open_udp(second.data(), second.size(), &payload, &payload_size));
  EXPECT_EQ(Bytes(payload, payload + payload_size), message);
  // The highest number becomes 2 although 1 was not seen, so gaps are accepted, but number 1 is
  // now too late.
  EXPECT_EQ(pair.server.udp_highest_recv, 2u);
  EXPECT_FALSE(pair.server.open_udp(first.data(), first.size(), &payload, &payload_size));
  EXPECT_FALSE(pair.server.open_udp(replay.data(), replay.size(), &payload, &payload_size));
}

TEST(SessionDatagrams, ShortZeroCounterAndTamperedDatagramsAreRefused) {
  Pair pair;
  Bytes empty(kDatagramOverhead);
  pair.client.seal_udp(nullptr, 0, empty.data());
  Bytes zero_counter = empty;
  // The first 8 bytes are the counter. Numbering starts at 1, so 0 does not belong to any sealed
  // datagram.
  std::memset(zero_counter.data(), 0, 8);
  Bytes tampered = empty;
  tampered.back() ^= 1;
  std::uint8_t* payload = nullptr;
  // Starts at a wrong value, so the 0 expected at the end must have been written by open_udp.
  std::size_t size = 99;
  EXPECT_FALSE(pair.server.open_udp(empty.data(), 23, &payload, &size));
  EXPECT_FALSE(pair.server.open_udp(zero_counter.data(), zero_counter.size(), &payload, &size));
  EXPECT_FALSE(pair.server.open_udp(tampered.data(), tampered.size(), &payload, &size));
  EXPECT_EQ(pair.server.udp_highest_recv, 0u);
  // Three refusals left the highest number at 0, so the genuine datagram with number 1 is still
  // accepted.
  ASSERT_TRUE(pair.server.open_udp(empty.data(), empty.size(), &payload, &size));
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(pair.server.udp_highest_recv, 1u);
}

TEST(SessionDatagrams, BindingTagAgreesAcrossRolesAndDependsOnTheToken) {
  Pair pair;
  const std::uint8_t token[16] = {9, 9, 9};
  const std::uint8_t other[16] = {8};
  const Bytes data = {'x', 'y'};
  std::uint8_t a[16], b[16], c[16];
  pair.client.udp_auth_tag(token, data.data(), data.size(), a);
  pair.server.udp_auth_tag(token, data.data(), data.size(), b);
  // Same role and data, different token: a tag that ignored the token would equal the first one.
  pair.client.udp_auth_tag(other, data.data(), data.size(), c);
  EXPECT_EQ(Bytes(a, a + 16), Bytes(b, b + 16));
  EXPECT_NE(Bytes(a, a + 16), Bytes(c, c + 16));
}

}  // namespace
