// The boss health bar in a game screen with a fake clock: which drawn boss
// the world pass hands it, how long the shown one stays, its trailing damage,
// the half-health roar, the counting percentage, the hand-off to the invasion
// HUD and the drawing steps on a recording renderer.
#include "client/windows/boss/boss_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/color_rules.h"
#include "client/windows/boss/boss_cinematic.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/invasion_hud.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using Shape = qm::test::RecordingRenderer::ShapeCall;

constexpr int kPivot = 100;
constexpr int kViewTile = 30;
constexpr int kPixelX = 8;
constexpr int kPixelY = 4;
constexpr int kX0 = 800 / 2 - 59;
constexpr int kY0 = 44;
constexpr std::uint16_t kDemon = 100;
constexpr std::uint16_t kDragon = 97;
constexpr std::uint16_t kHellclaw = 81;
constexpr char kDemonRoar[] = "music/roar_black_demon.wav";
constexpr char kDragonRoar[] = "music/roar_eternal_dragon.wav";

class BossBar : public ::testing::Test {
 protected:
  BossBar() : screen(&game), calls(screen) {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    game.renderer = &renderer;
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(kPivot, kPivot);
    player.name = "Hero";
    player.object_id = 7;
    player.appearance_type = 1;
    player.x = 135;
    player.y = 136;
    player.hp = 10;
    game.player = &player;
    name_npc(3, "Black demon");
    name_npc(4, "Eternal dragon");
    name_npc(5, "Hellclaw");
    AudioManager::instance().clear_sound_file_requests();
  }
  ~BossBar() override {
    AudioManager::instance().clear_sound_file_requests();
    game.player = nullptr;
    game.renderer = nullptr;
    qm::shared::set_time_ms_source({});
  }

  void name_npc(int index, const std::string& name) {
    NpcType& npc = game.npc_types[static_cast<std::size_t>(index)];
    npc.present = 1;
    npc.name = name;
  }

