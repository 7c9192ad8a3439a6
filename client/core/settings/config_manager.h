// The player's settings, mirrored to settings.json in the per-user folder.
// Members are named by section and key as they stand in the file; readers read
// them directly, writers use the setters (which save at once) or assign and
// set `dirty`.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One remembered login, most recent first in the list.
struct AccountEntry {
  std::string acc;
  std::string pw;  // plain while in memory; sealed for this user in the file
};

class ConfigManager {
 public:
  static ConfigManager& get();

  struct ShortcutsSection {
    std::int16_t magic = -1;
    std::array<std::int16_t, 5> slots{-1, -1, -1, -1, -1};
  };
  struct AudioSection {
    int masterVolume = 100;
    int soundVolume = 100;
    int musicVolume = 100;
    int menuMusicVolume = 100;
    int ambientVolume = 100;
    int uiVolume = 100;
    bool masterEnabled = true;
    bool soundEnabled = true;
    bool musicEnabled = true;
    bool ambientEnabled = true;
    bool uiEnabled = true;
    bool petSounds = true;
    std::string output_device;
    std::string input_device;
  };
  struct WindowSection {
    int width = 800;
    int height = 600;
  };
  struct DisplaySection {
    bool showFps = false;
    bool showTime = false;
    bool showQuestTracker = true;
    bool showLatency = false;
    int detailLevel = 2;
    int graphicsStyle = 1;
    int uiTheme = 0;
    bool themeBars = false;
    int hudStyle = 1;
    int namePlateStyle = 0;
    bool plateShowGuild = true;
    bool plateShowCity = true;
    bool plateShowTitle = true;
    bool plateShowWanted = true;
    bool f5ShowMount = false;
    int f5MountDir = 5;
    int arenaSplitDir = -1;
    bool plateShowRealName = true;
    bool hudLocked = true;
    std::map<std::string, std::array<int, 2>> hudElementPos;
    bool translucentRoofs = true;
    bool hdSprites = true;
    bool zoomMap = true;
    bool auraEffects = true;
    bool screenShake = true;
    bool spellsHd = true;
    int crusadeProgressBarStyle = 2;
    int invasionBarStyle = 0;
    bool dialogTransparency = false;
    bool runningMode = false;
    bool map3d = true;
    bool wasdMove = false;
    int map3dZoom = 100;
    int minimap3dZoom = 90;
    bool fullscreen = false;
    bool captureMouse = true;
    bool showDeathRecap = true;
    bool borderless = true;
    bool tileGrid = false;
    bool patchingGrid = false;
    bool vsync = false;
    int fpsLimit = -1;
    int gfxResolution = 1;
    int gfxShadows = 2;
    bool gfxGrass = true;
    bool gfxWeather = true;
    bool gfxHintDone = false;
    std::string patchNotesSeen;
    bool backgroundFpsThrottle = true;
    bool fullscreenStretch = true;
    bool reducedMotion = false;
    bool toggleToChat = true;
    bool translateChat = true;
    int chatLanguage = -1;
    int language = 0;
    bool navi_enabled = true;
    int uiFontIndex = 1;
    int uiFontSize = 15;
    bool uiFontAlternate = false;
    bool deathReplay = true;
    bool screenshotOnKill = true;
    int cursorScalePct = 100;
    int f5ScalePct = 88;
    int chatFontPx = 11;
    bool shopViewGrid = false;
  };
  struct InterfaceSection {
    bool showDamage = false;
    bool linearDamageInline = false;
    int damageTextStyle = 0;
    int damageTextSize = 100;
    bool bigItem = false;
    bool npcPits = false;
    bool showNpcCastText = true;
    bool showSpellCircle = false;
    bool partyAutoAccept = false;
    bool guildMembersOnlineOnly = false;
    bool legacyHitbox = false;
    bool skipUpgradeDelay = false;
    bool transparentTrees = false;
    int backgroundGridOpacity = 0;
    bool showItemDescription = true;
    bool spellTooltip = true;
    bool guideMapOpen = true;
  };
  struct MovementLabSection {
    int rejectRecoveryMode = 0;
    int errHalfLifeMs = 70;
    int errClampPx = 80;
    bool staleSuppress = false;
    bool inputHoldReplay = false;
    bool wallPreblock = false;
  };
  struct EnetSection {
    bool enabled = true;
    std::string host;
    int port = 9908;
  };
  struct LoginSection {
    bool remember = false;
    std::string account;
    bool remember_pw = false;
    std::string pw;
    std::vector<AccountEntry> accounts;
    // Where the login server is, and the two links of the login screen's bar.
    std::string host = "127.0.0.1";
    std::string communityUrl = "https://community.example.org/";
    std::string websiteUrl = "https://www.example.org/";
    // The coin store's page for buying more coins.
    std::string storeUrl = "https://store.example.org/";
    // Where the client's own update check asks for the manifest.
    std::string updateHost = "127.0.0.1";
    int updatePort = 80;
    // Where crash reports are posted; empty sends none.
    std::string crashReportUrl;
    // The kill-replay service ("http://host:port" or "https://..."); empty
    // asks the login host on port 8080 over plain HTTP.
    std::string killReplayUrl;
  };
  struct SpellbookSection {
    std::string viewMode = "elements";
    int selectedElement = 3;
    int selectedCircle = 1;
    std::array<int, 8> favorites{-1, -1, -1, -1, -1, -1, -1, -1};
  };
  // Replacements for the built-in keys (the session and archive keys 64 hex
  // digits each); empty keeps the built-in one. Read from the file, written
  // back only when present there, never logged.
  struct KeysSection {
    std::string sessionMaster;
    std::string archive;
    // 52 visible ASCII characters: the key the credits file is signed with.
    std::string creditsSigning;
    // 30 printable ASCII characters: the sound archive's scramble key.
    std::string soundArchive;
  };
  struct TranslationSection {
    // Where chat translation downloads its model list; empty downloads nothing.
    std::string modelListUrl;
  };
  struct Map3dSection {
    // The map editor's live file may rewrite the shown 3D scene (game
    // masters may always).
    bool editorLink = false;
  };
  struct GmSection {
    // The map editor's command file is relayed to the server (game masters only).
    bool tileCommandFile = false;
  };
  struct TrapsSection {
    // Kit name to four slot values 0..7, slot i in byte i.
    std::map<std::string, int> belts;
    int barX = -1;
    int barY = -1;
    int barVertical = -1;
    bool barHidden = false;
  };

