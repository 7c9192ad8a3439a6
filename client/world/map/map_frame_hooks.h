// What the per-frame object update asks of other parts of the client: the
// weather, the NPC sound aliases, the weapon and armour-set rules, the pet,
// mount and monster-effect hooks. Kept apart so the update stays free of the
// game object's heavy headers, and tests can see what it is told.
#pragma once

#include <cstdint>
#include <string>

class CGame;
struct MapCell;

namespace qm::client::map_links {

// The type whose sounds `type` plays (the NPC manifest's sound_like), or type.
int sound_type(int type);
// True while the weather layer shows rain (kinds 1..3).
bool raining();
// The item kind (weapon class) of the item in drawing word 48; -1 when no
// known item is there.
int weapon_class(const CGame* game, const std::uint8_t* drawing);
// The item id in drawing word 48.
int weapon_item(const std::uint8_t* drawing);
// 0..9: the armour set a drawing block wears, 0 for none.
int equipment_set_kind(const std::uint8_t* drawing, int type);
// The origin tile of the last object block the server sent.
void view_block_origin(const CGame* game, int& x, int& y);
// CPlayer::magic_percent of the local player; 0 without one.
int local_magic_percent(const CGame* game);

// True when a type-55 creature of that name is one of the local player's pets
// of a kind above 3.
bool find_pet(const CGame* game, int type, const std::string& name);
bool is_pet_sound_muted(const CGame* game, const MapCell& cell);
void pet_frame_sounds(CGame* game, const MapCell& cell, int distance, int pan);
void pet_frame_effects(CGame* game, const MapCell& cell, int tile_x, int tile_y);
void mount_frame_hook(int object_id, int mount, int action, int frame, int distance, int pan);
void mob_effect_on_frame(CGame* game, const MapCell& cell, int tile_x, int tile_y);
bool mob_effect_has_projectile(int type);
void draw_attack_path(CGame* game, const MapCell& attacker, int tile_x, int tile_y,
                      const MapCell* target, int target_x, int target_y);

}  // namespace qm::client::map_links