  // One frame: the world pass's offers, then the render pass's bar.
  struct Offer {
    std::uint16_t id;
    std::uint16_t type;
    std::uint16_t npc;
    int distance;
    int x;
    int y;
  };
  void frame(const std::vector<Offer>& offers, bool draw = true) {
    record->clear();
    renderer.shapes.clear();
    text.clear();
    reset_boss_bar_candidate();
    for (const Offer& o : offers) offer_boss_bar_candidate(o.id, o.type, o.npc, o.distance, o.x, o.y);
    calls.boss_bar(draw);
  }
  void frame_with(std::uint16_t id, std::uint16_t type, int x = 400, int y = 300) {
    frame({{id, type, 3, 4, x, y}});
  }
  std::uint16_t shown_id() const { return boss_bar_state().shown.entry.object_id; }
  int roars(const char* path) const {
    const auto& asked = AudioManager::instance().sound_file_requests();
    return static_cast<int>(std::count(asked.begin(), asked.end(), std::string(path)));
  }
  std::string percent_drawn() const {
    for (const auto& t : text.texts()) {
      if (!t.text.empty() && t.text.back() == '%') return t.text;
    }
    return "";
  }
  std::vector<Shape> fills_at(int x, int y, int w, int h) const {
    std::vector<Shape> out;
    for (const Shape& s : renderer.shapes) {
      if (s.kind == Shape::kFill && s.x == x && s.y == y && s.width == w && s.height == h) {
        out.push_back(s);
      }
    }
    return out;
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame screen;
  RenderPassCalls calls;
  CPlayer player;
  std::int64_t now = 100000;
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRenderer renderer{record};
  qm::test::RecordingText text;
};

TEST_F(BossBar, TheTenTypesAreTheOneTableOfBosses) {
  for (std::size_t i = 0; i < kBossBarTypes; ++i) {
    EXPECT_TRUE(is_boss_type(boss_bar_types[i]));
    EXPECT_TRUE(is_boss_owner_type(boss_bar_types[i])) << "the labels ask the same table";
    EXPECT_EQ(boss_bar_type_index(boss_bar_types[i]), static_cast<int>(i));
  }
  for (int other : {0, 1, 10, 99, 127, 129, 65535, -100}) {
    EXPECT_FALSE(is_boss_type(other)) << other;
    EXPECT_FALSE(is_boss_owner_type(other)) << other;
  }
}

TEST_F(BossBar, TheNearestBossWinsAndTheFirstOfEqualsKeepsIt) {
  struct Case {
    const char* what;
    std::vector<Offer> offers;
    int expected_id;
  };
  const std::vector<Case> cases = {
      {"nearer later", {{11, kDemon, 3, 6, 400, 300}, {12, kDragon, 4, 2, 300, 300}}, 12},
      {"nearer first", {{11, kDemon, 3, 2, 400, 300}, {12, kDragon, 4, 6, 300, 300}}, 11},
      {"equal", {{11, kDemon, 3, 5, 400, 300}, {12, kDragon, 4, 5, 300, 300}}, 11},
      {"not a boss", {{13, 10, 3, 0, 400, 300}, {12, kDragon, 4, 5, 300, 300}}, 12},
      {"nothing", {{13, 10, 3, 0, 400, 300}}, 0},
  };
  for (const Case& c : cases) {
    reset_boss_bar_candidate();
    for (const Offer& o : c.offers) offer_boss_bar_candidate(o.id, o.type, o.npc, o.distance, o.x, o.y);
    int id = 0;
    int type = 0;
    EXPECT_EQ(boss_bar_candidate(id, type), c.expected_id != 0) << c.what;
    EXPECT_EQ(id, c.expected_id) << c.what;
    if (c.expected_id == 11) {
      EXPECT_EQ(type, kDemon) << c.what;
    }
    if (c.expected_id == 12) {
      EXPECT_EQ(type, kDragon) << c.what;
    }
  }
}

TEST_F(BossBar, ANewBossNeedsRoomFromTheEdgesButTheShownOneStaysAnywhereOnScreen) {
  struct Case {
    int x, y;
    bool new_taken, shown_kept;
  };
  const std::vector<Case> cases = {
      {40, 300, false, true},   {47, 300, false, true},  {48, 300, true, true},
      {752, 300, true, true},   {753, 300, false, true}, {0, 300, false, true},
      {800, 300, false, true},  {801, 300, false, false}, {-1, 300, false, false},
      {400, 104, true, true},   {400, 103, false, true}, {400, 56, false, true},
      {400, 55, false, false},  {400, 530, true, true},  {400, 531, false, true},
      {400, 600, false, true},  {400, 601, false, false},
  };
  for (const Case& c : cases) {
    reset_boss_bar();
    frame({{21, kDemon, 3, 4, c.x, c.y}});
    EXPECT_EQ(shown_id() == 21, c.new_taken) << "new at " << c.x << "," << c.y;

    reset_boss_bar();
    frame_with(21, kDemon);
    ASSERT_EQ(shown_id(), 21);
    // A nearer boss in the middle loses to the shown one wherever it may stand.
    reset_boss_bar_candidate();
    offer_boss_bar_candidate(22, kDragon, 4, 0, 400, 300);
    offer_boss_bar_candidate(21, kDemon, 3, 9, c.x, c.y);
    int id = 0;
    int type = 0;
    ASSERT_TRUE(boss_bar_candidate(id, type));
    EXPECT_EQ(id == 21, c.shown_kept) << "shown at " << c.x << "," << c.y;
  }
}

TEST_F(BossBar, ABossGoneForMoreThan600MsIsForgottenAndANearerOneTakesOverOnlyThen) {
  frame_with(31, kDemon);
  ASSERT_EQ(shown_id(), 31);
  now += 600;
  frame({});
  EXPECT_EQ(shown_id(), 31) << "600 ms without it";
  now += 1;
  frame({});
  EXPECT_EQ(shown_id(), 0);
  EXPECT_EQ(boss_bar_state().shown.entry.index, -1);

  frame_with(31, kDemon);
  now += 16;
  frame({{32, kDragon, 4, 1, 400, 300}, {31, kDemon, 3, 8, 400, 300}});
  EXPECT_EQ(shown_id(), 31) << "the shown boss keeps the bar against a nearer one";
  now += 16;
  frame({{32, kDragon, 4, 1, 400, 300}});
  EXPECT_EQ(shown_id(), 32) << "once it is not offered the nearer one takes it";
  EXPECT_EQ(boss_bar_state().shown.name, "ETERNAL DRAGON");
}

TEST_F(BossBar, HalfHealthRoarsOnceForTheTwoRoaringBossesOnly) {
  struct Case {
    std::uint16_t type;
    std::vector<int> hp;
    int demon_roars, dragon_roars;
  };
  const std::vector<Case> cases = {
      {kDemon, {60, 40}, 1, 0},
      {kDemon, {60, 40, 60, 40, 30}, 1, 0},
      {kDemon, {60, 50}, 1, 0},
      {kDemon, {60, 51}, 0, 0},
      {kDemon, {60, 0}, 0, 0},
      {kDemon, {40, 30}, 0, 0},
      {kDemon, {60, 0, 40}, 0, 0},
      {kDragon, {80, 20}, 0, 1},
      {kHellclaw, {60, 40}, 0, 0},
  };
  for (const Case& c : cases) {
    reset_boss_bar();
    AudioManager::instance().clear_sound_file_requests();
    for (int hp : c.hp) {
      game.m_hp_percent_by_object[41] = static_cast<std::uint8_t>(hp);
      now += 16;
      frame_with(41, c.type);
    }
    EXPECT_EQ(roars(kDemonRoar), c.demon_roars) << c.type << " " << ::testing::PrintToString(c.hp);
    EXPECT_EQ(roars(kDragonRoar), c.dragon_roars) << c.type << " " << ::testing::PrintToString(c.hp);
  }
  // A boss seen again after it was forgotten is a new sighting.
  reset_boss_bar();
  AudioManager::instance().clear_sound_file_requests();
  for (int hp : {60, 40}) {
    game.m_hp_percent_by_object[41] = static_cast<std::uint8_t>(hp);
    now += 16;
    frame_with(41, kDemon);
  }
  now += 700;
  frame({});
  for (int hp : {60, 40}) {
    game.m_hp_percent_by_object[41] = static_cast<std::uint8_t>(hp);
    now += 16;
    frame_with(41, kDemon);
  }
  EXPECT_EQ(roars(kDemonRoar), 2);
}

TEST_F(BossBar, HealthOutsideZeroToHundredIsClampedBeforeItDrivesTheBar) {
  game.m_hp_percent_by_object[51] = 250;
  frame_with(51, kDemon);
  EXPECT_FLOAT_EQ(boss_bar_state().shown.hp, 1.0f);
  now += 2000;
  frame_with(51, kDemon);
  EXPECT_EQ(percent_drawn(), "100%");
  EXPECT_EQ(fills_at(kX0, kY0, 160, 1).size(), 1u) << "the fill stops at the trough's end";
  // A drop from there through half still roars.
  game.m_hp_percent_by_object[51] = 40;
  now += 16;
  frame_with(51, kDemon);
  EXPECT_EQ(roars(kDemonRoar), 1);
  // No entry counts as full health.
  reset_boss_bar();
  game.m_hp_percent_by_object.clear();
  frame_with(52, kDemon);
  EXPECT_FLOAT_EQ(boss_bar_state().shown.hp, 1.0f);
}

TEST_F(BossBar, ThePercentageCountsUpWithTheFillAndRoundsUp) {
  game.m_hp_percent_by_object[61] = 37;
  const std::int64_t appear = now;
  struct Step {
    std::int64_t after_ms;
    const char* shown;
  };
  // q = (l - 0.25) / 0.9; t = (1 - (1 - q)^2) * 0.37.
  const std::vector<Step> steps = {
      {0, "0%"}, {250, "0%"}, {260, "1%"}, {700, "28%"}, {1149, "37%"}, {1150, "37%"}, {5000, "37%"},
  };
  for (const Step& s : steps) {
    now = appear + s.after_ms;
    frame_with(61, kDemon);
    EXPECT_EQ(percent_drawn(), s.shown) << s.after_ms << " ms after it appeared";
  }
}

TEST_F(BossBar, AHitFlashesHoldsTheTrailAndThenDrainsIt) {
  game.m_hp_percent_by_object[71] = 80;
  frame_with(71, kDemon);
  now += 2000;
  frame_with(71, kDemon);
  game.m_hp_percent_by_object[71] = 50;
  now += 16;
  frame_with(71, kDemon);
  const BossBarShown& shown = boss_bar_state().shown;
  EXPECT_FLOAT_EQ(shown.flash, 1.0f - 6.0f * 0.016f) << "set, then faded by this frame's step";
  EXPECT_FLOAT_EQ(shown.trailing, 0.8f);
  // The trailing segment from the fill's end to the old health.
  const auto trail = fills_at(kX0 + 80, kY0, 128 - 80, 12);
  ASSERT_EQ(trail.size(), 1u);
  EXPECT_EQ(trail[0].color.r, 255);
  EXPECT_EQ(trail[0].color.a, 217);
  ASSERT_EQ(fills_at(kX0, kY0, 160, 12).size(), 2u) << "the trough and the flash";
  EXPECT_EQ(fills_at(kX0, kY0, 160, 12)[1].color.a, 81);
  EXPECT_EQ(fills_at(kX0 - 42, kY0 - 11, 34, 34).size(), 1u) << "the face flashes too";

  now += 450;
  frame_with(71, kDemon);
  EXPECT_FLOAT_EQ(boss_bar_state().shown.trailing, 0.8f) << "held for 450 ms";
  EXPECT_NEAR(boss_bar_state().shown.flash, 0.904f - 0.6f, 1e-5f)
      << "6 per second, the step capped at 0.1 s";
  now += 1;
  frame_with(71, kDemon);
  EXPECT_NEAR(boss_bar_state().shown.trailing, 0.8f - 0.35f * 0.001f, 1e-5f);
  now += 5000;
  frame_with(71, kDemon);
  EXPECT_NEAR(boss_bar_state().shown.trailing, 0.8f - 0.35f * 0.101f, 1e-5f)
      << "a long frame drains at most 0.1 s worth";
  for (int i = 0; i < 20; ++i) {
    now += 100;
    frame_with(71, kDemon);
  }
  EXPECT_FLOAT_EQ(boss_bar_state().shown.trailing, 0.5f) << "down to the health, not below";
  EXPECT_FLOAT_EQ(boss_bar_state().shown.flash, 0.0f);
  EXPECT_TRUE(std::none_of(renderer.shapes.begin(), renderer.shapes.end(), [](const Shape& s) {
    return s.color.r == 255 && s.color.g == 236 && s.color.b == 190;
  })) << "no trailing segment left";
}

TEST_F(BossBar, TheBarGivesWayWhenTheInvasionHudShowsTheSameBoss) {
  // The invasion HUD asks the boss bar through the query the game installs.
  InvasionView v;
  v.stamp = 1;
  v.wave = 5;
  v.wave_count = 5;
  v.monsters_left = 1;
  v.groups = {{static_cast<std::int16_t>(kHellclaw), 1, 1, 1}};
  game.m_hp_percent_by_object[81] = 40;
  reset_boss_bar_candidate();
  offer_boss_bar_candidate(81, kHellclaw, 5, 3, 400, 300);
  draw_invasion_hud(game, v, 22);
  ASSERT_TRUE(invasion_boss_bar_hidden());
  ASSERT_TRUE(calls.invasion_hud_active());

  record->clear();
  renderer.shapes.clear();
  text.clear();
  // The first frame makes it the tracked boss; once the world pass has reported
  // it, its first sight starts the cut-scene.
  calls.boss_bar(!calls.invasion_hud_active());
  EXPECT_FALSE(boss_cinematic_active());
  note_boss_position(81, 140, 136);
  calls.boss_bar(!calls.invasion_hud_active());
  EXPECT_TRUE(boss_cinematic_active()) << "the cut-scene's trigger still runs";
  EXPECT_EQ(boss_cinematic_state().row->type, kHellclaw);
  skip_boss_cinematic();
  EXPECT_TRUE(renderer.shapes.empty());
  EXPECT_TRUE(record->calls().empty());
  EXPECT_TRUE(text.texts().empty());
  EXPECT_EQ(shown_id(), 81) << "the bar still follows the boss";
  EXPECT_FLOAT_EQ(boss_bar_state().shown.hp, 0.4f);

  reset_boss_bar_candidate();
  offer_boss_bar_candidate(82, kDemon, 3, 3, 400, 300);
  draw_invasion_hud(game, v, 22);
  EXPECT_FALSE(invasion_boss_bar_hidden()) << "another boss keeps its own bar";
}

TEST_F(BossBar, DrawsItsStepsAtTheTopCentre) {
  renderer.image_sizes[kBossBarFacesImage] = {640, 70};
  game.m_hp_percent_by_object[91] = 60;
  frame_with(91, kDemon);
  now += 2000;
  frame_with(91, kDemon);

  const auto* name = text.last("BLACK DEMON");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->x, 400 - 150);
  EXPECT_EQ(name->y, 30);
  EXPECT_EQ(name->w, 300);
  EXPECT_EQ(name->h, 10);
  EXPECT_EQ(name->flags, 5);
  const auto* percent = text.last("60%");
  ASSERT_NE(percent, nullptr);
  EXPECT_EQ(percent->x, kX0);
  EXPECT_EQ(percent->y, kY0);
  EXPECT_EQ(percent->w, 160);
  EXPECT_EQ(percent->h, 12);

