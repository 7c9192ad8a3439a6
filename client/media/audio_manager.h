// The sound service: sound effects by category and id, music, ambience and
// the volume groups.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

// One play_sound request as it was asked for.
struct SoundRequest {
  int category = 0;
  int sound_id = 0;
  int distance = 0;
  int pan = 0;
};

class AudioManager {
 public:
  static AudioManager& instance();

  // Opens the engine and output device once; later calls answer the first result.
  bool initialize();
  void update();
  void shutdown();
  bool is_open() const { return open_; }

  void set_master_volume(int percent) { master_volume_ = clamp(percent); }
  void set_sound_volume(int percent) { sound_volume_ = clamp(percent); }
  void set_music_volume(int percent) { music_volume_ = clamp(percent); }
  void set_menu_music_volume(int percent) { menu_music_volume_ = clamp(percent); }
  void set_ambient_volume(int percent) { ambient_volume_ = clamp(percent); }
  void set_ui_volume(int percent) { ui_volume_ = clamp(percent); }
  void set_master_enabled(bool on) { master_enabled_ = on; }
  void set_sound_enabled(bool on) { sound_enabled_ = on; }
  void set_music_enabled(bool on) { music_enabled_ = on; }
  void set_ambient_enabled(bool on) { ambient_enabled_ = on; }
  void set_ui_enabled(bool on) { ui_enabled_ = on; }

  int get_master_volume() const { return master_volume_; }
  int get_sound_volume() const { return sound_volume_; }
  int get_music_volume() const { return music_volume_; }
  int get_menu_music_volume() const { return menu_music_volume_; }
  int get_ambient_volume() const { return ambient_volume_; }
  int get_ui_volume() const { return ui_volume_; }
  bool get_master_enabled() const { return master_enabled_; }
  bool get_sound_enabled() const { return sound_enabled_; }
  bool get_music_enabled() const { return music_enabled_; }
  bool get_ambient_enabled() const { return ambient_enabled_; }
  bool get_ui_enabled() const { return ui_enabled_; }

  // Fills the sound banks from the sound archive; without an output there is
  // nothing to decode into, so only the request is counted.
  void load_sound_bank() { ++sound_bank_loads_; }
  int sound_bank_loads() const { return sound_bank_loads_; }

  // category 0 character, 1 monster, 2 effect; distance in tiles.
  void play_sound(int category, int sound_id, int distance, int pan);
  // Plays "music/<name>.wav" as the music loop.
  void play_music_track(const std::string& name);
  // The front end's track; it plays even with music switched off.
  void play_menu_music();
  static constexpr char kMenuMusicTrack[] = "audioscreenmediate";
  // Ends the music loop; music_track() is empty afterwards.
  void stop_music() { music_track_.clear(); }
  // Stops every voice of one bank sound.
  void stop_sound(int category, int sound_id);
  // The ambience loop, or none for null.
  void set_ambience(const char* name);
  // The track and ambience loop last asked for; empty when none.
  const std::string& music_track() const { return music_track_; }
  const std::string& ambience() const { return ambience_; }
  // The newest sound requests, oldest first; at most kKeptSoundRequests.
  const std::deque<SoundRequest>& sound_requests() const { return sound_requests_; }
  void clear_sound_requests() { sound_requests_.clear(); }
  static constexpr std::size_t kKeptSoundRequests = 32;

 private:
  AudioManager() = default;
  static int clamp(int percent) { return percent < 0 ? 0 : (percent > 100 ? 100 : percent); }

  bool initialized_ = false;
  bool open_ = false;
  int master_volume_ = 100;
  int sound_volume_ = 100;
  int music_volume_ = 100;
  int menu_music_volume_ = 100;
  int ambient_volume_ = 100;
  int ui_volume_ = 100;
  bool master_enabled_ = true;
  bool sound_enabled_ = true;
  bool music_enabled_ = true;
  bool ambient_enabled_ = true;
  bool ui_enabled_ = true;
  std::string music_track_;
  std::string ambience_;
  std::deque<SoundRequest> sound_requests_;
  int sound_bank_loads_ = 0;
};
