// The server role of our handshake and framing, kept apart from any socket.
#include "tests/support/server_session.h"

#include <cstring>

namespace qm::test {

namespace net = qm::shared::net;

ServerSession::ServerSession() = default;
ServerSession::~ServerSession() = default;

// Reads 0 until the keys exist, so it may be called at any stage of the handshake.
std::uint64_t ServerSession::client_counter() const {
  return crypto_ != nullptr ? crypto_->tcp_recv_counter : 0;
}

std::uint64_t ServerSession::server_counter() const {
  return crypto_ != nullptr ? crypto_->tcp_send_counter : 0;
}

// After a fault nothing more is stored or parsed, so the first fault is the one that stays on
// record.
void ServerSession::feed(const std::uint8_t* data, std::size_t size) {
  if (protocol_error() || size == 0) return;
  inbox_.insert(inbox_.end(), data, data + size);
  parse();
}

// The swap hands over the batch and leaves the member empty, so no message is returned twice.
std::vector<Bytes> ServerSession::take_messages() {
  std::vector<Bytes> out;
  out.swap(messages_);
  return out;
}

Bytes ServerSession::take_outgoing() {
  Bytes out;
  out.swap(outbox_);
  return out;
}

// Called from both sides of the handshake, because either greeting may come first; whichever comes
// second derives the keys. The `secured_` test keeps a later greeting from replacing a `crypto_`
// already in use, together with its counters.
void ServerSession::secure_if_ready() {
  if (!greeted_ || !have_client_nonce_ || secured_) return;
  crypto_ = std::make_unique<net::SessionCrypto>();
  net::derive_session_keys(*crypto_, true, client_nonce_, server_nonce_);
  secured_ = true;
}

// Messages opened before the fault stay in `messages_` and can still be taken.
void ServerSession::fail(Fault fault) {
  fault_ = fault;
  inbox_.clear();
  inbox_.shrink_to_fit();
}

void ServerSession::parse() {
  // Whole frames are consumed by moving `at`; the inbox is trimmed once, so a
  // read holding many small frames costs one move, not one per frame.
  std::size_t at = 0;
  for (;;) {
    const std::size_t left = inbox_.size() - at;
    if (!have_client_nonce_) {
      if (left < net::kGreetingSize) break;
      if (!net::check_greeting(inbox_.data() + at, net::kGreetingSize, client_nonce_)) {
        fail(Fault::bad_greeting);
        return;
      }
      at += net::kGreetingSize;
      have_client_nonce_ = true;
      // `send_greeting()` already derives the keys here, since the client's nonce is marked known.
      // The call after it matters when our greeting went out earlier.
      if (auto_greet_ && !greeted_) send_greeting();
      secure_if_ready();
      continue;
    }
    if (!secured_) {
      // The client sends no frame before it has our greeting.
      if (left > max_message_ + net::kFrameOverhead) {
        fail(Fault::unsecured_data);
        return;
      }
      break;
    }
    if (left < 2) break;
    // The length is little-endian and counts the whole frame, its own two bytes included: bytes
    // 0x34 0x01 announce 0x0134 = 308 bytes.
    const std::size_t length = inbox_[at] | (inbox_[at + 1] << 8);
    if (length < net::kFrameOverhead) {
      fail(Fault::short_frame);
      return;
    }
    // The short-frame test above keeps this subtraction from wrapping below zero.
    if (length - net::kFrameOverhead > max_message_) {
      refused_length_ = length - net::kFrameOverhead;
      fail(Fault::oversize_frame);
      return;
    }
    if (left < length) break;
    // The frame is opened in place inside `inbox_`, so the message is copied out only afterwards,
    // from just past the length field.
    if (!crypto_->open(inbox_.data() + at, length - net::kFrameOverhead)) {
      fail(Fault::bad_tag);
      return;
    }
    messages_.emplace_back(inbox_.begin() + std::ptrdiff_t(at + 2),
                           inbox_.begin() + std::ptrdiff_t(at + 2 + (length - net::kFrameOverhead)));
    at += length;
  }
  // Reached only by `break`, with an incomplete rest left for the next feed. The fault paths
  // return instead, because `fail()` has emptied the inbox and `at` could lie past its end.
  inbox_.erase(inbox_.begin(), inbox_.begin() + std::ptrdiff_t(at));
}

void ServerSession::send_greeting() {
  std::uint8_t greeting[net::kGreetingSize];
  net::make_greeting(greeting, server_nonce_);
  greeted_ = true;
  outbox_.insert(outbox_.end(), greeting, greeting + sizeof greeting);
  secure_if_ready();
}

// The layout is two length bytes, the message, then the rest of the overhead, zeroed until
// sealing. The total must fit the 16-bit length field. Before the keys exist the message stays in
// plain form.
Bytes ServerSession::seal_frame(const Bytes& message) {
  Bytes frame(message.size() + net::kFrameOverhead, 0);
  frame[0] = std::uint8_t(frame.size() & 0xFF);
  frame[1] = std::uint8_t(frame.size() >> 8);
  if (!message.empty()) std::memcpy(frame.data() + 2, message.data(), message.size());
  if (crypto_ != nullptr) crypto_->seal(frame.data(), message.size());
  return frame;
}

void ServerSession::send_message(const Bytes& message) { send_raw(seal_frame(message)); }

void ServerSession::send_raw(const Bytes& bytes) { outbox_.insert(outbox_.end(), bytes.begin(), bytes.end()); }

}  // namespace qm::test
