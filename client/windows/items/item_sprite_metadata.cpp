/*
 * Turns a JSON array of sprite records into a table looked up by 16-bit id. load parses the whole
 * stream first, then passes each element through read_entry, which either fills an entry or has it
 * skipped. Bad fields cost only a warning and keep their defaults, while an unreadable stream, a
 * parse error or a root that is not an array fails the load. Lookups return pointers into the
 * table, so they depend on no later load replacing it.
 */
#include "client/windows/items/item_sprite_metadata.h"

#include <array>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/windows/items/item_texts.h"

namespace {

using json = nlohmann::json;
namespace text = sprite_metadata_text;
using item_text::fill;

// The position in this list is the stored equip type, "weapon" 0 up to "arm_armor" 7, so
// reordering it changes the meaning of entries.
constexpr std::array<const char*, 8> kEquipTypeNames = {"weapon", "shield", "armor", "helm",
                                                        "pants",  "boots",  "mantle", "arm_armor"};

enum class Read { missing, ok, wrong };

// Numbers are kept at 16 bits the way the sprite tools write them; a fraction
// is dropped. A value of any other JSON type is reported as wrong.
Read read_i16(const json& object, const char* key, std::int16_t& out) {
  const auto it = object.find(key);
  if (it == object.end()) return Read::missing;
  if (it->is_number_unsigned()) {
    // Integers are not range checked but wrap to 16 bits: 65535 becomes -1 and 70000 becomes 4464.
    out = static_cast<std::int16_t>(it->get<std::uint64_t>());
  } else if (it->is_number_integer()) {
    out = static_cast<std::int16_t>(it->get<std::int64_t>());
  } else if (it->is_number_float()) {
    const double value = it->get<double>();
    // Checked before the cast, because converting a double that does not fit the integer is
    // undefined. The open bounds allow for truncation: -32768.9 still gives -32768, and 65535.9
    // gives 65535, which then wraps to -1.
    if (!std::isfinite(value) || value <= -32769.0 || value >= 65536.0) return Read::wrong;
    out = static_cast<std::int16_t>(static_cast<std::int32_t>(value));
  } else {
    return Read::wrong;
  }
  return Read::ok;
}

void warn_wrong_type(std::int16_t id, const std::string& key) {
  qm::logger::write(0, qm::logger::warn, fill(text::kNotNumber, {std::to_string(id), key}));
}

// A key holding a value of the wrong type keeps its default.
void read_field(const json& object, std::int16_t id, const char* key, std::int16_t& out,
                const std::string& context = {}) {
  // A missing key is silent, as fields are optional; only a wrong type is logged, with the context
  // prefix giving names such as "male.pak_index_end".
  if (read_i16(object, key, out) == Read::wrong) warn_wrong_type(id, context + key);
}

void read_frames(const json& element, std::int16_t id, const char* name, ItemSpriteFrames& frames) {
  const auto it = element.find(name);
  if (it == element.end()) return;
  if (!it->is_object()) {
    qm::logger::write(0, qm::logger::warn, fill(text::kNotObject, {std::to_string(id), name}));
    return;
  }
  const std::string context = std::string(name) + ".";
  read_field(*it, id, "equip_frame_index", frames.equip_frame_index, context);
  read_field(*it, id, "ground_frame_index", frames.ground_frame_index, context);
  read_field(*it, id, "pack_frame_index", frames.pack_frame_index, context);
  read_field(*it, id, "pak_index_start", frames.pak_index_start, context);
  read_field(*it, id, "pak_index_end", frames.pak_index_end, context);
}

// The match is exact and case sensitive; an unknown name yields kEquipNone rather than rejecting
// the entry.
std::uint8_t equip_type_from_name(const std::string& name) {
  for (std::size_t i = 0; i < kEquipTypeNames.size(); ++i) {
    if (name == kEquipTypeNames[i]) return static_cast<std::uint8_t>(i);
  }
  return ItemSpriteMeta::kEquipNone;
}

// False when the element is to be skipped.
bool read_entry(const json& element, ItemSpriteMeta& entry) {
  // An element without an id is skipped without a word, whereas an id of the wrong type is logged.
  if (!element.is_object() || !element.contains("id")) return false;
  if (read_i16(element, "id", entry.id) != Read::ok) {
    qm::logger::write(0, qm::logger::warn, text::kIdNotNumber);
    return false;
  }
  const auto pak = element.find("pak_file");
  // A pak_file that is not a string counts as absent, so the entry is read in the flat layout
  // below instead of the male and female one.
  const bool has_pak = pak != element.end() && pak->is_string();
  if (has_pak) entry.pak_file = pak->get<std::string>();
  const auto equip = element.find("equip_type");
  if (equip != element.end() && equip->is_string()) entry.equip_type = equip_type_from_name(equip->get<std::string>());

  entry.has_pak = has_pak;
  if (has_pak) {
    read_frames(element, entry.id, "male", entry.male);
    read_frames(element, entry.id, "female", entry.female);
  } else {
    read_field(element, entry.id, "inventory_frame_index", entry.inventory_frame_index);
    read_field(element, entry.id, "ground_frame_index", entry.ground_frame_index);
    read_field(element, entry.id, "sheet", entry.sheet);
    read_field(element, entry.id, "sheet_frame", entry.sheet_frame);
    read_field(element, entry.id, "sheet_ground_frame", entry.sheet_ground_frame);
  }
  return true;
}

}  // namespace

ItemSpriteMetadata& ItemSpriteMetadata::instance() {
  // Allocated once and never deleted, so the table outlives static destruction and late callers
  // can still use it.
  static ItemSpriteMetadata* const table = new ItemSpriteMetadata();
  return *table;
}

bool ItemSpriteMetadata::load(ItemSpriteMetadata& table, std::string_view path) {
  const std::string where(path);
  const auto in = qm::shared::data::open_data_stream(path, true);
  if (!*in) {
    qm::logger::write(0, qm::logger::warn, fill(text::kOpenFailed, {where}));
    return false;
  }
  json root;
  try {
    root = json::parse(*in);
  } catch (const json::exception& e) {
    qm::logger::write(0, qm::logger::error, fill(text::kParseError, {e.what()}));
    return false;
  }
  if (!root.is_array()) {
    qm::logger::write(0, qm::logger::error, text::kRootNotArray);
    return false;
  }

  // Cleared only once the new data has parsed as an array, so a failed load leaves the previous
  // entries in place. After this point load returns true, even if every element is skipped and the
  // table ends up empty.
  table.entries_.clear();
  for (const json& element : root) {
    ItemSpriteMeta entry;
    if (!read_entry(element, entry)) continue;
    // When an id appears twice, the later element replaces the earlier one whole; their fields are
    // not merged.
    table.entries_.insert_or_assign(entry.id, std::move(entry));
  }
  if (qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(0, qm::logger::log,
                      fill(text::kLoaded, {std::to_string(table.entries_.size()), where}));
  }
  return true;
}

// Returns null for an unknown id. The pointer refers to the table's own entry, so it must not be
// kept across a load, which clears the entries.
const ItemSpriteMeta* ItemSpriteMetadata::find(std::int16_t display_id) const {
  const auto it = entries_.find(display_id);
  return it != entries_.end() ? &it->second : nullptr;
}
