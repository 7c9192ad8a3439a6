/*
 * Keeps one scripted duel room in the caller's DemoDuelRoom and turns commands and the passing of
 * time into room notices. Commands open the room, seat guests and set the player's wagers;
 * start_wagering ends the forming phase, and the player's ready command starts the match. From
 * there step_duel_room moves the match on by the clock values it is given and finally puts back an
 * empty room. The phase decides which calls have an effect. Slot 0 is the player's throughout.
 */
#include "tools/dev_world/arena_room_service.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {
namespace {

namespace net = qm::shared::net;

constexpr std::uint8_t kOpOpenRoom = 0;
constexpr std::uint8_t kOpInvite = 1;
constexpr std::uint8_t kOpAnswerInvite = 2;
constexpr std::uint8_t kOpWagerItem = 4;
constexpr std::uint8_t kOpWagerGold = 6;
constexpr std::uint8_t kOpReady = 7;
constexpr std::uint8_t kOpLeaveRoom = 8;
constexpr std::uint8_t kOpSetSpectators = 16;
constexpr std::int32_t kDemoGoldWager = 250;
constexpr std::int16_t kFighterHealth = 100;
constexpr const char* kDemoFighters[] = {"Brakka", "Mirra", "Tobin"};

// Clearing first removes the tail of a longer old name, and copying at most kArenaNameBytes - 1
// bytes keeps a zero at the end.
void set_name(ArenaMemberRecord& m, std::string_view name) {
  std::memset(m.name, 0, sizeof m.name);
  std::memcpy(m.name, name.data(), std::min(name.size(), kArenaNameBytes - 1));
}

// In mode 1 slots 0 and 1 form team 0 and slots 2 and 3 team 1; otherwise slot 0 stands against
// the rest. The mode must be set before anyone is seated, because seat stores the result.
std::uint8_t team_of_slot(const ArenaRoomRecord& room, int slot) {
  return static_cast<std::uint8_t>(room.mode == 1 ? (slot >= 2 ? 1 : 0) : (slot != 0 ? 1 : 0));
}

void seat(ArenaRoomRecord& room, int slot, std::string_view name, bool accepted) {
  ArenaMemberRecord& m = room.members[slot];
  // Starting from an empty member drops the wagers and state of whoever held the slot before.
  m = empty_arena_member();
  m.occupied = 1;
  m.team = team_of_slot(room, slot);
  m.accepted = accepted ? 1 : 0;
  m.alive = 1;
  m.health = kFighterHealth;
  m.mana = kFighterHealth;
  m.character_type = static_cast<std::int16_t>(1 + slot % 3);
  set_name(m, name);
  for (ArenaWagerItem& w : m.wagered_items) w.item_id = -1;
}

// An empty slot counts as not ready, so a match needs a full room, and a room with no slots is
// never ready.
bool everybody_ready(const ArenaRoomRecord& room) {
  for (int j = 0; j < room.slot_count; ++j) {
    const ArenaMemberRecord& m = room.members[j];
    if (m.occupied == 0 || m.ready == 0) return false;
  }
  return room.slot_count > 0;
}


Bytes positions_notice(const ArenaRoomRecord& room, std::uint16_t step) {
  ArenaFighterPositions p;
  p.message_id = net::kMsgNotify;
  p.sub_code = kArenaFighterPositionsCode;
  for (int j = 0; j < static_cast<int>(kArenaMemberSlots); ++j) {
    const bool seated = j < room.slot_count && room.members[j].occupied != 0;
    // Team 0 stands at x 17 to 19 and the other team at 23 to 25, shifting with step % 3. The slot
    // sets y, so no two fighters share a tile; slots without a fighter get -1 for both.
    p.x[j] = static_cast<std::int16_t>(seated ? 20 + (room.members[j].team == 0 ? -3 : 3) + step % 3 : -1);
    p.y[j] = static_cast<std::int16_t>(seated ? 20 + j : -1);
  }
  Bytes bytes(kArenaFighterPositionsSize);
  write_arena_fighter_positions(p, bytes.data());
  return bytes;
}

// The first member of the other team, for the scripted hits.
int opponent_of(const ArenaRoomRecord& room, int slot) {
  for (int j = 0; j < room.slot_count; ++j) {
    if (room.members[j].occupied != 0 && room.members[j].team != room.members[slot].team) return j;
  }
  // With nobody on the other team the slot is its own opponent, so the result is still a valid
  // index.
  return slot;
}

// Team 0 wins whatever the hits added up to, and gets the full number of rounds. Two winners read
// as "A & B won the duel!".
void finish(ArenaRoomRecord& room) {
  // Team B falls: the overlay runs its health bars down.
  for (int j = 0; j < room.slot_count; ++j) {
    ArenaMemberRecord& m = room.members[j];
    if (m.occupied == 0 || m.team == 0) continue;
    m.alive = 0;
    m.health = 0;
  }
  room.phase = kArenaPhaseFinished;
  room.timer = kResultSeconds;
  room.team_a_rounds = room.rounds_to_win;
  room.result_kind = 1;
  std::string winners;
  for (int j = 0; j < room.slot_count; ++j) {
    const ArenaMemberRecord& m = room.members[j];
    if (m.occupied == 0 || m.team != 0) continue;
    if (!winners.empty()) winners += " & ";
    winners += std::string(m.name, ::strnlen(m.name, kArenaNameBytes));
  }
  std::memset(room.result_text, 0, sizeof room.result_text);
  const std::string text = winners + " won the duel!";
  std::memcpy(room.result_text, text.data(), std::min(text.size(), kArenaResultTextBytes - 1));
}

}  // namespace

