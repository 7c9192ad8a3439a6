#include "client/core/game.h"

#include <algorithm>
#include <cstring>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/core/config_manager.h"
#include "client/core/frame_phase_timer.h"
#include "client/core/game_mode_manager.h"
#include "client/core/game_screen.h"
#include "client/core/logger.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/effects/effect_manager.h"
#include "client/media/audio_manager.h"
#include "client/translation/chat_translator.h"
#include "client/windows/options/discord_presence.h"
#include "client/world/travel_manager.h"
#include "client/ui/front_end_screens.h"
#include "client/world/map_data.h"
#include "client/world/screen_on_game.h"
#include "platform/window_styling.h"

namespace render = qm::shared::render;

namespace {

// Copies at most `capacity - 1` characters and a terminator; null stores "".
template <std::size_t N>
void copy_switch_value(char (&target)[N], const char* value) {
  std::memset(target, 0, N);
  if (value == nullptr) return;
  const std::size_t length = std::min(std::strlen(value), N - 1);
  std::memcpy(target, value, length);
}

}  // namespace

CGame::CGame(std::uintptr_t instance, int icon_id)
    : instance_handle(instance), icon_resource_id(icon_id) {
  effects = std::make_unique<EffectManager>(this);
  TravelManager::instance().set_game(this);
  apply_startup_settings();
}

// Settings that must be in force before anything is drawn or heard.
void CGame::apply_startup_settings() {
  ConfigManager& config = ConfigManager::get();
  config.ensure_defaults();
  config.load();
}

CGame::~CGame() = default;

void CGame::set_enter_map(const char* name) { copy_switch_value(enter_map, name); }

void CGame::set_spectate_map(const char* name) { copy_switch_value(spectate_map, name); }

void CGame::set_server_address(const char* host) { copy_switch_value(server_override, host); }

bool CGame::on_initialize() {
  // Without a logs folder the client still runs, only without log files.
  qm::logger::init_client_log(qm::shared::data::map_path_if_packaged("logs"));
  ConfigManager& config = ConfigManager::get();
  config.ensure_defaults();
  config.load();
  const int hz = platform::display_refresh_rate();
  config.monitor_refresh_hz = hz >= 2 ? hz : 0;
  if (qm::logger::is_enabled(qm::logger::log)) {
    const int limit = config.display.fpsLimit;
    const std::string shown = limit < 0 ? "Monitor" : (limit == 0 ? "Max" : std::to_string(limit));
    qm::logger::write(0, qm::logger::log,
                      "[config] FPS limit: " + shown + " (monitor " +
                          std::to_string(config.monitor_refresh_hz) + " Hz)");
  }

  render::set_screen_layout(config.window.width, config.window.height);
  if (window != nullptr) {
    window->set_title(qm::client::kWindowTitle);
    window->set_size(config.window.width, config.window.height, true);
    window->set_fullscreen(config.display.fullscreen);
    window->set_borderless(config.display.borderless);
    window->set_mouse_lock(config.display.captureMouse);
    window->set_instance(instance_handle);
    window->set_icon_id(icon_resource_id);
  }
  start_ms = qm::shared::get_time_ms();
  AudioManager::instance().initialize();
  GameModeManager::instance().initialize(this);
  GameModeManager::instance().set_screen<Screen_Loading>("Screen_Loading");
  cursor_hidden = 0;
  server_address = server_override[0] != '\0' ? std::string(server_override)
                                               : std::string(qm::client::kDefaultServerHost);
  login_port = qm::client::kDefaultLoginPort;
  game_port = qm::client::kDefaultGamePort;
  map_data = std::make_unique<CMapData>(this);
  world_name = qm::client::kWorldName;
  return true;
}

bool CGame::on_start() {
  ConfigManager& config = ConfigManager::get();
  frame_timing_reset();
  if (!render::create_renderer(0)) {
    render::show_message_box("ERROR", "Failed to create renderer!");
    return false;
  }
  renderer = render::get_renderer();
  if (!renderer->init(render::get_window_handle())) {
    render::show_message_box("ERROR", "Failed to init renderer!");
    return false;
  }
  if (window != nullptr) {
    window->set_vsync(config.display.vsync);
    window->set_fps_limit(config.get_fps_limit());
    window->set_stretch(config.display.fullscreenStretch);
    window->set_background_fps_limit(config.display.backgroundFpsThrottle ? 5 : 0);
  }
  renderer->set_fullscreen(config.display.fullscreen);
  renderer->set_stretch(config.display.fullscreenStretch);
  set_frame_timing_enabled(true);
  presence_main_menu_start(qm::client::kDiscordApplicationId);
  return true;
}

void CGame::on_uninitialize() {
  ConfigManager& config = ConfigManager::get();
  config.save();
  discord_close();
  chat_translator::stop_worker();
  change_game_mode(254);
  GameModeManager::instance().shutdown();
  current_screen = nullptr;
  AudioManager::instance().shutdown();
  config.flush();
  render::destroy_renderer();
  renderer = nullptr;
  qm::logger::shutdown();
}

// Frame capture arrives with the renderer's capture operations.
void CGame::take_screenshot() {}

Screen_OnGame* get_game_screen() {
  GameModeManager& modes = GameModeManager::instance();
  if (modes.get_mode() != 4) return nullptr;
  return dynamic_cast<Screen_OnGame*>(modes.current_screen());
}
