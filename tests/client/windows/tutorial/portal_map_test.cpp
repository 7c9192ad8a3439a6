// The guide's anchored bubble and portal map with a recording renderer and
// text (6 pixels a byte, lines 14 high): where the bubble goes around its
// anchor and how its pointer bobs and shrinks; the portal map drawn by the
// game screen's overlay over a map image, its published rectangles taking
// the taps, and the docked bubble when there is no image.
#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/render/screen_layout.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/minimap/minimap3d/minimap_images.h"
#include "client/windows/tutorial/navi.h"
#include "client/windows/tutorial/portal_map.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/game_fixture.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"
#include "tests/support/temp_dir.h"

namespace qm::test {
namespace {

namespace navi = qm::client::navi;
namespace mm = qm::client::minimap3d;
using Shape = RecordingRenderer::ShapeCall;
using qm::shared::render::RgbaColor;

// These are the sizes the recording text reports, and the layout is computed from them: "Next" is
// 4 * 6 = 24 wide, for example. A change in the recorder has to be made here as well.
constexpr int kChar = 6;
constexpr int kLine = 14;
// Both the triangle of the pointer's bob (850 ms) and of the portal pulse
// (1300 ms) start a period here: no bob, no pulse.
constexpr std::int64_t kStill = 22100 * 30;

// The pointer is a dark triangle with a smaller light one over it. The tests recognise its rows by
// these exact colours, alpha included.
constexpr RgbaColor kDark{60, 44, 12, 220};
constexpr RgbaColor kLight{255, 226, 140, 245};

bool same(const RgbaColor& a, const RgbaColor& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The one-pixel rows of one colour, in drawing order.
std::vector<Shape> rows_in(const std::vector<Shape>& shapes, const RgbaColor& colour) {
  // Order is kept, so front() is the row next to the bubble and back() the one nearest the anchor.
  std::vector<Shape> out;
  for (const Shape& s : shapes) {
    if (s.kind == Shape::kFill && s.height == 1 && same(s.color, colour)) out.push_back(s);
  }
  return out;
}

// A one-line text's bubble: title 14 + 6, text 14, buttons 14 + 6, 4 between, 14 of margins.
constexpr int kOneLineBubbleH = 20 + 14 + 20 + 4 + 14;

// Draws the bubble on its own, without a game screen, into a recording renderer. The three
// rectangles are filled in by the draw call and hold the result of the latest place().
class AnchoredBubble : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scope.ok());
    // The cast is valid because the scope has put a recording renderer in place, which is why
    // scope.ok() is checked first.
    renderer = static_cast<RecordingRenderer*>(qm::shared::render::get_renderer());
    game.renderer = renderer;
    // The clock reads `now` through this fixture, so TearDown has to remove it before the object
    // is gone.
    qm::shared::set_time_ms_source([this] { return now; });
  }
  void TearDown() override {
    qm::shared::set_time_ms_source({});
    game.renderer = nullptr;
  }

  navi::BubblePlacement place(const navi::NaviRect& area, int ax, int ay, int r, bool show_next = true) {
    // Shapes and texts are dropped first, so what a test reads afterwards belongs to one drawing.
    renderer->shapes.clear();
    text.clear();
    return navi::draw_anchored_bubble(game, area, ax, ay, r, "Hello", show_next, bubble, next, skip);
  }

  // 22100 is the least common multiple of 850 and 1300, so any multiple of it puts both movements
  // at their start.
  std::int64_t now = kStill;
  SettingsHome home;
  RecordingRendererScope scope{std::make_shared<CallRecord>()};
  RecordingRenderer* renderer = nullptr;
  RecordingText text;
  TestGame game;
  navi::NaviRect bubble;
  navi::NaviRect next;
  navi::NaviRect skip;
};

