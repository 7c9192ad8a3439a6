// The Players tab as the development world serves it: the connected player
// and the other demo characters as the online list, the banned accounts, the
// numbers and items page by page, the actions and the pets. Points change
// per character; a ban is kept by account; measures taken on oneself bring
// the notices a player gets.
#include <algorithm>
#include <limits>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/gm_service.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint8_t kSideVuzariv = 1;
// Upper bound of the range check in answer_action: a higher action number is refused before its
// switch is reached, so a new last action has to move this bound too.
constexpr std::uint8_t kLastAction = kActionUnshield;
// The item reference of a shield: the grid at bit 30, the index above the id.
constexpr std::uint32_t kReferenceTopBit = 0x80000000u;
constexpr int kReferenceGridShift = 30;
constexpr int kReferenceIndexShift = 16;
// Fourteen bits, 16 to 29, so an index can run to 16383 without touching the grid bit above it.
constexpr std::uint32_t kReferenceIndexMask = 0x3FFFu;
constexpr std::uint32_t kReferenceIdMask = 0xFFFFu;

// Makes the record for a request of the wrong length. The callers pair it with an empty message
// list, so the asker gets no reply and the size shows up in the record alone.
std::string refused_size(std::string_view what, std::size_t size) {
  return std::string(what) + " refused: " + std::to_string(size) + " bytes";
}

// Makes no bounds check of its own: the caller must already have sized the buffer to hold at +
// width bytes.
void put_text(Bytes& out, std::size_t at, std::size_t width, std::string_view text) {
  net::write_text_field(out.data() + at, width, text);
}

// An exact, case-sensitive match; any other town, an empty one included, is side 0.
std::uint8_t side_of_town(std::string_view town) { return town == "vuzariv" ? kSideVuzariv : 0; }

// Compares without regard to case. An empty first name matches nothing, not even another empty
// one, so a request with a blank target is not taken for an asker whose name is blank.
bool same_name(std::string_view a, std::string_view b) { return !a.empty() && lowered(a) == lowered(b); }

// A demo character the world lists besides the asker, or none.
struct OtherCharacter {
  std::string name;
  std::string account;
  std::string map_key;
  std::int32_t level = 0;
  bool game_master = false;
  int x = 0;
  int y = 0;
};

// Reads straight from the request's bytes, so the handler must have checked the request's size
// first.
std::string text_at(const Bytes& request, std::size_t at, std::size_t width) {
  return net::read_text_field(request.data() + at, width);
}

// Built afresh on each call from the asker's characters, leaving out null entries and the asker.
// These characters are given their own lowered name as account, which is what a ban of them is
// later kept under. The result is empty only when the asker is the always-listed character and has
// no other character.
std::vector<OtherCharacter> others_of(const PlayersAsker& asker) {
  std::vector<OtherCharacter> out;
  // Starts true when the asker is that character, so it is not added a second time below as
  // somebody else.
  bool listed_always = same_name(asker.character, kAlwaysListed);
  for (const DemoCharacter* c : asker.characters) {
    if (c == nullptr || same_name(c->name, asker.character)) continue;
    listed_always = listed_always || same_name(c->name, kAlwaysListed);
    out.push_back({c->name, lowered(c->name), c->map_key, c->level, c->game_master, c->tile_x, c->tile_y});
  }
  if (!listed_always) {
    out.push_back({std::string(kAlwaysListed), lowered(kAlwaysListed), std::string(kDemoMapKey), kDemoLevel, false,
                   0, 0});
  }
  return out;
}

// Returns a copy that owns its strings, because the list it searches is a temporary that ends with
// this function. The first match wins.
std::optional<OtherCharacter> other_named(const PlayersAsker& asker, std::string_view name) {
  for (OtherCharacter& other : others_of(asker)) {
    if (same_name(other.name, name)) return std::move(other);
  }
  return std::nullopt;
}

// Points into the asker's own bag or warehouse, so it holds good only while that grid is neither
// changed nor replaced. The slot is the place in the grid, not the menu's index: with slots 0, 4
// and 7 filled, index 1 is slot 4.
struct HeldItem {
  const BagEntry* entry = nullptr;
  std::size_t slot = 0;
};

// The items of a grid in the order the menu indexes them: filled slots only.
std::vector<HeldItem> held_items(const PlayersAsker& asker, std::uint8_t kind) {
  // Stays empty for an unknown kind and for a grid the connection does not have; callers treat
  // both as a grid without items.
  std::vector<HeldItem> out;
  if (kind == kDetailsInventory && asker.bag != nullptr) {
    for (std::size_t slot = 0; slot < asker.bag->size(); ++slot) {
      if ((*asker.bag)[slot].id != 0) out.push_back({&(*asker.bag)[slot], slot});
    }
  } else if (kind == kDetailsWarehouse && asker.warehouse != nullptr) {
    for (std::size_t slot = 0; slot < asker.warehouse->slots.size(); ++slot) {
      if (asker.warehouse->slots[slot].entry.id != 0) out.push_back({&asker.warehouse->slots[slot].entry, slot});
    }
  }
  return out;
}

