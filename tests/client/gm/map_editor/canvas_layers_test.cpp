// The map editor canvas' editor layers on a hand-made view: zones in their
// palette colours with the form's copy in place, paths through the map's
// waypoints, the armed tools' marks, monsters with their counts, the ids, and
// the teleport markers with their filter, drag ghosts and destination label.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/loading/sprite_keys.h"
#include "client/gm/map_editor/canvas_batch.h"
#include "client/gm/map_editor/canvas_layers.h"
#include "client/gm/map_editor/canvas_view.h"
#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_tools.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/render/backend.h"
#include "client/render/color_rules.h"
#include "client/render/text/font_table.h"
#include "client/world/map/map_data.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace qm::test {
namespace {

using map_editor::MapSpot;
using map_editor::MapTeleport;
using map_editor::MapWaypoint;
using map_editor::SpotCorner;
using tester_menu::rgba;
using tester_menu::with_alpha;

// Colours are kept packed, so a recorded colour can be compared as one number, alpha included.
constexpr std::uint32_t kText = rgba(240, 232, 216, 255);
constexpr std::uint32_t kGold = rgba(241, 217, 142, 255);
constexpr std::uint32_t kHint = rgba(125, 119, 108, 255);
constexpr std::uint32_t kDoor = rgba(241, 195, 90, 255);
constexpr std::uint32_t kDoorLight = rgba(255, 243, 196, 255);
// Ten colours, taken by the spot's id modulo ten.
constexpr std::uint32_t kPalette[] = {
    rgba(232, 194, 90, 255),  rgba(94, 194, 255, 255), rgba(255, 122, 92, 255),
    rgba(139, 224, 107, 255), rgba(211, 139, 255, 255), rgba(255, 169, 77, 255),
    rgba(79, 209, 197, 255),  rgba(240, 98, 146, 255), rgba(192, 202, 51, 255),
    rgba(144, 164, 174, 255)};

TEST(CanvasPointInPolygon, EvenOddOverTileCentres) {
  // Corners are tiles; the test runs on their centres, so this square spans
  // 2.5 .. 6.5 both ways.
  const std::vector<SpotCorner> square{{2, 2}, {6, 2}, {6, 6}, {2, 6}};
  // An L: the square's top-right quarter cut away (x > 4.5 and y < 4.5).
  const std::vector<SpotCorner> concave{{2, 2}, {4, 2}, {4, 4}, {6, 4}, {6, 6}, {2, 6}};
  // The long side joins the centres (10.5, 0.5) and (0.5, 10.5), where x + y = 11; the point (6,
  // 6) adds up to 12 and lies outside.
  const std::vector<SpotCorner> triangle{{0, 0}, {10, 0}, {0, 10}};
  struct Case {
    const char* name;
    const std::vector<SpotCorner>* corners;
    float x, y;
    bool inside;
  };
  // Each square edge and two opposite corners are tried apart, because two zones sharing an edge
  // should not both claim a point on it.
  const Case cases[] = {
      {"square middle", &square, 4.5f, 4.5f, true},
      {"square left of it", &square, 2.0f, 4.5f, false},
      {"square right of it", &square, 7.0f, 4.5f, false},
      {"square above it", &square, 4.5f, 2.0f, false},
      // Even-odd with a half-open crossing: the left and top edges belong
      // to the inside, the right and bottom edges do not.
      {"square on the left edge", &square, 2.5f, 4.5f, true},
      {"square on the right edge", &square, 6.5f, 4.5f, false},
      {"square on the top edge", &square, 4.5f, 2.5f, true},
      {"square on the bottom edge", &square, 4.5f, 6.5f, false},
      {"square top-left corner", &square, 2.5f, 2.5f, true},
      {"square bottom-right corner", &square, 6.5f, 6.5f, false},
      {"concave inner corner region", &concave, 3.5f, 3.5f, true},
      {"concave cut-away quarter", &concave, 5.5f, 3.5f, false},
      {"concave lower right", &concave, 5.5f, 5.5f, true},
      {"concave notch's edge", &concave, 4.5f, 3.5f, false},
      {"triangle near the right angle", &triangle, 1.0f, 1.0f, true},
      {"triangle past the long side", &triangle, 6.0f, 6.0f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map_editor::point_in_polygon(*c.corners, c.x, c.y), c.inside) << c.name;
  }
  // Fewer than three corners enclose nothing.
  EXPECT_FALSE(map_editor::point_in_polygon({}, 0.5f, 0.5f));
  // One corner tested at its own centre, and below two corners that make only a line: neither has
  // an inside.
  EXPECT_FALSE(map_editor::point_in_polygon({{3, 3}}, 3.5f, 3.5f));
  EXPECT_FALSE(map_editor::point_in_polygon({{0, 0}, {10, 10}}, 2.0f, 5.0f));
  // Corners far past a float's whole numbers neither crash nor enclose the origin.
  EXPECT_FALSE(map_editor::point_in_polygon(
      {{2147483647, 2147483647}, {-2147483647 - 1, 2147483647}, {0, 2147483600}}, 0.5f, 0.5f));
}

// Draws the layers directly, without the editor's window around them, and reads the calls back
// from the recording renderer and text.
class CanvasLayersTest : public TesterMenuFixture {
 protected:
  using Shape = RecordingRenderer::ShapeCall;

  CanvasLayersTest() {
    // The monster tests write their frame timings into the map data, so it is made here if the
    // fixture has none.
    if (game.map_data == nullptr) game.map_data = std::make_unique<CMapData>(nullptr);
    // 4 pixels a tile from tile (0, 0) at (100, 100): tile t starts at 100 + 4t.
    v.canvas_x = 100;
    v.canvas_y = 100;
    v.side = 300;
    v.map_w = 100;
    v.map_h = 100;
    v.scale = 4.0f;
    // The view is the canvas side in tiles, 300 / 4 = 75; a test that changes the scale and wants
    // a matching view has to set both.
    v.view = 75.0f;
    s.loaded = true;
    s.map_width = 100;
    s.map_height = 100;
  }

  RecordingRenderer& rec() {
    // The cast relies on renderer_scope below, which keeps the recording renderer in place for the
    // life of the test.
    return *static_cast<RecordingRenderer*>(qm::shared::render::get_renderer());
  }
  // Empties shapes, lines and texts together, so a check after a redraw cannot find a leftover of
  // the draw before. Sprite sheets are not included; tests that use them clear them on their own.
  void clear() {
    rec().shapes.clear();
    rec().float_lines.clear();
    text.clear();
  }
  // Clears before drawing, so each call leaves the record of exactly one pass; `now` drives the
  // monsters' animation.
  void spots(std::uint32_t now = 0) {
    clear();
    map_editor::draw_spot_layers(tester(), s, v, now);
  }
  // Clears too: a test that wants both layers in one record has to call the layer's draw function
  // itself.
  void teleports() {
    clear();
    map_editor::draw_teleport_layer(tester(), s, v);
  }

