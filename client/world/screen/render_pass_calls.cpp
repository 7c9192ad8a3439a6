// The client's side of the game screen's frame drawing: what is drawn by the
// modules that exist, and the entry points of those still to come.
#include "client/world/screen/render_pass_calls.h"

#include <array>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/engine_glue/glow_motes.h"
#include "client/core/frame_phase_timer.h"
#include "client/core/game.h"
#include "client/core/map_names.h"
#include "client/core/settings/config_manager.h"
#include "client/gm/notices/closing_banner.h"
#include "client/gm/notices/map_closed_notice.h"
#include "client/gm/notices/moderation_reply.h"
#include "client/gm/notices/notice_card.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/items/compact_bars.h"
#include "client/effects/items/potion_fx.h"
#include "client/effects/sprite_fx/caster_fx.h"
#include "client/effects/sprite_fx/monster_fx_playback.h"
#include "client/effects/sprite_fx/spell_hd_drawing.h"
#include "client/effects/sprite_fx/spell_hd_playback.h"
#include "client/effects/sprite_fx/temple_scene.h"
#include "client/effects/sprite_fx/viderid_rift.h"
#include "client/effects/world_fx/burning_windows.h"
#include "client/effects/world_fx/click_mark_fx.h"
#include "client/effects/world_fx/lunge_strike.h"
#include "client/effects/world_fx/melee_hit_fx.h"
#include "client/effects/world_fx/portal_fx.h"
#include "client/effects/world_fx/spell_fx.h"
#include "client/effects/world_fx/teleport_fx.h"
#include "client/effects/fixtures/light_batches.h"
#include "client/effects/fixtures/light_fixture_draw.h"
#include "client/effects/weather/puddle_layer.h"
#include "client/effects/lighting/scene_lighting.h"
#include "client/effects/weather/weather_fx.h"
#include "client/map3d/map3d.h"
#include "client/media/death_replay_recorder.h"
#include "client/effects/character/character_effects_pass.h"
#include "client/map3d/view/driver_entries.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/view_projection.h"
#include "client/ui/dialogs/dialog_box_death_screen.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/guide_map_layers.h"
#include "client/ui/hud/hud_overlays.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/crusade/crusade_build_preview.h"
#include "client/windows/crusade/crusade_hud_state.h"
#include "client/windows/boss/demon_phase.h"
#include "client/windows/reward_banner/reward_banner.h"
#include "client/windows/social/pet_sounds.h"
#include "client/windows/social/gfx_watchdog.h"
#include "client/world/screen/game_camera_neighbours.h"
#include "client/world/view/background_grid.h"
#include "client/world/view/camera_placement.h"
#include "client/world/chat/chat_input_bar.h"
#include "client/world/chat/emoji_panel_draw.h"
#include "client/world/hud/event_status_hud.h"
#include "client/world/hud/game_prompts.h"
#include "client/world/tooltip/held_item_tooltip.h"
#include "client/world/map/map_data.h"
#include "client/windows/talents/talent_notice_banner.h"
#include "client/windows/titles/dialog_box_achievements.h"
#include "client/windows/tutorial/navi.h"
#include "client/windows/traps/trap_hud.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/world/render/invasion_hud.h"
#include "client/world/render/label_text.h"
#include "client/world/screen/screen_on_game.h"
#include "client/world/teleport/teleport_labels.h"
#include "client/effects/world_fx/walk_path.h"