// A shield is kept as the item's id under its slot, with 0 for none. It therefore counts only
// while an item of that id lies in that slot: put a different item there and the old mark no
// longer applies, though nobody cleared it. Any kind but the inventory is looked up in the
// warehouse's marks, so the kind must be checked beforehand.
bool shielded(const GmDesk& desk, std::uint8_t kind, const HeldItem& item) {
  const std::int16_t id = kind == kDetailsInventory ? desk.bag_shields[item.slot] : desk.store_shields[item.slot];
  return id != 0 && id == item.entry->id;
}

// Adds up all gold stacks unsigned and caps the sum at INT64_MAX, so the result is never negative,
// and reported_gold and change_points can rely on that.
std::int64_t gold_in(const DemoBag* bag) {
  if (bag == nullptr) return 0;
  std::uint64_t gold = 0;
  for (const BagEntry& entry : *bag) {
    if (entry.id == kDemoGold) gold += entry.count;
  }
  return static_cast<std::int64_t>(std::min<std::uint64_t>(gold, INT64_MAX));
}

// What the tab took away never drops the gold below zero.
std::int64_t reported_gold(const DemoBag* bag, const PlayerPoints& points) {
  // The test before the addition keeps the signed sum from overflowing. The lower bound matters
  // when the bag has come to hold less than was taken: 300 held with a change of -500 reports 0,
  // not -200.
  const std::int64_t held = gold_in(bag);
  if (points.gold_change > 0 && held > INT64_MAX - points.gold_change) return INT64_MAX;
  return std::max<std::int64_t>(0, held + points.gold_change);
}

// Whole seconds, rounded up, until the character's mute ends; 0 unmuted.
std::int32_t mute_seconds_left(const GmDesk& desk, std::string_view name, std::uint64_t now_ms) {
  // An ended mute may stay in the map; it is recognised by its time and reads as 0. With 1500 ms
  // left the result is (1500 + 999) / 1000 = 2, and with 1 ms left it is 1, so a running mute
  // never shows as 0.
  const auto kept = desk.mute_ends.find(lowered(name));
  if (kept == desk.mute_ends.end() || kept->second <= now_ms) return 0;
  const std::uint64_t seconds = (kept->second - now_ms + 999) / 1000;
  return static_cast<std::int32_t>(std::min<std::uint64_t>(seconds, std::numeric_limits<std::int32_t>::max()));
}

// The demo's muted character: muted from the tab's first request, for the
// usual half hour, so the Muted filter and Unmute have someone to show.
void seed_mutes(const PlayersAsker& asker, GmDesk& desk, std::uint64_t now_ms) {
  // The flag is set before the list is looked at, so seeding is tried once per desk. Without it
  // the next request would mute the character again right after an Unmute.
  if (desk.mutes_seeded) return;
  desk.mutes_seeded = true;
  const std::vector<OtherCharacter> others = others_of(asker);
  if (!others.empty()) {
    desk.mute_ends[lowered(others.front().name)] = now_ms + std::uint64_t{kDemoMuteSeconds} * 1000;
  }
}

// Counts stay within 0 .. INT32_MAX; reputation goes negative too.
std::int32_t added(std::int32_t kept, std::int32_t amount, bool may_go_negative) {
  // Summed in 64 bits so that two 32-bit values cannot overflow before the clamp. With 5 kept and
  // -10 added, a count becomes 0 while reputation becomes -5; 2147483600 plus 100 stops at
  // 2147483647.
  const std::int64_t sum = std::int64_t{kept} + amount;
  const std::int64_t low = may_go_negative ? std::numeric_limits<std::int32_t>::min() : 0;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, low, std::numeric_limits<std::int32_t>::max()));
}

