// What the player sees when the server changes a number: HP, MP, SP,
// experience, level, stats, free points and hunger.
#include <cstdlib>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/media/audio_manager.h"
#include "client/windows/options/format_thousands.h"
#include "client/world/notify/magic_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr std::uint8_t kNoticeColour = 10;
constexpr std::uint8_t kHpColour = 40;
constexpr std::uint8_t kMpColour = 41;
constexpr std::uint8_t kSpColour = 42;
constexpr std::uint8_t kExpColour = 47;
constexpr int kCharacterSound = 0;
constexpr int kEffectSound = 2;
constexpr int kRiseSound = 21;
constexpr std::int32_t kLowHp = 20;
constexpr int kLevelUpEffect = 254;
constexpr int kMajesticWindow = 42;
constexpr int kLevelUpWindow = 12;
constexpr std::size_t kStatCount = 6;
// The player's damage marker bytes in its appearance record.
constexpr std::size_t kDamageMarkerA = 5;
constexpr std::size_t kDamageMarkerB = 6;

void post(CGame& game, const std::string& text, std::uint8_t colour) {
  game.add_event_message(text.c_str(), colour, true);
}

void effect_sound(int id) { AudioManager::instance().play_sound(kEffectSound, id, 0, 0); }

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Drops the sign, because the callers write "+" or "-" themselves. The 64-bit parameter holds the
// difference of two 32-bit values, even where it would not fit 32 bits.
std::string amount(std::int64_t value) { return format_thousands(static_cast<std::uint64_t>(std::llabs(value))); }

// Decides whether a change is told, not whether it is kept: the HP, MP and SP handlers store the
// new value before asking. A change during the quiet flag or before the status has arrived is
// therefore still the base for the next difference.
bool reported(const CGame& game) {
  return game.player != nullptr && game.player->status_received != 0 && game.magic_stats.quiet == 0;
}

void clear_pending(CPlayer& player) { player.pending_stat_changes.fill(0); }

// Expects a positive fall, with the new HP already stored and a player present; on_hp makes sure
// of all three.
void on_hp_fall(CGame& game, std::int32_t fall) {
  CPlayer& player = *game.player;
  Screen_OnGame* screen = get_game_screen();
  // Losing HP stops a running logout countdown, and -1 marks it as not running. A countdown that
  // belongs to a pending character switch goes on.
  if (screen != nullptr && screen->logout_countdown > 0 && game.character_switch_pending == 0) {
    screen->logout_countdown = -1;
    post(game, "Logout count cancels if HP decreases during the countdown.", kNoticeColour);
  }
  game.last_damage_ms = now_ms();
  // Tests the HP left after the fall: 20 gives no warning and 19 does. The warning is repeated at
  // each further fall below the limit.
  if (player.hp < kLowHp) post(game, "Warning! HP is very low. Danger!!", kNoticeColour);
  post(game, "- " + amount(fall) + " HP Decreased.", kHpColour);
  const std::uint8_t marker_a = player.status[kDamageMarkerA];
  const std::uint8_t marker_b = player.status[kDamageMarkerB];
  // The damage number floats over the player only if at least one of the two marker bytes is set;
  // the text lines above do not depend on them.
  if ((marker_a != 0 || marker_b != 0) && screen != nullptr) {
    screen->floating_texts().show_damage(fall, false, now_ms(), player.object_id, game.map_data.get(), marker_a,
                                         marker_b, 0, false, false, false);
  }
}

void on_hp(CGame& game, const NotifyReader& message) {
  if (game.player == nullptr) return;
  const std::int32_t old = game.player->hp;
  game.player->hp = message.i32(6);
  if (!reported(game)) return;
  // One operand is widened first, so the subtraction cannot overflow 32 bits. Going from 100 to 70
  // gives -30 and is passed on as a fall of 30; an unchanged value says nothing.
  const std::int64_t change = std::int64_t{game.player->hp} - old;
  if (change > 0) {
    post(game, "+ " + amount(change) + " HP Increased.", kHpColour);
    effect_sound(kRiseSound);
  } else if (change < 0) {
    on_hp_fall(game, static_cast<std::int32_t>(-change));
  }
}

