// Feeds arbitrary bytes to the map header size reader (the text of a map
// file's first bytes) and to the map-key check (the server's map name). The
// bytes are copied to a buffer exactly as long as the input, so any read past
// it is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "client/ui/frontend/map_preview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto copy = std::make_unique<char[]>(size == 0 ? 1 : size);
  if (size > 0) std::memcpy(copy.get(), data, size);
  const std::string_view text(copy.get(), size);

  int width = -7;
  int height = -7;
  if (qm::client::frontend::parse_map_size_header(text, width, height)) {
    if (width < 1 || height < 1 || size < 32) __builtin_trap();
  } else if (width != -7 || height != -7) {
    __builtin_trap();  // a failed read must leave the outputs alone
  }

  const bool safe = qm::client::frontend::is_safe_map_key(text);
  const std::string lower = qm::client::frontend::lower_map_key(text);
  if (lower.size() != size) __builtin_trap();
  if (safe) {
    if (!qm::client::frontend::is_safe_map_key(lower)) __builtin_trap();
    if (lower.find('/') != std::string::npos || lower.find('.') != std::string::npos) __builtin_trap();
  }
  return 0;
}
