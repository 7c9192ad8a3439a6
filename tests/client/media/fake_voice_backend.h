// A voice-note codec for tests: nothing records; playing takes any note and
// answers `works`, keeping what it was given.
#pragma once

#include <cstdint>
#include <vector>

#include "client/media/voice_notes.h"

namespace qm::test {

class FakeVoiceBackend : public IVoiceNoteBackend {
 public:
  bool start_capture() override { return false; }
  bool finish_capture(std::vector<std::uint8_t>&, std::uint32_t&) override { return false; }
  bool capturing() const override { return false; }
  bool has_samples() const override { return false; }
  std::uint32_t capture_seconds() const override { return 0; }
  bool play(const std::vector<std::uint8_t>& encoded, std::uint32_t frames) override {
    played.push_back(frames);
    last_bytes = encoded;
    return works;
  }

  bool works = true;
  // The frame counts of the notes played, in order.
  std::vector<std::uint32_t> played;
  std::vector<std::uint8_t> last_bytes;
};

}  // namespace qm::test