// With radius 10 the bubble keeps 25 from the anchor's centre, the radius plus 15. Above gives 300
// - 72 - 25 = 203, below gives 20 + 25 = 45. To the left it is 400 - 25 - 200 = 175; with the
// anchor at 100 that would be negative, so the right side at 125 is taken.
TEST_F(AnchoredBubble, GoesWhereItLeavesTheAnchorFreeInTheOrderAboveBelowLeftRight) {
  struct Case {
    const char* what;
    navi::NaviRect area;
    int ax, ay;
    navi::BubblePlacement kind;
    int x, y;
    bool covers = false;
  };
  // In the flat area 100 high, a bubble 72 high overlaps the anchor both above and below once it
  // is held inside, so it goes beside it. In the last area, 105 - 100 = 5 fits across, while 40 -
  // 72 - 25 = -57 is raised to the margin of 3.
  const Case cases[] = {
      {"room above", {0, 0, 800, 600}, 400, 300, navi::BubblePlacement::above, 300, 300 - kOneLineBubbleH - 25},
      {"near the top edge", {0, 0, 800, 600}, 400, 20, navi::BubblePlacement::below, 300, 45},
      {"near the bottom edge", {0, 0, 800, 600}, 400, 580, navi::BubblePlacement::above, 300,
       580 - kOneLineBubbleH - 25},
      {"a flat area", {0, 0, 800, 100}, 400, 50, navi::BubblePlacement::beside, 175, 50 - kOneLineBubbleH / 2},
      {"a flat area, anchor at the left", {0, 0, 800, 100}, 100, 50, navi::BubblePlacement::beside, 125,
       50 - kOneLineBubbleH / 2},
      // Every place touches the anchor: the first one, clamped, stays.
      {"no room at all", {0, 0, 210, 80}, 105, 40, navi::BubblePlacement::above, 5, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(place(c.area, c.ax, c.ay, 10), c.kind);
    EXPECT_EQ(bubble.x, c.x);
    EXPECT_EQ(bubble.y, c.y);
    // "Hello" is just 30 pixels wide, so 200 here is the bubble's least width, not one taken from
    // the text.
    EXPECT_EQ(bubble.w, 200);
    EXPECT_EQ(bubble.h, kOneLineBubbleH);
    // The box never covers the anchor unless there was no room for it.
    EXPECT_EQ(bubble.contains(c.ax, c.ay), c.covers);
  }
}

TEST_F(AnchoredBubble, AnEmptyRangeKeepsTheLeftAndTopEdgesInTheArea) {
  // The area is smaller than the bubble, so the allowed range is inverted: x would have to be at
  // least 53 and at most 50 + 100 - 200 - 3 = -53. The lower bound wins, and the bubble sticks out
  // to the right and at the bottom.
  place({50, 40, 100, 30}, 100, 55, 4);
  EXPECT_EQ(bubble.x, 53);
  EXPECT_EQ(bubble.y, 43);
}

TEST_F(AnchoredBubble, ThePointerPointsAtTheAnchorOnlyAboveOrBelow) {
  place({0, 0, 800, 600}, 400, 20, 10);
  // Below: it starts just above the bubble and narrows upward.
  const std::vector<Shape> up = rows_in(renderer->shapes, kDark);
  ASSERT_EQ(up.size(), 13u);
  // The bubble's top is at 45, so the rows run from 44 up to 32 and stop short of the anchor's
  // edge at 30.
  EXPECT_EQ(up.front().y, 44);
  EXPECT_EQ(up.back().y, 32);
  for (std::size_t i = 0; i < up.size(); ++i) {
    // Integer division narrows the rows unevenly: 19 at i = 0, 18 at i = 1 and 19 - 228 / 13 = 2
    // at i = 12.
    const int d = 19 - 19 * static_cast<int>(i) / 13;
    EXPECT_EQ(up[i].width, d) << i;
    EXPECT_EQ(up[i].x, 400 - d / 2) << i;
  }
  const std::vector<Shape> light = rows_in(renderer->shapes, kLight);
  ASSERT_EQ(light.size(), 11u);
  // The light triangle starts one row further from the bubble and is 4 narrower, which leaves a
  // dark edge around it.
  EXPECT_EQ(light.front().y, 43);
  EXPECT_EQ(light.front().width, 15);

  place({0, 0, 800, 600}, 400, 580, 10);
  const std::vector<Shape> down = rows_in(renderer->shapes, kDark);
  ASSERT_EQ(down.size(), 13u);
  EXPECT_EQ(down.front().y, bubble.y + bubble.h + 1);
  EXPECT_EQ(down.back().y, bubble.y + bubble.h + 13);
  // The bubble ends at 555 and the last row is at 568, so the tip stays clear of the anchor's
  // circle, which begins at 570.
  EXPECT_LT(down.back().y, 580 - 10);
  EXPECT_EQ(rows_in(renderer->shapes, kLight).front().y, bubble.y + bubble.h + 2);

  // Beside the anchor no pointer is drawn, in either colour.
  place({0, 0, 800, 100}, 400, 50, 10);
  EXPECT_TRUE(rows_in(renderer->shapes, kDark).empty());
  EXPECT_TRUE(rows_in(renderer->shapes, kLight).empty());
}

TEST_F(AnchoredBubble, ASmallGapHidesThePointerAndALargeOneDrawsAtMostThirteenRows) {
  // The bubble below an anchor at (400, 20) of radius 10, held by the area's
  // bottom edge closer to it; gap = bubble top - 1 - bob - 31.
  struct Case {
    // The bubble stays 3 inside the area, so a height of 37 + 72 + 3 pushes its top up to 37, and
    // the gap is 37 - 1 - 0 - 31 = 5.
    int area_h;
    std::int64_t bob_ms;  // into the bob's period of 850 ms
    // The light triangle has as many rows as the gap, up to 11, and the dark one has two more.
    // Below a gap of 6 both vanish together.
    std::size_t dark, light;
  };
  const Case cases[] = {
      {37 + kOneLineBubbleH + 3, 0, 0, 0},    // gap 5
      {38 + kOneLineBubbleH + 3, 0, 8, 6},    // gap 6
      {41 + kOneLineBubbleH + 3, 0, 11, 9},   // gap 9
      {600, 0, 13, 11},                       // gap 13: the most
      {600, 425, 12, 10},                     // bob 3: gap 10
      {40 + kOneLineBubbleH + 3, 425, 0, 0},  // bob 3: gap 5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area_h);
    SCOPED_TRACE(c.bob_ms);
    // Set before drawing, because the bob is worked out from the clock. 425 is half the period,
    // where the pointer has moved its full 3 pixels and the gap shrinks by as much.
    now = kStill + c.bob_ms;
    EXPECT_EQ(place({0, 0, 800, c.area_h}, 400, 20, 10), navi::BubblePlacement::below);
    EXPECT_EQ(rows_in(renderer->shapes, kDark).size(), c.dark);
    EXPECT_EQ(rows_in(renderer->shapes, kLight).size(), c.light);
  }
}

TEST_F(AnchoredBubble, TheButtonsSitUnderTheTextAndNextOnlyWhenAsked) {
  place({0, 0, 800, 600}, 400, 300, 10);
  // The row is 45 below the bubble's top: 20 of title, 14 of text and 11 between. With buttons 20
  // high, 7 remain beneath them.
  const int row = bubble.y + 20 + kLine + 11;
  EXPECT_EQ(next.x, bubble.x + 27);
  EXPECT_EQ(next.y, row);
  EXPECT_EQ(next.w, 4 * kChar + 14);
  EXPECT_EQ(next.h, kLine + 6);
  // Next starts at 27 and is 38 wide, so Skip begins 6 pixels after it, at 71.
  EXPECT_EQ(skip.x, bubble.x + 4 * kChar + 47);
  EXPECT_EQ(skip.w, 13 * kChar + 12);
  ASSERT_NE(text.last("Hello"), nullptr);
  EXPECT_EQ(text.last("Hello")->x, bubble.x + 27);
  EXPECT_EQ(text.last("Hello")->y, bubble.y + 20 + 7);
  ASSERT_NE(text.last("Navi"), nullptr);
  EXPECT_EQ(text.last("Navi")->x, bubble.x + 27);
  EXPECT_NE(text.last("Next"), nullptr);

  place({0, 0, 800, 600}, 400, 300, 10, false);
  // A width of zero means there is no button to hit. Skip then moves into the place of Next.
  EXPECT_EQ(next.w, 0);
  EXPECT_EQ(skip.x, bubble.x + 27);
  EXPECT_EQ(skip.y, row);
  EXPECT_EQ(text.last("Next"), nullptr);
  EXPECT_NE(text.last("Skip tutorial"), nullptr);
}

TEST_F(AnchoredBubble, PointersNarrowRowByRowAndStopBelowTwoPixels) {
  renderer->shapes.clear();
  // Centre 50, first row at 10, 4 wide at the start and 10 rows asked for. Drawing ends early once
  // a row would be narrower than 2.
  navi::draw_pointer_down(renderer, 50, 10, 4, 10, kDark);
  const std::vector<Shape> rows = rows_in(renderer->shapes, kDark);
  // 4, 4, 4, 3, 3, then 2 at i = 5; 4 - 24 / 10 = 2 at i = 6, 7; 4 - 32 / 10 = 1 stops.
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0].x, 48);
  EXPECT_EQ(rows[3].width, 3);
  EXPECT_EQ(rows[3].y, 13);
  EXPECT_EQ(rows[7].width, 2);
  // A row starts at the centre minus half its width, rounded down: 50 - 2 / 2 = 49, and 50 - 4 / 2
  // = 48 for the first.
  EXPECT_EQ(rows[7].x, 49);
}

