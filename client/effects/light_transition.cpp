#include "client/effects/light_transition.h"

#include "client/base/static_reset.h"

LightTransition& light_transition() {
  static LightTransition transition;
  return transition;
}

void set_light_transition(int flag, std::uint32_t start_ms) {
  light_transition() = LightTransition{flag != 0, start_ms};
}

namespace {
std::uint8_t& stored_light_level() {
  static std::uint8_t level = 1;
  return level;
}
[[maybe_unused]] const bool kLevelReset =
    qm::shared::register_static_reset([] { stored_light_level() = 1; });
}  // namespace

std::uint8_t light_level() { return stored_light_level(); }

void set_light_level(std::uint8_t level) { stored_light_level() = level; }
