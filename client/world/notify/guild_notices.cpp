// The guild message's own dispatcher and its entries: every guild sub-code
// goes to its handler here; the short texts of the upgrade, role,
// recruitment, leadership, summon and war commands are posted here too.
#include "client/world/notify/guild_notices.h"

#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/world/notify/guild_mark_cache.h"
#include "client/world/notify/guild_notice_texts.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kGuildOperationWindow = 8;
constexpr std::uint8_t kAnnouncementSeconds = 8;
// The guild name fills 21 bytes from offset 6, so the two-byte image length follows at 27 and the
// image itself at 29.
constexpr std::size_t kMarkLengthOffset = 27;
constexpr std::size_t kMarkImageOffset = 29;
constexpr std::uint16_t kMarkImageLimit = 4096;
// The long form of sub-code 8 carries both names.
constexpr std::size_t kInvitationSize = 40;
constexpr std::uint8_t kDone = 0;
constexpr std::uint8_t kNoResources = 2;
// Meant for the replies in on_command_reply; on_leave_result reads 10 as a leader trying to leave.
constexpr std::uint8_t kNotAllowed = 10;

void post(CGame& game, const char* text) {
  game.add_event_message(text, guild_text::kReplyColour, true);
}

// Without a dialog manager nothing opens, but the state the handler has just stored stays set.
void open_guild_operation(Screen_OnGame& screen) {
  if (DialogManager* dialogs = screen.dialogs()) {
    dialogs->enable_dialog(kGuildOperationWindow, 0, 0, 0, nullptr);
  }
}

// The declared length is checked against the limit and the bytes present before memory is
// reserved. A length of 600 needs 600 bytes from offset 29 on; an image of exactly 4096 still
// passes.
void on_mark_image(const NotifyReader& message) {
  const std::uint16_t length = message.u16(kMarkLengthOffset);
  if (length == 0 || length > kMarkImageLimit || !message.has(kMarkImageOffset, length)) return;
  std::vector<std::uint8_t> image(length);
  message.copy(kMarkImageOffset, image.data(), image.size());
  // Goes through store_reply rather than store, so a mark for a guild that was not asked about is
  // dropped.
  GuildMarkCache::instance().store_reply(message.text(6, 21), image.data(), length);
}

// Changes no guild data itself: a success raises refresh flags, and the text depends on the
// result. Unlike the other replies, these are not recorded in last_reply_sub_code.
void on_command_reply(CGame& game, GuildState& state, std::uint16_t sub_code,
                      std::uint8_t result) {
  namespace t = guild_text;
  switch (sub_code) {
    case 62:
      if (result == kDone) {
        post(game, t::kUpgradeBought);
        state.refresh_info = 1;
      } else if (result == kNoResources) {
        post(game, t::kUpgradeNoResources);
      } else if (result == kNotAllowed) {
        post(game, t::kUpgradeNotMaster);
      } else {
        post(game, t::kUpgradeFailed);
      }
      break;
    case 64:
      // Results other than 0 and 10 do nothing here, and likewise for sub-code 66.
      if (result == kDone) state.refresh_members = 1;
      if (result == kNotAllowed) post(game, t::kRolesNotMaster);
      break;
    case 66:
      if (result == kDone) state.refresh_info = 1;
      if (result == kNotAllowed) post(game, t::kRecruitmentNotLeader);
      break;
    case 68:
      if (result == kDone) {
        post(game, t::kTransferred);
        // A transfer refreshes both the guild information and the member list.
        state.refresh_info = 1;
        state.refresh_members = 1;
      } else if (result == kNotAllowed) {
        post(game, t::kTransferNotMaster);
      } else {
        post(game, t::kTransferFailed);
      }
      break;
    case 75:
      if (result == kNotAllowed) post(game, t::kSummonNotLeader);
      break;
    case 77:
      if (result == kNotAllowed) post(game, t::kCancelWarNotLeader);
      break;
    default: break;
  }
}

}  // namespace

