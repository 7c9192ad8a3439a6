// The Spots panel beside the Map tab's canvas as a game master uses it: the
// list, the monster choice, the form's fields and chips, the new, copied,
// saved and deleted spots and the requests they send.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_editor_texts.h"
#include "client/gm/map_editor/map_messages.h"
#include "client/gm/map_editor/map_sections.h"
#include "client/gm/map_editor/panel_texts.h"
#include "client/gm/tester_menu/tester_commands.h"
#include "client/render/text/font_table.h"
#include "client/ui/title_text.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/chat/text_input_manager.h"
#include "tests/client/gm/map_editor/map_tools_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {
namespace {

using map_editor::MapMonsterType;
using map_editor::MapSpot;

constexpr std::uint32_t kReplyId = 0x1E000002;
// The panel area right of the 300-pixel canvas.
constexpr int kPanelLeft = 92 + 300 + 19;
constexpr int kPanelTop = 136;
constexpr int kPanelWidth = 616 - 300 - 19;
constexpr int kDropdownRow = 15;

// max_alive and alive keep their defaults, and tests below depend on that: such a spot is listed
// as "0/10".
MapSpot spot(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
             std::int32_t monster, std::int32_t shape = 1) {
  MapSpot s;
  s.id = id;
  s.shape = shape;
  s.x = x;
  s.y = y;
  s.w = w;
  s.h = h;
  s.monster = monster;
  return s;
}

// The texts the list asks to have translated, counted: a row's monster name
// is looked at only when its texts are made.
std::map<std::string, int>& translated() {
  // The translator is a plain function pointer and can't carry state, so the counts live in one
  // static map. They add up until cleared, so each measured step has to clear them first.
  static std::map<std::string, int> counts;
  return counts;
}
// The text comes back unchanged, so tests can count lookups and still search for the source text
// on the panel.
const char* counting_translator(const char* text) {
  ++translated()[text];
  return text;
}

// Adds the Spots panel to the canvas fixture. The helpers find controls by what was last drawn:
// they clear the recorded texts, draw a frame, look up a label and tap relative to it, so a test
// need not know how far down a row sits.
class SpotsPanelTest : public MapToolsTest {
 protected:
  SpotsPanelTest() {
    EventMessageLog::instance().clear();
    load();
    state().section = map_editor::kSpotsSection;
  }

  // The monster list as a snapshot leaves it: sorted by name, looks by id.
  void monsters(const std::vector<MapMonsterType>& list) {
    // Each entry is id, look, name. Nothing is sorted here, so callers have to pass the list
    // already ordered by name. Looks from an earlier call stay unless the same id is set again.
    state().monster_types = list;
    for (const MapMonsterType& t : list) {
      state().appearance_by_monster[static_cast<std::size_t>(t.monster)] = t.appearance;
    }
    state().monsters_received = true;
  }

  // Buttons are drawn with their label in title capitals, so the label is converted the same way
  // before it is searched for.
  void tap_button(const char* label) { tap_label(to_upper_title(label)); }
  // A place of the panel without a control: it closes an open choice.
  void tap_blank() { tap(kPanelLeft + kPanelWidth - 3, kPanelTop + 4); }
  // Tells which of two labels a button wears at the moment. `a` is looked for first, and an empty
  // string means neither was drawn.
  std::string button_shown(const char* a, const char* b) {
    text.clear();
    frame();
    if (text.last(to_upper_title(a)) != nullptr) return a;
    if (text.last(to_upper_title(b)) != nullptr) return b;
    return {};
  }
  bool drawn(const std::string& s) {
    text.clear();
    frame();
    return text.last(s) != nullptr;
  }
  // Where a form label was drawn; its row's controls sit beside it.
  const RecordedText* label_at(const std::string& label) {
    // Clearing first means that a match comes from this frame and not from an earlier one. A
    // missing label fails the test but still returns null, so callers check before reading its
    // position.
    text.clear();
    frame();
    const RecordedText* t = text.last(label);
    EXPECT_NE(t, nullptr) << label;
    return t;
  }

