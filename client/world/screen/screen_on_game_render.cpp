// The game screen's frame drawing: the world, the lighting, the windows and
// the HUD in one fixed order, with the few things no other module draws.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/effects/world_fx/portal_fx.h"
#include "client/windows/social/patch_notes.h"
#include "client/world/notify/party_notices.h"
#include "client/world/screen/exploration_step.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/render_pass_rules.h"
#include "client/world/screen/screen_on_game.h"

namespace {

// Frame phases of the performance overlay.
constexpr int kPhaseBackground = 2;
constexpr int kPhaseLights = 3;
constexpr int kPhaseObjects = 4;
constexpr int kPhaseEffects = 5;
constexpr int kPhaseWeather = 6;
constexpr int kPhaseChat = 7;
constexpr int kPhaseDialogs = 8;
constexpr int kPhaseMisc = 9;
constexpr int kPhase3d = 11;

// The death screen greys and darkens the world behind it.
constexpr float kDeathSaturation = 0.65f;
constexpr float kDeathBrightness = 0.45f;

}  // namespace

// Runs the two steps that need a game, then hands the frame to run_render_pass, which copes with a
// null game by itself. An installed render_calls_ receives the whole pass; otherwise a
// RenderPassCalls built around this screen serves for this one frame and is gone on return.
void Screen_OnGame::on_render() {
  if (game != nullptr) {
    patch_notes_autoshow_tick(*game);
    step_map_exploration(*game);
  }
  if (render_calls_ != nullptr) {
    run_render_pass(*render_calls_);
    return;
  }
  RenderPassCalls calls(*this);
  run_render_pass(calls);
}

// Only the active flag is cleared. The slot and its time stay in map_pings, so the container keeps
// its size and order.
void Screen_OnGame::expire_pings(std::uint32_t now_ms) {
  for (MapPing& ping : map_pings) {
    if (ping.active != 0 && render_pass::ping_expired(now_ms, ping.time)) ping.active = 0;
  }
}

