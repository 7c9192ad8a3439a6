// The guild notifications: the guild message's own sub-codes, which fill the
// game screen's guild state and the player's guild in CGame, post the
// command replies and send the follow-up requests of a guild creation.
#pragma once

#include <cstdint>

#include "client/world/notify/notify_families.h"

class CGame;
class Screen_OnGame;
struct GuildState;

namespace guild_notices {

// A reply shorter than this carries only its result byte.
inline constexpr std::size_t kShortFormLimit = 10;
// A guild record at least this long is a whole one; shorter means no guild.
inline constexpr std::size_t kGuildRecordSize = 348;

void on_message(CGame& game, Screen_OnGame& screen, const NotifyReader& message);

// Membership replies (result byte at 6).
void on_creation_result(CGame& game, GuildState& state, std::uint8_t result);
void on_disband_result(CGame& game, GuildState& state, std::uint8_t result);
void on_leave_result(CGame& game, GuildState& state, std::uint8_t result);
void on_invitation(GuildState& state, const NotifyReader& message);
void on_invite_result(CGame& game, GuildState& state, std::uint8_t result);
void on_joined(CGame& game, GuildState& state, std::uint8_t result);
void on_join_request_result(CGame& game, GuildState& state, std::uint8_t result);
void on_accept_result(CGame& game, GuildState& state, std::uint8_t result);
void on_donation_result(CGame& game, GuildState& state, std::uint8_t result);
void on_mark_change_result(CGame& game, GuildState& state, std::uint8_t result);
void record_reply(GuildState& state, std::uint16_t sub_code, std::uint8_t result);
// Name zeroed, rank -1, war flag 0, and the state's guild gone.
void clear_player_guild(CGame& game, GuildState& state);

// The guild record and the lists of the guild window.
void on_guild_record(CGame& game, GuildState& state, const NotifyReader& message);
void on_roster(GuildState& state, const NotifyReader& message);
void on_vault(GuildState& state, const NotifyReader& message);
void on_join_requests(GuildState& state, const NotifyReader& message);
void on_guild_list(GuildState& state, const NotifyReader& message);
void on_bank_log(GuildState& state, const NotifyReader& message);
void on_join_log(GuildState& state, const NotifyReader& message);
void on_top_donors(GuildState& state, const NotifyReader& message);

// War, challenge, summon and the founding candidates.
void on_war_status(CGame& game, GuildState& state, const NotifyReader& message);
void on_war_ended(CGame& game, GuildState& state, const NotifyReader& message);
void on_war_challenge(GuildState& state, const NotifyReader& message);
void on_summon(GuildState& state, const NotifyReader& message);
void on_founder_status(GuildState& state, const NotifyReader& message);

}  // namespace guild_notices
