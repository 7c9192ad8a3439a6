// How window events reach the screens: closing, typed text, raw messages, keys.
#include <cstring>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/core/game_screen.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/world/screen/screen_on_game.h"

namespace render = qm::shared::render;

namespace {

// These match the Win32 values for WM_SETFOCUS, WM_KILLFOCUS, WM_SETCURSOR and WM_LBUTTONDBLCLK,
// and on_native_message compares raw message numbers with them.
constexpr unsigned kSetFocus = 7;
constexpr unsigned kKillFocus = 8;
constexpr unsigned kSetCursor = 32;
constexpr unsigned kLeftDoubleClick = 515;

constexpr int kEnter = 13;
constexpr int kF11 = 122;

// Enter and the modifiers reach screens only through the polled input state.
bool is_filtered_key(int key) {
  // In Win32 virtual-key codes, 16 to 18 are Shift, Ctrl and Alt, and 160 to 165 are their left
  // and right variants, both ends included.
  return key == kEnter || key == 16 || key == 17 || key == 18 || (key >= 160 && key <= 165);
}

}  // namespace

void CGame::on_event(const render::WindowEvent& event) {
  switch (event.kind) {
    case render::WindowEventKind::closed: {
      GameModeManager& modes = GameModeManager::instance();
      Screen_OnGame* screen = get_game_screen();
      // If any of these conditions fails in mode 4, closing falls through to the last branch and
      // ends the run at once.
      if (modes.get_mode() == 4 && forced_logout == 0 && screen != nullptr) {
        // Closing in the world logs out through the countdown instead.
        const int seconds = map_key == "cityhall_1" ? 6 : 11;
        // -1 counts as no countdown. A longer one is cut down and a shorter one is kept, so
        // closing again never extends the wait: with 8 left, a limit of 11 changes nothing, while
        // a limit of 6 sets it to 6.
        if (screen->logout_countdown == -1 || screen->logout_countdown > seconds) {
          screen->logout_countdown = seconds;
          // The reference time is reset only together with the countdown value, so the two stay a
          // pair.
          screen->logout_countdown_ref_ms = qm::shared::get_time_ms();
        }
      } else if (modes.get_mode() == 0) {
        change_game_mode(255);
      } else {
        running = false;
      }
      break;
    }
    case render::WindowEventKind::focus_gained:
    case render::WindowEventKind::focus_lost:
      if (render::IInput* input = render::get_input()) {
        input->set_active(event.kind == render::WindowEventKind::focus_gained);
      }
      break;
    case render::WindowEventKind::resized:
      break;
  }
}

bool CGame::on_window_message(render::NativeHandle, unsigned message, std::uintptr_t wparam,
                              std::intptr_t) {
  if (message != render::kCharMessage) return false;
  const auto code_point = static_cast<std::uint32_t>(wparam);
  GameModeManager& modes = GameModeManager::instance();
  IGameScreen* overlay = modes.overlay();
  // The current screen gets the character only if there is no overlay or the overlay declines it.
  // The input object below receives it in either case.
  if (overlay == nullptr || !overlay->on_char(code_point)) {
    if (IGameScreen* screen = modes.current_screen()) screen->on_char(code_point);
  }
  if (render::IInput* input = render::get_input()) input->push_char(code_point);
  return true;
}

bool CGame::on_native_message(unsigned message, std::uintptr_t, std::intptr_t lparam) {
  render::IInput* input = render::get_input();
  switch (message) {
    case kSetFocus:
    case kKillFocus:
      if (input != nullptr) input->set_active(message == kSetFocus);
      return true;
    case kSetCursor:
      if (render::IWindow* target = render::get_window()) target->set_cursor_visible(false);
      return true;
    case kLeftDoubleClick:
      if (input != nullptr) {
        // The low 16 bits hold x and the high 16 bits y. 0x00640032 gives x = 50 and y = 100, and
        // the signed casts keep negative coordinates, so 0xFFFF becomes -1.
        const auto bits = static_cast<std::uint32_t>(lparam);
        const auto x = static_cast<std::int16_t>(bits & 0xFFFF);
        const auto y = static_cast<std::int16_t>((bits >> 16) & 0xFFFF);
        // Windows sends a double click in place of the second button press, so it is fed as an
        // ordinary press, with the position set first.
        input->feed_mouse_position(x, y);
        input->feed_mouse_down(0);
      }
      return true;
    default:
      return false;
  }
}

void CGame::on_key(int key, bool down) {
  render::IInput* input = render::get_input();
  // This must come before the filter below, which drops Enter.
  if (key == kEnter && down && input != nullptr && input->is_alt_down()) {
    const bool fullscreen = renderer == nullptr || !renderer->is_fullscreen();
    if (renderer != nullptr) {
      renderer->set_fullscreen(fullscreen);
      renderer->apply_display_mode(render::get_window_handle());
    }
    input->set_active(true);
    ConfigManager::get().set_fullscreen(fullscreen);
    ConfigManager::get().save();
    return;
  }
  if (is_filtered_key(key)) return;
  GameModeManager& modes = GameModeManager::instance();
  // Releases skip the overlay, so the screen can see a release whose press the overlay took.
  if (!down) {
    if (IGameScreen* screen = modes.current_screen()) screen->on_key_up(key);
    return;
  }
  // Handled ahead of the overlay, so a blocking overlay can't stop a screenshot.
  if (key == kF11) {
    take_screenshot();
    return;
  }
  if (IGameScreen* overlay = modes.overlay()) {
    // An overlay that blocks input keeps even the keys it didn't handle from the screen.
    if (overlay->on_key_down(key) || overlay->blocks_input()) return;
  }
  if (IGameScreen* screen = modes.current_screen()) screen->on_key_down(key);
}
