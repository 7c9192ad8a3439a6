// The death replay viewer: playback of the current clip, its keys and clicks.
#include <algorithm>
#include <cstring>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/media/death_replay_recorder.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/ui/dialogs/death_recap.h"
#include "client/ui/dialogs/dialog_box_death_screen.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/world/screen/screen_on_game.h"

using qm::client::death_replay::clip;

namespace {

constexpr int kKeyEsc = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr int kKeyS = 83;
constexpr int kKeyV = 86;
constexpr int kKeyF = 70;

constexpr float kSeekStepMs = 1000.0f;
// A hitch or a pause does not jump the replay ahead.
constexpr std::uint32_t kMaxTickMs = 100;
// Length of the ramp handed to draw_replay as `opening`: 150 ms after the viewer opens it is 0.5,
// and from 300 ms on it stays at 1.
constexpr float kOpeningMs = 300.0f;
// The timeline's clickable band, as draw_replay lays it out.
constexpr int kTimelineMargin = 110;
// Both edges are measured up from the bottom of the screen: at a height of 720 the band covers y
// 674 to 700.
constexpr int kTimelineTop = 46;
constexpr int kTimelineBottom = 20;

// Byte offsets into the death recap: the killer's kind is at 26 and the name fills 27 to 58. The
// assertion below keeps that field inside the recap.
constexpr std::size_t kRecapKillerKindAt = 26;
constexpr std::size_t kRecapKillerAt = 27;
constexpr std::size_t kRecapNameField = 32;
static_assert(kRecapKillerAt + kRecapNameField <= kDeathRecapSize);

const DialogBox_DeathScreen* death_screen() {
  Screen_OnGame* screen = get_game_screen();
  DialogManager* dialogs = screen != nullptr ? screen->dialogs() : nullptr;
  if (dialogs == nullptr) return nullptr;
  // The cast also gives null when the dialog under this id is of another type, so callers test a
  // single result.
  return dynamic_cast<const DialogBox_DeathScreen*>(dialogs->get_dialog(dialog_id::kDeathScreen));
}

// A player killed us and the recap names them: their camera may exist.
bool killed_by_named_player() {
  const DialogBox_DeathScreen* death = death_screen();
  if (death == nullptr || !death->recap_present) return false;
  const auto& bytes = death->recap.bytes;
  if (bytes[kRecapKillerKindAt] != 1) return false;
  // strnlen bounds the scan, as a name that fills all 32 bytes has no terminator.
  return strnlen(reinterpret_cast<const char*>(bytes.data() + kRecapKillerAt), kRecapNameField) > 0;
}

// Cut to 32 bits, which wraps about every 49.7 days; unsigned differences between two such times
// stay right across the wrap.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

}  // namespace

void DeathReplayRecorder::open_viewer(CGame* game) {
  // With replays switched off build_clip is not called, and either refusal leaves the viewer's
  // state as it was.
  if (!ConfigManager::get().display.deathReplay || !build_clip()) return;
  if (game != nullptr) fill_clip_info(*game, *own_clip_);
  viewer_open_ = true;
  view_t_ = 0;
  view_playing_ = true;
  // Starting the tick clock here keeps the first update from counting time that passed before the
  // viewer opened.
  view_last_tick_ms_ = view_open_ms_ = now_ms();
  show_enemy_ = enemy_clip_ != nullptr;
  // The enemy's camera is asked for only from the `none` state, so opening the viewer again does
  // not repeat a request.
  if (enemy_state_ != EnemyCamState::none || game == nullptr || game->player == nullptr) return;
  if (killed_by_named_player()) request_enemy_camera(*game);
}

// While the viewer is open with a clip, each key returns true, even one without a binding here;
// otherwise the key is left to the caller.
bool DeathReplayRecorder::on_key(int key) {
  const std::shared_ptr<clip> shown = current_clip();
  if (!viewer_open_ || shown == nullptr) return false;
  const auto duration = static_cast<float>(shown->duration_ms);
  switch (key) {
    case kKeyEsc:
      close_viewer();
      break;
    case kKeySpace:
      if (view_t_ >= duration) {
        view_t_ = 0;
        view_playing_ = true;
      } else {
        view_playing_ = !view_playing_;
      }
      break;
    case kKeyLeft:
      seek(view_t_ - kSeekStepMs);
      break;
    case kKeyRight:
      seek(view_t_ + kSeekStepMs);
      break;
    case kKeyS:
      save_requested_ = true;
      break;
    case kKeyV:
      if (enemy_clip_ != nullptr) {
        show_enemy_ = !show_enemy_;
        // The two clips have their own durations, so a position in one need not exist in the
        // other; playback starts over.
        view_t_ = 0;
        view_playing_ = true;
      }
      break;
    case kKeyF:
      view_t_ = 0;
      view_playing_ = true;
      break;
    default:
      break;
  }
  return true;
}

