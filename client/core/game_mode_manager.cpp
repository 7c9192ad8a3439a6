/*
 * Moves the client from one full screen to the next through a fade, and lays overlays on top at
 * once. A request only stores a factory and starts phase 1; update_transition() then goes through
 * 1 (fade out), 2 (black, then swap), 3 (fade in) and back to 0, and the old screen lives until
 * the swap. CGame::update() calls update_transition() before update(). A cleared overlay is parked
 * in pending_delete_ and destroyed by finish_update(), so an overlay can be replaced from within
 * its own on_update().
 */
#include "client/core/game_mode_manager.h"

#include <algorithm>
#include <utility>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/core/game.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/ui/enter_game_veil.h"

GameModeManager& GameModeManager::instance() {
  static GameModeManager manager;
  return manager;
}

GameModeManager::~GameModeManager() { reset(); }

void GameModeManager::initialize(CGame* owner) {
  game_ = owner;
  last_change_ms_ = qm::shared::get_time_ms();
}

void GameModeManager::request_screen(const char* name, Factory factory) {
  // Asking again for the screen already on its way does not restart the fade. The swap empties the
  // name, so the same screen can be requested again later.
  if (pending_name_ == name) return;
  if (screen_) screen_->on_leave();
  clear_overlay();
  pending_name_ = name;
  factory_ = std::move(factory);
  phase_ = 1;
  elapsed_ = 0.0f;
}

void GameModeManager::clear_overlay() {
  if (!overlay_) return;
  overlay_->on_uninitialize();
  // The slot holds one object: if another overlay is still waiting there, this assignment destroys
  // it now.
  pending_delete_ = std::move(overlay_);
}

void GameModeManager::set_overlay(std::unique_ptr<IGameScreen> overlay) {
  clear_overlay();
  overlay_ = std::move(overlay);
  if (overlay_) overlay_->on_initialize();
}

// Takes at most one phase step per call. Even with fade times of zero a switch needs three calls
// (1 to 2, swap and 2 to 3, 3 to 0), which leaves one black frame before the swap.
void GameModeManager::update_transition(float dt_seconds) {
  switch (phase_) {
    case 1:
      elapsed_ += dt_seconds;
      if (elapsed_ >= fade_out_seconds_) {
        phase_ = 2;
        elapsed_ = 0.0f;
      }
      break;
    case 2:
      swap();
      phase_ = 3;
      elapsed_ = 0.0f;
      break;
    case 3:
      elapsed_ += dt_seconds;
      if (elapsed_ >= fade_in_seconds_) {
        phase_ = 0;
        elapsed_ = 0.0f;
      }
      break;
    default:
      break;
  }
}

void GameModeManager::swap() {
  if (screen_) {
    previous_name_ = screen_->get_name();
    screen_->on_uninitialize();
    // The old screen is destroyed before the factory runs, so two full screens never exist side by
    // side here.
    screen_.reset();
    if (game_) game_->current_screen = nullptr;
  }
  if (factory_) {
    screen_ = factory_(game_);
    factory_ = nullptr;
  }
  if (screen_) {
    // Set before on_initialize(), so code called from there already finds the new screen through
    // the game.
    if (game_) game_->current_screen = screen_.get();
    screen_->on_initialize();
    // A screen that reports kNoMode leaves the mode byte of the screen before it.
    if (screen_->get_mode() != kNoMode) mode_ = screen_->get_mode();
    fade_in_seconds_ = screen_->get_fade_in_seconds();
    if (auto* window = qm::shared::render::get_window()) {
      window->set_vsync(ConfigManager::get().display.vsync);
      window->set_fps_limit(ConfigManager::get().get_fps_limit());
    }
  }
  pending_name_.clear();
  last_change_ms_ = qm::shared::get_time_ms();
}

void GameModeManager::update() {
  // The black frame updates nothing, and finish_update() is skipped too, so a parked overlay waits
  // one more frame.
  if (phase_ == 2) return;
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  const bool suppressed = phase_ != 0 || (overlay_ && overlay_->blocks_input());
  if (input != nullptr) input->set_suppressed(suppressed);
  if (screen_) screen_->on_update();
  if (game_ != nullptr && mode_ != 4) map3d::step_preview(game_->map3d_render_target());
  // Lifted before the overlay's update: an overlay that blocks input for the screen still receives
  // it itself.
  if (input != nullptr) input->set_suppressed(false);
  if (overlay_ && phase_ == 0) overlay_->on_update();
  finish_update();
}

void GameModeManager::render() {
  if (screen_) screen_->on_render();
  if (overlay_) {
    if (overlay_->wants_dim_layer()) {
      if (auto* renderer = qm::shared::render::get_renderer()) {
        const auto& layout = qm::shared::render::get_screen_layout();
        const qm::shared::render::RgbaColor dim{0, 0, 0, 128};
        renderer->fill_rect(0, 0, layout.logical_width - 1, layout.logical_height - 1, &dim);
      }
    }
    overlay_->on_render();
  }
  end_enter_game_veil_when_due(static_cast<std::uint32_t>(qm::shared::get_time_ms()));
}

float GameModeManager::get_fade_alpha() const {
  switch (phase_) {
    case 1:
      // A fade without length counts as finished, which also avoids dividing by zero. With 0.4
      // seconds and 0.1 elapsed, fading out gives 0.25 and fading in gives 0.75.
      return fade_out_seconds_ <= 0.0f ? 1.0f : std::min(1.0f, elapsed_ / fade_out_seconds_);
    case 2:
      return 1.0f;
    case 3:
      return fade_in_seconds_ <= 0.0f ? 0.0f : std::max(0.0f, 1.0f - elapsed_ / fade_in_seconds_);
    default:
      return 0.0f;
  }
}

void GameModeManager::finish_update() { pending_delete_.reset(); }

void GameModeManager::shutdown() {
  clear_overlay();
  // Deleted right here rather than left for a later finish_update().
  pending_delete_.reset();
  if (screen_) {
    screen_->on_uninitialize();
    screen_.reset();
  }
  factory_ = nullptr;
  pending_name_.clear();
  game_ = nullptr;
}

void GameModeManager::reset() {
  if (overlay_) overlay_->on_uninitialize();
  overlay_.reset();
  pending_delete_.reset();
  screen_.reset();
  factory_ = nullptr;
  pending_name_.clear();
  previous_name_.clear();
  game_ = nullptr;
  mode_ = 2;
  phase_ = 0;
  fade_out_seconds_ = 0.0f;
  fade_in_seconds_ = 0.0f;
  elapsed_ = 0.0f;
}
