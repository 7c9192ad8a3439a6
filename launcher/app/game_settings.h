// The display choices handed to the client: read from the client's
// settings.json with settings.ini laid over it, and written back to
// settings.ini as differences only (deleted when nothing differs).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::launcher {

struct GameSettings {
  std::string mode = "windowed";
  bool vsync = false;
  bool unlimited_fps = true;
  bool lock_mouse = false;
  int32_t quality = 3;
  int32_t resolution = 1;
};

// Where the client's settings.json is (LOCALAPPDATA, APPDATA, else the game
// folder's own), whether or not it exists.
std::string client_settings_path();
std::string game_settings_path();

// The client's values from a settings.json text (empty text: the defaults).
GameSettings client_settings_from_json(std::string_view json);

// Which entries `save_game_settings` writes.
struct SettingsDiff {
  bool mode = false;
  bool vsync = false;
  bool unlimited_fps = false;
  bool lock_mouse = false;
  bool quality = false;
  bool resolution = false;
  bool any() const { return mode || vsync || unlimited_fps || lock_mouse || quality || resolution; }
};
SettingsDiff settings_diff(const GameSettings& wanted, const GameSettings& client, bool client_file_exists);
// The exact text of settings.ini for those entries.
std::string settings_ini_text(const GameSettings& settings, const SettingsDiff& diff);

void load_game_settings(GameSettings& settings);
void save_game_settings(const GameSettings& settings);

std::string settings_event_json(const GameSettings& settings);
void send_settings_event();

// The record a "saveSettings" message asks for.
GameSettings settings_from_page(std::string_view message);

// The first-start step of the page-ready sequence.
void create_first_hand_over();

}  // namespace qm::launcher
