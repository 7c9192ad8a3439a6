/*
 * Rewrites an object's render state in place so that it shows another look. The local player,
 * recognised by name, is tried first; the illusion and arena copies run only for objects that fail
 * that match. The local look starts from the stored blocks and may then be overlaid with worn
 * items, read from a snapshot of the game's tables. Whether an object is hidden is decided
 * separately, from its own fields and whether it is the local player.
 */
#include "client/world/render/appearance_overrides.h"

#include <string>

#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kArenaOwnerTypeLimit = 10;

// Owner types of 10 and above never count as players here, whatever their name.
bool is_other_player(const CEntityRenderState& state, const LocalLook& local) {
  return loaded_name(state) != local.name && state.owner_type < kArenaOwnerTypeLimit;
}

// The pair and colour slot an equip position writes; -1: none.
struct PositionSlot {
  int pair;
  int colour;
};

// Some positions share a slot: 2 and 13 write the body, 8 and 9 the right hand.
// rebuild_from_inventory walks positions upwards, so with both worn and defined the higher one
// wins. Positions 0, 6, 10, 11, 14 and 15 have no slot.
PositionSlot slot_of_position(int position) {
  switch (position) {
    case 1: return {kPairHead, kColourHead};
    case 2:
    case 13: return {kPairBody, kColourBody};
    case 3: return {kPairArms, kColourArms};
    case 4: return {kPairLeggings, kColourLeggings};
    case 5: return {kPairBoots, kColourBoots};
    case 7: return {kPairLeftHand, kColourLeftHand};
    case 8:
    case 9: return {kPairRightHand, kColourRightHand};
    case 12: return {kPairBack, kColourBack};
    default: return {-1, -1};
  }
}

// The worn item of a position, or null when the index is out of range, not
// equipped or empty.
const CItem* worn_item(const WornItems& worn, std::size_t position) {
  // The index is checked while still signed, since a negative one cast to size_t would become
  // huge. `position` itself is not checked and must be below kWornPositions.
  const int index = worn.slot_by_position[position];
  if (index < 0 || index >= static_cast<int>(kWornInventorySlots)) return nullptr;
  if (worn.equipped[static_cast<std::size_t>(index)] == 0) return nullptr;
  return worn.items[static_cast<std::size_t>(index)];
}

}  // namespace

// Name and owner type are not part of this block, so a caller that wants another body type sets
// owner_type itself.
void copy_appearance_block(CEntityRenderState& to, const CEntityRenderState& from) {
  to.underwear_style = from.underwear_style;
  to.hair_colour = from.hair_colour;
  to.hair_style = from.hair_style;
  to.combat_mode = from.combat_mode;
  to.right_glow_kind = from.right_glow_kind;
  to.left_glow_kind = from.left_glow_kind;
  to.hide_body_item = from.hide_body_item;
  to.boots_under_leggings = from.boots_under_leggings;
  to.colours = from.colours;
  to.kind_a = from.kind_a;
  to.kind_b = from.kind_b;
  to.equipment = from.equipment;
  to.custom_cape_key = from.custom_cape_key;
}

// Invisibility, reveal and side travel with this block, so is_hidden_object gives its answer from
// the copied values if it runs afterwards.
void copy_status_block(CEntityRenderState& to, const CEntityRenderState& from) {
  to.invisible = from.invisible;
  to.berserk = from.berserk;
  to.frozen = from.frozen;
  to.ground_circle = from.ground_circle;
  to.marker = from.marker;
  to.sparkle = from.sparkle;
  to.status_icons_a = from.status_icons_a;
  to.status_icons_b = from.status_icons_b;
  to.quest_marker = from.quest_marker;
  to.petrified = from.petrified;
  to.orbit_mark = from.orbit_mark;
  to.ghost_form = from.ghost_form;
  to.side = from.side;
  to.hero_aura = from.hero_aura;
  to.right_aura_colour = from.right_aura_colour;
  to.companions = from.companions;
  to.revealed = from.revealed;
  to.level = from.level;
  to.guild_name = from.guild_name;
  to.guild_rank = from.guild_rank;
  to.guild_role = from.guild_role;
  to.guild_mark_kind = from.guild_mark_kind;
  to.town = from.town;
  to.title_kind = from.title_kind;
  to.title_rank = from.title_rank;
  to.bounty = from.bounty;
  to.trait = from.trait;
}

