// The development server's arena: "/dev arena" in chat finds the player a
// demo match (3237, match found, 10 s to accept); the arena command
// (0x0FA314EB) accepts it (own bit set) or rejects it (queue cleared), and
// the window's opening and its refresh get two live duels (3236).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/arena_room_service.h"
#include "tools/dev_world/arena_watch_service.h"
#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kArenaLine = "/dev arena";
inline constexpr std::string_view kArenaStage = "arena";
inline constexpr std::uint32_t kMsgArenaCommand = 0x0FA314EB;
inline constexpr std::uint8_t kDemoAcceptSeconds = 10;
inline constexpr std::uint64_t kDemoQueueStepMs = 3000;
inline constexpr const char* kDemoOpponent = "Corvin";

struct ArenaDemo {
  // 0 idle, 1 searching, 2 match found.
  std::uint8_t queue_state = 0;
  std::uint8_t accepted_mask = 0;
  // The two names of the found match, the player's own first.
  std::vector<std::string> names;
  // When the search finds its match, or the accepted match's opponent
  // declines, so the window falls back to the set-up pane (0: nothing due).
  std::uint64_t queue_due_ms = 0;
  // The duel room the player opened, and its scripted match.
  DemoDuelRoom duel;
  // The live duel the player watches, and whether it is in observer mode.
  ArenaWatch watch;
};

struct ArenaAnswer {
  std::vector<Bytes> messages;
  std::string record;
  // A map the player is to enter now: "" none, "back" the demo map.
  std::string enter_map;
};

// A found 1 VS 1 match of the player against a demo fighter.
ArenaAnswer find_demo_match(ArenaDemo& arena, std::string_view own_name, std::string_view opponent);

bool is_arena_command(const Bytes& message);
// Op 14 (watch) of a well-formed command: the live duel of the list whose
// arena byte the command's value names; none for another op, or when no
// spectatable duel of the list is fought there.
std::optional<LiveDuel> watched_duel(const Bytes& message);
// Op 13 accept: the own bit is set and the queue record sent again, and the
// demo opponent declines three seconds later; reject: the queue goes idle.
// Op 11 searches and finds a match three seconds later; op 12 stops it. Ops 9 and 15: the live duels. The duel room's ops go
// to the room (op 4 wagers the bag's item of the slot it names). Other ops
// are recorded.
ArenaAnswer answer_arena_command(ArenaDemo& arena, const Bytes& message, std::uint64_t now_ms = 0,
                                 std::string_view own_name = {}, const DemoBag* bag = nullptr);
// The search's match, the opponent's decline, the room's due invitations
// and its scripted match.
ArenaAnswer step_arena(ArenaDemo& arena, std::uint64_t now_ms);

}  // namespace qm::dev_world
