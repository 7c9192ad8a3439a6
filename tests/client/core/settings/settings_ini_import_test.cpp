/*
 * Checks the one-time hand-over of settings from the Launcher's settings.ini to the client's own
 * store. Each test puts an ini file into a temporary working folder, loads a fresh ConfigManager
 * and calls import_settings_ini(), which works on that shared instance and takes no argument. The
 * tests then compare the fields, settings.json and the log, and see whether the ini file is gone.
 * The load has to come before the import, because the import changes the loaded values and a
 * failed load also decides whether they may be saved.
 */
#include "client/core/settings/settings_ini_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <nlohmann/json.hpp>

#include "client/assets/install_layout.h"
#include "client/core/settings/config_manager.h"
#include "tests/client/core/settings/settings_test_home.h"

namespace {

using qm::test::SettingsTestHome;
namespace fs = std::filesystem;

// The game folder is the working folder; settings.json lives in the profile.
class SettingsIniImport : public ::testing::Test {
 protected:
  SettingsIniImport() { qm::shared::data::reset_packaged_layout_cache(); }
  ~SettingsIniImport() override { qm::shared::data::reset_packaged_layout_cache(); }

  // A first start with only the hand-over file in place.
  ConfigManager& start(const std::string& ini) {
    // Rows of a table share one home, so the settings and their backup are both removed; either
    // could bring values from the previous row into this one.
    fs::remove(home_.settings_file());
    fs::remove(home_.settings_path() + ".bak");
    SettingsTestHome::write(game_.path() / "settings.ini", ini);
    ConfigManager& config = SettingsTestHome::fresh_config();
    // A missing settings.json is not an error: load() still returns true.
    EXPECT_TRUE(config.load());
    return config;
  }
  bool ini_exists() const { return fs::exists(game_.path() / "settings.ini"); }

