/*
 * Parses the mount JSON into two process-wide lists, the definitions and the sprite sets they
 * share, and answers lookups from them. load_mount_data empties both lists, settles the state and
 * frame counts, then runs read_entry on each entry, which passes the seats to read_saddle and the
 * sounds to read_sounds. The small value readers throw on a wrong type, and the loop catches that
 * per entry, so a bad entry costs itself and not the load. A set's key block is handed out after
 * an entry has passed its checks.
 */
#include "client/windows/mounts/mount_data.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <istream>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "client/assets/data_file.h"
#include "client/base/console_lines.h"
#include "client/base/logger.h"
#include "client/core/loading/safe_archive_name.h"

namespace {

using nlohmann::json;

// The position here is the state index used for frame_ms and saddle, so the order must match those
// arrays. With an animation count of 2, just WAIT and WALK are read.
constexpr const char* kAnimKeys[kMountAnimStates] = {"WAIT", "WALK", "RUN", "ATTACK", "DAMAGE", "DEAD"};

// A function-local static is built on first use, so callers do not depend on the order in which
// globals are initialised.
std::vector<MountDef>& definitions() {
  static std::vector<MountDef> list;
  return list;
}
std::vector<MountPak>& sets() {
  static std::vector<MountPak> list;
  return list;
}

// A list or object counts its elements, capped at 6 before the narrowing cast. Any other non-null
// value counts as one, so a plain number 4 gives 1, not 4.
std::int32_t element_count(const json& value) {
  if (value.is_null()) return 0;
  if (value.is_array() || value.is_object()) {
    return static_cast<std::int32_t>(std::min<std::size_t>(value.size(), kMountAnimStates));
  }
  return 1;
}

// A JSON number as a 32-bit value, clamped; fractions drop. Throws for
// anything else, so a value of the wrong type skips its entry.
std::int32_t int_value(const json& value) {
  constexpr double kMin = -2147483648.0;
  constexpr double kMax = 2147483647.0;
  // Tested first because is_number_integer is also true for unsigned values; one above the signed
  // 64-bit range would turn negative there. 3000000000 becomes 2147483647.
  if (value.is_number_unsigned()) {
    return static_cast<std::int32_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), 2147483647u));
  }
  if (value.is_number_integer()) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value.get<std::int64_t>(), -2147483648LL, 2147483647LL));
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // std::clamp passes a NaN through, and converting that to an integer is undefined.
    if (std::isnan(d)) throw std::invalid_argument("a number that is not a number");
    // Clamping comes before the cast, since converting an out-of-range double is undefined as
    // well. -2.9 becomes -2.
    return static_cast<std::int32_t>(std::clamp(d, kMin, kMax));
  }
  throw std::invalid_argument(std::string("type_error: a number was expected, not ") + value.type_name());
}

// The fallback covers an absent key alone; a key present with null reaches int_value and throws.
std::int32_t int_member(const json& object, const char* key, std::int32_t fallback) {
  const auto it = object.find(key);
  return it == object.end() ? fallback : int_value(*it);
}

// The lower bound is 1, so an empty or missing "anims" list still leaves one state.
std::int32_t clamp_count(std::int64_t value, std::int32_t most) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 1, most));
}

void warn_entry(std::size_t index, std::string_view why) {
  std::string line = "mount_data: entry ";
  line += std::to_string(index);
  line += " skipped: ";
  line += why;
  qm::logger::write(0, qm::logger::warn, line);
}

[[noreturn]] void wrong_type(const char* what, const json& value) {
  throw std::invalid_argument(std::string("type_error: ") + what + ", not " + value.type_name());
}

// A seat coordinate or cue position: a number, or a boolean as 0 or 1, kept
// within the limit so the drawing never meets an infinity.
float offset_value(const json& value) {
  if (!value.is_number() && !value.is_boolean()) wrong_type("a number was expected", value);
  const double d = value.is_boolean() ? (value.get<bool>() ? 1.0 : 0.0) : value.get<double>();
  if (std::isnan(d)) return 0.0f;
  constexpr double kLimit = kMountValueLimit;
  return static_cast<float>(std::clamp(d, -kLimit, kLimit));
}

