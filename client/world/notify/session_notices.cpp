// Session and server notices: plain lines, the server's free texts with the
// online player count and the ping, the play mode and the level report.
#include <cstdint>
#include <limits>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/windows/chat/chat_manager.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/tooltip/item_tooltip_texts.h"
#include "client/world/notify/notice_posting.h"
#include "client/world/notify/world_notice_state.h"
#include "client/world/notify/world_notice_texts.h"
#include "client/world/notify/world_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"

namespace text = world_notice_text;
using tooltip_text::fill;

namespace {

constexpr std::size_t kTextOffset = 6;
constexpr std::uint8_t kTopNoticeMarker = 3;
constexpr std::uint8_t kServerNoticeSeconds = 8;
constexpr std::size_t kTownKeyWidth = 11;
constexpr std::int32_t kRecallTicksPerMinute = 20;
constexpr std::int32_t kLogoutSeconds = 5;
constexpr std::uint8_t kOwnNoticeStyle = 0;

// The text from `offset` to the message's end (or its first zero).
std::string text_from(const NotifyReader& message, std::size_t offset) {
  // The lengths are unsigned, so a message that ends before the offset must give width 0; a plain
  // subtraction would wrap to a huge width.
  const std::size_t width = message.length() > offset ? message.length() - offset : 0;
  return message.text(offset, width);
}

// Cancels a travel request only while it is still in the requested state; other travel states are
// left as they are.
void reset_waiting_travel() {
  TravelManager& travel = TravelManager::instance();
  if (travel.state == TravelManager::kRequested) travel.cancel_request();
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The count after `label`, stored when it is not negative.
void take_player_count(std::string_view line, std::string_view label) {
  const std::size_t at = line.find(label);
  if (at == std::string_view::npos) return;
  // The label may stand anywhere in the line. When no digits follow it, leading_number gives 0 and
  // the count becomes 0; a negative number leaves the last known count in place.
  const std::int64_t count = leading_number(line.substr(at + label.size()));
  if (count >= 0) world_notice_state().online_player_count = static_cast<std::int32_t>(count);
}

void post_with_ping(CGame& game, const std::string& line) {
  // A negative ping is shown as 0.
  const std::int32_t ping = game.m_ping_ms < 0 ? 0 : game.m_ping_ms;
  notify_post::line(game, fill(text::kPingLine, {line, std::to_string(ping)}));
}

// The chat prefixes must open the line, while the bounty phrase counts wherever it appears.
bool goes_to_chat(std::string_view line) {
  for (const char* prefix : text::kChatPrefixes) {
    if (starts_with(line, prefix)) return true;
  }
  return line.find(text::kBountyOnHead) != std::string_view::npos;
}

void start_forced_logout(CGame& game) {
  game.forced_logout = 1;
  if (Screen_OnGame* screen = get_game_screen()) {
    // Shortens a longer countdown or starts one, but keeps one that already has five seconds or
    // fewer: -1 and 10 both become 5, while 3 stays 3. The tick time restarts only together with
    // the countdown, so a repeated notice cannot prolong the wait.
    if (screen->logout_countdown < 0 || screen->logout_countdown > kLogoutSeconds) {
      screen->logout_countdown = kLogoutSeconds;
      screen->logout_tick_ms = static_cast<std::uint32_t>(qm::shared::get_time_ms());
    }
  }
  notify_post::line(game, text::kForcedLogout);
}

}  // namespace

// Accepts only a line with the killed word exactly once, some text before it and a single word
// after it. A leading '[' or a colon before the word rejects the line, as does a space in the
// victim part. An empty line leaves at the first test, before front() is called on it.
bool is_kill_line(std::string_view line) {
  const std::string_view word = text::kKilledWord;
  const std::size_t first = line.find(word);
  if (first == std::string_view::npos || first == 0 || line.front() == '[') return false;
  if (line.find(word, first + 1) != std::string_view::npos) return false;
  const std::string_view victim = line.substr(first + word.size());
  if (victim.empty() || victim.find(' ') != std::string_view::npos) return false;
  return line.substr(0, first).find(':') == std::string_view::npos;
}

// Skips blanks and tabs, takes at most one sign, then reads digits up to the first other
// character. " -12 players" gives -12, and text without leading digits gives 0.
std::int64_t leading_number(std::string_view digits) {
  std::size_t i = 0;
  while (i < digits.size() && (digits[i] == ' ' || digits[i] == '\t')) ++i;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) negative = digits[i++] == '-';
  // A count past the 32-bit range stops growing there.
  constexpr std::int64_t kCap = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i) {
    value = value * 10 + (digits[i] - '0');
    // Holding the value at 2147483647 after each digit keeps the next multiplication by ten well
    // inside 64 bits, however long the digits run, and lets take_player_count narrow the result to
    // 32 bits without loss.
    if (value > kCap) value = kCap;
  }
  return negative ? -value : value;
}