  SettingsTestHome home_;
  qm::test::TempDir game_;
  // Declared after game_ because it is built from that folder's path.
  qm::test::ScopedWorkingDir cwd_{game_.path()};
};

// The file exactly as the Launcher writes it.
TEST_F(SettingsIniImport, AppliesTheLaunchersKeysAndDeletesTheFile) {
  ConfigManager& config = start(
      "# Quellmark Oathmere game settings \xE2\x80\x94 written by launcher, read by client.\n"
      "\n[display]\nmode = fullscreen\n\n[performance]\nvsync = 1\nunlimited_fps = 1\n"
      "lock_mouse = 0\n\n[graphics]\nquality = 1\nresolution = 0\n");
  config.window = {1920, 1440};
  import_settings_ini();
  EXPECT_FALSE(ini_exists());
  // Read from disk, which shows that the import saves by itself. The mode sets both flags, so
  // borderless, on by default, has to go off; unlimited_fps = 1 is stored as a limit of 0.
  const auto saved = home_.saved()["display"];
  EXPECT_TRUE(saved["fullscreen"].get<bool>());
  EXPECT_FALSE(saved["borderless"].get<bool>());
  EXPECT_TRUE(saved["vsync"].get<bool>());
  EXPECT_EQ(saved["fpsLimit"], 0);
  EXPECT_FALSE(saved["captureMouse"].get<bool>());
  EXPECT_EQ(saved["gfxResolution"], 0);
  EXPECT_EQ(saved["gfxShadows"], 1);
  EXPECT_FALSE(saved["gfxGrass"].get<bool>());
}

// One ini text and the values expected after the import. Borderless true, a limit of 50 and preset
// 3 are the values before it, so a row that repeats them expects no change there.
struct IniCase {
  const char* name;
  const char* ini;
  bool fullscreen;
  bool borderless;
  bool vsync;
  int fps_limit;
  int preset;
};

TEST_F(SettingsIniImport, ReadsValuesAsTheLauncherMeansThem) {
  // An unknown mode still counts as a mode: "Fullscreen" turns both flags off. A number other than
  // 0 switches vsync on, and quality is held to the presets, so -2 becomes 0. Section names must
  // match in case, and a key ahead of its section is ignored.
  const IniCase cases[] = {
      {"borderless", "[display]\nmode = borderless\n", false, true, false, 50, 3},
      {"capital F is windowed", "[display]\nmode=Fullscreen\n", false, false, false, 50, 3},
      {"vsync 2", "[performance]\r\nvsync = 2\r\n", false, true, true, 50, 3},
      {"fixed cap follows the monitor", "[performance]\nunlimited_fps = 0\n", false, true, false,
       -1, 3},
      {"quality 7", "[graphics]\nquality = 7\n", false, true, false, 50, 3},
      {"quality -2", "[graphics]\nquality = -2\n", false, true, false, 50, 0},
      {"before any section", "vsync = 1\n[performance]\n", false, true, false, 50, 3},
      {"section in capitals", "[Performance]\nvsync = 1\n", false, true, false, 50, 3},
      {"last occurrence counts", "[performance]\nvsync = 1\nvsync = 0\n", false, true, false, 50,
       3},
  };
  for (const IniCase& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigManager& config = start(c.ini);
    // 50 is neither the default of -1 nor the 0 of unlimited, so a limit the import left alone can
    // be told from one it wrote.
    config.set_fps_limit(50);
    import_settings_ini();
    EXPECT_EQ(config.display.fullscreen, c.fullscreen);
    EXPECT_EQ(config.display.borderless, c.borderless);
    EXPECT_EQ(config.display.vsync, c.vsync);
    EXPECT_EQ(config.display.fpsLimit, c.fps_limit);
    EXPECT_EQ(config.get_graphics_preset(), c.preset);
    EXPECT_FALSE(ini_exists());
  }
}

// Text the Launcher never writes changes no setting and is reported.
TEST_F(SettingsIniImport, MalformedFileChangesNothingAndIsReported) {
  home_.capture_log();
  ConfigManager& config = start(
      "[performance]\nvsync = true\nunlimited_fps = yes\ngarbage without equals\n\x01\x02\xff\n"
      "[graphics]\nquality = high\n");
  // Taken after the load, so any difference later comes from the import alone.
  const std::string before = SettingsTestHome::read(home_.settings_file());
  import_settings_ini();
  EXPECT_EQ(SettingsTestHome::read(home_.settings_file()), before);
  EXPECT_FALSE(config.display.vsync);
  EXPECT_EQ(config.display.fpsLimit, -1);
  EXPECT_EQ(config.get_graphics_preset(), 3);
  EXPECT_FALSE(ini_exists());
  const std::string log = home_.log_text();
  // Line numbers start at 1 and count section headers: "vsync = true" is the second line and
  // "quality = high" the seventh.
  EXPECT_NE(log.find("[WARN] [config] settings.ini linea 2: valor no numerico"), std::string::npos);
  EXPECT_NE(log.find("settings.ini linea 4: sin '='"), std::string::npos);
  EXPECT_NE(log.find("settings.ini linea 7: valor no numerico"), std::string::npos);
  EXPECT_NE(log.find("[config] IMPORT pre-save: enet.enabled=true host=''"), std::string::npos);
}

TEST_F(SettingsIniImport, MissingFileDoesNothing) {
  ConfigManager& config = start("");
  fs::remove(game_.path() / "settings.ini");
  // With both files gone, a settings.json found afterwards could only come from the import, which
  // must not save when it has nothing to read.
  fs::remove(home_.settings_file());
  import_settings_ini();
  EXPECT_FALSE(fs::exists(home_.settings_file()));
  EXPECT_FALSE(config.dirty);
}

TEST_F(SettingsIniImport, RefusedSavesStillApplyAndDelete) {
  // Written by hand because start() removes settings.json and expects the load to succeed, while
  // this case needs a load that fails.
  SettingsTestHome::write(game_.path() / "settings.ini", "[performance]\nvsync = 1\n");
  home_.write_settings(R"({"display": {"vsync": "no"}})");
  ConfigManager& config = SettingsTestHome::fresh_config();
  ASSERT_FALSE(config.load());
  import_settings_ini();
  // The failed load blocks saving, not the import: vsync changes in memory, the ini file is
  // deleted, and settings.json keeps its text to the byte.
  EXPECT_TRUE(config.display.vsync);
  EXPECT_FALSE(ini_exists());
  EXPECT_EQ(SettingsTestHome::read(home_.settings_file()), R"({"display": {"vsync": "no"}})");
}

}  // namespace
