#include "client/effects/sprite_fx/spell_hd_definitions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace spell_hd {

namespace {

using nlohmann::json;

// Leading digits after an optional sign, like atoi; out-of-range values
// saturate so they fall outside the id range rather than wrapping into it.
std::int64_t id_of(const std::string& key) {
  std::size_t i = 0;
  while (i < key.size() && std::isspace(static_cast<unsigned char>(key[i]))) ++i;
  bool negative = false;
  if (i < key.size() && (key[i] == '+' || key[i] == '-')) negative = key[i++] == '-';
  std::int64_t value = 0;
  for (; i < key.size() && key[i] >= '0' && key[i] <= '9'; ++i) {
    value = std::min<std::int64_t>(value * 10 + (key[i] - '0'), std::numeric_limits<std::int32_t>::max());
  }
  return negative ? -value : value;
}

// A JSON number as the library converts it to an integer (floats truncate),
// kept in range so a huge or non-finite value cannot overflow the cast.
std::int64_t integer_of(const json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    return static_cast<std::int64_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (std::isnan(d)) return 0;
    return static_cast<std::int64_t>(std::clamp(d, -9.0e18, 9.0e18));
  }
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  throw json::type_error::create(302, std::string("type must be number, but is ") + value.type_name(), &value);
}

std::int16_t narrow16(const json& value) { return static_cast<std::int16_t>(integer_of(value)); }

std::int32_t sheets_named(const json& parts) {
  std::int32_t count = 0;
  for (const json& part : parts) {
    if (!part.contains("frames")) continue;
    for (const json& frame : part.at("frames")) {
      count = std::max<std::int32_t>(count, narrow16(frame.at(0)) + 1);
    }
  }
  return count;
}

}  // namespace

ParsedSpells parse_spells(std::string_view text) {
  ParsedSpells result;
  try {
    const json document = json::parse(text.begin(), text.end(), nullptr, true, false);
    if (!document.is_object() || !document.contains("spells") || !document.at("spells").is_object()) return result;
    for (const auto& [key, spell] : document.at("spells").items()) {
      const std::int64_t id = id_of(key);
      if (id < 0 || id >= kSpellCount) continue;
      if (!spell.contains("parts")) continue;
      SpellEntry entry;
      entry.id = static_cast<std::int32_t>(id);
      entry.frames = spell.contains("n")
                         ? static_cast<std::int32_t>(std::clamp<std::int64_t>(integer_of(spell.at("n")), 0,
                                                                              std::numeric_limits<std::int32_t>::max()))
                         : 0;
      entry.sheet_count = sheets_named(spell.at("parts"));
      if (entry.frames <= 0 || entry.sheet_count < 1 || entry.sheet_count > kMaxSheets) continue;
      result.spells.push_back(entry);
    }
  } catch (const json::exception& error) {
    result = {};
    result.parse_error = true;
    result.error = error.what();
  }
  return result;
}

}  // namespace spell_hd
