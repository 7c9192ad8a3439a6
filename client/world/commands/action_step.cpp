// The action step: the local player's command becomes at most one motion
// request per frame, and the step is shown at once; the server's reply
// confirms or corrects it later.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/effects/world_fx/walk_path.h"
#include "client/effects/sprite_fx/spell_hd_playback.h"
#include "client/effects/world_fx/teleport_fx.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/windows/items/item.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"

namespace {

// These values serve as the player's action, as the type in motion requests and as the action of
// the map object, so one number must mean the same in all three.
constexpr std::uint8_t kIdle = 0;
constexpr std::uint8_t kWalk = 1;
constexpr std::uint8_t kRun = 2;
constexpr std::uint8_t kAttack = 3;
constexpr std::uint8_t kCast = 4;
constexpr std::uint8_t kAct = 5;
constexpr std::uint8_t kDash = 7;
constexpr std::uint8_t kCharge = 8;

constexpr std::uint8_t kNoticeColour = 10;
constexpr std::uint32_t kLagNoticeMs = 200;
constexpr std::uint32_t kMountedNoticeMs = 2000;
constexpr std::uint32_t kPreblockWindowMs = 1000;
constexpr std::int32_t kPreblockMaxCount = 255;
constexpr std::int16_t kPickUpItemId = 90;
constexpr std::uint16_t kCommandItemCast = 0x0A0A;
constexpr std::int16_t kNoNpcType = -1;
// Appearance types above this cannot run, cast or act; see run().
constexpr int kHumanTypeLast = 6;

int delta_x(int direction) { return direction_tile_step(direction).x; }
int delta_y(int direction) { return direction_tile_step(direction).y; }
// The opposite of a direction 1..8; anything else stays as it is.
int opposite(int direction) {
  if (direction < 1 || direction > 8) return direction;
  // Half a turn on a ring of eight: 2 becomes 6 and 7 becomes 3.
  return direction + 4 > 8 ? direction - 4 : direction + 4;
}

// A walk that keeps bumping into the same wall in the same way is stopped.
struct WallPreblock {
  // One remembered step attempt: the tile it left, the destination, the tile it aimed for, how
  // often it was repeated in a row and when it was last seen.
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t dest_x = 0;
  std::int32_t dest_y = 0;
  std::int32_t next_x = 0;
  std::int32_t next_y = 0;
  std::int32_t count = 0;
  std::int32_t time_ms = 0;
};

// Kept outside ActionStep because a new ActionStep is made for each step_action call, while
// repeats can only be counted across calls.
WallPreblock& wall_preblock() {
  static WallPreblock detector;
  return detector;
}

// When "You cannot attack or cast while mounted." was last shown.
std::uint32_t& mounted_notice_ms() {
  static std::uint32_t shown = 0;
  return shown;
}

// The variable exists for its initialiser, which registers the function that puts both statics
// above back to their starting values.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  wall_preblock() = WallPreblock{};
  mounted_notice_ms() = 0;
});

bool shift_down() {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  return input != nullptr && input->is_shift_down();
}

// What stands on a tile; the movement code treats type 0 as nobody there.
struct DestinationLook {
  std::int16_t type = 0;
  std::uint16_t id = 0;
};

DestinationLook look_at(const CMapData& map, int x, int y) {
  // The name and appearance are only there because get_object_at fills them; both are dropped.
  std::string name;
  std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
  DestinationLook look;
  map.get_object_at(x, y, name, look.type, appearance.data(), look.id);
  return look;
}

bool tile_walkable(const CMapData& map, int x, int y) {
  const MapTile* tile = map.tile_at(x, y);
  // A tile outside the map has no record and counts as blocked.
  return tile != nullptr && tile->walkable != 0;
}

}  // namespace

namespace {

// Everything one step_action call works with.
class ActionStep {
 public:
  // Holds references only and lives for a single step_action call. The time is read once, so each
  // part of a step sees the same moment.
  ActionStep(CGame& game, CPlayer& player, Screen_OnGame* screen)
      : game_(game), p_(player), screen_(screen), now_(game.now_ms) {}

  void run(std::uint16_t weapon_kind);

 private:
  void walk();
  void attack(std::uint16_t weapon_kind);
  void cast();
  void act();
  void charge(std::uint16_t weapon_kind);