  // Keeps the drawing order, so callers may compare runs by index; the colour must match in its
  // alpha as well.
  std::vector<Shape> shapes_in(std::uint32_t colour, Shape::Kind kind = Shape::kFill) {
    std::vector<Shape> out;
    for (const Shape& sh : rec().shapes) {
      if (sh.kind == kind && tester_menu::pack(sh.color) == colour) out.push_back(sh);
    }
    return out;
  }
  // A negative radius accepts any radius, which suits plain fills; markers pass theirs.
  bool has(Shape::Kind kind, int x, int y, int w, int h, std::uint32_t colour, int radius = -1) {
    for (const Shape& sh : rec().shapes) {
      if (sh.kind == kind && sh.x == x && sh.y == y && sh.width == w && sh.height == h &&
          tester_menu::pack(sh.color) == colour && (radius < 0 || sh.radius == radius)) {
        return true;
      }
    }
    return false;
  }
  bool filled(int x, int y, int w, int h, std::uint32_t colour) {
    return has(Shape::kFill, x, y, w, h, colour);
  }
  // The four one-pixel strips of an outline.
  bool outlined(int x, int y, int w, int h, std::uint32_t colour) {
    // The strips share the corner pixels. A box at 140 that is 20 wide has its right strip at x =
    // 140 + 20 - 1 = 159.
    return filled(x, y, w, 1, colour) && filled(x, y + h - 1, w, 1, colour) &&
           filled(x, y, 1, h, colour) && filled(x + w - 1, y, 1, h, colour);
  }
  std::vector<RecordingRenderer::FloatLineCall> lines_in(std::uint32_t colour) {
    std::vector<RecordingRenderer::FloatLineCall> out;
    for (const auto& l : rec().float_lines) {
      if (tester_menu::pack(l.color) == colour) out.push_back(l);
    }
    return out;
  }
  // The size is part of the match: a label in the right place but not at size 8 does not count.
  bool texted(const std::string& t, int x, int y, std::uint32_t colour) {
    for (const RecordedText& r : text.texts()) {
      if (r.text == t && r.x == x && r.y == y && tester_menu::pack(r.colour) == colour &&
          r.size == 8) {
        return true;
      }
    }
    return false;
  }

  // Sets the box alone; tests that want a path or a polygon change the shape and add waypoints or
  // corners.
  static MapSpot box_spot(std::int32_t id, int x, int y, int w, int h) {
    MapSpot spot;
    spot.id = id;
    spot.x = x;
    spot.y = y;
    spot.w = w;
    spot.h = h;
    return spot;
  }
  // The destination is fixed at 40, 50, which is the end of the labels expected below, as in "->
  // aresden 40,50".
  static MapTeleport door(std::int32_t id, int x, int y, std::string to) {
    MapTeleport t;
    t.id = id;
    t.x = x;
    t.y = y;
    t.dest_x = 40;
    t.dest_y = 50;
    t.dest_map = std::move(to);
    return t;
  }

  // rec() works only while this scope lives, so it belongs to the fixture and not to one of its
  // helpers.
  RecordingRendererScope renderer_scope{std::make_shared<CallRecord>()};
  map_editor::MapEditorState s;
  map_editor::CanvasView v;
};

TEST_F(CanvasLayersTest, SpotsTakeThePaletteByIdAndANewOneTakesTheSpotCount) {
  s.section = map_editor::kTilesSection;
  struct Case {
    std::int32_t id;
    std::size_t palette;
  };
  // Negative ids count as the number of spots in the snapshot (here 3).
  const Case cases[] = {{0, 0}, {1, 1}, {7, 7}, {13, 3}, {29, 9}, {-1, 3}, {-5, 3}};
  for (const Case& c : cases) {
    // The first two spots are there to make the count three; they lie away from the one that is
    // checked.
    s.spots = {box_spot(50, 60, 60, 1, 1), box_spot(51, 62, 60, 1, 1),
               box_spot(c.id, 10, 10, 5, 3)};
    spots();
    const std::uint32_t base = kPalette[c.palette];
    // Tile 10 starts at 100 + 4 * 10 = 140, and 5 by 3 tiles make 20 by 12 pixels. The fill is the
    // palette colour at alpha 76, the outline the same colour in full.
    EXPECT_TRUE(filled(140, 140, 20, 12, with_alpha(base, 76))) << c.id;
    EXPECT_TRUE(outlined(140, 140, 20, 12, base)) << c.id;
  }
}

TEST_F(CanvasLayersTest, ANewSpotIsAppendedHighlightedWithoutAnId) {
  s.spots = {box_spot(0, 2, 2, 3, 3), box_spot(1, 30, 2, 3, 3), box_spot(2, 2, 30, 3, 3)};
  // -2 stands for a new spot that is not in the snapshot yet; -1, used further down, means nothing
  // is selected.
  s.selected_spot = -2;
  s.spot_edit = box_spot(-1, 10, 10, 5, 3);
  s.section = map_editor::kSpotsSection;
  spots();
  const std::uint32_t base = kPalette[3];
  // Highlighting raises the fill's alpha from 76 to 106 and turns the outline from the palette
  // colour to the text colour.
  EXPECT_TRUE(filled(140, 140, 20, 12, with_alpha(base, 106)));
  EXPECT_TRUE(outlined(140, 140, 20, 12, kText));
  // One pixel larger all round, and a handle on each corner of the box.
  EXPECT_TRUE(outlined(139, 139, 22, 14, with_alpha(kText, 90)));
  // Handles are 4 pixels wide and centred on the box's corners, so each starts two pixels before
  // its corner on both axes.
  for (const auto& [x, y] : {std::pair{140, 140}, {160, 140}, {140, 152}, {160, 152}}) {
    EXPECT_TRUE(filled(x - 2, y - 2, 4, 4, kText)) << x << "," << y;
  }
  // The snapshot's spots keep their own colours and ids; the new one has none.
  EXPECT_TRUE(filled(108, 108, 12, 12, with_alpha(kPalette[0], 76)));
  for (const char* id : {"#0", "#1", "#2"}) EXPECT_NE(text.last(id), nullptr) << id;
  EXPECT_EQ(text.last("#-1"), nullptr);
  // Counting the labels catches a new spot that is labelled with some other text than "#-1".
  EXPECT_EQ(text.texts().size(), 3u);

  // Outside the Spots section the same copy is drawn, but plain.
  s.section = map_editor::kTeleportsSection;
  spots();
  EXPECT_TRUE(filled(140, 140, 20, 12, with_alpha(base, 76)));
  EXPECT_TRUE(outlined(140, 140, 20, 12, base));
  // The outer outline belongs to the highlight, so its absence shows that the spot is drawn plain
  // here.
  EXPECT_TRUE(shapes_in(with_alpha(kText, 90)).empty());
}

TEST_F(CanvasLayersTest, TheFormsCopyStandsInForTheSelectedSpot) {
  // The selected spot lies at tile 30 in the snapshot but at tile 10 in the form, so the two
  // places cannot be mistaken for each other.
  s.spots = {box_spot(4, 2, 2, 3, 3), box_spot(5, 30, 30, 3, 3)};
  s.selected_spot = 5;
  s.spot_edit = box_spot(5, 10, 10, 5, 3);
  spots();
  // Drawn where the form has moved it, highlighted, under its id.
  EXPECT_TRUE(filled(140, 140, 20, 12, with_alpha(kPalette[5], 106)));
  // The old place starts at 100 + 4 * 30 = 220. Both alphas are ruled out, so no plain or
  // highlighted copy stays behind.
  EXPECT_FALSE(filled(220, 220, 12, 12, with_alpha(kPalette[5], 76)));
  EXPECT_FALSE(filled(220, 220, 12, 12, with_alpha(kPalette[5], 106)));
  // The label sits 2 pixels right of and 1 below the box's corner at 140.
  EXPECT_TRUE(texted("#5", 142, 141, kText));
  EXPECT_EQ(text.all("#5").size(), 2u) << "a black copy under it";
  EXPECT_TRUE(filled(108, 108, 12, 12, with_alpha(kPalette[4], 76)));
}

TEST_F(CanvasLayersTest, SpotsAreDrawnWhenShownOrWhileTheirSectionIsOpen) {
  s.spots = {box_spot(0, 10, 10, 5, 3)};
  struct Case {
    bool shown;
    std::int32_t section;
    bool drawn;
  };
  const Case cases[] = {{true, map_editor::kTilesSection, true},
                        {false, map_editor::kSpotsSection, true},
                        {false, map_editor::kTilesSection, false},
                        {false, map_editor::kSafeZoneSection, false}};
  for (const Case& c : cases) {
    // Either condition is enough: the layer switched on, or the Spots section open with the layer
    // off.
    s.show_layers[map_editor::kSpotsLayer] = c.shown;
    s.section = c.section;
    spots();
    EXPECT_EQ(!rec().shapes.empty(), c.drawn) << c.shown << "/" << c.section;
    EXPECT_EQ(text.last("#0") != nullptr, c.drawn) << c.shown << "/" << c.section;
  }
}

TEST_F(CanvasLayersTest, APolygonFillsItsRowsOfTileCentresAndOutlinesItsCorners) {
  MapSpot poly = box_spot(0, 2, 2, 5, 5);
  // Shape 3 is a polygon: its corners decide what is filled, not the box it also carries.
  poly.shape = 3;
  // The square 2..6 spans centres 2.5 .. 6.5: the tiles 2..5 of rows 2..5,
  // and an L with its top-right quarter cut leaves only 2..3 in rows 2..3.
  poly.corners = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
  s.spots = {poly};
  s.section = map_editor::kTilesSection;
  spots();
  const auto fills = shapes_in(with_alpha(kPalette[0], 76));
  // One fill per row, since neighbouring tiles of a row are joined into a run. The box has five
  // rows, but the last lies on the bottom edge, which is outside.
  ASSERT_EQ(fills.size(), 4u);
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(fills[static_cast<std::size_t>(row)].x, 108);
    EXPECT_EQ(fills[static_cast<std::size_t>(row)].y, 108 + 4 * row);
    // Four tiles of 4 pixels; the column of tile 6 falls on the right edge and is left out.
    EXPECT_EQ(fills[static_cast<std::size_t>(row)].width, 16);
    EXPECT_EQ(fills[static_cast<std::size_t>(row)].height, 4);
  }
  const auto lines = lines_in(kPalette[0]);
  ASSERT_EQ(lines.size(), 4u);
  // Outlines join tile centres: tile 2 gives 100 + 4 * 2 + 2 = 110 and tile 6 gives 126.
  EXPECT_FLOAT_EQ(lines[0].x1, 110.0f);
  EXPECT_FLOAT_EQ(lines[0].y1, 110.0f);
  EXPECT_FLOAT_EQ(lines[0].x2, 126.0f);
  EXPECT_FLOAT_EQ(lines[3].x1, 110.0f);
  EXPECT_FLOAT_EQ(lines[3].y1, 126.0f);
  // The last line runs from the last corner back to the first, which closes the outline without
  // repeating a corner in the list.
  EXPECT_FLOAT_EQ(lines[3].y2, 110.0f);
  EXPECT_TRUE(shapes_in(kText).empty()) << "handles only when highlighted";