void on_mp(CGame& game, const NotifyReader& message) {
  if (game.player == nullptr) return;
  const std::int32_t old = game.player->mp;
  game.player->mp = message.i32(6);
  if (!reported(game)) return;
  const std::int64_t change = std::int64_t{game.player->mp} - old;
  if (change > 0) {
    post(game, "+ " + amount(change) + " MP Increased.", kMpColour);
    effect_sound(kRiseSound);
  } else if (change < 0) {
    // A fall in MP is told without a sound, unlike a rise.
    post(game, "- " + amount(change) + " MP Decreased.", kMpColour);
  }
}

void on_sp(CGame& game, const NotifyReader& message) {
  if (game.player == nullptr) return;
  const std::int32_t old = game.player->sp;
  game.player->sp = message.i32(6);
  if (!reported(game)) return;
  const std::int64_t change = std::int64_t{game.player->sp} - old;
  // Only a rise in SP is told; a fall is stored silently.
  if (change > 0) {
    post(game, "+ " + amount(change) + " SP Increased.", kSpColour);
    effect_sound(kRiseSound);
  }
}

void on_experience(CGame& game, const NotifyReader& message) {
  if (game.player == nullptr) return;
  const std::uint32_t old = game.player->experience;
  const std::uint32_t now = message.u32(6);
  game.player->experience = now;
  // Unlike HP, MP and SP, experience changes are told whatever the flags.
  if (now > old) post(game, "+ " + format_thousands(now - old) + " Exp Increased.", kExpColour);
  // Both values are unsigned, so the smaller is subtracted from the larger in each direction; a
  // single signed difference could misread large values. Equal values post nothing.
  if (now < old) post(game, "- " + format_thousands(old - now) + " Exp Decreased.", kExpColour);
}

// Shared by the level-up and the stats report, which have the same layout: the level at 6 and six
// 32-bit stats at 10 to 30. The stats end at 34, where on_level_and_stats reads its extra byte.
void read_level_and_stats(CPlayer& player, const NotifyReader& message) {
  player.level = message.i32(6);
  for (std::size_t i = 0; i < kStatCount; ++i) player.base_stats[i] = message.i32(10 + 4 * i);
}

void on_level_up(CGame& game, const NotifyReader& message) {
  if (game.player == nullptr) return;
  CPlayer& player = *game.player;
  read_level_and_stats(player, message);
  // Set directly, so no "Decreased" line appears. The next experience notice is compared with 0: a
  // value of 150 is then told as an increase of 150.
  player.experience = 0;
  clear_pending(player);
  post(game, "Level up!!! Level " + std::to_string(player.level) + "!", kNoticeColour);
  // Types 1 to 3 and 4 to 6 have different level-up sounds; other types level up without one.
  if (player.player_type >= 1 && player.player_type <= 3) {
    AudioManager::instance().play_sound(kCharacterSound, 21, 0, 0);
  } else if (player.player_type >= 4 && player.player_type <= 6) {
    AudioManager::instance().play_sound(kCharacterSound, 22, 0, 0);
  }
  if (Screen_OnGame* screen = get_game_screen()) {
    // The player's older texts are removed before the new one is added; the other way round "Level
    // up!" would be removed with them.
    screen->floating_texts().remove_all_of(player.object_id);
    screen->floating_texts().add_status_text(3, "Level up!", now_ms(), player.object_id, game.map_data.get());
  }
  if (game.effects != nullptr) game.effects->add_effect(kLevelUpEffect, player.x, player.y, 0, 0, 0, 0, 0);
}

void on_level_and_stats(CGame& game, const NotifyReader& message) {
  if (game.player == nullptr) return;
  read_level_and_stats(*game.player, message);
  game.magic_stats.player_value_g = message.u8(34);
  clear_pending(*game.player);
}

