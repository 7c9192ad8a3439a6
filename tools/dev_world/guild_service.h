// The development server's guild: one demo guild per connection, founded by
// the player's create request or joined through an invitation and gone again
// on disband or leave, with the info, members, vault and log replies at the
// offsets the client reads. A fixed list of other guilds answers searches,
// join requests and war challenges; "/dev" lines bring their notices.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/dev_world/accounts.h"
#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::uint32_t kGuildRequestId = 0x1C000003;
inline constexpr std::uint32_t kGuildReplyId = 0x1C000004;

// Currencies of the pool, in the order the donate request numbers them.
enum class GuildCurrency : std::uint8_t { gold, majestics, contribution, enemy_kills };
inline constexpr std::size_t kGuildCurrencies = 4;
// Warehouse, captains, raid masters, hunt masters, summons.
inline constexpr std::size_t kGuildUpgrades = 5;

// One item kept in the guild's vault.
struct DemoVaultItem {
  std::int16_t item = 0;  // 0: an empty slot
  std::int32_t amount = 1;
  std::int16_t durability = 0;
  std::string depositor;
  std::uint32_t added_at = 0;  // Unix seconds
};
inline constexpr std::size_t kDemoVaultSlots = 100;

// A member besides the player, as the members list shows them.
struct DemoGuildMember {
  std::string name;
  std::uint8_t rank = 3;
  bool online = false;
  bool raid_master = false;
  bool hunt_master = false;
  std::int32_t donated = 0;
  std::uint16_t war_kills = 0;
  std::uint32_t joined_at = 0;        // Unix seconds
  std::uint32_t summon_ready_at = 0;  // Unix seconds
};
// Someone outside asking to join the player's guild.
struct DemoJoinRequest {
  std::string name;
  std::uint16_t level = 1;
  std::string requested;  // the date as the form shows it
};
struct DemoJoinLogLine {
  std::string player;
  std::string accepted_by;
  std::string date;
};
struct DemoBankLogLine {
  std::string player;
  bool withdrawal = false;
  std::string item;
  std::int32_t amount = 0;
  std::uint32_t time = 0;  // Unix seconds
};
// The lists the guild window shows hold no more than these: the members with
// the player, the pending requests and each log (its oldest lines go first).
inline constexpr std::size_t kGuildMemberCap = 128;
inline constexpr std::size_t kGuildJoinRequestCap = 50;
inline constexpr std::size_t kGuildLogCap = 50;
inline constexpr std::size_t kGuildLogoBytes = 4096;

struct DemoGuild {
  bool exists = false;
  std::string name;
  std::string founder;
  std::uint32_t founded_at = 0;  // Unix seconds
  std::array<std::int32_t, kGuildCurrencies> pool{};
  // What the player gave, credited to their line of the members list.
  std::int32_t donated = 0;
  std::array<std::uint16_t, kGuildUpgrades> upgrades{};
  std::uint8_t icon = 0;
  bool recruiting = true;
  std::string motd;
  // 0 Leader (a guild the player founded), 3 Member (one they joined).
  std::uint8_t own_rank = 0;
  // Slot by slot; withdrawing empties a slot, and the bag is not changed.
  std::vector<DemoVaultItem> vault;
  std::uint8_t withdrawals_today = 0;
  // The other members, seated from the demo characters at the founding.
  std::vector<DemoGuildMember> members;
  std::vector<DemoJoinRequest> join_requests;
  // Newest line first.
  std::vector<DemoJoinLogLine> join_log;
  std::vector<DemoBankLogLine> bank_log;
  // The player's donations by currency, for the top donors list.
  std::array<std::int32_t, kGuildCurrencies> given{};
  bool own_raid_master = false;
  bool own_hunt_master = false;
  // The uploaded custom logo (icon 255), at most kGuildLogoBytes.
  Bytes logo;
  // How many demo askers have come so far; the next one's name follows.
  std::uint32_t askers = 0;
};

// The chat lines that bring a guild invitation (notice 8), a summon (72)
// and a war challenge (39) from another demo character.
inline constexpr std::string_view kGuildInviteLine = "/dev guild invite";
inline constexpr std::string_view kGuildSummonLine = "/dev summon";
inline constexpr std::string_view kGuildChallengeLine = "/dev challenge";
// The chat line that brings one more player asking to join the player's guild.
inline constexpr std::string_view kGuildAskLine = "/dev guild ask";
// The guilds besides the player's that the search lists.
inline constexpr std::size_t kDemoGuildCount = 12;

// The player's body model and the time the answers are stamped with.
struct GuildAsker {
  std::string name;
  std::uint16_t player_type = 1;
  std::uint32_t now_seconds = 0;
  // What a deposit takes from; none refuses deposits.
  DemoBag* bag = nullptr;
  bool at_war = false;
};

// The guild request message 0x1C000003.
bool is_guild_message(const Bytes& message);

struct GuildAnswer {
  GuildAnswer() = default;
  GuildAnswer(std::vector<Bytes> replies, std::string line) : messages(std::move(replies)), record(std::move(line)) {}
  std::vector<Bytes> messages;
  std::string record;
  // The war the answer starts (the enemy's name) or ends, which the caller runs.
  std::string war_declared_on;
  bool war_cancelled = false;
};
// Answers one guild request of `asker`. The members list holds the player as
// the Leader and the other demo characters of `accounts`. A request too short
// for its fields, or of a type this stand-in does not serve, is noted and
// answered with nothing.
GuildAnswer answer_guild_message(DemoGuild& guild, const AccountBook& accounts, const GuildAsker& asker,
                                 const Bytes& message);

// The notice one of the "/dev" guild lines asks for, sent in the name of
// `sender` (another demo character; a stand-in name without one); none for
// any other line.
std::optional<GuildAnswer> answer_guild_dev_line(std::string_view line, const DemoCharacter* sender);

// kGuildAskLine: one more demo player asks to join the player's guild, and
// the pending list follows; none for any other line.
std::optional<GuildAnswer> answer_guild_ask_line(std::string_view line, DemoGuild& guild, std::uint32_t now_seconds);

}  // namespace qm::dev_world
