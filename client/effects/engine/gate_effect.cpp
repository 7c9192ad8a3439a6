/*
 * Keeps the gate's current look in one byte shared by getter and setter, which the registered
 * reset returns to 0.
 */
#include "client/effects/engine/gate_effect.h"

#include "client/base/static_reset.h"

namespace {
std::uint8_t& stored_kind() {
  static std::uint8_t kind = 0;
  return kind;
}
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { stored_kind() = 0; });
}  // namespace

std::uint8_t gate_effect_kind() { return stored_kind(); }

void set_gate_effect_kind(std::uint8_t kind) { stored_kind() = kind; }
