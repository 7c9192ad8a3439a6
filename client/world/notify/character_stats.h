// Per-character play statistics as the login server reports them: seconds
// played, monsters killed and deaths. A name without a report has no record.
#pragma once

#include <cstdint>
#include <string>

struct CharacterStats {
  std::uint32_t seconds_played = 0;
  std::uint32_t monsters_killed = 0;
  std::uint32_t deaths = 0;
};

// Null when no record arrived for `name` (names longer than 11 are cut).
const CharacterStats* character_stats(const std::string& name);
void store_character_stats(const std::string& name, const CharacterStats& stats);
void clear_character_stats();
