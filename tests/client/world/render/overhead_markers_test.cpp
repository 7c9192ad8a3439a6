// The markers over a living object's head, recorded on a box-recording
// renderer, the skull sheet and the picture sink: when each shows, where, and
// how the crosshair and the current target expire.
#include "client/world/render/overhead_markers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/windows/social/dialog_box_party.h"
#include "client/world/player/player_record.h"
#include "client/world/render/label_bars.h"
#include "client/world/render/world_layer_hooks.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/world/hud/hud_recorders.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::test::RecordingSprite;

constexpr int kX = 300;
constexpr int kY = 400;
constexpr int kLabelX = 4;
constexpr int kLabelY = -6;
// With the values above the marker column is x = 300 + 4 = 304 and the label line y = 400 - 6 =
// 394. The expected positions in the tests are offsets from this point.
constexpr int kMx = kX + kLabelX;  // the marker column
constexpr int kMy = kY + kLabelY;
constexpr std::uint16_t kOwnId = 7;
constexpr std::uint16_t kOtherId = 9;

// The field is zeroed first, so a short text leaves no rest of an earlier, longer one. The copy
// stops at N bytes, which means a text of N or more characters leaves the field without a
// terminator. The guild cases below rely on that.
template <std::size_t N>
void set_field(std::array<char, N>& field, const char* text) {
  field.fill('\0');
  std::memcpy(field.data(), text, std::min(std::strlen(text), N));
}

// Holds one state for a stranger (id 9, "Ally") and one for the local player (id 7, "Hero"). Tests
// copy or edit these, draw them once per frame and then read what the renderer, the skull sheet
// and the picture sink recorded.
class OverheadMarkers : public ::testing::Test {
 protected:
  OverheadMarkers() : screen_(&game_) {}

  void SetUp() override {
    // The party window, which names the members, comes with the screen's
    // windows.
    screen_.on_initialize();
    game_.renderer = &renderer_;
    player_.name = "Hero";
    player_.object_id = kOwnId;
    game_.player = &player_;
    // The fixture keeps this raw pointer only to read the recorded draws back; it does not delete
    // the sprite.
    skull_ = new RecordingSprite(4);
    game_.effect_sprites.set(200, skull_);
    // The sink captures this fixture, so TearDown has to replace it before the fixture is gone.
    set_marker_picture_sink([this](const MarkerPictureDraw& d) { pictures_.push_back(d); });
    // Both pictures count as loaded from the start, so a missing picture in a test comes from the
    // rule under test. The two tests about loading switch one flag off themselves.
    game_.m_guild_war_texture_loaded = true;
    game_.m_target_texture_loaded = true;
    // Nothing shows over a plain stranger.
    other_.object_id = kOtherId;
    other_.owner_type = 1;
    set_field(other_.name, "Ally");
    own_.object_id = kOwnId;
    own_.owner_type = 1;
    set_field(own_.name, "Hero");
  }
  // The screen shuts down first, while the renderer and the player are still attached. The
  // pointers are cleared afterwards because renderer_ and player_ are declared after game_ and so
  // are destroyed before it.
  void TearDown() override {
    screen_.on_uninitialize();
    set_marker_picture_sink({});
    game_.renderer = nullptr;
    game_.player = nullptr;
  }

  // One call stands for one frame of one object. The default time of 50000 ms leaves room for
  // start times 10000 ms earlier, which is how the expiry cases are built.
  void draw(const CEntityRenderState& state, std::uint32_t now = 50000) {
    world_layers::draw_overhead_markers(screen_, state, kX, kY, kLabelX, kLabelY, 10, 12, now);
  }

  // The cast result is dereferenced unchecked, so this works only after SetUp has run
  // on_initialize and the party window exists.
  DialogBox_Party& party() {
    return *dynamic_cast<DialogBox_Party*>(screen_.dialogs()->get_dialog(kPartyWindowId));
  }

  // Empties the recordings only. Game fields, markers and party tables keep their values, so a
  // loop over cases must set each of those again itself.
  void clear() {
    renderer_.boxes.clear();
    skull_->clear();
    pictures_.clear();
  }

  qm::test::FreshStatics statics_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  Screen_OnGame screen_;
  qm::test::BoxRecorder renderer_;
  CPlayer player_;
  RecordingSprite* skull_ = nullptr;
  std::vector<MarkerPictureDraw> pictures_;
  CEntityRenderState other_;
  CEntityRenderState own_;
};

// ---- crosshair

