// What the hotbar keeps of its own: the spell cooldowns; and the item-use
// guard over the game screen's record. The player's gauges and flags are read from the player record.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qm::hud {

// True while an item use waits for its answer (`pending`) and is younger
// than 1501 ms (`use_time`, the clock at the use); clears `pending` once it
// is older. The game screen keeps both.
bool recent_flag_active(std::uint8_t& pending, std::uint32_t use_time, std::int64_t now);

// The running spell cooldowns, the first entry of a spell counting.
class SpellCooldownList {
 public:
  // The server's word on a spell: `seconds` left of a cooldown `total` long
  // (the longer of the two counts); 0 or less ends it at once.
  void set(int spell, int seconds, int total, std::int64_t now);
  bool contains(int spell) const { return find(spell) != nullptr; }
  void clear() { entries_.clear(); }
  // (end - now) / duration capped at 1; 0 with no entry, when ended or for a
  // zero duration.
  float remaining_fraction(int spell, std::int64_t now) const;
  // Whole seconds left, a started second counting as one; 0 when none.
  int remaining_seconds(int spell, std::int64_t now) const;

 private:
  struct Entry {
    int spell = 0;
    std::int64_t end_ms = 0;
    std::int64_t duration_ms = 0;
  };
  const Entry* find(int spell) const;
  Entry* find(int spell) { return const_cast<Entry*>(std::as_const(*this).find(spell)); }
  std::vector<Entry> entries_;
};

SpellCooldownList& spell_cooldowns();

}  // namespace qm::hud
