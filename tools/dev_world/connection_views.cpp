#include "tools/dev_world/connection_views.h"

#include <algorithm>
#include <cctype>


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <ctime>

#include "client/net/messages.h"
#include "client/net/static_data_messages.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/motion_messages.h"
#include "tests/support/message_builder.h"
#include "tests/support/net_static_data.h"
#include "tools/dev_world/berserk_service.h"
#include "tools/dev_world/boss_service.h"
#include "tools/dev_world/caster_service.h"
#include "tools/dev_world/city_hall_visit.h"
#include "tools/dev_world/citizenship_service.h"
#include "tools/dev_world/crusade_post_service.h"
#include "tools/dev_world/crusade_structure_objects.h"
#include "tools/dev_world/dev_commands.h"
#include "tools/dev_world/effect_triggers.h"
#include "tools/dev_world/event_schedule_service.h"
#include "tools/dev_world/fishing_grounds.h"
#include "tools/dev_world/fishing_service.h"
#include "tools/dev_world/game_requests.h"
#include "tools/dev_world/grave_service.h"
#include "tools/dev_world/icebound_map.h"
#include "tools/dev_world/magic_shop_service.h"
#include "tools/dev_world/player_stats.h"
#include "tools/dev_world/monster_magic.h"
#include "tools/dev_world/rift_line.h"
#include "tools/dev_world/slime_hits.h"
#include "tools/dev_world/trial_progress.h"
#include "tools/dev_world/repair_service.h"
#include "tools/dev_world/recipe_service.h"
#include "tools/dev_world/server_time_service.h"
#include "tools/dev_world/shop_service.h"
#include "tools/dev_world/stable_service.h"
#include "tools/dev_world/statistics_service.h"
#include "tools/dev_world/temple_scene_trigger.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/skill_service.h"
#include "tools/dev_world/spell_service.h"
#include "tools/dev_world/travel_offer.h"
#include "tools/dev_world/weekly_top_service.h"
#include "tools/dev_world/whisper_service.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

// The owner type the client opens the warehouse keeper's menu for.
constexpr std::uint16_t kWarehouseKeeperType = 20;

}  // namespace

std::string tile_text(Tile tile) { return std::to_string(tile.x) + " " + std::to_string(tile.y); }

// The crowd's view block entries for a block around a player on `player`.
std::vector<Bytes> crowd_entries(const GameConnection& connection, Tile player) {
  std::vector<Bytes> entries;
  append_crowd_entries(entries, view_block_origin(player), connection.crowd);
  append_neighbour_entry(entries, view_block_origin(player), connection.neighbour);
  append_rider_entry(entries, view_block_origin(player), connection.rider);
  append_structure_entries(entries, player, connection.crusade, kDemoMapKey);
  append_bot_entries(entries, view_block_origin(player), connection.bots);
  if (connection.map_key == kDemoMapKey) append_spot_monster_entries(entries, player, connection.spot_monsters);
  append_pet_entry(entries, view_block_origin(player), connection.pet_walk, connection.map_key);
  return entries;
}

// The NPCs on the player's map: the house watch joins the others on the 3D copy.
std::vector<NpcPlace> npcs_on_map(const GameConnection& connection) {
  std::vector<NpcPlace> npcs = connection.npcs;
  if (connection.viderid.present && !connection.viderid.dead) npcs.push_back(connection.viderid.place);
  if (connection.caster.present) npcs.push_back(connection.caster.place);
  if (connection.map_key == kDemo3dMapKey) {
    npcs.insert(npcs.end(), connection.house_watch.begin(), connection.house_watch.end());
  }
  return npcs;
}

std::vector<NpcPlace> other_npcs_on_map(const GameConnection& connection) {
  std::vector<NpcPlace> others = npcs_on_map(connection);
  others.erase(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(connection.npcs.size()));
  const auto monsters_of = [&](const Crowd& crowd) {
    for (const CrowdMember& member : crowd.members()) {
      if (!member.player) others.push_back({member.object_id, member.npc_kind, member.tile});
    }
  };
  if (on_demo_ground(connection)) monsters_of(connection.crowd);
  if (connection.map_key == kIceboundMapKey) monsters_of(connection.ice_slimes);
  if (connection.map_key == kDemoMapKey) {
    for (const SpotMonster& monster : connection.spot_monsters) {
      const auto kind = std::find_if(kDemoNpcKinds.begin(), kDemoNpcKinds.end(),
                                     [&](const DemoNpcKind& k) { return k.npc_type == monster.npc_type; });
      if (kind == kDemoNpcKinds.end()) continue;
      others.push_back({monster.object_id, static_cast<std::size_t>(kind - kDemoNpcKinds.begin()), monster.tile});
    }
  }
  return others;
}

