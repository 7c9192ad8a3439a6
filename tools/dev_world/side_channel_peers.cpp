// The side channel's protocol on the server's side. A peer is only trusted
// once its binding carries the tag that the game connection's keys make over
// our token for it; until then its game datagrams are dropped unopened.
#include "tools/dev_world/side_channel_peers.h"

#include <cstring>

#include "client/net/messages.h"
#include "client/net/session_crypto.h"
#include "platform/secure_random.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::size_t kBindingSize = kSideChannelTokenLength + net::kTagSize;
// The client's token field: the text and its terminating zero.
constexpr std::size_t kTokenFieldWidth = kSideChannelTokenLength + 1;

// Folds the differences of all bytes together instead of stopping at the first, so the time taken
// does not depend on where the tags differ.
bool same_tag(const std::uint8_t* a, const std::uint8_t* b) {
  std::uint8_t differ = 0;
  for (std::size_t i = 0; i < net::kTagSize; ++i) differ |= static_cast<std::uint8_t>(a[i] ^ b[i]);
  return differ == 0;
}

}  // namespace

std::string make_side_channel_token() {
  // Each random byte becomes two digits, so 16 bytes give the 32 characters; 0xa7, for example, is
  // written as "a7".
  std::uint8_t random[kSideChannelTokenLength / 2] = {};
  if (!qm::platform::fill_secure_random(random, sizeof random)) return {};
  static const char* digits = "0123456789abcdef";
  std::string token;
  for (std::uint8_t b : random) {
    token.push_back(digits[b >> 4]);
    token.push_back(digits[b & 15]);
  }
  return token;
}

Bytes side_channel_token_message(std::string_view token) {
  Bytes out(net::kMessageHeaderSize + kTokenFieldWidth, 0);
  net::put_u32(out.data(), net::kMsgUdpSessionToken);
  net::write_text_field(out.data() + net::kMessageHeaderSize, kTokenFieldWidth, token);
  return out;
}

SideChannelPeers::SideChannelPeers(std::size_t slots, StageRecord& record, SideChannelLinks& links,
                                   SendControl send)
    : peers_(slots), record_(record), links_(links), send_(std::move(send)) {}

void SideChannelPeers::connected(std::size_t slot) {
  if (slot >= peers_.size()) return;
  Peer& peer = peers_[slot];
  // Slots are reused, so nothing of the former peer, such as its link or its recorded flags, may
  // carry over.
  peer = Peer{};
  peer.present = true;
  // Counts up from 1 across all slots, which keeps two peers that used the same slot apart in the
  // record.
  peer.session = ++next_session_;
  if (!qm::platform::fill_secure_random(peer.server_token, sizeof peer.server_token)) {
    // Without a token no binding can ever hold: the peer stays on TCP.
    record_.write(stage::kUdpRefused, "session " + std::to_string(peer.session) + " no random token");
    return;
  }
  record_.write(stage::kUdpPeer, "session " + std::to_string(peer.session));
  // The hello is 20 bytes: the session id in the first four, then the 16-byte server token that
  // the client's binding tag must cover.
  Bytes hello(4 + kSideChannelServerTokenSize);
  net::put_u32(hello.data(), peer.session);
  std::memcpy(hello.data() + 4, peer.server_token, kSideChannelServerTokenSize);
  send_(slot, kSideHello, hello);
}

void SideChannelPeers::disconnected(std::size_t slot) {
  if (slot >= peers_.size() || !peers_[slot].present) return;
  record_.write(stage::kUdpGone, "session " + std::to_string(peers_[slot].session));
  peers_[slot] = Peer{};
}

void SideChannelPeers::packet(std::size_t slot, std::uint8_t channel, std::uint8_t* data, std::size_t size) {
  if (slot >= peers_.size() || !peers_[slot].present || data == nullptr || size == 0) return;
  // Channel 1 carries game datagrams and channel 0 control packets, whose first byte is the type.
  if (channel == 1) {
    datagram(slot, data, size);
    return;
  }
  // Echo replies and anything else a client may send are not asked for here.
  if (channel == 0 && data[0] == kSideBinding) binding(slot, data + 1, size - 1);
}

