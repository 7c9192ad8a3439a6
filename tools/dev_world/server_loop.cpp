// The development server's socket loop: poll() over two listeners and every
// connection, bytes through the server-role session, messages to the login
// or game service. Everything a peer can make us hold is capped, so one bad
// client costs a record line and its connection, never the server.
#include "tools/dev_world/server_loop.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/server_session.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/game_service.h"
#include "tools/dev_world/kill_replay_http.h"
#include "tools/dev_world/login_control.h"
#include "tools/dev_world/login_service.h"
#include "tools/dev_world/loopback_socket.h"
#include "tools/dev_world/side_channel.h"
#include "tools/dev_world/tickets.h"

namespace qm::dev_world {

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;
// Per connection and turn, so one busy peer cannot starve the others.
constexpr int kReadsPerTurn = 4;
constexpr int kAcceptsPerTurn = 16;
// A buffer that once held a burst is given back when it empties.
constexpr std::size_t kKeptBufferCapacity = 64 * 1024;
constexpr int kRunSliceMs = 100;

enum class Role { login, game };

const char* role_name(Role role) { return role == Role::login ? "login" : "game"; }

std::uint64_t now_ms() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

std::string fault_text(const qm::test::ServerSession& session) {
  using Fault = qm::test::ServerSession::Fault;
  switch (session.fault()) {
    case Fault::none: return "no fault";
    case Fault::bad_greeting: return "bad greeting";
    case Fault::short_frame: return "short frame";
    case Fault::oversize_frame:
      return "oversize frame of " + std::to_string(session.refused_length()) + " bytes";
    case Fault::bad_tag: return "frame that does not open";
    case Fault::unsecured_data: return "data before the greeting exchange";
  }
  return "fault";
}

std::filesystem::path checked_world(const std::filesystem::path& folder) {
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
    throw std::runtime_error("world folder \"" + folder.string() +
                             "\" not found (write one with dev_world_gen)");
  }
  return folder;
}

AccountBook with_game_master(AccountBook book, const std::string& account) {
  if (!account.empty() && !book.set_game_master(account)) {
    throw std::runtime_error("--game-master names no demo account: \"" + account + "\" (or none for nobody)");
  }
  return book;
}

struct Connection {
  Connection(SocketFd socket, Role role, std::uint64_t now) : fd(std::move(socket)), role(role), last_heard_ms(now) {
    session.set_max_message_size(kMaxClientMessage);
  }
  std::size_t unsent() const { return outgoing.size() - sent; }

  SocketFd fd;
  Role role;
  qm::test::ServerSession session;
  GameConnection game;
  // The side channel knows the connection by this; its client binds with the token.
  std::uint64_t link = 0;
  std::string token;
  Bytes outgoing;
  std::size_t sent = 0;
  std::uint64_t last_heard_ms = 0;
  // A reply that ends the exchange went out. The client closes the link once
  // it has read it; closing first would put the end of the stream next to
  // the reply, which the client reads as a lost connection.
  bool answered = false;
  // Nothing to wait for: closed as soon as what is queued has gone.
  bool close_when_sent = false;
  bool ended = false;
};

}  // namespace

struct ServerLoop::State : SideChannelLinks {
  explicit State(const ServerOptions& given)
      : options(given),
        record(given.record),
        accounts(with_game_master(AccountBook::load(checked_world(given.world_folder)), given.game_master)),
        map(DemoMap::load(given.world_folder)),
        login(accounts, tickets, record, given.light_level, &login_control, &bans),
        game(accounts, map, tickets, record, given.crowd, given.spanish_neighbour, given.mounted_rider,
             &login_control, &bans) {}

  void open_listeners();
  void accept_from(int listener, Role role, std::uint64_t now);
  void read_from(Connection& c, std::uint64_t now);
  void answer(Connection& c, std::uint64_t now);
  void handle(Connection& c, const Bytes& message, std::uint64_t now);
  void send_queued(Connection& c);
  Connection* linked(std::uint64_t link);
  std::uint64_t link_for_token(const std::uint8_t* token_field) override;
  qm::shared::net::SessionCrypto* link_crypto(std::uint64_t link) override;
  void link_message(std::uint64_t link, const Bytes& message) override;
  void flush(Connection& c);
  void check_idle(Connection& c, std::uint64_t now);
  void end(Connection& c);
  void end_all();

