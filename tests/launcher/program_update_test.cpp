// Updating the two programs on this platform: the manifest names them as
// installed ("Launcher", "Dunmarch"), both land with execute bits, the
// launcher's own copy is swapped at its restart and checked to run, and the
// whole way from a published release to a started client works for real.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/start_token.h"
#include "launcher/app/app_texts.h"
#include "launcher/app/launch_game.h"
#include "launcher/app/startup.h"
#include "launcher/app/test_invites.h"
#include "launcher/files/launcher_keys.h"
#include "launcher/files/self_update.h"
#include "launcher/update/page_events.h"
#include "launcher/update/update_run.h"
#include "platform/message_box.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/launcher/launcher_test_util.h"
#include "tests/support/launcher_update_server.h"

namespace qm::launcher {
namespace {

namespace fs = std::filesystem;
using qm::test::read_file;
using qm::test::write_file;

bool runnable(const fs::path& path) { return ::access(path.c_str(), X_OK) == 0; }

unsigned mode_of(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// Waits for a file a started child writes; real processes have no clock seam.
bool wait_for_file(const fs::path& path) {
  for (int i = 0; i < 500; ++i) {
    if (fs::exists(path) && !read_file(path).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::string script(const std::string& body) { return "#!/bin/sh\n" + body + "\n"; }

class ProgramUpdate : public qm::test::LauncherFolderTest {
 protected:
  ProgramUpdate() {
    reset_invite_state();
    saved_keys_ = launcher_keys();
    LauncherKeys keys = saved_keys_;
    keys.manifest_public_key = server_.key().public_key();
    set_launcher_keys(keys);
    LauncherConfig& config = launcher_config();
    launcher_config_defaults(config);
    config.host = "127.0.0.1";
    config.port = server_.port();
    set_launcher_exe_name("Launcher");
    set_page_event_sink([this](const std::string& e) {
      std::lock_guard lock(mutex_);
      events_.push_back(e);
    });
    set_window_message_sink([this](WindowMessage m) {
      std::lock_guard lock(mutex_);
      messages_.push_back(m);
    });
    platform::set_message_box_sink([this](std::string_view, std::string_view text) {
      std::lock_guard lock(mutex_);
      boxes_.emplace_back(text);
    });
  }
  ~ProgramUpdate() override {
    platform::set_message_box_sink({});
    set_page_event_sink({});
    set_window_message_sink({});
    set_client_spawner({});
    set_launcher_keys(saved_keys_);
    launcher_config_defaults(launcher_config());
    set_launcher_exe_name("Launcher");
    update_running.store(false);
    reset_invite_state();
  }

  void install(const std::string& name, const std::string& body) {
    write_file(at(name), body);
    ::chmod(at(name).c_str(), 0755);
  }

  bool saw_event_containing(const std::string& needle) const {
    for (const std::string& e : events_) {
      if (e.find(needle) != std::string::npos) return true;
    }
    return false;
  }

  qm::test::LauncherUpdateServer server_;
  LauncherKeys saved_keys_;
  std::mutex mutex_;
  std::vector<std::string> events_;
  std::vector<WindowMessage> messages_;
  std::vector<std::string> boxes_;
};

TEST_F(ProgramUpdate, InstalledNamesAreTheProgramsAndKeepTheirExecuteBits) {
  install("Launcher", "launcher v1");
  install("Dunmarch", "client v1");
  server_.publish(2, 0, 0, {{"Launcher", "launcher v2"}, {"Dunmarch", "client v2"}, {"data.txt", "data"}});
  EXPECT_TRUE(run_update_check_impl(false));

  EXPECT_EQ(read_file(at("Dunmarch")), "client v2");
  EXPECT_EQ(mode_of(at("Dunmarch")), 0755u);
  EXPECT_FALSE(fs::exists(at("Dunmarch.update")));
  EXPECT_EQ(read_file(at("Launcher")), "launcher v1") << "the running launcher is never written over";
  EXPECT_EQ(read_file(at("Launcher.update")), "launcher v2");
  EXPECT_EQ(mode_of(at("Launcher.update")), 0755u);
  EXPECT_EQ(mode_of(at("data.txt")) & 0111, 0u) << "data files are not made executable";
  EXPECT_TRUE(saw_event_containing("Updated to v2.0.0 \u2014 restart launcher to apply"));
  EXPECT_EQ(messages_, std::vector<WindowMessage>{WindowMessage::kRestartPrompt});

  std::vector<platform::SpawnRequest> started;
  EXPECT_EQ(apply_startup_self_update(at("Launcher").string(),
                                      [&](const platform::SpawnRequest& r) -> std::optional<int> {
                                        started.push_back(r);
                                        return 77;
                                      }),
            SelfUpdateOutcome::kRelaunched);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].program, at("Launcher").string());
  EXPECT_EQ(read_file(at("Launcher")), "launcher v2");
  EXPECT_EQ(mode_of(at("Launcher")), 0755u);
  EXPECT_FALSE(fs::exists(at("Launcher.old")));
}

// A program entry whose name is not the client's still ends swapped in; one
// that cannot be swapped is a file not updated, never "Updated to ...".
TEST_F(ProgramUpdate, AProgramLeftWaitingIsNotASuccess) {
  install("Tool.exe", "tool v1");
  server_.publish(1, 1, 0, {{"Tool.exe", "tool v2"}});
  EXPECT_TRUE(run_update_check_impl(false));
  EXPECT_EQ(read_file(at("Tool.exe")), "tool v2");
  EXPECT_TRUE(runnable(at("Tool.exe")));
  EXPECT_FALSE(fs::exists(at("Tool.exe.update")));

  events_.clear();
  install("Dunmarch", "client v1");
  hold_open(at("Dunmarch"));
  server_.publish(1, 2, 0, {{"Tool.exe", "tool v2"}, {"Dunmarch", "client v2"}});
  EXPECT_FALSE(run_update_check_impl(false));
  EXPECT_EQ(read_file(at("Dunmarch")), "client v1");
  EXPECT_TRUE(saw_event_containing("1 file(s) were in use and will finish updating on next launch (e.g. Dunmarch)."));
  EXPECT_FALSE(saw_event_containing("Updated to"));
  EXPECT_FALSE(saw_event_containing("updateComplete"));
}

// A copy swapped in at start-up that cannot be started would leave the
// player without a launcher: the previous one goes back and says so.
TEST_F(ProgramUpdate, ANewLauncherThatCannotStartIsRolledBack) {
  install("Launcher", "launcher v1");
  const std::string broken = script("exit 0").replace(0, 9, "#!/nonexistent/interpreter");
  write_file(at("Launcher.update"), broken);
  record_pending_update(at("Launcher").string(), qm::test::sha256_hex_of(broken));

  EXPECT_EQ(apply_startup_self_update(at("Launcher").string()), SelfUpdateOutcome::kContinue);
  EXPECT_EQ(read_file(at("Launcher")), "launcher v1");
  EXPECT_TRUE(runnable(at("Launcher")));
  EXPECT_FALSE(fs::exists(at("Launcher.old")));
  EXPECT_EQ(boxes_, std::vector<std::string>{texts::kUpdatedLauncherWouldNotStart});

  boxes_.clear();
  EXPECT_FALSE(relaunch(at("missing").string()));
  EXPECT_EQ(boxes_, std::vector<std::string>{texts::kRestartFailed});
}

// From a published release to a started client, with real processes: the
// update run, the launcher's restart into its new copy, then the launch.
TEST_F(ProgramUpdate, EndToEndNewLauncherAndClientRunAfterTheRestart) {
  install("Launcher", script("echo old > launcher_ran"));
  install("Dunmarch", script("echo old > client_ran"));
  const std::string new_launcher = script("echo new > launcher_ran");
  const std::string new_client = script("printf '%s' \"$QMVRN_LAUNCH\" > client_ran");
  server_.publish(5, 0, 0, {{"Launcher", new_launcher}, {"Dunmarch", new_client}});

  ASSERT_TRUE(run_update_check_impl(false));
  ASSERT_EQ(apply_startup_self_update(at("Launcher").string()), SelfUpdateOutcome::kRelaunched);
  ASSERT_TRUE(wait_for_file(at("launcher_ran")));
  EXPECT_EQ(read_file(at("launcher_ran")), "new\n");
  EXPECT_EQ(read_file(at("Launcher")), new_launcher);
  EXPECT_EQ(read_file(at("Dunmarch")), new_client);
  EXPECT_TRUE(runnable(at("Launcher")));
  EXPECT_TRUE(runnable(at("Dunmarch")));

  // The restarted launcher finds the folder current and starts the client.
  events_.clear();
  run_launch("");
  ASSERT_TRUE(wait_for_file(at("client_ran")));
  EXPECT_EQ(read_file(at("client_ran")), qm::common::kStartToken);
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  EXPECT_TRUE(saw_event_containing("All files up to date (v5.0.0)"));
}

}  // namespace
}  // namespace qm::launcher
