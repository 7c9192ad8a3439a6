// The side channel's protocol on the server's side, peer by peer: only a
// binding with the right tag for the slot's own hello binds, only datagrams a
// bound peer sealed reach the game connection, and the end of that
// connection sends the peer back to TCP.
#include "tools/dev_world/side_channel_peers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "client/net/session_crypto.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// Drives the server's peer table directly, with packets passed in as calls and everything it sends
// collected in `sent`. FakeLinks stands for the game connections: it knows one token, which leads
// to link 7, and keeps the messages that get through. A peer is greeted with a hello, answers on
// channel 0 with a binding tagged for that hello, and then sends sealed datagrams on channel 1.
// Tests judge the outcome by link_of, the routing modes sent and the messages delivered.
constexpr char kToken[] = "00112233445566778899aabbccddeeff";

struct FakeLinks : dw::SideChannelLinks {
  FakeLinks() {
    const std::uint8_t client_nonce[net::kNonceSize] = {1, 1, 2};
    const std::uint8_t server_nonce[net::kNonceSize] = {3, 5, 8};
    // Both ends derive from the same two nonces and differ only in the role flag, so what `client`
    // seals, `server` can open.
    net::derive_session_keys(server, true, client_nonce, server_nonce);
    net::derive_session_keys(client, false, client_nonce, server_nonce);
  }
  std::uint64_t link_for_token(const std::uint8_t* field) override {
    // 0 means no link. Clearing `open` makes this lookup and link_crypto fail together, as for a
    // connection that has ended.
    return open && std::memcmp(field, kToken, dw::kSideChannelTokenLength) == 0 ? 7 : 0;
  }
  net::SessionCrypto* link_crypto(std::uint64_t link) override { return open && link == 7 ? &server : nullptr; }
  void link_message(std::uint64_t link, const Bytes& message) override {
    EXPECT_EQ(link, 7u);
    messages.push_back(message);
  }
  net::SessionCrypto server;
  net::SessionCrypto client;
  bool open = true;
  std::vector<Bytes> messages;
};

struct Sent {
  std::size_t slot;
  std::uint8_t type;
  Bytes payload;
};

class SideChannelPeersTest : public ::testing::Test {
 protected:
  // The binding the client's channel sends for the hello in `slot`, with
  // `token` and its tag made with `keys`.
  Bytes binding(std::size_t slot, const std::string& token, net::SessionCrypto& keys) {
    const Bytes hello = hello_of(slot);
    Bytes out{dw::kSideBinding};
    Bytes field(dw::kSideChannelTokenLength, 0);
    // A shorter token is padded with zeros and a longer one cut, so the field keeps its fixed
    // length.
    std::memcpy(field.data(), token.data(), std::min(token.size(), field.size()));
    out.insert(out.end(), field.begin(), field.end());
    std::uint8_t tag[net::kTagSize] = {};
    // The tag covers the hello's bytes from offset 4 on, after the 4-byte session number, together
    // with the token field. With no hello for the slot it stays all zero.
    if (hello.size() >= 20) keys.udp_auth_tag(hello.data() + 4, field.data(), field.size(), tag);
    out.insert(out.end(), tag, tag + net::kTagSize);
    return out;
  }
  // Returns the first hello recorded for the slot, so a test that connects a slot again must clear
  // `sent` first or it would tag for the old one.
  Bytes hello_of(std::size_t slot) const {
    for (const Sent& s : sent)
      if (s.slot == slot && s.type == dw::kSideHello) return s.payload;
    return {};
  }
  // The modes come back in the order they were sent, which lets a test check a change of routing
  // as well as its end state.
  std::vector<std::uint8_t> modes(std::size_t slot) const {
    std::vector<std::uint8_t> out;
    for (const Sent& s : sent)
      if (s.slot == slot && s.type == dw::kSideRoutingMode && s.payload.size() == 1) out.push_back(s.payload[0]);
    return out;
  }
  Bytes sealed(const Bytes& message) {
    Bytes datagram(message.size() + net::kDatagramOverhead);
    links.client.seal_udp(message.data(), message.size(), datagram.data());
    return datagram;
  }
  void packet(std::size_t slot, std::uint8_t channel, Bytes bytes) {
    peers.packet(slot, channel, bytes.data(), bytes.size());
  }
  static Bytes keep_alive() {
    Bytes out(net::kKeepAliveSize);
    net::make_keep_alive(out.data(), 9);
    return out;
  }

  dw::StageRecord record;
  FakeLinks links;
  std::vector<Sent> sent;
  // `peers` is declared last because it is given `record` and `links`, and its callback writes to
  // `sent`. The 2 is the number of slots.
  dw::SideChannelPeers peers{2, record, links, [this](std::size_t slot, std::uint8_t type, const Bytes& payload) {
                               sent.push_back({slot, type, payload});
                             }};
};

