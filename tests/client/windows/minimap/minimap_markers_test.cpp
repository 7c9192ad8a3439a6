// The 3D minimap's exit and quest officer markers, drawn by the game on a
// laid-out minimap view into a recording painter: where exits and officers
// land, which one the mouse picks, the officers' glide and their tooltips.
#include "client/windows/minimap/minimap_markers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/render/screen_layout.h"
#include "client/ui/hud/guide_map_layers.h"
#include "client/windows/minimap/minimap3d/minimap_view.h"
#include "client/world/map/map_data.h"
#include "client/world/teleport/teleport_destinations.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"
#include "tests/support/temp_dir.h"

namespace {

namespace mm = qm::client::minimap3d;
namespace tl = qm::client::teleport_labels;
using namespace qm::client::minimap_markers;

// Takes the place of the painter that draws on the screen and keeps each draw in the order it
// came. Tests tell shapes apart by colour or texture and read places and sizes from the vertices.
// Draws pile up until a test clears them, so counts cover all the calls since then.
class RecordingPainter : public MarkerPainter {
 public:
  struct Draw {
    MarkerPrimitive primitive;
    std::vector<MarkerVertex> vertices;
    MarkerBlend blend;
    bool textured;
  };
  std::vector<Draw> draws;
  // What faces_ready() answers. When false, no officer is drawn and the guide map keeps its dot.
  bool faces = true;
  float zoom_factor = 1.0f;

  void draw(MarkerPrimitive primitive, const std::vector<MarkerVertex>& vertices, MarkerBlend blend,
            bool textured) override {
    draws.push_back({primitive, vertices, blend, textured});
  }
  float zoom() const override { return zoom_factor; }
  bool faces_ready() override { return faces; }

  // Draws whose first vertex has this colour.
  std::vector<Draw> in_colour(MarkerColour c) const {
    // The draws are copied, so a result stays good after draws is cleared. A shape whose colours
    // vary is found only by its first vertex.
    std::vector<Draw> out;
    for (const Draw& d : draws) {
      if (!d.vertices.empty() && d.vertices.front().colour == c) out.push_back(d);
    }
    return out;
  }
  std::vector<Draw> textured_draws() const {
    std::vector<Draw> out;
    for (const Draw& d : draws) {
      if (d.textured) out.push_back(d);
    }
    return out;
  }
};

// These must equal the drawn colours exactly, since in_colour() finds shapes by them: a changed
// colour shows up as a missing marker. They stand for a far exit's arrow, a named place, a
// same-map teleport's glow and an officer's badge.
constexpr MarkerColour kArrow{244, 241, 232, 255};
constexpr MarkerColour kDiamond{240, 207, 120, 255};
constexpr MarkerColour kGlowCore{120, 190, 255, 235};
constexpr MarkerColour kBadge{212, 166, 74, 255};

// Sets up map "vuzariv", 200 tiles square, with the player in the middle, and sends all marker
// drawing to painter_. Tests set exits, place names or officers, call a draw method with a mouse
// position, then read the painter's draws and the tooltip that the call left behind. Draw first,
// read afterwards: the hovered marker is worked out while drawing.
class MinimapMarkersTest : public ::testing::Test {
 protected:
  MinimapMarkersTest() : working_(dir_.path()) {
    qm::shared::data::reset_packaged_layout_cache();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    // The clock stands still unless a test brings its own, as the hover test does to have the
    // place names read again.
    tl::set_seconds_clock_source([] { return 50.0; });
    game_.map_key = "vuzariv";
    game_.map_index = 3;
    game_.map_data = std::make_unique<CMapData>(&game_);
    game_.map_data->map_size_x = 200;
    game_.map_data->map_size_y = 200;
    game_.renderer = &renderer_;
    set_marker_painter_override(&painter_);
    lay_out(1.0f);
  }
  ~MinimapMarkersTest() override {
    // The override and the game hold plain pointers to members of this fixture, so they are let go
    // before those members are destroyed. renderer_ is declared after game_ and goes first, which
    // is why the game must not keep it.
    set_marker_painter_override(nullptr);
    game_.renderer = nullptr;
    tl::set_seconds_clock_source(nullptr);
    qm::shared::data::reset_packaged_layout_cache();
  }

