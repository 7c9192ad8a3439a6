// Little-endian fields and bounded texts of the login server's messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace qm::client::frontend {

template <typename T>
T read_le(const std::uint8_t* at) {
  using U = std::make_unsigned_t<T>;
  U value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<U>(U(at[i]) << (8 * i));
  return static_cast<T>(value);
}

// The text up to its first NUL within `size` bytes.
inline std::string read_text(const std::uint8_t* at, std::size_t size) {
  const void* nul = std::memchr(at, 0, size);
  const std::size_t length =
      nul == nullptr ? size : static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - at);
  return std::string(reinterpret_cast<const char*>(at), length);
}

}  // namespace qm::client::frontend
