// Whole update runs against the loopback server in a temporary game folder:
// the events the page sees, what lands on disk, and every refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "launcher/crypto/file_hash.h"
#include "launcher/files/launcher_keys.h"
#include "launcher/files/local_data_file.h"
#include "launcher/files/self_update.h"
#include "launcher/files/verify_cache.h"
#include "launcher/update/page_events.h"
#include "launcher/update/update_run.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/launcher/launcher_test_util.h"
#include "tests/support/launcher_update_server.h"

namespace qm::launcher {
namespace {

namespace fs = std::filesystem;
using qm::test::LauncherManifestEntry;
using qm::test::read_file;
using qm::test::write_file;

std::string progress(const std::string& status, const char* state, double percent, double file,
                     uint64_t done, uint64_t total) {
  return progress_event_json(status, state, percent, file, done, total);
}

std::string error_event(const std::string& status) { return progress(status, "error", 1, -1, 0, 0); }

class UpdateRun : public qm::test::LauncherFolderTest {
 protected:
  UpdateRun() {
    saved_keys_ = launcher_keys();
    LauncherKeys keys = saved_keys_;
    keys.manifest_public_key = server_.key().public_key();
    set_launcher_keys(keys);
    LauncherConfig& config = launcher_config();
    launcher_config_defaults(config);
    config.host = "127.0.0.1";
    config.port = server_.port();
    set_page_event_sink([this](const std::string& e) {
      std::lock_guard lock(mutex_);
      events_.push_back(e);
    });
    set_window_message_sink([this](WindowMessage m) {
      std::lock_guard lock(mutex_);
      messages_.push_back(m);
    });
  }
  ~UpdateRun() override {
    set_page_event_sink({});
    set_window_message_sink({});
    set_launcher_keys(saved_keys_);
    launcher_config_defaults(launcher_config());
    set_launcher_exe_name("Launcher");
    update_running.store(false);
  }

  // Events apart from those the download reporter sends while bytes arrive.
  std::vector<std::string> main_events() const {
    std::vector<std::string> out;
    for (const std::string& e : events_) {
      if (!is_transfer_report(e)) out.push_back(e);
    }
    return out;
  }
  std::vector<std::string> transfer_reports() const {
    std::vector<std::string> out;
    for (const std::string& e : events_) {
      if (is_transfer_report(e)) out.push_back(e);
    }
    return out;
  }
  static bool is_transfer_report(const std::string& e) {
    return e.find("\"status\":\"Downloading ") != std::string::npos &&
           e.find("\"file\":0.000") == std::string::npos;
  }

  qm::test::LauncherUpdateServer server_;
  LauncherKeys saved_keys_;
  std::mutex mutex_;
  std::vector<std::string> events_;
  std::vector<WindowMessage> messages_;
};

TEST_F(UpdateRun, FetchesNewAndChangedFilesThenTheCacheSparesTheSecondRun) {
  write_file(at("same.txt"), "unchanged");
  write_file(at("changed.txt"), "old content");
  const std::vector<LauncherManifestEntry> files = {
      {"same.txt", "unchanged"},
      {"changed.txt", "new content!"},
      {"sub/new.txt", "brand new"},
  };
  server_.publish(1, 2, 3, files);

  EXPECT_TRUE(run_update_check_impl(false));
  const uint64_t total = 12 + 9;
  const std::vector<std::string> expected = {
      updating_event_json(true),
      progress("Checking for updates...", "working", 0, -1, 0, 0),
      server_status_event_json(true),
      version_event_json("1.2.3"),
      progress("Checking same.txt (1/3)", "working", 1.0 / 3, -1, 0, 0),
      progress("Checking changed.txt (2/3)", "working", 2.0 / 3, -1, 0, 0),
      progress("Checking sub/new.txt (3/3)", "working", 1, -1, 0, 0),
      update_available_event_json(2, total),
      progress("Downloading changed.txt (1/2)", "working", 0, 0, 0, total),
      progress("Downloading sub/new.txt (2/2)", "working", 12.0 / total, 0, 12, total),
      progress("Applying update...", "working", 1, -1, 0, 0),
      progress("Updated to v1.2.3", "success", 1, -1, 0, 0),
      update_complete_event_json(2, false),
      updating_event_json(false),
  };
  EXPECT_EQ(main_events(), expected);
  // The clock stands still, so each download reports once: its first call.
  const std::vector<std::string> reports = transfer_reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("\"status\":\"Downloading changed.txt (1/2)\""), std::string::npos);
  EXPECT_NE(reports[1].find("\"status\":\"Downloading sub/new.txt (2/2)\""), std::string::npos);
  EXPECT_TRUE(messages_.empty());

