// The development world's sounds, heard through the client's own sound
// service: every sound the client plays on the way into the demo map comes
// out of the generated archive and decodes, the menu track starts, and every
// line the guide and the bosses speak plays.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/media/audio_manager.h"
#include "client/media/sound_archive.h"
#include "client/core/settings/config_manager.h"
#include "client/windows/boss/boss_cinematic.h"
#include "client/windows/tutorial/navi.h"
#include "client/windows/tutorial/navi_state.h"
#include "client/windows/tutorial/reminders.h"
#include "platform/audio.h"
#include "tests/client/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "client/windows/social/pet_sounds.h"
#include "tools/dev_world/demo_contents.h"
#include "tools/dev_world/demo_sounds.h"
#include "tools/dev_world/demo_voices.h"
#include "tools/dev_world/pet_service.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace fs = std::filesystem;
namespace gen = qm::dev_world;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void stop_audio() {
  AudioManager::instance().stop_music();
  AudioManager::instance().shutdown();
  SoundArchive::instance().close();
}

class DevWorldSounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::audio::use_null_output(); }
  void SetUp() override { stop_audio(); }
  void TearDown() override { stop_audio(); }
  qm::test::TempDir dir;
};

// What the client asks for on the road, written down from its callers rather
// than from the generator's own list.
struct PlayedSound {
  int category;
  int id;
  const char* where;
};
constexpr PlayedSound kPlayedOnTheRoad[] = {
    {0, 8, "a walking step of the player (map objects, walk frames 1 and 5)"},
    {0, 10, "a running step of the player (run frames 1 and 5)"},
    {2, 14, "every interface click: front-end buttons, HUD buttons that open and close windows"},
    {2, 25, "a front-end question or notice, a refused world event"},
    {2, 23, "a success: quest, trade, learning"},
    {2, 24, "a refusal or failure"},
};

TEST_F(DevWorldSounds, EverySoundOfTheRoadLoadsFromTheGeneratedArchive) {
  gen::generate_demo_world(dir.path(), 7);
  qm::test::ScopedWorkingDir cwd{dir.path()};
  AudioManager& audio = AudioManager::instance();
  ASSERT_TRUE(audio.initialize());
  audio.load_sound_bank();
  ASSERT_TRUE(SoundArchive::instance().is_open());
  EXPECT_EQ(SoundArchive::instance().path(), AudioManager::kArchivePath);

  for (const PlayedSound& sound : kPlayedOnTheRoad) {
    SCOPED_TRACE(sound.where);
    const SoundBankSlot* slot = audio.find_bank_sound(sound.category, sound.id);
    ASSERT_NE(slot, nullptr);
    EXPECT_GT(slot->frames, 0u);
    // Short: a click or a step, not a track.
    EXPECT_LT(slot->frames, static_cast<std::uint64_t>(slot->sample_rate));
  }
  // The generator's list names exactly the entries the client reads.
  for (const gen::DemoSound& sound : gen::demo_sounds()) {
    EXPECT_TRUE(SoundArchive::instance().contains(gen::demo_sound_entry(sound))) << sound.role;
    EXPECT_NE(audio.find_bank_sound(sound.category, sound.id), nullptr) << sound.role;
  }
}

TEST_F(DevWorldSounds, TheWorldsPetCallsWithSoundsFromTheArchive) {
  gen::generate_demo_world(dir.path(), 7);
  qm::test::ScopedWorkingDir cwd{dir.path()};
  ASSERT_TRUE(AudioManager::instance().initialize());
  ASSERT_TRUE(SoundArchive::instance().open(AudioManager::kArchivePath));
  const gen::DemoPet* pet = gen::pet_in_world(gen::demo_pets(0, {}));
  ASSERT_NE(pet, nullptr);
  const qm::client::pets::PetSoundRow* row = qm::client::pets::pet_sound_row(pet->species);
  ASSERT_NE(row, nullptr);
  for (const char* name : {row->step_a, row->idle[0], row->idle[1], row->idle[2], row->attack, row->hurt, row->death}) {
    if (name == nullptr) continue;
    SCOPED_TRACE(name);
    EXPECT_FALSE(SoundArchive::instance().read(name).empty());
  }
}

TEST_F(DevWorldSounds, TheMenuTrackPlaysFromTheMusicFolder) {
  gen::generate_demo_world(dir.path(), 7);
  qm::test::ScopedWorkingDir cwd{dir.path()};
  AudioManager& audio = AudioManager::instance();
  ASSERT_TRUE(audio.initialize());
  audio.play_menu_music();
  EXPECT_TRUE(audio.is_menu_music_playing());
  ASSERT_NE(audio.music_sound(), nullptr);
  EXPECT_GT(audio.music_sound()->duration_seconds(), 1.0);
}

