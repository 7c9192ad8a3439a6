// A client socket beside a scripted server, both pumped from the test thread,
// and a fake millisecond clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/net/asio_socket.h"
#include "client/net/net_results.h"
#include "tests/support/net_scripted_server.h"

namespace qm::test {

// Replaces the client clock for the scope of a test.
class FakeClock {
 public:
  FakeClock() {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now_; });
  }
  ~FakeClock() { qm::shared::set_time_ms_source({}); }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  void advance(std::int64_t ms) { now_ += ms; }
  std::int64_t now() const { return now_; }

 private:
  std::int64_t now_ = 1000;
};

// Bytes whose first four carry a sequence number, so order can be checked.
inline Bytes numbered_message(std::uint32_t number, std::size_t size) {
  Bytes out(size, std::uint8_t(number * 7));
  for (std::size_t i = 0; i < 4 && i < size; ++i) out[i] = std::uint8_t(number >> (8 * i));
  return out;
}

inline std::uint32_t message_number(const Bytes& message) {
  std::uint32_t n = 0;
  for (std::size_t i = 0; i < 4 && i < message.size(); ++i) n |= std::uint32_t(message[i]) << (8 * i);
  return n;
}

class SocketTest : public ::testing::Test {
 protected:
  static constexpr int kRounds = 4000;

  explicit SocketTest(int server_receive_buffer = 0)
      : server(std::make_unique<NetScriptedServer>(server_receive_buffer)) {}

  std::unique_ptr<qm::shared::net::ASIOSocket> make_socket(int queue_limit = 300) {
    return std::make_unique<qm::shared::net::ASIOSocket>(io.context(), queue_limit);
  }

  void connect(const char* address = "127.0.0.1") {
    ASSERT_TRUE(socket->connect(address, server->port()));
    socket->set_max_message_size(60000);
  }

  // One poll as the owner does it; an opened message is kept in the queue.
  int step() {
    const int result = socket->poll();
    if (result == qm::shared::net::kNetMessage) {
      std::uint64_t length = 0;
      const std::uint8_t* message = socket->current_message(&length);
      if (length != 0) socket->push_inbound(message, length);
    }
    server->pump(1);
    return result;
  }

  // Polls until a result other than 0, "backlog waits" and an opened message.
  int poll_until_result() {
    for (int i = 0; i < kRounds; ++i) {
      const int result = step();
      if (result != qm::shared::net::kNetNothing && result != qm::shared::net::kNetMessage &&
          result != qm::shared::net::kNetBacklogPending) {
        return result;
      }
    }
    return qm::shared::net::kNetNothing;
  }

  template <typename Done>
  bool pump_until(Done done) {
    for (int i = 0; i < kRounds; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }

  void handshake(const char* address = "127.0.0.1") {
    connect(address);
    ASSERT_EQ(poll_until_result(), qm::shared::net::kNetConnected);
    ASSERT_TRUE(pump_until([&] { return socket->secured == 1 && server->secured(); }));
  }

  // Drains until `count` messages wait in the client's queue.
  bool receive(std::size_t count) {
    return pump_until([&] {
      socket->drain_to_queue();
      return socket->inbound_count() >= count;
    });
  }

  std::vector<Bytes> take_inbound() {
    std::vector<Bytes> out;
    qm::shared::net::InboundMessage record;
    while (socket->pop_message(record)) {
      out.emplace_back(record.bytes.begin(), record.bytes.begin() + record.length);
      socket->drop_message();
    }
    return out;
  }

  qm::shared::net::NetIoContext io;
  std::unique_ptr<NetScriptedServer> server;
  std::unique_ptr<qm::shared::net::ASIOSocket> socket = make_socket();
};

}  // namespace qm::test
