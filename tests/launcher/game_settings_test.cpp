// The settings hand-over: settings.json read the client's way, the exact
// settings.ini text for each difference, deletion when nothing differs, and
// the client's own reading of what the launcher wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "launcher/app/game_settings.h"
#include "launcher/update/page_events.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/launcher/launcher_test_util.h"

namespace qm::launcher {
namespace {

using qm::test::read_file;
using qm::test::write_file;

constexpr char kHeader[] = "# Quellmark Oathmere game settings \xE2\x80\x94 written by launcher, read by client.\n\n";

// A settings.json the client would write for preset `p` (0..3).
std::string client_json(bool fullscreen, bool borderless, bool vsync, int fps_limit, bool capture, int res,
                        int shadows, bool grass, bool weather) {
  auto b = [](bool v) { return v ? "true" : "false"; };
  return std::string("{\"fullscreen\":") + b(fullscreen) + ",\"borderless\":" + b(borderless) +
         ",\"vsync\":" + b(vsync) + ",\"fpsLimit\":" + std::to_string(fps_limit) + ",\"captureMouse\":" +
         b(capture) + ",\"gfxResolution\":" + std::to_string(res) + ",\"gfxShadows\":" + std::to_string(shadows) +
         ",\"gfxGrass\":" + b(grass) + ",\"gfxWeather\":" + b(weather) + "}";
}

class GameSettingsTest : public qm::test::LauncherFolderTest {
 protected:
  GameSettingsTest()
      : local_("LOCALAPPDATA", std::nullopt), app_("APPDATA", std::nullopt), home_("HOME", at("home").string()) {}
  void client_file(const std::string& json) { write_file(at("settings.json"), json); }
  std::string ini() const { return read_file(at("settings.ini")); }
  bool ini_exists() const { return std::filesystem::exists(at("settings.ini")); }