namespace {

// Used both to find the window that draws the unlock toast and to answer whether that window
// exists.
constexpr int kAchievementsWindow = 113;
// The fixed drawing area reported by screen_size and used to bound the floating texts; it does not
// follow the size of the real window.
constexpr int kLogicalWidth = 800;
constexpr int kLogicalHeight = 600;
constexpr int kMarkerSprite = 101;
constexpr float kMarkerAlpha = 0.95f;
constexpr float kDecorationAlpha = 0.5f;
// Held objects of this type are inventory items; slots past this id are not.
constexpr int kHeldItemType = 2;
// Inclusive: ids 0 to 49 are looked up in the inventory, 50 and above are refused.
constexpr int kLastInventorySlot = 49;

// Indexed by the value of RenderCall, so the order must follow the enum. One name too many fails
// to compile, but one too few does not: the last entry would then be a null pointer, and a name
// left out in the middle shifts every later one.
constexpr std::array<const char*, static_cast<std::size_t>(RenderCall::kCount)> kNames{
    "windows_update", "map3d_quality", "gfx_hint_watchdog", "patch_notes_check",
    "motion_offsets", "camera_placement", "death_replay_update", "map3d_prepare",
    "ground_tiles", "trap_ground_marks", "map_decorations", "effect_lights",
    "background_grid", "ground_marks", "ground_marks_upper", "teleport_glows",
    "weather_ground", "particle_effects", "weapons_on_back", "effect_sprites",
    "sprite_shader_effects", "age_effect_sprites", "age_sprite_shader_effects",
    "ground_ui_effects", "age_click_marks", "impact_shakes", "hd_spell_effects",
    "map3d_scene", "effect_ground_types", "animated_ground_effects", "prepare_world_pass",
    "world_objects", "flyover_shadows", "effects", "mount_effects", "ground_effects",
    "ground_effects_upper", "monster_effects", "monster_effects_upper",
    "sprite_shader_passes", "sprite_shader_overlays", "weather", "floating_texts",
    "map3d_end_view", "emote_wheel", "lighting_params", "scene_lights", "ambient_particles",
    "pending_light_batches", "teleport_overlay", "particle_effects_late", "torch_flames",
    "torch_flames_near", "death_replay_capture", "arena_split_view", "end_boss_pan",
    "chat_input_bar", "compact_hud", "quest_tracker", "windows_draw", "trap_bar",
    "mastery_hud", "player_notice", "moderation_cards", "tutorial_guide", "tutorial_overlay",
    "event_status_hud", "invasion_hud", "survival_hud", "game_prompts", "arena_hud",
    "event_news_panel", "wanted_board_plate", "crusade_placement", "event_scoreboard",
    "achievement_toast", "waiting_for_server", "emoji_picker", "event_message_log",
    "held_item_tooltip", "timed_notices", "derozuraz_counters", "world_overlay",
    "timed_announcement", "map_name_banner", "mail_badge", "event_timers",
    "world_overlay_late", "boss_phase_banner", "kill_table", "slime_king_board",
    "invasion_hud_late", "hud_elements", "boss_cinematic_overlay", "event_banner",
    "death_replay_viewer", "talent_notice"};

// Only the alpha departs from the default draw parameters. The sprite is looked up by number on
// each draw, so nothing here keeps hold of one between frames.
void draw_effect_sprite(CGame* game, int sprite, int x, int y, int frame, float alpha) {
  if (game == nullptr) return;
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = alpha;
  qm::hud::sprite_or_null(game->effect_sprites, static_cast<std::uint64_t>(sprite))
      .draw(x, y, frame, &params);
}

}  // namespace

// The bound check covers kCount itself and any value cast from outside the enum; those give "?"
// rather than a read past the table.
const char* render_call_name(RenderCall call) {
  const auto index = static_cast<std::size_t>(call);
  return index < kNames.size() ? kNames[index] : "?";
}

// Asked afresh from the screen at each use and may be null, which is why nearly every call below
// tests it before drawing.
CGame* RenderPassCalls::game() const { return screen_.owner(); }

// The view corner is a map tile plus the pixels the view is shifted within it, and both parts are
// handed on so the preview lines up with the ground.
void RenderPassCalls::spell_area_preview(int spell, render_pass::Tile target,
                                         const render_pass::ViewCorner& view) {
  if (CGame* g = game()) {
    g->draw_spell_target_preview(spell, target.x, target.y, view.tile_x, view.tile_y,
                                 view.pixel_x, view.pixel_y);
  }
}

void RenderPassCalls::trap_placement_preview(render_pass::Tile under_mouse,
                                             const render_pass::ViewCorner& view) {
  if (CGame* g = game()) {
    g->draw_trap_throw_area(under_mouse.x, under_mouse.y, view.tile_x, view.tile_y, view.pixel_x,
                            view.pixel_y);
  }
}

