/*
 * Checks when display settings reach settings.json and how the frame limit is worked out. The
 * tests go through ConfigManager::get(), so fields set in one test stay in the object for the
 * next; the ones that save call ensure_defaults() first. They then change a field or call a setter
 * and read the file back from the SettingsHome.
 */
#include "client/core/settings/config_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/client/game_fixture.h"

namespace {

nlohmann::json read_json(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

TEST(ConfigManagerDisplay, FullscreenChoiceIsOnDiskWhenTheSetterReturns) {
  qm::test::SettingsHome home;
  ConfigManager& config = ConfigManager::get();
  config.ensure_defaults();
  config.set_fullscreen(true);
  ASSERT_TRUE(std::filesystem::exists(home.settings_file()));
  EXPECT_TRUE(read_json(home.settings_file())["display"]["fullscreen"].get<bool>());
  EXPECT_FALSE(config.dirty);
}

TEST(ConfigManagerDisplay, LeavingFullscreenCapsALargeWindow) {
  qm::test::SettingsHome home;
  ConfigManager& config = ConfigManager::get();
  config.ensure_defaults();
  config.display.fullscreen = true;
  config.window = {1920, 1440};
  // The setter also refits the window: 1920x1440 comes down to 1280x960, still 4:3, and both
  // changes land in the same file.
  config.set_fullscreen(false);
  EXPECT_EQ(config.window.width, 1280);
  EXPECT_EQ(config.window.height, 960);
  const auto saved = read_json(home.settings_file());
  EXPECT_EQ(saved["window"]["width"], 1280);
  EXPECT_FALSE(saved["display"]["fullscreen"].get<bool>());
}

TEST(ConfigManagerDisplay, LoadKeepsADamagedFileUntouched) {
  qm::test::SettingsHome home;
  std::filesystem::create_directories(home.settings_file().parent_path());
  { std::ofstream(home.settings_file()) << "{\"display\": {\"fullscreen\": 1}}"; }
  ConfigManager& config = ConfigManager::get();
  config.ensure_defaults();
  EXPECT_FALSE(config.load());
  // load() failed on a number where a boolean belongs, so this setter must not write over the
  // file.
  config.set_fullscreen(true);
  std::ifstream in(home.settings_file());
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "{\"display\": {\"fullscreen\": 1}}");
}

TEST(ConfigManagerDisplay, FpsLimitFollowsTheMonitorWhenAsked) {
  qm::test::SettingsHome home;
  ConfigManager& config = ConfigManager::get();
  const struct {
    int limit;
    int monitor;
    int expected;
  } cases[] = {{90, 144, 90}, {0, 144, 0}, {-1, 144, 144}, {-1, 0, 60}, {-1, 1, 60}};
  // Only -1 consults the monitor, and a reported rate of 0 or 1 gives 60.
  for (const auto& c : cases) {
    config.display.fpsLimit = c.limit;
    config.monitor_refresh_hz = c.monitor;
    EXPECT_EQ(config.get_fps_limit(), c.expected) << c.limit << " " << c.monitor;
  }
}

}  // namespace
