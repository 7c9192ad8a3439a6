// What the server last told the client about the player's guild, held by the
// game screen: the guild windows read it every frame and never wait for an
// answer; the guild notifications fill it and raise the refresh flags.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client/windows/guild/guild_panel_state.h"

class CGame;

inline constexpr std::size_t kGuildRosterSize = 128;
inline constexpr std::size_t kGuildWarehouseSlots = 100;
inline constexpr std::size_t kGuildJoinRequests = 50;
inline constexpr std::size_t kGuildSearchResults = 20;
inline constexpr std::size_t kGuildBankLogSize = 50;
inline constexpr std::size_t kGuildJoinLogSize = 50;
inline constexpr std::size_t kGuildTopDonors = 30;
inline constexpr std::size_t kGuildWarHistory = 5;
inline constexpr std::size_t kGuildChatLines = 64;
inline constexpr std::size_t kGuildChatTextBytes = 127;
inline constexpr std::size_t kGuildLeaderAppearance = 68;
// The server reports a status for each founding-member candidate the create
// window invites; more names than this are not kept.
inline constexpr std::size_t kGuildCandidateLimit = 64;

// Texts are zero-terminated within their width.
template <std::size_t N>
using GuildText = std::array<char, N>;

struct GuildWarHistoryEntry {
  GuildText<21> opponent{};
  std::uint16_t own_score = 0;
  std::uint16_t enemy_score = 0;
  // 1 won, anything else lost.
  std::uint8_t won = 0;
};

struct GuildMember {
  GuildText<11> name{};
  std::uint8_t rank = 0;
  std::uint16_t extra_word = 0;
  std::uint8_t online = 0;
  // Unix seconds; 0 when the server sent none.
  std::int32_t joined_at = 0;
  std::int32_t last_seen_at = 0;
  std::int32_t donated = 0;
  std::uint16_t war_kills = 0;
  std::uint8_t raid_master = 0;
  std::uint8_t hunt_master = 0;
  // Where an online member is; may be empty.
  GuildText<16> map{};
  // Seconds left when the list arrived.
  std::int32_t summon_cooldown_s = 0;
};

struct GuildVaultSlot {
  std::uint8_t occupied = 0;
  GuildText<42> item_name{};
  std::int32_t amount = 0;
  std::int32_t value_a = 0;
  std::uint8_t colour = 0;
  std::uint16_t display_id = 0;
  std::uint16_t value_b = 0;
  GuildText<11> added_by{};
  std::uint16_t item_id = 0;
  std::uint16_t durability = 0;
  // Unix seconds.
  std::int64_t added_at = 0;
  std::array<std::uint8_t, 6> attributes{};
  std::array<std::uint16_t, 3> instance_words{};
};

struct GuildJoinRequest {
  GuildText<11> name{};
  std::uint16_t level = 0;
  // The request date as text.
  GuildText<20> requested{};
};

struct GuildListEntry {
  GuildText<21> name{};
  std::uint16_t members = 0;
  GuildText<16> city{};
  std::uint8_t level = 0;
  std::uint8_t icon = 0;
};

struct GuildBankLogEntry {
  GuildText<11> player{};
  // 0 deposit, else withdrawal.
  std::uint8_t withdrawal = 0;
  GuildText<42> item{};
  std::uint32_t value = 0;
  // Unix seconds.
  std::int64_t time = 0;
};

struct GuildJoinLogEntry {
  GuildText<11> player{};
  GuildText<11> accepted_by{};
  GuildText<20> date{};
};

struct GuildDonor {
  GuildText<11> name{};
  std::int32_t gold = 0;
  std::int32_t majestics = 0;
  std::int32_t contribution = 0;
  std::int32_t eks = 0;
};

struct GuildChatLine {
  GuildText<kGuildChatTextBytes + 1> text{};
  std::uint8_t rank = 0;
};

struct GuildInvitation {
  std::uint8_t pending = 0;
  GuildText<21> guild{};
  GuildText<11> inviter{};
};

struct GuildWarChallenge {
  std::uint8_t pending = 0;
  GuildText<21> guild{};
  GuildText<11> declared_by{};
};

struct GuildSummon {
  std::uint8_t pending = 0;
  GuildText<11> summoner{};
  GuildText<16> map{};
};

