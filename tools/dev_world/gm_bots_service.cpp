// The bots a game master makes from the tester menu: their list, their
// names and places, their figures on the demo map and their walking.
#include "tools/dev_world/gm_bots_service.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "client/net/messages.h"
#include "client/world/map/map_data.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/arena_room_service.h"
#include "tools/dev_world/gm_service.h"
#include "tools/dev_world/player_stats.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/text_fill.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

// remove_bots tests for this word and for the map prefix before it looks for a name. No name built
// from the syllables below equals "all" or holds a colon, so neither keyword can hide a bot.
constexpr std::string_view kAll = "all";
constexpr std::string_view kMapPrefix = "map:";
constexpr int kClassCount = 4;
constexpr int kPlayerTypes = 6;
// Measured from a bot's home tile, not from where it stands, so repeated steps cannot carry it
// away.
constexpr int kLeash = kCrowdLeash;
// New bots stand on every other tile in rings around the start, at least
// this far from it, so the arrival stays clear and each has room to step.
constexpr int kNearestToStart = 2;
// Rings 2 to 40 hold 81 * 81 - 9 = 6552 tiles; when none of them will do, create_bots answers that
// there is no room.
constexpr int kFarthestFromStart = 40;

// Names: a first and a second syllable; the stride visits every pair once
// before any comes again.
constexpr std::array<std::string_view, 16> kFirstSyllables = {"Al", "Bor", "Cae", "Dru", "El",  "Fen", "Gar", "Hal",
                                                              "Ira", "Jor", "Kel", "Lor", "Mar", "Nim", "Or", "Per"};
constexpr std::array<std::string_view, 16> kSecondSyllables = {"ric", "wen", "dan", "mir", "eth", "gus", "vin", "ra",
                                                               "lin", "dor", "isa", "ok",  "ven", "ta",  "ian", "su"};
// Must share no factor with the 256 pairs, so it has to stay odd while there are 16 syllables on
// each side; an even stride would come round early and skip names.
constexpr std::uint32_t kNameStride = 37;

// `name` is what the request must match exactly. `activity` becomes the bot's usual activity, the
// one it goes back to after being stopped.
struct Role {
  std::string_view name;
  std::string_view activity;
  // The personalities its bots take in turn.
  std::array<std::string_view, 3> personalities;
};
// A personality listed twice goes to two bots of three. The turn comes from the running count of
// bots made, so it carries on from one request to the next.
constexpr std::array<Role, 4> kRoles = {{
    {"hunter", "hunt", {"cazador", "explorador", "aventurero"}},
    {"social", "city", {"social", "defensivo", "social"}},
    {"pvp", "pvp", {"competitivo", "estrategico", "competitivo"}},
    {"aggressive", "hunt", {"agresivo", "competitivo", "agresivo"}},
}};
// Doubles as the bot's stopped state: step_bots passes over a bot with this activity, and
// act_on_bot switches it on and off.
constexpr std::string_view kAfkActivity = "afk";

// Maps with ground in this world: the demo map and the arena's copy of it.
bool known_bot_map(std::string_view key) { return key == kDemoMapKey || key == kArenaMapKey; }

// Does not check bounds itself: it relies on answer_bots_request having refused any request that
// is not exactly kBotsRequestSize long.
std::string text_at(const Bytes& request, std::size_t at, std::size_t width) {
  return net::read_text_field(request.data() + at, width);
}

// Compares lowered names just as find_bot does, so a name that passes here cannot later match two
// bots there.
bool name_taken(const GmBots& bots, std::string_view name) {
  const std::string low = lowered(name);
  return std::any_of(bots.bots.begin(), bots.bots.end(), [&](const DemoBot& b) { return lowered(b.name) == low; });
}

