/*
 * Keeps one shared light level, 0 until set_light_level accepts a value from 1 to 3; other values
 * leave the old level standing.
 */
#include "client/effects/map_darkness.h"

#include "client/base/static_reset.h"

namespace {

int& stored_light_level() {
  static int level = 0;
  return level;
}
[[maybe_unused]] const bool kLevelReset =
    qm::shared::register_static_reset([] { stored_light_level() = 0; });

}  // namespace

void set_light_level(std::uint32_t level) {
  if (level >= 1 && level <= 3) stored_light_level() = static_cast<int>(level);
}

int light_level() { return stored_light_level(); }