// The sequence of calls is the drawing order, so moving a line changes what covers what. Outside
// state comes through c or from game, and each direct use of game here has a fallback: time and
// camera become 0, the map key and whisper target become empty, and the torches are skipped.
void Screen_OnGame::run_render_pass(IRenderPassCalls& c) {
  using render_pass::Tile;
  const std::uint32_t now = game != nullptr ? game->now_ms : 0;
  int width = 0;
  int height = 0;
  c.screen_size(width, height);

  c.call(RenderCall::kWindowsUpdate);
  c.call(RenderCall::kMap3dQuality);
  c.call(RenderCall::kGfxHintWatchdog);
  c.call(RenderCall::kPatchNotesCheck);
  c.call(RenderCall::kMotionOffsets);
  c.call(RenderCall::kCameraPlacement);
  // Everything below draws from where the placement put the camera this frame.
  const int camera_x = game != nullptr ? game->camera.x : 0;
  const int camera_y = game != nullptr ? game->camera.y : 0;
  // Origin and tile offset are added into one tile corner, and the pixel remainder stays separate.
  // The same corner serves the spell preview and the trap preview, so both resolve the mouse
  // against one view.
  const render_pass::ViewCorner view{view_origin_x + view_tile_x, view_origin_y + view_tile_y,
                                     view_pixel_x, view_pixel_y};
  c.call(RenderCall::kDeathReplayUpdate);
  c.call(RenderCall::kMap3dPrepare);

  // Phases are opened and closed in pairs and do not nest. An early return between a begin and its
  // end would leave that phase open.
  c.phase_begin(kPhaseBackground);
  c.call(RenderCall::kGroundTiles);
  c.call(RenderCall::kTrapGroundMarks);
  c.call(RenderCall::kMapDecorations);
  c.phase_end(kPhaseBackground);

  c.phase_begin(kPhaseLights);
  c.call(RenderCall::kEffectLights);
  c.phase_end(kPhaseLights);

  c.call(RenderCall::kBackgroundGrid);

  if (pointing_mode != 0 && render_pass::is_spell_action(pointing_action) &&
      c.setting_on(RenderSetting::kShowSpellCircle)) {
    // The pick works on copies, so mouse_x and mouse_y keep the screen position that the click
    // handling relies on.
    int mx = mouse_x;
    int my = mouse_y;
    c.pick_ground(mx, my);
    const Tile target = render_pass::spell_target_tile(c.locked_target_tile(), view, mx, my);
    // Spell actions are stored as the spell number plus 100, so an action of 130 previews spell
    // 30.
    c.spell_area_preview(pointing_action - 100, target, view);
  }
  {
    // Starts again from the raw mouse position: the copies above belong to the spell block, which
    // may not have run. This preview is called every frame, with no test of the pointing mode.
    int mx = mouse_x;
    int my = mouse_y;
    c.pick_ground(mx, my);
    c.trap_placement_preview(render_pass::tile_under_point(view, mx, my), view);
  }
  c.call(RenderCall::kGroundMarks);
  c.call(RenderCall::kGroundMarksUpper);
  c.call(RenderCall::kTeleportGlows);
  if (c.setting_on(RenderSetting::kGfxWeather)) c.call(RenderCall::kWeatherGround);
  {
    int vuzariv = 0;
    int zazuvi = 0;
    const bool crusade = c.crusade_hud_active(vuzariv, zazuvi);
    // One branch is a temporary, so the conditional yields a new string and the reference keeps
    // that copy alive to the end of the block.
    const std::string& key = game != nullptr ? game->map_key : std::string();
    c.crusade_ground_effect(key, render_pass::crusade_ground_value(crusade, key, vuzariv, zazuvi));
  }
  for (const RenderCall call :
       {RenderCall::kParticleEffects, RenderCall::kWeaponsOnBack, RenderCall::kEffectSprites,
        RenderCall::kSpriteShaderEffects, RenderCall::kAgeEffectSprites,
        RenderCall::kAgeSpriteShaderEffects, RenderCall::kGroundUiEffects,
        RenderCall::kAgeClickMarks, RenderCall::kImpactShakes, RenderCall::kHdSpellEffects}) {
    c.call(call);
  }

  c.phase_begin(kPhase3d);
  c.call(RenderCall::kMap3dScene);
  c.phase_end(kPhase3d);

  c.call(RenderCall::kEffectGroundTypes);
  c.call(RenderCall::kAnimatedGroundEffects);
  c.call(RenderCall::kPrepareWorldPass);

  c.phase_begin(kPhaseObjects);
  c.call(RenderCall::kWorldObjects);
  c.phase_end(kPhaseObjects);

  c.call(RenderCall::kFlyoverShadows);

  c.phase_begin(kPhaseEffects);
  for (const RenderCall call :
       {RenderCall::kEffects, RenderCall::kMountEffects, RenderCall::kGroundEffects,
        RenderCall::kGroundEffectsUpper, RenderCall::kMonsterEffects,
        RenderCall::kMonsterEffectsUpper, RenderCall::kSpriteShaderPasses,
        RenderCall::kSpriteShaderOverlays}) {
    c.call(call);
  }
  c.phase_end(kPhaseEffects);

  // Calls made earlier in the pass can still see a ping that runs out on this frame; those after
  // this line find it inactive.
  expire_pings(now);

  c.phase_begin(kPhaseWeather);
  c.call(RenderCall::kWeather);
  c.phase_end(kPhaseWeather);

  c.phase_begin(kPhaseChat);
  c.call(RenderCall::kFloatingTexts);
  c.phase_end(kPhaseChat);

  draw_destination_marker(c, camera_x, camera_y, width, height);

  c.call(RenderCall::kMap3dEndView);

  // One frame number is worked out for the whole list, so the decorations animate in step.
  const int frame = render_pass::decoration_frame(c.animation_counter());
  for (const auto& d : render_pass::map_decorations(c.builtin_map_index())) {
    // World pixels minus the camera give the screen position: world x 1000 with the camera at 800
    // lands at 200.
    c.decoration(d.sprite, d.world_x - camera_x, d.world_y - camera_y, frame);
  }

  c.call(RenderCall::kEmoteWheel);
  c.call(RenderCall::kLightingParams);
  c.call(RenderCall::kSceneLights);
  c.call(RenderCall::kAmbientParticles);
  c.call(RenderCall::kPendingLightBatches);
  c.call(RenderCall::kTeleportOverlay);
  c.call(RenderCall::kParticleEffectsLate);
  if (game != nullptr && game->map_data != nullptr && game->player != nullptr) {
    c.call(RenderCall::kTorchFlames);
    c.call(RenderCall::kTorchFlamesNear);
  }
  c.call(RenderCall::kDeathReplayCapture);

  float fade = 0.0f;
  // The renderer is tested first, so without one the fade is not even asked for.
  if (c.has_renderer() && c.death_screen_fade(fade)) {
    c.death_tint(fade, kDeathSaturation, kDeathBrightness, 1.0f);
  }

  c.call(RenderCall::kArenaSplitView);
  c.call(RenderCall::kEndBossPan);

  // A restricted view ends the pass with just the chat bar. That also skips the state changes
  // further down: clearing the server closing time, adding ambient motes and handing over the
  // whisper name. No phase is open here, so returning is balanced.
  if (c.view_restricted()) {
    c.call(RenderCall::kChatInputBar);
    return;
  }

  c.call(RenderCall::kCompactHud);
  if (c.setting_on(RenderSetting::kShowQuestTracker)) c.call(RenderCall::kQuestTracker);

  c.phase_begin(kPhaseDialogs);
  c.call(RenderCall::kWindowsDraw);
  c.phase_end(kPhaseDialogs);

  c.call(RenderCall::kTrapBar);
  c.call(RenderCall::kMasteryHud);
  if (c.moderation_notice_active()) c.call(RenderCall::kPlayerNotice);
  c.call(RenderCall::kModerationCards);

  // Clear and draw are separate answers and are acted on independently; the clear comes first.
  const auto closing = render_pass::closing_banner(c.server_closing_ms(), c.clock_ms());
  if (closing.clear) c.clear_server_closing();
  if (closing.draw) c.server_closing_banner(closing.seconds);

  c.call(RenderCall::kTutorialGuide);
  c.call(RenderCall::kTutorialOverlay);
  c.call(RenderCall::kEventStatusHud);
  c.call(RenderCall::kInvasionHud);
  c.call(RenderCall::kSurvivalHud);
  c.call(RenderCall::kGamePrompts);

  // This phase stays open across everything down to the whisper name, so code added in between
  // must not return early.
  c.phase_begin(kPhaseMisc);
  c.call(RenderCall::kArenaHud);
  c.call(RenderCall::kEventNewsPanel);
  c.call(RenderCall::kWantedBoardPlate);
  c.call(RenderCall::kCrusadePlacement);
  c.call(RenderCall::kEventScoreboard);
  c.call(RenderCall::kTalentNotice);

  if (c.has_renderer()) {
    // The height on screen follows the bottoms of the invasion and arena HUDs, both called earlier
    // in this pass, and the boss phase banner's height, although that banner is not called until
    // later.
    c.reward_banner(render_pass::reward_banner_y(c.invasion_hud_bottom(), c.arena_hud_bottom(),
                                                 c.boss_phase_banner_height()));
  }
  if (c.achievements_window()) c.call(RenderCall::kAchievementToast);
  c.call(RenderCall::kWaitingForServer);
  c.call(RenderCall::kChatInputBar);
  c.call(RenderCall::kEmojiPicker);
  c.call(RenderCall::kEventMessageLog);
  if (c.held_item_in_inventory()) c.call(RenderCall::kHeldItemTooltip);
  c.call(RenderCall::kTimedNotices);

  if (c.builtin_map_index() == render_pass::kMapDruncnCity &&
      render_pass::ambience_due(now, static_cast<std::uint32_t>(render_value))) {
    // render_value holds the time of the last mote. The casts keep the bits, so a time of
    // 3000000000 is stored as -1294967296 and reads back unchanged. Without this store the next
    // frame would be measured from the older mote.
    render_value = static_cast<std::int32_t>(now);
    // Three statements fix the order of the draws. Written as arguments of one call, their order
    // would be unspecified. Nothing is drawn from the generator on frames when no mote is due.
    const int r0 = qm::shared::rand_value();
    const int r1 = qm::shared::rand_value();
    const int r2 = qm::shared::rand_value();
    c.add_ambient_mote(render_pass::ambient_mote(camera_x, camera_y, width, height, r0, r1, r2));
  }

  c.call(RenderCall::kDerozurazCounters);
  for (const RenderCall call :
       {RenderCall::kWorldOverlay, RenderCall::kTimedAnnouncement, RenderCall::kMapNameBanner,
        RenderCall::kMailBadge, RenderCall::kEventTimers, RenderCall::kWorldOverlayLate}) {
    c.call(call);
  }
  // The bar is called either way; the flag is true only while the invasion HUD is inactive.
  c.boss_bar(!c.invasion_hud_active());
  c.call(RenderCall::kBossPhaseBanner);
  c.call(RenderCall::kKillTable);
  c.call(RenderCall::kSlimeKingBoard);
  c.call(RenderCall::kInvasionHudLate);
  c.call(RenderCall::kHudElements);

  const std::string no_target;
  // Both branches are named strings, so this refers to the game's own target without copying it.
  // An inline empty string here would force a copy each frame.
  const std::string& target = game != nullptr ? game->whisper_target : no_target;
  c.set_whisper_name(render_pass::whisper_hand_over(target, c.last_whisper_partner()));

  c.phase_end(kPhaseMisc);
  c.call(RenderCall::kBossCinematicOverlay);
  c.call(RenderCall::kEventBanner);
  c.call(RenderCall::kDeathReplayViewer);
}

