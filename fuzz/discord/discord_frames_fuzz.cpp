// Feeds arbitrary bytes, as they would arrive on Discord's pipe, to the frame
// reader, and every data frame's payload to the JSON handling. The first byte
// splits the input in two reads, so frames cut across reads are covered.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/windows/options/discord_presence_frames.h"

namespace {

using namespace qm::client::discord;

// Mirrors the presence's loop: whole frames out, the rest kept for later.
bool drain(std::vector<std::uint8_t>& received) {
  std::size_t offset = 0;
  PipeFrame frame;
  for (;;) {
    const FrameRead read = take_frame(received, offset, frame);
    if (read == FrameRead::broken) return false;
    if (read == FrameRead::need_more) break;
    if (frame.opcode == kFrame) read_frame_event(frame.payload);
  }
  received.erase(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(offset));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t split = size > 1 ? 1 + data[0] % (size - 1) : 1;
  std::vector<std::uint8_t> received(data + 1, data + split);
  if (!drain(received)) return 0;
  received.insert(received.end(), data + split, data + size);
  drain(received);
  // The payload on its own, as JSON.
  read_frame_event(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  return 0;
}
