// The player's volumes and switches as the sound service applies them, and
// the output device: listing, look-up by name and moving all sound to one.
#include "client/media/audio_manager.h"

#include <algorithm>

#include "client/base/logger.h"
#include "client/media/audio_gain.h"
#include "platform/audio.h"

namespace pa = platform::audio;

namespace {

// Volumes run from 0 to 100: 130 becomes 100 and -5 becomes 0.
int clamp_volume(int volume) { return std::clamp(volume, 0, 100); }

std::string device_not_opened(const std::string& name) {
  return "[audio] no se pudo abrir el dispositivo de salida '" + name + "'; el sonido sigue en el predeterminado";
}

// The list opens with an empty name, which set_output_device takes as the default device.
std::vector<std::string> device_list(pa::DeviceKind kind) {
  std::vector<std::string> names{std::string()};
  std::vector<std::string> found = pa::list_devices(kind);
  names.insert(names.end(), found.begin(), found.end());
  return names;
}

}  // namespace

void AudioManager::set_master_volume(int volume) {
  master_volume_ = clamp_volume(volume);
  apply_gains();
}

void AudioManager::set_master_enabled(bool on) {
  master_enabled_ = on;
  apply_gains();
}

void AudioManager::set_sound_volume(int volume) {
  sound_volume_ = clamp_volume(volume);
  apply_gains();
}

// The flag is set first because update_ambience reads it: off stops the ambience, on starts the
// wanted one again.
void AudioManager::set_sound_enabled(bool on) {
  sound_enabled_ = on;
  if (!on) stop_all_sounds();
  update_ambience();
}

void AudioManager::set_music_volume(int volume) {
  music_volume_ = clamp_volume(volume);
  apply_music_volume();
}

void AudioManager::set_menu_music_volume(int volume) {
  menu_music_volume_ = clamp_volume(volume);
  apply_music_volume();
}

// Only a change from on to off stops the track, and menu music plays on regardless. A track forced
// on while the switch was off therefore survives a second "off". Switching on starts nothing by
// itself.
void AudioManager::set_music_enabled(bool on) {
  const bool was_on = music_enabled_;
  music_enabled_ = on;
  if (was_on && !on && !is_menu_music_playing()) stop_music();
}

void AudioManager::set_ambient_volume(int volume) {
  ambient_volume_ = clamp_volume(volume);
  apply_gains();
}

void AudioManager::set_ambient_enabled(bool on) {
  ambient_enabled_ = on;
  apply_gains();
}

void AudioManager::set_ui_volume(int volume) {
  ui_volume_ = clamp_volume(volume);
  apply_gains();
}

void AudioManager::set_ui_enabled(bool on) {
  ui_enabled_ = on;
  apply_gains();
}

std::vector<std::string> AudioManager::list_output_devices() const { return device_list(pa::DeviceKind::kPlayback); }

std::vector<std::string> AudioManager::list_input_devices() const { return device_list(pa::DeviceKind::kCapture); }

// Leaves id untouched unless the device is found. An empty name has no id to look up and gives
// false.
bool AudioManager::find_device_id(const std::string& name, bool playback, std::array<char, 256>& id) const {
  if (name.empty()) return false;
  pa::DeviceId found;
  if (!pa::find_device_id(name, playback ? pa::DeviceKind::kPlayback : pa::DeviceKind::kCapture, &found)) {
    return false;
  }
  id = found.bytes;
  return true;
}

// True means sound now runs on the device asked for. False can also mean it fell back to the
// default and still plays, so it doesn't tell that sound is lost.
bool AudioManager::set_output_device(const std::string& name) {
  if (!init_attempted_) return false;
  // Everything the old output made goes before it closes; the banks stay.
  release_sources();
  sound_group_.reset();
  ambient_group_.reset();
  ui_group_.reset();
  engine_.reset();

  std::array<char, 256> id{};
  const bool listed = find_device_id(name, true, id);
  engine_ = std::make_unique<pa::Engine>();
  // A name that isn't listed opens the default device at once instead of failing first.
  bool started = engine_->start(listed ? name : std::string());
  // With an empty name any started engine counts as the right one; otherwise the engine must
  // confirm that it opened the named device.
  const bool on_named = started && (name.empty() || (listed && engine_->opened_requested_device()));
  if (!started) started = engine_->start();
  if (!on_named && !name.empty()) qm::logger::write(0, qm::logger::log, device_not_opened(name));
  if (!started) {
    engine_.reset();
    initialised_ = false;
    // Until init_attempted_ is set again, further calls return at the check on top.
    init_attempted_ = false;
    return false;
  }
  create_groups();
  initialised_ = true;
  // The groups were just made anew, so the player's volumes have to be put on them again.
  apply_gains();
  return on_named;
}
