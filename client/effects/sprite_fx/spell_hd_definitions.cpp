/*
 * Turns the two JSON texts into plain records and keeps no state between calls. parse_spells walks
 * the "spells" object, maps each name to an id, lets read_spell and read_part fill one spell_def,
 * and keeps the entry if its frame and sheet counts are usable. Wrong types and lists that are too
 * short surface as json exceptions, which the catch around each entry turns into a text in
 * `skipped`, so the other entries survive. parse_lights makes the same walk over flat lists of
 * floats.
 */
#include "client/effects/sprite_fx/spell_hd_definitions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

namespace spell_hd {

namespace {

using nlohmann::json;

[[noreturn]] void wrong_type(const char* wanted, const json& value) {
  // Raises the library's own exception type, so one json::exception catch in the callers covers
  // these checks as well as what at() throws.
  throw json::type_error::create(302, std::string("type must be ") + wanted + ", but is " + value.type_name(),
                                 &value);
}

// Leading digits after an optional sign, like atoi; out-of-range values
// saturate so they fall outside the id range rather than wrapping into it.
std::int64_t id_of(const std::string& name) {
  // Text after the digits is ignored and a name without digits gives 0: "12x" reads as 12, "abc"
  // as 0 and "-5" as -5, which in_table rejects.
  std::size_t i = 0;
  while (i < name.size() && std::isspace(static_cast<unsigned char>(name[i]))) ++i;
  bool negative = false;
  if (i < name.size() && (name[i] == '+' || name[i] == '-')) negative = name[i++] == '-';
  std::int64_t value = 0;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    // Clamping after each digit keeps the next multiplication by ten far inside 64 bits.
    // "99999999999" ends at 2147483647.
    value = std::min<std::int64_t>(value * 10 + (name[i] - '0'), std::numeric_limits<std::int32_t>::max());
  }
  return negative ? -value : value;
}

// A JSON number as the library converts it to an integer (floats truncate),
// kept in range so a huge or non-finite value cannot overflow the cast.
std::int64_t integer_of(const json& value) {
  // is_number_integer is also true for unsigned values, so those are excluded here and capped
  // separately below.
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    return static_cast<std::int64_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // std::clamp would let a NaN through, and casting that to an integer is undefined.
    if (std::isnan(d)) return 0;
    // The bounds lie just inside the 64-bit range of about 9.22e18. The exact maximum has no
    // double of its own and would round up to a value that no longer fits.
    return static_cast<std::int64_t>(std::clamp(d, -9.0e18, 9.0e18));
  }
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  wrong_type("number", value);
}

// Saturates at the 32-bit limits, whereas the two narrower conversions below keep the low bits:
// 70000 becomes 4464 as a 16-bit value and 300 becomes 44 as a byte.
std::int32_t int32_of(const json& value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(integer_of(value), std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

std::int16_t int16_of(const json& value) { return static_cast<std::int16_t>(integer_of(value)); }
std::uint8_t byte_of(const json& value) { return static_cast<std::uint8_t>(integer_of(value)); }

float float_of(const json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1.0f : 0.0f;
  if (!value.is_number()) wrong_type("number", value);
  const double d = value.get<double>();
  if (std::isnan(d)) return 0.0f;
  // A double beyond the float range must be clamped before the cast, which is otherwise undefined.
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(d, -kMax, kMax));
}

bool bool_of(const json& value) {
  if (!value.is_boolean()) wrong_type("boolean", value);
  return value.get<bool>();
}

std::string string_of(const json& value) {
  if (!value.is_string()) wrong_type("string", value);
  return value.get<std::string>();
}

// Iterating a JSON scalar would visit the scalar itself; lists must be arrays.
const json& array_of(const json& value) {
  if (!value.is_array()) wrong_type("array", value);
  return value;
}

const json& object_of(const json& value) {
  if (!value.is_object()) wrong_type("object", value);
  return value;
}

// Exactly two numbers, else `fallback` stays.
std::array<float, 2> pair_or(const json& object, const char* name, std::array<float, 2> fallback) {
  if (!object.contains(name)) return fallback;
  const json& value = object.at(name);
  // A pair of the wrong shape is passed over quietly, while most other fields throw and cost the
  // spell its whole entry.
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return fallback;
  return {float_of(value[0]), float_of(value[1])};
}

// Absent fields keep the part_def defaults. `sprite_count` is carried from part to part of one
// spell and only grows.
part_def read_part(const json& object, std::int32_t& sprite_count) {
  object_of(object);
  part_def part;
  if (object.contains("cls")) {
    const std::string cls = string_of(object.at("cls"));
    if (!cls.empty()) part.cls = cls[0];
  }
  if (object.contains("u")) part.u = float_of(object.at("u"));
  if (object.contains("v")) part.v = float_of(object.at("v"));
  if (object.contains("unit")) part.unit = bool_of(object.at("unit"));
  if (object.contains("oct")) part.oct = int32_of(object.at("oct"));
  part.d0 = pair_or(object, "d0", part.d0);
  if (object.contains("rot")) part.rot = bool_of(object.at("rot"));
  if (object.contains("lift")) part.lift = int32_of(object.at("lift"));
  if (object.contains("layer")) part.ground = string_of(object.at("layer")) == "g";
  if (object.contains("mode")) part.multiply = string_of(object.at("mode")) == "mul";
  if (object.contains("up")) part.up = std::max(1, int32_of(object.at("up")));
  if (object.contains("keys")) {
    for (const json& entry : array_of(object.at("keys"))) {
      // at() throws when an entry has too few elements, and extra elements are ignored.
      part.keys.push_back({int16_of(array_of(entry).at(0)), int16_of(entry.at(1))});
    }
  }
  if (object.contains("frames")) {
    for (const json& entry : array_of(object.at("frames"))) {
      const frame_ref frame{int16_of(array_of(entry).at(0)), int16_of(entry.at(1)), int16_of(entry.at(2))};
      part.frames.push_back(frame);
      // Counts up to the highest index, gaps included: frames naming sprites 0, 4 and 2 give 5.
      sprite_count = std::max<std::int32_t>(sprite_count, frame.sprite + 1);
    }
  }
  return part;
}

// Gives ground multiply 0, ground add 1, object multiply 2 and object add 3. Within a layer the
// multiply parts are thus drawn first and do not darken the additive ones.
int sort_key(const part_def& part) { return (part.multiply ? 0 : 1) + (part.ground ? 0 : 2); }

// False when the entry has no "parts" and so is not a record at all.
bool read_spell(const json& object, spell_def& spell) {
  object_of(object);
  if (object.contains("fms")) spell.fms = float_of(object.at("fms"));
  if (object.contains("n")) spell.n = int32_of(object.at("n"));
  spell.d0 = pair_or(object, "d0", spell.d0);
  if (object.contains("oct_def")) spell.oct_def = int32_of(object.at("oct_def"));
  if (!object.contains("parts")) return false;
  for (const json& part_object : array_of(object.at("parts"))) {
    spell.parts.push_back(read_part(part_object, spell.sprite_count));
    if (spell.parts.back().oct >= 0) spell.has_oct = true;
  }
  // The sort is stable, so parts of the same group keep their order from the document, which is
  // also their drawing order.
  std::stable_sort(spell.parts.begin(), spell.parts.end(),
                   [](const part_def& a, const part_def& b) { return sort_key(a) < sort_key(b); });
  if (object.contains("flash")) {
    const json& flash = object.at("flash");
    // The position in this array is the slot in `flash`: "T" fills 0 and "C" fills 1, the slots
    // flash_for reads for target and caster.
    const char* names[2] = {"T", "C"};
    for (std::size_t list = 0; list < 2; ++list) {
      if (!flash.is_object() || !flash.contains(names[list])) continue;
      for (const json& entry : array_of(flash.at(names[list]))) {
        spell.flash[list].push_back({byte_of(array_of(entry).at(0)), byte_of(entry.at(1)), byte_of(entry.at(2))});
      }
    }
  }
  if (object.contains("shake")) {
    for (const json& value : array_of(object.at("shake"))) spell.shake.push_back(float_of(value));
  }
  return true;
}

bool in_table(std::int64_t id) { return id >= 0 && id < kSpellCount; }

}  // namespace

