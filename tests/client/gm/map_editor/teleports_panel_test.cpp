// The Map tab's Teleports panel: the destination chips and the list they
// filter, the form's "Pick on map", facing grid, save and two-click delete,
// with snapshots fed through the game's reply routing and sends read at the
// scripted server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_editor_texts.h"
#include "client/gm/map_editor/map_messages.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/ui/title_text.h"
#include "client/windows/chat/event_message_log.h"
#include "tests/client/gm/map_editor/map_tools_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {
namespace {

// The id notify_dispatch routes by; snapshot() writes the same one into the message it builds.
constexpr std::uint32_t kReplyId = 0x1E000002;
constexpr std::uint16_t kTesterCommand = 2678;

// The defaults suit tests that care only about id, tile and destination: {4, 30, 31, "alpha"}
// leads to 30,31 with facing 0.
struct Door {
  std::int16_t id;
  std::int16_t x;
  std::int16_t y;
  std::string dest;
  std::int16_t dest_x = 30;
  std::int16_t dest_y = 31;
  std::uint8_t facing = 0;
};

// A snapshot of the player's 100 x 100 map holding `doors` and the map list.
MessageBuilder snapshot(const std::vector<Door>& doors, const std::vector<std::string>& maps = {}) {
  MessageBuilder m(kReplyId, map_editor::kMapSnapshot);
  m.length(map_editor::kSnapshotBase);
  // The map key is written at both 10 and 22, then the width and height as two 16-bit values.
  m.text(10, "huntzone1", 11).text(22, "huntzone1", 11).i16(34, 100).i16(36, 100);
  m.u16(42, static_cast<std::uint16_t>(doors.size()));
  for (std::size_t k = 0; k < doors.size(); ++k) {
    const Door& d = doors[k];
    // Teleport entries take 24 bytes each from 3392, so the third starts at 3392 + 48 = 3440. Five
    // 16-bit values fill bytes 0 to 9, the facing is byte 10 and the destination starts at 12.
    const std::size_t at = 3392 + 24 * k;
    m.i16(at, d.id).i16(at + 2, d.x).i16(at + 4, d.y).i16(at + 6, d.dest_x).i16(at + 8, d.dest_y);
    m.u8(at + 10, d.facing).text(at + 12, d.dest, 11);
  }
  m.u16(44, static_cast<std::uint16_t>(maps.size()));
  // Names are packed 11 bytes apart from 352, so the second starts at 363. At most 276 fit before
  // the teleport entries at 3392.
  for (std::size_t i = 0; i < maps.size(); ++i) m.text(352 + 11 * i, maps[i], 11);
  return m;
}

// The cast brings back the sign: 0xFFFF reads as -1, which a new teleport sends as its old tile.
std::int16_t i16_at(const Bytes& m, std::size_t at) { return static_cast<std::int16_t>(u16_at(m, at)); }
// Stops at the first zero or after `width` bytes, so a field filled to its last byte reads
// correctly too. Unless a zero comes first, at + width must lie inside the message.
std::string text_at(const Bytes& m, std::size_t at, std::size_t width) {
  std::string out;
  for (std::size_t i = 0; i < width && m[at + i] != 0; ++i) out.push_back(static_cast<char>(m[at + i]));
  return out;
}

// Each test starts in the Teleports section with the game master at 40,41. The expected defaults
// of a new teleport and of "Use my position" derive from that tile.
class TeleportsPanelTest : public MapToolsTest {
 protected:
  TeleportsPanelTest() {
    // The log is one shared instance; emptied here so that the last line a test reads is not left
    // from an earlier one.
    EventMessageLog::instance().clear();
    player().x = 40;
    player().y = 41;
    load();
    state().section = map_editor::kTeleportsSection;
  }

  // The frame after the dispatch lets the panel draw the new rows before a test taps one of them.
  void feed(const MessageBuilder& m) {
    EXPECT_TRUE(game.notify_dispatch(kReplyId, m.data(), m.size()));
    frame();
  }

  // Buttons draw their caption upper-cased.
  void tap_button(const char* label) { tap_label(to_upper_title(label)); }
  // Forgets the recorded text and draws one new frame, so only what the panel shows now can match.
  // Each call therefore runs a frame of the game.
  bool shown(const std::string& s) {
    text.clear();
    frame();
    return text.last(s) != nullptr;
  }
  bool button_shown(const char* label) { return shown(to_upper_title(label)); }
  // Builds a list caption as the panel draws it, with two spaces on each side of the arrow: "10,10
  // ->  alpha".
  static std::string row(int x, int y, const std::string& dest) {
    return std::to_string(x) + "," + std::to_string(y) + "  ->  " + dest;
  }

