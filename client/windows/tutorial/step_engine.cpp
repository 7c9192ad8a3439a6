// The guide's step engine: which step is current, whether it may show, when
// it ends; the player's progress kept in step with the server; the clicks on
// the bubble and its tab, the drag, and the services windows ask of it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/map3d/view/switch_state.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/map3d/view/camera_input.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "client/windows/tutorial/city_guides.h"
#include "client/windows/tutorial/menu_help.h"
#include "client/windows/tutorial/navi.h"
#include "client/windows/tutorial/portal_map.h"
#include "client/windows/tutorial/reminders.h"
#include "client/world/player/player_record.h"
#include "common/message_reader.h"

namespace qm::client::navi {
namespace {

constexpr WindowId kLevelUpWindow = 12;
constexpr WindowId kNpcMenuWindow = 20;
constexpr std::size_t kProgressCommandSize = 27;
// Shortest time a step stays up; step_duration_ms stretches it for a longer voice line.
constexpr std::uint32_t kStepMs = 5000;
constexpr std::uint32_t kCameraDemoMs = 6800;
constexpr std::uint32_t kVoiceTailMs = 700;
constexpr std::uint32_t kDemoWindowDelayMs = 607;
// Compared with "greater than", so the bubble unfolds by itself after 120000 ms, two minutes.
constexpr std::uint32_t kFoldedLongestMs = 119999;
constexpr int kDefaultMaxLevel = 475;
constexpr int kMovedTiles = 3;
constexpr float kCameraTurnDegrees = 45.0f;
constexpr int kBelowBubbleGap = 12;
constexpr int kTabSize = 32;
constexpr char kPortalMapName[] = "default";
constexpr char kMarkLabel[] = "Officer Castle";

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

int screen_w() { return qm::shared::render::get_screen_layout().logical_width; }
int screen_h() { return qm::shared::render::get_screen_layout().logical_height; }

// The windows' state is the game screen's; asking changes nothing, so a
// const game may ask too.
bool window_open(const CGame& game, WindowId id) {
  return id != 0 && dialog_is_shown(const_cast<CGame&>(game), id);
}

// True while every base stat still has the starting value, that is, before any was changed.
// Without a player or a known starting value it is false, which fails the levelup gate and counts
// as done for a class_chosen step.
bool class_test(const CGame& game) {
  const int value = game.starting_stat_value;
  if (value <= 0 || game.player == nullptr) return false;
  const auto& stats = game.player->base_stats;
  return std::all_of(stats.begin(), stats.end(), [value](std::int32_t s) { return s == value; });
}

int step_total() { return static_cast<int>(state().steps.size()); }

// A tutorial that ends leaves the tab too: the notes and reminders that
// follow it show only while the bubble is not folded.
void finish() {
  NaviState& s = state();
  s.finished = true;
  s.minimized = false;
}

void skip(CGame& game) {
  send_progress(game, state().current_index, ProgressValue::skipped);
  finish();
}

// A step the client moves to: the window the last one opened goes with it.
void enter_step(CGame& game, int index) {
  NaviState& s = state();
  close_tracked_dialog(game);
  // The index has to be set before on_step_entered, which copies it into entered_index. That marks
  // the step as entered, so run_entry does its part only after a progress notification has set
  // entered_index back to -1.
  s.current_index = index;
  on_step_entered(game);
  s.step_start_ms = now_ms();
  send_progress(game, index, ProgressValue::entered);
}

// Compares the present with the snapshot on_step_entered took. Steps that end by Next or by the
// server's word have no case here and give false.
bool event_happened(CGame& game, const NaviStep& step) {
  const NaviState& s = state();
  switch (step.advance) {
    case NaviAdvance::moved: {
      if (game.player == nullptr || s.entry_x < 0) return false;
      // Tiles are counted along both axes: from (50, 50) to (52, 51) is 2 + 1 = 3, which is
      // enough.
      const int moved = std::abs(game.player->x - s.entry_x) + std::abs(game.player->y - s.entry_y);
      return moved >= kMovedTiles;
    }
    case NaviAdvance::map_change: return !s.entry_map.empty() && game.map_key != s.entry_map;
    case NaviAdvance::dialog: return window_open(game, step.dialog);
    case NaviAdvance::class_chosen: return !class_test(game);
    case NaviAdvance::magic_learned:
      return s.entry_spells >= 0 && learned_spell_count(game) > s.entry_spells;
    default: return false;
  }
}

// The label beside the tab is clickable too. On a 1920 by 1080 screen the tab starts at x 19, y
// 151, and the area ends 32 pixels plus the label's width further right.
bool in_tab(CGame& game, int x, int y) {
  const int x0 = screen_w() / 100;
  const int y0 = screen_h() * 14 / 100;
  const int right = x0 + kTabSize + tab_label_rect(game).w;
  return x >= x0 && x < right && y >= y0 && y < y0 + kTabSize;
}

// Step 4 of the frame: a failing gate may give way to a later gated step.
bool gate_holds_or_jumps(CGame& game) {
  NaviState& s = state();
  if (gate_passes(game, current_step())) return true;
  const int count = step_total();
  // Looks forward only, and only at steps with a gate of their own; a step without one would pass
  // at once and make the tutorial skip ahead for no reason.
  for (int i = std::max(s.current_index, 0) + 1; i < count; ++i) {
    const NaviStep& later = s.steps[static_cast<std::size_t>(i)];
    const auto gate = static_cast<std::int32_t>(later.gate);
    if (gate < 1 || gate > 5) continue;
    if (!gate_passes(game, later)) continue;
    enter_step(game, i);
    break;
  }
  // Asked again because enter_step may have changed the current step.
  if (gate_passes(game, current_step())) return true;
  // Lets run_folded unfold the bubble once the gate passes again, as it waits for a gate that was
  // shut and is now open.
  s.gate_ok_at_minimize = false;
  return false;
}

// Step 5: what a step does once when it becomes current.
bool run_entry(CGame& game) {
  NaviState& s = state();
  // entered_index differs after a notification, which sets it to -1 even when the step stays the
  // same, so this part then runs again.
  if (s.current_index == s.entered_index) return true;
  close_tracked_dialog(game);
  on_step_entered(game);
  s.step_start_ms = now_ms();
  const NaviStep& step = current_step();
  // What the step asks for is already done, so it is passed over without being shown. For the two
  // server steps this is also how they end: a notification brings the flag and resets
  // entered_index, which leads back here. False ends the frame, since the current step has
  // changed.
  if ((step.advance == NaviAdvance::class_chosen && !class_test(game)) ||
      (step.advance == NaviAdvance::server_dk_set && s.dk_set) ||
      (step.advance == NaviAdvance::server_dk_item && s.dk_item)) {
    advance_step(game);
    return false;
  }
  if (step.opens != 0 && !dialog_is_shown(game, step.opens)) set_dialog_shown(game, step.opens, true);
  // Tells the server that the step has been reached. reported_index keeps the report from being
  // repeated until a notification clears it.
  if ((step.advance == NaviAdvance::server_dk_set || step.advance == NaviAdvance::server_dk_item) &&
      s.reported_index != s.current_index) {
    send_progress(game, s.current_index,
                  step.advance == NaviAdvance::server_dk_set ? ProgressValue::dk_set_reached
                                                             : ProgressValue::dk_item_reached);
    s.reported_index = s.current_index;
  }
  return true;
}

void run_demo_window(CGame& game) {
  NaviState& s = state();
  const NaviStep& step = current_step();
  if (step.demo_key.empty() || s.minimized || step.demo_open == 0) return;
  if (s.demo_window_opened || now_ms() - s.step_start_ms <= kDemoWindowDelayMs) return;
  // Set before looking at the window, so a player who closes it does not get it opened again. Only
  // a window opened here is noted in demo_window_id; one that was open already is not tracked.
  s.demo_window_opened = true;
  if (!dialog_is_shown(game, step.demo_open)) {
    set_dialog_shown(game, step.demo_open, true);
    s.demo_window_id = step.demo_open;
  }
}

// Step 7; true while the bubble is being dragged (the frame ends there).
bool run_drag(CGame& game) {
  NaviState& s = state();
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  const bool held = input != nullptr && input->is_mouse_down(0);
  // The folded bubble is not on screen: nothing there to grab or move.
  if (s.minimized) {
    s.dragging = false;
    // Still followed while folded, so a button held down as the bubble unfolds is not taken for a
    // new press.
    s.mouse_was_down = held;
    return false;
  }
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const BubbleLayout layout = bubble_layout(game);
  if (!held) s.dragging = false;
  // Only a fresh press starts a drag; moving onto the bubble with the button already down does
  // not. Next and Skip are left to on_click.
  if (held && !s.mouse_was_down && layout.bubble().contains(mx, my) && !layout.next().contains(mx, my) &&
      !layout.skip().contains(mx, my)) {
    s.dragging = true;
    s.grab_dx = mx - layout.x;
    s.grab_dy = my - layout.y;
  }
  s.mouse_was_down = held;
  if (!s.dragging) return false;
  // Adds the distance between where the bubble should be and where it is. Grabbed at 320 with its
  // left edge at 300, grab_dx is 20; with the mouse at 350 the edge belongs at 330, so the offset
  // grows by 30.
  s.drag_dx += (mx - s.grab_dx) - layout.x;
  s.drag_dy += (my - s.grab_dy) - layout.y;
  return true;
}

void run_folded(CGame& game) {
  NaviState& s = state();
  if (s.minimized) {
    const bool gate_now = gate_passes(game, current_step());
    // The folded bubble returns when the step or the map has changed, when a gate shut at folding
    // time now passes, or when it has been folded too long.
    if (s.minimized_index != s.current_index || game.map_key != s.minimized_map ||
        (gate_now && !s.gate_ok_at_minimize) || now_ms() - s.minimized_ms > kFoldedLongestMs) {
      restore();
    }
  }
  if (!s.minimized) step_voice_tick(game);
}

// Step 9; true when the step ended.
bool run_camera_demo(CGame& game) {
  if (!current_step().demo_camera) return false;
  // Without the 3D view there is no camera to turn, so the step is passed over.
  if (!map3d::is_on() && !map3d::is_loading()) {
    advance_step(game);
    return true;
  }
  // remainder brings the difference into -180 to 180, so turning past north counts properly: from
  // 350 to 30 degrees is 40, not 320.
  const float turned = std::remainder(map3d::camera_yaw_degrees() - state().entry_yaw, 360.0f);
  if (std::fabs(turned) >= kCameraTurnDegrees) {
    advance_step(game);
    return true;
  }
  return false;
}

void run_time_and_events(CGame& game) {
  NaviState& s = state();
  const NaviStep& step = current_step();
  const bool timed_out = now_ms() - s.step_start_ms >= step_duration_ms();
  // Steps that wait for Next move on by themselves when their time is up. The others fold at that
  // point and keep waiting for their event; when it comes, the changed index makes run_folded
  // unfold the bubble.
  if (step.advance == NaviAdvance::next) {
    if (timed_out) advance_step(game);
    return;
  }
  if (timed_out && !s.minimized) {
    minimize(game);
    return;
  }
  if (event_happened(game, step)) advance_step(game);
}

}  // namespace

bool is_running() {
  // The steps must be loaded before they are tested. A true result also tells callers that the
  // list is not empty, so they ask it before using current_step.
  ensure_loaded();
  const NaviState& s = state();
  return !s.steps.empty() && ConfigManager::get().display.navi_enabled && s.progress_known && !s.finished;
}

// One frame of the guide, and the order matters. Reminders run before the is_running test because
// they belong to a finished tutorial. The gate is settled before the entry work, so a step that
// may not show opens no window. A drag ends the frame early, but the step's clock goes on, and an
// overdue step ends in a frame after the release.
void update(CGame& game) {
  NaviState& s = state();
  // A city guide pauses the rest of the tutorial.
  city_guide_tick(game);
  if (s.city_map_index >= 0) return;
  reminder_tick(game);
  menu_help_tick(game);
  if (!is_running()) {
    // A tutorial that was ended or switched off may leave its demo window open.
    if (s.demo_window_id != 0) close_tracked_dialog(game);
    return;
  }
  if (!gate_holds_or_jumps(game)) return;
  if (!run_entry(game)) return;
  run_demo_window(game);
  if (run_drag(game)) return;
  run_folded(game);
  if (run_camera_demo(game)) return;
  run_time_and_events(game);
}

// True means the click is used up and must not reach what lies beneath. The guide's surfaces are
// asked in turn: city guide, note, portal map, bubble, folded tab. The first two come before
// is_running because they can show without a running tutorial.
bool on_click(CGame& game, int x, int y) {
  NaviState& s = state();
  if (s.city_map_index >= 0) {
    if (s.city_close.contains(x, y)) {
      end_city_guide();
    } else if (s.city_skip.contains(x, y)) {
      // Skip here ends the tutorial as well as the guide.
      if (is_running()) skip(game);
      end_city_guide();
    } else if (s.city_next.contains(x, y)) {
      goto_chapter(game, s.city_chapter_index + 1);
    }
    // The city guide swallows clicks outside its buttons as well, and so does the portal map
    // below.
    return true;
  }
  if (!s.note_text.empty() && bubble_layout(game).bubble().contains(x, y)) return true;
  if (!is_running()) return false;
  if (s.portal_map.w > 0) {
    if (s.portal_close.contains(x, y)) {
      minimize(game);
    } else if (s.portal_skip.contains(x, y)) {
      skip(game);
    } else if (s.portal_next.contains(x, y)) {
      advance_step(game);
    }
    return true;
  }
  if (!s.minimized) {
    // With the gate shut the bubble is not shown, so its area must let clicks through.
    if (!gate_passes(game, current_step())) return false;
    const BubbleLayout layout = bubble_layout(game);
    if (layout.skip().contains(x, y)) {
      skip(game);
      return true;
    }
    if (layout.next().contains(x, y)) {
      advance_step(game);
      return true;
    }
    return layout.bubble().contains(x, y);
  }
  if (in_tab(game, x, y)) {
    restore();
    return true;
  }
  return false;
}

bool on_right_click(CGame& game, int x, int y) {
  NaviState& s = state();
  if (s.city_map_index >= 0) {
    // Ends the guide wherever the click lands, while a note or the bubble must be hit.
    end_city_guide();
    return true;
  }
  if (!s.note_text.empty()) {
    if (!bubble_layout(game).bubble().contains(x, y)) return false;
    s.note_text.clear();
    return true;
  }
  if (!is_running() || s.minimized || !gate_passes(game, current_step())) return false;
  if (s.portal_map.contains(x, y) || bubble_layout(game).bubble().contains(x, y)) {
    minimize(game);
    return true;
  }
  return false;
}

void on_progress_notify(const qm::common::MessageReader& message) {
  if (message.length() < kProgressNotifySize) {
    if (qm::logger::is_enabled(qm::logger::error)) {
      qm::logger::write(1, qm::logger::error,
                        "[Navi] progress notification of " + std::to_string(message.length()) +
                            " bytes ignored");
    }
    return;
  }
  // The index is clamped into the step list, so the list must be there.
  ensure_loaded();
  NaviState& s = state();
  s.reported_index = -1;
  s.progress_known = true;
  // Makes run_entry treat the step as new, even if the index has not changed.
  s.entered_index = -1;
  const int last = std::max(step_total() - 1, 0);
  // With 12 steps an index of 40 becomes 11 and a negative one 0. An empty list gives 0 as well,
  // and is_running then keeps the step from being read.
  s.current_index = std::clamp(static_cast<int>(message.i16(6)), 0, last);
  s.finished = message.u8(8) != 0;
  if (s.finished) s.minimized = false;
  s.guides_after_finish = message.u8(9) != 0;
  s.reward_gold = message.i32(10);
  s.dk_set = message.u8(14) != 0;
  s.dk_item = message.u8(15) != 0;
}

// Three 32-bit fields follow the common header from byte 11 on: step index, progress value and a
// zero. Without a player the position is sent as 0, 0.
void send_progress(CGame& game, int index, ProgressValue value) {
  std::uint8_t message[kProgressCommandSize];
  const std::int16_t x = game.player != nullptr ? game.player->x : 0;
  const std::int16_t y = game.player != nullptr ? game.player->y : 0;
  make_common_command(message, kCmdProgress, x, y, 0, now_ms());
  qm::shared::net::put_u32(message + 11, static_cast<std::uint32_t>(index));
  qm::shared::net::put_u32(message + 15, static_cast<std::uint32_t>(value));
  qm::shared::net::put_u32(message + 19, 0);
  game.send_message(message, sizeof message);
}

// Decides whether a step may show now. A gate value without a case passes, so a step without a
// gate is always allowed.
bool gate_passes(const CGame& game, const NaviStep& step) {
  switch (step.gate) {
    case NaviGate::levelup: {
      const DialogManager* dialogs = get_dialog_manager();
      return class_test(game) && dialogs != nullptr && dialogs->is_enabled(kLevelUpWindow);
    }
    case NaviGate::max_level: {
      if (game.player == nullptr) return false;
      // A limit below 1 counts as not known and gives way to the default of 475.
      const int max_level = game.magic_stats.limits.max_level < 1 ? kDefaultMaxLevel
                                                                  : game.magic_stats.limits.max_level;
      return game.player->level >= max_level && game.map_key == kPortalMapName;
    }
    case NaviGate::in_map:
      return std::find(step.gate_map.begin(), step.gate_map.end(), game.map_key) != step.gate_map.end();
    case NaviGate::level:
      return game.player != nullptr && step.gate_level >= 1 && game.player->level >= step.gate_level;
    case NaviGate::dialog_open:
      // An owner below 1 accepts the window whoever it belongs to.
      return window_open(game, step.dialog) &&
             (step.dialog_owner < 1 || npc_menu_owner_type(game) == step.dialog_owner);
    default: return true;
  }
}

void advance_step(CGame& game) {
  NaviState& s = state();
  if (s.current_index + 1 < step_total()) {
    enter_step(game, s.current_index + 1);
    return;
  }
  // The last step stays the current one; the server is told of the completion before the local
  // state is closed.
  send_progress(game, step_total() - 1, ProgressValue::completed);
  finish();
}

void minimize(CGame& game) {
  NaviState& s = state();
  s.minimized_index = s.current_index;
  s.minimized = true;
  // Remembered so that run_folded can tell a gate that opens later from one that was open all
  // along.
  s.gate_ok_at_minimize = gate_passes(game, current_step());
  s.minimized_map = game.map_key;
  s.minimized_ms = now_ms();
}

void restore() {
  NaviState& s = state();
  s.minimized = false;
  // The clock and the voice length start afresh; with the old start time the step would be overdue
  // and fold again in the same frame.
  s.voice_ms = 0;
  s.step_start_ms = now_ms();
}

void on_step_entered(CGame& game) {
  NaviState& s = state();
  s.entry_spells = learned_spell_count(game);
  // -1 marks a missing player and keeps event_happened from measuring a move from a made-up place.
  s.entry_x = game.player != nullptr ? game.player->x : -1;
  s.entry_y = game.player != nullptr ? game.player->y : -1;
  s.entry_map = game.map_key;
  s.entry_yaw = map3d::camera_yaw_degrees();
  s.entered_index = s.current_index;
}

std::uint32_t step_duration_ms() {
  const std::uint32_t base = current_step().demo_camera ? kCameraDemoMs : kStepMs;
  const std::uint32_t voice = state().voice_ms;
  // A voice line of 6200 ms keeps a normal step up for 6900 ms; one of 4000 ms ends at 4700 with
  // its tail, so the 5000 stand.
  return voice != 0 && voice + kVoiceTailMs > base ? voice + kVoiceTailMs : base;
}

int learned_spell_count(const CGame& game) {
  if (game.player == nullptr) return 0;
  const auto& known = game.player->spells_known;
  return static_cast<int>(std::count_if(known.begin(), known.end(), [](std::uint8_t v) { return v != 0; }));
}

// 0 when the menu is closed or is not the expected type, which fails any gate asking for a
// particular owner.
int npc_menu_owner_type(const CGame&) {
  const DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr || !dialogs->is_enabled(kNpcMenuWindow)) return 0;
  const auto* menu = dynamic_cast<const DialogBox_NpcActionQuery*>(dialogs->get_dialog(kNpcMenuWindow));
  return menu != nullptr ? menu->menu_code : 0;
}

