// A sound service on the null output over a sound archive and music folder
// that the test writes into its own working folder; every test starts from a
// fresh service with the default volumes and ends with it shut down.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/media/audio_manager.h"
#include "client/media/sound_archive.h"
#include "platform/audio.h"
#include "tests/support/sound_archive_writer.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

// Long enough that nothing ends while a test looks at it, even on a busy
// machine; a low rate keeps the files small.
inline constexpr int kToneRate = 4000;
inline SoundBytes held_tone(double seconds = 10.0) {
  WavShape shape;
  shape.sample_rate = kToneRate;
  shape.frames = static_cast<std::uint32_t>(kToneRate * seconds);
  return make_wav(shape);
}

inline void reset_audio_defaults(AudioManager& audio) {
  audio.shutdown();
  audio.set_master_volume(100);
  audio.set_sound_volume(100);
  audio.set_music_volume(100);
  audio.set_menu_music_volume(100);
  audio.set_ambient_volume(100);
  audio.set_ui_volume(100);
  audio.set_master_enabled(true);
  audio.set_sound_enabled(true);
  audio.set_music_enabled(true);
  audio.set_ambient_enabled(true);
  audio.set_ui_enabled(true);
  audio.set_ambience(nullptr);
  audio.stop_music();
  audio.set_next_voice_line_tag(1);
  audio.clear_sound_requests();
  SoundArchive::instance().close();
}

class AudioServiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::audio::use_null_output(); }

  void SetUp() override {
    reset_audio_defaults(audio);
    SoundArchive::reset_scramble_key();
  }
  void TearDown() override {
    reset_audio_defaults(audio);
    platform::audio::force_start_failure(false);
  }

  // The bank entries most tests need, plus what the test adds.
  std::vector<SoundEntry> bank_entries() const {
    std::vector<SoundEntry> entries;
    for (int n = 1; n <= 24; ++n) entries.push_back({"character/c" + std::to_string(n) + ".wav", held_tone()});
    for (int n = 1; n <= 12; ++n) entries.push_back({"monster/m" + std::to_string(n) + ".wav", held_tone()});
    for (int n : {1, 2, 14, 23, 24, 25, 29, 38, 53, 57}) {
      entries.push_back({"effects/e" + std::to_string(n) + ".wav", held_tone()});
    }
    entries.push_back({"effects/e5.wav", SoundBytes{'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'}});
    entries.push_back({"named/horn.wav", held_tone()});
    return entries;
  }
  void write_archive(const std::vector<SoundEntry>& entries) {
    write_bytes(dir.path() / AudioManager::kArchivePath,
                make_sound_archive(entries, SoundArchive::scramble_key()).bytes);
  }
  void write_file(const std::string& relative, const SoundBytes& bytes) {
    write_bytes(dir.path() / relative, bytes);
  }
  // Engine up and banks loaded.
  void start_with_banks() {
    write_archive(bank_entries());
    ASSERT_TRUE(audio.initialize());
    audio.load_sound_bank();
  }

  int voices_in_use() const {
    int n = 0;
    for (std::size_t i = 0; i < AudioManager::kVoiceCount; ++i) n += audio.voice(i).in_use ? 1 : 0;
    return n;
  }
  // The voices that play one bank sound.
  std::vector<const AudioVoice*> voices_of(int category, int id) const {
    std::vector<const AudioVoice*> found;
    for (std::size_t i = 0; i < AudioManager::kVoiceCount; ++i) {
      const AudioVoice& v = audio.voice(i);
      if (v.in_use && !v.pcm && v.category == category && v.id == id) found.push_back(&v);
    }
    return found;
  }

  TempDir dir;
  ScopedWorkingDir cwd{dir.path()};
  AudioManager& audio = AudioManager::instance();
};

}  // namespace qm::test