// Fills the seat table; answers how many pairs were too short to read.
std::size_t read_saddle(const json& entry, MountDef& def) {
  std::size_t short_pairs = 0;
  const auto saddle = entry.find("saddle");
  // A missing or non-object "saddle" leaves every seat at (0, 0) and is no error, while a wrong
  // type further down throws and drops the whole entry.
  if (saddle == entry.end() || !saddle->is_object()) return 0;
  for (std::int32_t j = 0; j < def.animation_count; ++j) {
    const auto state = saddle->find(kAnimKeys[j]);
    if (state == saddle->end()) continue;
    if (!state->is_object()) wrong_type("a seat state must be an object", *state);
    // Directions are the keys "1" to "8" in the file but indexes 0 to 7 in the table, so "3" fills
    // slot 2.
    for (std::int32_t d = 1; d <= kMountDirections; ++d) {
      const auto frames = state->find(std::to_string(d));
      if (frames == state->end()) continue;
      if (!frames->is_array()) wrong_type("a seat direction must be an array", *frames);
      // Frames beyond frame_count are ignored and absent ones stay at zero. frame_count is at most
      // 16 here, which keeps k inside the table's frame array.
      const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(def.frame_count), frames->size());
      for (std::size_t k = 0; k < count; ++k) {
        const json& pair = (*frames)[k];
        if (!pair.is_array()) wrong_type("a seat must be an array [x, y]", pair);
        // The frame index still advances past a short pair, so the seats after it keep their own
        // frames.
        if (pair.size() < 2) {
          ++short_pairs;
          continue;
        }
        def.saddle[j][d - 1][k] = {offset_value(pair[0]), offset_value(pair[1])};
      }
    }
  }
  return short_pairs;
}

// Gives null for an absent key and throws for a non-array. The pointer refers into `sounds` and is
// good as long as that value lives.
const json* list_member(const json& sounds, const char* key) {
  const auto it = sounds.find(key);
  if (it == sounds.end()) return nullptr;
  if (!it->is_array()) wrong_type("a sound list must be an array", *it);
  return &*it;
}

void read_sounds(const json& entry, MountDef& def) {
  const auto sounds = entry.find("sounds");
  if (sounds == entry.end() || !sounds->is_object()) return;
  // Each key is paired with the vector it fills, so one loop serves all three cue lists.
  const std::pair<const char*, std::vector<MountSoundCue>*> cues[] = {
      {"walk", &def.walk_sounds}, {"run", &def.run_sounds}, {"dead", &def.dead_sounds}};
  for (const auto& [key, out] : cues) {
    const json* list = list_member(*sounds, key);
    if (!list) continue;
    for (const json& cue : *list) {
      // A malformed cue is passed over quietly, but a position of the wrong type makes
      // offset_value throw, which loses the entry.
      if (!cue.is_array() || cue.size() < 2 || !cue[0].is_string()) continue;
      out->push_back({cue[0].get<std::string>(), offset_value(cue[1])});
    }
  }
  const std::pair<const char*, std::vector<std::string>*> names[] = {
      {"idle", &def.idle_sounds}, {"idle_rare", &def.idle_rare_sounds}};
  for (const auto& [key, out] : names) {
    const json* list = list_member(*sounds, key);
    if (!list) continue;
    for (const json& name : *list) {
      if (name.is_string()) out->push_back(name.get<std::string>());
    }
  }
  // value() falls back when the key is absent; a present value that is not a string throws.
  def.damage_sound = sounds->value("damage", std::string());
  def.mount_sound = sounds->value("mount", std::string());
}

// Throws the JSON library's type error, or our own, for a member of the wrong
// type; counts the seat pairs too short to read.
MountDef read_entry(const json& entry, std::int32_t anims, std::int32_t frames, std::size_t& short_pairs) {
  MountDef def;
  def.animation_count = anims;
  def.frame_count = frames;
  def.id = int_member(entry, "id", 0);
  def.key = entry.value("key", std::string());
  def.name = entry.value("name", std::string());
  def.pak = entry.value("pak", std::string());
  // Returns a half-filled definition on purpose of the caller's test: load_mount_data checks the
  // same condition and drops it without a warning.
  if (def.id <= 0 || def.pak.empty()) return def;
  // Dropping the suffix lets "horse" and "horse.pak" share one sprite set. The length test keeps a
  // bare ".pak" from becoming an empty name.
  if (def.pak.size() > 4 && def.pak.ends_with(".pak")) def.pak.resize(def.pak.size() - 4);
  if (auto ms = entry.find("frame_ms"); ms != entry.end() && ms->is_object()) {
    for (std::int32_t j = 0; j < anims; ++j) {
      // Zero and negative durations become 1 ms; states without a key keep the defaults from
      // MountDef.
      if (auto v = ms->find(kAnimKeys[j]); v != ms->end()) def.frame_ms[j] = std::max(1, int_value(*v));
    }
  }
  short_pairs = read_saddle(entry, def);
  read_sounds(entry, def);
  return def;
}

}  // namespace