  s.spots[0].corners = {{2, 2}, {4, 2}, {4, 4}, {6, 4}, {6, 6}, {2, 6}};
  s.selected_spot = 0;
  s.spot_edit = s.spots[0];
  s.section = map_editor::kSpotsSection;
  spots();
  const auto runs = shapes_in(with_alpha(kPalette[0], 106));
  // The cut quarter shortens the first two rows to two tiles, 8 pixels; the other two keep their
  // 16.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].width, 8);
  EXPECT_EQ(runs[1].width, 8);
  EXPECT_EQ(runs[2].width, 16);
  EXPECT_EQ(runs[3].width, 16);
  // One line per edge of the six-cornered shape, now in the text colour because it is highlighted.
  EXPECT_EQ(lines_in(kText).size(), 6u);
  const auto handles = shapes_in(kText);
  ASSERT_EQ(handles.size(), 6u);
  // A handle is centred on its corner's tile centre: 110 - 2 = 108, and 126 - 2 = 124 for the far
  // one.
  EXPECT_TRUE(filled(108, 108, 4, 4, kText));
  EXPECT_TRUE(filled(124, 124, 4, 4, kText));
}

// Compares the drawn runs with ones found tile by tile through point_in_polygon, so drawing and
// hit testing cannot disagree about a zone's area.
TEST_F(CanvasLayersTest, APolygonsRunsAreThoseOfThePointTestOnEveryTileCentre) {
  struct Case {
    const char* name;
    std::vector<SpotCorner> corners;
  };
  // The shapes cover what is hard for a row fill: several runs in a row, crossing edges, corners
  // that repeat or lie in line, rows with hardly any width, and a start left of the canvas.
  const Case cases[] = {
      {"star", {{20, 5}, {24, 16}, {35, 16}, {26, 23}, {30, 34}, {20, 27}, {10, 34}, {14, 23},
                {5, 16}, {16, 16}}},
      {"bow tie crossing itself", {{5, 5}, {25, 20}, {25, 5}, {5, 20}}},
      {"comb", {{4, 4}, {30, 4}, {30, 20}, {26, 20}, {26, 8}, {22, 8}, {22, 20}, {18, 20},
                {18, 8}, {14, 8}, {14, 20}, {4, 20}}},
      {"repeated and collinear corners", {{6, 6}, {6, 6}, {12, 6}, {18, 6}, {18, 18}, {12, 12},
                                          {6, 18}}},
      {"thin sliver", {{3, 3}, {40, 4}, {3, 5}}},
      {"partly left of the view", {{-6, 10}, {8, 2}, {12, 20}}},
  };
  s.section = map_editor::kTilesSection;
  for (const Case& c : cases) {
    MapSpot poly;
    poly.id = 0;
    poly.shape = 3;
    poly.corners = c.corners;
    int min_x = 1 << 30, min_y = 1 << 30, max_x = -(1 << 30), max_y = -(1 << 30);
    for (const SpotCorner& k : c.corners) {
      min_x = std::min(min_x, k.x);
      min_y = std::min(min_y, k.y);
      max_x = std::max(max_x, k.x);
      max_y = std::max(max_y, k.y);
    }
    poly.x = min_x;
    poly.y = min_y;
    // Both end tiles belong to the box, hence the one added: tiles 5 to 25 are 21 wide.
    poly.w = max_x - min_x + 1;
    poly.h = max_y - min_y + 1;
    s.spots = {poly};
    spots();
    std::vector<std::vector<int>> expected;
    for (int y = poly.y; y < poly.y + poly.h; ++y) {
      // -1000 means that no run is open; it is far below the smallest corner used here, which is
      // -6.
      int start = -1000;
      // Goes one tile past the last one tested, where `in` is forced to false, so a run still open
      // at the end of the row is closed and recorded.
      for (int x = poly.x; x <= poly.x + poly.w + 1; ++x) {
        const bool in = x <= poly.x + poly.w &&
                        map_editor::point_in_polygon(c.corners, static_cast<float>(x) + 0.5f,
                                                     static_cast<float>(y) + 0.5f);
        if (in && start == -1000) start = x;
        if (in || start == -1000) continue;
        // Clipped at the canvas' left edge, as the fill is.
        const int left = std::max(100, 100 + 4 * start);
        // The width is counted from the clipped edge. A run from tile -6 would start at 76; moved
        // to 100, it loses those 24 pixels instead of reaching further right.
        expected.push_back({left, 100 + 4 * y, 100 + 4 * x - left, 4});
        start = -1000;
      }
    }
    std::vector<std::vector<int>> drawn;
    for (const Shape& f : shapes_in(with_alpha(kPalette[0], 76))) {
      drawn.push_back({f.x, f.y, f.width, f.height});
    }
    // Without this, a shape that gave no runs on either side would pass as equal.
    EXPECT_FALSE(expected.empty()) << c.name;
    // The order counts too: rows from top to bottom and, within a row, runs from left to right.
    EXPECT_EQ(drawn, expected) << c.name;
  }
}

