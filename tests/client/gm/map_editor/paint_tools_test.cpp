// Painting on the Map tab's canvas as a game master does it: the brush and
// the rectangle through the game's input, the stroke's line, undo, and the
// batches that carry the changes to the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_messages.h"
#include "client/gm/map_editor/map_tools.h"
#include "client/windows/chat/event_message_log.h"
#include "tests/client/gm/map_editor/map_tools_fixture.h"

namespace qm::test {
namespace {

using map_editor::PaintChange;

// Paints on the canvas through the game's input, and in a few tests through the stroke functions
// directly, then follows each change through the client's tiles or safe grid, the layer's change
// log, its undo marks and its send queue. A stroke notes where it begins in the log, adds an entry
// for each tile that really changes, and ends with one line in the event log or, if nothing
// changed, with no trace. Later frames cut the queue into messages of one value and at most 128
// tiles, no more than four for a layer in one frame. The base fixture has already drawn a frame,
// so the state exists when the constructor here sets the section.
class PaintToolsTest : public MapToolsTest {
 protected:
  PaintToolsTest() {
    EventMessageLog::instance().clear();
    state().section = map_editor::kTilesSection;
  }


  // A rectangle dragged from one tile to another.
  void drag_rectangle(int x0, int y0, int x1, int y1) {
    // Relies on the Rectangle tool being chosen already; with the brush the same moves would paint
    // a trail.
    press_tile(x0, y0);
    drag_to_tile(x1, y1);
    release_tile(x1, y1);
  }

  // The safe grid of the edited map in, all of it not safe.
  void safe_grid_in() {
    // Key and size must both fit the edited map for the grid to count as current, so this has to
    // follow `load`, which sets them.
    state().safe_map_key = state().map_key;
    state().safe_grid.assign(static_cast<std::size_t>(state().map_width) *
                                 static_cast<std::size_t>(state().map_height),
                             0);
  }

  // Frames until both queues are empty (the messages go nowhere).
  void drain() {
    // Stops as soon as both queues are empty. The limit keeps a stuck queue from looping forever
    // and still leaves room for 20 x 512 = 10,240 tiles of one value in a layer.
    for (int i = 0; i < 20 && !(state().blocked_layer.pending.empty() &&
                                state().safe_layer.pending.empty());
         ++i) {
      frame();
    }
  }

