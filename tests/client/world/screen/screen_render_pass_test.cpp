// The game screen's frame drawing, seen through a recording stand-in for the
// rest of the client: order, phases, conditions and the pass's own draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/effects/world_fx/portal_fx.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/rand_script.h"
#include "tests/support/recording_sprite.h"

namespace {

// Drawing calls go into the log in the order they arrive, and their arguments into separate lists.
// Questions are answered from the fields without a log entry, so an expected order names drawing
// steps and phases alone.
class RecordingCalls : public IRenderPassCalls {
 public:
  std::vector<std::string> log;

  // Answers.
  bool restricted = false;
  bool spell_circle = false;
  bool weather = true;
  bool quest_tracker = true;
  bool tilted = false;
  bool hidden_in_3d = false;
  bool own_click_marks = false;
  int pick_shift = 0;
  bool crusade = false;
  // The two values differ so that a test can tell which of them the pass handed to the crusade
  // ground effect.
  int vuzariv = 7;
  int zazuvi = 9;
  bool death_open = false;
  float fade = 0.0f;
  bool renderer = true;
  bool achievements = true;
  bool moderation = false;
  bool held_item = false;
  int invasion_bottom = 0;
  int arena_bottom = 0;
  int boss_banner = 0;
  bool invasion_active = false;
  int map_index = 0;
  std::int32_t anim = 0;
  std::int64_t closing = 0;
  std::int64_t clock = 100000;
  render_pass::Tile locked{};
  std::string partner;

  // What the pass handed over.
  std::vector<render_pass::MarkerDraw> markers;
  // Keeps the position already converted to the screen, as the pass handed it over.
  struct Decor {
    int sprite, x, y, frame;
  };
  std::vector<Decor> decorations;
  std::vector<render_pass::AmbientMote> motes;
  std::vector<int> spell_previews;  // spell, x, y per preview
  std::vector<int> trap_previews;   // x, y per preview
  std::vector<int> crusade_values;
  std::vector<float> tints;
  std::vector<int> closing_seconds;
  std::vector<int> reward_ys;
  std::vector<bool> boss_bars;
  std::vector<std::string> whisper_names;
  int closing_cleared = 0;

  // Runs where the client places the camera.
  std::function<void()> on_placement;

  // The hook runs after the name is logged and before control returns to the pass, so whatever it
  // changes is in force for the steps that follow.
  void call(RenderCall which) override {
    log.emplace_back(render_call_name(which));
    if (which == RenderCall::kCameraPlacement && on_placement) on_placement();
  }
  void phase_begin(int phase) override { log.push_back("begin " + std::to_string(phase)); }
  void phase_end(int phase) override { log.push_back("end " + std::to_string(phase)); }
  void spell_area_preview(int spell, render_pass::Tile t,
                          const render_pass::ViewCorner&) override {
    log.emplace_back("spell_area_preview");
    spell_previews.insert(spell_previews.end(), {spell, t.x, t.y});
  }
  void trap_placement_preview(render_pass::Tile t, const render_pass::ViewCorner&) override {
    log.emplace_back("trap_placement_preview");
    trap_previews.insert(trap_previews.end(), {t.x, t.y});
  }
  void crusade_ground_effect(const std::string&, int value) override {
    log.emplace_back("crusade_ground_effect");
    crusade_values.push_back(value);
  }
  void destination_marker(const render_pass::MarkerDraw& draw) override {
    log.emplace_back("destination_marker");
    markers.push_back(draw);
  }
  void decoration(int sprite, int x, int y, int frame) override {
    log.emplace_back("decoration");
    decorations.push_back({sprite, x, y, frame});
  }
  void death_tint(float strength, float saturation, float brightness, float fourth) override {
    log.emplace_back("death_tint");
    tints.insert(tints.end(), {strength, saturation, brightness, fourth});
  }
  void server_closing_banner(int seconds) override {
    log.emplace_back("server_closing_banner");
    closing_seconds.push_back(seconds);
  }
  void reward_banner(int y) override {
    log.emplace_back("reward_banner");
    reward_ys.push_back(y);
  }
  void boss_bar(bool absent) override {
    log.emplace_back("boss_bar");
    boss_bars.push_back(absent);
  }
  void set_whisper_name(const std::string& name) override {
    log.emplace_back("whisper_name");
    whisper_names.push_back(name);
  }
  void add_ambient_mote(const render_pass::AmbientMote& mote) override {
    log.emplace_back("ambient_mote");
    motes.push_back(mote);
  }

