// The check thread and the state it shares with the interface thread. The
// flags are atomics; the two texts live under one mutex. cpp-httplib stays in
// update_fetch.cpp.
#include "client/ui/frontend/update_check.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "client/assets/install_layout.h"
#include "client/base/atomic_write.h"
#include "client/base/logger.h"
#include "client/render/backend.h"
#include "client/core/settings/config_manager.h"
#include "client/ui/frontend/update_manifest.h"
#include "common/crypto/sha256.h"
#include "platform/executable_path.h"

namespace qm::client::frontend {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char kManifestPath[] = "/update.manifest.json";
constexpr int kRoundSeconds = 300;
constexpr char kClientName[] = "Dunmarch.exe";

struct UpdateCheck {
  std::atomic<bool> started{false};
  std::atomic<bool> available{false};
  std::atomic<bool> dismissed{false};
  std::atomic<bool> done{false};
  std::atomic<bool> wake{false};
  std::atomic<bool> stop{false};
  std::atomic<bool> launch_failed{false};

  std::mutex version_mutex;
  std::string installed;
  std::string latest;

  // Guards the seams and the thread handle; also the real sleep's wait.
  std::mutex control_mutex;
  std::condition_variable stop_signal;
  UpdateCheckSeams seams;
  std::thread thread;
};

// Never destroyed: the thread may still run while the process ends.
UpdateCheck& check() {
  static auto* state = new UpdateCheck;
  return *state;
}

void log_line(int level, const std::string& text) {
  qm::logger::write(0, level, "[update] " + text);
}

void set_text(std::string UpdateCheck::*member, const std::string& value) {
  UpdateCheck& s = check();
  std::lock_guard<std::mutex> lock(s.version_mutex);
  s.*member = value;
}

std::string get_text(std::string UpdateCheck::*member) {
  UpdateCheck& s = check();
  std::lock_guard<std::mutex> lock(s.version_mutex);
  return s.*member;
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

class Worker {
 public:
  Worker(int delay, std::string host, int port, UpdateCheckSeams seams)
      : delay_(delay), host_(std::move(host)), port_(port), seams_(std::move(seams)) {}

  void run() {
    const fs::path exe = seams_.executable_path ? seams_.executable_path()
                                                : platform::executable_path();
    const std::string hash = exe.empty() ? "" : qm::common::crypto::sha256_file_hex(exe.string());
    if (hash.empty()) {
      log_line(qm::logger::warn, "the running executable cannot be read; no update check");
      check().done.store(true);
      return;
    }
    const std::string name = client_manifest_name(exe);
    read_version_file(hash);
    sleep_seconds(delay_);
    while (!check().stop.load()) {
      round(hash, name);
      check().done.store(true);
      sleep_seconds(kRoundSeconds);
    }
  }

 private:
  Clock::time_point now() const { return seams_.now ? seams_.now() : Clock::now(); }

  void sleep_until(Clock::time_point deadline) {
    if (seams_.sleep_until) {
      seams_.sleep_until(deadline);
      return;
    }
    UpdateCheck& s = check();
    std::unique_lock<std::mutex> lock(s.control_mutex);
    s.stop_signal.wait_until(lock, deadline, [&s] { return s.stop.load(); });
  }

  // A wake cuts the sleep short within a second and is used up by it.
  void sleep_seconds(int seconds) {
    UpdateCheck& s = check();
    for (int i = 0; i < seconds; ++i) {
      if (s.stop.load() || s.wake.exchange(false)) return;
      sleep_until(now() + std::chrono::seconds(1));
    }
  }

  void read_version_file(const std::string& hash) {
    const std::string path = qm::shared::data::resolve_data_path(kClientVersionFile);
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::string text(kMaxClientVersionBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    const auto record = read_client_version_text(text);
    if (!record) {
      log_line(qm::logger::warn, "save/client_version.txt is unreadable; ignored");
      return;
    }
    if (record->hash == hash) set_text(&UpdateCheck::installed, record->version);
  }

  void write_version_file(const std::string& hash, const std::string& version) {
    std::error_code ignored;
    fs::create_directories(qm::shared::data::map_path_if_packaged("save"), ignored);
    // A failure is logged by the write; the version stays known for this run.
    qm::shared::write_file_atomic(qm::shared::data::map_path_if_packaged(kClientVersionFile),
                                  client_version_file_text(hash, version));
  }

  void round(const std::string& hash, const std::string& name) {
    const UpdateHttpReply reply = seams_.http_get ? seams_.http_get(host_, port_, kManifestPath)
                                                  : fetch_update_manifest(host_, port_, kManifestPath);
    if (!reply.ok) return;
    const auto manifest = read_update_manifest(reply.body);
    if (!manifest) return;
    const std::string version = manifest->version_text();
    const UpdateManifestFile* entry = manifest->find(name);
    if (entry == nullptr) return;
    if (entry->sha256 != hash) {
      set_text(&UpdateCheck::latest, version);
      check().available.store(true);
      return;
    }
    if (get_text(&UpdateCheck::installed) == version) return;
    set_text(&UpdateCheck::installed, version);
    write_version_file(hash, version);
  }

  int delay_;
  std::string host_;
  int port_;
  UpdateCheckSeams seams_;
};

}  // namespace

std::string client_manifest_name(const fs::path& executable_path) {
  const std::string full = executable_path.string();
  const std::size_t slash = full.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? full : full.substr(slash + 1);
  const std::string packaged = lower(qm::shared::data::map_data_path(kClientName));
  const std::string key = lower(name);
  if (!packaged.empty() && key == packaged) return kClientName;
  // This platform's executables carry no ".exe": the same rule without it.
  constexpr std::string_view kExe = ".exe";
  if (packaged.ends_with(kExe) && key == packaged.substr(0, packaged.size() - kExe.size())) {
    return std::string(kClientName, sizeof kClientName - 1 - kExe.size());
  }
  return name;
}

bool start_update_check(int delay_seconds) {
  UpdateCheck& s = check();
  bool expected = false;
  if (!s.started.compare_exchange_strong(expected, true)) return true;
  const ConfigManager& config = ConfigManager::get();
  std::lock_guard<std::mutex> lock(s.control_mutex);
  auto worker = std::make_shared<Worker>(std::max(0, delay_seconds), config.login.updateHost,
                                         config.login.updatePort, s.seams);
  s.thread = std::thread([worker] { worker->run(); });
  return false;
}

bool update_check_state() { return check().available.load(); }
bool update_dismissed() { return check().dismissed.load(); }
bool update_check_done() { return check().done.load(); }
std::string installed_client_version() { return get_text(&UpdateCheck::installed); }
std::string available_client_version() { return get_text(&UpdateCheck::latest); }
bool dismiss_update() { return check().dismissed.exchange(true); }

bool notify_update_available() {
  UpdateCheck& s = check();
  s.dismissed.exchange(false);
  const bool previous = s.available.exchange(true);
  s.wake.exchange(true);
  return previous;
}

bool launcher_start_failed() { return check().launch_failed.load(); }

bool launch_launcher_and_close() {
  UpdateCheck& s = check();
  UpdateCheckSeams seams;
  {
    std::lock_guard<std::mutex> lock(s.control_mutex);
    seams = s.seams;
  }
  const fs::path exe = seams.executable_path ? seams.executable_path()
                                             : platform::executable_path();
  const fs::path dir = exe.parent_path();
  platform::SpawnRequest request;
  request.program = (dir / "Launcher").string();
  request.working_dir = dir.string();
  const std::optional<int> child =
      seams.spawn ? seams.spawn(request) : platform::spawn_detached(request);
  if (!child) {
    s.launch_failed.store(true);
    log_line(qm::logger::error, "the Launcher could not be started from " + request.program +
                                    "; the client stays open");
    return false;
  }
  s.launch_failed.store(false);
  if (seams.close_window) {
    seams.close_window();
  } else {
    qm::shared::render::close_window();
  }
  return true;
}

void set_update_check_seams(UpdateCheckSeams seams) {
  UpdateCheck& s = check();
  std::lock_guard<std::mutex> lock(s.control_mutex);
  s.seams = std::move(seams);
}

void reset_update_check() {
  UpdateCheck& s = check();
  std::thread running;
  {
    std::lock_guard<std::mutex> lock(s.control_mutex);
    s.stop.store(true);
    running = std::move(s.thread);
  }
  s.stop_signal.notify_all();
  if (running.joinable()) running.join();
  std::lock_guard<std::mutex> lock(s.control_mutex);
  s.started.store(false);
  s.available.store(false);
  s.dismissed.store(false);
  s.done.store(false);
  s.wake.store(false);
  s.launch_failed.store(false);
  s.stop.store(false);
  set_text(&UpdateCheck::installed, "");
  set_text(&UpdateCheck::latest, "");
}

}  // namespace qm::client::frontend
