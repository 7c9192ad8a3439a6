// The player's settings, mirrored to settings.json in the per-user folder.
// Members are named by section and key as they stand in the file.
#pragma once

#include <cstdint>
#include <string>

class ConfigManager {
 public:
  static ConfigManager& get();

  struct WindowSection {
    int width = 800;
    int height = 600;
  };
  struct DisplaySection {
    bool fullscreen = false;
    bool captureMouse = true;
    bool borderless = true;
    bool vsync = false;
    int fpsLimit = -1;
    bool backgroundFpsThrottle = true;
    bool fullscreenStretch = true;
  };

  WindowSection window;
  DisplaySection display;

  bool dirty = false;
  bool defaults_applied = false;
  bool load_failed = false;
  int monitor_refresh_hz = 0;

  void ensure_defaults();
  void reset_to_defaults();
  // Null reads the default path. True when loaded or when there is no file yet.
  bool load(const char* path = nullptr);
  // Null writes the default path.
  bool save(const char* path = nullptr);
  void flush();

  void set_fullscreen(bool on);
  // display.fpsLimit when 0 or more, else the monitor's rate when known, else 60.
  int get_fps_limit() const;

 private:
  ConfigManager() = default;
};

// Path of settings.json: under LOCALAPPDATA, else APPDATA, else HOME/.config,
// in the product's folder; computed once.
std::string get_settings_path();
// Forgets the computed path (tests).
void reset_settings_path_cache();

// Replaces a file's contents through a temporary file and a rename.
bool write_file_atomic(const std::string& path, const std::string& contents);
