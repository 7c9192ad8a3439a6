// The background grid, flat and cast onto the tilted view's ground, and the
// flyover creatures' silhouettes, against a recording renderer and sprites.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/effects/lighting/view_ground.h"
#include "client/render/view_projection.h"
#include "client/world/view/background_grid.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::shared::render::ColoredSegment;
using qm::shared::render::RgbaColor;
using qm::shared::render::ViewProjectionState;

// Keeps the lines it is asked for and the projection switch at each call.
class LineRenderer : public qm::test::RecordingRenderer {
 public:
  // The base class needs a call record; these tests leave it unread and use the lists below.
  LineRenderer() : RecordingRenderer(std::make_shared<qm::test::CallRecord>()) {}

  struct Line {
    int x1, y1, x2, y2;
    RgbaColor colour;
  };
  // The colour is copied at once, so the caller's pointer need not outlive the call, but it must
  // not be null.
  void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 const RgbaColor* colour, bool) override {
    lines.push_back({x1, y1, x2, y2, *colour});
    projected.push_back(qm::shared::render::hd_sprites_enabled());
  }
  // Adds one entry to lines for each segment but one to projected for each call, so a batch of 49
  // segments still leaves a single projection entry.
  void draw_lines(const ColoredSegment* segments, std::int32_t count, bool) override {
    ++batches;
    for (std::int32_t i = 0; i < count; ++i) {
      lines.push_back({segments[i].x1, segments[i].y1, segments[i].x2, segments[i].y2,
                       segments[i].color});
    }
    projected.push_back(qm::shared::render::hd_sprites_enabled());
  }

  std::vector<Line> lines;
  std::vector<bool> projected;
  int batches = 0;
};

// Records the projection switch at each draw.
class ShadowSprite : public qm::test::RecordingSprite {
 public:
  void draw(int x, int y, int frame, const qm::shared::sprite::SpriteDrawParams* params) override {
    RecordingSprite::draw(x, y, frame, params);
    projected.push_back(qm::shared::render::hd_sprites_enabled());
  }
  // Filled in step with draws(), so the same index describes the same draw until clear(), which
  // belongs to the base class and leaves this list as it is.
  std::vector<bool> projected;
};

class GridAndShadows : public ::testing::Test {
 protected:
  // The projection state is shared by the process. It is copied in the initializer, before the
  // body resets it, and the destructor writes the copy back so that no camera set here reaches a
  // later test.
  GridAndShadows() : saved_view_(view()) {
    game.renderer = &renderer;
    view() = ViewProjectionState{};
  }
  // The game lets go of the renderer here, while both still exist: the renderer is declared after
  // the game and is therefore destroyed before it.
  ~GridAndShadows() override {
    set_project_view3d_source(nullptr);
    view() = saved_view_;
    game.renderer = nullptr;
  }

  static ViewProjectionState& view() { return qm::shared::render::view_projection_state(); }
  // Writes the percentage unchecked to the shared settings, so out-of-range values reach the grid
  // code as given.
  void set_opacity(int opacity) { ConfigManager::get().interface.backgroundGridOpacity = opacity; }