  ShortcutsSection shortcuts;
  AudioSection audio;
  WindowSection window;
  DisplaySection display;
  InterfaceSection interface;
  MovementLabSection movementLab;
  EnetSection enet;
  LoginSection login;
  SpellbookSection spellbook;
  TrapsSection traps;
  TranslationSection translation;
  Map3dSection map3d;
  GmSection gm;
  KeysSection keys;

  // Not written to the file.
  bool dirty = false;
  bool defaults_applied = false;
  // The file exists but cannot be used: saves are refused so it is not
  // overwritten, until a later load of it succeeds.
  bool load_failed = false;
  int monitor_refresh_hz = 0;
  // 0 or more: the name-plate preview of the options window overrides the style.
  int name_plate_preview = -1;

  void ensure_defaults();
  void reset_to_defaults();
  // Null reads the default path. True when loaded or when there is no file
  // yet. A successful load rewrites the file it read, never another one.
  bool load(const char* path = nullptr);
  // Null writes the default path.
  bool save(const char* path = nullptr);
  void flush();

  void remember_account(const std::string& account, const std::string& password);
  void forget_account(const std::string& account);

  // Shortcuts (dirty only).
  void set_magic_shortcut(int value);
  void set_slot_shortcut(int index, int value);
  // The slot's 16-bit value without sign (an empty slot reads 65535); -1 for
  // another index.
  int get_slot_shortcut(int index) const;

  // Audio.
  void set_master_volume(int value);
  void set_sound_volume(int value);
  void set_music_volume(int value);
  void set_menu_music_volume(int value);
  void set_ambient_volume(int value);
  void set_ui_volume(int value);
  void set_master_enabled(bool on);
  void set_sound_enabled(bool on);
  void set_music_enabled(bool on);
  void set_ambient_enabled(bool on);
  void set_ui_enabled(bool on);
  void set_pet_sounds(bool on);

