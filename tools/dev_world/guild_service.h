// The development server's guild: one demo guild per connection, founded by
// the player's create request or joined through an invitation and gone again
// on disband or leave, with the info, members and vault replies at the
// offsets the client reads. A fixed list of other guilds answers searches,
// join requests and war challenges; "/dev" lines bring their notices.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/accounts.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::uint32_t kGuildRequestId = 0x1C000003;
inline constexpr std::uint32_t kGuildReplyId = 0x1C000004;

// Currencies of the pool, in the order the donate request numbers them.
enum class GuildCurrency : std::uint8_t { gold, majestics, contribution, enemy_kills };
inline constexpr std::size_t kGuildCurrencies = 4;
// Warehouse, captains, raid masters, hunt masters, summons.
inline constexpr std::size_t kGuildUpgrades = 5;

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
};

// The chat lines that bring a guild invitation (notice 8), a summon (72)
// and a war challenge (39) from another demo character.
inline constexpr std::string_view kGuildInviteLine = "/dev guild invite";
inline constexpr std::string_view kGuildSummonLine = "/dev summon";
inline constexpr std::string_view kGuildChallengeLine = "/dev challenge";
// The guilds besides the player's that the search lists.
inline constexpr std::size_t kDemoGuildCount = 12;

// The player's body model and the time the answers are stamped with.
struct GuildAsker {
  std::string name;
  std::uint16_t player_type = 1;
  std::uint32_t now_seconds = 0;
};

// The guild request message 0x1C000003.
bool is_guild_message(const Bytes& message);

struct GuildAnswer {
  std::vector<Bytes> messages;
  std::string record;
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

}  // namespace qm::dev_world
