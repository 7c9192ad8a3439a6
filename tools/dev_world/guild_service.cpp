// The guild service's replies, written at the offsets the client's guild
// notice readers take them from. Nothing here touches the bag: a donation
// grows the pool without taking the player's gold, and a summon's fee is
// never charged.
#include "tools/dev_world/guild_service.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

#include "client/net/messages.h"
#include "common/message_reader.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;
using qm::common::MessageReader;
using qm::test::MessageBuilder;

// Request sub-types; each is answered under the next sub-code.
constexpr std::uint16_t kCreate = 1;
constexpr std::uint16_t kDisband = 3;
constexpr std::uint16_t kLeave = 5;
constexpr std::uint16_t kAnswerInvitation = 9;
constexpr std::uint16_t kJoinRequest = 15;
constexpr std::uint16_t kSearch = 35;
constexpr std::uint16_t kAcceptWar = 41;
constexpr std::uint16_t kDeclineWar = 43;
constexpr std::uint16_t kAcceptSummon = 73;
constexpr std::uint16_t kDeclineSummon = 74;
constexpr std::uint16_t kListMembers = 23;
constexpr std::uint16_t kInfo = 25;
constexpr std::uint16_t kDonate = 27;
constexpr std::uint16_t kListVault = 29;
constexpr std::uint16_t kSetMotd = 52;
constexpr std::uint16_t kSetIcon = 56;
constexpr std::uint16_t kBuyUpgrade = 61;
constexpr std::uint16_t kSetRecruitment = 65;
constexpr std::uint16_t kInviteFounder = 78;

struct RequestSize {
  std::uint16_t type;
  std::size_t bytes;
};
// The sizes the client sends; anything shorter lacks a field.
constexpr RequestSize kRequestSizes[] = {
    {kCreate, 30}, {kDisband, 6},    {kLeave, 6},   {kListMembers, 6}, {kInfo, 6},             {kDonate, 14},
    {kListVault, 6}, {kSetMotd, 44}, {kSetIcon, 7}, {kBuyUpgrade, 10}, {kSetRecruitment, 10}, {kInviteFounder, 18},
    {kAnswerInvitation, 30}, {kJoinRequest, 30}, {kSearch, 30}, {kAcceptWar, 30}, {kDeclineWar, 30},
    {kAcceptSummon, 6}, {kDeclineSummon, 6},
};

// Results the client tells apart.
constexpr std::uint8_t kDone = 0;
constexpr std::uint8_t kRefused = 1;
constexpr std::uint8_t kNoResources = 2;
constexpr std::uint8_t kAlreadyInGuild = 5;
constexpr std::uint8_t kGuildNotFound = 7;
// Founder candidates: a demo character accepts at once; nobody else can.
constexpr std::uint8_t kFounderAccepted = 0;
constexpr std::uint8_t kFounderUnknown = 1;
// A preset icon request cannot pick the custom logo.
constexpr std::uint8_t kCustomLogoIcon = 255;

constexpr std::size_t kNameField = 21;
constexpr std::size_t kCharacterField = 11;
constexpr std::size_t kCityField = 16;
constexpr std::size_t kMotdField = 38;

// The guild info reply (26); shorter than kInfoSize means no guild.
constexpr std::size_t kInfoSize = 348;
constexpr std::size_t kNoGuildSize = 7;
constexpr std::size_t kResultSize = 7;
constexpr std::size_t kFounderAt = 27;
constexpr std::size_t kCityAt = 38;
constexpr std::size_t kOwnRankAt = 54;
constexpr std::size_t kMemberCountAt = 55;
constexpr std::size_t kMemberLimitAt = 57;
constexpr std::size_t kPoolAt = 60;
constexpr std::size_t kWarWinsAt = 76;
constexpr std::size_t kWarLossesAt = 78;
constexpr std::size_t kWarHistoryCountAt = 80;
constexpr std::size_t kWarHistoryAt = 82;
constexpr std::size_t kWarHistoryEntry = 26;
constexpr std::size_t kLookKindAt = 212;
constexpr std::size_t kLookAt = 214;
constexpr std::size_t kMotdAt = 282;
constexpr std::size_t kLevelAt = 320;
constexpr std::size_t kExperienceAt = 322;
constexpr std::size_t kExperienceNextAt = 326;
constexpr std::size_t kIconAt = 330;
constexpr std::size_t kUpgradesAt = 332;
constexpr std::size_t kRoleBitsAt = 342;
constexpr std::size_t kRecruitingAt = 343;
constexpr std::size_t kCaptainsInUseAt = 344;
constexpr std::size_t kRaidMastersInUseAt = 345;
constexpr std::size_t kHuntMastersInUseAt = 346;

