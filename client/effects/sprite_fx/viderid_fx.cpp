/*
 * Keeps one Rise in a function-local static: start_rise overwrites it whole, so a new rise
 * replaces one still pending, current_rise hands out a reference to it, and a static reset empties
 * it.
 */
#include "client/effects/sprite_fx/viderid_fx.h"

#include "client/base/static_reset.h"

namespace qm::client::viderid_fx {
namespace {

constexpr std::uint8_t kDefaultDirection = 5;

Rise& stored_rise() {
  static Rise rise;
  return rise;
}
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { stored_rise() = Rise{}; });

}  // namespace

void start_rise(std::uint8_t kind, int tile_x, int tile_y, std::uint8_t direction) {
  const bool valid = direction >= 1 && direction <= 8;
  stored_rise() = Rise{true, kind, tile_x, tile_y, valid ? direction : kDefaultDirection};
}

const Rise& current_rise() { return stored_rise(); }

}  // namespace qm::client::viderid_fx