  // The monster choice opened: the options it offers.
  std::vector<std::string> monster_options() {
    const RecordedText* label = label_at("Monster");
    if (label == nullptr) return {};
    tap(kPanelLeft + 92 + 20, label->y - 6 + 3 + 8);
    EXPECT_TRUE(tester().dropdown.open);
    return tester().dropdown.options;
  }
  // `option` counts from the start of the whole list. Subtracting first_visible turns it into a
  // row on screen, and the rows hang directly below the anchor; 7 pixels into a row of 15 is about
  // its middle. Option 0 of an unscrolled list is thus tapped 7 pixels under the anchor.
  void pick_monster(int option) {
    monster_options();
    const auto& d = tester().dropdown;
    const int row = option - d.first_visible;
    tap(d.anchor.x + 10, d.anchor.y + d.anchor.h + kDropdownRow * row + 7);
  }

  // The number field at `field_x` of a form row, typed into; the row is
  // found by its label.
  void type_field(const std::string& row_label, int field_x, const std::string& typed) {
    // The tap opens the field, the text it opened with is cleared so the typed digits stand alone,
    // and a frame is drawn before the caller reads the form. A failed ASSERT leaves this helper
    // but not the test that called it.
    const RecordedText* label = label_at(row_label);
    if (label == nullptr) return;
    tap(field_x + 10, label->y - 3 + 8);
    ASSERT_TRUE(tester().is_editing());
    text_input_manager::instance().clear_text();
    type(typed);
    frame();
  }

  // `expected` is the number of messages the tap should send in all; the result keeps only the
  // spot edits among them.
  std::vector<Bytes> spot_edits(std::size_t expected, const char* button) {
    return requests(sent_by(expected, [&] { tap_button(button); }), map_editor::kSpotEdit);
  }

