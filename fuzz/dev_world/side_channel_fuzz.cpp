// The server's end of the UDP side channel: any packet from any peer slot,
// in any order with peers coming and going and the game connection ending.
// Input: records of [kind][slot][length][bytes]. kind % 7:
//   0 a peer connects        1 it disconnects        2 a control packet
//   3 a raw game datagram    4 a game datagram sealed with the client's keys
//   5 a binding made right for the slot's hello      6 the game connection ends
// A packet on another channel than 0 or 1 comes from the slot byte's top bits.
// Every message handed to the game connection must be one the client sealed,
// and nothing is handed over for a peer that never bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "client/net/session_crypto.h"
#include "tools/dev_world/side_channel_peers.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

constexpr std::size_t kSlots = 4;
constexpr char kToken[] = "0123456789abcdef0123456789abcdef";

struct Links : dw::SideChannelLinks {
  Links() {
    const std::uint8_t client_nonce[net::kNonceSize] = {4, 5, 6};
    const std::uint8_t server_nonce[net::kNonceSize] = {7, 8, 9};
    net::derive_session_keys(server, true, client_nonce, server_nonce);
    net::derive_session_keys(client, false, client_nonce, server_nonce);
  }
  std::uint64_t link_for_token(const std::uint8_t* field) override {
    return open && std::memcmp(field, kToken, dw::kSideChannelTokenLength) == 0 ? 1 : 0;
  }
  net::SessionCrypto* link_crypto(std::uint64_t link) override { return open && link == 1 ? &server : nullptr; }
  void link_message(std::uint64_t link, const Bytes& message) override {
    if (link != 1 || !open || message.size() < 6 || message.size() > dw::kMaxClientMessage) std::abort();
    ++messages;
  }
  net::SessionCrypto server;
  net::SessionCrypto client;
  bool open = true;
  int messages = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dw::StageRecord record;
  Links links;
  std::map<std::size_t, Bytes> hellos;
  dw::SideChannelPeers peers(kSlots, record, links, [&](std::size_t slot, std::uint8_t type, const Bytes& payload) {
    if (slot >= kSlots) std::abort();
    if (type == dw::kSideHello) hellos[slot] = payload;
  });
  int sealed = 0;
  std::size_t at = 0;
  while (at + 3 <= size) {
    const std::uint8_t kind = data[at] % 7;
    const std::size_t slot = data[at + 1] % (kSlots + 2);
    const std::uint8_t channel = static_cast<std::uint8_t>(data[at + 1] >> 6);
    const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
    Bytes bytes(data + at + 3, data + at + 3 + length);
    at += 3 + length;
    switch (kind) {
      case 0: peers.connected(slot); break;
      case 1: peers.disconnected(slot); break;
      case 2: peers.packet(slot, channel == 1 ? 0 : channel, bytes.data(), bytes.size()); break;
      case 3: peers.packet(slot, 1, bytes.data(), bytes.size()); break;
      case 4: {
        Bytes datagram(bytes.size() + net::kDatagramOverhead);
        links.client.seal_udp(bytes.data(), bytes.size(), datagram.data());
        ++sealed;
        peers.packet(slot, 1, datagram.data(), datagram.size());
        break;
      }
      case 5: {
        const auto hello = hellos.find(slot);
        if (hello == hellos.end() || hello->second.size() < 20) break;
        Bytes binding{dw::kSideBinding};
        binding.insert(binding.end(), kToken, kToken + dw::kSideChannelTokenLength);
        std::uint8_t tag[net::kTagSize];
        links.client.udp_auth_tag(hello->second.data() + 4, binding.data() + 1, dw::kSideChannelTokenLength, tag);
        binding.insert(binding.end(), tag, tag + net::kTagSize);
        peers.packet(slot, 0, binding.data(), binding.size());
        break;
      }
      case 6:
        links.open = false;
        peers.link_closed(1);
        break;
    }
  }
  if (links.messages > sealed) std::abort();
  return 0;
}
