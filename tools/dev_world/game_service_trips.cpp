// The game server's map changes: teleports, the cave and ice trips, the
// arena and the 3D copies, each landing on the demo ground's people.
#include "tools/dev_world/game_service.h"
#include "tools/dev_world/connection_views.h"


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

// The listed maps are not in the demo: every trip lands on the demo map, on
// the open tile nearest the destination's own.
void GameService::teleport_to(GameConnection& connection, const DemoDestination& d, Reply& reply) {
  Tile landing{d.tile_x, d.tile_y};
  if (!nearest_open_tile(map_, {d.tile_x, d.tile_y}, landing)) landing = {connection.tile_x, connection.tile_y};
  connection.map_key = kDemoMapKey;
  connection.tile_x = landing.x;
  connection.tile_y = landing.y;
  reply.messages.push_back(map_enter_bytes(view_of(connection), connection.npcs, {}, kDemoMapKey));
  record_.write(stage::kMapEnter, std::string(kDemoMapKey) + " " + tile_text({connection.tile_x, connection.tile_y}));
}

bool GameService::open_demo_ground(const GameConnection& connection, Tile tile) const {
  return map_.inside(tile.x, tile.y) && connection.map_edits.walkable(kDemoMapKey, map_, tile.x, tile.y) &&
         !figure_on(connection, tile);
}

// Operation 9 lands on the arrival tile; the arena's copy, entered from its
// own ground, keeps the tile the player stands on.
void GameService::take_tester_teleport(GameConnection& connection, const TesterTeleport& order, Reply& reply) {
  const bool from_demo_ground = on_demo_ground(connection) || connection.map_key == kArenaMapKey;
  Tile landing = connection.home;
  if (order.at_tile) {
    landing = order.tile;
  } else if (order.map_key == kArenaMapKey && from_demo_ground) {
    landing = {connection.tile_x, connection.tile_y};
  }
  connection.ice_slimes = Crowd{};
  connection.house_watch.clear();
  connection.tile_x = landing.x;
  connection.tile_y = landing.y;
  if (order.map_key == kArenaMapKey) {
    enter_arena_map(connection, kArenaMapKey, reply);
    return;
  }
  connection.map_key = kDemoMapKey;
  reply.messages.push_back(
      map_enter_bytes(view_of(connection), connection.npcs, crowd_entries(connection, landing), kDemoMapKey));
  reply.messages.push_back(npc_marks_bytes(connection.npcs));
  record_.write(stage::kMapEnter, std::string(kDemoMapKey) + " " + tile_text(landing));
}

// The hall as the gate from the demo map enters it, with Bram standing two
// tiles south of the arrival.
void GameService::enter_city_hall_with_guest(GameConnection& connection, Reply& reply) {
  connection.map_key = kCityHallMapKey;
  connection.tile_x = kCityHallArrival.x;
  connection.tile_y = kCityHallArrival.y;
  std::vector<Bytes> guest;
  if (const DemoCharacter* bram = trade_partner(accounts_, connection.character)) {
    guest.push_back(hall_guest_entry(kCityHallArrival, bram->name, player_type_of(bram->gender, bram->appearance)));
  }
  reply.messages.push_back(map_enter_bytes(view_of(connection), {}, guest, kCityHallMapKey));
  reply.messages.push_back(npc_marks_bytes({}));
  record_.write(stage::kMapEnter, std::string(kCityHallMapKey) + " " + tile_text({connection.tile_x, connection.tile_y}));
  record_.write(stage::kDev, guest.empty() ? "cityhall alone" : "cityhall with guest");
}

// From the demo ground the way back is the tile the player left; from any
// other map the player's arrival tile, since only the demo map is home.
void GameService::take_cave_trip(GameConnection& connection, Reply& reply) {
  if (connection.map_key == kCaveMapKey) {
    connection.map_key = kDemoMapKey;
    connection.tile_x = connection.before_cave.x;
    connection.tile_y = connection.before_cave.y;
    reply.messages.push_back(map_enter_bytes(view_of(connection), connection.npcs,
                                             crowd_entries(connection, connection.before_cave), kDemoMapKey));
    reply.messages.push_back(npc_marks_bytes(connection.npcs));
  } else {
    connection.before_cave = on_demo_ground(connection) ? Tile{connection.tile_x, connection.tile_y} : connection.home;
    connection.map_key = kCaveMapKey;
    connection.tile_x = kCaveArrival.x;
    connection.tile_y = kCaveArrival.y;
    reply.messages.push_back(map_enter_bytes(view_of(connection), {}, {}, kCaveMapKey));
    // Nobody is marked in the cave.
    reply.messages.push_back(npc_marks_bytes({}));
  }
  const std::string where = connection.map_key + " " + tile_text({connection.tile_x, connection.tile_y});
  record_.write(stage::kMapEnter, where);
  record_.write(stage::kDev, "cave " + where);
}

