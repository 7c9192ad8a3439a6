#include "client/ui/hud/bar_world_state.h"

#include <algorithm>

namespace qm::hud {

namespace {
constexpr std::uint32_t kItemGuardMs = 1501;
}

bool recent_flag_active(std::uint8_t& pending, std::uint32_t use_time, std::int64_t now) {
  if (pending == 0) return false;
  if (static_cast<std::uint32_t>(now) - use_time < kItemGuardMs) return true;
  pending = 0;
  return false;
}

void SpellCooldownList::set(int spell, int seconds, int total, std::int64_t now) {
  Entry* entry = find(spell);
  if (seconds <= 0) {
    if (entry != nullptr) {
      entry->end_ms = now;
    } else {
      entries_.push_back({spell, now, 0});
    }
    return;
  }
  const std::int64_t end_ms = now + std::int64_t{seconds} * 1000;
  const std::int64_t duration_ms = std::int64_t{std::max(seconds, total)} * 1000;
  if (entry != nullptr) {
    entry->end_ms = end_ms;
    entry->duration_ms = duration_ms;
  } else {
    entries_.push_back({spell, end_ms, duration_ms});
  }
}

const SpellCooldownList::Entry* SpellCooldownList::find(int spell) const {
  for (const Entry& entry : entries_) {
    if (entry.spell == spell) return &entry;
  }
  return nullptr;
}

float SpellCooldownList::remaining_fraction(int spell, std::int64_t now) const {
  const Entry* entry = find(spell);
  if (entry == nullptr || entry->duration_ms <= 0 || now >= entry->end_ms) return 0.0f;
  const double fraction = static_cast<double>(entry->end_ms - now) / static_cast<double>(entry->duration_ms);
  return static_cast<float>(std::min(fraction, 1.0));
}

int SpellCooldownList::remaining_seconds(int spell, std::int64_t now) const {
  const Entry* entry = find(spell);
  if (entry == nullptr || now >= entry->end_ms) return 0;
  return static_cast<int>((entry->end_ms - now + 999) / 1000);
}

SpellCooldownList& spell_cooldowns() {
  static SpellCooldownList list;
  return list;
}

}  // namespace qm::hud