namespace guild_notices {

// The sub-code is at byte 4 and the result at byte 6. Result is read up front for all sub-codes,
// but in the longer messages byte 6 is the start of the data, so it has meaning just for the
// handlers it is passed to. A command's reply is numbered one above its request: an invitation
// goes out as 7 and is answered as 8.
void on_message(CGame& game, Screen_OnGame& screen, const NotifyReader& message) {
  GuildState& state = screen.guild_state;
  // Set before the switch, so the state points at the current game whichever handler runs.
  state.game = &game;
  const std::uint16_t sub_code = message.u16(4);
  const std::uint8_t result = message.u8(6);
  // A list message no longer than the short form is skipped, which leaves the list from an earlier
  // message in place.
  const bool has_payload = message.length() > kShortFormLimit;
  switch (sub_code) {
    case 2: on_creation_result(game, state, result); break;
    case 4: on_disband_result(game, state, result); break;
    case 6: on_leave_result(game, state, result); break;
    case 8:
      // Sub-code 8 has two meanings: an invitation from someone else, or the answer to one the
      // player sent. Bytes 6 and 27 are the first letters of the two names. A short answer with
      // result 21 has a non-zero byte 6 as well, so the length has to tell them apart.
      if (message.length() >= kInvitationSize && message.u8(6) != 0 && message.u8(27) != 0) {
        on_invitation(state, message);
        open_guild_operation(screen);
      } else {
        on_invite_result(game, state, result);
      }
      break;
    case 10: on_joined(game, state, result); break;
    // Recorded without a line or any other change.
    case 12: case 14: case 22: case 32: case 34: case 38:
      record_reply(state, sub_code, result);
      break;
    case 42: case 44:
      record_reply(state, sub_code, result);
      // The challenge stops being pending whatever the result says.
      state.war_challenge.pending = 0;
      break;
    case 16: on_join_request_result(game, state, result); break;
    case 20: on_accept_result(game, state, result); break;
    case 28: on_donation_result(game, state, result); break;
    case 18: if (has_payload) on_join_requests(state, message); break;
    case 24: if (has_payload) on_roster(state, message); break;
    case 30: if (has_payload) on_vault(state, message); break;
    case 36: if (has_payload) on_guild_list(state, message); break;
    case 50: if (has_payload) on_join_log(state, message); break;
    case 55: if (has_payload) on_bank_log(state, message); break;
    case 70: if (has_payload) on_top_donors(state, message); break;
    case 26:
      // The same sub-code answers with a full record or with something shorter, and size alone
      // decides which it is.
      if (message.length() >= kGuildRecordSize) {
        on_guild_record(game, state, message);
      } else {
        // The reply for a player without a guild.
        game.guild_name.fill('\0');
        game.guild_rank = -1;
        game.guild_mark = 0;
      }
      break;
    case 39: on_war_challenge(state, message); break;
    case 45: on_war_status(game, state, message); break;
    case 47: on_war_ended(game, state, message); break;
    case 51: {
      const std::string text = message.text(6, message.length());
      // Empty text is dropped, so no blank announcement is queued.
      if (!text.empty()) screen.push_timed_announcement(text.c_str(), kAnnouncementSeconds);
      break;
    }
    case 57: on_mark_change_result(game, state, result); break;
    case 60: on_mark_image(message); break;
    case 62: case 64: case 66: case 68: case 75: case 77:
      on_command_reply(game, state, sub_code, result);
      break;
    case 72:
      // The summon is stored before the window opens, so the window finds it in the state.
      on_summon(state, message);
      open_guild_operation(screen);
      break;
    case 79: on_founder_status(state, message); break;
    default: break;
  }
}

}  // namespace guild_notices

// Guild state lives on the game screen, so a message that arrives while there is none is dropped,
// not queued.
void notify_guild_message(CGame& game, const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr || message.length() == 0) return;
  guild_notices::on_message(game, *screen, message);
}

// The name takes 11 bytes from offset 8, so the last byte passed on, at 19, follows it directly.
// The sub-code parameter is unnamed because the event is told by byte 6.
void notify_guild_members(CGame& game, std::uint16_t, const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  GuildState& state = screen->guild_state;
  state.game = &game;
  state.on_member_event(message.u8(6), message.text(8, 11), message.u8(19));
}

// Null is turned away before a reader is built; an empty message is dropped one step later, in
// notify_guild_message.
void CGame::on_guild_message(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  notify_guild_message(*this, NotifyReader(bytes, length));
}

void CGame::on_guild_member_event(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  // The number fills the sub-code parameter, which notify_guild_members does not use.
  notify_guild_members(*this, 3070, NotifyReader(bytes, length));
}