TEST(CrosshairShape, PulsesAndBobsWithTheTime) {
  // dy is the bob alone; the fixed lift of 40 pixels is added in the check. The expected alphas
  // fit 160 + 95 * sin(pi * now / 1000) cut to a whole number: at 250 ms that is 160 + 67.2, so
  // 227.
  struct Case {
    std::uint32_t now;
    int alpha, dy;
  };
  // pi is 3.14159: at 500 ms the pulse stays a hair under full strength.
  const Case cases[] = {{0, 160, 0}, {250, 227, 2}, {500, 254, -4}, {1000, 160, 0}};
  for (const Case& c : cases) {
    const CrosshairShape shape = crosshair_shape(c.now, 50, 100);
    EXPECT_EQ(shape.alpha, c.alpha) << c.now;
    EXPECT_EQ(shape.centre_x, 50) << c.now;
    EXPECT_EQ(shape.centre_y, 100 - 40 + c.dy) << c.now;
  }
}

TEST_F(OverheadMarkers, CrosshairIsDrawnFor10000MsThenItsMarkerIsCleared) {
  // Started at 5000, this marker is exactly 10000 ms old at 15000 and must still draw; one
  // millisecond later it is over. The limit itself is included.
  screen_.target_markers[2] = {kOtherId, 1, 5000};
  // This one is long expired at 15000 too, but it belongs to id 10, which is not drawn here.
  // Expiry is handled only while the marker's own object is drawn.
  screen_.target_markers[3] = {kOtherId + 1, 1, 0};
  draw(other_, 15000);

  const int v = kMx;
  const int w = kMy - 40;  // no bob at 15000 ms
  const RgbaColor colour{255, 40, 40, 160};
  const auto lines = renderer_.of("line");
  // 60 circle pieces of 6 degrees each make the full 360, and the 4 arms of the cross follow them,
  // giving 64 lines.
  ASSERT_EQ(lines.size(), 64u);
  for (const auto& line : lines) EXPECT_TRUE(qm::test::same_colour(line.colour, colour));
  // The circle starts at 0 degrees, 6 degrees a step.
  EXPECT_EQ((std::vector<int>{lines[0].x, lines[0].y, lines[0].w, lines[0].h}),
            (std::vector<int>{v + 10, w, v + 9, w + 1}));
  // Step 15 is at 90 degrees. Offsets are cut and not rounded: after 6 degrees 10 * cos is 9.95
  // and 10 * sin is 1.05, giving 9 and 1 above, and here the offset falls just short of 10 and
  // gives 9.
  EXPECT_EQ((std::vector<int>{lines[15].x, lines[15].y}), (std::vector<int>{v, w + 9}));
  // Left, right, upper and lower arm, in drawing order. Each runs from 10 pixels out to 3 pixels
  // out, which keeps a gap around the 2 by 2 dot in the centre.
  const std::vector<std::vector<int>> cross = {
      {v - 10, w, v - 3, w}, {v + 3, w, v + 10, w}, {v, w - 10, v, w - 3}, {v, w + 3, v, w + 10}};
  for (int i = 0; i < 4; ++i) {
    const auto& l = lines[60 + i];
    EXPECT_EQ((std::vector<int>{l.x, l.y, l.w, l.h}), cross[i]) << i;
  }
  const auto fills = renderer_.of("fill");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ((std::vector<int>{fills[0].x, fills[0].y, fills[0].w, fills[0].h}),
            (std::vector<int>{v - 1, w - 1, 2, 2}));

  clear();
  draw(other_, 15001);
  EXPECT_TRUE(renderer_.boxes.empty());
  // The expired slot is zeroed whole, id and start time included, so it can no longer match this
  // object.
  const TargetMarker& gone = screen_.target_markers[2];
  EXPECT_EQ(gone.id, 0);
  EXPECT_EQ(gone.active, 0);
  EXPECT_EQ(gone.start_ms, 0u);
  // Another object's marker is not touched.
  EXPECT_EQ(screen_.target_markers[3].active, 1);
}

// A frame looks at the first active marker of the object and stops there, whether that marker is
// drawn or expires.
TEST_F(OverheadMarkers, OnlyTheFirstActiveMarkerOfAnObjectCounts) {
  screen_.target_markers[0] = {kOtherId, 0, 15000};  // inactive: skipped
  screen_.target_markers[1] = {kOtherId, 1, 0};      // expired
  screen_.target_markers[2] = {kOtherId, 1, 14000};
  draw(other_, 15000);
  // Slot 1 is found first and cleared, which uses up this frame. Slot 2 is only 1000 ms old but
  // has to wait for the next draw.
  EXPECT_TRUE(renderer_.boxes.empty());
  EXPECT_EQ(screen_.target_markers[1].active, 0);
  EXPECT_EQ(screen_.target_markers[2].active, 1);

  // The next frame the later one is the first.
  draw(other_, 15000);
  EXPECT_EQ(renderer_.of("line").size(), 64u);

  // The first drawn one keeps a later expired one alive.
  clear();
  // Slot 3 is 15000 ms old, yet slot 2 comes before it and is drawn, so slot 3 is not reached and
  // stays active.
  screen_.target_markers[3] = {kOtherId, 1, 0};
  draw(other_, 15000);
  EXPECT_EQ(renderer_.of("line").size(), 64u);
  EXPECT_EQ(screen_.target_markers[3].active, 1);
}