// The leader's look: eight entries of item id and display id; a display id
// of -1 wears nothing there.
constexpr std::size_t kLookEntriesAt = kLookAt + 28;
constexpr std::size_t kLookEntries = 8;
constexpr std::size_t kLookEntryBytes = 4;
constexpr std::int16_t kNothingWorn = -1;

// The members reply (24): a count, then 52-byte entries from 10.
constexpr std::size_t kListStart = 10;
constexpr std::size_t kMemberEntry = 52;
constexpr std::size_t kMembersShown = 128;

// The vault reply (30): the withdrawals made today, then 100 slots of 92
// bytes, each empty while its first byte is 0.
constexpr std::size_t kVaultSlots = 100;
constexpr std::size_t kVaultSlot = 92;

// Ranks as the client names them.
constexpr std::uint8_t kLeader = 0;
constexpr std::uint8_t kCaptain = 1;
constexpr std::uint8_t kVeteran = 2;
constexpr std::uint8_t kMember = 3;

// What a new demo guild holds.
constexpr std::array<std::int32_t, kGuildCurrencies> kStartingPool = {25000, 120, 300, 8};
constexpr std::array<std::uint16_t, kGuildUpgrades> kStartingUpgrades = {1, 1, 1, 0, 0};
constexpr std::string_view kStartingMotd = "Welcome! Hunt together, share loot.";
constexpr std::uint16_t kMemberLimit = 128;
constexpr std::int16_t kLevel = 1;
constexpr std::int32_t kExperience = 350;
constexpr std::int32_t kExperienceNext = 1000;

struct PastWar {
  std::string_view enemy;
  std::uint16_t own_kills;
  std::uint16_t enemy_kills;
  bool won;
};
constexpr PastWar kPastWars[] = {{"Ashen Oath", 12, 7, true}, {"Red Lanterns", 4, 9, false}};

// The other guilds: twelve, so the search list scrolls; one without an
// emblem, the rest with emblems of the demo sheet's 24.
struct OtherGuild {
  std::string_view name;
  std::uint16_t members;
  std::string_view city;
  std::uint8_t level;
  std::uint8_t icon;
};
constexpr OtherGuild kOtherGuilds[] = {
    {"Silver Hawks", 34, "Vuzariv", 6, 3},   {"Ashen Oath", 61, "Zazuvi", 9, 7},
    {"Red Lanterns", 18, "Vuzariv", 4, 12},  {"Iron Vow", 97, "Zazuvi", 14, 1},
    {"Moss Wardens", 8, "Vuzariv", 2, 0},    {"Dune Riders", 45, "Zazuvi", 7, 18},
    {"Night Bell", 23, "Vuzariv", 5, 5},     {"Gilded Keys", 128, "Zazuvi", 20, 24},
    {"Frost Hollow", 12, "Vuzariv", 3, 9},   {"Amber Court", 76, "Zazuvi", 11, 15},
    {"Quiet Blades", 5, "Vuzariv", 1, 21},   {"Stone Choir", 52, "Zazuvi", 8, 2},
};
static_assert(std::size(kOtherGuilds) == kDemoGuildCount);
// The guild list reply (36): a count, then 41-byte entries from 10.
constexpr std::size_t kGuildEntry = 41;
// Who invites, summons and challenges: the guild the lines name.
constexpr std::size_t kInvitingGuild = 0;
constexpr std::size_t kChallengingGuild = 2;
constexpr std::size_t kNoticeSize = 40;
constexpr std::string_view kStandInSender = "Warden";
// The war an accepted challenge starts.
constexpr std::size_t kWarSize = 57;
constexpr std::int32_t kKillsToWin = 20;

// The other demo characters take these lines in turn: an online Captain
// whose summon still cools down, an offline Veteran holding the raid master
// role, an online Member.
struct MemberLine {
  std::uint8_t rank;
  bool online;
  bool raid_master;
  std::int32_t donated;
  std::uint16_t war_kills;
  // Counted from the founding: the cooldown runs out while the list is watched.
  std::uint32_t summon_cooldown_s;
};
constexpr MemberLine kMemberLines[] = {
    {kCaptain, true, false, 12000, 14, 300},
    {kVeteran, false, true, 4500, 3, 0},
    {kMember, true, false, 800, 0, 75},
};
constexpr std::uint32_t kLastSeenAgo = 2 * 3600 + 10 * 60;