  // The tile count is at byte 8 and the x values follow from byte 10, two bytes each. Slots past
  // the count are not read.
  static std::vector<std::int16_t> xs_of(const Bytes& m) {
    std::vector<std::int16_t> out;
    for (std::size_t i = 0; i < u16_at(m, 8); ++i) {
      out.push_back(static_cast<std::int16_t>(u16_at(m, 10 + 2 * i)));
    }
    return out;
  }
};

TEST_F(PaintToolsTest, AClickShorterThanAFrameStillStampsOnce) {
  load();
  struct Case {
    const char* size_chip;
    std::size_t tiles;
  };
  for (const Case& c : {Case{"1x1", 1}, Case{"3x3", 9}}) {
    // Without this reset the 3x3 case would find (50, 50) already blocked by the first case and
    // log 8 changes instead of 9.
    state().blocked_layer = {};
    for (int x = 45; x <= 55; ++x) {
      for (int y = 45; y <= 55; ++y) set_blocked(x, y, false);
    }
    tap_label(c.size_chip);
    tap_tile(50, 50);
    EXPECT_TRUE(blocked(50, 50)) << c.size_chip;
    EXPECT_EQ(state().blocked_layer.change_log.size(), c.tiles) << c.size_chip;
    EXPECT_EQ(state().blocked_layer.stroke_marks.size(), 1u) << c.size_chip;
    EXPECT_EQ(state().drag_mode, map_editor::kNoDrag);
  }
}

TEST_F(PaintToolsTest, AToggleStrokeTakesItsValueFromItsFirstTile) {
  load();
  tap_label("Toggle");
  ASSERT_EQ(state().tile_action, 2);
  for (const bool first_blocked : {true, false}) {
    // Every other tile blocked, the first as the case has it.
    for (int x = 45; x <= 52; ++x) set_blocked(x, 50, ((x - 45) % 2 == 0) == first_blocked);
    press_tile(45, 50);
    // Starts on the pressed tile again; a stroke that chose its value anew there would turn it
    // back.
    for (int x = 45; x <= 52; ++x) drag_to_tile(x, 50);
    release_tile(52, 50);
    for (int x = 45; x <= 52; ++x) {
      EXPECT_EQ(blocked(x, 50), !first_blocked) << "tile " << x << ", first blocked " << first_blocked;
    }
  }
}

TEST_F(PaintToolsTest, AStrokeOverTilesAlreadyAtItsValueShowsNothingAndLeavesNoUndo) {
  load();
  struct Case {
    const char* action_chip;
    bool tiles_blocked;
  };
  for (const Case& c : {Case{"Block", true}, Case{"Unblock", false}}) {
    EventMessageLog::instance().clear();
    // Each tile already has the value the action would give it, so the stroke runs in full but
    // finds nothing to log.
    for (int x = 46; x <= 50; ++x) set_blocked(x, 48, c.tiles_blocked);
    tap_label(c.action_chip);
    press_tile(46, 48);
    for (int x = 46; x <= 50; ++x) drag_to_tile(x, 48);
    release_tile(50, 48);
    EXPECT_TRUE(event_lines().empty()) << c.action_chip;
    EXPECT_TRUE(state().blocked_layer.change_log.empty()) << c.action_chip;
    EXPECT_TRUE(state().blocked_layer.stroke_marks.empty()) << c.action_chip;
    EXPECT_TRUE(state().blocked_layer.pending.empty()) << c.action_chip;
  }
}

TEST_F(PaintToolsTest, TheStrokesLineTakesTheBlockedColourWhenAtLeastHalfOfItBlocks) {
  load();
  struct Case {
    std::int32_t section;
    int blocks;
    int frees;
    std::string line;
    int colour;
  };
  // Half is enough: 3 of 6 blocking gives colour 16, while 2 of 5 gives 1. The safe zone's line
  // has colour 1 even when the whole stroke sets tiles.
  for (const Case& c : {Case{map_editor::kTilesSection, 3, 3, "6 tiles changed", 16},
                        Case{map_editor::kTilesSection, 2, 3, "5 tiles changed", 1},
                        Case{map_editor::kTilesSection, 1, 0, "1 tiles changed", 16},
                        Case{map_editor::kSafeZoneSection, 3, 0, "3 tiles changed", 1}}) {
    EventMessageLog::instance().clear();
    state().section = c.section;
    // A reference into the state, so the reset and the entries pushed below act on the layer that
    // `end_stroke` reads.
    map_editor::PaintLayer& layer = map_editor::open_layer(state());
    layer = {};
    // A stroke's changes as they stand in the log behind an earlier one.
    layer.change_log.push_back({1, 1, 0, 1});
    map_editor::begin_stroke(state());
    for (int i = 0; i < c.blocks; ++i) layer.change_log.push_back({static_cast<std::int16_t>(i), 2, 0, 1});
    for (int i = 0; i < c.frees; ++i) layer.change_log.push_back({static_cast<std::int16_t>(i), 3, 1, 0});
    map_editor::end_stroke(tester(), state());
    const auto lines = event_lines();
    ASSERT_EQ(lines.size(), 1u) << c.line;
    EXPECT_EQ(lines[0].text, c.line);
    EXPECT_EQ(lines[0].colour, c.colour) << c.line;
    EXPECT_EQ(layer.stroke_marks.size(), 1u) << "kept for undo";
    EXPECT_EQ(state().drag_mode, map_editor::kNoDrag);
  }
}

TEST_F(PaintToolsTest, TheUndoLogKeepsAtMostItsCapDroppingTheOldestStrokesWhileTheSessionCountsThem) {
  load();
  safe_grid_in();
  map_editor::MapEditorState& s = state();
  s.section = map_editor::kSafeZoneSection;
  // Whole-map strokes, making the map safe and then not, each of 10,000 tiles.
  constexpr std::size_t kStrokes = 110;
  constexpr std::size_t kTiles = 100 * 100;
  for (std::size_t i = 0; i < kStrokes; ++i) {
    // Action 0 makes safe and 1 removes. Alternating them lets each stroke change all 10,000
    // tiles; a repeated action would find nothing to change.
    s.safe_action = static_cast<std::int32_t>(i % 2);
    map_editor::begin_stroke(s);
    // A brush of 201 reaches 100 tiles each way from (50, 50), so it covers 0 to 99 on both axes,
    // and the part outside the map is cut off.
    map_editor::stamp_brush(s, game.map_data.get(), 50, 50, 201);
    map_editor::end_stroke(tester(), s);
    // Nothing is sent in this loop, so the queue would otherwise grow to 1,100,000 entries.
    s.safe_layer.pending.clear();
  }
  const map_editor::PaintLayer& layer = s.safe_layer;
  EXPECT_LE(layer.change_log.size(), map_editor::kMaxUndoChanges);
  EXPECT_EQ(layer.change_log.size() % kTiles, 0u) << "whole strokes leave";
  EXPECT_EQ(layer.stroke_marks.size(), layer.change_log.size() / kTiles);
  // Dropping a stroke moves it from the log into the counters, so the two together still give 110
  // x 10,000 changes.
  EXPECT_EQ(layer.dropped_changes + layer.change_log.size(), kStrokes * kTiles);
  // Strokes alternate between making and removing and the oldest leave first, so an even number of
  // dropped strokes holds as many of one as of the other.
  EXPECT_EQ(layer.dropped_made, layer.dropped_changes / 2);
  // The newest stroke still undoes.
  map_editor::undo_stroke(tester(), s, game.map_data.get());
  // The last stroke, number 109 counted from 0, removed the zone, so undoing it makes all 10,000
  // tiles safe again.
  EXPECT_EQ(std::count(s.safe_grid.begin(), s.safe_grid.end(), 1), static_cast<std::ptrdiff_t>(kTiles));
}

TEST_F(PaintToolsTest, UndoOfA200TileStrokeRestoresItAndSends128Then72) {
  load();
  // Zoom 4 gives 12 px a tile and 25 tiles across the canvas, enough for the 20 by 10 rectangle;
  // zoom 8 would show only 12.
  state().zoom = 4;
  frame();
  tap_label("Rectangle");
  drag_rectangle(40, 45, 59, 54);
  ASSERT_EQ(state().blocked_layer.change_log.size(), 200u);
  // The stroke's own batches must be gone first: Undo is disabled while they wait, and they would
  // mix with the ones counted below.
  drain();
  EventMessageLog::instance().clear();
  text.clear();
  frame();
  const RecordedText* undo = text.last("UNDO");
  ASSERT_NE(undo, nullptr);
  const auto sent = requests(sent_by(2, [&] { tap(undo->x + undo->w / 2, undo->y + undo->h / 2); }),
                             map_editor::kBlockedBatch);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].size(), 522u);
  EXPECT_EQ(sent[0][6], 0) << "the restored value";
  EXPECT_EQ(u16_at(sent[0], 8), 128);
  EXPECT_EQ(sent[1][6], 0);
  EXPECT_EQ(u16_at(sent[1], 8), 72);
  // Newest first: the rectangle's last row from its right end.
  EXPECT_EQ(xs_of(sent[0]).front(), 59);
  for (int x = 40; x <= 59; ++x) {
    for (int y = 45; y <= 54; ++y) ASSERT_FALSE(blocked(x, y)) << x << "," << y;
  }
  // Undo takes the stroke's entries out of the log instead of adding reverse ones, so it cannot
  // itself be undone.
  EXPECT_TRUE(state().blocked_layer.change_log.empty());
  EXPECT_TRUE(state().blocked_layer.stroke_marks.empty());
  const auto lines = event_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text, "Undo: 200 tiles back");
  EXPECT_EQ(lines.back().colour, 5);
}

