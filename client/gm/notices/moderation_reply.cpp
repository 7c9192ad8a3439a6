// A game master's measures as the player's client takes them: the ban sends
// the player to the log-result card, the mute raises the game screen's card,
// the server's closing counts down and then shows the closed card, and a
// closed map raises the map card.
#include "client/gm/notices/moderation_reply.h"

#include <algorithm>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/gm/notices/map_closed_notice.h"
#include "client/gm/notices/notice_card.h"
#include "client/gm/notices/notice_text.h"
#include "client/media/audio_manager.h"
#include "common/message_reader.h"

namespace gm_notices {
namespace {

// The minimums cover the last field read from a reply: the ban and mute texts end at 14 + 11 + 24
// + 244 = 293, the closing texts at 18 + 279 = 297, the map's reason at 18 + 128 = 146. Widening a
// field means raising its minimum too.
constexpr std::size_t kMinimumModeration = 294;
constexpr std::size_t kMinimumServerClose = 298;
constexpr std::size_t kMinimumMapClosed = 146;
constexpr std::size_t kActionAt = 6;
constexpr std::size_t kSecondsAt = 10;

// Reply 26's texts.
constexpr std::size_t kModerationNameAt = 14;
// Reply 39's full length and texts.
constexpr std::size_t kCloseTotalAt = 14;
constexpr std::size_t kCloseNameAt = 18;
constexpr std::size_t kNameWidth = 11;
constexpr std::size_t kReasonWidth = 24;
constexpr std::size_t kDetailWidth = 244;

// Reply 59.
constexpr std::size_t kMapKeyAt = 6;
constexpr std::size_t kMapKeyWidth = 11;
constexpr std::size_t kSentToCityAt = 17;
constexpr std::size_t kMapReasonAt = 18;
constexpr std::size_t kMapReasonWidth = 128;

// The card's drawing code keeps its own copies of the values 2 and 4; they must change together.
constexpr std::uint8_t kKindBan = 1;
constexpr std::uint8_t kKindMute = 2;
constexpr std::uint8_t kKindClosed = 4;
constexpr std::uint8_t kLogResultMode = 14;
constexpr const char* kBanCode = "5P";
constexpr const char* kClosedCode = "5S";
constexpr const char* kMuteLifted = "A GM removed your mute. You can talk again.";
constexpr std::uint8_t kNoticeColour = 10;

constexpr int kEffectSounds = 2;
constexpr int kRaisedSound = 27;
constexpr int kButtonSound = 14;
constexpr int kButtonSoundDistance = 5;

struct MeasureTexts {
  std::string gm_name;
  std::string reason;
  std::string detail;
};

// The three texts lie back to back, so one start fixes them all: from 14 the reason is at 25 and
// the detail at 49, from 18 they are at 29 and 53.
MeasureTexts read_texts(const qm::common::MessageReader& m, std::size_t name_at) {
  return {m.text(name_at, kNameWidth), m.text(name_at + kNameWidth, kReasonWidth),
          m.text(name_at + kNameWidth + kReasonWidth, kDetailWidth)};
}

// The card comes up with the sound a notice is raised with, heard wherever
// the player stands.
void raised_sound() { AudioManager::instance().play_sound(kEffectSounds, kRaisedSound, 0, 0); }

// Puts the whole ban on record before the mode changes. With now at 1000, 3600 seconds give an end
// of 4600 and a duration of 3600; 0 or less means permanent, with the end at now and the duration
// -1.
void ban(CGame& game, std::int64_t now, std::int32_t seconds, const MeasureTexts& texts) {
  game.set_ban_gm_name(texts.gm_name);
  game.ban_text = texts.detail.empty() ? texts.reason : texts.reason + "\n" + texts.detail;
  game.ban_permanent = seconds <= 0;
  game.ban_ends_at = now + std::max(seconds, std::int32_t{0});
  game.ban_duration_s = seconds > 0 ? seconds : -1;
  game.expect_disconnect = true;
  // Kind 0 takes a mute card down, so it does not stay up beside the ban.
  game.mute_notice.kind = 0;
  game.set_result_code(kBanCode);
  game.change_game_mode(kLogResultMode);
}

// Builds a fresh notice and replaces the old one whole, so a second mute sets a new end instead of
// adding to the first. Negative seconds become 0, a duration that mute_notice_up does not time
// out.
void mute(CGame& game, std::int64_t now, std::int32_t seconds, MeasureTexts texts) {
  PlayerNotice notice;
  notice.kind = kKindMute;
  notice.duration_s = std::max(seconds, std::int32_t{0});
  notice.ends_at = now + notice.duration_s;
  notice.gm_name = std::move(texts.gm_name);
  notice.reason = std::move(texts.reason);
  notice.detail = std::move(texts.detail);
  game.mute_notice = std::move(notice);
  raised_sound();
}

}  // namespace

void apply_moderation_reply(CGame& game, const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < kMinimumModeration) return;
  const std::int64_t now = wall_clock_seconds();
  const qm::common::MessageReader m(message, length);
  const std::int32_t seconds = m.i32(kSecondsAt);
  switch (m.u8(kActionAt)) {
    case 1: ban(game, now, seconds, read_texts(m, kModerationNameAt)); return;
    case 2: mute(game, now, seconds, read_texts(m, kModerationNameAt)); return;
    case 3:
      // The card may already have been dismissed or timed out; the chat line below is shown either
      // way.
      if (game.mute_notice.kind == kKindMute) game.mute_notice.kind = 0;
      game.add_event_message(kMuteLifted, kNoticeColour, true);
      return;
    default: return;
  }
}

