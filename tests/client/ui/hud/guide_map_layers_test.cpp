// The guide map's layers: invasion-marker smoothing and edge pull, the
// expiry of pings and the map mark, the quest-mark margin, the tutorial's
// labelled marks and the hover label's priorities.
#include "client/ui/hud/guide_map_layers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/assets/null_sprite.h"
#include "client/core/sprite_tables.h"
#include "client/net/world_entry_state.h"
#include "client/ui/hud/guide_map_services.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"

namespace {

using namespace qm::hud;

// One pixel per tile, the view's corner at (x, y).
TileMapping identity_at(int x, int y) {
  // The corner is captured by value, so the mapper stays valid after this function returns. It
  // accepts any tile, which leaves the clipping to the code under test: with the corner at (100,
  // 50), tile (7, 8) lands at (107, 58) and tile (-80, 500) is mapped as well.
  return [x, y](int tx, int ty, int& sx, int& sy) {
    sx = x + tx;
    sy = y + ty;
    return true;
  };
}

// Fixture with a hand-built layer context: a test sets up state, calls one draw function and reads
// what the recorders caught. The invasion tracks and the marker observer live outside the fixture,
// so both are put back before the next test.
class GuideLayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InvasionTrack::reset();
    // The lambda holds this, so the observer has to be removed in TearDown before the fixture goes
    // away.
    set_invasion_marker_observer([this](const InvasionMarkerDraw& d) { drawn.push_back(d); });
    c.renderer = &renderer;
    c.x = 100;
    c.y = 50;
    c.map_w = 300;
    c.map_h = 300;
    c.map_key = "zazuvi";
    c.map = identity_at(c.x, c.y);
    // Built from c.map as it is at this moment. A test that wants the zoomed view has to set
    // point_mapper again, as changing the view alone leaves this mapper in place.
    c.point_mapper = interpolating_mapper(c.map);
    c.game_state = &game_state;
    c.screen_state = &screen;
    c.sprites = &sprites;
    c.effect_sprites = &effects;
    screen.invasion_active = 1;
    // Differs from map_key in case on purpose: markers are drawn in these tests although the two
    // spellings differ, so the match has to ignore case.
    screen.invasion_map_key = "Zazuvi";
  }
  void TearDown() override {
    set_invasion_marker_observer(nullptr);
    InvasionTrack::reset();
  }

  // Swaps the list and raises its serial together, so a changed list never goes out under the old
  // number. Nothing moves yet; the tracks react at the next draw.
  void publish(std::vector<InvasionMarker> markers) {
    screen.invasion_markers = std::move(markers);
    ++screen.invasion_list_serial;
  }
  // Draws once at the given time and returns that marker. It needs exactly one drawable marker,
  // since front() is read even when the size check fails. The reference points into drawn and ends
  // with the next call, which clears the vector; copy it to keep it.
  const InvasionMarkerDraw& draw_at(std::uint32_t clock) {
    drawn.clear();
    c.clock = clock;
    draw_invasion_markers(c);
    EXPECT_EQ(drawn.size(), 1u);
    return drawn.front();
  }
  std::vector<std::string> fills() const {
    std::vector<std::string> out;
    for (const auto& call : record->calls()) {
      // A recorded name carries its arguments, as in "renderer.fill_rect 9,18 3x5 a4", so the test
      // is for the start of the string and not for equality.
      if (call.name.rfind("renderer.fill_rect", 0) == 0) out.push_back(call.name);
    }
    return out;
  }

  // Has to stay above renderer, whose initializer reads it; members are built in the order they
  // are declared.
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRenderer renderer{record};
  GuideMapState game_state;
  GuideScreenState screen;
  SpriteTable sprites;
  SpriteTable effects;
  GuideLayerContext c;
  std::vector<InvasionMarkerDraw> drawn;
};

TEST_F(GuideLayersTest, InvasionMarkerGlidesOverNineHundredMilliseconds) {
  publish({{1, 0, 100, 100}});
  EXPECT_FLOAT_EQ(draw_at(1000).x, 200.0f);
  publish({{1, 0, 110, 100}});
  // The new list is seen at 2450: the glide starts there.
  EXPECT_FLOAT_EQ(draw_at(2450).x, 200.0f);
  // Halfway through the 900 ms: from 200 towards 210 gives 205. The time counts from the draw that
  // first saw the new list, not from publish.
  EXPECT_FLOAT_EQ(draw_at(2450 + 450).x, 205.0f);
  EXPECT_TRUE(drawn.front().moving);
  EXPECT_EQ(drawn.front().direction, 3);  // towards screen right
  EXPECT_FLOAT_EQ(draw_at(2450 + 900).x, 210.0f);
  EXPECT_FALSE(drawn.front().moving);
  EXPECT_EQ(drawn.front().direction, 3);  // kept from the glide
  EXPECT_FLOAT_EQ(drawn.front().scale, 1.0f);
  EXPECT_EQ(drawn.front().phase, 377u);
}

