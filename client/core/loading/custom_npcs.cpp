/*
 * Reads the custom NPC manifest and turns each entry into sprites, per-type table values and a row
 * of frame timings. Control runs from the loading stage through opening and parsing the file to
 * one call per entry, which checks the entry first, then loads sprites, then fills the global
 * maps, then sets the timings. Timings come last because their defaults are capped by the frame
 * counts of the sprites just loaded. Errors are caught per entry and again around the whole load,
 * so one bad entry does not stop the others.
 */
#include "client/core/loading/custom_npcs.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "client/assets/data_file.h"
#include "client/assets/pak_file.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_factory.h"
#include "client/base/logger.h"
#include "client/core/loading/custom_npc_sprite.h"
#include "client/core/loading/npc_tables.h"
#include "client/core/loading/sprite_loaders.h"
#include "client/core/loading/sprite_makers.h"
#include "client/core/sprite_tables.h"
#include "client/world/map/map_data.h"

namespace qm::loading {

namespace sprite = qm::shared::sprite;
using nlohmann::json;

namespace {

void warn(const std::string& text) { qm::logger::write(0, qm::logger::warn, text); }

// A JSON number as a whole number, fraction cut off, saturated to 64 bits.
std::int64_t whole_number(const json& value) {
  // Unsigned is tested first because the library also reports unsigned numbers as integers, and a
  // value above the signed maximum would turn negative in the branch below.
  if (value.is_number_unsigned()) {
    const std::uint64_t u = value.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(u);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number_float()) {
    const double d = std::trunc(value.get<double>());
    if (std::isnan(d)) return 0;
    // The limit lies just under 2^63, about 9.223e18, so the cast at the end stays in range;
    // converting a larger double would be undefined.
    if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
  }
  return 0;
}

// Saturates rather than wraps: 3000000000 becomes 2147483647, not a negative number.
std::int32_t clamp_i32(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// A JSON integer (signed or unsigned) read as a 32-bit value; none for any
// other type, floats included.
std::optional<std::int64_t> json_integer(const json& value) {
  if (value.is_number_unsigned()) return static_cast<std::int64_t>(value.get<std::uint64_t>());
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

// The colour-key channel: the whole value's low 8 bits, as the single-image
// loader reads it.
std::uint8_t low_byte(const json& value) {
  if (value.is_number_float()) {
    const double whole = std::trunc(value.get<double>());
    if (!std::isfinite(whole)) return 0;
    // The remainder keeps the sign of the value, so 256 is added to negatives: -1.5 is cut to -1
    // and ends as 255.
    double low = std::fmod(whole, 256.0);
    if (low < 0) low += 256.0;
    return static_cast<std::uint8_t>(low);
  }
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number_unsigned()) return static_cast<std::uint8_t>(value.get<std::uint64_t>() & 0xFF);
  return static_cast<std::uint8_t>(value.get<std::int64_t>() & 0xFF);
}

// Values beyond the float range are clamped before the cast, which would otherwise be undefined.
// Anything that is not a number gives 0, which for a depth-forward value means no replacement in
// that direction.
float to_float(const json& value) {
  if (!value.is_number()) return 0.0f;
  const double d = value.get<double>();
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::isnan(d)) return 0.0f;
  if (d > kMax) return std::numeric_limits<float>::max();
  if (d < -kMax) return std::numeric_limits<float>::lowest();
  return static_cast<float>(d);
}

// The key of an entry whose value has a type the loader cannot read it as,
// or null when every such value is readable.
const char* wrongly_typed_key(const json& e) {
  // The two required keys are read without a presence test, so the caller must have checked that
  // the entry is an object holding both; indexing a missing key of a const JSON object is
  // undefined.
  auto holds = [&](const char* key) { return e.contains(key); };
  if (!e["type_id"].is_number()) return "type_id";
  if (!e["pak_file"].is_string()) return "pak_file";
  if (holds("frame_count") && !e["frame_count"].is_number()) return "frame_count";
  if (holds("single_sprite") && !e["single_sprite"].is_boolean()) return "single_sprite";
  if (holds("color_key_mode") && !e["color_key_mode"].is_string()) return "color_key_mode";
  if (holds("attacker_height") && !e["attacker_height"].is_number()) return "attacker_height";
  if (holds("slaying_category") && !e["slaying_category"].is_number()) return "slaying_category";
  if (holds("color_key")) {
    const json& key = e["color_key"];
    // Only an array of exactly three is checked, since a colour key of any other shape is ignored
    // later and does not cost the entry its sprites.
    if (key.is_array() && key.size() == 3) {
      for (const json& channel : key) {
        if (!channel.is_number() && !channel.is_boolean()) return "color_key";
      }
    }
  }
  return nullptr;
}

// Columns of a frame table row; they must agree with the numbers in the name list below.
constexpr std::int32_t kActionStop = 0;
constexpr std::int32_t kActionMove = 1;
constexpr std::int32_t kActionAttack = 3;
constexpr std::int32_t kActionDamage = 6;
constexpr std::int32_t kActionDying = 10;

struct NamedAction {
  const char* name;
  std::int32_t action;
};
// Names accepted inside "frame_data" and the row column each one sets. Columns 5, 9 and 11 to 14
// have no name here, so the manifest cannot change them.
constexpr NamedAction kFrameDataActions[] = {
    {"stop", 0},        {"move", 1},   {"run", 2},         {"attack", 3}, {"attack_move", 8},
    {"damage", 6},      {"damage_move", 7}, {"magic", 4},  {"dying", 10}};

// Which sheet of the block caps which action's last frame.
struct SheetCap {
  std::int32_t action;
  std::int32_t sheet;
};
// A sheet here is a group of eight keys, so sheet 2, which caps attack, begins at the block's
// first key + 16.
constexpr SheetCap kSheetCaps[] = {{kActionStop, 0}, {kActionMove, 1}, {kActionAttack, 2},
                                   {kActionDamage, 3}, {kActionDying, 4}};

// Gives an action its longer run only when the entry declares enough sheets. A count of 24 makes 3
// sheets: move and attack get 7, damage stays at 3 and dying falls back to {1, 30}. Other columns
// of the row are left alone.
void set_frame_defaults(std::array<FrameTiming, 15>& row, std::int32_t sheets) {
  row[kActionStop] = {3, 300};
  row[kActionMove] = {static_cast<std::int16_t>(sheets >= 2 ? 7 : 3), 120};
  row[kActionAttack] = {static_cast<std::int16_t>(sheets >= 3 ? 7 : 3), 150};
  row[kActionDamage] = {static_cast<std::int16_t>(sheets >= 4 ? 7 : 3), 150};
  row[kActionDying] = sheets >= 5 ? FrameTiming{9, 120} : FrameTiming{1, 30};
}

// Lowers the defaults to what the sprites really hold and never raises them, so it has to run
// after the defaults are set and the sprites are loaded. Only the first sprite of each group of
// eight is consulted.
void cap_by_loaded_sheets(std::array<FrameTiming, 15>& row, const SpriteTable& sprites,
                          std::int32_t first, std::int32_t sheets) {
  for (const SheetCap& cap : kSheetCaps) {
    // Groups beyond the declared count are not this entry's sprites, so they must not cap its
    // timings.
    if (cap.sheet >= sheets) continue;
    const auto key = static_cast<std::uint64_t>(std::int64_t{first} + 8 * cap.sheet);
    const sprite::ISprite* s = sprites.get(key);
    if (s == nullptr) continue;
    const int frames = s->frame_count();
    // A missing or empty sheet leaves the default; capping by zero frames would give a last frame
    // of -1.
    if (frames <= 0) continue;
    FrameTiming& timing = row[static_cast<std::size_t>(cap.action)];
    // The last frame is an index: a sheet of 4 frames turns 7 into 3.
    if (timing.max_frame > frames - 1) timing.max_frame = static_cast<std::int16_t>(frames - 1);
  }
}

// Overwrites just the values given as JSON integers. An unknown action name, a float or a string
// leaves the timing as it was.
void apply_frame_data(std::array<FrameTiming, 15>& row, const json& data) {
  for (const NamedAction& named : kFrameDataActions) {
    const auto found = data.find(named.name);
    if (found == data.end() || !found->is_object()) continue;
    FrameTiming& timing = row[static_cast<std::size_t>(named.action)];
    if (const auto max = found->find("max_frame"); max != found->end()) {
      if (const auto v = json_integer(*max)) timing.max_frame = static_cast<std::int16_t>(*v);
    }
    if (const auto time = found->find("frame_time"); time != found->end()) {
      if (const auto v = json_integer(*time)) timing.frame_ms = static_cast<std::int16_t>(*v);
    }
  }
}

// Each key is optional, and an absent or unusable one leaves the map as it is. When two entries
// name the same type, the later one therefore replaces only the values it gives.
void apply_tables(const json& e, std::int32_t type) {
  if (e.contains("attacker_height")) {
    npc_attacker_heights[type] = clamp_i32(whole_number(e["attacker_height"]));
  }
  if (const auto v = e.contains("dead_frame") ? json_integer(e["dead_frame"]) : std::nullopt) {
    npc_dead_frames[type] = static_cast<std::int32_t>(*v);
  }
  if (const auto v = e.contains("sound_like") ? json_integer(e["sound_like"]) : std::nullopt) {
    npc_sound_alias[type] = static_cast<std::int32_t>(*v);
  }
  if (e.contains("depth_fwd")) {
    const json& values = e["depth_fwd"];
    // All eight directions or none: an array of another length is ignored.
    if (values.is_array() && values.size() == 8) {
      NpcDepthForward record;
      for (std::size_t d = 0; d < 8; ++d) record.by_direction[d] = to_float(values[d]);
      npc_depth_forward[type] = record;
    }
  }
  if (e.contains("magic_name") && e["magic_name"].is_string()) {
    npc_cast_texts[type] = e["magic_name"].get<std::string>();
  }
  if (const auto v = e.contains("magic_projectile_of") ? json_integer(e["magic_projectile_of"])
                                                       : std::nullopt) {
    npc_projectile_alias[type] = static_cast<std::int32_t>(*v);
  }
  if (e.contains("slaying_category")) {
    // Only the low 8 bits count, so 260 is category 4 and -1 becomes 255, which is above the
    // maximum.
    const auto low = static_cast<std::uint8_t>(
        static_cast<std::uint64_t>(whole_number(e["slaying_category"])) & 0xFF);
    const auto key = static_cast<std::uint16_t>(type);
    if (low <= kMaxSlayingCategory) {
      slaying_categories[key] = low;
    } else {
      // A category above 8 removes the type's value, including one that was set from elsewhere;
      // leaving the key out of the manifest keeps it.
      slaying_categories.erase(key);
    }
  }
}

// Every check that skips an entry comes before the first sprite is loaded, so a rejected entry
// changes nothing. An entry that is no object or lacks one of the two required keys is passed over
// without a warning.
void apply_entry(const json& e, std::size_t index, SpriteTablesState& tables,
                 NpcFrameTable* frames) {
  if (!e.is_object() || !e.contains("type_id") || !e.contains("pak_file")) return;
  if (const char* key = wrongly_typed_key(e)) {
    warn("CustomNpcs: entry " + std::to_string(index) + " skipped: \"" + key +
         "\" has the wrong JSON type");
    return;
  }
  // Kept at 64 bits until the range test, so that a huge number cannot wrap into a valid type.
  const std::int64_t wide_type = whole_number(e["type_id"]);
  if (wide_type < kFirstCustomNpcType || wide_type > kLastCustomNpcType) {
    warn("CustomNpcs: invalid type_id " + std::to_string(wide_type) + ", skipping");
    return;
  }
  const auto type = static_cast<std::int32_t>(wide_type);
  const std::string pak_file = e["pak_file"].get<std::string>();
  if (!is_safe_npc_archive_name(pak_file)) {
    warn("CustomNpcs: pak_file '" + pak_file + "' leaves the npcs folder, skipping");
    return;
  }
  const std::string archive = "npcs/" + pak_file;
  // The default of 40 is five sheets of eight, just enough for every action in the cap list.
  const std::int32_t count =
      e.contains("frame_count") ? clamp_i32(whole_number(e["frame_count"])) : 40;
  const bool single = e.contains("single_sprite") && e["single_sprite"].get<bool>();
  // Any text other than "flood_fill" and "hybrid", the default included, leaves both flags below
  // false and selects plain keying.
  const std::string mode =
      e.contains("color_key_mode") ? e["color_key_mode"].get<std::string>() : "rect";
  const bool flood = mode == "flood_fill";
  const bool strong = mode == "hybrid";
  // Each type owns 56 keys: type 12 starts at 17112, and the last type, 199, at 17000 + 56 * 189 =
  // 27584, which still fits the 16-bit key used for range keying.
  const std::int32_t first = kCustomNpcFirstKey + 56 * (type - kFirstCustomNpcType);
  const auto count16 = static_cast<std::int16_t>(count);

  if (single) {
    const NpcColourKeyMode key_mode =
        strong ? NpcColourKeyMode::hybrid
               : (flood ? NpcColourKeyMode::flood_fill : NpcColourKeyMode::plain);
    guarded_with_pak(archive, [&](sprite::PakFile& pak) {
      load_custom_npc_sprite(pak, tables.sprites, e, type, key_mode);
    });
  } else {
    make_sprite(tables, archive.c_str(), first, count16, true);
    const auto key = e.find("color_key");
    if (key != e.end() && key->is_array() && key->size() == 3) {
      const std::uint8_t r = low_byte((*key)[0]);
      const std::uint8_t g = low_byte((*key)[1]);
      const std::uint8_t b = low_byte((*key)[2]);
      if (!flood && !strong) {
        key_sprite_range(tables.sprites, static_cast<std::int16_t>(first), count16, r, g, b);
      } else {
        for (std::int32_t i = 0; i < count16; ++i) {
          sprite::ISprite* s = tables.sprites.get(static_cast<std::uint64_t>(first + i));
          // Keys in the range may have no sprite, so gaps are stepped over.
          if (s == nullptr) continue;
          if (strong) {
            s->set_color_key_flood_strong(r, g, b);
          } else {
            s->set_color_key_flood(r, g, b);
          }
        }
      }
    }
  }

  apply_tables(e, type);

  // The frame table ends at type 151. Types 152 to 199 get their sprites and map values, which is
  // why those are applied above, but no timings.
  if (frames == nullptr || type >= static_cast<std::int32_t>(frames->size())) return;
  auto& row = (*frames)[static_cast<std::size_t>(type)];
  // A single-image entry has no sheets per action, so its row keeps the values it had unless
  // "frame_data" changes them.
  if (!single) {
    const std::int32_t sheets = count / 8;
    set_frame_defaults(row, sheets);
    cap_by_loaded_sheets(row, tables.sprites, first, sheets);
  }
  // Applied after the cap, so timings from the manifest win and are not limited by the loaded
  // frame counts.
  if (const auto data = e.find("frame_data"); data != e.end() && data->is_object()) {
    apply_frame_data(row, *data);
  }
}

}  // namespace

// Without a sprite factory the path falls back to "sprites", relative to the working directory.
std::string custom_npc_manifest_path() {
  sprite::ISpriteFactory* factory = sprite::get_sprite_factory();
  const std::filesystem::path folder = factory != nullptr ? factory->sprite_folder() : "sprites";
  return (folder / "npcs" / "npc_manifest.json").string();
}

// Compares whole components split at either slash, so "a/../b" is refused while "a..b" passes.
bool is_safe_npc_archive_name(std::string_view name) {
  if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return false;
  std::size_t start = 0;
  // The test includes the end of the name, so the piece after the last slash is looked at too; the
  // loop ends once start moves one past the end.
  while (start <= name.size()) {
    std::size_t stop = name.find_first_of("/\\", start);
    if (stop == std::string_view::npos) stop = name.size();
    if (name.substr(start, stop - start) == "..") return false;
    start = stop + 1;
  }
  return true;
}

void apply_custom_npc_manifest(std::istream& text, SpriteTablesState& tables,
                               NpcFrameTable* frames) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& error) {
    qm::logger::write(0, qm::logger::error,
                      std::string("CustomNpcs: JSON parse error: ") + error.what());
    return;
  }
  // Valid JSON without a "custom_npcs" array counts as nothing to do and is not logged.
  if (!root.is_object()) return;
  const auto list = root.find("custom_npcs");
  if (list == root.end() || !list->is_array()) return;
  std::size_t index = 0;
  for (const json& entry : *list) {
    // What an entry stored before it threw is not rolled back.
    try {
      apply_entry(entry, index, tables, frames);
    } catch (const std::exception& error) {
      // The type checks above leave nothing the library should refuse; this
      // keeps a surprise to its one entry.
      warn("CustomNpcs: entry " + std::to_string(index) + " skipped: " + error.what());
    }
    // Counts skipped entries too, so the number in a warning is the entry's zero-based place in
    // the array.
    ++index;
  }
}

std::int32_t load_custom_npcs(SpriteTablesState& tables, NpcFrameTable* frames) {
  // Opening the file may throw as well; catching it here lets the loading screen still receive its
  // next stage.
  try {
    const std::unique_ptr<std::istream> text =
        qm::shared::data::DataStream(custom_npc_manifest_path(), false);
    if (text && !text->fail()) apply_custom_npc_manifest(*text, tables, frames);
  } catch (const std::exception& error) {
    qm::logger::write(0, qm::logger::error, std::string("CustomNpcs: ") + error.what());
  }
  return kStageAfterCustomNpcs;
}

}  // namespace qm::loading
