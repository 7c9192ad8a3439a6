// The development world's answers to the tester menu of its game master: the
// map list (2681, answered by notification 2667), the tester command (2678),
// whose level operation changes the sheet and whose teleports move the
// player, and the Server tab's login control
// (game-master request 37, answered by 38) with the closing countdown it sends
// every player (39), the item stat limits (request 27, answered by 28) and
// item creation (2680), and the Players tab's list, details and actions
// (requests 20, 22, 24 and 40). Anyone else's tester requests are recorded as refused
// and get nothing; anyone else's login request gets status 1. The "/dev"
// lines here show a player what a game master's measures look like.
#pragma once

#include <array>
#include <map>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/messages.h"
#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/ban_book.h"
#include "tools/dev_world/login_control.h"
#include "tools/dev_world/pet_service.h"
#include "tools/dev_world/player_stats.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/warehouse_service.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::string_view kGmStage = "gm";
inline constexpr std::uint16_t kCmdTesterCommand = 2678;
inline constexpr std::uint16_t kCmdMapList = 2681;
inline constexpr std::uint16_t kMapListNotice = 2667;

// The notice: a count at 6, then a fixed table of NUL-padded keys.
inline constexpr std::size_t kMapListCountAt = 6;
inline constexpr std::size_t kMapListKeysAt = 8;
inline constexpr std::size_t kMapListSlots = 100;
inline constexpr std::size_t kMapListKeyWidth = 11;
inline constexpr std::size_t kMapListSize = kMapListKeysAt + kMapListSlots * kMapListKeyWidth;

// The demo map and the arena's copy, then three keys the client's name table
// does not know, so the teleport list shows both kinds of entry.
inline constexpr std::array<std::string_view, 5> kGmListedMaps = {"huntzone1", "fightzone9", "sandbox1",
                                                                  "gmvault", "oldruins"};

// The tester command's operation at 11, its values at 15 and 19, the map key
// text at 23.
inline constexpr std::size_t kTesterOperationAt = 11;
inline constexpr std::size_t kTesterFirstValueAt = 15;
inline constexpr std::size_t kTesterSecondValueAt = 19;
inline constexpr std::size_t kTesterTextAt = 23;
inline constexpr std::size_t kTesterTextWidth = 42;
inline constexpr std::int32_t kTesterSetLevel = 7;
inline constexpr std::int32_t kTesterTeleport = 9;
inline constexpr std::int32_t kTesterTeleportToTile = 11;

// How every game-master desk records a request from anyone else.
inline constexpr std::string_view kNotGameMaster = "refused: not a game master";

struct GmAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

Bytes map_list_bytes();

// The list for a game master's well-formed request.
GmAnswer answer_map_list(bool game_master, const Bytes& request);

// A teleport the game master asked for, to one of the maps with ground here
// (the demo map, the arena's copy of it): at the given tile for operation
// 11, else at the start.
inline constexpr int kTeleportSearchRings = 3;
struct TesterTeleport {
  std::string map_key;
  bool at_tile = false;
  Tile tile;
};
struct TesterAnswer {
  std::vector<Bytes> messages;
  std::string record;
  std::optional<TesterTeleport> teleport;
};
// Every known operation is recorded ("tester <op>", a teleport with its key
// and tile); setting the level (to 1 .. kDemoMaxLevel) changes the sheet,
// answered with its stats; a teleport to a listed map with ground, for 11 to
// a tile `open_ground` allows (a taken tile gives the nearest open one within
// kTeleportSearchRings, recorded as "lands x y"), is handed back for the
// service to carry out. Any other key or tile is recorded as refused. The
// client expects no reply.
TesterAnswer answer_tester_command(bool game_master, PlayerSheet& sheet, const Bytes& request,
                                   const std::function<bool(Tile)>& open_ground = {},
                                   const std::function<bool(Tile)>& inside_map = {});

// ---- The game-master message ----

