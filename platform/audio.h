// The client's small sound engine: one output with a master volume, groups
// with volumes, voices over in-memory samples, streamed music and ambience,
// whole-file decoding to float, a capture device and device lists by name.
// Gains, pans and voice states stay readable so tests can check them on a
// machine without a sound card.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

// ---------------------------------------------------------------- readers

enum class SeekFrom { kStart, kCurrent, kEnd };

// Random-access bytes for the decoder and for streams (an in-memory file or
// one read through the game's data files). One reader serves one stream at
// a time, possibly from the engine's streaming thread.
class ByteReader {
 public:
  virtual ~ByteReader() = default;
  // The logical length in bytes.
  virtual int64_t size() const = 0;
  // Reads up to `count` bytes at the cursor and advances it; 0 at the end.
  virtual int64_t read(void* buffer, int64_t count) = 0;
  // Moves the cursor; false (cursor unchanged) when the result would be
  // negative. A cursor past the end is allowed and reads nothing.
  virtual bool seek(int64_t offset, SeekFrom from) = 0;
  virtual int64_t tell() const = 0;
};

// A reader over bytes in memory: either borrowed (they must outlive the
// reader) or owned.
class MemoryReader final : public ByteReader {
 public:
  MemoryReader(const void* data, std::size_t size);
  explicit MemoryReader(std::vector<uint8_t> owned);
  MemoryReader(const MemoryReader&) = delete;
  MemoryReader& operator=(const MemoryReader&) = delete;
  int64_t size() const override;
  int64_t read(void* buffer, int64_t count) override;
  bool seek(int64_t offset, SeekFrom from) override;
  int64_t tell() const override;

 private:
  std::vector<uint8_t> owned_;
  const uint8_t* data_ = nullptr;
  int64_t size_ = 0;
  int64_t cursor_ = 0;
};

// ---------------------------------------------------------------- decoding

// A whole sound decoded to interleaved 32-bit float samples at the file's
// own rate (the output resamples at play time).
struct DecodedSound {
  std::vector<float> samples;
  uint64_t frames = 0;
  uint32_t channels = 0;
  uint32_t sample_rate = 0;
};

// What a decoder sees in the header, without decoding.
struct SoundInfo {
  uint64_t frames = 0;
  uint32_t channels = 0;
  uint32_t sample_rate = 0;
  double seconds() const { return sample_rate ? double(frames) / sample_rate : 0.0; }
};

// WAV, FLAC, OGG and MP3 (as far as the system's decoder library allows).
// False, with `out` left untouched, when the bytes do not decode to at least
// one frame; never allocates far beyond what the input can decode to.
bool decode_to_float(const void* bytes, std::size_t size, DecodedSound* out);
bool decode_to_float(ByteReader& reader, DecodedSound* out);
// Header facts only; the reader's cursor is restored.
bool read_sound_info(ByteReader& reader, SoundInfo* out);

// ---------------------------------------------------------------- samples

// Sample data ready to play, shared by any number of voices. Float input is
// converted once here, so starting a voice copies nothing (except a stereo
// voice played off centre, which gets its own copy with the balance applied).
class Sample {
 public:
  static std::shared_ptr<Sample> from_float(const float* interleaved, uint64_t frames,
                                            uint32_t channels, uint32_t sample_rate);
  static std::shared_ptr<Sample> from_s16(const int16_t* interleaved, uint64_t frames,
                                          uint32_t channels, uint32_t sample_rate);
  static std::shared_ptr<Sample> from_decoded(const DecodedSound& sound);
  ~Sample();
  Sample(const Sample&) = delete;
  Sample& operator=(const Sample&) = delete;

  uint64_t frames() const { return frames_; }
  uint32_t channels() const { return channels_; }
  uint32_t sample_rate() const { return sample_rate_; }
  double duration_seconds() const;
  const std::vector<int16_t>& pcm() const { return pcm_; }

  struct Backing;  // the output's copy of the data, made on first play