  // A running logout countdown ends with any command, unless a character
  // switch is on its way.
  void stop_logout() {
    if (screen_ == nullptr) return;
    if (screen_->logout_countdown > 0 && game_.character_switch_pending == 0) {
      // At -1 the countdown no longer passes the test above, so the notice appears once per
      // countdown.
      screen_->logout_countdown = -1;
      game_.add_event_message("Logout count stopped.", kNoticeColour, true);
    }
  }
  void send_motion(std::uint16_t type, int x, int y, std::uint8_t direction, std::int16_t value1,
                   std::uint32_t counter) {
    MotionMessage message{};
    make_motion_message(message, type, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                        direction, value1, 0, 0, static_cast<std::int32_t>(counter));
    game_.send_message(message.data(), message.size());
    // Counts requests without an answer; run() sends nothing new while there are two.
    ++p_.pending_commands;
  }
  void send_motion_ex(std::uint16_t type, std::uint8_t direction, std::uint16_t weapon_kind,
                      std::uint32_t counter) {
    MotionMessageEx message{};
    // The extended request adds the destination, weapon kind and target to the player's own tile.
    // It reads p_ directly, so it must be sent before the player is moved.
    make_motion_message_ex(message, type, p_.x, p_.y, direction, p_.dest_x, p_.dest_y,
                           static_cast<std::int16_t>(weapon_kind), game_.target_object_id,
                           static_cast<std::int32_t>(counter));
    game_.send_message(message.data(), message.size());
    ++p_.pending_commands;
  }
  // One of the argument sets of the local player's own map object.
  void show(std::uint8_t direction, std::int16_t action, std::int16_t arg_a, std::int16_t arg_b,
            std::int16_t arg_c, std::uint8_t start_frame, std::int16_t arg_d) {
    // Updates the map object at p_.x and p_.y, so for a step it has to be called after move_one.
    if (game_.map_data == nullptr) return;
    game_.map_data->update_object(p_.object_id, p_.x, p_.y,
                                  static_cast<std::uint16_t>(p_.appearance_type), direction,
                                  p_.drawing.data(), p_.status.data(), p_.name, action, arg_a,
                                  arg_b, arg_c, 0, start_frame, kNoNpcType, arg_d, false);
  }
  // Moves the local copy at once, without waiting for the server.
  void move_one(int direction) {
    p_.x = static_cast<std::int16_t>(p_.x + delta_x(direction));
    p_.y = static_cast<std::int16_t>(p_.y + delta_y(direction));
  }
  std::uint32_t attack_busy_until() const {
    // How long an attack keeps the player busy, in milliseconds. With status[4] at 0 and status[0]
    // at 2 it is 624 + 2 * 96 = 816.
    const std::uint32_t base = p_.status[4] != 0 ? 776 : 624;
    return now_ + base + 96u * p_.status[0];
  }
  const CItem* quiver_item() const {
    // Any slot number outside the inventory means that no quiver is set.
    if (game_.quiver_slot >= kInventorySlots) return nullptr;
    return p_.inventory[game_.quiver_slot].get();
  }
  std::int16_t arrow_look() const {
    const CItem* item = quiver_item();
    // 0 stands for no arrow, and also for an item without a definition.
    if (item == nullptr) return 0;
    const CItem* definition = game_.get_item_config(item->id);
    return definition != nullptr ? definition->display_id : 0;
  }
  std::uint8_t step_direction(bool reversed) {
    // 0 means no step is possible, which callers test before moving.
    if (game_.map_data == nullptr) return 0;
    return p_.next_step_direction(p_.x, p_.y, p_.dest_x, p_.dest_y, *game_.map_data, true,
                                  reversed);
  }

