// Starting the client: parameters, the executable choice, the failure boxes,
// the start token given to the child alone (and accepted by the client's
// gate), and launches asked for while an update run is under way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/core/start_gate.h"
#include "common/start_token.h"
#include "launcher/app/app_texts.h"
#include "launcher/app/beta_login.h"
#include "launcher/app/launch_game.h"
#include "launcher/app/page_bridge.h"
#include "launcher/app/test_invites.h"
#include "launcher/files/launcher_keys.h"
#include "launcher/update/launcher_state.h"
#include "launcher/update/page_events.h"
#include "launcher/update/system_seams.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "tests/launcher/bridge_recorder.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/launcher/launcher_test_util.h"
#include "tests/support/launcher_update_server.h"
#include "tests/support/temp_dir.h"

namespace qm::launcher {
namespace {

using qm::test::read_file;
using qm::test::write_file;
using Strings = std::vector<std::string>;

TEST(ClientParameters, GameArgsThenOneBlankThenTheLaunchText) {
  struct Case {
    const char* game_args;
    const char* launch;
    const char* params;
  };
  const Case cases[] = {
      {"-x", "--enter-map=Dungeon_2", "-x --enter-map=Dungeon_2"},
      {"", "", ""},
      {"", "--server=beta", "--server=beta"},
      {"-a -b", "", "-a -b"},
  };
  for (const Case& c : cases) EXPECT_EQ(client_parameters(c.game_args, c.launch), c.params);
}

TEST(ClientParameters, SplitIntoArgumentsWithoutAShell) {
  struct Case {
    const char* text;
    Strings args;
  };
  const Case cases[] = {
      {"", {}},
      {"  -x   --enter-map=A ", {"-x", "--enter-map=A"}},
      {"\"a b\" c", {"a b", "c"}},
      {"; rm -rf / $(x) `y`", {";", "rm", "-rf", "/", "$(x)", "`y`"}},
      {"\"\"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::split_command_line(c.text), c.args) << c.text;
}

TEST(ClientProcess, StartsInItsOwnGroupWithDefaultSignals) {
  qm::test::TempDir dir;
  const auto script = dir.path() / "child.sh";
  write_file(script, "#!/bin/sh\nsed -n 's/^SigIgn:\\t//p' /proc/$$/status > \"$1\"\ncut -d' ' -f5 /proc/$$/stat >> \"$1\"\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // A signal the starter ignores must not stay ignored in the child.
  auto previous = std::signal(SIGUSR1, SIG_IGN);
  platform::SpawnRequest request;
  request.program = script.string();
  request.arguments = {(dir.path() / "out.txt").string()};
  const auto pid = platform::spawn_detached(request);
  std::signal(SIGUSR1, previous);
  ASSERT_TRUE(pid.has_value());
  int status = 0;
  ASSERT_EQ(::waitpid(*pid, &status, 0), *pid);
  const std::string out = read_file(dir.path() / "out.txt");
  const size_t line = out.find('\n');
  ASSERT_NE(line, std::string::npos) << out;
  const unsigned long long ignored = std::stoull(out.substr(0, line), nullptr, 16);
  EXPECT_EQ(ignored & (1ull << (SIGUSR1 - 1)), 0u) << out;
  EXPECT_EQ(std::stoi(out.substr(line + 1)), *pid) << "the child leads a group of its own";
  request.program = (dir.path() / "missing").string();
  EXPECT_FALSE(platform::spawn_detached(request).has_value());
}

class LaunchGame : public qm::test::LauncherFolderTest {
 protected:
  LaunchGame() {
    reset_invite_state();
    LauncherConfig& config = launcher_config();
    launcher_config_defaults(config);
    config.host = "127.0.0.1";
    config.port = server_.port();
    config.game_exe = "Dunmarch";
    saved_keys_ = launcher_keys();
    LauncherKeys keys = saved_keys_;
    keys.manifest_public_key = server_.key().public_key();
    set_launcher_keys(keys);
    server_.publish(1, 0, 0, {});
    set_client_spawner([this](const platform::SpawnRequest& r) -> std::optional<int> {
      spawned_.push_back(r);
      if (spawn_fails_) return std::nullopt;
      return 4242;
    });
  }
  ~LaunchGame() override {
    set_client_spawner({});
    set_launcher_keys(saved_keys_);
    launcher_config_defaults(launcher_config());
    update_running.store(false);
    reset_invite_state();
  }

  void make_client(const char* name = "Dunmarch") {
    write_file(at(name), "#!/bin/sh\nprintf '%s' \"$QMVRN_LAUNCH\" > env.txt\nprintf '%s\\n' \"$@\" > args.txt\n");
    ::chmod(at(name).c_str(), 0755);
  }

  qm::test::LauncherUpdateServer server_;
  qm::test::BridgeRecorder rec_;
  LauncherKeys saved_keys_;
  std::vector<platform::SpawnRequest> spawned_;
  bool spawn_fails_ = false;
};

TEST_F(LaunchGame, StartsTheConfiguredClientAndCloses) {
  make_client();
  launcher_config().game_args = "-x";
  launch_game("--enter-map=Dungeon_2");
  ASSERT_EQ(spawned_.size(), 1u);
  const platform::SpawnRequest& r = spawned_[0];
  EXPECT_EQ(r.program, dir_.path().string() + "/Dunmarch");
  EXPECT_EQ(r.arguments, (Strings{"-x", "--enter-map=Dungeon_2"}));
  EXPECT_EQ(r.working_dir, dir_.path().string());
  ASSERT_EQ(r.extra_environment.size(), 1u);
  EXPECT_EQ(r.extra_environment[0].first, "QMVRN_LAUNCH");
  EXPECT_EQ(r.extra_environment[0].second, qm::common::kStartToken);
  EXPECT_EQ(rec_.host.calls(), Strings{"post-close"});
}

TEST_F(LaunchGame, MissingExecutableAndFailedStartStayOpen) {
  launch_game("");
  launch_game(beta_server_option());
  make_client();
  spawn_fails_ = true;
  launch_game("");
  const std::string dir = dir_.path().string();
  EXPECT_EQ(rec_.host.calls(),
            (Strings{"message:Launcher:Game executable not found:\n" + dir + "/Dunmarch",
                     "message:Launcher:Game executable not found:\n" + dir +
                         "/Dunmarch_beta.exe\n\nBeta client binary missing. Reabri el launcher para que el "
                         "auto-update lo baje.",
                     "message:Launcher:Failed to launch game."}));
}

TEST_F(LaunchGame, BetaStartPicksTheBetaClient) {
  make_client("Dunmarch_beta.exe");
  EXPECT_TRUE(is_beta_launch(beta_server_option()));
  EXPECT_FALSE(is_beta_launch("--enter-map=x"));
  launch_game(launch_arguments_for(true));
  ASSERT_EQ(spawned_.size(), 1u);
  EXPECT_EQ(spawned_[0].program, dir_.path().string() + "/Dunmarch_beta.exe");
  EXPECT_EQ(spawned_[0].arguments, Strings{"--server=" + std::string(kDefaultBetaServer)});
}

TEST_F(LaunchGame, TokenReachesTheChildOnlyAndTheClientAcceptsIt) {
  make_client();
  ASSERT_FALSE(platform::get_env(qm::common::kStartTokenVariable).has_value());
  std::optional<int> pid;
  set_client_spawner([&](const platform::SpawnRequest& r) {
    pid = platform::spawn_detached(r);
    return pid;
  });
  launch_game("--spectate-map=Arena");
  ASSERT_TRUE(pid.has_value());
  int status = 0;
  ASSERT_EQ(::waitpid(*pid, &status, 0), *pid);
  EXPECT_EQ(read_file(at("args.txt")), "--spectate-map=Arena\n");
  const std::string seen = read_file(at("env.txt"));
  EXPECT_EQ(seen, qm::common::kStartToken);
  EXPECT_FALSE(platform::get_env(qm::common::kStartTokenVariable).has_value());
  {
    qm::test::ScopedEnv env(qm::common::kStartTokenVariable, seen);
    EXPECT_TRUE(qm::client::check_start_gate());
  }
  EXPECT_FALSE(qm::client::check_start_gate());
}

TEST_F(LaunchGame, BridgeLaunchRunsTheUpdateThenStartsWithTheFilteredMap) {
  make_client();
  handle_web_message(R"({"cmd":"launchWithMap","map":"North Farm-2!"})");
  handle_web_message(R"({"cmd":"watchSpectator","map":"!!"})");
  rec_.run_workers("launch");
  ASSERT_EQ(spawned_.size(), 2u);
  EXPECT_EQ(spawned_[0].arguments, Strings{"--enter-map=NorthFarm2"});
  EXPECT_TRUE(spawned_[1].arguments.empty());
}

TEST_F(LaunchGame, LaunchDuringARunStartsWhenTheRunEnds) {
  make_client();
  update_running.store(true);
  int waits = 0;
  set_sleep_hook([&](uint32_t) {
    if (++waits == 5) update_running.store(false);
  });
  run_launch("");
  EXPECT_EQ(waits, 5);
  EXPECT_EQ(spawned_.size(), 1u);
}

TEST_F(LaunchGame, FailedRunTellsThePageTheGameWasNotStarted) {
  make_client();
  launcher_config().port = 1;
  run_launch("");
  EXPECT_TRUE(spawned_.empty());
  const Strings events = rec_.events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), progress_event_json(texts::kLaunchNotStarted, "error", 0, -1, 0, 0));
}

}  // namespace
}  // namespace qm::launcher
