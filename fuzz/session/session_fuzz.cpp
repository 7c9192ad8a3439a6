// Plays the server against a real ASIOSocket over loopback TCP: completes the
// greeting and key schedule in the server role, then sends the input's records
// as sealed (or raw, or tampered) frames, so that login, game and static-data
// messages reach the session's polls and dispatch.
//
// Input: one flags byte, then records of [kind u8][length u16 LE][bytes].
// Flags: bit 0 login socket instead of the game socket; bit 1 a player record
// exists; bit 2 the server sends no greeting of its own (the records must);
// bit 3 a character switch is under way when the connection ends.
// Kind: bits 0-1 the frame form (0, 1 sealed, 2 raw stream bytes, 3 sealed
// with a flipped tag bit); bit 2 puts a known message id in front of the bytes,
// chosen by bits 3-7.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <linux/sockios.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_state.h"
#include "client/core/static_data/config_cache.h"
#include "client/core/static_data/static_data_state.h"
#include "client/net/asio_socket.h"
#include "client/net/messages.h"
#include "client/net/net_session.h"
#include "client/net/net_session_host.h"
#include "client/world/player/player_record.h"
#include "client/net/net_session_state.h"
#include "client/net/session_crypto.h"
#include "client/core/engine_glue/static_data_sync.h"

namespace net = qm::shared::net;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kKnownIds[] = {
    net::kMsgKeepAlive,     net::kMsgInitData,       net::kMsgUdpSessionToken,
    net::kMsgMapEnter,      net::kMsgItemTable,      net::kMsgMagicTable,
    net::kMsgSkillTable,    net::kMsgCacheCheck,     net::kMsgNpcTable,
    net::kMsgReloadNotice,  net::kMsgMapNameTable,   net::kMsgBalanceConfig,
    net::kMsgServerConfig,  net::kMsgColorPalette,   net::kMsgAttributeTypes,
    net::kMsgCitizenship,   net::kMsgLoginList,      net::kMsgItemList,
};
constexpr std::size_t kKnownIdCount = sizeof kKnownIds / sizeof kKnownIds[0];

// Upper bound of client polls per phase; a healthy run needs a handful.
constexpr int kPollLimit = 200000;

// The game object's routing of the session's messages, over plain state:
// no window, screen or renderer.
struct FuzzGame : CoreGameState, NetSessionState, StaticDataState, net::INetSessionHost {
  std::uint8_t mode = 0;
  // Pointed to by `player` when the run is in the world.
  CPlayer record;

  void change_game_mode(std::uint8_t m) override { mode = m; }
  bool screen_on_game_message(std::uint32_t id, std::uint16_t, const std::uint8_t* bytes,
                              std::size_t length) override {
    // The in-game screen hands these two to the game object.
    if (id == net::kMsgItemList) {
      sync().on_item_list(bytes, length);
      return true;
    }
    if (id == net::kMsgCitizenship) {
      net::NetSession(*this, *this).on_citizenship_answer(bytes);
      return true;
    }
    return false;
  }
  void on_init_data(const std::uint8_t* bytes, std::size_t length) override {
    sync().on_init_data(bytes, length);
  }
  void on_static_data_message(std::uint32_t id, const std::uint8_t* bytes,
                              std::size_t length) override {
    sync().on_static_data_message(id, bytes, length);
    // Windows ask for the first tables every frame while they are shown.
    for (int n = 0; n <= 4; ++n) sync().ensure_config_table(n);
  }
  void on_login_static_table(std::uint32_t id, const std::uint8_t* bytes,
                             std::size_t length) override {
    sync().on_login_static_table(id, bytes, length);
  }
  void on_map_enter(const std::uint8_t*, std::size_t) override { map_entered = true; }
  std::uint8_t current_game_mode() const override { return mode; }

  net::StaticDataSync sync() { return net::StaticDataSync(*this, *this, *this, *this); }
};

struct Listener {
  Listener() {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) std::terminate();
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0) {
      std::terminate();
    }
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);

    char pattern[] = "/tmp/qm-fuzz-session-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::terminate();
    cache_folder = std::string(pattern) + "/cache";
  }
  int fd = -1;
  int port = 0;
  std::string cache_folder;
};

Listener& listener() {
  static Listener l;
  return l;
}

// The server's end of one connection.
class Peer {
 public:
  ~Peer() {
    if (fd_ >= 0) ::close(fd_);
  }

  bool accept_ready() {
    if (fd_ >= 0) return true;
    pollfd p{listener().fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    fd_ = ::accept4(listener().fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd_ < 0) return false;
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return true;
  }

  // Reads what the client sent; keeps the first 22 bytes (its greeting).
  void read_all() {
    if (fd_ < 0 || eof_) return;
    std::uint8_t chunk[65536];
    for (;;) {
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n > 0) {
        for (ssize_t i = 0; i < n && head_.size() < net::kGreetingSize; ++i) head_.push_back(chunk[i]);
        continue;
      }
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) eof_ = true;
      return;
    }
  }

  bool client_greeting(std::uint8_t nonce[net::kNonceSize]) const {
    return head_.size() == net::kGreetingSize &&
           net::check_greeting(head_.data(), head_.size(), nonce);
  }

  // Writes as much of `out` as the socket takes now.
  void write_some() {
    while (fd_ >= 0 && sent_ < out.size()) {
      const ssize_t n = ::send(fd_, out.data() + sent_, out.size() - sent_, MSG_NOSIGNAL);
      if (n > 0) {
        sent_ += std::size_t(n);
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      sent_ = out.size();  // the client is gone
    }
  }

  bool all_written() const { return sent_ >= out.size(); }
  // Nothing still in the server's send queue: the client's kernel has it all.
  bool delivered() const {
    if (fd_ < 0) return true;
    int queued = 0;
    if (::ioctl(fd_, SIOCOUTQ, &queued) != 0) return true;
    return queued == 0;
  }
  void finish() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_WR);
  }
  bool eof() const { return eof_; }

  Bytes out;

 private:
  int fd_ = -1;
  std::size_t sent_ = 0;
  bool eof_ = false;
  Bytes head_;
};

