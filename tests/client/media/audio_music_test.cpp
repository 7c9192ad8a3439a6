// Music, ambience, sound files and voice lines on the null output, and the
// volumes, switches and output device as the service applies them.
#include <gtest/gtest.h>

#include <string>

#include "tests/client/media/audio_test_fixture.h"
#include "tests/support/net_log_capture.h"

namespace {

using qm::test::AudioServiceTest;
using qm::test::held_tone;

// Every test starts with the engine running and the banks loaded. The setup lays out loose files
// on disk beside a sound archive, and the two deliberately overlap on one name so that a test can
// tell which source was used.
class AudioMusic : public AudioServiceTest {
 protected:
  void SetUp() override {
    AudioServiceTest::SetUp();
    // Tracks are requested by bare name, such as "town", and stored here as music/town.wav.
    for (const char* name : {"town", "cave", "lavasound", AudioManager::kMenuMusicTrack}) {
      write_file(std::string("music/") + name + ".wav", held_tone());
    }
    write_file("voice/a.wav", held_tone());
    write_file("voice/b.wav", held_tone());
    // Six seconds, against the default tone's length of more than 9.9, so a returned length shows
    // which file was played.
    write_file("jingle.wav", held_tone(6.0));
    write_file("bad.wav", held_tone());
    std::vector<qm::test::SoundEntry> entries = bank_entries();
    // Six bytes of a WAV header that cannot be decoded, under the same name as the good file
    // written to disk above.
    entries.push_back({"bad.wav", {'R', 'I', 'F', 'F', 0, 0}});
    // This one exists only in the archive, while the jingle exists only on disk.
    entries.push_back({"packed.wav", held_tone(2.0)});
    // The archive has to be on disk before load_sound_bank runs below, as that is when the banks
    // are filled.
    write_archive(entries);
    ASSERT_TRUE(audio.initialize());
    audio.load_sound_bank();
  }
};

TEST_F(AudioMusic, ATrackNeverRestartsItselfAndAnotherReplacesIt) {
  audio.play_music_track("town");
  const auto* town = audio.music_sound();
  ASSERT_NE(town, nullptr);
  EXPECT_TRUE(town->is_playing());
  EXPECT_TRUE(town->looping());
  // Music belongs to no group, so the group volumes do not touch it; it carries its own volume
  // instead.
  EXPECT_EQ(town->group(), nullptr);
  audio.play_music_track("town");
  // The same sound object means that the second request neither reloaded nor restarted the track.
  EXPECT_EQ(audio.music_sound(), town);
  audio.play_music_track("cave");
  ASSERT_NE(audio.music_sound(), nullptr);
  // The name identifies the new track. Comparing pointers would prove little, since a new sound
  // may be given the address of the one just freed.
  EXPECT_EQ(audio.music_name(), "cave");
  EXPECT_EQ(audio.music_track(), "cave");
  audio.play_music_track("no_such_track");
  EXPECT_EQ(audio.music_sound(), nullptr) << "the old one stopped, the missing one is silent";
  EXPECT_EQ(audio.music_name(), "");
}

TEST_F(AudioMusic, MusicOffStopsAMapTrackButTheForcedMenuTrackPlaysAtItsOwnVolume) {
  // The two volumes differ so that the gain read back shows which of them was applied: 0.3 for a
  // map track, 0.7 for the menu track.
  audio.set_music_volume(30);
  audio.set_menu_music_volume(70);
  audio.play_music_track("town");
  ASSERT_NE(audio.music_sound(), nullptr);
  EXPECT_FLOAT_EQ(audio.music_sound()->volume(), 0.3f);
  audio.set_music_enabled(false);
  EXPECT_EQ(audio.music_sound(), nullptr);
  // With music off a new map track is refused outright, not loaded and muted.
  audio.play_music_track("cave");
  EXPECT_EQ(audio.music_sound(), nullptr);

  audio.play_menu_music();
  ASSERT_NE(audio.music_sound(), nullptr);
  EXPECT_TRUE(audio.is_menu_music_playing());
  EXPECT_FLOAT_EQ(audio.music_sound()->volume(), 0.7f);
  audio.set_menu_music_volume(40);
  // The change reaches the track already playing, with no restart needed.
  EXPECT_FLOAT_EQ(audio.music_sound()->volume(), 0.4f);

  // Music is already off here, so it must go on first for the next call to be a real change from
  // on to off.
  audio.set_music_enabled(true);
  audio.set_music_enabled(false);
  EXPECT_TRUE(audio.is_menu_music_playing()) << "music off leaves the menu track";
  audio.set_music_enabled(true);
  audio.play_music_track("town");
  // The menu volume is 40 by now, so 0.3 shows that a map track goes back to the music volume.
  EXPECT_FLOAT_EQ(audio.music_sound()->volume(), 0.3f);
}

TEST_F(AudioMusic, SoundOffStopsEffectsAndAmbienceAndOnRestartsTheSameAmbience) {
  audio.set_ambience("lavasound");
  const auto* first = audio.ambience_sound();
  ASSERT_NE(first, nullptr);
  // Ambience plays at half volume of its own, on top of whatever its group applies.
  EXPECT_FLOAT_EQ(first->volume(), 0.5f);
  EXPECT_TRUE(first->looping());
  EXPECT_EQ(first->group(), audio.sound_group());
  audio.set_ambience("lavasound");
  EXPECT_EQ(audio.ambience_sound(), first) << "the loaded one stays";
  // An effect and a voice line join the ambience, so the switch below faces one of each kind: it
  // must end the first and the ambience, and spare the line.
  audio.play_sound(0, 1, 0, 0);
  audio.play_voice_line("voice/a.wav");

  audio.set_sound_enabled(false);
  EXPECT_EQ(voices_in_use(), 0);
  EXPECT_EQ(audio.ambience_sound(), nullptr);
  // The requested name outlives the sound. ambience() keeps what was asked for, ambience_playing()
  // tells what is loaded, and turning sound back on restarts from the former.
  EXPECT_EQ(audio.ambience(), "lavasound");
  EXPECT_EQ(audio.ambience_playing(), "");
  ASSERT_EQ(audio.sound_files().size(), 1u);
  EXPECT_TRUE(audio.sound_files()[0]->sound->is_playing()) << "a voice line keeps playing";

  audio.set_sound_enabled(true);
  ASSERT_NE(audio.ambience_sound(), nullptr);
  EXPECT_TRUE(audio.ambience_sound()->is_playing());
  EXPECT_EQ(audio.ambience_playing(), "lavasound");
  // Null withdraws the request itself, so there would be nothing left to restart.
  audio.set_ambience(nullptr);
  EXPECT_EQ(audio.ambience_sound(), nullptr);
  EXPECT_EQ(audio.ambience(), "");
}

TEST_F(AudioMusic, VoiceLinesReplaceEachOtherAndJinglesAreLeftAlone) {
  // The return value is the length in seconds.
  EXPECT_GT(audio.play_voice_line("voice/a.wav"), 9.9f);
  EXPECT_EQ(audio.voice_line_tag(), 1u);
  EXPECT_GT(audio.play_sound_file_checked("jingle.wav"), 5.9f);
  ASSERT_EQ(audio.sound_files().size(), 2u);
  // The list holds owning pointers, so these raw ones stay valid when the list grows or shifts,
  // until update() removes the entry they point to.
  const FileSound* first = audio.sound_files()[0].get();
  const FileSound* jingle = audio.sound_files()[1].get();
  // Tag 0 marks a file that is not the current voice line. That is why the jingle survives when
  // lines replace each other.
  EXPECT_EQ(jingle->tag, 0u);

  audio.play_voice_line("voice/b.wav");
  EXPECT_EQ(audio.voice_line_tag(), 2u);
  ASSERT_EQ(audio.sound_files().size(), 3u) << "the stopped line waits for the sweep";
  EXPECT_FALSE(first->sound->is_playing());
  // Read before update() is called, because the sweep destroys this entry. Replacing a line stops
  // it and clears its tag at once but leaves the removal for later.
  EXPECT_EQ(first->tag, 0u);
  const FileSound* second = audio.sound_files()[2].get();
  EXPECT_EQ(second->tag, 2u);
  EXPECT_TRUE(second->sound->is_playing());
  audio.update();
  ASSERT_EQ(audio.sound_files().size(), 2u);
  // With the stopped line swept out, the jingle moves from index 1 to index 0.
  EXPECT_EQ(audio.sound_files()[0].get(), jingle);

  audio.stop_voice_line();
  EXPECT_EQ(audio.voice_line_tag(), 0u);
  // The stopped line is still in the list until the next update(), so the pointer can be read
  // here.
  EXPECT_FALSE(second->sound->is_playing());
  EXPECT_TRUE(jingle->sound->is_playing());
  audio.update();
  ASSERT_EQ(audio.sound_files().size(), 1u);
  EXPECT_EQ(audio.sound_files()[0].get(), jingle);
}

TEST_F(AudioMusic, VoiceLineTagsWrapToOneNeverZero) {
  // The largest 32-bit value. Adding one gives 0, which stands for no voice line, so the counter
  // has to skip on to 1.
  audio.set_next_voice_line_tag(0xFFFFFFFFu);
  audio.play_voice_line("voice/a.wav");
  EXPECT_EQ(audio.voice_line_tag(), 0xFFFFFFFFu);
  EXPECT_EQ(audio.next_voice_line_tag(), 1u);
  audio.play_voice_line("voice/b.wav");
  EXPECT_EQ(audio.voice_line_tag(), 1u);
  // A line that plays nothing still uses up its tag and leaves none current.
  EXPECT_EQ(audio.play_voice_line("voice/missing.wav"), 0.0f);
  EXPECT_EQ(audio.voice_line_tag(), 0u);
  // Tag 1 went to the second line and tag 2 was spent on the missing file, so 3 comes next.
  EXPECT_EQ(audio.next_voice_line_tag(), 3u);
}

TEST_F(AudioMusic, SoundFilesComeFromTheArchiveFirstAndAnUndecodableEntryPlaysNothing) {
  EXPECT_EQ(audio.play_sound_file("bad.wav", false), 0.0f) << "the disk copy is not tried";
  // The folder prefix and the backslash are normalised away, so this reaches the same broken entry
  // as the bare name.
  EXPECT_EQ(audio.play_sound_file("sounds\\bad.wav", false), 0.0f);
  EXPECT_TRUE(audio.sound_files().empty());
  EXPECT_NEAR(audio.play_sound_file("sounds/packed.wav", false), 2.0f, 0.01f);
  EXPECT_NEAR(audio.play_sound_file("jingle.wav", false), 6.0f, 0.01f);
  EXPECT_EQ(audio.play_sound_file("missing.wav", false), 0.0f);
  EXPECT_EQ(audio.play_sound_file("", false), 0.0f);
  EXPECT_EQ(audio.play_sound_file(nullptr, false), 0.0f);
  // Only the packed entry and the jingle made it into the list; a request that returns 0 leaves
  // nothing behind.
  EXPECT_EQ(audio.sound_files().size(), 2u);
}

TEST_F(AudioMusic, SwitchesGateSoundFilesAndVoiceLines) {
  audio.set_sound_enabled(false);
  EXPECT_EQ(audio.play_sound_file_checked("jingle.wav"), 0.0f);
  EXPECT_GT(audio.play_voice_line("voice/a.wav"), 0.0f) << "a voice line ignores the sound switch";
  audio.set_master_enabled(false);
  EXPECT_EQ(audio.play_voice_line("voice/b.wav"), 0.0f) << "but obeys the master switch";
}

TEST_F(AudioMusic, ASoundFileCarriesTheSoundVolumeOnce) {
  audio.set_sound_volume(50);
  audio.play_sound_file_checked("jingle.wav");
  ASSERT_EQ(audio.sound_files().size(), 1u);
  const auto& sound = *audio.sound_files()[0]->sound;
  // The sound keeps a gain of 1 and its group carries the 0.5, so the product is 0.5. Setting the
  // volume in both places would give 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(sound.volume(), 1.0f);
  EXPECT_EQ(sound.group(), audio.sound_group());
  EXPECT_FLOAT_EQ(sound.effective_gain(), 0.5f) << "not 0.25";
}

TEST_F(AudioMusic, VolumesClampAndGroupsFollowTheirSwitches) {
  struct Case {
    void (AudioManager::*set)(int);
    int (AudioManager::*get)() const;
    int value, stored;
  };
  // Values are clamped to 0 to 100 when stored, so the getter returns the clamped number: 150
  // comes back as 100 and -5 as 0. The engine and the groups work with the same number divided by
  // 100.
  const Case cases[] = {
      {&AudioManager::set_master_volume, &AudioManager::master_volume, 150, 100},
      {&AudioManager::set_ui_volume, &AudioManager::ui_volume, -5, 0},
      {&AudioManager::set_sound_volume, &AudioManager::sound_volume, 101, 100},
      {&AudioManager::set_music_volume, &AudioManager::music_volume, -1, 0},
      {&AudioManager::set_menu_music_volume, &AudioManager::menu_music_volume, 55, 55},
      {&AudioManager::set_ambient_volume, &AudioManager::ambient_volume, 1000, 100},
  };
  for (const Case& c : cases) {
    (audio.*c.set)(c.value);
    EXPECT_EQ((audio.*c.get)(), c.stored) << c.value;
  }
  EXPECT_FLOAT_EQ(audio.engine()->master_volume(), 1.0f);
  EXPECT_FLOAT_EQ(audio.ui_group()->volume(), 0.0f);

  audio.set_ambient_enabled(false);
  // A volume set while the switch is off is stored without being heard: the group stays at 0 until
  // the switch returns and then goes to 0.8.
  audio.set_ambient_volume(80);
  EXPECT_FLOAT_EQ(audio.ambient_group()->volume(), 0.0f);
  audio.set_ambient_enabled(true);
  EXPECT_FLOAT_EQ(audio.ambient_group()->volume(), 0.8f);

  audio.set_master_volume(60);
  audio.set_master_enabled(false);
  // The master switch silences the engine but keeps the stored 60, which comes back as 0.6.
  EXPECT_FLOAT_EQ(audio.engine()->master_volume(), 0.0f);
  audio.set_master_enabled(true);
  EXPECT_FLOAT_EQ(audio.engine()->master_volume(), 0.6f);
  audio.set_sound_enabled(false);
  audio.set_sound_volume(30);
  EXPECT_FLOAT_EQ(audio.sound_group()->volume(), 0.3f) << "the sound switch is not part of the gain";
}

TEST_F(AudioMusic, SettingsStoredBeforeStartUpApplyWhenTheEngineComesUp) {
  // The fixture has already started the engine, so the service is reset first. The setters then
  // only store their values, and initialize() has to apply them.
  qm::test::reset_audio_defaults(audio);
  audio.set_master_volume(40);
  audio.set_sound_volume(20);
  audio.set_ui_volume(70);
  audio.set_ui_enabled(false);
  audio.set_ambient_volume(10);
  ASSERT_TRUE(audio.initialize());
  EXPECT_FLOAT_EQ(audio.engine()->master_volume(), 0.4f);
  EXPECT_FLOAT_EQ(audio.sound_group()->volume(), 0.2f);
  // The switch wins over the stored 70 at start-up too.
  EXPECT_FLOAT_EQ(audio.ui_group()->volume(), 0.0f);
  EXPECT_FLOAT_EQ(audio.ambient_group()->volume(), 0.1f);
}

TEST_F(AudioMusic, OutputDeviceSwitchKeepsBanksAndVolumesAndReportsAMissingDevice) {
  audio.set_sound_volume(40);
  audio.play_music_track("town");
  audio.set_ambience("lavasound");
  audio.play_sound(0, 1, 0, 0);
  {
    qm::test::LogCapture log;
    EXPECT_TRUE(audio.set_output_device(""));
    // A switch that works leaves no audio line in the log.
    EXPECT_EQ(log.count("[audio]"), 0u) << log.text();
  }
  EXPECT_EQ(voices_in_use(), 0);
  EXPECT_EQ(audio.music_sound(), nullptr) << "music waits for the next request";
  EXPECT_EQ(audio.ambience_sound(), nullptr);
  // The ambience request is remembered even though its sound ended with the old device.
  EXPECT_EQ(audio.ambience(), "lavasound");
  EXPECT_FLOAT_EQ(audio.sound_group()->volume(), 0.4f);
  audio.play_sound(0, 1, 0, 0);
  EXPECT_EQ(voices_of(0, 1).size(), 1u) << "the banks stayed loaded";

  {
    qm::test::LogCapture log;
    // The call reports failure, yet the service stays usable: false means that the named device
    // was not opened, not that sound is off.
    EXPECT_FALSE(audio.set_output_device("No Such Output Device"));
    EXPECT_EQ(log.count("[audio] no se pudo abrir el dispositivo de salida 'No Such Output Device'"), 1u)
        << log.text();
    EXPECT_EQ(log.count("[audio]"), 1u);
  }
  EXPECT_TRUE(audio.is_initialized()) << "sound stays on the default device";
  audio.play_sound(0, 1, 0, 0);
  // Exactly one copy. The one started before the failed switch must have been stopped, or there
  // would be two.
  EXPECT_EQ(voices_of(0, 1).size(), 1u);
  EXPECT_FLOAT_EQ(audio.sound_group()->volume(), 0.4f);
}

TEST_F(AudioMusic, DeviceListsStartWithTheDefaultDevice) {
  const std::vector<std::string> outputs = audio.list_output_devices();
  ASSERT_FALSE(outputs.empty());
  EXPECT_EQ(outputs[0], "");
  ASSERT_FALSE(audio.list_input_devices().empty());
  EXPECT_EQ(audio.list_input_devices()[0], "");
  std::array<char, 256> id{};
  // The empty name means the default device, which has no id to look up, so the answer is false as
  // for an unknown name.
  EXPECT_FALSE(audio.find_device_id("", true, id));
  EXPECT_FALSE(audio.find_device_id("No Such Microphone", false, id));
  // Further devices depend on the machine, so this part runs only when a second one is listed. The
  // id filled in here equals the listed name.
  if (outputs.size() > 1) {
    ASSERT_TRUE(audio.find_device_id(outputs[1], true, id));
    EXPECT_EQ(std::string(id.data()), outputs[1]);
    EXPECT_TRUE(audio.set_output_device(outputs[1]));
  }
}

TEST_F(AudioMusic, ShutdownStopsMusicAndAmbienceAndAllowsAnotherStart) {
  audio.play_music_track("town");
  audio.set_ambience("lavasound");
  audio.play_voice_line("voice/a.wav");
  audio.shutdown();
  EXPECT_FALSE(audio.is_initialized());
  EXPECT_EQ(audio.engine(), nullptr);
  EXPECT_EQ(audio.music_sound(), nullptr);
  EXPECT_EQ(audio.ambience_sound(), nullptr);
  EXPECT_TRUE(audio.sound_files().empty());
  // A clean shutdown clears the way for a new start, whereas after a failed start a second call
  // gives up without trying.
  EXPECT_TRUE(audio.initialize());
}

}  // namespace