  EXPECT_EQ(read_file(at("changed.txt")), "new content!");
  EXPECT_EQ(read_file(at("sub/new.txt")), "brand new");
  EXPECT_FALSE(fs::exists(at("updates")));
  const VerifyCache cache = load_verify_cache();
  EXPECT_EQ(cache.size(), 2u) << "only files present when compared";
  EXPECT_EQ(cache.at("changed.txt").sha256, qm::test::sha256_hex_of("old content"));

  // Second run: the installed files are hashed once more (new times), then a
  // third run finds every file in the cache and fetches nothing.
  events_.clear();
  EXPECT_TRUE(run_update_check_impl(false));
  server_.clear_requests();
  events_.clear();
  // Same size and time, other bytes: a trusted cache entry is never re-read.
  const auto kept_time = fs::last_write_time(at("same.txt"));
  write_file(at("same.txt"), "UNCHANGED");
  fs::last_write_time(at("same.txt"), kept_time);
  EXPECT_TRUE(run_update_check_impl(false));
  EXPECT_EQ(server_.requests(),
            (std::vector<std::string>{"/update.manifest.json", "/update.manifest.json.sig"}));
  EXPECT_EQ(main_events()[main_events().size() - 3],
            progress("All files up to date (v1.2.3)", "success", 1, -1, 0, 0));
  EXPECT_EQ(main_events()[main_events().size() - 2], update_complete_event_json(0, false));