TEST_F(CanvasLayersTest, APolygonSpanningTheWholeGridCostsOnlyTheRowsInView) {
  // Two million tiles each way: going through them one by one would take far too long, so the work
  // has to be limited to the view first.
  MapSpot poly = box_spot(0, -100000, -100000, 2000000, 2000000);
  poly.shape = 3;
  poly.corners = {{-100000, -100000}, {1900000, -100000}, {1900000, 1900000}, {-100000, 1900000}};
  s.spots = {poly};
  s.section = map_editor::kTilesSection;
  spots();
  // One run a row, each clipped to the canvas.
  const auto fills = shapes_in(with_alpha(kPalette[0], 76));
  // 75 rows are in view, one fill for each, and each is cut to the canvas' 300 pixels.
  ASSERT_EQ(fills.size(), 75u);
  for (const Shape& f : fills) {
    EXPECT_EQ(f.x, 100);
    EXPECT_EQ(f.width, 300);
  }
}

TEST_F(CanvasLayersTest, APathDrawsOnlyTheWaypointsItFindsAndOnlyAnEmptyPathItsBox) {
  s.waypoints = {MapWaypoint{5, 10, 10}, MapWaypoint{7, 20, 10}, MapWaypoint{8, 20, 20}};
  MapSpot path = box_spot(0, 10, 10, 11, 11);
  path.shape = 2;
  // Waypoint 99 does not exist. It is passed over, and the line goes straight from 5 to 7.
  path.waypoints = {5, 99, 7, 8};
  s.spots = {path};
  s.section = map_editor::kTilesSection;
  spots();
  const std::uint32_t base = kPalette[0];
  // Squares at the centres (142, 142), (182, 142), (182, 182); lines between them.
  EXPECT_TRUE(filled(139, 139, 6, 6, base));
  EXPECT_TRUE(filled(179, 139, 6, 6, base));
  EXPECT_TRUE(filled(179, 179, 6, 6, base));
  // Three squares in the full colour and nothing else: the outline of a box would add its four
  // strips here.
  EXPECT_EQ(shapes_in(base).size(), 3u);
  const auto lines = lines_in(base);
  // Three waypoints found make two lines; the path is not closed back to its start.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0].x1, 142.0f);
  EXPECT_FLOAT_EQ(lines[0].x2, 182.0f);
  EXPECT_FLOAT_EQ(lines[1].y1, 142.0f);
  EXPECT_FLOAT_EQ(lines[1].y2, 182.0f);
  EXPECT_TRUE(shapes_in(with_alpha(base, 76)).empty()) << "no box";

  // None of its waypoints exists: nothing but its id.
  s.spots[0].waypoints = {98, 99};
  // The box is kept for a path without any waypoints; one that names missing waypoints stays
  // empty, so it is not mistaken for a plain zone.
  spots();
  EXPECT_TRUE(shapes_in(base).empty());
  EXPECT_TRUE(shapes_in(with_alpha(base, 76)).empty());
  EXPECT_TRUE(rec().float_lines.empty());

  // No waypoint at all: its box.
  s.spots[0].waypoints.clear();
  spots();
  // The box is 11 tiles each way, 44 pixels, drawn like that of an ordinary zone.
  EXPECT_TRUE(filled(140, 140, 44, 44, with_alpha(base, 76)));
  EXPECT_TRUE(outlined(140, 140, 44, 44, base));
}

TEST_F(CanvasLayersTest, ThePathToolMarksTheMapsWaypointsWithTheirPlaceInThePath) {
  s.section = map_editor::kSpotsSection;
  s.path_tool = true;
  s.waypoints = {MapWaypoint{5, 10, 10}, MapWaypoint{7, 20, 10}, MapWaypoint{8, 20, 20},
                 MapWaypoint{9, 200, 10}};
  s.selected_spot = 0;
  s.spot_edit = box_spot(0, 0, 0, 1, 1);
  s.spot_edit.shape = 2;
  // The order in the path differs from the order on the map: waypoint 8 comes first and 5 second,
  // while 7 is not in the path.
  s.spot_edit.waypoints = {8, 5};
  spots();
  EXPECT_TRUE(filled(139, 139, 6, 6, kGold));
  EXPECT_TRUE(filled(179, 139, 6, 6, rgba(200, 200, 200, 200)));
  EXPECT_TRUE(filled(179, 179, 6, 6, kGold));
  // Waypoints in the path show their place counted from 1, in gold, and others their own id in the
  // hint colour. The label sits 4 right of and 6 above the centre.
  EXPECT_TRUE(texted("2", 146, 136, kGold));
  EXPECT_TRUE(texted("7", 186, 136, kHint));
  EXPECT_TRUE(texted("1", 186, 176, kGold));
  EXPECT_EQ(text.last("9"), nullptr) << "out of the view";

  // Too small to read: squares only.
  v.scale = 1.5f;
  spots();
  // 7 is an id and 1 a place in the path, so both kinds of label are shown to be gone.
  EXPECT_EQ(text.last("7"), nullptr);
  EXPECT_EQ(text.last("1"), nullptr);
  // The two waypoints in the path keep their gold squares at this scale.
  EXPECT_EQ(shapes_in(kGold).size(), 2u);

  // Disarmed, or in another section: none of it.
  v.scale = 4.0f;
  // Both conditions are needed: the tool armed and the Spots section open. Each is taken away
  // once.
  for (const auto& [armed, section] :
       {std::pair{false, map_editor::kSpotsSection}, {true, map_editor::kTilesSection}}) {
    s.path_tool = armed;
    s.section = section;
    spots();
    EXPECT_TRUE(shapes_in(kGold).empty());
    EXPECT_TRUE(shapes_in(rgba(200, 200, 200, 200)).empty());
  }
}

TEST_F(CanvasLayersTest, ThePolygonBeingDrawnFollowsItsCornersAndThePointer) {
  s.section = map_editor::kSpotsSection;
  s.poly_tool = true;
  // Three corners are set, so two sides are fixed; no side leads back to the first corner while
  // the shape is still being drawn.
  s.poly_corners = {{10, 10}, {20, 10}, {20, 20}};
  s.hovering = true;
  s.hover_tile_x = 10;
  s.hover_tile_y = 20;
  spots();
  ASSERT_EQ(lines_in(kText).size(), 2u);
  const auto towards = lines_in(with_alpha(kText, 120));
  ASSERT_EQ(towards.size(), 1u);
  // The fainter line starts at the last corner's centre, (182, 182), and ends at the centre of the
  // hovered tile, (142, 182).
  EXPECT_FLOAT_EQ(towards[0].x1, 182.0f);
  EXPECT_FLOAT_EQ(towards[0].y1, 182.0f);
  EXPECT_FLOAT_EQ(towards[0].x2, 142.0f);
  EXPECT_FLOAT_EQ(towards[0].y2, 182.0f);
  // The first corner is marked larger and in gold, 8 pixels against 4, so it stands out from the
  // others.
  EXPECT_TRUE(filled(138, 138, 8, 8, kGold));
  EXPECT_TRUE(filled(180, 140, 4, 4, kText));
  EXPECT_TRUE(filled(180, 180, 4, 4, kText));

  s.hovering = false;
  spots();
  // Without the pointer on the canvas there is nothing to lead to, even though the last hovered
  // tile is still stored.
  EXPECT_TRUE(lines_in(with_alpha(kText, 120)).empty());
}

