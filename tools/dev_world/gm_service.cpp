// The tester menu's requests as the development world serves them.
#include "tools/dev_world/gm_service.h"

#include <algorithm>
#include <cstdlib>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/arena_room_service.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;


// Operations the tester menu sends; 8 is not one of them.
bool known_operation(std::int32_t operation) {
  return (operation >= 0 && operation <= 7) || (operation >= 9 && operation <= 11);
}

std::string refused_size(std::string_view what, std::size_t size) {
  return std::string(what) + " refused: " + std::to_string(size) + " bytes";
}

// The offset is not checked here, so the caller must first make sure that four bytes exist at
// `at`. The cast keeps the sign: 0xFFFFFFFF reads as -1.
std::int32_t i32_at(const Bytes& message, std::size_t at) {
  return static_cast<std::int32_t>(net::get_u32(message.data() + at));
}

// A key as the record shows it: any byte outside plain printable ASCII, or
// no key at all, and it reads "?".
std::string recorded_key(std::string_view key) {
  // The test also turns away spaces, so a key stays one word in the space-separated record. Bytes
  // above 127 fail whether char is signed (negative, below ' ') or unsigned.
  const bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c > ' ' && c < 127; });
  return plain ? std::string(key) : std::string("?");
}

}  // namespace

Bytes map_list_bytes() {
  qm::test::MessageBuilder notice(net::kMsgNotify, kMapListNotice);
  notice.i16(kMapListCountAt, static_cast<std::int16_t>(kGmListedMaps.size()));
  for (std::size_t n = 0; n < kGmListedMaps.size(); ++n) {
    // Key n starts at 8 + 11 * n, so the fourth, "gmvault", sits at 41.
    notice.text(kMapListKeysAt + n * kMapListKeyWidth, std::string(kGmListedMaps[n]), kMapListKeyWidth);
  }
  // The size covers all 100 slots, 8 + 100 * 11 = 1108 bytes, however few keys are listed.
  return notice.length(kMapListSize).bytes();
}

GmAnswer answer_map_list(bool game_master, const Bytes& request) {
  if (request.size() < net::kCommonCommandSize) return {{}, refused_size("map list", request.size())};
  if (!game_master) return {{}, "map list " + std::string(kNotGameMaster)};
  return {{map_list_bytes()}, "map list " + std::to_string(kGmListedMaps.size()) + " maps"};
}

TesterAnswer answer_tester_command(bool game_master, PlayerSheet& sheet, const Bytes& request,
                                   const std::function<bool(Tile)>& open_ground,
                                   const std::function<bool(Tile)>& inside_map) {
  // This must come before the fixed-offset reads below.
  if (request.size() < net::kLongCommandSize) return {{}, refused_size("tester", request.size()), {}};
  const std::int32_t operation = i32_at(request, kTesterOperationAt);
  const std::int32_t first = i32_at(request, kTesterFirstValueAt);
  const std::int32_t second = i32_at(request, kTesterSecondValueAt);
  const bool teleport = operation == kTesterTeleport || operation == kTesterTeleportToTile;
  const std::string key = teleport ? net::read_text_field(request.data() + kTesterTextAt, kTesterTextWidth) : "";
  std::string record = "tester " + std::to_string(operation);
  if (operation == kTesterSetLevel) record += " " + std::to_string(first);
  if (teleport) record += " " + recorded_key(key);
  if (operation == kTesterTeleportToTile) record += " " + std::to_string(first) + " " + std::to_string(second);
  // The record is built before this check, so a refusal still shows what was asked for.
  if (!game_master) return {{}, record + " " + std::string(kNotGameMaster), {}};
  if (!known_operation(operation)) return {{}, record + " unknown", {}};
  if (teleport) {
    // The map list offers more keys than these two; the others end here.
    if (key != kDemoMapKey && key != kArenaMapKey) return {{}, record + " refused: no such map here", {}};
    TesterTeleport order{key, operation == kTesterTeleportToTile, {first, second}};
    // Without an `open_ground` test no tile counts as open: the search is skipped and the teleport
    // refused.
    if (order.at_tile && (!open_ground || !open_ground(order.tile))) {
      // Someone or something stands there: the nearest open tile close by,
      // as a trip to a destination lands. Off the map is no place at all.
      std::optional<Tile> near;
      // With no `inside_map` given, the tile is taken to be on the map.
      const bool inside = !inside_map || inside_map(order.tile);
      for (int ring = 1; ring <= kTeleportSearchRings && !near && open_ground && inside; ++ring) {
        for (int dy = -ring; dy <= ring && !near; ++dy) {
          for (int dx = -ring; dx <= ring && !near; ++dx) {
            const Tile t{order.tile.x + dx, order.tile.y + dy};
            // Only the ring's edge is tested, since smaller rings covered the inside. Rows run
            // from low y, then low x, and the first hit wins: with 10,10 taken and all around it
            // open, the player lands at 9,9.
            if (std::max(std::abs(dx), std::abs(dy)) == ring && open_ground(t)) near = t;
          }
        }
      }
      if (!near) return {{}, record + " refused: not an open tile", {}};
      order.tile = *near;
      record += " lands " + std::to_string(near->x) + " " + std::to_string(near->y);
    }
    return {{}, record, order};
  }
  // Other known operations are only recorded.
  if (operation != kTesterSetLevel) return {{}, record, {}};

  // The range is checked before the sheet is touched, so a refused level changes nothing.
  if (first < 1 || first > kDemoMaxLevel) {
    return {{}, record + " refused: level is 1 to " + std::to_string(kDemoMaxLevel), {}};
  }
  // The level is stored first because the reply is built from the sheet.
  sheet.level = first;
  return {{player_stats_bytes(sheet)}, record, {}};
}

}  // namespace qm::dev_world
