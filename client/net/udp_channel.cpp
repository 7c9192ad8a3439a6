// ENet host and peer of the side channel, its hello/binding handshake with the
// game server, routing modes, and the delivery of downlink datagrams into the
// game socket's inbound queue.
#include "client/net/udp_channel.h"

#include <enet/enet.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "client/base/logger.h"
#include "client/net/asio_socket.h"
#include "client/net/messages.h"

namespace qm::shared::net {

namespace {

constexpr std::size_t kServerTokenSize = 16;
constexpr std::size_t kTokenField = 33;
constexpr int kEventsPerService = 60;
constexpr std::uint32_t kServiceMinGapMs = 5;
constexpr const char* kModeText[3] = {"APAGADO (vuelve a TCP)", "UDP confiable", "UDP NO CONFIABLE"};

struct ChannelState {
  bool initialised = false;
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  UdpChannelStats stats;
  bool bound = false;
  std::uint8_t routing_mode = 0;
  bool hello = false;
  bool bad_downlink_logged = false;
  std::uint8_t server_token[kServerTokenSize] = {};
  char session_token[kTokenField] = {};
  ASIOSocket* delivery = nullptr;
  ASIOSocket* auth = nullptr;
  std::uint32_t last_service = 0;
  std::vector<std::uint8_t> send_buffer;
  char stats_line[256] = {};
  UdpHostLookup lookup;
  std::uint16_t lookup_port = 0;
  UdpHostResolver resolver;
};

ChannelState& channel() {
  static ChannelState state;
  return state;
}

void log_line(const std::string& text) {
  if (qm::logger::is_enabled(qm::logger::log)) qm::logger::write(0, qm::logger::log, text);
}

void forget_peer(ChannelState& c) {
  c.peer = nullptr;
  c.stats.connected = 0;
  c.stats.connecting = 0;
  c.stats.session_id = 0;
  c.bound = false;
  c.hello = false;
  c.routing_mode = 0;
}

bool secured(const ASIOSocket* socket) {
  return socket != nullptr && socket->secured != 0 && socket->crypto != nullptr;
}

void send_control(std::uint8_t type, const std::uint8_t* payload, std::size_t size) {
  ChannelState& c = channel();
  if (c.peer == nullptr) return;
  std::uint8_t packet[1 + kUdpControlPayloadLimit];
  packet[0] = type;
  const std::size_t n = payload != nullptr ? std::min(size, kUdpControlPayloadLimit) : 0;
  if (n != 0) std::memcpy(packet + 1, payload, n);
  ENetPacket* out = enet_packet_create(packet, 1 + n, ENET_PACKET_FLAG_RELIABLE);
  if (out == nullptr) return;
  if (enet_peer_send(c.peer, 0, out) < 0) {
    enet_packet_destroy(out);
  } else {
    ++c.stats.packets_sent;
  }
}

void send_auth(ASIOSocket* socket) {
  ChannelState& c = channel();
  if (c.bound || c.stats.connected == 0 || c.peer == nullptr || c.session_token[0] == '\0' ||
      !c.hello || !secured(socket)) {
    return;
  }
  std::uint8_t packet[kUdpSessionTokenLength + 16];
  std::memcpy(packet, c.session_token, kUdpSessionTokenLength);
  socket->crypto->udp_auth_tag(c.server_token, packet, kUdpSessionTokenLength, packet + kUdpSessionTokenLength);
  send_control(kUdpBinding, packet, sizeof packet);
  c.bound = true;
  log_line("[ENet] auth enviado: atando el peer UDP a la sesion de juego");
}

void on_receive(ChannelState& c, std::uint8_t channel_id, std::uint8_t* data, std::size_t size) {
  ++c.stats.receive_events;
  if (channel_id == 1) {
    ASIOSocket* delivery = c.delivery;
    SessionCrypto* crypto = secured(c.auth) ? c.auth->crypto.get() : nullptr;
    if (delivery == nullptr || crypto == nullptr || size == 0) {
      ++c.stats.game_messages_dropped;
    } else {
      std::uint8_t* message = nullptr;
      std::size_t message_size = 0;
      if (delivery->inbound_count() >= ASIOSocket::kInboundLimit) {
        // A full queue drops the datagram instead of growing without bound.
        ++c.stats.game_messages_dropped;
      } else if (crypto->open_udp(data, size, &message, &message_size) && message_size != 0) {
        delivery->push_inbound(message, message_size);
        ++c.stats.game_messages_in;
      } else {
        ++c.stats.game_messages_dropped;
        if (!c.bad_downlink_logged) {
          c.bad_downlink_logged = true;
          log_line("[ENet] bajada UDP con firma invalida o repetida (descartada), session=" +
                   std::to_string(c.stats.session_id));
        }
      }
    }
  } else if (channel_id == 0 && size >= 1) {
    const std::uint8_t* payload = data + 1;
    const std::size_t n = size - 1;
    switch (data[0]) {
      case kUdpHello:
        if (n >= 4) c.stats.session_id = get_u32(payload);
        if (n >= 4 + kServerTokenSize) {
          std::memcpy(c.server_token, payload + 4, kServerTokenSize);
          c.hello = true;
        }
        log_line("[ENet] hello from server, session=" + std::to_string(c.stats.session_id));
        send_auth(c.auth);
        break;
      case kUdpEchoRequest:
        send_control(kUdpEchoReply, payload, n);
        break;
      case kUdpRoutingMode:
        if (n >= 1 && payload[0] <= 2) {
          c.routing_mode = payload[0];
          log_line(std::string("[ENet] el server anuncio ruteo: ") + kModeText[c.routing_mode]);
        }
        break;
      default:
        break;
    }
  }
}

// Starts the ENet connection to an address already known.
bool connect_to(ChannelState& c, std::uint32_t address_host, const std::string& host, std::uint16_t port) {
  ENetAddress address{};
  address.host = address_host;
  address.port = port;
  ENetPeer* peer = enet_host_connect(c.host, &address, 2, 0);
  if (peer == nullptr) {
    log_line("[ENet] enet_host_connect failed");
    return false;
  }
  enet_peer_timeout(peer, 32, 10000, 60000);
  c.peer = peer;
  c.stats.connected = 0;
  c.stats.connecting = 1;
  c.bound = false;
  c.routing_mode = 0;
  c.hello = false;
  c.bad_downlink_logged = false;
  c.last_service = enet_time_get();
  log_line("[ENet] connecting to " + host + ":" + std::to_string(port) + " over UDP");
  return true;
}

void cannot_resolve(const std::string& host) { log_line("[ENet] cannot resolve host " + host); }

// A literal connects now; a name is looked up on a worker (the frame must
// never wait on a resolver) and the service call finishes the attempt.
bool try_connect(const char* host, std::uint16_t port) {
  ChannelState& c = channel();
  const std::string name(host);
  if (const auto literal = parse_ipv4_literal(name)) return connect_to(c, *literal, name, port);
  if (c.lookup.in_flight()) return c.lookup.host() == name && c.lookup_port == port;
  if (!c.lookup.start(name, c.resolver)) {
    cannot_resolve(name);
    return false;
  }
  c.lookup_port = port;
  c.stats.connecting = 1;
  return true;
}

// The answer of a lookup, once there is one.
void finish_lookup(ChannelState& c) {
  std::uint32_t address = 0;
  switch (c.lookup.poll(address)) {
    case UdpHostLookup::Status::resolved:
      c.stats.connecting = 0;
      if (c.peer == nullptr) connect_to(c, address, c.lookup.host(), c.lookup_port);
      break;
    case UdpHostLookup::Status::failed:
      c.stats.connecting = 0;
      cannot_resolve(c.lookup.host());
      break;
    default:
      break;
  }
}

}  // namespace

bool udp_channel_connect(const char* host, std::uint16_t port) {
  ChannelState& c = channel();
  if (host == nullptr || host[0] == '\0' || port == 0) return false;
  if (c.host != nullptr) return c.peer != nullptr ? true : try_connect(host, port);
  if (!c.initialised) {
    if (enet_initialize() != 0) {
      log_line("[ENet] enet_initialize failed - client stays on TCP");
      return false;
    }
    c.initialised = true;
  }
  c.host = enet_host_create(nullptr, 1, 2, 0, 0);
  if (c.host == nullptr) {
    log_line("[ENet] enet_host_create failed - client stays on TCP");
    return false;
  }
  c.stats = UdpChannelStats{};
  if (!try_connect(host, port)) {
    enet_host_destroy(c.host);
    c.host = nullptr;
    return false;
  }
  return true;
}

void udp_channel_service() {
  ChannelState& c = channel();
  if (c.host == nullptr) return;
  if (c.lookup.in_flight()) finish_lookup(c);
  const std::uint32_t now = enet_time_get();
  const std::uint32_t gap = now - c.last_service;
  if (gap > c.stats.worst_service_gap_ms) c.stats.worst_service_gap_ms = gap;
  if (gap < kServiceMinGapMs) return;
  c.last_service = now;
  ENetEvent event;
  for (int handled = 0; handled < kEventsPerService; ++handled) {
    if (enet_host_service(c.host, &event, 0) <= 0) break;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        c.stats.connected = 1;
        c.stats.connecting = 0;
        log_line("[ENet] UDP connection established");
        send_auth(c.auth);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        log_line("[ENet] UDP connection lost (session=" + std::to_string(c.stats.session_id) + ")");
        forget_peer(c);
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        on_receive(c, event.channelID, event.packet->data, event.packet->dataLength);
        enet_packet_destroy(event.packet);
        break;
      default:
        break;
    }
    if (static_cast<std::int32_t>(enet_time_get() - (now + 1)) >= 0) break;
  }
  if (c.peer != nullptr) c.stats.rtt_ms = c.peer->roundTripTime;
}

