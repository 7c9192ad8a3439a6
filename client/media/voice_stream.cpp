// The record walk alone: the network readers check notes with it without
// the media library.
#include "client/media/voice_codec.h"

namespace qm::client::voice_codec {

std::size_t walk_stream(const std::uint8_t* data, std::size_t size,
                        const std::function<void(const std::uint8_t*, std::size_t)>& record) {
  if (data == nullptr) return 0;
  std::size_t at = 0;
  std::size_t walked = 0;
  while (walked < kMaxRecords && size - at >= 2) {
    const std::size_t length = static_cast<std::size_t>(data[at]) | (static_cast<std::size_t>(data[at + 1]) << 8);
    if (length == 0 || length > size - at - 2) break;
    record(data + at + 2, length);
    at += 2 + length;
    ++walked;
  }
  return walked;
}

}  // namespace qm::client::voice_codec
