/*
 * Checks three parts of the client's start: the gate that turns away a start without the right
 * token, the choice of the library folder, and the length limits of the switch setters. The tests
 * work in temporary folders and replaced environment variables. The message box sink, library
 * folder and layout cache are process-wide, so they are put back at the end.
 */
#include "client/core/client_main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/assets/install_layout.h"
#include "client/core/game.h"
#include "client/core/start_gate.h"
#include "common/start_token.h"
#include "platform/dll_directory.h"
#include "platform/executable_path.h"
#include "platform/message_box.h"
#include "tests/support/temp_dir.h"

namespace {

// Collects message boxes instead of showing them. The sink holds this object's address, so it must
// be removed before the object goes.
struct BoxRecorder {
  std::vector<std::pair<std::string, std::string>> boxes;
  BoxRecorder() {
    platform::set_message_box_sink([this](std::string_view caption, std::string_view text) {
      boxes.emplace_back(caption, text);
    });
  }
  ~BoxRecorder() { platform::set_message_box_sink(nullptr); }
};

TEST(RunClient, RefusedGateShowsTheWarningAndEndsWithZero) {
  qm::test::TempDir home;
  qm::test::ScopedEnv local("LOCALAPPDATA", home.path().string());
  for (const char* value : {"", "wrong"}) {
    qm::test::ScopedEnv token(qm::common::kStartTokenVariable, std::string(value));
    BoxRecorder recorder;
    EXPECT_EQ(qm::client::run_client("--server=somewhere"), 0);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].first, "Quellmark Oathmere");
    EXPECT_EQ(recorder.boxes[0].second,
              "Debes iniciar el juego desde el Launcher (Launcher.exe).\n\n"
              "You must start the game through the Launcher.");
  }
  // Nothing else ran: no settings were written.
  EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}

TEST(LibraryFolder, SetOnlyInThePackagedLayout) {
  qm::test::TempDir game_folder;
  qm::test::ScopedWorkingDir cwd(game_folder.path());

  platform::set_dll_directory({});
  // The layout answer is cached, so it has to be forgotten whenever the folders change, or the
  // earlier answer would still apply.
  qm::shared::data::reset_packaged_layout_cache();
  qm::client::prepare_library_folder();
  EXPECT_TRUE(platform::dll_directory().empty());

  for (const char* folder : {"graphics", "media", "system"}) {
    std::filesystem::create_directory(game_folder.path() / folder);
  }
  qm::shared::data::reset_packaged_layout_cache();
  qm::client::prepare_library_folder();
  // The folders were made in the working directory, but the result is built from the executable's
  // own folder.
  EXPECT_EQ(platform::dll_directory(), platform::executable_path().parent_path() / "system" / "bin");

  platform::set_dll_directory({});
  qm::shared::data::reset_packaged_layout_cache();
}

TEST(CGameSwitches, SettersCopyAtMostTheirLimit) {
  qm::test::TempDir home;
  qm::test::ScopedEnv local("LOCALAPPDATA", home.path().string());
  CGame game(0, qm::client::kIconResourceId);
  game.set_enter_map("abcdefghijklmnopqrstuvwxyz");
  // 23 of the 26 letters fit; the server address below keeps 31 of 40 characters.
  EXPECT_STREQ(game.enter_map, "abcdefghijklmnopqrstuvw");
  game.set_spectate_map(nullptr);
  // Null gives an empty string.
  EXPECT_STREQ(game.spectate_map, "");
  game.set_server_address(std::string(40, 's').c_str());
  EXPECT_EQ(std::string(game.server_override), std::string(31, 's'));
  game.set_server_address("");
  EXPECT_STREQ(game.server_override, "");
}

}  // namespace
