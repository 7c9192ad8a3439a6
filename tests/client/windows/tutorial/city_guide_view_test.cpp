// The city guide's panel as the game screen's overlay draws it: the flight
// out of the guide map window, the doors, the chapter marks fading in one
// after another, the labels kept inside the map square, the progress dots
// and the bubble, and the rectangles it publishes for the clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/windows/tutorial/portal_map.h"
#include "tests/client/windows/tutorial/city_guide_fixture.h"

namespace qm::test {
namespace {

namespace navi = qm::client::navi;
using Shape = RecordingRenderer::ShapeCall;
using qm::shared::render::RgbaColor;

bool colour_is(const RgbaColor& c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; }

class CityGuideView : public CityGuideFixture {
 protected:
  // The town's guide shown since now on chapter `index` (-1: still opening).
  void show(navi::CityMap city, int index) {
    s().city_maps = {std::move(city)};
    s().city_map_index = 0;
    s().city_chapter_index = index;
    s().guide_start_ms = static_cast<std::uint32_t>(now);
    s().chapter_start_ms = static_cast<std::uint32_t>(now);
  }
  std::vector<Shape> shapes_of(int r, int g, int b, Shape::Kind kind) const {
    std::vector<Shape> out;
    for (const Shape& sh : static_cast<RecordingRenderer*>(qm::shared::render::get_renderer())->shapes) {
      if (sh.kind == kind && colour_is(sh.color, r, g, b)) out.push_back(sh);
    }
    return out;
  }
  std::vector<Shape> gold_frames() const { return shapes_of(200, 168, 55, Shape::kOutline); }
  std::vector<Shape> doors() const { return shapes_of(150, 200, 255, Shape::kFill); }
  std::vector<Shape> label_boxes() const {
    std::vector<Shape> out = shapes_of(0, 0, 0, Shape::kFill);
    out.erase(std::remove_if(out.begin(), out.end(), [](const Shape& sh) { return sh.color.a != 165; }), out.end());
    return out;
  }
  // The bubble draw_anchored_bubble places for that anchor in the square.
  navi::NaviRect bubble_for(int ax, int ay, int r, const std::string& text) {
    navi::NaviRect bubble, next, skip;
    navi::draw_anchored_bubble(game, {kSquareX, kSquareY, kSquareSide, kSquareSide}, ax, ay, r, text, true, bubble,
                               next, skip);
    return bubble;
  }
};

TEST_F(CityGuideView, FliesOutOfTheGuideMapWindowOrTheCornerAndShowsNoBubbleUntilItIsOpen) {
  struct Case {
    const char* what;
    bool window_sized;
    navi::NaviRect start;
  };
  const Case cases[] = {
      {"from the guide map window", true,
       {kGuideMapWindowX, kGuideMapWindowY, kGuideMapWindowSide, kGuideMapWindowSide}},
      {"from the top-right corner", false, {800 - 128, 0, 128, 128}},
  };
  // The whole panel: 436 x 482 in the middle of the screen.
  const navi::NaviRect open{182, 59, 436, 482};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(guide_map(), nullptr);
    guide_map()->w = c.window_sized ? kGuideMapWindowSide : 0;
    show(town("t", "huntzone1", "", {zones("z", "danger", {{40, 40, 20, 20, -1, "Pit"}})}), 0);

    overlay();
    EXPECT_EQ(s().city_window.x, c.start.x);
    EXPECT_EQ(s().city_window.y, c.start.y);
    EXPECT_EQ(s().city_window.w, c.start.w);
    EXPECT_EQ(s().city_window.h, c.start.h);
    EXPECT_EQ(s().city_bubble.w, 0);
    EXPECT_EQ(s().city_close.w, 0);

    // Halfway the panel is between its start and its place, and still no bubble.
    now += 760;
    overlay();
    EXPECT_EQ(s().city_bubble.w, 0);
    EXPECT_GT(s().city_window.w, c.start.w);
    EXPECT_LT(s().city_window.w, open.w);

    now += 1524 - 760;
    overlay();
    EXPECT_EQ(s().city_bubble.w, 0) << "the last frame of the flight";
    EXPECT_EQ(s().city_close.w, 0);
    EXPECT_TRUE(texts.last("Chapter z.") == nullptr);

    now += 1;
    overlay();
    EXPECT_EQ(s().city_window.x, open.x);
    EXPECT_EQ(s().city_window.y, open.y);
    EXPECT_EQ(s().city_window.w, open.w);
    EXPECT_EQ(s().city_window.h, open.h);
    EXPECT_EQ(s().city_bubble.w, 200);
    EXPECT_GT(s().city_close.w, 0);
    EXPECT_GT(s().city_next.w, 0);
    EXPECT_GT(s().city_skip.w, 0);
    EXPECT_NE(texts.last("Chapter z."), nullptr);
  }
}

TEST_F(CityGuideView, BeforeTheFirstChapterOnlyTheMapShows) {
  show(town("t", "huntzone1", "", {exits("e", {{50, 50, "default"}})}), -1);
  now += 3000;
  overlay();
  EXPECT_GT(s().city_window.w, 0);
  EXPECT_GT(s().city_close.w, 0);
  EXPECT_EQ(s().city_bubble.w, 0);
  EXPECT_TRUE(doors().empty());
  EXPECT_TRUE(gold_frames().empty());
}

TEST_F(CityGuideView, FiveExitsFadeInOneAfterAnother) {
  // The first exit is the one nearest the centre: the chosen one.
  show(town("t", "huntzone1", "",
            {exits("e", {{50, 50, "default"}, {5, 5, "a"}, {95, 5, "b"}, {5, 95, "c"}, {95, 95, "d"}})}),
       0);
  s().guide_start_ms -= 2000;
  overlay();
  EXPECT_TRUE(gold_frames().empty()) << "nothing at the chapter's first millisecond";

  struct Case {
    std::uint32_t since_chapter;
    std::size_t drawn;
    int last_alpha;
  };
  const Case cases[] = {
      {1, 1, 0},  // the chosen exit: 255 * 1 / 260
      {221, 2, 0},
      {880, 4, 139},  // the fourth at 220 of its 260 ms
      {881, 5, 0},  // 165 * 1 / 260
      {1139, 5, 164},
      {1140, 5, 165},
      {5200, 5, 165},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.since_chapter);
    now = kCityStill + c.since_chapter;
    overlay();
    const std::vector<Shape> frames = gold_frames();
    ASSERT_EQ(frames.size(), c.drawn);
    EXPECT_EQ(frames.back().color.a, c.last_alpha);
  }
  // Fully in: the chosen exit 2 pixels thick, half-size 8 at no pulse; its label
  // names the destination's display name.
  now = kCityStill + 5200;
  overlay();
  const std::vector<Shape> frames = gold_frames();
  EXPECT_EQ(frames[0].x, tile_to_x(50) - 8);
  EXPECT_EQ(frames[0].width, 17);
  EXPECT_EQ(frames[0].thickness, 2);
  EXPECT_EQ(frames[0].color.a, 255);
  EXPECT_EQ(frames[1].width, 13);
  EXPECT_EQ(frames[1].thickness, 1);
  EXPECT_NE(texts.last("-> " + navi::map_display_name(game, "default")), nullptr);
  EXPECT_NE(texts.last("-> D"), nullptr);
  // The bubble points at the chosen exit.
  const navi::NaviRect expected = bubble_for(tile_to_x(50), tile_to_y(50), 8, "Chapter e.");
  EXPECT_EQ(s().city_bubble.x, expected.x);
  EXPECT_EQ(s().city_bubble.y, expected.y);
}