// Advances the playback, applies a click, then works out the texts and draws, so a click already
// shows in the same frame.
void DeathReplayRecorder::update_viewer(CGame& game) {
  const std::shared_ptr<clip> shown = current_clip();
  if (!viewer_open_ || shown == nullptr || shown->frames.size() < 2 || game.renderer == nullptr) return;
  const std::int32_t width = game.renderer->get_width();
  const std::int32_t height = game.renderer->get_height();
  const std::uint32_t now = now_ms();
  const auto duration = static_cast<float>(shown->duration_ms);

  // A hitch of 2500 ms counts as 100 ms: the replay moves on 100 ms at full speed, or 50 ms in the
  // slow part.
  const std::uint32_t step = std::min(now - view_last_tick_ms_, kMaxTickMs);
  view_last_tick_ms_ = now;
  if (view_playing_) {
    view_t_ += playback_speed(*shown, view_t_) * static_cast<float>(step);
    if (view_t_ >= duration) {
      view_t_ = duration;
      view_playing_ = false;
    }
  }

  qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input != nullptr && input->was_mouse_pressed(0)) {
    const int x = scaled_mouse_x();
    const int y = scaled_mouse_y();
    // The button is tested before the timeline, so it wins where they overlap. A width of 0 means
    // there is no button to hit.
    if (save_w_ > 0 && x >= save_x_ && x <= save_x_ + save_w_ && y >= save_y_ && y <= save_y_ + save_h_) {
      save_requested_ = true;
    } else if (y >= height - kTimelineTop && y <= height - kTimelineBottom && x >= kTimelineMargin &&
               x <= width - kTimelineMargin) {
      const int length = width - 2 * kTimelineMargin;
      // At a width of 1020 the band is 800 long, so a click at x 510 lands on 400 / 800, the
      // middle of the clip.
      if (length > 0) seek(static_cast<float>(x - kTimelineMargin) * duration / static_cast<float>(length));
    } else if (view_t_ >= duration) {
      view_t_ = 0;
      view_playing_ = true;
    } else {
      view_playing_ = !view_playing_;
    }
  }

  std::string label = "SAVE VIDEO";
  bool busy = false;
  // Matched by clip id, so an export of one camera does not show progress while the other is on
  // screen.
  if (export_recorder_ != nullptr && export_clip_ != nullptr && export_clip_->id == shown->id) {
    const float part = duration > 0 ? std::min(export_t_ / duration, 1.0f) : 1.0f;
    // Held at 99, so the label never claims completion while the export is still running.
    label = "SAVING " + std::to_string(std::min(99, static_cast<int>(part * 100.0f))) + "%";
    busy = true;
  } else if (last_result_id_ != 0 && last_result_id_ == shown->id) {
    label = last_result_ok_ ? "VIDEO SAVED" : "FAILED - RETRY";
    // Only a success keeps the button busy; after a failure it stays free for another try.
    busy = last_result_ok_;
  }

  std::string status;
  if (!view_playing_ && view_t_ < duration) {
    status = "PAUSED";
  } else if (!shown->enemy) {
    if (enemy_state_ == EnemyCamState::requested || enemy_state_ == EnemyCamState::fetching) {
      status = "LOADING ENEMY CAMERA" + std::string((now / 400) % 3 + 1, '.');
    } else if (unavailable_until_ms_ != 0 && static_cast<std::int32_t>(now - unavailable_until_ms_) < 0) {
      // The signed difference is negative until the deadline and survives the clock's wrap; a
      // deadline of 0 means no message.
      status = "ENEMY CAMERA NOT AVAILABLE";
    }
  }

  const float opening = std::min(static_cast<float>(now - view_open_ms_) / kOpeningMs, 1.0f);
  draw_replay(game, *shown, view_t_, now, opening, status, label, busy, enemy_clip_ != nullptr);
}

void DeathReplayRecorder::seek(float t) {
  const std::shared_ptr<clip> shown = current_clip();
  if (shown == nullptr) return;
  // Keeps the position within the clip, so the arrow keys stop at either end. Whether it plays is
  // left unchanged.
  view_t_ = std::clamp(t, 0.0f, static_cast<float>(shown->duration_ms));
}

// The last second before the death runs at half speed: with death at 8000, t from 7000 up to but
// not including 8000 gives 0.5. The subtraction is in float, so a death before 1000 does not wrap.
float DeathReplayRecorder::playback_speed(const clip& shown, float t) {
  const float death = static_cast<float>(shown.death_ms);
  return t >= death - 1000.0f && t < death ? 0.5f : 1.0f;
}

std::shared_ptr<clip> DeathReplayRecorder::current_clip() const {
  return show_enemy_ && enemy_clip_ != nullptr ? enemy_clip_ : own_clip_;
}

void DeathReplayRecorder::close_viewer() {
  viewer_open_ = false;
  // Forgets the button's area, so a click cannot match a stale one.
  save_w_ = 0;
}
