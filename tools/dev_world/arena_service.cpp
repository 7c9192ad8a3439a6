// The arena notices in the client's layout, written by offset: the queue
// record (62 bytes) and the live duels list (188 bytes, entries of 58 from 14).
#include "tools/dev_world/arena_service.h"

#include <cstring>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {
namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kQueueNotice = 3237;
constexpr std::uint16_t kLiveDuelsNotice = 3236;
// 18 + 4 * 11: the names are the last field, with space for four.
constexpr std::size_t kQueueBytes = 62;
// 14 + 3 * 58: there is space for three duels, so a fourth entry in kDemoDuels would not fit.
constexpr std::size_t kLiveDuelsBytes = 188;
constexpr std::size_t kCommandBytes = 25;
// Ten characters and the closing zero.
constexpr std::size_t kNameBytes = 11;
constexpr std::size_t kQueueNamesAt = 18;
constexpr std::size_t kDuelEntriesAt = 14;
constexpr std::size_t kDuelEntryBytes = 58;
constexpr std::size_t kDuelNamesAt = 14;

constexpr std::uint8_t kOpWindowOpened = 9;
constexpr std::uint8_t kOpFindOpponent = 11;
constexpr std::uint8_t kOpCancelSearch = 12;
constexpr std::uint8_t kOpAnswerMatch = 13;
constexpr std::uint8_t kOpWatchDuel = 14;
constexpr std::uint8_t kOpRefreshDuels = 15;

// The found match: 1 VS 1 in the first arena, 3 rounds to win.
constexpr std::uint8_t kDemoMode = 0;
constexpr std::uint8_t kDemoArena = 1;
constexpr std::uint8_t kDemoRounds = 3;
constexpr std::uint16_t kDemoQueueSeconds = 42;

// An empty third fighter marks a 1 VS 1; both readers of the table test for that, so unused places
// must be "" and not null. The arena counts from 1.
struct DemoDuel {
  std::uint8_t arena;
  std::uint8_t a_rounds;
  std::uint8_t b_rounds;
  std::uint8_t spectatable;
  std::uint8_t watchers;
  std::int16_t seconds_left;
  const char* fighters[4];
};
constexpr DemoDuel kDemoDuels[] = {
    {1, 1, 0, 1, 3, 74, {"Ysolde", "Corvin", "", ""}},
    {3, 0, 1, 1, 0, 128, {"Hale", "Mirra", "Tobin", "Wren"}},
};

// Sends the whole queue state each time, so it must be called after the fields of arena have been
// changed.
Bytes queue_notice(const ArenaDemo& arena) {
  qm::test::MessageBuilder m(net::kMsgNotify, kQueueNotice);
  m.u8(6, arena.queue_state).u8(7, kDemoMode).u8(8, kDemoArena).u8(9, kDemoRounds);
  m.u16(10, kDemoQueueSeconds).u8(12, kDemoAcceptSeconds).u8(13, arena.accepted_mask).u8(14, 0);
  m.u8(15, static_cast<std::uint8_t>(arena.names.size()));
  for (std::size_t i = 0; i < arena.names.size() && i < 4; ++i) {
    m.text(kQueueNamesAt + i * kNameBytes, arena.names[i].substr(0, kNameBytes - 1), kNameBytes);
  }
  m.length(kQueueBytes);
  return m.bytes();
}

Bytes live_duels_notice() {
  qm::test::MessageBuilder m(net::kMsgNotify, kLiveDuelsNotice);
  std::uint8_t in_use = 0;
  std::size_t at = kDuelEntriesAt;
  for (const DemoDuel& duel : kDemoDuels) {
    // Arena n sets bit n - 1: the demo duels in arenas 1 and 3 give 5. The mask is complete only
    // after the loop, which is why the header bytes are written last.
    in_use = static_cast<std::uint8_t>(in_use | (1u << (duel.arena - 1)));
    m.u8(at, duel.arena).u8(at + 4, duel.a_rounds).u8(at + 5, duel.b_rounds);
    m.u8(at + 6, duel.spectatable).u8(at + 7, duel.watchers).i16(at + 8, duel.seconds_left);
    for (std::size_t j = 0; j < 4; ++j) {
      // In a 2 VS 2 the last two fight for team B; in a 1 VS 1 the second.
      const bool team_b = duel.fighters[2][0] != '\0' ? j >= 2 : j == 1;
      m.u8(at + 10 + j, team_b ? 1 : 0);
      m.text(at + kDuelNamesAt + j * kNameBytes, duel.fighters[j], kNameBytes);
    }
    at += kDuelEntryBytes;
  }
  m.u8(6, static_cast<std::uint8_t>(std::size(kDemoDuels))).u8(7, in_use).length(kLiveDuelsBytes);
  return m.bytes();
}

}  // namespace

// Skips the search and goes straight to a waiting match. With no due time set, step_arena leaves
// it alone until the player answers.
ArenaAnswer find_demo_match(ArenaDemo& arena, std::string_view own_name, std::string_view opponent) {
  arena.queue_state = 2;
  arena.accepted_mask = 0;
  arena.queue_due_ms = 0;
  arena.names = {std::string(own_name), std::string(opponent)};
  return {{queue_notice(arena)}, "match found", {}};
}

bool is_arena_command(const Bytes& message) {
  return message.size() >= 4 && net::get_u32(message.data()) == kMsgArenaCommand;
}

