// The game screen's per-frame step: mouse capture, the timed notices, view
// offsets, the logout and restart countdowns, the player's readiness, the
// click latches, commands and the camera.
#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/core/crash_reporter.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/gm/notices/map_closed_notice.h"
#include "client/gm/notices/moderation_reply.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/frontend/maintenance_notice.h"
#include "client/windows/crusade/crusade_build_placement.h"
#include "client/ui/frontend/update_check.h"
#include "client/ui/frontend/update_notices.h"
#include "client/windows/items/inventory_manager.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/keys/keyboard_movement.h"
#include "client/world/view/camera_placement.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/invasion_hud.h"
#include "client/windows/crusade/crusade_hud_state.h"
#include "client/windows/quests/dialog_box_quest_list.h"
#include "client/world/screen/screen_on_game.h"
#include "client/world/screen/screen_update_rules.h"
#include "client/world/screen/screen_update_steps.h"

namespace {

constexpr std::uint32_t kOncePerSecondMs = 1000;
// Seconds the update check thread waits before its first look.
constexpr int kUpdateCheckDelaySeconds = 30;
constexpr std::uint8_t kLogoutNoticeColour = 10;
constexpr int kLogoutSoundCategory = 2;
constexpr int kLogoutSoundId = 14;
constexpr int kLogoutSoundDistance = 5;
// The rain loop the weather layer may have left running.
constexpr int kRainSoundId = 38;
constexpr std::uint8_t kLoginMode = 8;
// The spectator camera takes a second easing step at most this often.
constexpr std::uint32_t kSpectatorEaseMs = 25;
// The restart request: the id and a zero type.
constexpr std::uint32_t kMsgRestart = 0x28010EEE;
constexpr std::size_t kRestartRequestSize = 6;
constexpr int kMouseLeft = 0;
constexpr int kMouseRight = 1;
// A connect to the game server on the same network takes milliseconds.
constexpr std::uint32_t kConnectWaitShownAfterMs = 1500;
constexpr std::uint8_t kConnectingMode = 1;


std::uint32_t clock_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// A window or the HUD is under the mouse, or a press a window took is still
// held (also when dragged off it).
bool window_has_pointer(Screen_OnGame& screen, int x, int y) {
  const int press = mouse_cursor::press_state();
  if (press == mouse_cursor::kPressTaken || press == mouse_cursor::kPressDragging) return true;
  const DialogManager* dialogs = screen.dialogs();
  return dialogs != nullptr && dialogs->is_point_over_dialog(x, y);
}

}  // namespace

