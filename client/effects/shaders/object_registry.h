// The per-object entries of the character looks, keyed by the 16-bit object
// id: few at a time, so a small table that grows one bucket per entry.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace qm::effects {

template <typename State>
using ObjectRegistry = std::unordered_map<std::uint16_t, State>;

template <typename State>
ObjectRegistry<State> small_object_registry() {
  ObjectRegistry<State> registry(8);
  registry.max_load_factor(1.0f);
  return registry;
}

}  // namespace qm::effects
