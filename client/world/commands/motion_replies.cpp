// The server's answers to motion requests: confirmations with hit points,
// stamina and the view shift, rejections that put the player back where the
// server has them, and plain position sets. Each is matched against the
// queue of steps the client predicted.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/net/net_log.h"
#include "client/render/screen_layout.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"

namespace {

using qm::shared::net::format_log;

constexpr int kNetworkLogChannel = 1;

constexpr std::uint16_t kConfirm = 1001;
constexpr std::uint16_t kReject = 1010;
constexpr std::uint16_t kAnswered1020 = 1020;
constexpr std::uint16_t kAnswered1030 = 1030;
constexpr std::uint16_t kPositionSet = 1040;

// The smallest message each form can be read from.
constexpr std::size_t kHeadSize = 6;
// Equal to the offset of the object block, so a confirmation without any objects is still accepted
// and the block's length cannot fall below zero.
constexpr std::size_t kConfirmSize = 21;
// The counter at 164 is the last field read, and its four bytes end at 168.
constexpr std::size_t kRejectSize = 168;
constexpr std::size_t kPositionSetSize = 14;

constexpr std::size_t kConfirmBlockAt = 21;
constexpr std::size_t kRejectDrawingAt = 25;
constexpr std::size_t kRejectAppearanceAt = 93;
constexpr std::size_t kRejectCounterAt = 164;
// Counts from the start of the copied status bytes, not of the message, where the same byte lies
// at 93 + 28 = 121.
constexpr std::size_t kGameMasterByte = 28;

// Rejects this far from the player with no matching step are not ours.
constexpr int kFarRejectTiles = 30;
// Shorter than the 250 ms after which replay_held_input discards a click, so a click made as the
// hold begins can still be replayed when it ends.
constexpr std::uint32_t kInputHoldMs = 120;
constexpr float kTilePixels = 32.0f;
constexpr float kClampMargin = 16.0f;

constexpr std::uint8_t kDamageColour = 10;
constexpr std::uint8_t kHealColour = 40;
constexpr char kLogoutCancelled[] = "Logout count cancels if HP decreases while logout count.";
constexpr char kRejectLine[] =
    "[MOVE-REJECT] predicted=(%d,%d) -> server=(%d,%d) delta=(%d,%d) cmdcount=%u %s";
constexpr char kShortReplyLine[] = "motion reply kind %u of %zu bytes is shorter than its %zu; dropped";

constexpr int kSnapSoundMale = 12;
constexpr int kSnapSoundFemale = 13;

// Put together from single bytes, so neither the host's byte order nor the alignment matters.
// Nothing is checked here: on_motion_reply has compared the length with needed_size before.
std::uint16_t u16_at(const std::uint8_t* b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::int16_t i16_at(const std::uint8_t* b, std::size_t at) {
  return static_cast<std::int16_t>(u16_at(b, at));
}
std::uint32_t u32_at(const std::uint8_t* b, std::size_t at) {
  return static_cast<std::uint32_t>(u16_at(b, at)) |
         (static_cast<std::uint32_t>(u16_at(b, at + 2)) << 16);
}

std::uint32_t client_now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// The direction of a one-tile offset; 0 for (0, 0) or anything larger.
std::uint8_t direction_of_offset(int dx, int dy) {
  // The first index is the x offset, so each inner group is a column of the map: (0, -1) gives 1,
  // (1, 0) gives 3 and (-1, -1) gives 8.
  static constexpr std::uint8_t kTable[3][3] = {{8, 7, 6}, {1, 0, 5}, {2, 3, 4}};
  if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return 0;
  return kTable[dx + 1][dy + 1];
}

std::size_t needed_size(std::uint16_t kind) {
  switch (kind) {
    case kConfirm:
      return kConfirmSize;
    case kReject:
      return kRejectSize;
    case kPositionSet:
      return kPositionSetSize;
    // An unknown kind passes with the head alone and is then dropped silently by the switch in
    // on_motion_reply. Only a message shorter than its own kind needs is logged.
    default:
      return kHeadSize;
  }
}

// How far a reply is carried out. With apply it changes the player, with answered_only it merely
// lowers the count of pending commands, and with ignore it does neither, though the queue of steps
// may already have been shortened.
enum class Match { apply, ignore, answered_only };

// Drops the answered steps from the front of the queue; the one whose
// counter equals `c` is returned through `found`.
bool drop_answered(std::deque<PredictedStep>& queue, std::uint32_t c, PredictedStep& found) {
  bool met = false;
  while (!queue.empty()) {
    const auto counter = static_cast<std::uint32_t>(queue.front().counter);
    // The queue is expected in rising order of counters. With 5, 6 and 7 queued, an answer to 6
    // removes 5 and 6 and leaves 7. A step with counter 0 cannot be compared and goes along with
    // the others.
    if (counter != 0 && counter > c) break;
    if (counter == c) {
      met = true;
      found = queue.front();
    }
    queue.pop_front();
  }
  return met;
}

// The steps still queued were predicted from a tile the server did not accept, so their own
// rejections are bound to follow. The mark and the server's tile let match_correction recognise
// those as echoes.
void mark_rejected(std::deque<PredictedStep>& queue, std::int16_t x, std::int16_t y) {
  for (PredictedStep& step : queue) {
    step.rejected = 1;
    step.server_x = x;
    step.server_y = y;
  }
}

// A counter below the base belongs to a step taken before this map. A 0 on either side means there
// is nothing to compare, and the reply does not count as old.
bool before_this_map(std::uint32_t c, std::uint32_t base) { return c != 0 && base != 0 && c < base; }

Match match_confirm(std::deque<PredictedStep>& queue, std::uint32_t c, std::uint32_t base) {
  // A reply without a counter is taken as the answer to the oldest step.
  if (c == 0) {
    if (!queue.empty()) queue.pop_front();
    return Match::apply;
  }
  PredictedStep found;
  const bool met = drop_answered(queue, c, found);
  // A confirmation that matches no step is still applied unless it is from before this map,
  // because it also carries hit points and the view.
  if (!met && before_this_map(c, base)) return Match::ignore;
  return Match::apply;
}

// Decides whether a correction is news or an echo of one already applied. Example: 5, 6 and 7 are
// queued and 5 is rejected to (10, 10), which marks 6 and 7. With staleSuppress on, a rejection of
// 6 to (10, 10) is then only counted, while one to (11, 10) empties the queue and is applied.
Match match_correction(std::deque<PredictedStep>& queue, std::uint32_t c, std::uint32_t base,
                       std::int16_t sx, std::int16_t sy, int player_x, int player_y) {
  const bool stale_suppress = ConfigManager::get().movementLab.staleSuppress;
  if (c == 0) {
    if (queue.empty()) return Match::apply;
    // Copied, since the pop destroys the step before its mark is read.
    const PredictedStep front = queue.front();
    queue.pop_front();
    if (front.rejected == 0) {
      mark_rejected(queue, sx, sy);
      return Match::apply;
    }
    return stale_suppress ? Match::answered_only : Match::apply;
  }
  PredictedStep found;
  const bool met = drop_answered(queue, c, found);
  if (met && found.rejected != 0 && stale_suppress) {
    if (found.server_x == sx && found.server_y == sy) return Match::answered_only;
    // The server has moved on from the tile the marks were made with, so the remaining steps no
    // longer tell an echo from news.
    queue.clear();
    return Match::apply;
  }
  // An echo from the previous map would put the player on a tile of it.
  if (!met && before_this_map(c, base)) return Match::ignore;
  mark_rejected(queue, sx, sy);
  // The two axes are added: 20 tiles across and 11 down make 31 and are ignored, 20 and 10 are
  // applied. A correction that matched a step is applied at any distance.
  if (!met && std::abs(sx - player_x) + std::abs(sy - player_y) > kFarRejectTiles) {
    return Match::ignore;
  }
  return Match::apply;
}

void count_answered(CPlayer& player) {
  // A correction sets the count to 0 while answers may still be on their way, so it must not be
  // lowered any further.
  if (player.pending_commands > 0) --player.pending_commands;
}

// The camera's target for the player standing on the tile.
void aim_camera_at(Camera& camera, int x, int y) {
  const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
  // Takes half the screen off in whole tiles, two tiles being 64 pixels. At 800 by 600 that is 12
  // across and 8 down, so tile (100, 100) gives the target (2800, 2896).
  camera.set_target((x - layout.logical_width / 64) * 32 - 16,
                    (y - (layout.logical_height - 53) / 64) * 32 - 48);
}

// Moves the living object of `from` into `to`; the old cell is left empty.
void move_living(MapCell& from, MapCell& to) {
  // The target is emptied before it is filled, so the two cells must differ, or the object would
  // be lost. relink_player_cell checks that.
  to.clear_living_occupant();
  to.object_id = from.object_id;
  to.object_type = from.object_type;
  to.npc_type = from.npc_type;
  to.name = from.name;
  to.appearance = from.appearance;
  to.drawing = from.drawing;
  to.status_start_ms = from.status_start_ms;
  to.status_kind = from.status_kind;
  to.status_frame = from.status_frame;
  to.status_frame_count = from.status_frame_count;
  to.text_slot = from.text_slot;
  to.action_args = from.action_args;
  to.animation = from.animation;
  to.motion = from.motion;

  // The floating-text slot went with the object: not released here.
  from.object_id = 0;
  from.object_type = 0;
  from.npc_type = -1;
  from.name.clear();
  from.status_kind = 0;
  from.text_slot = 0;
  from.action_args = {};
  from.animation.clear();
  from.motion.clear();
}

// Makes the player's record and the map agree again after a confirmation: the object bearing the
// player's name is moved to the tile of the record, or drawn anew if the window holds none. Player
// and map must exist.
void relink_player_cell(CGame& game) {
  CPlayer& p = *game.player;
  CMapData* map_data = game.map_data.get();
  MapCell* own = map_data->cell_at(p.x, p.y);
  // An empty name would match every empty cell.
  if (own == nullptr || p.name.empty()) return;
  MapCell* holder = nullptr;
  for (int dx = 0; dx < kObjectWindowSize && holder == nullptr; ++dx) {
    for (int dy = 0; dy < kObjectWindowSize; ++dy) {
      MapCell* cell = map_data->cell_at_offset(dx, dy);
      if (cell->name == p.name) {
        holder = cell;
        break;
      }
    }
  }
  if (holder == nullptr) {
    // A dead player is not drawn anew, nor one whose own cell already bears the name although the
    // search did not meet it.
    if (p.hp <= 0 || own->name == p.name) return;
    own->clear_living_occupant();
    map_data->update_object(p.object_id, p.x, p.y, static_cast<std::uint16_t>(p.appearance_type),
                            p.direction, p.drawing.data(), p.status.data(), p.name, 0, 0, 0, 0, 0,
                            0, -1, 0, false);
    return;
  }
  if (holder != own) move_living(*holder, *own);
}

void apply_motion_confirm(CGame& game, const std::uint8_t* bytes, std::size_t length,
                          std::uint32_t now) {
  CPlayer& p = *game.player;
  const std::int16_t x = i16_at(bytes, 6);
  const std::int16_t y = i16_at(bytes, 8);
  const std::uint8_t direction = bytes[10];
  const std::uint8_t cost = bytes[11];
  const auto hp = static_cast<std::int32_t>(u32_at(bytes, 13));

  p.sp = std::max<std::int32_t>(0, p.sp - cost);
  if (hp != p.hp) {
    // Taken in 64 bits, since the difference of two 32-bit values, and its negation below, may not
    // fit in 32.
    const std::int64_t change = std::int64_t{hp} - p.hp;
    p.hp = hp;
    if (change < 0) {
      const std::string line =
          "- " + format_number_grouped(static_cast<std::uint64_t>(-change)) + " HP Decreased.";
      game.add_event_message(line.c_str(), kDamageColour, true);
      game.last_damage_ms = now;
      Screen_OnGame* screen = get_game_screen();
      // Only a running countdown is stopped, and not while a character switch is pending.
      if (screen != nullptr && screen->logout_countdown > 0 && game.character_switch_pending == 0) {
        screen->logout_countdown = -1;
        game.add_event_message(kLogoutCancelled, kDamageColour, true);
      }
    } else {
      const std::string line =
          "+ " + format_number_grouped(static_cast<std::uint64_t>(change)) + " HP Increased.";
      game.add_event_message(line.c_str(), kHealColour, true);
    }
  }

  // Stamina and hit points are already up to date here; without a map just the view part is left
  // out.
  if (game.map_data == nullptr) return;
  // The order matters: the view shifts first, then the objects are applied to it and ghosts swept,
  // and the player's cell is relinked last, against the cells those steps leave behind.
  game.map_data->shift_view(direction);
  game.apply_view_objects(x, y, bytes + kConfirmBlockAt, length - kConfirmBlockAt);
  game.map_data->sweep_ghosts(static_cast<std::int16_t>(x + 12), static_cast<std::int16_t>(y + 9));
  relink_player_cell(game);
}

// Puts the player on the server's tile and clears whatever waited on the old prediction. A
// rejection also replaces look, direction and status; a position set carries only the tile.
void apply_motion_correction(CGame& game, const std::uint8_t* bytes, bool reject) {
  CPlayer& p = *game.player;
  CMapData* map_data = game.map_data.get();
  const int mode = ConfigManager::get().movementLab.rejectRecoveryMode;
  // A rejection has the object id at 6, which moves its tile two bytes further back than in a
  // position set.
  const std::int16_t sx = i16_at(bytes, reject ? 8 : 6);
  const std::int16_t sy = i16_at(bytes, reject ? 10 : 8);
  const int predicted_x = p.x;
  const int predicted_y = p.y;
  const int dx = sx - predicted_x;
  const int dy = sy - predicted_y;
  // Exactly one tile off, diagonals included. No difference at all counts as a snap, just like a
  // larger one.
  const bool slide = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && (dx != 0 || dy != 0);

  if (reject && qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(kNetworkLogChannel, qm::logger::log,
                      format_log(kRejectLine, predicted_x, predicted_y, int{sx}, int{sy}, dx, dy,
                                 static_cast<unsigned>(p.pending_commands),
                                 slide ? "[slide]" : "[snap]"));
  }

  // Where the drawing stands now, so that mode 2 keeps it there visually.
  float offset_x = 0.0f;
  float offset_y = 0.0f;
  if (mode == 2) {
    // Has to be worked out before the player and the cell change. Predicted x 101 against the
    // server's 100 gives 32 pixels; if the drawing was still 10 short of its tile, 22 remain.
    offset_x = static_cast<float>(predicted_x - sx) * kTilePixels;
    offset_y = static_cast<float>(predicted_y - sy) * kTilePixels;
    if (const MotionOffset* motion = game.local_player_cell_motion(predicted_x, predicted_y)) {
      offset_x += motion->offset_x;
      offset_y += motion->offset_y;
    }
  }

  std::uint8_t facing = p.direction;
  std::int16_t motion = 0;
  std::uint8_t start_frame = 0;
  p.x = sx;
  p.y = sy;
  if (reject) {
    const std::uint8_t previous_direction = p.direction;
    p.appearance_type = i16_at(bytes, 12);
    p.direction = bytes[14];
    std::memcpy(p.drawing.data(), bytes + kRejectDrawingAt, p.drawing.size());
    std::memcpy(p.status.data(), bytes + kRejectAppearanceAt, p.status.size());
    p.is_game_master = p.status[kGameMasterByte];
    // Only the drawn facing is chosen here; the record keeps the server's direction in each case.
    // Mode 2 shows that direction, a slide faces along the correction and moves, and a snap keeps
    // the facing the player had.
    if (mode == 2) {
      facing = p.direction;
    } else if (slide) {
      facing = direction_of_offset(dx, dy);
      motion = 2;
    } else {
      facing = previous_direction;
    }
    start_frame = 7;
  }

  p.action = 0;
  p.dest_x = sx;
  p.dest_y = sy;
  if (map_data != nullptr) {
    // Raised only while update_object runs for a rejection, and lowered straight after, so later
    // updates are not taken for one.
    if (reject) game.applying_reject = 1;
    map_data->update_object(p.object_id, sx, sy, static_cast<std::uint16_t>(p.appearance_type),
                            facing, p.drawing.data(), p.status.data(), p.name, motion, 0, 0, 0, 0,
                            start_frame, -1, 0, false);
    game.applying_reject = 0;
  }
  if (mode == 2) {
    // The cell's own offset is already part of the amount handed to the camera; left in place it
    // would count twice.
    if (MotionOffset* cell_motion = game.local_player_cell_motion(sx, sy)) cell_motion->clear();
    game.add_correction_offset(offset_x, offset_y);
  }

  // Drops all outstanding commands at once, which is why callers do not call count_answered after
  // a correction. With ready set, a held click may run as soon as the input hold is over.
  p.pending_commands = 0;
  p.ready = 1;
  p.last_command_ms = 0;
  if (Screen_OnGame* screen = get_game_screen()) screen->pointing_mode = 0;
  aim_camera_at(game.camera, sx, sy);
  p.correction_pending = 1;

  // The sound goes with a snap only; a slide and a plain position set stay silent.
  if (reject && !slide) {
    const int look = p.appearance_type;
    if (look >= 1 && look <= 3) {
      AudioManager::instance().play_sound(0, kSnapSoundMale, 0, 0);
    } else if (look >= 4 && look <= 6) {
      AudioManager::instance().play_sound(0, kSnapSoundFemale, 0, 0);
    }
  }
  game.arm_input_hold();
}

}  // namespace

void CGame::on_motion_reply(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  // The kind is read only if the head is there. Anything shorter counts as kind 0, fails the size
  // check and is logged.
  const std::uint16_t kind = length >= kHeadSize ? u16_at(bytes, 4) : 0;
  const std::size_t needed = needed_size(kind);
  if (length < needed) {
    qm::logger::write(kNetworkLogChannel, qm::logger::warn,
                      format_log(kShortReplyLine, static_cast<unsigned>(kind), length, needed));
    return;
  }
  const std::uint32_t now = client_now_ms();
  // Noted before the checks below, so replies that arrive while travelling, or without a player,
  // still count as a sign of life.
  m_last_motion_reply_ms = now;
  if (TravelManager::instance().in_progress()) return;
  if (player == nullptr) return;
  CPlayer& p = *player;

  switch (kind) {
    case kConfirm: {
      if (match_confirm(predicted_steps, u32_at(bytes, 17), motion_counter_base) == Match::ignore) {
        return;
      }
      apply_motion_confirm(*this, bytes, length, now);
      count_answered(p);
      return;
    }
    case kAnswered1020:
    case kAnswered1030:
      count_answered(p);
      return;
    case kReject: {
      // Checked before the queue is touched, so a rejection meant for another object, or reaching
      // a dead player, removes no steps.
      if (p.hp < 1 || u16_at(bytes, 6) != p.object_id) return;
      const Match match = match_correction(predicted_steps, u32_at(bytes, kRejectCounterAt),
                                           motion_counter_base, i16_at(bytes, 8),
                                           i16_at(bytes, 10), p.x, p.y);
      if (match == Match::ignore) return;
      if (match == Match::answered_only) {
        count_answered(p);
        return;
      }
      apply_motion_correction(*this, bytes, true);
      return;
    }
    case kPositionSet: {
      if (p.hp < 1) return;
      const Match match = match_correction(predicted_steps, u32_at(bytes, 10), motion_counter_base,
                                           i16_at(bytes, 6), i16_at(bytes, 8), p.x, p.y);
      if (match == Match::ignore) return;
      if (match == Match::answered_only) {
        count_answered(p);
        return;
      }
      apply_motion_correction(*this, bytes, false);
      return;
    }
    default:
      return;
  }
}

void CGame::add_correction_offset(float dx, float dy) {
  const auto clamp = static_cast<float>(ConfigManager::get().movementLab.errClampPx);
  // Adds to what is left of earlier corrections, so several in a row build up until the limits
  // below apply.
  camera.error_x += dx;
  camera.error_y += dy;
  const float larger = std::max(std::fabs(camera.error_x), std::fabs(camera.error_y));
  // Beyond the limit plus 16 pixels the drawing jumps to its place at once. With a limit of 48, an
  // error of 70 is dropped to 0, while (60, 30) is scaled by 0.8 to (48, 24) and keeps its
  // direction.
  if (larger > clamp + kClampMargin) {
    camera.error_x = 0.0f;
    camera.error_y = 0.0f;
  } else if (larger > clamp && larger > 0.0f) {
    const float scale = clamp / larger;
    camera.error_x *= scale;
    camera.error_y *= scale;
  }
  camera.error_ms = client_now_ms();
}

void CGame::arm_input_hold() {
  // With the setting off no hold is set, in step with replay_held_input, which then throws held
  // clicks away.
  if (ConfigManager::get().movementLab.inputHoldReplay) input_hold_until_ms = client_now_ms() + kInputHoldMs;
}

MotionOffset* CGame::local_player_cell_motion(int tile_x, int tile_y) {
  if (map_data == nullptr || player == nullptr) return nullptr;
  MapCell* cell = map_data->cell_at(tile_x, tile_y);
  // The tile may be empty or hold another object, whose motion must not be read or cleared as the
  // player's. The pointer returned leads into the map's cell and is not for keeping.
  if (cell == nullptr || cell->object_id != player->object_id) return nullptr;
  return &cell->motion;
}