  // The player on the map's middle, 20 tiles each way in view (3.75 pixels a tile).
  void lay_out(float aspect) {
    mm::ViewInputs in;
    in.map_w = 200;
    in.map_h = 200;
    in.aspect = aspect;
    in.window_x = 600;
    in.window_y = 20;
    in.view_x = static_cast<float>((100 - 12) * 32) - 16.0f;
    in.view_y = static_cast<float>((100 - 9) * 32) - 16.0f;
    in.player_tile_x = 100;
    in.player_tile_y = 100;
    in.zoom_setting = 20;
    mm::lay_out_view(mm::minimap_view(), in);
  }

  struct Exit {
    std::int16_t x, y;
    const char* key;
  };
  void set_exits(const std::vector<Exit>& exits) {
    std::vector<std::int16_t> xs, ys;
    std::vector<std::array<char, tl::kDestinationNameBytes>> names;
    for (const Exit& e : exits) {
      xs.push_back(e.x);
      ys.push_back(e.y);
      std::array<char, tl::kDestinationNameBytes> name{};
      // The array starts zeroed, so a short key is followed by zeros. The copy stops at the
      // array's size, and a key that fills it has no terminator.
      std::memcpy(name.data(), e.key, std::min(std::strlen(e.key), name.size()));
      names.push_back(name);
    }
    // The name arrays lie one after another in the vector, which lets them be passed as rows of
    // fixed length. An empty list passes a count of 0.
    tl::set_destinations(game_.map_key, true, static_cast<int>(exits.size()), xs.data(), ys.data(),
                         reinterpret_cast<const char(*)[tl::kDestinationNameBytes]>(names.data()));
  }
  // Positions in the file are in world pixels, 32 to a tile: x 3264, y 3200 is tile (102, 100).
  // The file is named after map_key, so it belongs to this map only.
  void write_names(const std::string& text) {
    std::filesystem::create_directories(dir_.path() / "mapdata");
    std::ofstream(dir_.path() / "mapdata" / "vuzariv.names.json", std::ios::binary) << text;
  }
  // The id is the index into npc_types. A marker refers to it by a negative number: -7 for NPC 7,
  // or -1007 for the flagged kind.
  void npc(int id, std::int16_t sprite_type, const char* name) {
    game_.npc_types[static_cast<std::size_t>(id)].present = 1;
    game_.npc_types[static_cast<std::size_t>(id)].sprite_type = sprite_type;
    game_.npc_types[static_cast<std::size_t>(id)].name = name;
  }
  // Expected places come from the view's own conversion, so the tests check that markers follow
  // the view, whatever its layout.
  static void point(float tx, float ty, float& x, float& y) { mm::world_to_minimap_point(tx, ty, x, y); }

