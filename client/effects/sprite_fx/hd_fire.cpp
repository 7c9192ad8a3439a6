/*
 * Holds one replaceable drawing callback and calls it only while the `spellsHd` setting is on and
 * a callback is installed; otherwise the caller is told nothing was drawn.
 */
#include "client/effects/sprite_fx/hd_fire.h"

#include <utility>

#include "client/base/static_reset.h"
#include "client/core/settings/config_manager.h"

namespace {

// A function-local static, so it is ready even for calls made during static initialisation.
std::function<bool(int, int, int, int)>& drawer() {
  static std::function<bool(int, int, int, int)> fn;
  return fn;
}

void reset_drawer() { drawer() = nullptr; }

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_drawer);

}  // namespace

bool draw_hd_fire(int tile_x, int tile_y, int x, int y) {
  if (!ConfigManager::get().display.spellsHd || !drawer()) return false;
  return drawer()(tile_x, tile_y, x, y);
}

void set_hd_fire_drawer(std::function<bool(int, int, int, int)> fn) { drawer() = std::move(fn); }
