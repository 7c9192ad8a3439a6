// Drawing spot zones on the Map tab's canvas and picking spots on it, with
// the game master's presses going through the game's own input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_tools.h"
#include "client/windows/chat/event_message_log.h"
#include "tests/client/gm/map_editor/map_tools_fixture.h"

namespace qm::test {
namespace {

using map_editor::MapSpot;
using map_editor::MapWaypoint;
using map_editor::SpotCorner;

// Only the id, the shape and the box are set; everything else keeps MapSpot's defaults. Shape 1 is
// the rectangle, so the box alone decides which tiles the zone holds: x 40 with w 10 covers tiles
// 40 to 49.
MapSpot rect_spot(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  MapSpot spot;
  spot.id = id;
  spot.shape = 1;
  spot.x = x;
  spot.y = y;
  spot.w = w;
  spot.h = h;
  return spot;
}

class SpotToolsTest : public MapToolsTest {
 protected:
  // 6 px a tile: tiles 25 to 74 in view around the centre.
  SpotToolsTest() {
    load(400, 400);
    // The section has to be set before the first press, because the spot tools and spot picking
    // are what these tests expect the canvas to run.
    state().section = map_editor::kSpotsSection;
  }

  // A new spot in the form, as "+ New spot" leaves it.
  void edit_new_spot() {
    // A selected_spot of -2 means the form holds a spot not yet saved, while -1 means nothing is
    // selected. The form is replaced by a default MapSpot, so a test that loops over cases carries
    // no corners, waypoints or box from one case to the next.
    state().selected_spot = -2;
    state().spot_edit = MapSpot{};
    state().spot_edit.id = -2;
  }

  // The event lines `act` shows.
  template <typename Act>
  std::vector<Line> lines_of(Act act) {
    // The log is shared by the whole process, so it is emptied first; what comes back was then
    // written by `act` and can be counted exactly.
    EventMessageLog::instance().clear();
    act();
    return event_lines();
  }

  static std::vector<std::int32_t> xs(const std::vector<SpotCorner>& corners) {
    std::vector<std::int32_t> out;
    for (const SpotCorner& c : corners) out.push_back(c.x);
    return out;
  }
};

TEST_F(SpotToolsTest, PolygonCornersGrowUntilAClickNextToTheFirstClosesIt) {
  edit_new_spot();
  map_editor::toggle_poly_tool(state());
  ASSERT_TRUE(state().poly_tool);

  tap_tile(40, 40);
  tap_tile(50, 40);
  // Next to the first corner, but two corners close nothing: a third one.
  tap_tile(41, 41);
  // (41,41) is one tile from the first corner (40,40), yet it is added, since closing there would
  // leave a polygon of two corners.
  EXPECT_EQ(xs(state().poly_corners), (std::vector<std::int32_t>{40, 50, 41}));
  EXPECT_TRUE(state().poly_tool);
  // The last corner again adds nothing; an earlier one (not the first) again does.
  tap_tile(50, 50);
  tap_tile(50, 50);
  tap_tile(50, 40);
  EXPECT_EQ(xs(state().poly_corners), (std::vector<std::int32_t>{40, 50, 41, 50, 50}));
  EXPECT_EQ(state().drag_mode, map_editor::kNoDrag) << "a corner is no pan";

  // (39,41) is one tile diagonally from (40,40). That closes the polygon, and the closing tile
  // itself is not added, so the line reports five corners and not six.
  const auto lines = lines_of([&] { tap_tile(39, 41); });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Polygon closed (5 corners). Press Save.");
  EXPECT_EQ(lines[0].colour, 5);
  const MapSpot& e = state().spot_edit;
  EXPECT_EQ(e.shape, 3);
  EXPECT_EQ(xs(e.corners), (std::vector<std::int32_t>{40, 50, 41, 50, 50}));
  // The box counts both end tiles: the corners run from 40 to 50 on each axis, which gives 50 - 40
  // + 1 = 11 for w and for h.
  EXPECT_EQ(e.x, 40);
  EXPECT_EQ(e.y, 40);
  EXPECT_EQ(e.w, 11);
  EXPECT_EQ(e.h, 11);
  EXPECT_TRUE(state().spot_dirty);
  EXPECT_TRUE(state().spot_shape_changed);
  EXPECT_FALSE(state().poly_tool);
  EXPECT_TRUE(state().poly_corners.empty());
}

TEST_F(SpotToolsTest, TheSeventeenthCornerIsRefusedAndTheFirstStillCloses) {
  edit_new_spot();
  map_editor::toggle_poly_tool(state());
  // The corners run from (30,40) to (60,45), zigzagging between rows 40 and 45. No corner repeats
  // the one before it, and none after the first lies within a tile of (30,40), so the polygon
  // can't close early and all 16 count.
  for (int i = 0; i < 16; ++i) tap_tile(30 + 2 * i, 40 + (i % 2) * 5);
  ASSERT_EQ(state().poly_corners.size(), 16u);

  const auto refused = lines_of([&] { tap_tile(45, 60); });
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].text, "Up to 16 corners: click the first one to close.");
  EXPECT_EQ(refused[0].colour, 16);
  EXPECT_EQ(state().poly_corners.size(), 16u);
  // Corners collect in poly_corners and reach the form only on closing, so a refused corner leaves
  // the form unchanged.
  EXPECT_FALSE(state().spot_dirty);