inline constexpr std::uint32_t kMsgGmRequest = 0x1E000001;
inline constexpr std::uint32_t kMsgGmReply = 0x1E000002;
inline constexpr std::size_t kGmSubCommandAt = 4;
inline constexpr std::uint16_t kGmModeration = 26;
inline constexpr std::uint16_t kGmLoginRequest = 37;
inline constexpr std::uint16_t kGmLoginState = 38;
inline constexpr std::uint16_t kGmServerClose = 39;
inline constexpr std::uint16_t kGmMapClosed = 59;

// Request 37: operation, value, then the name, reason and text fields.
inline constexpr std::size_t kLoginControlRequestSize = 306;
inline constexpr std::size_t kLoginOperationAt = 6;
inline constexpr std::size_t kLoginValueAt = 10;
inline constexpr std::size_t kLoginNameAt = 14;
inline constexpr std::size_t kLoginNameWidth = 21;
inline constexpr std::size_t kLoginReasonAt = 35;
inline constexpr std::size_t kLoginReasonWidth = 24;
inline constexpr std::size_t kLoginTextAt = 59;
inline constexpr std::size_t kLoginTextWidth = 244;
enum LoginOperation : std::uint8_t {
  kLoginStatus = 0,
  kLoginClose = 1,
  kLoginCancel = 2,
  kLoginOpen = 3,
  kLoginInvite = 4,
  kLoginUninvite = 5,
};

// Reply 38: the state, the counts, the close's texts, a line for the game
// master, then 24 bytes for each invitation.
inline constexpr std::size_t kLoginControlReplySize = 390;
inline constexpr std::size_t kLoginStatusAt = 6;
inline constexpr std::size_t kLoginShowLineAt = 7;
inline constexpr std::size_t kLoginStateAt = 8;
inline constexpr std::size_t kLoginSecondsLeftAt = 10;
inline constexpr std::size_t kLoginTotalAt = 14;
inline constexpr std::size_t kLoginOnlineAt = 18;
inline constexpr std::size_t kLoginStayingAt = 20;
inline constexpr std::size_t kLoginInvitedCountAt = 22;
inline constexpr std::size_t kLoginStateReasonAt = 26;
inline constexpr std::size_t kLoginStateTextAt = 50;
inline constexpr std::size_t kLoginLineAt = 294;
inline constexpr std::size_t kLoginLineWidth = 96;
inline constexpr std::size_t kLoginInviteeSize = 24;
inline constexpr std::size_t kLoginInviteeOnlineAt = 21;
inline constexpr std::uint8_t kLoginStatusDone = 0;
inline constexpr std::uint8_t kLoginStatusNotGm = 1;
inline constexpr std::uint8_t kLoginStatusRefused = 2;

// Reply 39: action, seconds left, full length, then the name, reason and detail.
inline constexpr std::size_t kServerCloseSize = 298;
inline constexpr std::size_t kCloseActionAt = 6;
inline constexpr std::size_t kCloseSecondsAt = 10;
inline constexpr std::size_t kCloseTotalAt = 14;
inline constexpr std::size_t kCloseGmAt = 18;
inline constexpr std::size_t kCloseReasonAt = 29;
inline constexpr std::size_t kCloseDetailAt = 53;
inline constexpr std::uint8_t kCloseCountdown = 1;
inline constexpr std::uint8_t kCloseCancelled = 2;
inline constexpr std::uint8_t kCloseDone = 3;
// A countdown is announced at its start and again every this often.
inline constexpr std::uint64_t kCloseAnnounceEveryMs = 10000;

// Reply 26: action, seconds, then the name, reason and detail.
inline constexpr std::size_t kModerationSize = 294;
inline constexpr std::size_t kModerationActionAt = 6;
inline constexpr std::size_t kModerationSecondsAt = 10;
inline constexpr std::size_t kModerationGmAt = 14;
inline constexpr std::size_t kModerationReasonAt = 25;
inline constexpr std::size_t kModerationDetailAt = 49;
inline constexpr std::uint8_t kModerationBan = 1;
inline constexpr std::uint8_t kModerationMute = 2;
inline constexpr std::uint8_t kModerationUnmute = 3;

