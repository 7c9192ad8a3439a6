/*
 * Owns the playback state that playback() hands out by reference, and registers a callback that
 * sets it back to its defaults.
 */
#include "client/effects/sprite_fx/spell_hd_instances.h"

#include "client/assets/clock.h"
#include "client/base/static_reset.h"

namespace spell_hd {

namespace {

playback_state g_state;

void reset_state() { g_state = playback_state{}; }

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_state);

}  // namespace

playback_state& playback() { return g_state; }

// Keeps the low 32 bits, so the value wraps.
std::int32_t now_ms() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(qm::shared::get_time_ms())); }

}  // namespace spell_hd
