/*
 * Brings the game object up and takes it down again, in steps that depend on their order. The
 * constructor loads the settings and hands its own pointer to the shared managers. on_initialize
 * then sets up the window, the screens, the server addresses and the hooks, and on_start creates
 * the renderer before the fonts and sprites that need it. Shortcuts and volumes are copied out of
 * ConfigManager at startup and back into it in on_uninitialize, which also stops the workers and
 * frees the graphics, users before providers. The destructor unhooks what was registered with this
 * object's address.
 */
#include "client/core/game.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/assets/renderer_started.h"
#include "client/assets/pak_file.h"
#include "client/assets/sfml_sprite_factory.h"
#include "client/core/static_data/config_cache.h"
#include "client/core/settings/config_manager.h"
#include "client/core/contents_files.h"
#include "client/core/frame_phase_timer.h"
#include "client/core/game_mode_manager.h"
#include "client/core/game_screen.h"
#include "client/base/logger.h"
#include "client/core/sampling_profiler.h"
#include "client/core/screenshot_tidy.h"
#include "client/core/server_time_sync.h"
#include "client/core/settings/settings_ini_import.h"
#include "client/core/window_icon.h"
#include "client/media/voice_capture_backend.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/sprite_fx/spell_hd_playback.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/effects/sprite_fx/monster_fx_playback.h"
#include "client/effects/sprite_fx/spell_hd_drawing.h"
#include "client/effects/weather/weather_fx.h"
#include "client/map3d/map3d.h"
#include "client/map3d/render/frame_cache.h"
#include "client/media/audio_manager.h"
#include "client/net/udp_channel.h"
#include "client/translation/chat_translator.h"
#include "client/translation/model_install.h"
#include "client/ui/ui_theme.h"
#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"
#include "client/windows/chat/chat_command_registry.h"
#include "client/windows/boss/boss_bar.h"
#include "client/windows/boss/demon_phase.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/items/build_item_table.h"
#include "client/windows/items/combat_rules.h"
#include "client/windows/items/custom_cape_cache.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/shop_catalog.h"
#include "client/windows/items/spell_caster.h"
#include "client/windows/options/discord_presence.h"
#include "client/windows/options/save_folders.h"
#include "client/windows/options/ui_font.h"
#include "client/windows/options/ui_language.h"
#include "client/windows/items/travel_manager.h"
#include "client/ui/front_end_screens.h"
#include "client/world/map/map_data.h"
#include "client/world/render/invasion_hud.h"
#include "client/world/screen/screen_on_game.h"
#include "platform/window_styling.h"

namespace render = qm::shared::render;

namespace {

// Copies at most `capacity - 1` characters and a terminator; null stores "".
template <std::size_t N>
void copy_switch_value(char (&target)[N], const char* value) {
  // Zeroing the whole array supplies the terminator and wipes the tail of an earlier, longer
  // value. With N = 8, "abcdefghij" is stored as "abcdefg".
  std::memset(target, 0, N);
  if (value == nullptr) return;
  const std::size_t length = std::min(std::strlen(value), N - 1);
  std::memcpy(target, value, length);
}

}  // namespace

CGame::CGame(std::uintptr_t instance, int icon_id)
    : instance_handle(instance), icon_resource_id(icon_id) {
  // Comes first, so the managers and effects set up below start with the saved language, shortcuts
  // and volumes in force.
  apply_startup_settings();
  CombatRules::instance().set_game(this);
  InventoryManager::instance().set_game(this);
  SpellCaster::instance().set_game(this);
  ShopCatalog::instance().set_game(this);
  TravelManager::instance().set_game(this);
  EventMessageLog::instance().set_game(this);
  custom_cape_cache::set_game(this);
  BuildItemTable::instance().set_game(this);
  BuildItemTable::instance().load();
  effects = std::make_unique<EffectManager>(this);
  set_invasion_boss_bar_query(&boss_bar_candidate);
  qm::shared::effects::HeroAura::install(*this);
}

