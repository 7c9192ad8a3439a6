// The guide's voice lines over a stand-in player (a path to a length in
// seconds): the file for each interface language, the English fallback, what
// counts as a line, the keys refused, and a step's retries and their log.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/core/settings/config_manager.h"
#include "client/windows/tutorial/navi.h"
#include "tests/client/game_fixture.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace navi = qm::client::navi;

// The fixture owns the clock and the player: the guide's calls arrive in a lambda that records
// path and time and answers from `lengths`. A path not listed there gives 0 seconds, which the
// guide takes as a failed start. Tests set the lengths, call play_voice or tick the guide, and
// read `played`.
class Voice : public ::testing::Test {
 protected:
  void SetUp() override {
    // This lambda and the player below hold `this`, so TearDown must replace both before the
    // fixture is destroyed.
    qm::shared::set_time_ms_source([this] { return now; });
    navi::state() = navi::NaviState{};
    navi::set_voice_player_for_tests([this](const std::string& path) {
      // Recorded before the lookup, so failed attempts are counted as well.
      played.push_back({path, now});
      const auto it = lengths.find(path);
      return it != lengths.end() ? it->second : 0.0f;
    });
    ConfigManager::get().display.language = 0;
  }
  void TearDown() override {
    navi::set_voice_player_for_tests({});
    navi::state() = navi::NaviState{};
    qm::shared::set_time_ms_source({});
  }
  // Fills the state by hand in place of a loaded file. It appends, so a second call would add to
  // the steps already there.
  void steps(std::initializer_list<const char*> ids) {
    navi::NaviState& s = navi::state();
    s.loaded = true;
    s.progress_known = true;
    s.finished = false;
    for (const char* id : ids) {
      navi::NaviStep step;
      step.id = id;
      step.text = "Text of " + std::string(id);
      s.steps.push_back(step);
    }
  }
  // Ticks every 50 ms for `ms`.
  void run_for(std::int64_t ms) {
    // Ticks first and then moves the clock, so the first tick falls on the current time; 20000 ms
    // makes 400 ticks.
    for (std::int64_t end = now + ms; now < end; now += 50) navi::step_voice_tick(game);
  }

  struct Play {
    std::string path;
    std::int64_t at;
  };
  std::int64_t now = 100000;
  std::map<std::string, float> lengths;
  std::vector<Play> played;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

// A language number outside 0 to 5, on either side, uses the English file.
TEST_F(Voice, EachLanguageHasItsFile) {
  const std::pair<int, const char*> cases[] = {{0, "en"}, {1, "es"}, {2, "ko"}, {3, "pl"},
                                               {4, "zh"}, {5, "ms"}, {6, "en"}, {-1, "en"}};
  for (auto [language, code] : cases) {
    SCOPED_TRACE(language);
    ConfigManager::get().display.language = language;
    const std::string path = std::string("sounds/voice/navi_") + code + "_welcome.mp3";
    // Only the expected path has a length, so a wrong code would give 0 or a second attempt.
    lengths = {{path, 2.0f}};
    played.clear();
    EXPECT_EQ(navi::play_voice("welcome"), 2000u);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].path, path);
  }
}

// The chosen language is always asked first. The English file is tried only after it fails, and
// the length returned is that of the file that played.
TEST_F(Voice, AMissingLanguageFilePlaysTheEnglishOne) {
  ConfigManager::get().display.language = 3;
  lengths = {{"sounds/voice/navi_en_welcome.mp3", 3.5f}};
  EXPECT_EQ(navi::play_voice("welcome"), 3500u);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].path, "sounds/voice/navi_pl_welcome.mp3");
  EXPECT_EQ(played[1].path, "sounds/voice/navi_en_welcome.mp3");

  // Neither: nothing plays.
  played.clear();
  EXPECT_EQ(navi::play_voice("farewell"), 0u);
  EXPECT_EQ(played.size(), 2u);
}

// The limit is strict: 0.2 itself gives 0. The accepted lengths are exact in binary, so the
// milliseconds compare without rounding.
TEST_F(Voice, LengthsAboveAFifthOfASecondCountInWholeMilliseconds) {
  const std::pair<float, std::uint32_t> cases[] = {{0.0f, 0},     {-1.0f, 0},   {0.1f, 0},   {0.2f, 0},
                                                   {0.25f, 250},  {4.25f, 4250}, {1.0f, 1000}, {12.5f, 12500}};
  for (auto [seconds, ms] : cases) {
    SCOPED_TRACE(seconds);
    lengths = {{"sounds/voice/navi_en_k.mp3", seconds}};
    played.clear();
    EXPECT_EQ(navi::play_voice("k"), ms);
    // English has no fallback of its own.
    EXPECT_EQ(played.size(), 1u);
  }
  // A too-short line in another language falls back as a missing one does.
  ConfigManager::get().display.language = 1;
  lengths = {{"sounds/voice/navi_es_k.mp3", 0.2f}, {"sounds/voice/navi_en_k.mp3", 1.5f}};
  played.clear();
  EXPECT_EQ(navi::play_voice("k"), 1500u);
  EXPECT_EQ(played.size(), 2u);
}

