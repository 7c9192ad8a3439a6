// The world events: the world boss, the Slime King and its hunt board, God's
// Eye and the title leaders.
#include <algorithm>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/world/notify/event_announcements.h"
#include "client/world/render/world_boss_banner_state.h"
#include "client/world/screen/screen_on_game.h"

namespace {

// The state byte at offset 6 of a world boss message. Values past 4 change no boss fields.
enum WorldBossState : std::uint8_t {
  kComing = 0,
  kSpawned = 1,
  kDefeated = 2,
  kCancelled = 3,
  kProgress = 4
};

// The place fills bytes 8 to 31; the seconds until the boss appears follow at 32 and the two
// progress numbers at 34 and 36.
constexpr std::size_t kBossPlaceAt = 8;
constexpr std::size_t kBossPlaceWidth = 24;
constexpr std::uint32_t kDefeatedTextMs = 8000;
constexpr std::uint32_t kGodsEyeMs = 4000;
constexpr std::size_t kGodsEyeNameAt = 10;
constexpr std::size_t kGodsEyeNameWidth = 11;
constexpr std::size_t kGodsEyeMarkersAt = 22;
// Five bytes of each entry are read, the sixth is not. 120 entries end at 22 + 6 * 120 = 742, the
// minimum length, so marker reads stay inside an accepted message.
constexpr std::size_t kGodsEyeMarkerBytes = 6;
constexpr std::size_t kTitleEntriesAt = 8;
// A kind byte, a 10-byte name, one unread byte and a 32-bit value. The minimum length of 1240
// holds 77 entries: 8 + 16 * 77.
constexpr std::size_t kTitleEntryBytes = 16;
constexpr std::size_t kTitleNameWidth = 10;

std::uint64_t clock_ms() { return static_cast<std::uint64_t>(qm::shared::get_time_ms()); }

}  // namespace