// Entering the demo map starts its track through the game's own choice of
// tune for the map, not silence.
TEST_F(DevWorldSounds, TheDemoMapsTrackPlaysWhenThePlayerEntersIt) {
  gen::generate_demo_world(dir.path(), 7);
  qm::test::ScopedWorkingDir cwd{dir.path()};
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  AudioManager& audio = AudioManager::instance();
  ASSERT_TRUE(audio.initialize());
  game.map_key = gen::kDemoMapKey;
  game.location_key = gen::kDemoMapKey;
  game.start_map_music();
  ASSERT_NE(audio.music_sound(), nullptr);
  EXPECT_GT(audio.music_sound()->duration_seconds(), 1.0);
}

// An MP3 as the Parts name the voice files (a WAV under that name would play
// too), a few kilobytes.
void expect_small_mp3(const fs::path& path) {
  const std::string bytes = read_file(path);
  ASSERT_GE(bytes.size(), 3u) << path;
  const auto b0 = static_cast<std::uint8_t>(bytes[0]);
  const auto b1 = static_cast<std::uint8_t>(bytes[1]);
  const bool frame_sync = b0 == 0xFF && (b1 & 0xE0) == 0xE0;
  EXPECT_TRUE(frame_sync || bytes.compare(0, 3, "ID3") == 0) << path << " is not MPEG audio";
  EXPECT_LT(bytes.size(), 8000u) << path;
}

// Every line the guide speaks in the world's tutorial file (its steps, menu
// notes and city guide chapters, read the client's way) and its reminders,
// and every part of each boss's cut-scene, starts through the client's own
// voice players and lasts a second or two: none gives up for want of a file.
TEST_F(DevWorldSounds, EveryLineTheGuideAndTheBossesSpeakPlaysForASecondOrTwo) {
  namespace navi = qm::client::navi;
  gen::generate_demo_world(dir.path(), 7);
  qm::test::ScopedWorkingDir cwd{dir.path()};
  ASSERT_TRUE(AudioManager::instance().initialize());
  const int language = ConfigManager::get().display.language;
  ConfigManager::get().display.language = 0;

  navi::state() = navi::NaviState{};
  navi::ensure_loaded();
  const navi::NaviState loaded = navi::state();
  navi::state() = navi::NaviState{};
  ASSERT_EQ(loaded.steps.size(), static_cast<std::size_t>(gen::kDemoTutorialSteps));
  std::vector<std::string> keys;
  for (const navi::NaviStep& step : loaded.steps) keys.push_back(step.id);
  for (const navi::MenuHelpEntry& help : loaded.menu_helps) keys.push_back(help.id);
  for (const navi::CityMap& city : loaded.city_maps) {
    for (const navi::CityChapter& chapter : city.chapters) keys.push_back(chapter.id);
  }
  ASSERT_FALSE(loaded.menu_helps.empty());
  ASSERT_FALSE(loaded.city_maps.empty());
  for (const char* key : {navi::kRemQuestDoneKey, navi::kRemPointsKey, navi::kRemAchKey, navi::kRemQuestHalfKey}) {
    keys.emplace_back(key);
  }
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    const std::uint32_t ms = navi::play_voice(key);
    EXPECT_GE(ms, 900u);
    EXPECT_LE(ms, 2100u);
    expect_small_mp3(dir.path() / ("sounds/voice/navi_en_" + key + ".mp3"));
  }
  for (const BossCinematicDef& row : boss_cinematic_defs()) {
    for (const char* part : {"1", "reply_m", "reply_f", "2"}) {
      SCOPED_TRACE(std::string(row.key) + " " + part);
      const float seconds = play_boss_voice_line(row, part);
      EXPECT_GE(seconds, 0.9f);
      EXPECT_LE(seconds, 2.1f);
      expect_small_mp3(dir.path() / (std::string("sounds/voice/boss_") + row.key + "_en_" + part + ".mp3"));
    }
  }
  // The generator's own list names no file beyond these.
  EXPECT_EQ(gen::demo_voice_lines().size(), keys.size() + boss_cinematic_defs().size() * 4);
  AudioManager::instance().stop_voice_line();
  ConfigManager::get().display.language = language;
}

TEST_F(DevWorldSounds, OneSeedWritesTheSameSoundsAndAnotherSeedOthers) {
  gen::generate_demo_world(dir.path() / "a", 7);
  gen::generate_demo_world(dir.path() / "b", 7);
  gen::generate_demo_world(dir.path() / "c", 8);
  for (const char* file :
       {gen::kSoundArchivePath, gen::kMenuMusicPath, gen::kMapMusicPath, "sounds/voice/navi_en_welcome.mp3"}) {
    SCOPED_TRACE(file);
    const std::string a = read_file(dir.path() / "a" / file);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == read_file(dir.path() / "b" / file));
    EXPECT_FALSE(a == read_file(dir.path() / "c" / file));
  }
}

}  // namespace
