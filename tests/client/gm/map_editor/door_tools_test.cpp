// Teleports on the Map tab's canvas: picking one near a click, "Pick on
// map", and dragging doors, with the sends read at the scripted server and
// the results fed back through the game's reply routing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_tools.h"
#include "client/windows/chat/event_message_log.h"
#include "tests/client/gm/map_editor/map_tools_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {
namespace {

using map_editor::MapTeleport;

// The scripted server's replies carry this id, and reply() hands the same value to the game's
// dispatcher, so both uses have to stay equal.
constexpr std::uint32_t kReplyId = 0x1E000002;

// Destination and facing are derived from the id, so a message can be traced back to its tile: id
// 2 gives destination 102,202 and facing 3. Tiles built without a destination map share one key,
// which is what lets touching ones count as a single door.
MapTeleport tp(std::int32_t id, std::int32_t x, std::int32_t y,
               const std::string& dest = "fightzone9") {
  MapTeleport t;
  t.id = id;
  t.x = x;
  t.y = y;
  t.dest_x = 100 + id;
  t.dest_y = 200 + id;
  t.facing = 1 + id % 8;
  t.dest_map = dest;
  return t;
}

// Kept an aggregate so that expected positions can be written as braces, with equality for
// comparing whole vectors of them.
struct Tile {
  std::int32_t x, y;
  bool operator==(const Tile& o) const { return x == o.x && y == o.y; }
};

// Tests set the teleport list in the editor state by hand, act on the canvas through drag() or the
// fixture's mouse helpers, then feed reply() with results. A drag changes the local list and sends
// its messages straight away; the replies only settle the outcome. Between the two,
// door_move_pending counts the tiles still unanswered.
class DoorToolsTest : public MapToolsTest {
 protected:
  // 6 px a tile: tiles 25 to 74 in view around the centre.
  DoorToolsTest() {
    // Presses go through canvas pixels, so a test's tiles have to lie in the view. A test working
    // near the map's edge loads again with another centre.
    load(400, 400);
    state().section = map_editor::kTeleportsSection;
  }

  // Positions come in list order, so comparing with a literal vector also checks which teleport
  // stands where.
  std::vector<Tile> tiles() {
    std::vector<Tile> out;
    for (const MapTeleport& t : state().teleports) out.push_back({t.x, t.y});
    return out;
  }

  // A press on one tile dragged to another and let go; the 54s it sent.
  std::vector<Bytes> drag(Tile from, Tile to, std::size_t expected) {
    // The expected count goes to sent_by, and the result is then narrowed to teleport edits, so
    // other kinds of message are left out of what the tests compare.
    return requests(sent_by(expected,
                            [&] {
                              press_tile(from.x, from.y);
                              drag_to_tile(to.x, to.y);
                              release_tile(to.x, to.y);
                            }),
                    map_editor::kTeleportEdit);
  }

  // The result of one tile, through the game's routing; what it sent back.
  std::vector<Bytes> reply(std::uint8_t status, const std::string& text = "") {
    // Status sits at byte 6, the kind of request being answered at 7, and the text in a 96-byte
    // field from 10.
    MessageBuilder m(kReplyId, map_editor::kEditorResult);
    m.u8(6, status).u8(7, map_editor::kTeleportEdit).text(10, text, 96);
    // Only the first refusal of a move sends something back. The flag is read here before the
    // reply is dispatched, so that first refusal still sees it false and expects one message,
    // while later ones expect none.
    return sent_by(status != 0 && !state().door_move_failed ? 1 : 0,
                   [&] { EXPECT_TRUE(game.notify_dispatch(kReplyId, m.data(), m.size())); });
  }

  // The event log is a single shared instance, so lines from an earlier step stay in it until
  // cleared. Clear it just before the action whose lines are to be counted.
  static void clear_lines() { EventMessageLog::instance().clear(); }

