// The special ability cycle: ready, set, used, run out and released.
#include <array>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/windows/chat/format_short.h"
#include "client/world/notify/magic_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/notify/notice_posting.h"

namespace {

constexpr int kEffectSound = 2;
// A run-out without seconds means the full wait of 20 minutes.
constexpr std::int32_t kDefaultCooldownSeconds = 1200;
// Up to this many seconds waits are told in seconds, beyond in minutes.
constexpr int kSecondsLineLimit = 90;
// Set lines switch to minutes from here on.
constexpr int kSetMinutesFrom = 60;

void effect_sound(int id, int distance = 0) { AudioManager::instance().play_sound(kEffectSound, id, distance, 0); }

struct AbilityRow {
  std::int32_t type;
  // "{}" stands for the seconds.
  const char* used;
  // What the set lines say before ": Can use after".
  const char* set;
};

constexpr std::array<AbilityRow, 8> kAbilities{{
    {1, "Decrease enemy's HP by 50%! Lasts {} seconds!", "Ability that decreases enemy's HP by 50%"},
    {2, "Freeze enemy! Lasts {} seconds!", "Ability that freezes enemy"},
    {3, "Paralyze enemy! Lasts {} seconds!", "Ability that paralyzes enemy"},
    {4, "Kill enemy at once! Lasts {} seconds!", "Ability that kills enemy at one time"},
    {5, "Earn same HP as you decrease enemy's HP! During {}Sec!", "Ability that earns same HP as you decrease enemy's HP"},
    {50, "Exhaust enemy's weapon! Lasts {} seconds!", "Ability that exhausts enemy's weapon"},
    {51, "Protect from physical attack! Lasts {} seconds!", "Ability that protects from physical attack"},
    {52, "You are untouchable for {} seconds!", "Ability that makes character untouchable"},
}};
// This type is kept out of the table because its line tells the wait before the next use and can
// switch to minutes. find_ability therefore returns null for it, and setting it posts no "Can use
// after" line.
constexpr std::int32_t kIncantationType = 55;

// The types have a gap between 5 and 50, so the table is searched by type and not indexed. Null
// means the type has no row, which callers must check.
const AbilityRow* find_ability(std::int32_t type) {
  for (const AbilityRow& row : kAbilities) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

std::string used_line(std::int32_t type, int seconds) {
  if (type == kIncantationType) {
    // The limit itself still counts as seconds: 90 is told as 90 seconds and 91 as 1 minutes,
    // because the division drops the rest.
    if (seconds <= kSecondsLineLimit) {
      return "You cast a powerfull incantation, you can't use it again before " + std::to_string(seconds) +
             " seconds.";
    }
    return "You cast a powerfull incantation, you can't use it again before " + std::to_string(seconds / 60) +
           " minutes.";
  }
  const AbilityRow* row = find_ability(type);
  // A type without a row gives an empty string.
  return row != nullptr ? format_fields(row->used, {seconds}) : std::string();
}

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

}  // namespace

namespace magic_notices {

void on_ability_ready(CGame& game) {
  if (game.player == nullptr) return;
  // The sound and the line belong to the change from not ready to ready, so a repeated notice
  // stays silent. The flag is set after this test, since setting it earlier would silence the
  // first notice too.
  if (game.player->special_ability_ready == 0) {
    effect_sound(30, 5);
    notify_post::line(game, "You can now use a special ability!");
  }
  game.player->special_ability_ready = 1;
}

void on_ability_event(CGame& game, const NotifyReader& message) {
  if (game.player == nullptr) return;
  CPlayer& player = *game.player;
  const int event = message.i16(6);
  const std::int32_t type = message.i16(8);
  // Read unsigned, so a wait above 32767 seconds does not turn negative.
  const int seconds = message.u16(10);
  switch (event) {
    case 1:
      effect_sound(35);
      notify_post::line(game, "Use special ability!");
      notify_post::line(game, used_line(type, seconds));
      return;
    case 2:
      // The comparison needs the old type, so the new one is stored only after it. Setting the
      // same type again gives no sound or line but still restarts the wait below.
      if (type != player.special_ability_type) {
        effect_sound(34);
        notify_post::line(game, "Special ability has been set!");
        if (const AbilityRow* row = find_ability(type)) {
          // Set lines change unit earlier than the other waits: 59 gives "59Sec", while 60 and 119
          // both give "1Min".
          const bool minutes = seconds >= kSetMinutesFrom;
          notify_post::line(game, std::string(row->set) + ": Can use after " + std::to_string(minutes ? seconds / 60 : seconds) +
                         (minutes ? "Min" : "Sec"));
        }
      }
      player.special_ability_type = type;
      // The start time and the length of the wait describe one timer and are written together,
      // here and when the ability runs out.
      game.magic_stats.special_ability_ms = now_ms();
      player.special_ability_wait_s = seconds;
      return;
    case 3:
      // Clearing the flag also lets on_ability_ready announce the next readiness.
      player.special_ability_ready = 0;
      game.magic_stats.special_ability_ms = now_ms();
      // The value was read unsigned, so only 0 lands here. The stored 1200 seconds and the 20
      // minutes in the text are the same wait and have to be changed together.
      if (seconds <= 0) {
        player.special_ability_wait_s = kDefaultCooldownSeconds;
        notify_post::line(game, "Special ability has run out! Will be available in 20 minutes.");
      } else {
        player.special_ability_wait_s = seconds;
        notify_post::line(game, seconds <= kSecondsLineLimit
                       ? "Special ability has run out! Will be available in " + std::to_string(seconds) + " seconds."
                       : "Special ability has run out! Will be available in " + std::to_string(seconds / 60) +
                             " minutes.");
      }
      return;
    case 4:
      notify_post::line(game, "Special ability has been released.");
      // With the type back at 0, setting the same ability again is announced as new. The ready
      // flag and the running wait are not touched by a release.
      player.special_ability_type = 0;
      return;
    case 5:
      effect_sound(52);
      return;
    default:
      return;
  }
}

}  // namespace magic_notices
