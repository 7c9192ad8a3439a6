/*
 * Keeps the process's one notice record, built on first use; the registered reset assigns defaults
 * into that same object.
 */
#include "client/world/notify/world_notice_state.h"

#include "client/base/static_reset.h"

WorldNoticeState& world_notice_state() {
  static WorldNoticeState state;
  return state;
}

namespace {
[[maybe_unused]] const bool kStateReset =
    qm::shared::register_static_reset([] { world_notice_state() = WorldNoticeState{}; });
}  // namespace
