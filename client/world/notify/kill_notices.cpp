// Kills, deaths and penalties: counters and experience, the multi-kill
// banner, the death lines, floating notices and the kill-replay notice.
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/engine/effect_manager.h"
#include "client/media/audio_manager.h"
#include "client/media/death_replay_recorder.h"
#include "client/ui/frontend/cash_shop_kit.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/tooltip/item_tooltip_texts.h"
#include "client/world/map/map_data.h"
#include "client/world/notify/dispatcher_payloads.h"
#include "client/world/notify/player_notice_texts.h"
#include "client/world/notify/player_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace text = player_notice_text;
using qm::client::frontend::store_format_number;
using tooltip_text::fill;

namespace {

constexpr std::uint32_t kMultiKillWindowMs = 5000;
constexpr std::size_t kWarValueMessage = 21;
constexpr std::uint8_t kWarNoticeSeconds = 5;
constexpr int kSoundEffect = 2;
constexpr int kKillSound = 23;
constexpr std::uint8_t kKillBannerText = 6;
constexpr std::uint8_t kArmourPointsText = 10;
constexpr std::uint8_t kArmourBrokenText = 11;
constexpr int kArmourEffect = 169;
constexpr std::uint8_t kDeadCommand = 255;
constexpr const char* kKillReplayTooShort = "kill-replay notice of {} bytes is too short; ignored";

// Cut to 32 bits, the width in which kill times are kept and compared.
std::uint32_t client_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

void post(CGame& game, const std::string& line, std::uint8_t colour) {
  game.add_event_message(line.c_str(), colour, true);
}

// Does nothing while there is no floating text list.
void add_text(CGame& game, std::uint8_t kind, const std::string& line, std::int32_t object_id) {
  if (FloatingTextList* texts = get_floating_texts()) {
    texts->add_status_text(kind, line, game.now_ms, object_id, game.map_data.get());
  }
}

void remove_texts(std::int32_t object_id) {
  if (FloatingTextList* texts = get_floating_texts()) texts->remove_all_of(object_id);
}

// Only a rise is announced, so going from 10 to 13 shows +3, but the new value is stored either
// way as the base for the next message. The caller must have checked that there is a player.
void announce_war_value(CGame& game, std::int16_t value) {
  CPlayer& player = *game.player;
  const CMsg* label = game.game_messages[kWarValueMessage].get();
  if (value > player.value_b && label != nullptr) {
    game.show_top_notice(fill("{} +{}!", {label->text, std::to_string(value - player.value_b)}),
                         kWarNoticeSeconds);
  }
  player.value_b = value;
}

}  // namespace

// Keeps the latest kill times in a ring and picks the banner by how many of them fall within five
// seconds. The oldest entry is overwritten once the ring is full.
std::string record_kill(CGame& game, std::uint32_t now_ms) {
  PlayerNoticeState& state = game.player_notices;
  state.kill_times[state.kill_index % kKillRingSlots] = now_ms;
  state.kill_index = static_cast<std::uint8_t>((state.kill_index + 1) % kKillRingSlots);
  std::size_t kills = 0;
  for (std::uint32_t at : state.kill_times) {
    // A time of 0 marks an unused entry. The unsigned difference survives the 32-bit clock
    // wrapping: a kill at 4294967000 seen from 1000 is 1296 ms old.
    if (at != 0 && now_ms - at <= kMultiKillWindowMs) ++kills;
  }
  // The new kill always counts, even when the clock read 0.
  if (kills == 0) kills = 1;
  // The count runs from 1 to the ring size, so the banner table needs that many entries. Kills at
  // 1000, 4000 and 7000 give 2 at the last one, because the first is 6000 ms old.
  return text::kKillBanners[kills - 1];
}

// Compares the sent totals with the stored ones before replacing them, then shows the kill banner
// over the player.
void notice_enemy_killed(CGame& game, const NotifyReader& message) {
  CPlayer* player = game.player;
  if (player == nullptr) return;
  const std::uint32_t experience = message.u32(6);
  const std::int32_t kill_count = message.i32(10);
  const std::string victim = message.text(14, 11);
  const std::string guild = message.text(27, 21);

  announce_war_value(game, message.i16(25));
  // The server's total may also go down, which has its own line; an equal total posts none. The
  // subtraction is done in 64 bits so that it cannot overflow.
  if (kill_count < player->enemy_kills) {
    post(game, fill(text::kKillCountDown, {std::to_string(std::int64_t(player->enemy_kills) - kill_count)}),
         text::kNoticeColour);
  } else if (kill_count > player->enemy_kills) {
    post(game, fill(text::kKillCountUp, {std::to_string(std::int64_t(kill_count) - player->enemy_kills)}),
         text::kNoticeColour);
  }
  player->experience = experience;
  player->enemy_kills = kill_count;
  AudioManager::instance().play_sound(kSoundEffect, kKillSound, 0, 0);

  const std::string banner = record_kill(game, client_ms());
  // The guild is left out when it is empty or holds the placeholder for having none.
  const std::string label =
      guild.empty() || guild == text::kNoGuild ? victim : fill("{} ({})", {victim, guild});
  // Older texts of the player are removed first, so the banner does not pile up on them.
  remove_texts(player->object_id);
  add_text(game, kKillBannerText, fill("{}!\n{}", {banner, label}), player->object_id);
  // Taken last, when the banner is already in the text list.
  if (ConfigManager::get().display.screenshotOnKill) game.take_screenshot();
}