  // Selects by writing the state directly, without a click, so the view does not move and
  // spot_dirty stays as it was. An id that is not in the list leaves the form's old contents.
  void select(std::int32_t id) {
    state().selected_spot = id;
    for (const MapSpot& s : state().spots) {
      if (s.id == id) state().spot_edit = s;
    }
    frame();
  }
};

TEST_F(SpotsPanelTest, WithoutAMonsterListTheChoiceIsEmptyAndTheMonsterShowsItsId) {
  // Monster 37 has no entry to take a name from, so its id stands in for the name.
  state().spots = {spot(4, 10, 10, 5, 5, 37)};
  select(4);
  EXPECT_TRUE(drawn("NPC 37"));
  EXPECT_TRUE(monster_options().empty());
}

TEST_F(SpotsPanelTest, ServiceMonstersAreOfferedOnlyAsTheSpotsOwn) {
  // "guardian" and "ShopKeeper" count as service monsters by their names. A spot that already has
  // one must still find it in the choice, or its current monster would be missing from its own
  // list.
  monsters({{12, 40, "Bat"}, {3, 15, "guardian"}, {8, 16, "ShopKeeper"}, {5, 20, "Slime"}});
  struct Case {
    std::int32_t own;
    std::vector<std::string> offered;
  };
  const Case cases[] = {
      {5, {"Bat  (12)", "Slime  (5)"}},
      {3, {"Bat  (12)", "guardian  (3)", "Slime  (5)"}},
      {8, {"Bat  (12)", "ShopKeeper  (8)", "Slime  (5)"}},
  };
  for (const Case& c : cases) {
    state().spots = {spot(1, 10, 10, 5, 5, c.own)};
    select(1);
    EXPECT_EQ(monster_options(), c.offered) << c.own;
    // The choice has to be closed before the next case, which opens it again with another spot's
    // monster.
    tap_blank();
  }
}

TEST_F(SpotsPanelTest, ServiceNamesAreKnownByTheirStartInAnyCase) {
  struct Case {
    const char* name;
    bool service;
  };
  // The match is on the beginning of the name and ignores case. "Tomb Spider" therefore counts
  // because it starts with "tom", while "a guard" does not, having the word further in.
  const Case cases[] = {{"Guard", true},        {"GUILDMASTER", true}, {"tom", true},
                        {"Tomb Spider", true},  {"Crusader", true},    {"princess2", true},
                        {"Ogre", false},        {"Bandit", false},     {"", false},
                        {"a guard", false}};
  for (const Case& c : cases) EXPECT_EQ(map_editor::is_service_monster(c.name), c.service) << c.name;
}

TEST_F(SpotsPanelTest, TypedMaxAliveIsKeptWithinItsRange) {
  state().spots = {spot(2, 10, 10, 5, 5, 0)};
  struct Case {
    const char* typed;
    std::int32_t stored;
  };
  // Typed values are held between 1 and 200: 0 becomes 1, 999 becomes 200 and 45 passes through.
  const Case cases[] = {{"0", 1}, {"999", 200}, {"45", 45}};
  for (const Case& c : cases) {
    select(2);
    type_field("Max alive", kPanelLeft + 62, c.typed);
    EXPECT_EQ(state().spot_edit.max_alive, c.stored) << c.typed;
    EXPECT_TRUE(state().spot_dirty);
  }
}

TEST_F(SpotsPanelTest, TheSaveClampsMaxAliveAgain) {
  struct Case {
    std::int32_t held;
    std::uint8_t sent;
  };
  for (const Case c : {Case{0, 1}, Case{250, 200}}) {
    MapSpot s = spot(2, 10, 10, 5, 5, 0);
    // The value goes straight into the spot, past the field that would have limited it, so only
    // the save is left to bring it into range.
    s.max_alive = c.held;
    state().spots = {s};
    select(2);
    const std::vector<Bytes> sent = spot_edits(1, "Save \xC2\xB7 respawn");
    ASSERT_EQ(sent.size(), 1u) << c.held;
    // Byte 6 tells a save (0) from a delete (1), and byte 8 carries the limit on living monsters.
    EXPECT_EQ(sent[0][6], 0);
    EXPECT_EQ(sent[0][8], c.sent) << c.held;
  }
}

TEST_F(SpotsPanelTest, AChipSetsMaxAlive) {
  state().spots = {spot(2, 10, 10, 5, 5, 0)};
  select(2);
  // The chip writes the form at once and marks it changed, without going through the number field.
  tap_label("30");
  EXPECT_EQ(state().spot_edit.max_alive, 30);
  EXPECT_TRUE(state().spot_dirty);
}

TEST_F(SpotsPanelTest, APolygonKeepsItsShapeUntilItsAreaIsTyped) {
  monsters({{12, 40, "Bat"}, {5, 20, "Slime"}});
  // A polygon spot from a snapshot without shape blocks: only the server
  // knows its corners.
  MessageBuilder m(kReplyId, map_editor::kMapSnapshot);
  m.length(map_editor::kSnapshotBase);
  m.text(10, "huntzone1", 11).text(22, "huntzone1", 11).i16(34, 100).i16(36, 100).u16(40, 1);
  // The spot has id 6, shape 3 and monster 5, with its box at 20,30 and a size of 9 by 7. The box
  // is all the client learns of the polygon, so the form cannot send the corners back.
  m.u8(1792, 6).u8(1793, 3).u8(1794, 12).i16(1796, 20).i16(1798, 30).i16(1800, 9).i16(1802, 7);
  m.i16(1804, 5);
  ASSERT_TRUE(game.notify_dispatch(kReplyId, m.data(), m.size()));
  tap_label("Slime");
  ASSERT_EQ(state().selected_spot, 6);
  EXPECT_TRUE(drawn("kept if you only change the monster"));

  // Option 0 is Bat, id 12, as the list is in name order.
  pick_monster(0);
  ASSERT_EQ(state().spot_edit.monster, 12);
  std::vector<Bytes> sent = spot_edits(1, "Save \xC2\xB7 respawn");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][7], 6);
  // Byte 9 is 1 for this polygon and 0 for the rectangle saved below.
  EXPECT_EQ(sent[0][9], 1);
  EXPECT_EQ(u16_at(sent[0], 18), 12);
  // Byte 22 says whether the shape was changed. At 0 the edit concerns the monster alone, which is
  // what lets the polygon survive a save from a form without its corners.
  EXPECT_EQ(sent[0][22], 0);

  // One typed number is enough to turn the zone into a rectangle. x goes from 20 to 25, and the
  // other three keep the values of the polygon's box, as the request below shows.
  type_field("Area", kPanelLeft + 72, "25");
  EXPECT_EQ(state().spot_edit.shape, 1);
  EXPECT_TRUE(state().spot_shape_changed);
  sent = spot_edits(1, "Save \xC2\xB7 respawn");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][9], 0);
  EXPECT_EQ(u16_at(sent[0], 10), 25);
  EXPECT_EQ(u16_at(sent[0], 12), 30);
  EXPECT_EQ(u16_at(sent[0], 14), 9);
  EXPECT_EQ(u16_at(sent[0], 16), 7);
  EXPECT_EQ(sent[0][22], 1);
}

