// The real window under a display: the bridge bench page (one button per
// command, a log of events) loads in the web view, a click posts its command
// through the bridge, and events come back into the page; pages from
// anywhere else get no bridge. Skips cleanly without a display. With QM_LAUNCHER_SCREENSHOT set to
// a path, the screen is saved there for a look by hand.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

#include "common/start_token.h"
#include "launcher/app/app_texts.h"
#include "launcher/app/bridge_host.h"
#include "launcher/app/launch_game.h"
#include "launcher/files/launcher_keys.h"
#include "launcher/app/page_bridge.h"
#include "launcher/app/test_invites.h"
#include "launcher/app/toast.h"
#include "launcher/gui/launcher_window.h"
#include "launcher/update/launcher_state.h"
#include "tests/launcher/launcher_test_util.h"
#include "tests/support/launcher_update_server.h"
#include "tests/support/temp_dir.h"

namespace qm::launcher {
namespace {

size_t count_of(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

TEST(LauncherWindow, PageLoadsAndAClickTravelsThroughTheBridge) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  int argc = 0;
  char** argv = nullptr;
  if (!gui::init_toolkit(&argc, &argv)) GTEST_SKIP() << "display cannot be opened";

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd(dir.path());
  qm::test::ScopedEnv local("LOCALAPPDATA", std::nullopt);
  qm::test::ScopedEnv app("APPDATA", std::nullopt);
  qm::test::ScopedEnv home("HOME", (dir.path() / "home").string());
  qm::test::ScopedEnv xdg("XDG_CONFIG_HOME", (dir.path() / "xdg").string());
  std::filesystem::create_directories(dir.path() / "web");
  std::filesystem::copy_file(QM_LAUNCHER_BENCH_PAGE, dir.path() / "web/index.html");
  set_launcher_dir(dir.path().string());
  launcher_config_defaults(launcher_config());
  launcher_config().host = "127.0.0.1";
  launcher_config().port = 1;  // nothing answers: the probe and the invite say offline
  reset_invite_state();
  reset_page_ready();
  // The invite poll would wait 30 s between cycles; the rest run for real.
  set_worker_starter([](const char* kind, std::function<void()> body) {
    if (std::string(kind) != "invite-poll") std::thread(std::move(body)).detach();
  });

  ASSERT_TRUE(gui::open_main_window());
  ASSERT_TRUE(gui::iterate_until([] { return page_ready(); }, 30000)) << "the page never sent ready";
  const std::string log_script = "document.getElementById('log').textContent";
  auto page_log = [&] { return gui::run_script_in_page(log_script, 2000); };
  ASSERT_TRUE(gui::iterate_until([&] { return page_log().find("\"event\":\"version\"") != std::string::npos; }, 20000))
      << page_log();
  EXPECT_NE(page_log().find("\"event\":\"settings\""), std::string::npos);
  EXPECT_TRUE(gui::iterate_until(
      [&] { return page_log().find("\"event\":\"testInviteResult\",\"status\":\"offline\"") != std::string::npos; },
      20000));

  // A click whose command leaves a mark on disk.
  EXPECT_EQ(gui::run_script_in_page("document.querySelector('[data-cmd=saveSettings]').click(); 'ok'", 2000), "ok");
  EXPECT_TRUE(gui::iterate_until(
      [&] { return qm::test::read_file(dir.path() / "settings.ini").find("vsync = 1\n") != std::string::npos; }, 10000));

  // A click whose events come back into the page.
  gui::run_script_in_page("document.getElementById('btn-ready').click(); 'ok'", 2000);
  EXPECT_TRUE(gui::iterate_until([&] { return count_of(page_log(), "\"event\":\"version\"") >= 2; }, 20000))
      << page_log();

  // The panel opens from one click and hides from another; closing it only hides it.
  gui::run_script_in_page("document.querySelector('[data-cmd=openPanel]').click(); 'ok'", 2000);
  EXPECT_TRUE(gui::iterate_until([] { return gui::panel_window_visible(); }, 10000));
  gui::run_script_in_page("document.querySelector('[data-cmd=closePanel]').click(); 'ok'", 2000);
  EXPECT_TRUE(gui::iterate_until([] { return !gui::panel_window_visible(); }, 10000));

  if (const char* shot = std::getenv("QM_LAUNCHER_SCREENSHOT")) {
    queue_toast(texts::kInviteToastTitle, texts::kInviteApprovedText, false);
    EXPECT_TRUE(gui::save_screenshot(shot));
  }
  gui::close_main_window();
  set_worker_starter({});
  reset_invite_state();
  reset_page_ready();
}

// The bench page is loaded from one game folder; once the launcher's folder
// is another, the same page is a page from elsewhere and its commands are
// ignored. Navigating away from the web folder and opening windows are refused.
TEST(LauncherWindow, PagesFromElsewhereGetNoBridgeAnswer) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  int argc = 0;
  char** argv = nullptr;
  if (!gui::init_toolkit(&argc, &argv)) GTEST_SKIP() << "display cannot be opened";