// Settings that must be in force before anything is drawn or heard.
void CGame::apply_startup_settings() {
  ConfigManager& config = ConfigManager::get();
  config.ensure_defaults();
  config.load();
  qm::shared::text::set_text_translator(&translate_ui_text);
  apply_language_and_font(config.display.language);
  magic_shortcut = config.shortcuts.magic;
  // Only the five middle slots come from the configuration. The neighbours start at fixed values,
  // 0 before and -1 after, and on_uninitialize does not write them back.
  slot_shortcut_before = 0;
  for (int i = 0; i < 5; ++i) slot_shortcuts[i] = static_cast<std::int16_t>(config.get_slot_shortcut(i));
  slot_shortcut_after = -1;

  AudioManager& audio = AudioManager::instance();
  audio.set_master_volume(config.audio.masterVolume);
  audio.set_sound_volume(config.audio.soundVolume);
  audio.set_music_volume(config.audio.musicVolume);
  audio.set_menu_music_volume(config.audio.menuMusicVolume);
  audio.set_ambient_volume(config.audio.ambientVolume);
  audio.set_ui_volume(config.audio.uiVolume);
  audio.set_master_enabled(config.audio.masterEnabled);
  audio.set_sound_enabled(config.audio.soundEnabled);
  audio.set_music_enabled(config.audio.musicEnabled);
  audio.set_ambient_enabled(config.audio.ambientEnabled);
  audio.set_ui_enabled(config.audio.uiEnabled);
}

namespace {

// The microphone and codec behind the voice notes, owned by the game that
// installed them; one game runs at a time.
struct InstalledVoice {
  const CGame* owner = nullptr;
  std::unique_ptr<VoiceCaptureBackend> backend;
};
// Created at the first call and kept until the program exits, so it outlives any game object. That
// is why the destructor has to release the backend explicitly.
InstalledVoice& installed_voice() {
  static InstalledVoice voice;
  return voice;
}

// VoiceNotes receives a raw pointer while ownership stays in InstalledVoice, so the backend must
// live until release_voice_backend detaches it.
void install_voice_backend(const CGame* game) {
  InstalledVoice& voice = installed_voice();
  voice.backend = std::make_unique<VoiceCaptureBackend>();
  voice.owner = game;
  VoiceNotes::instance().set_backend(voice.backend.get());
}

void release_voice_backend(const CGame* game) {
  InstalledVoice& voice = installed_voice();
  // A game object that is not the owner leaves the backend alone. Destroying one that never
  // reached on_initialize therefore does not silence the voice notes of the one that did.
  if (voice.owner != game) return;
  // Detach first, then destroy; the other way round VoiceNotes would briefly hold a pointer to a
  // freed backend.
  VoiceNotes::instance().set_backend(nullptr);
  voice.backend.reset();
  voice.owner = nullptr;
}

}  // namespace

// Covers registrations from both the constructor and on_initialize. They are dropped in this body
// because the members they can reach are destroyed as soon as it ends.
CGame::~CGame() {
  ChatCommandRegistry::release(this);
  spell_hd::release_cast_hooks(*this);
  spell_hd::release_drawing_hooks(this);
  qm::shared::effects::HeroAura::release(*this);
  release_voice_backend(this);
  // The builder outlives every game object; it must not keep reading tables
  // that go with this one.
  ItemTextBuilder::forget_tables(&item_table, &attribute_params.primary);
}

void CGame::set_enter_map(const char* name) { copy_switch_value(enter_map, name); }

void CGame::set_spectate_map(const char* name) { copy_switch_value(spectate_map, name); }

// on_initialize chooses the server address from this value, so it has to be set before that runs.
// Null or an empty string leaves the choice to the configuration.
void CGame::set_server_address(const char* host) { copy_switch_value(server_override, host); }

