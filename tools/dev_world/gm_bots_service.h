// The game master's bots: request 44 (state, switch, create, equip one,
// remove, act on one) answered by 45 with the state and the list. The bots on the demo map
// stand and walk there as crowd players; the others are only listed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/net/messages.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kGmBotsRequest = 44;
inline constexpr std::uint16_t kGmBotsReply = 45;

// Request 44: always this long, whatever the operation.
inline constexpr std::size_t kBotsRequestSize = 78;
inline constexpr std::size_t kBotsOperationAt = 6;
inline constexpr std::size_t kBotsSwitchAt = 7;
inline constexpr std::size_t kBotsFlagsAt = 14;
inline constexpr std::size_t kBotsTotalAt = 16;
inline constexpr std::size_t kBotsCountsAt = 26;
inline constexpr std::size_t kBotsCountCells = 8;
inline constexpr std::size_t kBotsTargetAt = 26;
inline constexpr std::size_t kBotsTargetWidth = 24;
inline constexpr std::size_t kBotsMapAt = 50;
inline constexpr std::size_t kBotsMapWidth = 11;
inline constexpr std::size_t kBotsRoleAt = 61;
inline constexpr std::size_t kBotsRoleWidth = 16;
inline constexpr std::uint8_t kBotsAfkFlag = 0x80;
// Operation 4, equip one bot: the equipment bits at 11 and the items at 34
// as a create carries them, and the bot's name where a create has its map.
inline constexpr std::size_t kBotsEquipmentAt = 11;
inline constexpr std::size_t kBotsItemsAt = 34;
inline constexpr std::size_t kBotsItemSize = 3;
inline constexpr std::size_t kBotsMostItems = 5;
inline constexpr std::size_t kBotsEquipTargetAt = kBotsMapAt;
inline constexpr std::size_t kBotsEquipTargetWidth = kBotsMapWidth;

enum BotsOperation : std::uint8_t {
  kBotsState = 0,
  kBotsSwitch = 1,
  kBotsCreate = 3,
  kBotsEquip = 4,
  kBotsRemove = 5,
  kBotsAct = 6,
};

// Reply 45: the head, then one record per bot.
inline constexpr std::size_t kBotsReplyHeadSize = 312;
inline constexpr std::size_t kBotsStatusAt = 6;
inline constexpr std::size_t kBotsShowLineAt = 7;
inline constexpr std::size_t kBotsOnAt = 8;
inline constexpr std::size_t kBotsAggressionAt = 9;
inline constexpr std::size_t kBotsServerFlagsAt = 10;
inline constexpr std::size_t kBotsInGameAt = 14;
inline constexpr std::size_t kBotsRecordCountAt = 22;
inline constexpr std::size_t kBotsLineAt = 24;
inline constexpr std::size_t kBotsLineWidth = 96;
inline constexpr std::size_t kBotRecordSize = 59;
inline constexpr std::size_t kBotNameAt = 0;
inline constexpr std::size_t kBotNameWidth = 11;
inline constexpr std::size_t kBotClassAt = 11;
inline constexpr std::size_t kBotTownAt = 12;
inline constexpr std::size_t kBotDeadAt = 13;
inline constexpr std::size_t kBotLevelAt = 14;
inline constexpr std::size_t kBotXAt = 16;
inline constexpr std::size_t kBotYAt = 18;
inline constexpr std::size_t kBotMapAt = 20;
inline constexpr std::size_t kBotActivityAt = 31;
inline constexpr std::size_t kBotActivityWidth = 12;
inline constexpr std::size_t kBotPersonalityAt = 43;
inline constexpr std::size_t kBotPersonalityWidth = 16;
inline constexpr std::uint8_t kBotsDone = 0;
inline constexpr std::uint8_t kBotsNotGm = 1;
inline constexpr std::uint8_t kBotsRefused = 2;
inline constexpr std::uint8_t kBotsDefaultAggression = 70;
// The reply's flag byte: bots drop their items unless told otherwise.
inline constexpr std::uint8_t kBotsDropByDefault = 0x40;

// One create brings 1..200; the world keeps no more than that in all, so
// the list stays well inside one reply and the figures inside a map enter.
inline constexpr int kMostBots = 200;
static_assert(kBotsReplyHeadSize + kMostBots * kBotRecordSize <= qm::shared::net::kMaxMessageSize);
// Bot figures count up from here, clear of the crowd's players.
inline constexpr std::uint16_t kFirstBotObjectId = 3000;

// The leaving object message: the object's id at 6; the client forgets it.
inline constexpr std::uint32_t kMsgObjectAppearLeave = 0x0FA314D8;
inline constexpr std::uint16_t kObjectLeaves = 3861;
inline constexpr std::size_t kObjectLeaveSize = 164;
// Replies stay small: a removal tells this many figures at once, the rest
// in the following turns; this many bots step in one turn.
inline constexpr std::size_t kBotLeavesPerTurn = 40;
inline constexpr std::size_t kBotStepsPerTurn = 16;