// The value is an amount to add, and a negative one takes away. Talent resets are the exception:
// they go up by one per action, whatever value was sent.
void change_points(const PlayersAsker& asker, PlayerPoints& points, std::uint8_t action, std::int32_t value) {
  switch (action) {
    case kActionEnemyKills: points.enemy_kills = added(points.enemy_kills, value, false); break;
    case kActionMajestic: points.majestic_points = added(points.majestic_points, value, false); break;
    case kActionContribution: points.war_contribution = added(points.war_contribution, value, false); break;
    case kActionCoins: points.coins = added(points.coins, value, false); break;
    case kActionReputation: points.reputation = added(points.reputation, value, true); break;
    case kActionTalents: points.talent_resets = added(points.talent_resets, 1, false); break;
    case kActionGold: {
      // Kept as a change of the bag's gold: taking more than is there leaves
      // none rather than a debt the next gift pays off.
      const std::int64_t held = gold_in(asker.bag);
      // With 500 gold in the bag and no change so far, taking 800 gives max(-800, -500) = -500,
      // which reported_gold shows as 0. A gift of 100 then makes it -400 and shows 100.
      const std::int64_t change = std::max<std::int64_t>(points.gold_change + value, -held);
      // Stopping at half the 64-bit range leaves room for the next addition of a 32-bit value,
      // which is made before any clamp.
      points.gold_change = std::min<std::int64_t>(change, INT64_MAX / 2);
      break;
    }
    default: break;
  }
}

// Writes into an entry that is already zero-filled, and bytes it skips, such as the one at offset
// 2, keep that zero. A stack above the 32-bit maximum is sent as that maximum instead of wrapping
// to a small number.
void put_item(Bytes& out, std::size_t at, const BagEntry& entry, bool is_shielded) {
  net::put_u16(out.data() + at, static_cast<std::uint16_t>(entry.id));
  out[at + 3] = entry.primary_type;
  out[at + 4] = entry.primary_value;
  out[at + 5] = entry.secondary_type;
  out[at + 6] = entry.secondary_value;
  out[at + 7] = entry.upgrade_level;
  net::put_u32(out.data() + at + 8, static_cast<std::uint32_t>(std::min<std::uint64_t>(entry.count, UINT32_MAX)));
  net::put_u16(out.data() + at + 12, entry.durability);
  net::put_u16(out.data() + at + 14, static_cast<std::uint16_t>(entry.slaying_family));
  net::put_u16(out.data() + at + 16, static_cast<std::uint16_t>(entry.slaying_bonus));
  out[at + 21] = is_shielded ? kItemShielded : 0;
}

// The size is checked before any byte is read, and the rank before any data is gathered. Someone
// who is not a game master gets no message, only a record.
GmAnswer answer_list(const PlayersAsker& asker, GmDesk& desk, const Bytes& request, std::uint64_t now_ms) {
  if (request.size() != kPlayerListRequestSize) return {{}, refused_size("list", request.size())};
  const bool banned = request[kListBannedAt] != 0;
  std::string record = banned ? "list banned" : "list online";
  if (!asker.game_master) return {{}, record + " " + std::string(kNotGameMaster)};
  GmAnswer answer{{player_list_bytes(banned, demo_player_list(asker, desk, banned, now_ms))}, record};
  // Polled every few seconds: only a change of filter is worth a line.
  if (record == desk.last_list_record) answer.record.clear();
  // Remembers the filter even when the line was left out, so online, online, banned gives two
  // lines. Refused requests return earlier and leave it as it was.
  desk.last_list_record = record;
  return answer;
}