std::optional<LiveDuel> watched_duel(const Bytes& message) {
  // The size check comes before the fixed offsets are read. Here the value at 10 is an arena
  // number: 3 finds the pairs Hale and Mirra against Tobin and Wren, while 2 finds nothing.
  if (!is_arena_command(message) || message.size() != kCommandBytes || message[6] != kOpWatchDuel) return std::nullopt;
  const auto value = static_cast<std::int32_t>(net::get_u32(message.data() + 10));
  for (const DemoDuel& duel : kDemoDuels) {
    if (duel.arena != value || duel.spectatable == 0) continue;
    LiveDuel live{duel.arena, duel.a_rounds, duel.b_rounds, {}, {}};
    const bool pairs = duel.fighters[2][0] != '\0';
    for (std::size_t j = 0; j < (pairs ? 4u : 2u); ++j) {
      const bool team_b = pairs ? j >= 2 : j == 1;
      (team_b ? live.team_b : live.team_a).emplace_back(duel.fighters[j]);
    }
    return live;
  }
  return std::nullopt;
}

// Queue commands are answered here and the remaining ops go to the duel room. The exact length is
// checked first, because every later read uses a fixed offset within those 25 bytes.
ArenaAnswer answer_arena_command(ArenaDemo& arena, const Bytes& message, std::uint64_t now_ms,
                                 std::string_view own_name, const DemoBag* bag) {
  if (message.size() != kCommandBytes) return {{}, "bad command of " + std::to_string(message.size()) + " bytes", {}};
  const std::uint8_t op = message[6];
  const std::uint8_t arg = message[7];
  switch (op) {
    case kOpWindowOpened:
    case kOpRefreshDuels:
      return {{live_duels_notice()}, "op " + std::to_string(op) + " live duels", {}};
    case kOpAnswerMatch:
      // An answer with no match waiting changes nothing.
      if (arena.queue_state != 2) return {{}, "op 13 without a match", {}};
      if (arg == 1) {
        arena.accepted_mask = static_cast<std::uint8_t>(arena.accepted_mask | 1u);
        // Accepting does not start a match: when this time is due, step_arena reports that the
        // opponent declined. Accepting again before then restarts the wait.
        arena.queue_due_ms = now_ms + kDemoQueueStepMs;
        return {{queue_notice(arena)}, "op 13 accepted", {}};
      }
      arena.queue_state = 0;
      arena.accepted_mask = 0;
      arena.queue_due_ms = 0;
      arena.names.clear();
      return {{queue_notice(arena)}, "op 13 rejected", {}};
    case kOpFindOpponent:
      arena.queue_state = 1;
      arena.accepted_mask = 0;
      arena.names = {std::string(own_name), kDemoOpponent};
      arena.queue_due_ms = now_ms + kDemoQueueStepMs;
      return {{queue_notice(arena)}, "op 11 searching", {}};
    case kOpCancelSearch:
      // Only a running search can be stopped; once a match is found, op 13 is the way out.
      if (arena.queue_state != 1) return {{}, "op 12 without a search", {}};
      arena.queue_state = 0;
      arena.queue_due_ms = 0;
      return {{queue_notice(arena)}, "op 12 stopped", {}};
    default:
      break;
  }
  const auto value = static_cast<std::int32_t>(net::get_u32(message.data() + 10));
  const auto* text = reinterpret_cast<const char*>(message.data() + 14);
  // strnlen stops at the field's end, so a name that fills all 11 bytes without a zero is still
  // read within the message.
  const std::string_view name(text, ::strnlen(text, kNameBytes));
  // Stays 0 without a bag or for a slot outside it, and the room then refuses the item wager. The
  // lookup runs for every op that gets here, but only op 4 uses the result.
  std::int16_t item_id = 0;
  if (bag != nullptr && value >= 0 && static_cast<std::size_t>(value) < bag->size()) {
    item_id = (*bag)[static_cast<std::size_t>(value)].id;
  }
  RoomAnswer room;
  if (answer_room_command(arena.duel, op, arg, value, name, own_name, item_id, now_ms, room)) {
    return {std::move(room.messages), std::move(room.record), std::move(room.enter_map)};
  }
  // Reached by ops the room does not know, among them 14, which watched_duel reads; the answer is
  // a record without messages.
  return {{}, "op " + std::to_string(op), {}};
}

ArenaAnswer step_arena(ArenaDemo& arena, std::uint64_t now_ms) {
  RoomAnswer room = step_duel_room(arena.duel, now_ms);
  ArenaAnswer out{std::move(room.messages), std::move(room.record), std::move(room.enter_map)};
  // The due time serves two waits, told apart by queue_state: 1 is a search that now finds its
  // match, otherwise an accepted match that now ends. Clearing it first makes each wait fire once.
  if (arena.queue_due_ms != 0 && now_ms >= arena.queue_due_ms) {
    arena.queue_due_ms = 0;
    if (arena.queue_state == 1) {
      arena.queue_state = 2;
      out.record = "search found a match";
    } else {
      arena.queue_state = 0;
      arena.accepted_mask = 0;
      arena.names.clear();
      out.record = "the opponent declined";
    }
    // Follows the duel room's messages. If both had something to report in the same call, the
    // queue's record replaces the room's, but the messages of both are kept.
    out.messages.push_back(queue_notice(arena));
  }
  return out;
}

}  // namespace qm::dev_world