TEST_F(CanvasLayersTest, AZonesMonsterIsAskedForWithItsSizeAndPhaseAndItsCount) {
  constexpr std::int32_t kAppearance = 40;
  auto* sheet = new RecordingSprite(8, 32, 32);
  // The figure is looked up at the appearance's block key plus 4, so the sheet must be placed at
  // that key to be drawn at all.
  game.sprites.set(static_cast<std::uint64_t>(qm::loading_keys::npc_block_key(kAppearance) + 4),
                   sheet);
  // 3 is the last frame's index, which makes four frames, and each lasts 100 ms.
  game.map_data->frame_table[kAppearance][0] = ActionTiming{3, 100};
  // A spot stores a monster slot, not an appearance; this table leads from slot 3 to the look.
  s.appearance_by_monster[3] = kAppearance;
  MapSpot spot = box_spot(5, 20, 20, 4, 4);
  spot.monster = 3;
  spot.max_alive = 7;
  s.spots = {spot};
  s.section = map_editor::kTilesSection;
  spots(0);
  // 4 tiles at 4 pixels, 85 % of it, raised to 16; on the box centre (188, 188).
  ASSERT_EQ(sheet->draws().size(), 1u);
  // 85 % of 16 pixels is 13.6, which is below the smallest size, so 16 is used. The sheet's frames
  // are 32 pixels, hence a scale of one half.
  EXPECT_FLOAT_EQ(sheet->draws()[0].scale(), 16.0f / 32.0f);
  // Half of the 16 pixels left of the box centre: 188 - 8 = 180.
  EXPECT_EQ(sheet->draws()[0].x, 180);
  EXPECT_EQ(sheet->draws()[0].y, 180);
  // Phase 5 x 137 = 685 ms: the seventh frame time, 4 frames.
  EXPECT_EQ(sheet->draws()[0].frame, 2);
  // "x7" is two characters of 6 pixels, and the dark box leaves 2 on either side: 12 + 4 = 16. The
  // text therefore starts at 196.
  EXPECT_TRUE(filled(194, 186, 16, 11, rgba(0, 0, 0, 178)));
  EXPECT_TRUE(texted("x7", 196, 186, kText));

  // Highlighted it grows by 15 %; time moves it on.
  sheet->clear();
  // The form's copy is what gets drawn for a selected spot, so it has to be filled along with the
  // selection.
  s.selected_spot = 5;
  s.spot_edit = spot;
  s.section = map_editor::kSpotsSection;
  spots(100);
  ASSERT_EQ(sheet->draws().size(), 1u);
  EXPECT_NEAR(sheet->draws()[0].scale(), 16.0f * 1.15f / 32.0f, 1e-5);
  // 685 + 100 = 785 ms is the eighth frame time: 7 modulo 4 gives 3.
  EXPECT_EQ(sheet->draws()[0].frame, 3);

  // A large zone caps the figure at 46.
  sheet->clear();
  s.selected_spot = -1;
  s.section = map_editor::kTilesSection;
  s.spots[0].w = 30;
  s.spots[0].h = 30;
  spots(0);
  ASSERT_EQ(sheet->draws().size(), 1u);
  // 30 tiles are 120 pixels and 85 % of that is 102, well over the cap.
  EXPECT_FLOAT_EQ(sheet->draws()[0].scale(), 46.0f / 32.0f);

  // Monsters hidden, a slot without an appearance, or a slot past the table: none.
  for (int k = 0; k < 3; ++k) {
    sheet->clear();
    s.show_layers[map_editor::kMonstersLayer] = k != 0;
    // Pass 0 hides the layer and keeps slot 3, pass 1 uses a slot that has no look, and pass 2 a
    // slot number beyond the table, which must not be read.
    s.spots[0].monster = k == 1 ? 4 : k == 2 ? 200 : 3;
    spots(0);
    EXPECT_TRUE(sheet->draws().empty()) << k;
    // The count belongs to the figure and goes away with it.
    EXPECT_EQ(text.last("x7"), nullptr) << k;
  }
}

TEST_F(CanvasLayersTest, AFigureThatWouldLeaveTheCanvasIsNotDrawn) {
  constexpr std::int32_t kAppearance = 41;
  auto* sheet = new RecordingSprite(8, 32, 32);
  game.sprites.set(static_cast<std::uint64_t>(qm::loading_keys::npc_block_key(kAppearance) + 4),
                   sheet);
  // The look is set, so a missing figure in the first draw can only be a matter of room.
  s.appearance_by_monster[2] = kAppearance;
  // The polygon's corner centres average to tile 1.5, 6 pixels inside the
  // canvas: less than the 9.6 half-room of a 16-pixel figure.
  MapSpot poly = box_spot(0, 0, 0, 3, 3);
  poly.shape = 3;
  poly.corners = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  // The figure is placed from the corners and not from the box, which is why moving the corners
  // alone is enough later on.
  poly.monster = 2;
  s.spots = {poly};
  s.section = map_editor::kTilesSection;
  spots();
  EXPECT_TRUE(sheet->draws().empty());
  // Moved in, it fits.
  s.spots[0].corners = {{3, 3}, {5, 3}, {5, 5}, {3, 5}};
  spots();
  ASSERT_EQ(sheet->draws().size(), 1u);
  // The corner centres now average to tile 4.5, pixel 118, and the 16-pixel figure starts 8 before
  // it.
  EXPECT_EQ(sheet->draws()[0].x, 118 - 8);
}

TEST_F(CanvasLayersTest, IdsAreDrawnOnlyWhereTheyFit) {
  // "#12" is 18 pixels wide here, its box 20 by 11.
  s.spots = {box_spot(12, 10, 10, 2, 2), box_spot(13, 70, 10, 2, 2), box_spot(14, 10, 72, 2, 2)};
  s.section = map_editor::kTilesSection;
  spots();
  // The label starts 2 right of and 1 below the zone's corner, so tile 10 gives 142 and 141.
  EXPECT_TRUE(texted("#12", 142, 141, kText));
  // At x 382 the box would end at 402, past the canvas' 400.
  EXPECT_EQ(text.last("#13"), nullptr);
  // At y 389 it would end at 400: still inside.
  EXPECT_TRUE(texted("#14", 142, 389, kText));
}