// A name no bot in the game bears: at most 10 bytes.
std::string fresh_name(GmBots& bots) {
  constexpr std::uint32_t pairs = kFirstSyllables.size() * kSecondSyllables.size();
  for (std::uint32_t tries = 0; tries < pairs; ++tries) {
    // Starting from the running count gives neighbours in time different names: bot 0 gets pick 0,
    // "Alric"; bot 1 gets 37, which is 2 * 16 + 5, "Caegus"; bot 2 gets 74, "Elisa". A taken name
    // moves on by one more stride.
    const std::uint32_t pick = (bots.made + tries) * kNameStride % pairs;
    std::string name = std::string(kFirstSyllables[pick / kSecondSyllables.size()]) +
                       std::string(kSecondSyllables[pick % kSecondSyllables.size()]);
    if (!name_taken(bots, name)) return name;
  }
  // Never reached while the world keeps fewer bots than there are pairs.
  return "Bot" + std::to_string(bots.made % 10000000);
}

// Takes the lowest unused id of a range exactly kMostBots wide. Returns 0 when none is left, which
// create_bots takes as the sign to stop.
std::uint16_t free_object_id(const GmBots& bots) {
  for (std::uint16_t id = kFirstBotObjectId; id < kFirstBotObjectId + kMostBots; ++id) {
    const bool used = std::any_of(bots.bots.begin(), bots.bots.end(), [&](const DemoBot& b) { return b.figure.object_id == id; });
    // A queued id still has its leave message to come. Given to a new bot now, that message would
    // take the new figure away instead of the old one.
    const bool leaving = std::find(bots.leaving.begin(), bots.leaving.end(), id) != bots.leaving.end();
    if (!used && !leaving) return id;
  }
  return 0;
}

// The tiles new bots may take, nearest the start first: every other tile
// of each ring, then the remaining ones.
std::vector<Tile> placement_order(Tile start) {
  std::vector<Tile> out;
  // The even tiles of all rings come before the first odd one, so bots spread out to ring 40
  // before they start to fill the gaps. Ring 2 has 16 tiles and gives 8 to each pass, the first
  // being (-2, -2), (0, -2) and (2, -2).
  for (const int parity : {0, 1}) {
    for (int ring = kNearestToStart; ring <= kFarthestFromStart; ++ring) {
      for (int dy = -ring; dy <= ring; ++dy) {
        for (int dx = -ring; dx <= ring; ++dx) {
          // Keeps only the square's edge; the tiles inside belong to nearer rings or to the clear
          // space around the start.
          if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
          // The bit test also holds for negative sums: -3 & 1 is 1, while -3 % 2 would be -1 and
          // match neither parity.
          if (((dx + dy) & 1) != parity) continue;
          out.push_back({start.x + dx, start.y + dy});
        }
      }
    }
  }
  return out;
}

// Bots on the other map exist only in the list: no appear, move or leave message is made for their
// figures.
bool shown(const DemoBot& bot) { return bot.map_key == kDemoMapKey; }

bool bot_on(const GmBots& bots, Tile tile) {
  return std::any_of(bots.bots.begin(), bots.bots.end(),
                     [&](const DemoBot& b) { return b.map_key == kDemoMapKey && b.figure.tile == tile; });
}

// The figures of removed bots that stood on the demo map go to the queue.
void remove_where(GmBots& bots, const std::function<bool(const DemoBot&)>& gone, int& removed) {
  // The ids are queued before the erase, since afterwards the removed bots can no longer be read.
  // `gone` is asked twice about a bot, so it must give the same answer both times and change
  // nothing.
  for (const DemoBot& b : bots.bots) {
    if (!gone(b)) continue;
    ++removed;
    if (shown(b)) bots.leaving.push_back(b.figure.object_id);
  }
  bots.bots.erase(std::remove_if(bots.bots.begin(), bots.bots.end(), gone), bots.bots.end());
  // The walking turn is an index into the list, which may just have become shorter than it.
  if (bots.next_walker >= bots.bots.size()) bots.next_walker = 0;
}

