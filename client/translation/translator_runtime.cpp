/*
 * Holds the process-wide state of the translator link: two atomic flags and the executable's path
 * behind a mutex. The path is worked out on first request unless one was set before, and a
 * registered reset clears all three.
 */
#include "client/translation/translator_runtime.h"

#include <mutex>
#include <optional>
#include <utility>

#include "client/base/static_reset.h"
#include "client/translation/translator_process.h"

namespace chat_translator {

std::atomic<bool> worker_run_flag{false};
std::atomic<bool> translation_stopped{false};

namespace {

struct ExeSlot {
  std::mutex mutex;
  std::optional<std::filesystem::path> path;
};

ExeSlot& exe_slot() {
  static ExeSlot slot;
  return slot;
}

void reset_runtime() {
  worker_run_flag = false;
  translation_stopped = false;
  ExeSlot& slot = exe_slot();
  std::lock_guard lock(slot.mutex);
  slot.path.reset();
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_runtime);

}  // namespace

const std::filesystem::path& translator_exe() {
  ExeSlot& slot = exe_slot();
  std::lock_guard lock(slot.mutex);
  // An empty result is kept as well, so a failed lookup is not repeated until a path is set or the
  // state is reset.
  if (!slot.path) slot.path = exe_path();
  return *slot.path;
}

void set_translator_exe(std::filesystem::path exe) {
  ExeSlot& slot = exe_slot();
  std::lock_guard lock(slot.mutex);
  slot.path = std::move(exe);
}

}  // namespace chat_translator
