// The settings setters: each applies its key's range rule and, when the value
// changed, stores it, marks the store dirty and saves at once (a few only mark
// it dirty). Display side effects go through the settings display hooks.
#include <algorithm>
#include <cstdint>

#include "client/core/settings/config_manager.h"
#include "client/core/settings/settings_keys.h"

namespace {

// Needs lo <= hi, since std::clamp is undefined otherwise.
int clamp_int(int value, int lo, int hi) { return std::clamp(value, lo, hi); }

// The four graphics values of presets 0..3; the defaults equal preset 3.
struct GraphicsPreset {
  int resolution;
  int shadows;
  bool grass;
  bool weather;
};
// The index is the preset number. highest_graphics_preset_within() relies on the rows running from
// lowest to highest: no value drops from one row to the next.
constexpr GraphicsPreset kPresets[4] = {
    {0, 0, false, false}, {1, 1, false, false}, {1, 1, true, true}, {1, 2, true, true}};

// Each hook is an optional function pointer, so it is tested before the call; without a renderer
// nothing happens. Resolution 1 asks for scale 2, any other value for scale 1.
void apply_render_scale(int resolution) {
  const SettingsDisplayHooks& hooks = settings_display_hooks();
  if (hooks.has_renderer != nullptr && hooks.has_renderer() && hooks.set_render_scale != nullptr) {
    hooks.set_render_scale(resolution == 1 ? 2 : 1);
  }
}

}  // namespace

// An unchanged value returns before the dirty mark and the save, so repeating a call costs no
// write. The member changes first so that save() runs with the new value in place.
void ConfigManager::set_flag(bool& member, bool value) {
  if (member == value) return;
  member = value;
  dirty = true;
  save();
}

// Out-of-range input moves to the nearest bound and is not refused. set_master_volume(130) stores
// 100; a second such call is clamped to 100 again, equals the stored value and causes no save.
void ConfigManager::set_clamped(int& member, int value, int lo, int hi) {
  store_and_save(member, clamp_int(value, lo, hi));
}

// Stores the value as given, so the caller must apply the range rule first, as set_clamped() and
// set_f5_mount_dir() do.
void ConfigManager::store_and_save(int& member, int value) {
  if (member == value) return;
  member = value;
  dirty = true;
  save();
}

// Reads the stored theme and bar flag, not arguments, so callers must store first. The clear
// colour stays black when the bars are off or there is no accent hook.
void ConfigManager::theme_refresh() const {
  const SettingsDisplayHooks& hooks = settings_display_hooks();
  if (hooks.theme_set_current != nullptr) hooks.theme_set_current(display.uiTheme);
  if (hooks.has_renderer == nullptr || !hooks.has_renderer() || hooks.set_clear_color == nullptr) {
    return;
  }
  std::uint8_t rgb[3] = {0, 0, 0};
  if (display.themeBars && hooks.theme_accent_color != nullptr) hooks.theme_accent_color(rgb);
  hooks.set_clear_color(rgb);
}

// --- shortcuts ------------------------------------------------------------------

void ConfigManager::set_magic_shortcut(int value) {
  // A value outside -1..99 is refused and the old one kept, unlike the clamped settings. The
  // change is only marked dirty and waits for a later save.
  if (value < -1 || value > 99 || shortcuts.magic == value) return;
  shortcuts.magic = static_cast<std::int16_t>(value);
  dirty = true;
}

void ConfigManager::set_slot_shortcut(int index, int value) {
  // Both arguments are refused, not clamped, when out of range, and the index test must come
  // before the array access.
  if (index < 0 || index > 4 || value < -1 || value > 199) return;
  std::int16_t& slot = shortcuts.slots[static_cast<std::size_t>(index)];
  if (slot == value) return;
  slot = static_cast<std::int16_t>(value);
  dirty = true;
}

