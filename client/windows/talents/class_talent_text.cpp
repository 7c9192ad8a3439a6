/*
 * Turns the talent tables and the state received from the server into strings for display. A
 * number starts in talent_param_value, which picks the source and divides by 100, gets its unit in
 * format_talent_value, and ends up in a description placeholder or in the line of gains for the
 * next level. The UI language is read from the settings on each use and nothing is cached, so a
 * language change shows the next time a text is built. Talents outside the table give empty texts.
 */
#include "client/windows/talents/class_talent_text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "client/core/settings/config_manager.h"
#include "client/windows/talents/class_talent_state.h"
#include "client/windows/talents/class_talent_tables.h"

namespace {

const ClassTalentAbility* ability_of(int talent, int ability) {
  const ClassTalentDef* def = class_talent_def(talent);
  if (def == nullptr) return nullptr;
  return ability == 0 ? &def->passive : &def->active;
}

std::string percent(double a, bool plus) {
  return (plus ? "+" : "") + format_decimal(a, 2) + (is_spanish_ui() ? " %" : "%");
}

// Equal or reversed ends collapse to the low one: 3 and 5 give "3-5", 4 and 4 give "4".
std::string span(double a, double b) {
  if (a < b) return format_decimal(a, 0) + "-" + format_decimal(b, 0);
  return format_decimal(a, 0);
}

}  // namespace

bool is_spanish_ui() { return ConfigManager::get().display.language == 1; }

std::string format_decimal(double value, int decimals) {
  char buffer[64];
  // printf takes a negative precision as if it were left out and would print six decimals, so it
  // is raised to 0.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals < 0 ? 0 : decimals, value);
  std::string text = buffer;
  // Trimming needs a point in the text, or whole numbers would lose digits: "100" stays, "2.50"
  // becomes "2.5" and "3.00" becomes "3".
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  // The comma goes in last because the trimming above looks for a point.
  if (is_spanish_ui()) {
    for (char& c : text)
      if (c == '.') c = ',';
  }
  return text;
}

std::string format_talent_value(int kind, double a, double b) {
  switch (kind) {
    case 0: return percent(a, true);
    case 1: return percent(a, false);
    case 2: return format_decimal(a, 1) + " s";
    case 3: {
      // Rounded before the test, so 59.6 becomes 60 and prints "1:00"; 90 prints "1:30" and 45
      // prints "45 s".
      const long long s = std::llround(a);
      if (s < 60) return std::to_string(s) + " s";
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%lld:%02lld", s / 60, s % 60);
      return buffer;
    }
    case 4: return format_decimal(a, 0) + " tiles";
    case 5: return span(a, b);
    case 6: return format_decimal(a, 0) + " HP";
    case 7: return span(a, b) + " HP/s";
    case 8: return format_decimal(a, 0);
    case 9: return format_decimal(a, 0) + (is_spanish_ui() ? " disparos" : " shots");
    default: return format_decimal(a, 2);
  }
}

std::string roman_numeral(int n) {
  static constexpr std::array<const char*, 5> kNumerals{"I", "II", "III", "IV", "V"};
  return n >= 1 && n <= 5 ? kNumerals[static_cast<std::size_t>(n - 1)] : "";
}