struct RosterEntry {
  std::string name;
  MemberLine line;
};

bool printable(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x20 && c != 0x7F; });
}

std::string field_text(const MessageReader& request, std::size_t at, std::size_t field) {
  std::string text = request.text(at, field);
  if (text.size() > field - 1) text.resize(field - 1);
  return text;
}

Bytes result_reply(std::uint16_t request, std::uint8_t result) {
  const auto reply = static_cast<std::uint16_t>(request + 1);
  return MessageBuilder(kGuildReplyId, reply).u8(6, result).length(kResultSize).bytes();
}

GuildAnswer result(std::uint16_t request, std::uint8_t code, std::string record) {
  return {{result_reply(request, code)}, std::move(record)};
}

// The player first, then every other demo character in account order.
std::vector<RosterEntry> roster(const AccountBook& accounts, const GuildAsker& asker, const DemoGuild& guild) {
  std::vector<RosterEntry> out;
  out.push_back({asker.name.substr(0, kCharacterField - 1), {guild.own_rank, true, false, guild.donated, 0, 0}});
  std::size_t next = 0;
  for (const DemoCharacter* character : accounts.characters()) {
    if (out.size() >= kMembersShown) break;
    if (lowered(character->name) == lowered(asker.name)) continue;
    MemberLine line = kMemberLines[next++ % std::size(kMemberLines)];
    // In a guild the player joined, its founder leads.
    if (guild.own_rank != kLeader && character->name.substr(0, kCharacterField - 1) == guild.founder) {
      line.rank = kLeader;
    }
    out.push_back({character->name.substr(0, kCharacterField - 1), line});
  }
  return out;
}

std::uint8_t count_of(const std::vector<RosterEntry>& members, bool (*holds)(const MemberLine&)) {
  return static_cast<std::uint8_t>(std::count_if(members.begin(), members.end(),
                                                 [&](const RosterEntry& m) { return holds(m.line); }));
}

Bytes info_reply(const DemoGuild& guild, const std::vector<RosterEntry>& members, const GuildAsker& asker) {
  MessageBuilder m(kGuildReplyId, kInfo + 1);
  m.text(6, guild.name, kNameField).text(kFounderAt, guild.founder, kCharacterField);
  m.text(kCityAt, kDemoMapKey, kCityField).u8(kOwnRankAt, guild.own_rank);
  m.i16(kMemberCountAt, static_cast<std::int16_t>(members.size())).i16(kMemberLimitAt, kMemberLimit);
  for (std::size_t i = 0; i < kGuildCurrencies; ++i) m.i32(kPoolAt + 4 * i, guild.pool[i]);
  std::int16_t wins = 0;
  for (std::size_t i = 0; i < std::size(kPastWars); ++i) {
    const PastWar& war = kPastWars[i];
    const std::size_t at = kWarHistoryAt + i * kWarHistoryEntry;
    m.text(at, std::string(war.enemy), kNameField).u16(at + 21, war.own_kills).u16(at + 23, war.enemy_kills);
    m.u8(at + 25, war.won ? 1 : 0);
    wins = static_cast<std::int16_t>(wins + (war.won ? 1 : 0));
  }
  m.i16(kWarWinsAt, wins).i16(kWarLossesAt, static_cast<std::int16_t>(std::size(kPastWars) - wins));
  m.u8(kWarHistoryCountAt, static_cast<std::uint8_t>(std::size(kPastWars)));
  m.u16(kLookKindAt, asker.player_type);
  for (std::size_t entry = 0; entry < kLookEntries; ++entry) {
    m.i16(kLookEntriesAt + entry * kLookEntryBytes + 2, kNothingWorn);
  }
  m.text(kMotdAt, guild.motd, kMotdField);
  m.i16(kLevelAt, kLevel).i32(kExperienceAt, kExperience).i32(kExperienceNextAt, kExperienceNext);
  m.u8(kIconAt, guild.icon);
  for (std::size_t i = 0; i < kGuildUpgrades; ++i) m.u16(kUpgradesAt + 2 * i, guild.upgrades[i]);
  // The player holds no role of their own.
  m.u8(kRoleBitsAt, 0).u8(kRecruitingAt, guild.recruiting ? 1 : 0);
  m.u8(kCaptainsInUseAt, count_of(members, [](const MemberLine& l) { return l.rank == kCaptain; }));
  m.u8(kRaidMastersInUseAt, count_of(members, [](const MemberLine& l) { return l.raid_master; }));
  m.u8(kHuntMastersInUseAt, 0);
  return m.length(kInfoSize).bytes();
}

