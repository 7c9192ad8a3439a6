/*
 * Keeps one entry per spell with the moment its cooldown ends and its full length, both in
 * milliseconds of the caller's clock. Setting a cooldown turns seconds into those two numbers, and
 * the queries compare them with the time passed in, so nothing has to tick. Callers of
 * spell_cooldowns() share one list, which the static reset empties.
 */
#include "client/windows/spells/spell_cooldowns.h"

#include <algorithm>

#include "client/base/static_reset.h"

namespace {
constexpr std::uint32_t kMsPerSecond = 1000;
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { spell_cooldowns().clear(); });
}  // namespace

void SpellCooldownList::set(int spell, int seconds, int total, std::uint32_t now) {
  auto* entry = const_cast<SpellCooldown*>(find(spell));
  if (seconds <= 0) {
    if (entry != nullptr) {
      // The entry stays, so contains() still answers true while both queries give 0.
      entry->end_ms = now;
    } else {
      entries_.push_back({spell, now, 0});
    }
    return;
  }
  // The clock wraps like the frame clock does.
  const std::uint32_t end_ms = now + static_cast<std::uint32_t>(seconds) * kMsPerSecond;
  // With 5 s left of 20, this is 20000 and the fraction starts at 0.25.
  const std::uint32_t duration_ms = static_cast<std::uint32_t>(std::max(seconds, total)) * kMsPerSecond;
  if (entry != nullptr) {
    entry->end_ms = end_ms;
    entry->duration_ms = duration_ms;
  } else {
    entries_.push_back({spell, end_ms, duration_ms});
  }
}

const SpellCooldown* SpellCooldownList::find(int spell) const {
  for (const SpellCooldown& entry : entries_) {
    if (entry.spell_id == spell) return &entry;
  }
  return nullptr;
}

int SpellCooldownList::remaining_seconds(int spell, std::uint32_t now) const {
  const SpellCooldown* entry = find(spell);
  if (entry == nullptr || now >= entry->end_ms) return 0;
  // Adding 999 rounds up: 1 ms left gives 1, 1001 ms give 2. The 64-bit sum cannot wrap.
  return static_cast<int>((std::uint64_t{entry->end_ms} - now + 999) / kMsPerSecond);
}

float SpellCooldownList::remaining_fraction(int spell, std::uint32_t now) const {
  const SpellCooldown* entry = find(spell);
  if (entry == nullptr || now >= entry->end_ms || entry->duration_ms == 0) return 0.0f;
  const double fraction = static_cast<double>(entry->end_ms - now) / static_cast<double>(entry->duration_ms);
  return static_cast<float>(std::min(1.0, fraction));
}

SpellCooldownList& spell_cooldowns() {
  static SpellCooldownList list;
  return list;
}