// Sends the oldest leaves first, at most kBotLeavesPerTurn a call, so removing a full world does
// not go out in one burst. The rest wait for the next call, and an id becomes free for a new bot
// once it is taken off the queue here.
void flush_leaving(GmBots& bots, std::vector<Bytes>& out) {
  const std::size_t n = std::min(bots.leaving.size(), kBotLeavesPerTurn);
  for (std::size_t i = 0; i < n; ++i) out.push_back(object_leaves_bytes(bots.leaving[i]));
  bots.leaving.erase(bots.leaving.begin(), bots.leaving.begin() + static_cast<std::ptrdiff_t>(n));
}

// What one operation hands back: the status and line go into the reply, the record into the log
// behind the operation number, and `appeared` tells the caller that new figures stand on the demo
// map.
struct Outcome {
  std::uint8_t status = kBotsDone;
  std::string line;
  std::string record;
  bool appeared = false;
};

// Switching on makes no bots by itself; switching off removes every one, on both maps, and reports
// how many.
Outcome switch_bots(GmBots& bots, bool on) {
  if (on) {
    bots.enabled = true;
    return {kBotsDone, std::string(bots_line::kSwitchedOn), "on"};
  }
  int removed = 0;
  remove_where(bots, [](const DemoBot&) { return true; }, removed);
  bots.enabled = false;
  return {kBotsDone, fill(bots_line::kSwitchedOff, {std::to_string(removed)}), "off " + std::to_string(removed)};
}

// The cells taken in turn, one bot from each that has some left, so a
// total below the cells' sum keeps their proportions.
std::vector<int> cells_in_turn(const std::array<int, kBotsCountCells>& counts, int total) {
  // With counts 3 and 1 in the first two cells, a total of 3 gives cells 0, 1, 0, and a total of
  // 10 gives 0, 1, 0, 0. The result may thus be shorter than the total, and it is empty for a
  // total of 0.
  std::array<int, kBotsCountCells> left = counts;
  std::vector<int> out;
  while (static_cast<int>(out.size()) < total) {
    bool any = false;
    for (std::size_t cell = 0; cell < kBotsCountCells && static_cast<int>(out.size()) < total; ++cell) {
      if (left[cell] <= 0) continue;
      --left[cell];
      out.push_back(static_cast<int>(cell));
      any = true;
    }
    // A whole pass that found nothing left means the cells sum to less than the total; without
    // this the outer loop would never end.
    if (!any) break;
  }
  return out;
}