std::string_view loaded_name(const CEntityRenderState& state) {
  // Stops at 11 characters even without a NUL. The returned view points into the state and is
  // valid only as long as its name is.
  std::size_t length = 0;
  while (length < 11 && state.name[length] != '\0') ++length;
  return {state.name.data(), length};
}

// Positions without a drawing slot count too, so an item worn at position 6 alone makes this true.
bool has_local_equipment(const WornItems& worn) {
  for (std::size_t p = 0; p < kWornPositions; ++p) {
    if (worn_item(worn, p) != nullptr) return true;
  }
  return false;
}

bool has_any_equipment(const CEntityRenderState& state) {
  for (const EquipmentPair& pair : state.equipment) {
    if (pair.item_id != 0) return true;
  }
  return false;
}

void rebuild_from_inventory(CEntityRenderState& state, const LocalLook& local,
                            const WornItems& worn) {
  for (std::size_t p = 0; p < kWornPositions; ++p) {
    const CItem* item = worn_item(worn, p);
    // Skipping leaves the pair as the copied block had it: the inventory is laid over the existing
    // look and never clears a slot.
    if (item == nullptr) continue;
    const PositionSlot slot = slot_of_position(static_cast<int>(p));
    if (slot.pair < 0) continue;
    // The function object may be empty, and calling an empty std::function throws.
    const CItem* def = worn.definition ? worn.definition(item->id) : nullptr;
    if (def == nullptr) continue;
    EquipmentPair& pair = state.equipment[static_cast<std::size_t>(slot.pair)];
    pair.item_id = item->id;
    pair.appearance = static_cast<std::int16_t>(def->appearance_class);
    state.colours[static_cast<std::size_t>(slot.colour)] = item->colour;
    // The dye sits 8 entries after the colour of the same slot.
    state.colours[static_cast<std::size_t>(slot.colour) + 8] = item->dye;
    if (slot.pair == kPairBody) state.hide_body_item = def->extra_byte_b != 0 ? 1 : 0;
    if (slot.pair == kPairLeggings) state.boots_under_leggings = def->skirt != 0 ? 1 : 0;
    if (slot.pair == kPairLeftHand) state.left_glow_kind = local.left_glow_kind;
    if (slot.pair == kPairRightHand) state.right_glow_kind = local.right_glow_kind;
  }
}

bool apply_own_player_look(CEntityRenderState& state, const LocalLook& local,
                           const WornItems& worn) {
  // Without the empty-name test, nameless objects would match a local player whose name is not
  // set.
  if (local.name.empty() || loaded_name(state) != local.name) return false;
  copy_appearance_block(state, local.look);
  copy_status_block(state, local.look);
  // Both tests must follow the copies, because server_has reads the pairs just taken from
  // local.look. Worn items take precedence; the copied equipment stands alone when nothing is worn
  // locally but the block has some.
  const bool local_has = has_local_equipment(worn);
  const bool server_has = has_any_equipment(state);
  if (local_has || !server_has) rebuild_from_inventory(state, local, worn);

  const bool naked = !has_any_equipment(state);
  bool& was_naked = naked_render_flag();
  // Logs only on the change from dressed to naked. The flag is updated on every pass below, so a
  // lasting naked state gives one line, not one per call.
  if (naked && !was_naked) {
    const auto& shown = state.equipment;
    const auto& own = local.look.equipment;
    log_naked_render(
        "[NakedRender] FINAL[helm={} armor={} weapon={} pants={}] "
        "playerAppr[helm={} armor={} weapon={} pants={}] local_has_equip={} server_has_equip={}",
        {shown[kPairHead].item_id, shown[kPairBody].item_id, shown[kPairRightHand].item_id,
         shown[kPairLeggings].item_id, own[kPairHead].item_id, own[kPairBody].item_id,
         own[kPairRightHand].item_id, own[kPairLeggings].item_id, local_has ? 1 : 0,
         server_has ? 1 : 0});
  }
  was_naked = naked;
  return true;
}

