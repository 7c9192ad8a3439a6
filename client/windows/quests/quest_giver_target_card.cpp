/*
 * Sorts a sprite type into one of nine monster families, asking the NPC manifest before a fixed
 * table, and packs info items greedily into lines. The two functions are independent; the line
 * packer leaves measuring to its caller.
 */
#include "client/windows/quests/quest_giver_target_card.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "client/core/static_data/static_data_state.h"
#include "client/windows/quests/quest_giver_texts.h"

namespace {

constexpr int kFamilyCount = 9;

struct FamilyTypes {
  int family;
  std::initializer_list<int> types;
};

const std::array<FamilyTypes, kFamilyCount>& built_in_families() {
  static const std::array<FamilyTypes, kFamilyCount> table = {{
      {0, {10, 105}},
      {1, {27, 31, 48, 49, 62, 71, 78, 99, 100}},
      {2, {66, 70, 73, 97, 101}},
      {3, {14, 77}},
      {4, {12, 23, 47, 65}},
      {5, {60, 76, 80}},
      {6, {13, 16, 17, 28, 29, 57, 58, 59, 72, 74, 75, 81}},
      {7, {11, 18, 30, 33, 52, 54}},
      {8, {32, 50, 53, 55, 56, 61, 63, 79, 98}},
  }};
  return table;
}

}  // namespace

int quest_target_family(int sprite_type) {
  // The manifest is keyed by 16-bit numbers, so without this check the cast would wrap and 65546
  // would be looked up as 10.
  if (sprite_type < 0 || sprite_type > 0xFFFF) return -1;
  const auto& manifest = npc_family_by_type();
  const auto listed = manifest.find(static_cast<std::uint16_t>(sprite_type));
  // A listed family of 9 or more yields -1 here and does not fall through to the built-in table.
  if (listed != manifest.end()) return listed->second < kFamilyCount ? listed->second : -1;
  for (const FamilyTypes& row : built_in_families()) {
    if (std::find(row.types.begin(), row.types.end(), sprite_type) != row.types.end()) {
      return row.family;
    }
  }
  return -1;
}

std::vector<std::string> join_target_info(const std::vector<std::string>& items, int max_width,
                                          const std::function<int(const std::string&)>& width) {
  std::vector<std::string> lines;
  for (const std::string& item : items) {
    if (!lines.empty()) {
      // The whole joined line is measured, separator included, before it replaces the old one.
      std::string joined = lines.back() + quest_giver_text::kInfoSeparator + item;
      if (width(joined) <= max_width) {
        lines.back() = std::move(joined);
        continue;
      }
    }
    lines.push_back(item);
  }
  return lines;
}