// Runs one step of the frame and keeps no record of which steps ran before, so the order is the
// caller's to keep. Several steps depend on it, such as lights that are queued in one call and
// drawn in another. A step whose game, map, effects or window is absent is skipped without an
// error.
void RenderPassCalls::call(RenderCall which) {
  DialogManager* dialogs = screen_.dialogs();
  switch (which) {
    case RenderCall::kWindowsUpdate:
      if (dialogs != nullptr) dialogs->update_all();
      break;
    // Needs neither the game nor the dialogs, so it ticks even when both are absent.
    case RenderCall::kGfxHintWatchdog:
      gfx_watchdog_tick();
      break;
    case RenderCall::kWindowsDraw:
      if (dialogs != nullptr) dialogs->draw_all();
      break;
    case RenderCall::kMotionOffsets:
      // Slides advance by the game's own frame time, now_ms, the same time the floating texts are
      // drawn against.
      if (CGame* g = game(); g != nullptr && g->map_data != nullptr) {
        qm::client::advance_motion_offsets(*g->map_data, g->now_ms);
      }
      break;
    case RenderCall::kCameraPlacement:
      place_screen_camera();
      break;
    case RenderCall::kEffectLights:
      // The effect manager's work is spread over three calls: the lights here, the ground pass in
      // kEffectGroundTypes and the main drawing in kEffects. Each tests the manager on its own, as
      // it can be missing while the game exists.
      if (CGame* g = game(); g != nullptr && g->effects != nullptr) g->effects->draw_lights();
      break;
    case RenderCall::kWeatherGround:
      draw_puddle_layer(game());
      break;
    case RenderCall::kHdSpellEffects:
      // The playing effects' upkeep, before any pass draws or lights them.
      if (CGame* g = game()) {
        // The two upkeeps run on different clocks: the HD spells use their own now_ms, the spell
        // effects the common clock cut to 32 bits. A time from one must not be compared with a
        // time from the other.
        spell_hd::update(*g, spell_hd::now_ms());
        qm::client::spell_fx::upkeep(*g, static_cast<std::int32_t>(qm::shared::get_time_ms()));
      }
      break;
    case RenderCall::kEffectGroundTypes:
      if (CGame* g = game(); g != nullptr && g->effects != nullptr) g->effects->draw_ground_pass();
      break;
    case RenderCall::kMonsterEffects:
      monster_fx::draw_all(game());
      break;
    // The temple scene lies over the monster effects.
    case RenderCall::kMonsterEffectsUpper:
      TempleScene::draw(game());
      break;
    case RenderCall::kMountEffects:
      if (CGame* g = game()) qm::client::pets::draw_pet_hit_sparks(g);
      break;
    case RenderCall::kAnimatedGroundEffects:
      if (CGame* g = game()) {
        // The rift is drawn before the casters are updated, so a change the update makes cannot
        // show in the rift until the next call.
        qm::client::viderid_fx::render_rift(*g);
        qm::client::viderid_fx::update_casters(*g);
      }
      break;
    case RenderCall::kEffects:
      // The HD spells' object layer goes over the manager's effects and is skipped with them when
      // there is no manager. The strikes, melee hits and potion effects below do not depend on the
      // manager and still draw.
      if (CGame* g = game(); g != nullptr && g->effects != nullptr) {
        g->effects->draw();
        spell_hd::draw_object_layer(g);
      }
      if (CGame* g = game()) qm::client::viderid_fx::draw_strikes(*g);
      melee_hit_fx::draw_all(game());
      // Under the weather, its darkness and the lights.
      if (CGame* g = game()) PotionFx::draw(*g);
      break;
    case RenderCall::kLightingParams:
      // Only queues the batches; they reach the screen in kPendingLightBatches. Leaving out either
      // call loses the lights, and drawing before queueing would miss this frame's.
      if (const CGame* g = game()) queue_light_batches(*g);
      break;
    case RenderCall::kPendingLightBatches:
      draw_pending_light_batches(game());
      break;
    case RenderCall::kSceneLights:
      draw_scene_lighting(game());
      break;
    case RenderCall::kAmbientParticles:
      qm::shared::sprite::draw_motes(game());
      break;
    case RenderCall::kHudElements:
      draw_hud_overlays();
      break;
    case RenderCall::kMap3dQuality: {
      const ConfigManager& config = ConfigManager::get();
      // The settings are read and passed on at every call, so a changed shadow or grass option
      // takes hold without the 3D view being told separately.
      map3d::set_render_options(config.display.gfxShadows, config.display.gfxGrass);
      break;
    }
    case RenderCall::kMap3dPrepare:
      // The 3D view takes three steps here: this update, the scene in kMap3dScene, and the fade in
      // kMap3dEndView. The fade alone does not ask for a game.
      if (CGame* g = game()) g->update_map3d();
      break;
    case RenderCall::kMap3dScene:
      if (CGame* g = game()) g->draw_map3d();
      break;
    case RenderCall::kMap3dEndView:
      map3d::draw_fade();
      break;
    case RenderCall::kGroundTiles:
      // With the 3D view active its objects are drawn ahead of the tile pass, which still runs
      // afterwards in both views.
      if (CGame* g = game(); g != nullptr && map3d::is_active()) g->draw_map3d_objects();
      // The first tile is the view origin plus the tile offset: origin 100 and offset 5 start at
      // column 105. The arguments pair each axis, tile then pixel, for x and then for y.
      screen_.draw_ground_tiles(screen_.view_origin_x + screen_.view_tile_x, screen_.view_pixel_x,
                                screen_.view_origin_y + screen_.view_tile_y, screen_.view_pixel_y);
      break;
    // The map's fixed decorations are its event props; the world pass is
    // prepared by laying the trap markers on the ground under its objects.
    case RenderCall::kMapDecorations:
      screen_.draw_event_map_props();
      break;
    case RenderCall::kPrepareWorldPass:
      screen_.draw_trap_markers();
      break;
    case RenderCall::kTrapGroundMarks:
      if (CGame* g = game()) {
        // The same first tile as for the ground, but here both tiles come first and both pixel
        // shifts after them; swapping the order would still compile, as they are all plain
        // numbers.
        g->draw_world_traps(screen_.view_origin_x + screen_.view_tile_x,
                            screen_.view_origin_y + screen_.view_tile_y, screen_.view_pixel_x,
                            screen_.view_pixel_y);
      }
      break;
    case RenderCall::kParticleEffects:
      if (CGame* g = game()) {
        // On the ground first; the prints lie under the mark of the click that laid them.
        WalkPath::draw_footprints(*g, screen_.view_origin_x + screen_.view_tile_x,
                                  screen_.view_origin_y + screen_.view_tile_y,
                                  screen_.view_pixel_x, screen_.view_pixel_y);
        // The mark gets the same corner as the footprints above; if the two differed, the mark
        // would slide away from the path that leads to it.
        ClickMarkFx::draw(*g, screen_.view_origin_x + screen_.view_tile_x,
                          screen_.view_origin_y + screen_.view_tile_y, screen_.view_pixel_x,
                          screen_.view_pixel_y);
        // The portals take the common clock cut to 32 bits, so their times wrap after about 49.7
        // days and must be compared by unsigned difference.
        qm::client::portal_fx::draw_all(*g, static_cast<std::uint32_t>(clock_ms()));
        g->run_world_effects();
        // The character effects are ticked here, early in the frame's drawing, and their overlays
        // are drawn separately in kSpriteShaderOverlays, so the tick has to come first for the
        // overlays to show this frame's state.
        qm::effects::tick_character_effects(*g);
        qm::client::teleport_fx::new_frame(*g);
      }
      break;
    case RenderCall::kSpriteShaderOverlays:
      if (CGame* g = game()) qm::effects::draw_character_effect_overlays(*g);
      break;
    case RenderCall::kParticleEffectsLate:
      if (CGame* g = game()) g->draw_lightning();
      break;
    // The click mark and the footprints age as they are drawn, on the ground
    // before the world effects (see kParticleEffects).
    case RenderCall::kAgeClickMarks:
      break;
    // Over the character after the world and its lighting, just under the windows.
    case RenderCall::kCompactHud:
      if (CGame* g = game()) CompactBars::draw(*g);
      break;
    // Over every window, so the wheel is never hidden behind one.
    case RenderCall::kTrapBar:
      if (CGame* g = game()) draw_trap_hud(*g);
      break;
    case RenderCall::kAchievementToast:
      if (dialogs != nullptr) {
        // The cast gives null both for a missing window and for one of another type. Whether the
        // window is open is not asked, so a toast can show while it is closed.
        if (auto* window = dynamic_cast<DialogBox_Achievements*>(dialogs->get_dialog(kAchievementsWindow))) {
          window->draw_unlock_toast();
        }
      }
      break;
    case RenderCall::kSlimeKingBoard:
      screen_.draw_slime_king_hunt();
      break;
    case RenderCall::kWorldOverlay:
      screen_.draw_top_notice();
      break;
    case RenderCall::kTimedAnnouncement:
      screen_.draw_timed_announcement();
      break;
    case RenderCall::kMailBadge:
      screen_.draw_mail_unread_badge();
      break;
    case RenderCall::kWorldObjects:
      // Lunges are pruned before the objects are drawn, so the drawing works from the list as it
      // stands after this frame's pruning.
      qm::client::lunge_fx::prune(static_cast<std::int32_t>(qm::shared::get_time_ms()));
      // Unlike the ground passes, this one takes the view origin and the tile offset apart instead
      // of their sum. The mouse position goes along with them.
      screen_.draw_world_objects(screen_.view_origin_x, screen_.view_origin_y, screen_.view_tile_x,
                                 screen_.view_tile_y, screen_.view_pixel_x, screen_.view_pixel_y,
                                 screen_.mouse_x, screen_.mouse_y);
      break;
    case RenderCall::kBackgroundGrid:
      draw_background_grid(screen_);
      break;
    case RenderCall::kFlyoverShadows:
      draw_flyover_shadows(screen_);
      break;
    case RenderCall::kTeleportGlows:
      qm::client::teleport_labels::draw_ground_glows(game());
      break;
    case RenderCall::kTeleportOverlay:
      qm::client::teleport_labels::draw_overlay(game());
      break;
    case RenderCall::kEmoteWheel:
      draw_emote_wheel(screen_);
      break;
    case RenderCall::kEmojiPicker:
      draw_emoji_picker(screen_);
      break;
    case RenderCall::kEventMessageLog:
      // Line times come from the common clock, so the log is drawn against it.
      EventMessageLog::instance().draw(static_cast<std::uint32_t>(clock_ms()));
      break;
    case RenderCall::kChatInputBar:
      draw_chat_input_bar(screen_);
      break;
    case RenderCall::kHeldItemTooltip:
      draw_held_item(screen_);
      break;
    case RenderCall::kEventStatusHud:
      draw_event_status_hud(screen_);
      break;
    case RenderCall::kSurvivalHud:
      draw_survival_hud(screen_);
      break;
    case RenderCall::kWaitingForServer:
      draw_waiting_for_server(screen_);
      break;
    case RenderCall::kTimedNotices:
      draw_timed_notices(screen_);
      break;
    case RenderCall::kDerozurazCounters:
      draw_derozuraz_counters(screen_);
      break;
    case RenderCall::kKillTable:
      // Two maps, two tables; at most one of them shows.
      draw_gladiator_kill_table(screen_);
      screen_.draw_kill_table();
      break;
    case RenderCall::kMapNameBanner:
      screen_.draw_location_title();
      break;
    case RenderCall::kEventTimers:
      screen_.draw_event_timers();
      break;
    case RenderCall::kWorldOverlayLate:
      screen_.draw_world_boss_banners();
      break;
    case RenderCall::kInvasionHud:
      screen_.draw_invasion_widget();
      break;
    case RenderCall::kInvasionHudLate:
      draw_invasion_tooltip();
      break;
    case RenderCall::kArenaHud:
      screen_.draw_arena_hud();
      break;
    case RenderCall::kEventNewsPanel:
      screen_.draw_event_news_panel();
      break;
    case RenderCall::kWantedBoardPlate:
      screen_.draw_wanted_board_plate();
      break;
    case RenderCall::kEventScoreboard:
      screen_.draw_event_scoreboard();
      break;
    case RenderCall::kTalentNotice:
      // A game can exist before the character has entered the world; the notice waits for in_world
      // as well.
      if (CGame* g = game(); g != nullptr && g->in_world != 0) draw_talent_notice(g);
      break;
    case RenderCall::kGamePrompts:
      draw_game_prompts(screen_);
      break;
    case RenderCall::kFloatingTexts:
      draw_floating_texts();
      break;
    case RenderCall::kWeather:
      // The weather is a single shared object that is not handed the game; the test only keeps it
      // from drawing when there is none.
      if (game() != nullptr) WeatherFx::instance().draw();
      break;
    case RenderCall::kArenaSplitView:
      // Only begins the split viewport. What is drawn after this call comes under it, so moving
      // the call changes which layers are split.
      if (CGame* g = game()) g->begin_split_viewport();
      break;
    case RenderCall::kQuestTracker:
      if (CGame* g = game()) g->quest_tracker.draw(*g);
      break;
    case RenderCall::kCrusadePlacement:
      if (CGame* g = game()) draw_crusade_build_instructions(*g);
      break;
    case RenderCall::kPlayerNotice:
      if (CGame* g = game()) gm_notices::draw_player_notice(g->renderer, g->mute_notice, true);
      break;
    case RenderCall::kModerationCards:
      if (CGame* g = game()) gm_notices::draw_map_closed_notice(*g);
      break;
    case RenderCall::kTutorialGuide:
      // The guide is updated here and its overlay drawn by a later step, so the overlay shows the
      // state this update leaves.
      if (CGame* g = game()) qm::client::navi::update(*g);
      break;
    case RenderCall::kTutorialOverlay:
      if (CGame* g = game()) qm::client::navi::draw_overlay(*g);
      break;
    case RenderCall::kBossPhaseBanner:
      if (CGame* g = game()) g->draw_demon_phase_banner();
      break;
    case RenderCall::kEndBossPan:
      // Ends the world part of the boss cinematic; its overlay is a separate call,
      // kBossCinematicOverlay.
      if (CGame* g = game()) g->finish_boss_cinematic_world();
      break;
    case RenderCall::kBossCinematicOverlay:
      if (CGame* g = game()) g->draw_boss_cinematic();
      break;
    case RenderCall::kEventBanner:
      screen_.event_banner.draw();
      break;
    case RenderCall::kDeathReplayCapture:
      if (CGame* g = game()) DeathReplayRecorder::instance().capture_frame(*g);
      break;
    case RenderCall::kDeathReplayUpdate:
      // Only the export asks for a renderer here; capture and the viewer are called with a game
      // alone.
      if (CGame* g = game(); g != nullptr && g->renderer != nullptr) {
        DeathReplayRecorder::instance().update_export(*g);
      }
      break;
    case RenderCall::kDeathReplayViewer:
      if (CGame* g = game()) DeathReplayRecorder::instance().update_viewer(*g);
      break;
    default:
      // Drawn by modules the client does not have yet.
      break;
  }
}