// ---- party health bar

TEST_F(OverheadMarkers, PartyBarShowsListedMembersWithTheirHealth) {
  // The fill is 62 pixels times the health percentage, cut down: 50 gives 31 and 25 gives 15 from
  // 15.5. When both tables know the member, the one by name wins, as 50 against 20 gives 31.
  struct Case {
    const char* what;
    std::uint8_t bars_switch;
    int party_state;
    int owner_type;
    bool own;
    bool listed;
    // An absent entry and an entry of 0 are different cases: absent shows a full bar, 0 shows an
    // empty one that is still drawn.
    std::optional<int> by_name, by_id;
    int fill;  // -1: no bar
  };
  const Case cases[] = {
      {"in neither table: full", 1, 2, 1, false, true, {}, {}, 62},
      {"by name", 1, 2, 4, false, true, 50, 20, 31},
      {"by id", 1, 2, 6, false, true, {}, 25, 15},
      {"request sent", 1, 1, 1, false, true, {}, {}, 62},
      {"empty", 1, 2, 1, false, true, 0, {}, 0},
      {"past 100 held in the bar", 1, 2, 1, false, true, 200, {}, 62},
      {"switch off", 0, 2, 1, false, true, {}, {}, -1},
      {"no party", 1, 0, 1, false, true, {}, {}, -1},
      {"not a player", 1, 2, 10, false, true, {}, {}, -1},
      {"the local player", 1, 2, 1, true, true, {}, {}, -1},
      {"not listed", 1, 2, 1, false, false, 50, {}, -1},
  };
  for (const Case& c : cases) {
    clear();
    CEntityRenderState state = c.own ? own_ : other_;
    state.owner_type = static_cast<std::int16_t>(c.owner_type);
    const std::string name = c.own ? "Hero" : "Ally";
    screen_.party_hp_bars = c.bars_switch;
    screen_.party_status = c.party_state;
    // The member list lives in the window and survives from case to case, so it is emptied before
    // the two names go in.
    party().clear_party();
    party().add_member("Zed");
    // "Allyx" begins with the drawn object's name, so a comparison by prefix would wrongly show a
    // bar. "Zed" goes in first so that the listed name is not the first entry.
    party().add_member(c.listed ? name : "Allyx");
    game_.party_member_hp.clear();
    game_.m_hp_percent_by_object.clear();
    if (c.by_name) game_.party_member_hp[name] = static_cast<std::uint8_t>(*c.by_name);
    if (c.by_id) game_.m_hp_percent_by_object[state.object_id] = static_cast<std::uint8_t>(*c.by_id);

    draw(state);
    const auto fills = renderer_.of("fill");
    if (c.fill < 0) {
      EXPECT_TRUE(fills.empty()) << c.what;
      continue;
    }
    // The left edge is half the width of 62 left of the marker column, 304 - 31 = 273, which
    // centres the bar. The rectangles come from status_bar_rects, so this checks place, fill and
    // colours and not how a bar is built.
    const auto expected = status_bar_rects(kMx - 31, kMy + 5, 62, 7, c.fill,
                                           RgbaColor{5, 25, 5, 180}, RgbaColor{20, 150, 20, 190});
    ASSERT_EQ(fills.size(), expected.size()) << c.what;
    for (std::size_t i = 0; i < fills.size(); ++i) {
      EXPECT_EQ((std::vector<int>{fills[i].x, fills[i].y, fills[i].w, fills[i].h}),
                (std::vector<int>{expected[i].x, expected[i].y, expected[i].width,
                                  expected[i].height}))
          << c.what << " rect " << i;
      EXPECT_TRUE(qm::test::same_colour(fills[i].colour, expected[i].colour)) << c.what;
    }
  }
}

// ---- wanted skull

