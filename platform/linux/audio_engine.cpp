// The output over SFML's audio module. SFML 2.5 always opens the default
// playback device; a named device is opened through ALC beside it and its
// context made current, so every SFML sound created afterwards lives there.
#include <AL/al.h>
#include <AL/alc.h>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Audio/SoundStream.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/linux/audio_internal.h"

namespace platform::audio {
namespace {

// Plays samples and streams through SFML on one output and keeps their gain, pan and state tied to
// an engine. Engine::start obtains a device and a current context; voices and streams created
// afterwards are owned by the caller and listed in the engine by raw pointer until they leave it.
// A volume change on the engine or a group reaches the SFML objects through apply_gain, which
// multiplies source, group and master volume. Engine::stop removes the SFML objects and the
// uploaded samples before the device closes, so a source that outlives it reports stopped and
// ignores play().
float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : (std::isnan(v) ? 0.0f : v)); }

// Scales by 32767 and rounds to nearest: 0.25 gives 8191.75 and so 8192. The ends are handled
// first, so the cast cannot overflow.
int16_t to_s16(float v) {
  if (!(v > -1.0f)) return -32768;  // also catches NaN
  if (v >= 1.0f) return 32767;
  return static_cast<int16_t>(std::lrint(v * 32767.0f));
}

// Samples whose data was handed to the output; their output copies belong
// to the current device and must go before it closes.
std::vector<const Sample*>& backed_samples() {
  // A function-local static is built on first use, so a Sample can register itself regardless of
  // initialization order.
  static std::vector<const Sample*> samples;
  return samples;
}

// Mono sources are placed on a half circle in front of the listener, which
// the output mixes into the stereo field.
void place_mono(sf::SoundSource& source, float pan) {
  // The position is relative to the listener and attenuation is off, so the distance adds no
  // volume change of its own.
  source.setRelativeToListener(true);
  source.setAttenuation(0.0f);
  // Keeps the source at distance 1: pan 0.6 lands at x 0.6, z -0.8, and pan 1 at x 1, z 0. The max
  // keeps rounding from handing sqrt a negative number.
  source.setPosition(pan, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - pan * pan)));
}

SourceState status_of(const sf::SoundSource::Status status) {
  switch (status) {
    case sf::SoundSource::Playing: return SourceState::kPlaying;
    case sf::SoundSource::Paused: return SourceState::kPaused;
    default: return SourceState::kStopped;
  }
}

// The output's current context is process-wide, so one engine at a time
// owns it.
const Engine* g_running = nullptr;

// Largest sample count one voice may carry (the output takes 32-bit counts).
constexpr uint64_t kMaxSamples = uint64_t{1} << 31;

}  // namespace

// ---------------------------------------------------------------- samples

struct Sample::Backing {
  sf::SoundBuffer buffer;
  // False records a failed upload, so later plays of the sample give up at once until the backing
  // is dropped.
  bool ok = false;
};

Sample::Sample() = default;

