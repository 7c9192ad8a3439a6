// The anglers' cast states as the server's notices leave them, the rules that
// drop them, and the cast's geometry (swing, flight, line, idle rod), checked
// without a window; and the scene's place in the standing character's draw.
#include <gtest/gtest.h>

#include <SFML/Graphics/Vertex.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/effects/character/fishing_cast.h"
#include "client/effects/character/fishing_line.h"
#include "client/effects/character/fishing_scene.h"
#include "client/windows/items/item.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/motion_drawers.h"
#include "common/message_reader.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::test::MessageBuilder;

constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr std::uint16_t kAngler = 77;

// The defaults describe a valid cast with the bobber three tiles from the fisher along x.
// Positional initialisers follow this field order, so Notice{0} changes the state and keeps the
// other defaults.
struct Notice {
  std::uint8_t state = 1;
  std::uint16_t fisher_x = 100;
  std::uint16_t fisher_y = 120;
  std::uint16_t bobber_x = 103;
  std::uint16_t bobber_y = 120;
  std::uint16_t duration = 0;
  std::uint8_t tier = 0;
};

// Lays the fields out at fixed offsets: id at 6, state at 8, tier at 9, then five 16-bit values
// from 10 to 18. The tier comes straight after the state here although the struct lists it last.
MessageBuilder notice_bytes(const Notice& n, std::uint16_t id = kAngler) {
  MessageBuilder m(kNotify, fishing::kStateNotifyCode);
  m.u16(6, id).u8(8, n.state).u8(9, n.tier).u16(10, n.fisher_x).u16(12, n.fisher_y);
  m.u16(14, n.bobber_x).u16(16, n.bobber_y).u16(18, n.duration);
  return m;
}

// Feeds a notice straight to the handler with a chosen time, without a game or a clock. The
// builder is a named local so that its bytes outlive the reader made over them.
void apply(const Notice& n, std::uint32_t now, std::uint16_t id = kAngler) {
  const MessageBuilder m = notice_bytes(n, id);
  fishing::on_state_notify(qm::common::MessageReader(m.data(), m.size()), now);
}

// Looks up with find rather than indexing, since indexing would create the entry whose absence a
// test wants to see. The pointer leads into the live table, so fetch it anew after a notice that
// may erase the entry.
const fishing::cast_state* entry(std::uint16_t id = kAngler) {
  const auto& table = fishing::state_table();
  const auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

// The cast tables are reached through free functions and would carry over from one test to the
// next, hence the fresh statics.
class FishingCast : public ::testing::Test {
 protected:
  qm::test::FreshStatics statics;
};

TEST_F(FishingCast, TheCountdownRestartsOnlyWithANewPhaseOrBobberTile) {
  Notice bite;
  bite.state = fishing::kBite;
  bite.duration = 4000;
  bite.tier = 3;
  apply(bite, 1000);
  struct Step {
    const char* what;
    Notice notice;
    std::uint32_t now;
    std::uint32_t start;
  };
  // Each notice is built from the one before and changes a single field, so a restarted countdown
  // can be blamed on that field.
  Notice moved = bite;
  moved.bobber_x = 104;
  Notice walked = moved;
  walked.fisher_x = 101;
  Notice cast = walked;
  cast.state = fishing::kCast;
  const Step steps[] = {
      {"same bite again", bite, 5000, 1000},
      {"a new bobber tile", moved, 6000, 6000},
      {"the fisher tile alone", walked, 7000, 6000},
      {"back to a cast", cast, 8000, 8000},
  };
  // The start follows the steps as 1000, 6000, 6000, 8000, while the update time and the tiles
  // follow every notice. A repeat therefore proves that the cast is alive without prolonging its
  // countdown.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    apply(s.notice, s.now);
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(entry()->start_ms, s.start);
    EXPECT_EQ(entry()->updated_ms, s.now);
    EXPECT_EQ(entry()->fisher_x, s.notice.fisher_x);
    EXPECT_EQ(entry()->bobber_x, s.notice.bobber_x);
  }
}

