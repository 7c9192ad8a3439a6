// The watched duel's script: fighters on one or two rows of the arena map
// walking out from the middle and back, told with the client's own object
// events, room records and positions records.
#include "tools/dev_world/arena_watch_service.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tests/support/world_messages.h"
#include "tools/dev_world/arena_room_service.h"

namespace qm::dev_world {
namespace {

namespace net = qm::shared::net;

constexpr std::uint8_t kHasObject = 0x01;
constexpr std::uint8_t kFacingEast = 3;
constexpr std::uint8_t kFacingWest = 7;
// Starting value of both health and mana for each seated fighter.
constexpr std::int16_t kFighterHealth = 100;
// Hits never bring a watched fighter below this: nobody dies on the demo.
constexpr std::int16_t kLowestHealth = 30;
// The list's round counts are capped one below this on entry, so a watched duel is still undecided
// when the spectator arrives.
constexpr std::uint8_t kWatchRoundsToWin = 2;
// Rows of a team's second fighter lie this far below the first's.
constexpr int kRowGap = 2;
constexpr int kRowSearch = 12;

// Clearing the field first and copying at most kArenaNameBytes - 1 bytes leaves a terminating
// zero, so a longer name is cut by bytes rather than overrunning the record.
void set_name(ArenaMemberRecord& m, std::string_view name) {
  std::memset(m.name, 0, sizeof m.name);
  std::memcpy(m.name, name.data(), std::min(name.size(), kArenaNameBytes - 1));
}

// Tests the whole span the walk can cover, not just the starting tiles: with middle_x 50 that is x
// 37 to 63. An NPC blocks the row only if it stands on exactly this y within that span.
bool row_walkable(const DemoMap& map, const std::vector<NpcPlace>& npcs, int y, int middle_x) {
  for (int x = middle_x - kWatchFarTiles; x <= middle_x + kWatchFarTiles; ++x) {
    if (!map.walkable(x, y)) return false;
  }
  return std::none_of(npcs.begin(), npcs.end(), [&](const NpcPlace& npc) {
    return npc.tile.y == y && std::abs(npc.tile.x - middle_x) <= kWatchFarTiles;
  });
}

// The first row near the player's where every fighter's walk about
// `middle_x` is open; the player's own when none is.
int fighters_row(const DemoMap& map, const std::vector<NpcPlace>& npcs, Tile player, int middle_x, int rows) {
  // Candidates fan out from the player's row, the larger y first: for y 40 they are 40, 41, 39,
  // 42, 38 and so on to 52 and 28. With two rows, candidate 40 also needs row 42 open.
  for (int d = 0; d <= kRowSearch; ++d) {
    for (const int y : {player.y + d, player.y - d}) {
      bool open = true;
      for (int r = 0; r < rows && open; ++r) open = row_walkable(map, npcs, y + r * kRowGap, middle_x);
      if (open) return y;
      // At distance 0 both candidates are the same row, so the second is skipped.
      if (d == 0) break;
    }
  }
  return player.y;
}

// The team is read from the room record, so a slot's member must be filled in before its fighter
// is placed or turned.
bool team_a(const ArenaWatch& watch, std::size_t slot) { return watch.room.members[slot].team == 0; }

// Sets x only; each fighter keeps the row start_watch gave it. With middle_x 50, spread 2 puts the
// teams at 48 and 52, and spread 13 at 37 and 63.
void place_fighters(ArenaWatch& watch) {
  for (std::size_t j = 0; j < watch.fighters.size(); ++j) {
    CrowdMember& f = watch.fighters[j];
    f.tile.x = watch.middle_x + (team_a(watch, j) ? -watch.spread : watch.spread);
  }
}

// The first fighter of the other team.
int opponent_of(const ArenaWatch& watch, int slot) {
  // In a two-a-side duel slots 0 and 1 face 2 and 3, so slot 0 gets 2 and slot 2 gets 0. If there
  // is no other team the slot itself comes back; start_watch rules that out by seating both teams.
  for (int j = 0; j < static_cast<int>(watch.fighters.size()); ++j) {
    if (team_a(watch, static_cast<std::size_t>(j)) != team_a(watch, static_cast<std::size_t>(slot))) return j;
  }
  return slot;
}

// The script lets team A win whatever the round counts were. Restarting the timer here gives the
// result its own countdown, after which step_watch sends the player home.
void finish(ArenaRoomRecord& room) {
  room.phase = kArenaPhaseFinished;
  room.timer = kWatchResultSeconds;
  room.result_kind = 1;
  room.team_a_rounds = room.rounds_to_win;
  std::string winners;
  for (int j = 0; j < room.slot_count; ++j) {
    const ArenaMemberRecord& m = room.members[j];
    if (m.occupied == 0 || m.team != 0) continue;
    if (!winners.empty()) winners += " & ";
    winners += std::string(m.name, ::strnlen(m.name, kArenaNameBytes));
  }
  const std::string text = winners + " won the duel!";
  std::memset(room.result_text, 0, sizeof room.result_text);
  std::memcpy(room.result_text, text.data(), std::min(text.size(), kArenaResultTextBytes - 1));
}

// One step of the walk: out to the far end, a wait, back, a wait.
void walk(ArenaWatch& watch, std::vector<Bytes>& out) {
  if (watch.hold > 0) {
    // Standing still, their places are told on all the same.
    --watch.hold;
    out.push_back(watched_positions_bytes(watch));
    return;
  }
  watch.spread += watch.going;
  // Taken before the turn below flips `going`, so on the step that reaches an end the fighters
  // still face the way they just moved.
  const bool apart = watch.going > 0;
  // From spread 2 it takes 11 steps to reach 13; then `going` becomes -1 and the next six steps
  // only repeat the positions. The starting spread of 2 causes no wait, because the first step has
  // already made it 3.
  if (watch.spread >= kWatchFarTiles || watch.spread <= kWatchNearTiles) {
    watch.spread = std::clamp(watch.spread, kWatchNearTiles, kWatchFarTiles);
    watch.going = -watch.going;
    watch.hold = kWatchHoldSteps;
  }
  place_fighters(watch);
  for (std::size_t j = 0; j < watch.fighters.size(); ++j) {
    CrowdMember& f = watch.fighters[j];
    // Walking apart team A heads west; walking back, east.
    f.direction = (team_a(watch, j) == apart) ? kFacingWest : kFacingEast;
    out.push_back(crowd_move_bytes(f));
  }
  out.push_back(watched_positions_bytes(watch));
}

}  // namespace

Bytes observer_notice(bool on) {
  return qm::test::MessageBuilder(net::kMsgNotify, kObserverNotice)
      .u16(6, on ? 1 : 0)
      .length(kObserverNoticeSize)
      .bytes();
}

// Every slot is written, and those without a fighter get -1, -1. In a one-a-side duel only slots 0
// and 1 carry tiles.
Bytes watched_positions_bytes(const ArenaWatch& watch) {
  ArenaFighterPositions p;
  p.message_id = net::kMsgNotify;
  p.sub_code = kArenaFighterPositionsCode;
  for (std::size_t j = 0; j < kArenaMemberSlots; ++j) {
    const bool seated = j < watch.fighters.size();
    p.x[j] = static_cast<std::int16_t>(seated ? watch.fighters[j].tile.x : -1);
    p.y[j] = static_cast<std::int16_t>(seated ? watch.fighters[j].tile.y : -1);
  }
  Bytes bytes(kArenaFighterPositionsSize);
  write_arena_fighter_positions(p, bytes.data());
  return bytes;
}

// A refused duel leaves the present watch untouched, since the checks come before the reset. After
// that the order matters: members and fighters are filled together by slot, place_fighters then
// needs the members' teams, and the messages need the final tiles.
WatchAnswer start_watch(ArenaWatch& watch, const LiveDuel& duel, const DemoMap& map, Tile player,
                        std::uint64_t now_ms, const std::vector<NpcPlace>& npcs) {
  const std::size_t per_team = duel.team_a.size();
  if (per_team == 0 || duel.team_b.size() != per_team || per_team > kArenaMemberSlots / 2) {
    return {{}, {}, {}, {}, "watch refused: no such duel"};
  }
  watch = ArenaWatch{};
  watch.active = true;
  watch.observing = true;
  // Near an edge the walk is moved in, so it stays on the map.
  watch.middle_x = std::max(kWatchFarTiles + 1, std::min(player.x, map.width() - kWatchFarTiles - 2));
  const int row = fighters_row(map, npcs, player, watch.middle_x, static_cast<int>(per_team));

  ArenaRoomRecord& room = watch.room;
  room.phase = kArenaPhaseFighting;
  room.mode = per_team == 2 ? 1 : 0;
  room.own_slot = kArenaSpectatorSlot;
  room.slot_count = static_cast<std::uint8_t>(2 * per_team);
  room.timer = kWatchFightSeconds;
  room.rounds_to_win = kWatchRoundsToWin;
  room.team_a_rounds = std::min<std::uint8_t>(duel.team_a_rounds, kWatchRoundsToWin - 1);
  room.team_b_rounds = std::min<std::uint8_t>(duel.team_b_rounds, kWatchRoundsToWin - 1);
  room.arena = duel.arena;
  room.spectators_allowed = 1;
  room.watcher_count = 1;
  for (std::size_t j = 0; j < room.slot_count; ++j) {
    const bool a = j < per_team;
    // Index within the team: with two a side, slot 3 is team B's fighter 1. Opponents with the
    // same index share a row.
    const std::size_t pair = a ? j : j - per_team;
    const std::vector<std::string>& team = a ? duel.team_a : duel.team_b;
    ArenaMemberRecord& m = room.members[j];
    m = empty_arena_member();
    m.occupied = 1;
    m.team = a ? 0 : 1;
    m.accepted = 1;
    m.ready = 1;
    m.alive = 1;
    m.health = kFighterHealth;
    m.mana = kFighterHealth;
    m.character_type = static_cast<std::int16_t>(1 + j % 3);
    set_name(m, team[pair]);
    for (ArenaWagerItem& w : m.wagered_items) w.item_id = -1;

    CrowdMember f;
    f.object_id = static_cast<std::uint16_t>(kFirstWatchedFighterId + j);
    f.player = true;
    // Gives types 2, 4, 6 and then 2 again for slots 0 to 3, so neighbouring slots look different.
    f.player_type = static_cast<std::uint16_t>(1 + (2 * j + 1) % 6);
    f.name = team[pair].substr(0, kArenaNameBytes - 1);
    f.tile.y = row + static_cast<int>(pair) * kRowGap;
    f.direction = a ? kFacingEast : kFacingWest;
    watch.fighters.push_back(f);
  }
  place_fighters(watch);
  // Has to follow place_fighters, which is what sets the x of each tile.
  for (CrowdMember& f : watch.fighters) f.home = f.tile;
  watch.next_step_ms = now_ms + kWatchStepMs;
  watch.next_second_ms = now_ms + 1000;

  WatchAnswer out;
  out.before_map.push_back(observer_notice(true));
  out.enter_map = kArenaMapKey;
  const Tile origin = view_block_origin(player);
  for (const CrowdMember& f : watch.fighters) {
    qm::test::ViewPlayerRecord record;
    record.object_id = f.object_id;
    record.player_type = f.player_type;
    record.direction = f.direction;
    record.name = f.name;
    out.map_objects.push_back(qm::test::view_entry(static_cast<std::int16_t>(f.tile.x - origin.x),
                                                   static_cast<std::int16_t>(f.tile.y - origin.y), kHasObject,
                                                   {qm::test::view_player(record)}));
  }
  out.messages.push_back(room_notice(room));
  for (const CrowdMember& f : watch.fighters) out.messages.push_back(crowd_move_bytes(f));
  out.messages.push_back(watched_positions_bytes(watch));
  out.record = "watching arena " + std::to_string(duel.arena);
  return out;
}

// Two clocks run here: the walk every kWatchStepMs while the duel is on, and a one-second tick for
// the timer, the hits and the room record. Does nothing unless a duel is being watched.
WatchAnswer step_watch(ArenaWatch& watch, std::uint64_t now_ms) {
  WatchAnswer out;
  if (!watch.active) return out;
  ArenaRoomRecord& room = watch.room;
  if (room.phase == kArenaPhaseFighting) {
    // Missed steps are caught up: with a step due at 1000 and a call at 2300, those of 1000, 1600
    // and 2200 are all sent and the next is due at 2800.
    while (now_ms >= watch.next_step_ms) {
      watch.next_step_ms += kWatchStepMs;
      walk(watch, out.messages);
    }
  }
  if (now_ms < watch.next_second_ms) return out;
  // Unlike the steps, late seconds are not made up: the timer drops by at most one per call, so a
  // pause in the calls lengthens the match.
  watch.next_second_ms = now_ms + 1000;
  if (room.timer > 0) --room.timer;
  if (room.phase == kArenaPhaseFighting && room.timer % 2 == 0) {
    // The blows alternate between slot 0 and the first fighter of team B; second fighters neither
    // strike nor get hit. The amount cycles through 5 to 9.
    const int source = watch.hit_sequence % 2 == 0 ? 0 : opponent_of(watch, 0);
    const int target = opponent_of(watch, source);
    const auto amount = static_cast<std::int16_t>(5 + watch.hit_sequence % 5);
    ArenaMemberRecord& hit = room.members[target];
    hit.health = std::max<std::int16_t>(kLowestHealth, static_cast<std::int16_t>(hit.health - amount));
    // Raised before the notice is built, so the first hit is told as number 1, and the last
    // argument is true for hits 3, 6, 9 and so on.
    ++watch.hit_sequence;
    out.messages.push_back(hit_notice(watch.hit_sequence, source, target, amount, watch.hit_sequence % 3 == 0));
  }
  if (room.timer <= 0) {
    if (room.phase == kArenaPhaseFighting) {
      finish(room);
      out.record = "watched match finished";
    } else {
      WatchAnswer home = leave_observer(watch);
      home.record = "watched match over";
      home.messages.insert(home.messages.begin(), out.messages.begin(), out.messages.end());
      return home;
    }
  }
  // The room goes ahead of this call's steps and hits, and already holds the health left after the
  // hit.
  out.messages.insert(out.messages.begin(), room_notice(room));
  return out;
}

// Also serves a player who is observing without watching a duel: that one is sent back too, but
// gets no room record.
WatchAnswer leave_observer(ArenaWatch& watch) {
  WatchAnswer out;
  if (!watch.observing) {
    out.record = "2935 while not observing";
    return out;
  }
  // Must be read before the reset, which clears `active` and also empties the room that is sent
  // below.
  const bool was_watching = watch.active;
  watch = ArenaWatch{};
  out.before_map.push_back(observer_notice(false));
  out.enter_map = "back";
  // The room the spectator watched is gone for it.
  if (was_watching) out.messages.push_back(room_notice(watch.room));
  out.record = was_watching ? "left the watched match" : "observer off";
  return out;
}

}  // namespace qm::dev_world