  // The tilted view on: the camera looks straight down from 724 with a focal
  // length of 724, the camera's ground point at the screen's centre, so a
  // camera-relative point (x, y) lands at (x + 400, y + 300).
  void tilted_view() {
    ViewProjectionState& s = view();
    s.view_active = true;
    s.drawing_in_view = true;
    s.suspension_count = 0;
    s.eye_x = 500.0f;
    s.eye_y = 700.0f;
    // The ground lies 724 below the eye, which equals the focal length, so the scale is 724 / 724
    // = 1 and one world unit covers one pixel.
    s.eye_z = 724.0f;
    s.world_origin_x = 500.0f;
    s.world_origin_y = 700.0f;
    s.right = {1.0f, 0.0f, 0.0f};
    // With up along -y, a larger world y lands further down the screen.
    s.up = {0.0f, -1.0f, 0.0f};
    s.forward = {0.0f, 0.0f, -1.0f};
    s.focal_length = 724.0f;
  }
  // The ground the screen shows, as camera-relative corners.
  static void ground_corners(float x0, float y0, float x1, float y1) {
    // This source ignores the rectangle it is asked about and answers with fixed corners, going
    // round from (x0, y0) by way of (x1, y0). It captures by copy because it is called after this
    // function has returned.
    set_project_view3d_source([=](float, float, float, float, float* x, float* y, float) {
      const float xs[4] = {x0, x1, x1, x0};
      const float ys[4] = {y0, y0, y1, y1};
      for (int i = 0; i < 4; ++i) {
        x[i] = xs[i];
        y[i] = ys[i];
      }
      return true;
    });
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  // The screen is given the game's address, so it has to be declared after the game.
  Screen_OnGame screen{&game};
  LineRenderer renderer;

 private:
  ViewProjectionState saved_view_;
};

// Keeps the drawing order. The flat grid test takes the first three entries as the leftmost lines,
// which holds because the grid is drawn from left to right.
std::vector<int> vertical_xs(const std::vector<LineRenderer::Line>& lines) {
  std::vector<int> xs;
  for (const auto& l : lines) {
    if (l.x1 == l.x2) xs.push_back(l.x1);
  }
  return xs;
}

// Opacity is a percentage, limited to 100 and turned into alpha by rounding down: 50 * 255 / 100 =
// 127.5 gives 127, and 1 gives 2. At 0 or below no lines are sent, not even transparent ones.
TEST_F(GridAndShadows, OpacityPicksTheGreyAndZeroTurnsTheGridOff) {
  const struct {
    int opacity;
    bool drawn;
    std::uint8_t alpha;
  } cases[] = {{0, false, 0}, {-20, false, 0}, {100, true, 255}, {50, true, 127},
               {1, true, 2},  {900, true, 255}};
  for (const auto& c : cases) {
    renderer.lines.clear();
    set_opacity(c.opacity);
    draw_background_grid(screen);
    ASSERT_EQ(!renderer.lines.empty(), c.drawn) << "opacity " << c.opacity;
    for (const auto& l : renderer.lines) {
      EXPECT_EQ(l.colour.r, 15);
      EXPECT_EQ(l.colour.g, 15);
      EXPECT_EQ(l.colour.b, 15);
      EXPECT_EQ(l.colour.a, c.alpha) << "opacity " << c.opacity;
    }
  }
}

// Lines stand at 16 + 32k minus the pixel offset. Offset 0 gives 16 to 784, which is 25 lines;
// offset 31 gives -15 to 785 and offset 16 gives 0 to 800, 26 lines each, so a line exactly on the
// right edge counts. For rows, offset 20 gives -4 to 572, which is 19.
TEST_F(GridAndShadows, TheFlatGridFollowsTheCamerasPixelOffsets) {
  set_opacity(40);
  const struct {
    int pixel_x;
    int pixel_y;
    std::vector<int> first_xs;
    int vertical;
    int horizontal;
  } cases[] = {
      {0, 0, {16, 48, 80}, 25, 19},
      {31, 0, {-15, 17, 49}, 26, 19},
      {16, 20, {0, 32, 64}, 26, 19},
  };
  for (const auto& c : cases) {
    renderer.lines.clear();
    screen.view_pixel_x = static_cast<std::int16_t>(c.pixel_x);
    screen.view_pixel_y = static_cast<std::int16_t>(c.pixel_y);
    draw_background_grid(screen);
    const std::vector<int> xs = vertical_xs(renderer.lines);
    ASSERT_EQ(static_cast<int>(xs.size()), c.vertical) << "pixel x " << c.pixel_x;
    EXPECT_EQ(std::vector<int>(xs.begin(), xs.begin() + 3), c.first_xs) << "pixel x " << c.pixel_x;
    EXPECT_LE(xs.back(), 800);
    EXPECT_EQ(static_cast<int>(renderer.lines.size()) - c.vertical, c.horizontal);
    for (const auto& l : renderer.lines) {
      if (l.x1 == l.x2) {
        EXPECT_EQ(l.y1, 0);
        EXPECT_EQ(l.y2, 600);
      } else {
        EXPECT_EQ(l.y1, l.y2);
        EXPECT_EQ(l.x1, 0);
        EXPECT_EQ(l.x2, 800);
        // Adding the offset back turns a screen row into a world position: row -4 with offset 20
        // is world 16.
        EXPECT_EQ((l.y1 + c.pixel_y - 16) % 32, 0) << "rows on world positions 32k + 16";
      }
    }
  }
}

TEST_F(GridAndShadows, TheTiltedGridIsOneBatchOnTheGroundDrawnFlat) {
  set_opacity(100);
  tilted_view();
  // The tile range follows from these corners: floor((-400 + 5 + 16) / 32) - 1 = -13 and
  // floor((400 + 5 + 16) / 32) + 1 = 14, with one tile of margin on each side. The y range, with
  // pixel offset 0, is -10 to 10 in the same way.
  ground_corners(-400.0f, -300.0f, 400.0f, 300.0f);
  screen.view_origin_x = 10;
  screen.view_tile_x = 20;
  screen.view_pixel_x = 5;
  screen.view_origin_y = 30;
  screen.view_tile_y = 40;
  screen.view_pixel_y = 0;
  draw_background_grid(screen);

  EXPECT_EQ(renderer.batches, 1);
  ASSERT_EQ(renderer.projected.size(), 1u);
  EXPECT_FALSE(renderer.projected[0]) << "the renderer must not project the grid again";
  EXPECT_EQ(view().suspension_count, 0) << "the projection is back on afterwards";
  // x tiles TX-13..TX+14, y tiles TY-10..TY+10.
  ASSERT_EQ(renderer.lines.size(), 28u + 21u);
  const auto& first = renderer.lines.front();
  // Positions are relative to the camera, so the pixel offset 5 appears here but the tile origins
  // do not.
  EXPECT_EQ(first.x1, -13 * 32 - 5 - 16 + 400);
  EXPECT_EQ(first.x2, first.x1);
  EXPECT_EQ(first.y1, -10 * 32 - 16 + 300);
  EXPECT_EQ(first.y2, 10 * 32 - 16 + 300);
  // The 28 vertical lines come first in the batch, so index 28 is the first row.
  const auto& row = renderer.lines[28];
  EXPECT_EQ(row.x1, first.x1);
  EXPECT_EQ(row.x2, 14 * 32 - 5 - 16 + 400);
  EXPECT_EQ(row.y1, first.y1);
  EXPECT_EQ(row.colour.a, 255);
  EXPECT_EQ(grid_segments().size(), 49u);
}

// Uncut, the wide case would span tiles -313 to 314, which is 628 vertical lines. A half size of
// 100 spans -4 to 4, so its 9 lines stay below the limit. Each direction is limited on its own.
TEST_F(GridAndShadows, AVastViewIsCutTo161LinesFromItsFirstTile) {
  set_opacity(100);
  tilted_view();
  const struct {
    const char* what;
    float half_x;
    float half_y;
    std::size_t vertical;
    std::size_t horizontal;
  } cases[] = {
      {"wide", 10000.0f, 100.0f, 161, 9},
      {"deep", 100.0f, 10000.0f, 9, 161},
      {"both", 6000.0f, 6000.0f, 161, 161},
  };
  for (const auto& c : cases) {
    renderer.lines.clear();
    ground_corners(-c.half_x, -c.half_y, c.half_x, c.half_y);
    draw_background_grid(screen);
    ASSERT_EQ(renderer.lines.size(), c.vertical + c.horizontal) << c.what;
    const int first_x = renderer.lines.front().x1 - 400;
    EXPECT_EQ(first_x, (static_cast<int>(std::floor((-c.half_x + 16.0f) / 32.0f)) - 1) * 32 - 16)
        << c.what << ": starts at its first tile";
    // The spacing stays 32 and the far end is cut off: 160 * 32 = 5120 from the first line to the
    // last.
    EXPECT_EQ(renderer.lines[c.vertical - 1].x1 - renderer.lines.front().x1,
              static_cast<int>(c.vertical - 1) * 32)
        << c.what;
  }
}

TEST_F(GridAndShadows, SegmentsReachingBehindTheCameraAreDropped) {
  tilted_view();
  // Level camera at height 100 looking along +y.
  view().eye_x = 0.0f;
  view().eye_y = 0.0f;
  view().eye_z = 100.0f;
  view().world_origin_x = 0.0f;
  view().world_origin_y = 0.0f;
  view().up = {0.0f, 0.0f, 1.0f};
  // Looking along +y from y = 0 makes the depth of a ground point equal to its y, so the y values
  // below are depths.
  view().forward = {0.0f, 1.0f, 0.0f};
  const struct {
    const char* what;
    float y1;
    float y2;
    bool kept;
  } cases[] = {
      {"both ends in front", 100.0f, 400.0f, true},
      {"the first end behind", -50.0f, 400.0f, false},
      {"the second end behind", 400.0f, -50.0f, false},
      {"an end nearer than 16", 15.9f, 400.0f, false},
      {"an end at exactly 16", 16.0f, 400.0f, true},
  };
  for (const auto& c : cases) {
    // The list keeps growing from row to row, so each row compares the size around its own push.
    const std::size_t before = grid_segments().size();
    push_projected_grid_segment(10.0f, c.y1, 10.0f, c.y2);
    EXPECT_EQ(grid_segments().size() - before, c.kept ? 1u : 0u) << c.what;
  }
  // This is the first segment kept. Its start is 10 to the side, 100 deep and 100 below the eye,
  // so x is 10 * 7.24 + 400 = 472.4 and y is 300 + 724 = 1024.
  const auto& s = grid_segments().front();
  EXPECT_NEAR(s.x1, 10.0f * 724.0f / 100.0f + 400.0f, 0.01f);
  EXPECT_NEAR(s.y1, 300.0f + 100.0f * 724.0f / 100.0f, 0.01f);
}

TEST_F(GridAndShadows, TheTiltedGridKeepsOnlyWhatLiesInFront) {
  set_opacity(100);
  tilted_view();
  // A level camera: the ground it shows starts behind it.
  view().eye_x = 0.0f;
  view().eye_y = 0.0f;
  view().eye_z = 100.0f;
  view().world_origin_x = 0.0f;
  view().world_origin_y = 0.0f;
  view().up = {0.0f, 0.0f, 1.0f};
  view().forward = {0.0f, 1.0f, 0.0f};
  // Vertical lines start near y = -200, behind the camera, and are dropped whole instead of being
  // clipped. A row has the same depth along its whole length, so its two ends pass or fail
  // together.
  ground_corners(-200.0f, -200.0f, 200.0f, 2000.0f);
  draw_background_grid(screen);
  // Vertical lines run from y < 0 (behind) and are all dropped; rows in front stay.
  for (const auto& l : renderer.lines) EXPECT_EQ(l.y1, l.y2);
  EXPECT_FALSE(renderer.lines.empty());
  EXPECT_EQ(view().suspension_count, 0);
}

// ---- the flyover shadows

constexpr int kBigSprite = 16440 + 73 * 56 + 4 - 1;
// The index is 16440 + type * 56 + direction - 1, so directions count from 1. Type 97 in direction
// 3 gives 21874.
constexpr int kFlockSprite = 16440 + 97 * 56 + 3 - 1;

TEST_F(GridAndShadows, TheBigCreatureIsOneBlackSilhouetteAtItsWholePixel) {
  auto* sheet = new ShadowSprite();
  game.sprites.set(kBigSprite, sheet);
  tilted_view();
  FlyoverSlot& slot = screen.flyovers[0];
  slot.active = 1;
  slot.creature_type = 73;
  slot.direction = 4;
  // The fractions are cut off toward zero: 100.7 becomes 100 and -40.2 becomes -40, where rounding
  // down would give -41.
  slot.x = 100.7f;
  slot.y = -40.2f;
  slot.scale = 2.5f;
  slot.param = 0.4f;
  slot.frame = 6;
  draw_flyover_shadows(screen);

  ASSERT_EQ(sheet->draws().size(), 1u);
  const auto& d = sheet->draws()[0];
  EXPECT_EQ(d.x, 100);
  EXPECT_EQ(d.y, -40);
  EXPECT_EQ(d.frame, 6);
  EXPECT_TRUE(d.params.tint);
  EXPECT_EQ(d.params.tint_r, 0);
  EXPECT_EQ(d.params.tint_g, 0);
  EXPECT_EQ(d.params.tint_b, 0);
  EXPECT_FLOAT_EQ(d.params.scale, 2.5f);
  EXPECT_FLOAT_EQ(d.params.alpha, 0.4f);
  EXPECT_FALSE(d.params.shadow);
  EXPECT_EQ(d.params.blend_mode, 0u);
  EXPECT_FALSE(sheet->projected[0]) << "drawn flat over the tilted view";
  EXPECT_EQ(view().suspension_count, 0);
}

TEST_F(GridAndShadows, TheFlockIsNineFaintCopiesAroundItsPixel) {
  auto* sheet = new ShadowSprite();
  game.sprites.set(kFlockSprite, sheet);
  FlyoverSlot& slot = screen.flyovers[1];
  slot.active = 1;
  slot.creature_type = 97;
  slot.direction = 3;
  slot.x = 200.9f;
  slot.y = 50.0f;
  slot.scale = 1.4f;
  slot.param = 0.4f;
  draw_flyover_shadows(screen);

  // The order is checked too: the centre, the four sides, then the corners.
  const int offsets[9][2] = {{0, 0},  {-1, 0},  {1, 0},  {0, -1}, {0, 1},
                             {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  ASSERT_EQ(sheet->draws().size(), 9u);
  for (int i = 0; i < 9; ++i) {
    const auto& d = sheet->draws()[i];
    EXPECT_EQ(d.x, 200 + offsets[i][0]) << "copy " << i;
    EXPECT_EQ(d.y, 50 + offsets[i][1]) << "copy " << i;
    // Each copy has an alpha of 1 - 0.6^(1/9) = 0.0552, so nine layers on top of each other let
    // 0.6 of the ground through.
    EXPECT_NEAR(d.params.alpha, 0.0552f, 0.0001f) << "copy " << i;
    EXPECT_FLOAT_EQ(d.params.scale, 1.4f);
  }
  // Nine overlapping copies add up to the slot's alpha.
  EXPECT_NEAR(1.0 - std::pow(1.0 - sheet->draws()[0].params.alpha, 9.0), 0.4, 1e-5);
}

// Direction 5 leads to an index with no sprite, so the big creature is skipped while the flock in
// the next slot still gets its nine draws. Direction 0 would give 20527, one below the first index
// of type 73, and must draw nothing.
TEST_F(GridAndShadows, OnlyActiveSlotsWithASpriteAreDrawn) {
  auto* big = new ShadowSprite();
  auto* flock = new ShadowSprite();
  game.sprites.set(kBigSprite, big);
  game.sprites.set(kFlockSprite, flock);
  const struct {
    const char* what;
    std::uint8_t big_active;
    std::uint8_t flock_active;
    int big_direction;
    std::size_t big_draws;
    std::size_t flock_draws;
  } cases[] = {
      {"neither flies", 0, 0, 4, 0, 0},
      {"the big one only", 1, 0, 4, 1, 0},
      {"both, in slot order", 1, 1, 4, 1, 9},
      {"a direction without a sprite", 1, 1, 5, 0, 9},
      {"direction 0 gives no sprite", 1, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The sprites go on recording from row to row, so their lists are emptied before each one.
    big->clear();
    flock->clear();
    screen.flyovers[0].active = c.big_active;
    screen.flyovers[0].creature_type = 73;
    screen.flyovers[0].direction = c.big_direction;
    screen.flyovers[1].active = c.flock_active;
    screen.flyovers[1].creature_type = 97;
    screen.flyovers[1].direction = 3;
    draw_flyover_shadows(screen);
    EXPECT_EQ(big->draws().size(), c.big_draws) << c.what;
    EXPECT_EQ(flock->draws().size(), c.flock_draws) << c.what;
    // The count has to return to 0 in the rows that draw nothing as well.
    EXPECT_EQ(view().suspension_count, 0) << c.what;
  }
}

}  // namespace
