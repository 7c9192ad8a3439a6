/*
 * Runs the overlays that cover connecting, waiting for a reply, waiting for world data, a lost
 * connection and a closing message. Each one stamps its opening time in on_initialize, and the
 * update and render steps measure from that stamp to decide when ESC works, when to give up and
 * what to show. Leaving goes through the game mode or by clearing the overlay, with sockets
 * dropped first where a request is abandoned. The reconnect count and login targets live in CGame,
 * so they outlast a single overlay.
 */
#include "client/ui/frontend/login_look/login_scene.h"
#include "client/ui/frontend/connection_overlays.h"

#include <cstdio>
#include <cstring>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/enter_game_veil.h"
#include "client/ui/frontend/status_card.h"

namespace {

using qm::client::frontend::CardOrigin;
using qm::shared::render::RgbaColor;

constexpr int kEscape = 27;
constexpr std::uint8_t kModeWaitInitData = 3;
constexpr std::uint8_t kModeConnectionLost = 5;
constexpr std::uint8_t kModeLogin = 8;
constexpr std::int64_t kTickMs = 100;
constexpr std::int64_t kInitDataQuietMs = 3000;

const RgbaColor kBodyText{200, 205, 210, 255};
const RgbaColor kHintText{120, 130, 140, 200};
const RgbaColor kGoldText{200, 168, 55, 255};

std::int64_t now_ms() { return qm::shared::get_time_ms(); }

bool escape_pressed() {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  return input != nullptr && input->was_key_pressed(kEscape);
}

// Matches on the screen's name, so the text here must stay equal to what that screen's get_name()
// returns.
bool world_screen_current() {
  const IGameScreen* screen = GameModeManager::instance().current_screen();
  return screen != nullptr && std::strcmp(screen->get_name(), "Screen_OnGame") == 0;
}

// Cancelling drops both connections, so a late reply or connect of the
// abandoned request has nowhere to land. A world screen left below without
// its game connection would be a dead world, so that case goes to the login
// form instead.
void cancel_connection(CGame& game, bool ends_transfer) {
  // Must be read before the resets below, which would make it false every time.
  const bool had_game_link = game.m_game_socket != nullptr;
  game.m_login_socket.reset();
  game.m_game_socket.reset();
  if (ends_transfer) game.server_transfer_pending = false;
  if (had_game_link && world_screen_current()) {
    game.change_game_mode(kModeLogin);
    return;
  }
  GameModeManager::instance().clear_overlay();
}

}  // namespace

// Eight calls make one frame step and eight frames one direction step; direction and frame wrap to
// 1, not 0. From direction 8, frame 8, tick 7, one call gives direction 1, frame 1, tick 0.
void advance_preview_counters(std::int32_t& direction, std::int32_t& frame, std::int32_t& tick) {
  ++tick;
  if (tick < 8) return;
  ++frame;
  if (frame > 8) {
    ++direction;
    frame = 1;
  }
  if (direction > 8) direction = 1;
  tick = 0;
}

// Says whether the veil still covers the wait. Before the second stage, or during the grace time
// for a remembered mount, the limit runs from the veil's start; after that it runs from the first
// call that finds the second stage settled. The unsigned differences stay correct when the 32-bit
// clock wraps.
bool enter_veil_hides_overlay(std::uint32_t now) {
  EnterGameVeil& veil = enter_game_veil();
  if (!veil.active) return false;
  const bool mount_grace = veil.remembered_mount != 0 && now - veil.second_stage_ms < kVeilMountGraceMs;
  if (!veil.second_stage || mount_grace) return now - veil.start_ms < kVeilMaxMs;
  // The stamp is taken once. Taking it on each call would keep the difference at zero and hide the
  // overlay for good.
  if (!veil.second_stage_checked) {
    veil.second_stage_checked = true;
    veil.second_stage_check_ms = now;
  }
  return now - veil.second_stage_check_ms < kVeilSecondStageMs;
}

// --- Connecting and WaitingResponse ---

void ConnectionWaitOverlay::on_initialize() {
  opened_ms_ = now_ms();
  last_tick_ms_ = opened_ms_;
}