bool CGame::on_initialize() {
  // Without a logs folder the client still runs, only without log files.
  qm::logger::init_client_log(qm::shared::data::map_path_if_packaged("logs"));
  ConfigManager& config = ConfigManager::get();
  config.ensure_defaults();
  config.load();
  const int hz = platform::display_refresh_rate();
  // A reported rate below 2 is stored as 0, while 60 stays 60.
  config.monitor_refresh_hz = hz >= 2 ? hz : 0;
  if (qm::logger::is_enabled(qm::logger::log)) {
    const int limit = config.display.fpsLimit;
    // For the log only: -1 is shown as "Monitor", 0 as "Max" and 144 as "144".
    const std::string shown = limit < 0 ? "Monitor" : (limit == 0 ? "Max" : std::to_string(limit));
    qm::logger::write(0, qm::logger::log,
                      "[config] FPS limit: " + shown + " (monitor " +
                          std::to_string(config.monitor_refresh_hz) + " Hz)");
  }
  import_settings_ini();
  chat_translator::set_model_list_url(config.translation.modelListUrl);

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
  ChatCommandRegistry::instance().init(this);
  GameModeManager::instance().initialize(this);
  GameModeManager::instance().set_screen<Screen_Loading>("Screen_Loading");
  cursor_hidden = 0;
  const std::string& login_host = ConfigManager::get().login.host;
  // The first non-empty source wins: the command-line override, then the configured login host,
  // then the built-in default. With an override of "a" and a configured "b" the client uses "a";
  // without the override it uses "b".
  server_address = server_override[0] != '\0' ? std::string(server_override)
                   : !login_host.empty()       ? login_host
                                               : std::string(qm::client::kDefaultServerHost);
  login_port = qm::client::kDefaultLoginPort;
  game_port = qm::client::kDefaultGamePort;
  // The game server starts out as the same host as the login server, on its own port.
  m_game_server_address = server_address;
  m_game_server_port = game_port;
  map_data = std::make_unique<CMapData>(this);
  preview_direction = 4;
  preview_animation_step = 0;
  load_game_messages();
  world_name = qm::client::kWorldName;
  WeatherFx::instance().reset();
  ChatManager::instance().reset();
  // The builder is given addresses inside this object, not values of its own, so these tables must
  // stay in place until the destructor calls forget_tables.
  ItemTextBuilder::instance().set_item_table(&item_table);
  ItemTextBuilder::instance().set_multiplier_tables(&attribute_params.primary,
                                                    &attribute_params.secondary);
  ItemTextBuilder::instance().set_server_clock(&get_server_time_sec);
  ConfigCache::get().init();
  spell_hd::install_drawing_hooks(this);
  spell_hd::install_cast_hooks(*this);
  monster_fx::install_monster_effects();
  install_voice_backend(this);
  return true;
}

// Returning false means there is no usable renderer. Both failure exits come before the sprite
// factory is created and before the renderer is marked as started. After a failed init the
// `renderer` member is already set, so a non-null pointer alone does not prove that it works.
bool CGame::on_start() {
  ConfigManager& config = ConfigManager::get();
  if (window != nullptr) window->set_icon(kWindowIconSize, kWindowIconSize, window_icon_rgba());
  frame_timing_reset();
  start_sampling_profiler();
  if (!render::create_renderer(0)) {
    render::show_message_box("ERROR", "Failed to create renderer!");
    return false;
  }
  renderer = render::get_renderer();
  if (!renderer->init(render::get_window_handle())) {
    render::show_message_box("ERROR", "Failed to init renderer!");
    return false;
  }
  if (auto* font = qm::shared::text::get_default_text_renderer()) font->load_font(qm::client::kDefaultFont);
  // kNumberedFonts has five entries, so kNumberedFontCount must not grow past 5 without new font
  // paths. A number without a text renderer is skipped.
  for (int n = 0; n < qm::shared::text::kNumberedFontCount; ++n) {
    if (auto* font = qm::shared::text::get_text_renderer(n)) font->load_font(qm::client::kNumberedFonts[n]);
  }
  apply_ui_font(config.display.uiFontIndex, config.display.uiFontSize, config.display.uiFontAlternate,
                is_cjk_language(config.display.language));
  ensure_save_folders();
  start_screenshot_tidy_worker();
  apply_language_and_font(config.display.language);
  // The member owns the factory and the sprite code gets a plain pointer to it. The factory is
  // built on the renderer, so it can only be made after init and has to go before the renderer
  // does.
  sprite_factory.reset(qm::shared::sprite::create_sprite_factory(renderer));
  qm::shared::sprite::set_sprite_factory(sprite_factory.get());
  qm::shared::sprite::prefer_hd_archives = true;
  if (window != nullptr) {
    window->set_vsync(config.display.vsync);
    window->set_fps_limit(config.get_fps_limit());
    window->set_stretch(config.display.fullscreenStretch);
    window->set_background_fps_limit(config.display.backgroundFpsThrottle ? 5 : 0);
  }
  config.set_graphics_style(config.display.graphicsStyle);
  renderer->set_hd_text_enabled(true);
  renderer->set_render_scale(config.display.gfxResolution != 0 ? 2 : 1);
  // Raised only after the renderer, fonts and sprite factory are in place; on_uninitialize lowers
  // it once the renderer is destroyed.
  qm::shared::sprite::set_renderer_started(true);
  install_ui_theme_settings_hooks();
  // The demon's eyes glow with the hero aura's atlas; it loads at the first
  // glow drawn, not here.
  qm::client::demon_phase::set_hero_aura_texture_source(
      [] { return qm::shared::effects::HeroAura::config_block(); });
  config.set_ui_theme(config.display.uiTheme);
  renderer->set_fullscreen(config.display.fullscreen);
  renderer->set_stretch(config.display.fullscreenStretch);
  set_frame_timing_enabled(true);
  presence_main_menu_start(qm::client::kDiscordApplicationId);
  return true;
}

