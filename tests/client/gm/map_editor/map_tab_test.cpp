// The Map tab as a game master keeps it open: the snapshot asked for on the
// first frame and kept fresh, map changes, the safe zone's request, paint
// batches, and the server's replies reaching the tab through the game.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_messages.h"
#include "tests/client/gm/map_editor/map_tools_fixture.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {
namespace {

using map_editor::MapEditorState;

// Drives the Map tab one frame at a time against a clock the tests move by hand, and checks which
// requests a frame sends and how replies change the editor's state. `sent_by` collects the
// messages a step sends, and `requests` narrows them to one sub-command. Replies go in through the
// game's own dispatch rather than straight into the editor. The tab's first frame creates the
// state, so a test draws a frame, often through `open_loaded`, before it uses `state()`.
constexpr std::uint32_t kRequestId = 0x1E000001;
constexpr std::uint32_t kReplyId = 0x1E000002;

// Builds a 64 by 64 map snapshot by byte offset. Monster records are 26 bytes each from 8192, the
// number at +0 and the name at +4, so record 2 starts at 8244 and its name at 8248. With
// `monsters` at 0 the count is zero, which the editor takes as a snapshot that came without the
// list.
MessageBuilder snapshot(const std::string& key, int monsters = 0) {
  MessageBuilder m(kReplyId, map_editor::kMapSnapshot);
  m.length(map_editor::kSnapshotBase);
  m.text(10, key, 11).text(22, key, 11).i16(34, 64).i16(36, 64);
  m.u16(46, static_cast<std::uint16_t>(monsters));
  for (int k = 0; k < monsters; ++k) {
    m.i16(8192 + 26 * static_cast<std::size_t>(k), static_cast<std::int16_t>(k));
    m.text(8192 + 26 * static_cast<std::size_t>(k) + 4, "Slime" + std::to_string(k), 21);
  }
  return m;
}

// The constructor selects the tab but draws nothing, so the map state is still null when a test
// body begins.
class MapTabTest : public TesterMenuFixture {
 protected:
  MapTabTest() {
    game.map_key = "huntzone1";
    tester().select_tab(map_editor::kMapTab);
  }

  // Dereferences without a check, so it is valid only once the tab has drawn a frame.
  MapEditorState& state() { return *tester().map_state; }

  // The dispatch has to report the message as handled even when the tab has no state yet and drops
  // it.
  void reply(const MessageBuilder& m) {
    EXPECT_TRUE(game.notify_dispatch(kReplyId, m.data(), m.size()));
  }

  // The requests of sub-command `sub` among `sent`; for 57 only op `op`.
  static std::vector<Bytes> requests(const std::vector<Bytes>& sent, std::uint16_t sub, int op = -1) {
    return map_editor_requests(sent, sub, op);
  }
  // `expected` goes to `sent_by` and concerns the frame's messages of whatever kind; the result
  // holds just the map requests among them.
  std::vector<Bytes> map_requests_of_frame(std::size_t expected) {
    return requests(sent_by(expected, [&] { frame(); }), map_editor::kMapRequest);
  }
  // Operation 0 asks for the zone, while operation 1 under the same sub-command carries paint, so
  // the filter has to look at the operation too.
  std::vector<Bytes> safe_requests_of_frame(std::size_t expected) {
    return requests(sent_by(expected, [&] { frame(); }), map_editor::kSafeZone, 0);
  }

  // The tab opened and its snapshot in.
  void open_loaded(int monsters = 1) {
    // The first frame both creates the state and starts the refresh wait, so a test that goes on
    // from here counts its milliseconds from this request.
    ASSERT_EQ(map_requests_of_frame(1).size(), 1u);
    reply(snapshot("huntzone1", monsters));
    ASSERT_TRUE(state().loaded);
  }
};

TEST_F(MapTabTest, FirstFrameAsksForTheMapWithItsMonsters) {
  EXPECT_EQ(tester().map_state, nullptr) << "made by the tab's first frame";
  const auto first = map_requests_of_frame(1);
  ASSERT_EQ(first.size(), 1u);
  // The key field runs from byte 6 to 16, which leaves byte 17, the last one, for the wish for
  // monsters.
  ASSERT_EQ(first[0].size(), 18u);
  EXPECT_EQ(first[0][6], 0) << "an empty key: the game master's own map";
  EXPECT_EQ(first[0][17], 1);
  EXPECT_EQ(state().last_request_ms, static_cast<std::uint32_t>(now));
  EXPECT_EQ(state().player_map_key, "huntzone1");

  // A snapshot without the monster list leaves the wish standing.
  reply(snapshot("huntzone1", 0));
  // The wait must be exceeded, not just reached: 5000 ms after the last request would still be too
  // early.
  now += 5001;
  auto again = map_requests_of_frame(1);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0][17], 1);

  // Once a list has arrived the flag drops to 0, so later refreshes ask for the map alone.
  reply(snapshot("huntzone1", 3));
  EXPECT_TRUE(state().monsters_received);
  now += 5001;
  again = map_requests_of_frame(1);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0][17], 0);
}