TEST_F(AnchoredBubble, TheMapNameIsTheTablesOrTheKeyCapitalised) {
  // A map the table does not know falls back to its key with the first letter raised; an empty key
  // has no letter to raise and stays empty.
  EXPECT_EQ(navi::map_display_name(game, "qmtestland"), "Qmtestland");
  EXPECT_EQ(navi::map_display_name(game, ""), "");
  // A key longer than the table's 20 characters comes back whole.
  EXPECT_EQ(navi::map_display_name(game, "abcdefghijklmnopqrstuvwxyz"), "Abcdefghijklmnopqrstuvwxyz");
  const std::string named = navi::map_display_name(game, "default");
  // The wording is left open, so editing the table's name does not break the test.
  EXPECT_FALSE(named.empty());
}

TEST_F(AnchoredBubble, ThePanelFramesTheSquareUnderItsHeader) {
  const auto& screen = qm::shared::render::get_screen_layout();
  // On a screen of 800 x 600 the panel is 436 x 482 at (182, 59), which puts the square at (190,
  // 95). The portal positions further down are built on that corner.
  const navi::MapPanelRect p = navi::map_panel_rect(420);
  EXPECT_EQ(p.panel_w, 436);
  EXPECT_EQ(p.panel_h, 420 + kLine + 48);
  EXPECT_EQ(p.panel_x, (screen.logical_width - 436) / 2);
  EXPECT_EQ(p.panel_y, (screen.logical_height - p.panel_h) / 2);
  EXPECT_EQ(p.map_x, p.panel_x + 8);
  EXPECT_EQ(p.map_y, p.panel_y + 36);
  // 456 is the 36 above the square plus its 420, so the caption begins right where the image ends.
  EXPECT_EQ(p.caption_y, p.panel_y + 456);
  EXPECT_EQ(p.caption_h, kLine + 8);
}