bool load_mount_data(std::string_view path) {
  // Cleared before the file is opened, so a failed load leaves both lists empty rather than
  // holding old data.
  definitions().clear();
  sets().clear();
  auto stream = qm::shared::data::open_data_stream(path, false);
  if (!stream || !*stream) {
    qm::console::write_line("[mount_data] no se encontro " + std::string(path) + "\n");
    return false;
  }
  json root;
  try {
    root = json::parse(*stream);
  } catch (const json::exception& error) {
    qm::console::write_line("[mount_data] " + std::string(path) + ": " + error.what() + "\n");
    return false;
  }
  if (!root.is_object()) {
    qm::logger::write(0, qm::logger::warn, "mount_data: the root is not an object");
    // value() throws on a non-object, so an empty object stands in. The load then runs through to
    // its summary line and returns false.
    root = json::object();
  }
  const auto anims = clamp_count(element_count(root.value("anims", json::array())), kMountAnimStates);
  std::int32_t frames = 8;
  if (auto f = root.find("frames"); f != root.end()) {
    // Gives 1 to 16, so 0 becomes 1 and 40 becomes 16. The upper limit must not exceed
    // kMountMaxFrames, the size of the saddle's frame array.
    if (f->is_number()) frames = clamp_count(int_value(*f), 16);
    else qm::logger::write(0, qm::logger::warn, "mount_data: \"frames\" is not a number");
  }
  const json mounts = root.value("mounts", json::array());
  if (!mounts.is_array()) qm::logger::write(0, qm::logger::warn, "mount_data: \"mounts\" is not an array");
  // The array test sits in the condition because an object also has a size but throws when indexed
  // by number.
  for (std::size_t i = 0; mounts.is_array() && i < mounts.size(); ++i) {
    const json& entry = mounts[i];
    if (!entry.is_object()) {
      warn_entry(i, "not an object");
      continue;
    }
    MountDef def;
    std::size_t short_pairs = 0;
    try {
      def = read_entry(entry, anims, frames, short_pairs);
    } catch (const std::exception& error) {
      warn_entry(i, error.what());
      continue;
    }
    if (def.id <= 0 || def.pak.empty()) continue;
    // Checked after read_entry has removed the suffix, so the name tested is the one that gets
    // registered.
    if (!qm::loading::is_safe_archive_name(def.pak)) {
      warn_entry(i, "the archive name leaves the mounts folder");
      continue;
    }
    auto found = std::find_if(sets().begin(), sets().end(),
                              [&](const MountPak& s) { return s.pak == def.pak; });
    if (found == sets().end()) {
      // Blocks follow registration order: the first archive starts at 40000, the second at 40240,
      // the third at 40480. Skipped entries use up no block.
      sets().push_back({def.pak, kMountSpriteBase + kMountSpriteStride * static_cast<std::int32_t>(sets().size())});
      // push_back may reallocate the list, which invalidates the iterator from the search.
      found = sets().end() - 1;
    }
    def.sprite_base = found->sprite_base;
    if (short_pairs > 0) {
      qm::logger::write(0, qm::logger::warn,
                        "mount_data: entry " + std::to_string(i) + ": " + std::to_string(short_pairs) +
                            " seat pair(s) of fewer than two numbers left at (0, 0)");
    }
    // Repeated ids are all stored, and find_mount_def returns the earliest.
    definitions().push_back(std::move(def));
  }
  qm::console::write_line("[mount_data] " + std::to_string(definitions().size()) + " monturas, " +
                          std::to_string(sets().size()) + " paks\n");
  return !definitions().empty();
}

// Returns a copy, so a later load does not disturb the caller's list.
std::vector<MountPak> mount_pak_list() { return sets(); }

// Ids of 0 or less are not stored, so type 0 gives null.
const MountDef* find_mount_def(int type) {
  for (const MountDef& def : definitions()) {
    if (def.id == type) return &def;
  }
  return nullptr;
}