  // A teleport edit names the tile it moves by its old position at bytes 8 and 10; the new
  // position follows at 12 and 14.
  static Tile old_tile(const Bytes& m) { return {i16_at(m, 8), i16_at(m, 10)}; }
  static Tile new_tile(const Bytes& m) { return {i16_at(m, 12), i16_at(m, 14)}; }
  // Coordinates are signed on the wire: the bytes for 0xFFFF have to read as -1, not 65535.
  static std::int16_t i16_at(const Bytes& m, std::size_t at) {
    return static_cast<std::int16_t>(u16_at(m, at));
  }
};

TEST_F(DoorToolsTest, ADragMovesTheWholeDoorAndWithCtrlOnlyTheGrabbedTile) {
  // Tile 3 touches tile 2 but leads to another map, so it stays at 43,40 while the other three
  // move down by 3.
  state().teleports = {tp(0, 40, 40), tp(1, 41, 40), tp(2, 42, 40), tp(3, 43, 40, "fightzone8")};
  const auto sent = drag({41, 40}, {41, 43}, 3);
  EXPECT_EQ(sent.size(), 3u);
  EXPECT_EQ(tiles(), (std::vector<Tile>{{40, 43}, {41, 43}, {42, 43}, {43, 40}}))
      << "the touching tile to another map is another door";
  // The selection is the grabbed tile, index 1, not the first tile of the door.
  EXPECT_EQ(state().selected_teleport, 1);
  EXPECT_EQ(state().drag_mode, map_editor::kNoDrag);
  EXPECT_TRUE(state().drag_set.empty());

  // Ctrl is held from the press to the release. This drag starts from where the first one left the
  // tiles, although none of that move's replies has come in.
  hold_ctrl(true);
  const auto one = drag({41, 43}, {41, 45}, 1);
  hold_ctrl(false);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(old_tile(one[0]), (Tile{41, 43}));
  EXPECT_EQ(new_tile(one[0]), (Tile{41, 45}));
  EXPECT_EQ(tiles(), (std::vector<Tile>{{40, 43}, {41, 45}, {42, 43}, {43, 40}}));
}

TEST(DoorGroup, TilesTouchingAtCornersToTheSameMapAreOneDoor) {
  map_editor::MapEditorState s;
  // Tile 2 reaches tile 0 only through tile 1, and tile 5 stands after strangers in the list, so
  // the group has to grow by contact and not by list order. Tiles 4 and 6 both touch tile 0 and
  // are kept out by their map key alone.
  s.teleports = {tp(0, 40, 40), tp(1, 41, 41), tp(2, 42, 42), tp(3, 45, 42), tp(4, 41, 39, "fightzone"),
                 tp(5, 43, 43), tp(6, 39, 39, "fightzone99")};
  std::vector<std::int32_t> group = map_editor::door_group(s, s.teleports[2]);
  EXPECT_EQ(group.front(), 2) << "the grabbed tile comes first";
  // Only the first place is promised; sorting keeps the test free of the order in which the rest
  // is found.
  std::sort(group.begin(), group.end());
  // Two apart is not touching; a longer or shorter key is another map.
  EXPECT_EQ(group, (std::vector<std::int32_t>{0, 1, 2, 5}));
}

TEST_F(DoorToolsTest, AMoveOntoItsOwnTilesIsSentFurthestTileFirst) {
  state().teleports = {tp(0, 40, 40), tp(1, 41, 40), tp(2, 42, 40)};
  // Every tile moves right by one, so tiles 0 and 1 land where 1 and 2 stand. Sending tile 2 first
  // frees 42,40 for tile 1, which in turn frees 41,40 for tile 0. In the opposite order the first
  // message would name a tile still taken.
  const auto sent = drag({40, 40}, {41, 40}, 3);
  ASSERT_EQ(sent.size(), 3u);
  const std::vector<Tile> from = {old_tile(sent[0]), old_tile(sent[1]), old_tile(sent[2])};
  const std::vector<Tile> to = {new_tile(sent[0]), new_tile(sent[1]), new_tile(sent[2])};
  EXPECT_EQ(from, (std::vector<Tile>{{42, 40}, {41, 40}, {40, 40}}));
  EXPECT_EQ(to, (std::vector<Tile>{{43, 40}, {42, 40}, {41, 40}}));
  // Each tile keeps its own facing, destination and map; a save, not a delete.
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const Bytes& m = sent[i];
    // Messages run from the last tile to the first: message 0 is id 2, with facing 3 and
    // destination 102,202.
    const std::int32_t id = 2 - static_cast<std::int32_t>(i);
    ASSERT_EQ(m.size(), 32u);
    EXPECT_EQ(m[6], 0);
    EXPECT_EQ(m[7], 1 + id);
    EXPECT_EQ(i16_at(m, 16), 100 + id);
    EXPECT_EQ(i16_at(m, 18), 200 + id);
    // The string is read up to its first zero byte, so this also proves the key is terminated: its
    // ten characters fill bytes 20 to 29.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 20)), "fightzone9");
    EXPECT_EQ(m[31], 0);
  }
  // The selected (grabbed) tile is where the server has it now.
  EXPECT_EQ(state().teleport_edit.x, 41);
  EXPECT_EQ(state().teleport_origin_x, 41);
  EXPECT_EQ(state().teleport_origin_y, 40);
  EXPECT_FALSE(state().teleport_dirty);
  // One answer is awaited for each message sent, and each reply takes one off.
  EXPECT_EQ(state().door_move_pending, 3);

