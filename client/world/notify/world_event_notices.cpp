// World events: the Apocalypse and its gate, the Viderid, the energy sphere,
// the crusade's notices and war values, and the meteor strikes.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/world_fx/portal_fx.h"
#include "client/media/audio_manager.h"
#include "client/ui/dialogs/dialog_manager.h"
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

constexpr int kEffectSounds = 2;
constexpr int kGainSound = 23;
constexpr int kLossSound = 24;
constexpr int kNoticeSound = 25;
constexpr std::uint8_t kApocalypseSeconds = 10;
// The least a gate message must hold: the map name starts at 14 and is 11 wide, which ends at 25.
// The gate kind at 25 lies beyond it and may be absent.
constexpr std::size_t kGateMessageSize = 25;
constexpr std::size_t kNameWidth = 11;
constexpr std::size_t kPusherNameWidth = 21;
constexpr std::int32_t kSphereGoalContribution = 5;
constexpr std::int32_t kBuilderRole = 3;
constexpr std::uint8_t kWarValueSeconds = 5;
// This and the next number are places in the game message list, where the labels of the two war
// values stand.
constexpr std::size_t kWarValueA = 13;
constexpr std::size_t kWarValueB = 21;
constexpr std::size_t kMeteorWarning = 17;
constexpr std::uint8_t kMeteorWarningSeconds = 5;
constexpr int kMeteorEffect = 60;
constexpr int kMeteorCount = 36;
constexpr int kMeteorSpreadX = 799;
constexpr int kMeteorSpreadY = 599;
constexpr int kMeteorDelaySpread = 80;
constexpr std::int32_t kMeteorCountCap = 4;
constexpr int kResurrectWindow = 50;

// A number without a text shows nothing, so callers need not check the message list themselves.
void top_notice_of(CGame& game, std::size_t number, std::uint8_t seconds) {
  const std::string* line = game_message_text(game, number);
  if (line != nullptr) game.show_top_notice(*line, seconds);
}

