/*
 * Runs the translator as a child process and moves length-prefixed JSON frames through its pipes.
 * Starting reuses a live child, or else clears the old one, completes the settings file and spawns
 * anew. Writing sends length and body as one block, while reading polls until the requested bytes
 * are in, the deadline passes, the run flag clears or the pipe fails. The child and the timing
 * hooks are static and unlocked, shared by these functions, and a registered reset returns both to
 * their initial state.
 */
#include "client/translation/translator_process.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/translation/translator_runtime.h"
#include "client/translation/translator_texts.h"
#include "common/start_token.h"
#include "platform/executable_path.h"
#include "platform/user_settings.h"

namespace chat_translator {
namespace {

constexpr char kExeRelative[] = "translator/Glossmill";
constexpr char kHostSwitch[] = "-p";
constexpr char kSettingsOrganization[] = "Glossmill";
constexpr char kSettingsApplication[] = "Glossmill";
// QSettings files keys outside any group under this section.
constexpr char kSettingsSection[] = "General";
constexpr char kCpuCoresKey[] = "cpu_cores";
constexpr char kCpuCoresDefault[] = "1";
// The longest the reader waits between looks at the run flag and the clock.
constexpr std::chrono::milliseconds kPoll{5};

frame_timing& timing() {
  static frame_timing t;
  return t;
}

void reset_process_state() {
  current_process().child.terminate();
  timing() = frame_timing{};
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_process_state);

}  // namespace

translator_process& current_process() {
  static translator_process process;
  return process;
}

std::filesystem::path client_dir() {
  const std::filesystem::path exe = platform::executable_path();
  if (exe.empty()) return {};
  return exe.parent_path();
}

std::filesystem::path exe_path() {
  const std::filesystem::path dir = client_dir();
  if (dir.empty()) return {};
  return dir / qm::shared::data::map_path_if_packaged(kExeRelative);
}

std::filesystem::path translator_settings_file() {
  return platform::user_settings_file(kSettingsOrganization, kSettingsApplication);
}

// Adds the setting only when the file loads and lacks the key. A missing path, a failed load or an
// existing value ends the call without writing.
void ensure_cpu_cores() {
  const std::filesystem::path file = translator_settings_file();
  if (file.empty()) return;
  platform::IniFile ini;
  // An unreadable file is left alone rather than replaced by one line.
  if (!ini.load(file)) return;
  if (ini.value(kSettingsSection, kCpuCoresKey)) return;
  ini.set_value(kSettingsSection, kCpuCoresKey, kCpuCoresDefault);
  ini.save(file);
}

bool start_process(const std::filesystem::path& exe) {
  platform::ChildProcess& child = current_process().child;
  if (child.held() && child.running()) return true;
  // A child that has exited may still hold its old pipes; they are dropped before new ones are
  // made, so no leftover bytes reach the next reader.
  stop_process();
  // Done before the spawn, so the new process finds the setting in place when it starts.
  ensure_cpu_cores();

  platform::ChildSpawn spawn;
  spawn.program = exe.string();
  spawn.arguments = {kHostSwitch};
  spawn.working_dir = exe.parent_path().string();
  // The start token is the launcher's word to the client alone.
  spawn.removed_environment = {qm::common::kStartTokenVariable};
  const platform::ChildStart started = child.start(spawn);
  // Returns without a log line, unlike a failed spawn, which is logged with the child's error
  // code.
  if (started == platform::ChildStart::pipes_failed) return false;
  if (started == platform::ChildStart::spawn_failed) {
    qm::logger::write(0, qm::logger::warn, std::string(texts::kStartFailed) + std::to_string(child.error()) + ")");
    return false;
  }
  if (qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(0, qm::logger::log, std::string(texts::kStarted) + std::to_string(child.pid()) + ")");
  }
  return true;
}

void stop_process() { current_process().child.terminate(); }

void attach_pipes(int input_writer, int output_reader) {
  current_process().child = platform::ChildProcess::over_pipes(input_writer, output_reader);
}

std::string frame_body(const nlohmann::json& message) {
  // An indent of -1 gives compact output and false keeps non-ASCII characters unescaped. The
  // replace handler matters because the default one throws on invalid UTF-8, which a chat line may
  // contain.
  return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool write_frame(const nlohmann::json& message) {
  const std::string body = frame_body(message);
  // The prefix has 32 bits, so a longer body could not state its own length.
  if (body.size() > UINT32_MAX) return false;
  const auto n = static_cast<std::uint32_t>(body.size());
  std::string frame;
  frame.reserve(4 + body.size());
  // Emits the length lowest byte first: 1000 is 0x3E8 and goes out as E8 03 00 00.
  for (int shift = 0; shift < 32; shift += 8) frame.push_back(static_cast<char>((n >> shift) & 0xFF));
  frame += body;
  return current_process().child.write_all(frame.data(), frame.size());
}

bool read_frame(void* buffer, std::size_t length, std::chrono::steady_clock::time_point deadline) {
  platform::ChildProcess& child = current_process().child;
  auto* out = static_cast<char*>(buffer);
  std::size_t got = 0;
  while (got < length) {
    // Looked at on each pass, even while bytes keep arriving, so clearing the flag ends a long
    // read too.
    if (!worker_run_flag.load()) return false;
    const std::optional<std::size_t> waiting = child.bytes_waiting();
    if (!waiting) return false;
    if (*waiting > 0) {
      // Takes no more than is still wanted, leaving later bytes for the next call: with 4 wanted,
      // 1 read and 10 waiting, it asks for 3.
      const long n = child.read_some(out + got, std::min(*waiting, length - got));
      if (n <= 0) return false;
      got += static_cast<std::size_t>(n);
      continue;
    }
    // Reached only when nothing is waiting, which is why bytes already delivered are still
    // accepted after the deadline.
    if (frame_now() >= deadline) return false;
    if (timing().idle) {
      timing().idle();
    } else {
      // The short limit brings the loop back to the run flag and the clock even if the translator
      // stays silent.
      child.wait_readable(kPoll);
    }
  }
  return true;
}

void set_frame_timing(frame_timing t) { timing() = std::move(t); }

std::chrono::steady_clock::time_point frame_now() {
  return timing().now ? timing().now() : std::chrono::steady_clock::now();
}

}  // namespace chat_translator
