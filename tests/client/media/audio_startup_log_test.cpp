// The client log of a start-up names the output the sound service opened and
// what the loading screen took from the sound archive, so a silent client can
// be told apart from a missing device or a missing archive by its log alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/loading/stages_equipment_effects.h"
#include "client/media/audio_log_lines.h"
#include "platform/audio.h"
#include "tests/client/game_fixture.h"
#include "tests/client/media/audio_test_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/log_repeats.h"
#include "tests/support/recording_backend.h"

namespace {

namespace fs = std::filesystem;
namespace audio_log = qm::client::audio_log;

// The audio service is one object shared by the whole process, so it is reset both before and
// after each test. Each test also gets its own working folder, where the game reads its archive
// and writes its log, which the test then reads back as text.
class AudioStartupLog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::audio::use_null_output(); }
  void SetUp() override { qm::test::reset_audio_defaults(AudioManager::instance()); }
  void TearDown() override { qm::test::reset_audio_defaults(AudioManager::instance()); }

  std::string client_log() const {
    // Flushed first, so that lines the logger still holds back are in the file before it is read.
    // If there is no log file the result is an empty string, and the count checks then fail.
    qm::logger::flush_repeats();
    std::ifstream in(folder.path() / "logs" / "client.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // As the loading screen hands the banks over once the effects are in.
  static void run_sound_stage(CGame& game) {
    qm::loading::standard_hand_over(game.effects.get(), game.effect_sprites, game.renderer, &game.camera.x,
                                    game.map_data.get())
        .load_sound_bank();
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TempDir folder;
  // Has to be declared after the folder, since members are initialised in order and this one uses
  // its path.
  qm::test::ScopedWorkingDir cwd{folder.path()};
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
};

TEST_F(AudioStartupLog, NamesTheOpenedOutputAndWhatTheArchiveGave) {
  struct Case {
    const char* label;
    std::vector<std::string> entries;  // empty: no archive at all
    std::string archive_line;
  };
  // The three numbers count character, monster and effect sounds, in that order. The first row
  // holds one character file, no monster and two effects, hence 1, 0, 2; its named sound is not
  // counted in any of them.
  const std::vector<Case> cases = {
      {"two effects and a step",
       {"character/c8.wav", "effects/e14.wav", "effects/e25.wav", "named/horn.wav"},
       audio_log::banks_loaded("sounds/sounds.vrn", 1, 0, 2)},
      {"a monster only", {"monster/m3.wav"}, audio_log::banks_loaded("sounds/sounds.vrn", 0, 1, 0)},
      {"no archive", {}, std::string("[ERROR] ") + audio_log::kNoArchive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    qm::test::reset_audio_defaults(AudioManager::instance());
    // The previous row's archive and log would otherwise carry over: the last row needs the
    // archive absent, and each line is expected exactly once.
    fs::remove_all(folder.path() / "sounds");
    fs::remove_all(folder.path() / "logs");
    if (!c.entries.empty()) {
      std::vector<qm::test::SoundEntry> entries;
      for (const std::string& name : c.entries) entries.push_back({name, qm::test::make_wav()});
      // Built with the key SoundArchive itself supplies, so the service can read the file back.
      qm::test::write_bytes(folder.path() / AudioManager::kArchivePath,
                            qm::test::make_sound_archive(entries, SoundArchive::scramble_key()).bytes);
    }

    GameModeManager::instance().reset();
    qm::test::TestGame game;
    qm::test::RecordingWindow window{record};
    game.set_window(&window);
    ASSERT_TRUE(game.initialize());
    ASSERT_TRUE(AudioManager::instance().is_initialized());
    // Taken from the running engine instead of being written into the test, so the check holds
    // whatever the output is called.
    const std::string device = AudioManager::instance().engine()->output_name();
    EXPECT_FALSE(device.empty()) << "the null output has a name too";
    run_sound_stage(game);

    // Read before the game shuts down, so nothing logged by the shutdown is in the text.
    const std::string log = client_log();
    EXPECT_EQ(qm::test::count_logged(log, audio_log::device_opened(device)), 1u) << log;
    EXPECT_EQ(qm::test::count_logged(log, c.archive_line), 1u) << log;
    // The window was declared after the game and is destroyed before it, yet the game holds a
    // pointer to it. The game is therefore wound down while both still exist.
    game.on_uninitialize();
  }
}

TEST_F(AudioStartupLog, AnOutputThatWillNotOpenIsSaidOnceAndTheGameGoesOnSilent) {
  platform::audio::force_start_failure(true);
  GameModeManager::instance().reset();
  qm::test::TestGame game;
  qm::test::RecordingWindow window{record};
  game.set_window(&window);
  // The game still reports success: a missing output costs the sound, not the start-up.
  EXPECT_TRUE(game.initialize());
  EXPECT_FALSE(AudioManager::instance().is_initialized());
  run_sound_stage(game);
  // EXPECT checks carry on after a failure, so this line is reached even when one above fails, and
  // later tests can open an output again.
  platform::audio::force_start_failure(false);

  const std::string log = client_log();
  EXPECT_EQ(qm::test::count_logged(log, std::string("[WARN] ") + audio_log::kNoOutput), 1u) << log;
  // No archive was written for this test, so the line would appear if the sound stage had gone as
  // far as looking for one.
  EXPECT_EQ(log.find(audio_log::kNoArchive), std::string::npos) << "the archive was never asked for";
  game.on_uninitialize();
}

}  // namespace