Sample::~Sample() {
  // The list holds raw pointers that Engine::stop follows, so a dying sample has to take itself
  // out.
  auto& list = backed_samples();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Sample::set_backing(std::unique_ptr<Backing> backing) const {
  // Registers on the first backing only, which keeps each sample in the list at most once.
  if (!backing_) backed_samples().push_back(this);
  backing_ = std::move(backing);
}

// Frees the output copy but keeps the PCM data, so a later play() can upload it again.
void Sample::drop_backing() const {
  auto& list = backed_samples();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  backing_.reset();
}

double Sample::duration_seconds() const {
  return sample_rate_ ? static_cast<double>(frames_) / sample_rate_ : 0.0;
}

std::shared_ptr<Sample> Sample::from_s16(const int16_t* data, uint64_t frames, uint32_t channels,
                                         uint32_t sample_rate) {
  // Dividing the limit avoids overflow in frames * channels: stereo may have at most 2^31 / 2 =
  // 1073741824 frames. The caller must supply frames * channels interleaved values.
  if (!data || frames == 0 || !detail::playable_channels(channels) || sample_rate == 0 ||
      frames > kMaxSamples / channels) {
    return nullptr;
  }
  std::shared_ptr<Sample> sample(new Sample());
  sample->pcm_.assign(data, data + frames * channels);
  sample->frames_ = frames;
  sample->channels_ = channels;
  sample->sample_rate_ = sample_rate;
  return sample;
}

std::shared_ptr<Sample> Sample::from_float(const float* data, uint64_t frames, uint32_t channels,
                                           uint32_t sample_rate) {
  if (!data || frames == 0 || !detail::playable_channels(channels) || sample_rate == 0 ||
      frames > kMaxSamples / channels) {
    return nullptr;
  }
  std::shared_ptr<Sample> sample(new Sample());
  sample->pcm_.resize(frames * channels);
  // The output holds 16-bit samples, so out-of-range floats are clipped here, once, and not at
  // each play.
  std::transform(data, data + sample->pcm_.size(), sample->pcm_.begin(), to_s16);
  sample->frames_ = frames;
  sample->channels_ = channels;
  sample->sample_rate_ = sample_rate;
  return sample;
}

std::shared_ptr<Sample> Sample::from_decoded(const DecodedSound& sound) {
  // Refuses a sound that claims more frames than it holds: 10 samples in 2 channels are 5 frames,
  // so a claim of 6 fails. The zero test must come before the division.
  if (sound.channels == 0 || sound.samples.size() / sound.channels < sound.frames) return nullptr;
  return from_float(sound.samples.data(), sound.frames, sound.channels, sound.sample_rate);
}

// ---------------------------------------------------------------- groups

Group::~Group() {
  // Sources may still point at this group; the engine clears those pointers and recomputes their
  // gain.
  if (engine_) engine_->forget(this);
}

void Group::set_volume(float gain) {
  volume_ = clamp01(gain);
  // The new volume must be stored first, because the sources read it back while the engine updates
  // them.
  if (engine_) engine_->group_changed(this);
}

float Group::effective_gain() const { return volume_ * (engine_ ? engine_->master_volume() : 1.0f); }

// ---------------------------------------------------------------- sources

Source::Source(Engine* engine, Group* group, SourceKind kind)
    : engine_(engine), group_(group), kind_(kind) {}

Source::~Source() {
  if (engine_) engine_->forget(this);
}

void Source::set_volume(float gain) {
  volume_ = clamp01(gain);
  apply_gain();
}

void Source::set_pan(float pan) {
  // std::clamp would let NaN through, so it becomes centre. The balance and placement formulas
  // rely on a pan from -1 to 1.
  pan_ = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
  apply_pan();
}

void Source::set_looping(bool on) {
  looping_ = on;
  apply_looping();
}

// Unregisters while the engine pointer is still there, then clears both links. Afterwards the gain
// is just the source's own volume, and the destructor has nothing left to unregister.
void Source::leave_engine() {
  if (engine_) engine_->forget(this);
  engine_ = nullptr;
  group_ = nullptr;
}

float Source::effective_gain() const {
  // A missing group or engine counts as 1. Volume 0.5 in a group at 0.5 under a master of 0.8
  // gives 0.2.
  return volume_ * (group_ ? group_->volume() : 1.0f) * (engine_ ? engine_->master_volume() : 1.0f);
}

// ---------------------------------------------------------------- voices

struct Voice::Impl {
  // Null once the voice is detached; the methods test it before they touch the output.
  std::unique_ptr<sf::Sound> sound;
  // A stereo sample played off centre gets its own copy with the balance
  // applied, since the output cannot pan a stereo source.
  std::unique_ptr<sf::SoundBuffer> balanced;
  // The pan that balanced was made for; it means something only while balanced is set.
  float balanced_pan = 0.0f;
  // Separates a voice that has not been played yet (idle) from one that ended or was stopped,
  // since SFML reports both as stopped.
  bool started = false;
};

Voice::Voice(Engine* engine, Group* group, std::shared_ptr<const Sample> sample)
    : Source(engine, group, SourceKind::kVoice), sample_(std::move(sample)), impl_(new Impl) {
  impl_->sound = std::make_unique<sf::Sound>();
  // Applied here because a virtual call from the Source constructor would not reach Voice's
  // overrides.
  apply_gain();
  apply_pan();
}

Voice::~Voice() { detach(); }

namespace {

// Scales a private copy of the PCM data, leaving the shared sample untouched. At pan 0.5 the left
// gain is 0.5 and the right 1, so a frame of (1000, 1000) becomes (500, 1000). Gains stay within 0
// to 1, so the casts cannot overflow. Returns null if the upload fails.
std::unique_ptr<sf::SoundBuffer> balanced_copy(const Sample& sample, float pan) {
  std::vector<int16_t> pcm = sample.pcm();
  const float left = detail::balance_left(pan);
  const float right = detail::balance_right(pan);
  for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
    pcm[i] = static_cast<int16_t>(std::lrint(pcm[i] * left));
    pcm[i + 1] = static_cast<int16_t>(std::lrint(pcm[i + 1] * right));
  }
  auto buffer = std::make_unique<sf::SoundBuffer>();
  if (!buffer->loadFromSamples(pcm.data(), pcm.size(), 2, sample.sample_rate())) return nullptr;
  return buffer;
}

}  // namespace