TEST_F(OverheadMarkers, WantedSkullFollowsTheWantedValuesAndTheSettings) {
  struct Case {
    const char* what;
    bool own;
    int wanted;  // own: the player's value; others: which flag (1 a, 2 b)
    bool invisible;
    bool setting;
    bool last_blood;
    const char* map;
    bool shown;
  };
  const Case cases[] = {
      {"own, not wanted", true, 0, false, true, false, "vuzariv", false},
      {"own, wanted", true, 1, false, true, false, "vuzariv", true},
      {"own, setting off", true, 1, false, false, false, "vuzariv", false},
      {"own, Last Blood arena", true, 1, false, true, true, "fightzone7", false},
      {"own, Last Blood elsewhere", true, 1, false, true, true, "fightzone8", true},
      {"own, arena without the event", true, 1, false, true, false, "fightzone7", true},
      {"other, first flag", false, 1, false, true, false, "vuzariv", true},
      {"other, second flag", false, 2, false, true, false, "vuzariv", true},
      {"other, no flag", false, 0, false, true, false, "vuzariv", false},
      {"other, invisible", false, 1, true, true, false, "vuzariv", false},
      {"own, invisible still sees it", true, 1, true, true, false, "vuzariv", true},
  };
  for (const Case& c : cases) {
    clear();
    CEntityRenderState state = c.own ? own_ : other_;
    state.invisible = c.invisible ? 1 : 0;
    // Each side's source is set while the other stays 0. A skull over the local player can then
    // come only from the player's own value, and one over somebody else only from the two flags of
    // the state.
    player_.wanted = c.own ? c.wanted : 0;
    state.wanted_a = !c.own && c.wanted == 1 ? 1 : 0;
    state.wanted_b = !c.own && c.wanted == 2 ? 1 : 0;
    ConfigManager::get().display.plateShowWanted = c.setting;
    // The event alone or the map alone does not hide the skull; the cases need both the flag and
    // "fightzone7" for that.
    game_.last_blood_event = c.last_blood ? 1 : 0;
    game_.map_key = c.map;

    draw(state);
    if (!c.shown) {
      EXPECT_TRUE(skull_->draws().empty()) << c.what;
      continue;
    }
    ASSERT_EQ(skull_->draws().size(), 1u) << c.what;
    const RecordingSprite::Draw& d = skull_->draws()[0];
    EXPECT_EQ((std::vector<int>{d.x, d.y, d.frame}), (std::vector<int>{kMx - 33, kMy - 130, 0}))
        << c.what;
    EXPECT_EQ(d.params.alpha, 1.0f);
  }
}

// ---- guild-war emblem and target picture

