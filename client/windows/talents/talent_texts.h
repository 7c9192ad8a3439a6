// Display texts of the talent tree in the UI language.
#pragma once

#include <cstdint>
#include <string>

struct TalentState;

// Empty for a bad talent or level.
std::string talent_level_name(int talent, int level);
// The level's description with {0}, {1} and {2} filled from the state.
std::string talent_level_description(const TalentState& state, int talent, int level);
// Empty for a kind outside 0..4.
std::string talent_requirement_name(int kind);
// "I" .. "V"; empty for 0 and above 5.
std::string talent_level_numeral(int level);
std::string pick_language_text(const std::string& english, const std::string& spanish);
// Groups of three digits with "," (or "." in Spanish).
std::string format_grouped_number(std::int64_t value);