// Contribution never drops below 0 nor wraps past the top.
void add_contribution(CPlayer& player, std::int32_t change) {
  // Summed in 64 bits so the clamp sees the true result: 3 with a change of -10 becomes 0, and the
  // highest value plus 5 stays at the highest.
  const std::int64_t sum = std::int64_t{player.contribution} + change;
  player.contribution = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void world_sound(int category, int id) { AudioManager::instance().play_sound(category, id, 0, 0); }

// Gives null for a number past the end of the list and for an empty place in it. The pointer leads
// into the game's own entry, so use it at once rather than keeping it.
const std::string* game_message_text(const CGame& game, std::size_t number) {
  if (number >= game.game_messages.size() || game.game_messages[number] == nullptr) return nullptr;
  return &game.game_messages[number]->text;
}

void notice_apocalypse(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  WorldNoticeState& state = world_notice_state();
  switch (sub_code) {
    case 3026: game.show_top_notice(text::kPortalOpened, kApocalypseSeconds); return;
    case 3027: game.show_top_notice(text::kPortalClosed, kApocalypseSeconds); return;
    case 3028:
      // Checked before anything is written, so a cut message leaves the previous gate as it was.
      if (message.length() < kGateMessageSize) return;
      state.gate_x = message.i32(6);
      state.gate_y = message.i32(10);
      state.gate_map = message.text(14, kNameWidth);
      // The game screen marks the gate's tile and draws it there.
      if (Screen_OnGame* screen = get_game_screen()) screen->marker_tile = {state.gate_x, state.gate_y};
      // A message that ends before the kind reads it as 0.
      qm::client::portal_fx::set_gate_kind(message.u8(25));
      return;
    case 3029:
      // Only the coordinates and the screen's marker are reset to -1; the map name and gate kind
      // keep their last values, so the coordinates are what tells a closed gate.
      state.gate_x = -1;
      state.gate_y = -1;
      if (Screen_OnGame* screen = get_game_screen()) screen->marker_tile = {-1, -1};
      return;
    case 3030:
      notify_post::line(game, fill(text::kVideridDestroyed, {message.text(6, kNameWidth)}));
      return;
    case 3031: notify_post::line(game, text::kApocalypseRecall); return;
    default: return;
  }
}

void notice_sphere_dropped(CGame& game, const NotifyReader& message) {
  notify_post::line(game, fill(text::kSphereDropped,
                               {std::to_string(message.u16(6)), std::to_string(message.u16(8))}));
  notify_post::line(game, text::kSphereHint);
}

// The two side numbers decide the outcome: equal means the sphere went into the pusher's own
// portal, which counts as a loss; different means a goal.
void notice_sphere_pushed(CGame& game, const NotifyReader& message) {
  CPlayer* player = game.player;
  if (player == nullptr) return;
  const std::int16_t change = message.i16(6);
  const std::uint16_t portal_side = message.u16(8);
  const std::uint16_t pusher_side = message.u16(10);
  const std::string pusher = message.text(12, kPusherNameWidth);
  // The message carries no object id, so the player's own push is recognised by name alone.
  const bool self = pusher == player->name;

  if (pusher_side == portal_side) {
    world_sound(kEffectSounds, kLossSound);
    if (self) {
      notify_post::line(game, text::kSpherePushedSelf);
      // The change is signed and comes from the server; add_contribution keeps the total from
      // falling below 0. The pending cost is then cleared, as this push settles it.
      add_contribution(*player, change);
      game.pending_contribution_cost = 0;
    } else if (player->is_vuzariv == 1) {
      notify_post::line(game, fill(text::kSpherePushedVuzariv, {pusher}));
    } else if (player->is_vuzariv == 0) {
      notify_post::line(game, fill(text::kSpherePushedZazuvi, {pusher}));
    }
    return;
  }
  world_sound(kEffectSounds, kGainSound);
  if (self) {
    notify_post::voice_sound(game);
    notify_post::line(game, text::kSphereGoalSelf);
    // A goal earns a fixed 5 points; the change sent in the message is used only for a push into
    // the pusher's own portal.
    add_contribution(*player, kSphereGoalContribution);
  } else if (pusher_side == 1) {
    notify_post::line(game, fill(text::kSphereGoalZazuvi, {pusher}));
  } else if (pusher_side == 2) {
    notify_post::line(game, fill(text::kSphereGoalVuzariv, {pusher}));
  }
}

// Compares the new values with the stored ones, announces at most one notice, then stores them.
// The differences must be taken before the store, or they would be 0.
void notice_war_values(CGame& game, const NotifyReader& message) {
  CPlayer* player = game.player;
  if (player == nullptr) return;
  const std::int32_t a = message.i16(6);
  const std::int32_t b = message.i16(8);
  // A nonzero flag updates the values silently.
  if (message.u16(10) == 0) {
    const std::string* a_text = game_message_text(game, kWarValueA);
    const std::string* b_text = game_message_text(game, kWarValueB);
    const std::int64_t da = std::int64_t{a} - player->value_a;
    const std::int64_t db = std::int64_t{b} - player->value_b;
    const bool builder = player->crusade_role == kBuilderRole;
    auto notice = [&](const char* pattern, std::initializer_list<std::string> values) {
      game.show_top_notice(fill(pattern, values), kWarValueSeconds);
    };
    // The order of these tests matters, as the first match ends the chain. Going from 100 and 20
    // to 150 and 20 shows a gain of 50 to a builder and nothing to others, while a rise in both
    // values is shown to everyone.
    if (da > 0 && db > 0) {
      if (a_text != nullptr && b_text != nullptr) {
        notice(text::kTwoGains, {*a_text, std::to_string(da), *b_text, std::to_string(db)});
      }
      // The sound stands outside the label check here and in the branches below, so a missing
      // label silences only the text.
      world_sound(kEffectSounds, kGainSound);
    } else if (da > 0 && db == 0 && builder) {
      if (a_text != nullptr) notice(text::kGain, {*a_text, std::to_string(da)});
      world_sound(kEffectSounds, kGainSound);
    } else if (da == 0 && db > 0) {
      if (b_text != nullptr) notice(text::kGain, {*b_text, std::to_string(db)});
      world_sound(kEffectSounds, kGainSound);
    } else if (da < 0 && builder) {
      // Negated so the text shows a positive amount: a fall from 150 to 120 reads 30.
      if (a_text != nullptr) notice(text::kLoss, {*a_text, std::to_string(-da)});
      world_sound(kEffectSounds, kNoticeSound);
    } else if (db < 0) {
      if (b_text != nullptr) notice(text::kLoss, {*b_text, std::to_string(-db)});
      world_sound(kEffectSounds, kLossSound);
    }
  }
  // Stored on every path, announced or not, so the next message is measured against what the
  // server last sent.
  player->value_a = a;
  player->value_b = b;
}

// Takes each code that notify_world_events does not route elsewhere, so unknown codes end here and
// are ignored.
void notice_crusade_line(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 2971:
      switch (message.u16(6)) {
        case 1: top_notice_of(game, 0, 5); break;
        case 2: top_notice_of(game, 10, 10); break;
        case 3: top_notice_of(game, 91, 5); break;
        case 4: top_notice_of(game, 11, 10); break;
        default: break;
      }
      // Plays for any stage value, even one that matched no case or whose text is absent.
      world_sound(kEffectSounds, kNoticeSound);
      return;
    case 2974:
      top_notice_of(game, 12, 5);
      world_sound(kEffectSounds, kNoticeSound);
      return;
    case 2977:
      switch (message.u16(6)) {
        case 1: top_notice_of(game, 18, 5); break;
        case 2: {
          const std::string* label = game_message_text(game, 19);
          // The position needs both a label and a player; with either gone the notice is skipped
          // but the sound below still plays. The coordinates are those stored by message 2976.
          if (label == nullptr || game.player == nullptr) break;
          game.show_top_notice(
              fill(text::kMarkedPosition, {*label, std::to_string(game.player->crusade_site_x),
                                           std::to_string(game.player->crusade_site_y)}),
              5);
          break;
        }
        case 3:
        case 4: top_notice_of(game, 20, 5); break;
        default: break;
      }
      world_sound(kEffectSounds, kNoticeSound);
      return;
    case 2976: {
      // The message holds two places: the travel target at 6 to 20, and the marked site with its
      // coordinates at 21 and 23 and its map name from 25. The travel manager is filled even
      // without a player; the site coordinates need one.
      TravelManager& travel = TravelManager::instance();
      travel.target_x = message.i16(6);
      travel.target_y = message.i16(8);
      travel.target_map = message.text(10, kNameWidth);
      travel.marked_map = message.text(25, kNameWidth);
      if (game.player != nullptr) {
        game.player->crusade_site_x = message.i16(21);
        game.player->crusade_site_y = message.i16(23);
      }
      return;
    }
    case 3043:
      notify_post::line(game, fill(text::kRestMonsters, {std::to_string(message.u16(6))}));
      return;
    case 3049:
      if (DialogManager* windows = notify_post::windows()) {
        windows->enable_dialog(kResurrectWindow, 0, 0, 0, nullptr);
      }
      return;
    default: return;
  }
}