void apply_server_close_reply(CGame& game, const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < kMinimumServerClose) return;
  const qm::common::MessageReader m(message, length);
  switch (m.u8(kActionAt)) {
    case 1: {
      // Read before the end time is overwritten: a repeated announcement moves the countdown
      // without sounding again.
      const bool was_running = game.server_close_at_ms != 0;
      // On the client's 32-bit clock, wrapping as it does.
      const auto seconds = static_cast<std::uint32_t>(std::max(m.i32(kSecondsAt), std::int32_t{0}));
      const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
      // Unsigned arithmetic makes the wrap well defined: 10 seconds from 4294960000 ms come to
      // 2704. Zero in this field stands for no countdown.
      game.server_close_at_ms = static_cast<std::int32_t>(now + seconds * 1000u);
      game.server_close_total_s = std::max(m.i32(kCloseTotalAt), std::int32_t{1});
      const MeasureTexts texts = read_texts(m, kCloseNameAt);
      game.server_close_reason = texts.reason;
      game.server_close_detail = texts.detail;
      if (!was_running) raised_sound();
      return;
    }
    case 2: game.server_close_at_ms = 0; return;
    case 3: {
      // The countdown ends before the closed card takes over. The notice's duration and end stay
      // at their defaults, since the card shows no time for this kind.
      game.server_close_at_ms = 0;
      MeasureTexts texts = read_texts(m, kCloseNameAt);
      PlayerNotice notice;
      notice.kind = kKindClosed;
      notice.gm_name = std::move(texts.gm_name);
      notice.reason = std::move(texts.reason);
      notice.detail = std::move(texts.detail);
      game.server_closed_notice = std::move(notice);
      game.expect_disconnect = true;
      game.set_result_code(kClosedCode);
      game.change_game_mode(kLogResultMode);
      return;
    }
    default: return;
  }
}

// Keeps nothing in the game object; the key, the reason and whether the player was moved go
// straight to the map notice.
void apply_map_closed_reply(CGame&, const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < kMinimumMapClosed) return;
  const qm::common::MessageReader m(message, length);
  show_map_closed_notice(m.text(kMapKeyAt, kMapKeyWidth), m.text(kMapReasonAt, kMapReasonWidth),
                         m.u8(kSentToCityAt) != 0);
}

// Not a pure query: an expired mute is cleared here, so drawing and clicking agree on whether the
// card is up. A duration of 0 has no end to pass and stays until it is dismissed, lifted or
// replaced.
bool mute_notice_up(CGame& game) {
  PlayerNotice& notice = game.mute_notice;
  if (notice.kind == 0) return false;
  // A timed mute outlives neither its end nor a new login: the card would
  // tell a player who can talk again that they cannot.
  if (notice.duration_s > 0 && wall_clock_seconds() >= notice.ends_at) {
    notice.kind = 0;
    return false;
  }
  return true;
}

// A click on the card beside the button is still taken, so it does not reach what lies beneath.
// The button can be tested second because its rectangle lies wholly inside the card's.
bool mute_notice_click(CGame& game, int x, int y) {
  if (!mute_notice_up(game) || !notice_card_rect().contains(x, y)) return false;
  if (notice_button_rect().contains(x, y)) {
    game.mute_notice.kind = 0;
    AudioManager::instance().play_sound(kEffectSounds, kButtonSound, kButtonSoundDistance, 0);
  }
  return true;
}

}  // namespace gm_notices
