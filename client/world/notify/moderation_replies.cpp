// A game master's decisions about this player: a block of the account, a
// mute and its end, a timed restriction, and a notice put in front of them.
#include <algorithm>
#include <chrono>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/world/notify/game_master_notices.h"
#include "client/world/notify/notice_posting.h"

namespace gm_notices {
namespace {

// Account moderation and restriction messages share the action and seconds offsets but differ
// after them: the texts start at 14 in the first and at 18 in the second, where a count sits at
// 14.
constexpr std::size_t kActionAt = 6;
constexpr std::size_t kSecondsAt = 10;
constexpr int kModerationSound = 27;
constexpr std::uint8_t kMuted = 2;
constexpr std::uint8_t kRestricted = 4;
// The front end shows at most this much of the blocking name.
constexpr std::size_t kBlockNameMax = 20;

struct ModerationTexts {
  std::string name;
  std::string title;
  std::string text;
};

// Three fixed-width fields follow one another. With name_at 14 the title is at 25 and the text at
// 49.
ModerationTexts read_texts(const NotifyReader& m, std::size_t name_at) {
  return {m.text(name_at, 11), m.text(name_at + 11, 24), m.text(name_at + 35, 244)};
}

// Calendar time, used for the ends of blocks and mutes. A restriction runs on the client's
// millisecond clock instead, so the two must not be mixed.
std::int64_t calendar_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

PlayerNotice notice_of(std::uint8_t kind, std::int32_t seconds, std::int64_t end,
                       const ModerationTexts& texts) {
  PlayerNotice notice;
  notice.kind = kind;
  notice.duration_s = seconds;
  notice.ends_at = end;
  notice.gm_name = texts.name;
  notice.reason = texts.title;
  notice.detail = texts.text;
  return notice;
}

void show_result(CGame& game, const char* code) {
  game.moderation.notice_shown = true;
  // Set before the mode changes, so the result mode finds its code in place.
  game.set_result_code(code);
  game.change_game_mode(kResultMode);
}

void block(CGame& game, std::int32_t seconds, const ModerationTexts& texts) {
  const std::int64_t now = calendar_seconds();
  game.set_ban_gm_name(texts.name.substr(0, kBlockNameMax));
  game.ban_text = texts.text.empty() ? texts.title : texts.title + "\n" + texts.text;
  // Less than one second means a permanent block: the duration becomes -1 and the end equals now.
  // 3600 gives an end one hour ahead.
  game.ban_permanent = seconds < 1;
  game.ban_ends_at = now + std::max(seconds, std::int32_t{0});
  game.ban_duration_s = seconds < 1 ? -1 : seconds;
  // A block drops any mute still held.
  game.moderation.mute.kind = 0;
  show_result(game, kBlockedCode);
}

void mute(CGame& game, std::int32_t seconds, const ModerationTexts& texts) {
  // A negative length counts as 0. The new mute replaces the earlier one whole, without adding the
  // times.
  const std::int32_t length = std::max(seconds, std::int32_t{0});
  game.moderation.mute = notice_of(kMuted, length, calendar_seconds() + length, texts);
  notify_post::effect_sound(kModerationSound);
}

}  // namespace

void apply_account_moderation(CGame& game, const NotifyReader& m) {
  const std::int32_t seconds = m.i32(kSecondsAt);
  switch (m.u8(kActionAt)) {
    case 1:
      block(game, seconds, read_texts(m, 14));
      break;
    case 2:
      mute(game, seconds, read_texts(m, 14));
      break;
    case 3:
      // The line below is posted even when no mute was stored.
      if (game.moderation.mute.kind == kMuted) game.moderation.mute.kind = 0;
      notify_post::line(game, kMuteLifted);
      break;
    default:
      break;
  }
}

void apply_restriction(CGame& game, const NotifyReader& m) {
  ModerationState& state = game.moderation;
  switch (m.u8(kActionAt)) {
    case 1: {
      const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
      // Has to be asked before the end is overwritten; it keeps the sound from repeating when a
      // running restriction is renewed.
      const bool was_running = state.restricted(now);
      const auto seconds = static_cast<std::uint32_t>(std::max(m.i32(kSecondsAt), std::int32_t{0}));
      // 90 seconds gives an end 90000 ms ahead; 0 seconds gives an end equal to now, which
      // restricted() reports as over.
      state.restriction_end_ms = now + seconds * 1000u;
      state.restriction_count = std::max(m.i32(14), std::int32_t{1});
      const ModerationTexts texts = read_texts(m, 18);
      state.restriction_title = texts.title;
      state.restriction_text = texts.text;
      if (!was_running) notify_post::effect_sound(kModerationSound);
      break;
    }
    // Ends the restriction silently, whereas action 3 also brings up the result card.
    case 2:
      state.restriction_end_ms = 0;
      break;
    case 3:
      state.restriction_end_ms = 0;
      game.server_closed_notice = notice_of(kRestricted, 0, 0, read_texts(m, 18));
      show_result(game, kRestrictionEndedCode);
      break;
    default:
      break;
  }
}

void show_moderation_notice(CGame& game, const NotifyReader& m) {
  // The name takes bytes 6 to 16, the flag is byte 17 and the text starts at 18.
  game.moderation.notice_display.show(m.text(6, 11), m.text(18, 128), m.u8(17) != 0);
}

}  // namespace gm_notices