void Screen_OnGame::on_update() {
  // The mount asked for at the character selection is summoned even before
  // the player record exists.
  update_steps::summon_pending_mount(game, clock_ms());
  if (game == nullptr || game->player == nullptr) return;
  show_connect_wait();
  CGame& g = *game;
  CPlayer& player = *g.player;

  update_steps::trap_bar_step(g);
  update_crash_context();
  now_ms = static_cast<std::int32_t>(clock_ms());
  capture_mouse();
  update_steps::map3d_camera_drag(g, mouse_x, mouse_y);
  g.now_ms = clock_ms();
  InventoryManager::instance().flush_notices(g.game_time_ms);
  update_steps::map_flyovers(*this);

  qm::client::frontend::start_update_check(kUpdateCheckDelaySeconds);
  qm::client::frontend::open_update_notice_if_due(game);
  qm::client::frontend::open_maintenance_notice_if_due(game);
  update_steps::chat_voice_inventory_step(g);
  AudioManager::instance().set_listener_position(player.tile_x, player.tile_y);
  update_steps::text_input_caret_step(now_ms);

  if (g.map_data != nullptr) {
    view_origin_x = g.map_data->pivot_x;
    view_origin_y = g.map_data->pivot_y;
  }
  qm::client::store_view_offsets(
      *this, qm::client::view_offsets_of(g.camera.x, g.camera.y, view_origin_x, view_origin_y));

  const auto now = static_cast<std::uint32_t>(now_ms);
  if (logout_countdown > 0 && now - logout_tick_ms > kOncePerSecondMs) {
    --logout_countdown;
    logout_tick_ms = now;
    const std::string line = "Logging out..." + std::to_string(logout_countdown);
    g.add_event_message(line.c_str(), kLogoutNoticeColour, true);
  }
  if (logout_countdown == 0) {
    end_logout();
    return;
  }

  update_death_window();
  if (step_restart_countdown()) return;

  int player_state = 0;
  if (g.map_data != nullptr) {
    player_state = advance_map_objects();
  }
  update_steps::effects_step(g);
  update_player_readiness(player, g.map_data.get(), player_state, g.now_ms);
  update_steps::weather_step(g);

  update_wanted_board_plate();
  withhold_world_clicks();
  update_steps::map3d_wheel_zoom(g, mouse_x, mouse_y, mouse_wheel);
  update_steps::landmark_object(*this);

  update_text_input(clock_ms());
  if (route_enter()) return;
  update_typing_indicator();
  update_chat_bar_buttons();
  update_emote_wheel();

  if (!g.replay_held_input()) {
    int px = mouse_x;
    int py = mouse_y;
    update_steps::map3d_pick_ground(g, px, py);
    const int tile_x = tile_under_pixel(px, view_origin_x, view_tile_x, view_pixel_x);
    const int tile_y = tile_under_pixel(py, view_origin_y, view_tile_y, view_pixel_y);
    // Windows and the HUD take their clicks before structure placement does.
    const bool window_first = crusade_build_placement_active() && window_has_pointer(*this, mouse_x, mouse_y);
    if (window_first) note_crusade_build_buttons(left_button != 0, right_button != 0);
    if (window_first || !handle_crusade_build_input(g, tile_x, tile_y, left_button != 0, right_button != 0)) {
      g.process_player_input(mouse_x, mouse_y, tile_x, tile_y, left_button, right_button);
    }
  }
  wasd_move_step(g, g.view_mode_spectator != 0 || left_button != 0);

  g.camera.ease(now);
  if (g.view_mode_spectator != 0 && now - g.spectator_camera_ms > kSpectatorEaseMs) {
    g.spectator_camera_ms = now;
    g.camera.ease(now);
  }
  pulse = pulse_at(qm::shared::get_time_ms());
}

void Screen_OnGame::show_connect_wait() {
  if (connect_wait_shown_ || game->in_world != 0) return;
  // Only while a connect is under way: one that could not start has no
  // server to wait for.
  const qm::shared::net::ASIOSocket* socket = game->m_game_socket.get();
  if (socket == nullptr || socket->state != qm::shared::net::ASIOSocket::SocketState::open || socket->connected != 0) {
    return;
  }
  if (GameModeManager::instance().overlay() != nullptr) return;
  if (clock_ms() - static_cast<std::uint32_t>(entered_ms) < kConnectWaitShownAfterMs) return;
  connect_wait_shown_ = true;
  game->change_game_mode(kConnectingMode);
}

void Screen_OnGame::withhold_world_clicks() {
  // The game master's cards sit over everything and take their clicks first.
  if (left_button != 0 && game != nullptr &&
      (gm_notices::mute_notice_click(*game, mouse_x, mouse_y) ||
       gm_notices::map_closed_notice_click(mouse_x, mouse_y))) {
    left_button = 0;
  }
  const update_steps::RawButtons raw = update_steps::raw_buttons();
  update_steps::withhold_notice_clicks(update_steps::notice_latches(),
                                       update_steps::update_notice_takes_mouse(mouse_x, mouse_y),
                                       raw, left_button, right_button);
  // The war bar takes any button's click on it; only the left one toggles.
  if ((left_button != 0 || right_button != 0) && CrusadeHud::handle_click(crusade_hud_state())) {
    left_button = 0;
    right_button = 0;
  }
  // The widgets' own clicks come first, the mail badge ahead of the rest and
  // the arena overlay last.
  const bool over_invasion_hud = invasion_hud_mouse();
  if (left_button != 0 &&
      (click_mail_badge() || click_arena_hud() || click_event_news_panel() ||
       click_event_scoreboard() || over_invasion_hud ||
       update_steps::hud_piece_takes_click(*game, mouse_x, mouse_y) || game->handle_arena_overlay_click())) {
    left_button = 0;
  }
  update_steps::withhold_clicks_while(update_steps::view3d_latches(),
                                      update_steps::map3d_input_mode(*game), raw, left_button,
                                      right_button);
  withhold_menu_clicks();
}

