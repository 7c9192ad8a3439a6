#include "client/media/voice_capture_backend.h"

#include <algorithm>
#include <string>

#include "client/base/logger.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/media/voice_codec.h"
#include "platform/audio.h"

namespace codec = qm::client::voice_codec;

namespace {

void say(int level, const std::string& text) {
  if (qm::logger::is_enabled(level)) qm::logger::write(0, level, text);
}

class MicrophoneSource final : public IVoiceSampleSource {
 public:
  bool open(std::uint32_t sample_rate, const std::string& device_name) override {
    return device_.open(sample_rate, 1, device_name);
  }
  void close() override { device_.close(); }
  std::size_t take(std::vector<std::int16_t>* out) override { return device_.take_samples(out); }
  std::uint32_t sample_rate() const override { return device_.sample_rate(); }
  std::uint32_t channels() const override { return device_.channels(); }

 private:
  platform::audio::CaptureDevice device_;
};

// The setting's device when the system lists it, else the default one.
std::string chosen_device() {
  const std::string& wanted = ConfigManager::get().audio.input_device;
  if (wanted.empty()) return {};
  platform::audio::DeviceId id;
  return platform::audio::find_device_id(wanted, platform::audio::DeviceKind::kCapture, &id) ? wanted
                                                                                            : std::string();
}

}  // namespace

VoiceCaptureBackend::VoiceCaptureBackend(std::unique_ptr<IVoiceSampleSource> source)
    : source_(source != nullptr ? std::move(source) : std::make_unique<MicrophoneSource>()) {}

VoiceCaptureBackend::~VoiceCaptureBackend() { close_source(); }

bool VoiceCaptureBackend::available() const { return codec::available(); }

bool VoiceCaptureBackend::start_capture() {
  if (capturing_ || !codec::available()) return false;
  close_source();
  samples_.clear();
  samples_.reserve(codec::kMaxSamples);
  if (!source_->open(static_cast<std::uint32_t>(codec::kSampleRate), chosen_device())) {
    say(qm::logger::warn, "[voz] no se pudo abrir el microfono");
    return false;
  }
  open_ = true;
  capturing_ = true;
  say(qm::logger::log, "[voz] captura abierta: pedido " + std::to_string(codec::kSampleRate) + " Hz, real " +
                           std::to_string(source_->sample_rate()) + " Hz, canales " +
                           std::to_string(source_->channels()));
  return true;
}

void VoiceCaptureBackend::take_samples() {
  if (!capturing_) return;
  arrived_.clear();
  source_->take(&arrived_);
  const std::size_t room = codec::kMaxSamples - std::min(samples_.size(), codec::kMaxSamples);
  const std::size_t kept = std::min(room, arrived_.size());
  samples_.insert(samples_.end(), arrived_.begin(), arrived_.begin() + static_cast<std::ptrdiff_t>(kept));
}

void VoiceCaptureBackend::close_source() {
  if (open_) source_->close();
  open_ = false;
  capturing_ = false;
}

bool VoiceCaptureBackend::poll_capture() {
  if (!capturing_) return false;
  take_samples();
  if (samples_.size() < codec::kMaxSamples) return false;
  // Full: the device closes, the samples wait for the send.
  close_source();
  return true;
}

std::uint32_t VoiceCaptureBackend::capture_seconds() const {
  return static_cast<std::uint32_t>(samples_.size() / static_cast<std::size_t>(codec::kSampleRate));
}

bool VoiceCaptureBackend::finish_capture(std::vector<std::uint8_t>& encoded, std::uint32_t& frames) {
  take_samples();
  close_source();
  return codec::encode(samples_, encoded, frames);
}

bool VoiceCaptureBackend::play(const std::vector<std::uint8_t>& encoded, std::uint32_t) {
  codec::Decoded decoded;
  if (!codec::decode(encoded.data(), encoded.size(), decoded)) return false;
  const std::size_t count = decoded.samples.size();
  say(qm::logger::log, "[voz] reproduciendo " + std::to_string(count) + " samples (" +
                           std::to_string(count * 1000 / static_cast<std::size_t>(decoded.rate)) + " ms) a " +
                           std::to_string(decoded.rate) + " Hz");
  return AudioManager::instance().play_pcm(decoded.samples.data(), static_cast<std::uint32_t>(count),
                                           decoded.rate, 1);
}