  clear_lines();
  reply(0);
  reply(0);
  EXPECT_TRUE(event_lines().empty()) << "told once every tile answered";
  reply(0);
  const auto lines = event_lines();
  ASSERT_EQ(lines.size(), 1u);
  // The line names the grabbed tile's new position and the number of tiles moved.
  EXPECT_EQ(lines[0].text, "Door moved to 41,40 (3 tiles).");
  EXPECT_EQ(lines[0].colour, 1);
}

TEST_F(DoorToolsTest, AMoveThatWouldLeaveTheMapOrLandOnAnotherDoorSendsNothing) {
  struct Case {
    const char* name;
    std::vector<MapTeleport> teleports;
    Tile grab, drop;
    const char* line;
  };
  // Valid coordinates run from 0 to 399. In the first case the grabbed tile itself would fit at
  // 398, but tile 2 would go from 399 to 400. In the third, tile 1 moves by 2 from 381 to 383,
  // where the other door stands. One bad tile stops the whole move.
  const Case cases[] = {
      {"a tile past the right edge", {tp(0, 397, 380), tp(1, 398, 380), tp(2, 399, 380)},
       {397, 380}, {398, 380}, "That tile is outside the map."},
      {"a tile past the bottom edge", {tp(0, 380, 398), tp(1, 380, 399)}, {380, 398}, {380, 399},
       "That tile is outside the map."},
      {"onto another door", {tp(0, 380, 380), tp(1, 381, 380), tp(2, 383, 380, "fightzone8")},
       {380, 380}, {382, 380}, "Another door is there: drop it on a free tile."},
      {"with Ctrl, onto a tile of its own door that stays", {tp(0, 380, 380), tp(1, 381, 380)},
       {380, 380}, {381, 380}, "Another door is there: drop it on a free tile."},
  };
  // The view over the map's right and bottom edges.
  load(400, 400, "huntzone1", 399.0f, 399.0f);
  for (const Case& c : cases) {
    state().teleports = c.teleports;
    const std::vector<Tile> before = tiles();
    // Ctrl is taken from the case's name, so rewording a name can change what the case tests.
    const bool ctrl = std::string(c.name).find("Ctrl") != std::string::npos;
    hold_ctrl(ctrl);
    clear_lines();
    EXPECT_TRUE(drag(c.grab, c.drop, 0).empty()) << c.name;
    hold_ctrl(false);
    // A refused drop must leave the local list alone too, not merely send nothing.
    EXPECT_EQ(tiles(), before) << c.name;
    const auto lines = event_lines();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0].text, c.line) << c.name;
    EXPECT_EQ(lines[0].colour, 40) << c.name;
    EXPECT_EQ(state().door_move_pending, 0) << c.name;
  }
}

