// A bare client socket for the server loop's tests: it speaks the client's
// greeting and sealing (the client's own crypto) but can also send what no
// real client would, and can stop reading. Nonblocking: the test's thread
// pumps the server in between.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "client/net/session_crypto.h"

namespace qm::dev_world::test_world {

class RawLoopbackClient {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // `receive_buffer` > 0 shrinks the system receive buffer (before the
  // connect, so the window stays small) for a client that stops reading.
  explicit RawLoopbackClient(int port, int receive_buffer = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receive_buffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A loopback connect completes in the kernel's backlog without the server's accept.
    connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int flags = ::fcntl(fd_, F_GETFL, 0);
    ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
  }
  ~RawLoopbackClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawLoopbackClient(const RawLoopbackClient&) = delete;
  RawLoopbackClient& operator=(const RawLoopbackClient&) = delete;

  bool connected() const { return connected_; }

  void send_greeting() {
    std::uint8_t greeting[qm::shared::net::kGreetingSize];
    qm::shared::net::make_greeting(greeting, nonce_);
    write(Bytes(greeting, greeting + sizeof greeting));
  }
  // Keys once the server's greeting is in; true while secured.
  bool secured() {
    read_available();
    if (crypto_ != nullptr) return true;
    if (inbox_.size() < qm::shared::net::kGreetingSize) return false;
    std::uint8_t server_nonce[qm::shared::net::kNonceSize];
    if (!qm::shared::net::check_greeting(inbox_.data(), qm::shared::net::kGreetingSize, server_nonce)) return false;
    inbox_.erase(inbox_.begin(), inbox_.begin() + qm::shared::net::kGreetingSize);
    crypto_ = std::make_unique<qm::shared::net::SessionCrypto>();
    qm::shared::net::derive_session_keys(*crypto_, false, nonce_, server_nonce);
    return true;
  }
  // A sealed frame for `message` (needs secured()).
  Bytes seal(const Bytes& message) {
    Bytes frame(message.size() + qm::shared::net::kFrameOverhead, 0);
    frame[0] = std::uint8_t(frame.size() & 0xFF);
    frame[1] = std::uint8_t(frame.size() >> 8);
    std::memcpy(frame.data() + 2, message.data(), message.size());
    crypto_->seal(frame.data(), message.size());
    return frame;
  }
  // Queues the bytes and sends what the socket takes now.
  void write(const Bytes& bytes) {
    outbox_.insert(outbox_.end(), bytes.begin(), bytes.end());
    flush();
  }
  void flush() {
    while (!outbox_.empty() && !broken_) {
      const ssize_t n = ::send(fd_, outbox_.data(), outbox_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        outbox_.erase(outbox_.begin(), outbox_.begin() + n);
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return;
      } else if (n < 0 && errno != EINTR) {
        broken_ = true;
      }
    }
  }
  std::size_t unsent() const { return outbox_.size(); }
  // Opened messages received so far (needs secured()).
  std::vector<Bytes> messages() {
    read_available();
    std::vector<Bytes> out;
    while (crypto_ != nullptr && inbox_.size() >= 2) {
      const std::size_t length = inbox_[0] | (inbox_[1] << 8);
      if (length < qm::shared::net::kFrameOverhead || inbox_.size() < length) break;
      if (!crypto_->open(inbox_.data(), length - qm::shared::net::kFrameOverhead)) break;
      out.emplace_back(inbox_.begin() + 2, inbox_.begin() + 2 + (length - qm::shared::net::kFrameOverhead));
      inbox_.erase(inbox_.begin(), inbox_.begin() + length);
    }
    return out;
  }
  // The server closed (or reset) the connection.
  bool closed_by_peer() {
    read_available();
    return peer_closed_;
  }
  // A write failed: the server is gone.
  bool broken() const { return broken_; }

 private:
  void read_available() {
    std::uint8_t buffer[4096];
    while (!peer_closed_) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n > 0) {
        inbox_.insert(inbox_.end(), buffer, buffer + n);
      } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        peer_closed_ = true;
      } else {
        return;
      }
    }
  }

  int fd_ = -1;
  bool connected_ = false;
  bool peer_closed_ = false;
  bool broken_ = false;
  std::uint8_t nonce_[qm::shared::net::kNonceSize] = {};
  std::unique_ptr<qm::shared::net::SessionCrypto> crypto_;
  Bytes inbox_;
  Bytes outbox_;
};

}  // namespace qm::dev_world::test_world