// Chooses the buffer, then starts the sound. An off-centre stereo sample uses this voice's
// balanced copy; everything else uses the sample's backing, shared by the voices that play it.
// Without a usable buffer it returns before touching started, so the state stays as it was.
void Voice::play() {
  if (!impl_->sound || !sample_) return;
  const sf::SoundBuffer* buffer = nullptr;
  if (sample_->channels() == 2 && pan_ != 0.0f) {
    // The copy is rebuilt only when the pan differs from the one it was made for, so repeated
    // plays at one pan cost no new upload.
    if (!impl_->balanced || impl_->balanced_pan != pan_) {
      // The sound must let go of the old copy before the assignment below destroys it.
      impl_->sound->resetBuffer();
      impl_->balanced = balanced_copy(*sample_, pan_);
      impl_->balanced_pan = pan_;
    }
    buffer = impl_->balanced.get();
  } else {
    // The upload waits for the first play that needs it, so a sample that is never played takes no
    // output memory.
    if (!sample_->backing()) {
      auto backing = std::make_unique<Sample::Backing>();
      backing->ok = backing->buffer.loadFromSamples(sample_->pcm().data(), sample_->pcm().size(),
                                                    sample_->channels(), sample_->sample_rate());
      sample_->set_backing(std::move(backing));
    }
    if (sample_->backing()->ok) buffer = &sample_->backing()->buffer;
  }
  if (!buffer) return;
  // setBuffer stops the sound and detaches its old buffer, so it is skipped when the buffer is
  // already the right one.
  if (impl_->sound->getBuffer() != buffer) impl_->sound->setBuffer(*buffer);
  impl_->sound->setLoop(looping_);
  impl_->sound->play();
  impl_->started = true;
}

void Voice::stop() {
  if (impl_->sound) impl_->sound->stop();
}

SourceState Voice::state() const {
  // The order matters: a detached voice is stopped even if it was never played.
  if (!impl_->sound) return SourceState::kStopped;
  if (!impl_->started) return SourceState::kIdle;
  return status_of(impl_->sound->getStatus());
}

// Reads the gain back from SFML, whose volume runs from 0 to 100, so it shows what the output was
// really given.
float Voice::applied_gain() const { return impl_->sound ? impl_->sound->getVolume() / 100.0f : 0.0f; }

double Voice::duration_seconds() const { return sample_ ? sample_->duration_seconds() : 0.0; }

void Voice::apply_gain() {
  if (impl_->sound) impl_->sound->setVolume(effective_gain() * 100.0f);
}

void Voice::apply_pan() {
  if (!impl_->sound || !sample_) return;
  // A mono voice can be moved at any time. A stereo voice that isn't playing picks up its new pan
  // at the next play(), and samples with more channels ignore pan.
  if (sample_->channels() == 1) {
    place_mono(*impl_->sound, pan_);
    return;
  }
  // A stereo voice that is already playing keeps its place in the sound
  // when its balance changes.
  if (sample_->channels() == 2 && impl_->started &&
      impl_->sound->getStatus() == sf::SoundSource::Playing) {
    // play() may swap the buffer and start again from zero, so the position has to be read before
    // it and restored after.
    const sf::Time offset = impl_->sound->getPlayingOffset();
    play();
    impl_->sound->setPlayingOffset(offset);
  }
}