TEST_F(SpotsPanelTest, ACopyLandsThreeTilesOnEvenPastTheMapsEdge) {
  // Shape 3 with corners of its own, so the copy has to move the corners together with the box.
  MapSpot s = spot(9, 98, 40, 2, 3, 0, 3);
  s.corners = {{98, 40}, {99, 40}, {99, 42}};
  state().spots = {s};
  select(9);
  tap_button("Duplicate");
  EXPECT_EQ(state().selected_spot, -2);
  // selected_spot is -2 for the unsaved form, while the spot in it has id -1. The copy must not
  // keep id 9, or saving it would overwrite the original.
  EXPECT_EQ(state().spot_edit.id, -1);
  EXPECT_EQ(state().spot_edit.x, 101);
  EXPECT_EQ(state().spot_edit.y, 43);
  ASSERT_EQ(state().spot_edit.corners.size(), 3u);
  // Each corner moves by the same three tiles as the box, so (99,42) becomes (102,45). Neither is
  // pulled back to fit the map.
  EXPECT_EQ(state().spot_edit.corners[2].x, 102);
  EXPECT_EQ(state().spot_edit.corners[2].y, 45);
  EXPECT_TRUE(state().spot_shape_changed);
  const auto lines = event_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text, map_editor::texts::kSpotCopied);
  EXPECT_EQ(lines.back().colour, 5);
  EXPECT_TRUE(drawn(to_upper_title("New spot")));
}

TEST_F(SpotsPanelTest, ANewSpotStartsAroundTheViewsCentreWithTheRectangleToolArmed) {
  monsters({{1, 5, "Ant"}, {3, 15, "Guard"}, {5, 20, "Slime"}});
  struct Case {
    int map_w;
    int map_h;
    float cx;
    float cy;
    std::int32_t x;
    std::int32_t y;
  };
  // The box is 12 by 8, so its corner lies 6 left of and 4 above the centre: (50,60) gives
  // (44,56). On the 6 by 4 map that would be (-3,-2), which is raised to (0,0), while the size
  // stays 12 by 8.
  const Case cases[] = {{6, 4, 3.0f, 2.0f, 0, 0}, {100, 100, 50.0f, 60.0f, 44, 56}};
  for (const Case& c : cases) {
    // The unsaved spot of the previous case is dropped before the next map is loaded.
    state().selected_spot = -1;
    load(c.map_w, c.map_h, "huntzone1", c.cx, c.cy);
    // The check below wants exactly one line, so anything logged while loading has to go first.
    EventMessageLog::instance().clear();
    tap_button("+ New spot");
    const MapSpot& e = state().spot_edit;
    EXPECT_EQ(state().selected_spot, -2);
    EXPECT_EQ(e.x, c.x) << c.map_w;
    EXPECT_EQ(e.y, c.y) << c.map_w;
    EXPECT_EQ(e.w, 12);
    EXPECT_EQ(e.h, 8);
    EXPECT_EQ(e.shape, 1);
    EXPECT_EQ(e.max_alive, 10);
    // Ants have no look of their own and guards are town folk.
    EXPECT_EQ(e.monster, 5);
    EXPECT_TRUE(state().rect_tool);
    // A new spot counts as changed from the start, in its shape as well, so it can be saved
    // without a further edit.
    EXPECT_TRUE(state().spot_dirty && state().spot_shape_changed);
    const auto lines = event_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, map_editor::texts::kNewSpotHint);
    EXPECT_EQ(lines[0].colour, 5);
  }
}

TEST_F(SpotsPanelTest, SavingANewSpotWaitsForItInTheNextSnapshot) {
  tap_button("+ New spot");
  const std::vector<Bytes> sent = spot_edits(1, "Save \xC2\xB7 respawn");
  ASSERT_EQ(sent.size(), 1u);
  // 255 is -1 in a single byte: the spot has no id yet.
  EXPECT_EQ(sent[0][7], 255);
  EXPECT_EQ(sent[0][9], 0);
  EXPECT_TRUE(state().awaiting_new_spot);
  // The new spot's id isn't known at this point, so the form's values are kept as a key for
  // finding it later. Until then the selection stays at -2.
  EXPECT_EQ(state().new_spot_key.x, state().spot_edit.x);
  EXPECT_FALSE(state().spot_dirty || state().rect_tool);
  EXPECT_EQ(state().selected_spot, -2);
}