// Every refusal comes before the first change to `bots`, so a refused request leaves the world as
// it was. When there is less room than asked for, it makes as many as fit and says so.
Outcome create_bots(GmBots& bots, const BotsAsker& asker, const Bytes& request) {
  const std::string map = text_at(request, kBotsMapAt, kBotsMapWidth);
  if (!known_bot_map(map)) return {kBotsRefused, std::string(bots_line::kNoSuchMap), "refused: unknown map"};
  const std::string role_name = text_at(request, kBotsRoleAt, kBotsRoleWidth);
  const auto role = std::find_if(kRoles.begin(), kRoles.end(), [&](const Role& r) { return r.name == role_name; });
  if (role == kRoles.end()) return {kBotsRefused, std::string(bots_line::kUnknownRole), "refused: unknown role"};
  const int total = net::get_u16(request.data() + kBotsTotalAt);
  std::array<int, kBotsCountCells> counts{};
  for (std::size_t cell = 0; cell < kBotsCountCells; ++cell) counts[cell] = request[kBotsCountsAt + cell];
  // The total is capped before the list is built, so a large number in the request costs nothing;
  // the uncapped total is then judged below.
  const std::vector<int> cells = cells_in_turn(counts, std::min(total, kMostBots));
  if (total < 1 || total > kMostBots || cells.empty()) {
    return {kBotsRefused, std::string(bots_line::kBadCounts), "refused: " + std::to_string(total) + " bots"};
  }
  const int room = kMostBots - static_cast<int>(bots.bots.size());
  if (room <= 0) {
    return {kBotsRefused, fill(bots_line::kWorldFull, {std::to_string(kMostBots)}), "refused: world full"};
  }
  const bool afk = (request[kBotsFlagsAt] & kBotsAfkFlag) != 0;
  const int wanted = static_cast<int>(cells.size());
  const int making = std::min(wanted, room);
  int made = 0;
  for (const Tile tile : placement_order(asker.start)) {
    if (made == making) break;
    // Without a `free` test no tile is accepted, and the request ends as "no room". bot_on also
    // sees the bots this loop has already placed.
    if (!asker.free || !asker.free(tile) || bot_on(bots, tile)) continue;
    const std::uint16_t id = free_object_id(bots);
    if (id == 0) break;
    // A cell holds a class and a town together: cell 3 gives class 1 + 3 / 2 = 2 and town 1 + 3 %
    // 2 = 2. `made` stays below `making`, which is never more than the number of cells.
    const int cell = cells[static_cast<std::size_t>(made)];
    DemoBot bot;
    bot.name = fresh_name(bots);
    bot.bot_class = static_cast<std::uint8_t>(1 + cell / 2);
    bot.town = static_cast<std::uint8_t>(1 + cell % 2);
    // The remainder runs from 0 to kDemoMaxLevel - 10, so levels lie between 10 and kDemoMaxLevel,
    // 13 apart from one bot to the next until they wrap.
    bot.level = static_cast<std::int16_t>(10 + bots.made * 13 % (kDemoMaxLevel - 9));
    bot.map_key = map;
    bot.usual_activity = std::string(role->activity);
    // A bot made idle still keeps its role's activity as the usual one, so the first act on it
    // sets it going.
    bot.activity = afk ? std::string(kAfkActivity) : bot.usual_activity;
    bot.personality = std::string(role->personalities[bots.made % role->personalities.size()]);
    bot.figure.object_id = id;
    bot.figure.player = true;
    bot.figure.player_type = static_cast<std::uint16_t>(1 + bots.made % kPlayerTypes);
    bot.figure.name = bot.name;
    bot.figure.home = tile;
    bot.figure.tile = tile;
    bot.figure.direction = static_cast<std::uint8_t>(1 + bots.made % 8);
    bots.bots.push_back(std::move(bot));
    // Counts bots ever made, not those present, and removal does not lower it; names, levels,
    // looks and personalities all vary by it.
    ++bots.made;
    ++made;
  }
  // Returns before the switch is touched: a request that placed nobody does not turn the bots on.
  if (made == 0) return {kBotsRefused, std::string(bots_line::kNoRoom), map + " refused: no room"};
  bots.enabled = true;
  Outcome out;
  out.record = map + " " + std::to_string(made);
  // `wanted` is the number of cells drawn, not the total in the request. With 12 wanted and 5
  // places left the record ends in "5 of 12".
  out.line = made == wanted ? fill(bots_line::kCreated, {std::to_string(made), map})
                            : fill(bots_line::kCreatedSome, {std::to_string(made), std::to_string(wanted), map,
                                                             std::to_string(kMostBots)});
  if (made < wanted) out.record += " of " + std::to_string(wanted);
  out.appeared = map == kDemoMapKey;
  return out;
}

// The pointer leads into the vector, so it holds only until a bot is added or removed.
DemoBot* find_bot(GmBots& bots, std::string_view name) {
  const std::string low = lowered(name);
  for (DemoBot& b : bots.bots) {
    if (lowered(b.name) == low) return &b;
  }
  return nullptr;
}