// The warning is shown first and does not depend on the effect manager; only the meteors do.
void notice_meteor_strike(CGame& game) {
  top_notice_of(game, kMeteorWarning, kMeteorWarningSeconds);
  if (game.effects == nullptr) return;
  for (int i = 0; i < kMeteorCount; ++i) {
    // Scattered from the camera's corner, so the strike falls on the visible view wherever the
    // player is: the offset runs from 0 to 798 across and 0 to 598 down.
    const int x = game.camera.x + qm::shared::rand_value() % kMeteorSpreadX;
    const int y = game.camera.y + qm::shared::rand_value() % kMeteorSpreadY;
    // A negative start holds the meteor back that many steps; the effect
    // slot keeps it as a byte.
    const int start = -(qm::shared::rand_value() % kMeteorDelaySpread);
    // The cast wraps the negative start into a byte: -5 travels as 251, while 0 stays 0 and starts
    // at once.
    game.effects->add_effect(kMeteorEffect, x, y, 0, 0, static_cast<std::uint8_t>(start), 1, 0);
  }
}

void notice_meteor_strike_result(CGame& game, const NotifyReader& message) {
  const std::string stronghold = message.text(12, kNameWidth);
  // Capped at 4, so a count of 9 is passed on as 4; being unsigned on the wire, it cannot be
  // negative.
  const std::int32_t count = std::min<std::int32_t>(message.u16(25), kMeteorCountCap);
  // The name pointer belongs to the local string and is valid only during this call.
  game.show_meteor_strike_result(stronghold.c_str(), message.i16(6), message.i16(8),
                                 message.i16(10), message.i16(23), count);
}

void notify_world_events(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 3026:
    case 3027:
    case 3028:
    case 3029:
    case 3030:
    // The code is passed along because notice_apocalypse switches on it again. A new code of this
    // group must be added in both places, or it would fall through to notice_crusade_line and be
    // dropped.
    case 3031: notice_apocalypse(game, sub_code, message); return;
    case 2960: notice_sphere_dropped(game, message); return;
    case 2961: notice_sphere_pushed(game, message); return;
    case 2964: notice_crusade_status(game, message); return;
    case 2975: notice_war_values(game, message); return;
    case 2972: notice_meteor_strike(game); return;
    case 2973: notice_meteor_strike_result(game, message); return;
    default: notice_crusade_line(game, sub_code, message); return;
  }
}