TEST_F(CityGuideView, AQuestOfficerChapterWithoutAnOfficerShowsOnlyTheDoors) {
  show(town("t", "huntzone1", "", {chapter("q", "quest_officer")}), 0);
  now += 2600;
  overlay();
  const std::vector<Shape> d = doors();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].x, tile_to_x(10) - 2);
  EXPECT_EQ(d[0].y, tile_to_y(10) - 2);
  EXPECT_EQ(d[0].width, 5);
  EXPECT_EQ(d[0].height, 5);
  EXPECT_TRUE(gold_frames().empty());
  EXPECT_TRUE(label_boxes().empty());
  const navi::NaviRect expected = bubble_for(kSquareX + 210, kSquareY + 210, 10, "Chapter q.");
  EXPECT_EQ(s().city_bubble.x, expected.x);
  EXPECT_EQ(s().city_bubble.y, expected.y);

  // With the officer's mark the chapter frames it and names it.
  game.m_npc_markers = {{30, 60, 5}, {20, 70, -1}};
  overlay();
  const std::vector<Shape> frames = gold_frames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].x, tile_to_x(20) - 7);
  EXPECT_EQ(frames[0].y, tile_to_y(70) - 7);
  EXPECT_EQ(frames[0].width, 15);
  EXPECT_NE(texts.last("Quest Officer"), nullptr);
}

