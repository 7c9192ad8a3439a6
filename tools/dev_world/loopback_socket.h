// The development server's socket calls: a loopback listener and its
// nonblocking connections. Only 127.0.0.1 is served, so the stand-in never
// answers anyone but this machine.
#pragma once

#include <string>

namespace qm::dev_world {

inline constexpr const char* kLoopbackHost = "127.0.0.1";

// An owned file descriptor, closed with its owner.
class SocketFd {
 public:
  SocketFd() = default;
  explicit SocketFd(int fd) : fd_(fd) {}
  ~SocketFd();
  SocketFd(SocketFd&& other) noexcept : fd_(other.release()) {}
  SocketFd& operator=(SocketFd&& other) noexcept;
  SocketFd(const SocketFd&) = delete;
  SocketFd& operator=(const SocketFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();

 private:
  int fd_ = -1;
};

// Throws std::runtime_error naming the host unless it is the loopback address.
void require_loopback_host(const std::string& host);

// A nonblocking listener on host:port (port 0: a free one). Throws
// std::runtime_error naming the port when it is taken, and naming host and
// port on any other failure.
SocketFd listen_on(const std::string& host, int port);

// The port a bound socket holds; 0 when it cannot be read.
int bound_port(int fd);

// A pending connection made nonblocking; an invalid fd when none waits (or
// the accept failed, `error` then holds errno).
SocketFd accept_connection(int listener, int& error);

}  // namespace qm::dev_world
