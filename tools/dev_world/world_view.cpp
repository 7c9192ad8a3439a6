// Building what the client sees of the demo world: NPC places, map enter and
// the motion answers.
#include "tools/dev_world/world_view.h"

#include <algorithm>
#include <cstdlib>

#include "client/world/commands/motion_messages.h"
#include "tests/support/message_builder.h"
#include "tests/support/world_messages.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/officer_marker.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

constexpr std::uint8_t kHasObject = 0x01;
// Where the player's status block carries game-master mode, and where the
// motion reject carries that block.
constexpr std::size_t kGameMasterStatusByte = 28;
constexpr std::size_t kRejectStatusAt = 93;
constexpr std::uint8_t kDaytime = 1;
// Non-zero: the view block, not the message itself, places the player.
constexpr std::uint8_t kBlockPlacesPlayer = 1;
// NPCs keep a step of room around the player, and stay close enough to be
// seen on arrival.
constexpr int kNpcMinDistance = 2;
constexpr int kNpcMaxDistance = 4;
// The blacksmith and the city hall officer stand a ring further out, so the
// first steps around the arrival tile stay as open as before they came.
constexpr std::size_t kFirstOuterKind = 3;
constexpr int kOuterMinDistance = 5;
// Four rings let every kind find room even with the player in a corner.
constexpr int kOuterMaxDistance = 8;
// Names are drawn in one line above the heads, the longest ("WAREHOUSE
// KEEPER") over three tiles wide: NPCs of one row stand this many tiles
// apart so two names never run together.
constexpr int kSameRowSpacing = 4;

qm::test::ViewPlayerRecord player_record(const PlayerView& player) {
  qm::test::ViewPlayerRecord record;
  record.object_id = player.object_id;
  record.player_type = player.player_type;
  record.direction = player.direction;
  record.name = player.name;
  // Game-master mode rides on the map enter's own block only.
  record.status = player_status_block(player);
  record.status[kGameMasterStatusByte] = 0;
  record.appearance[kAppearanceMountByte] = player.mount;
  return record;
}

// One entry per NPC, placed relative to the block's origin.
void append_npc_entries(std::vector<Bytes>& entries, Tile origin, const std::vector<NpcPlace>& npcs) {
  for (const NpcPlace& npc : npcs) {
    if (npc.kind >= kDemoNpcKinds.size()) continue;
    const DemoNpcKind& kind = kDemoNpcKinds[npc.kind];
    qm::test::ViewNpcRecord record;
    record.object_id = npc.object_id;
    record.npc_type = static_cast<std::uint16_t>(kind.npc_type);
    record.direction = kNpcDirection;
    record.name = kind.view_name;
    record.health_percent = std::min<std::uint8_t>(npc.health_percent, 100);
    entries.push_back(qm::test::view_entry(static_cast<std::int16_t>(npc.tile.x - origin.x),
                                           static_cast<std::int16_t>(npc.tile.y - origin.y), kHasObject,
                                           {qm::test::view_npc(record)}));
  }
}

}  // namespace

std::array<std::uint8_t, kPlayerStatusBytes> player_status_block(const PlayerView& player) {
  std::array<std::uint8_t, kPlayerStatusBytes> status{};
  status[kGameMasterStatusByte] = player.game_master ? 1 : 0;
  status[kStatusFrozenByte] = player.frozen ? 1 : 0;
  status[kStatusBerserkByte] = player.berserk ? 1 : 0;
  if (player.poisoned) status[kStatusIconsByte] |= kPoisonedIconBit;
  return status;
}

Tile view_block_origin(Tile player) { return {player.x - kViewBlockPlayerX, player.y - kViewBlockPlayerY}; }

std::uint16_t player_type_of(std::uint16_t gender, std::uint16_t appearance) {
  const std::uint16_t first = gender == 2 ? 4 : 1;
  if (appearance < 1 || appearance > 3) return first;
  return static_cast<std::uint16_t>(first + appearance - 1);
}

bool hidden_behind_obstacle(const DemoMap& map, Tile tile) {
  const int below = tile.y + 1;
  if (below >= map.height()) return false;
  for (int dx = -1; dx <= 1; ++dx) {
    const int x = tile.x + dx;
    if (x >= 0 && x < map.width() && !map.walkable(x, below)) return true;
  }
  return false;
}

bool nearest_open_tile(const DemoMap& map, Tile wanted, Tile& found) {
  if (map.width() < 1 || map.height() < 1) return false;
  // A start far outside the map is searched from its nearest edge.
  wanted.x = std::clamp(wanted.x, 0, map.width() - 1);
  wanted.y = std::clamp(wanted.y, 0, map.height() - 1);
  const int reach = std::max(map.width(), map.height());
  for (int ring = 0; ring <= reach; ++ring) {
    // Within a ring the tile closest in a straight line wins; the first of
    // equals in row order, so the choice never varies.
    int best = -1;
    for (int dy = -ring; dy <= ring; ++dy) {
      for (int dx = -ring; dx <= ring; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
        if (!map.walkable(wanted.x + dx, wanted.y + dy)) continue;
        const int square = dx * dx + dy * dy;
        if (best < 0 || square < best) {
          best = square;
          found = {wanted.x + dx, wanted.y + dy};
        }
      }
    }
    if (best >= 0) return true;
  }
  return false;
}

