// Player state notifications: values the server keeps in step, mode lines,
// majestic points, the last hit taken, strikes, the mount, and the position
// check that asks for a resynchronisation when client and server disagree
// about the player's tile.
#include <algorithm>
#include <array>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/world_fx/lunge_strike.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/windows/npc/dialog_box_noticement.h"
#include "client/ui/hud/hud_services.h"
#include "client/windows/mounts/mount_data.h"
#include "client/windows/mounts/mount_notice.h"
#include "client/windows/reward_banner/reward_banner.h"
#include "client/windows/mounts/mount_names.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/notify/player_notice_texts.h"
#include "client/world/notify/player_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"

namespace text = player_notice_text;
using qm::shared::net::kCommonCommandSize;
using qm::shared::net::put_u32;

namespace {

constexpr std::uint32_t kResyncRequestId = 0x05040208;
// Four bytes of id, two that stay zero, and four of sequence number starting at byte 6.
constexpr std::size_t kResyncRequestSize = 10;
constexpr std::uint32_t kResyncIntervalMs = 10000;
constexpr std::uint16_t kPositionReportCommand = 2773;
constexpr std::uint8_t kCastingCommand = 4;
constexpr int kSoundCharacter = 0;
constexpr int kVoiceSound = 21;
constexpr int kMajesticEffect = 254;
// A critical hit below this amount is still shown as critical, but without the extra flag for a
// large one.
constexpr std::int32_t kLargeCriticalAmount = 300;
constexpr int kSoundEffect = 2;
constexpr int kNoticeSound = 27;
// The notice's text runs to the message's end; the window keeps at most this.
constexpr std::size_t kNoticeTextLimit = 1000;
// The value at byte 6 that turns observer mode on. It is a different constant from
// text::kObserverOn, which is the line shown to the player.
constexpr std::uint16_t kObserverOn = 1;
// An observer notice this soon after "/spec" answers the player's own command,
// so it needs no announcement.
constexpr std::uint32_t kSpectateCommandMs = 5000;

// A strike names its tile (x at 6, y at 8); the mount notice ends with its
// riding byte at 11. Shorter ones are cut and would read a tile or a mount
// that was never sent.
constexpr std::size_t kStrikeNoticeSize = 10;

// For notices where zeros read past the end would act as real data. The needed size counts the
// whole message, including the six bytes before the payload; a shorter one is logged and dropped.
bool long_enough(const NotifyReader& message, std::size_t needed, const char* what) {
  if (message.length() >= needed) return true;
  if (qm::logger::is_enabled(qm::logger::error)) {
    qm::logger::write(1, qm::logger::error,
                      std::string("[notify] aviso de ") + what + " de " +
                          std::to_string(message.length()) + " bytes ignorado");
  }
  return false;
}

std::uint32_t client_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

void post(CGame& game, const char* line, std::uint8_t colour = text::kNoticeColour) {
  game.add_event_message(line, colour, true);
}

// Side channel first; the game socket otherwise, its result handled as for
// every send.
void send_resync_request(CGame& game, std::uint32_t sequence) {
  // The array starts as zeros, which is what leaves bytes 4 and 5 at 0 after the two writes below.
  std::array<std::uint8_t, kResyncRequestSize> request{};
  put_u32(request.data(), kResyncRequestId);
  put_u32(request.data() + 6, sequence);
  if (game.m_game_socket == nullptr) return;
  // A true answer means the alternate channel took the request, so nothing goes through the game
  // socket and no random value is drawn.
  if (game.try_send_alternate(*game.m_game_socket, request.data(), request.size())) return;
  // The session's framing seals the message; the key byte is drawn so the
  // random sequence stays as every other keyed send leaves it.
  static_cast<void>(1 + qm::shared::rand_value() % 255);
  game.on_send_result(game.m_game_socket->send(request.data(), request.size()));
}

// The caller must have checked that the player exists. A line appears only on a change: with the
// flag at 0, mode 1 posts and sets it, and a second mode 1 is silent. Modes other than 0 and 1 are
// ignored.
void set_safe_attack(CGame& game, std::uint8_t mode) {
  std::uint8_t& flag = game.player->safe_attack;
  if (mode == 0) {
    if (flag != 0) post(game, text::kSafeAttackOff);
    flag = 0;
  } else if (mode == 1) {
    if (flag == 0) post(game, text::kSafeAttackOn);
    flag = 1;
  }
}

}  // namespace