  // Repair checks nothing against the cache: every file is fetched again and
  // the cache file stays as it was.
  const std::string cache_text = read_file(verify_cache_path());
  server_.clear_requests();
  events_.clear();
  EXPECT_TRUE(run_update_check_impl(true));
  EXPECT_EQ(server_.requests().size(), 2u + 3u);
  EXPECT_EQ(read_file(at("same.txt")), "unchanged");
  EXPECT_EQ(read_file(verify_cache_path()), cache_text);
  for (const std::string& e : main_events()) EXPECT_EQ(e.find("Checking same"), std::string::npos);
}

TEST_F(UpdateRun, RefusalsReportTheirEventAndWriteNothing) {
  struct Case {
    const char* name;
    std::function<void(qm::test::LauncherUpdateServer&)> serve;
    std::string error;
    bool reached_download;
  };
  const std::string blocked = "Update blocked: missing or malformed manifest signature.";
  const std::vector<Case> cases = {
      {"signature by another key",
       [](auto& s) {
         s.publish(1, 0, 0, {{"a.txt", "A"}});
         s.set_signature(qm::test::LauncherTestKey(0x77).sign(
             qm::test::launcher_manifest_json(1, 0, 0, {{"a.txt", "A"}})));
       },
       "Update blocked: manifest signature is INVALID (tampered or wrong key).", false},
      {"manifest changed after signing",
       [](auto& s) {
         const std::string text = qm::test::launcher_manifest_json(1, 0, 0, {{"a.txt", "A"}});
         s.set_manifest(text + " ");
         s.set_signature(s.key().sign(text));
       },
       "Update blocked: manifest signature is INVALID (tampered or wrong key).", false},
      {"signature missing", [](auto& s) {
         s.publish(1, 0, 0, {{"a.txt", "A"}});
         s.set_status("/update.manifest.json.sig", 404);
       }, blocked, false},
      {"signature of 63 bytes", [](auto& s) {
         s.publish(1, 0, 0, {{"a.txt", "A"}});
         s.set_signature(std::string(63, 'x'));
       }, blocked, false},
      {"path with ..", [](auto& s) { s.publish(1, 0, 0, {{"../outside.txt", "A"}}); },
       "Invalid manifest from server.", false},
      {"absolute path", [](auto& s) { s.publish(1, 0, 0, {{"/tmp/outside.txt", "A"}}); },
       "Invalid manifest from server.", false},
      {"drive prefix", [](auto& s) { s.publish(1, 0, 0, {{"C:/outside.txt", "A"}}); },
       "Invalid manifest from server.", false},
      {"file without a size", [](auto& s) { s.publish(1, 0, 0, {{"a.txt", "A", "", false}}); },
       "Invalid manifest from server.", false},
      {"negative size", [](auto& s) { s.publish(1, 0, 0, {{"a.txt", "A", ",\"size\":-5", false}}); },
       "Invalid manifest from server.", false},
      {"size beyond the range", [](auto& s) { s.publish(1, 0, 0, {{"a.txt", "A", ",\"size\":1e20", false}}); },
       "Invalid manifest from server.", false},
      {"tampered file",
       [](auto& s) {
         s.publish(1, 0, 0, {{"a.txt", "AAAA"}});
         s.set_file("a.txt", "EVIL");
       },
       "File verification failed.", true},
      {"truncated download",
       [](auto& s) {
         s.publish(1, 0, 0, {{"a.txt", std::string(5000, 'A')}});
         s.set_truncated_file("a.txt", std::string(100, 'A'), 5000);
       },
       "Download failed. Check your connection.", true},
      {"body longer than listed",
       [](auto& s) {
         s.publish(1, 0, 0, {{"a.txt", std::string(5000, 'A')}});
         s.set_endless_file("a.txt");
       },
       "Download failed. Check your connection.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qm::test::TempDir game;
    qm::test::ScopedWorkingDir cwd(game.path());
    set_launcher_dir(game.path().string());
    reset_game_layout_flag();
    write_file(game.path() / "a.txt", "original");
    qm::test::LauncherUpdateServer server;
    LauncherKeys keys = launcher_keys();
    keys.manifest_public_key = server.key().public_key();
    set_launcher_keys(keys);
    launcher_config().port = server.port();
    c.serve(server);
    events_.clear();

    EXPECT_FALSE(run_update_check_impl(false));
    const std::vector<std::string> events = main_events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], error_event(c.error));
    EXPECT_EQ(events.back(), updating_event_json(false));
    for (const std::string& e : events) EXPECT_EQ(e.find("updateComplete"), std::string::npos);
    EXPECT_EQ(read_file(game.path() / "a.txt"), "original");
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(game.path())) {
      const std::string rel = fs::relative(entry.path(), game.path()).string();
      if (c.reached_download && (rel == "updates" || rel == "launcher_verify_cache.txt")) continue;
      if (rel.starts_with("updates/")) {
        EXPECT_NE(c.error, "File verification failed.") << "the bad download is deleted";
        EXPECT_LE(fs::file_size(entry.path()), 5000u);
        continue;
      }
      names.push_back(rel);
    }
    EXPECT_EQ(names, std::vector<std::string>{"a.txt"});
    EXPECT_FALSE(fs::exists("/tmp/outside.txt"));
    EXPECT_FALSE(fs::exists(game.path().parent_path() / "outside.txt"));
    EXPECT_FALSE(update_running.load());
  }
}