// The lines the Bots tab shows its game master.
namespace bots_line {
inline constexpr std::string_view kSwitchedOn = "Bots are on.";
inline constexpr std::string_view kSwitchedOff = "Bots are off: {} left the game.";
inline constexpr std::string_view kCreated = "Created {} bots in {}.";
inline constexpr std::string_view kCreatedSome = "Created {} of {} bots in {}: the world holds at most {}.";
inline constexpr std::string_view kWorldFull = "The world already holds {} bots, the most it can.";
inline constexpr std::string_view kNoSuchMap = "There is no such map here.";
inline constexpr std::string_view kNoRoom = "No free tile is left near the map's start.";
inline constexpr std::string_view kBadCounts = "Choose how many bots of each class.";
inline constexpr std::string_view kUnknownRole = "Unknown bot role.";
inline constexpr std::string_view kRemovedAll = "Removed all {} bots.";
inline constexpr std::string_view kRemovedOnMap = "Removed {} bots from {}.";
inline constexpr std::string_view kRemovedOne = "Removed {}.";
inline constexpr std::string_view kNoSuchBot = "No bot of that name is in the game.";
inline constexpr std::string_view kStopped = "{} stops and waits.";
inline constexpr std::string_view kResumed = "{} goes on.";
inline constexpr std::string_view kUnknownOperation = "Unknown bots operation.";
inline constexpr std::string_view kEquipped = "Equipped {}: {}.";
inline constexpr std::string_view kNothingToEquip = "Choose the equipment or items to give first.";
// What an equip names: the equipment bits 1, 2, 4 and 8, then the items.
inline constexpr std::string_view kEquipmentNames[] = {"Hero set", "DK set", "DK item", "Custom"};
inline constexpr std::string_view kOneItem = "1 item";
inline constexpr std::string_view kItems = "{} items";
}  // namespace bots_line

struct DemoBot {
  std::string name;
  // 1 Warrior, 2 Mage, 3 Archer, 4 Battle Mage; 1 Vuzariv, 2 Zazuvi.
  std::uint8_t bot_class = 1;
  std::uint8_t town = 1;
  std::int16_t level = 1;
  std::string map_key;
  std::string activity;
  std::string personality;
  // What it does when it is not stopped: its role's activity.
  std::string usual_activity;
  // What the game master gave it last: equipment bits and up to five items
  // (id, upgrade level).
  std::uint8_t equipment = 0;
  std::vector<std::pair<std::int16_t, std::uint8_t>> items;
  // The figure: its id, look, home and tile (the tile the list shows).
  CrowdMember figure;
};

// The bots of one game connection (the world holds one player at a time),
// kept while it lasts.
struct GmBots {
  bool enabled = false;
  std::vector<DemoBot> bots;
  // Counts every bot ever made, so names and looks keep changing.
  std::uint32_t made = 0;
  // Figures removed that the client has yet to be told of.
  std::vector<std::uint16_t> leaving;
  std::uint64_t last_step_ms = 0;
  bool stepped_once = false;
  std::size_t next_walker = 0;
  std::uint32_t random = 4242;
  // The tab polls every three seconds: a state line repeated unchanged is recorded once.
  std::string last_state_record;
};

// What an answer needs of the world: whether the asker is the game master,
// the demo map's start (the player's arrival tile), and which of its tiles
// a new bot can stand on.
struct BotsAsker {
  bool game_master = false;
  Tile start;
  std::function<bool(Tile)> free;
};

struct BotsAnswer {
  std::vector<Bytes> messages;
  // Empty for a state request repeated unchanged.
  std::string record;
  // New figures stand on the demo map: the client is to be shown them.
  bool appeared = false;
};

bool is_bots_request(const Bytes& message);
// 44 answered by 45 (status 1 for anyone but the game master, with nothing
// changed); a request of another size is recorded and unanswered. Lines
// come with every change and every refusal.
BotsAnswer answer_bots_request(GmBots& bots, const BotsAsker& asker, const Bytes& request);
Bytes bots_reply_bytes(const GmBots& bots, std::uint8_t status, std::string_view line);

// The figures standing on the demo map.
void append_bot_entries(std::vector<Bytes>& entries, Tile origin, const GmBots& bots);
bool bot_stands_on(const GmBots& bots, Tile tile);

// One turn: the removed figures still to tell (a bounded number), then,
// while `walking` (the player is on the demo ground), up to a bounded number
// of steps on tiles `free` allows, within the leash of each bot's home. AFK
// and stopped bots stand still.
std::vector<Bytes> step_bots(GmBots& bots, bool walking, const std::function<bool(Tile)>& free,
                             std::uint64_t now_ms);

Bytes object_leaves_bytes(std::uint16_t object_id);

}  // namespace qm::dev_world
