// The event announcement family: picks the handler by sub-code, and holds the
// banners, the boosts and the plain announcements.
#include "client/world/notify/event_announcements.h"

#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/world/notify/event_sessions.h"
#include "client/world/screen/screen_on_game.h"

namespace {

// Team vs team and capture the flag have two codes each: one carries the event's state, the other
// starts the banner and reads nothing from the message.
constexpr std::uint16_t kTeamVsTeam = 3112;
constexpr std::uint16_t kTeamVsTeamBanner = 3115;
constexpr std::uint16_t kGladiatorBanner = 3117;
constexpr std::uint16_t kCaptureTheFlagBanner = 3120;
constexpr std::uint16_t kCaptureTheFlag = 3122;
constexpr std::uint16_t kHappyHourOn = 3152;
constexpr std::uint16_t kHappyHourOff = 3153;
constexpr std::uint16_t kDropBoostOn = 3154;
constexpr std::uint16_t kDropBoostOff = 3155;
constexpr std::uint16_t kLastBlood = 3156;
constexpr std::uint16_t kGladiatorScoreboard = 3179;
constexpr std::uint16_t kGladiatorPoints = 3181;
constexpr std::uint16_t kGladiatorArena = 3182;
constexpr std::uint16_t kCrusadeBonusOn = 3185;
constexpr std::uint16_t kCrusadeBonusOff = 3186;
constexpr std::uint16_t kTimedAnnouncement = 3187;
constexpr std::uint16_t kHuntBoard = 3188;
constexpr std::uint16_t kAnnouncementNotice = 3189;
constexpr std::uint16_t kSlimeKing = 3190;
constexpr std::uint16_t kEventStripText = 3191;
constexpr std::uint16_t kWarOfFactions = 3194;
constexpr std::uint16_t kRelicRush = 3195;
constexpr std::uint16_t kTitleLeaders = 3196;
constexpr std::uint16_t kGodsEye = 3199;
constexpr std::uint16_t kSurvival = 3200;
// The one code of this family below 3112, so a range check on the sub-code could not replace the
// switch.
constexpr std::uint16_t kWorldBoss = 3071;

constexpr int kEffectCategory = 2;
constexpr std::size_t kTextOffset = 6;
// Bounds the text to 128 bytes from offset 6, where payload_text lets it run up to the message's
// end.
constexpr std::size_t kTimedAnnouncementWidth = 128;

// A text from offset 6 to its first zero or the message's end.
std::string payload_text(const NotifyReader& message) {
  return message.text(kTextOffset, message.length());
}

}  // namespace

