// The voice notes' backend: the microphone at 16 000 Hz mono, Opus through
// the media library, playback through the sound service. Capture is polled
// on the main thread, so nothing is shared with the audio thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/media/voice_notes.h"

// Where recorded samples come from: the microphone, or a test's samples.
class IVoiceSampleSource {
 public:
  virtual ~IVoiceSampleSource() = default;
  // Empty name: the default device.
  virtual bool open(std::uint32_t sample_rate, const std::string& device_name) = 0;
  virtual void close() = 0;
  // Appends what arrived since the last call; returns how many.
  virtual std::size_t take(std::vector<std::int16_t>* out) = 0;
  virtual std::uint32_t sample_rate() const = 0;
  virtual std::uint32_t channels() const = 0;
};

class VoiceCaptureBackend : public IVoiceNoteBackend {
 public:
  // Null: the system's microphone.
  explicit VoiceCaptureBackend(std::unique_ptr<IVoiceSampleSource> source = nullptr);
  ~VoiceCaptureBackend() override;

  bool available() const override;
  bool start_capture() override;
  bool finish_capture(std::vector<std::uint8_t>& encoded, std::uint32_t& frames) override;
  bool capturing() const override { return capturing_; }
  bool has_samples() const override { return !samples_.empty(); }
  std::uint32_t capture_seconds() const override;
  bool poll_capture() override;
  bool play(const std::vector<std::uint8_t>& encoded, std::uint32_t frames) override;

  std::size_t sample_count() const { return samples_.size(); }

 private:
  void take_samples();
  void close_source();

  std::unique_ptr<IVoiceSampleSource> source_;
  bool open_ = false;
  bool capturing_ = false;
  std::vector<std::int16_t> samples_;
  std::vector<std::int16_t> arrived_;
};