 private:
  friend class Voice;
  friend class Engine;
  Sample();
  Backing* backing() const { return backing_.get(); }
  void set_backing(std::unique_ptr<Backing> backing) const;
  void drop_backing() const;
  std::vector<int16_t> pcm_;
  uint64_t frames_ = 0;
  uint32_t channels_ = 0;
  uint32_t sample_rate_ = 0;
  mutable std::unique_ptr<Backing> backing_;
};

// ---------------------------------------------------------------- engine

class Engine;

// A volume that applies to every voice and stream attached to it.
class Group {
 public:
  ~Group();
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;
  void set_volume(float gain);  // clamped to 0..1
  float volume() const { return volume_; }
  // volume × the engine's master volume.
  float effective_gain() const;

 private:
  friend class Engine;
  explicit Group(Engine* engine) : engine_(engine) {}
  Engine* engine_;
  float volume_ = 1.0f;
};

enum class SourceState { kIdle, kPlaying, kPaused, kStopped };
enum class SourceKind { kVoice, kStream };

// What is common to voices and streams. A source whose engine stopped (or
// failed) stays valid and silent: it reports kStopped and plays nothing.
class Source {
 public:
  virtual ~Source();
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  virtual void play() = 0;
  virtual void stop() = 0;
  virtual SourceState state() const = 0;
  bool is_playing() const { return state() == SourceState::kPlaying; }

  void set_volume(float gain);  // clamped to 0..1
  float volume() const { return volume_; }
  // -1 left .. 1 right, clamped; 0 centre. Mono sources are placed in the
  // stereo field; stereo sources keep their channels and the far one is
  // lowered (a balance control).
  void set_pan(float pan);
  float pan() const { return pan_; }
  void set_looping(bool on);
  bool looping() const { return looping_; }
  Group* group() const { return group_; }
  SourceKind kind() const { return kind_; }
  // volume × group volume × master volume, as the output should apply it.
  float effective_gain() const;
  // The gain the output object really carries (0 once the engine stopped):
  // lets tests see that a change reached the output.
  virtual float applied_gain() const = 0;
  // 0 when unknown.
  virtual double duration_seconds() const = 0;

 protected:
  Source(Engine* engine, Group* group, SourceKind kind);
  virtual void apply_gain() = 0;
  virtual void apply_pan() = 0;
  virtual void apply_looping() = 0;
  virtual void detach() = 0;  // drops the output objects; the engine stops
  // Leaves the engine's list; the source then belongs to no output.
  void leave_engine();

  Engine* engine_;
  Group* group_;
  SourceKind kind_;
  float volume_ = 1.0f;
  float pan_ = 0.0f;
  bool looping_ = false;

 private:
  friend class Engine;
  friend class Group;
};

// Plays a Sample from memory.
class Voice : public Source {
 public:
  ~Voice() override;
  void play() override;
  void stop() override;
  SourceState state() const override;
  float applied_gain() const override;
  double duration_seconds() const override;
  const std::shared_ptr<const Sample>& sample() const { return sample_; }

  struct Impl;

 private:
  friend class Engine;
  Voice(Engine* engine, Group* group, std::shared_ptr<const Sample> sample);
  void apply_gain() override;
  void apply_pan() override;
  void apply_looping() override;
  void detach() override;
  std::shared_ptr<const Sample> sample_;
  std::unique_ptr<Impl> impl_;
};

// Decodes while it plays, from a reader (music and ambience).
class Stream : public Source {
 public:
  ~Stream() override;
  void play() override;
  void stop() override;
  SourceState state() const override;
  float applied_gain() const override;
  double duration_seconds() const override;
  uint32_t channels() const;
  uint32_t sample_rate() const;

  struct Impl;

 private:
  friend class Engine;
  Stream(Engine* engine, Group* group, std::unique_ptr<Impl> impl);
  void apply_gain() override;
  void apply_pan() override;
  void apply_looping() override;
  void detach() override;
  std::unique_ptr<Impl> impl_;
};

