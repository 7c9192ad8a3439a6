#include "client/windows/quests/mastery_keys.h"

#include <cstddef>

#include "client/windows/talents/talent_defs.h"

namespace {
// The magic talents Earth to Unholy carry the mastery aura keys.
constexpr std::int32_t kFirstMastery = 8;
constexpr std::int32_t kLastMastery = 13;
}  // namespace

std::string_view mastery_key(std::int32_t mastery_id) {
  if (mastery_id < kFirstMastery || mastery_id > kLastMastery) return {};
  return talent_defs[static_cast<std::size_t>(mastery_id)].key;
}