  ServerOptions options;
  StageRecord record;
  AccountBook accounts;
  DemoMap map;
  TicketBook tickets;
  // Whether players may log in: the game master's Server tab closes and opens it.
  LoginControl login_control;
  // The accounts the Players tab banned, which the login then refuses.
  BanBook bans;
  LoginService login;
  GameService game;
  SocketFd login_listener;
  SocketFd game_listener;
  int login_port = 0;
  int game_port = 0;
  std::vector<std::unique_ptr<Connection>> connections;
  std::unique_ptr<SideChannel> side;
  std::unique_ptr<KillReplayHttp> kill_replays;
  std::uint64_t next_link = 0;
  // When the side channel's messages arrive (set each turn before it is serviced).
  std::uint64_t side_now = 0;
  // One line per spell of refusals, so a flood of connects cannot flood the record.
  bool refusing_recorded = false;
  bool accept_error_recorded = false;
};

void ServerLoop::State::open_listeners() {
  require_loopback_host(options.host);
  login_listener = listen_on(options.host, options.login_port);
  game_listener = listen_on(options.host, options.game_port);
  login_port = bound_port(login_listener.get());
  game_port = bound_port(game_listener.get());
  record.write(stage::kListening, "login " + options.host + ":" + std::to_string(login_port));
  record.write(stage::kListening, "game " + options.host + ":" + std::to_string(game_port));
  if (options.udp_port >= 0) {
    side = std::make_unique<SideChannel>(options.host, options.udp_port, record, *this);
    record.write(stage::kListening, "udp " + options.host + ":" + std::to_string(side->port()));
  }
  kill_replays = std::make_unique<KillReplayHttp>(game.kill_replays(), options.host, options.kill_replay_port);
}

void ServerLoop::State::accept_from(int listener, Role role, std::uint64_t now) {
  for (int n = 0; n < kAcceptsPerTurn; ++n) {
    int error = 0;
    SocketFd fd = accept_connection(listener, error);
    if (!fd.valid()) {
      if (error != 0 && !accept_error_recorded) {
        accept_error_recorded = true;
        record.write(stage::kDropped, std::string(role_name(role)) + " accept failed: " + std::strerror(error));
      }
      return;
    }
    accept_error_recorded = false;
    if (connections.size() >= options.max_connections) {
      if (!refusing_recorded) {
        refusing_recorded = true;
        record.write(stage::kDropped, std::string(role_name(role)) + " too many connections (" +
                                          std::to_string(connections.size()) + " open)");
      }
      continue;  // closed as `fd` goes
    }
    refusing_recorded = false;
    record.write(stage::kConnected, role_name(role));
    connections.push_back(std::make_unique<Connection>(std::move(fd), role, now));
    if (role == Role::game) connections.back()->link = ++next_link;
  }
}

void ServerLoop::State::read_from(Connection& c, std::uint64_t now) {
  std::uint8_t buffer[kReadChunk];
  for (int turn = 0; turn < kReadsPerTurn && !c.ended; ++turn) {
    const ssize_t n = ::recv(c.fd.get(), buffer, sizeof buffer, 0);
    if (n == 0) {
      end(c);
      return;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) end(c);
      return;
    }
    c.last_heard_ms = now;
    // After the last answer whatever else comes is not read.
    if (c.answered || c.close_when_sent) continue;
    c.session.feed(buffer, static_cast<std::size_t>(n));
    if (c.session.protocol_error()) {
      record.write(stage::kBadMessage, std::string(role_name(c.role)) + " " + fault_text(c.session));
      end(c);
      return;
    }
    answer(c, now);
    if (static_cast<std::size_t>(n) < sizeof buffer) return;
  }
}