// Reply 59: map key, sent to a city, reason.
inline constexpr std::size_t kMapClosedSize = 146;
inline constexpr std::size_t kMapClosedKeyAt = 6;
inline constexpr std::size_t kMapClosedCityAt = 17;
inline constexpr std::size_t kMapClosedReasonAt = 18;

// The name, reason and detail fields of 26, 39 and 59.
inline constexpr std::size_t kGmNameWidth = 11;
inline constexpr std::size_t kReasonWidth = 24;
inline constexpr std::size_t kDetailWidth = 244;
inline constexpr std::size_t kMapKeyWidth = 11;
inline constexpr std::size_t kMapReasonWidth = 128;

// The lines the Server tab shows its game master, and the refusal texts.
namespace login_line {
inline constexpr std::string_view kClosing = "The login closes in {}.";
inline constexpr std::string_view kCancelled = "Countdown cancelled: the login stays open.";
inline constexpr std::string_view kOpened = "The login is open again.";
inline constexpr std::string_view kInvited = "Invited {}.";
inline constexpr std::string_view kUninvited = "Removed the invitation of {}.";
inline constexpr std::string_view kNotOpen = "The login is not open.";
inline constexpr std::string_view kNoCountdown = "No countdown is running.";
inline constexpr std::string_view kNotClosed = "The login is not closed.";
inline constexpr std::string_view kBadLength = "A countdown takes 1 s to 9999 min.";
inline constexpr std::string_view kAlreadyInvited = "{} is already invited.";
inline constexpr std::string_view kNotInvited = "Nobody named {} is invited.";
inline constexpr std::string_view kListFull = "The invitation list is full.";
inline constexpr std::string_view kBadName = "That name cannot be invited.";
inline constexpr std::string_view kUnknownOperation = "Unknown login operation.";
}  // namespace login_line

// The close's texts when the game master sent none, and what a player who
// may not enter is told.
inline constexpr std::string_view kClosedReason = "Server closed";
inline constexpr std::string_view kClosedDetail = "The login is closed for now. Only invited players can enter.";

bool is_gm_request(const Bytes& message);

// The connection asking: what the login's answer depends on.
struct GmAsker {
  bool game_master = false;
  std::string character;
  std::string account;
  // The world holds one player at a time: the one asking, once in the map.
  bool in_world = false;
};

// What one connection's player has been told of the login's countdown.
struct CloseWatch {
  bool synced = false;
  std::uint32_t seen_epoch = 0;
  std::uint32_t announced_serial = 0;
  std::int64_t announced_slot = -1;
};

// "/dev closing": a countdown for the sender alone, the login left as it is.
struct PersonalClose {
  bool active = false;
  std::uint64_t started_ms = 0;
  std::int32_t total_s = 0;
  std::int64_t announced_slot = -1;
};

// The numbers the Players tab changes for one character, which the next
// details reply reports. The world holds one bag, so gold is kept as what the
// tab added to or took from the bag's gold.
struct PlayerPoints {
  std::int32_t enemy_kills = 0;
  std::int32_t majestic_points = 0;
  std::int32_t war_contribution = 0;
  std::int32_t reputation = 0;
  std::int32_t coins = 0;
  std::int64_t gold_change = 0;
  std::int32_t talent_resets = 0;
};

// The game-master side of one game connection.
struct GmDesk {
  CloseWatch login_close;
  PersonalClose personal_close;
  // When the server ends the link after a ban or a close; 0 for never.
  std::uint64_t end_link_at_ms = 0;
  // The tab polls every few seconds: a status line repeated unchanged is recorded once.
  std::string last_server_record;
  // The Players tab's shields: per bag slot and warehouse slot, the id of the
  // item shielded there (0 none), so an item moved out loses its shield.
  std::array<std::int16_t, std::tuple_size_v<DemoBag>> bag_shields{};
  std::array<std::int16_t, kWarehouseSlots> store_shields{};
  // The list is polled every five seconds: a line repeated unchanged is recorded once.
  std::string last_list_record;
  // Per lower-cased character name; only names the list offers are kept.
  std::map<std::string, PlayerPoints> points;
  // The mutes in force: per lower-cased character name, when the mute ends.
  // The demo's one muted character is put there by the tab's first request.
  std::map<std::string, std::uint64_t> mute_ends;
  bool mutes_seeded = false;
};