// This handler does not ask reported(), so neither the quiet flag nor a missing status silences
// the line.
void on_agility(CGame& game, const NotifyReader& message) {
  if (game.player == nullptr) return;
  const std::int32_t old = game.player->agility;
  game.player->agility = message.i32(6);
  const std::int64_t change = std::int64_t{game.player->agility} - old;
  if (change > 0) {
    post(game, "AGI has been increased by " + std::to_string(change) + "points.", kNoticeColour);
    effect_sound(kRiseSound);
  } else {
    post(game, "AGI has been decreased by " + std::to_string(-change) + "points.", kNoticeColour);
  }
}

void on_hunger(CGame& game, const NotifyReader& message) {
  if (game.player == nullptr) return;
  const std::uint8_t raw = message.u8(6);
  game.player->hunger = raw;
  // The byte is stored unsigned but judged as signed: 200 becomes -56, which falls in none of the
  // ranges, so it gives no line.
  const int h = static_cast<std::int8_t>(raw);
  // The ranges do not overlap, so at most one line is posted. Values from 26 to 30 and above 40
  // give none.
  if (h >= 31 && h <= 40) post(game, "You are feeling hunger...", kNoticeColour);
  if (h >= 21 && h <= 25) post(game, "You are hungry...", kNoticeColour);
  if (h >= 16 && h <= 20) post(game, "You are very hungry...", kNoticeColour);
  if (h >= 11 && h <= 15) post(game, "You are starving...", kNoticeColour);
  if (h >= 0 && h <= 10) post(game, "You are starving to death!!!", kNoticeColour);
}

// The pending changes are dropped while the base stats stay as they are. The line is posted even
// without a player.
void on_stat_unchanged(CGame& game, bool close_majestic) {
  if (game.player != nullptr) clear_pending(*game.player);
  if (close_majestic) {
    Screen_OnGame* screen = get_game_screen();
    if (screen != nullptr && screen->dialogs() != nullptr) screen->dialogs()->disable_dialog(kMajesticWindow);
  }
  post(game, "Your stat has not been changed.", kNoticeColour);
}

}  // namespace

namespace stat_notices {

// Applies the pending changes locally, without reading numbers from a message. They are cleared
// right after being added, so a second call finds only zeros and changes nothing.
void confirm_stat_change(CGame& game) {
  if (game.player == nullptr) return;
  CPlayer& player = *game.player;
  int sum = 0;
  for (std::size_t i = 0; i < kStatCount; ++i) {
    player.base_stats[i] += player.pending_stat_changes[i];
    sum += player.pending_stat_changes[i];
  }
  clear_pending(player);
  Screen_OnGame* screen = get_game_screen();
  // By now the stats are already updated; without a screen only the points and the windows are
  // left out.
  if (screen == nullptr) return;
  // Three stat points correspond to one majestic point and the sign carries over: a sum of -6
  // takes two points away. The division drops a remainder, so 4 adds 1.
  screen->majestic_points += sum / 3;
  // A sum of zero leaves the windows as they are; otherwise the majestic window gives way to the
  // level-up window.
  if (sum != 0 && screen->dialogs() != nullptr) {
    screen->dialogs()->disable_dialog(kMajesticWindow);
    screen->dialogs()->enable_dialog(kLevelUpWindow, 0, 0, 0, nullptr);
  }
}

}  // namespace stat_notices

void notify_statistics(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 2823: on_hp(game, message); return;
    case 2836: on_mp(game, message); return;
    case 2837: on_sp(game, message); return;
    case 2826: on_experience(game, message); return;
    case 2838: on_level_up(game, message); return;
    case 3067: on_level_and_stats(game, message); return;
    case 3066:
      // Free points are stored without a line or a sound.
      if (game.player != nullptr) game.player->stat_points = message.i16(6);
      return;
    case 2866: on_agility(game, message); return;
    case 2873: on_hunger(game, message); return;
    case 2996: on_stat_unchanged(game, false); return;
    // Both codes report an unchanged stat, but 2998 also closes the majestic window.
    case 2998: on_stat_unchanged(game, true); return;
    case 2997: notify_magic(game, sub_code, message); return;
    default: return;
  }
}