  bool view_restricted() override { return restricted; }
  // The switch has no default case, which lets a compiler point out a new setting without an
  // answer; a value outside the enumeration reads as off.
  bool setting_on(RenderSetting which) override {
    switch (which) {
      case RenderSetting::kShowSpellCircle:
        return spell_circle;
      case RenderSetting::kGfxWeather:
        return weather;
      case RenderSetting::kShowQuestTracker:
        return quest_tracker;
    }
    return false;
  }
  // 800 by 600 gives the flat view its reach in tiles: 800 / 32 = 25 and 600 / 32 = 18, the edges
  // the marker test relies on.
  void screen_size(int& width, int& height) override {
    width = 800;
    height = 600;
  }
  bool tilted_view() override { return tilted; }
  bool tile_hidden_in_3d(render_pass::Tile) override { return hidden_in_3d; }
  // Changes the mouse position in place, as a tilted view would, so a test can check that the pass
  // goes on with the shifted point.
  void pick_ground(int& mx, int& my) override {
    mx += pick_shift;
    my += pick_shift;
  }
  bool map_has_own_click_marks() override { return own_click_marks; }
  // Both values are filled in even when the answer is false, so the outputs do not stay unset.
  bool crusade_hud_active(int& v, int& z) override {
    v = vuzariv;
    z = zazuvi;
    return crusade;
  }
  bool death_screen_fade(float& f) override {
    f = fade;
    return death_open;
  }
  bool has_renderer() override { return renderer; }
  bool achievements_window() override { return achievements; }
  bool moderation_notice_active() override { return moderation; }
  bool held_item_in_inventory() override { return held_item; }
  int invasion_hud_bottom() override { return invasion_bottom; }
  int arena_hud_bottom() override { return arena_bottom; }
  int boss_phase_banner_height() override { return boss_banner; }
  bool invasion_hud_active() override { return invasion_active; }
  int builtin_map_index() override { return map_index; }
  std::int32_t animation_counter() override { return anim; }
  std::int64_t server_closing_ms() override { return closing; }
  // Also zeroes the stored time, so a later frame asks again and finds no closing under way.
  void clear_server_closing() override {
    ++closing_cleared;
    closing = 0;
  }
  std::int64_t clock_ms() override { return clock; }
  render_pass::Tile locked_target_tile() override { return locked; }
  const std::string& last_whisper_partner() override { return partner; }

  long count(const std::string& name) const { return std::count(log.begin(), log.end(), name); }
};

class ScreenRenderPass : public ::testing::Test {
 protected:
  ScreenRenderPass() : screen(&game) {
    screen.set_render_calls(&calls);
    game.now_ms = 50000;
    // Tile (100, 50) exactly, 3200 / 32 and 1600 / 32, so tile sums in the tests carry no pixel
    // remainder.
    game.camera.x = 3200;
    game.camera.y = 1600;
  }
  ~ScreenRenderPass() override { screen.set_render_calls(nullptr); }