TEST_F(FishingCast, DurationAndTierAreTakenOnlyInTheirPhases) {
  Notice bite;
  bite.state = fishing::kBite;
  bite.duration = 3000;
  bite.tier = 2;
  apply(bite, 10);
  // The caught notice carries a duration of 999 and tier 4, and neither may replace the bite's
  // 3000 and 2.
  Notice caught = bite;
  caught.state = fishing::kCaught;
  caught.duration = 999;
  caught.tier = 4;
  apply(caught, 20);
  EXPECT_EQ(entry()->duration_ms, 3000u);
  EXPECT_EQ(entry()->tier, 2);
  EXPECT_EQ(entry()->direction, 1);
  Notice cast = caught;
  // Going back to a cast takes the new duration of 1500 but still not the tier 4 that came along
  // from the caught notice.
  cast.state = fishing::kCast;
  cast.duration = 1500;
  apply(cast, 30);
  EXPECT_EQ(entry()->duration_ms, 1500u);
  EXPECT_EQ(entry()->tier, 2);
}

TEST_F(FishingCast, StateZeroRemovesAndAShortNoticeReadsAsZeroFilled) {
  apply(Notice{0}, 5);
  EXPECT_TRUE(fishing::state_table().empty());
  apply(Notice{}, 5);
  // A second angler, id 78, shows that the removal below erases by id and does not empty the
  // table.
  apply(Notice{}, 6, 78);
  apply(Notice{0}, 7);
  EXPECT_EQ(entry(), nullptr);
  EXPECT_NE(entry(78), nullptr);

  // Cut after the state byte: every later field reads as zero.
  MessageBuilder m = notice_bytes(Notice{fishing::kBite, 100, 120, 103, 120, 700, 3});
  // Offsets 0 to 8 remain, so the state is the last byte kept and the tier at 9 is the first one
  // lost. The zeros expected below differ from the values written above, so they must come from
  // the reader.
  m.length(9);
  fishing::on_state_notify(qm::common::MessageReader(m.data(), m.size()), 50);
  ASSERT_NE(entry(), nullptr);
  EXPECT_EQ(entry()->state, fishing::kBite);
  EXPECT_EQ(entry()->fisher_x, 0);
  EXPECT_EQ(entry()->bobber_y, 0);
  EXPECT_EQ(entry()->duration_ms, 0u);
  EXPECT_EQ(entry()->tier, 0);
}

TEST_F(FishingCast, EachPhaseOutlivesItsOwnRule) {
  struct Case {
    const char* what;
    std::uint8_t state;
    std::uint32_t duration;
    std::uint32_t since_start;
    std::uint32_t since_update;
    bool on_tile;
    bool stale;
  };
  // Most limits count from the start of the phase; the open bite, which has no duration, counts
  // from the last notice. A bite of 2000 ms lasts 2000 + 3000 = 5000 ms, a cast without a duration
  // 4000 ms and a catch 1600 ms. Each limit itself is still alive and one millisecond more is
  // stale. State 9 is expected to be stale at 1601 ms, just like a catch.
  const Case cases[] = {
      {"off the fisher tile", 1, 5000, 0, 0, false, true},
      {"cast within its grace", 1, 0, 4000, 4000, true, false},
      {"cast past its grace", 1, 0, 4001, 0, true, true},
      {"cast with duration", 1, 2000, 6000, 0, true, false},
      {"timed bite within", 2, 2000, 5000, 5000, true, false},
      {"timed bite past", 2, 2000, 5001, 0, true, true},
      {"open bite kept by notices", 2, 0, 60000, 12000, true, false},
      {"open bite after 12 s silence", 2, 0, 60000, 12001, true, true},
      {"caught within", 3, 0, 1600, 0, true, false},
      {"caught past", 3, 0, 1601, 0, true, true},
      {"unknown state past", 9, 0, 1601, 0, true, true},
  };
  // Larger than the longest age in the table, 60000, so the unsigned subtractions below do not
  // wrap.
  constexpr std::uint32_t kNow = 100000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fishing::cast_state e;
    e.state = c.state;
    e.fisher_x = 10;
    e.fisher_y = 20;
    e.duration_ms = c.duration;
    e.start_ms = kNow - c.since_start;
    e.updated_ms = kNow - c.since_update;
    // The entry's fisher tile is (10, 20); passing x 11 puts the angler one tile off it, which is
    // stale whatever the times say.
    EXPECT_EQ(fishing::is_stale(e, c.on_tile ? 10 : 11, 20, kNow), c.stale);
  }
}