TEST_F(DoorToolsTest, APressPicksTheNearestTeleportWithinTwoStepsOrPans) {
  state().teleports = {tp(0, 40, 40, "a"), tp(1, 42, 40, "b")};
  struct Case {
    const char* name;
    Tile at;
    std::int32_t selected;
  };
  // The second press is 1 + 2 = 3 steps from both teleports. The third is 2 steps from teleport 1
  // and 4 from teleport 0.
  const Case cases[] = {
      {"a tie goes to the first listed", {41, 40}, 0},
      {"Manhattan distance 3 is out of reach", {41, 42}, -1},
      {"distance 2", {42, 42}, 1},
      {"on the tile", {40, 40}, 0},
  };
  for (const Case& c : cases) {
    // Cleared for each case, or the miss would still show the teleport selected by the case before
    // it.
    state().selected_teleport = -1;
    state().drag_mode = map_editor::kNoDrag;
    press_tile(c.at.x, c.at.y);
    EXPECT_EQ(state().selected_teleport, c.selected) << c.name;
    EXPECT_EQ(state().drag_mode,
              c.selected < 0 ? map_editor::kLeftPan : map_editor::kTeleportDrag)
        << c.name;
    // Let go where it was pressed: no move.
    EXPECT_TRUE(requests(sent_by(0, [&] { release_tile(c.at.x, c.at.y); }),
                         map_editor::kTeleportEdit)
                    .empty())
        << c.name;
    EXPECT_EQ(state().selected_teleport, c.selected) << c.name << ": still selected";
  }
  // A list click centres on the tile; a map click leaves the view.
  map_editor::select_teleport(state(), state().teleports[1], true);
  // The view centres on the middle of tile 42,40, hence the added half.
  EXPECT_FLOAT_EQ(state().view_center_x, 42.5f);
  EXPECT_FLOAT_EQ(state().view_center_y, 40.5f);
}

TEST_F(DoorToolsTest, ARefusedTileIsToldOnceAndTheSnapshotAskedForAtOnce) {
  state().teleports = {tp(0, 40, 40), tp(1, 41, 40), tp(2, 42, 40)};
  ASSERT_EQ(drag({40, 40}, {40, 42}, 3).size(), 3u);

  clear_lines();
  // The first refusal leaves the local tiles at their new place and asks for the map again,
  // without waiting for the two answers still due.
  const auto asked = requests(reply(1, "Blocked tile"), map_editor::kMapRequest);
  EXPECT_EQ(asked.size(), 1u) << "the local copy moved what the server kept";
  EXPECT_TRUE(state().door_move_failed);
  EXPECT_TRUE(requests(reply(1, "Blocked tile"), map_editor::kMapRequest).empty());
  // An accepted tile after a refusal still counts down the pending answers, but no longer earns
  // the success line.
  reply(0);
  const auto lines = event_lines();
  ASSERT_EQ(lines.size(), 1u) << "later answers of the move say nothing";
  EXPECT_EQ(lines[0].text, "Blocked tile");
  EXPECT_EQ(lines[0].colour, 40);
  // All three answers count, refused or not; the failed flag stays set until the next move begins.
  EXPECT_EQ(state().door_move_pending, 0);

  // The next move starts clean and is told again.
  ASSERT_EQ(drag({40, 42}, {40, 44}, 3).size(), 3u);
  EXPECT_FALSE(state().door_move_failed);
  clear_lines();
  reply(0);
  reply(0);
  reply(0);
  const auto told = event_lines();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].text, "Door moved to 40,44 (3 tiles).");
}

TEST_F(DoorToolsTest, PickOnMapGivesTheEditedTeleportTheClickedTile) {
  state().teleports = {tp(0, 40, 40)};
  // Here -2 stands for a teleport that is in the form but not in the list, while -1 means the form
  // has none.
  state().selected_teleport = -2;
  state().teleport_edit = tp(-2, 0, 0, "fightzone8");
  state().picking_from_tile = true;
  clear_lines();
  // Next to a teleport, the pick still wins over grabbing it.
  tap_tile(41, 40);
  // Only the form takes the clicked tile. It is marked dirty and waits for Save, and the pick is
  // used up by this one click.
  EXPECT_EQ(state().teleport_edit.x, 41);
  EXPECT_EQ(state().teleport_edit.y, 40);
  EXPECT_TRUE(state().teleport_dirty);
  EXPECT_FALSE(state().picking_from_tile);
  EXPECT_EQ(state().selected_teleport, -2);
  EXPECT_EQ(state().drag_mode, map_editor::kNoDrag);
  const auto lines = event_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Door at 41,40. Press Save.");
  EXPECT_EQ(lines[0].colour, 5);

  // Armed without a teleport in the form: the press grabs as usual.
  state().selected_teleport = -1;
  state().picking_from_tile = true;
  press_tile(40, 40);
  EXPECT_EQ(state().selected_teleport, 0);
  EXPECT_FALSE(state().picking_from_tile);
  release_tile(40, 40);
}

}  // namespace
}  // namespace qm::test