// The reward line is posted even without a player; the experience gain needs one to compare with.
void notice_criminal_beaten(CGame& game, const NotifyReader& message) {
  const std::string name = message.text(10, 11);
  post(game,
       fill(text::kCriminalBeaten,
            {std::to_string(message.u16(8)), name, std::to_string(message.u16(6))}),
       text::kNoticeColour);
  const std::uint32_t experience = message.u32(25);
  // Stopping at an equal or lower total also keeps the unsigned subtraction below from wrapping. A
  // total of 1500 against a stored 1200 gives 300.
  if (game.player == nullptr || experience <= game.player->experience) return;
  const std::uint32_t gain = experience - game.player->experience;
  post(game, fill(text::kExperienceGain, {store_format_number(gain)}), text::kExperienceColour);
  post(game, fill(text::kPrizeGold, {std::to_string(gain)}), text::kNoticeColour);
}

// The penalty line comes before the player check, so it appears even when there is no player to
// update.
void notice_pk_penalty(CGame& game, const NotifyReader& message) {
  const std::int32_t pk_count = message.i32(34);
  post(game, fill(text::kPkPenalty, {std::to_string(pk_count)}), text::kNoticeColour);
  CPlayer* player = game.player;
  if (player == nullptr) return;
  const std::uint32_t experience = message.u32(6);
  // The loss is shown only when the total really fell, and it has to be compared before the stored
  // value is replaced.
  if (experience < player->experience) {
    post(game, fill(text::kExperienceLoss, {std::to_string(player->experience - experience)}),
         text::kNoticeColour);
  }
  player->experience = experience;
  // The values lie four bytes apart from 10 on, and the size of the array sets how many are read.
  for (std::size_t i = 0; i < game.player_notices.penalties.size(); ++i) {
    game.player_notices.penalties[i] = message.i32(10 + 4 * i);
  }
  player->pk_count = pk_count;
  player->wanted = 0;
  game.player_notices.wanted_companion = 0;
}

// Puts the player into the dead state and ends what was in progress: the pending item use, the
// skill and the action shown on the map.
void notice_player_died(CGame& game) {
  if (CPlayer* player = game.player) {
    player->action_flag = 0;
    player->set_action(0);
    player->hp = 0;
    player->set_action(kDeadCommand);
  }
  if (Screen_OnGame* screen = get_game_screen()) screen->item_use_pending = 0;
  game.stop_skill_in_use();
  if (game.player != nullptr && game.map_data != nullptr) {
    MapCell* cell = game.map_data->cell_at(game.player->x, game.player->y);
    // The cell is reset only if it still holds this player and shows action 4 or 5, so another
    // object there keeps its animation. The direction is carried over.
    if (cell != nullptr && cell->object_id == game.player->object_id &&
        (cell->animation.action == 4 || cell->animation.action == 5)) {
      cell->animation.set(0, cell->animation.direction, 14, 60, 0, 0);
    }
  }
  post(game, text::kDiedFirst, text::kNoticeColour);
  post(game, text::kDiedSecond, text::kNoticeColour);
}

void notice_floating(CGame& game, const NotifyReader& message) {
  struct FloatingNotice {
    const char* line;  // null: the value as "+n"
    std::uint8_t kind;
    bool clears;
  };
  // The kind sent in the message is the index into this table, so the order of the rows must not
  // change. Kind 3 with a value of 25 shows +25 as text kind 8 and leaves earlier texts in place.
  static constexpr FloatingNotice kNotices[] = {
      {"Enemy Kill!", 4, true},      {"Level Up!", 3, true}, {"+1 Majestic Up", 7, true},
      {nullptr, 8, false},           {nullptr, 9, false},    {"Nothing found", 12, false},
  };
  const std::uint8_t kind = message.u8(8);
  if (kind >= std::size(kNotices)) return;
  const FloatingNotice& notice = kNotices[kind];
  const std::int32_t object_id = message.u16(6);
  if (notice.clears) remove_texts(object_id);
  const std::string line =
      notice.line != nullptr ? std::string(notice.line) : "+" + std::to_string(message.u16(9));
  add_text(game, notice.kind, line, object_id);
}

void notice_armour_damage(CGame& game, const NotifyReader& message) {
  const std::int32_t object_id = message.u16(6);
  add_text(game, kArmourPointsText, fill("-{}Pts", {std::to_string(message.u16(8))}), object_id);
  if (message.u8(14) != 0) add_text(game, kArmourBrokenText, text::kArmourBroken, object_id);
  const int x = message.u16(10);
  const int y = message.u16(12);
  // The position goes in twice, multiplied by 32 and as sent: an x of 10 is passed as 320 and as
  // 10.
  if (game.effects != nullptr) game.effects->add_effect(kArmourEffect, x * 32, y * 32, x, y, 0, 1, 0);
}

// The recorder is told only when the whole notice could be read; a short one is logged with its
// length and dropped.
void notice_kill_replay(const NotifyReader& message) {
  dispatcher_payloads::KillReplayNotice notice;
  if (!dispatcher_payloads::read_kill_replay_notice(message, notice)) {
    qm::logger::write(0, qm::logger::error, fill(kKillReplayTooShort, {std::to_string(message.length())}));
    return;
  }
  DeathReplayRecorder::instance().on_replay_notice(notice.kind, notice.id, notice.token, notice.name);
}

// Sub-codes not listed are ignored. The handlers check for a missing player themselves where they
// need one.
void notify_kills(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 2844: notice_enemy_killed(game, message); break;
    case 2843: notice_criminal_beaten(game, message); break;
    case 2842: notice_pk_penalty(game, message); break;
    case 2825: notice_player_died(game); break;
    case 3136: notice_floating(game, message); break;
    case 3141: notice_armour_damage(game, message); break;
    case dispatcher_payloads::kNotifyKillReplay: notice_kill_replay(message); break;
    default: break;
  }
}