// The limits belong to the upper class: 49 gives 0, 50 gives 1, 200 gives 2 and 500 gives 3. A
// negative amount falls into class 0.
std::uint8_t hit_size_class(std::int32_t amount) {
  if (amount < 50) return 0;
  if (amount < 200) return 1;
  if (amount < 500) return 2;
  return 3;
}

void store_prize_gold(CPlayer& player, std::int32_t amount) {
  if (amount < 0 && qm::logger::is_enabled(qm::logger::error)) {
    qm::logger::write(1, qm::logger::error,
                      "[notify] prize gold of " + std::to_string(amount) + " stored as 0");
  }
  // The clamp stands outside the logging test, so a negative amount becomes 0 even when error
  // logging is off.
  player.prize_gold = std::max(amount, 0);
}

void notice_stored_value(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  CPlayer* player = game.player;
  if (player == nullptr) return;
  PlayerNoticeState& state = game.player_notices;
  switch (sub_code) {
    case 2665: player->contribution = message.i32(6); break;
    case 2895:
      // A message cut short carries no amount; the last one stays.
      if (message.has(6, 4)) {
        // Zero is a meaningful amount here, so the length is tested first; otherwise a cut message
        // would read as 0 and wipe the stored prize.
        store_prize_gold(*player, message.i32(6));
      } else if (qm::logger::is_enabled(qm::logger::error)) {
        qm::logger::write(1, qm::logger::error,
                          "[notify] prize gold of " + std::to_string(message.length()) + " bytes ignored");
      }
      break;
    case 2898: state.server_value_b = message.i16(6); break;
    case 2906: player->enemy_kills = message.i32(6); break;
    case 3014: player->reputation = message.i32(6); break;
    case 3058:
      for (std::size_t i = 0; i < state.stat_values.size(); ++i) {
        // Five 32-bit values in a row at 6, 10, 14, 18 and 22. Those past the end of a short
        // message are stored as zero.
        state.stat_values[i] = message.i32(6 + 4 * i);
      }
      break;
    case 3114:
      player->wanted = message.i32(6);
      // The companion belongs to the previous wanted value, so any new value resets it, not just a
      // zero.
      state.wanted_companion = 0;
      break;
    default: break;
  }
}

void notice_player_line(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 2896: {
      // The length is unsigned, so subtracting 6 from a shorter message would wrap to a huge
      // width. The test gives 0 instead.
      const std::size_t width = message.length() > 6 ? message.length() - 6 : 0;
      post(game, message.text(6, width).c_str(), text::kPlainColour);
      break;
    }
    case 2897:
      if (game.player != nullptr) set_safe_attack(game, message.u8(6));
      break;
    case 2931:
      // The sense is inverted: 0 means the prohibition is on and 1 that it has been lifted. Other
      // values post nothing.
      if (message.u8(6) == 0) {
        post(game, text::kProhibitionOn);
        post(game, text::kProhibitionMap);
      } else if (message.u8(6) == 1) {
        post(game, text::kProhibitionOff);
      }
      break;
    case 3060: {
      const std::uint32_t reason = message.u32(6);
      // The lower bound matters because reason - 1 is the index: with an unsigned reason, 0 would
      // wrap to far beyond the array.
      if (reason >= 1 && reason <= text::kAngelRefusals.size()) {
        post(game, text::kAngelRefusals[reason - 1]);
      }
      break;
    }
    case 3061: post(game, text::kAngelReceived); break;
    default: break;
  }
}

void notice_majestic_points(CGame& game, const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  const std::int32_t points = message.i32(6);
  // The increase is worked out against the old total, so this has to come before the new one is
  // stored. A total that stays equal or falls is still stored, but without banner, sound or
  // effect.
  const std::int32_t increase = majestic_increase(screen->majestic_points, points);
  screen->majestic_points = points;
  if (increase <= 0) return;
  accumulate_reward_banner(increase);
  AudioManager::instance().play_sound(kSoundCharacter, kVoiceSound, 0, 0);
  if (game.player != nullptr && game.effects != nullptr) {
    game.effects->add_effect(kMajesticEffect, game.player->x, game.player->y, 0, 0, 0, 1, 0);
  }
}