void ServerLoop::State::answer(Connection& c, std::uint64_t now) {
  for (const Bytes& message : c.session.take_messages()) {
    if (c.answered || c.close_when_sent) break;
    handle(c, message, now);
  }
  send_queued(c);
}

void ServerLoop::State::handle(Connection& c, const Bytes& message, std::uint64_t now) {
  const bool awaiting_entry = c.role == Role::game && c.game.phase == GameConnection::Phase::awaiting_entry;
  const Reply reply = c.role == Role::login ? login.handle(message, now) : game.handle(c.game, message, now);
  for (const Bytes& out : reply.messages) c.session.send_message(out);
  // A player now in the game may bind a UDP peer to this connection.
  if (side != nullptr && awaiting_entry && c.game.phase != GameConnection::Phase::awaiting_entry &&
      !reply.close) {
    c.token = make_side_channel_token();
    if (!c.token.empty()) c.session.send_message(side_channel_token_message(c.token));
  }
  if (reply.close && reply.messages.empty()) c.close_when_sent = true;
  if (reply.close && !reply.messages.empty()) c.answered = true;
}

void ServerLoop::State::send_queued(Connection& c) {
  if (c.ended) return;
  const Bytes out = c.session.take_outgoing();
  if (!out.empty()) {
    if (c.sent > 0) {
      c.outgoing.erase(c.outgoing.begin(), c.outgoing.begin() + static_cast<std::ptrdiff_t>(c.sent));
      c.sent = 0;
    }
    c.outgoing.insert(c.outgoing.end(), out.begin(), out.end());
  }
  flush(c);
  if (!c.ended && c.unsent() > options.max_outgoing_bytes) {
    record.write(stage::kDropped, std::string(role_name(c.role)) + " not reading (" +
                                      std::to_string(c.unsent()) + " bytes unsent)");
    end(c);
  }
}

Connection* ServerLoop::State::linked(std::uint64_t link) {
  if (link == 0) return nullptr;
  for (auto& c : connections) {
    if (c->link == link) return c->ended ? nullptr : c.get();
  }
  return nullptr;
}

std::uint64_t ServerLoop::State::link_for_token(const std::uint8_t* token_field) {
  for (auto& c : connections) {
    if (!c->ended && c->token.size() == kSideChannelTokenLength &&
        std::memcmp(c->token.data(), token_field, kSideChannelTokenLength) == 0) {
      return c->link;
    }
  }
  return 0;
}

qm::shared::net::SessionCrypto* ServerLoop::State::link_crypto(std::uint64_t link) {
  Connection* c = linked(link);
  return c != nullptr ? c->session.crypto() : nullptr;
}

// Answered over TCP, the road the client always reads: it takes game
// messages from UDP only while its game screen is up.
void ServerLoop::State::link_message(std::uint64_t link, const Bytes& message) {
  Connection* c = linked(link);
  if (c == nullptr || c->answered || c->close_when_sent) return;
  c->last_heard_ms = side_now;
  handle(*c, message, side_now);
  send_queued(*c);
}

