// The framing of Discord's local pipe (a little-endian opcode and length, then
// JSON text) and what the client reads from the JSON it receives. Whatever
// arrives comes from another local process and is treated as untrusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qm::client::discord {

enum Opcode : std::uint32_t { kHandshake = 0, kFrame = 1, kClose = 2, kPing = 3, kPong = 4 };

// Discord's own messages are small; anything larger means the stream is broken.
inline constexpr std::uint32_t kMaxFrameBytes = 64 * 1024;

struct PipeFrame {
  std::uint32_t opcode = 0;
  std::string payload;
};

enum class FrameRead { frame, need_more, broken };

// Takes the frame at `offset` of `received` into `out` and moves `offset`
// past it. need_more leaves both as they were; broken means an oversized
// length (the stream cannot be resynchronised).
FrameRead take_frame(const std::vector<std::uint8_t>& received, std::size_t& offset, PipeFrame& out);

// The header and payload of one frame as they go on the pipe.
std::vector<std::uint8_t> make_frame(std::uint32_t opcode, const std::string& payload);

enum class FrameEvent { none, ready };

// What a data frame's JSON tells the client. Replies carry "evt": null and
// anyone on the machine may write to the pipe, so a field of another type is
// ignored, and text that is not JSON is dropped with a log line.
FrameEvent read_frame_event(const std::string& payload);

}  // namespace qm::client::discord