  qm::test::TempDir dir;
  qm::test::TempDir other;
  qm::test::ScopedWorkingDir cwd(dir.path());
  // A player's own client settings must not leak into what the page shows.
  qm::test::ScopedEnv local("LOCALAPPDATA", std::nullopt);
  qm::test::ScopedEnv app("APPDATA", std::nullopt);
  qm::test::ScopedEnv home("HOME", (dir.path() / "home").string());
  qm::test::ScopedEnv xdg("XDG_CONFIG_HOME", (dir.path() / "xdg").string());
  std::filesystem::create_directories(dir.path() / "web");
  std::filesystem::copy_file(QM_LAUNCHER_BENCH_PAGE, dir.path() / "web/index.html");
  // A page outside the web folder that would save settings as soon as it runs.
  qm::test::write_file(dir.path() / "evil.html",
                       "<script>window.chrome.webview.postMessage({cmd:'saveSettings',data:{vsync:true}});</script>");
  set_launcher_dir(dir.path().string());
  launcher_config_defaults(launcher_config());
  launcher_config().host = "127.0.0.1";
  launcher_config().port = 1;
  reset_invite_state();
  reset_page_ready();
  set_worker_starter([](const char* kind, std::function<void()> body) {
    if (std::string(kind) != "invite-poll") std::thread(std::move(body)).detach();
  });

  ASSERT_TRUE(gui::open_main_window());
  ASSERT_TRUE(gui::iterate_until([] { return page_ready(); }, 30000));
  const std::string page = gui::run_script_in_page("location.href", 2000);
  EXPECT_NE(page.find("/web/index.html"), std::string::npos) << page;

  // Away to a file outside the web folder, and a new window: both refused.
  gui::run_script_in_page("location.href = 'file://" + (dir.path() / "evil.html").string() + "'; 'ok'", 2000);
  gui::run_script_in_page("window.open('file://" + (dir.path() / "evil.html").string() + "'); 'ok'", 2000);
  gui::iterate_until([] { return false; }, 1500);
  EXPECT_EQ(gui::run_script_in_page("location.href", 2000), page);
  // The ready sequence wrote the first hand-over; a saved click turns vsync on.
  auto vsync_saved = [&] {
    return qm::test::read_file(dir.path() / "settings.ini").find("vsync = 1\n") != std::string::npos;
  };
  EXPECT_FALSE(vsync_saved());

  // The same page seen from another game folder: its click is not answered.
  set_launcher_dir(other.path().string());
  gui::run_script_in_page("document.querySelector('[data-cmd=saveSettings]').click(); 'ok'", 2000);
  gui::iterate_until([] { return false; }, 1500);
  EXPECT_FALSE(std::filesystem::exists(other.path() / "settings.ini"));
  EXPECT_FALSE(vsync_saved());

  // Back in its own folder the same click is answered.
  set_launcher_dir(dir.path().string());
  gui::run_script_in_page("document.querySelector('[data-cmd=saveSettings]').click(); 'ok'", 2000);
  EXPECT_TRUE(gui::iterate_until(vsync_saved, 10000));

  gui::close_main_window();
  set_worker_starter({});
  reset_invite_state();
  reset_page_ready();
}

// The page players get: it shows the version, the update's progress with its
// file count, the settings the launcher sends, and its Play button starts the
// client. With QM_LAUNCHER_PAGE_SCREENSHOT set to a path the screen is saved.
TEST(LauncherWindow, PlayerPageShowsTheUpdateAndPlayStartsTheGame) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  int argc = 0;
  char** argv = nullptr;
  if (!gui::init_toolkit(&argc, &argv)) GTEST_SKIP() << "display cannot be opened";

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd(dir.path());
  qm::test::ScopedEnv local("LOCALAPPDATA", std::nullopt);
  qm::test::ScopedEnv app("APPDATA", std::nullopt);
  qm::test::ScopedEnv home("HOME", (dir.path() / "home").string());
  qm::test::ScopedEnv xdg("XDG_CONFIG_HOME", (dir.path() / "xdg").string());
  std::filesystem::create_directories(dir.path() / "web");
  std::filesystem::copy_file(std::string(QM_LAUNCHER_WEB_SOURCE) + "/index.html", dir.path() / "web/index.html");
  qm::test::LauncherUpdateServer server;
  server.publish(2, 3, 4, {{"data/one.txt", "1"}, {"data/two.txt", "2"}, {"data/three.txt", "3"}});
  const LauncherKeys saved_keys = launcher_keys();
  LauncherKeys keys = saved_keys;
  keys.manifest_public_key = server.key().public_key();
  set_launcher_keys(keys);
  set_launcher_dir(dir.path().string());
  launcher_config_defaults(launcher_config());
  launcher_config().host = "127.0.0.1";
  launcher_config().port = server.port();
  qm::test::write_file(dir.path() / "Dunmarch", "#!/bin/sh\n");
  std::filesystem::permissions(dir.path() / "Dunmarch", std::filesystem::perms::owner_all);
  reset_invite_state();
  reset_page_ready();
  set_worker_starter([](const char* kind, std::function<void()> body) {
    if (std::string(kind) != "invite-poll") std::thread(std::move(body)).detach();
  });
  std::vector<std::string> started;
  std::mutex started_mutex;
  set_client_spawner([&](const platform::SpawnRequest& r) -> std::optional<int> {
    std::lock_guard lock(started_mutex);
    started.push_back(r.program);
    return 4242;
  });