// A stored -1 reads back as 65535, because the 16-bit value passes through an unsigned type, while
// an index outside 0..4 gives -1.
int ConfigManager::get_slot_shortcut(int index) const {
  if (index < 0 || index > 4) return -1;
  return static_cast<std::uint16_t>(shortcuts.slots[static_cast<std::size_t>(index)]);
}

// --- audio ------------------------------------------------------------------------

void ConfigManager::set_master_volume(int v) { set_clamped(audio.masterVolume, v, 0, 100); }
void ConfigManager::set_sound_volume(int v) { set_clamped(audio.soundVolume, v, 0, 100); }
void ConfigManager::set_music_volume(int v) { set_clamped(audio.musicVolume, v, 0, 100); }
void ConfigManager::set_menu_music_volume(int v) { set_clamped(audio.menuMusicVolume, v, 0, 100); }
void ConfigManager::set_ambient_volume(int v) { set_clamped(audio.ambientVolume, v, 0, 100); }
void ConfigManager::set_ui_volume(int v) { set_clamped(audio.uiVolume, v, 0, 100); }
void ConfigManager::set_master_enabled(bool on) { set_flag(audio.masterEnabled, on); }
void ConfigManager::set_sound_enabled(bool on) { set_flag(audio.soundEnabled, on); }
void ConfigManager::set_music_enabled(bool on) { set_flag(audio.musicEnabled, on); }
void ConfigManager::set_ambient_enabled(bool on) { set_flag(audio.ambientEnabled, on); }
void ConfigManager::set_ui_enabled(bool on) { set_flag(audio.uiEnabled, on); }
void ConfigManager::set_pet_sounds(bool on) { set_flag(audio.petSounds, on); }

// --- window and display -----------------------------------------------------------

void ConfigManager::set_window_size(int width, int height) {
  // The request is snapped in place before the comparison, so two requests that snap to the same
  // size count as unchanged and cause no second save.
  qm::client::settings::snap_window_size(width, height);
  if (width == window.width && height == window.height) return;
  window.width = width;
  window.height = height;
  dirty = true;
  save();
}

void ConfigManager::set_show_fps(bool on) { set_flag(display.showFps, on); }
void ConfigManager::set_show_time(bool on) { set_flag(display.showTime, on); }
void ConfigManager::set_show_quest_tracker(bool on) { set_flag(display.showQuestTracker, on); }
void ConfigManager::set_show_latency(bool on) { set_flag(display.showLatency, on); }
void ConfigManager::set_detail_level(int v) { set_clamped(display.detailLevel, v, 0, 2); }

// The colour grading hook runs even when the stored value did not change, and it gets the clamped
// value: 9 is stored and sent as 4.
void ConfigManager::set_graphics_style(int value) {
  set_clamped(display.graphicsStyle, value, 0, 4);
  const SettingsDisplayHooks& hooks = settings_display_hooks();
  if (hooks.has_renderer != nullptr && hooks.has_renderer() && hooks.set_color_grading != nullptr) {
    hooks.set_color_grading(display.graphicsStyle);
  }
}

void ConfigManager::set_ui_theme(int value) {
  set_clamped(display.uiTheme, value, 0, 7);
  theme_refresh();
}

void ConfigManager::set_theme_bars(bool on) {
  set_flag(display.themeBars, on);
  // theme_refresh() passes uiTheme on as it is, so a stored number outside 0..7 is corrected
  // first; 9 becomes 7. The extra save happens only when a correction was needed.
  if (display.uiTheme < 0 || display.uiTheme > 7) {
    display.uiTheme = clamp_int(display.uiTheme, 0, 7);
    dirty = true;
    save();
  }
  theme_refresh();
}