  void set_ping(int index, std::uint32_t time, std::uint8_t shown) {
    MapPing& ping = screen.map_pings[static_cast<std::size_t>(index)];
    ping.time = time;
    ping.active = shown;
  }
  std::uint8_t ping_shown(int index) const {
    return screen.map_pings[static_cast<std::size_t>(index)].active;
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame screen;
  RecordingCalls calls;
};

// The whole frame in order, phases included, with the world's own draws
// (marker, decorations, ambience) switched off by their conditions.
const std::vector<std::string> kFullFrame = {
    "windows_update", "map3d_quality", "gfx_hint_watchdog", "patch_notes_check",
    "motion_offsets", "camera_placement", "death_replay_update", "map3d_prepare",
    "begin 2", "ground_tiles", "trap_ground_marks", "map_decorations", "end 2",
    "begin 3", "effect_lights", "end 3",
    "background_grid", "trap_placement_preview", "ground_marks", "ground_marks_upper",
    "teleport_glows", "weather_ground", "crusade_ground_effect",
    "particle_effects", "weapons_on_back", "effect_sprites", "sprite_shader_effects",
    "age_effect_sprites", "age_sprite_shader_effects", "ground_ui_effects", "age_click_marks",
    "impact_shakes", "hd_spell_effects",
    "begin 11", "map3d_scene", "end 11",
    "effect_ground_types", "animated_ground_effects", "prepare_world_pass",
    "begin 4", "world_objects", "end 4",
    "flyover_shadows",
    "begin 5", "effects", "mount_effects", "ground_effects", "ground_effects_upper",
    "monster_effects", "monster_effects_upper", "sprite_shader_passes",
    "sprite_shader_overlays", "end 5",
    "begin 6", "weather", "end 6",
    "begin 7", "floating_texts", "end 7",
    "map3d_end_view", "emote_wheel", "lighting_params", "scene_lights", "ambient_particles",
    "pending_light_batches", "teleport_overlay", "particle_effects_late",
    "death_replay_capture", "arena_split_view", "end_boss_pan",
    "compact_hud", "quest_tracker",
    "begin 8", "windows_draw", "end 8",
    "trap_bar", "mastery_hud", "moderation_cards", "tutorial_guide", "tutorial_overlay",
    "event_status_hud", "invasion_hud", "survival_hud", "game_prompts",
    "begin 9", "arena_hud", "event_news_panel", "wanted_board_plate", "crusade_placement",
    "event_scoreboard", "talent_notice", "reward_banner", "achievement_toast", "waiting_for_server",
    "chat_input_bar", "emoji_picker", "event_message_log", "timed_notices",
    "derozuraz_counters", "world_overlay", "timed_announcement", "map_name_banner",
    "mail_badge", "event_timers", "world_overlay_late", "boss_bar", "boss_phase_banner",
    "kill_table", "slime_king_board", "invasion_hud_late", "hud_elements", "whisper_name",
    "end 9",
    "boss_cinematic_overlay", "event_banner", "death_replay_viewer"};

TEST_F(ScreenRenderPass, WholeFrameInOrderWithPhases) {
  screen.on_render();
  // An exact comparison, so a step added, dropped or moved fails here. The phases open in the
  // order 2, 3, 11 and then 4 to 9, and each is closed before the next one opens.
  EXPECT_EQ(calls.log, kFullFrame);
}

TEST_F(ScreenRenderPass, SpectatorCommandViewEndsAfterTheChatBar) {
  calls.restricted = true;
  calls.death_open = true;
  calls.fade = 0.4f;
  screen.on_render();
  // Stops the test on a short log, because the iterator end() - 3 below needs at least three
  // entries.
  ASSERT_GE(calls.log.size(), 3u);
  const std::vector<std::string> tail(calls.log.end() - 3, calls.log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"arena_split_view", "end_boss_pan", "chat_input_bar"}));
  EXPECT_EQ(calls.count("chat_input_bar"), 1);
  // The world and its lighting still come, tinted by the death screen.
  EXPECT_EQ(calls.count("world_objects"), 1);
  EXPECT_EQ(calls.count("scene_lights"), 1);
  EXPECT_EQ(calls.count("death_tint"), 1);
  for (const char* absent : {"windows_draw", "quest_tracker", "event_status_hud", "game_prompts",
                             "held_item_tooltip", "reward_banner", "whisper_name", "begin 8",
                             "begin 9"}) {
    EXPECT_EQ(calls.count(absent), 0) << absent;
  }
}

