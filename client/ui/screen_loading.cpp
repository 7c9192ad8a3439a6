/*
 * Loads the game's assets one stage per update, so that the screen can be drawn between stages,
 * and then switches to the login mode. The stage number is the whole state of the loading:
 * run_stage picks a loader by it, and the loader sets the number of the next. Leaving takes two
 * things, loaded assets and a minimum display time, which is chosen by whether a flag file from an
 * earlier load exists. The progress bar follows that time and not the stages.
 */
#include "client/ui/screen_loading.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <exception>
#include <fstream>
#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/assets/renderer_started.h"
#include "client/base/logger.h"
#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/core/loading/custom_npcs.h"
#include "client/core/loading/sprite_loaders.h"
#include "client/core/loading/stages_characters.h"
#include "client/core/loading/stages_equipment_effects.h"
#include "client/core/loading/stages_interface.h"
#include "client/core/loading/stages_tiles.h"
#include "client/effects/sprite_fx/spell_hd.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/ui/cc/button.h"
#include "client/ui/loading_banner.h"
#include "client/ui/frontend/login_look/login_background.h"
#include "client/windows/mounts/mount_data.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/ui/frontend/login_look/music_slider.h"

namespace {

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

constexpr int kMusicSliderId = 1;
constexpr int kLoginMode = 8;

}  // namespace

Screen_Loading::Screen_Loading(CGame* owner) : IGameScreen(owner) {}

Screen_Loading::~Screen_Loading() {
  // The slider holds a plain pointer to the panel, so the children are destroyed here, while the
  // panel still exists.
  video.close();
  panel.destroy_children();
}

void Screen_Loading::on_initialize() {
  stage = 0;
  assets_loaded = false;
  // Done before the first stage, because on_render falls back to this picture when there is
  // neither a video nor a login background.
  load_background_sprite();

  // The video is only opened when the login background is not ready. If opening it fails,
  // video_active stays false and on_render takes the still picture.
  if (!login_background_ready()) {
    video_active = video.open(kLoadingVideo);
  } else {
    video_active = false;
  }

  // One reading for both, so the bar and the first tip start at the same moment.
  start_ms = tip_ms = now_ms();
  // The second step handles a negative random value: -5 % 12 is -5, and adding 12 gives 7. A plain
  // remainder could be a negative index.
  tip_index = ((qm::shared::rand_value() % kLoadingTipCount) + kLoadingTipCount) %
              kLoadingTipCount;

  // Only the existence of the file counts; its content is not read.
  const bool flag_present =
      qm::shared::data::path_exists(qm::shared::data::resolve_data_path(kLoadedOnceFlag));
  min_display_ms = flag_present ? kLaterLoadDisplayMs : kFirstLoadDisplayMs;
  first_load = !flag_present;

  AudioManager::instance().play_menu_music();

  const auto& screen = qm::shared::render::get_screen_layout();
  panel.set_size(screen.logical_width, screen.logical_height);
  panel.set_focus_follows_mouse(false);

  const cc::rectangle rect = music_slider_rect();
  auto slider = std::make_unique<cc::button>(kMusicSliderId, rect.x, rect.y, rect.w, rect.h);
  slider->parent = &panel;
  slider->set_on_click([](int) {});
  slider->set_click_feedback([] { AudioManager::instance().play_sound(2, 14, 5, 0); });
  slider->set_on_draw([](const cc::control& c) {
    draw_music_slider(c.is_highlighted(), c.is_held());
  });
  // Ownership passes to the panel and the local pointer is empty afterwards, so the handlers have
  // to be set before this.
  panel.append_child(std::move(slider));
}

// The fallback background: entry 0 of the intermediate-screens archive. A
// missing or damaged archive costs only the picture.
void Screen_Loading::load_background_sprite() {
  if (game == nullptr) return;
  static constexpr qm::loading::FixedPair kBackground[] = {{0, kLoadingBackgroundKey}};
  qm::loading::guarded_with_pak(kLoadingBackgroundArchive, [this](qm::shared::sprite::PakFile& pak) {
    qm::loading::load_fixed_sprites(pak, game->sprites, false, kBackground);
  });
}

