// Listening and accepting on the loopback address.
#include "tools/dev_world/loopback_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace qm::dev_world {

namespace {

// Connections that have not yet been accepted wait in a queue of about this length.
constexpr int kListenBacklog = 16;
// Kept modest so a peer that stops reading costs the kernel little; the
// loop's own buffer holds the rest up to its cap.
constexpr int kSendBufferBytes = 256 * 1024;

std::string where(const std::string& host, int port) { return host + ":" + std::to_string(port); }

}  // namespace

// A negative fd_ means nothing is owned, so a default, moved-from or released object closes
// nothing.
SocketFd::~SocketFd() {
  if (fd_ >= 0) ::close(fd_);
}

SocketFd& SocketFd::operator=(SocketFd&& other) noexcept {
  // Without this test a self-move would close the very descriptor the object is to keep.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

// Hands ownership to the caller: with fd_ at -1 the destructor no longer closes the descriptor,
// and both moves rely on that.
int SocketFd::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

// The host is compared as text, so "localhost" is refused too. What passes is a literal that
// inet_pton can parse.
void require_loopback_host(const std::string& host) {
  if (host != kLoopbackHost) {
    throw std::runtime_error("the development server serves only on " + std::string(kLoopbackHost) +
                             " (loopback), not on \"" + host + "\"");
  }
}

SocketFd listen_on(const std::string& host, int port) {
  require_loopback_host(host);
  if (port < 0 || port > 65535) {
    throw std::runtime_error("port " + std::to_string(port) + " is not a port (0 to 65535)");
  }
  // Owned from the start, so every throw below also closes the socket.
  SocketFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd.valid()) {
    throw std::runtime_error("cannot open a socket for " + where(host, port) + ": " + std::strerror(errno));
  }
  // Lets a restarted server bind while old connections on the port are still in TIME_WAIT.
  const int on = 1;
  ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, host.c_str(), &address.sin_addr);
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // errno is saved first because building the message may change it.
    const int error = errno;
    if (error == EADDRINUSE) {
      throw std::runtime_error("port " + std::to_string(port) + " on " + host +
                               " is taken (is another server running?)");
    }
    throw std::runtime_error("cannot listen on " + where(host, port) + ": " + std::strerror(error));
  }
  if (::listen(fd.get(), kListenBacklog) != 0) {
    throw std::runtime_error("cannot listen on " + where(host, port) + ": " + std::strerror(errno));
  }
  return fd;
}

int bound_port(int fd) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
  return ntohs(address.sin_port);
}

// EAGAIN, EWOULDBLOCK and EINTR leave `error` at 0, so an invalid fd with 0 means try again later.
SocketFd accept_connection(int listener, int& error) {
  error = 0;
  // On Linux an accepted socket does not inherit the listener's nonblocking flag, so it is
  // requested here.
  SocketFd fd(::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
  if (!fd.valid()) {
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) error = errno;
    return fd;
  }
  const int size = kSendBufferBytes;
  ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  return fd;
}

}  // namespace qm::dev_world