TEST_F(SpotsPanelTest, DeleteAsksOnceMoreAndAnyOtherClickDisarmsIt) {
  state().spots = {spot(4, 10, 10, 5, 5, 0)};
  select(4);
  // The first tap must send nothing; it only changes the button's label to ask again.
  EXPECT_TRUE(requests(sent_by(0, [&] { tap_button("Delete"); }), map_editor::kSpotEdit).empty());
  EXPECT_EQ(button_shown("Sure?", "Delete"), "Sure?");
  // The chip still does its own work as it disarms the button, so a click elsewhere is not
  // swallowed.
  tap_label("20");
  EXPECT_EQ(state().spot_edit.max_alive, 20);
  EXPECT_EQ(button_shown("Sure?", "Delete"), "Delete");
  EXPECT_EQ(state().selected_spot, 4);

  // The earlier tap no longer counts, so deleting takes two taps again from here.
  tap_button("Delete");
  const std::vector<Bytes> sent = spot_edits(1, "Sure?");
  ASSERT_EQ(sent.size(), 1u);
  // Byte 6 is 1 for a delete, and byte 7 names the spot.
  EXPECT_EQ(sent[0][6], 1);
  EXPECT_EQ(sent[0][7], 4);
  EXPECT_EQ(state().selected_spot, -1);
  EXPECT_TRUE(drawn("Pick a spot in the list or on the map, or make a new one."));
}

TEST_F(SpotsPanelTest, ANewSpotIsCancelledNotDeleted) {
  tap_button("+ New spot");
  // Nothing has been saved yet, so the button that would delete offers to cancel. Cancelling also
  // puts away the rectangle tool that "+ New spot" armed.
  EXPECT_EQ(button_shown("Cancel", "Delete"), "Cancel");
  tap_button("Cancel");
  EXPECT_EQ(state().selected_spot, -1);
  EXPECT_FALSE(state().rect_tool);
}

TEST_F(SpotsPanelTest, AListClickSelectsTheSpotAndCentresTheViewOnIt) {
  monsters({{5, 20, "Slime"}, {7, 21, "Wolf"}});
  state().spots = {spot(3, 10, 10, 4, 4, 5), spot(7, 60, 70, 10, 6, 7)};
  state().spots[1].alive = 4;
  frame();
  tap_label("Wolf");
  EXPECT_EQ(state().selected_spot, 7);
  EXPECT_EQ(state().spot_edit.x, 60);
  EXPECT_FALSE(state().spot_dirty);
  // The view goes to the middle of the zone: 60 + 10 / 2 = 65 and 70 + 6 / 2 = 73.
  EXPECT_FLOAT_EQ(state().view_center_x, 65.0f);
  EXPECT_FLOAT_EQ(state().view_center_y, 73.0f);
  EXPECT_TRUE(drawn("Alive now: 4/10. Saving respawns only this spot's monsters."));
}

TEST_F(SpotsPanelTest, GoThereTeleportsToTheZonesMiddle) {
  state().spots = {spot(3, 10, 20, 5, 7, 0)};
  select(3);
  const std::vector<Bytes> sent =
      commands(sent_by(1, [&] { tap_button("Go there"); }), 2678);
  ASSERT_EQ(sent.size(), 1u);
  // The target is a whole tile, so halves are dropped: 10 + 5 / 2 = 12 and 20 + 7 / 2 = 23. The
  // expected bytes are built from the player's current position, so the player must not have moved
  // before this.
  const auto expected =
      tester_menu::tester_command(player().x, player().y, 11, 12, 23, "huntzone1");
  EXPECT_EQ(sent[0], Bytes(expected.begin(), expected.end()));
}