namespace event_announce {

void on_world_boss(CGame& game, const NotifyReader& message) {
  const std::uint8_t state = message.u8(6);
  // Placed before the screen check so that the Slime King's objects go away even when there is no
  // game screen to update.
  if (state == kSpawned || state == kCancelled) game.remove_slime_king_objects();
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  WorldBossFields boss = world_boss_fields(*screen);
  // Skips the first element: progress[0] and progress[1] below are boss_event_values[1] and [2].
  std::int16_t* progress = &screen->boss_event_values[1];
  const std::int16_t type = message.u8(7);
  const std::string place = message.text(kBossPlaceAt, kBossPlaceWidth);
  const std::uint64_t now = clock_ms();
  switch (state) {
    case kComing:
      boss.upcoming = 1;
      boss.kind = type;
      boss.upcoming_place = place;
      // The message gives seconds from now: 300 sets the time 300,000 ms ahead. The multiplication
      // is done in 64 bits to match the clock.
      boss.appear_ms = now + std::uint64_t{message.u16(32)} * 1000;
      effect_sound(event_text::kAnnouncementSound);
      return;
    case kSpawned:
      boss.upcoming = 0;
      boss.awakened = 1;
      boss.awakened_ms = now;
      boss.awakened_place = place;
      boss.kind = type;
      progress[0] = static_cast<std::int16_t>(message.u16(34));
      progress[1] = static_cast<std::int16_t>(message.u16(36));
      // Ends the defeat text of an earlier boss, which could still have part of its 8 seconds
      // left.
      boss.defeat_end_ms = 0;
      effect_sound(event_text::kAnnouncementSound);
      return;
    case kDefeated:
      boss.awakened = 0;
      boss.upcoming = 0;
      // The boss is named by the type an earlier message stored.
      boss.defeat_text = std::string(world_boss_name(boss.kind)) + event_text::kBossDefeatedSuffix;
      boss.defeat_end_ms = now + kDefeatedTextMs;
      return;
    // Clears both phases without a sound, and leaves a defeat text already set to run out by
    // itself.
    case kCancelled:
      boss.awakened = 0;
      boss.upcoming = 0;
      return;
    case kProgress:
      // Progress can arrive for a boss this client never saw spawn. It is then marked awake with
      // its place and kind, without a sound and with a time of 0 because the real moment is
      // unknown. For a boss already awake only the numbers change.
      if (boss.awakened == 0) {
        boss.awakened = 1;
        boss.awakened_ms = 0;
        boss.awakened_place = place;
        boss.kind = type;
      }
      progress[0] = static_cast<std::int16_t>(message.u16(34));
      progress[1] = static_cast<std::int16_t>(message.u16(36));
      return;
    default:
      return;
  }
}

void on_slime_king(CGame& game, const NotifyReader& message) {
  // The switch lives on the game object, yet the whole message is dropped while no game screen is
  // up.
  if (get_game_screen() == nullptr) return;
  game.slime_king_active = message.u8(6);
  if (message.u8(7) != 0) show_banner(event_text::kSlimeKingBanner);
}

void on_hunt_board(const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  for (std::size_t i = 0; i < screen->slime_hunt_counts.size(); ++i) {
    // The counts start at 6 and the winner is at 30, which leaves room for twelve.
    screen->slime_hunt_counts[i] = message.i16(6 + 2 * i);
  }
  screen->slime_hunt_winner = message.u8(30);
  screen->slime_hunt_active = message.u8(31) != 0 ? 1 : 0;
  screen->slime_hunt_pedestals = message.u8(32);
  // The deposit altars are these pedestals under the spots' name.
  screen->deposit_values = screen->slime_hunt_counts;
  screen->deposit_event_active = screen->slime_hunt_active;
  screen->deposit_altars_done = screen->slime_hunt_pedestals;
}

void on_gods_eye(CGame& game, const NotifyReader& message) {
  if (message.length() < kMinGodsEye) return;
  // Switching off also forgets that the banner was shown, so the next activation can show it
  // again.
  if (message.u8(6) == 0) {
    game.gods_eye.clear();
    game.gods_eye_expiry_ms = 0;
    game.gods_eye_banner_shown = 0;
    return;
  }
  // A non-zero byte 9 marks the banner as already shown without showing it. It has to be handled
  // before the check below to have that effect.
  if (message.u8(9) != 0) game.gods_eye_banner_shown = 1;
  if (game.gods_eye_banner_shown == 0) {
    game.gods_eye_banner_shown = 1;
    show_banner(event_text::kGodsEyeBanner);
  }
  // Each active message moves the expiry to 4 seconds after its arrival, including one that brings
  // no markers.
  game.gods_eye_expiry_ms = static_cast<std::int64_t>(clock_ms() + kGodsEyeMs);
  if (message.u8(7) != 0) {
    game.gods_eye.clear();
    // The map key changes only together with a reset, so appended markers belong to the key stored
    // with the last one.
    game.gods_eye_map_key = message.text(kGodsEyeNameAt, kGodsEyeNameWidth);
  }
  // Updates without a reset append; the list still never passes one full message.
  const std::size_t room = kMaxGodsEyeMarkers - std::min(game.gods_eye.size(), kMaxGodsEyeMarkers);
  const std::size_t n = std::min<std::size_t>({message.u8(8), kMaxGodsEyeMarkers, room});
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = kGodsEyeMarkersAt + kGodsEyeMarkerBytes * i;
    game.gods_eye.push_back({message.i16(at), message.i16(at + 2), message.u8(at + 4)});
  }
}

void on_title_leaders(CGame& game, const NotifyReader& message) {
  if (message.length() < kMinTitleLeaders) return;
  TitleState& titles = game.titles;
  // Emptied first, so a kind the message does not list ends up without a leader.
  titles.leaders.fill({});
  const std::int16_t count = message.i16(6);
  // A negative count is treated as 0 before it turns unsigned; otherwise -1 would become a huge
  // number and pass as the full kKinds.
  const std::size_t n = std::min<std::size_t>(count > 0 ? count : 0, TitleState::kKinds);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = kTitleEntriesAt + kTitleEntryBytes * i;
    const std::uint8_t kind = message.u8(at);
    // Entries name their own kind and may come in any order. A kind outside the table is skipped,
    // as it would index past the array; if a kind appears twice, the later entry wins.
    if (kind >= TitleState::kKinds) continue;
    titles.leaders[kind] = {message.text(at + 1, kTitleNameWidth), message.i32(at + 12)};
  }
  titles.leaders_time = static_cast<std::int32_t>(now_ms());
}

}  // namespace event_announce
