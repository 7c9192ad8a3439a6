// The replies to the player's own guild commands: creating (with the mark and
// the founders' invitations it sends on), disbanding, leaving, invitations,
// joining, join requests, donations and the mark change.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "client/core/game.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/guild/guild_state.h"
#include "client/world/notify/guild_notice_texts.h"
#include "client/world/notify/guild_notices.h"
#include "client/world/player/player_record.h"

namespace t = guild_text;

namespace {

constexpr std::uint16_t kSetMarkRequest = 56;
constexpr std::uint16_t kInviteRequest = 7;
constexpr std::size_t kInviteNameChars = 10;
constexpr std::size_t kFounderChars = 10;
constexpr std::size_t kCityChars = 15;
// Shown as the member limit right after creation, before a guild record has been read.
constexpr std::uint16_t kStartingCapacity = 128;
constexpr std::int32_t kMemberRank = 3;
constexpr std::uint8_t kDone = 0;

void post(CGame& game, const char* text) { game.add_event_message(text, t::kReplyColour, true); }

// Falls back to the character name held by the game while there is no player object.
std::string own_name(const CGame& game) {
  return game.player != nullptr ? game.player->name : game.m_character_name;
}

// The mark goes at byte 6, the offset where the replies begin their own fields. The answer comes
// back as sub-code 57.
void send_set_mark(CGame& game, std::uint8_t mark) {
  GuildCommand request(kSetMarkRequest);
  request.u8(6, mark);
  game.send_message(request.data(), request.size());
}

void send_invite(CGame& game, const std::string& name) {
  GuildCommand request(kInviteRequest);
  request.text(6, name, kInviteNameChars);
  game.send_message(request.data(), request.size());
}

// Called for non-zero results; a code without its own text gets the general failure line.
const char* creation_failure(std::uint8_t result) {
  switch (result) {
    case 2: return t::kCreateNoGold;
    case 3: return t::kCreateLevel;
    case 4: return t::kCreateAgility;
    case 5: return t::kCreateInGuild;
    case 9: return t::kCreateNameTaken;
    default: return t::kCreateFailed;
  }
}

}  // namespace