// The weekly ladder record comes with the panel state it grew from.
struct GuildState : GuildPanelState {
  // The guild record.
  GuildText<21> name{};
  GuildText<11> founder{};
  GuildText<16> city{};
  // 0 Leader, 1 Captain, 2 Veteran, 3 Member.
  std::uint8_t own_rank = 255;
  std::uint16_t member_count = 0;
  std::uint16_t member_max = 0;
  std::int32_t gold = 0;
  std::int32_t majestics = 0;
  std::int32_t contribution = 0;
  std::int32_t eks = 0;
  std::int16_t war_wins = 0;
  std::int16_t war_losses = 0;
  std::array<GuildWarHistoryEntry, kGuildWarHistory> war_history{};
  std::int32_t war_history_count = 0;
  // The leader's look kind (0 or less: no figure) and look block.
  std::int16_t leader_look_kind = 0;
  std::array<std::uint8_t, kGuildLeaderAppearance> leader_look{};
  GuildText<38> motd{};
  std::int16_t level = 0;
  std::int32_t exp = 0;
  std::int32_t exp_next = 0;
  // 0 none, 1..n a preset icon, 255 a custom logo from the mark cache.
  std::uint8_t icon = 0;
  // Warehouse, captains, raid masters, hunt masters, summons.
  std::array<std::uint16_t, 5> upgrade_levels{};
  std::uint8_t recruitment_open = 0;
  std::uint8_t captains_in_use = 0;
  std::uint8_t raid_masters_in_use = 0;
  std::uint8_t hunt_masters_in_use = 0;
  // Set by a whole guild record, cleared when the player leaves the guild.
  std::uint8_t info_loaded = 0;

  std::array<GuildMember, kGuildRosterSize> members{};
  std::int32_t members_listed = 0;
  std::array<GuildVaultSlot, kGuildWarehouseSlots> vault{};
  std::int32_t vault_count = 0;
  std::int32_t withdrawals_today = 0;
  std::array<GuildJoinRequest, kGuildJoinRequests> join_requests{};
  std::int32_t join_request_count = 0;
  std::array<GuildListEntry, kGuildSearchResults> guild_list{};
  std::int32_t guild_list_count = 0;
  // The counts of the three logs below are the server's signed counts: 0 or
  // less means an empty list.
  std::array<GuildBankLogEntry, kGuildBankLogSize> bank_log{};
  std::int32_t bank_log_count = 0;
  std::array<GuildJoinLogEntry, kGuildJoinLogSize> join_log{};
  std::int32_t join_log_count = 0;
  std::array<GuildDonor, kGuildTopDonors> top_donors{};
  std::int32_t top_donor_count = 0;

  // A ring: line (written mod 64) is the next one overwritten.
  std::array<GuildChatLine, kGuildChatLines> chat_lines{};
  std::int32_t chat_count = 0;
  std::int32_t chat_head = 0;

  // The current war, as the last war status left it.
  std::uint8_t war_active = 0;
  GuildText<21> war_own_guild{};
  GuildText<21> war_enemy_guild{};
  std::int16_t war_own_kills = 0;
  std::int16_t war_enemy_kills = 0;
  // Kept from the reply, not shown.
  std::int32_t war_extra = 0;
  std::uint32_t war_updated_ms = 0;

  GuildInvitation invitation;
  GuildWarChallenge war_challenge;
  GuildSummon summon;

  std::uint8_t last_reply_result = 0;
  std::int16_t last_reply_sub_code = 0;

  // Written by the guild window: the guild being created, its emblem and
  // founders, and the icon asked for until the server agrees.
  std::string pending_create_name;
  std::uint8_t pending_emblem = 0;
  std::uint8_t last_icon_choice = 0;
  std::uint8_t icon_choice_pending = 0;
  std::vector<std::string> pending_founders;
  // 255 invited and unanswered; other values as the server reports them.
  std::map<std::string, std::uint8_t> founder_status;
  // When each founder was invited, on the game's frame clock.
  std::map<std::string, std::uint32_t> founder_invite_time;

  // The guild window asks again for the record and the member list.
  std::uint8_t refresh_info = 0;
  std::uint8_t refresh_members = 0;

  CGame* game = nullptr;

  // Notification 3070: event byte, member name and value byte.
  void on_member_event(std::uint8_t event, std::string_view name, std::uint8_t value);
  // Guild chat: empty texts are ignored; the rank byte travels with the line.
  void add_chat_line(std::string_view text, std::uint8_t rank);
  // The newest filled line equal to `old_text` (cut to 127 bytes) becomes
  // `replacement`; nothing when none matches.
  void replace_chat_line(std::string_view old_text, std::string_view replacement);
};

// Writes at most N - 1 bytes of `text` and zeroes the rest of the field.
template <std::size_t N>
void set_guild_text(GuildText<N>& field, std::string_view text) {
  field.fill('\0');
  const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  text.copy(field.data(), n);
}

// The field's text up to its first zero, never past its width.
template <std::size_t N>
std::string_view guild_field_text(const GuildText<N>& field) {
  std::size_t n = 0;
  while (n < N && field[n] != '\0') ++n;
  return {field.data(), n};
}