  // The drawn chip captions among `captions`, left to right and row by row.
  std::vector<RecordedText> chips_drawn(const std::vector<std::string>& captions) {
    text.clear();
    frame();
    std::vector<RecordedText> out;
    // Walks the texts in the order they were drawn and keeps it, so the caller can compare by
    // index. The captions carry their counts, so a wrong count leaves its chip out.
    for (const RecordedText& t : text.texts()) {
      if (std::find(captions.begin(), captions.end(), t.text) != captions.end()) out.push_back(t);
    }
    return out;
  }

  // Clicks a button and keeps only the teleport edits among the messages it sent. With `expected`
  // at 0 it serves for clicks that must send nothing.
  std::vector<Bytes> edits_by(std::size_t expected, const char* label) {
    return requests(sent_by(expected, [&] { tap_button(label); }), map_editor::kTeleportEdit);
  }
};

TEST_F(TeleportsPanelTest, DestinationChipsAreOrderedByTheirCountAndFilterTheList) {
  // The snapshot names alpha first and bravo second, while the counts are bravo 3, charlie 2 and
  // alpha 1. Chips in order of first appearance would fail.
  feed(snapshot({{0, 10, 10, "alpha"},
                 {1, 11, 10, "bravo"},
                 {2, 12, 10, "charlie"},
                 {3, 13, 10, "bravo"},
                 {4, 14, 10, "charlie"},
                 {5, 15, 10, "bravo"}}));
  const std::vector<std::string> captions = {"All 6", "bravo 3", "charlie 2", "alpha 1"};
  const auto chips = chips_drawn(captions);
  ASSERT_EQ(chips.size(), captions.size());
  for (std::size_t i = 0; i < chips.size(); ++i) {
    EXPECT_EQ(chips[i].text, captions[i]);
    EXPECT_EQ(chips[i].y, chips[0].y) << "one row holds them";
    if (i > 0) {
      EXPECT_GT(chips[i].x, chips[i - 1].x);
    }
  }

  struct Case {
    const char* chip;
    std::vector<std::string> listed;
    std::vector<std::string> hidden;
  };
  // The cases run on one panel and each starts from the filter the last one left. "All 6" comes
  // last to show that it lifts the alpha filter.
  const std::vector<Case> cases = {
      {"charlie 2", {row(12, 10, "charlie"), row(14, 10, "charlie")},
       {row(10, 10, "alpha"), row(11, 10, "bravo")}},
      {"alpha 1", {row(10, 10, "alpha")}, {row(12, 10, "charlie")}},
      {"All 6", {row(10, 10, "alpha"), row(11, 10, "bravo"), row(12, 10, "charlie")}, {}},
  };
  for (const Case& c : cases) {
    // An arbitrary offset, so that the 0 below can only come from the chip click. A kept offset
    // could leave the shorter list scrolled out of view.
    state().teleport_list_scroll = 17;
    tap_label(c.chip);
    EXPECT_EQ(state().teleport_list_scroll, 0) << c.chip;
    for (const std::string& r : c.listed) EXPECT_TRUE(shown(r)) << c.chip << ": " << r;
    for (const std::string& r : c.hidden) EXPECT_FALSE(shown(r)) << c.chip << ": " << r;
  }
}

TEST_F(TeleportsPanelTest, DestinationsBeyondTwoChipRowsHaveNoChipButAreListedUnderAll) {
  // Twelve destinations, "dest01" the most used; the least used stand first
  // in the snapshot so their rows are in view.
  std::vector<Door> doors;
  // Runs on across all destinations, so every door has its own id and its own tile on the 100-wide
  // map.
  std::int16_t id = 0;
  for (int k = 12; k >= 1; --k) {
    const std::string key = "dest" + std::string(k < 10 ? "0" : "") + std::to_string(k);
    // Destination k gets 13 - k doors: one for dest12, twelve for dest01, 78 in all. dest12 takes
    // id 0 at 0,0 and dest11 starts with id 1 at 1,0, the two rows looked for at the end.
    for (int n = 0; n < 13 - k; ++n, ++id) doors.push_back({id, static_cast<std::int16_t>(id % 100), static_cast<std::int16_t>(id / 100), key});
  }
  feed(snapshot(doors));
  std::vector<std::string> captions;
  // Built in the order the chips should have, from "dest01 12" down to "dest12 1", so chip i must
  // equal caption i.
  for (int k = 1; k <= 12; ++k) {
    captions.push_back("dest" + std::string(k < 10 ? "0" : "") + std::to_string(k) + " " +
                       std::to_string(13 - k));
  }
  const auto chips = chips_drawn(captions);
  // Both bounds guard the setup: if all twelve chips fitted, nothing would be left over and the
  // rest of the test would prove nothing.
  ASSERT_GE(chips.size(), 2u);
  ASSERT_LT(chips.size(), captions.size()) << "the panel is too wide for this case";
  // Collects the distinct heights of the chips; its size is the number of rows used.
  std::set<int> rows;
  for (std::size_t i = 0; i < chips.size(); ++i) {
    EXPECT_EQ(chips[i].text, captions[i]) << "the most used come first, none skipped";
    rows.insert(chips[i].y);
  }
  EXPECT_EQ(rows.size(), 2u);

  // The count on "All" takes in the doors whose destination has no chip: "All 78".
  EXPECT_TRUE(shown("All " + std::to_string(doors.size())));
  EXPECT_TRUE(shown(row(0, 0, "dest12"))) << "a destination without a chip is still listed";
  EXPECT_TRUE(shown(row(1, 0, "dest11")));
}

TEST_F(TeleportsPanelTest, TwoTeleportsOnOneTileASnapshotSelectsTheLaterOne) {
  // Ids 4 and 7 share the tile 30,31. The same message is fed twice, so only the reload can change
  // the selection.
  const auto snap = snapshot({{4, 30, 31, "alpha"}, {6, 20, 20, "bravo"}, {7, 30, 31, "charlie"}});
  feed(snap);
  // A click on a row takes that very entry, id 4, although id 7 stands on the same tile.
  tap_label(row(30, 31, "alpha"));
  EXPECT_EQ(state().selected_teleport, 4);
  EXPECT_EQ(state().teleport_edit.dest_map, "alpha");
  EXPECT_TRUE(shown(to_upper_title("Teleport #4")));
  EXPECT_FLOAT_EQ(state().view_center_x, 30.5f) << "a list click centres the view on it";

  // After a reload the selection is looked up by tile and not by id. Both entries match 30,31 and
  // the later one wins, so the form moves from alpha to charlie.
  feed(snap);
  EXPECT_EQ(state().selected_teleport, 7);
  EXPECT_EQ(state().teleport_edit.dest_map, "charlie");
  EXPECT_TRUE(shown(to_upper_title("Teleport #7")));
}

TEST_F(TeleportsPanelTest, GoThereAsksForTheTileBelowTheTeleport) {
  struct Case {
    std::int16_t y;
    const char* why;
  };
  // The bottom row's tile below is off the map: the server decides.
  for (const Case& c : {Case{50, "inside"}, Case{99, "bottom row"}}) {
    feed(snapshot({{3, 48, c.y, "alpha"}}));
    // Puts the only row back in view for the tap, whatever the round before left.
    state().teleport_list_scroll = 0;
    tap_label(row(48, c.y, "alpha"));
    const auto sent = commands(sent_by(1, [&] { tap_button("Go there"); }), kTesterCommand);
    ASSERT_EQ(sent.size(), 1u) << c.why;
    // Three 32-bit values stand at 11, 15 and 19, and the map name follows at 23. A door at y 50
    // asks for 51, and one at 99 asks for 100, one past the last row, without being clamped.
    EXPECT_EQ(i32_at(sent[0], 11), 11) << c.why;
    EXPECT_EQ(i32_at(sent[0], 15), 48) << c.why;
    EXPECT_EQ(i32_at(sent[0], 19), c.y + 1) << c.why;
    EXPECT_EQ(text_at(sent[0], 23, 42), "huntzone1") << c.why;
  }
}

TEST_F(TeleportsPanelTest, NewTeleportArmsPickOnMapUntilATileIsClickedOrTheButtonAgain) {
  tap_button("+ New teleport");
  // A reference, so each check below reads the state as the latest click left it.
  const map_editor::MapEditorState& s = state();
  // -2 stands for a teleport not saved yet, -1 for none selected, as the Cancel step at the end
  // expects.
  EXPECT_EQ(s.selected_teleport, -2);
  EXPECT_EQ(s.teleport_edit.x, 40);
  EXPECT_EQ(s.teleport_edit.y, 43) << "two tiles below the game master";
  EXPECT_EQ(s.teleport_edit.dest_x, 40);
  EXPECT_EQ(s.teleport_edit.dest_y, 41);
  EXPECT_EQ(s.teleport_edit.dest_map, "huntzone1");
  // No old tile yet: a save made now would send -1 as the tile the teleport comes from.
  EXPECT_EQ(s.teleport_origin_x, -1);
  EXPECT_TRUE(s.teleport_dirty);
  const auto lines = event_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text, map_editor::texts::kNewDoor);
  EXPECT_EQ(lines.back().colour, 5);
  EXPECT_TRUE(button_shown("Click a tile..."));
  EXPECT_TRUE(button_shown("Cancel"));
  EXPECT_TRUE(shown(to_upper_title("New teleport")));
  EXPECT_TRUE(shown("Changes not saved yet."));