// The order matters throughout: save the settings, stop the background work, close the screens and
// managers, then free sprites, factory and renderer.
void CGame::on_uninitialize() {
  stop_sampling_profiler();
  ConfigManager& config = ConfigManager::get();
  config.set_magic_shortcut(magic_shortcut);
  for (int i = 0; i < 5; ++i) config.set_slot_shortcut(i, slot_shortcuts[i]);
  // The live volumes and switches are held by AudioManager, so they are read back here, before its
  // shutdown further down.
  const AudioManager& audio = AudioManager::instance();
  config.set_master_volume(audio.get_master_volume());
  config.set_sound_volume(audio.get_sound_volume());
  config.set_music_volume(audio.get_music_volume());
  config.set_menu_music_volume(audio.get_menu_music_volume());
  config.set_ambient_volume(audio.get_ambient_volume());
  config.set_ui_volume(audio.get_ui_volume());
  config.set_master_enabled(audio.get_master_enabled());
  config.set_sound_enabled(audio.get_sound_enabled());
  config.set_music_enabled(audio.get_music_enabled());
  config.set_ambient_enabled(audio.get_ambient_enabled());
  config.set_ui_enabled(audio.get_ui_enabled());
  config.save();
  discord_close();
  chat_translator::stop_worker();
  // Map reads still running stop at their next section; none may outlive
  // the statics they write to.
  map3d::stop_jobs(std::chrono::seconds(2));
  qm::shared::net::udp_channel_shutdown();
  // Leaving the current mode happens while the audio, sprites and renderer still exist, so a
  // closing screen can still reach them.
  change_game_mode(254);
  GameModeManager::instance().shutdown();
  current_screen = nullptr;
  WeatherFx::instance().unbind();
  ChatManager::instance().shutdown();
  AudioManager::instance().shutdown();
  config.flush();
  // Sprites were made by the factory and the renderer, so every table is emptied before either of
  // those is destroyed.
  sprites.clear();
  tile_sprites.clear();
  effect_sprites.clear();
  // The item and equipment sheets go with the others, while the factory and
  // the renderer that made them still exist.
  item_sprites.clear();
  equipment_sprites.clear();
  // The shared pointer is cleared before the factory is deleted, so no later lookup can reach a
  // freed factory.
  qm::shared::sprite::set_sprite_factory(nullptr);
  sprite_factory.reset();
  map3d::release_frame_caches();
  render::destroy_renderer();
  renderer = nullptr;
  qm::shared::sprite::set_renderer_started(false);
  // Closed last, so that the steps above can still write to the log.
  qm::logger::shutdown();
}

Screen_OnGame* get_game_screen() {
  GameModeManager& modes = GameModeManager::instance();
  // Both the mode number and the actual screen type must match. In mode 4 the cast still gives
  // null when there is no current screen or it is of another type, so callers must test the
  // result.
  if (modes.get_mode() != 4) return nullptr;
  return dynamic_cast<Screen_OnGame*>(modes.current_screen());
}
