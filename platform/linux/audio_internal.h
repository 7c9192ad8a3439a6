// Pieces the sound engine's Linux files share: the test switch, the decoder
// library's virtual I/O over a ByteReader and the stereo balance rule.
#pragma once

#include <sndfile.h>

#include <cstdint>

#include "platform/audio.h"

namespace platform::audio::detail {

bool start_failure_forced();

// libsndfile reads through these with the ByteReader as user data.
SF_VIRTUAL_IO& reader_io();

// An open decoder over a reader; closes on destruction.
class SoundFile {
 public:
  explicit SoundFile(ByteReader& reader);
  ~SoundFile();
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;
  bool ok() const { return file_ != nullptr; }
  SNDFILE* get() const { return file_; }
  const SF_INFO& info() const { return info_; }

 private:
  SF_INFO info_{};
  SNDFILE* file_ = nullptr;
};

// Channel counts the output takes.
inline bool playable_channels(int64_t channels) { return channels >= 1 && channels <= 8; }

// Stereo panning is a balance: the far channel is lowered linearly, the near
// one keeps its level, so centre leaves the sound untouched.
inline float balance_left(float pan) { return pan > 0.0f ? 1.0f - pan : 1.0f; }
inline float balance_right(float pan) { return pan < 0.0f ? 1.0f + pan : 1.0f; }

}  // namespace platform::audio::detail
