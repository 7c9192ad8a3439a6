// What the game screen's frame drawing asks of the rest of the client, in
// one place: the draws of other modules, their per-frame steps and the few
// questions the pass needs answered. The screen holds the client's own set;
// tests put a recording one in its place to see the order and arguments.
#pragma once

#include <cstdint>
#include <string>

#include "client/world/screen/render_pass_rules.h"

class CGame;
class Screen_OnGame;

// Calls that take nothing but the screen or the game.
enum class RenderCall : std::uint8_t {
  kWindowsUpdate,
  kMap3dQuality,
  kGfxHintWatchdog,
  kPatchNotesCheck,
  kMotionOffsets,
  kCameraPlacement,
  kDeathReplayUpdate,
  kMap3dPrepare,
  kGroundTiles,
  kTrapGroundMarks,
  kMapDecorations,
  kEffectLights,
  kBackgroundGrid,
  kGroundMarks,
  kGroundMarksUpper,
  kTeleportGlows,
  kWeatherGround,
  kParticleEffects,
  kWeaponsOnBack,
  kEffectSprites,
  kSpriteShaderEffects,
  kAgeEffectSprites,
  kAgeSpriteShaderEffects,
  kGroundUiEffects,
  kAgeClickMarks,
  kImpactShakes,
  kHdSpellEffects,
  kMap3dScene,
  kEffectGroundTypes,
  kAnimatedGroundEffects,
  kPrepareWorldPass,
  kWorldObjects,
  kFlyoverShadows,
  kEffects,
  kMountEffects,
  kGroundEffects,
  kGroundEffectsUpper,
  kMonsterEffects,
  kMonsterEffectsUpper,
  kSpriteShaderPasses,
  kSpriteShaderOverlays,
  kWeather,
  kFloatingTexts,
  kMap3dEndView,
  kEmoteWheel,
  kLightingParams,
  kSceneLights,
  kAmbientParticles,
  kPendingLightBatches,
  kTeleportOverlay,
  kParticleEffectsLate,
  kTorchFlames,
  kTorchFlamesNear,
  kDeathReplayCapture,
  kArenaSplitView,
  kEndBossPan,
  kChatInputBar,
  kCompactHud,
  kQuestTracker,
  kWindowsDraw,
  kTrapBar,
  kMasteryHud,
  kPlayerNotice,
  kModerationCards,
  kTutorialGuide,
  kTutorialOverlay,
  kEventStatusHud,
  kInvasionHud,
  kSurvivalHud,
  kGamePrompts,
  kArenaHud,
  kEventNewsPanel,
  kWantedBoardPlate,
  kCrusadePlacement,
  kEventScoreboard,
  kAchievementToast,
  kWaitingForServer,
  kEmojiPicker,
  kEventMessageLog,
  kHeldItemTooltip,
  kTimedNotices,
  kDerozurazCounters,
  kWorldOverlay,
  kTimedAnnouncement,
  kMapNameBanner,
  kMailBadge,
  kEventTimers,
  kWorldOverlayLate,
  kBossPhaseBanner,
  kKillTable,
  kSlimeKingBoard,
  kInvasionHudLate,
  kHudElements,
  kBossCinematicOverlay,
  kEventBanner,
  kDeathReplayViewer,
  kTalentNotice,
  kCount
};

const char* render_call_name(RenderCall call);

enum class RenderSetting : std::uint8_t { kShowSpellCircle, kGfxWeather, kShowQuestTracker };

class IRenderPassCalls {
 public:
  virtual ~IRenderPassCalls() = default;

  virtual void call(RenderCall which) = 0;
  virtual void phase_begin(int phase) = 0;
  virtual void phase_end(int phase) = 0;

  // Arguments the pass works out itself.
  virtual void spell_area_preview(int spell, render_pass::Tile target,
                                  const render_pass::ViewCorner& view) = 0;
  virtual void trap_placement_preview(render_pass::Tile under_mouse,
                                      const render_pass::ViewCorner& view) = 0;
  virtual void crusade_ground_effect(const std::string& map_key, int value) = 0;
  virtual void destination_marker(const render_pass::MarkerDraw& draw) = 0;
  virtual void decoration(int sprite, int x, int y, int frame) = 0;
  virtual void death_tint(float strength, float saturation, float brightness, float fourth) = 0;
  virtual void server_closing_banner(int seconds) = 0;
  virtual void reward_banner(int y) = 0;
  virtual void boss_bar(bool invasion_hud_absent) = 0;
  virtual void set_whisper_name(const std::string& name) = 0;
  virtual void add_ambient_mote(const render_pass::AmbientMote& mote) = 0;