void notice_last_hit(CGame& game, const NotifyReader& message) {
  CPlayer* player = game.player;
  // A hit reported while the travel manager is not idle is dropped completely, so the record keeps
  // the previous one.
  if (player == nullptr || TravelManager::instance().state != TravelManager::kIdle) return;
  LastHitRecord& hit = game.player_notices.last_hit;
  hit.kind = message.u8(6);
  hit.amount = message.i32(7);
  hit.at_ms = client_ms();
  // The critical mark is the top bit of byte 11, so 0x85 counts as critical and 0x05 does not. The
  // separate flag is the lowest bit of byte 12.
  hit.critical = (message.u8(11) & 0x80) != 0;
  hit.flag = (message.u8(12) & 0x01) != 0;
  FloatingTextList* texts = get_floating_texts();
  // The record is already filled at this point; without a floating text list just the display is
  // skipped.
  if (texts == nullptr) return;
  // A critical hit of 350 is size class 2 and also passes the large critical test. One of 250 has
  // the same class but fails that test.
  texts->show_damage(hit.amount, false, game.now_ms, player->object_id, game.map_data.get(), 0, 0,
                     hit_size_class(hit.amount), hit.critical && hit.amount >= kLargeCriticalAmount,
                     hit.critical, hit.flag);
}

void notice_server_window(CGame&, const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  DialogManager* dialogs = screen != nullptr ? screen->dialogs() : nullptr;
  auto* window = dialogs != nullptr
                     ? dynamic_cast<DialogBox_Noticement*>(dialogs->get_dialog(kNoticementWindowId))
                     : nullptr;
  if (window == nullptr) return;
  const int kind = message.u8(6);
  const std::uint16_t seconds = message.u16(7);
  // A window that is already open is not enabled again; it receives the new text and seconds
  // through take_notice below.
  if (!dialogs->is_enabled(kNoticementWindowId)) {
    dialogs->enable_dialog(kNoticementWindowId, kind, seconds, 0, nullptr);
  }
  const std::size_t width = message.length() > 9 ? message.length() - 9 : 0;
  // The text starts at 9, after the kind byte and the two bytes of seconds, and is cut at the
  // limit however long the message is.
  window->take_notice(seconds, message.text(9, std::min(width, kNoticeTextLimit)));
  AudioManager::instance().play_sound(kSoundEffect, kNoticeSound, 0, 0);
}

void notice_cast_ended(CGame& game) {
  // Only a player still in the casting action is put back to 0, so an action begun since then is
  // not interrupted. The pointing state below is cleared in either case.
  if (game.player != nullptr && game.player->action == kCastingCommand) game.player->set_action(0);
  if (Screen_OnGame* screen = get_game_screen()) {
    screen->pointing_mode = 0;
    screen->pointing_action = -1;
  }
}

void notice_position_report(CGame& game, const NotifyReader& message) {
  // A zero byte asks for no report. Otherwise the reply carries the player's current tile and the
  // client's time.
  if (message.u8(6) == 0 || game.player == nullptr) return;
  std::array<std::uint8_t, kCommonCommandSize> command{};
  make_common_command(command.data(), kPositionReportCommand, game.player->x, game.player->y, 0,
                      client_ms());
  game.send_message(command.data(), command.size());
}

void notice_position_check(CGame& game, const NotifyReader& message) {
  CPlayer* player = game.player;
  if (player == nullptr) return;
  // The four resync counters narrow step by step: notices received, those compared, those that
  // disagreed, and requests made. Each is raised just after the test before it has passed, so
  // moving a return changes what they count.
  ++game.resync_calls;
  // With moves still pending or a correction outstanding, the client's tile may rightly differ
  // from the server's, so no comparison is made.
  if (!game.pending_moves.empty() || player->correction_pending != 0) return;
  ++game.resync_checks;
  if (message.i16(6) == player->x && message.i16(8) == player->y) return;
  ++game.resync_mismatches;
  if (player->hp <= 0) return;
  const std::uint32_t now = client_ms();
  // Limits requests to one in ten seconds; a last time of 0 means none was made yet. The unsigned
  // difference survives the clock's wrap: from 0xFFFFFF00 to 0x00000100 it is 512 ms, still too
  // soon.
  if (game.resync_last_ms != 0 && now - game.resync_last_ms < kResyncIntervalMs) return;
  ++game.resync_requests;
  game.resync_last_ms = now;
  // Sequence numbers start at 1, and a counter that has dropped below 1 is brought back there. The
  // first request carries 1 and leaves 2 for the next.
  if (game.resync_sequence < 1) game.resync_sequence = 1;
  send_resync_request(game, static_cast<std::uint32_t>(game.resync_sequence++));
}

