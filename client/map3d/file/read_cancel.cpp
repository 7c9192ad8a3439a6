/*
 * Joins two stop signals in one relaxed poll: a process-wide flag and an optional per-thread
 * pointer. read_stopped doesn't look up the thread's pointer itself, so its caller must pass it
 * in.
 */
#include "client/map3d/file/read_cancel.h"

namespace map3d {

namespace {
thread_local const std::atomic<bool>* g_thread_cancel = nullptr;
}  // namespace

std::atomic<bool>& reads_cancelled() {
  static std::atomic<bool> cancelled{false};
  return cancelled;
}

void set_thread_read_cancel(const std::atomic<bool>* flag) { g_thread_cancel = flag; }

const std::atomic<bool>* thread_read_cancel() { return g_thread_cancel; }

bool read_stopped(const std::atomic<bool>* flag) {
  return reads_cancelled().load(std::memory_order_relaxed) ||
         (flag != nullptr && flag->load(std::memory_order_relaxed));
}

}  // namespace map3d