void ConfigManager::set_hud_style(int v) { set_clamped(display.hudStyle, v, 0, 5); }
void ConfigManager::set_name_plate_style(int v) { set_clamped(display.namePlateStyle, v, 0, 1); }
void ConfigManager::set_plate_show_guild(bool on) { set_flag(display.plateShowGuild, on); }
void ConfigManager::set_plate_show_city(bool on) { set_flag(display.plateShowCity, on); }
void ConfigManager::set_plate_show_title(bool on) { set_flag(display.plateShowTitle, on); }
void ConfigManager::set_plate_show_wanted(bool on) { set_flag(display.plateShowWanted, on); }
void ConfigManager::set_f5_show_mount(bool on) { set_flag(display.f5ShowMount, on); }

void ConfigManager::set_f5_mount_dir(int value) {
  // Wrapped into 1..8 with a non-negative remainder (0 gives 8, 9 gives 1).
  const long long shifted = static_cast<long long>(value) - 1;
  // The remainder of a negative number is negative in C++, hence the added 8 and the second
  // remainder. For -3, shifted is -4, the sum is 4 and the result 5. The 64-bit subtraction keeps
  // the lowest int from overflowing.
  const int wrapped = static_cast<int>(((shifted % 8) + 8) % 8) + 1;
  store_and_save(display.f5MountDir, wrapped);
}

void ConfigManager::set_arena_split_dir(int v) { set_clamped(display.arenaSplitDir, v, -1, 1); }
void ConfigManager::set_plate_show_real_name(bool on) { set_flag(display.plateShowRealName, on); }
void ConfigManager::set_hud_locked(bool on) { set_flag(display.hudLocked, on); }

// x and y are written only when the name is found; otherwise the caller's values stay.
bool ConfigManager::find_hud_element_pos(const std::string& name, int& x, int& y) const {
  const auto it = display.hudElementPos.find(name);
  if (it == display.hudElementPos.end()) return false;
  x = it->second[0];
  y = it->second[1];
  return true;
}

void ConfigManager::set_hud_element_pos(const std::string& name, int x, int y) {
  auto& pos = display.hudElementPos[name];  // a new name starts at (0, 0)
  if (pos[0] == x && pos[1] == y) return;
  pos = {x, y};
  // A moved element is only marked dirty, where clear_hud_element_positions() saves at once.
  dirty = true;
}

void ConfigManager::clear_hud_element_positions() {
  if (display.hudElementPos.empty()) return;
  display.hudElementPos.clear();
  dirty = true;
  save();
}

void ConfigManager::set_translucent_roofs(bool on) { set_flag(display.translucentRoofs, on); }
void ConfigManager::set_zoom_map(bool on) { set_flag(display.zoomMap, on); }
void ConfigManager::set_aura_effects(bool on) { set_flag(display.auraEffects, on); }
void ConfigManager::set_screen_shake(bool on) { set_flag(display.screenShake, on); }
void ConfigManager::set_spells_hd(bool on) { set_flag(display.spellsHd, on); }
void ConfigManager::set_crusade_progress_bar_style(int v) {
  set_clamped(display.crusadeProgressBarStyle, v, 0, 2);
}
void ConfigManager::set_invasion_bar_style(int v) { set_clamped(display.invasionBarStyle, v, 0, 2); }
void ConfigManager::set_dialog_transparency(bool on) { set_flag(display.dialogTransparency, on); }
void ConfigManager::set_running_mode(bool on) { set_flag(display.runningMode, on); }
void ConfigManager::set_wasd_move(bool on) { set_flag(display.wasdMove, on); }
void ConfigManager::set_map3d_zoom(int v) { set_clamped(display.map3dZoom, v, 90, 150); }
void ConfigManager::set_minimap3d_zoom(int v) { set_clamped(display.minimap3dZoom, v, 5, 200); }

void ConfigManager::set_fullscreen(bool on) {
  if (display.fullscreen == on) return;
  display.fullscreen = on;
  // Leaving fullscreen resets both sides when either is too large, so 1920 by 1080 becomes 1280 by
  // 960 but 1024 by 768 is kept. Entering fullscreen leaves the window size alone.
  if (!on && (window.width > 1280 || window.height > 960)) {
    window.width = 1280;
    window.height = 960;
  }
  dirty = true;
  save();
}

