/*
 * Checks, against real files in a per-test home folder, how settings.json is found, loaded,
 * repaired, backed up and rewritten, and how write_file_atomic replaces a file. The usual path is
 * to plant a file, take a fresh ConfigManager, call load() or a setter, then compare memory, the
 * file on disk, its ".bak" and ".corrupt" neighbours and the log text. A successful load() also
 * rewrites the file, so a bare load is enough to move a backup or fill in missing keys. The tests
 * share process-wide state: the atomic write operations table and the cached settings path and
 * packaged layout, which a test that changes them has to put back or reset.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "client/assets/install_layout.h"
#include "client/base/atomic_write.h"
#include "client/core/settings/config_manager.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/support/write_faults.h"

namespace {

using json = nlohmann::json;
using qm::shared::atomic_write_ops;
using qm::shared::AtomicWriteOps;
using qm::shared::write_file_atomic;
using qm::test::SettingsTestHome;
namespace fs = std::filesystem;

// Lists one level only, in whatever order the file system gives. Callers either loop over the
// names or expect exactly one, so they do not depend on the order.
std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(SettingsStore, FreshProfileWritesEveryKeyAtItsDefault) {
  SettingsTestHome home;
  home.capture_log();
  ConfigManager& config = SettingsTestHome::fresh_config();
  // With no file on disk, load() still succeeds: it writes the defaults out as a new file.
  ASSERT_TRUE(config.load());
  // The log text is matched word for word here and in the other log tests, so rewording a message
  // in the store means changing it here too.
  EXPECT_NE(home.log_text().find("[config] no existe '" + home.settings_path() +
                                 "', creando con valores por defecto"),
            std::string::npos);

  // The whole document is compared, so a key that is added, dropped, renamed or given another
  // default fails this test until the list is updated. Key order does not matter to the
  // comparison.
  const json expected = json::parse(R"({
    "shortcuts": {"magic": -1, "slots": [-1, -1, -1, -1, -1]},
    "audio": {"masterVolume": 100, "soundVolume": 100, "musicVolume": 100,
              "menuMusicVolume": 100, "ambientVolume": 100, "uiVolume": 100,
              "masterEnabled": true, "soundEnabled": true, "musicEnabled": true,
              "ambientEnabled": true, "uiEnabled": true, "petSounds": true,
              "output_device": "", "input_device": ""},
    "window": {"width": 800, "height": 600},
    "display": {"showFps": false, "showTime": false, "showQuestTracker": true,
                "showLatency": false, "detailLevel": 2, "graphicsStyle": 1,
                "graphicsStyleRev": 1, "uiTheme": 0, "themeBars": false, "hudStyle": 1,
                "namePlateStyle": 0, "plateShowGuild": true, "plateShowCity": true,
                "plateShowTitle": true, "plateShowWanted": true, "f5ShowMount": false,
                "f5MountDir": 5, "arenaSplitDir": -1, "plateShowRealName": true,
                "hudLocked": true, "translucentRoofs": true, "hdSprites": true,
                "zoomMap": true, "auraEffects": true, "screenShake": true, "spellsHd": true,
                "crusadeProgressBarStyle": 2, "invasionBarStyle": 0,
                "dialogTransparency": false, "runningMode": false, "map3d": true,
                "wasdMove": false, "map3dZoom": 100, "minimap3dZoom": 90,
                "fullscreen": false, "captureMouse": true, "showDeathRecap": true,
                "borderless": true, "tileGrid": false, "patchingGrid": false,
                "vsync": false, "fpsLimit": -1, "fpsAuto": true, "gfxResolution": 1,
                "gfxShadows": 2, "gfxGrass": true, "gfxWeather": true,
                "gfxHintDone": false, "patchNotesSeen": "",
                "backgroundFpsThrottle": true, "fullscreenStretch": true,
                "reducedMotion": false, "toggleToChat": true, "translateChat": true,
                "chatLanguage": -1, "language": 0, "navi_enabled": true,
                "uiFontIndex": 1, "uiFontSize": 15, "uiFontAlternate": false,
                "deathReplay": true, "screenshotOnKill": true, "cursorScalePct": 100,
                "f5ScalePct": 88, "chatFontPx": 11, "shopViewGrid": false},
    "interface": {"showDamage": false, "linearDamageInline": false, "damageTextStyle": 0,
                  "damageTextSize": 100, "bigItem": false, "npcPits": false,
                  "showNpcCastText": true, "showSpellCircle": false,
                  "partyAutoAccept": false, "guildMembersOnlineOnly": false,
                  "legacyHitbox": false, "skipUpgradeDelay": false,
                  "transparentTrees": false, "backgroundGridOpacity": 0,
                  "showItemDescription": true, "spellTooltip": true, "guideMapOpen": true},
    "movementLab": {"rejectRecoveryMode": 0, "errHalfLifeMs": 70, "errClampPx": 80,
                    "staleSuppress": false, "inputHoldReplay": false, "wallPreblock": false},
    "enet": {"enabled": true, "host": "", "port": 9908},
    "login": {"remember": false, "account": "", "remember_pw": false, "pw": "",
              "accounts": [], "host": "127.0.0.1",
              "communityUrl": "https://community.example.org/",
              "websiteUrl": "https://www.example.org/",
              "storeUrl": "https://store.example.org/",
              "updateHost": "127.0.0.1", "updatePort": 80, "crashReportUrl": "",
              "killReplayUrl": ""},
    "spellbook": {"viewMode": "elements", "selectedElement": 3, "selectedCircle": 1,
                  "favorites": [-1, -1, -1, -1, -1, -1, -1, -1]},
    "traps": {"belts": {}, "barX": -1, "barY": -1, "barVertical": -1, "barHidden": false},
    "translation": {"modelListUrl": ""},
    "map3d": {"editorLink": false},
    "gm": {"tileCommandFile": false}
  })");
  // The diff is a JSON Patch from the saved file to the expected one: an "add" names a key the
  // file lacks, a "remove" one it should not have.
  EXPECT_EQ(home.saved(), expected) << json::diff(home.saved(), expected).dump(2);
}

TEST(SettingsStore, SaveWritesSortedIndentedTextAndLeavesNoTemporaryFile) {
  SettingsTestHome home;
  ConfigManager& config = SettingsTestHome::fresh_config();
  // Saving without a load before it is allowed and writes the defaults.
  ASSERT_TRUE(config.save());
  const std::string text = SettingsTestHome::read(home.settings_file());
  EXPECT_FALSE(fs::exists(home.settings_path() + ".bak")) << "nothing was replaced";
  // rfind with position 0 can match only at the start, so this is a prefix test. It pins the
  // four-space indent and the alphabetical order, with "audio" the first section and
  // "ambientEnabled" its first key.
  EXPECT_EQ(text.rfind("{\n    \"audio\": {\n        \"ambientEnabled\": true,", 0), 0u);
  EXPECT_NE(text.back(), '\n');
  // The temporary file is made next to its target, so a leftover would show up in this folder.
  for (const std::string& name : files_in(home.settings_file().parent_path())) {
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
}

// The ".bak" is the file a save replaced, never the new text: a fault during
// one save cannot damage both.
TEST(SettingsStore, BackupIsTheFileThatWasReplaced) {
  SettingsTestHome home;
  const std::string original = R"({"audio": {"masterVolume": 30}})";
  home.write_settings(original);
  ConfigManager& config = SettingsTestHome::fresh_config();
  // The planted file holds one key, and load() writes it back with the others filled in. That
  // rewrite is the first replacement, so the one-key text moves to ".bak".
  ASSERT_TRUE(config.load());
  EXPECT_EQ(SettingsTestHome::read(home.settings_path() + ".bak"), original);
  const std::string rewritten = SettingsTestHome::read(home.settings_file());
  EXPECT_NE(rewritten, original);

  // Each setter call here saves once, so the backup trails the file by exactly one save: after 42
  // it holds the text load() wrote, after 43 the text with 42.
  config.set_master_volume(42);
  EXPECT_EQ(SettingsTestHome::read(home.settings_path() + ".bak"), rewritten);
  EXPECT_EQ(home.saved()["audio"]["masterVolume"], 42);
  const std::string after_42 = SettingsTestHome::read(home.settings_file());
  config.set_master_volume(43);
  EXPECT_EQ(SettingsTestHome::read(home.settings_path() + ".bak"), after_42);
}

// A file that does not parse never replaces the last good copy, whether it
// was damaged before the load or after it.
TEST(SettingsStore, DamagedFileNeverBecomesTheBackup) {
  SettingsTestHome home;
  const std::string good = R"({"audio": {"masterVolume": 41}})";
  home.write_settings("{");
  SettingsTestHome::write(home.settings_path() + ".bak", good);
  // The lone brace cannot be parsed, so the value comes from ".bak". The rewrite that follows
  // replaces the brace, and must not copy it over the backup that has just been used.
  ConfigManager& config = SettingsTestHome::fresh_config();
  ASSERT_TRUE(config.load());
  EXPECT_EQ(config.audio.masterVolume, 41);
  EXPECT_EQ(SettingsTestHome::read(home.settings_path() + ".bak"), good);

  home.write_settings("");  // emptied behind the client's back
  // The save checks what is on disk at that moment, not what load() once saw: the emptied file is
  // replaced by the new text but is not kept as a backup.
  config.set_master_volume(9);
  EXPECT_EQ(SettingsTestHome::read(home.settings_path() + ".bak"), good);
  EXPECT_EQ(home.saved()["audio"]["masterVolume"], 9);
}

// The data is on the disk before the rename makes it the file, and the
// folder after it; a failed sync keeps the old file.
TEST(SettingsStore, AtomicWriteSyncsTheFileThenRenamesThenSyncsTheFolder) {
  SettingsTestHome home;
  const fs::path target = home.root() / "target.json";
  SettingsTestHome::write(target, "old contents");
  AtomicWriteOps& ops = atomic_write_ops();
  // A copy of the whole table, put back once both writes are done. Without that, later tests in
  // this process would write through the fakes.
  const AtomicWriteOps saved = ops;
  // Lambdas without captures can reach only static locals, so the record is static. Statics
  // outlive one run of the test, hence the explicit reset below.
  static std::vector<std::string> calls;
  static bool sync_works;
  calls.clear();
  sync_works = true;
  ops.sync_file = [](int fd) {
    // On Linux /proc/self/fd/N is a link to the open file, which gives the name behind a bare
    // descriptor. Any name with ".tmp" is recorded as "temp", since the rest of it is not part of
    // the check.
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    const std::string name = fs::read_symlink(path).filename().string();
    // The size is taken at the moment of the sync, which proves that the full text had been
    // written by then: "new contents" is 12 bytes.
    calls.push_back("sync " + std::string(name.find(".tmp") != std::string::npos ? "temp" : name) +
                    " holding " + std::to_string(fs::file_size(path)));
    return sync_works;
  };
  // The rename is really carried out, because the contents of the target are checked at the end.
  ops.rename = [](const std::string& from, const std::string& to) {
    calls.push_back("rename");
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
  };
  ops.sync_folder = [](const std::string& folder) {
    calls.push_back("sync folder " + fs::path(folder).filename().string());
    return true;
  };
  const bool written = write_file_atomic(target.string(), "new contents");
  // Copied out because the second write records into the same vector.
  const std::vector<std::string> order = calls;
  calls.clear();
  // With the sync failing, the write must stop there: no rename and no folder sync are recorded,
  // only the sync of the 14 bytes of "newer contents".
  sync_works = false;
  const bool unsynced = write_file_atomic(target.string(), "newer contents");
  const std::vector<std::string> failed = calls;
  ops = saved;

  EXPECT_TRUE(written);
  const std::vector<std::string> expected = {"sync temp holding 12", "rename",
                                             "sync folder " + home.root().filename().string()};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(unsynced);
  EXPECT_EQ(failed, std::vector<std::string>{"sync temp holding 14"});
  EXPECT_EQ(SettingsTestHome::read(target), "new contents");
  // The temporary file of the failed write has to be removed as well, so the target is the only
  // entry left.
  EXPECT_EQ(files_in(home.root()), std::vector<std::string>{"target.json"});
}

TEST(SettingsStore, ChangeIsOnDiskBeforeTheSetterReturns) {
  SettingsTestHome home;
  ConfigManager& config = SettingsTestHome::fresh_config();
  config.set_master_volume(42);
  EXPECT_EQ(home.saved()["audio"]["masterVolume"], 42);
  config.set_ui_theme(5);
  EXPECT_EQ(home.saved()["display"]["uiTheme"], 5);
  // The packed belt value is stored as four bytes, lowest first: 0x01020304 becomes [4, 3, 2, 1].
  config.set_trap_belt("kit", 0x01020304);
  EXPECT_EQ(home.saved()["traps"]["belts"]["kit"], json::parse("[4, 3, 2, 1]"));
  EXPECT_FALSE(config.dirty);
}

// One damaged settings file and what load() must make of it. The loads field is the expected
// return value and also picks which set of checks runs afterwards.
struct DamagedCase {
  const char* name;
  const char* file;
  const char* backup;  // null: no ".bak"
  bool loads;
  int master_volume;   // after the load
};

// Each damaged file keeps a copy of itself; a usable ".bak" stands in for it.
TEST(SettingsStore, DamagedFilesAreRecoveredOrLeftAlone) {
  // 100 is the default, seen when nothing could be parsed. A wrong type differs from broken text:
  // with a backup, the backup's 43 wins over the file's 50, but without one load() fails and the
  // file's 45 still ends up in memory.
  const DamagedCase cases[] = {
      {"garbage tail", R"({"audio": {"masterVolume": 30}}})", nullptr, true, 30},
      {"garbage tail of text", R"({"audio": {"masterVolume": 31}} trailing words)", nullptr,
       true, 31},
      {"truncated, backup", R"({"audio": {"masterVol)", R"({"audio": {"masterVolume": 40}})",
       true, 40},
      {"only an opening brace, backup", "{", R"({"audio": {"masterVolume": 41}})", true, 41},
      {"empty, backup", "", R"({"audio": {"masterVolume": 42}})", true, 42},
      {"wrong type, backup", R"({"audio": {"masterVolume": 50, "uiEnabled": 1}})",
       R"({"audio": {"masterVolume": 43}})", true, 43},
      {"truncated, no backup", R"({"audio": {"masterVolume": 44)", nullptr, false, 100},
      {"empty, no backup", "", nullptr, false, 100},
      {"truncated, damaged backup", R"({"audio": )", "{", false, 100},
      {"wrong type, no backup", R"({"audio": {"masterVolume": 45, "uiEnabled": "x"}})",
       nullptr, false, 45},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new home for each case keeps the ".bak" and ".corrupt" files of one case out of the next.
    SettingsTestHome home;
    home.write_settings(c.file);
    if (c.backup != nullptr) SettingsTestHome::write(home.settings_path() + ".bak", c.backup);
    ConfigManager& config = SettingsTestHome::fresh_config();
    EXPECT_EQ(config.load(), c.loads);
    EXPECT_EQ(config.audio.masterVolume, c.master_volume);
    // The copy is byte for byte the damaged text and is made whether or not the load succeeds.
    EXPECT_EQ(SettingsTestHome::read(home.settings_path() + ".corrupt"), c.file);
    if (c.loads) {
      EXPECT_FALSE(config.load_failed);
      // The recovered value is also written back, so the file on disk is usable again after the
      // load.
      EXPECT_EQ(home.saved()["audio"]["masterVolume"], c.master_volume);
    } else {
      EXPECT_TRUE(config.load_failed);
      // After a failed load the setter must not save, or defaults would overwrite a file the
      // player might still repair by hand.
      config.set_master_volume(7);
      EXPECT_EQ(SettingsTestHome::read(home.settings_file()), c.file);
    }
  }
}

TEST(SettingsStore, RecoveryLinesNameTheFileAndTheCopy) {
  SettingsTestHome home;
  home.capture_log();
  // The first value, {"audio": {}}, ends after 13 bytes of the 15, which leaves the two extra
  // braces the log counts.
  home.write_settings(R"({"audio": {}}}})");
  ASSERT_TRUE(SettingsTestHome::fresh_config().load());
  const std::string path = home.settings_path();
  EXPECT_NE(home.log_text().find("[config] '" + path + "' tenia 2 byte(s) de basura al final ("),
            std::string::npos);
  EXPECT_NE(home.log_text().find("el original quedo en '" + path + ".corrupt'."),
            std::string::npos);
}

// The copy of a damaged file is made whole or not at all: an older copy
// survives one that cannot be finished, and the failure is logged.
TEST(SettingsStore, DamagedCopyThatCannotBeWrittenKeepsTheOlderCopy) {
  for (const qm::test::WriteFault fault : qm::test::write_faults()) {
    SCOPED_TRACE(qm::test::fault_name(fault));
    SettingsTestHome home;
    home.capture_log();
    home.write_settings(R"({"audio": {"masterVolume": 30}}})");
    const std::string copy = home.settings_path() + ".corrupt";
    SettingsTestHome::write(copy, "an older damaged copy");
    ConfigManager& config = SettingsTestHome::fresh_config();
    {
      qm::test::ScopedWriteFault failing(fault, home.settings_file().parent_path());
      // Losing the copy does not fail the load: the settings were recovered in memory and are
      // used.
      EXPECT_TRUE(config.load());
    }
    EXPECT_EQ(config.audio.masterVolume, 30);
    EXPECT_EQ(SettingsTestHome::read(copy), "an older damaged copy");
    EXPECT_NE(home.log_text().find(qm::test::fault_log_line(fault, copy)), std::string::npos)
        << home.log_text();
  }
}

TEST(SettingsStore, LenientKeyOfWrongTypeIsIgnored) {
  SettingsTestHome home;
  // The number 0 is not a boolean. For this key the load goes on with the default true, while the
  // same mistake in "uiEnabled" or "fullscreen" fails it. The true for vsync differs from its
  // default, so it proves that the neighbouring key was still read.
  home.write_settings(R"({"display": {"showDeathRecap": 0, "vsync": true}})");
  ConfigManager& config = SettingsTestHome::fresh_config();
  ASSERT_TRUE(config.load());
  EXPECT_TRUE(config.display.showDeathRecap);
  EXPECT_TRUE(config.display.vsync);
}

TEST(SettingsStore, DocumentThatIsNotAnObjectGivesDefaults) {
  SettingsTestHome home;
  // An array is valid JSON, so this is not treated as damage: the load succeeds and the file is
  // rewritten with the defaults.
  home.write_settings("[1, 2, 3]");
  ConfigManager& config = SettingsTestHome::fresh_config();
  ASSERT_TRUE(config.load());
  EXPECT_EQ(home.saved()["window"]["width"], 800);
}

TEST(SettingsStore, FileThatCannotBeOpenedIsNeverWritten) {
  SettingsTestHome home;
  fs::create_directories(home.settings_file());  // a folder where the file should be
  ConfigManager& config = SettingsTestHome::fresh_config();
  // The path exists but cannot be read as a file. This must not be taken for a missing file, which
  // load() would create.
  EXPECT_FALSE(config.load());
  EXPECT_TRUE(config.load_failed);
  EXPECT_FALSE(config.save());
  EXPECT_TRUE(fs::is_directory(home.settings_file()));
}

// A failed load blocks saving only until the file reads cleanly again.
TEST(SettingsStore, RepairedFileLetsSavingResume) {
  SettingsTestHome home;
  home.write_settings(R"({"display": {"fullscreen": 1}})");
  ConfigManager& config = SettingsTestHome::fresh_config();
  ASSERT_FALSE(config.load());
  // The setter's save is blocked, so the text with the wrong type stays as it was.
  config.set_vsync(true);
  EXPECT_EQ(SettingsTestHome::read(home.settings_file()), R"({"display": {"fullscreen": 1}})");

  home.write_settings(R"({"display": {"fullscreen": true}})");
  ASSERT_TRUE(config.load());
  EXPECT_FALSE(config.load_failed);
  // Off and then on makes the last call a real change, whatever value vsync had after the reload.
  config.set_vsync(false);
  config.set_vsync(true);
  EXPECT_TRUE(home.saved()["display"]["vsync"].get<bool>());
  EXPECT_TRUE(home.saved()["display"]["fullscreen"].get<bool>());
}

TEST(SettingsStore, LoadingAnotherFileLeavesThePlayersFileAlone) {
  SettingsTestHome home;
  ConfigManager& config = SettingsTestHome::fresh_config();
  config.set_master_volume(12);
  const std::string own = SettingsTestHome::read(home.settings_file());

  const fs::path other = home.root() / "elsewhere" / "profile.json";
  SettingsTestHome::write(other, R"({"audio": {"masterVolume": 77}})");
  // Loading by path also writes back by path: the rewrite goes to the named file and not to the
  // player's own.
  ASSERT_TRUE(config.load(other.string().c_str()));
  EXPECT_EQ(config.audio.masterVolume, 77);
  EXPECT_EQ(SettingsTestHome::read(home.settings_file()), own);
  EXPECT_EQ(json::parse(SettingsTestHome::read(other))["audio"]["masterVolume"], 77);

  const fs::path missing = home.root() / "elsewhere" / "new.json";
  // A named file that is missing is created, just as the default one is.
  ASSERT_TRUE(config.load(missing.string().c_str()));
  EXPECT_TRUE(fs::exists(missing));
  EXPECT_EQ(SettingsTestHome::read(home.settings_file()), own);
}

// A rename that keeps failing leaves the old file whole, never half written.
TEST(SettingsStore, AtomicWriteNeverFallsBackToWritingInPlace) {
  SettingsTestHome home;
  const fs::path target = home.root() / "target.json";
  SettingsTestHome::write(target, "old contents");
  AtomicWriteOps& ops = atomic_write_ops();
  const AtomicWriteOps saved = ops;
  static int attempts;
  static int pauses;
  attempts = 0;
  pauses = 0;
  ops.rename = [](const std::string&, const std::string&) {
    ++attempts;
    return false;
  };
  // The fake adds up the waits instead of sleeping, so the test takes no real time.
  ops.pause_ms = [](int ms) { pauses += ms; };
  const bool written = write_file_atomic(target.string(), "new contents");
  ops = saved;
  EXPECT_FALSE(written);
  EXPECT_EQ(attempts, 10);
  // Ten attempts have nine gaps of 15 ms, 135 in all: there is no pause after the last failure.
  EXPECT_EQ(pauses, 9 * 15);
  EXPECT_EQ(SettingsTestHome::read(target), "old contents");
  EXPECT_EQ(files_in(home.root()), std::vector<std::string>{"target.json"});
}

TEST(SettingsStore, FailedSaveKeepsTheStoreDirty) {
  SettingsTestHome home;
  ConfigManager& config = SettingsTestHome::fresh_config();
  // The parent folder does not exist, so the write has to fail. The dirty flag must survive that,
  // because flush() saves only while it is set.
  const fs::path blocked = home.root() / "no-such-folder" / "settings.json";
  config.dirty = true;
  EXPECT_FALSE(config.save(blocked.string().c_str()));
  EXPECT_TRUE(config.dirty);
}

TEST(SettingsStore, FindsTheEndOfTheFirstValue) {
  // The result is the offset just past the first object or array, or 0 if none is completed.
  // Brackets inside strings do not count, even after an escaped quote. Only depth is tracked, not
  // the kind of bracket, so "{]" ends at 2. Bare numbers and strings give 0.
  const struct {
    const char* text;
    std::size_t end;
  } cases[] = {
      {"{}", 2},
      {"{} ", 2},
      {R"({"a": "}"}x)", 10},
      {R"({"a": "\"}"}x)", 12},
      {"[[1], 2]]", 8},
      {"{]", 2},
      {"}", 0},
      {"{", 0},
      {"", 0},
      {"42", 0},
      {R"("{}")", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(find_json_value_end(c.text), c.end) << c.text;
}

TEST(SettingsStore, FlushSavesOnlyWhenDirty) {
  SettingsTestHome home;
  ConfigManager& config = SettingsTestHome::fresh_config();
  config.flush();
  EXPECT_FALSE(fs::exists(home.settings_file()));
  EXPECT_FALSE(config.defaults_applied);
  // Writing a field directly does not mark the store as changed, so the flag is set by hand.
  // Setters save by themselves.
  config.traps.barHidden = true;
  config.dirty = true;
  config.flush();
  EXPECT_TRUE(home.saved()["traps"]["barHidden"].get<bool>());
}

TEST(SettingsStore, ResetLeavesConstructorKeysAccountsAndBelts) {
  SettingsTestHome home;
  ConfigManager& config = SettingsTestHome::fresh_config();
  // Each value here differs from its default, so that what the reset restores can be told from
  // what it leaves alone.
  config.display.gfxShadows = 0;
  config.traps.belts["kit"] = 5;
  config.login.accounts.push_back({"acc", "pw"});
  config.login.account = "acc";
  config.login.pw = "pw";
  config.display.vsync = true;
  config.shortcuts.slots[2] = 9;
  config.dirty = true;
  // The reset clears the current account and password but keeps the account list and the belts.
  // gfxShadows stays at 0 although a fresh profile has 2. The dirty flag is cleared too, so a
  // later flush() would not save the reset values.
  config.reset_to_defaults();
  EXPECT_EQ(config.display.gfxShadows, 0);
  EXPECT_EQ(config.traps.belts.size(), 1u);
  EXPECT_EQ(config.login.accounts.size(), 1u);
  EXPECT_TRUE(config.login.account.empty());
  EXPECT_TRUE(config.login.pw.empty());
  EXPECT_FALSE(config.display.vsync);
  EXPECT_EQ(config.shortcuts.slots[2], -1);
  EXPECT_FALSE(config.dirty);
}

// An older install kept settings.json in the game folder.
TEST(SettingsPath, CarriesAnOlderFileOverOnce) {
  SettingsTestHome home;
  qm::test::TempDir game;
  // Declared after the folder, so it is destroyed first and the process has left the folder before
  // it is deleted.
  qm::test::ScopedWorkingDir cwd(game.path());
  qm::shared::data::reset_packaged_layout_cache();
  SettingsTestHome::write(game.path() / "settings.json", R"({"audio": {"uiVolume": 9}})");
  reset_settings_path_cache();
  // Asking for the path is what carries the file over, unchanged and before any load.
  EXPECT_EQ(get_settings_path(), home.settings_path());
  EXPECT_EQ(SettingsTestHome::read(home.settings_file()), R"({"audio": {"uiVolume": 9}})");

  home.write_settings("{}");
  // Dropping the cached path makes the next call search again, as a new start of the client would.
  // The file now exists in the new place, so the one in the game folder must not overwrite it.
  reset_settings_path_cache();
  get_settings_path();
  EXPECT_EQ(SettingsTestHome::read(home.settings_file()), "{}");
  qm::shared::data::reset_packaged_layout_cache();
}

TEST(SettingsStore, LoadReportsTheSideChannel) {
  SettingsTestHome home;
  home.capture_log();
  // Both values differ from their defaults, so the log lines can only show them if they came from
  // the file. The "save" line appears because load() writes the file back.
  home.write_settings(R"({"enet": {"enabled": false, "host": "10.0.0.1"}})");
  ASSERT_TRUE(SettingsTestHome::fresh_config().load());
  const std::string log = home.log_text();
  EXPECT_NE(log.find("[config] LOAD enet: presente enabled=false host='10.0.0.1'"),
            std::string::npos);
  EXPECT_NE(log.find("[config] load OK: enet.enabled=false host='10.0.0.1'"), std::string::npos);
  EXPECT_NE(log.find("[config] save: enet.enabled=false host='10.0.0.1'"), std::string::npos);
}

TEST(SettingsPath, FollowsTheUsersFolders) {
  qm::test::TempDir dir;
  const struct {
    const char* local;
    const char* roaming;
    const char* home;
    std::string expected;
  } cases[] = {
      {"L", "R", "H", (dir.path() / "L" / "Quellmark Oathmere" / "settings.json").string()},
      {"", "R", "H", (dir.path() / "R" / "Quellmark Oathmere" / "settings.json").string()},
      {nullptr, nullptr, "H",
       (dir.path() / "H" / ".config" / "Quellmark Oathmere" / "settings.json").string()},
  };
  for (const auto& c : cases) {
    // Keeps three states apart: null gives no value, an empty string stays empty, and other text
    // becomes a folder inside the temporary one.
    auto value = [&](const char* v) -> std::optional<std::string> {
      if (v == nullptr) return std::nullopt;
      return *v == '\0' ? std::string() : (dir.path() / v).string();
    };
    qm::test::ScopedEnv local("LOCALAPPDATA", value(c.local));
    qm::test::ScopedEnv roaming("APPDATA", value(c.roaming));
    qm::test::ScopedEnv home("HOME", value(c.home));
    // The path is cached, so it has to be dropped after the variables change, or each case would
    // see the result of the one before.
    reset_settings_path_cache();
    EXPECT_EQ(get_settings_path(), c.expected);
    // Asking for the path also creates the folder that will hold the file.
    EXPECT_TRUE(fs::is_directory(fs::path(c.expected).parent_path()));
  }
  // The cached path points into the temporary folder, which is about to go, so it must not reach
  // the next test.
  reset_settings_path_cache();
}

}  // namespace