namespace event_announce {

// Keeps the low 32 bits of the clock, which start again from zero every 4,294,967,296 ms, about
// 49.7 days. Times from here suit differences in 32-bit unsigned arithmetic, not comparison with
// the 64-bit end times on_boost stores.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

void show_banner(const event_text::Banner& banner) {
  // Without a game screen the banner is dropped, not queued for later.
  if (Screen_OnGame* screen = get_game_screen()) {
    screen->event_banner.show(banner.image, banner.sound);
  }
}

void effect_sound(int id) { AudioManager::instance().play_sound(kEffectCategory, id, 0, 0); }

// One body serves four sub-codes: the code picks which boost's fields to work on, then whether to
// clear or start it.
void on_boost(CGame&, std::uint16_t sub_code, const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  const bool happy_hour = sub_code == kHappyHourOn || sub_code == kHappyHourOff;
  // These are references into the screen, so the assignments below change its fields directly; the
  // null check has to come first.
  std::uint8_t& active = happy_hour ? screen->happy_hour_active : screen->drop_boost_active;
  std::uint64_t& end_ms = happy_hour ? screen->happy_hour_end_ms : screen->drop_boost_end_ms;
  // Switching off reads nothing from the message and leaves the stored session id alone, so a
  // later message for the same session starts the boost again without a banner.
  if (sub_code == kHappyHourOff || sub_code == kDropBoostOff) {
    active = 0;
    end_ms = 0;
    return;
  }
  const std::uint32_t duration = message.u32(6);
  const std::int32_t session = message.i32(10);
  // Set ahead of the session check, so a repeated message for a known session still refreshes the
  // switch and the end time.
  active = 1;
  // The duration is in milliseconds and counts from arrival: 3,600,000 received at 1,000,000 ends
  // at 4,600,000. Zero stores an end of 0 while the boost stays active, so an end of 0 alone does
  // not mean it is off. Widening before the addition keeps the sum from wrapping at 32 bits.
  end_ms = duration == 0 ? 0 : static_cast<std::uint64_t>(qm::shared::get_time_ms()) + duration;
  std::int32_t& stored = happy_hour ? screen->happy_hour_id : screen->drop_boost_id;
  // A session already seen, in this run or an earlier one, is not announced again.
  if (session == stored) return;
  stored = session;
  // The file holds both ids, so both are passed although one changed. The assignment above must
  // come first, since `stored` refers to one of these two fields.
  write_event_sessions(screen->happy_hour_id, screen->drop_boost_id);
  show_banner(happy_hour ? event_text::kHappyHourBanner : event_text::kDropBoostBanner);
}

void on_crusade_bonus(bool on) {
  if (Screen_OnGame* screen = get_game_screen()) screen->crusade_active = on ? 1 : 0;
}

void on_timed_announcement(const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  const std::string text = message.text(kTextOffset, kTimedAnnouncementWidth);
  screen->push_timed_announcement(text.c_str(), event_text::kAnnouncementSeconds);
}

void on_announcement_notice(CGame& game, const NotifyReader& message) {
  // The notice goes through the game object, so this handler needs no game screen, unlike the
  // timed announcement.
  game.show_top_notice(payload_text(message), event_text::kAnnouncementSeconds);
  effect_sound(event_text::kAnnouncementSound);
}

void on_event_strip_text(const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  screen->deposit_notice = payload_text(message);
  // Keeps the same 32 bits as now_ms in a signed field; past 2,147,483,647 the number reads as
  // negative.
  screen->deposit_notice_ms = static_cast<std::int32_t>(now_ms());
}

}  // namespace event_announce

// Each case hands over to one handler, which does its own checks on screen and length. Sub-codes
// not listed are ignored without a trace.
void notify_event_announcements(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  using namespace event_announce;
  switch (sub_code) {
    case kTeamVsTeamBanner: show_banner(event_text::kTeamVsTeamBanner); return;
    case kGladiatorBanner: show_banner(event_text::kGladiatorBanner); return;
    case kCaptureTheFlagBanner: show_banner(event_text::kCaptureTheFlagBanner); return;
    case kHappyHourOn:
    case kHappyHourOff:
    case kDropBoostOn:
    case kDropBoostOff:
      // The sub-code goes along because the handler needs it to tell the boost and the direction.
      on_boost(game, sub_code, message);
      return;
    case kTeamVsTeam: on_team_vs_team(game, message); return;
    case kCaptureTheFlag: on_capture_the_flag(game, message); return;
    case kLastBlood: on_last_blood(game, message); return;
    case kGladiatorScoreboard: on_gladiator_scoreboard(game, message); return;
    case kGladiatorPoints: on_gladiator_points(game, message); return;
    case kGladiatorArena: on_gladiator_arena(game, message); return;
    case kWarOfFactions: on_war_of_factions(game, message); return;
    case kRelicRush: on_relic_rush(game, message); return;
    case kSurvival: on_survival(game, message); return;
    case kWorldBoss: on_world_boss(game, message); return;
    case kSlimeKing: on_slime_king(game, message); return;
    case kHuntBoard: on_hunt_board(message); return;
    case kGodsEye: on_gods_eye(game, message); return;
    case kTitleLeaders: on_title_leaders(game, message); return;
    case kCrusadeBonusOn: on_crusade_bonus(true); return;
    case kCrusadeBonusOff: on_crusade_bonus(false); return;
    case kTimedAnnouncement: on_timed_announcement(message); return;
    case kAnnouncementNotice: on_announcement_notice(game, message); return;
    case kEventStripText: on_event_strip_text(message); return;
    default: return;
  }
}
