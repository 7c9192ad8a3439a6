// Least form of the trap bar and of the throw the click handlers offer it:
// aiming ends on a throw within reach and on a cancel; the throw's own
// message comes with the trap windows.
#include "client/windows/quests/trap_bar.h"

#include <cstdlib>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/world/player/player_record.h"

namespace {
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { TrapBar::instance().reset(); });
constexpr std::uint8_t kLineColour = 10;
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

bool CGame::throw_trap_at(int tile_x, int tile_y) {
  TrapBar& bar = TrapBar::instance();
  if (!bar.aiming()) return false;
  if (player != nullptr && (std::abs(tile_x - player->x) > kTrapThrowRange ||
                            std::abs(tile_y - player->y) > kTrapThrowRange)) {
    add_event_message("Too far to throw the trap.", kLineColour, true);
    return true;
  }
  bar.reset();
  return true;
}
