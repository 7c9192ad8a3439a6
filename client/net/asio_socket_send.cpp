// The send path of ASIOSocket: framing and sealing, direct non-blocking
// writes, the send backlog and the queue of messages given before the handshake.
#include <asio.hpp>
#include <cstring>

#include "client/base/logger.h"
#include "client/net/asio_socket.h"
#include "client/net/asio_socket_impl.h"
#include "client/net/messages.h"
#include "client/net/net_log.h"
#include "client/net/net_results.h"

namespace qm::shared::net {

namespace {
constexpr char kQueueFullLine[] = "[ASIO] Queue full! Dropped packet. Queue size: %s, limit: %s\n";
constexpr char kHeldBackLine[] =
    "[NET] held back 0x%08X type %u (%llu bytes): the connection opens with 0x%08X, not sent yet";
constexpr char kHeldBackQuietLine[] = "[NET] more messages held back before 0x%08X; not logged";
// A sender that tries every frame would fill the log while a slow server
// answers the connect.
constexpr std::size_t kHeldBackLogLines = 8;
}  // namespace

void ASIOSocket::require_first_message(std::uint32_t id) { first_message_id_ = id; }

// The id is the first four bytes of the message. A null or shorter one counts as id 0, which can't
// match, since an awaited id of 0 has already returned. Each refusal is counted, so asking here
// and then calling send counts the same message twice.
bool ASIOSocket::admits(const std::uint8_t* message, std::uint64_t length) {
  if (first_message_id_ == 0) return true;
  const std::uint32_t id = message != nullptr && length >= 4 ? get_u32(message) : 0;
  if (id == first_message_id_) return true;
  ++held_back_;
  if (held_back_ <= kHeldBackLogLines && qm::logger::is_enabled(qm::logger::warn)) {
    const unsigned type = message != nullptr && length >= 6 ? unsigned(get_u16(message + 4)) : 0u;
    qm::logger::write(0, qm::logger::warn,
                      format_log(kHeldBackLine, id, type, static_cast<unsigned long long>(length), first_message_id_));
  } else if (held_back_ == kHeldBackLogLines + 1 && qm::logger::is_enabled(qm::logger::warn)) {
    qm::logger::write(0, qm::logger::warn, format_log(kHeldBackQuietLine, first_message_id_));
  }
  return false;
}

// Returns the message's own length once the message is taken, which may mean queued and not yet
// written. Size and state are checked before admits, so a message refused for those is not counted
// as held back.
int ASIOSocket::send(const std::uint8_t* message, std::uint64_t length) {
  if (length > max_message_size_) return kNetTooLarge;
  if (state != SocketState::open) return kNetNotOpen;
  if (!admits(message, length)) return kNetHeldBack;
  // The opening message is on its way (sealed, queued or written): the rest may follow.
  first_message_id_ = 0;
  const std::uint64_t n = length + kFrameOverhead;
  const int message_result = static_cast<int>(length);

  if (secured && crypto != nullptr) {
    std::uint8_t* frame = send_buffer_.data();
    // The length covers the whole frame, low byte first: 300 is written as 0x2C 0x01, the form
    // on_readable expects.
    frame[0] = std::uint8_t(n & 0xFF);
    frame[1] = std::uint8_t(n >> 8);
    if (length > 0) std::memcpy(frame + 2, message, length);
    crypto->seal(frame, length);
    if (writable) {
      const int written = write_now(frame, n);
      return written < 0 ? written : message_result;
    }
    return queue_send(frame, n) ? message_result : kNetQueueFull;
  }

  if (pre_handshake_queue_.size() >= static_cast<std::size_t>(queue_limit_)) return kNetQueueFull;
  // No keys exist yet, so the message waits unsealed, in a buffer already of full frame size;
  // flush_pre_handshake_queue can then seal it in place.
  std::vector<std::uint8_t> entry(n, 0);
  entry[0] = std::uint8_t(n & 0xFF);
  entry[1] = std::uint8_t(n >> 8);
  if (length > 0) std::memcpy(entry.data() + 2, message, length);
  pre_handshake_queue_.push_back(std::move(entry));
  return message_result;
}

// New bytes must go behind a waiting backlog, or they would land in the middle of a half-sent
// frame. If 120 of 300 bytes go out before the socket blocks, the other 180 become the first
// backlog entry.
int ASIOSocket::write_now(const std::uint8_t* bytes, std::uint64_t count) {
  if (!send_backlog_.empty()) return queue_send(bytes, count) ? kNetWouldBlock : kNetQueueFull;
  std::uint64_t written = 0;
  while (written < count) {
    asio::error_code ec;
    const std::size_t n =
        impl_->socket.write_some(asio::buffer(bytes + written, count - written), ec);
    if (ec == asio::error::would_block || ec == asio::error::try_again) {
      // From now on send puts its frames in the backlog, until flush_backlog has emptied it and
      // sets this back to 1.
      writable = 0;
      return queue_send(bytes + written, count - written) ? kNetWouldBlock : kNetQueueFull;
    }
    if (ec) {
      last_error = error_number(ec);
      return kNetError;
    }
    written += n;
  }
  return static_cast<int>(count);
}

bool ASIOSocket::queue_send(const std::uint8_t* bytes, std::uint64_t count) {
  if (send_backlog_.size() < static_cast<std::size_t>(queue_limit_)) {
    BacklogEntry entry;
    // The bytes are copied because the caller's buffer does not last: send builds its next frame
    // in the same send_buffer_.
    entry.bytes.assign(bytes, bytes + count);
    send_backlog_.push_back(std::move(entry));
    return true;
  }
  if (qm::logger::is_enabled(qm::logger::warn)) {
    const std::string size = std::to_string(send_backlog_.size());
    const std::string limit = std::to_string(queue_limit_);
    qm::logger::write(0, qm::logger::warn, format_line(kQueueFullLine, size.c_str(), limit.c_str()));
  }
  return false;
}

// Needs crypto with its keys derived, which on_frame sees to before the call. Frames are sealed in
// the order they were given.
void ASIOSocket::flush_pre_handshake_queue() {
  while (!pre_handshake_queue_.empty()) {
    std::vector<std::uint8_t> frame = std::move(pre_handshake_queue_.front());
    pre_handshake_queue_.pop_front();
    crypto->seal(frame.data(), frame.size() - kFrameOverhead);
    // Tested for each frame, since an earlier one may have filled the system's buffer during this
    // loop.
    if (writable) {
      write_now(frame.data(), frame.size());
    } else {
      queue_send(frame.data(), frame.size());
    }
  }
}

// An entry keeps its progress in sent between calls: a 300-byte frame that stopped at 120 resumes
// with byte 120 on the next poll. It is removed only when complete, so frames never mix.
int ASIOSocket::flush_backlog() {
  while (!send_backlog_.empty()) {
    BacklogEntry& oldest = send_backlog_.front();
    while (oldest.sent < oldest.bytes.size()) {
      asio::error_code ec;
      const std::size_t n = impl_->socket.write_some(
          asio::buffer(oldest.bytes.data() + oldest.sent, oldest.bytes.size() - oldest.sent), ec);
      if (ec == asio::error::would_block || ec == asio::error::try_again) {
        writable = 0;
        return kNetBacklogPending;
      }
      if (ec) {
        last_error = error_number(ec);
        return kNetError;
      }
      oldest.sent += n;
    }
    send_backlog_.pop_front();
  }
  // Direct writes are allowed again only here, when nothing older is waiting.
  writable = 1;
  return kNetNothing;
}

}  // namespace qm::shared::net
