// Texts the bag window shows and posts, in one place so tests and readers
// can find them.
#pragma once

#include <cstddef>
#include <string>

namespace bag_text {

inline constexpr const char* kPositionHelp = "Click=Mover  DblClick=OK";
inline constexpr const char* kDrops = "Drops";
inline constexpr const char* kMenuRows[4] = {"Set item position", "Resize", "Title at bottom", "Lock window"};
inline constexpr const char* kLinkLimit = "(Max 5 item links per message)";
inline constexpr const char* kRecentUse = "You can use after using the other item.";
inline constexpr const char* kSkillKeepsEquipment = "You can't release equipment while using current skill.";

inline std::string drops_with_count(std::size_t count) { return "Drops (" + std::to_string(count) + ")"; }
inline std::string slot_count(int used, int all) {
  return "Slot: " + std::to_string(used) + "/" + std::to_string(all);
}

}  // namespace bag_text

// The log line for an item whose definition names no sprite.
inline std::string format_missing_sprite_warning(const std::string& name, int id, int display_id) {
  return "Inventory item '" + name + "' (id=" + std::to_string(id) + ") has display_id=" +
         std::to_string(display_id) + " \xE2\x80\x94 missing sprite config";
}