// The portal map in the running game screen: the overlay drawn by the render
// pass, taps through the command processor.
class PortalMap : public NpcWindowFixture {
 protected:
  // No map image is written here. A test that wants the portal map calls write_map_image() before
  // the first overlay(); the others get the docked bubble.
  PortalMap() {
    navi::state() = navi::NaviState{};
    navi::state().loaded = true;
    navi::set_voice_player_for_tests([](const std::string&) { return 0.0f; });
    ConfigManager::get().display.navi_enabled = true;
    now = kStill;
    std::filesystem::create_directories(folder.path() / "mapdata");
    mm::minimap_image_cache().reset();
    // The image is read from the file; no texture is made without a window.
    mm::minimap_image_cache().set_texture_upload([](const auto&) { return true; });
    game.map_key = "default";
    if (game.map_data == nullptr) game.map_data = std::make_unique<CMapData>(nullptr);
    // The map is twice as wide as it is high while the image is square, so swapping the axes or
    // using one scale for both would show up in the positions.
    game.map_data->map_size_x = 256;
    game.map_data->map_size_y = 128;
    player().tile_x = 128;
    player().tile_y = 64;
  }
  ~PortalMap() override {
    // The cache outlives the test, so it is emptied to keep this folder's image from being found
    // by the next one.
    mm::minimap_image_cache().reset();
    navi::set_voice_player_for_tests(nullptr);
    navi::state() = navi::NaviState{};
  }

