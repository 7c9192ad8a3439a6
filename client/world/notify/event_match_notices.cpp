// The player-versus-player events: team vs team, capture the flag, last
// blood, the gladiator arena, war of factions, relic rush and survival.
#include <algorithm>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/world/notify/event_announcements.h"

namespace {

constexpr std::size_t kLastBloodEntriesAt = 10;
// An 11-byte name followed by a 16-bit score.
constexpr std::size_t kLastBloodEntryBytes = 13;
constexpr std::size_t kScoreboardEntriesAt = 8;
// An 11-byte name followed by two 16-bit numbers.
constexpr std::size_t kScoreboardEntryBytes = 15;
constexpr std::size_t kNameWidth = 11;
constexpr std::size_t kRelicMapWidth = 11;
constexpr std::uint16_t kNoPotionCount = 0xFFFF;
constexpr std::int8_t kFlagCarried = 1;

// Entries the message really holds, at most `cap`: a count larger than the
// message never makes up empty rows.
std::size_t entries_held(const NotifyReader& message, std::size_t count, std::size_t at,
                         std::size_t entry_bytes, std::size_t cap) {
  // The length test comes first because the subtraction is unsigned and would wrap to a huge
  // number on a short message. The division drops an incomplete last entry: a last blood message
  // of 50 bytes gives (50 - 10) / 13 = 3, so a stated count of 5 yields 3 rows.
  const std::size_t received = message.length() > at ? (message.length() - at) / entry_bytes : 0;
  return std::min({count, cap, received});
}

std::uint64_t clock_ms() { return static_cast<std::uint64_t>(qm::shared::get_time_ms()); }

}  // namespace

namespace event_announce {

void on_team_vs_team(CGame& game, const NotifyReader& message) {
  game.team_mode = message.u8(6);
  // The death rules read the same switch under their own name.
  game.team_event = game.team_mode;
  for (std::size_t i = 0; i < game.team_kills.size(); ++i) {
    // Kills sit at 8, 10, 12 and 14; a fifth would overlap the target at 16.
    game.team_kills[i] = message.i16(8 + 2 * i);
  }
  game.team_kill_target = message.i16(16);
}

void on_capture_the_flag(CGame& game, const NotifyReader& message) {
  game.ctf_active = message.u8(6);
  game.ctf_vuzariv_score = message.i16(8);
  game.ctf_zazuvi_score = message.i16(10);
  game.ctf_seconds = static_cast<std::int32_t>(message.u32(14));
  // Stamped on arrival, next to the seconds just received, and renewed by each message.
  game.ctf_start_ms = clock_ms();
  for (std::size_t side = 0; side < game.ctf_flags.size(); ++side) {
    CtfFlag& flag = game.ctf_flags[side];
    flag.carrier_kind = message.i8(18 + side);
    // The names take bytes 20 to 30 and 31 to 41, right up to the coordinates: 42 and 44 for the
    // first flag, 46 and 48 for the second.
    message.copy(20 + kNameWidth * side, flag.carrier_name, sizeof flag.carrier_name);
    flag.x = message.i16(42 + 4 * side);
    flag.y = message.i16(44 + 4 * side);
  }
  // Only a carrier kind of 1 counts as taken; any other value gives 0. Index 0 is the Vuzariv flag
  // and index 1 the Zazuvi flag.
  game.ctf_vuzariv_flag_taken = game.ctf_flags[0].carrier_kind == kFlagCarried ? 1 : 0;
  game.ctf_zazuvi_flag_taken = game.ctf_flags[1].carrier_kind == kFlagCarried ? 1 : 0;
}

void on_last_blood(CGame& game, const NotifyReader& message) {
  const std::uint8_t active = message.u8(7);
  // The first notice after logging in only tells the state; it announces nothing.
  if (game.last_blood_event == 0 && active != 0 && game.last_blood_initialised != 0) {
    show_banner(event_text::kLastBloodBanner);
  }
  // Set by inactive messages too: a first notice with 0 followed by one with 1 does show the
  // banner, while a first notice with 1 does not.
  game.last_blood_initialised = 1;
  game.last_blood_event = active;
  const std::size_t n = entries_held(message, message.u8(6), kLastBloodEntriesAt,
                                     kLastBloodEntryBytes, kMaxLastBloodEntries);
  // Each message replaces the whole list, so a count of 0 empties it.
  game.last_blood_scores.clear();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = kLastBloodEntriesAt + kLastBloodEntryBytes * i;
    // The first entry has its name at 10 and its score at 21; the second starts at 23.
    game.last_blood_scores.push_back({message.text(at, kNameWidth), message.u16(at + kNameWidth)});
  }
}

