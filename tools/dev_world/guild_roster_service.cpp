// The demo guild's members and join requests. Leadership is the only rule
// kept: the Leader and Captains manage the others, as the window's buttons
// assume; everything else is granted.
#include "tools/dev_world/guild_roster_service.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <string_view>

#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world::guild_roster {

namespace {

using qm::common::MessageReader;
using qm::test::MessageBuilder;

// Sub-codes of the requests. A reply carries the request's code plus one, so a kick, 13, is
// answered with 14. kSummonResult is the exception: it is already the reply's own code.
constexpr std::uint16_t kSetRank = 11;
constexpr std::uint16_t kKick = 13;
constexpr std::uint16_t kListRequests = 17;
constexpr std::uint16_t kAccept = 19;
constexpr std::uint16_t kReject = 21;
constexpr std::uint16_t kJoinLog = 49;
constexpr std::uint16_t kSetRole = 63;
constexpr std::uint16_t kTransfer = 67;
constexpr std::uint16_t kTopDonors = 69;
constexpr std::uint16_t kSummon = 71;
constexpr std::uint16_t kSummonResult = 75;

// The result code sits at byte 6, the last of these 7 bytes.
constexpr std::size_t kResultSize = 7;
constexpr std::size_t kCityField = 16;
constexpr std::size_t kDateField = 20;
constexpr std::size_t kListStart = 10;
// The entry sizes are strides counted from kListStart, and the reply builders write at fixed
// offsets inside them, so a size and its offsets must change together. A donor entry is 12 bytes
// plus four 4-byte amounts, which makes 28.
constexpr std::size_t kMemberEntry = 52;
constexpr std::size_t kRequestEntry = 34;
constexpr std::size_t kJoinLogEntry = 42;
constexpr std::size_t kDonorEntry = 28;
// The client takes a list of 10 bytes or fewer for no reply at all, so an
// empty list carries one byte more to replace the last one.
constexpr std::size_t kEmptyListSize = kListStart + 1;
// Applied after sorting, so the cut drops the smallest givers.
constexpr std::size_t kTopDonorsShown = 30;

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
// Values follow the field order of MemberLine. seat_members picks a line by seat number modulo the
// table's size, so the fourth character seated gets the first line again.
constexpr MemberLine kMemberLines[] = {
    {kCaptain, true, false, 12000, 14, 300},
    {kVeteran, false, true, 4500, 3, 0},
    {kMember, true, false, 800, 0, 75},
};
constexpr std::uint32_t kLastSeenAgo = 2 * 3600 + 10 * 60;

// Who asks to join, in turn; names no demo account takes. A new guild has
// the first two waiting.
struct Asker {
  std::string_view name;
  std::uint16_t level;
};
// Name and level are looked up with the same turn modulo the table's size, so entries may be added
// without changing asker_name or add_asker.
constexpr Asker kAskers[] = {{"Tamsin", 12}, {"Orrin", 7}, {"Wendel", 23}, {"Ysolde", 15}, {"Hadrik", 31}, {"Mirel", 9}};
constexpr std::uint32_t kFirstAskers = 2;
constexpr std::uint32_t kAskedAgoS = 3 * 3600;

// Both sides are lowered first, so names that differ only in letter case count as the same person
// in lookups, duplicates and the check for the player's own name.
bool same_name(std::string_view a, std::string_view b) { return lowered(a) == lowered(b); }

// Finds another member, never the player, who is not stored in guild.members. The pointer goes
// into the vector, so it must not be used after a member is added or erased. Null means no match.
DemoGuildMember* member_named(DemoGuild& guild, std::string_view name) {
  const auto found = std::find_if(guild.members.begin(), guild.members.end(),
                                  [&](const DemoGuildMember& m) { return same_name(m.name, name); });
  return found == guild.members.end() ? nullptr : &*found;
}

template <typename Line>
void log_newest(std::vector<Line>& log, Line line) {
  // Newest lines sit at the front, so cutting the tail at the cap drops the oldest.
  log.insert(log.begin(), std::move(line));
  if (log.size() > kGuildLogCap) log.resize(kGuildLogCap);
}

// The Leader manages everyone else; a Captain only Veterans and Members.
bool may_manage(const DemoGuild& guild, const DemoGuildMember& member) {
  // A smaller number is a higher rank, so "rank > kCaptain" means below Captain. A player of any
  // lower rank than Captain matches neither half and manages nobody.
  return (guild.own_rank == kLeader && member.rank != kLeader) ||
         (guild.own_rank == kCaptain && member.rank > kCaptain);
}
bool leadership(const DemoGuild& guild) { return guild.own_rank <= kCaptain; }

// Checks run in order: unknown name, then a rank out of range, then permission, so the first
// failure decides the code. Leader is outside the accepted range because leadership moves through
// transfer, which also steps the player down.
GuildAnswer set_rank(DemoGuild& guild, const MessageReader& request) {
  const std::string name = field_text(request, 6, kCharacterField);
  const std::uint8_t rank = request.u8(17);
  const std::string what = "rank of " + name + " " + std::to_string(rank);
  DemoGuildMember* member = member_named(guild, name);
  if (member == nullptr) return result(kSetRank, kNotFound, what + ": no such member");
  if (rank < kCaptain || rank > kMember) return result(kSetRank, kRefused, what + " refused");
  if (!may_manage(guild, *member)) return result(kSetRank, kNotAllowed, what + ": not allowed");
  member->rank = rank;
  return result(kSetRank, kDone, what);
}

GuildAnswer kick(DemoGuild& guild, const MessageReader& request) {
  const std::string name = field_text(request, 6, kCharacterField);
  DemoGuildMember* member = member_named(guild, name);
  if (member == nullptr) return result(kKick, kNotFound, "kick " + name + ": no such member");
  if (!may_manage(guild, *member)) return result(kKick, kNotAllowed, "kick " + name + ": not allowed");
  // The pointer minus the start of the storage gives the member's index, which turns it back into
  // an iterator for erase. The pointer is dead afterwards, so the record uses the name copied from
  // the request.
  guild.members.erase(guild.members.begin() + (member - guild.members.data()));
  return result(kKick, kDone, "kick " + name);
}

// The player may take or drop a role of their own; the Leader sets anyone's.
GuildAnswer set_role(DemoGuild& guild, const GuildAsker& asker, const MessageReader& request) {
  const std::string name = field_text(request, 6, kCharacterField);
  const std::uint8_t role = request.u8(17);
  const bool assign = request.u8(18) != 0;
  const std::string what = std::string(assign ? "assign " : "remove ") + (role == 0 ? "raid" : "hunt") +
                           " master " + name;
  if (role > 1) return result(kSetRole, kRefused, "role " + std::to_string(role) + " refused");
  // This comes before the leadership check so that a player of any rank can change their own
  // roles. The player's name is cut to the field's length first, because the request could not
  // carry more of it and a long name would otherwise never match.
  if (same_name(name, asker.name.substr(0, kCharacterField - 1))) {
    (role == 0 ? guild.own_raid_master : guild.own_hunt_master) = assign;
    return result(kSetRole, kDone, what);
  }
  DemoGuildMember* member = member_named(guild, name);
  if (member == nullptr) return result(kSetRole, kNotFound, what + ": no such member");
  if (guild.own_rank != kLeader) return result(kSetRole, kNotAllowed, what + ": not allowed");
  (role == 0 ? member->raid_master : member->hunt_master) = assign;
  return result(kSetRole, kDone, what);
}

// Not request + 1: that sub-code is the summon notice of the summoned.
GuildAnswer summon_result(std::uint8_t code, std::string record) {
  return GuildAnswer{{result_reply(kSummonResult - 1, code)}, std::move(record)};
}

// The summon travels nowhere; the member's cooldown starts, and the member
// menu counts it down.
GuildAnswer summon(DemoGuild& guild, const GuildAsker& asker, const MessageReader& request) {
  const std::string name = field_text(request, 6, kCharacterField);
  if (!leadership(guild)) return summon_result(kNotAllowed, "summon " + name + ": not allowed");
  DemoGuildMember* member = member_named(guild, name);
  // An unknown name, an offline member and a running cooldown share one code; the record tells the
  // cooldown apart from the other two.
  if (member == nullptr || !member->online) return summon_result(kRefused, "summon " + name + ": not online");
  // A cooldown that ends exactly now no longer blocks: ready at 500 is refused at 499 and granted
  // at 500.
  if (member->summon_ready_at > asker.now_seconds) {
    return summon_result(kRefused, "summon " + name + ": cooling down");
  }
  member->summon_ready_at = asker.now_seconds + kSummonCooldownS;
  return summon_result(kDone, "summon " + name);
}

GuildAnswer transfer(DemoGuild& guild, const MessageReader& request) {
  const std::string name = field_text(request, 6, kCharacterField);
  if (guild.own_rank != kLeader) return result(kTransfer, kNotAllowed, "leadership to " + name + ": not allowed");
  DemoGuildMember* member = member_named(guild, name);
  if (member == nullptr) return result(kTransfer, kRefused, "leadership to " + name + ": no such member");
  // Both ranks change together, so the guild keeps one Leader. The player ends as Captain and can
  // no longer transfer or manage the new Leader.
  member->rank = kLeader;
  guild.own_rank = kCaptain;
  return result(kTransfer, kDone, "leadership to " + member->name);
}

// Serves both accept and reject, and type is also the base of the reply's sub-code. A refused
// accept leaves the request waiting; a successful answer of either kind removes it.
GuildAnswer answer_join(DemoGuild& guild, const GuildAsker& asker, std::uint16_t type, const MessageReader& request) {
  const std::string name = field_text(request, 6, kCharacterField);
  const bool accept = type == kAccept;
  const std::string what = std::string(accept ? "accept " : "reject ") + name;
  if (!leadership(guild)) return result(type, kNotAllowed, what + ": not allowed");
  const auto asking = std::find_if(guild.join_requests.begin(), guild.join_requests.end(),
                                   [&](const DemoJoinRequest& r) { return same_name(r.name, name); });
  if (asking == guild.join_requests.end()) return result(type, kRefused, what + ": no such request");
  if (accept) {
    // The player holds a seat without being in members, hence the + 1. With a cap of 50, the last
    // accept happens at 48 stored members and leaves 49 plus the player.
    if (guild.members.size() + 1 >= kGuildMemberCap) return result(type, kRefused, what + ": the guild is full");
    DemoGuildMember joined;
    joined.name = asking->name;
    joined.online = true;
    joined.joined_at = asker.now_seconds;
    guild.members.push_back(joined);
    log_newest(guild.join_log, DemoJoinLogLine{asking->name, asker.name.substr(0, kCharacterField - 1),
                                               date_text(asker.now_seconds)});
  }
  // The request is erased last because the new member and the log line are copied from it through
  // this iterator.
  guild.join_requests.erase(asking);
  return result(type, kDone, what);
}

Bytes join_log_reply(const DemoGuild& guild) {
  MessageBuilder m(kGuildReplyId, kJoinLog + 1);
  m.i16(6, static_cast<std::int16_t>(guild.join_log.size()));
  for (std::size_t i = 0; i < guild.join_log.size(); ++i) {
    const DemoJoinLogLine& line = guild.join_log[i];
    const std::size_t at = kListStart + i * kJoinLogEntry;
    m.text(at, line.player, kCharacterField).text(at + 11, line.accepted_by, kCharacterField);
    m.text(at + 22, line.date, kDateField);
  }
  // An empty log gives max(11, 10 + 0), so 11 bytes; a single line gives 10 + 42, so 52.
  return m.length(std::max(kEmptyListSize, kListStart + guild.join_log.size() * kJoinLogEntry)).bytes();
}

struct Donor {
  std::string name;
  std::array<std::int32_t, kGuildCurrencies> given{};
};

// Everyone who gave anything, the most gold first.
Bytes top_donors_reply(const DemoGuild& guild, const GuildAsker& asker) {
  std::vector<Donor> donors;
  // Any positive currency puts the player on the list, even with no gold. The other members have a
  // gold figure alone, so theirs must be above zero.
  if (std::any_of(guild.given.begin(), guild.given.end(), [](std::int32_t v) { return v > 0; })) {
    donors.push_back({asker.name.substr(0, kCharacterField - 1), guild.given});
  }
  for (const DemoGuildMember& member : guild.members) {
    if (member.donated > 0) donors.push_back({member.name, {member.donated, 0, 0, 0}});
  }
  // The sort is stable, so equal amounts keep their order: the player first, then the members as
  // stored.
  std::stable_sort(donors.begin(), donors.end(), [](const Donor& a, const Donor& b) { return a.given[0] > b.given[0]; });
  donors.resize(std::min(donors.size(), kTopDonorsShown));
  MessageBuilder m(kGuildReplyId, kTopDonors + 1);
  m.i16(6, static_cast<std::int16_t>(donors.size()));
  for (std::size_t i = 0; i < donors.size(); ++i) {
    const std::size_t at = kListStart + i * kDonorEntry;
    m.text(at, donors[i].name, kCharacterField);
    for (std::size_t c = 0; c < kGuildCurrencies; ++c) m.i32(at + 12 + 4 * c, donors[i].given[c]);
  }
  return m.length(std::max(kEmptyListSize, kListStart + donors.size() * kDonorEntry)).bytes();
}

// Turns count on past the table by numbering the names: with six entries, turn 1 is "Orrin" and
// turn 7 is "Orrin2". The cut keeps a numbered name within what a request field can carry.
std::string asker_name(std::uint32_t turn) {
  std::string name(kAskers[turn % std::size(kAskers)].name);
  if (turn >= std::size(kAskers)) name += std::to_string(turn / std::size(kAskers) + 1);
  return name.substr(0, kCharacterField - 1);
}

}  // namespace

