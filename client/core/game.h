// The one game object: every long-lived piece of client state that no screen
// or window owns, and the lifecycle the application base drives.
#pragma once

#include <cstdint>
#include <string>

#include "client/core/application.h"

class IGameScreen;
class Screen_OnGame;

namespace qm::shared::render {
class IRenderer;
}

class CGame : public qm::shared::render::application {
 public:
  CGame(std::uintptr_t instance, int icon_resource_id);
  ~CGame() override;
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  // --- Application core: lifecycle ---
  bool on_initialize() override;
  bool on_start() override;
  void on_uninitialize() override;
  void on_run() override;

  // --- Application core: window-event hooks ---
  void on_event(const qm::shared::render::WindowEvent& event) override;
  bool on_window_message(qm::shared::render::NativeHandle window, unsigned message,
                         std::uintptr_t wparam, std::intptr_t lparam) override;
  bool on_native_message(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;
  void on_key(int key, bool down) override;

  // --- Application core: command-line switches ---
  void set_enter_map(const char* name);
  void set_spectate_map(const char* name);
  void set_server_address(const char* host);

  // --- Application core: screens ---
  void change_game_mode(std::uint8_t mode);
  void take_screenshot();

  // --- Network session: declared here, defined in client/net ---

  // --- Application core: state ---
  std::uintptr_t instance_handle = 0;
  int icon_resource_id = 0;
  IGameScreen* current_screen = nullptr;
  qm::shared::render::IRenderer* renderer = nullptr;
  std::uint32_t start_ms = 0;
  std::uint8_t cursor_hidden = 0;
  std::uint8_t forced_logout = 0;
  std::int32_t login_port = 0;
  std::int32_t game_port = 0;
  std::string map_key;
  char enter_map[24] = {};
  char spectate_map[24] = {};
  char server_override[32] = {};
  std::string server_address;
  std::string world_name;
};

// The game screen while the world is shown; null elsewhere.
Screen_OnGame* get_game_screen();

namespace qm::client {

inline constexpr char kWindowTitle[] = "Quellmark Oathmere - Version 1.0";
inline constexpr int kIconResourceId = 101;
inline constexpr int kDefaultLoginPort = 2500;
inline constexpr int kDefaultGamePort = 9907;
inline constexpr char kWorldName[] = "WS1";
// Built-in login host, used when no --server= is given.
inline constexpr char kDefaultServerHost[] = "127.0.0.1";

}  // namespace qm::client
