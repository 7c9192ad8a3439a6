/*
 * Gathers structure entries part by part into one running list and copies it into a per-map store
 * when the final part arrives; the static reset clears both along with the separate structure
 * table.
 */
#include "client/windows/arena/commander_map.h"

#include "client/base/static_reset.h"

namespace {
[[maybe_unused]] const bool kCommanderReset = qm::shared::register_static_reset([] {
  CommanderMap::instance().reset();
  crusade_structure_table().fill(CrusadeStructure{});
});
}  // namespace

CommanderMap& CommanderMap::instance() {
  static CommanderMap map;
  return map;
}

void CommanderMap::store_structures(const std::string& map_name, int first_index,
                                    const CrusadeStructure* entries, int count, bool final_part) {
  if (first_index == 0) running.clear();
  for (int i = 0; entries != nullptr && i < count; ++i) {
    const CrusadeStructure& e = entries[i];
    // Skipped kinds do not use up the list limit.
    if (e.kind < kFirstCommanderKind || e.kind > kLastCommanderKind) continue;
    if (running.size() >= kCommanderListLimit) break;
    running.push_back(e);
  }
  if (!final_part || map_name.empty()) return;
  // With 32 maps filed a new name is dropped, while a known one can still be replaced.
  if (by_map.size() >= kCommanderMapLimit && by_map.find(map_name) == by_map.end()) return;
  by_map[map_name] = running;
}

void CommanderMap::reset() {
  running.clear();
  by_map.clear();
}

std::array<CrusadeStructure, kCrusadeStructureSlots>& crusade_structure_table() {
  static std::array<CrusadeStructure, kCrusadeStructureSlots> table{};
  return table;
}