  for (int i = 0; i < 20; ++i) {
    const auto row = fills_at(kX0 - 4, kY0 - 4 + i, 168, 1);
    ASSERT_EQ(row.size(), 1u) << "backdrop row " << i;
    EXPECT_EQ(row[0].color.a, 54);
  }
  const auto trough = fills_at(kX0, kY0, 160, 12);
  ASSERT_EQ(trough.size(), 1u) << "no flash without a hit";
  EXPECT_EQ(trough[0].color.a, 162);
  for (int i = 0; i < 12; ++i) {
    const auto row = fills_at(kX0, kY0 + i, 96, 1);
    ASSERT_EQ(row.size(), 1u) << "fill row " << i;
    EXPECT_EQ(row[0].color.a, 255);
  }
  EXPECT_GT(fills_at(kX0, kY0, 96, 1)[0].color.r, fills_at(kX0, kY0 + 11, 96, 1)[0].color.r)
      << "lit from above";
  EXPECT_EQ(fills_at(kX0 + 95, kY0, 1, 12).size(), 1u) << "the fill's edge";
  EXPECT_EQ(fills_at(kX0 - 2, kY0 - 2, 164, 1).size(), 1u);
  EXPECT_EQ(fills_at(kX0 - 2, kY0 + 13, 164, 1).size(), 1u);
  for (int k = 1; k <= 14; ++k) {
    EXPECT_EQ(fills_at(kX0 - 2, kY0 - 2 + k, 1, 1).size(), 1u) << k;
    EXPECT_EQ(fills_at(kX0 + 161, kY0 - 2 + k, 1, 1).size(), 1u) << k;
  }
  const auto outline = std::find_if(renderer.shapes.begin(), renderer.shapes.end(),
                                    [](const Shape& s) { return s.kind == Shape::kOutline; });
  ASSERT_NE(outline, renderer.shapes.end());
  EXPECT_EQ(outline->x, kX0 - 1);
  EXPECT_EQ(outline->y, kY0 - 1);
  EXPECT_EQ(outline->width, 162);
  EXPECT_EQ(outline->height, 14);
  EXPECT_EQ(outline->thickness, 1);
  EXPECT_EQ(outline->color.a, 217);