TEST_F(ScreenRenderPass, ConditionalSteps) {
  // Turns off settings that are on by default. The notice, the tooltip and the death tint need no
  // change here, as their conditions already start out false.
  calls.weather = false;
  calls.quest_tracker = false;
  calls.renderer = false;
  calls.achievements = false;
  screen.on_render();
  for (const char* absent :
       {"weather_ground", "quest_tracker", "reward_banner", "achievement_toast", "player_notice",
        "held_item_tooltip", "torch_flames", "death_tint"}) {
    EXPECT_EQ(calls.count(absent), 0) << absent;
  }

  // The log builds up across frames, so it is emptied to make the counts of 1 belong to the second
  // frame alone.
  calls.log.clear();
  calls.moderation = true;
  calls.held_item = true;
  calls.renderer = true;
  calls.death_open = true;
  calls.fade = 0.75f;
  screen.on_render();
  EXPECT_EQ(calls.count("player_notice"), 1);
  EXPECT_EQ(calls.count("held_item_tooltip"), 1);
  // The fade is passed on unchanged as the strength; the other three numbers are fixed by the
  // pass. 0.75 is exact in binary, and the rest compare equal as the same float constants.
  EXPECT_EQ(calls.tints, (std::vector<float>{0.75f, 0.65f, 0.45f, 1.0f}));
}

TEST_F(ScreenRenderPass, PingShownAtFiveSecondsGoneAfter) {
  // Ages of exactly 5000 ms and 5001 ms stand on either side of the limit, so the comparison must
  // keep the first and clear the second.
  set_ping(0, 50000 - 5000, 1);
  set_ping(1, 50000 - 5001, 1);
  set_ping(2, 50000 - 9000, 0);
  // A high index, so that a sweep stopping after the first few pings would leave this one showing.
  set_ping(14, 50000 - 6000, 1);
  screen.on_render();
  EXPECT_EQ(ping_shown(0), 1);
  EXPECT_EQ(ping_shown(1), 0);
  EXPECT_EQ(ping_shown(2), 0);
  EXPECT_EQ(ping_shown(14), 0);
  // One more millisecond takes ping 0 from 5000 to 5001 and over the limit.
  game.now_ms += 1;
  screen.on_render();
  EXPECT_EQ(ping_shown(0), 0);
}

TEST_F(ScreenRenderPass, CityAmbienceAtMostOncePerThirtyThreeMs) {
  calls.map_index = render_pass::kMapDruncnCity;
  // Holds the time of the last mote. Zero puts it 50000 ms back, so one is due in the first frame.
  screen.render_value = 0;
  // The order of the draws matters: the third value sets x and the second sets y. 900 % 799 = 101
  // gives x 3301, and 700 % 599 = 101 gives y 1701. A swapped or extra draw would change the
  // positions.
  qm::test::RandScript rand({85, 700, 900}, 1);
  screen.on_render();
  ASSERT_EQ(calls.motes.size(), 1u);
  EXPECT_EQ(calls.motes[0].source_x, 3200 + 900 % 799);
  EXPECT_EQ(calls.motes[0].source_y, 1600 + 700 % 599);
  // The flag is kept in an unsigned byte, so -5 is stored as 251.
  EXPECT_EQ(calls.motes[0].flag, static_cast<std::uint8_t>(-5));
  EXPECT_EQ(screen.render_value, 50000);
  EXPECT_EQ(rand.draws(), 3u);

  // 32 ms is one short of the interval. Nothing may be drawn from the random sequence either,
  // which is why the draw count is checked along with the motes.
  game.now_ms += 32;
  screen.on_render();
  EXPECT_EQ(calls.motes.size(), 1u);
  EXPECT_EQ(rand.draws(), 3u) << "no draws while waiting";
  game.now_ms += 1;
  screen.on_render();
  EXPECT_EQ(calls.motes.size(), 2u);
  EXPECT_EQ(screen.render_value, 50033);

  // A whole second passes first, so the missing mote is due to the map and not to the interval.
  calls.map_index = 24;
  game.now_ms += 1000;
  screen.on_render();
  EXPECT_EQ(calls.motes.size(), 2u) << "other maps have no ambience";
}

