// The asio half of ASIOSocket, shared by its two source files only; nothing
// else includes asio through it.
#pragma once

#include <asio.hpp>
#include <cstdint>
#include <memory>
#include <string>

#include "client/net/asio_socket.h"

namespace qm::shared::net {

std::string format_line(const char* format, const char* a, const char* b);
std::int32_t error_number(const asio::error_code& ec);

}  // namespace qm::shared::net

struct qm::shared::net::ASIOSocket::Impl {
  explicit Impl(asio::io_context& context) : io(context), socket(context) {}

  asio::io_context& io;
  asio::ip::tcp::socket socket;
  bool connect_pending = false;
  bool connect_done = false;
  asio::error_code connect_error;
  // Tells a late completion of an abandoned attempt from the current one.
  std::uint64_t attempt = 0;
  // Shared with every completion handler, which must not touch a deleted socket.
  std::shared_ptr<bool> destroyed = std::make_shared<bool>(false);
};