int RenderPassCalls::invasion_hud_bottom() { return screen_.invasion_widget_bottom; }

// 0 while the arena banner is not drawn.
int RenderPassCalls::arena_hud_bottom() { return screen_.arena_panel_bottom; }

int RenderPassCalls::boss_phase_banner_height() {
  return qm::client::demon_phase::demon_phase_banner_height();
}

// The boss bar gives way while the invasion HUD shows the boss's health itself.
bool RenderPassCalls::invasion_hud_active() { return invasion_boss_bar_hidden(); }

// Draws in three layers: the slot texts, then the damage stacks, then speech, so speech lies on
// top where they overlap. All three share one time and one renderer, so they age in step.
void RenderPassCalls::draw_floating_texts() {
  CGame* g = game();
  if (g == nullptr) return;
  // Texts may stand a little beyond the screen edge and still reach into it.
  constexpr int kMargin = 200;
  FloatingTextList& texts = screen_.floating_texts();
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  // With the margin the slots are kept from -200 to 1000 across and from -200 to 800 down. The
  // stacks and speech take no bounds.
  texts.draw_slots(-kMargin, -kMargin, kLogicalWidth + kMargin, kLogicalHeight + kMargin,
                   g->now_ms, renderer);
  texts.draw_damage_stacks(g->now_ms, renderer);
  texts.draw_speech(g->now_ms, renderer);
}