// Builds the short reply shared by the requests that answer with just a code.
Bytes result_reply(std::uint16_t request, std::uint8_t code) {
  return MessageBuilder(kGuildReplyId, static_cast<std::uint16_t>(request + 1)).u8(6, code).length(kResultSize).bytes();
}

GuildAnswer result(std::uint16_t request, std::uint8_t code, std::string record) {
  GuildAnswer answer;
  answer.messages.push_back(result_reply(request, code));
  answer.record = std::move(record);
  return answer;
}

// Keeps at most field - 1 bytes, leaving room for a terminator. Stored member names are cut to the
// same length, so a name sent back by the client still matches.
std::string field_text(const MessageReader& request, std::size_t at, std::size_t field) {
  std::string text = request.text(at, field);
  if (text.size() > field - 1) text.resize(field - 1);
  return text;
}

// Formats in UTC, so the text doesn't depend on the server's time zone. The result is 16
// characters, such as "1970-01-02 00:00" for 86400, and fits the 20-byte field with its
// terminator. A failed conversion gives an empty string.
std::string date_text(std::uint32_t seconds) {
  const std::time_t when = seconds;
  std::tm parts{};
  if (gmtime_r(&when, &parts) == nullptr) return {};
  char text[kDateField] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
  return text;
}

// Rebuilds the members, log and requests from the account book, discarding whatever the three
// lists held. own_rank, founder and founded_at must be set beforehand, since ranks, dates and
// cooldowns derive from them.
void seat_members(DemoGuild& guild, const AccountBook& accounts, const GuildAsker& asker) {
  guild.members.clear();
  guild.join_log.clear();
  guild.join_requests.clear();
  std::size_t next = 0;
  for (const DemoCharacter* character : accounts.characters()) {
    if (guild.members.size() + 1 >= kGuildMemberCap) break;
    if (same_name(character->name, asker.name)) continue;
    // next moves on only for characters that are seated, so skipping the player doesn't use up a
    // line of the table.
    const MemberLine& line = kMemberLines[next++ % std::size(kMemberLines)];
    DemoGuildMember member;
    member.name = character->name.substr(0, kCharacterField - 1);
    member.rank = line.rank;
    // In a guild the player joined, its founder leads.
    if (guild.own_rank != kLeader && member.name == guild.founder) member.rank = kLeader;
    member.online = line.online;
    member.raid_master = line.raid_master;
    member.donated = line.donated;
    member.war_kills = line.war_kills;
    member.joined_at = guild.founded_at;
    member.summon_ready_at = guild.founded_at + line.summon_cooldown_s;
    // The founder joined through nobody, so no log line is written for them.
    if (member.name != guild.founder) {
      log_newest(guild.join_log, DemoJoinLogLine{member.name, guild.founder, date_text(guild.founded_at)});
    }
    guild.members.push_back(std::move(member));
  }
  if (guild.own_rank == kLeader) {
    // The min stops the unsigned subtraction from wrapping: at 5000 seconds the request is dated 0
    // rather than far in the future. Only a player who leads starts with requests waiting.
    for (std::uint32_t i = 0; i < kFirstAskers; ++i) add_asker(guild, asker.now_seconds - std::min(asker.now_seconds, kAskedAgoS));
  }
}

