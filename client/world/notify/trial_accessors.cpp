// The game object's view of the class trial: the state notice's record,
// read in place so the log never shows a stale copy.
#include "client/core/game.h"
#include "client/world/notify/world_notice_state.h"

std::uint8_t CGame::trial_active() const { return world_notice_state().trial.active; }

std::uint8_t CGame::trial_completed() const { return world_notice_state().trial.complete; }

const std::array<std::int32_t, 6>& CGame::trial_counters() const { return world_notice_state().trial.progress; }