void ServerLoop::State::flush(Connection& c) {
  while (!c.ended && c.unsent() > 0) {
    const ssize_t n = ::send(c.fd.get(), c.outgoing.data() + c.sent, c.unsent(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      c.sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    end(c);
    return;
  }
  if (c.ended) return;
  if (c.outgoing.capacity() > kKeptBufferCapacity) {
    Bytes().swap(c.outgoing);
  } else {
    c.outgoing.clear();
  }
  c.sent = 0;
  if (c.close_when_sent) end(c);
}

void ServerLoop::State::check_idle(Connection& c, std::uint64_t now) {
  if (c.ended) return;
  // A game connection in the world hears the client's keep-alives; only one
  // that never entered, or was told to go, can be left waiting.
  const bool may_idle = c.role == Role::login || c.answered || c.close_when_sent ||
                        c.game.phase == GameConnection::Phase::awaiting_entry;
  if (!may_idle || now - c.last_heard_ms < options.idle_timeout_ms) return;
  if (!c.answered) {
    record.write(stage::kDropped, std::string(role_name(c.role)) + " idle for " +
                                      std::to_string((now - c.last_heard_ms) / 1000) + " s");
  }
  end(c);
}

void ServerLoop::State::end(Connection& c) {
  if (c.ended) return;
  c.ended = true;
  c.fd = SocketFd();
  Bytes().swap(c.outgoing);
  c.sent = 0;
  c.token.clear();
  if (side != nullptr) side->link_closed(c.link);
  if (c.role == Role::game) game.closed(c.game);
}

void ServerLoop::State::end_all() {
  for (auto& c : connections) end(*c);
  connections.clear();
}

ServerLoop::ServerLoop(const ServerOptions& options) {
  // The host is checked before the world is read, so its error comes first.
  require_loopback_host(options.host);
  state_ = std::make_unique<State>(options);
  state_->open_listeners();
}

ServerLoop::~ServerLoop() {
  if (state_ == nullptr) return;
  // Its threads reach into the game's store, which goes with the state.
  state_->kill_replays.reset();
  state_->end_all();
}

int ServerLoop::login_port() const { return state_->login_port; }
int ServerLoop::game_port() const { return state_->game_port; }
int ServerLoop::udp_port() const { return state_->side != nullptr ? state_->side->port() : 0; }
int ServerLoop::kill_replay_port() const { return state_->kill_replays->port(); }
const StageRecord& ServerLoop::record() const { return state_->record; }
std::size_t ServerLoop::connection_count() const { return state_->connections.size(); }

std::size_t ServerLoop::buffered_bytes() const {
  std::size_t total = 0;
  for (const auto& c : state_->connections) total += c->unsent() + c->session.pending_bytes();
  return total;
}

void ServerLoop::poll_once(int wait_ms) {
  State& s = *state_;
  std::vector<pollfd> fds;
  fds.reserve(2 + s.connections.size());
  fds.push_back({s.login_listener.get(), POLLIN, 0});
  fds.push_back({s.game_listener.get(), POLLIN, 0});
  for (const auto& c : s.connections) {
    const short events = static_cast<short>(POLLIN | (c->unsent() > 0 ? POLLOUT : 0));
    fds.push_back({c->fd.get(), events, 0});
  }
  if (s.side != nullptr) fds.push_back({s.side->socket_fd(), POLLIN, 0});
  const int ready = ::poll(fds.data(), fds.size(), std::max(wait_ms, 0));
  const std::uint64_t now = now_ms();
  if (ready > 0) {
    for (std::size_t i = 0; i < s.connections.size(); ++i) {
      Connection& c = *s.connections[i];
      const short revents = fds[2 + i].revents;
      if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0) s.read_from(c, now);
      if ((revents & POLLOUT) != 0 && !c.ended) s.flush(c);
    }
    if ((fds[0].revents & POLLIN) != 0) s.accept_from(s.login_listener.get(), Role::login, now);
    if ((fds[1].revents & POLLIN) != 0) s.accept_from(s.game_listener.get(), Role::game, now);
  }
  // Every turn, datagrams or not: ENet resends and pings on its own clock.
  if (s.side != nullptr) {
    s.side_now = now;
    s.side->service();
  }
  for (auto& c : s.connections) {
    if (c->role != Role::game || c->ended || c->answered || c->close_when_sent) continue;
    const Reply said = s.game.tick(c->game, now);
    if (said.messages.empty() && !said.close) continue;
    for (const Bytes& out : said.messages) c->session.send_message(out);
    // The server ends a link of its own accord after a ban or a close.
    if (said.close) (said.messages.empty() ? c->close_when_sent : c->answered) = true;
    s.send_queued(*c);
  }
  for (const std::string& note : s.game.kill_replays().take_notes()) s.record.write(stage::kKillReplay, note);
  for (auto& c : s.connections) s.check_idle(*c, now);
  std::erase_if(s.connections, [](const std::unique_ptr<Connection>& c) { return c->ended; });
}

void ServerLoop::run(const std::function<bool()>& stop) {
  while (!stop()) poll_once(kRunSliceMs);
}

}  // namespace qm::dev_world