TEST_F(SideChannelPeersTest, EachPeerIsGreetedWithItsOwnSessionAndToken) {
  peers.connected(0);
  peers.connected(1);
  peers.connected(5);  // no such slot
  const Bytes first = hello_of(0);
  const Bytes second = hello_of(1);
  ASSERT_EQ(first.size(), 20u);
  ASSERT_EQ(second.size(), 20u);
  EXPECT_EQ(net::get_u32(first.data()), 1u);
  EXPECT_EQ(net::get_u32(second.data()), 2u);
  // The first four bytes hold the session number, which differs anyway. The comparison starts
  // after them, so the rest must differ by itself.
  EXPECT_NE(Bytes(first.begin() + 4, first.end()), Bytes(second.begin() + 4, second.end()));
  EXPECT_EQ(peers.present(), 2u);
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(SideChannelPeersTest, OnlyTheRightBindingBinds) {
  // These keys come from other nonces, so a tag made with them has the right form but does not
  // verify for link 7.
  net::SessionCrypto stranger;
  const std::uint8_t other[net::kNonceSize] = {9};
  net::derive_session_keys(stranger, false, other, other);
  struct Case {
    const char* name;
    std::function<Bytes()> binding;
    bool binds;
  };
  // The bindings are built by functions because each must use the hello sent in its own round,
  // after the slots have been connected again.
  const Case cases[] = {
      {"right token and tag", [&] { return binding(0, kToken, links.client); }, true},
      {"unknown token", [&] { return binding(0, "ffffffffffffffffffffffffffffffff", links.client); }, false},
      {"tag from other keys", [&] { return binding(0, kToken, stranger); }, false},
      {"tag for another peer's hello", [&] { return binding(1, kToken, links.client); }, false},
      {"one byte short", [&] { Bytes b = binding(0, kToken, links.client); b.pop_back(); return b; }, false},
      {"type only", [] { return Bytes{dw::kSideBinding}; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing before the new connections leaves only this round's hellos and modes for hello_of
    // and modes to find.
    sent.clear();
    peers.disconnected(0);
    peers.disconnected(1);
    peers.connected(0);
    peers.connected(1);
    packet(0, 0, c.binding());
    EXPECT_EQ(peers.link_of(0), c.binds ? 7u : 0u);
    EXPECT_EQ(modes(0), c.binds ? std::vector<std::uint8_t>{dw::kSideChannelRouting} : std::vector<std::uint8_t>{});
    // Sent in every case: the datagram is properly sealed with the link's keys, so only the
    // missing binding can keep it out.
    packet(0, 1, sealed(keep_alive()));
    EXPECT_EQ(links.messages.size(), c.binds ? 1u : 0u) << "a datagram counts only from a bound peer";
    links.messages.clear();
  }
}

TEST_F(SideChannelPeersTest, DatagramsThatDoNotOpenAreDroppedAndRecordedOnce) {
  peers.connected(0);
  packet(0, 0, binding(0, kToken, links.client));
  const Bytes good = sealed(keep_alive());
  packet(0, 1, good);
  ASSERT_EQ(links.messages.size(), 1u);
  EXPECT_EQ(links.messages[0], keep_alive());

  Bytes flipped = sealed(keep_alive());
  flipped[10] ^= 1;
  // The cases fail for different reasons: a repeat, a changed byte, a size too small to open, and
  // two that are properly sealed but hold a message too short or one byte too long.
  const Bytes cases[] = {good /* replayed */, flipped, Bytes(10, 0), sealed(Bytes{1, 2, 3}) /* shorter than a header */,
                         sealed(Bytes(dw::kMaxClientMessage + 1, 0))};
  for (const Bytes& datagram : cases) packet(0, 1, datagram);
  EXPECT_EQ(links.messages.size(), 1u);
  EXPECT_EQ(peers.datagrams_dropped(), std::size(cases));
  int refusals = 0;
  // Five datagrams are dropped and counted, yet the record gets a single line, so a flood of bad
  // ones cannot fill it.
  for (const std::string& line : record.lines()) refusals += line.rfind("udp-refused", 0) == 0 ? 1 : 0;
  EXPECT_EQ(refusals, 1);
}

TEST_F(SideChannelPeersTest, TheEndOfTheConnectionSendsThePeerBackToTcp) {
  peers.connected(0);
  packet(0, 0, binding(0, kToken, links.client));
  ASSERT_EQ(peers.link_of(0), 7u);
  // The link is closed before the peers are told, so the lookups already fail while link_closed
  // runs and the TCP-only notice must go out without them.
  links.open = false;
  peers.link_closed(7);
  EXPECT_EQ(peers.link_of(0), 0u);
  EXPECT_EQ(modes(0), (std::vector<std::uint8_t>{dw::kSideChannelRouting, dw::kSideChannelTcpOnly}));
  // The client can still seal correctly after the end, but the slot is no longer bound, so the
  // message must not arrive.
  packet(0, 1, sealed(keep_alive()));
  EXPECT_TRUE(links.messages.empty());
}

TEST_F(SideChannelPeersTest, PacketsOfAbsentPeersAndOtherChannelsChangeNothing) {
  // Slot 0 has not been greeted yet, so this binding carries the right token with an all-zero tag.
  packet(0, 0, binding(0, kToken, links.client));
  packet(1, 1, sealed(keep_alive()));
  peers.connected(0);
  packet(0, 0, Bytes{});
  packet(0, 0, Bytes{dw::kSideEchoReply, 1, 2});
  // This binding is right in every byte and fails only because it comes on channel 2. The next one
  // names a slot beyond the two that exist.
  packet(0, 2, binding(0, kToken, links.client));
  packet(9, 0, binding(0, kToken, links.client));
  EXPECT_EQ(peers.link_of(0), 0u);
  EXPECT_TRUE(links.messages.empty());
  EXPECT_EQ(sent.size(), 1u) << "the hello only";
}

}  // namespace