// Builds a zero-filled head, fills it for the named character, then appends one page of the asked
// grid. Points and mute belong to the character shown, while gold and items come from the
// connection's own bag and warehouse.
Bytes details_bytes(const PlayersAsker& asker, const GmDesk& desk, const std::string& name, std::uint8_t kind,
                    std::uint16_t first, std::uint64_t now_ms) {
  Bytes out(kDetailsHeadSize, 0);
  net::put_u32(out.data(), kMsgGmReply);
  net::put_u16(out.data() + kGmSubCommandAt, kGmDetails);
  out[kDetailsItemKindAt] = kind;
  net::put_u16(out.data() + kDetailsFirstIndexAt, first);
  const bool self = same_name(name, asker.character);
  const std::optional<OtherCharacter> other = self ? std::nullopt : other_named(asker, name);
  // An unlisted name still gets an answer: the head alone, with the offline mark and the name as
  // it was asked. The counts stay zero, so no items follow.
  if (!self && !other) {
    out[kDetailsOfflineAt] = 1;
    put_text(out, kDetailsNameAt, kPlayerNameWidth, name);
    return out;
  }
  // Sends the name as the world spells it, which may differ in case from the one requested.
  put_text(out, kDetailsNameAt, kPlayerNameWidth, self ? asker.character : other->name);
  out[kDetailsSideAt] = side_of_town(self ? asker.town : demo_town_of(other->name));
  net::put_u32(out.data() + kDetailsLevelAt, static_cast<std::uint32_t>(self ? asker.level : other->level));
  // The world holds one bag and one warehouse, the connection's: every listed
  // character shows them, so the grids and their shields can be tried on
  // anyone the list offers.
  const std::string shown = self ? asker.character : other->name;
  // A lookup that adds nothing: the desk is const here, and a character whose points were never
  // changed reads as all defaults. The key is the lowered name, as in answer_action, which writes
  // these points.
  const auto kept = desk.points.find(lowered(shown));
  const PlayerPoints points = kept != desk.points.end() ? kept->second : PlayerPoints{};
  net::put_u32(out.data() + kDetailsEnemyKillsAt, static_cast<std::uint32_t>(points.enemy_kills));
  net::put_u32(out.data() + kDetailsMajesticAt, static_cast<std::uint32_t>(points.majestic_points));
  net::put_u32(out.data() + kDetailsContributionAt, static_cast<std::uint32_t>(points.war_contribution));
  net::put_u32(out.data() + kDetailsReputationAt, static_cast<std::uint32_t>(points.reputation));
  net::put_u32(out.data() + kDetailsCoinsAt, static_cast<std::uint32_t>(points.coins));
  net::put_u32(out.data() + kDetailsMuteAt, static_cast<std::uint32_t>(mute_seconds_left(desk, shown, now_ms)));
  const auto gold = static_cast<std::uint64_t>(reported_gold(asker.bag, points));
  // Lowest byte first: a gold of 258 is sent as 2, 1 and six zeros. The cast above loses nothing
  // because reported_gold is never negative.
  for (int i = 0; i < 8; ++i) out[kDetailsGoldAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(gold >> (8 * i));
  const std::vector<HeldItem> items = held_items(asker, kind);
  // Both grids' totals are sent whichever one was asked for; the total further down repeats the
  // count of the asked grid.
  net::put_u32(out.data() + kDetailsInventoryTotalAt,
               static_cast<std::uint32_t>(held_items(asker, kDetailsInventory).size()));
  net::put_u32(out.data() + kDetailsWarehouseTotalAt,
               static_cast<std::uint32_t>(held_items(asker, kDetailsWarehouse).size()));
  net::put_u16(out.data() + kDetailsTotalAt, static_cast<std::uint16_t>(items.size()));
  // Clamping the start first keeps the subtraction below from wrapping around. With 45 items and a
  // first index of 60, the start becomes 45 and the page is empty, while the totals still tell the
  // real count.
  const std::size_t start = std::min<std::size_t>(first, items.size());
  const std::size_t n = std::min(kDetailsPage, items.size() - start);
  net::put_u16(out.data() + kDetailsCountAt, static_cast<std::uint16_t>(n));
  // Growing may move the buffer, so out.data() has to be taken anew afterwards and not kept from
  // above. The head stays in place and the new entries start as zeros, which put_item counts on.
  out.resize(kDetailsHeadSize + n * kDetailsItemSize, 0);
  for (std::size_t k = 0; k < n; ++k) {
    const HeldItem& item = items[start + k];
    put_item(out, kDetailsHeadSize + k * kDetailsItemSize, *item.entry, shielded(desk, kind, item));
  }
  return out;
}

GmAnswer answer_details(const PlayersAsker& asker, const GmDesk& desk, const Bytes& request, std::uint64_t now_ms) {
  if (request.size() != kDetailsRequestSize) return {{}, refused_size("details", request.size())};
  const std::uint8_t kind = request[kDetailsKindAt];
  const std::uint16_t first = net::get_u16(request.data() + kDetailsFirstAt);
  std::string record = "details " + std::to_string(kind) + " " + std::to_string(first);
  if (!asker.game_master) return {{}, record + " " + std::string(kNotGameMaster)};
  // Later steps rely on this check, since shielded takes anything that is not the inventory for
  // the warehouse. An unknown kind goes unanswered, whereas an unknown name gets the offline
  // reply.
  if (kind != kDetailsInventory && kind != kDetailsWarehouse) return {{}, record + " refused: unknown kind"};
  const std::string name = net::read_text_field(request.data() + kDetailsTargetAt, kPlayerNameWidth);
  return {{details_bytes(asker, desk, name, kind, first, now_ms)}, record};
}

// Action, value and name are repeated as they were requested, on success and failure alike. The
// text is empty when the action was done.
Bytes result_bytes(std::uint8_t status, std::uint8_t action, std::int32_t value, std::string_view name,
                   std::string_view failure) {
  Bytes out(kActionResultSize, 0);
  net::put_u32(out.data(), kMsgGmReply);
  net::put_u16(out.data() + kGmSubCommandAt, kGmActionResult);
  out[kResultStatusAt] = status;
  out[kResultActionAt] = action;
  net::put_u32(out.data() + kResultValueAt, static_cast<std::uint32_t>(value));
  put_text(out, kResultNameAt, kPlayerNameWidth, name);
  put_text(out, kResultTextAt, kResultTextWidth, failure);
  return out;
}

// Actions 13 and 14 on an item of the world's one bag or warehouse, which
// every listed character shows; false when the reference names no item held
// there now.
bool set_shield(const PlayersAsker& asker, GmDesk& desk, bool on, std::int32_t value) {
  // Unsigned, so that the mask and shifts below work on plain bits. For example 0x40030005 splits
  // into grid 1, index 3 and id 5.
  const auto reference = static_cast<std::uint32_t>(value);
  if ((reference & kReferenceTopBit) != 0) return false;
  // The bit is used directly as the grid kind, so the two kinds have to keep the values the menu
  // packs there.
  const auto kind = static_cast<std::uint8_t>((reference >> kReferenceGridShift) & 1u);
  const std::size_t index = (reference >> kReferenceIndexShift) & kReferenceIndexMask;
  const auto id = static_cast<std::int16_t>(reference & kReferenceIdMask);
  const std::vector<HeldItem> items = held_items(asker, kind);
  // The index counts filled slots and so shifts when the grid changes after the menu read its
  // page. Comparing the id as well refuses a reference that now points at another kind of item.
  if (index >= items.size() || items[index].entry->id != id) return false;
  // Kept by slot and not by index, since emptying an earlier slot would move every index behind
  // it.
  std::int16_t& kept = kind == kDetailsInventory ? desk.bag_shields[items[index].slot]
                                                 : desk.store_shields[items[index].slot];
  // Taking a shield off an item that has none simply writes 0 again and counts as done.
  kept = on ? id : 0;
  return true;
}

// The banned accounts the Banned filter names its rows by.
bool banned_account(const PlayersAsker& asker, std::string_view name, std::uint64_t now_ms) {
  // The demo's banned row is matched by account or by character name; other bans are asked of the
  // ban book at the current time, so one that has run out no longer makes its account a valid
  // target.
  return same_name(name, kDemoBannedAccount) || same_name(name, kDemoBannedName) ||
         (asker.bans != nullptr && !name.empty() && asker.bans->in_force(name, now_ms));
}

// Checks go from cheap to specific: size, rank, action number, then who the target is. Game
// masters get a result message for refusals from the action number on; before that there is only a
// record. Point changes are handled ahead of the switch, which takes the remaining actions.
GmAnswer answer_action(const PlayersAsker& asker, GmDesk& desk, const Bytes& request, std::uint64_t now_ms) {
  if (request.size() != kPlayerActionSize) return {{}, refused_size("action", request.size())};
  const std::uint8_t action = request[kActionKindAt];
  const auto value = static_cast<std::int32_t>(net::get_u32(request.data() + kActionValueAt));
  std::string record = "action " + std::to_string(action);
  if (!asker.game_master) return {{}, record + " " + std::string(kNotGameMaster)};
  const std::string target = text_at(request, kActionTargetAt, kPlayerNameWidth);
  // Takes two wordings of the same refusal: the first is shown to the tester, the second goes into
  // the record.
  auto failed = [&](std::string_view text, std::string_view why) {
    return GmAnswer{{result_bytes(kActionFailed, action, value, target, text)}, record + " refused: " + std::string(why)};
  };
  if (action < kActionFirst || action > kLastAction) return failed(players_line::kUnknownAction, "unknown");
  const bool self = same_name(target, asker.character);
  const std::optional<OtherCharacter> other = self ? std::nullopt : other_named(asker, target);
  const bool online = self || other.has_value();
  // The banned account is named by its account while the menu lists the banned.
  if (!online && !banned_account(asker, target, now_ms)) return failed(players_line::kNoSuchPlayer, "no such player");
  // A target known only through its ban has no character here, so the text of the request serves
  // as both name and account.
  const std::string name = self ? asker.character : online ? other->name : target;
  const std::string account = self ? asker.account : online ? other->account : target;
  // Prepared before anything is done, so the result comes first in the message list and notices to
  // oneself are appended behind it. The failure paths return their own answer and drop this one.
  GmAnswer done{{result_bytes(kActionDone, action, value, target, {})}, record};

  // Numbers up to this one are treated as point changes; a points action numbered above it would
  // reach the switch instead and change no points.
  if (action <= kActionTalents) {
    if (!online) return failed(players_line::kNotOnline, "not online");
    // Indexing creates an entry of defaults at a character's first change, under the lowered name
    // that details_bytes looks up.
    change_points(asker, desk.points[lowered(name)], action, value);
    return done;
  }
  switch (action) {
    case kActionShield:
    case kActionUnshield:
      if (!online || !set_shield(asker, desk, action == kActionShield, value)) {
        return failed(players_line::kNoSuchItem, "no such item");
      }
      return done;
    case kActionKick:
      // Zero means that no end is pending. An end already set is kept, so repeated kicks do not
      // push it further back. Kicking another listed character is answered as done and changes
      // nothing.
      if (self && desk.end_link_at_ms == 0) desk.end_link_at_ms = now_ms + kEndLinkDelayMs;
      return done;
    case kActionBan: {
      // Zero passes here, unlike for a mute, which needs at least one second.
      if (value < 0) return failed(players_line::kNoSuchDuration, "no such duration");
      const std::string reason = text_at(request, kActionText2At, kActionText2Width);
      const std::string text = text_at(request, kActionText3At, kActionText3Width);
      // The demo's own banned account stays as the demo lists it.
      if (!same_name(account, kDemoBannedAccount) && !same_name(account, kDemoBannedName) && asker.bans != nullptr &&
          !asker.bans->ban({account, name, 0, asker.character, reason, text}, value, now_ms)) {
        return failed(players_line::kBansFull, "too many bans");
      }
      // Only the connection's own character has someone to notify: the notice is queued behind the
      // result, and the link is set to end after a delay, not at once.
      if (self) {
        done.messages.push_back(moderation_bytes(kModerationBan, value, asker.character, reason, text));
        if (desk.end_link_at_ms == 0) desk.end_link_at_ms = now_ms + kEndLinkDelayMs;
      }
      return done;
    }
    case kActionUnban: {
      // Text 1 names the account; the target is the same row's name.
      const std::string text1 = text_at(request, kActionText1At, kActionText1Width);
      const std::string lifted = text1.empty() ? target : text1;
      // Answered as done without asking the ban book, which does not hold this account;
      // demo_player_list goes on listing it.
      if (same_name(lifted, kDemoBannedAccount) || same_name(lifted, kDemoBannedName)) return done;
      if (asker.bans == nullptr || !asker.bans->lift(lifted, now_ms)) {
        return failed(players_line::kNoSuchAccount, "not banned");
      }
      return done;
    }
    case kActionMute:
      if (value < 1) return failed(players_line::kNoSuchDuration, "no such duration");
      // Replaces a running mute, even by a shorter one. The product is made in 64 bits because a
      // 32-bit one would already overflow at 4294968 seconds.
      desk.mute_ends[lowered(name)] = now_ms + std::uint64_t{static_cast<std::uint32_t>(value)} * 1000;
      if (self) {
        done.messages.push_back(moderation_bytes(kModerationMute, value, asker.character,
                                                 text_at(request, kActionText2At, kActionText2Width),
                                                 text_at(request, kActionText3At, kActionText3Width)));
      }
      return done;
    case kActionUnmute:
      // Erasing a name that is not in the map does nothing, so unmuting someone who is not muted
      // is also answered as done.
      desk.mute_ends.erase(lowered(name));
      if (self) done.messages.push_back(moderation_bytes(kModerationUnmute, 0, asker.character, {}, {}));
      return done;
    default: return done;
  }
}

// ---- Pets ----

void put_pet_slot(Bytes& out, std::size_t at, const DemoPet& pet, bool is_out) {
  out[at] = pet.species;
  // The world's pets have levels, not upgrades: none is upgraded.
  out[at + kPetSlotOutAt] = is_out ? 1 : 0;
  net::put_u32(out.data() + at + kPetSlotHpAt, static_cast<std::uint32_t>(pet.hp));
  net::put_u32(out.data() + at + kPetSlotMaxHpAt, static_cast<std::uint32_t>(pet.max_hp));
  put_text(out, at + kPetSlotNameAt, kPetSlotNameWidth, pet.name);
}

// The one text field carries either the failure or the confirmation, and its flag is set just when
// there is a text. The slots are sent in full each time, empty ones included.
Bytes pets_bytes(std::uint8_t status, std::string_view name, std::string_view text, const DemoPets& pets) {
  Bytes out(kPetsReplySize, 0);
  net::put_u32(out.data(), kMsgGmReply);
  net::put_u16(out.data() + kGmSubCommandAt, kGmPets);
  out[kPetsStatusAt] = status;
  out[kPetsShowTextAt] = text.empty() ? 0 : 1;
  put_text(out, kPetsNameAt, kPlayerNameWidth, name);
  put_text(out, kPetsTextAt, kPetsTextWidth, text);
  for (std::size_t k = 0; k < pets.slots.size(); ++k) {
    put_pet_slot(out, kPetsSlotsAt + k * kPetsSlotSize, pets.slots[k], pets.equipped == k);
  }
  return out;
}

// A pet as the world hands it out: level 1, full, unnamed (the kind's name shows).
DemoPet new_pet(std::uint8_t kind) {
  DemoPet pet;
  // Must not be 0, because a species of 0 is what marks a slot as free.
  pet.species = kind;
  pet.level = 1;
  pet.hp = 100;
  pet.max_hp = 100;
  pet.pet_class = 1;
  return pet;
}

// Works like answer_action, but its reply shows the slots as they stand after the operation. A
// give or release also sends the pet list as a second message, while a query sends the reply
// alone.
GmAnswer answer_pets(const PlayersAsker& asker, const Bytes& request, std::uint64_t now_ms) {
  if (request.size() != kPetsRequestSize) return {{}, refused_size("pets", request.size())};
  const std::uint8_t operation = request[kPetsOperationAt];
  std::string record = "pets " + std::to_string(operation);
  if (!asker.game_master) return {{}, record + " " + std::string(kNotGameMaster)};
  const std::string target = text_at(request, kPetsTargetAt, kPlayerNameWidth);
  // Every listed character shows the connection's pets, as every one shows its bag.
  DemoPets none;
  // Lets the rest work on a reference in either case: a connection without pets is shown the
  // default set.
  DemoPets& pets = asker.pets != nullptr ? *asker.pets : none;
  // All refusals come before the first change to a slot, so the slots sent with them are the
  // unchanged ones.
  auto failed = [&](std::string_view name, std::string_view text, std::string_view why) {
    return GmAnswer{{pets_bytes(kPetsFailed, name, text, pets)}, record + " refused: " + std::string(why)};
  };
  const bool self = same_name(target, asker.character);
  const std::optional<OtherCharacter> other = self ? std::nullopt : other_named(asker, target);
  if (!self && !other) return failed(target, players_line::kNoSuchPlayer, "no such player");
  const std::string name = self ? asker.character : other->name;
  std::string_view text;
  if (operation == kPetsGive) {
    const std::uint8_t kind = request[kPetsKindAt];
    if (kind < kFirstPetKind || kind > kLastPetKind) return failed(name, players_line::kNoSuchPetKind, "no such pet");
    const auto free = std::find_if(pets.slots.begin(), pets.slots.end(), [](const DemoPet& p) { return p.species == 0; });
    if (free == pets.slots.end()) return failed(name, players_line::kPetSlotsFull, "slots full");
    *free = new_pet(kind);
    text = players_line::kPetGiven;
  } else if (operation == kPetsRelease) {
    const std::uint8_t slot = request[kPetsSlotAt];
    // The range is tested first, since the slot number comes from the request and is used as an
    // index right after.
    if (slot >= pets.slots.size() || pets.slots[slot].species == 0) {
      return failed(name, players_line::kNoPetThere, "no pet there");
    }
    pets.slots[slot] = DemoPet{};
    // Otherwise the released slot would still count as the pet that is out, and the next pet given
    // into it would appear already called.
    if (pets.equipped == slot) pets.equipped = kNoPetEquipped;
    text = players_line::kPetReleased;
  } else if (operation != kPetsQuery) {
    return failed(name, players_line::kUnknownAction, "unknown");
  }
  GmAnswer answer{{pets_bytes(kPetsDone, name, text, pets)}, record};
  // The character window's pets tab follows the change.
  if (operation != kPetsQuery) answer.messages.push_back(pet_list_bytes(pets, now_ms));
  return answer;
}

}  // namespace