// A hostile or broken server cannot hold memory, disk or the run: an endless,
// oversized or trickling manifest, signature or file ends in that step's
// error, and nothing is installed. The trickle moves the test's clock, so the
// minute-long rate window costs no real time.
TEST_F(UpdateRun, EndlessOversizedAndTricklingBodiesEndInTheirErrorWithNothingInstalled) {
  struct Case {
    const char* name;
    std::function<void(qm::test::LauncherUpdateServer&)> serve;
    std::string error;
    bool reached_download;
  };
  const std::string blocked = "Update blocked: missing or malformed manifest signature.";
  const std::string invalid = "Invalid manifest from server.";
  const std::string failed = "Download failed. Check your connection.";
  const std::vector<LauncherManifestEntry> release = {{"a.txt", std::string(5000, 'A')}};
  const std::string manifest = qm::test::launcher_manifest_json(1, 0, 0, release);
  // Complete and valid bodies, only slow: without the rate rule they would be
  // taken (16 bytes per 2 s; the 64-byte signature at 16 bytes per 20 s).
  const std::string padded_manifest = manifest + std::string(3200, ' ');
  auto every_2s = [this] { now_ms_ += 2000; };
  auto every_20s = [this] { now_ms_ += 20000; };
  const std::vector<Case> cases = {
      {"endless manifest", [&](auto& s) { s.publish(1, 0, 0, release); s.set_endless("/update.manifest.json"); },
       invalid, false},
      {"oversized manifest",
       [&](auto& s) {
         s.publish(1, 0, 0, release);
         s.set_manifest(manifest + std::string(5u << 20, ' '));
       },
       invalid, false},
      {"trickling manifest",
       [&](auto& s) {
         s.publish(1, 0, 0, release);
         s.set_manifest(padded_manifest);
         s.set_trickle("/update.manifest.json", padded_manifest, every_2s);
       },
       failed, false},
      {"endless signature",
       [&](auto& s) { s.publish(1, 0, 0, release); s.set_endless("/update.manifest.json.sig"); }, blocked, false},
      {"signature of 65 bytes",
       [&](auto& s) {
         s.publish(1, 0, 0, release);
         s.set_signature(s.key().sign(manifest) + "x");
       },
       blocked, false},
      {"trickling signature",
       [&](auto& s) {
         s.publish(1, 0, 0, release);
         s.set_trickle("/update.manifest.json.sig", s.key().sign(manifest), every_20s);
       },
       blocked, false},
      {"endless file", [&](auto& s) { s.publish(1, 0, 0, release); s.set_endless_file("a.txt"); }, failed, true},
      {"file longer than listed",
       [&](auto& s) { s.publish(1, 0, 0, release); s.set_file("a.txt", std::string(5001, 'A')); }, failed, true},
      {"trickling file",
       [&](auto& s) {
         s.publish(1, 0, 0, release);
         s.set_trickle("/launcher_files/a.txt", release[0].body, every_2s);
       },
       failed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qm::test::TempDir game;
    qm::test::ScopedWorkingDir cwd(game.path());
    set_launcher_dir(game.path().string());
    reset_game_layout_flag();
    write_file(game.path() / "a.txt", "original");
    qm::test::LauncherUpdateServer server;
    LauncherKeys keys = launcher_keys();
    keys.manifest_public_key = server.key().public_key();
    set_launcher_keys(keys);
    launcher_config().port = server.port();
    c.serve(server);
    events_.clear();

    EXPECT_FALSE(run_update_check_impl(false));
    const std::vector<std::string> events = main_events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], error_event(c.error));
    EXPECT_EQ(events.back(), updating_event_json(false));
    EXPECT_NE(std::find(events.begin(), events.end(), server_status_event_json(true)), events.end());
    EXPECT_EQ(read_file(game.path() / "a.txt"), "original");
    for (const auto& entry : fs::recursive_directory_iterator(game.path())) {
      const std::string rel = fs::relative(entry.path(), game.path()).string();
      if (rel == "a.txt") continue;
      EXPECT_TRUE(c.reached_download) << rel;
      if (rel.starts_with("updates/")) {
        EXPECT_LE(fs::file_size(entry.path()), 5000u) << rel;
      }
    }
    EXPECT_FALSE(update_running.load());
  }
}

TEST_F(UpdateRun, OfflineServerIsReportedWithTheStatus) {
  server_.set_status("/update.manifest.json", 404);
  EXPECT_FALSE(run_update_check_impl(false));
  EXPECT_EQ(events_, (std::vector<std::string>{
                         updating_event_json(true),
                         progress("Checking for updates...", "working", 0, -1, 0, 0),
                         error_event("Offline: HTTP 404"),
                         server_status_event_json(false),
                         updating_event_json(false),
                     }));
}

TEST_F(UpdateRun, ARunUnderWayKeepsASecondOneOutWithoutEvents) {
  update_running.store(true);
  EXPECT_FALSE(run_update_check_impl(false));
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(server_.requests().empty());
}

// A file that could not be replaced leaves the folder out of date: the run
// warns, reports no success and returns false, so no client starts on it.
TEST_F(UpdateRun, FilesInUseAreAWarningAndNotASuccess) {
  write_file(at("busy1.txt"), "old1");
  write_file(at("busy2.txt"), "old2");
  hold_open(at("busy1.txt"));
  hold_open(at("busy2.txt"));
  server_.publish(2, 0, 0, {{"busy1.txt", "new1"}, {"busy2.txt", "new2"}, {"free.txt", "free"}});
  EXPECT_FALSE(run_update_check_impl(false));
  const std::vector<std::string> events = main_events();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[events.size() - 2],
            progress("2 file(s) were in use and will finish updating on next launch (e.g. busy1.txt).",
                     "warning", 1, -1, 0, 0));
  EXPECT_EQ(events.back(), updating_event_json(false));
  for (const std::string& e : events) {
    EXPECT_EQ(e.find("Updated to"), std::string::npos);
    EXPECT_EQ(e.find("updateComplete"), std::string::npos);
  }
  EXPECT_EQ(read_file(at("busy1.txt")), "old1");
  EXPECT_EQ(read_file(at("free.txt")), "free");
  EXPECT_FALSE(fs::exists(at("updates")));
  EXPECT_FALSE(update_running.load());
}