TEST_F(CanvasLayersTest, FarOffNumbersFromTheServerDrawOnlyInsideTheCanvas) {
  // Written as a subtraction because the literal 2147483648 does not fit the type before the minus
  // is applied.
  constexpr std::int32_t kMin = -2147483647 - 1;
  constexpr std::int32_t kMax = 2147483647;
  s.waypoints = {MapWaypoint{1, kMax, kMin}, MapWaypoint{2, kMin, kMax}, MapWaypoint{3, 10, 10}};
  // The id is extreme too, as it feeds both the palette and the animation phase: kMax times 137 is
  // far beyond 32 bits.
  MapSpot wide = box_spot(kMax, kMin, kMin, kMax, kMax);
  wide.max_alive = kMin;
  wide.monster = 1;
  s.appearance_by_monster[1] = 40;
  MapSpot poly = box_spot(3, kMin, kMin, kMax, kMax);
  poly.shape = 3;
  // Corners at both ends of the range make edges whose lengths do not fit 32 bits.
  poly.corners = {{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}};
  MapSpot path = box_spot(4, 0, 0, 1, 1);
  path.shape = 2;
  path.waypoints = {1, 2, 3};
  // A negative size at the far end of the range, with an id for which a plain change of sign would
  // overflow.
  MapSpot odd = box_spot(kMin, kMax, kMax, kMin, kMin);
  s.spots = {wide, poly, path, odd};
  s.selected_spot = 4;
  s.spot_edit = path;
  s.path_tool = true;
  s.poly_tool = true;
  s.poly_corners = {{kMin, kMax}, {kMax, kMin}};
  s.hovering = true;
  // The first name is much longer than the canvas is wide, so its label cannot fit on either side
  // of the marker.
  s.teleports = {door(0, kMax, kMax, std::string(200, 'z')), door(1, kMin, kMin, ""),
                 door(2, 10, 10, "elvine")};
  s.drag_mode = map_editor::kTeleportDrag;
  s.drag_set = {0, 1, 2};
  // Added to the doors' own positions these pass the 32-bit range: kMax + kMax for the first door
  // across, kMin + kMin for the second down.
  s.drag_offset_x = kMax;
  s.drag_offset_y = kMin;
  s.section = map_editor::kSpotsSection;
  // The largest clock value, so adding a zone's phase to it goes past 32 bits.
  spots(0xFFFFFFFFu);
  // Drawn without clearing, so this pass and the one below join the spots in one record and the
  // loops check them together.
  map_editor::draw_teleport_layer(tester(), s, v);
  s.section = map_editor::kTeleportsSection;
  s.selected_teleport = 0;
  s.teleport_edit = s.teleports[0];
  map_editor::draw_teleport_layer(tester(), s, v);
  // Something must have been drawn, or the bounds in the loops would hold for an empty record.
  EXPECT_FALSE(rec().shapes.empty());
  for (const Shape& sh : rec().shapes) {
    EXPECT_GE(sh.x, 100);
    EXPECT_GE(sh.y, 100);
    EXPECT_LE(sh.x + sh.width, 400);
    EXPECT_LE(sh.y + sh.height, 400);
  }
  for (const auto& l : rec().float_lines) {
    for (const float c : {l.x1, l.x2, l.y1, l.y2}) {
      EXPECT_GE(c, 100.0f);
      // Line ends are pixels that get drawn, so the last one allowed is 399, while a shape's end
      // at 400 is one past its last pixel.
      EXPECT_LE(c, 399.0f);
    }
  }
  // Uses the full list of text calls, so the black copies have to stay inside as well. A character
  // counts as 6 pixels.
  for (const RecordedText& t : text.draws) {
    EXPECT_GE(t.x, 100) << t.text;
    EXPECT_LE(t.x + 6 * static_cast<int>(t.text.size()), 400) << t.text;
  }
}

TEST_F(CanvasLayersTest, TeleportMarkersSitOnTheirTilesWithAShadow) {
  s.teleports = {door(0, 10, 10, "aresden")};
  teleports();
  // Radius trunc(clamp(4 x 0.45, 2, 4)) = 2 on the centre (142, 142).
  EXPECT_TRUE(has(Shape::kRoundFill, 139, 139, 7, 7, rgba(0, 0, 0, 200), 3));
  // A marker of radius r is 2r + 1 pixels wide, so radius 2 gives 5; its shadow has a radius one
  // larger and is 7 wide.
  EXPECT_TRUE(has(Shape::kRoundFill, 140, 140, 5, 5, kDoor, 2));
  EXPECT_TRUE(text.texts().empty()) << "a label only for the selected one";

  // Selected in its section: 1.6 times the radius, in the light colour, with its label.
  s.section = map_editor::kTeleportsSection;
  s.selected_teleport = 0;
  s.teleport_edit = s.teleports[0];
  teleports();
  // 2 * 1.6 = 3.2 is cut to radius 3, and the shadow gets 4, which makes it 9 wide.
  EXPECT_TRUE(has(Shape::kRoundFill, 138, 138, 9, 9, rgba(0, 0, 0, 200), 4));
  EXPECT_TRUE(has(Shape::kRoundFill, 139, 139, 7, 7, kDoorLight, 3));
  // The label starts 4 pixels past the marker's radius, 142 + 3 + 4 = 149, and 6 above its centre.
  EXPECT_TRUE(texted("-> aresden 40,50", 149, 136, kDoorLight));

  // A marker whose shadow leaves the canvas is not drawn at all.
  s.teleports = {door(1, 0, 10, "aresden")};
  s.selected_teleport = -1;
  // Moves the centre of tile 0 onto the canvas' left edge, x = 100, so that the shadow would begin
  // at 97.
  v.view_left = 0.5f;
  teleports();
  EXPECT_TRUE(rec().shapes.empty());
}

TEST_F(CanvasLayersTest, TheDestinationLabelFlipsLeftAtTheRightEdge) {
  s.section = map_editor::kTeleportsSection;
  // "-> aresden 40,50" is 16 characters, 96 pixels; radius 3 when selected.
  struct Case {
    int tile_x;
    int label_x;
  };
  // Centre 102 + 4x: right of it while centre + 3 + 6 + 96 stays within 400.
  const Case cases[] = {{40, 262 + 7}, {48, 294 + 7}, {49, 298 - 96 - 9}, {70, 382 - 96 - 9}};
  for (const Case& c : cases) {
    s.teleports = {door(3, c.tile_x, 10, "aresden")};
    s.selected_teleport = 3;
    s.teleport_edit = s.teleports[0];
    teleports();
    EXPECT_TRUE(texted("-> aresden 40,50", c.label_x, 136, kDoorLight)) << c.tile_x;
    EXPECT_EQ(text.all("-> aresden 40,50").size(), 2u) << "with its black copy";
  }
}

TEST_F(CanvasLayersTest, TheDestinationFilterHidesOtherDoorsInItsSectionOnly) {
  s.teleports = {door(0, 10, 10, "aresden"), door(1, 20, 10, "elvine"), door(2, 30, 10, "elvine"),
                 door(3, 40, 10, "aresden")};
  // Tells the markers apart by the left edge of their shadows, which is the same colour for
  // selected and plain ones; the list is in drawing order.
  const auto drawn = [&] {
    std::vector<int> xs;
    for (const Shape& sh : shapes_in(rgba(0, 0, 0, 200), Shape::kRoundFill)) xs.push_back(sh.x);
    return xs;
  };
  s.teleport_filter = "elvine";
  s.section = map_editor::kTeleportsSection;
  teleports();
  // Doors 1 and 2 have their centres at 182 and 222, and a plain shadow starts 3 pixels before.
  EXPECT_EQ(drawn(), (std::vector<int>{179, 219}));
  // The selected door stays, whatever it leads to.
  s.selected_teleport = 3;
  s.teleport_edit = s.teleports[3];
  teleports();
  // Door 3 leads to aresden but is selected. Its larger shadow starts 4 before the centre 262, at
  // 258, where a plain one would start at 259.
  EXPECT_EQ(drawn(), (std::vector<int>{179, 219, 258}));
  // The filter is exact.
  s.selected_teleport = -1;
  s.teleport_filter = "Elvine";
  teleports();
  EXPECT_TRUE(drawn().empty());
  // Elsewhere the filter does not apply, and hiding the layer hides them all.
  s.section = map_editor::kSpotsSection;
  teleports();
  // The filter still holds a name that matches no door, yet all four are drawn in this section.
  EXPECT_EQ(drawn(), (std::vector<int>{139, 179, 219, 259}));
  s.show_layers[map_editor::kTeleportsLayer] = false;
  teleports();
  EXPECT_TRUE(drawn().empty());
  s.section = map_editor::kTeleportsSection;
  // The filter has to go here, since it would apply again in this section and hide the doors.
  s.teleport_filter.clear();
  teleports();
  // The open section draws its doors even with their layer switched off, as the spots do in
  // theirs.
  EXPECT_EQ(drawn().size(), 4u);
}

