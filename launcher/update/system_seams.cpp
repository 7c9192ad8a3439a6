// Real clock and pause, or the test's.
#include "launcher/update/system_seams.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace qm::launcher {
namespace {

// Supplies the clock and the pause, each replaceable by a hook kept under one mutex. Callers copy
// the hook under the lock and run it after releasing it, so a hook may block or install another
// hook without a deadlock. With no hook set, the steady clock and a real sleep are used.
std::mutex seam_mutex;
std::function<uint64_t()> tick_source;
std::function<void(uint32_t)> sleep_hook;

}  // namespace

uint64_t tick_count_ms() {
  std::function<uint64_t()> source;
  {
    std::lock_guard lock(seam_mutex);
    source = tick_source;
  }
  if (source) return source();
  // Only differences between two readings mean anything, since the steady clock's starting point
  // is unspecified.
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

void sleep_ms(uint32_t ms) {
  std::function<void(uint32_t)> hook;
  {
    std::lock_guard lock(seam_mutex);
    hook = sleep_hook;
  }
  if (hook) {
    hook(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void set_tick_source(std::function<uint64_t()> source) {
  std::lock_guard lock(seam_mutex);
  tick_source = std::move(source);
}

void set_sleep_hook(std::function<void(uint32_t)> hook) {
  std::lock_guard lock(seam_mutex);
  sleep_hook = std::move(hook);
}

}  // namespace qm::launcher
