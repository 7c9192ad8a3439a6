// The scripted ENet peer of the side-channel tests.
#include "tests/support/net_enet_peer.h"

#include <enet/enet.h>

#include <cstring>
#include <stdexcept>

namespace qm::test {

// Binds before the test connects a client, so port() is valid as soon as the constructor returns.
NetEnetPeer::NetEnetPeer() {
  if (enet_initialize() != 0) throw std::runtime_error("enet_initialize failed");
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  // Port 0 lets the system pick a free one, which is read back from the host below.
  address.port = 0;
  // One peer at most and two channels: control messages use 0, datagrams use 1. The zeros leave
  // bandwidth unlimited.
  host_ = enet_host_create(&address, 1, 2, 0, 0);
  if (host_ == nullptr) throw std::runtime_error("enet_host_create failed");
  port_ = host_->address.port;
}

NetEnetPeer::~NetEnetPeer() {
  // A reset drops the connection without telling the client; disconnect() is the call that
  // notifies it.
  if (peer_ != nullptr) enet_peer_reset(peer_);
  enet_host_destroy(host_);
  enet_deinitialize();
}

std::vector<EnetPacketSeen> NetEnetPeer::received_on(std::uint8_t channel) const {
  std::vector<EnetPacketSeen> out;
  for (const auto& p : received_)
    if (p.channel == channel) out.push_back(p);
  return out;
}

void NetEnetPeer::pump(int wait_ms) {
  ENetEvent event;
  int wait = wait_ms;
  while (enet_host_service(host_, &event, static_cast<enet_uint32>(wait)) > 0) {
    // Just the first call waits. Later ones drain what is already queued, so a pump handles
    // several events but blocks for about wait_ms once.
    wait = 0;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        peer_ = event.peer;
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        peer_ = nullptr;
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        EnetPacketSeen seen;
        seen.channel = event.channelID;
        seen.reliable = (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
        seen.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
        received_.push_back(std::move(seen));
        // ENet hands a received packet over to the caller, so it is freed here once its bytes are
        // copied.
        enet_packet_destroy(event.packet);
        break;
      }
      default:
        break;
    }
  }
  enet_host_flush(host_);
}

// The type byte goes in front of the payload. Without a connected client the call does nothing.
void NetEnetPeer::send_control(std::uint8_t type, const Bytes& payload) {
  if (peer_ == nullptr) return;
  Bytes packet{type};
  packet.insert(packet.end(), payload.begin(), payload.end());
  enet_peer_send(peer_, 0, enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE));
  enet_host_flush(host_);
}

void NetEnetPeer::send_hello(std::uint32_t session, const std::uint8_t token[16]) {
  // Session number in the first four bytes, lowest first, then the token: 0x01020304 starts 04 03
  // 02 01. With the type byte, 21 bytes are sent.
  Bytes payload(20, 0);
  for (int i = 0; i < 4; ++i) payload[i] = std::uint8_t(session >> (8 * i));
  std::memcpy(payload.data() + 4, token, 16);
  send_control(1, payload);
}

void NetEnetPeer::send_datagram(const Bytes& message) {
  // The sealed form is longer than the message by a fixed overhead, so the buffer is sized for it
  // beforehand. The test must have set up the keys in crypto first.
  Bytes datagram(message.size() + qm::shared::net::kDatagramOverhead);
  crypto.seal_udp(message.data(), message.size(), datagram.data());
  send_raw_datagram(datagram);
}

void NetEnetPeer::send_raw_datagram(const Bytes& datagram) {
  if (peer_ == nullptr) return;
  enet_peer_send(peer_, 1, enet_packet_create(datagram.data(), datagram.size(), ENET_PACKET_FLAG_RELIABLE));
  enet_host_flush(host_);
}

void NetEnetPeer::disconnect() {
  if (peer_ == nullptr) return;
  enet_peer_disconnect_now(peer_, 0);
  // enet_peer_disconnect_now raises no local event, so pump() would not clear the pointer.
  peer_ = nullptr;
}

}  // namespace qm::test
