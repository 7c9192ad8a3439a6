// The guild state's own operations: member events the server announces to
// the whole guild, and the guild chat ring the guild window's chat page reads.
#include "client/windows/guild/guild_state.h"

#include <limits>
#include <string>

#include "client/core/game.h"
#include "client/windows/guild/guild_rank_name.h"
#include "client/world/notify/guild_notice_texts.h"
#include "client/world/notify/guild_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/chat/utf8_prefix.h"

namespace t = guild_text;

namespace {

// Ten characters are what an 11-byte name field of the guild messages holds besides its
// terminator.
constexpr std::size_t kOwnNameChars = 10;
constexpr std::uint8_t kRankCodeBase = 11;

// Both names are cut to ten characters, so a longer own name still matches its shortened form.
// Until there is a player object, the character name kept in CGame stands in.
bool is_own(const CGame& game, std::string_view name) {
  const std::string& own = game.player != nullptr ? game.player->name : game.m_character_name;
  return name.substr(0, kOwnNameChars) == std::string_view(own).substr(0, kOwnNameChars);
}

void post(CGame& game, const std::string& text, std::uint8_t colour) {
  game.add_event_message(text.c_str(), colour, true);
}

// 0 and 1 name a single role; any other value is reported as both.
const char* lost_role(std::uint8_t value) {
  if (value == 0) return t::kRaidMaster;
  if (value == 1) return t::kHuntMaster;
  return t::kBothMasters;
}

// Leaves the war flag alone, unlike clearing the player's guild.
void drop_membership(CGame& game, GuildState& state) {
  game.guild_name.fill('\0');
  game.guild_rank = -1;
  state.info_loaded = 0;
}

}  // namespace

// Applies one announcement to the player's own membership, the event messages and the refresh
// flags. It sends no request itself, it only raises the flags. Without a game, the lines and
// membership changes are skipped but the flags are still set.
void GuildState::on_member_event(std::uint8_t event, std::string_view name, std::uint8_t value) {
  const std::string quoted = "\"" + std::string(name);
  switch (event) {
    case 0:
      // This event concerns the whole guild, so the name is not compared, and no refresh is asked
      // for.
      if (game != nullptr) guild_notices::clear_player_guild(*game, *this);
      break;
    case 1:
      if (game != nullptr) post(*game, t::kWelcomeHead + std::string(name) + t::kWelcomeTail, t::kSocialColour);
      refresh_info = 1;
      refresh_members = 1;
      break;
    case 2:
      // The player's own departure clears the membership without a line, whereas a removal, the
      // next case, also posts one.
      if (game != nullptr && is_own(*game, name)) drop_membership(*game, *this);
      refresh_info = 1;
      refresh_members = 1;
      break;
    case 3:
      if (game != nullptr && is_own(*game, name)) {
        std::string line = t::kRemovedHead;
        // The name has to be read before drop_membership blanks it. If it is already empty, the
        // line is posted without a guild name.
        const std::string_view guild = guild_field_text(game->guild_name);
        if (!guild.empty()) line += " '" + std::string(guild) + "'";
        post(*game, line + ".", t::kReplyColour);
        drop_membership(*game, *this);
      }
      refresh_info = 1;
      refresh_members = 1;
      break;
    case 4:
      // Only the player's own rank is stored here; for other members the refresh flag is the only
      // effect.
      if (game != nullptr && is_own(*game, name)) game->guild_rank = static_cast<std::int8_t>(value);
      refresh_members = 1;
      break;
    case 7:
      // The player's own login is not announced, though the member list is still marked for a
      // refresh.
      if (game != nullptr && !is_own(*game, name)) {
        // The event counts ranks from 0 and the name lookup from 11, so value 2 asks for code 13.
        // A code without a name shows as "Guild".
        const char* rank = guild_rank_name(static_cast<std::uint8_t>(value + kRankCodeBase));
        post(*game, std::string("[") + (rank != nullptr ? rank : "Guild") + "]: " + quoted + t::kLoggedOnTail,
             t::kSocialColour);
      }
      refresh_members = 1;
      break;
    case 8:
      refresh_members = 1;
      break;
    case 9:
      if (game != nullptr) {
        post(*game, t::kLostRoleHead + std::string(name) + "\" lost the " + lost_role(value) + " role.",
             t::kSocialColour);
      }
      refresh_info = 1;
      refresh_members = 1;
      break;
    default: break;
  }
}

// chat_head counts lines written, and its remainder by the ring's size is the next slot to fill.
// Once the ring is full, each new line overwrites the oldest one.
void GuildState::add_chat_line(std::string_view text, std::uint8_t rank) {
  if (text.empty()) return;
  GuildChatLine& line = chat_lines[static_cast<std::size_t>(chat_head) % kGuildChatLines];
  set_guild_text(line.text, utf8_prefix(text, kGuildChatTextBytes));
  line.rank = rank;
  // 2^31 is a multiple of the ring's size: wrapping to 0 keeps the order.
  chat_head = chat_head < std::numeric_limits<std::int32_t>::max() ? chat_head + 1 : 0;
  // Stops at the ring's size, so it gives the number of slots in use rather than the lines ever
  // received.
  if (chat_count < static_cast<std::int32_t>(kGuildChatLines)) ++chat_count;
}

// Searches from the newest line backwards and changes only the first match, so an older line with
// the same text is kept. Rank and position stay as they were.
void GuildState::replace_chat_line(std::string_view old_text, std::string_view replacement) {
  const std::string_view wanted = old_text.substr(0, kGuildChatTextBytes);
  const std::size_t filled = static_cast<std::size_t>(chat_count);
  for (std::size_t back = 1; back <= filled && back <= kGuildChatLines; ++back) {
    // The ring's size is added before subtracting because the arithmetic is unsigned. With
    // chat_head 0 and back 1, this gives the last slot instead of wrapping below zero.
    const std::size_t slot =
        (static_cast<std::size_t>(chat_head) + kGuildChatLines - back) % kGuildChatLines;
    GuildChatLine& line = chat_lines[slot];
    if (guild_field_text(line.text) == wanted) {
      set_guild_text(line.text, utf8_prefix(replacement, kGuildChatTextBytes));
      return;
    }
  }
}