TEST_F(PaintToolsTest, ChangesOfMixedValuesLeaveInOneMessageForEachRun) {
  load();
  // The last number of an entry is its new value, so this queue reads 1, 0, 0, 1. The outer two
  // stay in separate messages, which keeps the changes in the order they were made.
  state().blocked_layer.pending = {{1, 9, 0, 1}, {2, 9, 1, 0}, {3, 9, 1, 0}, {4, 9, 0, 1}};
  state().safe_layer.pending = {{5, 8, 0, 1}, {6, 8, 1, 0}};
  const auto sent = sent_by(5, [&] { frame(); });
  const auto blocked_sent = requests(sent, map_editor::kBlockedBatch);
  struct Want {
    std::uint8_t value;
    std::vector<std::int16_t> xs;
  };
  const std::vector<Want> want = {{1, {1}}, {0, {2, 3}}, {1, {4}}};
  ASSERT_EQ(blocked_sent.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(blocked_sent[i][6], want[i].value) << i;
    EXPECT_EQ(xs_of(blocked_sent[i]), want[i].xs) << i;
    // The y values start after room for 128 x values, 10 + 2 * 128 = 266, however few tiles the
    // message holds.
    EXPECT_EQ(u16_at(blocked_sent[i], 266), 9) << "first y";
  }
  const auto safe_sent = requests(sent, map_editor::kSafeZone, 1);
  ASSERT_EQ(safe_sent.size(), 2u);
  // Zone messages have the operation at byte 6 and so carry the value at byte 7; blocked batches
  // have the value at byte 6.
  EXPECT_EQ(safe_sent[0][7], 1);
  EXPECT_EQ(safe_sent[1][7], 0);
}