// The fallback of notify_session_notices: sub codes without a handler of their own end here, and
// those not listed are ignored.
void notice_session_line(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 3054: notify_post::line(game, text::kBlankDraw); return;
    case 3025:
      reset_waiting_travel();
      notify_post::line(game, text::kNoRecallHere);
      return;
    case 2909: notify_post::line(game, text::kNoFlagsHere); return;
    case 2880: notify_post::line(game, text::kRecallTimeOut); return;
    case 2872: notify_post::line(game, text::kTravellerLevelCap); return;
    case 2857:
      notify_post::line(game, fill(text::kPlayersConnected, {std::to_string(message.u16(6))}));
      return;
    case 2983: {
      // Whole minutes only: 65 ticks give 3. From 19 ticks down, negative values included, the
      // result is not positive and the "soon" text is shown instead of a number.
      const std::int32_t minutes = message.i16(6) / kRecallTicksPerMinute;
      notify_post::line(game, minutes > 0 ? fill(text::kRecallMinutes, {std::to_string(minutes)})
                                          : std::string(text::kRecallSoon));
      return;
    }
    case 2933: start_forced_logout(game); return;
    default: return;
  }
}

// The order of the tests decides where the text goes. The marker byte is checked first, then the
// two player count lines, and each of these returns, so such texts reach neither the chat nor the
// kill line test.
void notice_server_text(CGame& game, const NotifyReader& message) {
  reset_waiting_travel();
  if (message.u8(kTextOffset) == kTopNoticeMarker) {
    // The marker byte is not part of the text, so reading starts one byte later.
    game.show_top_notice(text_from(message, kTextOffset + 1), kServerNoticeSeconds);
    return;
  }
  const std::string line = text_from(message, kTextOffset);
  if (starts_with(line, text::kAresPrefix)) {
    take_player_count(line, text::kTotalPlayersLabel);
    post_with_ping(game, line);
    return;
  }
  if (starts_with(line, text::kPlayersOnlinePrefix)) {
    take_player_count(line, text::kPlayersOnlinePrefix);
    post_with_ping(game, line);
    return;
  }
  if (goes_to_chat(line)) ChatManager::instance().add_wrapped_line(line);
  // The chat copy above is independent of this: a kill line with a chat prefix still reaches the
  // chat but is not posted as a notice.
  if (!is_kill_line(line)) notify_post::line(game, line);
}

void notice_play_mode(CGame& game, const NotifyReader& message) {
  if (game.player == nullptr) return;
  game.location_key = message.text(kTextOffset, kTownKeyWidth);
  // The flags are worked out from the location key, so the new key has to be stored before this
  // call.
  apply_town_flags(*game.player, game.location_key);
  notify_post::line(game, text::kPlayModeChanged);
}

void notice_level_and_stats(CGame& game, const NotifyReader& message) {
  CPlayer* player = game.player;
  if (player == nullptr) return;
  player->level = message.i32(6);
  for (std::size_t i = 0; i < player->base_stats.size(); ++i) {
    // The stats are consecutive 32-bit values starting at 10, so index 3 is read from 22.
    player->base_stats[i] = message.i32(10 + 4 * i);
  }
  world_notice_state().level_report_byte = message.u8(34);
  // The server's stats replace the player's, so changes still pending are dropped rather than
  // added on top of them later.
  player->pending_stat_changes.fill(0);
}

void notice_own_text(CGame& game, const NotifyReader& message) {
  if (game.player == nullptr) return;
  const std::string line = text_from(message, kTextOffset);
  // The floating text is handed the map, so without one the text is posted as an ordinary line
  // instead. With a map but no floating text list nothing is shown.
  if (game.map_data == nullptr) {
    notify_post::line(game, line);
    return;
  }
  if (FloatingTextList* texts = get_floating_texts()) {
    texts->add_notice_text(kOwnNoticeStyle, line, game.now_ms, game.player->object_id,
                           game.map_data.get());
  }
}

void notify_session_notices(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 2886: notice_server_text(game, message); return;
    case 2985: notice_play_mode(game, message); return;
    case 2852: notice_server_change(game, message); return;
    case 2995: notice_level_and_stats(game, message); return;
    case 2883: notice_own_text(game, message); return;
    case 2881: notice_day_phase(game, message); return;
    case 2893: notice_weather(game, message); return;
    case 3143: notice_map_effect(game, message); return;
    case 3144: notice_viderid_rise(game, message); return;
    case 3145: notice_area_particles(message); return;
    case 3160: notice_trial_state(message); return;
    case 3161: notice_talent_timer(game, message); return;
    default: notice_session_line(game, sub_code, message); return;
  }
}