void apply_other_player_looks(CEntityRenderState& state, const LocalLook& local,
                              const OverrideContext& context) {
  if (context.illusion_on && is_other_player(state, local)) {
    state.owner_type = context.illusion_owner_type;
    copy_status_block(state, local.illusion_look);
    copy_appearance_block(state, local.illusion_look);
  }
  const bool arena = (context.last_blood_event && context.map_name == "fightzone7") ||
                     (context.gladiator_arena_open && context.map_name == "fightzone8");
  // Runs after the illusion, so the arena look replaces the illusion's appearance and owner type
  // while its status block stays. The test sees the owner type the illusion set: 10 or more there
  // rules out the arena copy.
  if (arena && is_other_player(state, local)) {
    state.owner_type = static_cast<std::int16_t>(local.owner_type & 0xFF);
    copy_appearance_block(state, local.look);
  }
}

void apply_appearance_overrides(CEntityRenderState& state, const LocalLook& local,
                                const WornItems& worn, const OverrideContext& context) {
  if (apply_own_player_look(state, local, worn)) return;
  apply_other_player_looks(state, local, context);
}

WornItems worn_items_of(const CGame& game) {
  WornItems worn;
  worn.slot_by_position = game.equipped_slot_by_position;
  worn.equipped = game.inventory_equipped;
  // Without a player the item pointers stay null, so worn_item finds nothing even where the tables
  // mark a slot as equipped. The pointers are borrowed from the inventory and dangle once an item
  // is destroyed.
  if (game.player != nullptr) {
    for (std::size_t i = 0; i < kWornInventorySlots; ++i) {
      worn.items[i] = game.player->inventory[i].get();
    }
  }
  worn.definition = [&game](int item_id) -> const CItem* { return game.get_item_config(item_id); };
  return worn;
}

bool& naked_render_flag() {
  static bool naked = false;
  return naked;
}

void log_naked_render(const char* format, const std::array<int, 10>& values) {
  if (format == nullptr || !qm::logger::is_enabled(qm::logger::log)) return;
  std::string line;
  std::size_t next = 0;
  for (const char* c = format; *c != '\0'; ++c) {
    // Each {} takes the next value; once all ten are used, further pairs are written out
    // literally. Reading c[1] stays in bounds because the terminator follows the last character.
    if (c[0] == '{' && c[1] == '}' && next < values.size()) {
      line += std::to_string(values[next++]);
      ++c;
    } else {
      line += *c;
    }
  }
  qm::logger::write(0, qm::logger::log, line);
}

bool is_hidden_object(const CEntityRenderState& state, bool is_local_player, bool& ghost,
                      bool& red_ghost) {
  // red_ghost is written on every call, but ghost is only ever set, so the caller must initialise
  // it.
  red_ghost = false;
  if (state.owner_type == 35 || state.owner_type == 81) ghost = true;
  if (state.invisible == 0) return false;
  // Checked before the local-player case, so a revealed local player is drawn as a red ghost as
  // well.
  if (state.revealed != 0) {
    ghost = true;
    red_ghost = true;
    return false;
  }
  // An invisible object still shows, as a plain ghost, when it is the local player or its side is
  // 1; otherwise it is hidden.
  if (is_local_player || state.side == 1) {
    ghost = true;
    return false;
  }
  return true;
}

bool CGame::is_hidden_from_player(const CEntityRenderState& state, bool& ghost,
                                  bool& red_ghost) const {
  // Two empty names would compare equal, so a player without a name matches nothing.
  const bool is_local =
      player != nullptr && !player->name.empty() && loaded_name(state) == player->name;
  return is_hidden_object(state, is_local, ghost, red_ghost);
}
