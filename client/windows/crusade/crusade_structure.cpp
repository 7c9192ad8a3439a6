/*
 * Holds the process's one table of middle-map structures and registers a static reset that refills
 * it with empty entries.
 */
#include "client/windows/crusade/crusade_structure.h"

#include "client/base/static_reset.h"

namespace {
[[maybe_unused]] const bool kTableReset =
    qm::shared::register_static_reset([] { crusade_structure_table().fill(CrusadeStructure{}); });
}  // namespace

std::array<CrusadeStructure, kCrusadeStructureSlots>& crusade_structure_table() {
  static std::array<CrusadeStructure, kCrusadeStructureSlots> table{};
  return table;
}
