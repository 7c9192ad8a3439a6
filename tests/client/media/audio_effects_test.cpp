// Sound effects on the null output: routing, switches, distance fall-off,
// pan, the overlap limit, the 32-voice pool, named sounds, voice notes,
// bank look-ups, a missing archive and a failed start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/client/media/audio_test_fixture.h"
#include "tests/support/net_log_capture.h"

namespace {

namespace pa = platform::audio;
using qm::test::AudioServiceTest;

using AudioEffects = AudioServiceTest;

// Within category 2 the id alone picks the group, while categories 0 and 1 go to the sound group
// whatever the id in the table. The second half turns off one switch at a time and plays two
// sounds, one the switch governs and one it must leave alone.
TEST_F(AudioEffects, EachSoundGoesToItsGroupAndObeysItsSwitch) {
  start_with_banks();
  struct Case {
    int category, id;
    const pa::Group* group;
  };
  const Case cases[] = {
      {2, 38, audio.ambient_group()}, {2, 14, audio.ui_group()}, {2, 23, audio.ui_group()},
      {2, 24, audio.ui_group()},      {2, 25, audio.ui_group()}, {2, 29, audio.ui_group()},
      {2, 53, audio.ui_group()},      {2, 1, audio.sound_group()}, {2, 57, audio.sound_group()},
      {0, 3, audio.sound_group()},    {1, 4, audio.sound_group()},
  };
  // The row for 2,38 compares against this pointer. Were it null, a sound attached to no group at
  // all would pass the comparison, so the group has to exist before the loop means anything.
  ASSERT_NE(audio.ambient_group(), nullptr);
  for (const Case& c : cases) {
    audio.play_sound(c.category, c.id, 0, 0);
    const auto voices = voices_of(c.category, c.id);
    // This has to be an ASSERT, because the next line indexes the first voice and an empty list
    // would be read out of bounds.
    ASSERT_EQ(voices.size(), 1u) << c.category << "," << c.id;
    EXPECT_EQ(voices[0]->sound->group(), c.group) << c.category << "," << c.id;
    audio.stop_all_sounds();
  }

  // Each switch silences only what it governs.
  struct SwitchCase {
    void (AudioManager::*set)(bool);
    int silent_category, silent_id, playing_category, playing_id;
  };
  // The third row shows that the sound switch does not reach 2,38: that effect belongs to the
  // ambient group and answers to the ambient switch.
  const SwitchCase switches[] = {
      {&AudioManager::set_ambient_enabled, 2, 38, 2, 14},
      {&AudioManager::set_ui_enabled, 2, 14, 2, 38},
      {&AudioManager::set_sound_enabled, 0, 3, 2, 38},
  };
  for (const SwitchCase& s : switches) {
    (audio.*s.set)(false);
    audio.play_sound(s.silent_category, s.silent_id, 0, 0);
    audio.play_sound(s.playing_category, s.playing_id, 0, 0);
    EXPECT_TRUE(voices_of(s.silent_category, s.silent_id).empty()) << s.silent_id;
    EXPECT_EQ(voices_of(s.playing_category, s.playing_id).size(), 1u) << s.playing_id;
    (audio.*s.set)(true);
    // Sounds recur between rows: 2,14 plays in the first and must be absent in the second, and
    // 2,38 must count exactly one in both the second and the third. A voice left running would
    // spoil those counts.
    audio.stop_all_sounds();
  }
}

TEST_F(AudioEffects, DistanceFallsOffOverSixteenTilesAndPanIsClamped) {
  start_with_banks();
  struct Case {
    int distance;
    int pan;
    bool plays;
    float gain;
    float pan_out;
  };
  // Gain is (16 - distance) / 16, so distance 5 gives 11/16 = 0.6875 and 15 gives 1/16. Zero and
  // negative distances play at full gain. Pan is divided by 100 and held within -1 to 1, so 50
  // becomes 0.5, while 250 and -150 stop at the limits.
  const Case cases[] = {
      {-4, 0, true, 1.0f, 0.0f},      {0, 0, true, 1.0f, 0.0f},     {5, 0, true, 0.6875f, 0.0f},
      {15, 0, true, 1.0f / 16, 0.0f}, {16, 0, false, 0.0f, 0.0f},   {40, 0, false, 0.0f, 0.0f},
      {1, 50, true, 0.9375f, 0.5f},   {1, -100, true, 0.9375f, -1.0f}, {1, 250, true, 0.9375f, 1.0f},
      {1, -150, true, 0.9375f, -1.0f},
  };
  for (const Case& c : cases) {
    audio.play_sound(0, 5, c.distance, c.pan);
    const auto voices = voices_of(0, 5);
    // From 16 tiles on the request takes no voice at all, instead of holding one at zero gain, so
    // distant sounds cannot fill the pool.
    ASSERT_EQ(voices.size(), c.plays ? 1u : 0u) << c.distance;
    if (c.plays) {
      EXPECT_FLOAT_EQ(voices[0]->sound->volume(), c.gain) << c.distance;
      EXPECT_FLOAT_EQ(voices[0]->sound->pan(), c.pan_out) << c.pan;
      EXPECT_TRUE(voices[0]->sound->is_playing());
    }
    audio.stop_all_sounds();
  }
}

TEST_F(AudioEffects, AThirdCopyStopsTheOldestOfTwo) {
  start_with_banks();
  audio.play_sound(1, 2, 0, 0);
  // The number is copied, not the voice pointer, because the third copy may be given the very slot
  // the first one held. Start numbers grow with each start, so they still tell the copies apart.
  const std::uint32_t first = voices_of(1, 2)[0]->start_number;
  audio.play_sound(1, 2, 0, 0);
  audio.play_sound(1, 2, 0, 0);
  const auto voices = voices_of(1, 2);
  ASSERT_EQ(voices.size(), 2u);
  for (const AudioVoice* v : voices) {
    // Two survivors that both started after the first copy can only be the second and the third.
    EXPECT_GT(v->start_number, first) << "the oldest went";
    EXPECT_TRUE(v->sound->is_playing());
  }
  // The pool-wide count shows that the stopped copy also gave its voice back.
  EXPECT_EQ(voices_in_use(), 2);
}

TEST_F(AudioEffects, AThirtyThirdVoiceIsDroppedAndNoneIsCut) {
  start_with_banks();
  // Every sound here is different, so the limit of two copies per sound never steps in: 24 from
  // category 0 and 8 from category 1 fill exactly 32 voices.
  for (int n = 1; n <= 24; ++n) audio.play_sound(0, n, 0, 0);
  for (int n = 1; n <= 8; ++n) audio.play_sound(1, n, 0, 0);
  ASSERT_EQ(voices_in_use(), 32);
  audio.play_sound(1, 9, 0, 0);
  audio.play_looping_sound(2, 38);
  EXPECT_TRUE(voices_of(1, 9).empty());
  EXPECT_TRUE(voices_of(2, 38).empty());
  EXPECT_EQ(voices_in_use(), 32);
  // The total of 32 would also hold if a newcomer had pushed out an older sound, so each of the 24
  // is looked up by itself.
  for (int n = 1; n <= 24; ++n) EXPECT_EQ(voices_of(0, n).size(), 1u) << n;
  const std::int16_t note[4] = {1, 2, 3, 4};
  // The arguments are valid ones, with samples, a frame count, a rate and one channel, so the
  // refusal comes from the full pool.
  EXPECT_FALSE(audio.play_pcm(note, 4, 8000, 1)) << "no free voice for a voice note either";
}

TEST_F(AudioEffects, BankLookUpsCoverOnlyLoadedSlotsOfTheThreeBanks) {
  start_with_banks();
  struct Case {
    int category, id;
    bool found;
  };
  // Ids start at 1. The last filled slots are 24, 12 and 57 for categories 0, 1 and 2, and each is
  // tested together with the id after it. Negative ids, very large ids and categories outside 0 to
  // 2 must give null, not an element beyond a bank.
  const Case cases[] = {
      {0, 1, true},  {0, 24, true},   {0, 0, false},  {0, 25, false},  {1, 12, true},
      {1, 13, false}, {1, 159, false}, {1, 160, false}, {2, 57, true},  {2, 58, false},
      {2, 5, false} /* undecodable entry */, {2, 9999, false}, {2, -1, false}, {3, 1, false},
      {-1, 1, false}, {2, 10000, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(audio.find_bank_sound(c.category, c.id) != nullptr, c.found) << c.category << "," << c.id;
  }
  const SoundBankSlot* slot = audio.find_bank_sound(0, 1);
  ASSERT_NE(slot, nullptr);
  // Ten seconds of mono tone, held as float samples. Being this long, a bank sound is still
  // playing when a test checks it right after starting it.
  EXPECT_EQ(slot->frames, 10u * qm::test::kToneRate);
  EXPECT_EQ(slot->channels, 1u);
  EXPECT_EQ(slot->format, SoundBankSlot::kFormatFloat);
  // An entry that failed to decode behaves like an empty slot: the request is dropped before it
  // takes a voice.
  audio.play_sound(2, 5, 0, 0);
  EXPECT_EQ(voices_in_use(), 0);
}

TEST_F(AudioEffects, AMissingNamedSoundIsLookedUpOnce) {
  start_with_banks();
  qm::test::LogCapture log;
  audio.play_named_sound("named/horn.wav", 0, 0);
  // Named sounds share category 2 with the bank effects but are numbered from kNamedSoundBase, so
  // the first name ever asked for gets the base id itself.
  EXPECT_EQ(voices_of(2, AudioManager::kNamedSoundBase).size(), 1u);
  audio.play_named_sound("sounds\\named\\nothing.wav", 0, 0);
  // The missing name is counted as well. Remembering the failure is what lets the next request for
  // it skip the archive.
  EXPECT_EQ(audio.named_sound_count(), 2u);
  EXPECT_EQ(voices_in_use(), 1);

  // Were the archive searched again, the missing file would be logged.
  SoundArchive::instance().close();
  // The archive is closed before its file is deleted, so neither an open handle nor the disk can
  // answer the requests that follow.
  std::filesystem::remove(dir.path() / AudioManager::kArchivePath);
  audio.play_named_sound("sounds\\named\\nothing.wav", 0, 0);
  audio.play_named_sound("named/horn.wav", 0, 0);
  EXPECT_EQ(audio.named_sound_count(), 2u);
  // The capture began before the first miss, so that one must not have left an archive line
  // either.
  EXPECT_EQ(log.count("[sound_archive]"), 0u) << log.text();
  EXPECT_EQ(voices_of(2, AudioManager::kNamedSoundBase).size(), 2u) << "a known name plays from memory";
  audio.play_named_sound("", 0, 0);
  // An empty name is turned away before it gets an entry, so the count stays at 2.
  EXPECT_EQ(audio.named_sound_count(), 2u);
}

TEST_F(AudioEffects, StoppingTheRainLoopSparesAVoiceNote) {
  start_with_banks();
  audio.play_looping_sound(2, 38);
  ASSERT_EQ(voices_of(2, 38).size(), 1u);
  EXPECT_TRUE(voices_of(2, 38)[0]->sound->looping());
  EXPECT_EQ(voices_of(2, 38)[0]->sound->group(), audio.ambient_group());

  // 16000 frames at 8000 Hz last two seconds, so the note is still playing when the checks below
  // run.
  std::vector<std::int16_t> note(16000, 1200);
  ASSERT_TRUE(audio.play_pcm(note.data(), static_cast<std::uint32_t>(note.size()), 8000, 1));
  audio.stop_sound(2, 38);
  // Neither -1,0 nor 0,0 names a loaded bank sound. They are tried in case a voice note, which has
  // no bank identity, carries such values and gets stopped by mistake.
  audio.stop_sound(-1, 0);
  audio.stop_sound(0, 0);
  EXPECT_TRUE(voices_of(2, 38).empty());
  ASSERT_EQ(voices_in_use(), 1);
  // The pool is walked by index because voices_of searches by category and id. Exactly one voice
  // is in use at this point, so the checks run once, for the note.
  for (std::size_t i = 0; i < AudioManager::kVoiceCount; ++i) {
    const AudioVoice& v = audio.voice(i);
    if (!v.in_use) continue;
    EXPECT_TRUE(v.pcm);
    EXPECT_TRUE(v.sound->is_playing());
    EXPECT_EQ(v.sound->group(), nullptr) << "only the master volume applies";
    // The voice keeps its own buffer object for the note, which carries the rate given to
    // play_pcm.
    ASSERT_NE(v.pcm_copy, nullptr);
    EXPECT_EQ(v.pcm_copy->sample_rate(), 8000u);
  }
  // Voice notes never count as copies of a bank sound.
  audio.play_sound(2, 38, 0, 0);
  audio.play_sound(2, 38, 0, 0);
  // Two copies of 2,38, which is as many as one sound may have, plus the note.
  EXPECT_EQ(voices_in_use(), 3);
  // Unlike stop_sound, this ends voice notes too.
  audio.stop_all_sounds();
  EXPECT_EQ(voices_in_use(), 0);
}

TEST_F(AudioEffects, RejectedVoiceNotesPlayNothing) {
  start_with_banks();
  const std::int16_t note[4] = {1, 2, 3, 4};
  // Null samples with a frame count, then real samples with no frames: either one is enough for a
  // refusal.
  EXPECT_FALSE(audio.play_pcm(nullptr, 4, 8000, 1));
  EXPECT_FALSE(audio.play_pcm(note, 0, 8000, 1));
  EXPECT_EQ(voices_in_use(), 0);
}

TEST_F(AudioEffects, WithoutAnArchiveOneErrorLineAndEverythingSilent) {
  // The engine starts normally and only the archive is absent, so the silence below comes from the
  // empty banks.
  ASSERT_TRUE(audio.initialize());
  qm::test::LogCapture log;
  audio.load_sound_bank();
  EXPECT_EQ(log.count("[ERROR]"), 1u) << log.text();
  // Together with the total above, this proves that the single error is this line. The archive's
  // own message is logged at a lower level and does not add to the errors.
  EXPECT_EQ(log.count("[ERROR] [audio] falta sounds.vrn — el cliente arranca sin efectos de sonido"), 1u);
  EXPECT_EQ(log.count("[LOG] [sound_archive] no se encontro 'sounds/sounds.vrn'"), 1u);
  audio.play_sound(2, 14, 5, 0);
  audio.play_sound(0, 1, 0, 0);
  EXPECT_EQ(voices_in_use(), 0);
}

TEST_F(AudioEffects, AFailedStartUpLeavesEveryOperationSilent) {
  // A good archive is in place, so whatever stays silent below does so because the engine failed
  // to start, not for want of sounds.
  write_archive(bank_entries());
  pa::force_start_failure(true);
  EXPECT_FALSE(audio.initialize());
  EXPECT_FALSE(audio.initialize()) << "tried once";
  EXPECT_FALSE(audio.is_initialized());
  EXPECT_EQ(audio.engine(), nullptr);
  const std::int16_t note[4] = {1, 2, 3, 4};
  EXPECT_FALSE(audio.play_pcm(note, 4, 8000, 1));
  audio.load_sound_bank();
  EXPECT_EQ(audio.find_bank_sound(0, 1), nullptr);
  audio.play_sound(0, 1, 0, 0);
  audio.play_named_sound("named/horn.wav", 0, 0);
  EXPECT_EQ(audio.named_sound_count(), 0u);
  // The return value is the length in seconds, so zero tells the caller that nothing plays.
  EXPECT_EQ(audio.play_sound_file("named/horn.wav", false), 0.0f);
  audio.play_menu_music();
  EXPECT_EQ(audio.music_sound(), nullptr);
  EXPECT_EQ(voices_in_use(), 0);
  EXPECT_FALSE(audio.set_output_device("")) << "no output on any device";
  // The forced failure is switched on through a free function, not on this service object, so it
  // has to be cleared for the tests that come after.
  pa::force_start_failure(false);
}

TEST_F(AudioEffects, EveryRequestIsStillRecordedForTheCallersThatReadThem) {
  // Neither the engine nor the banks are started in this test: the request is recorded even though
  // nothing can sound.
  audio.play_sound(2, 14, 5, 0);
  ASSERT_EQ(audio.sound_requests().size(), 1u);
  EXPECT_EQ(audio.sound_requests()[0].sound_id, 14);
  EXPECT_EQ(audio.sound_requests()[0].distance, 5);
}

TEST_F(AudioEffects, UnloadAllEmptiesTheBanksAndNamedSounds) {
  start_with_banks();
  audio.play_named_sound("named/horn.wav", 0, 0);
  // One named and one bank sound are left playing, so the voice count below covers both sources
  // that unload_all empties.
  audio.play_sound(0, 1, 0, 0);
  audio.unload_all();
  EXPECT_EQ(voices_in_use(), 0);
  EXPECT_EQ(audio.find_bank_sound(0, 1), nullptr);
  EXPECT_EQ(audio.named_sound_count(), 0u);
}

}  // namespace
