// Process-wide state (stamps, limiters, statistics, the one player record)
// registers how to return to its start-up values, so that tests can begin
// each case from a fresh process state.
#pragma once

namespace qm::shared {

using StaticResetFn = void (*)();

// Adds a hook; returns true so a file can register while its statics are
// initialised: `[[maybe_unused]] const bool kReset = register_static_reset(fn);`
bool register_static_reset(StaticResetFn fn);

// Runs every hook, in the order they were registered.
void reset_process_statics();

}  // namespace qm::shared
