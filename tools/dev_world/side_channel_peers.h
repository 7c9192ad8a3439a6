// The server's half of the UDP side channel's protocol, apart from ENet: the
// hello each peer gets, the binding that ties a peer to a game connection,
// the routing mode, and the game datagrams of a bound peer. Anything a peer
// sends that does not fit is dropped and, once per peer, recorded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/stage_record.h"

namespace qm::shared::net {
struct SessionCrypto;
}

namespace qm::dev_world {

// A token of this many characters fills the field the client binds with.
inline constexpr std::size_t kSideChannelTokenLength = 32;
inline constexpr std::size_t kSideChannelServerTokenSize = 16;
// Announced once a peer is bound: every eligible message goes reliably over
// UDP. The unreliable mode would let steps arrive out of order at a server
// that checks each step against the one before.
inline constexpr std::uint8_t kSideChannelRouting = 1;
inline constexpr std::uint8_t kSideChannelTcpOnly = 0;

// Control packet types on channel 0.
enum SideChannelControl : std::uint8_t {
  kSideHello = 1,
  kSideEchoRequest = 2,
  kSideEchoReply = 3,
  kSideBinding = 4,
  kSideRoutingMode = 5,
};

// What the channel asks of the game connections.
class SideChannelLinks {
 public:
  virtual ~SideChannelLinks() = default;
  // The open game connection that gave its client this token (the 32-byte
  // field as the client sends it), or 0.
  virtual std::uint64_t link_for_token(const std::uint8_t* token_field) = 0;
  // That connection's session keys while it is open and secured; else null.
  virtual qm::shared::net::SessionCrypto* link_crypto(std::uint64_t link) = 0;
  // A game message that came over UDP for that connection.
  virtual void link_message(std::uint64_t link, const Bytes& message) = 0;
};

// A fresh session token: 32 random lowercase hexadecimal characters; empty
// when the system has no random bytes to give (the client then stays on TCP).
std::string make_side_channel_token();
// The game message that hands the token to the client over TCP.
Bytes side_channel_token_message(std::string_view token);

class SideChannelPeers {
 public:
  // Sends one control packet (type, then the payload) to the peer in a slot.
  using SendControl = std::function<void(std::size_t slot, std::uint8_t type, const Bytes& payload)>;

  SideChannelPeers(std::size_t slots, StageRecord& record, SideChannelLinks& links, SendControl send);

  // A peer came into `slot`: it gets a session id and a server token in its hello.
  void connected(std::size_t slot);
  void disconnected(std::size_t slot);
  // One packet of the peer in `slot`; a game datagram is opened in place.
  void packet(std::size_t slot, std::uint8_t channel, std::uint8_t* data, std::size_t size);
  // The game connection ended: its peer is told to use TCP again.
  void link_closed(std::uint64_t link);

  std::size_t present() const;
  std::uint64_t link_of(std::size_t slot) const;
  std::uint64_t datagrams_in() const { return datagrams_in_; }
  std::uint64_t datagrams_dropped() const { return datagrams_dropped_; }

 private:
  struct Peer {
    bool present = false;
    std::uint32_t session = 0;
    std::uint8_t server_token[kSideChannelServerTokenSize] = {};
    std::uint64_t link = 0;
    bool refusal_recorded = false;
    bool drop_recorded = false;
  };

  void binding(std::size_t slot, const std::uint8_t* payload, std::size_t size);
  void datagram(std::size_t slot, std::uint8_t* data, std::size_t size);
  void refuse(Peer& peer, std::size_t slot, const std::string& why);
  void unbind(std::size_t slot);
  void dropped(Peer& peer, const char* why);

  std::vector<Peer> peers_;
  StageRecord& record_;
  SideChannelLinks& links_;
  SendControl send_;
  std::uint32_t next_session_ = 0;
  std::uint64_t datagrams_in_ = 0;
  std::uint64_t datagrams_dropped_ = 0;
};

}  // namespace qm::dev_world
