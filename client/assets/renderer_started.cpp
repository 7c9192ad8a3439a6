/*
 * Holds one process-wide atomic flag, false until set, that threads can read without a lock.
 */
#include "client/assets/renderer_started.h"

#include <atomic>

namespace qm::shared::sprite {
namespace {
std::atomic<bool> g_started{false};
}  // namespace

void set_renderer_started(bool started) { g_started = started; }
bool renderer_started() { return g_started; }

}  // namespace qm::shared::sprite