// The two filters build different rows. Banned gives the demo's fixed row, then the ban book's
// entries; online gives the asker first, then the other characters, with mutes filled in at the
// end.
std::vector<ListedPlayer> demo_player_list(const PlayersAsker& asker, const GmDesk& desk, bool banned,
                                           std::uint64_t now_ms) {
  std::vector<ListedPlayer> out;
  if (banned) {
    ListedPlayer entry;
    entry.name = kDemoBannedName;
    entry.account = kDemoBannedAccount;
    entry.map_key = kDemoMapKey;
    entry.level = kDemoLevel;
    entry.flags = kListedBanned;
    entry.ban_seconds = kDemoBanSeconds;
    out.push_back(std::move(entry));
    if (asker.bans == nullptr) return out;
    for (const AccountBan& ban : asker.bans->listed(now_ms)) {
      // The demo's own row above already stands for this account, so a kept ban of the same
      // account would list it twice.
      if (same_name(ban.account, kDemoBannedAccount)) continue;
      ListedPlayer kept;
      kept.name = ban.character;
      kept.account = ban.account;
      kept.map_key = kDemoMapKey;
      kept.level = kDemoLevel;
      for (const DemoCharacter* c : asker.characters) {
        if (c != nullptr && same_name(c->name, ban.character)) {
          kept.map_key = c->map_key;
          kept.level = c->level;
        }
      }
      kept.flags = kListedBanned;
      kept.ban_seconds = BanBook::seconds_left(ban, now_ms);
      out.push_back(std::move(kept));
    }
    return out;
  }
  ListedPlayer self;
  self.name = asker.character;
  self.account = asker.account;
  self.map_key = asker.map_key;
  self.guild = asker.guild;
  self.level = asker.level;
  self.side = side_of_town(asker.town);
  self.x = asker.x;
  self.y = asker.y;
  self.flags = asker.game_master ? kListedGm : 0;
  out.push_back(std::move(self));
  for (const OtherCharacter& other : others_of(asker)) {
    ListedPlayer entry;
    entry.name = other.name;
    entry.account = other.account;
    entry.map_key = other.map_key;
    entry.level = other.level;
    entry.side = side_of_town(demo_town_of(other.name));
    entry.x = other.x;
    entry.y = other.y;
    entry.flags = other.game_master ? kListedGm : 0;
    out.push_back(std::move(entry));
  }
  // Done in one pass over the finished rows so that the asker and the others are treated alike.
  // The flag is added with an or, which keeps a game master's mark on a muted row.
  for (ListedPlayer& entry : out) {
    entry.mute_seconds = mute_seconds_left(desk, entry.name, now_ms);
    if (entry.mute_seconds > 0) entry.flags |= kListedMuted;
  }
  return out;
}