TEST_F(FishingCast, TheBobberFliesByTheCastDistance) {
  struct Case {
    int dx;
    int dy;
    float flight;
  };
  // The distance is the straight one: 12 and 16 tiles make 20, so that case takes the same 1500 ms
  // as 20 tiles along x. At the short end, no distance and one diagonal tile both give 250 ms.
  for (const Case& c : {Case{0, 0, 250.0f}, Case{1, 1, 250.0f}, Case{10, 0, 962.5f}, Case{12, 16, 1500.0f},
                        Case{20, 0, 1500.0f}}) {
    fishing::cast_state e;
    e.fisher_x = 50;
    e.fisher_y = 50;
    e.bobber_x = static_cast<std::uint16_t>(50 + c.dx);
    e.bobber_y = static_cast<std::uint16_t>(50 + c.dy);
    EXPECT_FLOAT_EQ(fishing::flight_ms(e), c.flight) << c.dx << "," << c.dy;
    // The whole cast is the flight plus a lead-in that depends on the pose flag. Ten tiles take
    // 962.5 + 516 = 1478.5 ms without a pose and 962.5 + 983.3333 = 1945.8333 ms with one.
    EXPECT_FLOAT_EQ(fishing::cast_ms(e), c.flight + 516.0f);
    e.pose_active = 1;
    EXPECT_NEAR(fishing::cast_ms(e), c.flight + 983.3333f, 0.001f);
  }
}