void Screen_OnGame::withhold_menu_clicks() {
  if (game == nullptr) return;
  update_steps::withhold_menu_clicks(update_steps::menu_latches(),
                                     update_steps::oathmere_menu_open(*game),
                                     update_steps::raw_buttons(), left_button, right_button);
}

void Screen_OnGame::update_crash_context() {
  // Before the map data arrives there is no place to report.
  if (game == nullptr || game->player == nullptr || game->in_world == 0) return;
  const std::int64_t now = qm::shared::get_time_ms();
  if (crash_context_set_ && now - crash_context_ms_ < kOncePerSecondMs) return;
  crash_context_set_ = true;
  crash_context_ms_ = now;
  const CPlayer& player = *game->player;
  qm::client::set_crash_context(game->m_account_name.c_str(), player.name.c_str(),
                                game->map_key.c_str(), player.tile_x, player.tile_y, player.hp,
                                player.mp, player.sp, player.level,
                                qm::client::kClientVersionText);
}

void Screen_OnGame::capture_mouse() {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input == nullptr) {
    mouse_wheel = 0;
    left_button = 0;
    right_button = 0;
    return;
  }
  // Follows the interface scale transform while one is active.
  mouse_x = static_cast<std::int16_t>(scaled_mouse_x());
  mouse_y = static_cast<std::int16_t>(scaled_mouse_y());
  mouse_wheel = static_cast<std::int16_t>(input->get_wheel());
  left_button = input->is_mouse_down_this_frame(kMouseLeft) ? 1 : 0;
  right_button = input->is_mouse_down_this_frame(kMouseRight) ? 1 : 0;
}

void Screen_OnGame::end_logout() {
  logout_countdown = -1;
  save_logout_settings(*game);
  game->m_game_socket.reset();
  AudioManager& audio = AudioManager::instance();
  audio.play_sound(kLogoutSoundCategory, kLogoutSoundId, kLogoutSoundDistance, 0);
  audio.stop_sound(kLogoutSoundCategory, kRainSoundId);
  audio.stop_music();
  game->change_game_mode(kLoginMode);
}

bool Screen_OnGame::step_restart_countdown() {
  const auto now = static_cast<std::uint32_t>(now_ms);
  if (game->restart_countdown > 0 && now - game->restart_countdown_ms > kOncePerSecondMs) {
    --game->restart_countdown;
    game->restart_countdown_ms = now;
  }
  if (game->restart_countdown != 0) return false;
  game->restart_countdown = -1;
  std::uint8_t request[kRestartRequestSize] = {};
  for (int i = 0; i < 4; ++i) request[i] = static_cast<std::uint8_t>(kMsgRestart >> (8 * i));
  game->send_message(request, sizeof request);
  return true;
}

int Screen_OnGame::advance_map_objects() {
  if (game == nullptr || game->map_data == nullptr || game->player == nullptr) return 0;
  return game->map_data->update_objects(game->player->name,
                                        static_cast<std::int16_t>(game->camera.x),
                                        static_cast<std::int16_t>(game->camera.y));
}

void Screen_OnGame::toggle_quest_list_on_hotkey() {
  if (dialog_manager_ == nullptr) return;
  if (dialog_manager_->is_enabled(DialogBox_QuestList::kId)) {
    dialog_manager_->disable_dialog(DialogBox_QuestList::kId);
  } else {
    dialog_manager_->enable_dialog(DialogBox_QuestList::kId, 0, 0, 0, nullptr);
  }
  // The hotkey is the trial's: it leaves the log on the trial tab either way.
  if (auto* log = dynamic_cast<DialogBox_QuestList*>(dialog_manager_->get_dialog(DialogBox_QuestList::kId)))
    log->tab = DialogBox_QuestList::kTrialTab;
}
