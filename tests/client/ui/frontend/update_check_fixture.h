// The update check against the loopback update server, with a fixture
// executable and a test clock whose seconds pass in a real millisecond, so
// the check thread runs its rounds quickly and the tests can join it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/core/settings/config_manager.h"
#include "client/ui/frontend/update_check.h"
#include "tests/support/launcher_update_server.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

// What every other test runs with: no executable to hash, so a check started
// by a screen ends at once and nobody is asked for a manifest.
inline void quiet_update_check() {
  qm::client::frontend::UpdateCheckSeams seams;
  seams.executable_path = [] { return std::filesystem::path(); };
  seams.spawn = [](const platform::SpawnRequest&) -> std::optional<int> { return std::nullopt; };
  seams.close_window = [] {};
  qm::client::frontend::set_update_check_seams(seams);
}

class UpdateCheckFixture {
 public:
  using Clock = std::chrono::steady_clock;

  UpdateCheckFixture() : cwd_(dir.path()) {
    qm::client::frontend::reset_update_check();
    qm::shared::data::reset_packaged_layout_cache();
    ConfigManager::get().login.updateHost = "127.0.0.1";
    ConfigManager::get().login.updatePort = server.port();
    write_file(exe_path(), exe_bytes);
    exe_hash = sha256_hex_of(exe_bytes);
    install_seams();
  }
  ~UpdateCheckFixture() {
    qm::client::frontend::reset_update_check();
    quiet_update_check();
    ConfigManager::get().login.updateHost = "127.0.0.1";
    ConfigManager::get().login.updatePort = 80;
    qm::shared::data::reset_packaged_layout_cache();
  }

  std::filesystem::path exe_path() const { return dir.path() / exe_name; }

  void install_seams() {
    qm::client::frontend::UpdateCheckSeams seams;
    seams.executable_path = [this] {
      ++path_queries;
      return exe_path();
    };
    seams.http_get = [this](const std::string& host, int port, const std::string& path) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        request_ms_.push_back(fake_ms.load());
      }
      auto reply = qm::client::frontend::fetch_update_manifest(host, port, path);
      ++rounds_fetched;
      return reply;
    };
    seams.now = [this] { return Clock::time_point(std::chrono::milliseconds(fake_ms.load())); };
    seams.sleep_until = [this](Clock::time_point deadline) {
      ++sleeps;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const auto target = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline.time_since_epoch())
                              .count();
      std::int64_t seen = fake_ms.load();
      while (seen < target && !fake_ms.compare_exchange_weak(seen, target)) {
      }
    };
    if (!real_spawn) {
      seams.spawn = [this](const platform::SpawnRequest& request) -> std::optional<int> {
        spawned.push_back(request);
        if (!spawn_works) return std::nullopt;
        return 4242;
      };
    }
    seams.close_window = [this] { ++windows_closed; };
    qm::client::frontend::set_update_check_seams(seams);
  }

  // Waits in real time (5 s at most) for a condition the thread brings about.
  template <typename Pred>
  static bool eventually(Pred pred) {
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (!pred()) {
      if (Clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::vector<std::int64_t> request_times() {
    std::lock_guard<std::mutex> lock(mutex_);
    return request_ms_;
  }
  std::size_t requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return request_ms_.size();
  }

  static void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::path version_file() const { return dir.path() / "save" / "client_version.txt"; }

  // A manifest listing the client under `listed_name` with `sha256`.
  static std::string manifest(const std::string& listed_name, const std::string& sha256) {
    return R"({"version":{"major":1,"minor":2,"patch":3},"files":[)"
           R"({"path":"data/other.pak","sha256":"00"},)"
           R"({"path":")" +
           listed_name + R"(","sha256":")" + sha256 + R"(","size":12}]})";
  }

  TempDir dir;
  LauncherUpdateServer server;
  std::string exe_name = "Dunmarch";
  std::string exe_bytes = "fixture client build 7\n";
  std::string exe_hash;
  std::atomic<std::int64_t> fake_ms{0};
  std::atomic<int> sleeps{0};
  std::atomic<int> path_queries{0};
  std::atomic<int> rounds_fetched{0};
  std::vector<platform::SpawnRequest> spawned;
  bool spawn_works = true;
  bool real_spawn = false;  // the platform's own process start
  int windows_closed = 0;

 private:
  ScopedWorkingDir cwd_;
  std::mutex mutex_;
  std::vector<std::int64_t> request_ms_;
};

}  // namespace qm::test