// Takes the view offsets out of the screen into a local copy, lets place_camera work on it and
// stores it back. The passes that read the view_tile and view_pixel fields must run after this, or
// they draw with the last frame's camera.
void RenderPassCalls::place_screen_camera() {
  CGame* g = game();
  if (g == nullptr) return;
  qm::client::CameraPlacementInput input;
  input.spectator_mode = screen_.spectator_mode != 0;
  input.view_origin_x = screen_.view_origin_x;
  input.view_origin_y = screen_.view_origin_y;
  qm::client::WorldViewOffsets view = qm::client::view_offsets_in(screen_);
  // Built anew for each placement and gone when it ends, so it must not be kept by anything that
  // outlives this call.
  GameCameraNeighbours neighbours(*g);
  qm::client::place_camera(*g, input, view, neighbours);
  // Without this the placement would be lost, since the work was done on the local copy.
  qm::client::store_view_offsets(screen_, view);
}

void RenderPassCalls::phase_begin(int phase) { frame_phase_begin(phase); }
void RenderPassCalls::phase_end(int phase) { frame_phase_end(phase); }

// The map is named by its key, so the level can be set without a game or a loaded map.
void RenderPassCalls::crusade_ground_effect(const std::string& map_key, int value) {
  qm::shared::effects::update_burning_level(map_key, value);
}