Bytes members_reply(const DemoGuild& guild, const std::vector<RosterEntry>& members, std::uint32_t now) {
  MessageBuilder m(kGuildReplyId, kListMembers + 1);
  m.u8(6, static_cast<std::uint8_t>(members.size()));
  for (std::size_t i = 0; i < members.size(); ++i) {
    const MemberLine& line = members[i].line;
    const std::size_t at = kListStart + i * kMemberEntry;
    const std::uint32_t cooldown_end = guild.founded_at + line.summon_cooldown_s;
    m.text(at, members[i].name, kCharacterField).u8(at + 11, line.rank).u8(at + 14, line.online ? 1 : 0);
    m.u32(at + 16, guild.founded_at).u32(at + 20, line.online ? 0 : now - std::min(now, kLastSeenAgo));
    m.i32(at + 24, line.donated).u16(at + 28, line.war_kills).u8(at + 30, line.raid_master ? 1 : 0);
    m.text(at + 32, line.online ? kDemoMapKey : "", kCityField);
    m.u16(at + 48, static_cast<std::uint16_t>(cooldown_end > now ? cooldown_end - now : 0));
  }
  return m.length(kListStart + kMemberEntry * members.size()).bytes();
}

Bytes vault_reply() {
  return MessageBuilder(kGuildReplyId, kListVault + 1).u8(7, 0).length(kListStart + kVaultSlots * kVaultSlot).bytes();
}

GuildAnswer answer_create(DemoGuild& guild, const AccountBook& accounts, const GuildAsker& asker,
                          const MessageReader& request) {
  const std::string name = field_text(request, 6, kNameField);
  if (guild.exists) return result(kCreate, kAlreadyInGuild, "create " + name + ": already in " + guild.name);
  if (name.empty() || !printable(name)) return result(kCreate, kRefused, "create refused: no name");
  guild = DemoGuild{};
  guild.exists = true;
  guild.name = name;
  guild.founder = asker.name.substr(0, kCharacterField - 1);
  guild.founded_at = asker.now_seconds;
  guild.pool = kStartingPool;
  guild.upgrades = kStartingUpgrades;
  guild.motd = std::string(kStartingMotd);
  // The new guild's record and members follow at once, so the guild window
  // shows them without asking.
  GuildAnswer answer = result(kCreate, kDone, "create " + name);
  const auto members = roster(accounts, asker, guild);
  answer.messages.push_back(info_reply(guild, members, asker));
  answer.messages.push_back(members_reply(guild, members, asker.now_seconds));
  return answer;
}

GuildAnswer answer_donate(DemoGuild& guild, const MessageReader& request) {
  const std::uint8_t currency = request.u8(6);
  const std::int32_t amount = request.i32(10);
  const std::string what = "donate " + std::to_string(amount) + " of " + std::to_string(currency);
  if (!guild.exists) return result(kDonate, kRefused, what + ": no guild");
  if (currency >= kGuildCurrencies || amount <= 0) return result(kDonate, kRefused, what + " refused");
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  std::int32_t& pool = guild.pool[currency];
  pool = amount > kMost - pool ? kMost : pool + amount;
  guild.donated = amount > kMost - guild.donated ? kMost : guild.donated + amount;
  return result(kDonate, kDone, what + ": " + std::to_string(pool) + " in the pool");
}

GuildAnswer answer_founder(const AccountBook& accounts, const GuildAsker& asker, const MessageReader& request) {
  const std::string name = field_text(request, 6, kCharacterField);
  if (name.empty()) return {{}, "founder without a name"};
  const DemoCharacter* character = accounts.character_of(lowered(name));
  const bool demo = character != nullptr && lowered(character->name) == lowered(name) &&
                    lowered(name) != lowered(asker.name);
  const std::uint8_t status = demo ? kFounderAccepted : kFounderUnknown;
  // The name goes back as it was sent: the client keys its list by it.
  Bytes reply = MessageBuilder(kGuildReplyId, kInviteFounder + 1)
                    .text(6, name, kCharacterField)
                    .u8(17, status)
                    .length(18)
                    .bytes();
  return {{std::move(reply)}, "founder " + name + " " + std::to_string(status)};
}

const OtherGuild* other_guild(std::string_view name) {
  const std::string wanted = lowered(name);
  for (const OtherGuild& other : kOtherGuilds) {
    if (lowered(other.name) == wanted) return &other;
  }
  return nullptr;
}