  // The check for closing has to come before the limit of 16; otherwise a full polygon could never
  // be finished by a click.
  const auto closed = lines_of([&] { tap_tile(30, 40); });
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].text, "Polygon closed (16 corners). Press Save.");
  EXPECT_EQ(state().spot_edit.corners.size(), 16u);
}

TEST_F(SpotToolsTest, TheWaypointToolPicksTheNearestPickableWaypointInReach) {
  // Each entry is id, x, y. Reach is two tiles, measured as the larger of the two axis distances:
  // (61,62) is 1 and 2 away from waypoint 7 and picks it, while (43,43) is 3 rows from waypoints 5
  // and 6 and picks neither.
  state().waypoints = {{5, 40, 40}, {6, 42, 40}, {130, 50, 50}, {7, 60, 60}};
  struct Case {
    const char* name;
    int x, y;
    std::vector<std::int32_t> picked;
  };
  const Case cases[] = {
      {"Chebyshev distance 3 is out of reach", 43, 43, {}},
      {"a tie at distance 1 goes to the first listed", 41, 40, {5}},
      {"on the waypoint itself", 42, 40, {6}},
      {"ids from 128 on are not the game master's", 50, 50, {}},
      {"distance 2 along one axis", 61, 62, {7}},
  };
  for (const Case& c : cases) {
    edit_new_spot();
    // The x of 1 is a marker. A pick works out the box again from the waypoints, so finding 1
    // afterwards shows that a miss left the box alone.
    state().spot_edit.x = 1;
    state().spot_dirty = false;
    state().spot_shape_changed = false;
    map_editor::toggle_path_tool(state());
    tap_tile(c.x, c.y);
    EXPECT_EQ(state().spot_edit.waypoints, c.picked) << c.name;
    EXPECT_EQ(state().spot_dirty, !c.picked.empty()) << c.name;
    EXPECT_EQ(state().drag_mode, map_editor::kNoDrag) << c.name << ": the tool keeps the press";
    if (!c.picked.empty()) {
      EXPECT_EQ(state().spot_edit.shape, 2) << c.name;
      EXPECT_TRUE(state().spot_shape_changed) << c.name;
    } else {
      EXPECT_EQ(state().spot_edit.x, 1) << c.name << ": nothing picked leaves the box";
    }
    // The toggle flips the tool, so one still armed from this case would be switched off at the
    // start of the next.
    map_editor::disarm_spot_tools(state());
  }
}

