// The development world's spells: the three every player has learned, the
// catalogue file that names them for the client, and the server's answer
// to a cast request (a cooldown notice).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

struct DemoSpell {
  std::int16_t id;
  const char* name;
  int circle;
  const char* element;
  std::int16_t mana_cost;
  std::int16_t intelligence;
  // The area fields of the spell table (kind, radius x, radius y, shape,
  // size); kind 0 keeps the record's own.
  std::array<std::int16_t, 5> area;
};
// Cheap enough for the demo character (60 mana, intelligence 10). The fire
// spells come first in the book's element view (the settings' default) as
// the circle view lists them by circle. Fire Field strikes a square five
// tiles across, so aiming it lights a whole area. The two air spells are the
// lightning a player can cast: Lightning Bolt's effect throws bolts from the
// caster to the target for over half a second, Storm Path's strikes bolts
// from the sky along the line to it. The rest show the high-definition
// effects' kinds of parts (art_spell_hd.h), in circles V and VI where no
// other spell stands: Frost Lance, Tide Chain and Frostfire Wall on the
// book's water page, Flame Wall (the fire trap's spell too) on its fire
// page after Fire Field; the two walls set tiles burning.
inline constexpr std::array<DemoSpell, 10> kDemoSpells = {{
    {0, "Magic Missile", 1, "Fire", 5, 10, {}},
    {1, "Flame Ward", 1, "Fire", 8, 10, {}},
    {10, "Fire Strike", 2, "Fire", 12, 10, {}},
    {12, "Fire Field", 2, "Fire", 10, 10, {14, 0, 0, 2, 2}},
    {30, "Frost Lance", 5, "Water", 14, 10, {}},
    {31, "Tide Chain", 5, "Water", 14, 10, {}},
    {40, "Flame Wall", 6, "Fire", 16, 10, {}},
    {41, "Frostfire Wall", 6, "Water", 16, 10, {}},
    {74, "Lightning Bolt", 3, "Air", 15, 10, {}},
    {79, "Storm Path", 4, "Air", 20, 10, {}},
}};
inline constexpr std::int16_t kDemoBoltSpell = 74;
inline constexpr std::int16_t kDemoStormPathSpell = 79;
inline constexpr std::int16_t kDemoAreaSpell = 12;
// Offered by the sorcerer but neither learned nor in "spells.json": the shop
// lists it by its number, in circle 3, for a player to learn.
inline constexpr DemoSpell kDemoShopSpell = {20, "Lightning", 3, "Air", 15, 20, {}};
// The cast request carries no spell, so the cooldown goes on the first.
inline constexpr int kCastCooldownSeconds = 10;

// The client's "spells.json" for the demo spells; inline, as the world
// generator writes it without the server's code.
inline std::string spells_json() {
  std::string json = "{\"spells\": [";
  for (std::size_t i = 0; i < kDemoSpells.size(); ++i) {
    const DemoSpell& spell = kDemoSpells[i];
    json += std::string(i == 0 ? "" : ",") + "\n  {\"id\": " + std::to_string(spell.id) + ", \"name\": \"" +
            spell.name + "\", \"circle\": " + std::to_string(spell.circle) + ", \"element\": \"" +
            spell.element + "\"}";
  }
  return json + "\n]}\n";
}
// Marks the demo spells learned in an item list message built with none.
void mark_learned_spells(Bytes& item_list);

// The common command 2571 (cast).
bool is_cast_message(const Bytes& message);
// The common command 0x0A0D: a spell cast at a tile (the aimed click).
bool is_cast_at_message(const Bytes& message);
struct CastAtAnswer {
  std::vector<Bytes> messages;
  // What the record says under the cast stage, e.g. "74 at 38,30".
  std::string record;
  // The answered spell (-1 for none) and its tiles.
  std::int32_t spell = -1;
  Tile caster;
  Tile target;
};
// A cast of a learned demo spell (the book's or a trap kind's) is answered as the server answers it: the
// world event's cast from the caster's tile to the aimed one, its kind 100
// + the spell, the effect the client plays. Any other spell, or a short
// message, is only noted.
CastAtAnswer answer_cast_at(const Bytes& message);

// A cast of Flame Wall or Frostfire Wall sets three tiles burning (the
// ground object of kind 1) across the way at the aimed tile, the middle one
// on it: a wall standing up and down for a cast from the side, else across.
// Each burns kWallBurnMs from its last lighting, then goes out.
inline constexpr std::int16_t kBurningTileKind = 1;
inline constexpr std::uint64_t kWallBurnMs = 20000;
bool is_fire_wall_spell(std::int32_t spell);
std::vector<Tile> fire_wall_tiles(Tile caster, Tile target);
struct BurningTile {
  Tile tile;
  std::uint64_t out_at = 0;
};
struct FireWalls {
  std::vector<BurningTile> tiles;
};
// The ground objects' events that light the wall (3860, kind 1).
std::vector<Bytes> light_fire_wall(FireWalls& walls, Tile caster, Tile target, std::uint64_t now_ms);
// Those that put out the tiles whose time is up (3861).
std::vector<Bytes> step_fire_walls(FireWalls& walls, std::uint64_t now_ms);

// "/dev spell": Fire Strike cast at the player from three tiles east, the
// world event's cast (kind 100 + spell, the way a monster's cast arrives) so
// that its high-definition effect plays between the two tiles.
inline constexpr std::string_view kSpellHdLine = "/dev spell";
inline constexpr std::int16_t kSpellHdDemoSpell = 10;  // Fire Strike
inline constexpr int kSpellHdCasterOffset = 3;
Bytes hd_cast_event_bytes(Tile player);

// The world event's cast of `spell` from `caster` onto `target`, as the
// server sends a cast the client is to play (kind 100 + the spell).
Bytes cast_event_bytes(Tile caster, Tile target, std::int16_t spell);

// The cooldown notice 3599 for spell `spell`: `seconds` left of `total`.
Bytes spell_cooldown_bytes(std::int16_t spell, std::uint16_t seconds, std::uint16_t total);

}  // namespace qm::dev_world
