// The object event message: what every visible object does (steps, blows,
// casts, hits, deaths and full refreshes of its look). Each form is read only
// when the message is long enough for all of it; a shorter one is dropped.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/game_records.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/effects/character/object_mounts.h"
#include "client/effects/character/pet_summon_fx.h"
#include "client/windows/damage_text/floating_damage_list.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kNetworkLog = 1;
constexpr std::uint16_t kShortFormBase = 30000;
constexpr std::uint16_t kFirstNpcId = 10000;
constexpr std::uint16_t kRefreshEvent = 100;
// Ids above this are NPCs.
constexpr std::uint16_t kLastPlayerId = 9999;
constexpr int kDeathEvent = 10;
constexpr std::uint8_t kLineColour = 10;

// Sizes each form needs to be read whole (the last byte read plus one).
constexpr std::size_t kHeadSize = 8;
constexpr std::size_t kPlayerFormSize = 165;
constexpr std::size_t kNpcFormSize = 42;
constexpr std::size_t kDirectionFormSize = 9;
constexpr std::size_t kActionFormSize = 15;
constexpr std::size_t kDeathFormSize = 19;

// The name fields start at byte 15: 11 bytes reach the player's drawing block at 26, and 5 reach
// the NPC's drawing bytes at 20.
constexpr std::size_t kPlayerNameMax = 11;
constexpr std::size_t kNpcNameMax = 5;
constexpr std::size_t kAttackModeByte = 4;
constexpr std::size_t kStatusByte = 7;
constexpr std::size_t kPartyMarkByte = 17;
constexpr std::size_t kGameMasterByte = 28;
constexpr std::size_t kColourByteA = 5;
constexpr std::size_t kColourByteB = 6;

// One decoded message. What a to d hold depends on the type: for 3 and 8, c is a magic table
// index; for 4, a is that index; for 6, 7 and 10, a is the damage and b the low seven bits of the
// packed word. Fields a form doesn't carry keep these defaults, so a position of -1 means none was
// sent.
struct ObjectEvent {
  std::uint16_t type = 0;
  // As sent: 30000 and above for the short form.
  std::uint16_t raw_id = 0;
  std::uint16_t id = 0;
  bool short_form = false;
  bool npc = false;
  int x = -1;
  int y = -1;
  std::uint16_t look = 0;
  std::int16_t npc_type = -1;
  std::uint8_t direction = 0;
  std::string name;
  std::array<std::uint8_t, kMapDrawingBytes> drawing{};
  std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
  std::uint8_t extra = 0;
  std::uint8_t status = 0;
  std::int32_t a = 0;
  std::int16_t b = 0;
  std::int16_t c = 0;
  std::int16_t d = 0;
  bool critical = false;
  bool flag_e = false;
  bool flag_f = false;
};

// Low byte first, read bytewise so the pointer needs no alignment: 34 12 gives 0x1234.
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Joined as unsigned so that shifting the high half can't overflow a signed value; FF FF FF FF
// comes out as -1.
std::int32_t i32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(u16(p)) |
                                   (static_cast<std::uint32_t>(u16(p + 2)) << 16));
}