// Rebuilds the map object from the player record alone, so the record must already hold the right
// tile and look. Leaving observer mode relies on this to bring the body back.
void place_own_object(CGame& game) {
  if (game.map_data == nullptr || game.player == nullptr) return;
  const CPlayer& me = *game.player;
  game.map_data->update_object(me.object_id, me.x, me.y,
                               static_cast<std::uint16_t>(me.appearance_type), me.direction,
                               me.drawing.data(), me.status.data(), me.name,
                               static_cast<std::int16_t>(me.action), 0, 0, 0, 0, 0, -1, 0, false);
}

void notice_observer_mode(CGame& game, const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  if (message.u16(6) == kObserverOn) {
    // The announcement belongs to the moment of entering. A repeated notice while already
    // observing posts nothing but does renew observer_since_ms below.
    if (screen->observer_mode == 0) {
      // A last_spec_ms of 0 means the command was not used. A notice 3000 ms after the command
      // counts as its answer, one after 6000 ms does not.
      const bool by_command =
          game.last_spec_ms != 0 && game.now_ms - game.last_spec_ms < kSpectateCommandMs;
      if (by_command) {
        game.observer_by_command = 1;
      } else {
        post(game, text::kObserverOn, text::kPlainColour);
      }
    }
    screen->observer_mode = 1;
    screen->observer_since_ms = game.now_ms;
    // An observer has no body on the map: an empty object off the map takes its place.
    if (game.map_data != nullptr && game.player != nullptr) {
      game.map_data->update_object(game.player->object_id, -1, -1, 0, 0, nullptr, nullptr,
                                   std::string(), 0, 0, 0, 0, 0, 0, 0, 0, false);
    }
    return;
  }
  // If the player's own command started the mode without a line, it ends without one too. The flag
  // is cleared afterwards, so the next observer session is judged afresh.
  if (game.observer_by_command == 0) post(game, text::kObserverOff, text::kPlainColour);
  game.observer_by_command = 0;
  screen->observer_mode = 0;
  place_own_object(game);
}

void notice_guide_map_marker(CGame& game, const NotifyReader& message) {
  game.map_mark_frame = message.u8(6);
  game.map_mark_x = message.i16(7);
  game.map_mark_y = message.i16(9);
  // The time is stored with the frame and tile, so a new notice replaces the old marker and
  // restarts its age.
  game.map_mark_ms = game.now_ms;
}

void notice_mount(CGame& game, const NotifyReader& message) {
  // A notice that apply_mount_notice turns down must not reach the saved names, so the return
  // comes before the save.
  if (!apply_mount_notice(game.mount_state, message)) return;
  // The character enters the world on this mount next time.
  if (game.player != nullptr) save_mount_names(game.player->name, game.mount_state.mount_type);
}

void notify_player_state(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 2665:
    case 2895:
    case 2898:
    case 2906:
    case 3014:
    case 3058:
    case 3114: notice_stored_value(game, sub_code, message); break;
    case 2896:
    case 2897:
    case 2931:
    case 3060:
    case 3061: notice_player_line(game, sub_code, message); break;
    case 3013: notice_majestic_points(game, message); break;
    case 2894: notice_server_window(game, message); break;
    case 2932: notice_last_hit(game, message); break;
    case 3063: notice_cast_ended(game); break;
    case 3878: notice_position_report(game, message); break;
    case 3192: notice_position_check(game, message); break;
    case 2930: notice_observer_mode(game, message); break;
    case 2986: notice_guide_map_marker(game, message); break;
    case 3879:
      // The length is tested before the handler runs, because a cut message would yield a riding
      // byte of zero and change the mount.
      if (long_enough(message, kMountNoticeSize, "montura")) notice_mount(game, message);
      break;
    case 3142:
      // The strike needs both coordinates in full, bytes 6 to 9, hence 10 bytes. A 9-byte message
      // would give y half a value.
      if (long_enough(message, kStrikeNoticeSize, "golpe")) {
        qm::client::lunge_fx::on_strike(game, message.i16(6), message.i16(8));
      }
      break;
    default: break;
  }
}
