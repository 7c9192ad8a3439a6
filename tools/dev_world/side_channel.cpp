// The side channel's ENet host. A handful of peers is plenty for one player
// on one machine; more are refused by ENet itself.
#include "tools/dev_world/side_channel.h"

#include <enet/enet.h>

#include <stdexcept>

namespace qm::dev_world {

namespace {

// Sizes both the ENet host and the protocol's peer table, so a peer's index in one is its slot in
// the other.
constexpr std::size_t kPeers = 8;
constexpr std::size_t kChannels = 2;
// Per service call, so a flood of datagrams cannot hold the TCP side up.
constexpr int kEventsPerService = 64;

}  // namespace

// Ties the ENet host to the protocol object, whose send callback captures this State. It therefore
// has to stay at one address, which the unique_ptr in SideChannel gives it.
struct SideChannel::State {
  State(StageRecord& record, SideChannelLinks& links)
      : peers(kPeers, record, links,
              [this](std::size_t slot, std::uint8_t type, const Bytes& payload) { send(slot, type, payload); }) {}

  void send(std::size_t slot, std::uint8_t type, const Bytes& payload) {
    if (host == nullptr || slot >= host->peerCount) return;
    ENetPeer* peer = &host->peers[slot];
    // A slot may be empty or still closing when the protocol answers, and such a peer gets
    // nothing.
    if (peer->state != ENET_PEER_STATE_CONNECTED) return;
    Bytes packet{type};
    packet.insert(packet.end(), payload.begin(), payload.end());
    ENetPacket* out = enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet owns the packet once it is queued; only after a failed send is it still ours to
    // destroy.
    if (out != nullptr && enet_peer_send(peer, 0, out) < 0) enet_packet_destroy(out);
  }

  ENetHost* host = nullptr;
  bool initialised = false;
  SideChannelPeers peers;
};

SideChannel::SideChannel(const std::string& host, int port, StageRecord& record, SideChannelLinks& links)
    : state_(std::make_unique<State>(record, links)) {
  if (enet_initialize() != 0) throw std::runtime_error("ENet could not be initialised for the UDP side channel");
  state_->initialised = true;
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) {
    throw std::runtime_error("the side channel cannot use the address " + host);
  }
  address.port = static_cast<enet_uint16>(port);
  state_->host = enet_host_create(&address, kPeers, kChannels, 0, 0);
  if (state_->host == nullptr) {
    // No destructor runs for an object whose constructor throws, so ENet is shut down here.
    enet_deinitialize();
    state_->initialised = false;
    throw std::runtime_error("UDP port " + std::to_string(port) + " on " + host +
                             " is taken (the side channel needs it; --udp-port picks another)");
  }
}

SideChannel::~SideChannel() {
  if (state_->host != nullptr) {
    // Sends what is still queued, which destroying the host would discard.
    enet_host_flush(state_->host);
    enet_host_destroy(state_->host);
  }
  if (state_->initialised) enet_deinitialize();
}

int SideChannel::port() const { return state_->host->address.port; }
int SideChannel::socket_fd() const { return static_cast<int>(state_->host->socket); }
const SideChannelPeers& SideChannel::peers() const { return state_->peers; }

void SideChannel::service() {
  ENetHost* host = state_->host;
  ENetEvent event;
  for (int n = 0; n < kEventsPerService; ++n) {
    // The zero timeout makes this return at once; zero means no event and a negative value an
    // error, and both end the round.
    if (enet_host_service(host, &event, 0) <= 0) break;
    const std::size_t slot = static_cast<std::size_t>(event.peer - host->peers);
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        state_->peers.connected(slot);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        state_->peers.disconnected(slot);
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        state_->peers.packet(slot, event.channelID, event.packet->data, event.packet->dataLength);
        // A received packet belongs to us and is freed here, so the protocol must copy whatever it
        // keeps beyond the call.
        enet_packet_destroy(event.packet);
        break;
      default:
        break;
    }
  }
  // Replies made during the loop were only queued; this sends them now instead of at the next
  // service call.
  enet_host_flush(host);
}

void SideChannel::link_closed(std::uint64_t link) {
  state_->peers.link_closed(link);
  // This call comes from outside service, so the notice is sent without waiting for the next
  // round.
  enet_host_flush(state_->host);
}

}  // namespace qm::dev_world