TEST_F(ScreenRenderPass, DecorationsPerMap) {
  calls.anim = 29;
  calls.map_index = render_pass::kMapInferniaA;
  // The decorations have fixed world positions. From this camera the first one, at (1296, 1283),
  // comes out at (1296 - 1000, 1283 - 1100) = (296, 183).
  game.camera.x = 1000;
  game.camera.y = 1100;
  screen.on_render();
  ASSERT_EQ(calls.decorations.size(), 5u);
  EXPECT_EQ(calls.decorations[0].sprite, 89);
  EXPECT_EQ(calls.decorations[0].x, 296);
  EXPECT_EQ(calls.decorations[0].y, 183);
  EXPECT_EQ(calls.decorations[0].frame, 5);
  EXPECT_EQ(calls.decorations[4].sprite, 93);
  // Flat, after the tilted view has ended.
  const auto end_view = std::find(calls.log.begin(), calls.log.end(), "map3d_end_view");
  const auto first = std::find(calls.log.begin(), calls.log.end(), "decoration");
  EXPECT_LT(end_view, first);

  // The list keeps growing from frame to frame, so without clearing it the count would include the
  // five from the map before.
  calls.decorations.clear();
  calls.map_index = render_pass::kMapInferniaB;
  screen.on_render();
  EXPECT_EQ(calls.decorations.size(), 4u);

  calls.decorations.clear();
  calls.map_index = 5;
  screen.on_render();
  EXPECT_TRUE(calls.decorations.empty());
}

TEST_F(ScreenRenderPass, MarkerVisibility) {
  // Camera tile (100, 50); the flat view spans 25 x 18 further tiles.
  struct Case {
    bool tilted;
    bool hidden;
    bool own_marks;
    int x;
    int y;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {false, false, false, 110, 60, true},
      {false, false, false, 125, 68, true},   // right and bottom edges
      {false, false, false, 126, 60, false},  // one tile right of the view
      {false, false, false, -1, -1, false},
      {true, false, false, 126, 60, true},
      {true, false, false, 300, 2, true},
      {true, true, false, 110, 60, false},
      {true, false, false, -1, 60, false},
      {false, false, true, 110, 60, false},
      {true, false, true, 110, 60, false},
  };
  // The flat view takes x up to 100 + 25 = 125 and y up to 50 + 18 = 68, both included. The tilted
  // view ignores those edges and goes by the hidden answer, which is why (300, 2) is drawn there.
  // A coordinate of -1 and a map with its own click marks rule the marker out in both.
  for (const Case& c : cases) {
    calls.markers.clear();
    calls.tilted = c.tilted;
    calls.hidden_in_3d = c.hidden;
    calls.own_click_marks = c.own_marks;
    screen.marker_tile = {c.x, c.y};
    screen.on_render();
    EXPECT_EQ(calls.markers.size(), c.drawn ? 1u : 0u) << c.x << "," << c.y << " tilted "
                                                       << c.tilted;
  }
  calls.markers.clear();
  calls.tilted = false;
  calls.own_click_marks = false;
  // Sets 3600 ms, 45 steps of 80 ms, because the picture's frame follows this clock and not
  // game.now_ms.
  calls.clock = 80 * 45;
  screen.marker_tile = {110, 60};
  screen.on_render();
  ASSERT_EQ(calls.markers.size(), 1u);
  // World pixels less the camera less a fixed offset of the picture: 3520 - 3200 - 96 = 224 across
  // and 1920 - 1600 - 69 = 251 down.
  EXPECT_EQ(calls.markers[0].x, 110 * 32 - 3200 - 96);
  EXPECT_EQ(calls.markers[0].y, 60 * 32 - 1600 - 69);
  EXPECT_EQ(calls.markers[0].frame, 15);
  // Between the floating texts and the end of the tilted view.
  const auto texts = std::find(calls.log.begin(), calls.log.end(), "floating_texts");
  const auto marker = std::find(calls.log.begin(), calls.log.end(), "destination_marker");
  const auto end_view = std::find(calls.log.begin(), calls.log.end(), "map3d_end_view");
  // The log has not been cleared since the first case, so the searches find that first frame,
  // which did draw a marker.
  EXPECT_LT(texts, marker);
  EXPECT_LT(marker, end_view);
}