// The first demo character besides the player: the founder of a guild the
// player joins.
std::string first_other_character(const AccountBook& accounts, const GuildAsker& asker) {
  for (const DemoCharacter* character : accounts.characters()) {
    if (lowered(character->name) != lowered(asker.name)) return character->name.substr(0, kCharacterField - 1);
  }
  return std::string(kStandInSender);
}

GuildAnswer answer_search(const MessageReader& request) {
  const std::string filter = lowered(field_text(request, 6, kNameField));
  MessageBuilder m(kGuildReplyId, kSearch + 1);
  std::size_t count = 0;
  for (const OtherGuild& other : kOtherGuilds) {
    if (!filter.empty() && lowered(other.name).find(filter) == std::string::npos) continue;
    const std::size_t at = kListStart + count * kGuildEntry;
    m.text(at, std::string(other.name), kNameField).u16(at + 21, other.members);
    m.text(at + 23, std::string(other.city), kCityField).u8(at + 39, other.level).u8(at + 40, other.icon);
    ++count;
  }
  m.u8(6, static_cast<std::uint8_t>(count));
  // The client takes a reply of 10 bytes or fewer for no list at all, and an
  // empty result must still replace the last one.
  m.length(kListStart + std::max<std::size_t>(count * kGuildEntry, 1));
  return {{m.bytes()}, "search \"" + filter + "\": " + std::to_string(count)};
}

GuildAnswer answer_invitation(DemoGuild& guild, const AccountBook& accounts, const GuildAsker& asker,
                              const MessageReader& request) {
  const std::string name = field_text(request, 6, kNameField);
  if (request.u8(27) == 0) return {{}, "invitation of " + name + " declined"};
  const OtherGuild* other = other_guild(name);
  if (other == nullptr) return result(kAnswerInvitation, kGuildNotFound, "invitation of " + name + ": no such guild");
  if (guild.exists) return result(kAnswerInvitation, kAlreadyInGuild, "invitation of " + name + ": already in " + guild.name);
  guild = DemoGuild{};
  guild.exists = true;
  guild.name = std::string(other->name);
  guild.founder = first_other_character(accounts, asker);
  guild.founded_at = asker.now_seconds;
  guild.pool = kStartingPool;
  guild.upgrades = kStartingUpgrades;
  guild.motd = std::string(kStartingMotd);
  guild.icon = other->icon;
  guild.own_rank = kMember;
  return result(kAnswerInvitation, kDone, "joined " + guild.name);
}

GuildAnswer answer_join_request(const DemoGuild& guild, const MessageReader& request) {
  const std::string name = field_text(request, 6, kNameField);
  if (guild.exists) return result(kJoinRequest, kAlreadyInGuild, "join request to " + name + ": already in " + guild.name);
  if (other_guild(name) == nullptr) return result(kJoinRequest, kGuildNotFound, "join request to " + name + ": no such guild");
  return result(kJoinRequest, kDone, "join request to " + name);
}

// An accepted challenge starts the war at once when the player has a guild.
GuildAnswer answer_challenge(const DemoGuild& guild, std::uint16_t type, const MessageReader& request) {
  const std::string enemy = field_text(request, 6, kNameField);
  if (type == kDeclineWar) return result(type, kDone, "challenge of " + enemy + " declined");
  GuildAnswer answer = result(type, kDone, "challenge of " + enemy + " accepted");
  if (guild.exists) {
    answer.messages.push_back(MessageBuilder(kGuildReplyId, 45)
                                  .text(6, guild.name, kNameField)
                                  .text(27, enemy, kNameField)
                                  .i32(52, kKillsToWin)
                                  .u8(56, 1)
                                  .length(kWarSize)
                                  .bytes());
  }
  return answer;
}

Bytes notice(std::uint16_t sub_code, std::size_t first_at, const std::string& first, std::size_t first_width,
             std::size_t second_at, const std::string& second, std::size_t second_width) {
  return MessageBuilder(kGuildReplyId, sub_code)
      .text(first_at, first, first_width)
      .text(second_at, second, second_width)
      .length(kNoticeSize)
      .bytes();
}

}  // namespace

bool is_guild_message(const Bytes& message) {
  return message.size() >= net::kMessageHeaderSize && net::get_u32(message.data()) == kGuildRequestId;
}

