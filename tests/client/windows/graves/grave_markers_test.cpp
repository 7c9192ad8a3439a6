// Gravestones fed through the game's own notification dispatch and drawn by
// the world pass's per-tile call, with fixture stone frames standing in for
// the art: rise and dust, bumps, the 30-stone table, weathering, fading,
// facing, hover and the map-enter reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/engine/effect_manager.h"
#include "client/net/messages.h"
#include "client/windows/graves/grave_markers.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_text.h"

namespace {

using grave::GraveMarker;
using grave::GraveQuad;
using qm::shared::sprite::FrameRect;

// The defaults describe a stone at rest: at 10 s of 60 it is past its rise, in its first quarter
// and far from fading. Tests name just the fields they change, and must name them in the order
// declared here.
struct Grave {
  std::uint16_t id = 1;
  std::uint16_t tile_x = 50;
  std::uint16_t tile_y = 60;
  std::uint32_t age = 10000;
  std::uint32_t lifetime = 60000;
  std::uint8_t count = 1;
  std::uint8_t kind = 1;
  const char* name = "Aldric";
};

// Lays out the 36-byte notice: ids first, then tile, age and lifetime, single bytes from 20 to 25,
// and the name in the last ten.
std::vector<std::uint8_t> grave_message(const Grave& g) {
  std::vector<std::uint8_t> m(36, 0);
  const auto put16 = [&](std::size_t at, std::uint32_t v) {
    m[at] = static_cast<std::uint8_t>(v);
    m[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  // The low half goes first, so 0x12345678 is stored as 78 56 34 12.
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  put32(0, qm::shared::net::kMsgNotify);
  put16(4, grave::kNotifyGraveMarker);
  put16(6, g.id);
  put16(8, g.tile_x);
  put16(10, g.tile_y);
  put32(12, g.age);
  put32(16, g.lifetime);
  m[20] = g.count;
  m[21] = g.kind;
  m[22] = 1;
  m[23] = 2;
  m[24] = 3;
  m[25] = 4;
  // A name of ten letters or more fills the field and leaves no zero after it, so the reader has
  // to end it itself; a shorter one is ended by the zeros already there.
  std::memcpy(&m[26], g.name, std::min<std::size_t>(std::strlen(g.name), 10));
  return m;
}

// Stone frames 20 x 30 standing on their pivot, one per stage and facing.
std::vector<FrameRect> stone_frames(int count) {
  std::vector<FrameRect> frames;
  for (int i = 0; i < count; ++i) {
    frames.push_back({static_cast<std::uint16_t>(20 * i), 0, 20, 30, -10, -30});
  }
  return frames;
}

// Runs the grave code without a renderer: the hooks record the quads and face stages it would
// draw, and the clock stands still until a test moves `now`.
class GraveMarkers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the clock and the hooks are installed, so it cannot undo them.
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([this] { return now; });
    set_frames(4);
  }
  void TearDown() override {
    // The clock source captures this fixture and must be gone before the fixture is.
    qm::shared::set_time_ms_source(nullptr);
    qm::shared::reset_process_statics();
  }

  void set_frames(int count) {
    frames = stone_frames(count);
    grave::GraveDrawHooks hooks;
    // The hook hands out the address of the member, so a test can swap `frames` later and the next
    // draw sees the change without new hooks.
    hooks.stone_frames = [this] { return &frames; };
    hooks.quad = [this](const GraveQuad& q) { quads.push_back(q); };
    // Returning true reports the face as available, so its quad is recorded among the others.
    hooks.portrait = [this](const GraveMarker&, int stage) {
      portrait_stages.push_back(stage);
      return true;
    };
    grave::set_grave_draw_hooks(hooks);
  }

  void notify(const Grave& g) {
    const std::vector<std::uint8_t> m = grave_message(g);
    EXPECT_TRUE(game.notify_dispatch(qm::shared::net::kMsgNotify, m.data(), m.size()));
  }
  // The world pass's call for the tile, with the stone at (300, 200).
  std::vector<GraveQuad> draw(int tile_x = 50, int tile_y = 60, int mouse_x = -100,
                              int mouse_y = -100) {
    // Quads are those of the last call. The result leaves out the faces, which remain in `quads`;
    // portrait_stages is not cleared here and grows from draw to draw.
    quads.clear();
    grave::draw_grave_markers_at_tile(game, tile_x, tile_y, 300, 200, mouse_x, mouse_y);
    std::vector<GraveQuad> stones;
    for (const GraveQuad& q : quads) {
      if (!q.portrait) stones.push_back(q);
    }
    return stones;
  }
  int dust_puffs() const {
    int n = 0;
    for (const auto& e : game.effects->slots) {
      if (e != nullptr && e->type == grave::kDustEffect) ++n;
    }
    return n;
  }
  // The pointer leads into the live table, so look the stone up again after a notice or a clear
  // instead of keeping it. Null means that the id is not there.
  const GraveMarker* marker(std::uint16_t id) const {
    for (const GraveMarker& m : grave::grave_markers()) {
      if (m.id == id) return &m;
    }
    return nullptr;
  }
  // Corner 0 is the top left, corner 1 the top right, and corner 2 lies on the bottom edge.
  static float height(const GraveQuad& q) { return q.corners[2].y - q.corners[0].y; }

  std::int64_t now = 100000;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::vector<FrameRect> frames;
  std::vector<GraveQuad> quads;
  std::vector<int> portrait_stages;
};

TEST_F(GraveMarkers, AFreshGraveRisesWithDustAnOldOneStands) {
  struct Case {
    std::uint32_t age;
    bool rises;
    int puffs;
  };
  // The two ages sit on either side of the limit: under 1500 ms a grave counts as fresh, from 1500
  // on it simply stands.
  for (const Case c : {Case{1499, true, 5}, Case{1500, false, 0}}) {
    SCOPED_TRACE(c.age);
    // Both cases use id 7. Without the clear the second notice would meet a known stone and bump
    // it instead of adding a new one.
    grave::clear_grave_markers();
    game.effects->clear();
    notify({.id = 7, .age = c.age});
    ASSERT_NE(marker(7), nullptr);
    // Zero in rise_start_ms means not rising, so the field serves as both flag and start time.
    EXPECT_EQ(marker(7)->rise_start_ms != 0, c.rises);

    now += 225;  // half the rise
    const std::vector<GraveQuad> first = draw();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(dust_puffs(), c.puffs);
    if (c.rises) {
      EXPECT_LT(height(first[0]), 30.0f);
      EXPECT_GT(height(first[0]), 20.0f);
    } else {
      EXPECT_FLOAT_EQ(height(first[0]), 30.0f);
    }
    // 525 ms have now passed since the notice, against a rise of 450. The draw that finds the rise
    // over also sets its start back to zero.
    now += 300;  // the rise is over; the dust came once
    const std::vector<GraveQuad> later = draw();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_FLOAT_EQ(height(later[0]), 30.0f);
    EXPECT_EQ(dust_puffs(), c.puffs);
    EXPECT_EQ(marker(7)->rise_start_ms, 0u);
  }
}

TEST_F(GraveMarkers, DustRisesFromTheStonesTile) {
  notify({.id = 3, .tile_x = 10, .tile_y = 20, .age = 0});
  draw(10, 20);
  std::vector<std::array<int, 2>> at;
  for (const auto& e : game.effects->slots) {
    if (e != nullptr && e->type == grave::kDustEffect) at.push_back({e->src_x, e->src_y});
  }
  // A tile is 32 pixels, so tile (10, 20) starts at (320, 640). The five offsets are fixed, and
  // the shared 6 is the same drop that puts a stone's anchor at 206 for a tile drawn at 200. The
  // order of the slots is compared too.
  const std::vector<std::array<int, 2>> expected = {
      {320 - 9, 640 + 4 + 6}, {320 + 8, 640 + 5 + 6}, {320 - 3, 640 + 9 + 6},
      {320 + 5, 640 + 1 + 6}, {320, 640 + 7 + 6}};
  EXPECT_EQ(at, expected);
}

TEST_F(GraveMarkers, AnotherDeathBumpsTheKnownStoneAndCountsIt) {
  notify({.id = 5, .age = 20000, .count = 1});
  draw();
  ASSERT_EQ(dust_puffs(), 0);
  // At an age of 10 ms this notice would raise a new stone; as id 5 is already in the table, it
  // must update that one.
  notify({.id = 5, .age = 10, .count = 3});
  ASSERT_EQ(grave::grave_markers().size(), 1u);
  EXPECT_EQ(marker(5)->count, 3);
  EXPECT_EQ(marker(5)->rise_start_ms, 0u) << "a known stone does not rise again";
  EXPECT_NE(marker(5)->bump_start_ms, 0u);

  now += 125;  // the top of the bump
  const std::vector<GraveQuad> bumped = draw();
  ASSERT_EQ(bumped.size(), 1u);
  // At the peak both sides grow by 8 percent: 30 becomes 32.4 and 20 becomes 21.6.
  EXPECT_NEAR(height(bumped[0]), 30.0f * 1.08f, 0.01f);
  EXPECT_NEAR(bumped[0].corners[1].x - bumped[0].corners[0].x, 20.0f * 1.08f, 0.01f);
  EXPECT_EQ(dust_puffs(), 5);
  // 325 ms after the bump began it is over, and the draw in the next line has to clear its start.
  now += 200;
  EXPECT_FLOAT_EQ(height(draw()[0]), 30.0f);
  EXPECT_EQ(marker(5)->bump_start_ms, 0u);
}

// Ages run from 39 s for stone 1 down to 9 s for stone 31, well inside the 60 s lifetime, so a
// missing stone was pushed out by the limit and did not expire.
TEST_F(GraveMarkers, ThirtyOneStonesKeepTheThirtyNewest) {
  for (std::uint16_t id = 1; id <= 31; ++id) {
    // Older stones first; stone 1 was created longest ago.
    notify({.id = id, .age = static_cast<std::uint32_t>((40 - id) * 1000)});
  }
  ASSERT_EQ(grave::grave_markers().size(), 30u);
  EXPECT_EQ(marker(1), nullptr);
  for (std::uint16_t id = 2; id <= 31; ++id) EXPECT_NE(marker(id), nullptr) << id;
  EXPECT_EQ(grave::grave_markers().front().id, 2) << "the others keep their order";
}

TEST_F(GraveMarkers, CountZeroIsStoredAsOneAndTheNameEndsAtTenBytes) {
  // Eleven letters against a field of ten: the last one is lost in the message, and the stored
  // name needs room for an end mark after the tenth.
  notify({.id = 9, .count = 0, .name = "Bartholomew"});
  ASSERT_NE(marker(9), nullptr);
  EXPECT_EQ(marker(9)->count, 1);
  EXPECT_STREQ(marker(9)->name, "Bartholome");
}

TEST_F(GraveMarkers, AShortOrMissingMessageIsIgnored) {
  std::vector<std::uint8_t> m = grave_message({.id = 4});
  // One byte short of a whole notice. The dispatch still reports the message as handled; it just
  // stores nothing.
  m.resize(35);
  EXPECT_TRUE(game.notify_dispatch(qm::shared::net::kMsgNotify, m.data(), m.size()));
  // The length is a full one, so the null pointer itself has to be noticed.
  grave::on_grave_marker_notify(nullptr, 36);
  EXPECT_TRUE(grave::grave_markers().empty());
}

TEST_F(GraveMarkers, TheStageFollowsTheQuarterOfTheLifetimeGone) {
  struct Case {
    std::uint32_t elapsed, lifetime;
    int stage;
  };
  // 14999 of 60000 is just under a quarter and gives 0, while 15000 gives 1. A lifetime of zero
  // must give the last stage without a division by zero, and the largest values must not wrap when
  // multiplied: four times 0xFFFFFFFF does not fit in 32 bits.
  for (const Case c : {Case{0, 60000, 0}, Case{14999, 60000, 0}, Case{15000, 60000, 1},
                       Case{30000, 60000, 2}, Case{45000, 60000, 3}, Case{59999, 60000, 3},
                       Case{0, 1, 0}, Case{1, 0, 3}, Case{0xFFFFFFFFu, 0xFFFFFFFFu, 3}}) {
    EXPECT_EQ(grave::grave_stage(c.elapsed, c.lifetime), c.stage) << c.elapsed << "/" << c.lifetime;
  }
  // The drawn frame is the stage's.
  for (const Case c : {Case{1000, 60000, 0}, Case{16000, 60000, 1}, Case{31000, 60000, 2},
                       Case{50000, 60000, 3}}) {
    // Id 2 is used for each case, so the old stone has to go or the notice would only bump it.
    grave::clear_grave_markers();
    notify({.id = 2, .age = c.elapsed, .lifetime = c.lifetime});
    portrait_stages.clear();
    // The first case, 1 s old, is also at the very start of its rise; even then one stone quad and
    // one face are due.
    const std::vector<GraveQuad> stones = draw();
    ASSERT_EQ(stones.size(), 1u);
    EXPECT_EQ(stones[0].frame, c.stage);
    EXPECT_EQ(portrait_stages, std::vector<int>{c.stage}) << "the face weathers with the stone";
  }
}

TEST_F(GraveMarkers, InItsLastSecondsAStoneFadesSinksAndTakesNoHover) {
  notify({.id = 1, .age = 10000, .lifetime = 60000});
  // The mouse on the stone: the label's anchor is taken.
  const std::vector<GraveQuad> standing = draw(50, 60, 300, 195);
  ASSERT_EQ(standing.size(), 1u);
  EXPECT_EQ(standing[0].colour.a, 255);
  EXPECT_FLOAT_EQ(standing[0].anchor_y, 206.0f);
  EXPECT_EQ(grave::grave_hover().id, 1);
  // No text is looked at here; the call matters because it consumes the hover, so that the zero
  // expected after the next draw is not a leftover.
  grave::draw_grave_hover_label(game);
  EXPECT_EQ(grave::grave_hover().id, 0) << "the label pass takes the hover";

  now += 47000;  // 3 s left
  const std::vector<GraveQuad> fading = draw(50, 60, 300, 195);
  ASSERT_EQ(fading.size(), 1u);
  // The fade covers the last 5 s: with 3 s left the stone is 0.6 opaque, an alpha of 153, and has
  // sunk by 0.4 of 4 pixels, to 207.6.
  EXPECT_EQ(fading[0].colour.a, static_cast<int>(0.6f * 255.0f));
  EXPECT_NEAR(fading[0].anchor_y, 206.0f + 0.4f * 4.0f, 0.001f);
  // The mouse is where it was when the stone was hovered, so it is the fading that refuses the
  // hover.
  EXPECT_EQ(grave::grave_hover().id, 0);

  now += 3000;  // its time is up: not drawn, gone at the label pass
  EXPECT_TRUE(draw().empty());
  grave::draw_grave_hover_label(game);
  EXPECT_TRUE(grave::grave_markers().empty());
}

TEST_F(GraveMarkers, TheHoverBoxAndTheLastStoneWins) {
  // Both stones share the default tile and so the same box; the one drawn later, id 2, takes the
  // hover.
  notify({.id = 1});
  notify({.id = 2});
  struct Case {
    int mouse_x, mouse_y;
    std::uint16_t hovered;
  };
  // The box: x 300 +- 13.5, y 206 - 32 ... 206 + 4.
  for (const Case c : {Case{300, 190, 2}, Case{287, 175, 2}, Case{285, 190, 0},
                       Case{300, 173, 0}, Case{313, 210, 2}, Case{300, 211, 0}}) {
    // Cleared by hand, as no label pass runs in this loop to take the hover of the case before.
    grave::grave_hover() = {};
    // The box spans x 286.5 to 313.5 and y 174 to 210, so 287 hits and 285 misses, 210 hits and
    // 211 misses.
    draw(50, 60, c.mouse_x, c.mouse_y);
    EXPECT_EQ(grave::grave_hover().id, c.hovered) << c.mouse_x << "," << c.mouse_y;
  }
}

TEST_F(GraveMarkers, SixteenFramesFollowTheYawInQuarterTurns) {
  struct Case {
    float yaw;
    int facing;
  };
  for (const Case c : {Case{0, 0}, Case{44, 0}, Case{46, 1}, Case{90, 1}, Case{180, 2},
                       Case{270, 3}, Case{-90, 3}, Case{360, 0}, Case{-450, 3}}) {
    // The yaw goes to the nearest quarter turn, so 44 stays at 0 and 46 gives 1. Whole turns drop
    // out and negative yaws wrap: -450 is the same as 270, which is facing 3.
    EXPECT_EQ(grave::grave_facing(16, c.yaw), c.facing) << c.yaw;
    EXPECT_FLOAT_EQ(grave::grave_face_angle_degrees(16, c.facing), -7.0f - 90.0f * c.facing);
  }
  // Four frames are one facing in four stages, so there is nothing to turn to and the yaw is
  // ignored.
  for (const float yaw : {0.0f, 90.0f, 200.0f}) EXPECT_EQ(grave::grave_facing(4, yaw), 0);
  EXPECT_FLOAT_EQ(grave::grave_face_angle_degrees(4, 0), -7.0f);
  // A quarter turn away the face is not toward the viewer; facing it is.
  EXPECT_TRUE(grave::grave_face_visible(-7.0f * 3.14159265f / 180.0f));
  // -97 degrees is the face angle of facing 1, a quarter turn beyond the fixed -7. The function
  // takes radians.
  EXPECT_FALSE(grave::grave_face_visible(-97.0f * 3.14159265f / 180.0f));

  set_frames(16);
  notify({.id = 1, .age = 31000});
  const std::vector<GraveQuad> stones = draw();
  ASSERT_EQ(stones.size(), 1u);
  // 31 of 60 s gone is stage 2. Frame 2, not 8, shows that the four stages of one facing lie next
  // to each other in the sheet.
  EXPECT_EQ(stones[0].frame, 2) << "stage 2 of the first facing while the view is not turned";
}

TEST_F(GraveMarkers, TheFaceSitsOnTheStone) {
  notify({.id = 1, .age = 5000});
  draw();
  // Searched in `quads`, since the result of draw() leaves the faces out.
  const auto portrait = std::find_if(quads.begin(), quads.end(), [](const GraveQuad& q) { return q.portrait; });
  ASSERT_NE(portrait, quads.end());
  const float a = -7.0f * 3.14159265f / 180.0f;
  // The expected corner comes from the code's own face function, so this ties the quad to that
  // function; the limits below check the place independently against the stone's x 290 to 310 and
  // y 176 to 206.
  const sf::Vector2f top_left = grave::grave_face_point(-0.26f, 0.34f, a, 300.0f, 206.0f, 1.0f, 1.0f);
  EXPECT_NEAR(portrait->corners[0].x, top_left.x, 0.001f);
  EXPECT_NEAR(portrait->corners[0].y, top_left.y, 0.001f);
  // On the stone's upper part, narrower than the stone, upright.
  for (const sf::Vector2f& p : portrait->corners) {
    EXPECT_GT(p.x, 290.0f);
    EXPECT_LT(p.x, 310.0f);
    EXPECT_GT(p.y, 176.0f);
    EXPECT_LT(p.y, 206.0f);
  }
  // Corner 0 above corner 2 and left of corner 1: the face is neither upside down nor mirrored.
  EXPECT_LT(portrait->corners[0].y, portrait->corners[2].y);
  EXPECT_LT(portrait->corners[0].x, portrait->corners[1].x);
}

TEST_F(GraveMarkers, WithoutTheStoneArtNothingOfTheTileShows) {
  notify({.id = 1, .age = 0});
  // Three frames are fewer than the four stages need, and count as no art at all. The grave is
  // brand new, so dust would be due on its first draw.
  frames = stone_frames(3);
  EXPECT_TRUE(draw().empty());
  EXPECT_EQ(dust_puffs(), 0);
  EXPECT_NE(marker(1)->puff_pending, 0) << "the dust waits for the stone";
}

TEST_F(GraveMarkers, EnteringAMapClearsTheStones) {
  notify({.id = 1});
  notify({.id = 2});
  grave::grave_hover() = {1, 3.0f, 4.0f, 0.5f};
  // The message is too short to describe a map, so the clearing must not depend on its contents.
  const std::uint8_t too_short[8] = {};
  game.on_map_enter(too_short, sizeof too_short);
  EXPECT_TRUE(grave::grave_markers().empty());
  EXPECT_EQ(grave::grave_hover().id, 0);
}

TEST_F(GraveMarkers, TheHoveredStoneIsLabelledWithItsNameAndCount) {
  qm::test::RecordingText text;
  struct Case {
    std::uint8_t kind, count;
    qm::shared::render::RgbaColor name_colour;
    bool count_shown;
  };
  // Kinds 1 and 2 have their own name colours and kind 7 stands for an unlisted one, which gets
  // white. A count of 1 is not written out.
  for (const Case c : {Case{1, 1, {255, 70, 60, 255}, false}, Case{2, 4, {110, 160, 255, 255}, true},
                       Case{7, 2, {255, 255, 255, 255}, true}}) {
    SCOPED_TRACE(int{c.kind});
    grave::clear_grave_markers();
    text.clear();
    notify({.id = 3, .count = c.count, .kind = c.kind, .name = "Aldric"});
    draw(50, 60, 300, 195);
    grave::draw_grave_hover_label(game);
    const qm::test::RecordedText* rip = text.last("R.I.P. ");
    const qm::test::RecordedText* name = text.last("Aldric");
    ASSERT_NE(rip, nullptr);
    ASSERT_NE(name, nullptr);
    // Centred over the stone (anchor 300, 206), a line above its top.
    const int w1 = 7 * text.truetype_char_width;
    const int w2 = 6 * text.truetype_char_width;
    EXPECT_EQ(rip->x, static_cast<int>(300.0f - (w1 + w2) / 2.0f));
    // The stone's top is at 206 - 32 = 174, so the line stands at 156; the count stands at (313,
    // 177), beside the stone.
    EXPECT_EQ(rip->y, static_cast<int>(206.0f - 32.0f) - 18);
    EXPECT_EQ(name->x, rip->x + w1);
    EXPECT_EQ((std::array<int, 3>{rip->colour.r, rip->colour.g, rip->colour.b}), (std::array<int, 3>{200, 200, 200}));
    EXPECT_EQ((std::array<int, 3>{name->colour.r, name->colour.g, name->colour.b}),
              (std::array<int, 3>{c.name_colour.r, c.name_colour.g, c.name_colour.b}));
    const std::string count = "x" + std::to_string(c.count);
    // For a single death this looks for "x1" and must not find it.
    EXPECT_EQ(text.last(count) != nullptr, c.count_shown);
    if (c.count_shown) {
      EXPECT_EQ(text.last(count)->x, 300 + 13);
      EXPECT_EQ(text.last(count)->y, static_cast<int>(206.0f - 32.0f) + 3);
    }
  }
  // No hover, no label.
  text.clear();
  // The default mouse is off the stone, and the last label pass has already taken the earlier
  // hover.
  draw();
  grave::draw_grave_hover_label(game);
  EXPECT_TRUE(text.draws.empty());
}

}  // namespace