// A ban or a close ends the link this long after its message, time for the
// client to read it first (it then takes the loss for expected).
inline constexpr std::uint64_t kEndLinkDelayMs = 1500;

// Request 37 answered with 38 (status 1 for anyone but the game master); the
// record is "server <op> ...". Nothing for a request of the wrong size.
GmAnswer answer_login_request(LoginControl& control, const GmAsker& asker, const Bytes& request,
                              std::uint64_t now_ms);
Bytes login_state_bytes(const LoginControl& control, const GmAsker& asker, std::uint8_t status,
                        std::string_view line, std::uint64_t now_ms);
Bytes server_close_bytes(std::uint8_t action, std::int32_t seconds_left, std::int32_t total_s,
                         const CloseTexts& texts);

// The login's countdown as one connection's player sees it: action 1 at the
// start and every 10 s, action 2 on a cancel, action 3 at the close (then
// `closed` is set). The record says what was sent.
struct CloseStep {
  std::vector<Bytes> messages;
  bool closed = false;
  std::string record;
};
CloseStep step_close_watch(CloseWatch& watch, const LoginControl& control, std::uint64_t now_ms);

// One turn of a connection's game-master side: the login's countdown, the
// personal one, and the end of a link that was due to end (`end_link`).
struct GmTurn {
  std::vector<Bytes> messages;
  std::vector<std::string> records;
  bool end_link = false;
};
GmTurn take_gm_turn(GmDesk& desk, LoginControl& control, const GmAsker& who, std::uint64_t now_ms);

// ---- Items a game master creates ----

inline constexpr std::uint16_t kGmStatLimitsRequest = 27;
inline constexpr std::uint16_t kGmStatLimits = 28;
inline constexpr std::uint16_t kCmdCreateItem = 2680;
// The item creator's search, answered by a notice of up to 50 items.
inline constexpr std::uint16_t kCmdItemSearch = 2679;
inline constexpr std::uint16_t kItemSearchNotice = 2666;

// Request 27: the head and four zero bytes.
inline constexpr std::size_t kStatLimitsRequestSize = 10;
// Reply 28: a status, then per stat slot its highest level, its lowest and
// its display step. Primary kind k has slot k, secondary kind k slot 32 + k.
inline constexpr std::size_t kStatLimitsSize = 300;
inline constexpr std::size_t kStatLimitsStatusAt = 6;
inline constexpr std::size_t kStatLimitsMaxAt = 10;
inline constexpr std::size_t kStatLimitsMinAt = 126;
inline constexpr std::size_t kStatLimitsStepAt = 242;
inline constexpr int kStatLimitSlots = 58;
inline constexpr int kSecondaryStatSlot = 32;

struct StatLimit {
  int slot = 0;
  std::uint16_t max = 0;
  std::uint16_t min = 0;
  std::uint8_t step = 0;
};
// The kinds whose range this world narrows; the rest keep the client's own
// table. A slot with max 0 is not limited.
inline constexpr std::array<StatLimit, 6> kDemoStatLimits = {{
    {8, 10, 1, 7},                        // primary Strong
    {13, 20, 2, 1},                       // primary CrushChance
    {16, 20, 1, 1},                       // primary FireDmg
    {kSecondaryStatSlot + 2, 10, 1, 7},   // secondary HitProb
    {kSecondaryStatSlot + 3, 10, 1, 7},   // secondary DefRatio
    {kSecondaryStatSlot + 25, 30, 3, 1},  // secondary CrushDamage
}};

Bytes stat_limits_bytes();
// A game master's request of the right size is answered with the limits.
GmAnswer answer_stat_limits(bool game_master, const Bytes& request);