Bytes room_notice(const ArenaRoomRecord& room) {
  // The ids are stamped on a copy, so the stored room stays as it is and callers need not set
  // them.
  ArenaRoomRecord stamped = room;
  stamped.message_id = net::kMsgNotify;
  stamped.sub_code = kArenaRoomStateCode;
  Bytes bytes(kArenaRoomRecordSize);
  write_arena_room(stamped, bytes.data());
  return bytes;
}

Bytes hit_notice(std::uint16_t sequence, int source, int target, std::int16_t amount, bool emphasised) {
  ArenaHitEvent hit;
  hit.message_id = net::kMsgNotify;
  hit.sub_code = kArenaHitEventCode;
  hit.sequence = sequence;
  hit.source_slot = static_cast<std::int8_t>(source);
  hit.target_slot = static_cast<std::int8_t>(target);
  hit.amount = amount;
  hit.emphasised = emphasised ? 1 : 0;
  Bytes bytes(kArenaHitEventSize);
  write_arena_hit_event(hit, bytes.data());
  return bytes;
}

bool answer_room_command(DemoDuelRoom& demo, std::uint8_t op, std::uint8_t arg, std::int32_t value,
                         std::string_view text, std::string_view own_name, std::int16_t wagered_item_id,
                         std::uint64_t now_ms, RoomAnswer& out) {
  ArenaRoomRecord& room = demo.room;
  const bool in_room = room.phase == kArenaPhaseForming || room.phase == kArenaPhaseWagering;
  switch (op) {
    case kOpOpenRoom: {
      // Assigning over demo also clears old due times and match steps. The reference room stays
      // valid, since demo.room is overwritten in place.
      demo = DemoDuelRoom{};
      room.phase = kArenaPhaseForming;
      room.mode = arg == 1 ? 1 : 0;
      room.own_slot = 0;
      room.slot_count = room.mode == 1 ? 4 : 2;
      // The value packs three terms: arena in the low byte, rounds in the next, and bit 16 to bar
      // spectators. 0x10302 gives arena 2, three rounds and no spectators; 0 gives arena 1, one
      // round and spectators allowed.
      const auto terms = static_cast<std::uint32_t>(value);
      room.arena = static_cast<std::uint8_t>(std::clamp<int>(static_cast<int>(terms & 0xFF), 1, 3));
      room.rounds_to_win = static_cast<std::uint8_t>(std::max<int>(1, static_cast<int>((terms >> 8) & 0xFF)));
      room.spectators_allowed = (terms & 0x10000u) == 0 ? 1 : 0;
      seat(room, 0, own_name, true);
      out.record = "op 0 room opened";
      break;
    }
    case kOpInvite: {
      // Slot 0 belongs to the owner, and the upper bound keeps the index inside the room. A name
      // invited to a taken slot replaces the guest there and starts the wait anew.
      if (room.phase != kArenaPhaseForming || arg < 1 || arg >= room.slot_count || text.empty()) {
        out.record = "op 1 refused";
        return true;
      }
      seat(room, arg, text, false);
      demo.accept_due_ms[arg] = now_ms + kInviteAcceptMs;
      out.record = "op 1 invited " + std::string(text);
      break;
    }
    case kOpAnswerInvite:
      out.record = "op 2 " + std::to_string(arg);
      return true;
    case kOpWagerItem:
    case kOpWagerGold:
    case kOpReady: {
      if (room.phase != kArenaPhaseWagering) {
        out.record = "op " + std::to_string(op) + " outside wagering";
        return true;
      }
      ArenaMemberRecord& own = room.members[0];
      if (op == kOpWagerItem) {
        if (wagered_item_id <= 0 || own.wagered_item_count >= kArenaWagerSlots) {
          out.record = "op 4 nothing to wager";
          return true;
        }
        ArenaWagerItem& w = own.wagered_items[own.wagered_item_count++];
        w = ArenaWagerItem{};
        w.item_id = wagered_item_id;
        out.record = "op 4 item " + std::to_string(wagered_item_id);
      } else if (op == kOpWagerGold) {
        // A later wager replaces the earlier one, and a negative amount becomes 0.
        own.wagered_gold = std::max<std::int32_t>(0, value);
        out.record = "op 6 gold " + std::to_string(own.wagered_gold);
      } else {
        // Any argument but 1 takes the readiness back, for the demo fighters as well.
        own.ready = arg == 1 ? 1 : 0;
        // The demo fighters are ready as soon as the player is.
        for (int j = 1; j < room.slot_count; ++j) {
          if (room.members[j].occupied != 0) room.members[j].ready = own.ready;
        }
        out.record = "op 7 ready";
        if (everybody_ready(room)) {
          room.phase = kArenaPhasePreparation;
          room.timer = kPreparationSeconds;
          demo.next_step_ms = now_ms + 1000;
          out.enter_map = kArenaMapKey;
          out.record += ", match";
        }
      }
      break;
    }
    case kOpLeaveRoom:
      if (!in_room) {
        out.record = "op 8 without a room";
        return true;
      }
      // The notice sent after the switch then carries the empty room.
      demo = DemoDuelRoom{};
      out.record = "op 8 left";
      break;
    case kOpSetSpectators:
      if (!in_room) return true;
      room.spectators_allowed = arg == 1 ? 1 : 0;
      out.record = "op 16 " + std::to_string(arg);
      break;
    default:
      return false;
  }
  // Commands that took effect break out to here; the others have already returned true without a
  // notice. False is kept for ops that do not belong to the room.
  out.messages.push_back(room_notice(room));
  return true;
}

