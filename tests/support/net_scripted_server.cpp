// The scripted server's socket handling and its server-role handshake.
#include "tests/support/net_scripted_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace qm::test {

namespace net = qm::shared::net;

namespace {

// Opens a non-blocking loopback listener on a port the system picks, and reports that port through
// `port`.
int open_listener(int receive_buffer, int* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("scripted server: socket failed");
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // Set before listen, because accepted sockets inherit the size and the TCP window is negotiated
  // during the handshake.
  if (receive_buffer > 0) {
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 4) != 0) {
    ::close(fd);
    throw std::runtime_error("scripted server: bind/listen failed");
  }
  // The chosen port is known after bind, so it is read back here and turned into host byte order.
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  *port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

NetScriptedServer::NetScriptedServer(int receive_buffer) : receive_buffer_(receive_buffer) {
  listen_fd_ = open_listener(receive_buffer, &port_);
}

NetScriptedServer::~NetScriptedServer() {
  if (peer_fd_ >= 0) ::close(peer_fd_);
  if (listen_fd_ >= 0) ::close(listen_fd_);
}

// Keeps one client at a time. While peer_fd_ is set, even after the client has closed its end,
// further clients wait in the listen queue until close_peer() or reset_peer().
void NetScriptedServer::accept_peer() {
  if (peer_fd_ >= 0) return;
  const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  // The listener does not block, so having no client waiting ends up here as an ordinary case.
  if (fd < 0) return;
  if (receive_buffer_ > 0) {
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer_, sizeof receive_buffer_);
  }
  // Without this, small frames could be held back to be merged with later ones.
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  peer_fd_ = fd;
  // Each connection starts its own handshake.
  peer_closed_ = false;
  // A new session also restarts the counters and keys; received_ is kept across connections until
  // clear_received().
  session_ = std::make_unique<ServerSession>();
  session_->set_auto_greet(auto_greet_);
}

void NetScriptedServer::pump(int wait_ms) {
  pollfd fds[2];
  nfds_t count = 0;
  // Watches the client if there is one, otherwise the listener. The sockets do not block, so the
  // calls after the poll run whether or not it timed out, and a client accepted now is read in the
  // same pump.
  fds[count++] = {peer_fd_ >= 0 ? peer_fd_ : listen_fd_, POLLIN, 0};
  ::poll(fds, count, wait_ms);
  accept_peer();
  if (reading_) read_peer();
}

// Reads until the socket is empty, then collects the opened messages and sends whatever the
// session produced in reply, such as its greeting.
void NetScriptedServer::read_peer() {
  if (peer_fd_ < 0 || peer_closed_) return;
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::recv(peer_fd_, chunk, sizeof chunk, 0);
    if (n > 0) {
      session_->feed(chunk, std::size_t(n));
      continue;
    }
    // Zero bytes means an orderly close. The descriptor stays open, so has_peer() remains true
    // while peer_closed() turns true.
    if (n == 0) peer_closed_ = true;
    // An empty socket is not a close; other errors, such as a reset, are.
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) peer_closed_ = true;
    break;
  }
  for (Bytes& message : session_->take_messages()) received_.push_back(std::move(message));
  flush();
}

void NetScriptedServer::flush() { send_raw(session_->take_outgoing()); }

void NetScriptedServer::send_greeting() {
  session_->set_auto_greet(auto_greet_);
  session_->send_greeting();
  flush();
}

void NetScriptedServer::send_raw(const Bytes& bytes) {
  if (peer_fd_ < 0) return;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns writing to a closed connection into an error return, where SIGPIPE would
    // end the test process.
    const ssize_t n = ::send(peer_fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += std::size_t(n);
      continue;
    }
    // The send buffer is full: wait up to 100 ms for room, then go on from the first unsent byte.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd fd{peer_fd_, POLLOUT, 0};
      ::poll(&fd, 1, 100);
      continue;
    }
    return;
  }
}

void NetScriptedServer::close_peer() {
  if (peer_fd_ < 0) return;
  ::shutdown(peer_fd_, SHUT_RDWR);
  ::close(peer_fd_);
  peer_fd_ = -1;
}

void NetScriptedServer::reset_peer() {
  if (peer_fd_ < 0) return;
  // Lingering with a zero timeout makes close() discard unsent data and send a reset.
  const linger hard{1, 0};
  ::setsockopt(peer_fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  ::close(peer_fd_);
  peer_fd_ = -1;
}

// Binds a listener to learn a free port, then closes it again.
int unused_local_port() {
  int port = 0;
  const int fd = open_listener(0, &port);
  ::close(fd);
  return port;
}

}  // namespace qm::test