// Anchors the marker at its world point for one draw and then puts the former state back, so later
// sprites are not drawn under its anchor. With no game the sprite is skipped, but the state is
// still restored.
void RenderPassCalls::destination_marker(const render_pass::MarkerDraw& draw) {
  namespace render = qm::shared::render;
  const render::SpriteDrawState saved = render::save_sprite_draw_state();
  render::SpriteDrawState anchored = saved;
  // Every option but the anchor returns to its default, including any depth, lift or sub-pixel
  // offset left by an earlier drawing.
  anchored.options = render::ViewOptions{};
  anchored.options.anchor_locked = true;
  anchored.options.anchor_x = static_cast<float>(draw.anchor_x);
  anchored.options.anchor_y = static_cast<float>(draw.anchor_y);
  render::restore_sprite_draw_state(anchored);
  draw_effect_sprite(game(), kMarkerSprite, draw.x, draw.y, draw.frame, kMarkerAlpha);
  render::restore_sprite_draw_state(saved);
}

// Sets no anchor of its own, unlike the destination marker: it draws under whatever projection
// state is in force, at half opacity.
void RenderPassCalls::decoration(int sprite, int x, int y, int frame) {
  draw_effect_sprite(game(), sprite, x, y, frame, kDecorationAlpha);
}

void RenderPassCalls::death_tint(float strength, float saturation, float brightness,
                                 float fourth) {
  // The renderer is fetched at each call and may not exist yet, in which case the tint is simply
  // left out for that frame.
  if (auto* renderer = qm::shared::render::get_renderer(); renderer != nullptr) {
    renderer->apply_death_effect(strength, saturation, brightness, fourth);
  }
}

