// Crusade structure lists: the structure store keeps them by map; the middle
// map's structures are also mirrored into the game screen's table.
#include <algorithm>
#include <string>
#include <vector>

#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/windows/crusade/crusade_structure.h"
#include "client/windows/crusade/crusade_structure_store.h"
#include "client/world/notify/party_notices.h"

namespace {
constexpr std::size_t kEntriesAt = 20;
constexpr std::size_t kEntrySize = 6;
constexpr const char* kMiddleMap = "2ndmiddle";
}  // namespace

void notice_crusade_structures(CGame& game, const NotifyReader& message, bool final_part) {
  const std::string map = message.text(6, kNoticeNameWidth);
  const std::size_t first = message.u16(17);
  const std::size_t claimed = message.u8(19);
  // A list cut short keeps only the entries it holds whole: reading zeros for
  // the rest would wipe markers the server never meant to clear.
  const std::size_t whole =
      message.length() > kEntriesAt ? (message.length() - kEntriesAt) / kEntrySize : 0;
  const std::size_t count = std::min(claimed, whole);
  if (count < claimed && qm::logger::is_enabled(qm::logger::error)) {
    qm::logger::write(1, qm::logger::error,
                      "[notify] crusade structure list claims " + std::to_string(claimed) +
                          " entries but holds " + std::to_string(count));
  }
  std::vector<CrusadeStructure> entries(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kEntriesAt + i * kEntrySize;
    entries[i] = CrusadeStructure{message.u8(at), message.i16(at + 1), message.i16(at + 3), message.u8(at + 5)};
  }
  store_crusade_structures(map, static_cast<int>(first), entries.data(), static_cast<int>(count),
                           final_part);
  if (map != kMiddleMap) return;
  game.structure_map_name = kMiddleMap;
  auto& table = crusade_structure_table();
  // Entries past the table's end have no slot.
  for (std::size_t i = 0; i < count && first + i < table.size(); ++i) table[first + i] = entries[i];
  if (!final_part) return;
  for (std::size_t i = first + count; i < table.size(); ++i) table[i] = CrusadeStructure{};
}
