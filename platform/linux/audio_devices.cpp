// Device lists through OpenAL Soft's ALC calls (SFML 2.5 only ever opens the
// default playback device), microphone capture through SFML's recorder, and
// the switches tests use to run without a sound card.
#include <AL/alc.h>
#include <SFML/Audio/SoundRecorder.hpp>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/linux/audio_internal.h"

namespace platform::audio {
namespace detail {
namespace {
std::atomic<bool> g_force_failure{false};
}  // namespace

bool start_failure_forced() { return g_force_failure.load(); }

}  // namespace detail

void use_null_output() { setenv("ALSOFT_DRIVERS", "null", 0); }

void force_start_failure(bool on) { detail::g_force_failure.store(on); }

namespace {

// ALC lists are runs of zero-terminated names closed by an empty one.
std::vector<std::string> split_list(const ALCchar* list) {
  std::vector<std::string> names;
  if (!list) return names;
  while (*list) {
    const std::size_t n = std::strlen(list);
    names.emplace_back(list, n);
    list += n + 1;
  }
  return names;
}

}  // namespace

std::vector<std::string> list_devices(DeviceKind kind) {
  if (kind == DeviceKind::kCapture) return split_list(alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER));
  // The full list names every output a program may open, not only one per
  // driver.
  if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE) {
    return split_list(alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER));
  }
  return split_list(alcGetString(nullptr, ALC_DEVICE_SPECIFIER));
}

std::string DeviceId::name() const {
  return std::string(bytes.data(), strnlen(bytes.data(), bytes.size()));
}

bool find_device_id(const std::string& name, DeviceKind kind, DeviceId* out) {
  if (name.empty() || name.size() >= DeviceId{}.bytes.size()) return false;
  for (const std::string& listed : list_devices(kind)) {
    if (listed != name) continue;
    if (out) {
      out->bytes.fill('\0');
      std::memcpy(out->bytes.data(), name.data(), name.size());
    }
    return true;
  }
  return false;
}

namespace {

class Recorder final : public sf::SoundRecorder {
 public:
  ~Recorder() override { stop(); }

  std::size_t take(std::vector<int16_t>* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t n = pending_.size();
    if (out) out->insert(out->end(), pending_.begin(), pending_.end());
    pending_.clear();
    return n;
  }

 protected:
  // Runs on the recorder's own thread.
  bool onProcessSamples(const sf::Int16* samples, std::size_t count) override {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.insert(pending_.end(), samples, samples + count);
    return true;
  }

 private:
  std::mutex mutex_;
  std::vector<int16_t> pending_;
};

}  // namespace

struct CaptureDevice::Impl {
  Recorder recorder;
  bool open = false;
};

CaptureDevice::CaptureDevice() = default;

CaptureDevice::~CaptureDevice() { close(); }

bool CaptureDevice::is_available() {
  // The capture extension is there even when no microphone is: ask for the
  // list too, so a machine without one fails here and not in the recorder.
  return !detail::start_failure_forced() && sf::SoundRecorder::isAvailable() &&
         !list_devices(DeviceKind::kCapture).empty();
}

bool CaptureDevice::open(uint32_t sample_rate, uint32_t channels, const std::string& device_name) {
  close();
  if (sample_rate == 0 || (channels != 1 && channels != 2) || !is_available()) return false;
  if (!device_name.empty() && !find_device_id(device_name, DeviceKind::kCapture, nullptr)) return false;
  impl_ = std::make_unique<Impl>();
  if (!device_name.empty() && !impl_->recorder.setDevice(device_name)) {
    impl_.reset();
    return false;
  }
  impl_->recorder.setChannelCount(channels);
  if (!impl_->recorder.start(sample_rate)) {
    impl_.reset();
    return false;
  }
  impl_->open = true;
  return true;
}

void CaptureDevice::close() {
  if (impl_) impl_->recorder.stop();
  impl_.reset();
}

bool CaptureDevice::is_open() const { return impl_ && impl_->open; }

uint32_t CaptureDevice::sample_rate() const { return is_open() ? impl_->recorder.getSampleRate() : 0; }

uint32_t CaptureDevice::channels() const { return is_open() ? impl_->recorder.getChannelCount() : 0; }

std::size_t CaptureDevice::take_samples(std::vector<int16_t>* out) {
  return impl_ ? impl_->recorder.take(out) : 0;
}

}  // namespace platform::audio