  CGame& game_;
  CPlayer& p_;
  Screen_OnGame* screen_;
  const std::uint32_t now_;
};

// Filters the current command, then hands it to one handler. The early returns leave p_.action as
// it is, so a command that comes too soon is tried again on the next call; the handlers decide
// when it is finished.
void ActionStep::run(std::uint16_t weapon_kind) {
  if (p_.action == kIdle || p_.hp < 1) return;

  // Only a notice; it does not stop the command. It needs exactly one unanswered request more than
  // 200 ms after the last command.
  if (p_.pending_commands == 1 && p_.last_command_ms != 0 &&
      now_ - p_.last_command_ms > kLagNoticeMs) {
    game_.add_event_message("Network Traffic/Lag. Please wait a moment!", kNoticeColour, false);
  }
  // At most two requests may be open, and ready is set to 0 by each handler that starts a motion.
  if (p_.ready == 0 || p_.pending_commands >= 2) return;

  if (p_.appearance_type > kHumanTypeLast &&
      (p_.action == kRun || p_.action == kCast || p_.action == kAct)) {
    p_.action = kIdle;
  }
  if (p_.mount() != 0) {
    if (p_.action == kAttack || p_.action == kCast || p_.action == kCharge) {
      // A mounted charge turns into a walk to the same destination, while an attack or cast is
      // dropped.
      p_.action = p_.action == kCharge ? kWalk : kIdle;
      // The command is refused each time, but the message appears at most once every two seconds.
      if (now_ - mounted_notice_ms() > kMountedNoticeMs) {
        mounted_notice_ms() = now_;
        game_.add_event_message("You cannot attack or cast while mounted.", kNoticeColour, true);
      }
    }
  }

  // Has to come before the dash block: it can reset the action and destination, which would cancel
  // a dash set up earlier. For an ordinary command this means that ending a skill can use the
  // command up.
  game_.stop_skill_in_use();

  if (p_.dash_direction != 0) {
    // Reversed controls are applied to the dash here, so walk() must not turn it round a second
    // time.
    const int way = game_.reversed_controls == 1 ? opposite(p_.dash_direction) : p_.dash_direction;
    p_.action = kDash;
    p_.dest_x = static_cast<std::int16_t>(p_.x + delta_x(way));
    p_.dest_y = static_cast<std::int16_t>(p_.y + delta_y(way));
    // Cleared at once, so a dash request gives one step and is not repeated on the next call.
    p_.dash_direction = 0;
    p_.dash_value = 0;
    p_.dash_start_ms = 0;
  } else if (p_.dash_value != 0) {
    p_.dash_direction = 0;
    p_.dash_value = 0;
    p_.dash_start_ms = 0;
  }

  // A frozen player cannot walk, run, dash or charge, but attack, cast and act still go through.
  switch (p_.action) {
    case kWalk:
    case kRun:
    case kDash:
      if (p_.frozen == 0) walk();
      break;
    case kAttack:
      attack(weapon_kind);
      break;
    case kCast:
      cast();
      break;
    case kAct:
      act();
      break;
    case kCharge:
      if (p_.frozen == 0) charge(weapon_kind);
      break;
    default:
      break;
  }
}

// Takes one step towards the destination, or ends the command when there is no point in going on.
// After a step a walk or run keeps its action, so later calls continue until the destination is
// reached; a dash ends after one pass.
void ActionStep::walk() {
  // Called on the exits below this point. It does nothing for a walk or run; for a dash it clears
  // the pointing state, stops a skill in use and returns to idle.
  const auto finish = [&] {
    if (p_.action != kDash) return;
    if (screen_ != nullptr) {
      screen_->pointing_mode = 0;
      screen_->pointing_action = -1;
    }
    game_.stop_skill_in_use();
    p_.action = kIdle;
  };
  if (game_.map_data == nullptr) return;
  const CMapData& map = *game_.map_data;
  const DestinationLook target = look_at(map, p_.dest_x, p_.dest_y);
  game_.target_object_id = static_cast<std::int16_t>(target.id);

  // Arrived. A facing requested earlier is carried out now as an idle request with the new
  // direction, then cleared so that it is sent once.
  if (p_.dest_x == p_.x && p_.dest_y == p_.y) {
    p_.action = kIdle;
    if (p_.pending_facing != 0) {
      p_.direction = p_.pending_facing;
      send_motion(kIdle, p_.x, p_.y, p_.direction, 0, game_.next_motion_counter());
      show(p_.direction, 0, 0, 0, 0, 10, 0);
      p_.pending_facing = 0;
    }
    return finish();
  }
  const int far_x = std::abs(p_.dest_x - p_.x);
  const int far_y = std::abs(p_.dest_y - p_.y);
  // Someone stands on the neighbouring destination tile, so the player stops beside them instead
  // of trying to enter it.
  if (far_x <= 1 && far_y <= 1 && target.type != 0) {
    p_.action = kIdle;
    return finish();
  }
  // Gives up early on a blocked destination close by: from 10,10 a wall at 12,11 ends the walk,
  // while one at 13,10 is still approached.
  if (far_x <= 2 && far_y <= 2 && !tile_walkable(map, p_.dest_x, p_.dest_y)) {
    p_.action = kIdle;
    return finish();
  }

  const ConfigManager& config = ConfigManager::get();
  const bool running_mode = config.display.runningMode;
  const bool shift = shift_down();
  // Walk and run are settled anew for each step, so pressing or releasing shift takes effect in
  // the middle of a path. With sp at 0 a walk turned into a run here goes straight back to a walk.
  if (p_.action == kWalk && (running_mode || shift)) p_.set_action(kRun);
  if (p_.action == kRun) {
    if (!running_mode && !shift) p_.set_action(kWalk);
    if (p_.sp < 1) p_.set_action(kWalk);
  }

  // A dash passes false because run() has already reversed its direction.
  const std::uint8_t step = step_direction(game_.reversed_controls == 1 && p_.action != kDash);
  const bool preblock = config.movementLab.wallPreblock;
  if (step == 0) {
    // Without the wall setting the command stays and is tried again on later calls; with it the
    // walk ends and the destination becomes the player's own tile.
    if (preblock && (p_.action == kWalk || p_.action == kRun)) {
      p_.action = kIdle;
      p_.dest_x = p_.x;
      p_.dest_y = p_.y;
    }
    return finish();
  }
  if (preblock) {
    WallPreblock& seen = wall_preblock();
    const std::int32_t next_x = p_.x + delta_x(step);
    const std::int32_t next_y = p_.y + delta_y(step);
    const auto time = static_cast<std::int32_t>(motion_clock_ms());
    // A repeat needs the same start, destination and next tile within 1000 ms of the previous
    // attempt. Since each sent step moves the player at once, the same start tile comes up again
    // only if the player was put back.
    const bool same = seen.count > 0 && seen.x == p_.x && seen.y == p_.y &&
                      seen.dest_x == p_.dest_x && seen.dest_y == p_.dest_y &&
                      seen.next_x == next_x && seen.next_y == next_y &&
                      static_cast<std::uint32_t>(time - seen.time_ms) <= kPreblockWindowMs;
    seen.count = same ? std::min(seen.count + 1, kPreblockMaxCount) : 1;
    seen.x = p_.x;
    seen.y = p_.y;
    seen.dest_x = p_.dest_x;
    seen.dest_y = p_.dest_y;
    seen.next_x = next_x;
    seen.next_y = next_y;
    seen.time_ms = time;
    // The first two equal attempts are sent; the third reaches a count of 3 and is dropped before
    // any request goes out.
    if (seen.count > 2) {
      // At 0 the next attempt cannot count as a repeat, so the player may try the same wall again.
      seen.count = 0;
      p_.action = kIdle;
      p_.dest_x = p_.x;
      p_.dest_y = p_.y;
      return finish();
    }
  }

  stop_logout();
  p_.direction = step;
  const std::uint32_t counter = game_.next_motion_counter();
  // The request carries the tile being left, so it has to be sent before move_one.
  send_motion(p_.action, p_.x, p_.y, step, 0, counter);
  const std::int16_t from_x = p_.x;
  const std::int16_t from_y = p_.y;
  move_one(step);
  // Recorded after the move because the method reads the player's current tile as the end of the
  // step. The counter is the one in the request, which ties the two together.
  game_.record_predicted_step(static_cast<std::uint16_t>(from_x), static_cast<std::uint16_t>(from_y),
                              static_cast<std::int32_t>(counter));
  const MapCell* cell = game_.map_data->cell_at(p_.x, p_.y);
  if (cell != nullptr && cell->ground_item_id == kPickUpItemId) {
    // Stepping onto a tile with item 90 also sends an act request, without showing a motion for
    // it. It counts as pending too, so from zero this step ends at the limit of two.
    send_motion(kAct, p_.x, p_.y, p_.direction, 0, game_.next_motion_counter());
  }
  show(step, p_.action, 0, 0, 0, 0, 0);
  // Holds back the next command until ready is set again.
  p_.ready = 0;
  p_.last_command_ms = now_;
  p_.predicted_x = p_.x;
  p_.predicted_y = p_.y;
  finish();
}

// Sends one attack towards the destination tile and ends the command whether or not it was sent,
// so attacking again needs a new command. The player does not move.
void ActionStep::attack(std::uint16_t weapon_kind) {
  int d = get_direction_to(p_.x, p_.y, p_.dest_x, p_.dest_y);
  if (game_.reversed_controls == 1) d = d + 4 > 8 ? d - 4 : d + 4;
  if (d != 0) {
    stop_logout();
    const bool shoots = weapon_kind == 2 || weapon_kind == 7 || weapon_kind == 25 || weapon_kind == 29;
    if (shoots) {
      const CItem* item = quiver_item();
      // Without a usable arrow the attack still goes out, but with weapon kind 0, and the player
      // is told why.
      if (item == nullptr || game_.get_item_config(item->id) == nullptr) {
        weapon_kind = 0;
        game_.add_event_message("No arrow equipped - drag a stack to the quiver slot.",
                                kNoticeColour, true);
      }
    }
    p_.direction = static_cast<std::uint8_t>(d);
    game_.last_attack_target_id = game_.target_object_id;
    send_motion_ex(kAttack, p_.direction, weapon_kind, game_.next_motion_counter());
    // Only the local display folds 7 into 2 and 29 into 25; the request above already carries the
    // real kind.
    std::uint16_t shown = weapon_kind;
    if (shown == 7) shown = 2;
    if (shown == 29) shown = 25;
    // The target is given as an offset from the player's tile, not as map coordinates.
    show(p_.direction, kAttack, static_cast<std::int16_t>(p_.dest_x - p_.x),
         static_cast<std::int16_t>(p_.dest_y - p_.y), static_cast<std::int16_t>(shown), 0,
         arrow_look());
    p_.ready = 0;
    p_.last_command_ms = now_;
    p_.busy_until_ms = attack_busy_until();
  }
  p_.action = kIdle;
}

// Sends the chosen spell from the player's own tile in the current facing, shows the motion and
// then does the local extras: the casting item, the floating texts and the preview.
void ActionStep::cast() {
  stop_logout();
  send_motion(kCast, p_.x, p_.y, p_.direction, static_cast<std::int16_t>(game_.spell_id),
              game_.next_motion_counter());
  show(p_.direction, kCast, static_cast<std::int16_t>(game_.spell_id), 0, 0, 0, 0);
  p_.ready = 0;
  p_.last_command_ms = now_;
  // Pointing actions 100 to 199 switch on pointing mode once the cast is under way.
  if (screen_ != nullptr && screen_->pointing_action >= 100 && screen_->pointing_action <= 199) {
    screen_->pointing_mode = 1;
  }
  p_.action = kIdle;

  const std::int16_t slot = game_.cast_item_slot;
  // Runs only for a cast that came from an inventory item: the slot must be valid, still filled
  // and flagged.
  if (slot >= 0 && slot < kInventorySlots && p_.inventory[static_cast<std::size_t>(slot)] != nullptr &&
      game_.cast_item_flags[static_cast<std::size_t>(slot)] != 0) {
    std::array<std::uint8_t, 27> command{};
    make_common_command(command.data(), kCommandItemCast, p_.x, p_.y, static_cast<std::uint8_t>(slot));
    game_.send_message(command.data(), command.size());
    // The flag and slot are cleared after sending, so a later cast does not report the item again.
    game_.cast_item_flags[static_cast<std::size_t>(slot)] = 0;
    game_.cast_item_slot = -1;
    AudioManager::instance().play_sound(2, 29, 0, 0);
  }

  FloatingTextList* texts = get_floating_texts();
  // Older texts of this player go first; done after add_status_text, this would remove the new
  // spell name as well.
  if (texts != nullptr) texts->remove_all_of(p_.object_id);
  qm::shared::effects::HeroAura::note_cast(p_.name, game_.spell_id);
  spell_hd::start_local_preview(game_, game_.spell_id, p_.x, p_.y);
  // An unknown spell number has no name to show.
  const CMagic* spell = game_.spell_id >= 0 && game_.spell_id < static_cast<int>(game_.magic_table.size())
                            ? game_.magic_table[static_cast<std::size_t>(game_.spell_id)].get()
                            : nullptr;
  if (texts != nullptr && spell != nullptr) {
    texts->add_status_text(2, spell->name + "!", now_, p_.object_id, game_.map_data.get());
  }
}

// Performs the act motion on the player's own tile. It needs neither a destination nor the map,
// and the command is finished after one request.
void ActionStep::act() {
  stop_logout();
  send_motion(kAct, p_.x, p_.y, p_.direction, 0, game_.next_motion_counter());
  show(p_.direction, kAct, 0, 0, 0, 0, 0);
  p_.ready = 0;
  p_.action = kIdle;
}

// A step and an attack in one request. Nothing is sent when the destination is the player's own
// tile or an occupied neighbouring one, or when no step is possible; the command ends in each of
// these cases.
void ActionStep::charge(std::uint16_t weapon_kind) {
  if (game_.map_data == nullptr) return;
  const DestinationLook target = look_at(*game_.map_data, p_.dest_x, p_.dest_y);
  game_.target_object_id = static_cast<std::int16_t>(target.id);
  const bool own_tile = p_.dest_x == p_.x && p_.dest_y == p_.y;
  const bool next_to = std::abs(p_.dest_x - p_.x) <= 1 && std::abs(p_.dest_y - p_.y) <= 1;
  if (!own_tile && !(next_to && target.type != 0)) {
    const std::uint8_t step = step_direction(game_.reversed_controls == 1);
    if (step != 0) {
      stop_logout();
      p_.direction = step;
      game_.last_attack_target_id = game_.target_object_id;
      const std::uint32_t counter = game_.next_motion_counter();
      // Sent before move_one for the same reason as in walk(): the message takes its start tile
      // from the player.
      send_motion_ex(kCharge, step, weapon_kind, counter);
      const std::int16_t from_x = p_.x;
      const std::int16_t from_y = p_.y;
      move_one(step);
      game_.record_predicted_step(static_cast<std::uint16_t>(from_x),
                                  static_cast<std::uint16_t>(from_y),
                                  static_cast<std::int32_t>(counter));
      // The offset is measured from the new tile: moving from x 10 to 11 with the destination at
      // 13 shows 2.
      show(step, kCharge, static_cast<std::int16_t>(p_.dest_x - p_.x),
           static_cast<std::int16_t>(p_.dest_y - p_.y), static_cast<std::int16_t>(weapon_kind), 0,
           arrow_look());
      p_.ready = 0;
      p_.last_command_ms = now_;
      p_.busy_until_ms = attack_busy_until();
      p_.predicted_x = p_.x;
      p_.predicted_y = p_.y;
    }
  }
  // Unlike a walk, a charge does not carry on by itself to the destination.
  p_.action = kIdle;
}

}  // namespace

