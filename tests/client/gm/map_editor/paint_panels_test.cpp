// The Tiles and Safe Zone panels beside the canvas: the session's counters,
// what is still being sent, Undo's state, the wait for the safe zone, and a
// snapshot of another map where the client's tiles cannot be painted.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_editor_texts.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/windows/chat/event_message_log.h"
#include "tests/client/gm/map_editor/map_tools_fixture.h"

namespace qm::test {
namespace {

// Checks what the Tiles and Safe Zone panels show by reading the texts a frame draws, and presses
// their controls where those texts were drawn. `shown` clears the recording and draws one frame,
// while `drawn` reads what has piled up since the last clearing, so the choice between them
// decides which frames a check sees. Within a frame, queued batches are cut first, then the canvas
// stamps, then the panel is drawn, and the "Sending" checks depend on that order. A test calls
// `load` before `open`, which takes the map's key and size from the state.
constexpr const char* kBlockedSplit = "{} blocked \xC2\xB7 {} freed";
// The two escapes in these formats are the UTF-8 bytes of a middle dot. The space after \xB7 also
// ends the escape, since a hex digit there would be read as part of it.
constexpr const char* kSafeSplit = "{} made safe \xC2\xB7 {} removed";

class PaintPanelsTest : public MapToolsTest {
 protected:
  // The log is one instance shared by the whole process, so lines from an earlier test would
  // otherwise be counted here.
  PaintPanelsTest() { EventMessageLog::instance().clear(); }

  // Sets the section directly instead of pressing its tab. The safe zone also needs a grid with
  // the map's key and exactly width times height cells, or its panel only waits and ignores
  // presses.
  void open(std::int32_t section) {
    state().section = section;
    if (section == map_editor::kSafeZoneSection) {
      state().safe_map_key = state().map_key;
      state().safe_grid.assign(static_cast<std::size_t>(state().map_width) *
                                   static_cast<std::size_t>(state().map_height),
                               0);
    }
  }

  // The texts drawn since the recording was last cleared.
  std::vector<std::string> drawn() const {
    std::vector<std::string> out;
    for (const RecordedText& t : text.texts()) out.push_back(t.text);
    return out;
  }
  // One frame's texts.
  std::vector<std::string> shown() {
    text.clear();
    frame();
    return drawn();
  }
  // Compares whole texts, so "Changed now: 1" is not found in "Changed now: 1600".
  bool has(const std::vector<std::string>& texts, const std::string& s) {
    for (const std::string& t : texts) {
      if (t == s) return true;
    }
    return false;
  }
  // The first text of `texts` that starts with `prefix`, or "".
  static std::string starting(const std::vector<std::string>& texts, const std::string& prefix) {
    for (const std::string& t : texts) {
      // Searching backwards from position 0 can match only at the start, which makes this a
      // starts-with test.
      if (t.rfind(prefix, 0) == 0) return t;
    }
    return {};
  }
  static std::string split(const char* format, int made, int other) {
    return tester_menu::format_text(format, {std::to_string(made), std::to_string(other)});
  }