TEST_F(GuideLayersTest, InvasionMarkerRematchesOnlyWithinSixteenTilesOfItsKind) {
  struct Case {
    int kind, nx, ny;
    bool glides;
  } cases[] = {{1, 116, 100, true},   // distance squared 256
               {1, 117, 100, false},  // 289
               {1, 111, 111, true},   // 242
               {1, 112, 112, false},  // 288
               {2, 105, 100, false}}; // another kind never takes the track
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.nx) + "," + std::to_string(k.ny) + " kind " +
                 std::to_string(k.kind));
    InvasionTrack::reset();
    publish({{1, 0, 100, 100}});
    // Creates the track at (100, 100). Without this draw the second list would have nothing to
    // match against.
    draw_at(0);
    publish({{static_cast<std::uint8_t>(k.kind), 0, k.nx, k.ny}});
    // One draw both takes in the new list and starts the glide, so from_x and from_y still hold
    // the place where the marker set out.
    draw_at(5000);
    const InvasionTrack& t = InvasionTrack::tracks().at(0);
    EXPECT_EQ(t.from_x == 100.0f && t.from_y == 100.0f, k.glides);
    if (!k.glides) {
      // An unmatched marker gets a fresh track that begins on its own tile, with nothing to glide
      // from, and faces 5, which is screen down in the direction table tested below.
      EXPECT_EQ(t.from_x, static_cast<float>(k.nx));
      EXPECT_EQ(t.direction, 5);
    }
  }
}

TEST_F(GuideLayersTest, ZoomedViewPullsFarMarkersNinePixelsInAtSmallerScale) {
  c.view = GuideView::kZoomed;
  c.point_mapper = zoomed_mapper(c.map, c.x, c.y);
  // The view covers x 100 to 228 and y 50 to 178. Tile 500 would land at x = 600 and is held at
  // 228 - 9 = 219; tile -80 is held at 100 + 9 = 109, and y = 550 at 178 - 9 = 169. One axis out
  // of view is enough for the smaller scale.
  struct Case {
    int tx, ty;
    float sx, sy, scale;
  } cases[] = {{500, 60, 219.0f, 110.0f, 0.65f},
               {-80, 500, 109.0f, 169.0f, 0.65f},
               {64, 64, 164.0f, 114.0f, 1.0f}};
  std::uint32_t clock = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.tx) + "," + std::to_string(k.ty));
    publish({{1, 0, k.tx, k.ty}});
    // Drops the previous case's track before the draw, so the marker starts at its own tile and no
    // glide can shift the expected position.
    InvasionTrack::reset();
    clock += 10000;
    const InvasionMarkerDraw d = draw_at(clock);
    EXPECT_FLOAT_EQ(d.x, k.sx);
    EXPECT_FLOAT_EQ(d.y, k.sy);
    EXPECT_FLOAT_EQ(d.scale, k.scale);
  }
}

TEST_F(GuideLayersTest, InvasionForAnotherMapDrawsNothing) {
  screen.invasion_map_key = "vuzariv";
  publish({{1, 0, 10, 10}});
  c.clock = 10;
  // Called directly because draw_at expects one recorded marker, and here there must be none.
  draw_invasion_markers(c);
  EXPECT_TRUE(drawn.empty());
}