std::vector<NpcPlace> place_npcs(const DemoMap& map, Tile player) {
  std::vector<NpcPlace> placed;
  // Each kind takes the first open tile of its rings; a kind that finds none
  // ends the placing, so the kinds always come in order.
  for (std::size_t kind = 0; kind < kNpcKindsAroundPlayer; ++kind) {
    const bool outer = kind >= kFirstOuterKind;
    const int first_ring = outer ? kOuterMinDistance : kNpcMinDistance;
    const int last_ring = outer ? kOuterMaxDistance : kNpcMaxDistance;
    bool found = false;
    for (int ring = first_ring; ring <= last_ring && !found; ++ring) {
      for (int dy = -ring; dy <= ring && !found; ++dy) {
        for (int dx = -ring; dx <= ring && !found; ++dx) {
          const Tile tile{player.x + dx, player.y + dy};
          if (chebyshev(tile, player) != ring || !map.walkable(tile.x, tile.y)) continue;
          if (hidden_behind_obstacle(map, tile)) continue;
          // Spread out: no two NPCs side by side, nor their names in one row.
          const bool crowded = std::any_of(placed.begin(), placed.end(), [&](const NpcPlace& npc) {
            return chebyshev(npc.tile, tile) < 2 ||
                   (npc.tile.y == tile.y && std::abs(npc.tile.x - tile.x) < kSameRowSpacing);
          });
          if (crowded) continue;
          placed.push_back({static_cast<std::uint16_t>(kFirstDemoNpcId + kind), kind, tile});
          found = true;
        }
      }
    }
    if (!found) break;
  }
  return placed;
}

std::uint8_t map_weather(const char* map_key) {
  // Rain on the 3D hunting ground shows the weather's ground layer (puddles)
  // lying on the 3D ground.
  return map_key != nullptr && std::string(map_key) == kDemo3dMapKey ? kDemo3dWeather : 0;
}

Bytes npc_marks_bytes(const std::vector<NpcPlace>& npcs) {
  qm::test::MessageBuilder message(kNpcMarkList, 0);
  std::int16_t count = 0;
  for (const NpcPlace& npc : npcs) {
    if (npc.kind >= kDemoNpcKinds.size() || kDemoNpcKinds[npc.kind].table_name != std::string_view("Quest Officer")) {
      continue;
    }
    const std::size_t at = 8 + static_cast<std::size_t>(count) * 6;
    message.i16(at, static_cast<std::int16_t>(npc.tile.x))
        .i16(at + 2, static_cast<std::int16_t>(npc.tile.y))
        .i16(at + 4, static_cast<std::int16_t>(-kOfficerMarkNpcType));
    ++count;
  }
  return message.i16(6, count).bytes();
}

Bytes map_enter_bytes(const PlayerView& player, const std::vector<NpcPlace>& npcs,
                      const std::vector<Bytes>& more, const char* map_key) {
  std::vector<Bytes> entries;
  entries.push_back(qm::test::view_entry(kViewBlockPlayerX, kViewBlockPlayerY, kHasObject,
                                         {qm::test::view_player(player_record(player))}));
  append_npc_entries(entries, view_block_origin(player.tile), npcs);
  entries.insert(entries.end(), more.begin(), more.end());

  qm::test::MapEnterFields fields;
  fields.object_id = player.object_id;
  fields.view_x = static_cast<std::int16_t>(player.tile.x - kMapEnterPlayerX);
  fields.view_y = static_cast<std::int16_t>(player.tile.y - kMapEnterPlayerY);
  fields.player_type = player.player_type;
  // The client draws its own player from this block: a rider keeps the mount
  // across a map change.
  fields.appearance[kAppearanceMountByte] = player.mount;
  fields.status = player_status_block(player);
  fields.map_key = map_key != nullptr ? map_key : kDemoMapKey;
  fields.location_key = fields.map_key;
  fields.time_of_day = kDaytime;
  fields.weather = map_weather(fields.map_key.c_str());
  fields.view_places_player = kBlockPlacesPlayer;
  fields.hit_points = kPlayerHitPoints;
  fields.direction = player.direction;
  fields.view_block = qm::test::view_block(static_cast<std::int16_t>(entries.size()), entries);
  return qm::test::map_enter_message(fields);
}

