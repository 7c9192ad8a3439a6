/*
 * Reads the stow settings from JSON into one process-wide record and answers from it what a
 * character carries on its back. The record fills on the first config() call; a missing or
 * unreadable file is not tried again until the static reset. load_text runs three stages in order,
 * and only the last can set enabled, so an exception in any of them leaves stowing off even though
 * values already read stay in the record. stow_profile is the gate before drawing; the other
 * queries map a display id to an item and then, through the item's resolved kind, to a profile.
 */
#include "client/effects/character/weapon_stow_config.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/assets/data_file.h"
#include "client/base/log_fmt.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/character/weapon_stow.h"
#include "client/effects/world_fx/log_warning_fmt.h"
#include "client/windows/items/item.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/equipment_indices.h"

using nlohmann::json;

namespace {

constexpr const char* kStowFile = "contents/weapon_stow.json";
constexpr std::size_t kProfileNumbers = 8;
constexpr std::size_t kAnchorNumbers = 3;
constexpr int kFirstBodySprite = 500;
constexpr int kBodySpritesPerType = 120;
constexpr int kDirectionsPerMotion = 8;
// Body sprites give motions 0..14 only; a table for any other could never be
// asked for, and each one costs a whole 256-slot table.
constexpr int kBodyMotions = kBodySpritesPerType / kDirectionsPerMotion;
// Character kinds: 1..3 men, 4..6 women; any other object is never stowed.
constexpr int kFirstCharacterKind = 1;
constexpr int kFirstFemaleKind = 4;
constexpr int kLastCharacterKind = 6;
constexpr std::uint8_t kTwoHandPosition = 9;
constexpr std::uint8_t kFishingRodKind = 10;
constexpr std::size_t kMapBuckets = 8;

// Gives a map room for eight buckets at a load factor of one before any insert; it still grows
// past that.
template <typename Map>
void prepare(Map& map) {
  map.max_load_factor(1.0f);
  map.rehash(kMapBuckets);
}

// A JSON number as a float; values beyond the float range are held at its
// ends rather than converted out of range.
float to_float(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -kMax, kMax));
}

// Throws on anything but a number, which ends the whole load through the catch in load_text.
// Callers that want to tolerate a bad entry have to test it first, as read_motion does.
float number(const json& value) {
  if (!value.is_number()) throw std::invalid_argument("se esperaba un numero: " + value.dump());
  return to_float(value.get<double>());
}

// A number under `key`, or `fallback` when the object has no such key.
float number_or(const json& object, const char* key, float fallback) {
  // Only an absent key takes the fallback. A key that is present with null or a string throws in
  // number().
  const auto it = object.find(key);
  return it == object.end() ? fallback : number(*it);
}

// A missing key throws from at(), just as a value of the wrong type does, so each section read
// through here is mandatory, though it may be an empty object.
const json& object_at(const json& parent, const char* key) {
  const json& value = parent.at(key);
  if (!value.is_object()) throw std::invalid_argument(std::string("\"") + key + "\" no es un objeto");
  return value;
}

const json& array_value(const json& value, const std::string& what) {
  if (!value.is_array()) throw std::invalid_argument(what + " no es una lista");
  return value;
}

void read_general(WeaponStowConfig& config, const json& root) {
  const json& general = object_at(root, "general");
  config.pitch = number_or(general, "pitch", 35.0f);
  config.follow = number_or(general, "follow", 1.0f);
  config.with_shield_out = number_or(general, "with_shield_out", -0.06f);
  config.with_shield_side = number_or(general, "with_shield_side", 0.0f);
  // With no key the wand is hidden. Any string other than "oculta" keeps it visible, and a value
  // that is not a string throws.
  config.hide_wand_when_casting = general.value("cast_wand", std::string("oculta")) == "oculta";

  for (const auto& member : object_at(root, "profiles").items()) {
    const json& value = member.value();
    // A short or non-list profile is skipped and the load goes on, but a non-number among the
    // first eight values throws. Values past the eighth are ignored.
    if (!value.is_array() || value.size() < kProfileNumbers) continue;
    StowProfile p;
    // The order of these pointers is the order of the numbers in the file; changing it silently
    // changes the meaning of every profile.
    float* fields[kProfileNumbers] = {&p.tilt, &p.side_flip, &p.length, &p.drop,
                                      &p.side, &p.depth,     &p.yaw,    &p.thickness};
    for (std::size_t i = 0; i < kProfileNumbers; ++i) *fields[i] = number(value[i]);
    config.profiles[member.key()] = p;
  }
}