namespace guild_notices {

// Holds just the latest recorded reply. The mark change and the commands handled by
// on_command_reply do not record theirs, so these fields may belong to an earlier command.
void record_reply(GuildState& state, std::uint16_t sub_code, std::uint8_t result) {
  state.last_reply_sub_code = static_cast<std::int16_t>(sub_code);
  state.last_reply_result = result;
}

// Rank -1 stands for no guild, since 0 is a real rank: the one a founder gets. Disbanding and
// leaving call this after the server has agreed.
void clear_player_guild(CGame& game, GuildState& state) {
  game.guild_name.fill('\0');
  game.guild_rank = -1;
  game.guild_war = 0;
  state.info_loaded = 0;
}

void on_creation_result(CGame& game, GuildState& state, std::uint8_t result) {
  record_reply(state, 2, result);
  if (result != kDone) {
    post(game, creation_failure(result));
    // The pending name, mark and founders are left as they were when creation is refused.
    return;
  }
  post(game, t::kCreated);
  // The new guild is filled in from what the client already knows, so it can be shown without
  // waiting for a guild record.
  game.guild_rank = 0;
  state.own_rank = 0;
  state.member_count = 1;
  state.member_max = kStartingCapacity;
  state.info_loaded = 1;
  if (!state.pending_create_name.empty()) {
    set_guild_text(game.guild_name, state.pending_create_name);
    set_guild_text(state.name, state.pending_create_name);
  }
  // A 14-character name keeps its first 10. An empty string is fine here, as substr from position
  // 0 does not throw.
  set_guild_text(state.founder, own_name(game).substr(0, kFounderChars));
  set_guild_text(state.city, game.location_key.substr(0, kCityChars));
  // 0 means no mark was picked, and nothing is sent. Otherwise the mark shows at once, and
  // last_icon_choice is set so that the later reply 57 counts as chosen: with mark 5 it passes on
  // 5 != 0 though icon_choice_pending may be 0.
  if (state.pending_emblem != 0) {
    send_set_mark(game, state.pending_emblem);
    state.last_icon_choice = state.pending_emblem;
    state.icon = state.pending_emblem;
    game.guild_mark = state.pending_emblem;
  }
  // One message goes out per founder. The number in the line is the size of the list, so three
  // founders give "3 invitation(s)".
  for (const std::string& founder : state.pending_founders) send_invite(game, founder);
  if (!state.pending_founders.empty()) {
    char line[96];
    std::snprintf(line, sizeof line, t::kInvitationsSent,
                  static_cast<int>(state.pending_founders.size()));
    post(game, line);
  }
  // Emptied after use, so another creation reply would not send the same mark and invitations
  // again.
  state.pending_emblem = 0;
  state.pending_founders.clear();
  state.founder_status.clear();
}

// Results other than 0 and 11 post no line; they remain visible in the recorded reply.
void on_disband_result(CGame& game, GuildState& state, std::uint8_t result) {
  record_reply(state, 4, result);
  if (result == kDone) {
    clear_player_guild(game, state);
    post(game, t::kDisbanded);
  } else if (result == 11) {
    post(game, t::kDisbandBankItems);
  }
}

void on_leave_result(CGame& game, GuildState& state, std::uint8_t result) {
  record_reply(state, 6, result);
  if (result == kDone) {
    clear_player_guild(game, state);
    post(game, t::kLeft);
  } else if (result == 10) {
    post(game, t::kLeaderCannotLeave);
  }
}

// The guild name takes 21 bytes from offset 6, ending where the inviter's 11 bytes start at 27.
// The guild name is kept for on_joined, which has no other source for it.
void on_invitation(GuildState& state, const NotifyReader& message) {
  state.invitation.pending = 1;
  set_guild_text(state.invitation.guild, message.text(6, 21));
  set_guild_text(state.invitation.inviter, message.text(27, 11));
}

void on_invite_result(CGame& game, GuildState& state, std::uint8_t result) {
  record_reply(state, 8, result);
  if (result == 21) post(game, t::kInviteEnemyFaction);
}

// The reply carries no guild name, so a success takes it from the stored invitation; without one
// the guild fields stay unchanged. The pending flag is dropped on refusal too, as the invitation
// has been answered.
void on_joined(CGame& game, GuildState& state, std::uint8_t result) {
  record_reply(state, 10, result);
  if (result == kDone && state.invitation.guild[0] != '\0') {
    set_guild_text(game.guild_name, guild_field_text(state.invitation.guild));
    game.guild_rank = kMemberRank;
    state.refresh_info = 1;
    post(game, t::kJoined);
  }
  state.invitation.pending = 0;
}

// Codes not listed are recorded without a line.
void on_join_request_result(CGame& game, GuildState& state, std::uint8_t result) {
  record_reply(state, 16, result);
  switch (result) {
    case 0: post(game, t::kJoinRequestSent); break;
    case 7: post(game, t::kGuildNotFound); break;
    case 19: post(game, t::kJoinRequestPending); break;
    case 21: post(game, t::kJoinEnemyFaction); break;
    default: break;
  }
}

void on_accept_result(CGame& game, GuildState& state, std::uint8_t result) {
  record_reply(state, 20, result);
  if (result == kDone) state.refresh_info = 1;
  if (result == 21) post(game, t::kAcceptEnemyFaction);
}

// The gold total is not adjusted here; success asks for fresh guild information instead.
void on_donation_result(CGame& game, GuildState& state, std::uint8_t result) {
  record_reply(state, 28, result);
  if (result == kDone) {
    post(game, t::kDonated);
    state.refresh_info = 1;
  } else if (result == 2) {
    post(game, t::kDonateNoGold);
  } else {
    post(game, t::kDonateFailed);
  }
}

void on_mark_change_result(CGame& game, GuildState& state, std::uint8_t result) {
  // A picked icon shows only once the server agrees; picking "no icon" (0)
  // is a choice too, hence the pending flag.
  const bool chosen = state.icon_choice_pending != 0 || state.last_icon_choice != 0;
  // Cleared before the early return, so a refused choice does not make a later reply look chosen.
  state.icon_choice_pending = 0;
  if (result != kDone || !chosen) return;
  state.icon = state.last_icon_choice;
  game.guild_mark = state.last_icon_choice;
}

}  // namespace guild_notices