void append_frame(Bytes& out, net::SessionCrypto& crypto, const std::uint8_t* message,
                  std::size_t length, bool tamper) {
  const std::size_t limit = 0xFFFF - net::kFrameOverhead;
  if (length > limit) length = limit;
  const std::size_t at = out.size();
  const std::size_t frame_length = length + net::kFrameOverhead;
  out.resize(at + frame_length);
  out[at] = std::uint8_t(frame_length & 0xFF);
  out[at + 1] = std::uint8_t(frame_length >> 8);
  if (length > 0) std::memcpy(out.data() + at + 2, message, length);
  crypto.seal(out.data() + at, length);
  if (tamper) out[at + frame_length - 1] ^= 0x01;
}

// Turns the records into the server's byte stream after the greetings.
void build_stream(const std::uint8_t* data, std::size_t size, net::SessionCrypto& crypto,
                  Bytes& out) {
  std::size_t at = 0;
  Bytes message;
  while (at < size) {
    const std::uint8_t kind = data[at++];
    std::size_t length = 0;
    if (at + 2 <= size) {
      length = data[at] | std::size_t(data[at + 1]) << 8;
      at += 2;
    } else {
      at = size;
    }
    if (length > size - at) length = size - at;
    message.clear();
    if (kind & 0x04) {
      std::uint8_t id[4];
      net::put_u32(id, kKnownIds[(kind >> 3) % kKnownIdCount]);
      message.insert(message.end(), id, id + 4);
    }
    message.insert(message.end(), data + at, data + at + length);
    at += length;
    switch (kind & 0x03) {
      case 2:
        out.insert(out.end(), message.begin(), message.end());
        break;
      case 3:
        append_frame(out, crypto, message.data(), message.size(), true);
        break;
      default:
        append_frame(out, crypto, message.data(), message.size(), false);
        break;
    }
  }
}

void fresh_cache() {
  std::error_code ignored;
  std::filesystem::remove_all(listener().cache_folder, ignored);
  ConfigCache::get().init_at(listener().cache_folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const bool login = (flags & 0x01) != 0;
  fresh_cache();

  auto game = std::make_unique<FuzzGame>();
  if (flags & 0x02) game->player = &game->record;
  game->m_account_name = "account";
  game->m_password = "password";
  game->m_character_name = "hero";
  if (flags & 0x08) game->m_switch_target_name = "other";
  net::NetSession session(*game, *game);
  game->m_game_server_address = "127.0.0.1";
  game->m_game_server_port = listener().port;

  std::unique_ptr<net::ASIOSocket>& socket = login ? game->m_login_socket : game->m_game_socket;
  if (login) {
    if (game->m_io_context == nullptr) game->m_io_context = std::make_unique<net::NetIoContext>();
    game->m_login_socket =
        std::make_unique<net::ASIOSocket>(game->m_io_context->context(), net::kSocketQueueLimit);
    game->m_login_socket->connect("127.0.0.1", listener().port);
    game->m_login_socket->set_max_message_size(net::kMaxMessageSize);
    game->m_pending_login_message = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
  } else {
    session.connect_game_socket();
  }
  const auto poll_client = [&] {
    if (login) {
      session.poll_login_socket();
    } else {
      session.poll_game_socket();
    }
  };

  // Connect, and take the client's greeting.
  Peer peer;
  std::uint8_t client_nonce[net::kNonceSize] = {};
  int polls = 0;
  for (; polls < kPollLimit && socket != nullptr; ++polls) {
    poll_client();
    if (peer.accept_ready()) peer.read_all();
    if (peer.client_greeting(client_nonce)) break;
  }
  if (socket == nullptr || polls == kPollLimit) {
    std::fprintf(stderr, "session fuzz: no client greeting\n");
    std::abort();
  }

  net::SessionCrypto crypto;
  if ((flags & 0x04) == 0) {
    std::uint8_t greeting[net::kGreetingSize];
    std::uint8_t server_nonce[net::kNonceSize];
    net::make_greeting(greeting, server_nonce);
    peer.out.insert(peer.out.end(), greeting, greeting + sizeof greeting);
    net::derive_session_keys(crypto, true, client_nonce, server_nonce);
  }
  build_stream(data + 1, size - 1, crypto, peer.out);

  // Send everything, and let the client read and dispatch all of it before
  // the server ends the stream: a drain that meets the end drops its queue.
  bool settled = false;
  for (polls = 0; polls < kPollLimit && socket != nullptr; ++polls) {
    peer.write_some();
    const bool was_delivered = peer.all_written() && peer.delivered();
    poll_client();
    peer.read_all();
    if (was_delivered && (socket == nullptr || socket->inbound_count() == 0)) {
      settled = true;
      break;
    }
  }
  if (socket != nullptr && !settled) {
    std::fprintf(stderr, "session fuzz: client never drained the stream\n");
    std::abort();
  }
  peer.finish();
  for (polls = 0; polls < kPollLimit && socket != nullptr; ++polls) {
    poll_client();
    peer.read_all();
  }
  if (socket != nullptr) {
    std::fprintf(stderr, "session fuzz: client never saw the end of the stream\n");
    std::abort();
  }
  return 0;
}