TEST_F(CanvasLayersTest, ANewDoorIsDrawnFromTheFormAndAnEditedOneWhereTheFormHasIt) {
  s.teleports = {door(0, 10, 10, "aresden")};
  s.section = map_editor::kTeleportsSection;
  // -2 means a new door, which exists in the form alone; the door in the snapshot keeps its plain
  // marker.
  s.selected_teleport = -2;
  s.teleport_edit = door(-1, 30, 30, "elvine");
  teleports();
  EXPECT_TRUE(has(Shape::kRoundFill, 140, 140, 5, 5, kDoor, 2));
  // Tile 30 has its centre at 222, and a selected marker of radius 3 starts at 219.
  EXPECT_TRUE(has(Shape::kRoundFill, 219, 219, 7, 7, kDoorLight, 3));
  EXPECT_NE(text.last("-> elvine 40,50"), nullptr);

  s.selected_teleport = 0;
  s.teleport_edit = door(0, 20, 20, "aresden");
  teleports();
  // The snapshot still has the door at tile 10; nothing may be drawn there once the form has moved
  // it.
  EXPECT_FALSE(has(Shape::kRoundFill, 140, 140, 5, 5, kDoor, 2));
  EXPECT_TRUE(has(Shape::kRoundFill, 179, 179, 7, 7, kDoorLight, 3));
  // One light marker in total, so the door is not drawn a second time from the snapshot.
  EXPECT_EQ(shapes_in(kDoorLight, Shape::kRoundFill).size(), 1u);
}

TEST_F(CanvasLayersTest, ADraggedDoorLeavesGhostsAndShowsWhereItGoes) {
  s.teleports = {door(4, 10, 10, "elvine"), door(5, 11, 10, "elvine"), door(6, 30, 30, "elvine")};
  s.drag_mode = map_editor::kTeleportDrag;
  // The set holds door ids, not positions in the list; door 6 is left out to show that it stays
  // where it is.
  s.drag_set = {4, 5};
  s.drag_offset_x = 2;
  s.drag_offset_y = 1;
  teleports();
  // Ghosts keep the door colour at alpha 70 and stay at the old tiles while the light markers
  // move.
  const std::uint32_t ghost = with_alpha(kDoor, 70);
  EXPECT_TRUE(has(Shape::kRoundFill, 140, 140, 5, 5, ghost, 2));
  EXPECT_TRUE(has(Shape::kRoundFill, 144, 140, 5, 5, ghost, 2));
  // The offset of 2 by 1 tiles is 8 by 4 pixels: from 140, 140 to 148, 144.
  EXPECT_TRUE(has(Shape::kRoundFill, 148, 144, 5, 5, kDoorLight, 2));
  EXPECT_TRUE(has(Shape::kRoundFill, 152, 144, 5, 5, kDoorLight, 2));
  EXPECT_TRUE(has(Shape::kRoundFill, 220, 220, 5, 5, kDoor, 2)) << "not in the set";

  // No offset yet, or no drag running: plain markers in place.
  for (int k = 0; k < 2; ++k) {
    // Pass 0 is a drag that has not moved yet, pass 1 an offset left over without a drag. Neither
    // may leave ghosts.
    s.drag_offset_x = k == 0 ? 0 : 2;
    s.drag_offset_y = k == 0 ? 0 : 1;
    s.drag_mode = k == 0 ? map_editor::kTeleportDrag : map_editor::kNoDrag;
    teleports();
    EXPECT_TRUE(shapes_in(ghost, Shape::kRoundFill).empty()) << k;
    EXPECT_TRUE(has(Shape::kRoundFill, 140, 140, 5, 5, kDoor, 2)) << k;
  }
}

// Every call the layers made, in a form two frames can be compared by.
std::string calls_of(const RecordingRenderer& r, const RecordingText& t, const RecordingSprite& sheet) {
  // Shapes, lines, texts and figures are listed apart, so the order within each list is compared
  // but not how the lists mix.
  std::string out;
  for (const auto& sh : r.shapes) {
    out += "shape " + std::to_string(sh.kind) + " " + std::to_string(sh.x) + "," + std::to_string(sh.y) +
           " " + std::to_string(sh.width) + "x" + std::to_string(sh.height) + " r" + std::to_string(sh.radius) +
           " #" + std::to_string(tester_menu::pack(sh.color)) + "\n";
  }
  for (const auto& l : r.float_lines) {
    out += "line " + std::to_string(l.x1) + "," + std::to_string(l.y1) + " " + std::to_string(l.x2) + "," +
           std::to_string(l.y2) + " #" + std::to_string(tester_menu::pack(l.color)) + "\n";
  }
  // Leaves out the black copies and the font; all_texts below covers those.
  for (const RecordedText& x : t.texts()) {
    out += "text " + x.text + " " + std::to_string(x.x) + "," + std::to_string(x.y) + " #" +
           std::to_string(tester_menu::pack(x.colour)) + "\n";
  }
  for (const auto& d : sheet.draws()) {
    out += "figure " + std::to_string(d.x) + "," + std::to_string(d.y) + " " + std::to_string(d.frame) + "\n";
  }
  return out;
}

// Draws each state twice over, without kept marks and with them, and expects the same calls, so a
// kept marker that missed an edit shows up as a difference.
TEST_F(CanvasLayersTest, KeptLayersFollowEveryEditAsDrawingEachMarkerAnewWould) {
  constexpr std::int32_t kAppearance = 40;
  auto* sheet = new RecordingSprite(8, 32, 32);
  game.sprites.set(static_cast<std::uint64_t>(qm::loading_keys::npc_block_key(kAppearance) + 4),
                   sheet);
  game.map_data->frame_table[kAppearance][0] = ActionTiming{3, 100};
  s.appearance_by_monster[1] = kAppearance;
  s.waypoints = {{1, 30, 30}, {2, 40, 35}};
  MapSpot box = box_spot(1, 10, 10, 6, 5);
  box.monster = 1;
  MapSpot polygon = box_spot(2, 20, 20, 8, 8);
  polygon.shape = 3;
  polygon.corners = {{20, 20}, {27, 21}, {24, 27}};
  MapSpot path = box_spot(3, 30, 30, 11, 6);
  path.shape = 2;
  path.waypoints = {1, 2};
  // One spot of each shape, box, polygon and path, since each depends on other data: the path also
  // changes when a waypoint moves.
  s.spots = {box, polygon, path};
  MapTeleport door;
  door.id = 4;
  door.x = 50;
  door.y = 12;
  door.dest_map = "fightzone9";
  MapTeleport other = door;
  other.id = 5;
  // A tile beside the first door but with another destination, so the filter step separates the
  // two.
  other.x = 51;
  other.dest_map = "elvine";
  s.teleports = {door, other};
  s.section = map_editor::kSpotsSection;
  struct Step {
    const char* name;
    std::function<void()> edit;
  };
  // The steps add up: each one edits the state the earlier ones left, so their order matters. The
  // spot's copy, for one, can be edited only after the spot was selected.
  const Step steps[] = {
      {"as it stands", [] {}},
      {"a spot moved", [&] { s.spots[0].x += 3; }},
      {"a spot's count", [&] { s.spots[0].max_alive = 3; }},
      {"a spot selected", [&] { map_editor::select_spot(s, 2, false); }},
      {"the selected spot's copy edited", [&] { s.spot_edit.corners[1] = {29, 22}; }},
      {"a new spot", [&] {
         // Goes from a selected polygon straight to a new spot, so the polygon has to return to
         // its snapshot form in the same frame.
         s.selected_spot = -2;
         s.spot_edit = box_spot(-1, 60, 60, 3, 3);
       }},
      {"a waypoint moved", [&] { s.waypoints[1].x = 44; }},
      {"a monster's look", [&] { s.appearance_by_monster[1] = 0; }},
      {"the monsters hidden", [&] { s.show_layers[map_editor::kMonstersLayer] = false; }},
      {"the doors section", [&] { s.section = map_editor::kTeleportsSection; }},
      {"a door selected", [&] { map_editor::select_teleport(s, s.teleports[1], false); }},
      {"the selected door's copy edited", [&] { s.teleport_edit.dest_x = 99; }},
      {"a filter", [&] { s.teleport_filter = "fightzone9"; }},
      {"a door moved", [&] { s.teleports[0].y += 2; }},
      {"a door dragged", [&] {
         // The drag starts with an offset already set, as a drag that has not moved looks like
         // none.
         s.drag_mode = map_editor::kTeleportDrag;
         s.drag_set = {4};
         s.drag_offset_x = 2;
       }},
      {"the drag further", [&] { s.drag_offset_y = -1; }},
      {"zoomed", [&] { v.scale = 8.0f; v.view = 37.5f; }},
      {"panned", [&] { v.view_left = 5.0f; }},
      {"the canvas moved", [&] { v.canvas_x = 120; }},
  };
  // Lives through the whole list of steps, so marks kept from one step are still there when the
  // next edit comes.
  map_editor::CanvasMarks marks;
  const auto frame = [&](map_editor::CanvasMarks* kept) {
    clear();
    sheet->clear();
    // Runs before both draws, so the kept marks are held against the current state before either
    // layer uses them.
    if (kept != nullptr) map_editor::check_canvas_marks(*kept, tester(), s, v);
    map_editor::draw_spot_layers(tester(), s, v, 0, kept);
    map_editor::draw_teleport_layer(tester(), s, v, kept);
    return calls_of(rec(), text, *sheet);
  };
  for (const Step& step : steps) {
    step.edit();
    const std::string anew = frame(nullptr);
    // The first kept frame after an edit has to notice the change; the one below repeats it with
    // nothing changed.
    EXPECT_EQ(frame(&marks), anew) << step.name;
    // And again from what was kept.
    EXPECT_EQ(frame(&marks), anew) << step.name;
    // Confirms that both layers really have kept marks; otherwise the frames could agree just
    // because each was drawn anew.
    EXPECT_TRUE(marks.zones.made() && marks.doors.made()) << step.name;
  }
}