void Voice::apply_looping() {
  if (impl_->sound) impl_->sound->setLoop(looping_);
}

void Voice::detach() {
  // The output objects belong to the device that is about to close.
  impl_->sound.reset();
  // Goes after the sound, which may still be using this buffer.
  impl_->balanced.reset();
  leave_engine();
}

// ---------------------------------------------------------------- streams

namespace {

// Decodes a reader chunk by chunk on SFML's streaming thread.
class StreamPlayer final : public sf::SoundStream {
 public:
  // reader_ must be declared before file_: the decoder opens on it here, and in the reverse order
  // of destruction it closes before the reader goes.
  explicit StreamPlayer(std::unique_ptr<ByteReader> reader)
      : reader_(std::move(reader)), file_(*reader_) {}

  // The streaming thread uses the members below, so it must have ended before they are destroyed.
  ~StreamPlayer() override { stop(); }

  // Must succeed before playback: it sizes the buffers onGetData fills and gives SFML the format.
  // An unknown length is stored as 0 frames.
  bool open() {
    if (!file_.ok()) return false;
    channels_ = static_cast<uint32_t>(file_.info().channels);
    rate_ = static_cast<uint32_t>(file_.info().samplerate);
    const sf_count_t frames = file_.info().frames;
    frames_ = frames > 0 && frames != SF_COUNT_MAX ? static_cast<uint64_t>(frames) : 0;
    // A chunk is a tenth of a second but at least 256 frames: 44100 Hz gives 4410, while 2000 Hz
    // would give 200 and is raised to 256.
    chunk_frames_ = std::max<uint32_t>(rate_ / 10, 256);
    floats_.resize(static_cast<std::size_t>(chunk_frames_) * channels_);
    shorts_.resize(floats_.size());
    initialize(channels_, rate_);
    return true;
  }

  uint32_t channels() const { return channels_; }
  uint32_t rate() const { return rate_; }
  uint64_t frames() const { return frames_; }
  void set_balance(float pan) {
    // Atomic because the streaming thread reads the gains while another thread sets them. Chunks
    // already queued keep their old balance.
    left_.store(detail::balance_left(pan));
    right_.store(detail::balance_right(pan));
  }

 protected:
  bool onGetData(Chunk& data) override {
    const sf_count_t got = sf_readf_float(file_.get(), floats_.data(), chunk_frames_);
    // The end of the data or a read error ends the stream; when looping is on, SFML seeks back to
    // the start through onSeek instead.
    if (got <= 0) return false;
    const std::size_t count = static_cast<std::size_t>(got) * channels_;
    const float left = left_.load();
    const float right = right_.load();
    for (std::size_t i = 0; i < count; ++i) {
      float gain = 1.0f;
      // Samples are interleaved, so even indexes are left and odd ones right.
      if (channels_ == 2) gain = (i % 2 == 0) ? left : right;
      shorts_[i] = to_s16(floats_[i] * gain);
    }
    // SFML gets a pointer, not a copy, so shorts_ must stay unchanged until it has queued the
    // chunk.
    data.samples = shorts_.data();
    data.sampleCount = count;
    return true;
  }

  void onSeek(sf::Time offset) override {
    // Turns time into a frame index: 1.5 s at 44100 Hz is 66150. SFML asks for times, while
    // sf_seek counts frames.
    const auto frame = static_cast<sf_count_t>(static_cast<double>(offset.asMicroseconds()) * rate_ / 1e6);
    sf_seek(file_.get(), frame, SEEK_SET);
  }

 private:
  std::unique_ptr<ByteReader> reader_;
  detail::SoundFile file_;
  uint32_t channels_ = 0;
  uint32_t rate_ = 0;
  uint64_t frames_ = 0;
  uint32_t chunk_frames_ = 0;
  std::vector<float> floats_;
  std::vector<int16_t> shorts_;
  std::atomic<float> left_{1.0f};
  std::atomic<float> right_{1.0f};
};

}  // namespace