  void write_map_image() {
    sf::Image image;
    image.create(64, 64, sf::Color(30, 90, 40));
    // The file is named after the map key. A failed assertion leaves this helper but not the test
    // that called it.
    ASSERT_TRUE(image.saveToFile((folder.path() / "mapdata" / "default.mm.jpg").string()));
  }
  // A step of each given portal index, the server at the first.
  void portal_steps(std::vector<int> portals, navi::NaviAdvance advance = navi::NaviAdvance::next) {
    // The steps may repeat a portal: {0, 0} makes two steps with the same id and text, told apart
    // by their index alone.
    for (int p : portals) {
      navi::NaviStep step;
      step.id = "portal";
      step.text = "The west portal leads to Zazuvi.";
      step.advance = advance;
      step.big_map_portal = p;
      navi::state().steps.push_back(step);
    }
    MessageBuilder m(kNotifyId, navi::kNotifyProgress);
    m.i16(6, 0).u8(8, 0).u8(9, 0).i32(10, 0).u8(14, 0).u8(15, 0);
    ASSERT_TRUE(game.notify_dispatch(kNotifyId, m.data(), m.size()));
    // The guide's own pass runs once after the message, before any test draws the overlay on top.
    RenderPassCalls(*on_game).call(RenderCall::kTutorialGuide);
  }
  void overlay() {
    // Both recorders are emptied first, so frames() and the text lookups describe a single
    // overlay. The rectangles for the taps are published by this pass too, so it has to run before
    // a test taps.
    recorded().shapes.clear();
    texts.clear();
    RenderPassCalls(*on_game).call(RenderCall::kTutorialOverlay);
  }
  std::vector<Shape> frames() const {
    std::vector<Shape> out;
    for (const Shape& s : static_cast<RecordingRenderer*>(qm::shared::render::get_renderer())->shapes) {
      // Alpha is left out of the comparison, because the strong and the faint frame share this
      // gold and differ in alpha.
      if (s.kind == Shape::kOutline && s.color.r == 200 && s.color.g == 168 && s.color.b == 55) out.push_back(s);
    }
    return out;
  }
  navi::NaviState& s() { return navi::state(); }

  TempDir folder;
  ScopedWorkingDir in_folder{folder.path()};
};

// The screen is 800 x 600: the square is 420 at (190, 95); the tiles of the
// 256 x 128 map stretch 420 / 256 across and 420 / 128 down.
constexpr int kWestX = 190 + 60, kWestY = 95 + 360;
// The east portal is at tile 111 on both axes: 111 * 420 / 256 = 182 across and 111 * 420 / 128 =
// 364 down, fractions dropped. The west one, at tile (37, 110), gives 60 and 360.
constexpr int kEastX = 190 + 182, kEastY = 95 + 364;