TEST_F(PaintToolsTest, ABrushOfFiveAtTheCornerChangesOnlyTheTilesInsideTheMap) {
  load(100, 100, "huntzone1", 0.0f, 0.0f);
  tap_label("5x5");
  ASSERT_EQ(state().brush_size, 5);
  tap_tile(0, 0);
  const auto& log = state().blocked_layer.change_log;
  // The brush reaches two tiles each way, -2 to 2 on both axes. Of its 25 tiles only 0 to 2 by 0
  // to 2 lie on the map.
  ASSERT_EQ(log.size(), 9u);
  std::set<std::pair<int, int>> tiles;
  for (const PaintChange& c : log) tiles.insert({c.x, c.y});
  // The set drops duplicates, so nine here as well means that no tile was logged twice.
  EXPECT_EQ(tiles.size(), 9u);
  for (const auto& [x, y] : tiles) {
    EXPECT_TRUE(x >= 0 && x <= 2 && y >= 0 && y <= 2) << x << "," << y;
    EXPECT_TRUE(blocked(x, y));
  }
  EXPECT_FALSE(blocked(3, 0));
  EXPECT_FALSE(blocked(0, 3));
}

TEST_F(PaintToolsTest, TheRectangleIgnoresTheBrushSizeAndPaintsEachTileOnce) {
  load();
  tap_label("5x5");
  tap_label("Rectangle");
  struct Case {
    int x0, y0, x1, y1;
  };
  // Dragged either way, the rectangle is the same tiles.
  for (const Case& c : {Case{45, 46, 48, 47}, Case{48, 47, 45, 46}}) {
    state().blocked_layer = {};
    for (int x = 40; x <= 55; ++x) {
      for (int y = 40; y <= 55; ++y) set_blocked(x, y, false);
    }
    drag_rectangle(c.x0, c.y0, c.x1, c.y1);
    const auto& log = state().blocked_layer.change_log;
    std::set<std::pair<int, int>> tiles;
    for (const PaintChange& ch : log) tiles.insert({ch.x, ch.y});
    EXPECT_EQ(log.size(), 8u) << c.x0;
    EXPECT_EQ(tiles.size(), 8u) << c.x0;
    // Looks one tile beyond the rectangle on each side, so a spill over an edge is caught.
    for (int x = 44; x <= 49; ++x) {
      for (int y = 45; y <= 48; ++y) {
        EXPECT_EQ(blocked(x, y), x >= 45 && x <= 48 && y >= 46 && y <= 47) << x << "," << y;
      }
    }
  }
}

TEST_F(PaintToolsTest, ALayerSendsAtMostFourBatchesAFrame) {
  load();
  state().zoom = 2;
  frame();
  safe_grid_in();
  struct Case {
    std::int32_t section;
    std::uint16_t sub;
    int op;
  };
  // Byte 6 of a blocked batch is its value, so the operation filter stays off there; for the zone,
  // 1 picks the paint messages and leaves out requests for the grid.
  for (const Case& c : {Case{map_editor::kTilesSection, map_editor::kBlockedBatch, -1},
                        Case{map_editor::kSafeZoneSection, map_editor::kSafeZone, 1}}) {
    state().section = c.section;
    tap_label("Rectangle");
    // 25 x 25 tiles: four full batches, then 113.
    press_tile(38, 38);
    drag_to_tile(62, 62);
    // `release_tile` would draw its frame at once; letting go by hand keeps that frame for
    // `sent_by` to watch.
    hand(px(62), py(62), false);
    EXPECT_EQ(requests(sent_by(0, [&] { frame(px(62), py(62)); }), c.sub, c.op).size(), 0u)
        << "stamped after this frame's batches";
    const auto first = requests(sent_by(4, [&] { frame(); }), c.sub, c.op);
    ASSERT_EQ(first.size(), 4u) << c.section;
    for (const Bytes& m : first) EXPECT_EQ(u16_at(m, 8), 128);
    const auto second = requests(sent_by(1, [&] { frame(); }), c.sub, c.op);
    ASSERT_EQ(second.size(), 1u) << c.section;
    EXPECT_EQ(u16_at(second[0], 8), 113);
  }
}

}  // namespace
}  // namespace qm::test