  qm::test::FreshStatics fresh_;
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir working_;
  qm::test::TestGame game_;
  std::shared_ptr<qm::test::CallRecord> record_ = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRenderer renderer_{record_};
  RecordingPainter painter_;
};

// Takes the middle between the outermost vertices. An average would be pulled aside by vertices
// that a fan or strip repeats. The list must not be empty.
float centre_x(const std::vector<MarkerVertex>& v) {
  float lo = v.front().x, hi = v.front().x;
  for (const MarkerVertex& p : v) {
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
  }
  return (lo + hi) / 2.0f;
}

TEST_F(MinimapMarkersTest, AFarExitIsAnArrowAtTheEdgePointingAwayAndOthersShowOnlyInside) {
  // Exits 90 tiles right and left of the middle, a same-map teleport and a
  // place far out, and a place inside.
  set_exits({{190, 100, "ostmark"}, {10, 100, "westfold"}, {100, 190, "vuzariv"}});
  // Mill is tile (102, 100), two tiles from the middle. Far is tile (10, 190), well beyond the 20
  // tiles in view.
  write_names(R"({"names": [{"name": "Mill", "x": 3264, "y": 3200}, {"name": "Far", "x": 320, "y": 6080}]})");
  // The mouse at (0, 0) is far from the minimap, so no marker is hovered and enlarged.
  game_.draw_minimap_exit_markers(0, 0);

  int rx = 0, ry = 0, rw = 0, rh = 0;
  mm::minimap_rect(rx, ry, rw, rh);
  const auto arrows = painter_.in_colour(kArrow);
  // Only the two exits to other maps get arrows. The third destination carries this map's own key,
  // which makes it a teleport within the map, and those are not shown at the edge.
  ASSERT_EQ(arrows.size(), 2u);
  float cx = 0.0f, cy = 0.0f;
  point(100.0f, 100.0f, cx, cy);
  int pointing_right = 0, pointing_left = 0;
  for (const auto& arrow : arrows) {
    ASSERT_EQ(arrow.vertices.size(), 6u);
    const MarkerVertex& notch = arrow.vertices[1];
    const MarkerVertex& tip = arrow.vertices[2];
    // Both exits lie on the player's row, so their arrows point straight sideways and the tip
    // stays level with the centre.
    EXPECT_NEAR(tip.y, cy, 0.01f);
    if (tip.x > notch.x) {
      ++pointing_right;
      // The notch lies 0.24 outward of the arrow's own centre. Taking that off leaves the centre,
      // which stands 10 pixels inside the minimap's edge.
      EXPECT_NEAR(notch.x - 0.24f, static_cast<float>(rx + rw) - 10.0f, 0.01f);
    } else {
      ++pointing_left;
      EXPECT_NEAR(notch.x + 0.24f, static_cast<float>(rx) + 10.0f, 0.01f);
    }
  }
  EXPECT_EQ(pointing_right, 1);
  EXPECT_EQ(pointing_left, 1);
  // Only the place inside is drawn of the others.
  EXPECT_TRUE(painter_.in_colour(kGlowCore).empty());
  ASSERT_EQ(painter_.in_colour(kDiamond).size(), 1u);
  float mx = 0.0f, my = 0.0f;
  point(102.0f, 100.0f, mx, my);
  EXPECT_NEAR(centre_x(painter_.in_colour(kDiamond)[0].vertices), mx, 0.01f);
}

TEST_F(MinimapMarkersTest, HoverRadiusIsSixForExitsAndGlowsElseThreeAndAHalfTilesOfPixels) {
  struct Case {
    const char* what;
    float aspect;
    float dx;  // mouse offset right of the marker, before the aspect
    bool hovered;
  };
  // 3.75 pixels a tile: a plain marker's radius is 13.125. The mouse stands
  // on whole pixels, so the offsets keep clear of the radius by that much.
  const Case cases[] = {{"exit", 1.0f, 5.0f, true},    {"exit", 1.0f, 7.0f, false},
                        {"exit", 0.75f, 5.0f, true},   {"exit", 0.75f, 7.0f, false},
                        {"glow", 1.0f, 5.0f, true},    {"glow", 1.0f, 7.0f, false},
                        {"place", 1.0f, 12.3f, true},  {"place", 1.0f, 14.0f, false},
                        {"place", 0.75f, 12.3f, true}, {"place", 0.75f, 14.0f, false}};
  double clock = 100.0;
  tl::set_seconds_clock_source([&clock] { return clock; });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.aspect) + " " + std::to_string(c.dx));
    lay_out(c.aspect);
    // The aspect narrows what is drawn but leaves this value alone: 75 / 20 = 3.75 for both
    // aspects.
    ASSERT_FLOAT_EQ(mm::minimap_pixels_per_tile(), 3.75f);
    const std::string what = c.what;
    clock += 100.0;  // the place-name file is looked at again
    if (what == "place") {
      set_exits({});
      write_names(R"({"names": [{"name": "Mill", "x": 3264, "y": 3200}]})");
    } else {
      // All the markers stand on tile 102, so the place names are emptied here to be sure that the
      // exit or glow is what the mouse finds. A destination with another map's key is an exit, one
      // with this map's key a glow.
      write_names(R"({"names": []})");
      set_exits({{102, 100, what == "exit" ? "ostmark" : "vuzariv"}});
    }
    float x = 0.0f, y = 0.0f;
    point(102.0f, 100.0f, x, y);
    // Sideways distance is divided by the aspect before it is compared with the radius. At 0.75 an
    // offset of 7 is only 5.25 pixels on the screen, less than 6, and must still miss.
    game_.draw_minimap_exit_markers(static_cast<int>(std::lround(x + c.dx * c.aspect)),
                                    static_cast<int>(std::lround(y)));
    EXPECT_EQ(!exit_tooltip().name.empty(), c.hovered);
    if (!exit_tooltip().name.empty()) {
      EXPECT_FLOAT_EQ(exit_tooltip().radius, what == "place" ? 13.125f : 6.0f);
      EXPECT_EQ(exit_tooltip().map_exit, what == "exit");
      EXPECT_EQ(exit_tooltip().size, 8);
    }
  }
}

