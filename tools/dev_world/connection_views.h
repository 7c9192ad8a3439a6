// What the game server's parts read off a connection: the player as others
// see them, the figures on the map and the tiles they take.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/crusade_post_service.h"
#include "tools/dev_world/game_service.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

std::string tile_text(Tile tile);
// The crowd's view block entries for a block around a player on `player`.
std::vector<Bytes> crowd_entries(const GameConnection& connection, Tile player);

// The NPCs on the player's map: the house watch joins the others on the 3D copy.
std::vector<NpcPlace> npcs_on_map(const GameConnection& connection);

// The NPCs the player's map shows besides the player's own: the bosses and
// the caster "/dev" stood, the house watch on the 3D copy, the crowd's and
// the ice map's monsters, and the monsters of the map editor's spots.
std::vector<NpcPlace> other_npcs_on_map(const GameConnection& connection);

// The NPCs' tiles, Lucia's and the bots', which the crowd keeps off.
std::vector<NpcPlace> tiles_taken(const GameConnection& connection);

// The demo map or its 3D copy, which shares its ground, gate, NPCs and crowd.
bool on_demo_ground(const GameConnection& connection);

// An NPC, Lucia, Cora, a planted structure, a crowd member, a bot, a spot's monster, the pet or a
// figure a dev line stood stands on `tile`.
bool figure_on(const GameConnection& connection, Tile tile);

// The object id of the quest giver standing near the player; 0 when the map
// had no room for one.
std::uint16_t quest_giver_id(const GameConnection& connection);

// The object id of the quest officer standing near the player; 0 when the
// map had no room for one.
std::uint16_t quest_officer_id(const GameConnection& connection);

// The object id of the warehouse keeper standing near the player; 0 when
// the map had no room for one.
std::uint16_t keeper_id(const GameConnection& connection);

PlayerView view_of(const GameConnection& connection);

// Another demo character by its exact name (accounts are the names in lower case).
const DemoCharacter* whisper_partner(const AccountBook& accounts, std::string_view name, const std::string& self);

// Every player stands on the demo map (the arena is a copy of it).
CrusadeBuilder crusade_builder(const GameConnection& connection, const DemoMap& map);

}  // namespace qm::dev_world
