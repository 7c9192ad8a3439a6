// The loopback update server of `make run` and the client's own update check:
// the server publishes the installed client and points the client's settings
// at itself, so the check of a client started with those settings finds its
// build listed and the front end shows the published version.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "client/core/settings/config_manager.h"
#include "client/ui/frontend/update_check.h"
#include "client/ui/frontend/login_look/login_background.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/support/recording_text.h"
#include "tests/support/spawned_process.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/dev_run/dev_update_server_process.h"
#include "tools/dev_world/published_version.h"

namespace {

namespace fs = std::filesystem;
namespace fe = qm::client::frontend;
using namespace std::chrono_literals;

void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

template <typename Pred>
bool within_seconds(int seconds, Pred pred) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

class DevUpdateServer : public ::testing::Test {
 protected:
  void SetUp() override {
    fe::reset_update_check();
    write_file(root.path() / "web" / "index.html", "<html></html>\n");
  }
  void TearDown() override {
    fe::reset_update_check();
    fe::UpdateCheckSeams quiet;
    quiet.executable_path = [] { return fs::path(); };
    fe::set_update_check_seams(quiet);
  }

  // The server as the run script starts it, until it serves.
  std::unique_ptr<qm::test::SpawnedProcess> start_server() {
    return qm::test::start_dev_update_server({"--client-settings", home.settings_path()}, game(), root.path() / "web");
  }
  // The client starts: its settings file is read, the front end draws its
  // version line (which starts the check) until the first round has ended.
  std::string version_line_after_check() {
    EXPECT_TRUE(ConfigManager::get().load());
    fe::UpdateCheckSeams seams;
    seams.executable_path = [this] { return game() / "Dunmarch"; };
    fe::set_update_check_seams(seams);
    qm::test::ScopedWorkingDir cwd(game());
    qm::test::RecordingText text;
    draw_version_banner(false);
    EXPECT_TRUE(within_seconds(20, [] { return fe::update_check_done(); }));
    text.draws.clear();
    draw_version_banner(false);
    return text.draws.empty() ? std::string() : text.draws.back().text;
  }
  fs::path game() const { return root.path() / "game"; }

  qm::test::SettingsTestHome home;
  qm::test::TempDir root;
};

TEST_F(DevUpdateServer, TheClientsCheckFindsTheInstalledBuildAndShowsItsVersion) {
  write_file(game() / "Dunmarch", "installed client build\n");
  const auto server = start_server();
  EXPECT_EQ(ConfigManager::get().login.updatePort, 80) << "nothing read yet";
  const std::string line = version_line_after_check();
  EXPECT_EQ(ConfigManager::get().login.updateHost, "127.0.0.1");
  EXPECT_NE(ConfigManager::get().login.updatePort, 80) << "pointed at the loopback server";
  // The release the world's news and patch notes name as the newest.
  EXPECT_EQ(fe::installed_client_version(), std::string("v") + qm::dev_world::kPublishedVersion);
  EXPECT_FALSE(fe::update_check_state()) << "the running build is the published one";
  EXPECT_EQ(line, std::string("Version ") + qm::dev_world::kPublishedVersion);
}

TEST_F(DevUpdateServer, KeepsThePlayersOtherSettings) {
  home.write_settings(R"({"display": {"fullscreen": true}, "login": {"remember": true, "updatePort": 81}})");
  const auto server = start_server();
  ASSERT_TRUE(ConfigManager::get().load());
  EXPECT_TRUE(ConfigManager::get().display.fullscreen);
  EXPECT_TRUE(ConfigManager::get().login.remember);
  EXPECT_NE(ConfigManager::get().login.updatePort, 81);
}

// `make run EDITOR=1`: the map editor's two files are on for that run only.
TEST_F(DevUpdateServer, EditorLinksAreOnForTheRunThatAsksAndOffAgainAfter) {
  home.write_settings(R"({"display": {"fullscreen": true}})");
  {
    const auto server = qm::test::start_dev_update_server(
        {"--client-settings", home.settings_path(), "--editor-links"}, game(), root.path() / "web");
    const auto saved = home.saved();
    EXPECT_EQ(saved["map3d"]["editorLink"], true);
    EXPECT_EQ(saved["gm"]["tileCommandFile"], true);
    ASSERT_TRUE(ConfigManager::get().load());
    EXPECT_TRUE(ConfigManager::get().gm.tileCommandFile);
    EXPECT_TRUE(ConfigManager::get().display.fullscreen);
  }
  const auto server = start_server();
  const auto saved = home.saved();
  const auto on = [&](const char* section, const char* key) {
    return saved.contains(section) && saved[section].is_object() && saved[section].value(key, false);
  };
  EXPECT_FALSE(on("map3d", "editorLink")) << saved.dump();
  EXPECT_FALSE(on("gm", "tileCommandFile")) << saved.dump();
  ConfigManager& next_start = qm::test::SettingsTestHome::fresh_config();
  ASSERT_TRUE(next_start.load());
  EXPECT_FALSE(next_start.gm.tileCommandFile);
}

// `make run SET="interface.damageTextStyle=3 ..."`: the listed keys land in
// the run's client settings, typed as the client reads them.
TEST_F(DevUpdateServer, SetWritesTheListedKeysBesideThePlayersOwn) {
  home.write_settings(R"({"display": {"fullscreen": true}, "interface": {"damageTextSize": 90}})");
  {
    const auto server = qm::test::start_dev_update_server(
        {"--client-settings", home.settings_path(), "--set", "interface.damageTextStyle=3", "--set",
         "interface.showSpellCircle=false"},
        game(), root.path() / "web");
    ASSERT_TRUE(ConfigManager::get().load());
    EXPECT_EQ(ConfigManager::get().interface.damageTextStyle, 3);
    EXPECT_EQ(ConfigManager::get().interface.damageTextSize, 90) << "the player's own key stays";
    EXPECT_FALSE(ConfigManager::get().interface.showSpellCircle);
    EXPECT_TRUE(ConfigManager::get().display.fullscreen);
  }
  // Text, deeper paths and an "=" in the value; malformed ones are left out.
  const auto server = qm::test::start_dev_update_server(
      {"--client-settings", home.settings_path(), "--set", "extra.deep.word=hello=there", "--set", "=7", "--set",
       "nokey", "--set", "odd..x=1", "--set", "extra.code=12a", "--set", "extra.count=-4"},
      game(), root.path() / "web");
  const auto saved = home.saved();
  EXPECT_EQ(saved["extra"]["deep"]["word"], "hello=there");
  EXPECT_EQ(saved["extra"]["code"], "12a") << "not a whole number: text";
  EXPECT_EQ(saved["extra"]["count"], -4);
  EXPECT_EQ(saved["interface"]["damageTextStyle"], 3) << "an earlier run's key stays";
  EXPECT_FALSE(saved.contains(""));
  EXPECT_FALSE(saved.contains("nokey"));
  EXPECT_FALSE(saved.contains("odd"));
}

TEST_F(DevUpdateServer, AFolderWithoutTheClientListsNoneAndTheVersionStaysUnknown) {
  const auto server = start_server();
  EXPECT_EQ(version_line_after_check(), "Version unknown");
}

}  // namespace
