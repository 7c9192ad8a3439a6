#include "client/windows/quests/mastery_keys.h"

#include <array>

namespace {
struct MasteryRow {
  std::int32_t id;
  std::string_view key;
};
constexpr std::array<MasteryRow, 6> kMasteries{{
    {8, "earth"}, {9, "fire"}, {10, "lightning"}, {11, "ice"}, {12, "holy"}, {13, "unholy"},
}};
}  // namespace

std::string_view mastery_key(std::int32_t mastery_id) {
  for (const MasteryRow& row : kMasteries) {
    if (row.id == mastery_id) return row.key;
  }
  return {};
}
