// Display texts of the class talents in the UI language: parameter values,
// descriptions with their placeholders filled, and what the next level gains.
#pragma once

#include <cstdint>
#include <string>

struct ClassTalentState;

// The settings key `language` is 1.
bool is_spanish_ui();
// n decimals, trailing zeros and point dropped; a decimal comma in Spanish.
std::string format_decimal(double value, int decimals);
// a and b are the low and high ends, already divided by 100.
std::string format_talent_value(int kind, double a, double b);
// "I" .. "V" for 1..5, empty otherwise.
std::string roman_numeral(int n);
// Groups of three digits with "," (or "." in Spanish).
std::string group_digits(std::int64_t number, bool spanish);

// The server's value once it sent them, else the built-in one; divided by
// 100, 0 outside the tables. `level` is clamped to 1..5, `which` 0 low 1 high.
float talent_param_value(const ClassTalentState& state, int talent, int ability, int param,
                         int level, int which);
// Ability 0 is the passive, any other the active.
std::string talent_value_text(const ClassTalentState& state, int talent, int ability, int param,
                              int level);
std::string staff_effect_text(int staff_item);
std::string expand_talent_description(const ClassTalentState& state, int talent, int ability,
                                      int level);
// Fills the placeholders of `text` as the ability's description is filled.
std::string expand_talent_placeholders(std::string text, const ClassTalentState& state, int talent,
                                       int ability, int level);
// What level + 1 changes, as "II: label value · ..."; empty outside 1..4.
std::string talent_level_gains(const ClassTalentState& state, int talent, int level);
std::string talent_mastery_text(int talent);
std::string talent_role_text(int talent);