// An install that kept the other platform's names: the entries named like
// the running launcher and like game_exe are still the two programs.
TEST_F(UpdateRun, SwapsTheClientAndAsksForARestartAfterANewLauncher) {
  set_launcher_exe_name("Launcher.exe");
  launcher_config().game_exe = "Dunmarch.exe";
  make_new_layout();
  write_file(at("Play Oathmere.exe"), "client v1");
  write_file(at("Launcher.exe"), "launcher v1");
  server_.publish(3, 1, 0, {{"Dunmarch.exe", "client v2"},
                            {"Launcher.exe", "launcher v2"},
                            {"web/index.html", "<html>"}});
  EXPECT_TRUE(run_update_check_impl(false));
  EXPECT_EQ(read_file(at("Play Oathmere.exe")), "client v2");
  EXPECT_FALSE(fs::exists(at("Play Oathmere.exe.update")));
  EXPECT_FALSE(fs::exists(at("Play Oathmere.exe.old")));
  EXPECT_EQ(read_file(at("Launcher.exe")), "launcher v1") << "a running executable is never overwritten";
  EXPECT_EQ(read_file(at("Launcher.exe.update")), "launcher v2");
  EXPECT_EQ(read_file(at("graphics/web/index.html")), "<html>");
  EXPECT_FALSE(fs::exists(at("system/updates")));
  const std::vector<std::string> events = main_events();
  EXPECT_EQ(events[events.size() - 3],
            progress("Updated to v3.1.0 \u2014 restart launcher to apply", "success", 1, -1, 0, 0));
  EXPECT_EQ(events[events.size() - 2], update_complete_event_json(3, true));
  EXPECT_EQ(messages_, std::vector<WindowMessage>{WindowMessage::kRestartPrompt});

  // The launcher's own copy was checked against the manifest, so the next
  // start may swap it in.
  EXPECT_TRUE(apply_self_update(at("Launcher.exe").string()));
  EXPECT_EQ(read_file(at("Launcher.exe")), "launcher v2");
}

TEST_F(UpdateRun, PageFilesAloneReloadThePage) {
  server_.publish(1, 0, 0, {{"web/app.js", "js"}});
  EXPECT_TRUE(run_update_check_impl(false));
  EXPECT_EQ(read_file(at("web/app.js")), "js");
  EXPECT_EQ(messages_, std::vector<WindowMessage>{WindowMessage::kReloadPage});
}

TEST_F(UpdateRun, APendingLauncherCopyWithTheListedDigestOnlyNeedsARestart) {
  write_file(at("Launcher"), "launcher v1");
  write_file(at("Launcher.update"), "launcher v2");
  server_.publish(1, 4, 0, {{"Launcher", "launcher v2"}});
  EXPECT_TRUE(run_update_check_impl(false));
  const std::vector<std::string> events = main_events();
  EXPECT_EQ(events[events.size() - 3],
            progress("Update downloaded (v1.4.0) - restart launcher to apply", "success", 1, -1, 0, 0));
  EXPECT_EQ(events[events.size() - 2], update_complete_event_json(0, true));
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(apply_self_update(at("Launcher").string()));
}

TEST_F(UpdateRun, LinuxEntriesAreSkippedButCounted) {
  write_file(at("a.txt"), "A");
  server_.publish(1, 0, 0, {{"a.txt", "A"}, {"b.so", "B", ",\"platform\":\"linux\""}});
  EXPECT_TRUE(run_update_check_impl(false));
  const std::vector<std::string> events = main_events();
  EXPECT_EQ(events[4], progress("Checking a.txt (1/2)", "working", 0.5, -1, 0, 0));
  EXPECT_EQ(events[5], progress("All files up to date (v1.0.0)", "success", 1, -1, 0, 0));
  EXPECT_FALSE(fs::exists(at("b.so")));
}