// 2680 in the long form: item id, attribute word, quantity, colour text,
// slaying word.
inline constexpr std::size_t kCreateItemIdAt = 11;
inline constexpr std::size_t kCreateAttributesAt = 15;
inline constexpr std::size_t kCreateQuantityAt = 19;
inline constexpr std::size_t kCreateSlayingAt = 65;
// The tester menu offers 1 to 10 at a time.
inline constexpr std::int32_t kMostCreated = 10;

// 2679 in the long form: the text at 23. Notice 2666: a count at 6, then
// 50 entries of id, effect kind and name.
inline constexpr std::size_t kItemSearchTextAt = 23;
inline constexpr std::size_t kItemSearchTextWidth = 42;
inline constexpr std::size_t kItemSearchSize = 2308;
inline constexpr std::size_t kItemSearchCountAt = 6;
inline constexpr std::size_t kItemSearchEntriesAt = 8;
inline constexpr std::size_t kItemSearchEntrySize = 46;
inline constexpr std::size_t kItemSearchKindAt = 2;
inline constexpr std::size_t kItemSearchNameAt = 4;
inline constexpr std::size_t kItemSearchNameWidth = 42;
inline constexpr std::size_t kMostSearchResults = 50;

// A game master's well-formed search is answered with the items whose names
// hold the text in any case (the first 50 for an empty text), in id order;
// the record is "item search <text> <n> found".
GmAnswer answer_item_search(bool game_master, const Bytes& request);

// The stats a created item carries, read from the attribute and slaying
// words: a half whose kind or level is 0 is absent.
struct CreatedStats {
  bool custom = false;
  std::uint8_t primary_kind = 0;
  std::uint8_t primary_value = 0;
  std::uint8_t secondary_kind = 0;
  std::uint8_t secondary_value = 0;
  std::uint8_t upgrade = 0;
  // 1..9 and its bonus; 0 for none.
  std::int16_t slaying_kind = 0;
  std::int16_t slaying_bonus = 0;
};
// None for words the tester menu never writes: bit 31 set, a half with a
// kind but no level (or the reverse), a slaying kind past 9 or a bonus the
// item's word cannot hold, or a level outside this world's limits.
std::optional<CreatedStats> decode_created_stats(std::uint32_t attribute_word, std::uint32_t slaying_word);

// The items go into the bag as a purchase would put them (`give_item`), each
// new piece then told its stats; recorded as "create <id> x<n>". Nothing for
// anyone but the game master, a message of another size, an item the table
// lacks, a quantity outside 1..10, stats that do not decode or a full bag.
GmAnswer answer_create_item(bool game_master, DemoBag& bag, const Bytes& request);

// ---- The "/dev" lines of a game master's measures ----

inline constexpr std::string_view kMuteLine = "/dev mute";
inline constexpr std::string_view kBanLine = "/dev ban";
inline constexpr std::string_view kClosingLine = "/dev closing";
inline constexpr std::string_view kMapCloseLine = "/dev mapclose";
// Mutes and bans the lines send last at most a year.
inline constexpr std::int32_t kLongestDevMeasureS = 366 * 86400;

// The game master the lines speak for, and their texts.
inline constexpr std::string_view kDevGmName = "GM Cora";
inline constexpr std::string_view kDevMuteReason = "Spam in chat";
inline constexpr std::string_view kDevMuteDetail =
    "Trade offers belong in the trade channel.\nRepeating them in every channel ends in a mute.";
inline constexpr std::string_view kDevBanReason = "Botting";
inline constexpr std::string_view kDevBanDetail =
    "Automated play was seen on this account.\nWrite to support if you think this is a mistake.";
inline constexpr std::string_view kDevClosingReason = "Restart";
inline constexpr std::string_view kDevClosingDetail =
    "The development world restarts for a moment. Log in again once it is back.";
inline constexpr std::string_view kDevMapClosedReason = "A GM closed this map to check its spawn spots.";

