/*
 * One flag is the wheel's whole state: opening sets it, closing and the static reset clear it.
 */
#include "client/windows/quests/trap_wheel.h"

#include "client/base/static_reset.h"

namespace {
bool g_wheel_open = false;
[[maybe_unused]] const bool kWheelReset =
    qm::shared::register_static_reset([] { g_wheel_open = false; });
}  // namespace

void open_trap_wheel() { g_wheel_open = true; }
bool trap_wheel_open() { return g_wheel_open; }
void close_trap_wheel() { g_wheel_open = false; }