  // One tile click both moves the teleport in the form and ends the picking, so a second click on
  // the map would not move it again.
  tap_tile(47, 52);
  EXPECT_EQ(s.teleport_edit.x, 47);
  EXPECT_EQ(s.teleport_edit.y, 52);
  EXPECT_FALSE(s.picking_from_tile);
  EXPECT_TRUE(button_shown("Pick on map"));

  tap_button("Pick on map");
  EXPECT_TRUE(button_shown("Click a tile..."));
  // The armed button is its own way out: a second press ends the picking without a tile.
  tap_button("Click a tile...");
  EXPECT_FALSE(s.picking_from_tile);
  EXPECT_TRUE(button_shown("Pick on map"));

  tap_button("Cancel");
  EXPECT_EQ(s.selected_teleport, -1);
  EXPECT_TRUE(shown("Pick a door in the list or on the map, or make a new one."));
}

TEST_F(TeleportsPanelTest, SaveAndDeleteSendTheTeleportEdit) {
  // The destination 300,400 and the facing 2 differ from what a new teleport gets, so the cases
  // can tell values kept from the entry from defaults.
  feed(snapshot({{5, 20, 21, "fightzone12", 300, 400, 2}}, {"fightzone12", "huntzone1"}));
  struct Case {
    const char* what;
    bool make_new;
    int op;
    std::int16_t from_x, from_y, to_x, to_y;
    std::uint8_t facing;
    std::int16_t dest_x, dest_y;
    const char* dest;
  };
  // No snapshot is fed between the cases, so the list keeps showing the first one. That is why
  // "delete" expects facing 2 again, although "save" has sent 7.
  const std::vector<Case> cases = {
      // The existing one given the facing W and the long destination picked again.
      {"save", false, 0, 20, 21, 20, 21, 7, 300, 400, "fightzone1"},
      {"new", true, 0, -1, -1, 24, 25, 7, 40, 41, "fightzone1"},
      {"delete", false, 1, 20, 21, 20, 21, 2, 300, 400, "fightzone1"},
  };
  for (const Case& c : cases) {
    if (c.make_new) {
      tap_button("+ New teleport");
      tap_tile(24, 25);
    } else {
      state().teleport_list_scroll = 0;
      tap_label(row(20, 21, "fightzone12"));
      ASSERT_EQ(state().selected_teleport, 5) << c.what;
    }
    if (c.op == 0) {
      tap_label("W");
      // The first tap is on the destination now in the form, which for a new teleport is the
      // player's own map. The second is on the entry of the map list, drawn as a name with the key
      // in brackets.
      tap_label(c.make_new ? "huntzone1" : "fightzone12");
      tap_label("fightzone12  (fightzone12)");
      EXPECT_TRUE(state().teleport_dirty) << c.what;
    }
    std::vector<Bytes> sent;
    if (c.op == 1) {
      EXPECT_TRUE(edits_by(0, "Delete").empty()) << "the first click only arms it";
      sent = edits_by(1, "Sure?");
    } else {
      sent = edits_by(1, "Save");
    }
    ASSERT_EQ(sent.size(), 1u) << c.what;
    const Bytes& m = sent[0];
    // Byte 6 is the operation and 7 the facing. Three x,y pairs follow from 8: old tile, new tile
    // and destination tile. The map key takes 20 to 30 and a zero closes the message.
    ASSERT_EQ(m.size(), 32u);
    EXPECT_EQ(m[6], c.op) << c.what;
    EXPECT_EQ(m[7], c.facing) << c.what;
    EXPECT_EQ(i16_at(m, 8), c.from_x) << c.what;
    EXPECT_EQ(i16_at(m, 10), c.from_y) << c.what;
    EXPECT_EQ(i16_at(m, 12), c.to_x) << c.what;
    EXPECT_EQ(i16_at(m, 14), c.to_y) << c.what;
    EXPECT_EQ(i16_at(m, 16), c.dest_x) << c.what;
    EXPECT_EQ(i16_at(m, 18), c.dest_y) << c.what;
    // The key field ends in a zero within its 11 bytes, so the eleven letters of "fightzone12" go
    // out as the ten of "fightzone1".
    EXPECT_EQ(text_at(m, 20, 11), c.dest) << c.what;
    EXPECT_EQ(m[31], 0);
    EXPECT_FALSE(state().teleport_dirty) << c.what;
    EXPECT_FALSE(state().picking_from_tile) << c.what;
    // A save keeps the teleport open and moves its origin to the saved tile, from -1,-1 to 24,25
    // for the new one. A delete leaves nothing selected and no origin.
    if (c.op == 0) {
      EXPECT_EQ(state().teleport_origin_x, c.to_x) << "the next snapshot finds it there";
      EXPECT_EQ(state().teleport_origin_y, c.to_y);
      EXPECT_TRUE(shown("The door glows at once for everyone on the map.")) << c.what;
    } else {
      EXPECT_EQ(state().selected_teleport, -1);
      EXPECT_EQ(state().teleport_origin_x, -1);
    }
  }
}