  // Window and display.
  void set_window_size(int width, int height);
  void set_show_fps(bool on);
  void set_show_time(bool on);
  void set_show_quest_tracker(bool on);
  void set_show_latency(bool on);
  void set_detail_level(int value);
  void set_graphics_style(int value);
  void set_ui_theme(int value);
  void set_theme_bars(bool on);
  void set_hud_style(int value);
  void set_name_plate_style(int value);
  void set_plate_show_guild(bool on);
  void set_plate_show_city(bool on);
  void set_plate_show_title(bool on);
  void set_plate_show_wanted(bool on);
  void set_f5_show_mount(bool on);
  void set_f5_mount_dir(int value);
  void set_arena_split_dir(int value);
  void set_plate_show_real_name(bool on);
  void set_hud_locked(bool on);
  bool find_hud_element_pos(const std::string& name, int& x, int& y) const;
  void set_hud_element_pos(const std::string& name, int x, int y);
  void clear_hud_element_positions();
  void set_translucent_roofs(bool on);
  void set_zoom_map(bool on);
  void set_aura_effects(bool on);
  void set_screen_shake(bool on);
  void set_spells_hd(bool on);
  void set_crusade_progress_bar_style(int value);
  void set_invasion_bar_style(int value);
  void set_dialog_transparency(bool on);
  void set_running_mode(bool on);
  void set_wasd_move(bool on);
  void set_map3d_zoom(int value);
  void set_minimap3d_zoom(int value);
  void set_fullscreen(bool on);
  void set_capture_mouse(bool on);
  void set_show_death_recap(bool on);
  void set_borderless(bool on);
  void set_vsync(bool on);
  void set_fps_limit(int value);
  void set_gfx_resolution(int value);
  void set_gfx_shadows(int value);
  void set_gfx_grass(bool on);
  void set_gfx_weather(bool on);
  void set_background_fps_throttle(bool on);
  void set_fullscreen_stretch(bool on);
  void set_reduced_motion(bool on);
  void set_toggle_to_chat(bool on);
  void set_translate_chat(bool on);
  void set_chat_language(int value);
  void set_language(int value);
  void set_navi_enabled(bool on);
  void apply_graphics_preset(int preset);
  // The preset 3..0 whose four values match the current ones, else -1.
  int get_graphics_preset() const;
  // The highest preset none of whose four values is above the current one, else -1.
  int highest_graphics_preset_within() const;
  // display.fpsLimit when 0 or more, else the monitor's rate when known, else 60.
  int get_fps_limit() const;

  // Interface.
  void set_damage_text_style(int value);

  // Movement tuning.
  void set_reject_recovery_mode(int value);
  void set_err_half_life_ms(int value);
  void set_err_clamp_px(int value);
  void set_stale_suppress(bool on);
  void set_input_hold_replay(bool on);
  void set_wall_preblock(bool on);

  // Login.
  void set_remember_account(bool on);
  void set_remember_password(bool on);
  void set_account(const std::string& account);
  void set_password(const std::string& password);

  // Spell book.
  void set_selected_element(int value);
  void set_selected_circle(int value);

  // Trap bar.
  int get_trap_belt(const std::string& name) const;
  void set_trap_belt(const std::string& name, int packed);
  void set_trap_bar_position(int x, int y, int vertical);
  void set_trap_bar_hidden(bool on);

 private:
  ConfigManager() = default;
  friend const ConfigManager& pristine_settings();

  void set_flag(bool& member, bool value);
  void set_clamped(int& member, int value, int lo, int hi);
  void store_and_save(int& member, int value);
  void theme_refresh() const;
};

// The settings as a new object holds them (every default in place).
const ConfigManager& pristine_settings();

// Path of settings.json: beside the executable or in the beta folder for a
// beta build; else under LOCALAPPDATA, APPDATA or HOME/.config in the
// product's folder (an older install's file is copied there once). Computed
// once.
std::string get_settings_path();
// Forgets the computed path (tests).
void reset_settings_path_cache();
// True when the executable's file name holds "beta" in any letter case.
bool is_beta_build();
std::string get_module_path();
std::string get_env_string(const char* name);

// Length of the first complete top-level object or array, 0 when none.
std::size_t find_json_value_end(const std::string& text);

// Remembered passwords in the file: sealed with the user's data-protection
// key, as lowercase hex. Empty text stays empty; a value that cannot be
// opened decodes to empty (and is logged, never used).
std::string encode_saved_password(const std::string& password);
std::string decode_saved_password(const std::string& stored);

// Where the settings' display side effects go: the live renderer, and the
// interface theme once the windows install it. Tests put recorders here.
struct SettingsDisplayHooks {
  bool (*has_renderer)() = nullptr;
  void (*set_color_grading)(int style) = nullptr;
  void (*set_render_scale)(int scale) = nullptr;
  void (*set_clear_color)(const std::uint8_t rgb[3]) = nullptr;
  void (*theme_set_current)(int index) = nullptr;
  // Writes the active theme's accent colour.
  void (*theme_accent_color)(std::uint8_t rgb[3]) = nullptr;
};
SettingsDisplayHooks& settings_display_hooks();

