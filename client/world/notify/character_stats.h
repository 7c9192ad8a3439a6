// Per-character play statistics as the login server reports them: seconds
// played, monsters killed and deaths. A name without a report has no record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct CharacterStats {
  std::uint32_t seconds_played = 0;
  std::uint32_t monsters_killed = 0;
  std::uint32_t deaths = 0;
};

// Names are compared lower-cased and cut to this many characters.
inline constexpr std::size_t kCharacterStatsNameMax = 11;

// The first characters of `text`, up to `n` or its first zero, lower-cased.
std::string lowercase_name(const char* text, std::size_t n);

// Null for an empty name and for one no record arrived for; any mix of upper
// and lower case finds the same record.
const CharacterStats* find_character_stats(const std::string& name);
void store_character_stats(const std::string& name, const CharacterStats& stats);
void clear_character_stats();