void ConfigManager::set_capture_mouse(bool on) { set_flag(display.captureMouse, on); }
void ConfigManager::set_show_death_recap(bool on) { set_flag(display.showDeathRecap, on); }
void ConfigManager::set_borderless(bool on) { set_flag(display.borderless, on); }
void ConfigManager::set_vsync(bool on) { set_flag(display.vsync, on); }
// Every negative limit becomes -1, which get_fps_limit() later replaces with a real rate. There is
// no upper bound.
void ConfigManager::set_fps_limit(int v) { store_and_save(display.fpsLimit, std::max(v, -1)); }

void ConfigManager::set_gfx_resolution(int value) {
  const int fitted = clamp_int(value, 0, 1);
  // Compared here as well as in store_and_save() so that the render scale hook is skipped too.
  // With 1 stored, a request for 5 ends here.
  if (fitted == display.gfxResolution) return;
  store_and_save(display.gfxResolution, fitted);
  apply_render_scale(display.gfxResolution);
}

void ConfigManager::set_gfx_shadows(int v) { set_clamped(display.gfxShadows, v, 0, 2); }
void ConfigManager::set_gfx_grass(bool on) { set_flag(display.gfxGrass, on); }
void ConfigManager::set_gfx_weather(bool on) { set_flag(display.gfxWeather, on); }
void ConfigManager::set_background_fps_throttle(bool on) {
  set_flag(display.backgroundFpsThrottle, on);
}
void ConfigManager::set_fullscreen_stretch(bool on) { set_flag(display.fullscreenStretch, on); }
void ConfigManager::set_reduced_motion(bool on) { set_flag(display.reducedMotion, on); }
void ConfigManager::set_toggle_to_chat(bool on) { set_flag(display.toggleToChat, on); }
void ConfigManager::set_translate_chat(bool on) { set_flag(display.translateChat, on); }
void ConfigManager::set_chat_language(int v) { set_clamped(display.chatLanguage, v, -1, 5); }
void ConfigManager::set_language(int v) { set_clamped(display.language, v, 0, 5); }
void ConfigManager::set_navi_enabled(bool on) { set_flag(display.navi_enabled, on); }

// Writes the four values directly so that they share one save. Repeating a preset saves and sets
// the render scale again. Preset 2 gives resolution 1, shadows 1, grass and weather on, and so
// render scale 2.
void ConfigManager::apply_graphics_preset(int preset) {
  if (preset < 0 || preset > 3) return;
  const GraphicsPreset& p = kPresets[preset];
  display.gfxResolution = p.resolution;
  display.gfxShadows = p.shadows;
  display.gfxGrass = p.grass;
  display.gfxWeather = p.weather;
  dirty = true;
  save();
  apply_render_scale(display.gfxResolution);
}

// Answers only for an exact match of all four values; any other mix gives -1. The rows differ from
// one another, so at most one can match.
int ConfigManager::get_graphics_preset() const {
  for (int preset = 3; preset >= 0; --preset) {
    const GraphicsPreset& p = kPresets[preset];
    if (display.gfxResolution == p.resolution && display.gfxShadows == p.shadows &&
        display.gfxGrass == p.grass && display.gfxWeather == p.weather) {
      return preset;
    }
  }
  return -1;
}

// Finds the highest preset that asks for nothing above the current values. With resolution 1,
// shadows 2, grass off and weather on, presets 3 and 2 fail on grass and 1 fits, where
// get_graphics_preset() gives -1. The downward order matters, since lower presets fit too.
int ConfigManager::highest_graphics_preset_within() const {
  for (int preset = 3; preset >= 0; --preset) {
    const GraphicsPreset& p = kPresets[preset];
    if (p.resolution <= display.gfxResolution && p.shadows <= display.gfxShadows &&
        (!p.grass || display.gfxGrass) && (!p.weather || display.gfxWeather)) {
      return preset;
    }
  }
  return -1;
}