void Screen_Loading::on_update() {
  run_stage();
  update_panel(panel);

  // Read after the stage has run, so the time a slow stage took already counts for the tip and the
  // minimum display time.
  const std::uint32_t now = now_ms();
  if (now - tip_ms >= kTipPeriodMs) {
    tip_index = (tip_index + 1) % kLoadingTipCount;
    // Restarts from now instead of adding one period. After a stage longer than several periods
    // the tips move on by one, and the new tip gets its full time.
    tip_ms = now;
  }

  // If loading takes longer than the minimum time, the bar stands at 100% until the last stage is
  // done; if it is quicker, the screen waits for the clock.
  if (assets_loaded && now - start_ms >= static_cast<std::uint32_t>(min_display_ms)) {
    if (first_load) {
      // Written only once everything is loaded, so a first start that is broken off gets the long
      // display time again. Clearing first_load keeps later updates from writing it again.
      write_loaded_once_flag();
      first_load = false;
    }
    if (game != nullptr) game->change_game_mode(kLoginMode);
  }
}

void Screen_Loading::run_stage() {
  // A stage number without a case falls to the default and nothing moves on from there, so the
  // number a loader sets must be one of these labels. After the last stage this is how the screen
  // idles until the time is up.
  switch (stage) {
    case 0: load_interface(); break;
    case 4: load_tiles_a(); break;
    case 8: load_tiles_b(); break;
    case 12: load_tiles_c(); break;
    case 16: load_stage(qm::loading::run_male_bodies_stage, 20); break;
    case 20: load_stage(qm::loading::run_pets_and_female_bodies_stage, 24); break;
    case 24: load_monsters_a(); break;
    case 28: load_monsters_b(); break;
    case 32: load_stage(qm::loading::run_monsters_towers_stage, 36); break;
    case 36: load_stage(qm::loading::run_monsters_wild_stage, 40); break;
    case 40: load_monsters_c(); break;
    case 44: load_monsters_d(); break;
    case 48: load_town_npcs_and_pets(); break;
    case 50: load_custom_npcs(); break;
    case 52: load_female_parts(); break;
    case 54: load_mounts(); break;
    // The equipment is loaded in chunks that share one loader. The labels are four apart, and the
    // step between chunks has to land on them.
    case 56: case 60: case 64: case 68: case 72: case 76:
    case 80: case 84: case 88: case 92: case 96:
      load_equipment_chunk();
      break;
    case kLastStage: load_effects(); break;
    default: break;
  }
}

// Each stage fills the game's sprite tables (nothing without a game) and
// names its successor.
void Screen_Loading::load_stage(void (*body)(SpriteTablesState&), int next) {
  if (game != nullptr) body(*game);
  stage = next;
}

void Screen_Loading::load_interface() { load_stage(qm::loading::run_interface_stage, 4); }
void Screen_Loading::load_tiles_a() { load_stage(qm::loading::run_tiles_a_stage, 8); }
void Screen_Loading::load_tiles_b() { load_stage(qm::loading::run_tiles_b_stage, 12); }
void Screen_Loading::load_tiles_c() {
  if (game != nullptr) qm::loading::run_tiles_c_stage(*game);
  stage = 16;
}
void Screen_Loading::load_monsters_a() { load_stage(qm::loading::run_monsters_a_stage, 28); }
void Screen_Loading::load_monsters_b() { load_stage(qm::loading::run_monsters_b_stage, 32); }
void Screen_Loading::load_monsters_c() { load_stage(qm::loading::run_monsters_c_stage, 44); }
void Screen_Loading::load_monsters_d() { load_stage(qm::loading::run_monsters_d_stage, 48); }
void Screen_Loading::load_town_npcs_and_pets() {
  load_stage(qm::loading::run_town_npcs_and_pets_stage, 50);
}
void Screen_Loading::load_custom_npcs() {
  // The stage function itself returns the next stage number here; without a game the screen goes
  // straight on to 52.
  stage = game != nullptr ? qm::loading::run_custom_npcs_stage(*game) : 52;
}
void Screen_Loading::load_female_parts() { load_stage(qm::loading::run_female_parts_stage, 54); }
void Screen_Loading::load_mounts() {
  stage = game != nullptr ? qm::loading::run_mount_stage(*game, kMountDataFile) : 56;
}

void Screen_Loading::load_equipment_chunk() {
  if (game == nullptr) {
    stage += qm::loading::kEquipmentStageStep;
    return;
  }
  // equip_cursor is a member, so it outlives the single update and is handed to each chunk in
  // turn.
  stage = qm::loading::run_equipment_chunk(*game, ItemSpriteMetadata::instance(), stage, equip_cursor);
}