Bytes motion_confirm_bytes(Tile now_at, std::uint8_t direction, std::uint32_t counter,
                           const std::vector<NpcPlace>& npcs, const std::vector<Bytes>& more) {
  std::vector<Bytes> entries;
  append_npc_entries(entries, view_block_origin(now_at), npcs);
  entries.insert(entries.end(), more.begin(), more.end());
  qm::test::MessageBuilder reply(kMotionReplyId, kMotionConfirm);
  reply.i16(6, static_cast<std::int16_t>(now_at.x - kViewBlockPlayerX))
      .i16(8, static_cast<std::int16_t>(now_at.y - kViewBlockPlayerY))
      .u8(10, direction)
      .u8(11, 0)  // no stamina cost
      .i32(13, kPlayerHitPoints)
      .u32(17, counter);
  Bytes out = reply.bytes();
  out.resize(21);
  const Bytes block = qm::test::view_block(static_cast<std::int16_t>(entries.size()), entries);
  out.insert(out.end(), block.begin(), block.end());
  return out;
}

namespace {

constexpr std::uint32_t kWorldEventId = 0x0FA314DB;
constexpr std::uint16_t kItemPresent = 0x0A0C;
constexpr std::size_t kItemEventSize = 63;
// The sword glows for a minute so it is found on arrival.
constexpr std::uint16_t kSwordGlowMs = 60000;
constexpr std::int32_t kPotionStack = 25;
constexpr std::uint8_t kStrong = 8;
constexpr std::uint8_t kStrongValue = 2;
constexpr std::uint8_t kHitting = 2;
constexpr std::uint8_t kHittingValue = 2;
constexpr std::uint8_t kSwordLevel = 4;
constexpr std::uint16_t kSwordDurability = 1200;

// The event's record in the item record's order: count at 12, colours at 16
// and 18, attribute words 1..7 and the durability from 20, the attribute
// bytes from 36, the glow time at 61.
qm::test::MessageBuilder item_event(Tile at, std::int16_t item, std::int32_t count) {
  qm::test::MessageBuilder event(kWorldEventId, kItemPresent);
  event.i16(6, static_cast<std::int16_t>(at.x))
      .i16(8, static_cast<std::int16_t>(at.y))
      .i16(10, item)
      .i32(12, count)
      .length(kItemEventSize);
  return event;
}

}  // namespace

std::vector<Bytes> arrival_ground_items(Tile arrival) {
  qm::test::MessageBuilder sword = item_event({arrival.x + 1, arrival.y}, kDemoSword, 1);
  sword.u16(34, kSwordDurability)
      .u8(37, kStrong)
      .u8(38, kStrongValue)
      .u8(39, kHitting)
      .u8(40, kHittingValue)
      .u8(41, kSwordLevel)
      .u16(61, kSwordGlowMs);
  const qm::test::MessageBuilder potions = item_event({arrival.x - 1, arrival.y}, kDemoPotion, kPotionStack);
  return {sword.bytes(), potions.bytes()};
}

Bytes motion_reject_bytes(const PlayerView& player, std::uint32_t counter) {
  qm::test::MessageBuilder reply(kMotionReplyId, kMotionReject);
  reply.u16(6, player.object_id)
      .i16(8, static_cast<std::int16_t>(player.tile.x))
      .i16(10, static_cast<std::int16_t>(player.tile.y))
      .u16(12, player.player_type)
      .u8(14, player.direction)
      .u8(kRejectStatusAt + kGameMasterStatusByte, player.game_master ? 1 : 0)
      .u8(kRejectStatusAt + kStatusFrozenByte, player.frozen ? 1 : 0)
      .u8(kRejectStatusAt + kStatusBerserkByte, player.berserk ? 1 : 0)
      .u8(kRejectStatusAt + kStatusIconsByte, player.poisoned ? kPoisonedIconBit : 0)
      .u32(164, counter)
      .length(kMotionRejectSize);
  return reply.bytes();
}

MountedRider place_mounted_rider(const DemoMap& map, Tile player, const std::vector<NpcPlace>& taken) {
  MountedRider rider;
  for (const int ring : {2, 3}) {
    for (int dy = -ring; dy <= ring; ++dy) {
      for (int dx = -ring; dx <= ring; ++dx) {
        const Tile tile{player.x + dx, player.y + dy};
        if (chebyshev(tile, player) != ring || !map.walkable(tile.x, tile.y)) continue;
        if (hidden_behind_obstacle(map, tile)) continue;
        // The mount is wider than a tile: a figure beside it would overlap.
        const bool crowded = std::any_of(taken.begin(), taken.end(),
                                         [&](const NpcPlace& other) { return chebyshev(other.tile, tile) < 2; });
        if (crowded) continue;
        rider.present = true;
        rider.tile = tile;
        return rider;
      }
    }
  }
  return rider;
}

void append_rider_entry(std::vector<Bytes>& entries, Tile origin, const MountedRider& rider) {
  if (!rider.present) return;
  qm::test::ViewPlayerRecord record;
  record.object_id = kRiderObjectId;
  record.player_type = kRiderPlayerType;
  record.direction = kArrivalDirection;
  record.name = std::string(kRiderName);
  record.appearance[kAppearanceMountByte] = kRiderMount;
  entries.push_back(qm::test::view_entry(static_cast<std::int16_t>(rider.tile.x - origin.x),
                                         static_cast<std::int16_t>(rider.tile.y - origin.y), kHasObject,
                                         {qm::test::view_player(record)}));
}

}  // namespace qm::dev_world