TEST_F(PortalMap, WithoutAMapImageTheDockedBubbleShowsAndTakesTheClicks) {
  portal_steps({0, 0});
  now += 2000;
  overlay();
  EXPECT_FALSE(navi::draw_portal_map(game, 0));
  // Zero widths leave no map area and no close button to take a click.
  EXPECT_EQ(s().portal_map.w, 0);
  EXPECT_EQ(s().portal_close.w, 0);
  EXPECT_TRUE(frames().empty());
  const navi::BubbleLayout l = navi::bubble_layout(game);
  ASSERT_NE(texts.last("Navi"), nullptr);
  EXPECT_EQ(texts.last("Navi")->x, l.title_x);
  ASSERT_GT(l.next_w, 0);
  tap(l.next_x + 2, l.next_y + 2);
  EXPECT_EQ(s().current_index, 1);
  // With the docked bubble a click outside it is passed on to the game, unlike with the open map,
  // which keeps such clicks.
  EXPECT_FALSE(game.navi_left_click(l.x + l.w + 1, l.y + l.h + 1));
}

TEST_F(PortalMap, TheChosenPortalIsFramedThickAndPulsesTheOtherThin) {
  write_map_image();
  portal_steps({0});
  // The pixel constants hold for this screen size alone, so another size stops the test here
  // instead of failing at each position.
  ASSERT_EQ(qm::shared::render::get_screen_layout().logical_width, 800);
  ASSERT_EQ(qm::shared::render::get_screen_layout().logical_height, 600);
  overlay();
  std::vector<Shape> f = frames();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].x, kWestX - 9);
  EXPECT_EQ(f[0].y, kWestY - 9);
  // 9 pixels on either side of the portal's centre and the centre itself: 2 * 9 + 1.
  EXPECT_EQ(f[0].width, 19);
  EXPECT_EQ(f[0].thickness, 2);
  EXPECT_EQ(f[0].color.a, 255);
  EXPECT_EQ(f[1].x, kEastX - 6);
  EXPECT_EQ(f[1].y, kEastY - 6);
  EXPECT_EQ(f[1].width, 13);
  EXPECT_EQ(f[1].thickness, 1);
  EXPECT_EQ(f[1].color.a, 110);

  // Half way through the pulse the chosen frame is 4 larger all round.
  now += 650;
  overlay();
  f = frames();
  // 650 ms is half the pulse of 1300. The chosen frame reaches 13 from the centre, so it is 2 * 13
  // + 1 = 27 wide, while the other keeps its 13.
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].x, kWestX - 13);
  EXPECT_EQ(f[0].width, 27);
  EXPECT_EQ(f[1].width, 13);

  // The player's tile, the middle of the map.
  bool marked = false;
  // The player at tile (128, 64) is half way along both axes, so 210 in the square, and the mark
  // is 7 x 7 around that point.
  for (const Shape& sh : recorded().shapes) {
    if (sh.kind == Shape::kFill && sh.x == 190 + 210 - 3 && sh.y == 95 + 210 - 3 && sh.width == 7 &&
        sh.height == 7 && sh.color.r == 246)
      marked = true;
  }
  EXPECT_TRUE(marked);

  const RecordedText* label = texts.last("West portal (Zazuvi)");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->x, kWestX - 96);
  EXPECT_EQ(label->colour.a, 255);
  ASSERT_NE(texts.last("East portal (Vuzariv)"), nullptr);
  EXPECT_EQ(texts.last("East portal (Vuzariv)")->colour.a, 130);
  EXPECT_NE(texts.last("West portal  ->  Zazuvi"), nullptr);
}