Bytes moderation_bytes(std::uint8_t action, std::int32_t seconds, std::string_view gm_name, std::string_view reason,
                       std::string_view detail);
Bytes map_closed_bytes(std::string_view map_key, bool sent_to_city, std::string_view reason);

struct GmLineAnswer {
  std::vector<Bytes> messages;
  std::string record;
  // The ban: the server ends the link a moment later.
  bool end_link = false;
};
// "/dev mute N" (1 s to a year), "/dev ban N" (0 = permanent), "/dev closing
// N" (1 s to 9999 min, for the sender alone; its later steps come from
// `step_personal_close`), "/dev mapclose" (the sender's map); none for any
// other line or a number out of range.
std::optional<GmLineAnswer> answer_gm_line(std::string_view line, GmDesk& desk, std::string_view map_key,
                                           std::uint64_t now_ms);
// The personal countdown's next announcement, or its close (`end_link` set).
GmLineAnswer step_personal_close(PersonalClose& close, std::uint64_t now_ms);

// ---- The tester menu's Players tab ----
// The list (20, answered by 21), one player's numbers and items (22, by 23)
// and the actions on a player (24, by 25). Only the game master is answered;
// account names travel to the menu but never into the record.

inline constexpr std::uint16_t kGmPlayerListRequest = 20;
inline constexpr std::uint16_t kGmPlayerList = 21;
inline constexpr std::uint16_t kGmDetailsRequest = 22;
inline constexpr std::uint16_t kGmDetails = 23;
inline constexpr std::uint16_t kGmPlayerAction = 24;
inline constexpr std::uint16_t kGmActionResult = 25;

inline constexpr std::size_t kPlayerListRequestSize = 10;
inline constexpr std::size_t kListBannedAt = 6;
inline constexpr std::size_t kPlayerListHeadSize = 14;
inline constexpr std::size_t kListDeniedAt = 6;
inline constexpr std::size_t kListModeAt = 7;
inline constexpr std::size_t kListCountAt = 8;
inline constexpr std::size_t kListEntrySize = 84;
inline constexpr std::size_t kEntryNameAt = 0;
inline constexpr std::size_t kEntrySideAt = 11;
inline constexpr std::size_t kEntryLevelAt = 12;
inline constexpr std::size_t kEntryMapAt = 14;
inline constexpr std::size_t kEntryFlagsAt = 25;
inline constexpr std::size_t kEntryXAt = 26;
inline constexpr std::size_t kEntryYAt = 28;
inline constexpr std::size_t kEntryGuildAt = 30;
inline constexpr std::size_t kEntryMuteAt = 52;
inline constexpr std::size_t kEntryBanAt = 56;
inline constexpr std::size_t kEntryAccountAt = 60;
inline constexpr std::size_t kPlayerNameWidth = 11;
inline constexpr std::size_t kGuildNameWidth = 21;
inline constexpr std::size_t kAccountNameWidth = 21;
// As many rows as one message the client takes can hold.
inline constexpr std::size_t kMostListedPlayers = (qm::shared::net::kMaxMessageSize - kPlayerListHeadSize) / kListEntrySize;
inline constexpr std::uint8_t kListedGm = 1;
inline constexpr std::uint8_t kListedMuted = 2;
inline constexpr std::uint8_t kListedBanned = 4;

