// The process's arena fight effects.
#include "client/windows/arena/arena_fx_state.h"

#include "client/base/static_reset.h"

namespace {
[[maybe_unused]] const bool kArenaFxReset =
    qm::shared::register_static_reset([] { arena_fx_state() = ArenaFxState{}; });
}  // namespace

void ArenaFxState::reset_fight_block() {
  // The assignment below clears the whole object, so both records are copied out first and put
  // back after it; everything else returns to its declared initial value, last_attacker to -1.
  const ArenaBannerLatch latch = banner_latch;
  const ArenaSecondsTracking seconds = seconds_tracking;
  *this = ArenaFxState{};
  banner_latch = latch;
  seconds_tracking = seconds;
}

ArenaFxState& arena_fx_state() {
  static ArenaFxState state;
  return state;
}