  // Type 100 is the sixth entry of the table: the sixth face.
  const auto faces = record->names_starting("renderer.draw_image");
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0], std::string("renderer.draw_image ") + kBossBarFacesImage +
                          " 284,18 64x64 src 320,0 64x70 a255");

  renderer.image_sizes[kBossBarFacesImage] = {9, 70};
  now += 16;
  frame_with(91, kDemon);
  EXPECT_TRUE(record->names_starting("renderer.draw_image").empty()) << "too narrow for ten faces";
}

TEST_F(BossBar, ItDropsInFromSixPixelsHigherAndFadesIn) {
  record->set_probe([] {
    char at[16];
    std::snprintf(at, sizeof at, "%.3f", qm::shared::render::ui_opacity);
    return std::string(at);
  });
  game.m_hp_percent_by_object[92] = 60;
  frame_with(92, kDemon);
  now += 100;
  frame_with(92, kDemon);
  // Slide 1 - (1 - 0.1 / 0.45)^3 = 0.529: 2.8 px still to come.
  const auto* name = text.last("BLACK DEMON");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->y, 30 - 3);
  EXPECT_EQ(fills_at(kX0, kY0 - 3, 160, 12).size(), 1u);
  ASSERT_FALSE(record->calls().empty());
  for (const auto& call : record->calls()) EXPECT_EQ(call.state, "0.529") << call.name;
  EXPECT_FLOAT_EQ(qm::shared::render::ui_opacity, 1.0f) << "put back after the bar";

  now += 350;
  frame_with(92, kDemon);
  ASSERT_NE(text.last("BLACK DEMON"), nullptr);
  EXPECT_EQ(text.last("BLACK DEMON")->y, 30);
  EXPECT_EQ(record->calls().front().state, "1.000");
  record->set_probe({});
}