TEST_F(GuideLayersTest, PingsLastFiveSecondsAndTheMapMarkThirty) {
  auto* ping_sprite = new qm::test::RecordingSprite(5);
  effects.set(202, ping_sprite);
  screen.map_pings[3].active = 1;
  screen.map_pings[3].time = 1000;
  screen.map_pings[3].x = 7;
  screen.map_pings[3].y = 8;
  // The ping is exactly 5000 ms old, the last age still drawn; one millisecond later it is gone.
  // The mark further down differs: at exactly 30,000 ms it has already ended.
  c.clock = 6000;
  draw_map_pings(c);
  ASSERT_EQ(ping_sprite->draws().size(), 1u);
  EXPECT_EQ(ping_sprite->draws()[0].x, 107);
  // 5000 / 150 is 33 in whole numbers, and 33 % 5 gives frame 3.
  EXPECT_EQ(ping_sprite->draws()[0].frame, (5000 / 150) % 5);
  EXPECT_FLOAT_EQ(ping_sprite->draws()[0].params.alpha, 0.5f);
  c.clock = 6001;
  draw_map_pings(c);
  // The draw list is not cleared in between, so a count still at 1 means that the second call drew
  // nothing.
  EXPECT_EQ(ping_sprite->draws().size(), 1u);

  auto* mark = new qm::test::RecordingSprite(8);
  sprites.set(50, mark);
  game_state.map_mark_ms = 1001;
  game_state.map_mark_frame = 6;
  c.clock = 31000;  // 29,999 ms old, in the blink's on phase
  draw_map_mark(c);
  ASSERT_EQ(mark->draws().size(), 1u);
  EXPECT_EQ(mark->draws()[0].frame, 6);
  c.clock = 31001;
  draw_map_mark(c);
  EXPECT_EQ(mark->draws().size(), 1u);
}

TEST_F(GuideLayersTest, QuestMarkNeedsItsWholeDotInsideTheView) {
  std::vector<NpcMarker> npcs;
  c.npcs = &npcs;
  // The limits include the edges. For y the view starts at 50: tile 1 puts the dot's top at 50 + 1
  // - 2 = 49, outside, while tile 2 puts it at 50, inside.
  struct Case {
    int tx, ty;
    bool drawn;
  } cases[] = {{1, 40, false},    // p.x - 2 = x - 1
               {2, 40, true},     // p.x - 2 = x
               {40, 1, false},    {40, 2, true},
               {125, 40, true},   // p.x + 3 = x + 128
               {126, 40, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.tx) + "," + std::to_string(k.ty));
    npcs = {{static_cast<std::int16_t>(k.tx), static_cast<std::int16_t>(k.ty), -4}};
    record->clear();
    draw_quest_marks(c, false);
    // Either the complete mark of four rectangles or nothing; a dot that crosses the edge is
    // dropped, not cut.
    EXPECT_EQ(fills().size(), k.drawn ? 4u : 0u);
  }
}

TEST_F(GuideLayersTest, RecallPointsEndWhenThePlayerMoves) {
  // The pick remembers the tile where it began. While the player still stands on it the points are
  // drawn; one step away is enough to end the pick.
  game_state.recall_pick = 1;
  game_state.recall_pick_x = 10;
  game_state.recall_pick_y = 11;
  c.player_x = 10;
  c.player_y = 11;
  c.clock = 100;
  draw_recall_points(c);
  EXPECT_EQ(fills().size(), 5u);
  EXPECT_EQ(game_state.recall_pick, 1);
  c.player_x = 11;
  draw_recall_points(c);
  // The draw function itself clears the flag, so drawing changes game state here and the order of
  // draw and check matters.
  EXPECT_EQ(game_state.recall_pick, 0);
}