TEST_F(SpotToolsTest, AFullPathRefusesAnEleventhButStillLetsOneGo) {
  // Waypoint i sits at x 30 + 4i on row 45, so waypoint 10 is at x 70. The gaps of four tiles
  // leave a single waypoint in reach of each tap below.
  for (int i = 0; i < 11; ++i) state().waypoints.push_back({i, 30 + 4 * i, 45});
  edit_new_spot();
  state().spot_edit.shape = 2;
  for (int i = 0; i < 10; ++i) state().spot_edit.waypoints.push_back(i);
  // A corner left over from another shape, there to show that changing the path clears it.
  state().spot_edit.corners = {{1, 1}};
  map_editor::toggle_path_tool(state());
  ASSERT_EQ(state().spot_edit.waypoints.size(), 10u) << "arming on a path keeps its waypoints";

  const auto refused = lines_of([&] { tap_tile(70, 45); });
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].text, "Up to 10 waypoints.");
  EXPECT_EQ(refused[0].colour, 16);
  EXPECT_EQ(state().spot_edit.waypoints.size(), 10u);
  EXPECT_FALSE(state().spot_dirty);

  // Waypoint 3 is at (42,45), one tile from this tap. It is already on the path, so the tap takes
  // it off, which the limit of ten does not prevent.
  tap_tile(42, 46);
  EXPECT_EQ(state().spot_edit.waypoints, (std::vector<std::int32_t>{0, 1, 2, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(state().spot_edit.corners.empty());
  // The box spans what is left: waypoints 0 to 9, x 30 to 66 on row 45.
  EXPECT_EQ(state().spot_edit.x, 30);
  // The last waypoint left is at x 66, so w is 66 - 30 + 1 = 37.
  EXPECT_EQ(state().spot_edit.w, 37);
  EXPECT_EQ(state().spot_edit.y, 45);
  EXPECT_EQ(state().spot_edit.h, 1);
  EXPECT_TRUE(state().spot_dirty);

  // Arming the path tool on a spot of another shape starts an empty path.
  state().spot_edit.shape = 1;
  // The tool is still armed from above, so the first toggle disarms it and the second arms it
  // again, now on a rectangle.
  map_editor::toggle_path_tool(state());
  map_editor::toggle_path_tool(state());
  EXPECT_TRUE(state().path_tool);
  EXPECT_TRUE(state().spot_edit.waypoints.empty());
}

TEST_F(SpotToolsTest, AClickPicksTheLatestSpotWhoseZoneHoldsTheTile) {
  MapSpot triangle;
  triangle.id = 3;
  triangle.shape = 3;
  triangle.corners = {{40, 40}, {49, 40}, {40, 49}};
  triangle.x = 40;
  triangle.y = 40;
  triangle.w = 10;
  triangle.h = 10;
  // Order matters here: where zones overlap, the later entry wins. The triangle comes after both
  // rectangles that share its tiles.
  state().spots = {rect_spot(1, 40, 40, 10, 10), rect_spot(2, 46, 46, 3, 3), triangle,
                   rect_spot(-2, 60, 60, 4, 4)};
  struct Case {
    const char* name;
    int x, y;
    std::int32_t selected;
    bool pans;
  };
  // The triangle holds the tiles whose offsets from (40,40) add up to at most 9. (47,47) gives 14
  // and falls through to spot 2, which covers 46 to 48; (49,41) gives 10 and misses spot 2 as
  // well, leaving spot 1. A press that picks nothing starts a pan instead.
  const Case cases[] = {
      {"inside the triangle, the last of three overlapping", 42, 42, 3, false},
      {"in the triangle's box past its long side: the spot before it", 47, 47, 2, false},
      {"past the long side and outside the small one: the first", 49, 41, 1, false},
      {"the triangle's left edge belongs to it", 40, 48, 3, false},
      {"a spot without an id is no pick", 61, 61, -1, true},
      {"no zone at all", 70, 30, -1, true},
  };
  for (const Case& c : cases) {
    state().selected_spot = -1;
    state().drag_mode = map_editor::kNoDrag;
    press_tile(c.x, c.y);
    EXPECT_EQ(state().selected_spot, c.selected) << c.name;
    EXPECT_EQ(state().drag_mode == map_editor::kLeftPan, c.pans) << c.name;
    release_tile(c.x, c.y);
  }

  // Picked on the map: the form gets a fresh copy, the view stays, tools go.
  const float centre_x = state().view_center_x;
  // Both flags are set by hand to show that picking throws away unsaved edits and disarms the
  // tool. The last case left selected_spot at -1, so the rectangle tool has no spot to draw for.
  state().spot_dirty = true;
  state().rect_tool = true;
  tap_tile(44, 41);
  EXPECT_EQ(state().selected_spot, 3) << "an armed tool without a selected spot picks";
  EXPECT_EQ(state().spot_edit.corners.size(), 3u);
  EXPECT_FALSE(state().spot_dirty);
  EXPECT_FALSE(state().rect_tool);
  EXPECT_EQ(state().view_center_x, centre_x);
}

TEST_F(SpotToolsTest, SelectingFromTheListCentresOnTheZone) {
  state().spots = {rect_spot(4, 10, 20, 6, 3)};
  state().poly_tool = true;
  state().poly_corners = {{1, 1}};
  map_editor::select_spot(state(), 4, true);
  EXPECT_EQ(state().selected_spot, 4);
  EXPECT_EQ(state().spot_edit.x, 10);
  // The centre is the box's corner plus half its size, with the half kept: 10 + 6 / 2 = 13 and 20
  // + 3 / 2 = 21.5.
  EXPECT_FLOAT_EQ(state().view_center_x, 13.0f);
  EXPECT_FLOAT_EQ(state().view_center_y, 21.5f);
  EXPECT_FALSE(state().poly_tool);
  EXPECT_TRUE(state().poly_corners.empty());

  state().spot_dirty = true;
  map_editor::select_spot(state(), 9, true);
  EXPECT_EQ(state().selected_spot, 4) << "an id not in the snapshot changes nothing";
  EXPECT_TRUE(state().spot_dirty);
}

TEST_F(SpotToolsTest, ARectanglePressStartsTheDragAndItsReleaseSetsTheZone) {
  edit_new_spot();
  // Corners and a waypoint from other shapes, which the finished rectangle must drop.
  state().spot_edit.corners = {{1, 1}, {2, 2}, {3, 1}};
  state().spot_edit.waypoints = {4};
  map_editor::toggle_rect_tool(state());
  press_tile(45, 44);
  EXPECT_EQ(state().drag_mode, map_editor::kRectangleDrag);
  EXPECT_EQ(state().rect_start_x, 45);
  EXPECT_EQ(state().rect_start_y, 44);

  // The canvas steps the far corner while the button is held; the release
  // sets the zone.
  drag_to_tile(42, 43);
  EXPECT_EQ(state().rect_end_x, 42);
  EXPECT_EQ(state().rect_end_y, 43);
  // The drag runs up and to the left, so the start is the larger corner. The zone still begins at
  // the smaller one: x 40 to 45 gives w 6 and y 42 to 44 gives h 3.
  drag_to_tile(40, 42);
  const auto lines = lines_of([&] { release_tile(40, 42); });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Spot zone: 40,42 6x3. Press Save.");
  EXPECT_EQ(lines[0].colour, 5);
  const MapSpot& e = state().spot_edit;
  EXPECT_EQ(e.shape, 1);
  EXPECT_TRUE(e.corners.empty());
  EXPECT_TRUE(e.waypoints.empty());
  EXPECT_TRUE(state().spot_dirty);
  EXPECT_TRUE(state().spot_shape_changed);
  EXPECT_FALSE(state().rect_tool);
  EXPECT_EQ(state().drag_mode, map_editor::kNoDrag);

  // Without a selected spot the release only ends the drag.
  state().selected_spot = -1;
  // The drag is set by hand, since a press without a selected spot picks or pans and would not
  // start a rectangle.
  state().drag_mode = map_editor::kRectangleDrag;
  state().spot_dirty = false;
  EXPECT_TRUE(lines_of([&] { map_editor::finish_spot_rectangle(tester(), state()); }).empty());
  EXPECT_EQ(state().drag_mode, map_editor::kNoDrag);
  EXPECT_FALSE(state().spot_dirty);
}

TEST(SpotZoneBox, SpansTheCornersAndThePathsKnownWaypoints) {
  map_editor::MapEditorState s;
  s.waypoints = {{1, 30, 5}, {2, 12, 40}};
  struct Case {
    const char* name;
    std::int32_t shape;
    std::vector<SpotCorner> corners;
    std::vector<std::int32_t> waypoints;
    std::int32_t x, y, w, h;
  };
  // Sizes include both end tiles: corners with x 10 to 14 and y 18 to 25 give 5 by 8, and
  // waypoints (30,5) and (12,40) give 19 by 36. When no point can be found, the starting box of 3,
  // 4, 5, 6 has to survive.
  const Case cases[] = {
      {"corners", 3, {{10, 20}, {14, 18}, {11, 25}}, {}, 10, 18, 5, 8},
      {"one corner", 3, {{7, 7}}, {}, 7, 7, 1, 1},
      {"a path's waypoints", 2, {}, {1, 2}, 12, 5, 19, 36},
      {"unknown waypoint ids are left out", 2, {}, {9, 2}, 12, 40, 1, 1},
      {"waypoints count only for a path", 3, {{10, 20}}, {1}, 10, 20, 1, 1},
      {"nothing known keeps the box", 2, {}, {9}, 3, 4, 5, 6},
  };
  for (const Case& c : cases) {
    MapSpot spot = rect_spot(1, 3, 4, 5, 6);
    spot.shape = c.shape;
    spot.corners = c.corners;
    spot.waypoints = c.waypoints;
    map_editor::update_zone_box(s, spot);
    EXPECT_EQ(spot.x, c.x) << c.name;
    EXPECT_EQ(spot.y, c.y) << c.name;
    EXPECT_EQ(spot.w, c.w) << c.name;
    EXPECT_EQ(spot.h, c.h) << c.name;
  }
}

TEST(SpotShapeTools, OneToolAtATimeAndAToggleDisarmsItsOwn) {
  map_editor::MapEditorState s;
  map_editor::toggle_rect_tool(s);
  EXPECT_TRUE(s.rect_tool);
  s.poly_corners = {{1, 2}};
  map_editor::toggle_poly_tool(s);
  EXPECT_FALSE(s.rect_tool);
  EXPECT_TRUE(s.poly_tool);
  s.poly_corners = {{1, 2}, {3, 4}};
  map_editor::toggle_poly_tool(s);
  EXPECT_FALSE(s.poly_tool);
  EXPECT_TRUE(s.poly_corners.empty()) << "the corners live only while the tool is armed";
  map_editor::toggle_path_tool(s);
  map_editor::toggle_rect_tool(s);
  EXPECT_FALSE(s.path_tool);
  EXPECT_TRUE(s.rect_tool);

  // Closing needs three corners.
  s.poly_tool = true;
  s.poly_corners = {{1, 2}, {3, 4}};
  map_editor::close_polygon(s);
  EXPECT_TRUE(s.poly_tool);
  EXPECT_NE(s.spot_edit.shape, 3);
  s.poly_corners.push_back({5, 1});
  s.spot_edit.waypoints = {3};
  map_editor::close_polygon(s);
  EXPECT_EQ(s.spot_edit.shape, 3);
  EXPECT_EQ(s.spot_edit.corners.size(), 3u);
  EXPECT_TRUE(s.spot_edit.waypoints.empty());
  EXPECT_FALSE(s.poly_tool);
  EXPECT_FALSE(s.rect_tool);
}

}  // namespace
}  // namespace qm::test
