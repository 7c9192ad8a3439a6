// Least form of the trap bar: aiming ends on a cancel; the throw's own
// message comes with the trap windows.
#include "client/windows/quests/trap_bar.h"

#include "client/base/static_reset.h"

namespace {
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { TrapBar::instance().reset(); });
}  // namespace

TrapBar& TrapBar::instance() {
  static TrapBar bar;
  return bar;
}

void TrapBar::arm(int slot) {
  armed_slot_ = slot;
  placement_slot_ = -1;
}

void TrapBar::start_placement(int slot) {
  placement_slot_ = slot;
  armed_slot_ = -1;
}

bool TrapBar::cancel_armed() {
  if (!aiming()) return false;
  reset();
  return true;
}

void TrapBar::reset() {
  armed_slot_ = -1;
  placement_slot_ = -1;
}