struct Stream::Impl {
  std::unique_ptr<StreamPlayer> player;
  // Format and length are copied out of the player so they can still be answered after detach()
  // destroys it.
  uint32_t channels = 0;
  uint32_t rate = 0;
  uint64_t frames = 0;
  bool started = false;
};

Stream::Stream(Engine* engine, Group* group, std::unique_ptr<Impl> impl)
    : Source(engine, group, SourceKind::kStream), impl_(std::move(impl)) {
  apply_gain();
  apply_pan();
}

Stream::~Stream() { detach(); }

void Stream::play() {
  if (!impl_->player) return;
  impl_->player->setLoop(looping_);
  impl_->player->play();
  impl_->started = true;
}

void Stream::stop() {
  if (impl_->player) impl_->player->stop();
}

SourceState Stream::state() const {
  if (!impl_->player) return SourceState::kStopped;
  if (!impl_->started) return SourceState::kIdle;
  return status_of(impl_->player->getStatus());
}

float Stream::applied_gain() const {
  return impl_->player ? impl_->player->getVolume() / 100.0f : 0.0f;
}

double Stream::duration_seconds() const {
  // An unknown length, stored as 0 frames, reads as 0 seconds.
  return impl_->rate ? static_cast<double>(impl_->frames) / impl_->rate : 0.0;
}

uint32_t Stream::channels() const { return impl_->channels; }

uint32_t Stream::sample_rate() const { return impl_->rate; }

void Stream::apply_gain() {
  if (impl_->player) impl_->player->setVolume(effective_gain() * 100.0f);
}

void Stream::apply_pan() {
  if (!impl_->player) return;
  // Mono is placed in space. Other layouts are only fixed to the listener, and stereo gets its
  // balance during decoding, so no restart is needed here.
  if (impl_->channels == 1) {
    place_mono(*impl_->player, pan_);
  } else {
    impl_->player->setRelativeToListener(true);
    impl_->player->setAttenuation(0.0f);
    if (impl_->channels == 2) impl_->player->set_balance(pan_);
  }
}

void Stream::apply_looping() {
  if (impl_->player) impl_->player->setLoop(looping_);
}

void Stream::detach() {
  // Destroying the player also ends its streaming thread, which must happen before the device
  // closes.
  impl_->player.reset();
  leave_engine();
}

// ---------------------------------------------------------------- engine

struct Engine::Impl {
  // Any SFML audio object keeps SFML's device open; this one holds it for
  // as long as the engine runs.
  std::unique_ptr<sf::SoundBuffer> keep_alive;
  // Borrowed from SFML and not to be destroyed here; the two fields below are owned and stay null
  // on the default device.
  ALCcontext* library_context = nullptr;
  ALCdevice* own_device = nullptr;
  ALCcontext* own_context = nullptr;
};

Engine::Engine() = default;

Engine::~Engine() {
  stop();
  // Groups may outlive the engine, and their destructors would otherwise call into it.
  for (Group* group : groups_) group->engine_ = nullptr;
}

// Fails when no output context is available or another engine is running. A named device that
// cannot be opened is no failure: the default one stays in use, opened_requested_ is false and
// device_name_ is empty.
bool Engine::start(const std::string& device_name) {
  stop();
  if (detail::start_failure_forced() || g_running) return false;
  impl_ = std::make_unique<Impl>();
  impl_->keep_alive = std::make_unique<sf::SoundBuffer>();
  // Must follow keep_alive, whose creation makes SFML open its device and context.
  impl_->library_context = alcGetCurrentContext();
  if (!impl_->library_context) {
    impl_.reset();
    return false;
  }
  opened_requested_ = device_name.empty();
  device_name_.clear();
  if (!device_name.empty()) {
    ALCdevice* device = alcOpenDevice(device_name.c_str());
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (context && alcMakeContextCurrent(context) == ALC_TRUE) {
      impl_->own_device = device;
      impl_->own_context = context;
      opened_requested_ = true;
      device_name_ = device_name;
    } else {
      // Half-finished work is undone context first, since a device cannot be closed properly while
      // it has contexts.
      if (context) alcDestroyContext(context);
      if (device) alcCloseDevice(device);
    }
  }
  ALCint rate = 0;
  // Asks the device that ended up current, so the rate is right after a fallback too; 0 means it
  // is unknown.
  alcGetIntegerv(alcGetContextsDevice(alcGetCurrentContext()), ALC_FREQUENCY, 1, &rate);
  sample_rate_ = rate > 0 ? static_cast<uint32_t>(rate) : 0;
  started_ = true;
  g_running = this;
  return true;
}