void on_gladiator_scoreboard(CGame& game, const NotifyReader& message) {
  const std::size_t n = entries_held(message, message.u8(6), kScoreboardEntriesAt,
                                     kScoreboardEntryBytes, kMaxScoreboardEntries);
  game.kill_table.clear();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = kScoreboardEntriesAt + kScoreboardEntryBytes * i;
    // For the second row `at` is 8 + 15 = 23, which puts the name at 23 and the two numbers at 34
    // and 36.
    game.kill_table.push_back({message.text(at, kNameWidth), message.u16(at + kNameWidth),
                               message.u16(at + kNameWidth + 2)});
  }
}

void on_gladiator_points(CGame& game, const NotifyReader& message) {
  game.gladiator_points = message.i32(6);
}

void on_gladiator_arena(CGame& game, const NotifyReader& message) {
  const std::uint8_t active = message.u8(6);
  // Only the step from closed to open posts the notice. Repeats while open just refresh the
  // seconds and the arrival time below. There is no first-message guard like the one for last
  // blood.
  if (game.gladiator_arena_open == 0 && active != 0) {
    game.show_top_notice(event_text::kGladiatorOpened, event_text::kGladiatorNoticeSeconds);
    effect_sound(event_text::kAnnouncementSound);
  }
  game.gladiator_arena_open = active;
  game.gladiator_open_seconds = message.i32(10);
  // Kept on the 32-bit clock, unlike the 64-bit start times of the other events here.
  game.gladiator_open_arrival_ms = now_ms();
}

void on_war_of_factions(CGame& game, const NotifyReader& message) {
  if (message.length() < kMinWarOfFactions) return;
  game.war_active = message.u8(6);
  game.war_side = message.u8(7);
  game.war_vuzariv_score = message.i16(8);
  game.war_zazuvi_score = message.i16(10);
  game.war_vuzariv_max = message.i16(12);
  game.war_zazuvi_max = message.i16(14);
  game.war_seconds = message.i32(16);
  game.war_flag_x = message.i16(20);
  game.war_flag_y = message.i16(22);
  game.war_start_ms = clock_ms();
  // The banner follows a switch in the message, not a change of state, so it shows each time the
  // server sets that byte.
  if (message.u8(24) != 0) show_banner(event_text::kWarOfFactionsBanner);
}

void on_relic_rush(CGame& game, const NotifyReader& message) {
  if (message.length() < kMinRelicRush) return;
  game.relic_active = message.u8(6);
  // A message of 7 to 29 bytes updates the on switch and clears the detail; the values, seconds,
  // map and start time keep what the last full message left.
  if (message.length() < kFullRelicRush) {
    game.relic_detail = 0;
    return;
  }
  game.relic_detail = message.u8(7);
  for (std::size_t i = 0; i < game.relic_values.size(); ++i) {
    // The values start at 8 and the seconds at 14, which leaves room for six.
    game.relic_values[i] = message.u8(8 + i);
  }
  game.relic_seconds = message.i32(14);
  game.relic_map = message.text(18, kRelicMapWidth);
  game.relic_start_ms = clock_ms();
  // Byte 29 is the last one a full message of 30 bytes guarantees.
  if (message.u8(29) != 0) show_banner(event_text::kRelicRushBanner);
}

void on_survival(CGame& game, const NotifyReader& message) {
  if (message.length() < kMinSurvival) return;
  const std::uint8_t state = message.u8(6);
  // Only a start seen after an earlier survival message is announced.
  if (game.survival_state == 0 && state == 1 && game.survival_start_ms != 0) {
    show_banner(event_text::kSurvivalBanner);
  }
  game.survival_state = state;
  game.survival_on = message.u8(7) != 0 ? 1 : 0;
  game.survival_alive_flag = message.u8(8) != 0 ? 1 : 0;
  game.survival_seconds = message.u16(10);
  game.survival_alive = message.u16(12);
  game.survival_total = message.u16(14);
  game.survival_kills = message.u16(16);
  game.survival_place = message.u16(18);
  const std::uint16_t potions = message.u16(20);
  // 0xFFFF means no count was given and becomes -1; 3 stays 3 and 0 stays a real zero.
  game.survival_potions = potions == kNoPotionCount ? -1 : potions;
  game.survival_start_ms = clock_ms();
}

}  // namespace event_announce