RoomAnswer start_wagering(DemoDuelRoom& demo) {
  ArenaRoomRecord& room = demo.room;
  if (room.phase != kArenaPhaseForming) return {{}, "wager without a forming room", {}};
  std::size_t next = 0;
  for (int j = 1; j < room.slot_count; ++j) {
    // Invitations still waiting are settled at once. Only empty slots use up a demo name: with a
    // guest in slot 1 of four, slots 2 and 3 become Brakka and Mirra.
    demo.accept_due_ms[j] = 0;
    if (room.members[j].occupied == 0) seat(room, j, kDemoFighters[next++ % std::size(kDemoFighters)], true);
    room.members[j].accepted = 1;
    room.members[j].wagered_gold = kDemoGoldWager;
  }
  room.phase = kArenaPhaseWagering;
  return {{room_notice(room)}, "room wagers", {}};
}

RoomAnswer step_duel_room(DemoDuelRoom& demo, std::uint64_t now_ms) {
  RoomAnswer out;
  ArenaRoomRecord& room = demo.room;
  bool changed = false;
  if (room.phase == kArenaPhaseForming) {
    for (int j = 1; j < static_cast<int>(kArenaMemberSlots); ++j) {
      if (demo.accept_due_ms[j] == 0 || now_ms < demo.accept_due_ms[j]) continue;
      demo.accept_due_ms[j] = 0;
      room.members[j].accepted = 1;
      changed = true;
      out.record = "invitation accepted";
    }
  }
  // Relies on the phases being ordered preparation, fighting, finished. One call makes at most one
  // step, and the next is due a second after this call, so late calls stretch the match instead of
  // catching up. The steps are 5 of preparation, 10 of fighting and 5 of result.
  if (room.phase >= kArenaPhasePreparation && demo.next_step_ms != 0 && now_ms >= demo.next_step_ms) {
    demo.next_step_ms = now_ms + 1000;
    changed = true;
    if (room.timer > 0) --room.timer;
    if (room.phase == kArenaPhaseFighting) {
      // Even sequences are the player's hits, odd ones the opponent's. Over ten steps the amounts
      // run 6 to 10 twice, which costs each of the two 40 health and leaves both at 60 before
      // finish.
      const int source = demo.hit_sequence % 2 == 0 ? 0 : opponent_of(room, 0);
      const int target = opponent_of(room, source);
      const auto amount = static_cast<std::int16_t>(6 + demo.hit_sequence % 5);
      ArenaMemberRecord& hit = room.members[target];
      // The player is never brought below 40, so the scripted winner cannot fall.
      hit.health = static_cast<std::int16_t>(std::max(target == 0 ? 40 : 0, hit.health - amount));
      // Raised before the notices are built, so the first hit is sent as number 1 and the fourth
      // and eighth are the strong ones.
      ++demo.hit_sequence;
      out.messages.push_back(hit_notice(demo.hit_sequence, source, target, amount, demo.hit_sequence % 4 == 0));
      out.messages.push_back(positions_notice(room, demo.hit_sequence));
      if (--demo.fight_steps_left <= 0) {
        finish(room);
        out.record = "match finished";
      }
    } else if (room.timer <= 0) {
      if (room.phase == kArenaPhasePreparation) {
        room.phase = kArenaPhaseFighting;
        room.timer = kRoundSeconds;
        demo.fight_steps_left = kFightSeconds;
        out.record = "match fighting";
      } else {
        demo = DemoDuelRoom{};
        out.enter_map = "back";
        out.record = "match over";
      }
    }
  }
  // The room goes in front of the hit and the positions. It is read from demo at the end, so the
  // last step of a match sends the empty room.
  if (changed) out.messages.insert(out.messages.begin(), room_notice(demo.room));
  return out;
}

}  // namespace qm::dev_world