// At most `max` characters, ending at the first zero: a full field has none.
std::string text_field(const std::uint8_t* p, std::size_t max) {
  std::size_t n = 0;
  while (n < max && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

void log_dropped(std::uint16_t type, std::uint16_t id, std::size_t length, std::size_t needed) {
  if (!qm::logger::is_enabled(qm::logger::log)) return;
  char line[128];
  std::snprintf(line, sizeof line, "[OBJ-EVENT] event=%u obj=%u len=%zu < %zu -> dropped",
                static_cast<unsigned>(type), static_cast<unsigned>(id), length, needed);
  qm::logger::write(kNetworkLog, qm::logger::log, line);
}

// Unlisted types need just the direction byte, which is also all that decode reads for them.
std::size_t short_form_size(std::uint16_t type) {
  switch (type) {
    case 3:
    case 8:
    case 4:
    case 6:
    case 7:
      return kActionFormSize;
    case 10:
      return kDeathFormSize;
    default:
      return kDirectionFormSize;
  }
}

// Bits 0 to 6 are a number from 0 to 127 and the next three are flags. 0x1B2 gives b = 50,
// critical and flag_e set, flag_f clear.
void read_packed(ObjectEvent& e, std::uint16_t packed) {
  e.b = static_cast<std::int16_t>(packed & 0x7F);
  e.critical = (packed & 0x80) != 0;
  e.flag_e = (packed & 0x100) != 0;
  e.flag_f = (packed & 0x200) != 0;
}

// False when the message is too short for its form (nothing was read then).
bool decode(const CGame& game, const std::uint8_t* m, std::size_t length, ObjectEvent& e) {
  // Type and id occupy bytes 4 to 7 and decide which form follows, so they must be present before
  // the full size can be checked. Too short a head is logged with zeros because neither can be
  // read yet.
  if (length < kHeadSize) {
    log_dropped(0, 0, length, kHeadSize);
    return false;
  }
  e.type = u16(m + 4);
  e.raw_id = u16(m + 6);
  e.short_form = e.raw_id >= kShortFormBase;
  // Removing the offset comes before the NPC test: 30005 is player 5 in short form, while 40123 is
  // NPC 10123 in short form.
  e.id = e.short_form ? static_cast<std::uint16_t>(e.raw_id - kShortFormBase) : e.raw_id;
  e.npc = e.id >= kFirstNpcId;
  // A short form's size follows from its type, a full form's from whether the id is an NPC.
  const std::size_t needed = e.short_form ? short_form_size(e.type)
                             : e.npc      ? kNpcFormSize
                                          : kPlayerFormSize;
  if (length < needed) {
    log_dropped(e.type, e.raw_id, length, needed);
    return false;
  }
  if (e.short_form) {
    e.direction = m[8];
    switch (e.type) {
      case 3:
      case 8:
        // Signed bytes: 0xFF reads as -1.
        e.a = static_cast<std::int8_t>(m[9]);
        e.b = static_cast<std::int8_t>(m[10]);
        e.c = static_cast<std::int16_t>(u16(m + 11));
        e.d = static_cast<std::int16_t>(u16(m + 13));
        break;
      case 4:
      case 6:
      case 7:
        e.a = i32(m + 9);
        read_packed(e, u16(m + 13));
        break;
      case 10:
        e.a = i32(m + 9);
        read_packed(e, u16(m + 13));
        // The one short form with a position of its own; the others leave x and y at -1.
        e.x = static_cast<std::int16_t>(u16(m + 15));
        e.y = static_cast<std::int16_t>(u16(m + 17));
        break;
      default:
        break;
    }
    return true;
  }
  e.x = static_cast<std::int16_t>(u16(m + 8));
  e.y = static_cast<std::int16_t>(u16(m + 10));
  e.direction = m[14];
  if (!e.npc) {
    e.look = u16(m + 12);
    e.name = text_field(m + 15, kPlayerNameMax);
    // The offsets leave 68 bytes for the drawing block (26 to 93) and 70 for the appearance (94 to
    // 163). Both size constants have to agree with that layout.
    std::memcpy(e.drawing.data(), m + 26, kMapDrawingBytes);
    std::memcpy(e.appearance.data(), m + 94, kMapAppearanceBytes);
    e.extra = m[164];
    return true;
  }
  // An NPC sends a type index where a player sends its look. The look comes from the local type
  // table instead, and stays 0 when the index is out of range or the entry isn't present.
  e.npc_type = static_cast<std::int16_t>(u16(m + 12));
  if (e.npc_type >= 0 && static_cast<std::size_t>(e.npc_type) < game.npc_types.size()) {
    const NpcType& entry = game.npc_types[static_cast<std::size_t>(e.npc_type)];
    if (entry.present != 0) e.look = static_cast<std::uint16_t>(entry.sprite_type);
  }
  e.name = text_field(m + 15, kNpcNameMax);
  // The NPC form fills two drawing bytes and the first 18 appearance bytes. The rest stay zero
  // from the initialiser, so later code can read the same blocks for players and NPCs.
  e.drawing[26] = m[20];
  e.drawing[27] = m[21];
  std::memcpy(e.appearance.data(), m + 22, 16);
  e.appearance[16] = m[38];
  e.appearance[17] = m[39];
  e.extra = m[40];
  e.status = m[41];
  return true;
}

// Remembers by id what later short forms don't carry. A full form stores both damage colours and
// either sets the NPC status or, for a player, erases a leftover one. A short hit replaces the
// status with b, and an NPC's short death message sets it to 0.
void update_side_tables(CGame& game, const ObjectEvent& e) {
  if (!e.short_form) {
    if (e.npc) game.npc_status[e.id] = e.status;
    else game.npc_status.erase(e.id);
    game.damage_colour_a[e.id] = e.appearance[kColourByteA];
    game.damage_colour_b[e.id] = e.appearance[kColourByteB];
    return;
  }
  if (e.type == 6 || e.type == 7) game.npc_status[e.id] = static_cast<std::uint8_t>(e.b);
  if (e.type == kDeathEvent && e.npc) game.npc_status[e.id] = 0;
}

std::uint8_t table_value(const std::unordered_map<std::uint16_t, std::uint8_t>& table,
                         std::uint16_t id) {
  // Uses find because operator[] would insert an entry for each unknown id.
  const auto it = table.find(id);
  return it != table.end() ? it->second : 0;
}

// The equipment looks of the drawing block: a look the message names is
// taken; one it leaves empty keeps what the player wears now.
void merge_equipment_looks(std::array<std::uint8_t, kDrawingBlockSize>& mine,
                           const std::array<std::uint8_t, kMapDrawingBytes>& sent) {
  for (std::size_t i = 0; i < kEquipmentWordCount; ++i) {
    // Each look takes four bytes, and the first two decide whether it is empty: 00 00 05 00 is
    // skipped and the old four bytes stay.
    const std::size_t at = kFirstEquipmentWord + i * 4;
    if (sent[at] == 0 && sent[at + 1] == 0) continue;
    std::copy_n(sent.begin() + static_cast<std::ptrdiff_t>(at), 4,
                mine.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

// Refreshes the own player in two places: the player record first, then the map cell. The map step
// depends on whether the player is walking, since placing the object again would disturb a step in
// progress.
void apply_local_refresh(CGame& game, CPlayer& player, const ObjectEvent& e) {
  player.appearance_type = static_cast<std::int16_t>(e.look);
  // Has to be read before the loop below overwrites byte 4.
  const std::uint8_t old_mode = player.drawing[kAttackModeByte];
  // Just these bytes and the equipment looks are taken over; the rest of the player's larger
  // record is left as it is.
  for (std::size_t i : {0u, 1u, 2u, 3u, 4u, 7u, 26u, 27u}) player.drawing[i] = e.drawing[i];
  merge_equipment_looks(player.drawing, e.drawing);
  std::copy(e.appearance.begin(), e.appearance.end(), player.status.begin());
  player.is_game_master = e.appearance[kGameMasterByte];
  const std::uint8_t new_mode = e.drawing[kAttackModeByte];
  // Compares zero with non-zero, so a change from mode 1 to mode 2 prints nothing and leaves
  // attack_mode alone.
  if (old_mode == 0 && new_mode != 0) {
    game.add_event_message("Converted to attack mode.", kLineColour, true);
    player.attack_mode = 1;
  } else if (old_mode != 0 && new_mode == 0) {
    game.add_event_message("Converted to peace mode.", kLineColour, true);
    player.attack_mode = 0;
  }
  CMapData* map = game.map_data.get();
  if (map == nullptr) return;
  const bool walking =
      player.action == 1 || player.action == 2 || player.action == 7 || player.action == 8;
  const std::uint16_t id = player.object_id;
  const bool indexed = id < kObjectIdTableSize;
  // True when the map already has the player on the tile the message names; then a full update
  // can't move a walking player.
  const bool at_message_tile = indexed && map->x_by_id[id] == e.x && map->y_by_id[id] == e.y;
  if (!walking || at_message_tile) {
    map->update_object(id, e.x, e.y, e.look, e.direction, e.drawing.data(), e.appearance.data(),
                       e.name, kRefreshEvent, 0, 0, 0, e.extra, 0, e.npc_type, 0, false);
    return;
  }
  // Still walking: only the look changes; the step in progress keeps its cell.
  if (indexed && map->x_by_id[id] > 0) {
    // The cell must still hold this id, or another object's look would be overwritten.
    MapCell* cell = map->cell_at(map->x_by_id[id], map->y_by_id[id]);
    if (cell != nullptr && cell->object_id == id && cell->object_type != 0) {
      cell->drawing = e.drawing;
      cell->appearance = e.appearance;
    }
  }
  // This path bypasses update_object, so the mount is reported here. A value above kHighestMount
  // counts as no mount.
  const int mount = e.drawing[kDrawingMountByte] > kHighestMount ? 0 : e.drawing[kDrawingMountByte];
  note_object_mount(id, mount, kRefreshEvent);
}

// The name of the living object the position index places in the window.
std::string name_in_window(const CMapData& map, std::uint16_t id) {
  // An index entry of 0 or less means the object isn't in the window. Every failure gives an empty
  // name, which callers treat as unknown.
  if (id >= kObjectIdTableSize || map.x_by_id[id] <= 0) return {};
  const MapCell* cell = map.cell_at(map.x_by_id[id], map.y_by_id[id]);
  if (cell == nullptr || cell->object_id != id || cell->object_type == 0) return {};
  return cell->name;
}

// Each limit belongs to the class above it: 49 gives 0, 50 gives 1, 200 gives 2 and 500 gives 3.
std::uint8_t damage_size_class(std::int32_t damage) {
  if (damage < 50) return 0;
  if (damage < 200) return 1;
  if (damage < 500) return 2;
  return 3;
}

bool is_party_member(const Screen_OnGame* screen, const std::string& name) {
  // An empty name would otherwise match a party entry whose name is empty.
  if (screen == nullptr || name.empty()) return false;
  for (const PartyMapEntry& member : screen->party_members) {
    // The length is bounded because a full name array may have no terminating zero.
    if (name == std::string(member.name, strnlen(member.name, sizeof member.name))) return true;
  }
  return false;
}

// Old texts are removed and the aura is told of the cast before the index is checked, so both
// happen even for a spell the table doesn't have. The spell's name needs a valid entry.
void show_cast(CGame& game, const ObjectEvent& e, const std::string& caster, std::uint32_t now) {
  FloatingTextList* texts = get_floating_texts();
  if (texts != nullptr) texts->remove_all_of(e.id);
  qm::shared::effects::HeroAura::note_cast(caster, e.a);
  if (e.a < 0 || static_cast<std::size_t>(e.a) >= game.magic_table.size()) return;
  const CMagic* magic = game.magic_table[static_cast<std::size_t>(e.a)].get();
  if (magic == nullptr || texts == nullptr) return;
  const CPlayer* player = game.player;
  // Tried in order: the own player by name or id, a party member by name, then the party mark in
  // the caster's map cell. The cell helps when the name is unknown or not in the party list.
  bool own_side = player != nullptr && (caster == player->name || e.id == player->object_id);
  own_side = own_side || is_party_member(get_game_screen(), caster);
  if (!own_side && game.map_data != nullptr && e.id < kObjectIdTableSize &&
      game.map_data->x_by_id[e.id] > 0) {
    const MapCell* cell =
        game.map_data->cell_at(game.map_data->x_by_id[e.id], game.map_data->y_by_id[e.id]);
    own_side = cell != nullptr && cell->object_id == e.id && cell->appearance[kPartyMarkByte] == 1;
  }
  texts->add_status_text(own_side ? 2 : 1, magic->name + "!", now, e.id, game.map_data.get());
}

// Own colours come from the player's status block, others from the side tables. An object without
// a full form so far gets colour 0.
void show_damage(CGame& game, const ObjectEvent& e, const std::string& name, std::uint32_t now,
                 bool dead) {
  FloatingTextList* texts = get_floating_texts();
  if (texts == nullptr) return;
  const CPlayer* player = game.player;
  const bool own = player != nullptr && !name.empty() && name == player->name;
  const std::uint8_t colour_a =
      own ? player->status[kColourByteA] : table_value(game.damage_colour_a, e.id);
  const std::uint8_t colour_b =
      own ? player->status[kColourByteB] : table_value(game.damage_colour_b, e.id);
  // The critical style needs at least 300 damage: a critical 299 is drawn as a normal hit of size
  // class 2.
  texts->show_damage(e.a, dead, now, e.id, game.map_data.get(), colour_a, colour_b,
                     damage_size_class(e.a), e.critical && e.a >= 300, e.flag_e, false);
}

void apply_side_effects(CGame& game, const ObjectEvent& e, const std::string& name,
                        std::uint32_t now) {
  CPlayer* player = game.player;
  switch (e.type) {
    case 3:
    case 8: {
      // A full form leaves c at 0, which would wrongly announce table entry 0, so this is limited
      // to the short form.
      if (!e.short_form || player == nullptr || e.id != player->object_id) return;
      if (e.c < 0 || static_cast<std::size_t>(e.c) >= game.magic_table.size()) return;
      const CMagic* magic = game.magic_table[static_cast<std::size_t>(e.c)].get();
      if (magic != nullptr) game.add_event_message(magic->name.c_str(), kLineColour, true);
      return;
    }
    case 4:
      show_cast(game, e, name, now);
      return;
    case 6:
    case 7: {
      const bool own = player != nullptr && !name.empty() && name == player->name;
      // A hit on the own player while both colour bytes are 0 cancels pending targeting and the
      // skill in use. With either byte set, both carry on.
      if (own && player->status[kColourByteA] == 0 && player->status[kColourByteB] == 0) {
        if (Screen_OnGame* screen = get_game_screen()) {
          screen->pointing_mode = 0;
          screen->pointing_action = -1;
        }
        game.stop_skill_in_use();
      }
      show_damage(game, e, name, now, false);
      return;
    }
    case kDeathEvent: {
      // Old texts, stacked damage and queued damage for this id go first; clearing after
      // show_damage below could wipe the final blow's number as well.
      if (FloatingTextList* texts = get_floating_texts()) {
        texts->remove_all_of(e.id);
        texts->remove_damage_stack(e.id);
      }
      auto& pending = floating_damage_list();
      pending.erase(std::remove_if(pending.begin(), pending.end(),
                                   [&](const FloatingDamage& d) { return d.object_id == e.id; }),
                    pending.end());
      // Checked against both ids, since the stored one may carry the 30000 offset. The lock loses
      // its position but keeps its id, whereas the party mark is cleared outright.
      if (game.lock_id == e.id || game.lock_id == e.raw_id) {
        game.lock_x = -1;
        game.lock_y = -1;
      }
      if (game.party_marked_id == e.id || game.party_marked_id == e.raw_id) game.party_marked_id = 0;
      if (e.a > 0) show_damage(game, e, name, now, true);
      return;
    }
    default:
      return;
  }
}

}  // namespace

// Runs one message through in a fixed order: decode, side tables, map, side effects. A full
// refresh of the own player takes its own path and ends early.
void CGame::on_object_event(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  ObjectEvent e;
  if (!decode(*this, bytes, length, e)) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  if (!e.short_form && e.npc) last_npc_event_ms = now;
  // Comes before the side effects because show_damage reads the colours stored here.
  update_side_tables(*this, e);

  // The own player is recognised by name, not by id; apply_local_refresh then works with the id in
  // the player record.
  if (e.type == kRefreshEvent && !e.short_form && player != nullptr && !e.name.empty() &&
      e.name == player->name) {
    apply_local_refresh(*this, *player, e);
    return;
  }

  std::string name = e.name;
  // A type 6 hit with flag_f leaves the map untouched, yet its damage is still shown below.
  const bool passed_on = !(e.type == 6 && e.flag_f);
  if (map_data != nullptr && passed_on) {
    const std::int16_t npc_type = e.short_form || !e.npc ? std::int16_t{-1} : e.npc_type;
    const std::int32_t as_corpse = e.type == kDeathEvent ? 0 : e.extra;
    // Taken before update_object, so it describes the state before this event.
    const bool was_in_view = e.id < kObjectIdTableSize && map_data->x_by_id[e.id] > 0;
    // Gets raw_id, with the short form's offset still on it, while the index lookups here use the
    // plain id. The last argument lets the call supply a name.
    const bool placed = map_data->update_object(
        e.raw_id, e.x, e.y, e.look, e.direction, e.drawing.data(), e.appearance.data(), e.name,
        static_cast<std::int16_t>(e.type), static_cast<std::int16_t>(e.a), e.b, e.c, as_corpse, 0,
        npc_type, e.d, e.type == 0, &name);
    // Requires an NPC id that was out of view before and has now been placed, so later events for
    // one already in view don't report it again.
    if (placed && !was_in_view && e.id > kLastPlayerId) PetSummonFx::note_appeared(PetSummonFx::key_of(e.name));
  }
  // Short forms carry no name. If the map call supplied none or was skipped, the position index is
  // the last source; without a name, the own-player tests on hits fail.
  if (name.empty() && map_data != nullptr) name = name_in_window(*map_data, e.id);
  apply_side_effects(*this, e, name, now);
}
