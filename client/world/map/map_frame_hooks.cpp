/*
 * Answers the per-frame object update's questions with plain ints and bools, and forwards its
 * sound and effect calls to the pet, mount, monster and melee code. The functions keep no state of
 * their own: each works from its arguments, a lookup table or a singleton. The equipment queries
 * share word_at, which pulls item ids out of the drawing block. Queries that read the game here
 * accept a null one and answer -1 or 0, while the forwarding calls pass the pointer on unchecked.
 */
#include "client/world/map/map_frame_hooks.h"

#include "client/core/armour_sets.h"
#include "client/core/game.h"
#include "client/core/loading/npc_tables.h"
#include "client/effects/character/mount_sounds.h"
#include "client/effects/world_fx/melee_hit_fx.h"
#include "client/effects/sprite_fx/monster_fx_files.h"
#include "client/effects/sprite_fx/monster_fx_playback.h"
#include "client/effects/weather/weather_fx.h"
#include "client/windows/items/item.h"
#include "client/windows/social/pet_sounds.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace qm::client::map_links {

namespace {

// Reads an unsigned little-endian word, so bytes 0x34 0x12 give 0x1234 and the result is never
// negative. The argument is a byte offset, not a word index, and both bytes must lie inside the
// block.
int word_at(const std::uint8_t* drawing, int byte) {
  return drawing[byte] | (drawing[byte + 1] << 8);
}

}  // namespace

// Follows one alias step only: an alias that has an alias of its own is not resolved further.
int sound_type(int type) {
  const auto it = npc_sound_alias.find(type);
  return it != npc_sound_alias.end() ? it->second : type;
}

bool raining() {
  const int kind = WeatherFx::instance().kind();
  return kind >= 1 && kind <= 3;
}

int weapon_item(const std::uint8_t* drawing) { return word_at(drawing, 48); }

int weapon_class(const CGame* game, const std::uint8_t* drawing) {
  if (game == nullptr) return -1;
  const int item = weapon_item(drawing);
  if (item <= 0) return -1;
  const CItem* config = game->get_item_config(item);
  return config != nullptr ? config->item_kind : -1;
}

// The body piece, at byte 32, sets the tier and alone supplies the returned code. One piece of
// another tier, or one without a key, makes the whole answer 0.
int equipment_set_kind(const std::uint8_t* drawing, int /*type*/) {
  // Here all four pieces must be key pieces of the body's tier.
  const armour::SetKey* body = armour::set_key(word_at(drawing, 32));
  if (body == nullptr) return 0;
  for (const int byte : {28, 36, 40}) {
    const armour::SetKey* other = armour::set_key(word_at(drawing, byte));
    if (other == nullptr || other->tier != body->tier) return 0;
  }
  return armour::code_of(*body);
}

// Both outputs are written on every path, so callers need not initialise them.
void view_block_origin(const CGame* game, int& x, int& y) {
  x = game != nullptr ? game->m_view_origin_x : 0;
  y = game != nullptr ? game->m_view_origin_y : 0;
}

int local_magic_percent(const CGame* game) {
  return game != nullptr && game->player != nullptr ? game->player->magic_percent : 0;
}

// The type test comes first, so other creatures cost no name lookup. Kind 3 gives false, kind 4
// true.
bool find_pet(const CGame* game, int type, const std::string& name) {
  if (type != 55) return false;
  return qm::client::pets::pet_kind_by_name(game, name) > 3;
}

bool is_pet_sound_muted(const CGame* game, const MapCell& cell) {
  return qm::client::pets::pet_uses_own_sounds(game, cell);
}
void pet_frame_sounds(CGame* game, const MapCell& cell, int distance, int pan) {
  qm::client::pets::play_pet_sounds(game, cell, distance, pan);
}
void pet_frame_effects(CGame* game, const MapCell& cell, int tile_x, int tile_y) {
  qm::client::pets::add_pet_hit_spark(game, cell, tile_x, tile_y);
}

void mount_frame_hook(int object_id, int mount, int action, int frame, int distance, int pan) {
  // The range check must precede the narrowing cast: 65536 would otherwise turn into id 0 and
  // reach another object's sounds.
  if (object_id < 0 || object_id > 0xFFFF) return;
  MountSounds::on_frame(static_cast<std::uint16_t>(object_id), mount, action, frame, distance, pan);
}
// The cast is defined only while the cell is not itself a const object, so pass a cell of the live
// map. Its motion may differ after the call.
void mob_effect_on_frame(CGame* game, const MapCell& cell, int tile_x, int tile_y) {
  // The magic switch rewrites the cell's motion, as the map update expects.
  monster_fx::on_action_frame(game, const_cast<MapCell&>(cell), tile_x, tile_y);
}
bool mob_effect_has_projectile(int type) { return monster_fx::has_attack_projectile(type); }
// A landed melee blow marks its target with the hit effect.
void draw_attack_path(CGame* game, const MapCell& attacker, int tile_x, int tile_y, const MapCell* target,
                      int target_x, int target_y) {
  melee_hit_fx::add(game, attacker, tile_x, tile_y, target, target_x, target_y);
}

}  // namespace qm::client::map_links