void RenderPassCalls::reward_banner(int y) { draw_reward_banner(label_text::renderer_of(game()), y); }

// The flag is handed on, not tested here, so a call with false still reaches the game's boss bar
// code.
void RenderPassCalls::boss_bar(bool draw) {
  if (CGame* g = game()) g->draw_boss_bar(draw);
}

// Motes become ordinary effects of the ambience type, so from here on the effect manager owns
// their life. Without a manager the mote is dropped, not kept for later.
void RenderPassCalls::add_ambient_mote(const render_pass::AmbientMote& mote) {
  CGame* g = game();
  if (g == nullptr || g->effects == nullptr) return;
  g->effects->add_effect(render_pass::kAmbienceEffectType, mote.source_x, mote.source_y, 0, 0,
                         mote.flag, 1, 0);
}

// Both values are handed on by reference for the crusade state to fill in; use them only when the
// result is true.
bool RenderPassCalls::crusade_hud_active(int& vuzariv_value, int& zazuvi_value) {
  return CrusadeHud::meteors_suffered(crusade_hud_state(), vuzariv_value, zazuvi_value);
}

// No game counts as an unrestricted view.
bool RenderPassCalls::view_restricted() {
  return game() != nullptr && game()->check_view_restriction();
}

// There is no default label, so compilers that check enum switches can warn when a new setting is
// not handled. A value outside the enum falls through to false.
bool RenderPassCalls::setting_on(RenderSetting which) {
  const ConfigManager& settings = ConfigManager::get();
  switch (which) {
    case RenderSetting::kShowSpellCircle:
      return settings.interface.showSpellCircle;
    case RenderSetting::kGfxWeather:
      return settings.display.gfxWeather;
    case RenderSetting::kShowQuestTracker:
      return settings.display.showQuestTracker;
  }
  return false;
}

// Always 800 by 600: layout is done in logical units, whatever the size of the real window.
void RenderPassCalls::screen_size(int& width, int& height) {
  width = kLogicalWidth;
  height = kLogicalHeight;
}

// The answer is the HD sprites switch itself; there is no separate setting for the tilt.
bool RenderPassCalls::tilted_view() { return qm::shared::render::hd_sprites_enabled(); }