Bytes player_list_bytes(bool banned, const std::vector<ListedPlayer>& entries) {
  // The client drops a message past its size limit, the whole list with it.
  const std::size_t n = std::min(entries.size(), kMostListedPlayers);
  // Sized by the capped count, and the same count goes into the head, so the two agree when rows
  // are cut. The cut falls at the end, which keeps the asker's row, the first of the online list.
  Bytes out(kPlayerListHeadSize + n * kListEntrySize, 0);
  net::put_u32(out.data(), kMsgGmReply);
  net::put_u16(out.data() + kGmSubCommandAt, kGmPlayerList);
  out[kListModeAt] = banned ? 1 : 0;
  net::put_u16(out.data() + kListCountAt, static_cast<std::uint16_t>(n));
  for (std::size_t k = 0; k < n; ++k) {
    const ListedPlayer& e = entries[k];
    const std::size_t at = kPlayerListHeadSize + k * kListEntrySize;
    put_text(out, at + kEntryNameAt, kPlayerNameWidth, e.name);
    out[at + kEntrySideAt] = e.side;
    net::put_u16(out.data() + at + kEntryLevelAt, static_cast<std::uint16_t>(e.level));
    put_text(out, at + kEntryMapAt, kMapKeyWidth, e.map_key);
    out[at + kEntryFlagsAt] = e.flags;
    net::put_u16(out.data() + at + kEntryXAt, static_cast<std::uint16_t>(e.x));
    net::put_u16(out.data() + at + kEntryYAt, static_cast<std::uint16_t>(e.y));
    put_text(out, at + kEntryGuildAt, kGuildNameWidth, e.guild);
    net::put_u32(out.data() + at + kEntryMuteAt, static_cast<std::uint32_t>(e.mute_seconds));
    net::put_u32(out.data() + at + kEntryBanAt, static_cast<std::uint32_t>(e.ban_seconds));
    put_text(out, at + kEntryAccountAt, kAccountNameWidth, e.account);
  }
  return out;
}

