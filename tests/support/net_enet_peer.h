// A scripted ENet peer on 127.0.0.1 playing the game server's side channel:
// it sends hello, echo requests, routing modes and sealed datagrams, and keeps
// what the client sends. Pumped from the test's own thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/net/session_crypto.h"

struct _ENetHost;
struct _ENetPeer;

namespace qm::test {

using Bytes = std::vector<std::uint8_t>;

struct EnetPacketSeen {
  std::uint8_t channel = 0;
  bool reliable = false;
  Bytes bytes;
};

class NetEnetPeer {
 public:
  NetEnetPeer();
  ~NetEnetPeer();
  NetEnetPeer(const NetEnetPeer&) = delete;
  NetEnetPeer& operator=(const NetEnetPeer&) = delete;

  std::uint16_t port() const { return port_; }
  bool connected() const { return peer_ != nullptr; }
  const std::vector<EnetPacketSeen>& received() const { return received_; }
  std::vector<EnetPacketSeen> received_on(std::uint8_t channel) const;

  // Services the host once, waiting up to `wait_ms` for an event.
  void pump(int wait_ms = 1);
  void send_control(std::uint8_t type, const Bytes& payload);
  void send_hello(std::uint32_t session, const std::uint8_t token[16]);
  // A game datagram sealed with the server's UDP send key.
  void send_datagram(const Bytes& message);
  void send_raw_datagram(const Bytes& datagram);
  void disconnect();

  // The server end of the session keys (derived by the test).
  qm::shared::net::SessionCrypto crypto;

 private:
  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  std::uint16_t port_ = 0;
  std::vector<EnetPacketSeen> received_;
};

}  // namespace qm::test