std::string Engine::output_name() const {
  if (!started_) return {};
  ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
  if (!device) return {};
  // The full name tells the driver and the card apart, as the device list does.
  const ALCchar* name = alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE
                            ? alcGetString(device, ALC_ALL_DEVICES_SPECIFIER)
                            : nullptr;
  // Falls back to the short name when the extension is missing or gives an empty name.
  if (!name || !*name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return name ? std::string(name) : std::string();
}

// Teardown goes from users to owners: sources, then uploaded buffers, then the engine's own
// context and device, then SFML's. Each detach() removes its source from the list, which is what
// ends the loop.
void Engine::stop() {
  while (!sources_.empty()) sources_.back()->detach();
  // Loops over a copy because drop_backing erases from the original list.
  for (const Sample* sample : std::vector<const Sample*>(backed_samples())) sample->drop_backing();
  if (impl_) {
    if (impl_->own_context) {
      // SFML's context is made current again first, as a context must not be destroyed while it is
      // current.
      alcMakeContextCurrent(impl_->library_context);
      alcDestroyContext(impl_->own_context);
      alcCloseDevice(impl_->own_device);
    }
    impl_.reset();
  }
  if (g_running == this) g_running = nullptr;
  started_ = false;
  opened_requested_ = false;
  device_name_.clear();
  sample_rate_ = 0;
}

void Engine::set_master_volume(float gain) {
  master_volume_ = clamp01(gain);
  for (Source* source : sources_) source->apply_gain();
}

std::unique_ptr<Group> Engine::create_group() {
  if (!started_) return nullptr;
  std::unique_ptr<Group> group(new Group(this));
  // The engine only notes the pointer; the caller owns the group, whose destructor removes the
  // note.
  groups_.push_back(group.get());
  return group;
}

std::unique_ptr<Voice> Engine::create_voice(std::shared_ptr<const Sample> sample, Group* group) {
  if (!started_ || !sample) return nullptr;
  std::unique_ptr<Voice> voice(new Voice(this, group, std::move(sample)));
  sources_.push_back(voice.get());
  return voice;
}

std::unique_ptr<Stream> Engine::create_stream(std::unique_ptr<ByteReader> reader, Group* group) {
  if (!started_ || !reader) return nullptr;
  auto impl = std::make_unique<Stream::Impl>();
  impl->player = std::make_unique<StreamPlayer>(std::move(reader));
  // On failure the reader, already taken over by the player, is destroyed along with it.
  if (!impl->player->open()) return nullptr;
  impl->channels = impl->player->channels();
  impl->rate = impl->player->rate();
  impl->frames = impl->player->frames();
  std::unique_ptr<Stream> stream(new Stream(this, group, std::move(impl)));
  sources_.push_back(stream.get());
  return stream;
}

std::vector<SourceInfo> Engine::sources() const {
  std::vector<SourceInfo> out;
  out.reserve(sources_.size());
  for (const Source* s : sources_) {
    // Reports both the computed gain and the one read back from the output, so the two can be
    // compared.
    out.push_back({s->kind(), s->group(), s->volume(), s->pan(), s->looping(), s->state(),
                   s->effective_gain(), s->applied_gain()});
  }
  return out;
}

// Does nothing for a source that is not in the list.
void Engine::forget(Source* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void Engine::forget(Group* group) {
  groups_.erase(std::remove(groups_.begin(), groups_.end(), group), groups_.end());
  for (Source* source : sources_) {
    if (source->group_ != group) continue;
    // Cleared before apply_gain so the dead group no longer counts: at master 1, a source at 0.5
    // in a group at 0.5 rises from 0.25 to 0.5.
    source->group_ = nullptr;
    source->apply_gain();
  }
}

void Engine::group_changed(Group* group) {
  for (Source* source : sources_) {
    if (source->group_ == group) source->apply_gain();
  }
}

}  // namespace platform::audio
