// The demo voice note the server sends from Bram: a rising chirp of a little
// over a second, encoded as the client encodes a recording. The file holds
// the frame count (u16 little-endian) and then the packet stream.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qm::dev_world {

inline constexpr const char* kDemoVoiceNotePath = "sounds/demo_voice_note.bin";

struct DemoVoiceNote {
  std::uint16_t frames = 0;
  std::vector<std::uint8_t> stream;
};

// Empty (no frames) without the media library.
DemoVoiceNote make_demo_voice_note();
// Writes nothing without the media library: the server then has no note.
void write_demo_voice_note(const std::filesystem::path& folder);

}  // namespace qm::dev_world
