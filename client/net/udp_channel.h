// The optional UDP side channel to the game server over ENet: control packets
// on channel 0, sealed game datagrams on channel 1. TCP stays the primary road;
// every failure here leaves the client on it. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/net/udp_host_lookup.h"

namespace qm::shared::net {

class ASIOSocket;

struct UdpChannelStats {
  std::uint8_t connected = 0;
  std::uint8_t connecting = 0;
  std::uint32_t session_id = 0;
  std::uint32_t rtt_ms = 0;
  std::uint64_t receive_events = 0;
  std::uint64_t packets_sent = 0;
  std::uint32_t worst_service_gap_ms = 0;
  std::uint64_t game_messages_in = 0;
  std::uint64_t game_messages_dropped = 0;
};

enum UdpControlType : std::uint8_t {
  kUdpHello = 1,
  kUdpEchoRequest = 2,
  kUdpEchoReply = 3,
  kUdpBinding = 4,
  kUdpRoutingMode = 5,
};

inline constexpr std::uint16_t kDefaultEnetPort = 9908;
inline constexpr std::uint32_t kUdpRetryDelayMs = 3000;
inline constexpr std::size_t kUdpControlPayloadLimit = 63;
inline constexpr std::size_t kUdpSessionTokenLength = 32;

// An IPv4 literal connects at once; a host name is looked up on a worker and
// the connection starts at the service call that sees the answer (connecting
// stays set meanwhile).
bool udp_channel_connect(const char* host, std::uint16_t port);
void udp_channel_service();
bool udp_channel_send(const std::uint8_t* message, std::size_t size, ASIOSocket* socket);
void udp_channel_set_session_token(std::string_view token, ASIOSocket* socket);
void udp_channel_set_delivery_socket(ASIOSocket* socket);
void udp_channel_set_auth_socket(ASIOSocket* socket);
bool udp_channel_is_connected();
bool udp_channel_is_connecting();
bool udp_channel_is_active();
std::uint8_t udp_channel_routing_mode();
UdpChannelStats udp_channel_stats();
// Empty without a peer.
std::string udp_channel_stats_line();
void udp_channel_drop_session(const char* reason);
// Destroys the host and ends ENet; the next connect starts from scratch. A
// lookup in flight is abandoned, not waited for.
void udp_channel_shutdown();

// Where host names are looked up (an empty function: the system resolver).
// Tests put a resolver here that blocks or answers as they script it.
void udp_channel_set_resolver(UdpHostResolver resolver);

// The handling of one received packet of the given channel; the service call
// gives it each ENet packet. A game datagram is opened in place. Main thread only.
void udp_channel_on_receive(std::uint8_t channel_id, std::uint8_t* data, std::size_t size);

}  // namespace qm::shared::net
