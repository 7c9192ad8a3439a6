// Drives the front-end screens the way a player does: a test clock, the input
// back-end without a window, one screen update per frame, and the mode
// manager's screen switches run to their end.
#pragma once

#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "tests/client/game_fixture.h"

namespace qm::test {

class FrontEndDriver {
 public:
  static constexpr int kEnter = 13;
  static constexpr int kEscape = 27;
  static constexpr int kTab = 9;
  static constexpr int kDown = 40;
  static constexpr int kBackspace = 8;

  FrontEndDriver() {
    qm::shared::set_time_ms_source([this] { return now_ms; });
    qm::shared::render::install_input_without_window();
    game.world_name = "WS1";
    GameModeManager::instance().initialize(&game);
  }
  ~FrontEndDriver() {
    GameModeManager::instance().reset();
    qm::shared::render::destroy_window();
    qm::shared::set_time_ms_source({});
  }

  qm::shared::render::IInput& input() { return *qm::shared::render::get_input(); }

  // One frame: the clock moves on and the current screen, then the overlay,
  // takes its update.
  void frame() {
    now_ms += 16;
    GameModeManager& modes = GameModeManager::instance();
    if (modes.current_screen() != nullptr) modes.current_screen()->on_update();
    input().begin_frame();
  }
  void press(int key) {
    input().feed_key_down(key);
    frame();
    input().feed_key_up(key);
    frame();
  }
  // Press and release inside one frame, as a quick tap arrives at a low
  // frame rate; a second frame lets the release be seen.
  void tap(int key) {
    input().feed_key_down(key);
    input().feed_key_up(key);
    frame();
    frame();
  }
  void tap_click(int x, int y) {
    input().feed_mouse_position(x, y);
    frame();
    input().feed_mouse_down(0);
    input().feed_mouse_up(0);
    frame();
    frame();
  }
  void type(const std::string& text) {
    for (char c : text) {
      input().push_char(static_cast<unsigned char>(c));
      frame();
    }
  }
  void click_at(int x, int y) {
    input().feed_mouse_position(x, y);
    frame();
    input().feed_mouse_down(0);
    frame();
    input().feed_mouse_up(0);
    frame();
  }
  void finish_transition() {
    GameModeManager& modes = GameModeManager::instance();
    for (int i = 0; i < 8 && (modes.has_pending_screen() || modes.get_phase() != 0); ++i) {
      modes.update_transition(10.0f);
    }
  }
  std::string current_name() const {
    const IGameScreen* screen = GameModeManager::instance().current_screen();
    return screen == nullptr ? "" : screen->get_name();
  }
  std::string overlay_name() const {
    const IGameScreen* overlay = GameModeManager::instance().overlay();
    return overlay == nullptr ? "" : overlay->get_name();
  }
  template <typename T>
  T* current() const {
    return dynamic_cast<T*>(GameModeManager::instance().current_screen());
  }
  // Makes a screen of type T current, as its mode would.
  template <typename T>
  T* open(const char* name) {
    make_current(game, name, [](CGame* g) { return std::make_unique<T>(g); });
    frame();  // the first update only primes the panel
    return current<T>();
  }

  std::int64_t now_ms = 1000;
  SettingsHome home;
  TestGame game;
};

}  // namespace qm::test