bool udp_channel_send(const std::uint8_t* message, std::size_t size, ASIOSocket* socket) {
  ChannelState& c = channel();
  if (c.stats.connected == 0 || !c.bound || c.peer == nullptr || c.routing_mode == 0) return false;
  if (message == nullptr || size == 0 || !secured(socket)) return false;
  const std::uint32_t id = size >= 4 ? get_u32(message) : 0;
  const enet_uint32 flags = (c.routing_mode == 2 && id == kMsgMotion) ? 0 : ENET_PACKET_FLAG_RELIABLE;
  if (c.send_buffer.size() < size + kDatagramOverhead) c.send_buffer.resize(size + kDatagramOverhead);
  const std::size_t datagram = socket->crypto->seal_udp(message, size, c.send_buffer.data());
  ENetPacket* packet = enet_packet_create(c.send_buffer.data(), datagram, flags);
  if (packet == nullptr) return false;
  if (enet_peer_send(c.peer, 1, packet) < 0) {
    enet_packet_destroy(packet);
    return false;
  }
  ++c.stats.packets_sent;
  return true;
}

void udp_channel_set_session_token(std::string_view token, ASIOSocket* socket) {
  ChannelState& c = channel();
  if (token.empty()) return;
  // Compared over what the field can hold: a longer token equals its stored
  // prefix, so repeating it does not re-bind every time.
  const std::string_view stored(c.session_token, strnlen(c.session_token, kTokenField));
  const std::string_view incoming = token.substr(0, std::min(token.size(), kUdpSessionTokenLength));
  const std::size_t nul = incoming.find('\0');
  const std::string_view kept = nul == std::string_view::npos ? incoming : incoming.substr(0, nul);
  if (kept.empty()) return;
  if (kept != stored) c.bound = false;
  std::memset(c.session_token, 0, kTokenField);
  std::memcpy(c.session_token, kept.data(), kept.size());
  send_auth(socket);
}