  ASSERT_TRUE(gui::open_main_window());
  ASSERT_TRUE(gui::iterate_until([] { return page_ready(); }, 30000)) << "the page never sent ready";
  auto text_of = [](const char* id) {
    return gui::run_script_in_page(std::string("document.getElementById('") + id + "').textContent", 2000);
  };
  EXPECT_TRUE(gui::iterate_until([&] { return text_of("status") == "Updated to v2.3.4"; }, 20000)) << text_of("status");
  EXPECT_EQ(text_of("version"), "v2.3.4");
  EXPECT_EQ(text_of("counts"), "3 file(s) updated");
  EXPECT_EQ(text_of("server"), "Server online");
  // The first hand-over the launcher wrote and sent.
  EXPECT_EQ(gui::run_script_in_page("document.getElementById('set-mode').value", 2000), "fullscreen");
  EXPECT_EQ(qm::test::read_file(dir.path() / "data/two.txt"), "2");

  if (const char* shot = std::getenv("QM_LAUNCHER_PAGE_SCREENSHOT")) {
    EXPECT_TRUE(gui::save_screenshot(shot));
  }

  gui::run_script_in_page("document.getElementById('btn-play').click(); 'ok'", 2000);
  EXPECT_TRUE(gui::iterate_until([&] {
    std::lock_guard lock(started_mutex);
    return !started.empty();
  }, 20000));
  {
    std::lock_guard lock(started_mutex);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (dir.path() / "Dunmarch").string());
  }

  gui::close_main_window();
  set_client_spawner({});
  set_worker_starter({});
  set_launcher_keys(saved_keys);
  launcher_config_defaults(launcher_config());
  reset_invite_state();
  reset_page_ready();
}

TEST(LauncherWindow, LaunchClickStartsTheClientWithTheToken) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  int argc = 0;
  char** argv = nullptr;
  if (!gui::init_toolkit(&argc, &argv)) GTEST_SKIP() << "display cannot be opened";

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd(dir.path());
  qm::test::ScopedEnv local("LOCALAPPDATA", std::nullopt);
  qm::test::ScopedEnv app("APPDATA", std::nullopt);
  qm::test::ScopedEnv home("HOME", (dir.path() / "home").string());
  qm::test::ScopedEnv xdg("XDG_CONFIG_HOME", (dir.path() / "xdg").string());
  std::filesystem::create_directories(dir.path() / "web");
  std::filesystem::copy_file(QM_LAUNCHER_BENCH_PAGE, dir.path() / "web/index.html");
  const auto client = dir.path() / "Dunmarch";
  qm::test::write_file(client, "#!/bin/sh\nprintf '%s' \"$QMVRN_LAUNCH\" > env.txt\n");
  std::filesystem::permissions(client, std::filesystem::perms::owner_all);

  qm::test::LauncherUpdateServer server;
  server.publish(1, 0, 0, {});
  const LauncherKeys saved_keys = launcher_keys();
  LauncherKeys keys = saved_keys;
  keys.manifest_public_key = server.key().public_key();
  set_launcher_keys(keys);
  set_launcher_dir(dir.path().string());
  launcher_config_defaults(launcher_config());
  launcher_config().host = "127.0.0.1";
  launcher_config().port = server.port();
  launcher_config().game_exe = "Dunmarch";
  reset_invite_state();
  reset_page_ready();
  set_worker_starter([](const char* kind, std::function<void()> body) {
    if (std::string(kind) != "invite-poll") std::thread(std::move(body)).detach();
  });
  std::optional<int> pid;
  set_client_spawner([&](const platform::SpawnRequest& r) {
    pid = platform::spawn_detached(r);
    return pid;
  });

  ASSERT_TRUE(gui::open_main_window());
  ASSERT_TRUE(gui::iterate_until([] { return page_ready(); }, 30000));
  // The ready sequence's own update run must be over before the click counts.
  gui::iterate_until([] { return !update_running.load(); }, 20000);
  gui::run_script_in_page("document.querySelector('[data-cmd=launch]').click(); 'ok'", 2000);
  ASSERT_TRUE(gui::iterate_until([&] { return pid.has_value(); }, 30000));
  int status = 0;
  ASSERT_EQ(::waitpid(*pid, &status, 0), *pid);
  EXPECT_EQ(qm::test::read_file(dir.path() / "env.txt"), qm::common::kStartToken);

  gui::close_main_window();
  set_client_spawner({});
  set_worker_starter({});
  set_launcher_keys(saved_keys);
  launcher_config_defaults(launcher_config());
  reset_invite_state();
  reset_page_ready();
}

}  // namespace
}  // namespace qm::launcher