TEST_F(TeleportsPanelTest, TheFacingGridSetsEachDirection) {
  feed(snapshot({{1, 20, 21, "alpha"}}));
  tap_label(row(20, 21, "alpha"));
  struct Case {
    const char* cell;
    std::int32_t facing;
  };
  // Facings count clockwise from 1 at N to 8 at NW. The middle dot is 0, which leaves the facing
  // to the door. The cells stand here in the reading order of the grid.
  const Case cases[] = {{"NW", 8}, {"N", 1}, {"NE", 2}, {"W", 7}, {"\xC2\xB7", 0},
                        {"E", 3},  {"SW", 6}, {"S", 5}, {"SE", 4}};
  for (const Case& c : cases) {
    // Cleared before each tap so that every cell has to set the flag itself.
    state().teleport_dirty = false;
    tap_label(c.cell);
    EXPECT_EQ(state().teleport_edit.facing, c.facing) << c.cell;
    EXPECT_TRUE(state().teleport_dirty) << c.cell;
    EXPECT_TRUE(shown(c.facing != 0 ? "Facing on arrival" : "As the door says")) << c.cell;
  }
}

TEST_F(TeleportsPanelTest, UseMyPositionPointsTheDoorAtTheGameMaster) {
  // Map, x and y of the destination all differ from the game master's, so each of the three must
  // be overwritten to pass.
  feed(snapshot({{1, 20, 21, "alpha", 300, 400}}));
  tap_label(row(20, 21, "alpha"));
  tap_button("Use my position");
  EXPECT_EQ(state().teleport_edit.dest_map, "huntzone1");
  EXPECT_EQ(state().teleport_edit.dest_x, 40);
  EXPECT_EQ(state().teleport_edit.dest_y, 41);
  EXPECT_TRUE(state().teleport_dirty);
  EXPECT_EQ(state().teleport_edit.x, 20) << "the door itself stays";
}