TEST_F(PortalMap, PublishesItsRectanglesAndTheBubblePointsAtThePortal) {
  write_map_image();
  portal_steps({0});
  overlay();
  const navi::MapPanelRect p = navi::map_panel_rect(420);
  EXPECT_EQ(s().portal_map.x, p.panel_x);
  EXPECT_EQ(s().portal_map.y, p.panel_y);
  EXPECT_EQ(s().portal_map.w, p.panel_w);
  EXPECT_EQ(s().portal_map.h, p.panel_h);
  // The button's rectangle is relative to the panel, so the panel's corner is added before
  // comparing it with the published one.
  const auto close = window_close_button_rect(static_cast<float>(p.panel_w), 34.0f);
  EXPECT_EQ(s().portal_close.x, p.panel_x + close.x);
  EXPECT_EQ(s().portal_close.y, p.panel_y + close.y);
  EXPECT_GT(s().portal_close.w, 0);
  // The west portal sits low in the square: the bubble goes above it.
  EXPECT_EQ(s().portal_bubble.x, 193);
  // The chosen frame's half size, 9, acts as the anchor's radius, with the usual 15 added.
  EXPECT_EQ(s().portal_bubble.y, kWestY - s().portal_bubble.h - 9 - 15);
  EXPECT_GT(s().portal_next.w, 0);
  EXPECT_GT(s().portal_skip.w, 0);
  // The docked bubble is not drawn over it.
  const navi::BubbleLayout l = navi::bubble_layout(game);
  for (const RecordedText& t : texts.texts()) EXPECT_FALSE(t.x == l.title_x && t.y == l.title_y) << t.text;
}

// An index that names neither portal still opens the map, with both portals in the faint style.
// Without a portal to point at there is no bubble, and so there are no Next or Skip buttons
// either.
TEST_F(PortalMap, IndexTwoHighlightsNothingAndShowsNoCaptionNorBubble) {
  write_map_image();
  portal_steps({2});
  overlay();
  const std::vector<Shape> f = frames();
  ASSERT_EQ(f.size(), 2u);
  for (const Shape& sh : f) {
    EXPECT_EQ(sh.thickness, 1);
    EXPECT_EQ(sh.width, 13);
    EXPECT_EQ(sh.color.a, 110);
  }
  EXPECT_EQ(texts.last("West portal  ->  Zazuvi"), nullptr);
  EXPECT_EQ(texts.last("East portal  ->  Vuzariv"), nullptr);
  ASSERT_NE(texts.last("West portal (Zazuvi)"), nullptr);
  EXPECT_EQ(texts.last("West portal (Zazuvi)")->colour.a, 130);
  EXPECT_GT(s().portal_map.w, 0);
  EXPECT_EQ(s().portal_bubble.w, 0);
  EXPECT_EQ(s().portal_next.w, 0);
  EXPECT_EQ(s().portal_skip.w, 0);
}

TEST_F(PortalMap, ItsButtonsTakeTheTapsAndEveryOtherClickIsSwallowed) {
  write_map_image();
  portal_steps({1, 0, 0});
  overlay();
  ASSERT_GT(s().portal_next.w, 0);
  tap(s().portal_next.x + 2, s().portal_next.y + 2);
  EXPECT_EQ(s().current_index, 1);

  // The new step points at the other portal, so the rectangles of the last drawing are out of date
  // until the overlay is drawn again.
  overlay();
  // The point lies outside the panel, and the click is still taken: while the map is open it
  // neither reaches the game nor changes the step.
  EXPECT_TRUE(game.navi_left_click(3, 3));
  EXPECT_EQ(s().current_index, 1);
  EXPECT_FALSE(s().minimized);

  ASSERT_GT(s().portal_close.w, 0);
  tap(s().portal_close.x + 2, s().portal_close.y + 2);
  EXPECT_TRUE(s().minimized);
  overlay();
  // Once folded, the next overlay clears the published area, so later clicks are no longer held by
  // a map that is not drawn.
  EXPECT_EQ(s().portal_map.w, 0);
}

TEST_F(PortalMap, AStepEndedByAnEventShowsOnlySkip) {
  write_map_image();
  // The step waits for a change of map, so the player gets no Next to get past it. Skip remains,
  // and ends the whole tutorial rather than this step.
  portal_steps({1}, navi::NaviAdvance::map_change);
  overlay();
  EXPECT_EQ(s().portal_next.w, 0);
  ASSERT_GT(s().portal_skip.w, 0);
  tap(s().portal_skip.x + 2, s().portal_skip.y + 2);
  EXPECT_TRUE(s().finished);
  EXPECT_FALSE(navi::is_running());
}

}  // namespace
}  // namespace qm::test