inline constexpr std::size_t kDetailsRequestSize = 22;
inline constexpr std::size_t kDetailsTargetAt = 6;
inline constexpr std::size_t kDetailsKindAt = 17;
inline constexpr std::size_t kDetailsFirstAt = 18;
inline constexpr std::size_t kDetailsHeadSize = 70;
inline constexpr std::size_t kDetailsOfflineAt = 6;
inline constexpr std::size_t kDetailsItemKindAt = 7;
inline constexpr std::size_t kDetailsFirstIndexAt = 8;
inline constexpr std::size_t kDetailsTotalAt = 10;
inline constexpr std::size_t kDetailsCountAt = 12;
inline constexpr std::size_t kDetailsNameAt = 14;
inline constexpr std::size_t kDetailsSideAt = 25;
inline constexpr std::size_t kDetailsLevelAt = 26;
inline constexpr std::size_t kDetailsEnemyKillsAt = 30;
inline constexpr std::size_t kDetailsMajesticAt = 34;
inline constexpr std::size_t kDetailsContributionAt = 38;
inline constexpr std::size_t kDetailsReputationAt = 42;
inline constexpr std::size_t kDetailsCoinsAt = 46;
inline constexpr std::size_t kDetailsGoldAt = 50;
inline constexpr std::size_t kDetailsMuteAt = 58;
inline constexpr std::size_t kDetailsInventoryTotalAt = 62;
inline constexpr std::size_t kDetailsWarehouseTotalAt = 66;
inline constexpr std::size_t kDetailsItemSize = 22;
inline constexpr std::size_t kDetailsPage = 50;
inline constexpr std::uint8_t kDetailsInventory = 0;
inline constexpr std::uint8_t kDetailsWarehouse = 1;
// The item's flags byte: the item is shielded.
inline constexpr std::uint8_t kItemShielded = 2;

inline constexpr std::size_t kPlayerActionSize = 314;
inline constexpr std::size_t kActionTargetAt = 6;
inline constexpr std::size_t kActionKindAt = 17;
inline constexpr std::size_t kActionValueAt = 18;
// Text 1 (the account of an unban), text 2 (a reason label), text 3 (its text).
inline constexpr std::size_t kActionText1At = 22;
inline constexpr std::size_t kActionText1Width = 21;
inline constexpr std::size_t kActionText2At = 43;
inline constexpr std::size_t kActionText2Width = 24;
inline constexpr std::size_t kActionText3At = 67;
inline constexpr std::size_t kActionText3Width = 244;
inline constexpr std::size_t kActionResultSize = 142;
inline constexpr std::size_t kResultStatusAt = 6;
inline constexpr std::size_t kResultActionAt = 7;
inline constexpr std::size_t kResultValueAt = 10;
inline constexpr std::size_t kResultNameAt = 14;
inline constexpr std::size_t kResultTextAt = 25;
inline constexpr std::size_t kResultTextWidth = 117;
inline constexpr std::uint8_t kActionDone = 0;
inline constexpr std::uint8_t kActionFailed = 2;
enum PlayerAction : std::uint8_t {
  kActionFirst = 1,
  kActionEnemyKills = 1,
  kActionMajestic = 2,
  kActionContribution = 3,
  kActionGold = 4,
  kActionCoins = 5,
  kActionReputation = 6,
  kActionTalents = 7,
  kActionKick = 8,
  kActionBan = 9,
  kActionUnban = 10,
  kActionMute = 11,
  kActionUnmute = 12,
  kActionShield = 13,
  kActionUnshield = 14,
};

// The other listed players: one muted when the tab first asks, and for the
// Banned filter an account nobody can enter with.
inline constexpr std::int32_t kDemoMuteSeconds = 1800;
inline constexpr std::string_view kDemoBannedAccount = "dorn";
inline constexpr std::string_view kDemoBannedName = "Dorn";
inline constexpr std::int32_t kDemoBanSeconds = 3 * 86400;
// Listed even where the accounts file has no such character, so the tab
// always shows the game master's usual name.
inline constexpr std::string_view kAlwaysListed = "Cora";