// Refused before the player is asked, hence no attempt at all. A slash of either kind or two dots
// anywhere is enough, so "up.." fails too.
TEST_F(Voice, KeysThatLeaveTheVoiceFolderPlayNothing) {
  for (const char* key : {"../secret", "a/b", "a\\b", "..", "up..", "x/../y"}) {
    SCOPED_TRACE(key);
    played.clear();
    EXPECT_EQ(navi::play_voice(key), 0u);
    EXPECT_TRUE(played.empty());
  }
  // A long key keeps its whole name.
  const std::string key(200, 'k');
  navi::play_voice(key);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].path, "sounds/voice/navi_en_" + key + ".mp3");
}

// The step's start time is moved from 1 to the moment the line starts, so the spoken time is
// counted in full. The later ticks do not play it again.
TEST_F(Voice, AStepsLineStartsOnceAndItsTimeCountsFromThere) {
  steps({"walk", "bag"});
  lengths = {{"sounds/voice/navi_en_walk.mp3", 3.0f}};
  qm::test::LogCapture log;
  navi::state().step_start_ms = 1;
  navi::step_voice_tick(game);
  EXPECT_EQ(played.size(), 1u);
  EXPECT_EQ(navi::state().voice_ms, 3000u);
  EXPECT_EQ(navi::state().voice_done_index, 0);
  EXPECT_EQ(navi::state().step_start_ms, static_cast<std::uint32_t>(now));
  EXPECT_EQ(log.count("[Navi] voz paso 0 ok \xE2\x80\x94 idioma 'en' 3000 ms"), 1u);
  run_for(2000);
  EXPECT_EQ(played.size(), 1u);

  // The next step starts its own.
  navi::state().current_index = 1;
  navi::step_voice_tick(game);
  // "bag" has no length, so this is its first failed attempt; English has no second file to try.
  EXPECT_EQ(played.size(), 2u);
  EXPECT_EQ(played[1].path, "sounds/voice/navi_en_bag.mp3");
}

// Tries are at least 250 ms apart, so 24 of them need 23 * 250 = 5750 ms or more, well inside the
// 20 seconds run here.
TEST_F(Voice, AMissingLineIsTried24TimesThenLoggedOnce) {
  steps({"walk", "bag"});
  qm::test::LogCapture log;
  run_for(20000);
  ASSERT_EQ(played.size(), 24u);
  for (std::size_t i = 1; i < played.size(); ++i) EXPECT_GE(played[i].at - played[i - 1].at, 250) << i;
  const std::string warn =
      "[Navi] voz paso 0 SIN sonido tras 24 intentos \xE2\x80\x94 'sounds/voice/navi_en_walk.mp3' existe=false "
      "audio_disponible=";
  EXPECT_EQ(log.count(warn), 1u);
  for (const char* field : {" efectos=", " master=", " vol="}) EXPECT_EQ(log.count(field), 1u) << field;
  // Giving up marks the step as done just as success does, which is what stops the retries.
  EXPECT_EQ(navi::state().voice_done_index, 0);
  EXPECT_EQ(navi::state().voice_ms, 0u);
  EXPECT_EQ(navi::state().voice_attempts, 0);

  // Another step gives up in its turn; back on the first, it is tried anew.
  navi::state().current_index = 1;
  run_for(20000);
  EXPECT_EQ(played.size(), 48u);
  EXPECT_EQ(log.count("[Navi] voz paso 1 SIN sonido tras 24 intentos"), 1u);
  // Only one done index is kept, and step 1 has overwritten it, so step 0 gets a full 24 tries
  // again and a second warning.
  navi::state().current_index = 0;
  run_for(20000);
  EXPECT_EQ(played.size(), 72u);
  EXPECT_EQ(log.count("[Navi] voz paso 0 SIN sonido tras 24 intentos"), 2u);
}

// `lengths` stays empty, so the player fails each time, while the log line looks for the file on
// disk by itself.
TEST_F(Voice, AFileThatIsThereIsReportedSo) {
  // Present on disk, but the audio cannot start it.
  steps({"walk"});
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  // Resolved only after the working directory has changed, so the file lands in the temporary
  // folder where the guide will look for it.
  const std::filesystem::path file = qm::shared::data::resolve_data_path(std::string("sounds/voice/navi_en_walk.mp3"));
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "mp3";
  qm::test::LogCapture log;
  run_for(20000);
  EXPECT_EQ(log.count("'sounds/voice/navi_en_walk.mp3' existe=true"), 1u);
}

}  // namespace
