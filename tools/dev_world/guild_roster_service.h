// The demo guild's people: the members seated at the founding with their
// ranks, roles, kicks, summons and the leadership, the players asking to join,
// the join log and the top donors, answered at the offsets the client reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/message_reader.h"
#include "tools/dev_world/guild_service.h"

namespace qm::dev_world::guild_roster {

// Ranks as the client names them.
inline constexpr std::uint8_t kLeader = 0;
inline constexpr std::uint8_t kCaptain = 1;
inline constexpr std::uint8_t kVeteran = 2;
inline constexpr std::uint8_t kMember = 3;
// Results the client tells apart.
inline constexpr std::uint8_t kDone = 0;
inline constexpr std::uint8_t kRefused = 1;
inline constexpr std::uint8_t kNotFound = 7;
inline constexpr std::uint8_t kNotAllowed = 10;
inline constexpr std::size_t kCharacterField = 11;
inline constexpr std::size_t kNameField = 21;
// How long a summoned member cannot be summoned again.
inline constexpr std::uint32_t kSummonCooldownS = 300;

// The 7-byte reply to `request`: its sub-code plus one, `code` at 6.
Bytes result_reply(std::uint16_t request, std::uint8_t code);
GuildAnswer result(std::uint16_t request, std::uint8_t code, std::string record);
// The text of the field at `at`, cut to `field` - 1 characters.
std::string field_text(const qm::common::MessageReader& request, std::size_t at, std::size_t field);
// Unix seconds as "YYYY-MM-DD HH:MM", in UTC.
std::string date_text(std::uint32_t seconds);

// Seats every demo character of `accounts` but the player, and for a guild
// the player founded the first players asking to join; logs their joining.
void seat_members(DemoGuild& guild, const AccountBook& accounts, const GuildAsker& asker);
// The members reply (24): the player's line first.
Bytes members_reply(const DemoGuild& guild, const GuildAsker& asker);
// One more demo player asking to join; false when the list is full.
bool add_asker(DemoGuild& guild, std::uint32_t now_seconds);
// The pending requests reply (18).
Bytes join_requests_reply(const DemoGuild& guild);

// The answer to a members, join or donors request of `type`, none for a
// request of another type. The request is long enough for its fields.
std::optional<GuildAnswer> answer_roster_request(DemoGuild& guild, const GuildAsker& asker, std::uint16_t type,
                                                 const qm::common::MessageReader& request);

}  // namespace qm::dev_world::guild_roster