// The pets of a player: request 40 (operation 0 query, 1 give a kind, 2
// release a slot), answered by 41 with the three slots.
inline constexpr std::uint16_t kGmPetsRequest = 40;
inline constexpr std::uint16_t kGmPets = 41;
inline constexpr std::size_t kPetsRequestSize = 22;
inline constexpr std::size_t kPetsTargetAt = 6;
inline constexpr std::size_t kPetsOperationAt = 17;
inline constexpr std::size_t kPetsKindAt = 18;
inline constexpr std::size_t kPetsSlotAt = 19;
inline constexpr std::size_t kPetsReplySize = 226;
inline constexpr std::size_t kPetsStatusAt = 6;
inline constexpr std::size_t kPetsShowTextAt = 7;
inline constexpr std::size_t kPetsNameAt = 10;
inline constexpr std::size_t kPetsTextAt = 22;
inline constexpr std::size_t kPetsTextWidth = 96;
inline constexpr std::size_t kPetsSlotsAt = 118;
inline constexpr std::size_t kPetsSlotSize = 36;
inline constexpr std::size_t kPetSlotOutAt = 2;
inline constexpr std::size_t kPetSlotHpAt = 4;
inline constexpr std::size_t kPetSlotMaxHpAt = 8;
inline constexpr std::size_t kPetSlotNameAt = 12;
inline constexpr std::size_t kPetSlotNameWidth = 21;
inline constexpr std::uint8_t kPetsQuery = 0;
inline constexpr std::uint8_t kPetsGive = 1;
inline constexpr std::uint8_t kPetsRelease = 2;
inline constexpr std::uint8_t kPetsDone = 0;
inline constexpr std::uint8_t kPetsFailed = 2;
// The pet kinds the menu offers.
inline constexpr std::uint8_t kFirstPetKind = 1;
inline constexpr std::uint8_t kLastPetKind = 12;

namespace players_line {
inline constexpr std::string_view kNoSuchPlayer = "No player of that name is here.";
inline constexpr std::string_view kNoSuchItem = "That item is not there any more.";
inline constexpr std::string_view kUnknownAction = "Unknown action.";
inline constexpr std::string_view kNotOnline = "That player is not online.";
inline constexpr std::string_view kNoSuchDuration = "That is no duration.";
inline constexpr std::string_view kBansFull = "No more bans can be kept.";
inline constexpr std::string_view kNoSuchAccount = "No account of that name is banned.";
inline constexpr std::string_view kPetSlotsFull = "All three pet slots are taken.";
inline constexpr std::string_view kNoSuchPetKind = "There is no such pet.";
inline constexpr std::string_view kNoPetThere = "There is no pet in that slot.";
inline constexpr std::string_view kPetGiven = "the new pet is in its slot.";
inline constexpr std::string_view kPetReleased = "the pet was released.";
}  // namespace players_line

// One row of reply 21.
struct ListedPlayer {
  std::string name;
  std::string account;
  std::string map_key;
  std::string guild;
  std::int32_t level = 0;
  std::uint8_t side = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint8_t flags = 0;
  std::int32_t mute_seconds = 0;
  std::int32_t ban_seconds = 0;
};

// What the answers read of the connection asking.
struct PlayersAsker {
  bool game_master = false;
  std::string character;
  std::string account;
  std::string map_key;
  std::string town;
  std::string guild;
  std::int32_t level = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  const DemoBag* bag = nullptr;
  const WarehouseStore* warehouse = nullptr;
  // The connection's pets, which every listed character shows (the world
  // holds one player's), and the bans the login service honours.
  DemoPets* pets = nullptr;
  BanBook* bans = nullptr;
  // Every demo account's character, the asker's among them.
  std::vector<const DemoCharacter*> characters;
};

// The asker, then the other demo characters, each once, with the desk's
// mutes in force at `now_ms`; for the banned filter the demo's banned
// account and the bans kept in force then.
std::vector<ListedPlayer> demo_player_list(const PlayersAsker& asker, const GmDesk& desk, bool banned,
                                           std::uint64_t now_ms);
Bytes player_list_bytes(bool banned, const std::vector<ListedPlayer>& entries);

// 20, 22, 24 or 40 answered with 21, 23, 25 or 41. Nothing for anyone but
// the game master or a request of another size. A kick or a ban of the asker
// ends the link a moment after its result; a mute or an unmute of the asker
// brings its notice; a ban is kept by account for the login service. A gift
// or a release of a pet also sends the new pet list.
GmAnswer answer_players_request(const PlayersAsker& asker, GmDesk& desk, const Bytes& request,
                                std::uint64_t now_ms);
bool is_players_request(const Bytes& message);

}  // namespace qm::dev_world