bool place_below_bubble(CGame& game, int w, int h, int& x, int& y) {
  if (!is_running() || state().minimized) return false;
  const BubbleLayout layout = bubble_layout(game);
  const int width = screen_w();
  const int height = screen_h();
  x = std::max(0, (width - w) / 2);
  // Moves the window up when it would leave the screen: on a height of 720, with the bubble ending
  // at 500 and a window 300 high, 512 becomes 420. A window taller than the screen starts at 0.
  y = std::clamp(layout.y + layout.h + kBelowBubbleGap, 0, std::max(0, height - h));
  return true;
}

// Writes at most capacity marks and returns how many; entries past that are left untouched. The
// labels point to a constant, so the caller frees nothing.
int guide_map_marks(const CGame& game, GuideMapMark* out, int capacity) {
  if (!is_running() || state().minimized || out == nullptr || capacity < 1) return 0;
  if (current_step().big_map_portal < 0 || game.map_key != kPortalMapName) return 0;
  const int count = std::min(capacity, static_cast<int>(kPortalRows.size()));
  for (int i = 0; i < count; ++i) {
    out[i].x = kPortalRows[static_cast<std::size_t>(i)].tile_x;
    out[i].y = kPortalRows[static_cast<std::size_t>(i)].tile_y;
    out[i].label = kMarkLabel;
  }
  return count;
}

bool blocks_world_clicks(CGame& game) {
  if (state().city_map_index >= 0) return true;
  if (!is_running() || state().minimized) return false;
  const NaviStep& step = current_step();
  if (!gate_passes(game, step)) return false;
  if (step.big_map_portal >= 0) return true;
  NaviRect focus;
  // A step blocks the world only if its target is found; when the HUD style does not show it, the
  // player can still click the world.
  return resolve_focus_rect(game, step, focus);
}

}  // namespace qm::client::navi