bool RenderPassCalls::tile_hidden_in_3d(render_pass::Tile tile) { return map3d::hides_tile(tile.x, tile.y); }

// The point is changed in place: the caller's screen position goes in and the 3D view's answer
// comes out in the same two variables.
void RenderPassCalls::pick_ground(int& mx, int& my) { map3d::pick_ground(mx, my); }

// fade is written only when the result is true; on false the caller's value stays as it was, so it
// must not be read as a fade.
bool RenderPassCalls::death_screen_fade(float& fade) {
  DialogManager* dialogs = screen_.dialogs();
  if (dialogs == nullptr) return false;
  auto* death =
      dynamic_cast<DialogBox_DeathScreen*>(dialogs->get_dialog(dialog_id::kDeathScreen));
  // A null here means that the dialog is missing or of another type. One that exists but is not
  // enabled counts as no fade too.
  if (death == nullptr || !death->enabled) return false;
  fade = death->fade;
  return true;
}

bool RenderPassCalls::has_renderer() { return qm::shared::render::get_renderer() != nullptr; }

// Tells only that the window exists, not that it is open or of the expected type.
bool RenderPassCalls::achievements_window() {
  DialogManager* dialogs = screen_.dialogs();
  return dialogs != nullptr && dialogs->get_dialog(kAchievementsWindow) != nullptr;
}

bool RenderPassCalls::held_item_in_inventory() {
  if (mouse_cursor::selected_type() != kHeldItemType) return false;
  const int id = mouse_cursor::selected_id();
  CGame* g = game();
  // The range is checked before the cast below: -1 turned into an unsigned index would become a
  // huge number and read far outside the inventory.
  if (id < 0 || id > kLastInventorySlot || g == nullptr || g->player == nullptr) return false;
  // A valid slot can still be empty, for instance when the item left it while the cursor kept hold
  // of the id.
  return g->player->inventory[static_cast<std::size_t>(id)] != nullptr;
}

// Only the index is wanted; the display name the lookup writes is thrown away with the buffer.
// With no game the result is 0.
int RenderPassCalls::builtin_map_index() {
  CGame* g = game();
  if (g == nullptr) return 0;
  char name[21] = {};
  return get_builtin_map_display_name(g->map_key.c_str(), name);
}

// The full 64-bit time. The event log and the portals cut it to 32 bits themselves, and
// server_closing_ms builds its result on it.
std::int64_t RenderPassCalls::clock_ms() { return qm::shared::get_time_ms(); }

bool RenderPassCalls::moderation_notice_active() {
  CGame* g = game();
  return g != nullptr && gm_notices::mute_notice_up(*g);
}

// The close is kept on the 32-bit clock; handed over as the clock's present
// value plus what is left, so the wrap of either never shifts it.
std::int64_t RenderPassCalls::server_closing_ms() {
  // Example past a wrap: now is 4294968296, which is 1000 in 32 bits, and the stored close is
  // 6000. The difference is 5000, so the result is 4294973296, five seconds ahead. A close already
  // past gives a negative difference and a time before now. This holds while the two are less than
  // 2^31 ms apart, about 24.8 days.
  const CGame* g = game();
  if (g == nullptr || g->server_close_at_ms == 0) return 0;
  const std::int64_t now = clock_ms();
  const auto left = static_cast<std::int32_t>(static_cast<std::uint32_t>(g->server_close_at_ms) -
                                              static_cast<std::uint32_t>(now));
  const std::int64_t at = now + left;
  // 0 would read as no closing at all.
  return at != 0 ? at : -1;
}

void RenderPassCalls::clear_server_closing() {
  // 0 stands for no closing, so server_closing_ms gives 0 from here on until a new close is set.
  if (CGame* g = game()) g->server_close_at_ms = 0;
}

// The seconds left come from the caller; the total, the reason and the detail are read from the
// game, so they must still be set while the banner shows.
void RenderPassCalls::server_closing_banner(int seconds) {
  if (CGame* g = game()) {
    gm_notices::draw_server_closing_banner(g->renderer, seconds, g->server_close_total_s,
                                           g->server_close_reason, g->server_close_detail);
  }
}

// Returns a reference to a member, so it stays valid only as long as this object does.
const std::string& RenderPassCalls::last_whisper_partner() { return no_partner_; }