TEST_F(BossBar, LowHealthPulsesTheFill) {
  game.m_hp_percent_by_object[93] = 20;
  frame_with(93, kDemon);
  now += 2000;
  std::vector<int> reds;
  for (int i = 0; i < 8; ++i) {
    now += 120;
    frame_with(93, kDemon);
    const auto row = fills_at(kX0, kY0 + 11, 32, 1);
    ASSERT_EQ(row.size(), 1u);
    reds.push_back(row[0].color.r);
  }
  EXPECT_NE(*std::min_element(reds.begin(), reds.end()), *std::max_element(reds.begin(), reds.end()));
}

// The world pass offers what it draws: bosses only, with their tile distance.
class BossBarInTheWorld : public BossBar {
 protected:
  MapCell& put_living(int x, int y, std::uint16_t id, std::int16_t type, std::int16_t npc) {
    MapCell& c = *game.map_data->cell_at_offset(x - kPivot, y - kPivot);
    c.object_id = id;
    c.object_type = type;
    c.npc_type = npc;
    c.name = "x";
    c.animation.direction = 1;
    return c;
  }
  void world_frame() {
    record->clear();
    renderer.shapes.clear();
    text.clear();
    screen.draw_world_objects(kPivot, kPivot, kViewTile, kViewTile, kPixelX, kPixelY, 5, 5);
    calls.boss_bar(true);
  }
};

TEST_F(BossBarInTheWorld, TheNearestDrawnBossGetsTheBar) {
  put_living(135, 136, 7, 1, -1);
  put_living(140, 138, 101, static_cast<std::int16_t>(kDemon), 3);   // 5 tiles away
  put_living(137, 140, 102, static_cast<std::int16_t>(kDragon), 4);  // 4 tiles away
  put_living(136, 137, 103, 10, 5);                                  // nearest, no boss
  world_frame();
  int id = 0;
  int type = 0;
  ASSERT_TRUE(boss_bar_candidate(id, type));
  EXPECT_EQ(id, 102);
  EXPECT_EQ(type, kDragon);
  EXPECT_EQ(shown_id(), 102);
  EXPECT_NE(text.last("ETERNAL DRAGON"), nullptr);
}

}  // namespace