TEST_F(TeleportsPanelTest, DeleteAsksSureAndAnyOtherClickDisarmsIt) {
  feed(snapshot({{1, 20, 21, "alpha"}, {2, 60, 61, "bravo"}}));
  tap_label(row(20, 21, "alpha"));
  // `button` chooses the tap: buttons draw their caption in capitals, while facing cells and chips
  // keep theirs as written.
  struct Case {
    const char* other;
    bool button;
  };
  // A facing cell, a form button and a list chip: clicks in different parts of the panel must all
  // disarm. Each round relies on the one before having turned the button back into "Delete".
  for (const Case& c : {Case{"N", false}, Case{"Pick on map", true}, Case{"All 2", false}}) {
    EXPECT_TRUE(edits_by(0, "Delete").empty()) << c.other;
    EXPECT_TRUE(button_shown("Sure?")) << c.other;
    if (c.button) {
      tap_button(c.other);
    } else {
      tap_label(c.other);
    }
    EXPECT_FALSE(button_shown("Sure?")) << c.other;
    EXPECT_TRUE(button_shown("Delete")) << c.other;
    // Disarming keeps the teleport selected, which the next round needs to press Delete again.
    EXPECT_EQ(state().selected_teleport, 1) << c.other;
  }
  // Armed once more, now with no other click in between, so the second press goes through and
  // sends the edit with operation 1.
  EXPECT_TRUE(edits_by(0, "Delete").empty());
  const auto sent = edits_by(1, "Sure?");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][6], 1);
  EXPECT_EQ(state().selected_teleport, -1);
}

}  // namespace
}  // namespace qm::test