GuildAnswer answer_guild_message(DemoGuild& guild, const AccountBook& accounts, const GuildAsker& asker,
                                 const Bytes& message) {
  const MessageReader request(message.data(), message.size());
  const std::uint16_t type = request.u16(4);
  const auto size = std::find_if(std::begin(kRequestSizes), std::end(kRequestSizes),
                                 [type](const RequestSize& s) { return s.type == type; });
  if (size == std::end(kRequestSizes)) return {{}, "request of type " + std::to_string(type)};
  if (message.size() < size->bytes) {
    return {{}, "request " + std::to_string(type) + " of " + std::to_string(message.size()) + " bytes"};
  }
  switch (type) {
    case kCreate:
      return answer_create(guild, accounts, asker, request);
    case kDisband:
    case kLeave: {
      const char* what = type == kDisband ? "disband" : "leave";
      if (!guild.exists) return result(type, kRefused, std::string(what) + ": no guild");
      const std::string name = guild.name;
      guild = DemoGuild{};
      return result(type, kDone, std::string(what) + " " + name);
    }
    case kInfo:
      if (!guild.exists) {
        const Bytes none = MessageBuilder(kGuildReplyId, kInfo + 1).u8(6, kRefused).length(kNoGuildSize).bytes();
        return {{none}, "info: no guild"};
      }
      return {{info_reply(guild, roster(accounts, asker, guild), asker)}, "info " + guild.name};
    case kListMembers: {
      if (!guild.exists) return {{}, "members: no guild"};
      const std::vector<RosterEntry> members = roster(accounts, asker, guild);
      return {{members_reply(guild, members, asker.now_seconds)}, "members " + std::to_string(members.size())};
    }
    case kDonate:
      return answer_donate(guild, request);
    case kListVault:
      if (!guild.exists) return {{}, "vault: no guild"};
      return {{vault_reply()}, "vault empty"};
    case kSetMotd: {
      if (!guild.exists) return {{}, "motd: no guild"};
      std::string text = field_text(request, 6, kMotdField);
      if (!printable(text)) return {{}, "motd refused: control characters"};
      guild.motd = std::move(text);
      return {{}, "motd of " + std::to_string(guild.motd.size()) + " characters"};
    }
    case kSetIcon: {
      const std::uint8_t icon = request.u8(6);
      const std::string what = "icon " + std::to_string(icon);
      if (!guild.exists || icon == kCustomLogoIcon) return result(type, kRefused, what + " refused");
      guild.icon = icon;
      return result(type, kDone, what);
    }
    case kSetRecruitment:
      if (!guild.exists) return result(type, kRefused, "recruitment: no guild");
      guild.recruiting = request.u8(6) != 0;
      return result(type, kDone, guild.recruiting ? "recruitment open" : "recruitment by invitation");
    case kBuyUpgrade:
      // The demo pool never reaches an upgrade's price.
      return result(type, kNoResources, "upgrade " + std::to_string(request.i32(6)) + ": not enough");
    case kInviteFounder:
      return answer_founder(accounts, asker, request);
    case kSearch:
      return answer_search(request);
    case kAnswerInvitation:
      return answer_invitation(guild, accounts, asker, request);
    case kJoinRequest:
      return answer_join_request(guild, request);
    case kAcceptWar:
    case kDeclineWar:
      return answer_challenge(guild, type, request);
    case kAcceptSummon:
    case kDeclineSummon:
      // The summon travels nowhere here; the answer is only noted.
      return {{}, type == kAcceptSummon ? "summon accepted" : "summon declined"};
    default:
      return {{}, "request of type " + std::to_string(type)};
  }
}

std::optional<GuildAnswer> answer_guild_dev_line(std::string_view line, const DemoCharacter* sender) {
  const std::string from = sender != nullptr ? sender->name.substr(0, kCharacterField - 1) : std::string(kStandInSender);
  if (line == kGuildInviteLine) {
    const std::string guild_name(kOtherGuilds[kInvitingGuild].name);
    return GuildAnswer{{notice(8, 6, guild_name, kNameField, 27, from, kCharacterField)},
                       "invitation to " + guild_name + " from " + from};
  }
  if (line == kGuildSummonLine) {
    return GuildAnswer{{notice(72, 6, from, kCharacterField, 17, kDemoMapKey, kCityField)},
                       "summon by " + from + " to " + kDemoMapKey};
  }
  if (line == kGuildChallengeLine) {
    const std::string enemy(kOtherGuilds[kChallengingGuild].name);
    return GuildAnswer{{notice(39, 6, enemy, kNameField, 27, from, kCharacterField)},
                       "challenge from " + enemy + " by " + from};
  }
  return std::nullopt;
}

}  // namespace qm::dev_world
