/*
 * Holds the one mount summon that callers share by reference, and registers a reset that disarms
 * it.
 */
#include "client/world/screen/auto_mount_summon.h"

#include "client/base/static_reset.h"

namespace {

AutoMountSummon g_summon;

void reset_summon() { g_summon = AutoMountSummon{}; }
[[maybe_unused]] const bool kSummonReset = qm::shared::register_static_reset(reset_summon);

}  // namespace

AutoMountSummon& auto_mount_summon() { return g_summon; }