// One line of Engine::sources(), for tests and diagnostics.
struct SourceInfo {
  SourceKind kind = SourceKind::kVoice;
  const Group* group = nullptr;
  float volume = 1.0f;
  float pan = 0.0f;
  bool looping = false;
  SourceState state = SourceState::kIdle;
  float effective_gain = 1.0f;
  float applied_gain = 0.0f;
};

// The output. Only one engine runs at a time in a process (a second start
// fails while another engine runs). Sources and groups it made are silenced
// when it stops and may outlive it as inert objects.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Opens the output: the system's default device for an empty name, else
  // the named playback device. A named device that cannot be opened leaves
  // the engine on the default device (still true); opened_requested_device()
  // tells which happened. False when no output could be opened at all.
  bool start(const std::string& device_name = {});
  // Silences every source, forgets the groups' output state and closes the
  // device. Groups and sources stay valid objects.
  void stop();
  bool is_started() const { return started_; }
  bool opened_requested_device() const { return opened_requested_; }
  // The device in use; empty for the default one.
  const std::string& device_name() const { return device_name_; }
  // The name the system gives the output actually open, the default one
  // included; empty when not started.
  std::string output_name() const;
  // The output's mixing rate (0 when not started).
  uint32_t sample_rate() const { return sample_rate_; }

  void set_master_volume(float gain);  // clamped to 0..1
  float master_volume() const { return master_volume_; }

  // Null when the engine is not started (or the input does not fit).
  std::unique_ptr<Group> create_group();
  std::unique_ptr<Voice> create_voice(std::shared_ptr<const Sample> sample, Group* group);
  std::unique_ptr<Stream> create_stream(std::unique_ptr<ByteReader> reader, Group* group);

  std::vector<SourceInfo> sources() const;
  std::size_t source_count() const { return sources_.size(); }

  struct Impl;

 private:
  friend class Source;
  friend class Group;
  void forget(Source* source);
  void forget(Group* group);
  void group_changed(Group* group);

  std::unique_ptr<Impl> impl_;
  std::vector<Source*> sources_;
  std::vector<Group*> groups_;
  std::string device_name_;
  uint32_t sample_rate_ = 0;
  float master_volume_ = 1.0f;
  bool started_ = false;
  bool opened_requested_ = false;
};

// ---------------------------------------------------------------- devices

enum class DeviceKind { kPlayback, kCapture };

// The names the system reports, in its order; the default device is not in
// the list (it is named by the empty string). Empty when nothing answers.
std::vector<std::string> list_devices(DeviceKind kind);

// An opaque device id: the device's name, zero-terminated.
struct DeviceId {
  std::array<char, 256> bytes{};
  std::string name() const;
};
// False for an empty name, a name that is not listed (exact, byte for byte)
// or one too long for an id.
bool find_device_id(const std::string& name, DeviceKind kind, DeviceId* out);

// ---------------------------------------------------------------- capture

// Records signed 16-bit samples from a microphone at a chosen rate.
class CaptureDevice {
 public:
  CaptureDevice();
  ~CaptureDevice();
  CaptureDevice(const CaptureDevice&) = delete;
  CaptureDevice& operator=(const CaptureDevice&) = delete;

  static bool is_available();
  // Empty name: the default microphone. False when it cannot be opened (no
  // capture device, an unknown name, or a forced failure).
  bool open(uint32_t sample_rate, uint32_t channels = 1, const std::string& device_name = {});
  void close();
  bool is_open() const;
  uint32_t sample_rate() const;
  uint32_t channels() const;
  // Moves the samples captured since the last call to the end of `out`;
  // returns how many were added.
  std::size_t take_samples(std::vector<int16_t>* out);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// ---------------------------------------------------------------- tests

// Selects the system library's null output (no sound card needed) unless
// another driver was chosen in the environment. Call before the first
// engine starts.
void use_null_output();
// While on, Engine::start and CaptureDevice::open fail as if no device
// existed.
void force_start_failure(bool on);

}  // namespace platform::audio
