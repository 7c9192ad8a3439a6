// The engine behind the service arrives with the audio subsystem; until then
// the device counts as not open and every sound request is silent.
#include "client/media/audio_manager.h"

AudioManager& AudioManager::instance() {
  static AudioManager manager;
  return manager;
}

bool AudioManager::initialize() {
  if (!initialized_) {
    initialized_ = true;
    open_ = false;
  }
  return open_;
}

void AudioManager::update() {}

void AudioManager::shutdown() {
  open_ = false;
  initialized_ = false;
}

// Only the last few requests are kept, so a long session costs nothing.
void AudioManager::play_sound(int category, int sound_id, int distance, int pan) {
  if (sound_requests_.size() >= kKeptSoundRequests) sound_requests_.pop_front();
  sound_requests_.push_back({category, sound_id, distance, pan});
}

// No voice plays without an output, so there is nothing to stop yet.
void AudioManager::stop_sound(int, int) {}

// No output is opened yet: the request is remembered for when it is.
void AudioManager::play_music_track(const std::string& name) {
  if (name.empty() || name == music_track_) return;
  music_track_ = name;
}

// Forced past the music switch, so only the track name is remembered here.
void AudioManager::play_menu_music() { music_track_ = AudioManager::kMenuMusicTrack; }

void AudioManager::set_ambience(const char* name) { ambience_ = name != nullptr ? name : ""; }