TEST_F(OverheadMarkers, GuildWarEmblemMarksTheEnemyGuildOnTwentyCharacters) {
  // Both emblems share the spot (304, 394 - 110 = 284) and the last number; only the picture tells
  // the enemy guild apart.
  const MarkerPictureDraw ours{MarkerPicture::kGuildWar, float(kMx), float(kMy - 110), 0.75f};
  const MarkerPictureDraw theirs{MarkerPicture::kGuildWarEnemy, float(kMx), float(kMy - 110),
                                 0.75f};
  struct Case {
    const char* what;
    bool own;
    // For the local player this game-wide flag decides whether an emblem shows. For others at_war
    // of their own state decides that, and this flag only helps to choose the enemy picture.
    std::uint8_t war;
    std::uint8_t at_war;
    // The enemy picture needs a non-empty name equal to enemy_guild in its first twenty
    // characters. A 21st letter on the enemy side makes no difference, while a different 20th
    // letter does.
    const char* guild;
    const char* enemy;
    std::optional<MarkerPictureDraw> expected;
  };
  const Case cases[] = {
      {"own, at war", true, 1, 0, "Enemies", "Enemies", ours},
      {"own, at peace", true, 0, 1, "", "", std::nullopt},
      {"enemy member", false, 1, 1, "Enemies", "Enemies", theirs},
      {"other warring guild", false, 1, 1, "Others", "Enemies", ours},
      {"name only starts alike", false, 1, 1, "Enemie", "Enemies", ours},
      {"war flag off", false, 0, 1, "Enemies", "Enemies", ours},
      {"no guild", false, 1, 1, "", "", ours},
      {"not at war", false, 1, 0, "Enemies", "Enemies", std::nullopt},
      // fields that fill their width without a terminator
      {"twenty letters", false, 1, 1, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", theirs},
      {"enemy past twenty", false, 1, 1, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRSTU", theirs},
      {"differs at twenty", false, 1, 1, "ABCDEFGHIJKLMNOPQRSX", "ABCDEFGHIJKLMNOPQRST", ours},
  };
  for (const Case& c : cases) {
    clear();
    CEntityRenderState state = c.own ? own_ : other_;
    state.at_war = c.at_war;
    set_field(state.guild_name, c.guild);
    game_.guild_war = c.war;
    set_field(game_.enemy_guild, c.enemy);

    draw(state);
    if (!c.expected) {
      EXPECT_TRUE(pictures_.empty()) << c.what;
      continue;
    }
    // Comparing the whole list also proves that exactly one picture was drawn.
    EXPECT_EQ(pictures_, std::vector<MarkerPictureDraw>{*c.expected}) << c.what;
  }
}

TEST_F(OverheadMarkers, EmblemNeedsItsPictureAndAPlayer) {
  other_.at_war = 1;
  game_.m_guild_war_texture_loaded = false;
  draw(other_);
  EXPECT_TRUE(pictures_.empty());

  game_.m_guild_war_texture_loaded = true;
  // The state is still at war and the picture is loaded again, so the owner type is the only thing
  // left that can stop the emblem.
  other_.owner_type = 10;
  draw(other_);
  EXPECT_TRUE(pictures_.empty());
}

TEST_F(OverheadMarkers, TargetPictureShowsTheCurrentAndTheTimedTarget) {
  const MarkerPictureDraw picture{MarkerPicture::kTarget, float(kMx), float(kMy - 110), 0.52f};
  struct Case {
    const char* what;
    std::int16_t target;
    std::uint16_t lock_id;
    // A timed target lasts 10000 ms with the limit included: 50000 - 40000 shows, 50000 - 39999 =
    // 10001 does not. The current target needs no time at all.
    std::uint32_t lock_ms;
    std::uint32_t now;
    bool shown;
  };
  const Case cases[] = {
      {"current target", kOtherId, 0, 0, 50000, true},
      {"timed target, last moment", 0, kOtherId, 40000, 50000, true},
      {"timed target over", 0, kOtherId, 39999, 50000, false},
      {"someone else's target", kOtherId + 1, kOtherId + 1, 50000, 50000, false},
  };
  for (const Case& c : cases) {
    clear();
    game_.target_object_id = c.target;
    game_.lock_id = c.lock_id;
    game_.lock_ms = c.lock_ms;
    draw(other_, c.now);
    EXPECT_EQ(pictures_.size(), c.shown ? 1u : 0u) << c.what;
    if (c.shown && !pictures_.empty()) {
      EXPECT_EQ(pictures_[0], picture) << c.what;
    }
  }

  clear();
  game_.target_object_id = kOtherId;
  game_.m_target_texture_loaded = false;
  draw(other_);
  EXPECT_TRUE(pictures_.empty());
}

// Motion 10 counts as dying. The target is dropped before its picture would be drawn, so that same
// frame already shows none.
TEST_F(OverheadMarkers, DyingTargetIsDroppedInItsFirstDyingFrame) {
  game_.target_object_id = kOtherId;
  other_.motion = 10;
  draw(other_);
  EXPECT_EQ(game_.target_object_id, 0);
  EXPECT_TRUE(pictures_.empty());

  // Another object dying leaves the target alone.
  game_.target_object_id = kOtherId + 1;
  draw(other_);
  EXPECT_EQ(game_.target_object_id, kOtherId + 1);
}

// 0 means "no target" in both fields and would equal an object id of 0. The lock time equals the
// draw time, so expiry cannot hide a wrong match.
TEST_F(OverheadMarkers, NoTargetIsNotAnObjectWithoutAnId) {
  CEntityRenderState nameless = other_;
  nameless.object_id = 0;
  game_.target_object_id = 0;
  game_.lock_id = 0;
  game_.lock_ms = 50000;
  draw(nameless);
  EXPECT_TRUE(pictures_.empty());
}

// Every other condition for both pictures is met, so the first draw stays empty for the invisible
// flag alone. Clearing that flag brings both back, the emblem before the target picture.
TEST_F(OverheadMarkers, InvisibleEnemyShowsNeitherEmblemNorTargetPicture) {
  other_.invisible = 1;
  other_.at_war = 1;
  set_field(other_.guild_name, "Enemies");
  game_.guild_war = 1;
  set_field(game_.enemy_guild, "Enemies");
  game_.target_object_id = kOtherId;
  game_.lock_id = kOtherId;
  game_.lock_ms = 50000;
  draw(other_);
  EXPECT_TRUE(pictures_.empty());

  other_.invisible = 0;
  draw(other_);
  ASSERT_EQ(pictures_.size(), 2u);
  EXPECT_EQ(pictures_[0].picture, MarkerPicture::kGuildWarEnemy);
  EXPECT_EQ(pictures_[1].picture, MarkerPicture::kTarget);
}

}  // namespace