Outcome remove_bots(GmBots& bots, const std::string& target) {
  int removed = 0;
  if (target == kAll) {
    remove_where(bots, [](const DemoBot&) { return true; }, removed);
    return {kBotsDone, fill(bots_line::kRemovedAll, {std::to_string(removed)}), "all " + std::to_string(removed)};
  }
  // A target shorter than the prefix compares as unequal and falls through to the search by name.
  // A known map without bots is still answered as done, with 0 removed.
  if (target.compare(0, kMapPrefix.size(), kMapPrefix) == 0) {
    const std::string map = target.substr(kMapPrefix.size());
    if (!known_bot_map(map)) return {kBotsRefused, std::string(bots_line::kNoSuchMap), "refused: unknown map"};
    remove_where(bots, [&](const DemoBot& b) { return b.map_key == map; }, removed);
    return {kBotsDone, fill(bots_line::kRemovedOnMap, {std::to_string(removed), map}),
            "map:" + map + " " + std::to_string(removed)};
  }
  const DemoBot* bot = find_bot(bots, target);
  if (bot == nullptr) return {kBotsRefused, std::string(bots_line::kNoSuchBot), "refused: no such bot"};
  // Must be a copy: `bot` points into the list that remove_where is about to shift, so comparing
  // with bot->name there could match a different bot halfway through.
  const std::string name = bot->name;
  remove_where(bots, [&](const DemoBot& b) { return b.name == name; }, removed);
  return {kBotsDone, fill(bots_line::kRemovedOne, {name}), name + " 1"};
}

// The one thing a game master can make a bot do: stop where it stands, or
// go on with what it did.
Outcome act_on_bot(GmBots& bots, const std::string& target) {
  DemoBot* bot = find_bot(bots, target);
  if (bot == nullptr) return {kBotsRefused, std::string(bots_line::kNoSuchBot), "refused: no such bot"};
  const bool stop = bot->activity != kAfkActivity;
  bot->activity = stop ? std::string(kAfkActivity) : bot->usual_activity;
  return {kBotsDone, fill(stop ? bots_line::kStopped : bots_line::kResumed, {bot->name}),
          bot->name + " " + bot->activity};
}

// The equipment and items the menu chose, for one bot; items the world's
// table does not hold are left out.
Outcome equip_bot(GmBots& bots, const Bytes& request) {
  DemoBot* bot = find_bot(bots, text_at(request, kBotsEquipTargetAt, kBotsEquipTargetWidth));
  if (bot == nullptr) return {kBotsRefused, std::string(bots_line::kNoSuchBot), "refused: no such bot"};
  // Only the low four bits count as equipment; the others are dropped before the check for an
  // empty request and before anything is stored.
  const std::uint8_t equipment = request[kBotsEquipmentAt] & 0x0F;
  std::vector<std::pair<std::int16_t, std::uint8_t>> items;
  for (std::size_t i = 0; i < kBotsMostItems; ++i) {
    const std::size_t at = kBotsItemsAt + i * kBotsItemSize;
    const auto id = static_cast<std::int16_t>(net::get_u16(request.data() + at));
    if (id != 0 && in_demo_item_table(id)) items.emplace_back(id, request[at + 2]);
  }
  // Refused before anything is stored, so the bot keeps what it had.
  if (equipment == 0 && items.empty()) {
    return {kBotsRefused, std::string(bots_line::kNothingToEquip), "refused: nothing to give"};
  }
  // Both are replaced, not added to: a request that carries only items leaves the bot with no
  // equipment.
  bot->equipment = equipment;
  bot->items = items;
  std::string given;
  // Equipment 5 has bits 0 and 2 set, so the line gets the first and third names joined by a
  // comma; two items then add one more part, and the record ends in "5 2".
  for (std::size_t bit = 0; bit < std::size(bots_line::kEquipmentNames); ++bit) {
    if ((equipment & (1u << bit)) == 0) continue;
    given += (given.empty() ? "" : ", ") + std::string(bots_line::kEquipmentNames[bit]);
  }
  if (!items.empty()) {
    given += (given.empty() ? "" : ", ") +
             (items.size() == 1 ? std::string(bots_line::kOneItem)
                                : fill(bots_line::kItems, {std::to_string(items.size())}));
  }
  return {kBotsDone, fill(bots_line::kEquipped, {bot->name, given}),
          bot->name + " " + std::to_string(equipment) + " " + std::to_string(items.size())};
}

