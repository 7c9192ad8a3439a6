// First, silent form of the sound engine: it keeps every gain, pan and state
// but opens no output.
#include <algorithm>
#include <cstdlib>

#include "platform/audio.h"

namespace platform::audio {
namespace {
// Implements the audio interface without a device: objects record their settings and states, but
// no sound is decoded, played or captured. Engine::start marks the engine as running, after which
// groups and voices can be created and are listed in it by raw pointer while the caller owns them.
// Gains are worked out when asked for, so volume changes need no push to the sources. Engine::stop
// detaches the listed sources, which then report stopped.
bool g_force_failure = false;
float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

// The last argument, 0, keeps a value that the environment already sets.
void use_null_output() { setenv("ALSOFT_DRIVERS", "null", 0); }
void force_start_failure(bool on) { g_force_failure = on; }

// Decoding fails without touching the output argument, so callers must check the result.
bool decode_to_float(const void*, std::size_t, DecodedSound*) { return false; }
bool decode_to_float(ByteReader&, DecodedSound*) { return false; }
bool read_sound_info(ByteReader&, SoundInfo*) { return false; }

// Empty, but it must be a complete type before the destructor below, where the owning pointer
// deletes it.
struct Sample::Backing {};
Sample::Sample() = default;
Sample::~Sample() = default;
// 22050 frames at 44100 Hz give 0.5 seconds; a zero rate gives 0 instead of a division by zero.
double Sample::duration_seconds() const { return sample_rate_ ? double(frames_) / sample_rate_ : 0.0; }
std::shared_ptr<Sample> Sample::from_s16(const int16_t* data, uint64_t frames, uint32_t channels,
                                         uint32_t rate) {
  if (!data || frames == 0 || channels == 0 || rate == 0) return nullptr;
  std::shared_ptr<Sample> s(new Sample());
  s->pcm_.assign(data, data + frames * channels);
  s->frames_ = frames;
  s->channels_ = channels;
  s->sample_rate_ = rate;
  return s;
}
std::shared_ptr<Sample> Sample::from_float(const float* data, uint64_t frames, uint32_t channels,
                                           uint32_t rate) {
  if (!data || frames == 0 || channels == 0 || rate == 0) return nullptr;
  std::vector<int16_t> pcm(frames * channels);
  // Maps -1..1 to 0..1, then to the 16-bit range: -1 gives -32768, 0 gives -0.5 and so 0, 0.5
  // gives 16383, and 1 gives 32767. The cast cuts off the fraction.
  for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(clamp01((data[i] + 1) / 2) * 65535 - 32768);
  return from_s16(pcm.data(), frames, channels, rate);
}
std::shared_ptr<Sample> Sample::from_decoded(const DecodedSound& s) {
  return from_float(s.samples.data(), s.frames, s.channels, s.sample_rate);
}

// The engine drops its pointer to the group and clears it from the sources that use it.
Group::~Group() { if (engine_) engine_->forget(this); }
void Group::set_volume(float gain) {
  volume_ = clamp01(gain);
  if (engine_) engine_->group_changed(this);
}
float Group::effective_gain() const { return volume_ * (engine_ ? engine_->master_volume() : 1.0f); }

Source::Source(Engine* engine, Group* group, SourceKind kind) : engine_(engine), group_(group), kind_(kind) {}
Source::~Source() { if (engine_) engine_->forget(this); }
void Source::set_volume(float gain) { volume_ = clamp01(gain); apply_gain(); }
void Source::set_pan(float pan) { pan_ = std::clamp(pan, -1.0f, 1.0f); apply_pan(); }
void Source::set_looping(bool on) { looping_ = on; apply_looping(); }
// Computed afresh on each call from the current volumes; a missing group or engine counts as 1.
float Source::effective_gain() const {
  return volume_ * (group_ ? group_->volume() : 1.0f) * (engine_ ? engine_->master_volume() : 1.0f);
}

struct Voice::Impl { SourceState state = SourceState::kIdle; };
Voice::Voice(Engine* e, Group* g, std::shared_ptr<const Sample> s)
    : Source(e, g, SourceKind::kVoice), sample_(std::move(s)), impl_(new Impl) {}
Voice::~Voice() = default;
// Without an engine, play() leaves the voice stopped. With one, it stays playing until stop() or
// detach(), because nothing moves it to an end.
void Voice::play() { impl_->state = engine_ ? SourceState::kPlaying : SourceState::kStopped; }
void Voice::stop() { impl_->state = SourceState::kStopped; }
SourceState Voice::state() const { return impl_->state; }
double Voice::duration_seconds() const { return sample_ ? sample_->duration_seconds() : 0.0; }
void Voice::apply_gain() {}
void Voice::apply_pan() {}
void Voice::apply_looping() {}
// Clears the engine pointer without calling forget: Engine::stop is looping over its list at that
// moment, and an erase would invalidate the loop.
void Voice::detach() { impl_->state = SourceState::kStopped; engine_ = nullptr; }

struct Stream::Impl { std::unique_ptr<ByteReader> reader; SourceState state = SourceState::kIdle; };
Stream::Stream(Engine* e, Group* g, std::unique_ptr<Impl> impl)
    : Source(e, g, SourceKind::kStream), impl_(std::move(impl)) {}
Stream::~Stream() = default;
void Stream::play() { impl_->state = engine_ ? SourceState::kPlaying : SourceState::kStopped; }
void Stream::stop() { impl_->state = SourceState::kStopped; }
SourceState Stream::state() const { return impl_->state; }
double Stream::duration_seconds() const { return 0.0; }
uint32_t Stream::channels() const { return 0; }
uint32_t Stream::sample_rate() const { return 0; }
void Stream::apply_gain() {}
void Stream::apply_pan() {}
void Stream::apply_looping() {}
void Stream::detach() { impl_->state = SourceState::kStopped; engine_ = nullptr; }

struct Engine::Impl {};
Engine::Engine() = default;
// Groups that outlive the engine lose their pointer to it, so their destructors don't call into
// it.
Engine::~Engine() {
  stop();
  for (Group* g : groups_) g->engine_ = nullptr;
}
// A device name doesn't make it fail, but opened_requested_ is then false and device_name_ stays
// empty.
bool Engine::start(const std::string& device_name) {
  stop();
  if (g_force_failure) return false;
  started_ = true;
  opened_requested_ = device_name.empty();
  device_name_.clear();
  // A fixed rate, since there is no device to ask.
  sample_rate_ = 44100;
  return true;
}
void Engine::stop() {
  for (Source* s : sources_) s->detach();
  // The list is emptied only after each source has been detached, so none keeps a pointer to an
  // engine that has dropped it.
  sources_.clear();
  started_ = false;
  sample_rate_ = 0;
}
void Engine::set_master_volume(float gain) { master_volume_ = clamp01(gain); }
std::unique_ptr<Group> Engine::create_group() {
  if (!started_) return nullptr;
  std::unique_ptr<Group> g(new Group(this));
  groups_.push_back(g.get());
  return g;
}
std::unique_ptr<Voice> Engine::create_voice(std::shared_ptr<const Sample> sample, Group* group) {
  if (!started_ || !sample) return nullptr;
  std::unique_ptr<Voice> v(new Voice(this, group, std::move(sample)));
  // The raw pointer stays valid because the voice's base destructor removes it while the engine is
  // still set.
  sources_.push_back(v.get());
  return v;
}
// The reader is taken by value, so it is gone after the call even though no stream is made.
std::unique_ptr<Stream> Engine::create_stream(std::unique_ptr<ByteReader>, Group*) { return nullptr; }
std::vector<SourceInfo> Engine::sources() const {
  std::vector<SourceInfo> out;
  for (const Source* s : sources_) {
    // The applied gain is left out, as there is no output to read it from.
    out.push_back({s->kind(), s->group(), s->volume(), s->pan(), s->looping(), s->state(), s->effective_gain()});
  }
  return out;
}
void Engine::forget(Source* s) { sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end()); }
void Engine::forget(Group* g) {
  groups_.erase(std::remove(groups_.begin(), groups_.end(), g), groups_.end());
  // Sources must lose the pointer here, since effective_gain would follow it after the group is
  // gone.
  for (Source* s : sources_) if (s->group_ == g) s->group_ = nullptr;
}
// Nothing to do, because sources read their group's volume on demand.
void Engine::group_changed(Group*) {}

std::vector<std::string> list_devices(DeviceKind) { return {}; }
std::string DeviceId::name() const { return std::string(bytes.data()); }
bool find_device_id(const std::string&, DeviceKind, DeviceId*) { return false; }

struct CaptureDevice::Impl {};
CaptureDevice::CaptureDevice() = default;
CaptureDevice::~CaptureDevice() = default;
bool CaptureDevice::is_available() { return false; }
// Opening fails for every request, which matches is_available() and the zero answers below.
bool CaptureDevice::open(uint32_t, uint32_t, const std::string&) { return false; }
void CaptureDevice::close() {}
bool CaptureDevice::is_open() const { return false; }
uint32_t CaptureDevice::sample_rate() const { return 0; }
uint32_t CaptureDevice::channels() const { return 0; }
std::size_t CaptureDevice::take_samples(std::vector<int16_t>*) { return 0; }

}  // namespace platform::audio
