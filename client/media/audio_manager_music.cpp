// Music, ambience, sound files and voice lines of the sound service: the
// longer sounds, streamed from "music/" or decoded whole from the archive or
// the game folder.
#include "client/media/audio_manager.h"

#include <string>

#include "client/assets/install_layout.h"
#include "client/media/audio_files.h"
#include "client/media/audio_gain.h"
#include "client/media/sound_archive.h"
#include "platform/audio.h"

namespace pa = platform::audio;

namespace {

// The name comes without folder or extension: "rain" opens "music/rain.wav" under the data path.
// Music and ambience both open their files here and treat a null reader as a track that can't be
// played.
std::unique_ptr<pa::ByteReader> open_music_file(const std::string& name) {
  return qm::client::audio_files::open_reader(qm::shared::data::resolve_data_path("music/" + name + ".wav"));
}

}  // namespace

void AudioManager::play_music(const char* name, bool force) {
  if (name == nullptr || *name == '\0') return;
  if (music_loaded_ && music_name_ == name) return;  // a track never restarts itself
  // Runs before the music switch is checked, so a request that the switch then refuses still ends
  // the track that was playing.
  stop_music();
  if (!force && !music_enabled_) return;
  // Set after stop_music, which clears it. It keeps the requested name even when the service isn't
  // initialised or the file doesn't open, while music_name_ is set only for a track that really
  // loaded.
  music_track_ = name;
  if (!initialised_) return;
  std::unique_ptr<pa::ByteReader> reader = open_music_file(name);
  // The null group keeps music out of sound_group_, so its level comes from apply_music_volume
  // alone.
  if (reader) music_ = engine_->create_stream(std::move(reader), nullptr);
  if (!music_) {
    music_loaded_ = false;
    return;
  }
  music_loaded_ = true;
  // Must come before apply_music_volume, which compares this name with the menu track to choose
  // between the two volumes.
  music_name_ = name;
  apply_music_volume();
  music_->set_looping(true);
  music_->play();
}

bool AudioManager::is_menu_music_playing() const { return music_loaded_ && music_name_ == kMenuMusicTrack; }

void AudioManager::apply_music_volume() {
  if (!music_loaded_ || !music_) return;
  music_->set_volume(volume_gain(is_menu_music_playing() ? menu_music_volume_ : music_volume_));
}

// Also works with nothing loaded. Clearing music_name_ along with the loaded flag lets play_music
// start the same track again.
void AudioManager::stop_music() {
  if (music_) music_->stop();
  music_.reset();
  music_loaded_ = false;
  music_name_.clear();
  music_track_.clear();
}

// Null means no ambience. The wish is stored even when it can't be played now, so a later
// update_ambience can act on it.
void AudioManager::set_ambience(const char* name) {
  ambience_wanted_ = name != nullptr ? name : "";
  update_ambience();
}

// Brings the playing stream in line with ambience_wanted_. If any condition fails the stream
// stops; if the wanted one already plays it runs on without a restart.
void AudioManager::update_ambience() {
  if (!(initialised_ && sound_enabled_ && sound_group_ && !ambience_wanted_.empty())) {
    stop_ambience();
    return;
  }
  if (ambience_loaded_ && ambience_playing_ == ambience_wanted_) return;
  stop_ambience();
  std::unique_ptr<pa::ByteReader> reader = open_music_file(ambience_wanted_);
  if (reader) ambience_ = engine_->create_stream(std::move(reader), sound_group_.get());
  // ambience_loaded_ stays false here, so the next update tries the file again.
  if (!ambience_) return;
  ambience_loaded_ = true;
  ambience_playing_ = ambience_wanted_;
  ambience_->set_volume(0.5f);
  ambience_->set_looping(true);
  ambience_->play();
}

// Leaves ambience_wanted_ alone, which is how the same ambience returns when sound is switched
// back on.
void AudioManager::stop_ambience() {
  if (ambience_) ambience_->stop();
  ambience_.reset();
  ambience_loaded_ = false;
  ambience_playing_.clear();
}

// The returned record belongs to sound_files_, and callers only borrow it. It is added after every
// step has succeeded, so a null result leaves the list unchanged.
FileSound* AudioManager::start_sound_file(const char* path, bool obey_sound_switch) {
  if (!initialised_ || path == nullptr || *path == '\0' || !master_enabled_) return nullptr;
  if (obey_sound_switch && !sound_enabled_) return nullptr;
  auto record = std::make_unique<FileSound>();
  SoundArchive& archive = SoundArchive::instance();
  if (archive.is_open() && archive.contains(path)) {
    // The archive's entry is the sound: a copy on disk is not tried.
    const std::vector<std::uint8_t> bytes = archive.read(path);
    if (bytes.empty() || !decode_sound(bytes.data(), bytes.size(), record->slot)) return nullptr;
  } else {
    std::unique_ptr<pa::ByteReader> reader =
        qm::client::audio_files::open_reader(qm::shared::data::resolve_data_path(path));
    pa::DecodedSound decoded;
    if (!reader || !pa::decode_to_float(*reader, &decoded)) return nullptr;
    std::shared_ptr<pa::Sample> sample = pa::Sample::from_decoded(decoded);
    if (!sample) return nullptr;
    record->slot.data = std::move(sample);
    record->slot.frames = decoded.frames;
    record->slot.channels = decoded.channels;
    record->slot.sample_rate = decoded.sample_rate;
    record->slot.loaded = true;
  }
  record->sound = engine_->create_voice(record->slot.data, sound_group_.get());
  if (!record->sound) return nullptr;
  record->created = true;
  // The sound group already carries the sound volume; applying it here too
  // would square it.
  record->sound->set_volume(1.0f);
  record->sound->play();
  sound_files_.push_back(std::move(record));
  return sound_files_.back().get();
}

// The request is noted before anything is tried, so refused, missing and null paths are listed
// too, the oldest dropping out at the cap. Returns the length in seconds, or 0 when nothing
// started.
float AudioManager::play_sound_file(const char* path, bool obey_sound_switch) {
  if (sound_file_requests_.size() >= kKeptSoundRequests) sound_file_requests_.pop_front();
  sound_file_requests_.emplace_back(path != nullptr ? path : "");
  const FileSound* record = start_sound_file(path, obey_sound_switch);
  return record != nullptr ? static_cast<float>(record->sound->duration_seconds()) : 0.0f;
}

// Passes false for the sound switch, so only the master switch can silence a line. The previous
// line stops even when the new one fails to start.
float AudioManager::play_voice_line(const char* path) {
  stop_voice_line();
  const std::uint32_t tag = next_voice_line_tag_;
  // Tag 0 means no voice line, so the counter wraps from 0xFFFFFFFF to 1 and skips it.
  next_voice_line_tag_ = next_voice_line_tag_ == 0xFFFFFFFFu ? 1u : next_voice_line_tag_ + 1u;
  FileSound* record = start_sound_file(path, false);
  if (record == nullptr) return 0.0f;
  // Tagged whether or not its length is known, so stop_voice_line reaches it.
  record->tag = tag;
  voice_line_tag_ = tag;
  return static_cast<float>(record->sound->duration_seconds());
}

void AudioManager::stop_voice_line() {
  if (voice_line_tag_ == 0) return;
  for (const std::unique_ptr<FileSound>& f : sound_files_) {
    if (f && f->created && f->tag == voice_line_tag_) {
      if (f->sound) f->sound->stop();
      // The record stays in sound_files_; without its tag it no longer counts as the voice line.
      f->tag = 0;
    }
  }
  voice_line_tag_ = 0;
}
