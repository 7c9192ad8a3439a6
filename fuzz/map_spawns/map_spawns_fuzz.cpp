// Arbitrary bytes as map_spawns.json through the strict reader: a failure
// leaves nothing behind, and every kept entry meets the reader's own rules.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/ui/frontend/map_spawns.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SpawnTable table;
  std::string error;
  const bool ok =
      parse_map_spawns(std::string_view(reinterpret_cast<const char*>(data), size), table, error);
  if (!ok && (!table.empty() || error.empty())) __builtin_trap();
  if (ok && !error.empty()) __builtin_trap();
  for (const auto& [name, entry] : table) {
    for (const SpawnArea& area : entry.spawns) {
      if (area.type < 10 || area.type > 151 || area.count <= 0) __builtin_trap();
    }
    for (const NpcDef& npc : entry.npcs) {
      const auto type = static_cast<std::int16_t>(npc.type);
      if (type < 10 || type > 151 || npc.pts.empty()) __builtin_trap();
      if (npc.dir < 1 || npc.dir > 8) __builtin_trap();
    }
  }
  return 0;
}