// Keys are resolved kinds, so a sword is looked up as "espada" or "claymore". draw_item divides an
// item's hand value by the number stored here.
void read_rep_len(WeaponStowConfig& config, const json& root) {
  for (const auto& member : object_at(root, "rep_len").items()) {
    config.rep_len[member.key()] = number(member.value());
  }
}

// Decimal from the key's leading digits, as the item and motion keys are
// written; a key without them is an error.
int key_number(const std::string& key) { return std::stoi(key); }

// Builds one motion's full table, with absent slots left at present = false. List position 2 with
// frame 5 lands in slot 2 x 32 + 5 = 69, which draw_items reads back for direction 3. Directions
// past 8 and frames past 32 are dropped.
StowAnchorTable read_motion(const json& directions, const std::string& key) {
  StowAnchorTable table{};
  const json& list = array_value(directions, "la mocion " + key);
  const std::size_t direction_count = std::min<std::size_t>(list.size(), kStowDirections);
  for (std::size_t d = 0; d < direction_count; ++d) {
    // A null direction is allowed and leaves its 32 slots absent; any other value that is not a
    // list throws.
    if (list[d].is_null()) continue;
    const json& frames = array_value(list[d], "una direccion de la mocion " + key);
    const std::size_t frame_count = std::min<std::size_t>(frames.size(), kStowSubFrames);
    for (std::size_t f = 0; f < frame_count; ++f) {
      const json& entry = frames[f];
      if (!entry.is_array() || entry.size() < kAnchorNumbers) continue;
      // Tested here so that a malformed anchor loses only its own slot; number() would throw and
      // end the load.
      if (!entry[0].is_number() || !entry[1].is_number() || !entry[2].is_number()) continue;
      StowAnchor& slot = table[d * kStowSubFrames + f];
      slot.x = number(entry[0]);
      slot.y = number(entry[1]);
      slot.angle = number(entry[2]);
      slot.present = true;
    }
  }
  return table;
}

void read_anchors(std::unordered_map<int, StowAnchorTable>& into, const json& motions) {
  for (const auto& member : motions.items()) {
    const int motion = key_number(member.key());
    // Parsed before the range test, so a malformed table stops the load even under a motion that
    // would be dropped.
    const StowAnchorTable table = read_motion(member.value(), member.key());
    if (motion < 0 || motion >= kBodyMotions) continue;
    into[motion] = table;
  }
}

void read_items_and_anchors(WeaponStowConfig& config, const json& root) {
  const json& ppu = object_at(root, "ppu");
  config.ppu_m = number_or(ppu, "m", 0.0f);
  config.ppu_f = number_or(ppu, "f", 0.0f);

  for (const auto& member : object_at(root, "items").items()) {
    const std::string& key = member.key();
    const json& value = member.value();
    const int id = key_number(key);
    // Checked before the cast to the 16-bit key, where 65537 would wrap to 1 and replace another
    // item.
    if (id < 0 || id > 0xFFFF) throw std::out_of_range("clave de objeto fuera de 16 bits: " + key);
    if (!value.is_object()) throw std::invalid_argument("el objeto " + key + " no es un objeto");
    StowItem item;
    item.kind = value.value("k", std::string());
    // Each fallback is the member's own default, so an item may list just the values that differ.
    item.a = number_or(value, "a", item.a);
    item.cx = number_or(value, "cx", item.cx);
    item.cy = number_or(value, "cy", item.cy);
    item.l = number_or(value, "l", item.l);
    item.hand = number_or(value, "hand", item.hand);
    config.items[static_cast<std::uint16_t>(id)] = std::move(item);
  }

  const json& anchors = object_at(root, "anchors");
  read_anchors(config.anchors_m, object_at(anchors, "m"));
  read_anchors(config.anchors_f, object_at(anchors, "f"));

  // Stays the last assignment of the load: whatever throws above leaves the false that load_text
  // set at its start.
  config.enabled = config.ppu_m > 0.0f && config.ppu_f > 0.0f && !config.items.empty();
  if (qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write_fmt(0, qm::logger::log, "[WeaponStow] {} armas y escudos, {} perfiles",
                          {config.items.size(), config.profiles.size()});
  }
}

// Never destroyed: drawing may ask during the process's last frames.
WeaponStowConfig& process_record() {
  static WeaponStowConfig* record = new WeaponStowConfig();
  return *record;
}
// Back to unread, so the next request reads the file again.
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { process_record() = WeaponStowConfig(); });

bool female_kind(int kind) { return kind >= kFirstFemaleKind && kind <= kLastCharacterKind; }

// Goes through config(), so the first lookup may read the file. The range test comes before the
// narrowing, or 65541 would find item 5. The pointer refers into the record and dies when a reset
// replaces it.
const StowItem* find_item(int display_id) {
  if (display_id < 0 || display_id > 0xFFFF) return nullptr;
  const WeaponStowConfig& record = WeaponStow::config();
  const auto it = record.items.find(static_cast<std::uint16_t>(display_id));
  return it == record.items.end() ? nullptr : &it->second;
}

}  // namespace

