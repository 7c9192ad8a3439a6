// The development world's small model list as `make run MODELS=1` serves it:
// the update server publishes it with its own address, points the client's
// setting at it, and the client's installer puts the listed pair in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/translation/model_install.h"
#include "client/translation/translator_runtime.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/spawned_process.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/dev_run/dev_update_server_process.h"
#include "tools/dev_world/model_list.h"

namespace {

namespace fs = std::filesystem;

// Runs the loopback update server as a child process over a temporary world, then loads the
// settings that process has written and has the client's installer fetch a pair from it. The
// constructor writes the web page and the list before a test body begins. A test may seed the
// settings file next, and must do so before start_server, because the server edits that file by
// the time it reports that it serves. ConfigManager::load comes after that.
class DevModelList : public ::testing::Test {
 protected:
  DevModelList() {
    fs::create_directories(root_.path() / "web");
    std::ofstream(root_.path() / "web" / "index.html") << "<html></html>\n";
    qm::dev_world::write_model_list(world());
    chat_translator::worker_run_flag = true;
  }

  // The returned pointer owns the child process, so a test holds it in a local until its last
  // check.
  std::unique_ptr<qm::test::SpawnedProcess> start_server(bool use_list) {
    std::vector<std::string> options = {"--client-settings", home_.settings_path(), "--models",
                                        (world() / qm::dev_world::kModelListFolder).string()};
    if (use_list) options.push_back("--use-model-list");
    return qm::test::start_dev_update_server(std::move(options), root_.path() / "game", root_.path() / "web");
  }
  fs::path world() const { return root_.path() / "world"; }

  qm::test::FreshStatics fresh_;
  qm::test::SettingsTestHome home_;
  qm::test::TempDir root_;
  // Declared after root_ because its initialiser calls root_.path(); members are built in
  // declaration order and destroyed in reverse.
  qm::test::ScopedEnv appdata_{"APPDATA", (root_.path() / "appdata").string()};
};

TEST_F(DevModelList, TheListedPairInstallsFromTheUpdateServer) {
  const auto server = start_server(true);
  ASSERT_TRUE(ConfigManager::get().load());
  const std::string url = ConfigManager::get().translation.modelListUrl;
  // rfind with position 0 matches only at the start, so this is a prefix test; the port is left
  // open.
  ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
  chat_translator::set_model_list_url(url);
  ASSERT_TRUE(chat_translator::install_model(chat_translator::lang::spanish, chat_translator::lang::english));
  // The folder and file names join the two language codes, source first: es and en give esen.
  const fs::path folder = root_.path() / "appdata" / "Glossmill" / "esen.mozilla";
  for (const char* name : {"model.esen.intgemm.alphas.bin", "lex.50.50.esen.s2t.bin", "vocab.esen.spm",
                           "config.intgemm8bitalpha.yml", "modelMeta.json", "model_info.json"}) {
    EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
  }
}

TEST_F(DevModelList, WithoutTheSwitchNothingPointsAtTheListAndAnOldLoopbackValueGoes) {
  // A loopback value like this one is cleared when the switch is absent, while the next test's
  // outside host is kept.
  home_.write_settings(R"({"translation": {"modelListUrl": "http://127.0.0.1:1/launcher_files/models.json"}})");
  const auto server = start_server(false);
  ASSERT_TRUE(ConfigManager::get().load());
  EXPECT_EQ(ConfigManager::get().translation.modelListUrl, "");
}

TEST_F(DevModelList, APlayersOwnListIsKept) {
  home_.write_settings(R"({"translation": {"modelListUrl": "https://models.example.org/db/models.json"}})");
  const auto server = start_server(false);
  ASSERT_TRUE(ConfigManager::get().load());
  EXPECT_EQ(ConfigManager::get().translation.modelListUrl, "https://models.example.org/db/models.json");
}

}  // namespace
