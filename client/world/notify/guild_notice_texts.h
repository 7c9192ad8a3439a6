// The event and log lines of the guild notifications, in one place so tests
// compare them and readers find them.
#pragma once

#include <cstdint>

namespace guild_text {

// Command replies and plain guild lines; member greetings and log-ons use
// the guild social colour.
inline constexpr std::uint8_t kReplyColour = 0;
inline constexpr std::uint8_t kSocialColour = 11;

inline constexpr char kCreated[] = "Guild created successfully!";
// A printf format taking one int. on_creation_result formats it into 96 bytes, so a longer wording
// would be cut at 95 characters.
inline constexpr char kInvitationsSent[] = "%d invitation(s) sent to the founding members.";
// The amounts in this line and the next two are plain text. The client picks the line from result
// 2, 3 or 4 and compares no gold, level or agility itself, so the numbers must be kept in step
// with the server's rules by hand.
inline constexpr char kCreateNoGold[] = "Not enough gold to create guild (need 5000).";
inline constexpr char kCreateLevel[] = "Level too low to create guild (need 180).";
inline constexpr char kCreateAgility[] = "Not enough agility to create guild (need 10).";
inline constexpr char kCreateInGuild[] = "You are already in a guild.";
inline constexpr char kCreateNameTaken[] = "Guild name is already taken.";
// Also covers creation results that have no text of their own.
inline constexpr char kCreateFailed[] = "Failed to create guild.";
inline constexpr char kDisbanded[] = "Guild has been disbanded.";
// Disband result 11.
inline constexpr char kDisbandBankItems[] = "Cannot disband: withdraw all bank items first.";
inline constexpr char kLeft[] = "You left the guild.";
// Leave result 10; the same number means "not allowed" in the replies of on_command_reply.
inline constexpr char kLeaderCannotLeave[] = "Leader cannot leave. Disband instead.";
// Result 21 means an enemy faction for inviting, requesting to join and accepting alike, with a
// separate text for each command.
inline constexpr char kInviteEnemyFaction[] = "Cannot invite an enemy faction player.";
inline constexpr char kJoined[] = "You joined the guild!";
inline constexpr char kJoinRequestSent[] = "Join request sent!";
inline constexpr char kGuildNotFound[] = "Guild not found.";
inline constexpr char kJoinRequestPending[] = "You already have a pending request.";
inline constexpr char kJoinEnemyFaction[] = "Cannot join an enemy faction's guild.";
inline constexpr char kAcceptEnemyFaction[] = "Cannot accept an enemy faction player.";
inline constexpr char kDonated[] = "Donation successful!";
inline constexpr char kDonateNoGold[] = "Not enough gold.";
// Stands for donation results other than 0 and 2.
inline constexpr char kDonateFailed[] = "Donation failed.";
inline constexpr char kUpgradeBought[] = "Guild upgrade purchased!";
inline constexpr char kUpgradeNoResources[] = "Not enough resources in the guild pool.";
inline constexpr char kUpgradeNotMaster[] = "Only the Guildmaster can buy upgrades.";
inline constexpr char kUpgradeFailed[] = "Guild upgrade failed.";
// Success has no matching text: the member list is refreshed instead.
inline constexpr char kRolesNotMaster[] = "Only the Guildmaster can assign roles.";
// As with roles, success is silent and refreshes the guild information.
inline constexpr char kRecruitmentNotLeader[] = "Only guild leadership can change recruitment.";
inline constexpr char kTransferred[] = "Guild leadership transferred.";
inline constexpr char kTransferNotMaster[] = "Only the Guild Master can transfer leadership.";
inline constexpr char kTransferFailed[] = "Leadership transfer failed.";
// The summon and war-cancel commands have a text for result 10 alone; their other results pass
// without a line.
inline constexpr char kSummonNotLeader[] = "Only guild leadership can summon members.";
inline constexpr char kCancelWarNotLeader[] = "Only guild leadership can cancel the war.";

// Member events.
inline constexpr char kWelcomeHead[] = "[Guild]: Welcome \"";
// Starts with the quote that the head leaves open, so the bare member name goes between the two:
// [Guild]: Welcome "Name" to the guild!
inline constexpr char kWelcomeTail[] = "\" to the guild!";
inline constexpr char kRemovedHead[] = "You have been removed from the guild";
// Closes a quote too, so the text put before it has to open one ahead of the name.
inline constexpr char kLoggedOnTail[] = "\" Has Logged On.";
inline constexpr char kLostRoleHead[] = "[Guild]: \"";
inline constexpr char kRaidMaster[] = "Raid Master";
inline constexpr char kHuntMaster[] = "Hunt Master";
inline constexpr char kBothMasters[] = "Raid/Hunt Master";

// Log lines of the mark cache; each summarises what happened since the last.
inline constexpr char kMarkCacheFullLine[] =
    "[guild] caché de marcas llena (%zu marcas): %zu liberadas, las menos usadas";
// The single %zu takes the std::size_t count from log_turn; the placeholder and the argument must
// change together.
inline constexpr char kUnrequestedMarkLine[] = "[guild] marcas de gremio descartadas sin haberlas pedido: %zu";

}  // namespace guild_text