void Screen_Loading::load_effects() {
  // With no game there is nothing to fill, but the loading must still be marked as finished, or
  // on_update would never get past its check.
  if (game == nullptr) {
    assets_loaded = true;
    stage = kStageDone;
    return;
  }
  // Textures need the renderer's context; without it they are skipped.
  if (qm::shared::sprite::renderer_started()) game->make_effect_textures();
  qm::loading::EffectStageTextures textures;
  // Plain pointers are taken after the textures have been made above, while the game keeps
  // ownership. The pointers to the loaded marks and the half width refer to the game's own fields.
  textures.guild_war = game->m_guild_war_texture.get();
  textures.guild_war_loaded = &game->m_guild_war_texture_loaded;
  textures.guild_war2 = game->m_guild_war_texture2.get();
  textures.target = game->m_target_texture.get();
  textures.target_loaded = &game->m_target_texture_loaded;
  textures.flag = game->m_flag_texture.get();
  textures.flag_loaded = &game->m_flag_texture_loaded;
  textures.flag_half_width = &game->m_flag_half_width;
  qm::loading::EffectStageHandOver hand_over = qm::loading::standard_hand_over(
      game->effects.get(), game->effect_sprites, game->renderer, &game->camera.x, game->map_data.get());
  // The callbacks capture a copy of the game pointer and not this screen, so they depend only on
  // the game being alive.
  CGame* const target = game;
  hand_over.spell_hd = [target] { spell_hd::load_definitions(target->effect_sprites); };
  hand_over.open_last_3d_map = [target] { target->load_last_map3d_preview(); };
  qm::loading::run_effects_stage(*game, textures, hand_over, stage, assets_loaded);
}

// A flag that cannot be written only means the next start waits the long time again.
void Screen_Loading::write_loaded_once_flag() {
  const std::string path = qm::shared::data::map_path_if_packaged(kLoadedOnceFlag);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    qm::logger::write(0, qm::logger::warn, "Cannot write the loading flag file: " + path);
    return;
  }
  out.put('1');
  // The byte may still sit in the stream's buffer, and a full disk can show up only when it is
  // flushed. Closing before the test lets that failure be logged too.
  out.close();
  if (!out) qm::logger::write(0, qm::logger::warn, "Cannot write the loading flag file: " + path);
}

// 2000 ms into a minimum of 5000 ms gives 0.4. A minimum of zero or less counts as complete, which
// also avoids dividing by zero.
double Screen_Loading::progress(std::uint32_t now) const {
  if (min_display_ms <= 0) return 1.0;
  return std::min(static_cast<double>(now - start_ms) / static_cast<double>(min_display_ms), 1.0);
}

void Screen_Loading::draw_video_frame(std::uint32_t now) {
  // Updated before the checks below, so the video keeps pace with the time even in frames where it
  // cannot be drawn.
  video.update(now - start_ms);
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  sf::RenderTarget* target = loading_render_target(renderer);
  const sf::Texture* texture = video.frame_texture();
  const int w = video.frame_width();
  const int h = video.frame_height();
  if (target == nullptr || texture == nullptr || w <= 0 || h <= 0) return;
  const auto& screen = qm::shared::render::get_screen_layout();
  const float sw = static_cast<float>(screen.logical_width);
  const float sh = static_cast<float>(screen.logical_height);
  // The smaller ratio fits the whole frame on the screen. A 1280x720 video on 800x600 gets 0.625,
  // becomes 800x450 and is centred with 75 free above and below.
  const float s = std::min(sh / static_cast<float>(h), sw / static_cast<float>(w));
  sf::Sprite sprite(*texture);
  sprite.setScale(s, s);
  sprite.setPosition((sw - s * static_cast<float>(w)) / 2.0f, (sh - s * static_cast<float>(h)) / 2.0f);
  target->draw(sprite);
}

void Screen_Loading::on_render() {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  // One reading serves the whole frame, so video, bar, glow and tip agree on the time.
  const std::uint32_t now = now_ms();
  if (video_active) {
    draw_video_frame(now);
  } else if (!draw_login_background()) {
    draw_ui_sprite(kLoadingBackgroundKey, 0, 0, 0, true, 0);
  }
  // From here on the order is back to front: bottom bar, banner, the panel with the slider, and
  // the version text last.
  draw_login_bottom_bar();

  const std::uint32_t shown = now - tip_ms;
  const auto row = static_cast<std::size_t>(std::clamp(tip_index, 0, kLoadingTipCount - 1));
  draw_loading_banner(renderer, progress(now), static_cast<double>(now) / 1000.0, loading_tips[row],
                      loading_tip_alpha(shown));
  panel.draw();
  draw_version_banner(false);
}