TEST_F(MapTabTest, RefreshWaitsFiveSecondsLoadedAndThreeWhileWaiting) {
  ASSERT_EQ(map_requests_of_frame(1).size(), 1u);
  // Exactly 3000 ms sends nothing and 3001 does, which pins the comparison as strictly greater.
  now += 3000;
  EXPECT_TRUE(map_requests_of_frame(0).empty());
  now += 1;
  EXPECT_EQ(map_requests_of_frame(1).size(), 1u) << "no snapshot yet: again after 3 s";

  // The clock stands still between the request and this reply, so the 5 s below count the same
  // from either.
  reply(snapshot("huntzone1", 1));
  now += 5000;
  EXPECT_TRUE(map_requests_of_frame(0).empty());
  now += 1;
  EXPECT_EQ(map_requests_of_frame(1).size(), 1u);
  // The request just sent restarted the wait, so a second frame at the same time stays quiet.
  EXPECT_TRUE(map_requests_of_frame(0).empty());
}

TEST_F(MapTabTest, CanvasDragDelaysTheRefresh) {
  open_loaded();
  for (const std::int32_t drag : {map_editor::kRightPan, map_editor::kBrushStroke,
                                  map_editor::kRectangleDrag, map_editor::kLeftPan,
                                  map_editor::kTeleportDrag}) {
    // Each step alone is longer than the 5 s wait, so the drag is the one thing holding the
    // refresh back.
    now += 9000;
    state().drag_mode = drag;
    EXPECT_TRUE(map_requests_of_frame(0).empty()) << drag;
  }
  state().drag_mode = map_editor::kNoDrag;
  EXPECT_EQ(map_requests_of_frame(1).size(), 1u) << "asked as soon as the drag ends";
}

TEST_F(MapTabTest, PlayerMapChangeAsksAtOnceAndDropsQueuedPaint) {
  open_loaded();
  // An entry is x, y, old value, new value: tile (1, 1) going from 0 to 1. Queued entries name no
  // map, so they must not outlive a change of map.
  state().blocked_layer.pending = {{1, 1, 0, 1}};
  state().safe_layer.pending = {{2, 2, 0, 1}};
  // Spelled in another case than the player's key, so the test also covers that map keys compare
  // without regard to case.
  state().requested_map = "HuntZone1";
  game.map_key = "fightzone9";
  // Far below either wait, so the request below can come only from the map change.
  now += 10;
  const auto sent = sent_by(1, [&] { frame(); });
  const auto asked = requests(sent, map_editor::kMapRequest);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0][6], 0) << "the choice named the map left, so the editor follows the player";
  EXPECT_TRUE(requests(sent, map_editor::kBlockedBatch).empty());
  EXPECT_FALSE(state().loaded);
  EXPECT_TRUE(state().blocked_layer.pending.empty());
  EXPECT_TRUE(state().safe_layer.pending.empty());
  EXPECT_TRUE(state().requested_map.empty());
  EXPECT_EQ(state().player_map_key, "fightzone9");

  // Another chosen map stays chosen.
  state().requested_map = "arena";
  // The clock has not moved since the last request, so this change of map also has to bypass the
  // wait.
  game.map_key = "huntzone1";
  const auto kept = map_requests_of_frame(1);
  ASSERT_EQ(kept.size(), 1u);
  // The key is read as a C string from byte 6, up to its terminating zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept[0].data()) + 6), "arena");
  EXPECT_EQ(state().requested_map, "arena");
}

TEST_F(MapTabTest, SafeZoneIsAskedForOnlyWhenShownAndQuiet) {
  open_loaded();
  // Neither the section nor the layer shows it.
  EXPECT_TRUE(safe_requests_of_frame(0).empty());

  state().section = map_editor::kSafeZoneSection;
  state().drag_mode = map_editor::kLeftPan;
  EXPECT_TRUE(safe_requests_of_frame(0).empty()) << "not during a drag";
  state().drag_mode = map_editor::kNoDrag;
  const auto asked = safe_requests_of_frame(1);
  ASSERT_EQ(asked.size(), 1u);
  // The zone request has the full size of a paint batch: 10 bytes of header, then 128 x values and
  // 128 y values of two bytes each, 10 + 256 + 256 = 522.
  EXPECT_EQ(asked[0].size(), 522u);
  EXPECT_EQ(state().safe_last_request_ms, static_cast<std::uint32_t>(now));

  now += 3000;
  EXPECT_TRUE(safe_requests_of_frame(0).empty()) << "at most one every 3 s while missing";
  now += 1;
  state().section = map_editor::kSpotsSection;
  state().show_layers[map_editor::kSafeLayer] = true;
  EXPECT_EQ(safe_requests_of_frame(1).size(), 1u) << "the shown layer wants it too";

  // A current grid is asked for again only when a retry is due.
  state().safe_map_key = "HUNTZONE1";
  now += 5000;
  EXPECT_TRUE(safe_requests_of_frame(0).empty());
  // A retry is due at its exact time: the frame one millisecond before it stays quiet and the
  // frame on it asks, unlike the waits above, which need one more millisecond.
  state().safe_retry_at_ms = static_cast<std::uint32_t>(now) + 1;
  EXPECT_TRUE(safe_requests_of_frame(0).empty());
  now += 1;
  state().safe_sent_unconfirmed = true;
  EXPECT_EQ(safe_requests_of_frame(1).size(), 1u);
  // Zero stands for no retry planned; asking clears both the time and the unconfirmed mark.
  EXPECT_EQ(state().safe_retry_at_ms, 0u);
  EXPECT_FALSE(state().safe_sent_unconfirmed);
}