TEST_F(SpotsPanelTest, TheToolButtonsArmTheirToolAndShowItsHint) {
  state().spots = {spot(3, 10, 20, 5, 7, 0)};
  select(3);
  tap_button("Draw Poly");
  EXPECT_TRUE(state().poly_tool);
  EXPECT_TRUE(drawn(tester_menu::format_text(
      "Click each corner on the map; click the first one to close ({}/16).", {"0"})));
  // The corners are set by hand because this test is about the panel. The Close button then
  // finishes the polygon just as a click on its first corner does on the canvas.
  state().poly_corners = {{10, 10}, {14, 10}, {12, 14}};
  tap_button("Close");
  EXPECT_FALSE(state().poly_tool);
  EXPECT_EQ(state().spot_edit.shape, 3);
  EXPECT_TRUE(drawn(tester_menu::format_text("Polygon \xC2\xB7 {} corners", {"3"})));
  // The tool arms even on a map without waypoints; the hint then says why there is nothing to
  // click.
  tap_button("Waypoint");
  EXPECT_TRUE(state().path_tool);
  EXPECT_TRUE(drawn("This map has no waypoints."));
  tap_button("Draw Rect");
  EXPECT_TRUE(state().rect_tool && !state().path_tool);
  EXPECT_TRUE(drawn("Drag the zone on the map."));
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// Each step changes one thing that a row shows and counts how often names are looked up in the
// next frame. The steps share one state and build on each other: the last finds two Bats because
// an earlier step gave the first spot monster 2. Reordering them would change the counts.
TEST_F(SpotsPanelTest, ListRowsMakeTheirTextsAgainOnlyWhenWhatTheyShowChanges) {
  monsters({{1, 11, "Ant"}, {2, 12, "Bat"}, {3, 13, "Cat"}});
  state().spots = {spot(1, 10, 10, 5, 5, 1), spot(2, 20, 10, 5, 5, 2),
                   spot(3, 30, 10, 5, 5, 3, 3)};
  state().selected_spot = -1;
  // The translator is global, so it is set back to null after the steps; otherwise lookups in
  // later tests would be counted too.
  qm::shared::text::set_text_translator(&counting_translator);
  struct Step {
    const char* name;
    std::function<void()> change;
    // How many times each name was looked at (Ant, Bat, Cat, Cow, NPC 3).
    std::vector<int> made;
    std::vector<std::string> shown;
  };
  // A row untouched by the change has to stay at 0. Setting the translator remakes every row even
  // though the function is the same one, so Bat is looked up twice, once for each spot that has
  // it.
  const Step steps[] = {
      {"the first frame", [] {}, {1, 1, 1}, {"Ant", "Bat", "Cat", "0/10 \xC2\xB7 Polygon"}},
      {"nothing changed", [] {}, {0, 0, 0}, {"Ant", "Bat", "Cat", "#3"}},
      {"a count", [&] { state().spots[1].alive = 4; }, {0, 1, 0},
       {"4/10 \xC2\xB7 Rectangle", "#2"}},
      {"a most", [&] { state().spots[2].max_alive = 7; }, {0, 0, 1}, {"0/7 \xC2\xB7 Polygon"}},
      {"a shape", [&] { state().spots[2].shape = 2; }, {0, 0, 1}, {"0/7 \xC2\xB7 Path"}},
      {"an id", [&] { state().spots[0].id = 9; }, {1, 0, 0}, {"#9"}},
      {"a monster", [&] { state().spots[0].monster = 2; }, {0, 1, 0}, {"Bat"}},
      {"a name in the list", [&] { state().monster_types[2].name = "Cow"; }, {0, 0, 0, 1, 0},
       {"Cow"}},
      {"a monster gone from the list", [&] { state().monster_types.pop_back(); }, {0, 0, 0, 0, 1},
       {"NPC 3"}},
      {"a translator", [] { qm::shared::text::set_text_translator(&counting_translator); },
       {0, 2, 0, 0, 1}, {"Bat", "NPC 3"}},
  };
  for (const Step& step : steps) {
    step.change();
    // Cleared after the change and before the frame, so only lookups made while drawing are
    // counted.
    translated().clear();
    text.clear();
    frame();
    std::vector<int> made;
    for (const char* name : {"Ant", "Bat", "Cat", "Cow", "NPC 3"}) made.push_back(translated()[name]);
    // Steps list just the leading counts they need, and the rest are filled with zeros: {1, 1, 1}
    // is compared as {1, 1, 1, 0, 0}.
    made.resize(std::max(made.size(), step.made.size()));
    std::vector<int> expected = step.made;
    expected.resize(made.size());
    EXPECT_EQ(made, expected) << step.name;
    for (const std::string& shown : step.shown) {
      EXPECT_NE(text.last(shown), nullptr) << step.name << ": " << shown;
    }
  }
  qm::shared::text::set_text_translator(nullptr);

  // However long the list, no more rows are kept than a map has spots.
  std::vector<MapSpot> many;
  // Ids equal list positions here, so the row drawn can be recognised by its "#" number.
  for (int i = 0; i < map_editor::kMaxSpots + 40; ++i) many.push_back(spot(i, 1, 1, 2, 2, 1));
  state().spots = many;
  // Scrolls 17 for each of kMaxSpots + 30 rows, which brings the row searched for below, four
  // further on, into view. Its place in the list is beyond the cap on kept rows, and it still has
  // to be drawn with its own id.
  state().spot_list_scroll = 17 * (map_editor::kMaxSpots + 30);
  frame();
  EXPECT_LE(state().spot_rows.size(), static_cast<std::size_t>(map_editor::kMaxSpots));
  text.clear();
  frame();
  EXPECT_NE(text.last("#" + std::to_string(map_editor::kMaxSpots + 34)), nullptr);
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

TEST_F(SpotsPanelTest, KeptPanelTextsAreMadeOnceAWhileFontsAndTranslationsStay) {
  qm::shared::text::set_text_translator(&counting_translator);
  map_editor::PanelTexts texts;
  static const char kMonster[] = "Monster";
  static const char kDrawRect[] = "Draw Rect";
  struct Ask {
    const char* name;
    std::function<void()> ask;
    // Translations of each source asked for (Monster, Draw Rect); a label's
    // text is looked at once more for its font.
    std::vector<int> made;
  };
  // The order is part of the test: a repeated request should cost no lookups because an earlier
  // one filled the store. Font and width belong to what is kept, so the same text in another font
  // or for a narrower button is made anew. A new translator costs nothing by itself; the texts are
  // remade when next asked for.
  const Ask asks[] = {
      {"a label", [&] { texts.label(kMonster, -4); }, {2, 0}},
      {"the label again", [&] { texts.label(kMonster, -4); }, {0, 0}},
      {"in another font", [&] { texts.label(kMonster, -3); }, {2, 0}},
      // Its text once for the translation, once for the title.
      {"a button", [&] { texts.button(tester(), kDrawRect, 70); }, {0, 2}},
      {"the button again", [&] { texts.button(tester(), kDrawRect, 70); }, {0, 0}},
      {"a narrower button", [&] { texts.button(tester(), kDrawRect, 30); }, {0, 2}},
      {"another translator", [] { qm::shared::text::set_text_translator(&counting_translator); },
       {0, 0}},
      {"the label after it", [&] { texts.label(kMonster, -4); }, {2, 0}},
      {"the button after it", [&] { texts.button(tester(), kDrawRect, 70); }, {0, 2}},
  };
  for (const Ask& a : asks) {
    translated().clear();
    a.ask();
    const std::vector<int> made = {translated()["Monster"], translated()["Draw Rect"]};
    EXPECT_EQ(made, a.made) << a.name;
  }
  // What is kept is what the panel's controls would make each time.
  const tester_menu::LabelFace& label = texts.label(kMonster, -4);
  EXPECT_EQ(label.shown, "Monster");
  EXPECT_EQ(label.font, tester_menu::font_for_text(-4, "Monster"));
  const tester_menu::LabelFace& face = texts.button(tester(), kDrawRect, 30);
  // Made directly, without the store, as the measure for the kept button: the shown text, the size
  // and the font all have to agree.
  const tester_menu::LabelFace anew = tester().button_face("Draw Rect", 30);
  EXPECT_EQ(face.shown, anew.shown);
  EXPECT_EQ(face.size, anew.size);
  EXPECT_EQ(face.font, anew.font);
  // Back to no translator, so the counting ends with this test.
  qm::shared::text::set_text_translator(nullptr);

  // However many texts are asked for, no more are kept than the cap.
  static char sources[200][16] = {};
  // The sources become "t0" to "t199", the number being the element's place in the array, so each
  // request is for a different text. The size is checked after every one, which would also catch a
  // store that goes over the cap and shrinks later.
  for (auto& source : sources) {
    std::snprintf(source, sizeof source, "t%d", static_cast<int>(&source - sources));
    texts.label(source, -4);
    EXPECT_LE(texts.size(), map_editor::kMaxPanelTexts);
  }
}

}  // namespace
}  // namespace qm::test