void udp_channel_set_delivery_socket(ASIOSocket* socket) { channel().delivery = socket; }
void udp_channel_set_auth_socket(ASIOSocket* socket) { channel().auth = socket; }
bool udp_channel_is_connected() { return channel().stats.connected != 0; }
bool udp_channel_is_connecting() { return channel().stats.connecting != 0; }
std::uint8_t udp_channel_routing_mode() { return channel().routing_mode; }

bool udp_channel_is_active() {
  const ChannelState& c = channel();
  return c.stats.connected != 0 && c.bound && c.peer != nullptr && c.routing_mode != 0;
}

UdpChannelStats udp_channel_stats() { return channel().stats; }

std::string udp_channel_stats_line() {
  ChannelState& c = channel();
  c.stats_line[0] = '\0';
  if (c.peer == nullptr) return {};
  const ENetPeer* p = c.peer;
  std::size_t waiting = 0;
  unsigned next_seq = 0;
  if (p->channelCount >= 2) {
    const ENetChannel& ch = p->channels[1];
    waiting = enet_list_size(const_cast<ENetList*>(&ch.incomingReliableCommands));
    next_seq = ch.incomingReliableSequenceNumber;
  }
  std::snprintf(c.stats_line, sizeof c.stats_line,
                "rtt=%u rttvar=%u loss=%u throttle=%u in_transit=%u sent_unacked=%zu outgoing=%zu "
                "ch1_waiting=%zu ch1_next_seq=%u game_in=%llu game_dropped=%llu",
                unsigned(p->roundTripTime), unsigned(p->roundTripTimeVariance), unsigned(p->packetLoss),
                unsigned(p->packetThrottle), unsigned(p->reliableDataInTransit),
                enet_list_size(const_cast<ENetList*>(&p->sentReliableCommands)),
                enet_list_size(const_cast<ENetList*>(&p->outgoingCommands)), waiting, next_seq,
                static_cast<unsigned long long>(c.stats.game_messages_in),
                static_cast<unsigned long long>(c.stats.game_messages_dropped));
  return c.stats_line;
}

void udp_channel_drop_session(const char* reason) {
  ChannelState& c = channel();
  if (c.host == nullptr || c.peer == nullptr) return;
  const std::string line = udp_channel_stats_line();
  log_line(std::string("[ENet] sesion UDP descartada (") + (reason != nullptr ? reason : "?") +
           "): session=" + std::to_string(c.stats.session_id) + " " + line);
  enet_peer_disconnect_now(c.peer, 0);
  enet_host_flush(c.host);
  forget_peer(c);
}

void udp_channel_shutdown() {
  ChannelState& c = channel();
  c.lookup.abandon();
  if (c.host != nullptr) {
    if (c.peer != nullptr) enet_peer_reset(c.peer);
    enet_host_destroy(c.host);
  }
  if (c.initialised) enet_deinitialize();
  c.host = nullptr;
  c.peer = nullptr;
  c.initialised = false;
  c.stats = UdpChannelStats{};
  c.bound = false;
  c.routing_mode = 0;
  c.hello = false;
  c.bad_downlink_logged = false;
  std::memset(c.session_token, 0, kTokenField);
  c.delivery = nullptr;
  c.auth = nullptr;
}

void udp_channel_set_resolver(UdpHostResolver resolver) { channel().resolver = std::move(resolver); }

void udp_channel_on_receive(std::uint8_t channel_id, std::uint8_t* data, std::size_t size) {
  on_receive(channel(), channel_id, data, size);
}

}  // namespace qm::shared::net