TEST_F(MapTabTest, QueuedPaintGoesOutInBatchesAndTheZoneIsFetchedAfter) {
  open_loaded();
  state().section = map_editor::kSafeZoneSection;
  state().safe_map_key = "huntzone1";
  // 130 changes to 1 and then a single change to 0 leave as runs of 128, 2 and 1, because a batch
  // carries one value for all its tiles.
  for (int i = 0; i < 130; ++i) {
    state().blocked_layer.pending.push_back({static_cast<std::int16_t>(i), 3, 0, 1});
  }
  state().blocked_layer.pending.push_back({7, 7, 1, 0});
  state().safe_layer.pending = {{4, 5, 0, 1}, {6, 7, 0, 1}};
  const auto sent = sent_by(4, [&] { frame(); });
  const auto blocked = requests(sent, map_editor::kBlockedBatch);
  ASSERT_EQ(blocked.size(), 3u) << "cut at 128 and where the value changes";
  EXPECT_EQ(u16_at(blocked[0], 8), 128);
  EXPECT_EQ(u16_at(blocked[1], 8), 2);
  EXPECT_EQ(blocked[2][6], 0);
  const auto safe = requests(sent, map_editor::kSafeZone, 1);
  ASSERT_EQ(safe.size(), 1u);
  EXPECT_EQ(u16_at(safe[0], 8), 2);
  EXPECT_TRUE(requests(sent, map_editor::kSafeZone, 0).empty()) << "not while paint waited";
  EXPECT_TRUE(state().safe_sent_unconfirmed);
  // Sending zone paint plans a fetch 1500 ms later, so the grid is read back after the server has
  // had the batch.
  EXPECT_EQ(state().safe_retry_at_ms, static_cast<std::uint32_t>(now) + 1500);

  now += 1499;
  EXPECT_TRUE(safe_requests_of_frame(0).empty());
  now += 1;
  EXPECT_EQ(safe_requests_of_frame(1).size(), 1u);
}

TEST_F(MapTabTest, RepliesReachTheTabThroughTheGame) {
  reply(snapshot("huntzone1", 2));
  // This frame creates the state; the earlier reply was not kept for it, so the map is still not
  // loaded.
  frame();
  EXPECT_FALSE(state().loaded) << "a reply before the tab's first frame is dropped";

  reply(snapshot("huntzone1", 2));
  EXPECT_TRUE(state().loaded);
  EXPECT_EQ(state().monster_types.size(), 2u);

  state().access_map_key = "huntzone1";
  map_editor::access_edit_request(state(), 1);
  // The server's "Closed (3)" is not shown as it stands: the line looked for below carries the 3
  // in a sentence of the editor's own.
  MessageBuilder result(kReplyId, map_editor::kEditorResult);
  result.u8(6, 0).u8(7, map_editor::kAccessEdit).text(10, "Closed (3)", 96);
  reply(result);
  bool shown = false;
  for (const Line& line : event_lines()) {
    if (line.text.find("closed: 3 sent to their city.") != std::string::npos) {
      shown = true;
      EXPECT_EQ(line.colour, 16);
    }
  }
  EXPECT_TRUE(shown);

  MessageBuilder rows(kReplyId, map_editor::kSafeRows);
  rows.text(6, "huntzone1", 11).i16(18, 64).i16(20, 64).u32(22, 0).u32(26, 1).u16(30, 1);
  rows.i16(34, 5).i16(36, 10).i16(38, 3);
  reply(rows);
  // Asserted before the grid is indexed, because a grid that is not current may be empty or of
  // another size.
  ASSERT_TRUE(map_editor::safe_grid_current(state()));
  EXPECT_EQ(state().safe_grid[5 * 64 + 11], 1);
  EXPECT_EQ(state().safe_grid[5 * 64 + 13], 0);
}

}  // namespace
}  // namespace qm::test
