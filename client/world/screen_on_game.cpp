// The game screen: its window manager and the world messages it takes from
// the session before the session handles the rest.
#include "client/world/screen_on_game.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "client/assets/clock.h"
#include "client/core/crash_reporter.h"
#include "client/core/frame_phase_timer.h"
#include "client/core/game.h"
#include "client/ui/hud/hud_overlays.h"
#include "client/media/death_replay_recorder.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_box_death_screen.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/player_record.h"
#include "client/net/guide_decoders.h"
#include "client/net/messages.h"
#include "client/net/news_contents.h"
#include "client/net/static_data_sync.h"
#include "client/ui/frontend/maintenance_notice.h"
#include "client/ui/frontend/update_check.h"
#include "client/ui/frontend/update_notices.h"

FloatingTextList* get_floating_texts() {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? &screen->floating_texts() : nullptr;
}

namespace {

// The frame stage the window drawing is timed under.
constexpr int kWindowsPhase = 8;
// The restart request: the id and a zero type.
constexpr std::uint32_t kMsgRestart = 0x28010EEE;
constexpr std::size_t kRestartRequestSize = 6;
constexpr std::uint32_t kCountdownStepMs = 1000;
// The world under the death screen loses colour and light as it darkens.
constexpr float kDeathSaturation = 0.65f;
constexpr float kDeathBrightness = 0.45f;

}  // namespace

Screen_OnGame::Screen_OnGame(CGame* owner) : IGameScreen(owner) {}

void Screen_OnGame::on_initialize() {
  dialog_manager_ = std::make_unique<DialogManager>(game, game != nullptr ? game->player : nullptr);
  dialog_manager_->create_all();
  dialog_manager_->reset();
  if (game == nullptr) return;
  game->game_entered_ms = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  game->connect_game_socket();
}

void Screen_OnGame::on_render() {
  if (dialog_manager_ != nullptr) dialog_manager_->update_all();
  qm::shared::sprite::draw_motes(game);
  if (dialog_manager_ == nullptr) return;
  auto* death = dynamic_cast<DialogBox_DeathScreen*>(
      dialog_manager_->get_dialog(dialog_id::kDeathScreen));
  auto* renderer = qm::shared::render::get_renderer();
  if (death != nullptr && death->enabled && renderer != nullptr) {
    renderer->apply_death_effect(death->fade, kDeathSaturation, kDeathBrightness, 1.0f);
  }
  frame_phase_begin(kWindowsPhase);
  dialog_manager_->draw_all();
  draw_hud_overlays();
  frame_phase_end(kWindowsPhase);
}

Screen_OnGame::~Screen_OnGame() = default;

void Screen_OnGame::update_death_window() {
  if (game == nullptr || dialog_manager_ == nullptr) return;
  const bool dead = game->in_world != 0 && game->player != nullptr && game->player->hp < 1 &&
                    !game->in_view_mode();
  if (dead == dialog_manager_->is_enabled(dialog_id::kDeathScreen)) return;
  if (dead) {
    dialog_manager_->enable_dialog(dialog_id::kDeathScreen, 0, 0, 0, nullptr);
    DeathReplayRecorder::instance().mark_death();
  } else {
    dialog_manager_->disable_dialog(dialog_id::kDeathScreen);
    DeathReplayRecorder::instance().reset();
  }
}

void Screen_OnGame::step_restart_countdown() {
  if (game == nullptr || game->restart_countdown <= 0) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  if (now - game->restart_countdown_ms <= kCountdownStepMs) return;
  --game->restart_countdown;
  game->restart_countdown_ms = now;
  if (game->restart_countdown != 0) return;
  game->restart_countdown = -1;
  std::uint8_t request[kRestartRequestSize] = {};
  for (int i = 0; i < 4; ++i) request[i] = static_cast<std::uint8_t>(kMsgRestart >> (8 * i));
  game->send_message(request, sizeof request);
}

bool Screen_OnGame::on_char(std::uint32_t code_point) {
  if (code_point != 'R' && code_point != 'r') return false;
  if (dialog_manager_ == nullptr || !dialog_manager_->is_enabled(dialog_id::kDeathScreen)) {
    return false;
  }
  if (text_input_manager::instance().active()) return false;
  const auto* input = qm::shared::render::get_input();
  if (input != nullptr && (input->is_alt_down() || input->is_ctrl_down())) return false;
  auto* death = dynamic_cast<DialogBox_DeathScreen*>(
      dialog_manager_->get_dialog(dialog_id::kDeathScreen));
  return death != nullptr && death->on_key();
}

void Screen_OnGame::on_update() {
  update_death_window();
  step_restart_countdown();
  qm::client::frontend::start_update_check(30);
  qm::client::frontend::open_update_notice_if_due(game);
  qm::client::frontend::open_maintenance_notice_if_due(game);
  if (game == nullptr || game->in_world == 0 || game->player == nullptr) return;
  const std::int64_t now = qm::shared::get_time_ms();
  if (crash_context_set_ && now - crash_context_ms_ < 1000) return;
  crash_context_set_ = true;
  crash_context_ms_ = now;
  const CPlayer& player = *game->player;
  // The player record carries no mana, stamina or level yet.
  qm::client::set_crash_context(game->m_account_name.c_str(), player.name.c_str(),
                                game->map_key.c_str(), player.tile_x, player.tile_y, player.hp, 0,
                                0, 0, qm::client::kClientVersionText);
}
