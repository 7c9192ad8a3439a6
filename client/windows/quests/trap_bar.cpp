// Least form: the trap configuration is not built, so arming only marks the slot.
#include "client/windows/quests/trap_bar.h"

#include "client/base/static_reset.h"

TrapBar& TrapBar::instance() {
  static TrapBar bar;
  return bar;
}

bool TrapBar::cancel_armed() {
  if (armed_ < 0) return false;
  armed_ = -1;
  return true;
}

void TrapBar::arm_slot(int slot) {
  if (slot >= 0 && slot < 4) armed_ = slot;
}

void TrapBar::reset() {
  armed_ = -1;
  wheel_open_ = false;
}

namespace {
[[maybe_unused]] const bool kTrapBarReset =
    qm::shared::register_static_reset([] { TrapBar::instance().reset(); });
}  // namespace