ParsedSpells parse_spells(std::string_view text) {
  ParsedSpells result;
  json document;
  try {
    document = json::parse(text.begin(), text.end(), nullptr, true, false);
  } catch (const json::exception& error) {
    result.parse_error = true;
    result.error = error.what();
    return result;
  }
  // A document without "spells" is no error: both has_spells and parse_error stay false. A
  // "spells" value of another type does count as a parse error.
  if (!document.is_object() || !document.contains("spells")) return result;
  const json& spells = document.at("spells");
  if (!spells.is_object()) {
    result.parse_error = true;
    result.error = std::string("\"spells\" must be an object, but is ") + spells.type_name();
    return result;
  }
  result.has_spells = true;
  for (const auto& [name, object] : spells.items()) {
    const std::int64_t id = id_of(name);
    // The test runs on the 64-bit value, so the narrowing two lines below cannot change the id.
    if (!in_table(id)) continue;
    // A fresh entry for each name means that whatever was read before an exception is dropped with
    // it.
    SpellEntry entry;
    entry.id = static_cast<std::int32_t>(id);
    try {
      if (!read_spell(object, entry.def)) continue;
    } catch (const json::exception& error) {
      result.skipped.push_back(error.what());
      continue;
    }
    entry.frames = entry.def.n;
    entry.sheet_count = entry.def.sprite_count;
    // The sheet limit matches the stride of sprite_key: index 32 of spell 5 would give 3192, which
    // is already index 0 of spell 6.
    if (entry.frames <= 0 || entry.sheet_count < 1 || entry.sheet_count > kMaxSheets) continue;
    result.spells.push_back(std::move(entry));
  }
  return result;
}

ParsedLights parse_lights(std::string_view text) {
  ParsedLights result;
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // test catches.
  const json document = json::parse(text.begin(), text.end(), nullptr, false, false);
  if (document.is_discarded() || !document.is_object() || !document.contains("spells") ||
      !document.at("spells").is_object()) {
    return result;
  }
  result.valid = true;
  if (document.contains("step")) {
    try {
      // A step of the wrong type is reported, but the default of 40 stays and the lights are still
      // read.
      result.step = float_of(document.at("step"));
    } catch (const json::exception& error) {
      result.skipped.push_back(error.what());
    }
  }
  if (!(result.step > 1.0f)) result.step = 1.0f;
  for (const auto& [name, values] : document.at("spells").items()) {
    const std::int64_t id = id_of(name);
    // A value that is no array is passed over without a text in `skipped`; only a bad element
    // inside an array leaves one.
    if (!in_table(id) || !values.is_array()) continue;
    std::vector<float> keys;
    try {
      for (const json& value : values) keys.push_back(float_of(value));
    } catch (const json::exception& error) {
      result.skipped.push_back(error.what());
      continue;
    }
    // Integer division cuts off an incomplete last key: 17 floats give 2 keys and keep 14. Fewer
    // than 7 leave an empty list, which is still added.
    keys.resize(keys.size() / kLightKeySize * kLightKeySize);
    result.spells.emplace_back(static_cast<std::int32_t>(id), std::move(keys));
  }
  return result;
}

}  // namespace spell_hd