  // Both corners belong to the rectangle: (45, 50) to (47, 50) is three tiles. The stamp comes in
  // the frame drawn after the release, and its changes are still queued on return.
  void paint_rectangle(int x0, int y0, int x1, int y1) {
    tap_label("Rectangle");
    press_tile(x0, y0);
    drag_to_tile(x1, y1);
    release_tile(x1, y1);
  }
};

TEST_F(PaintPanelsTest, TheCountersFollowTheStrokesAndTheQueue) {
  load();
  struct Case {
    std::int32_t section;
    const char* remove_chip;
    const char* format;
  };
  // Both layers run the same steps, so a counter that read the other layer's log would show in the
  // second round.
  for (const Case& c : {Case{map_editor::kTilesSection, "Unblock", kBlockedSplit},
                        Case{map_editor::kSafeZoneSection, "Remove safe", kSafeSplit}}) {
    open(c.section);
    auto texts = shown();
    EXPECT_TRUE(has(texts, "Changed now: 0")) << c.section;
    EXPECT_TRUE(has(texts, split(c.format, 0, 0))) << c.section;
    EXPECT_EQ(starting(texts, "Sending"), "") << c.section;

    // Three made, then two of them taken back by a second stroke.
    paint_rectangle(45, 50, 47, 50);
    texts = shown();
    EXPECT_TRUE(has(texts, "Changed now: 3")) << c.section;
    EXPECT_TRUE(has(texts, split(c.format, 3, 0))) << c.section;
    tap_label(c.remove_chip);
    // Counts are of changes, not of distinct tiles: three made and two taken back give 5 in all,
    // split 3 and 2.
    paint_rectangle(46, 50, 47, 50);
    // The frame that stamps draws the panel before the queue is cut.
    EXPECT_EQ(starting(drawn(), "Sending"), "Sending 2...") << c.section;
    texts = shown();
    EXPECT_TRUE(has(texts, "Changed now: 5")) << c.section;
    EXPECT_TRUE(has(texts, split(c.format, 3, 2))) << c.section;
    EXPECT_EQ(starting(texts, "Sending"), "") << "sent with that frame";
    // The same tiles again change nothing.
    paint_rectangle(46, 50, 47, 50);
    texts = shown();
    EXPECT_TRUE(has(texts, "Changed now: 5")) << c.section;
    EXPECT_TRUE(has(texts, split(c.format, 3, 2))) << c.section;
  }
}

TEST_F(PaintPanelsTest, UndoShowsItsReverseChangesAsSendingAndIsDisabledWithoutStrokes) {
  load();
  // At zoom 2 a tile is 6 px, so the 300 px canvas shows 50 tiles, about 25 to 75, and the whole
  // drag fits. At zoom 8 it would show only 12.
  state().zoom = 2;
  frame();
  open(map_editor::kTilesSection);
  // 1,600 tiles leave over four frames of four batches.
  paint_rectangle(30, 30, 69, 69);
  tap_label("Block");
  tap_label("1x1");
  tap_label("Brush");
  // A second stroke of one tile, outside the rectangle so that it really changes something.
  tap_tile(72, 72);
  for (int i = 0; i < 8; ++i) frame();
  // Undo is disabled while changes are queued, so the queue has to be empty before the button is
  // pressed. At 512 tiles a frame the eight frames above are ample.
  ASSERT_TRUE(state().blocked_layer.pending.empty());
  ASSERT_EQ(state().blocked_layer.stroke_marks.size(), 2u);
  EventMessageLog::instance().clear();

  // Undo takes the newest stroke first: the single tile goes, and 1601 changes become 1600.
  tap_label("UNDO");
  auto texts = shown();
  EXPECT_TRUE(has(texts, "Changed now: 1600"));
  EXPECT_EQ(starting(texts, "Sending"), "") << "one reverse change goes at once";
  tap_label("UNDO");
  EXPECT_TRUE(state().blocked_layer.stroke_marks.empty());
  EXPECT_EQ(event_lines().size(), 2u);
  // The tap's last frame sent 512 of the 1,600; the next sends 512 more.
  texts = shown();
  EXPECT_TRUE(has(texts, "Changed now: 0"));
  EXPECT_TRUE(has(texts, split(kBlockedSplit, 0, 0)));
  EXPECT_EQ(starting(texts, "Sending"), "Sending 576...");
  // Undo is disabled while the reverse changes are still going out: a tap
  // on it before the next frame does nothing.
  const RecordedText* undo = text.last("UNDO");
  ASSERT_NE(undo, nullptr);
  // `hand` is used because `tap` draws frames: one would cut the 576 waiting to 64 and a second
  // would empty the queue, which enables the button again.
  hand(undo->x + undo->w / 2, undo->y + undo->h / 2, true);
  hand(undo->x + undo->w / 2, undo->y + undo->h / 2, false);
  EXPECT_EQ(event_lines().size(), 2u);
  EXPECT_FALSE(state().blocked_layer.pending.empty());
  // The client's own tiles are restored at once, although the messages about them are still
  // queued.
  for (int x = 30; x <= 69; ++x) ASSERT_FALSE(blocked(x, 30)) << x;
}

TEST_F(PaintPanelsTest, TheShowBlockedButtonFlipsItsOption) {
  load();
  open(map_editor::kTilesSection);
  ASSERT_TRUE(state().show_blocked);
  // The button keeps the same text in both states, so the same label finds it again for the second
  // press.
  tap_label("SHOW BLOCKED");
  EXPECT_FALSE(state().show_blocked);
  tap_label("SHOW BLOCKED");
  EXPECT_TRUE(state().show_blocked);
}

TEST_F(PaintPanelsTest, WithoutItsSafeGridTheSafeZonePanelOnlyWaitsAndPressesDoNothing) {
  load();
  struct Case {
    const char* what;
    std::string key;
    std::size_t cells;
  };
  // A grid counts as current only when its key matches, ignoring case, and its size is the map's;
  // each of the first three cases fails on one of these.
  for (const Case& c : {Case{"no grid", "", 0}, Case{"another map's", "otherzone", 100 * 100},
                        Case{"the wrong size", "huntzone1", 100 * 99},
                        Case{"the map's, case folded", "HUNTZONE1", 100 * 100}}) {
    state().section = map_editor::kSafeZoneSection;
    state().safe_map_key = c.key;
    state().safe_grid.assign(c.cells, 0);
    // The comparison is case sensitive, so the wrong-size case, spelled in lower case, is expected
    // to wait.
    const bool current = c.key == "HUNTZONE1";
    const auto texts = shown();
    EXPECT_TRUE(has(texts, "PAINT SAFE ZONE")) << c.what;
    EXPECT_EQ(has(texts, "Loading safe zone..."), !current) << c.what;
    for (const char* tool : {"Action", "Make safe", "UNDO", "Changed now: 0"}) {
      EXPECT_EQ(has(texts, tool), current) << c.what << ": " << tool;
    }
    // The press goes to the canvas, not the panel, so it shows that a missing grid stops the
    // painting itself too.
    tap_tile(50, 50);
    EXPECT_EQ(state().safe_layer.change_log.size(), current ? 1u : 0u) << c.what;
    EXPECT_TRUE(current || state().safe_layer.stroke_marks.empty()) << c.what;
    state().safe_layer = {};
  }
}

TEST_F(PaintPanelsTest, AnotherMapsSnapshotOffersNoTileToolsAndIgnoresPresses) {
  load(100, 100, "otherzone");
  open(map_editor::kTilesSection);
  // Freed beforehand, so that any paint reaching the client's tiles would show as a blocked tile
  // below.
  set_blocked(50, 50, false);
  text.clear();
  frame();
  const RecordedText* notice = text.last(map_editor::texts::kOwnMapOnly);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->size, 8);
  EXPECT_EQ(notice->font, -4);
  std::vector<std::string> texts;
  for (const RecordedText& t : text.texts()) texts.push_back(t.text);
  EXPECT_TRUE(has(texts, "PAINT TILES"));
  for (const char* tool : {"Action", "Block", "Brush", "UNDO", "SHOW BLOCKED"}) {
    EXPECT_FALSE(has(texts, tool)) << tool;
  }
  EXPECT_TRUE(has(texts, "Changed now: 0")) << "the session's counts stay";
  for (const std::int32_t tool : {0, 1}) {
    // Set in the state because the panel offers no tool chips here; both the brush and the
    // rectangle must refuse.
    state().paint_tool = tool;
    tap_tile(50, 50);
    // The drag from 48 to 52 passes over (50, 50), the tile checked after it.
    press_tile(48, 48);
    drag_to_tile(52, 52);
    release_tile(52, 52);
    EXPECT_FALSE(blocked(50, 50)) << tool;
    EXPECT_TRUE(state().blocked_layer.change_log.empty()) << tool;
    EXPECT_TRUE(state().blocked_layer.stroke_marks.empty()) << tool;
    EXPECT_EQ(state().drag_mode, map_editor::kNoDrag) << tool;
  }
  EXPECT_TRUE(event_lines().empty());
}

}  // namespace
}  // namespace qm::test
