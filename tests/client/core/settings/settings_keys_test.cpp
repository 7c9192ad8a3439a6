/*
 * Checks how ConfigManager treats each stored key: what a value from settings.json becomes on
 * load, what the setters make of their arguments, when the file is written, and which changes
 * reach the display. Most tests create a SettingsTestHome, take a config from fresh_config(), then
 * load a prepared file or call setters, and compare the fields with what was saved. Tables of
 * small functions cover the many keys that differ only in their range rule. The display tests swap
 * the global hooks for recorders, and the login tests follow a password from memory through its
 * sealed form on disk and back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "client/core/settings/config_manager.h"
#include "tests/client/core/settings/settings_test_home.h"

namespace {

using json = nlohmann::json;
using qm::test::SettingsTestHome;

using Getter = int (*)(const ConfigManager&);

// A settings file holding only the keys under test, and the one field to look at after loading it.
// Everything absent from the file takes its default.
struct LoadCase {
  const char* file;
  Getter get;
  int expected;
};

// Builds a lambda without captures, which converts to the plain function pointer Getter. The cast
// lets booleans, enums and small integers share one int column.
#define QM_GET(expr) [](const ConfigManager& c) -> int { return static_cast<int>(c.expr); }

// What a stored value becomes: clamped, snapped, replaced, or ignored.
TEST(SettingsKeys, StoredValuesAreFittedToEachKeysRange) {
  // Three rules recur. Volumes and most levels are clamped: 150 becomes 100. Choices without a
  // sensible nearest value are replaced: port 65536 becomes 9908, shortcut 100 becomes -1. Window
  // sizes snap to the nearest listed 4:3 size, with a tie going to the smaller: 912 lies 112 from
  // both 800 and 1024 and gives 800. Full screen allows larger sizes, so 1920x1080 becomes 1280
  // wide in a window but 1440 high in full screen. Numbers are narrowed before the check:
  // 4294967346 is 2^32 + 50 and arrives as 50.
  const LoadCase cases[] = {
      {R"({"shortcuts": {"magic": 100}})", QM_GET(shortcuts.magic), -1},
      {R"({"shortcuts": {"magic": 99}})", QM_GET(shortcuts.magic), 99},
      {R"({"shortcuts": {"magic": true}})", QM_GET(shortcuts.magic), 1},
      {R"({"shortcuts": {"slots": [5, 200, -4, 199]}})", QM_GET(shortcuts.slots[0]), 5},
      {R"({"shortcuts": {"slots": [5, 200, -4, 199]}})", QM_GET(shortcuts.slots[1]), -1},
      {R"({"shortcuts": {"slots": [5, 200, -4, 199]}})", QM_GET(shortcuts.slots[3]), 199},
      {R"({"audio": {"masterVolume": 150}})", QM_GET(audio.masterVolume), 100},
      {R"({"audio": {"soundVolume": -5}})", QM_GET(audio.soundVolume), 0},
      {R"({"audio": {"musicVolume": 55.9}})", QM_GET(audio.musicVolume), 55},
      {R"({"audio": {"uiVolume": 4294967346}})", QM_GET(audio.uiVolume), 50},
      {R"({"window": {"width": 1000, "height": 700}})", QM_GET(window.width), 1024},
      {R"({"window": {"width": 1000, "height": 700}})", QM_GET(window.height), 768},
      {R"({"window": {"width": 912, "height": 684}})", QM_GET(window.width), 800},
      {R"({"window": {"width": 1920, "height": 1080}})", QM_GET(window.width), 1280},
      {R"({"window": {"width": 1920, "height": 1080}, "display": {"fullscreen": true}})",
       QM_GET(window.height), 1440},
      {R"({"window": {"width": 100, "height": 100}})", QM_GET(window.width), 800},
      {R"({"display": {"detailLevel": 9}})", QM_GET(display.detailLevel), 2},
      {R"({"display": {"graphicsStyle": 0}})", QM_GET(display.graphicsStyle), 1},
      {R"({"display": {"graphicsStyle": 0, "graphicsStyleRev": 1}})",
       QM_GET(display.graphicsStyle), 0},
      {R"({"display": {"graphicsStyle": 7, "graphicsStyleRev": 1}})",
       QM_GET(display.graphicsStyle), 4},
      {R"({"display": {"uiTheme": 8}})", QM_GET(display.uiTheme), 7},
      {R"({"display": {"hudStyle": -1}})", QM_GET(display.hudStyle), 0},
      {R"({"display": {"namePlateStyle": 2}})", QM_GET(display.namePlateStyle), 1},
      {R"({"display": {"f5MountDir": 9}})", QM_GET(display.f5MountDir), 5},
      {R"({"display": {"f5MountDir": 8}})", QM_GET(display.f5MountDir), 8},
      {R"({"display": {"f5MountDir": 3.0}})", QM_GET(display.f5MountDir), 5},
      {R"({"display": {"arenaSplitDir": -3}})", QM_GET(display.arenaSplitDir), -1},
      {R"({"display": {"crusadeProgressBarStyle": 5}})", QM_GET(display.crusadeProgressBarStyle), 2},
      {R"({"display": {"crusadeProgressBar": false}})", QM_GET(display.crusadeProgressBarStyle), 0},
      {R"({"display": {"crusadeProgressBar": true}})", QM_GET(display.crusadeProgressBarStyle), 2},
      {R"({"display": {"invasionBarStyle": 3}})", QM_GET(display.invasionBarStyle), 2},
      {R"({"display": {"map3dZoom": 50}})", QM_GET(display.map3dZoom), 90},
      {R"({"display": {"minimap3dZoom": 500}})", QM_GET(display.minimap3dZoom), 200},
      {R"({"display": {"fpsLimit": -9, "fpsAuto": true}})", QM_GET(display.fpsLimit), -1},
      {R"({"display": {"fpsLimit": 0}})", QM_GET(display.fpsLimit), -1},
      {R"({"display": {"fpsLimit": 0, "fpsAuto": true}})", QM_GET(display.fpsLimit), 0},
      {R"({"display": {"fpsLimit": 144}})", QM_GET(display.fpsLimit), 144},
      {R"({"display": {"gfxResolution": 3}})", QM_GET(display.gfxResolution), 1},
      {R"({"display": {"gfxShadows": -1}})", QM_GET(display.gfxShadows), 0},
      {R"({"display": {"chatLanguage": 6}})", QM_GET(display.chatLanguage), 5},
      {R"({"display": {"language": 6}})", QM_GET(display.language), 5},
      {R"({"display": {"uiFontIndex": 6}})", QM_GET(display.uiFontIndex), 3},
      {R"({"display": {"uiFontIndex": 6}})", QM_GET(display.uiFontSize), 13},
      {R"({"display": {"uiFontIndex": 6, "uiFontSize": 40}})", QM_GET(display.uiFontIndex), 4},
      {R"({"display": {"uiFontIndex": 6, "uiFontSize": 40}})", QM_GET(display.uiFontSize), 30},
      {R"({"display": {"cursorScalePct": 10}})", QM_GET(display.cursorScalePct), 50},
      {R"({"display": {"f5ScalePct": 101}})", QM_GET(display.f5ScalePct), 100},
      {R"({"display": {"chatFontPx": 20}})", QM_GET(display.chatFontPx), 14},
      {R"({"display": {"showFps": true}})", QM_GET(display.showTime), 1},
      {R"({"display": {"showFps": true, "showTime": false}})", QM_GET(display.showTime), 0},
      {R"({"interface": {"damageTextStyle": 6}})", QM_GET(interface.damageTextStyle), 5},
      {R"({"interface": {"damageTextSize": 10}})", QM_GET(interface.damageTextSize), 60},
      {R"({"interface": {"backgroundGridOpacity": 900.5}})",
       QM_GET(interface.backgroundGridOpacity), 900},
      {R"({"movementLab": {"rejectRecoveryMode": 3}})", QM_GET(movementLab.rejectRecoveryMode), 0},
      {R"({"movementLab": {"rejectRecoveryMode": 2}})", QM_GET(movementLab.rejectRecoveryMode), 2},
      {R"({"movementLab": {"errHalfLifeMs": 10}})", QM_GET(movementLab.errHalfLifeMs), 30},
      {R"({"movementLab": {"errClampPx": 500}})", QM_GET(movementLab.errClampPx), 128},
      {R"({"enet": {"port": 0}})", QM_GET(enet.port), 9908},
      {R"({"enet": {"port": 65536}})", QM_GET(enet.port), 9908},
      {R"({"enet": {"port": 7000}})", QM_GET(enet.port), 7000},
      {R"({"enet": 5})", QM_GET(enet.enabled), 1},
      {R"({"audio": {"musicVolume": 60}})", QM_GET(audio.menuMusicVolume), 60},
      {R"({"audio": {"musicVolume": 0}})", QM_GET(audio.menuMusicVolume), 100},
      {R"({"spellbook": {"selectedElement": 0}})", QM_GET(spellbook.selectedElement), 1},
      {R"({"spellbook": {"selectedCircle": 11}})", QM_GET(spellbook.selectedCircle), 10},
      {R"({"spellbook": {"favorites": [5, 100, "x", 7]}})", QM_GET(spellbook.favorites[0]), 5},
      {R"({"spellbook": {"favorites": [5, 100, "x", 7]}})", QM_GET(spellbook.favorites[1]), -1},
      {R"({"spellbook": {"favorites": [5, 100, "x", 7]}})", QM_GET(spellbook.favorites[3]), 7},
      {R"({"traps": {"belts": {"k": [9, -3, "s"]}}})", QM_GET(traps.belts.at("k")), 7},
      {R"({"traps": {"barX": -500, "barVertical": 4}})", QM_GET(traps.barX), -500},
      {R"({"traps": {"barX": -500, "barVertical": 4}})", QM_GET(traps.barVertical), 1},
  };
  // Some rows depend on a second key. An fpsLimit of 0 counts as unlimited only beside fpsAuto,
  // otherwise it turns into -1; a graphicsStyle of 0 becomes 1 unless graphicsStyleRev is there.
  // An absent key may borrow from a related one: showTime takes showFps, menuMusicVolume takes
  // musicVolume unless that is 0, and then uses 100.
  for (const LoadCase& c : cases) {
    SettingsTestHome home;
    home.write_settings(c.file);
    ConfigManager& config = SettingsTestHome::fresh_config();
    // Values out of range do not fail the load, nor does a section of the wrong type such as
    // "enet": 5, which simply leaves that section on its defaults.
    ASSERT_TRUE(config.load()) << c.file;
    EXPECT_EQ(c.get(config), c.expected) << c.file;
  }
}

TEST(SettingsKeys, TextKeysAndMigrationsMarkTheStore) {
  SettingsTestHome home;
  home.write_settings(R"({"spellbook": {"viewMode": "grid"},
                          "display": {"hudElementPos": {"bar": [3, 4], "bad": [1], "f": [1.5, 2]}},
                          "enet": {"host": "udp.example", "enabled": false}})");
  ConfigManager& config = SettingsTestHome::fresh_config();
  ASSERT_TRUE(config.load());
  // "grid" is not kept as a view mode and gives way to "elements".
  EXPECT_EQ(config.spellbook.viewMode, "elements");
  // Only "bar" is a pair of whole numbers; one number alone or a fraction drops the entry.
  EXPECT_EQ(config.display.hudElementPos.size(), 1u);
  int x = 0;
  int y = 0;
  EXPECT_TRUE(config.find_hud_element_pos("bar", x, y));
  // One comparison for both values: x = 3 and y = 4 give 34.
  EXPECT_EQ(x * 10 + y, 34);
  EXPECT_EQ(config.enet.host, "udp.example");
  EXPECT_FALSE(config.enet.enabled);
  // No setter has run, so the trimmed map can only have been written by load() itself, which saves
  // when it had to change what it read.
  EXPECT_EQ(home.saved()["display"]["hudElementPos"], json::parse(R"({"bar": [3, 4]})"));
}

// The setter call and the getter are plain function pointers, so the lambdas in the table may not
// capture anything.
struct SetterCase {
  const char* name;
  void (*set)(ConfigManager&);
  Getter get;
  int expected;
};

// Each setter's range rule, and that the result is in the file at once.
TEST(SettingsKeys, SettersFitTheirValues) {
  // Setters do not always follow the load rule for the same key. The f5 direction goes round the
  // circle 1 to 8 here, so 0 gives 8 while 9 and -7 give 1, whereas a stored 9 is replaced by 5.
  // An unknown preset is ignored and leaves preset 3. Changing shadows alone matches no preset,
  // which reads as -1.
  const SetterCase cases[] = {
      {"master volume", [](ConfigManager& c) { c.set_master_volume(300); },
       QM_GET(audio.masterVolume), 100},
      {"f5 dir 0", [](ConfigManager& c) { c.set_f5_mount_dir(0); }, QM_GET(display.f5MountDir), 8},
      {"f5 dir 9", [](ConfigManager& c) { c.set_f5_mount_dir(9); }, QM_GET(display.f5MountDir), 1},
      {"f5 dir -7", [](ConfigManager& c) { c.set_f5_mount_dir(-7); }, QM_GET(display.f5MountDir), 1},
      {"window size", [](ConfigManager& c) { c.set_window_size(1000, 700); }, QM_GET(window.width),
       1024},
      {"fps limit", [](ConfigManager& c) { c.set_fps_limit(-20); }, QM_GET(display.fpsLimit), -1},
      {"reject mode", [](ConfigManager& c) { c.set_reject_recovery_mode(5); },
       QM_GET(movementLab.rejectRecoveryMode), 0},
      {"half life", [](ConfigManager& c) { c.set_err_half_life_ms(1000); },
       QM_GET(movementLab.errHalfLifeMs), 200},
      {"ui theme", [](ConfigManager& c) { c.set_ui_theme(-1); }, QM_GET(display.uiTheme), 0},
      {"graphics style", [](ConfigManager& c) { c.set_graphics_style(9); },
       QM_GET(display.graphicsStyle), 4},
      {"selected circle", [](ConfigManager& c) { c.set_selected_circle(0); },
       QM_GET(spellbook.selectedCircle), 1},
      {"preset 0", [](ConfigManager& c) { c.apply_graphics_preset(0); },
       [](const ConfigManager& c) { return c.get_graphics_preset(); }, 0},
      {"preset 9 ignored", [](ConfigManager& c) { c.apply_graphics_preset(9); },
       [](const ConfigManager& c) { return c.get_graphics_preset(); }, 3},
      {"no preset matches", [](ConfigManager& c) { c.set_gfx_shadows(0); },
       [](const ConfigManager& c) { return c.get_graphics_preset(); }, -1},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsTestHome home;
    ConfigManager& config = SettingsTestHome::fresh_config();
    c.set(config);
    EXPECT_EQ(c.get(config), c.expected);
    // A save clears the mark, so a setter that changed its field without saving would leave it set
    // and fail here.
    EXPECT_FALSE(config.dirty);
  }
}

TEST(SettingsKeys, ShortcutSettersOnlyMarkTheStore) {
  SettingsTestHome home;
  ConfigManager& config = SettingsTestHome::fresh_config();
  // 100 is out of range and becomes -1, the value already there, so nothing is marked for saving.
  config.set_magic_shortcut(100);
  EXPECT_EQ(config.shortcuts.magic, -1);
  EXPECT_FALSE(config.dirty);
  config.set_magic_shortcut(12);
  config.set_slot_shortcut(4, 150);
  // Slots are numbered 0 to 4, so this call stores nothing and reading slot 5 gives -1.
  config.set_slot_shortcut(5, 1);
  EXPECT_TRUE(config.dirty);
  EXPECT_FALSE(std::filesystem::exists(home.settings_file()));
  EXPECT_EQ(config.get_slot_shortcut(4), 150);
  // An empty slot reads as 65535, which is -1 in 16 unsigned bits. Callers therefore see different
  // numbers for an empty slot and for one that does not exist.
  EXPECT_EQ(config.get_slot_shortcut(0), 65535);
  EXPECT_EQ(config.get_slot_shortcut(5), -1);
}

TEST(SettingsKeys, HudPositionsAreDirtyOnlyUntilCleared) {
  SettingsTestHome home;
  ConfigManager& config = SettingsTestHome::fresh_config();
  // A first position of 0,0 is stored and can be found, yet does not mark the store; moving the
  // element to 10,20 does.
  config.set_hud_element_pos("map", 0, 0);
  int x = -1;
  int y = -1;
  EXPECT_TRUE(config.find_hud_element_pos("map", x, y));
  EXPECT_FALSE(config.dirty);
  config.set_hud_element_pos("map", 10, 20);
  EXPECT_TRUE(config.dirty);
  // Clearing saves at once, which also drops the mark, and an empty map leaves no hudElementPos
  // key in the file.
  config.clear_hud_element_positions();
  EXPECT_FALSE(config.dirty);
  EXPECT_FALSE(home.saved()["display"].contains("hudElementPos"));
}

// A recorder standing in for the renderer and the interface theme.
struct DisplayRecord {
  std::vector<std::string> calls;
};
// The hook lambdas capture nothing, so they reach the current fixture's record through this
// pointer. It is valid only between SetUp and TearDown.
DisplayRecord* g_record = nullptr;

class DisplayHooksFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hooks are global and must be copied before the first one is replaced, or TearDown could
    // not give later tests the originals.
    saved_ = settings_display_hooks();
    g_record = &record_;
    SettingsDisplayHooks& hooks = settings_display_hooks();
    hooks.has_renderer = [] { return true; };
    hooks.set_color_grading = [](int s) { g_record->calls.push_back("grade " + std::to_string(s)); };
    hooks.set_render_scale = [](int s) { g_record->calls.push_back("scale " + std::to_string(s)); };
    hooks.set_clear_color = [](const std::uint8_t rgb[3]) {
      g_record->calls.push_back("clear " + std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) +
                                "," + std::to_string(rgb[2]));
    };
    hooks.theme_set_current = [](int t) { g_record->calls.push_back("theme " + std::to_string(t)); };
    // A fixed accent colour, easy to recognise in the recorded clear colour.
    hooks.theme_accent_color = [](std::uint8_t rgb[3]) {
      rgb[0] = 10;
      rgb[1] = 20;
      rgb[2] = 30;
    };
  }
  void TearDown() override {
    // Restored before the pointer is cleared, so no recording hook remains in place with a null
    // g_record behind it.
    settings_display_hooks() = saved_;
    g_record = nullptr;
  }

  SettingsTestHome home_;
  DisplayRecord record_;
  SettingsDisplayHooks saved_;
};

TEST_F(DisplayHooksFixture, ThemeBarsSetTheClearColour) {
  ConfigManager& config = SettingsTestHome::fresh_config();
  // Each of the three calls sends the theme first and then the clear colour: black while the bars
  // are off, the accent 10,20,30 while they are on.
  config.set_ui_theme(2);
  config.set_theme_bars(true);
  config.set_theme_bars(false);
  EXPECT_EQ(record_.calls, (std::vector<std::string>{"theme 2", "clear 0,0,0", "theme 2",
                                                      "clear 10,20,30", "theme 2", "clear 0,0,0"}));
}

TEST_F(DisplayHooksFixture, GraphicsChangesReachTheRenderer) {
  ConfigManager& config = SettingsTestHome::fresh_config();
  // The style is sent on every call, even when unchanged, but the resolution only when it differs:
  // the second set_gfx_resolution(0) adds no entry. Preset 3 changes the resolution again and so
  // produces "scale 2" without any new "grade".
  config.set_graphics_style(3);
  config.set_graphics_style(3);
  config.set_gfx_resolution(0);
  config.set_gfx_resolution(0);
  config.apply_graphics_preset(3);
  EXPECT_EQ(record_.calls,
            (std::vector<std::string>{"grade 3", "grade 3", "scale 1", "scale 2"}));
}

// Remembered logins.

TEST(SettingsLogin, PasswordsAreSealedForThisUserOnly) {
  SettingsTestHome home;
  ConfigManager& config = SettingsTestHome::fresh_config();
  // Both switches go on before anything is remembered, because passwords are written only while
  // remember_pw is set.
  config.login.remember = true;
  config.login.remember_pw = true;
  config.login.account = "hero";
  config.remember_account("hero", "s3cret");
  config.set_password("s3cret");
  const std::string text = SettingsTestHome::read(home.settings_file());
  EXPECT_EQ(text.find("s3cret"), std::string::npos);
  const std::string stored = home.saved()["login"]["pw"].get<std::string>();
  // Plain hex of the six characters would take exactly 12 digits; a longer text shows that more
  // than an encoding was applied.
  EXPECT_GT(stored.size(), 2 * std::string("s3cret").size());
  EXPECT_EQ(stored.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(decode_saved_password(stored), "s3cret");

  // The second load opens the sealed text again, both for the current login and for the entry in
  // the account list.
  ConfigManager& reloaded = SettingsTestHome::fresh_config();
  ASSERT_TRUE(reloaded.load());
  EXPECT_EQ(reloaded.login.pw, "s3cret");
  ASSERT_EQ(reloaded.login.accounts.size(), 1u);
  EXPECT_EQ(reloaded.login.accounts[0].pw, "s3cret");
}

TEST(SettingsLogin, PasswordThatCannotBeOpenedIsDroppedAndLogged) {
  SettingsTestHome home;
  home.capture_log();
  // What the old scramble wrote, and text sealed with another user's key.
  home.write_settings(R"({"login": {"account": "hero", "remember": true, "remember_pw": true,
                                    "pw": "0a1b2c3d", "accounts": [{"acc": "hero", "pw": "ABCD"},
                                    {"acc": "two", "pw": "abc"}]}})");
  // The three stored passwords fail in different ways: lowercase hex that does not open, capital
  // letters, and an odd number of digits. None of them fails the load, and both accounts keep
  // their names with an empty password.
  ConfigManager& config = SettingsTestHome::fresh_config();
  ASSERT_TRUE(config.load());
  EXPECT_TRUE(config.login.pw.empty());
  ASSERT_EQ(config.login.accounts.size(), 2u);
  EXPECT_TRUE(config.login.accounts[0].pw.empty());
  EXPECT_TRUE(config.login.accounts[1].pw.empty());
  EXPECT_NE(home.log_text().find("no se pudo descifrar"), std::string::npos);
  // The text that could not be opened must not be copied into the log.
  EXPECT_EQ(home.log_text().find("0a1b2c3d"), std::string::npos);
}

TEST(SettingsLogin, AccountListKeepsFiveAndSkipsNamelessEntries) {
  SettingsTestHome home;
  home.write_settings(R"({"login": {"account": "a", "accounts": [
      {"acc": "1"}, {"pw": ""}, {"acc": ""}, {"acc": "2"}, {"acc": "3"}, {"acc": "4"},
      {"acc": "5"}, {"acc": "6"}]}})");
  // The two nameless entries are skipped without using up a place, so "5" still fits as the fifth
  // name and "6" is dropped.
  ConfigManager& config = SettingsTestHome::fresh_config();
  ASSERT_TRUE(config.load());
  std::vector<std::string> names;
  for (const AccountEntry& e : config.login.accounts) names.push_back(e.acc);
  EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST(SettingsLogin, SingleOlderAccountBecomesTheList) {
  SettingsTestHome home;
  home.write_settings(R"({"login": {"account": "old", "remember": true}})");
  ConfigManager& config = SettingsTestHome::fresh_config();
  // There is no accounts array in this file, so the list is built from the single account name.
  ASSERT_TRUE(config.load());
  ASSERT_EQ(config.login.accounts.size(), 1u);
  EXPECT_EQ(config.login.accounts[0].acc, "old");
}

TEST(SettingsLogin, AccountEntryOfWrongTypeFailsTheLoad) {
  SettingsTestHome home;
  home.write_settings(R"({"login": {"account": "a", "accounts": [{"acc": 5}]}})");
  // A name that is not text fails the whole load, stricter than the range rules, which repair a
  // value and carry on.
  EXPECT_FALSE(SettingsTestHome::fresh_config().load());
}

TEST(SettingsLogin, RememberingMovesToTheFrontAndKeepsAStoredPassword) {
  SettingsTestHome home;
  ConfigManager& config = SettingsTestHome::fresh_config();
  config.login.remember = true;
  config.login.remember_pw = true;
  config.remember_account("a", "pa");
  config.remember_account("b", "pb");
  // With the switch off, the password passed in is not taken. The entry for "a" moves to the front
  // and keeps "pa" in memory, while the file gets an empty string.
  config.login.remember_pw = false;
  config.remember_account("a", "ignored");
  ASSERT_EQ(config.login.accounts.size(), 2u);
  EXPECT_EQ(config.login.accounts[0].acc, "a");
  EXPECT_EQ(config.login.accounts[0].pw, "pa");
  EXPECT_EQ(home.saved()["login"]["accounts"][0]["pw"], "");

  // The list starts as a, b. After c, d and e it is e, d, c, a, b and full; adding f pushes out b,
  // which leaves a as the last.
  for (const char* name : {"c", "d", "e", "f"}) config.remember_account(name, "");
  EXPECT_EQ(config.login.accounts.size(), 5u);
  EXPECT_EQ(config.login.accounts.back().acc, "a");
  config.forget_account("a");
  EXPECT_EQ(config.login.accounts.size(), 4u);
}

TEST(SettingsLogin, TurningRememberingOffForgets) {
  SettingsTestHome home;
  ConfigManager& config = SettingsTestHome::fresh_config();
  config.login.remember = true;
  config.login.remember_pw = true;
  config.login.pw = "x";
  config.remember_account("a", "pa");
  // Clears the current password and those in the account list, but keeps the account names.
  config.set_remember_password(false);
  EXPECT_TRUE(config.login.pw.empty());
  EXPECT_TRUE(config.login.accounts[0].pw.empty());
  config.set_account("a");
  // Goes further than the password switch: the current name and the whole list are removed.
  config.set_remember_account(false);
  EXPECT_TRUE(config.login.account.empty());
  EXPECT_TRUE(config.login.accounts.empty());
}

TEST(SettingsLogin, MalformedStoredPasswordsDecodeEmpty) {
  SettingsTestHome home;
  // Odd length, capital letters, non-hex letters and no text at all give an empty password, not an
  // error, so a caller can use the result without checking first.
  for (const char* stored : {"abc", "ABCD", "zz", ""}) {
    EXPECT_EQ(decode_saved_password(stored), "") << stored;
  }
  // An empty password is stored as empty text and not sealed, so the file shows that none is kept.
  EXPECT_EQ(encode_saved_password(""), "");
}

}  // namespace
