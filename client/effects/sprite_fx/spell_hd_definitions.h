// The high-definition spell effect records as read from spells_hd.json and
// the light keys of spell_lights.json: parts, flashes, shake and lights per
// spell id, without any loading of packs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace spell_hd {

inline constexpr std::int32_t kSpellCount = 102;
inline constexpr std::int32_t kMaxSheets = 32;
inline constexpr std::size_t kLightKeySize = 7;

// Time in effect frames; a negative index shows nothing.
struct key {
  std::int16_t time = 0;
  std::int16_t index = 0;
};

// `count` consecutive sub-frames of one pack sprite, drawn on top of each other.
struct frame_ref {
  std::int16_t sprite = 0;
  std::int16_t first = 0;
  std::int16_t count = 0;
};

struct colour3 {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const colour3&) const = default;
};

struct part_def {
  char cls = 'T';  // 'T' target, 'C' caster, 'P' on the line, 'B' beam
  float u = 0.0f;
  float v = 0.0f;
  bool unit = false;
  std::int32_t oct = -1;  // negative: every direction
  std::array<float, 2> d0{0.0f, 0.0f};  // (0, 0): the spell's
  bool rot = false;
  std::int32_t lift = 0;
  bool ground = false;
  bool multiply = false;
  std::int32_t up = 1;
  std::vector<key> keys;
  std::vector<frame_ref> frames;
};

struct spell_def {
  bool loaded = false;  // its pack registered every sprite
  float fms = 41.667f;
  std::int32_t n = 0;
  std::int32_t sprite_count = 0;
  std::array<float, 2> d0{103.0f, 163.0f};
  bool has_oct = false;
  std::int32_t oct_def = 0;
  std::vector<part_def> parts;  // ground-mul, ground-add, object-mul, object-add
  std::array<std::vector<colour3>, 2> flash;  // 0 target, 1 caster
  std::vector<float> shake;
};

struct SpellEntry {
  std::int32_t id = 0;
  std::int32_t frames = 0;       // effect frames ("n")
  std::int32_t sheet_count = 0;  // the record's sprite_count
  spell_def def;
};

struct ParsedSpells {
  bool parse_error = false;
  std::string error;                 // the parser's text when parse_error
  bool has_spells = false;           // the document holds a "spells" object
  std::vector<SpellEntry> spells;    // in key order; only those worth a pack
  std::vector<std::string> skipped;  // one error text per entry of a wrong type
};

// Spells with an id outside 0..101, without "parts", with no frames, or
// naming no or more than 32 sprites are left out. A value of the wrong type
// drops its entry alone and leaves its error text in `skipped`.
ParsedSpells parse_spells(std::string_view text);

struct ParsedLights {
  bool valid = false;  // an object with a "spells" object
  float step = 40.0f;
  std::vector<std::pair<std::int32_t, std::vector<float>>> spells;  // key order, whole keys only
  std::vector<std::string> skipped;
};

// Never fails: a malformed document is simply not valid.
ParsedLights parse_lights(std::string_view text);

// 3000 + id × 32 + index: the effect-table key of sprite `index` of spell `id`.
constexpr std::int32_t sprite_key(std::int32_t id, std::int32_t index) { return 3000 + id * 32 + index; }

}  // namespace spell_hd