// A linear congruential generator, so the same seed gives the same walks. The upper bits are
// returned because the lowest three repeat every 8 draws, and the caller takes the result modulo
// 8.
std::uint32_t next_random(GmBots& bots) {
  bots.random = bots.random * 1103515245u + 12345u;
  return bots.random >> 16;
}

}  // namespace

bool is_bots_request(const Bytes& message) {
  // The order matters: the subcommand is read only once the message is known to be a game master
  // request.
  return is_gm_request(message) && net::get_u16(message.data() + kGmSubCommandAt) == kGmBotsRequest;
}

// Builds the reply to every operation, with the whole list each time, so the window never has to
// work out a change itself.
Bytes bots_reply_bytes(const GmBots& bots, std::uint8_t status, std::string_view line) {
  qm::test::MessageBuilder reply(kMsgGmReply, kGmBotsReply);
  reply.u8(kBotsStatusAt, status).length(kBotsReplyHeadSize);
  // Anyone else gets a head with nothing but the status set: no names, places or counts.
  if (status == kBotsNotGm) return reply.bytes();
  const std::size_t count = std::min(bots.bots.size(), static_cast<std::size_t>(kMostBots));
  // An empty line clears the flag, which is how a plain state poll is answered.
  reply.u8(kBotsShowLineAt, line.empty() ? 0 : 1)
      .u8(kBotsOnAt, bots.enabled ? 1 : 0)
      .u8(kBotsAggressionAt, kBotsDefaultAggression)
      .u8(kBotsServerFlagsAt, kBotsDropByDefault)
      .i16(kBotsInGameAt, static_cast<std::int16_t>(bots.bots.size()))
      .i16(kBotsRecordCountAt, static_cast<std::int16_t>(count))
      .text(kBotsLineAt, std::string(line.substr(0, kBotsLineWidth - 1)), kBotsLineWidth);
  for (std::size_t n = 0; n < count; ++n) {
    const DemoBot& b = bots.bots[n];
    // Records follow the head without gaps, so record n starts n record sizes after it; the length
    // set at the end has to use the same sum.
    const std::size_t at = kBotsReplyHeadSize + n * kBotRecordSize;
    reply.text(at + kBotNameAt, b.name, kBotNameWidth)
        .u8(at + kBotClassAt, b.bot_class)
        .u8(at + kBotTownAt, b.town)
        .u8(at + kBotDeadAt, 0)
        .i16(at + kBotLevelAt, b.level)
        .i16(at + kBotXAt, static_cast<std::int16_t>(b.figure.tile.x))
        .i16(at + kBotYAt, static_cast<std::int16_t>(b.figure.tile.y))
        .text(at + kBotMapAt, b.map_key, kBotsMapWidth)
        .text(at + kBotActivityAt, b.activity, kBotActivityWidth)
        .text(at + kBotPersonalityAt, b.personality, kBotPersonalityWidth);
  }
  return reply.length(kBotsReplyHeadSize + count * kBotRecordSize).bytes();
}

BotsAnswer answer_bots_request(GmBots& bots, const BotsAsker& asker, const Bytes& request) {
  BotsAnswer answer;
  // Every later read at a fixed offset rests on this check. A request of another size is recorded
  // but gets no reply.
  if (request.size() != kBotsRequestSize) {
    answer.record = "bots refused: " + std::to_string(request.size()) + " bytes";
    return answer;
  }
  const std::uint8_t operation = request[kBotsOperationAt];
  const std::string head = "bots " + std::to_string(operation);
  if (!asker.game_master) {
    answer.messages.push_back(bots_reply_bytes(bots, kBotsNotGm, {}));
    answer.record = head + " " + std::string(kNotGameMaster);
    return answer;
  }
  Outcome outcome;
  switch (operation) {
    case kBotsState: {
      const std::string record = head + " " + std::to_string(bots.bots.size());
      answer.messages.push_back(bots_reply_bytes(bots, kBotsDone, {}));
      // A repeated poll is answered each time but recorded only when the number of bots differs
      // from the last recorded one.
      if (record != bots.last_state_record) answer.record = record;
      bots.last_state_record = record;
      return answer;
    }
    case kBotsSwitch: outcome = switch_bots(bots, request[kBotsSwitchAt] != 0); break;
    case kBotsCreate: outcome = create_bots(bots, asker, request); break;
    case kBotsEquip: outcome = equip_bot(bots, request); break;
    case kBotsRemove: outcome = remove_bots(bots, text_at(request, kBotsTargetAt, kBotsTargetWidth)); break;
    case kBotsAct: outcome = act_on_bot(bots, text_at(request, kBotsTargetAt, kBotsTargetWidth)); break;
    default: outcome = {kBotsRefused, std::string(bots_line::kUnknownOperation), "unknown"}; break;
  }
  // Built after the operation, so the list in it already shows the change. The leave messages
  // follow it, and those over the limit go out with later turns.
  answer.messages.push_back(bots_reply_bytes(bots, outcome.status, outcome.line));
  flush_leaving(bots, answer.messages);
  answer.record = head + " " + outcome.record;
  answer.appeared = outcome.appeared;
  // A change makes the next poll's line worth recording again.
  bots.last_state_record.clear();
  return answer;
}