// Returns false when the request list is full, before a turn is used up.
bool add_asker(DemoGuild& guild, std::uint32_t now_seconds) {
  if (guild.join_requests.size() >= kGuildJoinRequestCap) return false;
  std::string name = asker_name(guild.askers++);
  // Skips names already held by a member or a waiting request, and each try uses up a turn. Names
  // that were rejected earlier are not remembered and come back only when the numbering reaches
  // them.
  while (member_named(guild, name) != nullptr ||
         std::any_of(guild.join_requests.begin(), guild.join_requests.end(),
                     [&](const DemoJoinRequest& r) { return same_name(r.name, name); })) {
    name = asker_name(guild.askers++);
  }
  // The counter already points at the next turn, so the name just chosen belongs to askers - 1.
  // Reading askers itself would pair the name with the following entry's level.
  const std::uint16_t level = kAskers[(guild.askers - 1) % std::size(kAskers)].level;
  guild.join_requests.push_back({name, level, date_text(now_seconds)});
  return true;
}

// Lists the player first, built on the spot from the guild's own_ fields, then the stored members.
// The list therefore has at least one entry and needs no padding for the empty case.
Bytes members_reply(const DemoGuild& guild, const GuildAsker& asker) {
  DemoGuildMember own;
  own.name = asker.name.substr(0, kCharacterField - 1);
  own.rank = guild.own_rank;
  own.online = true;
  own.raid_master = guild.own_raid_master;
  own.hunt_master = guild.own_hunt_master;
  own.donated = guild.donated;
  own.joined_at = guild.founded_at;
  const std::size_t count = std::min(guild.members.size() + 1, kGuildMemberCap);
  const std::uint32_t now = asker.now_seconds;
  MessageBuilder m(kGuildReplyId, 24);
  m.u8(6, static_cast<std::uint8_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    // Entry 0 is the player, so stored members are shifted by one: entry 3 is members[2].
    const DemoGuildMember& line = i == 0 ? own : guild.members[i - 1];
    const std::size_t at = kListStart + i * kMemberEntry;
    m.text(at, line.name, kCharacterField).u8(at + 11, line.rank).u8(at + 14, line.online ? 1 : 0);
    // Online members send 0 as their last-seen time; offline ones are shown as seen 7800 seconds
    // before now, held at 0 for small clocks.
    m.u32(at + 16, line.joined_at).u32(at + 20, line.online ? 0 : now - std::min(now, kLastSeenAgo));
    m.i32(at + 24, line.donated).u16(at + 28, line.war_kills).u8(at + 30, line.raid_master ? 1 : 0);
    m.u8(at + 31, line.hunt_master ? 1 : 0).text(at + 32, line.online ? kDemoMapDisplayName : "", kCityField);
    // Sends the seconds remaining, not the end time: a guild founded at 1000 with a 300-second
    // cooldown shows 200 at 1100. The comparison keeps an expired cooldown from wrapping.
    m.u16(at + 48, static_cast<std::uint16_t>(line.summon_ready_at > now ? line.summon_ready_at - now : 0));
  }
  return m.length(kListStart + kMemberEntry * count).bytes();
}