// A limit of 0 is returned as it is; only a negative one falls back to the refresh rate. A refresh
// rate of 1 is not used and gives 60.
int ConfigManager::get_fps_limit() const {
  if (display.fpsLimit >= 0) return display.fpsLimit;
  if (monitor_refresh_hz >= 2) return monitor_refresh_hz;
  return 60;
}

// --- interface and movement tuning -------------------------------------------------

void ConfigManager::set_damage_text_style(int v) { set_clamped(interface.damageTextStyle, v, 0, 5); }

void ConfigManager::set_reject_recovery_mode(int value) {
  // Unknown modes fall back to 0 and not to the nearest bound: 3 stores 0, where clamping would
  // store 2.
  store_and_save(movementLab.rejectRecoveryMode, value >= 0 && value <= 2 ? value : 0);
}
void ConfigManager::set_err_half_life_ms(int v) { set_clamped(movementLab.errHalfLifeMs, v, 30, 200); }
void ConfigManager::set_err_clamp_px(int v) { set_clamped(movementLab.errClampPx, v, 32, 128); }
void ConfigManager::set_stale_suppress(bool on) { set_flag(movementLab.staleSuppress, on); }
void ConfigManager::set_input_hold_replay(bool on) { set_flag(movementLab.inputHoldReplay, on); }
void ConfigManager::set_wall_preblock(bool on) { set_flag(movementLab.wallPreblock, on); }

// --- login ----------------------------------------------------------------------------

void ConfigManager::set_remember_account(bool on) {
  if (login.remember == on) return;
  login.remember = on;
  // Turning this off drops the current account name and the whole account list; turning it on
  // again does not bring them back.
  if (!on) {
    login.account.clear();
    login.accounts.clear();
  }
  dirty = true;
}

void ConfigManager::set_remember_password(bool on) {
  if (login.remember_pw == on) return;
  login.remember_pw = on;
  // The password is cleared in the current login and in each remembered entry, while the account
  // names stay.
  if (!on) {
    login.pw.clear();
    for (AccountEntry& entry : login.accounts) entry.pw.clear();
  }
  dirty = true;
  save();
}

void ConfigManager::set_account(const std::string& account) {
  if (login.account == account) return;
  login.account = account;
  dirty = true;
}

void ConfigManager::set_password(const std::string& password) {
  if (login.pw == password) return;
  login.pw = password;
  dirty = true;
  save();
}

// --- spell book and trap bar ----------------------------------------------------------

void ConfigManager::set_selected_element(int v) { set_clamped(spellbook.selectedElement, v, 1, 6); }
void ConfigManager::set_selected_circle(int v) { set_clamped(spellbook.selectedCircle, v, 1, 10); }

int ConfigManager::get_trap_belt(const std::string& name) const {
  const auto it = traps.belts.find(name);
  return it == traps.belts.end() ? 0 : it->second;
}

void ConfigManager::set_trap_belt(const std::string& name, int packed) {
  if (name.empty()) return;
  const auto it = traps.belts.find(name);
  // find() comes before operator[] so that an unchanged call writes nothing. A new name with value
  // 0 is still added and saved, though get_trap_belt() reads 0 either way.
  if (it != traps.belts.end() && it->second == packed) return;
  traps.belts[name] = packed;
  dirty = true;
  save();
}

void ConfigManager::set_trap_bar_position(int x, int y, int vertical) {
  // The three values change together under one save and are stored without a range check.
  if (traps.barX == x && traps.barY == y && traps.barVertical == vertical) return;
  traps.barX = x;
  traps.barY = y;
  traps.barVertical = vertical;
  dirty = true;
  save();
}

void ConfigManager::set_trap_bar_hidden(bool on) { set_flag(traps.barHidden, on); }