TEST_F(FishingCast, TheRodSwingsBackForwardAndSettles) {
  struct Case {
    float t;
    float angle;
    float fraction;
    float dx;
  };
  // The rod goes back from 26 to -60 degrees in 360 ms, forward to 48 by 600 ms, and rests at 0
  // from 980 ms on. The back swing starts gently: a quarter of the way through, one eighth of its
  // 86 degrees is done. The forward swing starts fast: at 480 ms, half way, 1 - 0.5 cubed = 0.875
  // of its 108 degrees is done, giving 34.5. The fraction and dx move during the forward swing
  // with the same 0.875.
  const Case cases[] = {
      {0.0f, 26.0f, 0.53f, -9.0f},   {90.0f, 26.0f - 86.0f * 0.125f, 0.53f, -9.0f},
      {180.0f, -17.0f, 0.53f, -9.0f}, {360.0f, -60.0f, 0.53f, -9.0f},
      {480.0f, 108.0f * 0.875f - 60.0f, 0.53f + 0.05f * 0.875f, 9.0f * 0.875f - 9.0f},
      {600.0f, 48.0f, 0.58f, 0.0f},  {979.999f, 0.0f, 0.58f, 0.0f},
      {980.0f, 0.0f, 0.58f, 0.0f},   {5000.0f, 0.0f, 0.58f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const fishing::curve_pose p = fishing::cast_curve(c.t);
    EXPECT_NEAR(p.angle_deg, c.angle, 0.01f);
    EXPECT_NEAR(p.fraction, c.fraction, 1e-5f);
    EXPECT_NEAR(p.dx, c.dx, 1e-4f);
    EXPECT_EQ(p.dy, 0.0f);
  }
}

TEST_F(FishingCast, TheRodImageTurnsAboutItsGripAndMirrors) {
  // Image pixel (10, 79) is the grip, so it must land on the given point at any angle; 0.7 radians
  // is an arbitrary one.
  const fishing::point grip = fishing::rod_point(200, 300, false, 0.7f, 10, 79);
  EXPECT_FLOAT_EQ(grip.x, 200.0f);
  EXPECT_FLOAT_EQ(grip.y, 300.0f);
  // Unturned, the tip lies 48 - 10 = 38 right of the grip and 79 - 3 = 76 above it: (238, 224).
  // Mirroring flips the 38 to the left, giving 162, and leaves the height alone.
  const fishing::point tip = fishing::rod_point(200, 300, false, 0.0f, 48, 3);
  EXPECT_FLOAT_EQ(tip.x, 238.0f);
  EXPECT_FLOAT_EQ(tip.y, 224.0f);
  const fishing::point mirrored = fishing::rod_point(200, 300, true, 0.0f, 48, 3);
  EXPECT_FLOAT_EQ(mirrored.x, 162.0f);
  EXPECT_FLOAT_EQ(mirrored.y, 224.0f);
  // A quarter turn lays the rod on its side: up becomes right.
  const fishing::point turned = fishing::rod_point(200, 300, false, static_cast<float>(M_PI / 2), 10, 0);
  EXPECT_NEAR(turned.x, 279.0f, 1e-3f);
  EXPECT_NEAR(turned.y, 300.0f, 1e-3f);
  const fishing::point turned_back = fishing::rod_point(200, 300, true, static_cast<float>(M_PI / 2), 10, 0);
  EXPECT_NEAR(turned_back.x, 121.0f, 1e-3f);
}

TEST_F(FishingCast, TheIdleRodLeansAt26DegreesMirroredForDirections6To8) {
  for (int direction = 1; direction <= 8; ++direction) {
    SCOPED_TRACE(direction);
    // The body is 41 wide, so its centre falls on a half pixel and the rounding shows in the
    // expected grip.
    const fishing::hand_rod rod = fishing::rod_in_hand_pose(100, 40, 141, 140, direction);
    EXPECT_NEAR(rod.angle * 180.0f / static_cast<float>(M_PI), 26.0f, 1e-4f);
    const bool mirrored = direction >= 6;
    EXPECT_EQ(rod.mirror, mirrored);
    // round(120.5) = 121, the hand nine pixels to the facing side.
    EXPECT_EQ(rod.grip.x, mirrored ? 130.0f : 112.0f);
    // The hand sits at 0.53 of the body's height, the fraction the cast curve also starts from: 40
    // + 0.53 * 100 = 93.
    EXPECT_EQ(rod.grip.y, 93.0f);
    const fishing::point tip = fishing::rod_point(rod.grip.x, rod.grip.y, rod.mirror, rod.angle, 48, 3);
    EXPECT_EQ(tip.x > rod.grip.x, !mirrored);
  }
}

TEST_F(FishingCast, TheLineHangsThroughItsPointsAndFillsItsRibbon) {
  const fishing::scene_transforms flat;
  // The curve is cut into 32 equal steps, which makes 33 points and puts the middle at index 16, x
  // 32.
  const auto points = fishing::line_points({0, 0}, {64, 0}, 10.0f, flat, 0.0f, 1.0f);
  ASSERT_EQ(points.size(), 33u);
  EXPECT_FLOAT_EQ(points.front().x, 0.0f);
  EXPECT_FLOAT_EQ(points.back().x, 64.0f);
  EXPECT_FLOAT_EQ(points.back().y, 0.0f);
  // The middle hangs `sag` below the chord.
  EXPECT_FLOAT_EQ(points[16].x, 32.0f);
  EXPECT_FLOAT_EQ(points[16].y, 10.0f);

  std::vector<sf::Vertex> ribbon;
  fishing::append_line_ribbon(ribbon, points, 1.0f);
  ASSERT_EQ(ribbon.size(), static_cast<std::size_t>(fishing::kLineVertices));
  // The first triangle spans the soft edge to the core at the start.
  EXPECT_EQ(ribbon[0].color, sf::Color(242, 230, 179, 0));
  EXPECT_EQ(ribbon[1].color, sf::Color(242, 230, 179, 255));
  EXPECT_NEAR(std::hypot(ribbon[1].position.x - ribbon[0].position.x, ribbon[1].position.y - ribbon[0].position.y),
              0.6f, 1e-4f);
  std::vector<sf::Vertex> dim;
  fishing::append_line_ribbon(dim, points, 0.7f);
  // Brightness scales the colour and not the alpha: 242, 230 and 179 times 0.7 give 169, 161 and
  // 125 once the fraction is dropped. The dimmed core stays opaque.
  EXPECT_EQ(dim[1].color, sf::Color(169, 161, 125, 255));
}

TEST_F(FishingCast, APointAlongTheLineBlendsTheTwoMaps) {
  fishing::scene_transforms t;
  t.b.c = 100.0f;
  t.b.e = 2.0f;
  // At 0.5 the result is the mean of what the two maps give: (10, 10) and (110, 20) make (60, 15).
  const fishing::point half = t.map({10, 10}, 0.5f);
  EXPECT_FLOAT_EQ(half.x, 60.0f);
  EXPECT_FLOAT_EQ(half.y, 15.0f);
  EXPECT_FLOAT_EQ(t.b.scale(), std::sqrt(2.0f));
  // Both ends collapsed to a point: the line still has its 33 points there.
  const auto points = fishing::line_points({5, 5}, {5, 5}, 0.0f, fishing::scene_transforms{}, 0.0f, 0.0f);
  std::vector<sf::Vertex> ribbon;
  fishing::append_line_ribbon(ribbon, points, 1.0f);
  EXPECT_EQ(ribbon.size(), static_cast<std::size_t>(fishing::kLineVertices));
  // The drawn list keeps its room for a whole line from the start.
  EXPECT_GE(fishing::line_vertices().capacity(), static_cast<std::size_t>(fishing::kLineVertices));
  // The outer edge lies 1.1 from the centre, 0.5 of core and 0.6 of soft edge. For a line without
  // direction it is set off straight up, at y 3.9.
  EXPECT_FLOAT_EQ(ribbon[0].position.y, 5.0f - 1.1f);
}

// The game the program builds: its notices and its standing-character draw.
class FishingSceneInGame : public ::testing::Test {
 protected:
  static constexpr int kCell = 40;
  static constexpr int kTileX = 100;
  static constexpr int kTileY = 120;

  // The screen takes the game's address, which is why game is declared before it.
  FishingSceneInGame() : screen(&game) {}

  void SetUp() override {
    // The lambda reads clock_ms through this fixture, so a test moves time by changing that
    // member. It must not outlive the fixture; TearDown takes it out again.
    qm::shared::set_time_ms_source([this] { return clock_ms; });
    game.map_data = std::make_unique<CMapData>(nullptr);
    game.current_cell_x = kCell;
    game.current_cell_y = kCell;
    game.item_table.resize(7000);
    player.object_id = 5;
    game.player = &player;
    // Registers sprites 500 to 507, so the standing draw finds a picture whose bounds can be
    // handed to the fishing scene. Without bounds the scene drops the entry, and the tests that
    // expect it to stay would fail.
    for (int d = 0; d < 8; ++d) {
      game.sprites.set(static_cast<std::uint64_t>(380 + 120 + d), new qm::test::RecordingSprite(16, 40, 60));
    }
  }
  // The player is a member of the fixture and is destroyed before the game, so the game must let
  // go of its pointer first.
  void TearDown() override {
    game.player = nullptr;
    qm::shared::set_time_ms_source(nullptr);
  }

  // Goes the full way through the game's dispatcher, unlike apply(), so the time stamped on the
  // entry comes from the replaced clock.
  bool send(const Notice& n) {
    const MessageBuilder m = notice_bytes(n);
    return game.notify_dispatch(kNotify, m.data(), m.size());
  }

  // Resets the whole render state before filling it, so nothing carries over from an earlier draw.
  // The object id must be kAngler, because the scene finds the cast entry by it.
  void draw_standing(int tile_x, int tile_y) {
    CEntityRenderState& s = game.current_object;
    s = CEntityRenderState{};
    s.object_id = kAngler;
    s.owner_type = 1;
    s.direction = 3;
    std::strcpy(s.name.data(), "Angler");
    PlayerMotionDrawer(screen).draw_stop(tile_x, tile_y, 300, 200, false, static_cast<std::uint32_t>(clock_ms));
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame screen;
  CPlayer player;
  std::int64_t clock_ms = 10000;
};

TEST_F(FishingSceneInGame, TheDispatcherHandsTheNoticeToTheScene) {
  Notice n;
  n.fisher_x = kTileX;
  n.fisher_y = kTileY;
  EXPECT_TRUE(send(n));
  ASSERT_NE(entry(), nullptr);
  // The notice bytes hold no time; 10000 is where the fixture's clock starts.
  EXPECT_EQ(entry()->start_ms, 10000u);
  n.state = 0;
  EXPECT_TRUE(send(n));
  EXPECT_EQ(entry(), nullptr);
}

TEST_F(FishingSceneInGame, AnAnglerDrawnOffItsFisherTileLosesItsEntry) {
  Notice n;
  n.fisher_x = kTileX;
  n.fisher_y = kTileY;
  send(n);
  // The draw on the right tile comes first to show that drawing as such keeps the entry. The
  // second draw, at the same time, differs by one tile in x.
  draw_standing(kTileX, kTileY);
  EXPECT_NE(entry(), nullptr);
  draw_standing(kTileX + 1, kTileY);
  EXPECT_EQ(entry(), nullptr);
}

TEST_F(FishingSceneInGame, AnOpenBiteIsDroppedAfter12SecondsWithoutNotice) {
  Notice n;
  n.state = fishing::kBite;
  n.fisher_x = kTileX;
  n.fisher_y = kTileY;
  send(n);
  // At 22000 exactly 12000 ms have passed without a notice, the last moment at which the bite is
  // kept.
  clock_ms += 12000;
  draw_standing(kTileX, kTileY);
  EXPECT_NE(entry(), nullptr);
  // The same notice again renews the update time to 22000. The draw at 33000 is 23000 ms after the
  // bite began, yet only 11000 ms after this notice, so the entry stays.
  send(n);
  clock_ms += 11000;
  draw_standing(kTileX, kTileY);
  EXPECT_NE(entry(), nullptr);
  // Now 34001, which is 12001 ms after the last notice and one past the limit.
  clock_ms += 1001;
  draw_standing(kTileX, kTileY);
  EXPECT_EQ(entry(), nullptr);
}

TEST_F(FishingSceneInGame, WithoutAPlayerRecordOrBoundsTheEntryGoes) {
  Notice n;
  n.fisher_x = kTileX;
  n.fisher_y = kTileY;
  send(n);
  // The angler stands on its tile and the notice is fresh, so the empty body is the one reason
  // left to drop the entry.
  fishing::draw_scene(game, kAngler, kTileX, kTileY, 300, 200, FishingLineBody{});
  EXPECT_EQ(entry(), nullptr);
  // The first half erased the entry, so it has to be sent again; otherwise the last check would
  // pass without testing the player.
  send(n);
  game.player = nullptr;
  fishing::draw_scene(game, kAngler, kTileX, kTileY, 300, 200, FishingLineBody{0, 0, 10, 10});
  EXPECT_EQ(entry(), nullptr);
}

TEST_F(FishingSceneInGame, AnOverlayWithoutACastIsDrawnOnceAndErased) {
  // The plain pointer is kept to read the recorded draws after the sprite has been registered; the
  // sprite stays registered for the whole test.
  auto* rod = new qm::test::RecordingSprite(64, 20, 20);
  game.sprites.set(70301, rod);
  // The overlay carries the current clock time, the sprite id and the frame. No notice was sent,
  // so there is no cast to go with it.
  fishing::rod_overlays()[kAngler] = {10000, 70301, 17};
  fishing::draw_scene(game, kAngler, kTileX, kTileY, 300, 200, FishingLineBody{0, 0, 10, 10});
  ASSERT_EQ(rod->draws().size(), 1u);
  EXPECT_EQ(rod->draws()[0].x, 300);
  EXPECT_EQ(rod->draws()[0].frame, 17);
  EXPECT_TRUE(fishing::rod_overlays().empty());
  // The second call finds the overlay erased, and the count of draws stays at one.
  fishing::draw_scene(game, kAngler, kTileX, kTileY, 300, 200, FishingLineBody{0, 0, 10, 10});
  EXPECT_EQ(rod->draws().size(), 1u);
}

}  // namespace
