// Connecting, the frame reader, the handshake and the inbound queue of
// ASIOSocket; the send path is in asio_socket_send.cpp.
#include "client/net/asio_socket.h"

#include <asio.hpp>
#include <cstdio>
#include <cstring>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/net/asio_socket_impl.h"
#include "client/net/net_results.h"

namespace qm::shared::net {

namespace {

constexpr char kOpenFailedLine[] = "[ERROR] ASIOSocket::connect - open() failed: %s\n";
constexpr char kInvalidAddressLine[] = "[ERROR] ASIOSocket::connect - invalid address '%s': %s\n";
constexpr char kCutLine[] = "[NET] conexion cortada (%s): %s";
constexpr char kReasonShortFrame[] = "cuadro mas corto que la firma";
constexpr char kReasonNoGreeting[] = "el server no mando el saludo cifrado";
constexpr char kReasonBadTag[] = "paquete con la firma invalida";
constexpr char kReasonBadGreeting[] = "saludo del server invalido";
constexpr std::size_t kAddressTextLimit = 29;

// Cut to 32 bits, so it wraps after about 49.7 days; times taken from it must be compared by their
// difference, as poll does.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

}  // namespace

// The first snprintf only measures, the second writes. The size passed is one larger than the
// text, for the terminator, which falls on the string's own closing zero. A format with a single
// %s ignores the second argument, and a failed measurement gives an empty string.
std::string format_line(const char* format, const char* a, const char* b) {
  const int size = std::snprintf(nullptr, 0, format, a, b);
  std::string out(size > 0 ? std::size_t(size) : 0, '\0');
  if (size > 0) std::snprintf(out.data(), out.size() + 1, format, a, b);
  return out;
}

// Only codes of the system category are translated; those of other categories, such as asio's own
// end-of-file code, keep their raw value.
std::int32_t error_number(const asio::error_code& ec) {
  if (ec.category() == asio::system_category()) return winsock_error_code(ec.value());
  return ec.value();
}

// The order of the members matters: the guard takes its executor from io, so io must be built
// before it and destroyed after it.
struct NetIoContext::Impl {
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
};

NetIoContext::NetIoContext() : impl_(std::make_unique<Impl>()) {}
NetIoContext::~NetIoContext() = default;
asio::io_context& NetIoContext::context() { return impl_->io; }

// The limit applies to the send backlog and to the pre-handshake queue separately, and counts
// entries, not bytes.
ASIOSocket::ASIOSocket(asio::io_context& io, int queue_limit)
    : impl_(std::make_unique<Impl>(io)), queue_limit_(queue_limit) {}

// A connect handler may still be waiting in the shared io_context and run after this object is
// gone. It holds its own reference to the destroyed flag, which is therefore set before anything
// else here.
ASIOSocket::~ASIOSocket() {
  *impl_->destroyed = true;
  if (impl_->socket.is_open()) {
    // The overloads that take an error code do not throw, and shutting down a socket that never
    // connected does report an error.
    asio::error_code ignored;
    impl_->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    impl_->socket.cancel(ignored);
    impl_->socket.close(ignored);
  }
}

// Only starts the attempt: true means that it is under way, and its outcome comes from a later
// poll, as kNetConnected or kNetConnectFailed. poll also calls this again for each retry.
bool ASIOSocket::connect(const char* address, int port) {
  asio::error_code ec;
  if (impl_->socket.is_open()) {
    impl_->socket.cancel(ec);
    impl_->socket.close(ec);
    impl_->socket = asio::ip::tcp::socket(impl_->io);
  }
  retry_pending_ = false;

  // A null address becomes an empty text, which parses as neither kind of address, so the call
  // returns false.
  address_text_ = address != nullptr ? address : "";
  if (address_text_.size() > kAddressTextLimit) address_text_.resize(kAddressTextLimit);
  port_ = port;

  // The address is parsed before the socket is opened so that an IPv6 literal
  // gets an IPv6 socket.
  asio::ip::address parsed;
  const asio::ip::address_v6 v6 = asio::ip::make_address_v6(address_text_, ec);
  if (!ec) {
    parsed = v6;
  } else {
    const asio::ip::address_v4 v4 = asio::ip::make_address_v4(address_text_, ec);
    if (ec) {
      // Error level, not debug: a connect that cannot start leaves the
      // player unable to play, so a default log must show why.
      if (qm::logger::is_enabled(qm::logger::error)) {
        qm::logger::write(0, qm::logger::error,
                          format_line(kInvalidAddressLine, address_text_.c_str(),
                                      ec.message().c_str()));
      }
      return false;
    }
    parsed = v4;
  }
  const asio::ip::tcp::endpoint endpoint(parsed, static_cast<unsigned short>(port & 0xFFFF));

  impl_->socket.open(endpoint.protocol(), ec);
  if (ec) {
    if (qm::logger::is_enabled(qm::logger::error)) {
      qm::logger::write(0, qm::logger::error,
                        format_line(kOpenFailedLine, ec.message().c_str(), ""));
    }
    return false;
  }
  // Reads and writes happen inside the owner's frame, so they must return would_block instead of
  // waiting for the network.
  impl_->socket.non_blocking(true, ec);
  impl_->socket.set_option(asio::socket_base::receive_buffer_size(kSystemBufferSize), ec);
  impl_->socket.set_option(asio::socket_base::send_buffer_size(kSystemBufferSize), ec);
  impl_->socket.set_option(asio::ip::tcp::no_delay(true), ec);

  impl_->connect_pending = true;
  impl_->connect_done = false;
  impl_->connect_error.clear();
  reset_session();

  std::shared_ptr<bool> destroyed = impl_->destroyed;
  Impl* impl = impl_.get();
  // Closing the old socket does not remove its handler, which still completes later. If attempt 1
  // is abandoned for attempt 2, its handler finds 2 in impl and leaves the new attempt's flags
  // alone. The destroyed flag is tested first, because impl dangles once the socket is deleted.
  const std::uint64_t attempt = ++impl_->attempt;
  impl_->socket.async_connect(endpoint, [destroyed, impl, attempt](const asio::error_code& result) {
    if (*destroyed || impl->attempt != attempt) return;
    impl->connect_error = result;
    impl->connect_done = true;
  });
  // The state is open while the connect is still pending, so send already accepts messages and
  // keeps them until the handshake is done.
  state = SocketState::open;
  return true;
}

// Has to be called before any traffic: until then the limit is 0 and the receive buffer is empty,
// so on_readable answers kNetTooLarge. A call in the middle of a frame would wipe the bytes read
// so far, and pointers from current_message do not survive it.
bool ASIOSocket::set_max_message_size(std::uint64_t n) {
  if (n > kLargestMessageSize) n = kLargestMessageSize;
  receive_buffer_.assign(n + 34, 0);
  send_buffer_.assign(n + 34, 0);
  max_message_size_ = n;
  return true;
}

// The next read starts at the front of the buffer again. The bytes of the last frame are not
// erased, so its message stays readable until then.
void ASIOSocket::reset_reader() {
  read_stage_ = ReadStage::length;
  remaining_ = 2;
  filled_ = 0;
}

void ASIOSocket::reset_session() {
  handshake_stage_ = HandshakeStage::none;
  secured = 0;
  crypto.reset();
  pre_handshake_queue_.clear();
  reset_reader();
  message_length_ = 0;
  frame_refused_ = false;
}

// Reports at most one event per call. A finished connect comes first, then the wait for a pending
// or delayed one, and only then reading and flushing. One call makes a single read, so a frame
// needs at least two: one for its length and one for its body.
int ASIOSocket::poll() {
  if (state == SocketState::none) return kNetNeverConnected;
  // The io_context is shared, so this may also run the connect handlers of other sockets. That is
  // why a handler only stores its result, which the poll of its own socket then picks up.
  impl_->io.poll();
  impl_->io.restart();

  if (impl_->connect_done) {
    impl_->connect_pending = false;
    impl_->connect_done = false;
    if (impl_->connect_error) {
      last_error = error_number(impl_->connect_error);
      // Failures in a row wait 250, 500, 1000, 2000 and then 4000 ms each time; a successful
      // connect sets the delay back to 0.
      retry_delay_ms_ = retry_delay_ms_ == 0 ? kFirstRetryDelayMs
                                             : std::min(retry_delay_ms_ * 2, kRetryDelayCapMs);
      retry_at_ms_ = now_ms() + retry_delay_ms_;
      retry_pending_ = true;
      return kNetConnectFailed;
    }
    retry_delay_ms_ = 0;
    connected = 1;
    writable = 1;
    on_connected();
    return kNetConnected;
  }
  if (impl_->connect_pending) return kNetNothing;
  if (retry_pending_) {
    // The signed difference holds across the wrap of the clock. A failure at 4 294 967 290 sets
    // the retry for 244; at that moment the difference is -250, so the wait goes on, while a plain
    // comparison would retry at once.
    if (static_cast<std::int32_t>(now_ms() - retry_at_ms_) < 0) return kNetNothing;
    // A copy, because connect assigns address_text_ from the pointer it receives.
    const std::string address = address_text_;
    return connect(address.c_str(), port_) ? kNetNothing : kNetError;
  }
  if (state != SocketState::open) return kNetNotOpen;

  asio::error_code ec;
  const std::size_t waiting = impl_->socket.available(ec);
  if (ec) {
    if (ec == asio::error::eof || ec == asio::error::connection_reset ||
        ec == asio::error::connection_aborted) {
      state = SocketState::closed;
      return kNetClosed;
    }
    last_error = error_number(ec);
    return kNetError;
  }
  int read_result = kNetNothing;
  // A refused frame is reported on every poll, even when no new bytes have arrived.
  if (waiting > 0 || frame_refused_) {
    read_result = on_readable();
    if (read_result == kNetNeedMore || read_result == kNetWouldBlock) read_result = kNetNothing;
  }
  // The backlog is flushed whatever the read gave, but the flush result is returned only when the
  // read had nothing to report.
  const int flush_result = flush_backlog();
  return read_result != kNetNothing ? read_result : flush_result;
}

// The greeting goes straight to write_now, since send would hold it back until the connection is
// secured. local_nonce_ has to stay unchanged until the peer's greeting arrives, because on_frame
// derives the keys from both nonces.
void ASIOSocket::on_connected() {
  handshake_stage_ = HandshakeStage::greeting_sent;
  crypto = std::make_unique<SessionCrypto>();
  std::uint8_t greeting[kGreetingSize];
  make_greeting(greeting, local_nonce_);
  write_now(greeting, sizeof greeting);
}

// Reads no further than the end of the current length or body, so bytes of the following frame
// stay in the system's buffer.
int ASIOSocket::on_readable() {
  if (frame_refused_) return kNetTooLarge;
  if (receive_buffer_.size() < filled_ + remaining_) return kNetTooLarge;
  asio::error_code ec;
  const std::size_t n =
      impl_->socket.read_some(asio::buffer(receive_buffer_.data() + filled_, remaining_), ec);
  if (ec == asio::error::would_block || ec == asio::error::try_again) return kNetWouldBlock;
  if (ec || n == 0) {
    state = SocketState::closed;
    return kNetClosed;
  }
  remaining_ -= n;
  filled_ += n;
  if (remaining_ > 0) return kNetNeedMore;

  if (read_stage_ == ReadStage::length) {
    // Low byte first, and the length counts its own two bytes: 0x2C 0x01 is 44 + 256 = 300, which
    // leaves a body of 298. The body is stored behind the length bytes, so that on_frame gets the
    // whole frame in one piece.
    const std::uint64_t frame_length = receive_buffer_[0] + 256u * receive_buffer_[1];
    const int check = check_frame_length(frame_length);
    if (check == kNetNothing) {
      read_stage_ = ReadStage::body;
      remaining_ = frame_length - 2;
      return kNetNeedMore;
    }
    reset_reader();
    if (check == kNetTooLarge) frame_refused_ = true;
    return check;
  }
  // Taken before reset_reader sets filled_ back to 0.
  const std::uint64_t frame_length = filled_;
  reset_reader();
  return on_frame(receive_buffer_.data(), frame_length);
}

// Runs on the length alone, before any of the body is read. Before the handshake the only frame
// accepted is one of exactly the greeting's size, and only once our own greeting was started.
int ASIOSocket::check_frame_length(std::uint64_t frame_length) {
  if (secured) {
    if (frame_length < kFrameOverhead) return cut_connection(kReasonShortFrame);
    if (frame_length - kFrameOverhead > max_message_size_) return kNetTooLarge;
    return kNetNothing;
  }
  if (frame_length == kGreetingSize && handshake_stage_ == HandshakeStage::greeting_sent) {
    return kNetNothing;
  }
  return cut_connection(kReasonNoGreeting);
}

int ASIOSocket::on_frame(std::uint8_t* frame, std::uint64_t frame_length) {
  if (secured) {
    if (crypto != nullptr && crypto->open(frame, frame_length - kFrameOverhead)) {
      message_length_ = frame_length - kFrameOverhead;
      return kNetMessage;
    }
    return cut_connection(kReasonBadTag);
  }
  std::uint8_t peer_nonce[kNonceSize];
  if (handshake_stage_ == HandshakeStage::greeting_sent && crypto != nullptr &&
      check_greeting(frame, frame_length, peer_nonce)) {
    derive_session_keys(*crypto, false, local_nonce_, peer_nonce);
    secured = 1;
    // The keys must exist by now, as the waiting messages are sealed here. They leave before any
    // later send can write directly, which keeps the order in which they were given.
    flush_pre_handshake_queue();
    return kNetNeedMore;
  }
  return cut_connection(kReasonBadGreeting);
}

// Records the reason, logs it and returns kNetError; the socket and the state are left as they
// are, so it is the owner who acts on the result.
int ASIOSocket::cut_connection(const char* reason) {
  last_error = kCutConnectionCode;
  cut_reason_ = reason;
  const std::string peer = peer_address_text();
  qm::logger::write(0, qm::logger::warn, format_line(kCutLine, peer.c_str(), reason));
  return kNetError;
}

std::string ASIOSocket::peer_address_text() const {
  asio::error_code ec;
  const asio::ip::tcp::endpoint peer = impl_->socket.remote_endpoint(ec);
  if (ec) return {};
  std::string text = peer.address().to_string(ec);
  if (ec) return {};
  if (text.size() > 45) text.resize(45);
  return text;
}

// Reads until the socket would block, 300 messages were added or the queue holds 2000: with 1900
// waiting, at most 100 more are taken and the rest stays with the system. An error code replaces
// the count, but messages queued before it remain. Empty messages are neither queued nor counted.
int ASIOSocket::drain_to_queue() {
  std::size_t count = 0;
  while (inbound_queue_.size() < kInboundLimit && count < kDrainBatch) {
    const int result = on_readable();
    switch (result) {
      case kNetError:
        return kDrainSocketError;
      case kNetTooLarge:
        return kDrainTooLarge;
      case kNetClosed:
        return kDrainSocketClosed;
      case kNetWouldBlock:
        return static_cast<int>(count);
      case kNetMessage:
        if (message_length_ > 0) {
          push_inbound(receive_buffer_.data() + 2, message_length_);
          ++count;
        }
        break;
      default:
        break;
    }
  }
  return static_cast<int>(count);
}

// Points into the receive buffer, so the message has to be used or copied before the next read.
const std::uint8_t* ASIOSocket::current_message(std::uint64_t* length) const {
  if (length != nullptr) *length = message_length_;
  if (receive_buffer_.size() < 2) return nullptr;
  return receive_buffer_.data() + 2;
}

// length leaves out the zero tail: a message of 10 bytes is stored in 1034 with length 10. Null
// bytes give a message of zeros.
void ASIOSocket::push_inbound(const std::uint8_t* bytes, std::uint64_t length) {
  InboundMessage record;
  record.bytes.assign(length + InboundMessage::kZeroTail, 0);
  if (length > 0 && bytes != nullptr) std::memcpy(record.bytes.data(), bytes, length);
  record.length = length;
  inbound_queue_.push_back(std::move(record));
}

// Copies the oldest message but leaves it in the queue; without a drop_message after it, the next
// call returns the same one.
bool ASIOSocket::pop_message(InboundMessage& out) const {
  if (inbound_queue_.empty()) return false;
  const InboundMessage& oldest = inbound_queue_.front();
  out.bytes.assign(oldest.bytes.begin(), oldest.bytes.end());
  out.length = oldest.length;
  return true;
}

bool ASIOSocket::drop_message() {
  if (inbound_queue_.empty()) return false;
  inbound_queue_.pop_front();
  return true;
}

}  // namespace qm::shared::net