TEST_F(MinimapMarkersTest, TheHoveredMarkerIsDrawnLastAndLarger) {
  set_exits({});
  // Mill comes first in the file and would be drawn first; hovering moves it behind Well, so that
  // nothing covers it.
  write_names(R"({"names": [{"name": "Mill", "x": 3264, "y": 3200}, {"name": "Well", "x": 3328, "y": 3200}]})");
  float x = 0.0f, y = 0.0f;
  point(102.0f, 100.0f, x, y);
  game_.draw_minimap_exit_markers(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  EXPECT_EQ(exit_tooltip().name, "Mill");
  ASSERT_GE(painter_.draws.size(), 5u);
  // The other diamond pair, then the ring and the hovered pair.
  const auto& ring = painter_.draws[2];
  EXPECT_EQ(ring.primitive, MarkerPrimitive::kStrip);
  // A strip takes its vertices in pairs, an outer and an inner one: 98 make 49 pairs around the
  // ring.
  EXPECT_EQ(ring.vertices.size(), 98u);
  const auto& last = painter_.draws.back();
  EXPECT_EQ(last.vertices.front().colour, kDiamond);
  EXPECT_NEAR(centre_x(last.vertices), x, 0.01f);
  // Size 2.2: the top point lies 2.2 sqrt 2 above the centre.
  EXPECT_NEAR(last.vertices[0].y, y - 2.2f * std::sqrt(2.0f), 0.01f);
  // This is Well's diamond. It lies on the same row as Mill, so the same y serves to check its
  // plain size of 1.6.
  const auto& first = painter_.draws[1];
  EXPECT_NEAR(first.vertices[0].y, y - 1.6f * std::sqrt(2.0f), 0.01f);
}

TEST_F(MinimapMarkersTest, TooltipSitsAboveTheMarkerAndFlipsBelowNearTheTop) {
  struct Case {
    float x, y, radius;
    bool flag;
    int size;
    float width;
    int left;
    float centre_y;
  };
  const Case cases[] = {
      {100.0f, 100.0f, 6.0f, true, 8, 40.0f, 80, 76.0f},     // 100 - 6 - 23 - 3, then + 8
      {100.0f, 100.0f, 6.875f, false, 9, 40.0f, 80, 81.625f},  // 100 - 6.875 - 17 - 3, + 8.5
      {100.0f, 10.0f, 6.0f, true, 8, 40.0f, 80, 27.0f},      // flipped: 10 + 6 + 3, + 8
      {2.0f, 100.0f, 6.0f, false, 8, 40.0f, 4, 83.0f},       // kept off the left edge
      {799.0f, 100.0f, 6.0f, false, 8, 40.0f, 756, 83.0f},   // and off the right one
  };
  for (const Case& c : cases) {
    MinimapMarkerTooltip tip;
    tip.name = "x";
    tip.x = c.x;
    tip.y = c.y;
    tip.radius = c.radius;
    tip.map_exit = c.flag;
    tip.size = c.size;
    // The box is centred on the marker and kept 4 pixels off both sides: 100 - 20 = 80, while 2 -
    // 20 = -18 becomes 4 and 779 becomes 800 - 40 - 4 = 756. A plain box is size + 8 high, and the
    // exit line adds 7, which gives the 23 above. In the third case the top would be 10 - 6 - 23 -
    // 3 = -22, so the box goes below the marker. centre_y is the middle of the first line, not of
    // the box.
    const TooltipBox box = place_tooltip(tip, c.width, 800);
    EXPECT_EQ(box.left, c.left) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(box.centre_y, c.centre_y) << c.x << "," << c.y;
  }
}

TEST_F(MinimapMarkersTest, AnExitsTooltipNamesItAndSaysMapExitUnderIt) {
  qm::test::RecordingText text;
  set_exits({{102, 100, "ostmark"}});
  float x = 0.0f, y = 0.0f;
  point(102.0f, 100.0f, x, y);
  game_.draw_minimap_exit_markers(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  // Must follow the marker drawing, which is what finds the hovered exit and fills the tooltip
  // drawn here.
  draw_minimap_marker_tooltip(game_);
  const auto lines = text.texts();
  ASSERT_EQ(lines.size(), 2u);
  // No names file was written, so the destination's key is shown as it stands.
  EXPECT_EQ(lines[0].text, "ostmark");
  EXPECT_EQ(lines[0].size, 8);
  EXPECT_EQ(lines[1].text, "Map exit");
  EXPECT_EQ(lines[1].font, -5);
  EXPECT_EQ(lines[1].size, 6);
  // The second line sits n - 1 below the first, both above the marker.
  EXPECT_EQ(lines[1].y - lines[0].y, 7);
  EXPECT_LT(lines[1].y + lines[1].h, y);
}

TEST(MinimapOfficerEntry, IdsAreWorkedOutInThirtyTwoBits) {
  struct Case {
    std::int16_t id;
    std::int32_t npc;
    bool flagged;
  };
  // Below -1000 an entry is flagged and its NPC is -id - 1000, so -1005 gives 5; -1000 itself is
  // still plain NPC 1000. Negating -32768 does not fit in sixteen bits, hence the wider type:
  // 32768 - 1000 = 31768.
  const Case cases[] = {{-1005, 5, true}, {-7, 7, false}, {-1000, 1000, false}, {-1001, 1, true},
                        {-32768, 31768, true}, {-1, 1, false}};
  for (const Case& c : cases) {
    const OfficerEntry e = officer_entry(c.id);
    EXPECT_EQ(e.npc_id, c.npc) << c.id;
    EXPECT_EQ(e.flagged, c.flagged) << c.id;
  }
  EXPECT_EQ(officer_row(69), 0);
  EXPECT_EQ(officer_row(112), 1);
  EXPECT_EQ(officer_row(113), 2);
  // A sprite type without a row of faces gives -1, which keeps the NPC from being drawn as an
  // officer.
  EXPECT_EQ(officer_row(70), -1);
  EXPECT_EQ(officer_row(0), -1);
}

TEST_F(MinimapMarkersTest, SpriteTypesPickTheFaceRowAndFlaggedOfficersTheSecondBadge) {
  struct Case {
    std::int16_t id;
    int npc;
    std::int16_t sprite_type;
    int row;  // -1: not drawn
    bool flagged;
  };
  // The last two draw nothing for different reasons: type 70 has no face row, and the positive id
  // 9 is not an officer's, although its type has one.
  const Case cases[] = {{-1005, 5, 69, 0, true}, {-7, 7, 112, 1, false}, {-8, 8, 113, 2, false},
                        {-9, 9, 70, -1, false},  {9, 9, 112, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The painter gathers draws over all the cases, so the counts below need a fresh start each
    // time.
    painter_.draws.clear();
    npc(c.npc, c.sprite_type, "Ilse");
    game_.m_npc_markers = {{101, 100, c.id}};
    game_.draw_minimap_officer_markers(0, 0);
    const auto textured = painter_.textured_draws();
    if (c.row < 0) {
      EXPECT_TRUE(painter_.draws.empty());
      continue;
    }
    // The face is drawn first and the corner badge over it.
    ASSERT_EQ(textured.size(), 2u);
    float top = 1e9f;
    for (const MarkerVertex& v : textured[0].vertices) top = std::min(top, v.v);
    // Face rows are 48 pixels high, so row 2 starts at 96. The corner badges fill the row after
    // the three faces, at 144, the plain one at 0 and the flagged one at 48.
    EXPECT_NEAR(top, 48.0f * static_cast<float>(c.row), 0.01f);
    float badge_left = 1e9f, badge_top = 1e9f;
    for (const MarkerVertex& v : textured[1].vertices) {
      badge_left = std::min(badge_left, v.u);
      badge_top = std::min(badge_top, v.v);
    }
    EXPECT_NEAR(badge_left, c.flagged ? 48.0f : 0.0f, 0.01f);
    EXPECT_NEAR(badge_top, 144.0f, 0.01f);
    EXPECT_EQ(painter_.in_colour(kBadge).size(), 1u);
  }
}

TEST_F(MinimapMarkersTest, ANewTargetRestartsTheGlideFromWhereTheBadgeIs) {
  npc(7, 112, "Ilse");
  // Plays one frame: sets the time and the officer's target, draws, and gives back where the
  // badge's middle came out.
  auto frame = [&](std::uint32_t now, std::int16_t x) {
    game_.now_ms = now;
    game_.m_npc_markers = {{x, 100, -7}};
    painter_.draws.clear();
    game_.draw_minimap_officer_markers(0, 0);
    return centre_x(painter_.in_colour(kBadge).at(0).vertices);
  };
  float x = 0.0f, y = 0.0f;
  // An officer seen for the first time stands on the target at once. In the second argument
  // point() fills x before the comma hands it on.
  EXPECT_NEAR(frame(0, 100), (point(100.0f, 100.0f, x, y), x), 0.01f);
  EXPECT_NEAR(frame(1000, 104), (point(100.0f, 100.0f, x, y), x), 0.01f);  // the glide starts now
  EXPECT_NEAR(frame(2000, 104), (point(102.0f, 100.0f, x, y), x), 0.01f);  // half way
  // No time has passed since the last frame. The new target must not make the badge jump, so the
  // glide starts at 102, where it is, and not at 100 or 104.
  EXPECT_NEAR(frame(2000, 106), (point(102.0f, 100.0f, x, y), x), 0.01f);  // turned to 106 from 102
  ASSERT_EQ(officer_tracks().size(), 1u);
  EXPECT_FLOAT_EQ(officer_tracks()[0].from_x, 102.0f);
  EXPECT_FLOAT_EQ(officer_tracks()[0].to_x, 106.0f);
  EXPECT_NEAR(frame(3000, 106), (point(104.0f, 100.0f, x, y), x), 0.01f);
  // Long after the glide has ended the badge rests on its target and does not run past it.
  EXPECT_NEAR(frame(9000, 106), (point(106.0f, 100.0f, x, y), x), 0.01f);
}

TEST_F(MinimapMarkersTest, TwoOfficersOfOneNpcKeepTwoTracksAndAMapChangeClearsThem) {
  npc(7, 112, "Ilse");
  game_.now_ms = 0;
  game_.m_npc_markers = {{100, 100, -7}, {101, 100, -7}};
  game_.draw_minimap_officer_markers(0, 0);
  ASSERT_EQ(officer_tracks().size(), 2u);
  game_.now_ms = 500;
  // Both entries carry the same id, so only their places tell them apart. Matching by list order
  // would give 101 to the first track and 102 to the second, and set both gliding.
  game_.m_npc_markers = {{101, 100, -7}, {102, 100, -7}};
  game_.draw_minimap_officer_markers(0, 0);
  ASSERT_EQ(officer_tracks().size(), 2u);
  // Each entry took the track whose target lay nearest and not yet taken:
  // the one at 101 stays on its track, the other glides from 100 to 102.
  EXPECT_FLOAT_EQ(officer_tracks()[1].to_x, 101.0f);
  EXPECT_EQ(officer_tracks()[1].start, 0u);
  EXPECT_FLOAT_EQ(officer_tracks()[0].from_x, 100.0f);
  EXPECT_FLOAT_EQ(officer_tracks()[0].to_x, 102.0f);
  // Two badges from each of the two calls; the painter is not cleared in between.
  EXPECT_EQ(painter_.in_colour(kBadge).size(), 4u);

  // One leaves: its track goes.
  game_.m_npc_markers = {{102, 100, -7}};
  game_.draw_minimap_officer_markers(0, 0);
  ASSERT_EQ(officer_tracks().size(), 1u);
  game_.now_ms = 600;
  game_.m_npc_markers = {{104, 100, -7}};
  game_.draw_minimap_officer_markers(0, 0);
  ASSERT_EQ(officer_tracks().size(), 1u);
  // A changed target takes the frame's time as the start of its new glide.
  EXPECT_EQ(officer_tracks()[0].start, 600u);

  // The marker itself stays at 104. Were the old track kept, its start would still be 600 and the
  // badge would be gliding on the new map from a place on the old one.
  game_.map_index = 4;
  game_.now_ms = 700;
  game_.draw_minimap_officer_markers(0, 0);
  ASSERT_EQ(officer_tracks().size(), 1u);
  EXPECT_FLOAT_EQ(officer_tracks()[0].from_x, 104.0f);  // new, not gliding
  EXPECT_EQ(officer_tracks()[0].start, 700u);
}

TEST_F(MinimapMarkersTest, TheHoveredOfficersTooltipNamesTheNpcOrQuestOfficer) {
  struct Case {
    std::int16_t id;
    const char* name;
    const char* shown;
  };
  const Case cases[] = {{-7, "Ilse", "Ilse"}, {-7, "", "Quest Officer"}, {-1005, "Brann", "Brann"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // The name has to be set on the NPC that the id stands for: 7 for -7, but 5 for -1005.
    const OfficerEntry e = officer_entry(c.id);
    npc(e.npc_id, 113, c.name);
    game_.m_npc_markers = {{103, 100, c.id}};
    float x = 0.0f, y = 0.0f;
    point(103.0f, 100.0f, x, y);
    painter_.draws.clear();
    // Eight pixels off is a miss even after rounding, and it shows that a miss leaves the tooltip
    // empty. The second call, right on the badge, fills it.
    game_.draw_minimap_officer_markers(static_cast<int>(std::lround(x)) + 8,
                                       static_cast<int>(std::lround(y)));
    EXPECT_EQ(officer_tooltip().name, "");  // beyond 7.15
    game_.draw_minimap_officer_markers(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    EXPECT_EQ(officer_tooltip().name, c.shown);
    EXPECT_EQ(officer_tooltip().size, 9);
    EXPECT_FLOAT_EQ(officer_tooltip().radius, 6.875f);
    EXPECT_EQ(officer_tooltip().colour, (MarkerColour{255, 236, 190, 255}));
    // Hovered, the badge grows to 6.875.
    const auto fills = painter_.in_colour(kBadge);
    // One fill from each call: the first missed and has the plain radius 5.5, the second is
    // hovered and 1.25 times as large. Vertex 1 is the topmost point, so its height gives the
    // radius.
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_NEAR(fills[1].vertices[1].y, y - 6.875f, 0.01f);
    EXPECT_NEAR(fills[0].vertices[1].y, y - 5.5f, 0.01f);
  }
  // The officer's tooltip wins over an exit's.
  qm::test::RecordingText text;
  draw_minimap_marker_tooltip(game_);
  const auto lines = text.texts();
  // The tooltip left by the last case is drawn, in a single line: officers have no second line as
  // exits do.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Brann");
  EXPECT_EQ(lines[0].size, 9);
}

TEST_F(MinimapMarkersTest, WithoutTheFacesImageNoOfficerIsDrawnAndTheGuideMapKeepsItsDot) {
  npc(7, 112, "Ilse");
  game_.m_npc_markers = {{101, 100, -7}};
  EXPECT_TRUE(is_officer_marker_npc(game_, -7));
  EXPECT_FALSE(is_officer_marker_npc(game_, 7));
  // This works out to NPC 31768, which has not been set up, and the answer must be a plain no.
  EXPECT_FALSE(is_officer_marker_npc(game_, -32768));
  painter_.faces = false;
  // The answer depends on the faces image as well as on the NPC. If it stayed true, the guide map
  // would leave out its dot while no badge took its place, and the officer would be gone from
  // both.
  EXPECT_FALSE(is_officer_marker_npc(game_, -7));
  game_.draw_minimap_officer_markers(0, 0);
  EXPECT_TRUE(painter_.draws.empty());

  // The screen's loader finds no image in an empty folder.
  set_marker_painter_override(nullptr);
  EXPECT_FALSE(quest_faces_ready());
  EXPECT_FALSE(is_officer_marker_npc(game_, -7));
}

TEST_F(MinimapMarkersTest, TheGuideMapLeavesOutOnlyOfficersDrawnAsBadges) {
  npc(7, 112, "Ilse");
  // Sprite type 40 has no face row, so this NPC gets no badge and must keep its dot.
  npc(8, 40, "Tomas");
  game_.m_npc_markers = {{101, 100, -7}, {102, 100, -8}};
  qm::hud::GuideLayerContext c;
  c.renderer = &renderer_;
  c.game = &game_;
  c.npcs = &game_.m_npc_markers;
  c.x = 0;
  c.y = 0;
  c.view_w = 128;
  c.view_h = 128;
  // A plain shift puts both marks inside the 128 pixel view: tile (101, 100) lands on (61, 60).
  c.map = [](int tx, int ty, int& sx, int& sy) {
    sx = tx - 40;
    sy = ty - 40;
    return true;
  };
  // Draws the marks with or without the officers shown as badges, and counts the filled rectangles
  // of that one call.
  auto dots = [&](bool skip) {
    record_->clear();
    qm::hud::draw_quest_marks(c, skip);
    return record_->names_starting("renderer.fill_rect").size();
  };
  const std::size_t both = dots(false);
  ASSERT_GT(both, 0u);
  // Both marks take the same number of rectangles, so leaving out Ilse's halves the count while
  // Tomas's stays.
  EXPECT_EQ(dots(true), both / 2);
}

}  // namespace