void ConnectionWaitOverlay::on_update() {
  const std::int64_t now = now_ms();
  // An ESC pressed too early is dropped, not remembered; the player has to press it again once the
  // delay has passed.
  if (escape_pressed() && now - opened_ms_ > kOverlayEscapeAfterMs) {
    if (game != nullptr) {
      cancel_connection(*game, cancel_ends_transfer());
    } else {
      GameModeManager::instance().clear_overlay();
    }
    return;
  }
  if (now - last_tick_ms_ > kTickMs) {
    // Set to the current time rather than advanced by one interval, so a long stall gives a single
    // step and not a burst of catch-up steps.
    last_tick_ms_ = now;
    if (game != nullptr) {
      advance_preview_counters(game->preview_direction, game->preview_frame,
                               game->preview_tick);
    }
  }
}

void ConnectionWaitOverlay::draw_card(const char* title, const char* status_line) {
  namespace fe = qm::client::frontend;
  const std::int64_t now = now_ms();
  const CardOrigin card =
      fe::draw_status_card(qm::shared::render::get_renderer(), fe::kStatusCardHeight);
  fe::draw_card_text(card, 7, 14, title, RgbaColor{68, 184, 204, 255});
  fe::draw_card_text(card, 36, 12, status_line, kBodyText);
  fe::draw_spinner(qm::shared::render::get_renderer(), card, now);
  // The exact complement of the test in on_update, so the ESC hint appears just when the key
  // begins to work.
  if (now - opened_ms_ <= kOverlayEscapeAfterMs) {
    fe::draw_card_text(card, 96, 12, "Please wait...", kHintText);
  } else {
    fe::draw_card_text(card, 96, 12, "Press ESC to cancel", kGoldText);
  }
  if (game != nullptr) game->draw_version_status();
}

void Overlay_Connecting::on_render() {
  if (login_scene_active()) return;  // the login burn stands in for the card
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%llu sec",
                static_cast<unsigned long long>(now_ms() - opened_ms_) / 1000ULL);
  draw_card("CONNECTING TO SERVER", seconds);
}

void Overlay_WaitingResponse::on_render() {
  if (login_scene_active()) return;
  // The clock is cut to 32 bits to match the veil's own stamps.
  if (enter_veil_hides_overlay(static_cast<std::uint32_t>(now_ms()))) return;
  draw_card("WAITING FOR RESPONSE", "Connected. Awaiting server reply...");
}

// --- WaitInitData ---

void Overlay_WaitInitData::on_initialize() { opened_ms_ = now_ms(); }

void Overlay_WaitInitData::on_update() {
  if (game == nullptr) return;
  const std::int64_t elapsed = now_ms() - opened_ms_;
  if (escape_pressed() && elapsed > kOverlayEscapeAfterMs) {
    game->m_login_socket.reset();
    game->m_game_socket.reset();
    game->change_game_mode(kModeLogin);
    return;
  }
  // Giving up goes to the connection-lost overlay, not the login form. The character name is saved
  // first as the switch target, and an empty name leaves an earlier target in place. Only the game
  // socket is dropped here, while ESC drops both.
  if (elapsed > kInitDataGiveUpMs) {
    if (!game->m_character_name.empty()) game->m_switch_target_name = game->m_character_name;
    game->m_game_socket.reset();
    game->change_game_mode(kModeConnectionLost);
  }
}

void Overlay_WaitInitData::on_render() {
  if (login_scene_active()) return;
  const std::int64_t elapsed = now_ms() - opened_ms_;
  // Nothing is drawn for the first three seconds, so a quick load does not flash a waiting box.
  if (elapsed <= kInitDataQuietMs) return;
  const ScreenPoint at = centre_ui_sprite(63, 2);
  draw_ui_sprite(63, at.x, at.y, 2, false, 0);
  char line[64];
  std::snprintf(line, sizeof line, "Waiting for response... %lldsec",
                static_cast<long long>(elapsed / 1000));
  qm::shared::text::TextStyle style;
  style.color = RgbaColor{58, 0, 0, 255};
  style.effect = 1;
  qm::shared::text::draw_text(1, at.x + 54, at.y + 65, line, &style);
  const RgbaColor black{0, 0, 0, 255};
  if (elapsed <= kOverlayEscapeAfterMs) {
    draw_text_centered(at.x + 12, at.x + 305, at.y + 100, "  Connecting to server. Please wait...",
                       black);
  } else {
    draw_text_centered(at.x + 12, at.x + 305, at.y + 95, "Press ESC key during long time of no",
                       black);
    draw_text_centered(at.x + 12, at.x + 305, at.y + 110,
                       "connection and return to the main menu.", black);
  }
  if (game != nullptr) game->draw_version_status();
}