// Every text record, shadow copies included, with its font and size.
std::string all_texts(const RecordingText& t) {
  std::string out;
  // Reads the raw calls and not texts(), because a shadow copy that kept an old font or place
  // would go unnoticed there.
  for (const RecordedText& x : t.draws) {
    out += x.text + " " + std::to_string(x.x) + "," + std::to_string(x.y) + " f" +
           std::to_string(x.font) + " s" + std::to_string(x.size) + " #" +
           std::to_string(tester_menu::pack(x.colour)) + "\n";
  }
  return out;
}

// Changes the label "#2" alone and hands back other texts as they came, so one zone gets new
// glyphs while its neighbours keep theirs.
const char* wide_ids(const char* text) {
  // Any far byte sends the label to font 0.
  return std::string_view(text) == "#2" ? "\xE3\x81\x82" : text;
}

const qm::shared::render::RgbaColor* reddened(qm::shared::render::RgbaColor* out,
                                              const qm::shared::render::RgbaColor* in) {
  *out = *in;
  // Red is forced and the other channels stay, so a label drawn with a colour from before the hook
  // differs in its packed value.
  out->r = 255;
  return out;
}

// Covers what changes a drawing without touching the editor's state or the view: the translator,
// the colour hook, the glyph width and the clock.
TEST_F(CanvasLayersTest, KeptLabelsAndFiguresFollowTranslationsHooksAndTheClock) {
  constexpr std::int32_t kFirst = 40;
  constexpr std::int32_t kSecond = 41;
  auto* first = new RecordingSprite(8, 32, 32);
  // A different frame size from the first sheet, so a figure placed with the other sheet's
  // measures would land elsewhere.
  auto* second = new RecordingSprite(4, 20, 44);
  game.sprites.set(static_cast<std::uint64_t>(qm::loading_keys::npc_block_key(kFirst) + 4), first);
  game.sprites.set(static_cast<std::uint64_t>(qm::loading_keys::npc_block_key(kSecond) + 4),
                   second);
  game.map_data->frame_table[kFirst][0] = ActionTiming{3, 100};
  // Two frames of 70 ms against four of 100, so the two kinds change frames at different times.
  game.map_data->frame_table[kSecond][0] = ActionTiming{1, 70};
  s.appearance_by_monster[1] = kFirst;
  s.appearance_by_monster[2] = kSecond;
  // Monsters of both kinds in turn, each with its count and id.
  for (int i = 0; i < 4; ++i) {
    MapSpot spot = box_spot(i + 1, 6 + 14 * i, 10, 10, 9);
    // Gives slots 1, 2, 1, 2, so neighbouring zones use different sheets and a figure kept for one
    // cannot pass for the next.
    spot.monster = 1 + i % 2;
    spot.max_alive = 3 + i;
    s.spots.push_back(spot);
  }
  s.section = map_editor::kSpotsSection;
  const auto figures = [](const RecordingSprite& sheet) {
    std::string out;
    for (const auto& d : sheet.draws()) {
      out += std::to_string(d.x) + "," + std::to_string(d.y) + " " + std::to_string(d.frame) + "\n";
    }
    return out;
  };
  map_editor::CanvasMarks marks;
  const auto frame = [&](map_editor::CanvasMarks* kept, std::uint32_t now) {
    clear();
    first->clear();
    second->clear();
    if (kept != nullptr) map_editor::check_canvas_marks(*kept, tester(), s, v);
    map_editor::draw_spot_layers(tester(), s, v, now, kept);
    // Both sheets are listed under their own heading, so a figure drawn from the wrong one changes
    // the text even at the same place and frame.
    return all_texts(text) + "first\n" + figures(*first) + "second\n" + figures(*second);
  };
  struct Step {
    const char* name;
    std::function<void()> change;
    std::function<void()> undo;
  };
  // Each change comes with its undo. The next step runs on the same marks, so they also have to
  // follow the return to normal.
  const Step steps[] = {
      {"as it stands", [] {}, [] {}},
      {"an id translated into far characters",
       [] { qm::shared::text::set_text_translator(&wide_ids); },
       [] { qm::shared::text::set_text_translator(nullptr); }},
      {"a colour hook", [] { qm::shared::render::color_hook = &reddened; },
       [] { qm::shared::render::color_hook = nullptr; }},
      {"wider glyphs", [&] { text.truetype_char_width = 9; }, [&] { text.truetype_char_width = 6; }},
  };
  for (const Step& step : steps) {
    step.change();
    // Zone 1 has phase 137: it shows frame 1 at 0 and at 35, and at 170 the 307 ms give frame 3.
    // Kept marks must therefore not hold on to the frame.
    for (const std::uint32_t now : {0u, 35u, 170u, 1234u}) {
      const std::string anew = frame(nullptr, now);
      EXPECT_EQ(frame(&marks, now), anew) << step.name << " at " << now;
      EXPECT_EQ(frame(&marks, now), anew) << step.name << " at " << now << ", kept";
    }
    // Each kind drawn from its own sheet, kept or not.
    frame(&marks, 0);
    // Four zones with alternating slots make two figures per sheet; the helper cleared both
    // sheets, so just this last frame is counted.
    EXPECT_EQ(first->draws().size(), 2u) << step.name;
    EXPECT_EQ(second->draws().size(), 2u) << step.name;
    // The translator and the colour hook are global, so they are put back before the next step and
    // before any other test draws.
    step.undo();
  }
}

}  // namespace
}  // namespace qm::test