TEST_F(UpdateRun, APlainDataFileIsEncipheredLocallyInsteadOfDownloaded) {
  write_file(at("Dunmarch"), "client");
  write_file(at("sprites/a.pak"), "plain pak");
  const LauncherKeys keys = launcher_keys();
  const std::vector<uint8_t> plain{'p', 'l', 'a', 'i', 'n', ' ', 'p', 'a', 'k'};
  const std::vector<uint8_t> vrnf = make_vrnf(plain, keys.data_file_key.data());
  server_.publish(1, 0, 0, {{"Dunmarch", "client"},
                            {"sprites/a.pak", std::string(vrnf.begin(), vrnf.end())}});
  server_.clear_requests();
  EXPECT_TRUE(run_update_check_impl(false));
  EXPECT_EQ(server_.requests().size(), 2u) << "nothing downloaded";
  EXPECT_FALSE(fs::exists(at("sprites/a.pak")));
  EXPECT_TRUE(is_encrypted_data_file(at("sprites/a.vrndata").string()));
  EXPECT_EQ(read_file(at("logs/launcher_migrate.log")),
            "cifrados en la PC (sin bajar): 1, renombrados a .vrndata: 0\r\n");
  EXPECT_EQ(load_verify_cache().at("sprites/a.pak").sha256,
            sha256_hex(vrnf.data(), vrnf.data() + vrnf.size()));
}

// Files are hashed ahead on workers, but one the comparison itself rewrites
// is seen as the in-order check sees it: the pack enciphered for the first
// entry is the second entry's file, already current.
TEST_F(UpdateRun, AFileRewrittenByAnEarlierEntryIsCheckedAfterIt) {
  write_file(at("Dunmarch"), "client");
  write_file(at("sprites/a.pak"), "plain pak");
  const LauncherKeys keys = launcher_keys();
  const std::vector<uint8_t> plain{'p', 'l', 'a', 'i', 'n', ' ', 'p', 'a', 'k'};
  const std::vector<uint8_t> vrnf = make_vrnf(plain, keys.data_file_key.data());
  const std::string enciphered(vrnf.begin(), vrnf.end());
  server_.publish(1, 0, 0, {{"Dunmarch", "client"}, {"sprites/a.pak", enciphered}, {"sprites/a.vrndata", enciphered}});
  server_.clear_requests();
  EXPECT_TRUE(run_update_check_impl(false));
  EXPECT_EQ(server_.requests().size(), 2u) << "nothing downloaded";
  EXPECT_EQ(read_file(at("sprites/a.vrndata")), enciphered);
}

TEST_F(UpdateRun, StatusProbeRunsAnUpdateOnlyWhenTheServerAnswers) {
  server_.set_status("/update.manifest.json", 503);
  probe_server_status();
  EXPECT_EQ(events_, std::vector<std::string>{server_status_event_json(false)});

  events_.clear();
  server_.publish(1, 0, 0, {});
  probe_server_status();
  ASSERT_GE(events_.size(), 3u);
  EXPECT_EQ(events_[0], server_status_event_json(true));
  EXPECT_EQ(events_[1], updating_event_json(true));
  EXPECT_EQ(events_.back(), updating_event_json(false));

  // With a run under way the probe still reports, and its own run adds nothing.
  events_.clear();
  update_running.store(true);
  probe_server_status();
  EXPECT_EQ(events_, std::vector<std::string>{server_status_event_json(true)});
}

// A read that fails part-way is no digest: the file counts as changed and
// nothing about it goes into the cache.
TEST_F(UpdateRun, AnUnreadableLocalFileIsNeverCached) {
  fs::create_directories(at("odd.txt"));
  write_file(at("fine.txt"), "fine");
  server_.publish(1, 0, 0, {{"odd.txt", "file"}, {"fine.txt", "fine"}});
  server_.clear_requests();
  run_update_check_impl(false);
  const VerifyCache cache = load_verify_cache();
  EXPECT_EQ(cache.count("odd.txt"), 0u);
  EXPECT_EQ(cache.count("fine.txt"), 1u);
  const std::vector<std::string> requests = server_.requests();
  EXPECT_NE(std::find(requests.begin(), requests.end(), "/launcher_files/odd.txt"), requests.end());
}

}  // namespace
}  // namespace qm::launcher