// An animated gate portal stands on the marked tile instead of the default
// picture, only while its kind is known and its glow sheet loaded.
TEST_F(ScreenRenderPass, TheGatePortalTakesTheMarkersPlace) {
  namespace portals = qm::client::portal_fx;
  screen.marker_tile = {110, 60};
  // Of the kinds tried with the sheet loaded, 2 is the one that replaces the marker; 0, 3 and 5
  // leave it. Kind 2 without the sheet also keeps it, so the marked tile does not end up with
  // neither picture.
  const struct {
    int kind;
    bool glow_loaded;
    bool marker;
  } cases[] = {{0, true, true}, {3, true, true}, {2, false, true}, {2, true, false}, {5, true, true}};
  for (const auto& c : cases) {
    game.effect_sprites.set(263, c.glow_loaded ? new qm::test::RecordingSprite(48) : nullptr);
    portals::set_gate_kind(c.kind);
    calls.markers.clear();
    screen.on_render();
    EXPECT_EQ(calls.markers.size(), c.marker ? 1u : 0u) << c.kind << " glow " << c.glow_loaded;
  }
  // The kind is set through a free function and is not part of the fixture, so it would carry over
  // into later tests if it were left at another value.
  portals::set_gate_kind(0);
}

// The camera moves in the pass's own placement step; what is drawn after it
// takes this frame's camera and view, not last frame's.
TEST_F(ScreenRenderPass, DrawsFromTheCameraPlacedThisFrame) {
  calls.map_index = render_pass::kMapInferniaA;
  calls.anim = 0;
  // The camera starts at (3200, 1600) from the fixture and moves only in this hook. A position
  // worked out before the placement step would miss the numbers below: the first decoration would
  // land at 1296 - 3200 = -1904.
  calls.on_placement = [this] {
    game.camera.x = 1000;
    game.camera.y = 1100;
    // Agrees with the new camera: 30 + 1 tiles and 8 pixels make 1000, and 30 + 4 tiles and 12
    // pixels make 1100.
    screen.view_origin_x = 30;
    screen.view_tile_x = 1;
    screen.view_pixel_x = 8;
    screen.view_origin_y = 30;
    screen.view_tile_y = 4;
    screen.view_pixel_y = 12;
  };
  // With the mouse in the corner, the previewed tile depends on the view fields alone.
  screen.mouse_x = 0;
  screen.mouse_y = 0;
  screen.marker_tile = {40, 40};
  screen.on_render();
  ASSERT_FALSE(calls.decorations.empty());
  EXPECT_EQ(calls.decorations[0].x, 1296 - 1000);
  EXPECT_EQ(calls.decorations[0].y, 1283 - 1100);
  // Tile (40, 40) is in view from the new camera tile (31, 34) but left of the old one at x 100,
  // so drawing the marker at all already shows which camera was used.
  ASSERT_EQ(calls.markers.size(), 1u);
  EXPECT_EQ(calls.markers[0].x, 40 * 32 - 1000 - 96);
  ASSERT_EQ(calls.trap_previews.size(), 2u);
  // (31 * 32 + 8 - 17) / 32 + 1 and (34 * 32 + 12 - 17) / 32 + 1
  EXPECT_EQ(calls.trap_previews[0], 31);
  // Whole division gives 1083 / 32 = 33, and the added one makes 34; the x value comes from 983 /
  // 32 = 30 in the same way.
  EXPECT_EQ(calls.trap_previews[1], 34);
}