// --- ConnectionLost ---

void Overlay_ConnectionLost::on_initialize() {
  opened_ms_ = now_ms();
  // Counted on each opening, so the first loss already reads as attempt 1. The count is kept in
  // the game because each retry leaves this overlay.
  if (game != nullptr) ++game->reconnect_attempts;
  AudioManager::instance().stop_sound(2, 38);
  AudioManager::instance().stop_music();
  AudioManager::instance().set_ambience(nullptr);
}

void Overlay_ConnectionLost::on_update() {
  if (game == nullptr) return;
  // ESC works at once here, without the delay of the waiting overlays. It clears the auto-login
  // flag and the target name too; otherwise the login form could carry on with the retry that was
  // just cancelled.
  if (escape_pressed()) {
    game->reconnect_attempts = 0;
    game->m_auto_login = false;
    game->m_switch_target_name.clear();
    game->m_login_socket.reset();
    game->m_game_socket.reset();
    game->change_game_mode(kModeLogin);
    return;
  }
  // Past the limit the overlay stays up until ESC. With a limit of 3, openings 1 to 3 would retry
  // and the fourth would wait.
  if (game->reconnect_attempts > kReconnectAttempts) return;
  const std::int64_t now = now_ms();
  if (now - opened_ms_ <= kReconnectDelayMs) return;
  game->m_auto_login = !game->m_account_name.empty();
  const std::uint32_t in_world_ms = static_cast<std::uint32_t>(now) - game->game_entered_ms;
  // The character is targeted again only after a long enough stay in the world. A game_entered_ms
  // of 0 rules it out, since the difference would then be meaningless. Otherwise the retry goes as
  // far as the account login.
  if (game->m_auto_login && game->game_entered_ms != 0 && in_world_ms >= kReenterAfterMs &&
      !game->m_character_name.empty()) {
    game->m_switch_target_name = game->m_character_name;
  }
  game->change_game_mode(kModeLogin);
}

void Overlay_ConnectionLost::on_render() {
  namespace fe = qm::client::frontend;
  const CardOrigin card =
      fe::draw_status_card(qm::shared::render::get_renderer(), fe::kLostCardHeight);
  fe::draw_card_text(card, 7, 14, "CONNECTION LOST", RgbaColor{215, 60, 55, 255});
  const std::int32_t attempts = game != nullptr ? game->reconnect_attempts : 0;
  // The same limit as in on_update, so the card says "Reconnecting" exactly while a retry is still
  // due.
  const bool retrying = attempts <= kReconnectAttempts;
  char line[160];
  if (retrying) {
    std::snprintf(line, sizeof line, "Reconnecting (%d / %d)...", attempts, kReconnectAttempts);
    fe::draw_card_text(card, 36, 14, line, kBodyText);
  } else {
    fe::draw_card_text(card, 36, 14, "Connection failed.", kBodyText);
  }
  if (game != nullptr && !game->m_disconnect_reason.empty()) {
    // A long reason is cut to fit the 160-byte buffer, which can cost the code at the end of the
    // line.
    std::snprintf(line, sizeof line, "Last error: %s (code %d)", game->m_disconnect_reason.c_str(),
                  game->m_disconnect_code);
    fe::draw_card_text(card, 56, 12, line, kHintText);
  }
  fe::draw_card_text(card, 106, 12, retrying ? "Press ESC to cancel" : "Press ESC for Main Menu",
                     kGoldText);
  if (game != nullptr) game->draw_version_status();
}

// --- Msg ---

void Overlay_Msg::on_initialize() { opened_ms_ = now_ms(); }

void Overlay_Msg::on_update() {
  // The message closes by itself and leads to the login form; no key is read.
  if (game != nullptr && now_ms() - opened_ms_ > kMessageShownMs) game->change_game_mode(kModeLogin);
}

void Overlay_Msg::on_render() {
  if (game == nullptr) return;
  qm::shared::text::TextStyle style;
  style.color = RgbaColor{195, 25, 25, 255};
  style.effect = 3;
  const std::string text(game->result_code());
  qm::shared::text::draw_text(0, 10, 10, text.c_str(), &style);
  game->draw_version_status();
}