std::string group_digits(std::int64_t number, bool spanish) {
  const bool negative = number < 0;
  // Negating in unsigned arithmetic keeps the lowest int64 value valid, whose magnitude does not
  // fit a signed 64-bit number.
  const auto magnitude = negative ? 0ull - static_cast<unsigned long long>(number)
                                  : static_cast<unsigned long long>(number);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  const char separator = spanish ? '.' : ',';
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Counts the digits still to come: in 1234567 separators fall before i = 1 and i = 4, giving
    // "1,234,567". The test on i keeps 123456 from starting with one.
    if (i != 0 && (n - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

float talent_param_value(const ClassTalentState& state, int talent, int ability, int param,
                         int level, int which) {
  if (talent < 1 || talent > kClassTalentCount || ability < 0 || ability > 1 || param < 0 ||
      param > 3 || which < 0 || which > 1) {
    return 0.0f;
  }
  const int l = level < 1 ? 1 : (level > 5 ? 5 : level);
  // One flag switches all parameters to the server's numbers together. Both sources count levels
  // from 0, and param_values also counts talents from 0, hence the - 1.
  if (state.values_received != 0)
    return static_cast<float>(state.param_values[talent - 1][ability][param][l - 1][which]) / 100.0f;
  const ClassTalentAbility* a = ability_of(talent, ability);
  return static_cast<float>(a->params[param].values[l - 1][which]) / 100.0f;
}

std::string talent_value_text(const ClassTalentState& state, int talent, int ability, int param,
                              int level) {
  const ClassTalentAbility* a = ability_of(talent, ability);
  if (a == nullptr || param < 0 || param >= a->param_count) return "";
  // talent_param_value answers 0 for an ability above 1, so any non-zero ability is folded to 1
  // first.
  const int which_ability = ability == 0 ? 0 : 1;
  return format_talent_value(a->params[param].kind,
                             talent_param_value(state, talent, which_ability, param, level, 0),
                             talent_param_value(state, talent, which_ability, param, level, 1));
}

std::string staff_effect_text(int staff_item) {
  const bool es = is_spanish_ui();
  const StaffElementDef* element = staff_element_of(staff_item);
  if (element == nullptr)
    return es ? "Sin un Battle Staff en la mano no se activa." : "It needs a Battle Staff in your hand.";
  return std::string(es ? "Con tu staff (" : "Your staff (") + (es ? element->name_es : element->name_en) +
         "): " + (es ? element->effect_es : element->effect_en) + ".";
}

std::string expand_talent_description(const ClassTalentState& state, int talent, int ability,
                                      int level) {
  const ClassTalentAbility* a = ability_of(talent, ability);
  if (a == nullptr) return "";
  return expand_talent_placeholders(is_spanish_ui() ? a->description_es : a->description_en, state,
                                    talent, ability, level);
}

std::string expand_talent_placeholders(std::string text, const ClassTalentState& state, int talent,
                                       int ability, int level) {
  const ClassTalentAbility* a = ability_of(talent, ability);
  if (a == nullptr) return "";
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = text.find('{', from);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('}', open + 1);
    if (close == std::string::npos) break;
    // This view points into `text`, so it must not be used after the replace below.
    const std::string_view key(text.data() + open + 1, close - open - 1);
    std::string value;
    if (key == "staff_effect") {
      value = staff_effect_text(state.staff_item);
    } else {
      for (int p = 0; p < a->param_count; ++p) {
        if (key == a->params[p].key) {
          value = talent_value_text(state, talent, ability, p, level);
          break;
        }
      }
    }
    // A key that matches no parameter leaves `value` empty, so its placeholder disappears from the
    // text. A brace that is never closed ends the loop and stays as written.
    text.replace(open, close - open + 1, value);
    // Continues after the inserted value, so braces inside a value are not expanded again.
    from = open + value.size();
  }
  return text;
}

std::string talent_level_gains(const ClassTalentState& state, int talent, int level) {
  // Level 5 is refused because there is no level above it to compare with.
  if (talent < 1 || talent > kClassTalentCount || level < 1 || level > 4) return "";
  const bool es = is_spanish_ui();
  std::string list;
  for (int ability = 0; ability < 2; ++ability) {
    const ClassTalentAbility* a = ability_of(talent, ability);
    for (int p = 0; p < a->param_count; ++p) {
      const std::string now = talent_value_text(state, talent, ability, p, level);
      const std::string next = talent_value_text(state, talent, ability, p, level + 1);
      // Compares the formatted texts, not the numbers: with kind 8 a step from 10.2 to 10.4 reads
      // "10" both times and is left out.
      if (now == next) continue;
      if (!list.empty()) list += " · ";
      list += std::string(es ? a->params[p].label_es : a->params[p].label_en) + " " + next;
    }
  }
  return list.empty() ? "" : roman_numeral(level + 1) + ": " + list;
}

std::string talent_mastery_text(int talent) {
  const ClassTalentDef* def = class_talent_def(talent);
  if (def == nullptr) return "";
  return is_spanish_ui() ? def->mastery_es : def->mastery_en;
}

std::string talent_role_text(int talent) {
  const ClassTalentDef* def = class_talent_def(talent);
  if (def == nullptr) return "";
  return is_spanish_ui() ? def->short_es : def->short_en;
}