TEST_F(ScreenRenderPass, SpellCircleOnlyForSpellsWithTheSetting) {
  // The view corner is 90 + 10 = 100 and 45 + 5 = 50 in tiles, the same as the fixture's camera.
  screen.view_origin_x = 90;
  screen.view_tile_x = 10;
  screen.view_origin_y = 45;
  screen.view_tile_y = 5;
  screen.mouse_x = 400;
  screen.mouse_y = 300;
  struct Case {
    std::uint8_t pointing;
    int action;
    bool setting;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {1, 150, true, true},  {1, 100, true, true},  {1, 199, true, true},
      {1, 200, true, false}, {1, 99, true, false},  {1, 150, false, false},
      {0, 150, true, false},
  };
  // A preview needs pointing mode, the setting and an action from 100 to 199; 99 and 200 check
  // both ends, and the last two cases drop one of the other conditions.
  for (const Case& c : cases) {
    calls.spell_previews.clear();
    screen.pointing_mode = c.pointing;
    screen.pointing_action = c.action;
    calls.spell_circle = c.setting;
    screen.on_render();
    EXPECT_EQ(calls.spell_previews.empty(), !c.drawn) << c.action;
  }
  calls.spell_previews.clear();
  // The trap preview is handed over in ordinary frames too, so the loop above has left entries
  // that would spoil the comparison.
  calls.trap_previews.clear();
  screen.pointing_mode = 1;
  // The spell number is the action less 100, so 142 must be reported as 42.
  screen.pointing_action = 142;
  calls.spell_circle = true;
  // Moves the picked point from (400, 300) to (432, 332); both previews must use the moved point,
  // so they agree on the tile.
  calls.pick_shift = 32;
  screen.on_render();
  // (100 * 32 + 432 - 17) / 32 + 1 = 113, (50 * 32 + 332 - 17) / 32 + 1 = 60
  EXPECT_EQ(calls.spell_previews, (std::vector<int>{42, 113, 60}));
  EXPECT_EQ(calls.trap_previews, (std::vector<int>{113, 60}));

  calls.spell_previews.clear();
  // A locked target takes the place of the tile under the mouse. Its y of 0 still counts as a
  // tile, because x is set.
  calls.locked = {77, 0};
  screen.on_render();
  EXPECT_EQ(calls.spell_previews, (std::vector<int>{42, 77, 0}));
}

TEST_F(ScreenRenderPass, BannersCrusadeAndWhisper) {
  // The banner goes below the lower of the two displays: 122 is 100 + 22, while the arena's 90 has
  // no effect.
  calls.invasion_bottom = 100;
  calls.arena_bottom = 90;
  // Just over four seconds left is shown as 5, so a started second counts as a whole one.
  calls.closing = calls.clock + 4001;
  calls.crusade = true;
  // The map key picks which crusade value is used: 9 belongs to this key, and 7 would mean the
  // other one was taken.
  game.map_key = "zazuvi";
  // With no target chosen, the name shown falls back to the last whisper partner.
  game.whisper_target.clear();
  calls.partner = "Tor";
  calls.invasion_active = true;
  screen.on_render();
  EXPECT_EQ(calls.reward_ys, (std::vector<int>{122}));
  EXPECT_EQ(calls.closing_seconds, (std::vector<int>{5}));
  EXPECT_EQ(calls.crusade_values, (std::vector<int>{9}));
  EXPECT_EQ(calls.whisper_names, (std::vector<std::string>{"Tor"}));
  EXPECT_EQ(calls.boss_bars, (std::vector<bool>{false}));

  // The closing time is now 2001 ms in the past, so the pass clears it and shows no further
  // banner; the count of banners stays at 1.
  calls.closing = calls.clock - 2001;
  // The partner is still set, so this shows that a chosen target takes precedence over it.
  game.whisper_target = "Mira";
  screen.on_render();
  EXPECT_EQ(calls.closing_cleared, 1);
  EXPECT_EQ(calls.closing_seconds.size(), 1u);
  EXPECT_EQ(calls.whisper_names.back(), "Mira");
}

}  // namespace