  // Questions.
  virtual bool view_restricted() = 0;
  virtual bool setting_on(RenderSetting which) = 0;
  // The layout's logical size.
  virtual void screen_size(int& width, int& height) = 0;
  virtual bool tilted_view() = 0;
  virtual bool tile_hidden_in_3d(render_pass::Tile tile) = 0;
  // Maps the mouse onto the 3D ground; unchanged while the 3D view is off.
  virtual void pick_ground(int& mx, int& my) = 0;
  virtual bool map_has_own_click_marks() = 0;
  virtual bool crusade_hud_active(int& vuzariv_value, int& zazuvi_value) = 0;
  // The death screen's fade while it is open; false when closed or absent.
  virtual bool death_screen_fade(float& fade) = 0;
  virtual bool has_renderer() = 0;
  virtual bool achievements_window() = 0;
  virtual bool moderation_notice_active() = 0;
  virtual bool held_item_in_inventory() = 0;
  // Bottom edges of HUDs that are not shown are 0.
  virtual int invasion_hud_bottom() = 0;
  virtual int arena_hud_bottom() = 0;
  virtual int boss_phase_banner_height() = 0;
  virtual bool invasion_hud_active() = 0;
  virtual int builtin_map_index() = 0;
  virtual std::int32_t animation_counter() = 0;
  // Milliseconds on the common clock; 0 when no closing was announced.
  virtual std::int64_t server_closing_ms() = 0;
  virtual void clear_server_closing() = 0;
  virtual std::int64_t clock_ms() = 0;
  virtual render_pass::Tile locked_target_tile() = 0;
  virtual const std::string& last_whisper_partner() = 0;
};

// The client's own calls: the modules that draw today, nothing for those not
// yet in the client.
class RenderPassCalls : public IRenderPassCalls {
 public:
  explicit RenderPassCalls(Screen_OnGame& screen) : screen_(screen) {}

  void call(RenderCall which) override;
  void phase_begin(int phase) override;
  void phase_end(int phase) override;
  void spell_area_preview(int spell, render_pass::Tile target,
                          const render_pass::ViewCorner& view) override;
  void trap_placement_preview(render_pass::Tile under_mouse,
                              const render_pass::ViewCorner& view) override;
  // Feeds the map's burning level to the burning windows.
  void crusade_ground_effect(const std::string& map_key, int value) override;
  void destination_marker(const render_pass::MarkerDraw& draw) override;
  void decoration(int sprite, int x, int y, int frame) override;
  void death_tint(float strength, float saturation, float brightness, float fourth) override;
  void server_closing_banner(int seconds) override;
  void reward_banner(int y) override;
  void boss_bar(bool draw) override;
  void set_whisper_name(const std::string&) override {}
  void add_ambient_mote(const render_pass::AmbientMote& mote) override;

  bool view_restricted() override;
  bool setting_on(RenderSetting which) override;
  void screen_size(int& width, int& height) override;
  bool tilted_view() override;
  bool tile_hidden_in_3d(render_pass::Tile tile) override;
  void pick_ground(int& mx, int& my) override;
  bool map_has_own_click_marks() override { return false; }
  bool crusade_hud_active(int& vuzariv_value, int& zazuvi_value) override;
  bool death_screen_fade(float& fade) override;
  bool has_renderer() override;
  bool achievements_window() override;
  // The mute card is up.
  bool moderation_notice_active() override;
  bool held_item_in_inventory() override;
  int invasion_hud_bottom() override;
  int arena_hud_bottom() override;
  int boss_phase_banner_height() override;
  bool invasion_hud_active() override;
  int builtin_map_index() override;
  std::int32_t animation_counter() override { return 0; }
  std::int64_t server_closing_ms() override;
  void clear_server_closing() override;
  std::int64_t clock_ms() override;
  render_pass::Tile locked_target_tile() override { return {}; }
  const std::string& last_whisper_partner() override;

 private:
  CGame* game() const;
  // Places the camera and leaves the view offsets on the screen.
  void place_screen_camera();
  void draw_floating_texts();
  Screen_OnGame& screen_;
  std::string no_partner_;
};