  qm::test::ScopedEnv local_;
  qm::test::ScopedEnv app_;
  qm::test::ScopedEnv home_;
};

TEST_F(GameSettingsTest, PresetTableFromClientValues) {
  struct Case {
    int res, shadows;
    bool grass, weather;
    int preset;
  };
  const Case cases[] = {
      {0, 0, false, false, 0}, {1, 1, false, false, 1}, {1, 1, true, true, 2}, {1, 2, true, true, 3},
      {1, 3, true, true, -1},  {0, 2, true, true, -1},  {1, 0, false, false, -1},
  };
  for (const Case& c : cases) {
    const GameSettings s =
        client_settings_from_json(client_json(false, false, false, -1, false, c.res, c.shadows, c.grass, c.weather));
    EXPECT_EQ(s.quality, c.preset) << c.res << " " << c.shadows;
  }
}

TEST_F(GameSettingsTest, ModeFromTheClientsBooleans) {
  EXPECT_EQ(client_settings_from_json(R"({"fullscreen":false,"borderless":false})").mode, "windowed");
  EXPECT_EQ(client_settings_from_json(R"({"fullscreen":true,"borderless":true})").mode, "fullscreen");
  EXPECT_EQ(client_settings_from_json(R"({"fullscreen":false,"borderless":true})").mode, "borderless");
  const GameSettings none = client_settings_from_json("");
  EXPECT_EQ(none.mode, "fullscreen");
  EXPECT_FALSE(none.vsync);
  EXPECT_FALSE(none.unlimited_fps);
  EXPECT_TRUE(none.lock_mouse);
  EXPECT_EQ(none.quality, 3);
  EXPECT_EQ(none.resolution, 1);
}

TEST_F(GameSettingsTest, WrittenTextForEachPresetIsExact) {
  // The client runs preset 3 at high resolution; the page picks each preset.
  client_file(client_json(true, false, false, -1, true, 1, 2, true, true));
  struct Case {
    int quality;
    int resolution;
    const char* graphics;  // "" when no [graphics] section is expected
  };
  const Case cases[] = {
      {0, 0, "\n[graphics]\nquality = 0\nresolution = 0\n"},
      {1, 1, "\n[graphics]\nquality = 1\nresolution = 1\n"},
      {2, 1, "\n[graphics]\nquality = 2\nresolution = 1\n"},
      {3, 1, ""},
      {-1, 1, ""},
      {-1, 0, "\n[graphics]\nresolution = 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    GameSettings s;
    s.mode = "fullscreen";
    s.vsync = true;
    s.unlimited_fps = false;
    s.lock_mouse = true;
    s.quality = c.quality;
    s.resolution = c.resolution;
    save_game_settings(s);
    EXPECT_EQ(ini(), std::string(kHeader) + "[display]\n\n[performance]\nvsync = 1\n" + c.graphics);
  }
}

TEST_F(GameSettingsTest, NothingDifferentDeletesTheFile) {
  client_file(client_json(false, true, true, 0, false, 1, 1, true, true));
  write_file(at("settings.ini"), "stale");
  GameSettings s;
  s.mode = "borderless";
  s.vsync = true;
  s.unlimited_fps = true;
  s.lock_mouse = false;
  s.quality = 2;
  s.resolution = 1;
  save_game_settings(s);
  EXPECT_FALSE(ini_exists());
  save_game_settings(s);  // a missing file is fine too
  EXPECT_FALSE(ini_exists());
}

TEST_F(GameSettingsTest, FirstStartWritesEverythingButGraphics) {
  create_first_hand_over();
  EXPECT_EQ(ini(), std::string(kHeader) +
                       "[display]\nmode = fullscreen\n\n[performance]\nvsync = 0\nunlimited_fps = 0\nlock_mouse = 1\n");
  std::string event;
  set_page_event_sink([&](const std::string& e) { event = e; });
  send_settings_event();
  set_page_event_sink({});
  EXPECT_EQ(event,
            "{\"event\":\"settings\",\"data\":{\"mode\":\"fullscreen\",\"vsync\":false,\"unlockFps\":false,"
            "\"captureMouse\":true,\"gfxQuality\":3,\"gfxResolution\":1}}");
}

TEST_F(GameSettingsTest, HandOverIsLaidOverTheClientValues) {
  client_file(client_json(false, false, false, -1, false, 1, 1, false, false));
  write_file(at("settings.ini"),
             "[display]\nmode = borderless\n[Performance]\nvsync = 1\n[performance]\nlock_mouse = true\n"
             "unlimited_fps = 7\n[graphics]\nquality = 9\nresolution = 0\n");
  GameSettings s;
  load_game_settings(s);
  EXPECT_EQ(s.mode, "borderless");
  EXPECT_FALSE(s.vsync);       // the capitalised section is not ours
  EXPECT_FALSE(s.lock_mouse);  // "true" is no number
  EXPECT_TRUE(s.unlimited_fps);
  EXPECT_EQ(s.quality, 3);
  EXPECT_EQ(s.resolution, 0);
}

TEST_F(GameSettingsTest, AppDataIsUsedWhenLocalAppDataLacksTheFile) {
  write_file(at("local/.keep"), "");
  write_file(at("roaming/Quellmark Oathmere/settings.json"), R"({"vsync":true})");
  qm::test::ScopedEnv local("LOCALAPPDATA", at("local").string());
  qm::test::ScopedEnv roaming("APPDATA", at("roaming").string());
  EXPECT_EQ(client_settings_path(), at("roaming/Quellmark Oathmere/settings.json").string());
  GameSettings s;
  load_game_settings(s);
  EXPECT_TRUE(s.vsync);
}

TEST_F(GameSettingsTest, HomeConfigIsUsedWhenNeitherVariableIsSet) {
  EXPECT_EQ(client_settings_path(), at("settings.json").string());
  write_file(at("home/.config/Quellmark Oathmere/settings.json"), R"({"vsync":true})");
  EXPECT_EQ(client_settings_path(), at("home/.config/Quellmark Oathmere/settings.json").string());
  qm::test::ScopedEnv local("LOCALAPPDATA", at("local").string());
  EXPECT_EQ(client_settings_path(), at("settings.json").string());
}

TEST_F(GameSettingsTest, PageValuesAreClampedAndDefaulted) {
  struct Case {
    const char* message;
    int quality;
    int resolution;
    bool unlimited;
    const char* mode;
  };
  const Case cases[] = {
      {R"({"cmd":"saveSettings","data":{"gfxQuality":7}})", 3, 1, true, "windowed"},
      {R"({"cmd":"saveSettings","data":{"gfxQuality":-5,"gfxResolution":2}})", -1, 1, true, "windowed"},
      {R"({"cmd":"saveSettings","data":{"gfxResolution":0,"unlockFps":false,"mode":"borderless"}})", -1, 0, false,
       "borderless"},
  };
  for (const Case& c : cases) {
    const GameSettings s = settings_from_page(c.message);
    EXPECT_EQ(s.quality, c.quality) << c.message;
    EXPECT_EQ(s.resolution, c.resolution) << c.message;
    EXPECT_EQ(s.unlimited_fps, c.unlimited) << c.message;
    EXPECT_EQ(s.mode, c.mode) << c.message;
  }
}

TEST_F(GameSettingsTest, AModeCannotAddLinesToTheFile) {
  GameSettings s;
  s.mode = "windowed\n[graphics]\nquality = 0";
  save_game_settings(s);
  const std::string text = ini();
  EXPECT_NE(text.find("mode = windowed[graphics]quality = 0\n"), std::string::npos);
  EXPECT_EQ(text.find("\n[graphics]"), std::string::npos);
}

}  // namespace
}  // namespace qm::launcher