TEST_F(CityGuideView, ZonesStayInProportionAtLeastFourPixelsAndTheirLabelsInsideTheSquare) {
  // A map twice as wide as high: widths scale by 200 tiles, heights by 100;
  // one tile is 2.1 pixels across and 4.2 down.
  game.map_data->map_size_x = 200;
  show(town("t", "huntzone1", "",
            {zones("z", "safe",
                   {{80, 40, 40, 20, -1, ""},
                    {0, 0, 1, 1, -1, "A very long name at the top left corner"},
                    {199, 99, 1, 1, -1, "A very long name at the bottom right corner"}})}),
       0);
  now += 2600;
  overlay();
  const std::vector<Shape> outlines = shapes_of(120, 230, 170, Shape::kOutline);
  // The chosen (central) zone has its outline and a second one around it.
  ASSERT_EQ(outlines.size(), 4u);
  EXPECT_EQ(outlines[0].x, kSquareX + 168);
  EXPECT_EQ(outlines[0].y, kSquareY + 168);
  EXPECT_EQ(outlines[0].width, 84);
  EXPECT_EQ(outlines[0].height, 84);
  EXPECT_EQ(outlines[0].thickness, 2);
  EXPECT_EQ(outlines[2].width, 4);
  EXPECT_EQ(outlines[2].height, 4);
  EXPECT_EQ(outlines[2].thickness, 1);
  EXPECT_NE(texts.last("Safe"), nullptr) << "a nameless safe zone";

  const std::vector<Shape> boxes = label_boxes();
  ASSERT_EQ(boxes.size(), 3u);
  for (const Shape& b : boxes) {
    EXPECT_GT(b.x, kSquareX);
    EXPECT_GT(b.y, kSquareY);
    EXPECT_LE(b.x + b.width, kSquareX + kSquareSide);
    EXPECT_LE(b.y + b.height, kSquareY + kSquareSide);
  }
}

TEST_F(CityGuideView, WildZoneValuesFromTheFileStayFarOffScreen) {
  show(town("t", "huntzone1", "",
            {zones("z", "danger",
                   {{2147483000, -2147483000, 2147483000, 2147483000, -1, "Far"}, {40, 40, 20, 20, -1, "Near"}})}),
       0);
  now += 2600;
  overlay();
  const std::vector<Shape> outlines = shapes_of(230, 140, 80, Shape::kOutline);
  ASSERT_FALSE(outlines.empty());
  for (const Shape& o : outlines) {
    EXPECT_LE(std::abs(static_cast<long long>(o.x)), 2000000LL);
    EXPECT_LE(std::abs(static_cast<long long>(o.y)), 2000000LL);
    EXPECT_GE(o.width, 4);
    EXPECT_LE(o.width, 2000100);
  }
  EXPECT_NE(texts.last("Near"), nullptr);
}

TEST_F(CityGuideView, DotsCountTheAvailableChaptersAndLightTheCurrentOne) {
  show(town("t", "huntzone1", "",
            {chapter("q", "quest_officer"), exits("e", {{50, 50, "default"}}), exits("none", {}),
             zones("z", "danger", {{1, 1, 5, 5, -1, "Pit"}})}),
       3);
  now += 2000;
  overlay();
  std::vector<Shape> dots = shapes_of(200, 168, 55, Shape::kFill);
  dots.erase(std::remove_if(dots.begin(), dots.end(), [](const Shape& d) { return d.width != 4 || d.height != 4; }),
             dots.end());
  // Two available chapters (no officer, one exit list empty): centred on the caption.
  ASSERT_EQ(dots.size(), 2u);
  EXPECT_EQ(dots[0].x, 182 + 218 - 9);
  EXPECT_EQ(dots[1].x, 182 + 218);
  EXPECT_EQ(dots[0].y, 515 + 11 - 2);
  EXPECT_EQ(dots[0].color.a, 90);
  EXPECT_EQ(dots[1].color.a, 255);
}

TEST_F(CityGuideView, NothingWithoutAGuideAMapOrItsImage) {
  struct Case {
    const char* what;
    bool guide;
    int map_w;
    const char* map;
  };
  const Case cases[] = {
      {"no guide", false, 100, "huntzone1"},
      {"a map without size", true, 0, "huntzone1"},
      {"no minimap image", true, 100, "nowhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s() = navi::NaviState{};
    s().loaded = true;
    if (c.guide) show(town("t", c.map, "", {exits("e", {{50, 50, "default"}})}), 0);
    s().city_window = {1, 1, 1, 1};
    game.map_data->map_size_x = c.map_w;
    game.map_key = c.map;
    EXPECT_FALSE(navi::draw_city_guide(game));
    EXPECT_EQ(s().city_window.w, 0);
    EXPECT_EQ(s().city_bubble.w, 0);
  }
}

}  // namespace
}  // namespace qm::test