// Draws the picture at marker_tile unless the map brings its own click marks or a gate portal
// already stands in for it. Visibility is decided differently for the tilted and the flat view.
void Screen_OnGame::draw_destination_marker(IRenderPassCalls& c, int camera_x, int camera_y,
                                            int width, int height) {
  if (c.map_has_own_click_marks()) return;
  // An animated gate portal stands there instead of the default picture.
  if (CGame* g = owner(); g != nullptr && qm::client::portal_fx::gate_has_hd_sprite(*g)) return;
  const render_pass::Tile marker{marker_tile[0], marker_tile[1]};
  bool shown = false;
  if (c.tilted_view()) {
    // marker_tile starts at -1, -1, so the sign tests reject an unset marker before the tile is
    // looked up in the 3D view.
    shown = marker.x >= 0 && marker.y >= 0 && !c.tile_hidden_in_3d(marker);
  } else {
    shown = render_pass::marker_on_flat_screen(camera_x, camera_y, width, height, marker);
  }
  if (!shown) return;
  // The animation runs on the clock cut to 32 bits, which wraps after about 49.7 days, and not on
  // the game time used for the pings.
  c.destination_marker(render_pass::marker_draw(marker, camera_x, camera_y,
                                                static_cast<std::uint32_t>(c.clock_ms())));
}