Bytes join_requests_reply(const DemoGuild& guild) {
  MessageBuilder m(kGuildReplyId, kListRequests + 1);
  m.u8(6, static_cast<std::uint8_t>(guild.join_requests.size()));
  for (std::size_t i = 0; i < guild.join_requests.size(); ++i) {
    const DemoJoinRequest& asking = guild.join_requests[i];
    const std::size_t at = kListStart + i * kRequestEntry;
    m.text(at, asking.name, kCharacterField).u16(at + 11, asking.level).text(at + 13, asking.requested, kDateField);
  }
  return m.length(std::max(kEmptyListSize, kListStart + guild.join_requests.size() * kRequestEntry)).bytes();
}

// Entry point for the roster requests. An empty optional means the sub-code belongs to something
// else, which differs from an answer with no messages, where the request was recognised.
std::optional<GuildAnswer> answer_roster_request(DemoGuild& guild, const GuildAsker& asker, std::uint16_t type,
                                                 const MessageReader& request) {
  const bool ours = type == kSetRank || type == kKick || type == kListRequests || type == kAccept ||
                    type == kReject || type == kJoinLog || type == kSetRole || type == kTransfer ||
                    type == kTopDonors || type == kSummon;
  if (!ours) return std::nullopt;
  if (!guild.exists) {
    const bool list = type == kListRequests || type == kJoinLog || type == kTopDonors;
    const std::string what = "request " + std::to_string(type) + ": no guild";
    // Without a guild, list requests get a record but no message, while actions are refused with a
    // code.
    if (list) return GuildAnswer{{}, what};
    return type == kSummon ? summon_result(kRefused, what) : result(type, kRefused, what);
  }
  switch (type) {
    case kSetRank: return set_rank(guild, request);
    case kKick: return kick(guild, request);
    case kListRequests:
      return GuildAnswer{{join_requests_reply(guild)}, "join requests " + std::to_string(guild.join_requests.size())};
    case kAccept:
    case kReject: return answer_join(guild, asker, type, request);
    case kJoinLog: return GuildAnswer{{join_log_reply(guild)}, "join log " + std::to_string(guild.join_log.size())};
    case kSetRole: return set_role(guild, asker, request);
    case kTransfer: return transfer(guild, request);
    case kTopDonors: return GuildAnswer{{top_donors_reply(guild, asker)}, "top donors"};
    // Only kSummon can reach the default, because the check at the top let nothing else through. A
    // new sub-code needs both an entry there and a case here, or it would be handled as a summon.
    default: return summon(guild, asker, request);
  }
}

}  // namespace qm::dev_world::guild_roster