TEST_F(GuideLayersTest, HoverLabelPriorities) {
  // The first point lies one tile from the building at (60, 120), well within the reach of 4, to
  // show that a building's name wins over a quest point.
  std::vector<NpcMarker> npcs = {{61, 121, -3}, {200, 250, -1002}};
  GuideScreenState party;
  party.party_active = 1;
  PartyMapEntry member;
  member.x = 60;
  member.y = 120;
  member.present = 1;
  std::snprintf(member.name, sizeof member.name, "%s", "Edda");
  party.party_members.push_back(member);

  // Falls from party dot to building to quest point to plain coordinates. Reach is taken per axis:
  // (203, 253) is 3 and 3 from (200, 250) and counts, though 9 + 9 = 18 exceeds 4 squared; (205,
  // 250) is 5 away on x and does not.
  struct Case {
    const char* what;
    int map_index, tx, ty;
    bool with_quest, with_party;
    int mouse_x;
    const char* label;
  } cases[] = {
      {"building", 11, 60, 120, false, false, 0, "Magicshop"},
      {"building beside a quest point", 11, 60, 120, true, false, 0, "Magicshop"},
      {"party dot under the mouse", 11, 60, 120, true, true, 160, "Edda"},
      {"party dot three pixels away", 11, 60, 120, true, true, 163, "Magicshop"},
      {"quest point alone", 11, 203, 253, true, false, 0, "Quest Officer"},
      {"quest point out of reach", 11, 205, 250, true, false, 0, "205, 250"},
      {"BlackSmith before Shop", 6, 60, 90, false, false, 0, "BlackSmith"},
      {"Shop where BlackSmith ends", 6, 55, 90, false, false, 0, "Shop"},
      {"other map", 2, 60, 120, false, false, 0, "60, 120"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    HoverLabelInput in;
    in.tile_x = k.tx;
    in.tile_y = k.ty;
    in.mouse_x = k.mouse_x;
    in.mouse_y = 170;
    in.map_index = k.map_index;
    in.quest_radius = 4;
    // A null list or screen state leaves that source out of the contest, so a case can test the
    // rest alone.
    in.npcs = k.with_quest ? &npcs : nullptr;
    in.screen_state = k.with_party ? &party : nullptr;
    // Puts the member's tile (60, 120) at pixel (160, 170). With mouse_y fixed at 170, mouse_x
    // alone decides whether the pointer is on the dot.
    in.party_dot = identity_at(100, 50);
    EXPECT_EQ(hover_label_text(in), k.label);
  }
}

TEST_F(GuideLayersTest, HelpersAnswerAsDocumented) {
  EXPECT_TRUE(same_text_nocase("Zazuvi", "zAZUVI"));
  EXPECT_FALSE(same_text_nocase("zazuvi", "zazuvi2"));
  EXPECT_TRUE(qm::shared::sprite::NullSprite::is_stand_in(&sprite_or_null(sprites, 999)));
  auto* sheet = new qm::test::RecordingSprite();
  sprites.set(999, sheet);
  EXPECT_EQ(&sprite_or_null(sprites, 999), sheet);

  record->clear();
  // Radius 2 around (10, 20) fills columns 9 to 11 over rows 18 to 22, then columns 8 to 12 over
  // rows 19 to 21: a 5 by 5 square without its corners. The middle 3 by 3 is painted twice.
  draw_dot(&renderer, 10, 20, 2, Colour{1, 2, 3, 4});
  EXPECT_EQ(fills(), (std::vector<std::string>{"renderer.fill_rect 9,18 3x5 a4",
                                               "renderer.fill_rect 8,19 5x3 a4"}));

  // Screen y grows downwards, so (0, -1) is up. The numbers run clockwise from 1 at the top to 8
  // at the upper left, and 0 means the vector is too short to give a direction.
  struct Dir {
    float dx, dy;
    int dir;
  } dirs[] = {{0, -1, 1}, {1, -1, 2}, {1, 0, 3}, {1, 1, 4}, {0, 1, 5},
              {-1, 1, 6}, {-1, 0, 7}, {-1, -1, 8}, {0.01f, 0.01f, 0}};
  for (const Dir& d : dirs) EXPECT_EQ(direction_from_vector(d.dx, d.dy), d.dir) << d.dx << "," << d.dy;
}

}  // namespace

namespace {

TEST_F(GuideLayersTest, TutorialMarksPulseWithTheirLabels) {
  // Nothing hands this recorder to the context; it catches the text drawn while it is in scope, so
  // it has to exist before the first draw.
  qm::test::RecordingText text;
  const qm::client::navi::GuideMapMark marks[] = {{37, 110, "Officer Castle"}, {111, 111, "Officer Castle"}};
  c.tutorial_marks = marks;
  c.tutorial_mark_count = 2;
  draw_tutorial_targets(c);
  std::vector<std::pair<int, int>> labels;
  for (const auto& t : text.draws) {
    if (t.text == "Officer Castle") labels.emplace_back(t.x, t.y);
  }
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].second, c.y + 110 - 7);
  EXPECT_EQ(labels[1].second, c.y + 111 - 7);
  // The first label starts right of its mark at x = 137. The second mark sits near the right edge,
  // and its label's x is left open here.
  EXPECT_GT(labels[0].first, c.x + 37);
  std::vector<std::pair<int, int>> outlines;
  for (const auto& shape : renderer.shapes) {
    if (shape.kind == qm::test::RecordingRenderer::ShapeCall::kOutline) outlines.emplace_back(shape.x, shape.y);
  }
  // An outline's corner lies 6 pixels up and left of its mark: tile (37, 110) maps to (137, 160),
  // so the box starts at (131, 154).
  EXPECT_EQ(outlines, (std::vector<std::pair<int, int>>{{c.x + 37 - 6, c.y + 110 - 6}, {c.x + 111 - 6, c.y + 111 - 6}}));

  text.draws.clear();
  // The marks pointer stays set, so the count alone has to stop the drawing.
  c.tutorial_mark_count = 0;
  draw_tutorial_targets(c);
  EXPECT_TRUE(text.draws.empty());
}

}  // namespace
