// The client's one sound service: effects from the sound banks by category
// and id (with distance fall-off, volume groups, an overlap limit and a fixed
// voice pool), named sounds, voice notes, music, ambience, sound files and
// voice lines, the player's volumes and switches, and the output device.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {
class Engine;
class Group;
class Sample;
class Source;
class Stream;
class Voice;
}  // namespace platform::audio

// One play_sound request as it was asked for.
struct SoundRequest {
  int category = 0;
  int sound_id = 0;
  int distance = 0;
  int pan = 0;
};

// One decoded sound in memory.
struct SoundBankSlot {
  static constexpr std::uint32_t kFormatFloat = 5;
  std::shared_ptr<platform::audio::Sample> data;
  std::uint64_t frames = 0;
  std::uint32_t format = kFormatFloat;
  std::uint32_t channels = 0;
  std::uint32_t sample_rate = 0;
  bool loaded = false;
};

// One entry of the effect voice pool.
struct AudioVoice {
  // Out of line: the voice type is complete only in the sound service's files.
  AudioVoice();
  ~AudioVoice();
  std::unique_ptr<platform::audio::Voice> sound;
  // Voice notes play their own copy of the caller's samples.
  std::shared_ptr<platform::audio::Sample> pcm_copy;
  int category = 0;
  int id = 0;
  std::uint32_t start_number = 0;
  bool in_use = false;
  bool started = false;
  // A voice note: no bank sound, so no stop_sound or overlap count sees it.
  bool pcm = false;
};

// One playing sound file (a jingle or a voice line).
struct FileSound {
  FileSound();
  ~FileSound();
  std::unique_ptr<platform::audio::Voice> sound;
  bool created = false;
  std::uint32_t tag = 0;
  SoundBankSlot slot;
};

class AudioManager {
 public:
  static constexpr int kCharacterSlots = 25;
  static constexpr int kMonsterSlots = 160;
  static constexpr int kEffectSlots = 58;
  static constexpr int kNamedSoundBase = 10000;
  static constexpr std::size_t kVoiceCount = 32;
  static constexpr char kArchivePath[] = "sounds/sounds.vrn";
  static constexpr char kMenuMusicTrack[] = "audioscreenmediate";

  static AudioManager& instance();
  ~AudioManager();
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  // Brings the engine and the three groups up; tried once until shutdown.
  bool initialize();
  bool is_initialized() const { return initialised_; }
  // Per-frame housekeeping: finished voices and sound files are released.
  void update();
  void unload_all();
  void shutdown();

  // --- effects
  void load_sound_bank();
  // category 0 character, 1 monster, 2 effect; distance in tiles (≤ 0 here),
  // pan −100 left .. 100 right.
  void play_sound(int category, int id, int distance, int pan);
  void play_looping_sound(int category, int id);
  void stop_sound(int category, int id);
  void play_named_sound(const std::string& name, int distance, int pan);
  // Signed 16-bit interleaved samples, played once at their own rate straight
  // into the master output; true when it started.
  bool play_pcm(const std::int16_t* samples, std::uint32_t frames, int sample_rate, std::uint32_t channels);
  void stop_all_sounds();
  const SoundBankSlot* find_bank_sound(int category, int id) const;
  bool decode_sound(const std::uint8_t* bytes, std::size_t size, SoundBankSlot& slot) const;
  static void free_sound_slot(SoundBankSlot& slot);
  void set_listener_position(int x, int y) {
    listener_x_ = x;
    listener_y_ = y;
  }

  // --- music, ambience, sound files
  void play_music(const char* name, bool force);
  void play_menu_music() { play_music(kMenuMusicTrack, true); }
  void play_music_track(const std::string& name) { play_music(name.c_str(), false); }
  void stop_music();
  bool is_menu_music_playing() const;
  void apply_music_volume();
  void set_ambience(const char* name);
  void update_ambience();
  void stop_ambience();
  // Seconds of the sound, 0 when nothing plays or its length is unknown.
  float play_sound_file(const char* path, bool obey_sound_switch);
  float play_sound_file_checked(const char* path) { return play_sound_file(path, true); }
  float play_voice_line(const char* path);
  void stop_voice_line();

  // --- volumes and switches (volumes clamped to 0..100)
  void set_master_volume(int volume);
  void set_master_enabled(bool on);
  void set_sound_volume(int volume);
  void set_sound_enabled(bool on);
  void set_music_volume(int volume);
  void set_menu_music_volume(int volume);
  void set_music_enabled(bool on);
  void set_ambient_volume(int volume);
  void set_ambient_enabled(bool on);
  void set_ui_volume(int volume);
  void set_ui_enabled(bool on);

  int master_volume() const { return master_volume_; }
  int sound_volume() const { return sound_volume_; }
  int music_volume() const { return music_volume_; }
  int menu_music_volume() const { return menu_music_volume_; }
  int ambient_volume() const { return ambient_volume_; }
  int ui_volume() const { return ui_volume_; }
  bool master_enabled() const { return master_enabled_; }
  bool sound_enabled() const { return sound_enabled_; }
  bool music_enabled() const { return music_enabled_; }
  bool ambient_enabled() const { return ambient_enabled_; }
  bool ui_enabled() const { return ui_enabled_; }
  int get_master_volume() const { return master_volume(); }
  int get_sound_volume() const { return sound_volume(); }
  int get_music_volume() const { return music_volume(); }
  int get_menu_music_volume() const { return menu_music_volume(); }
  int get_ambient_volume() const { return ambient_volume(); }
  int get_ui_volume() const { return ui_volume(); }
  bool get_master_enabled() const { return master_enabled(); }
  bool get_sound_enabled() const { return sound_enabled(); }
  bool get_music_enabled() const { return music_enabled(); }
  bool get_ambient_enabled() const { return ambient_enabled(); }
  bool get_ui_enabled() const { return ui_enabled(); }