// Entry point for the local player's command. Travel and a running teleport effect hold everything
// back, including path following.
void CGame::step_action(std::uint16_t weapon_kind) {
  if (TravelManager::instance().in_progress() || player_effect_lock_active()) return;
  // Runs before the action is read, so a command set while following the path is handled in the
  // same call.
  WalkPath::follow(*this);
  if (player == nullptr) return;
  ActionStep(*this, *player, get_game_screen()).run(weapon_kind);
}

std::uint32_t CGame::next_motion_counter() {
  // 0 is never handed out, neither at the start nor after the counter wraps round.
  if (motion_counter == 0) motion_counter = 1;
  return motion_counter++;
}

// Ends a skill in progress and closes its work windows. For appearance types 1 to 6 it also idles
// the player and sets the destination to the current tile, so callers must set a new action
// afterwards, not before.
void CGame::stop_skill_in_use() {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  if (screen->using_skill != 0) {
    add_event_message("Stopped using the skill.", kNoticeColour, true);
    if (DialogManager* dialogs = screen->dialogs(); dialogs != nullptr) dialogs->close_work_windows();
    if (player != nullptr && player->appearance_type >= 1 && player->appearance_type <= kHumanTypeLast) {
      player->action = kIdle;
      player->dest_x = player->x;
      player->dest_y = player->y;
    }
  }
  // Cleared for every appearance type, so the notice is shown once per skill.
  screen->using_skill = 0;
}

// Must be called after the player has moved, since the end tile is read from the player. Without a
// player the end keeps its default.
void CGame::record_predicted_step(std::uint16_t from_x, std::uint16_t from_y,
                                  std::int32_t counter) {
  // The list holds at most six steps: a seventh empties it first and becomes the only entry.
  if (predicted_steps.size() > 5) predicted_steps.clear();
  PredictedStep step;
  step.from_x = from_x;
  step.from_y = from_y;
  if (player != nullptr) {
    step.to_x = player->x;
    step.to_y = player->y;
  }
  step.counter = counter;
  predicted_steps.push_back(step);
}

bool CGame::player_effect_lock_active() const {
  return qm::client::teleport_fx::local_player_busy(*this);
}