// Ties a peer to a game connection. The payload's token finds the connection, whose keys then make
// the expected tag over this peer's server token and that client token. As the server token is
// drawn anew at each connect, a binding made for another session does not match.
void SideChannelPeers::binding(std::size_t slot, const std::uint8_t* payload, std::size_t size) {
  Peer& peer = peers_[slot];
  if (size != kBindingSize) {
    refuse(peer, slot, "binding of " + std::to_string(size) + " bytes");
    return;
  }
  const std::uint64_t link = links_.link_for_token(payload);
  // Link 0 means that no connection gave out this token. A connection that is not open and secured
  // yields no keys and is refused the same way.
  net::SessionCrypto* crypto = link != 0 ? links_.link_crypto(link) : nullptr;
  if (crypto == nullptr) {
    refuse(peer, slot, "unknown token");
    return;
  }
  std::uint8_t expected[net::kTagSize];
  crypto->udp_auth_tag(peer.server_token, payload, kSideChannelTokenLength, expected);
  if (!same_tag(expected, payload + kSideChannelTokenLength)) {
    refuse(peer, slot, "binding tag does not match");
    return;
  }
  // One peer per game connection: a newer binding takes the link over.
  for (std::size_t other = 0; other < peers_.size(); ++other) {
    // Done before the link is stored below, so two present peers never hold the same one.
    if (other != slot && peers_[other].present && peers_[other].link == link) unbind(other);
  }
  peer.link = link;
  // After a binding that holds, a later failure is news again and gets its own line in the record.
  peer.refusal_recorded = false;
  record_.write(stage::kUdpBound, "session " + std::to_string(peer.session));
  send_(slot, kSideRoutingMode, Bytes{kSideChannelRouting});
}

void SideChannelPeers::datagram(std::size_t slot, std::uint8_t* data, std::size_t size) {
  Peer& peer = peers_[slot];
  // The keys are fetched for every datagram and not kept in the peer, because the connection can
  // close in between.
  net::SessionCrypto* crypto = peer.link != 0 ? links_.link_crypto(peer.link) : nullptr;
  if (crypto == nullptr) {
    dropped(peer, "datagram from a peer that is not bound");
    return;
  }
  std::uint8_t* message = nullptr;
  std::size_t message_size = 0;
  if (!crypto->open_udp(data, size, &message, &message_size)) {
    dropped(peer, "datagram that does not open");
    return;
  }
  if (message_size < net::kMessageHeaderSize || message_size > kMaxClientMessage) {
    dropped(peer, "datagram of a bad size");
    return;
  }
  ++datagrams_in_;
  // The message is copied because it was opened inside the packet's buffer, which
  // SideChannel::service frees after this call.
  links_.link_message(peer.link, Bytes(message, message + message_size));
}

void SideChannelPeers::refuse(Peer& peer, std::size_t slot, const std::string& why) {
  if (!peer.refusal_recorded) {
    peer.refusal_recorded = true;
    record_.write(stage::kUdpRefused, "session " + std::to_string(peer.session) + " " + why);
  }
  // A peer whose new binding fails no longer speaks for its old connection.
  if (peer.link != 0) unbind(slot);
}

// Only the link is cleared. The session and server token stay, so the peer can bind again without
// a new hello.
void SideChannelPeers::unbind(std::size_t slot) {
  peers_[slot].link = 0;
  send_(slot, kSideRoutingMode, Bytes{kSideChannelTcpOnly});
}

// Every drop is counted, but only a peer's first is recorded, so a stream of bad datagrams cannot
// fill the record. The flag is cleared when the slot is reset.
void SideChannelPeers::dropped(Peer& peer, const char* why) {
  ++datagrams_dropped_;
  if (peer.drop_recorded) return;
  peer.drop_recorded = true;
  record_.write(stage::kUdpRefused, "session " + std::to_string(peer.session) + " " + why);
}

void SideChannelPeers::link_closed(std::uint64_t link) {
  // Unbound peers hold link 0, so without this check each of them would match and be sent a
  // routing mode.
  if (link == 0) return;
  for (std::size_t slot = 0; slot < peers_.size(); ++slot) {
    if (peers_[slot].present && peers_[slot].link == link) unbind(slot);
  }
}

std::size_t SideChannelPeers::present() const {
  std::size_t n = 0;
  for (const Peer& peer : peers_) n += peer.present ? 1 : 0;
  return n;
}

// Gives 0 for an unbound peer and for a slot out of range alike.
std::uint64_t SideChannelPeers::link_of(std::size_t slot) const {
  return slot < peers_.size() ? peers_[slot].link : 0;
}

}  // namespace qm::dev_world
