// The development server's duel room: op 0 opens a room the player owns,
// op 1 seats an invited name that accepts two seconds later, "/dev arena
// wager" moves the room to wagering, ops 4, 6 and 7 wager and ready the
// player's slot, and once everybody is ready a short match is scripted on
// the first arena's map: preparation, a fight with a hit and the fighters'
// places every second, the result, and the way back to the demo map.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/windows/arena/arena_records.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kArenaWagerLine = "/dev arena wager";
// The first arena's map, as the client's arena table names it.
inline constexpr const char* kArenaMapKey = "fightzone9";
inline constexpr std::uint64_t kInviteAcceptMs = 2000;
inline constexpr std::int16_t kPreparationSeconds = 5;
inline constexpr std::int16_t kFightSeconds = 10;
// The round clock the fight starts with: the overlay greets only a fight
// that starts with a full round's clock; the scripted one is over sooner.
inline constexpr std::int16_t kRoundSeconds = 600;
inline constexpr std::int16_t kResultSeconds = 5;

struct DemoDuelRoom {
  ArenaRoomRecord room = empty_arena_room();
  // When each invited slot accepts (0: nothing due).
  std::uint64_t accept_due_ms[kArenaMemberSlots] = {};
  // The next step of the scripted match and the hits sent so far.
  std::uint64_t next_step_ms = 0;
  std::uint16_t hit_sequence = 0;
  // The fight's steps still to come.
  std::int16_t fight_steps_left = 0;
};

struct RoomAnswer {
  std::vector<Bytes> messages;
  std::string record;
  // A map the player is to enter now ("" none).
  std::string enter_map;
};

// The room as notification 3175 sends it.
Bytes room_notice(const ArenaRoomRecord& room);
// One hit of the scripted fights; `emphasised` marks a strong one.
Bytes hit_notice(std::uint16_t sequence, int source, int target, std::int16_t amount, bool emphasised);

// Ops 0, 1, 2, 4, 6, 7, 8 and 16; false for any other op. `item_at` names
// the bag's item id of an inventory slot (0 when empty).
bool answer_room_command(DemoDuelRoom& demo, std::uint8_t op, std::uint8_t arg, std::int32_t value,
                         std::string_view text, std::string_view own_name, std::int16_t wagered_item_id,
                         std::uint64_t now_ms, RoomAnswer& out);
// "/dev arena wager": the room's free slots get demo fighters and it wagers.
RoomAnswer start_wagering(DemoDuelRoom& demo);
// Accepts due invitations and runs the scripted match.
RoomAnswer step_duel_room(DemoDuelRoom& demo, std::uint64_t now_ms);

}  // namespace qm::dev_world