// The NPCs' tiles, Lucia's and the bots', which the crowd keeps off.
std::vector<NpcPlace> tiles_taken(const GameConnection& connection) {
  std::vector<NpcPlace> taken = npcs_on_map(connection);
  if (connection.neighbour.present) taken.push_back({kNeighbourObjectId, 0, connection.neighbour.tile});
  if (connection.rider.present) taken.push_back({kRiderObjectId, 0, connection.rider.tile});
  for (std::size_t i = 0; i < connection.crusade.built.size(); ++i) {
    const BuiltStructure& b = connection.crusade.built[i];
    if (b.map == kDemoMapKey) taken.push_back({built_structure_object_id(i), 0, {b.structure.x, b.structure.y}});
  }
  for (const DemoBot& bot : connection.bots.bots) {
    if (bot.map_key == kDemoMapKey) taken.push_back({bot.figure.object_id, 0, bot.figure.tile});
  }
  if (connection.pet_walk.present && connection.pet_walk.map_key == kDemoMapKey) {
    taken.push_back({kPetObjectId, 0, connection.pet_walk.tile});
  }
  for (const StoodFigure& f : connection.stood_figures) {
    if (f.map_key == kDemoMapKey) taken.push_back(f.place);
  }
  return taken;
}

// The demo map or its 3D copy, which shares its ground, gate, NPCs and crowd.
bool on_demo_ground(const GameConnection& connection) {
  return connection.map_key == kDemoMapKey || connection.map_key == kDemo3dMapKey ||
         connection.map_key == kFishingMapKey;
}

// An NPC, Lucia, Cora, a planted structure, a crowd member, a bot, a spot's monster, the pet or a
// figure a dev line stood stands on `tile`.
bool figure_on(const GameConnection& connection, Tile tile) {
  const std::vector<NpcPlace> npcs = npcs_on_map(connection);
  return std::any_of(npcs.begin(), npcs.end(), [&](const NpcPlace& npc) { return npc.tile == tile; }) ||
         connection.neighbour.stands_on(tile) || connection.rider.stands_on(tile) ||
         structure_stands_on(connection.crusade, kDemoMapKey, tile) ||
         connection.crowd.occupies(tile) || bot_stands_on(connection.bots, tile) ||
         (connection.map_key == kDemoMapKey && spot_monster_on(connection.spot_monsters, tile)) ||
         connection.pet_walk.stands_on(connection.map_key, tile) ||
         std::any_of(connection.stood_figures.begin(), connection.stood_figures.end(), [&](const StoodFigure& f) {
           return f.map_key == connection.map_key && f.place.tile == tile;
         });
}

// The object id of the quest giver standing near the player; 0 when the map
// had no room for one.
std::uint16_t quest_giver_id(const GameConnection& connection) {
  for (const NpcPlace& npc : connection.npcs) {
    if (npc.kind < kDemoNpcKinds.size() && kDemoNpcKinds[npc.kind].npc_type == kQuestGiverNpcType) {
      return npc.object_id;
    }
  }
  return 0;
}

// The object id of the quest officer standing near the player; 0 when the
// map had no room for one.
std::uint16_t quest_officer_id(const GameConnection& connection) {
  for (const NpcPlace& npc : connection.npcs) {
    if (npc.kind < kDemoNpcKinds.size() && kDemoNpcKinds[npc.kind].npc_type == kQuestOfficerNpcType) {
      return npc.object_id;
    }
  }
  return 0;
}

// The object id of the warehouse keeper standing near the player; 0 when
// the map had no room for one.
std::uint16_t keeper_id(const GameConnection& connection) {
  for (const NpcPlace& npc : connection.npcs) {
    if (npc.kind < kDemoNpcKinds.size() && kDemoNpcKinds[npc.kind].owner_type == kWarehouseKeeperType) {
      return npc.object_id;
    }
  }
  return 0;
}

PlayerView view_of(const GameConnection& connection) {
  PlayerView view;
  view.object_id = connection.object_id;
  view.player_type = connection.player_type;
  view.direction = connection.direction;
  view.name = connection.character;
  view.tile = {connection.tile_x, connection.tile_y};
  view.game_master = connection.game_master;
  view.frozen = connection.sheet.frozen;
  view.poisoned = connection.sheet.poisoned;
  view.berserk = connection.sheet.berserk;
  view.mount = connection.drawn_mount;
  return view;
}

// Another demo character by its exact name (accounts are the names in lower case).
const DemoCharacter* whisper_partner(const AccountBook& accounts, std::string_view name, const std::string& self) {
  std::string account(name);
  for (char& c : account) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const DemoCharacter* partner = accounts.character_of(account);
  if (partner == nullptr || partner->name != name || partner->name == self) return nullptr;
  return partner;
}

// Every player stands on the demo map (the arena is a copy of it).
CrusadeBuilder crusade_builder(const GameConnection& connection, const DemoMap& map) {
  CrusadeBuilder builder{kDemoMapKey, connection.sheet.town, connection.tile_x, connection.tile_y, map.width(),
                         map.height(), {}};
  // The client's spot check finds the same: an obstacle or any figure there.
  builder.blocked = [&connection, &map](int x, int y) {
    const Tile tile{x, y};
    return !map.walkable(x, y) || tile == Tile{connection.tile_x, connection.tile_y} || figure_on(connection, tile);
  };
  return builder;
}


}  // namespace qm::dev_world
