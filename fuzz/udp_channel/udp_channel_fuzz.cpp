// Feeds packets to the UDP side channel's receive path as the service call
// would hand them over, without an ENet host: control packets, raw game
// datagrams, and datagrams sealed with the server's keys so that their
// contents reach the game socket's inbound queue.
//
// Input: records of [kind][length][bytes]. kind % 5: 0 control packet,
// 1 raw game datagram, 2 sealed game datagram, 3 session token text,
// 4 the delivery socket comes or goes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "client/net/asio_socket.h"
#include "client/net/session_crypto.h"
#include "client/net/udp_channel.h"

namespace {

using namespace qm::shared::net;

struct Fixture {
  Fixture() {
    const std::uint8_t client_nonce[kNonceSize] = {1, 2, 3};
    const std::uint8_t server_nonce[kNonceSize] = {9, 8, 7};
    socket.secured = 1;
    socket.crypto = std::make_unique<SessionCrypto>();
    derive_session_keys(*socket.crypto, false, client_nonce, server_nonce);
    derive_session_keys(server, true, client_nonce, server_nonce);
  }
  NetIoContext io;
  ASIOSocket socket{io.context(), 300};
  SessionCrypto server;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fixture& f = fixture();
  udp_channel_shutdown();
  f.socket.crypto->udp_highest_recv = 0;
  f.server.udp_send_counter = 0;
  udp_channel_set_auth_socket(&f.socket);
  udp_channel_set_delivery_socket(&f.socket);
  bool delivering = true;
  std::vector<std::uint8_t> packet;
  std::size_t at = 0;
  while (at + 2 <= size) {
    const std::uint8_t kind = data[at] % 5;
    const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
    const std::uint8_t* bytes = data + at + 2;
    at += 2 + length;
    switch (kind) {
      case 0:
      case 1:
        packet.assign(bytes, bytes + length);
        udp_channel_on_receive(kind, packet.data(), packet.size());
        break;
      case 2:
        packet.resize(length + kDatagramOverhead);
        packet.resize(f.server.seal_udp(bytes, length, packet.data()));
        udp_channel_on_receive(1, packet.data(), packet.size());
        break;
      case 3:
        udp_channel_set_session_token(std::string_view(reinterpret_cast<const char*>(bytes), length),
                                      &f.socket);
        break;
      default:
        delivering = !delivering;
        udp_channel_set_delivery_socket(delivering ? &f.socket : nullptr);
        break;
    }
  }
  InboundMessage message;
  while (f.socket.pop_message(message)) f.socket.drop_message();
  return 0;
}
