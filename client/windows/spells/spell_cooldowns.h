// The spell cooldowns the server announces: per spell, when its cooldown ends
// and how long it lasts, on the game's frame clock. The spell book and the
// hotbar read it.
#pragma once

#include <cstdint>
#include <vector>

struct SpellCooldown {
  std::int32_t spell_id = 0;
  std::uint32_t end_ms = 0;
  // 0 for an entry that was made already ended.
  std::uint32_t duration_ms = 0;
};

class SpellCooldownList {
 public:
  // `seconds` left of a cooldown `total` long (the longer counts); 0 or less
  // ends it at once.
  void set(int spell, int seconds, int total, std::uint32_t now);
  // An entry exists, ended or not.
  bool contains(int spell) const { return find(spell) != nullptr; }
  // Whole seconds left, a started second counting as one.
  int remaining_seconds(int spell, std::uint32_t now) const;
  // What is left of the whole cooldown, 0..1.
  float remaining_fraction(int spell, std::uint32_t now) const;
  void clear() { entries_.clear(); }

 private:
  const SpellCooldown* find(int spell) const;
  std::vector<SpellCooldown> entries_;
};

SpellCooldownList& spell_cooldowns();
