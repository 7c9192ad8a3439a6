// Until the sampler and its report exist the profiler only keeps its run
// state, so start-up and shut-down already call it where it belongs.
#include "client/core/sampling_profiler.h"

#include <atomic>

namespace {
std::atomic<bool> g_running{false};
}  // namespace

void start_sampling_profiler() { g_running = true; }
void stop_sampling_profiler() { g_running = false; }
bool sampling_profiler_running() { return g_running; }