WeaponStowConfig::WeaponStowConfig() {
  prepare(profiles);
  prepare(rep_len);
  prepare(items);
  prepare(anchors_m);
  prepare(anchors_f);
}

namespace WeaponStow {

WeaponStowConfig& config() {
  WeaponStowConfig& record = process_record();
  if (!record.loaded) load(record);
  return record;
}

// When the file cannot be read, enabled is left as it was, which is false in a fresh record.
void load(WeaponStowConfig& record) {
  record.loaded = true;
  std::vector<std::uint8_t> bytes;
  if (!qm::shared::data::read_data_file(kStowFile, bytes)) {
    qm::logger::warn_fmt("[WeaponStow] sin contents/weapon_stow.json: las armas van en la mano");
    return;
  }
  // The view borrows bytes, which outlives the call. An empty file fails to parse and ends in the
  // catch of load_text.
  load_text(record, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Does not clear the maps, so a second text loaded into the same record merges with the first, key
// by key.
void load_text(WeaponStowConfig& record, std::string_view text) {
  record.enabled = false;
  try {
    // Comments are not part of the file's form.
    const json root = json::parse(text.begin(), text.end(), nullptr, true, false);
    read_general(record, root);
    read_rep_len(record, root);
    read_items_and_anchors(record, root);
  } catch (const std::exception& e) {
    record.enabled = false;
    log_warning_fmt("[WeaponStow] weapon_stow.json: {}", e.what());
  }
}

// Sprite 667 gives 167, then 47 within its type, then motion 5. The -1 for lower sprites never
// matches an anchor table, because read_anchors drops negative keys.
int motion_of_body_sprite(int body_sprite) {
  if (body_sprite < kFirstBodySprite) return -1;
  return ((body_sprite - kFirstBodySprite) % kBodySpritesPerType) / kDirectionsPerMotion;
}

bool is_stow_motion(int direction) { return direction == 1 || direction == 2 || direction == 8; }

// The item's own kind does not tell one-handed from two-handed swords, so the game's definition
// decides. Without a definition a sword resolves to "espada".
std::string resolve_kind(const CGame& game, const StowItem& item, int item_id) {
  if (item.kind != "sword") return item.kind;
  const CItem* def = game.get_item_config(item_id);
  return def != nullptr && def->equip_position == kTwoHandPosition ? "claymore" : "espada";
}

// Takes two ids: the display id finds the stow item, while item_id finds the definition that
// settles the sword case.
const StowProfile* resolve_profile(const CGame& game, int display_id, int item_id) {
  const StowItem* item = find_item(display_id);
  if (item == nullptr) return nullptr;
  const WeaponStowConfig& record = config();
  const auto it = record.profiles.find(resolve_kind(game, *item, item_id));
  return it == record.profiles.end() ? nullptr : &it->second;
}

float item_depth(CGame& game, int display_id, int item_id) {
  const StowProfile* profile = resolve_profile(game, display_id, item_id);
  return profile != nullptr ? profile->depth : -1.0f;
}

// The kind and combat tests come before config(), so objects that are never stowed do not trigger
// the file read. A weapon and a shield together give 1 | 2 = 3.
int stow_profile(CGame& game, const CEntityRenderState& state, const EquipmentIndices& indices) {
  const int kind = state.owner_type;
  if (kind < kFirstCharacterKind || kind > kLastCharacterKind || state.combat_mode != 0) return 0;
  const WeaponStowConfig& record = config();
  if (!record.enabled) return 0;
  const auto& anchors = female_kind(kind) ? record.anchors_f : record.anchors_m;
  // Only the motion is tested here. A single frame may still lack its anchor, and draw_items then
  // paints nothing for it.
  if (anchors.find(motion_of_body_sprite(indices.body)) == anchors.end()) return 0;

  int bits = 0;
  const EquipmentPair& weapon = state.equipment[kPairRightHand];
  if (weapon.item_id > 0 && find_item(weapon.appearance) != nullptr) {
    const CItem* def = game.get_item_config(weapon.item_id);
    // A weapon without a definition cannot be recognised as a rod and is stowed like any other.
    if (def == nullptr || def->item_kind != kFishingRodKind) bits |= kRightHand;
  }
  const EquipmentPair& shield = state.equipment[kPairLeftHand];
  if (shield.item_id > 0 && find_item(shield.appearance) != nullptr) bits |= kLeftHand;
  return bits;
}

}  // namespace WeaponStow