bool is_players_request(const Bytes& message) {
  // The length is tested before the sub-command is read, as its two bytes might otherwise lie past
  // the end of a short message.
  if (!is_gm_request(message) || message.size() < kGmSubCommandAt + 2) return false;
  const std::uint16_t sub = net::get_u16(message.data() + kGmSubCommandAt);
  return sub == kGmPlayerListRequest || sub == kGmDetailsRequest || sub == kGmPlayerAction || sub == kGmPetsRequest;
}

GmAnswer answer_players_request(const PlayersAsker& asker, GmDesk& desk, const Bytes& request,
                                std::uint64_t now_ms) {
  if (!is_players_request(request)) return {{}, refused_size("players", request.size())};
  // Comes before the dispatch so that even the first list already shows the seeded mute.
  seed_mutes(asker, desk, now_ms);
  switch (net::get_u16(request.data() + kGmSubCommandAt)) {
    case kGmPlayerListRequest: return answer_list(asker, desk, request, now_ms);
    case kGmDetailsRequest: return answer_details(asker, desk, request, now_ms);
    case kGmPetsRequest: return answer_pets(asker, request, now_ms);
    // The check at the top lets just four sub-commands through, so what is left here is the player
    // action. A fifth one added there needs its own case, or it would be read as an action.
    default: return answer_action(asker, desk, request, now_ms);
  }
}

}  // namespace qm::dev_world