// As the cave: home is the tile left on the demo ground, else the arrival.
void GameService::take_ice_trip(GameConnection& connection, Reply& reply) {
  if (connection.map_key == kIceboundMapKey) {
    connection.map_key = kDemoMapKey;
    connection.tile_x = connection.before_ice.x;
    connection.tile_y = connection.before_ice.y;
    connection.ice_slimes = Crowd{};
    reply.messages.push_back(map_enter_bytes(view_of(connection), connection.npcs,
                                             crowd_entries(connection, connection.before_ice), kDemoMapKey));
    reply.messages.push_back(npc_marks_bytes(connection.npcs));
  } else {
    connection.before_ice = on_demo_ground(connection) ? Tile{connection.tile_x, connection.tile_y} : connection.home;
    connection.map_key = kIceboundMapKey;
    connection.tile_x = kIceboundArrival.x;
    connection.tile_y = kIceboundArrival.y;
    connection.ice_slimes = icebound_slimes();
    std::vector<Bytes> slimes;
    append_crowd_entries(slimes, view_block_origin(kIceboundArrival), connection.ice_slimes);
    reply.messages.push_back(map_enter_bytes(view_of(connection), {}, slimes, kIceboundMapKey));
    reply.messages.push_back(npc_marks_bytes({}));
  }
  const std::string where = connection.map_key + " " + tile_text({connection.tile_x, connection.tile_y});
  record_.write(stage::kMapEnter, where);
  record_.write(stage::kDev, "ice " + where);
}

// The fishing grounds hold the demo map in their corner: the tile and the
// people there carry over both ways. From the land beyond the corner the
// way home lands on the demo map's open tile nearest the one left.
void GameService::take_fishing_trip(GameConnection& connection, Reply& reply) {
  if (!on_demo_ground(connection)) {
    record_.write(stage::kDev, "fish refused: not on the demo map");
    return;
  }
  connection.map_key = connection.map_key == kFishingMapKey ? kDemoMapKey : kFishingMapKey;
  Tile at{connection.tile_x, connection.tile_y};
  if (!map_.inside(at.x, at.y) && nearest_open_tile(map_, at, at)) {
    connection.tile_x = at.x;
    connection.tile_y = at.y;
  }
  reply.messages.push_back(map_enter_bytes(view_of(connection), npcs_on_map(connection), crowd_entries(connection, at),
                                           connection.map_key.c_str()));
  reply.messages.push_back(npc_marks_bytes(connection.npcs));
  const std::string where = connection.map_key + " " + tile_text(at);
  record_.write(stage::kMapEnter, where);
  record_.write(stage::kDev, "fish " + where);
}

// The scripted duel is fought on the arena map's copy of the demo map; the
// player's tile and the NPCs' places carry over, and "back" returns home.
void GameService::enter_arena_map(GameConnection& connection, const std::string& map, Reply& reply,
                                  const std::vector<Bytes>& objects) {
  if (map.empty()) return;
  const char* key = map == "back" ? kDemoMapKey : kArenaMapKey;
  connection.map_key = key;
  reply.messages.push_back(map_enter_bytes(view_of(connection), connection.npcs, objects, key));
  record_.write(stage::kMapEnter, std::string(key) + " " + tile_text({connection.tile_x, connection.tile_y}));
}

// The demo map's people stand on its 3D copy too, with the house watch by
// the house nearest the arrival, or the sentry alone on the hill's top for
// the hill trip; the chasm map holds the player alone.
void GameService::take_map3d_trip(GameConnection& connection, const Map3dTrip& trip, Reply& reply) {
  connection.map_key = trip.map_key;
  connection.tile_x = trip.tile.x;
  connection.tile_y = trip.tile.y;
  connection.house_watch.clear();
  if (trip.hill_watch) {
    connection.house_watch = {NpcPlace{static_cast<std::uint16_t>(kFirstDemoNpcId + kSentryKind), kSentryKind,
                                       *trip.hill_watch}};
  } else if (connection.map_key == kDemo3dMapKey) {
    std::vector<NpcPlace> taken = tiles_taken(connection);
    for (const CrowdMember& m : connection.crowd.members()) taken.push_back({m.object_id, 0, m.tile});
    if (const std::optional<HouseWatch> watch = place_house_watch(map_, trip.tile, taken)) {
      connection.house_watch = {watch->lookout, watch->sentry};
      if (watch->lurker) connection.house_watch.push_back(*watch->lurker);
    }
  }
  if (on_demo_ground(connection)) {
    reply.messages.push_back(map_enter_bytes(view_of(connection), npcs_on_map(connection),
                                             crowd_entries(connection, trip.tile), connection.map_key.c_str()));
  } else {
    reply.messages.push_back(map_enter_bytes(view_of(connection), {}, {}, connection.map_key.c_str()));
  }
  // The quarry's gate to the frost map, which the client reads ahead.
  if (connection.map_key == kDemo3dMapKey) {
    if (std::optional<Bytes> gate = quarry_gate_notice(map_)) reply.messages.push_back(std::move(*gate));
  }
  record_.write(stage::kDev, trip.record);
}

void GameService::take_watch(GameConnection& connection, WatchAnswer answer, Reply& reply) {
  if (!answer.record.empty()) record_.write(kArenaStage, answer.record);
  for (Bytes& m : answer.before_map) reply.messages.push_back(std::move(m));
  enter_arena_map(connection, answer.enter_map, reply, answer.map_objects);
  for (Bytes& m : answer.messages) reply.messages.push_back(std::move(m));
}


}  // namespace qm::dev_world
