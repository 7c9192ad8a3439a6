// The development world's sounds, heard through the client's own sound
// service: every sound the client plays on the way into the demo map comes
// out of the generated archive and decodes, and the menu track starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "client/media/audio_manager.h"
#include "client/media/sound_archive.h"
#include "platform/audio.h"
#include "tests/client/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "client/windows/mounts/pet_sounds.h"
#include "tools/dev_world/demo_sounds.h"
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

TEST_F(DevWorldSounds, OneSeedWritesTheSameSoundsAndAnotherSeedOthers) {
  gen::generate_demo_world(dir.path() / "a", 7);
  gen::generate_demo_world(dir.path() / "b", 7);
  gen::generate_demo_world(dir.path() / "c", 8);
  for (const char* file : {gen::kSoundArchivePath, gen::kMenuMusicPath, gen::kMapMusicPath}) {
    SCOPED_TRACE(file);
    const std::string a = read_file(dir.path() / "a" / file);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == read_file(dir.path() / "b" / file));
    EXPECT_FALSE(a == read_file(dir.path() / "c" / file));
  }
}

}  // namespace