  // --- devices (the empty name is the system's default device)
  std::vector<std::string> list_output_devices() const;
  std::vector<std::string> list_input_devices() const;
  bool find_device_id(const std::string& name, bool playback, std::array<char, 256>& id) const;
  bool set_output_device(const std::string& name);

  // --- what tests and the options window read
  bool is_open() const { return initialised_; }
  const platform::audio::Engine* engine() const { return engine_.get(); }
  const platform::audio::Group* sound_group() const { return sound_group_.get(); }
  const platform::audio::Group* ambient_group() const { return ambient_group_.get(); }
  const platform::audio::Group* ui_group() const { return ui_group_.get(); }
  const AudioVoice& voice(std::size_t i) const { return voices_[i]; }
  std::size_t named_sound_count() const { return named_names_.size(); }
  const platform::audio::Stream* music_sound() const { return music_.get(); }
  const platform::audio::Stream* ambience_sound() const { return ambience_.get(); }
  const std::string& music_name() const { return music_name_; }
  const std::string& ambience_playing() const { return ambience_playing_; }
  const std::vector<std::unique_ptr<FileSound>>& sound_files() const { return sound_files_; }
  std::uint32_t voice_line_tag() const { return voice_line_tag_; }
  std::uint32_t next_voice_line_tag() const { return next_voice_line_tag_; }
  void set_next_voice_line_tag(std::uint32_t tag) { next_voice_line_tag_ = tag == 0 ? 1 : tag; }
  int listener_x() const { return listener_x_; }
  int listener_y() const { return listener_y_; }

  // The track and ambience last asked for (whether or not an output plays
  // them); empty when none.
  const std::string& music_track() const { return music_track_; }
  const std::string& ambience() const { return ambience_wanted_; }
  // The newest sound requests, oldest first; at most kKeptSoundRequests.
  const std::deque<SoundRequest>& sound_requests() const { return sound_requests_; }
  void clear_sound_requests() { sound_requests_.clear(); }
  static constexpr std::size_t kKeptSoundRequests = 32;
  // The newest play_sound_file paths asked for, played or not; at most
  // kKeptSoundRequests.
  const std::deque<std::string>& sound_file_requests() const { return sound_file_requests_; }
  void clear_sound_file_requests() { sound_file_requests_.clear(); }
  int sound_bank_loads() const { return sound_bank_loads_; }

 private:
  AudioManager();

  void reap_finished_voices();
  void release_voice(AudioVoice& voice);
  // Makes the voice's engine sound over a bank slot, in its group.
  bool start_voice(AudioVoice& voice, const SoundBankSlot& slot, platform::audio::Group* group);
  bool open_archive();
  FileSound* start_sound_file(const char* path, bool obey_sound_switch);
  void create_groups();
  void apply_gains();
  void release_sources();
  platform::audio::Group* routed_group(int category, int id) const;
  bool routed_switch(int category, int id) const;

  std::unique_ptr<platform::audio::Engine> engine_;
  bool initialised_ = false;
  bool init_attempted_ = false;
  std::unique_ptr<platform::audio::Group> sound_group_;
  std::unique_ptr<platform::audio::Group> ambient_group_;
  std::unique_ptr<platform::audio::Group> ui_group_;

  std::array<SoundBankSlot, kCharacterSlots> character_slots_{};
  std::array<SoundBankSlot, kMonsterSlots> monster_slots_{};
  std::array<SoundBankSlot, kEffectSlots> effect_slots_{};
  std::vector<std::string> named_names_;
  std::vector<std::unique_ptr<SoundBankSlot>> named_slots_;

  std::array<AudioVoice, kVoiceCount> voices_{};
  std::uint32_t start_counter_ = 0;

  std::unique_ptr<platform::audio::Stream> music_;
  bool music_loaded_ = false;
  int menu_music_volume_ = 100;
  std::vector<std::unique_ptr<FileSound>> sound_files_;
  std::uint32_t voice_line_tag_ = 0;
  std::uint32_t next_voice_line_tag_ = 1;
  std::string music_name_;
  std::unique_ptr<platform::audio::Stream> ambience_;
  bool ambience_loaded_ = false;
  std::string ambience_wanted_;
  std::string ambience_playing_;

  int master_volume_ = 100;
  int sound_volume_ = 100;
  int music_volume_ = 100;
  int ambient_volume_ = 100;
  int ui_volume_ = 100;
  bool master_enabled_ = true;
  bool sound_enabled_ = true;
  bool music_enabled_ = true;
  bool ambient_enabled_ = true;
  bool ui_enabled_ = true;
  int listener_x_ = 0;
  int listener_y_ = 0;

  std::string music_track_;
  std::deque<SoundRequest> sound_requests_;
  std::deque<std::string> sound_file_requests_;
  int sound_bank_loads_ = 0;
};