// Appends only the bots on the demo map, through the crowd's own entry builder, so they are laid
// out like any other crowd figure.
void append_bot_entries(std::vector<Bytes>& entries, Tile origin, const GmBots& bots) {
  std::vector<CrowdMember> figures;
  for (const DemoBot& b : bots.bots) {
    if (shown(b)) figures.push_back(b.figure);
  }
  append_crowd_entries(entries, origin, Crowd::of(std::move(figures)));
}

bool bot_stands_on(const GmBots& bots, Tile tile) { return bot_on(bots, tile); }

std::vector<Bytes> step_bots(GmBots& bots, bool walking, const std::function<bool(Tile)>& free,
                             std::uint64_t now_ms) {
  std::vector<Bytes> out;
  // Comes before the early returns, so figures still go away when walking is off or the last bot
  // has just been removed.
  flush_leaving(bots, out);
  if (!walking || bots.bots.empty()) return out;
  if (!bots.stepped_once) {
    // The first turn only starts the clock: the bots stand as placed first.
    bots.stepped_once = true;
    bots.last_step_ms = now_ms;
    return out;
  }
  if (now_ms - bots.last_step_ms < kCrowdStepMs) return out;
  bots.last_step_ms = now_ms;
  // Never more than the number of bots, so none gets two turns in one call. The turn carries over
  // to the next call, and a bot that is idle or on the other map uses up its turn without moving.
  const std::size_t turns = std::min(kBotStepsPerTurn, bots.bots.size());
  for (std::size_t n = 0; n < turns; ++n) {
    if (bots.next_walker >= bots.bots.size()) bots.next_walker = 0;
    DemoBot& b = bots.bots[bots.next_walker++];
    if (!shown(b) || b.activity == kAfkActivity) continue;
    const auto direction = static_cast<std::uint8_t>(1 + next_random(bots) % 8);
    const PixelOffset step = direction_tile_step(direction);
    const Tile target{b.figure.tile.x + step.x, b.figure.tile.y + step.y};
    // A step that is not allowed is not tried again in another direction; the bot keeps its tile
    // and facing until its next turn. Tiles change one bot at a time, so two bots cannot step onto
    // the same one in a single call.
    if (chebyshev(target, b.figure.home) > kLeash || !free || !free(target) || bot_on(bots, target)) continue;
    b.figure.tile = target;
    b.figure.direction = direction;
    out.push_back(crowd_move_bytes(b.figure));
  }
  return out;
}

// Only the object id differs from one message to the next; the other fields and the length are
// fixed.
Bytes object_leaves_bytes(std::uint16_t object_id) {
  return qm::test::MessageBuilder(kMsgObjectAppearLeave, kObjectLeaves)
      .u16(6, object_id)
      .i16(8, -1)
      .i16(10, -1)
      .length(kObjectLeaveSize)
      .bytes();
}

}  // namespace qm::dev_world
