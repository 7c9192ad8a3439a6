// The rift's figure and ring without a graphics context: the inside test on
// the rift's shape, the ring's layout and draws, the figure's strips and the
// placement put back after drawing at the rift's tile.
#include "client/effects/sprite_fx/viderid_rift_figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/hd_rects.h"
#include "client/effects/sprite_fx/viderid_rift.h"
#include "client/render/view_projection.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace fx = qm::client::viderid_fx;
namespace render = qm::shared::render;

// Tile (10, 20) puts the rift's origin at world pixel (320, 640), at 32 px a tile. The screen
// point is a separate, fixed value handed to the draw calls, so expected positions are plain
// offsets from (400, 300) and no camera takes part.
constexpr int kTileX = 10;
constexpr int kTileY = 20;
constexpr int kScreenX = 400;
constexpr int kScreenY = 300;

// Records the placement each draw was made under.
class PlacementSprite : public qm::test::RecordingSprite {
 public:
  // The base records the draw first, then the view options in force at that moment are copied,
  // since the drawing code may put them back before the test can look. Entry n of options belongs
  // to the n-th draw. clear() is not overridden here, so it leaves options as it was.
  void draw(int x, int y, int frame, const qm::shared::sprite::SpriteDrawParams* params) override {
    RecordingSprite::draw(x, y, frame, params);
    options.push_back(render::view_projection_state().options);
  }
  std::vector<render::ViewOptions> options;
};

// Puts the shared rift state straight into a running sink at the test tile, without a server
// notice, so each test changes only the envelope or state fields it is about. The lips come from
// the same profile the code under test reads, which lets expected values be computed from
// rift_state() instead of being written out.
class RiftFigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock reads the member through this on every call, so it follows any change to now.
    qm::shared::set_time_ms_source([this] { return now; });
    fx::RiftState& s = fx::rift_state();
    s.active = true;
    s.kind = fx::kRiftSink;
    s.tile_x = kTileX;
    s.tile_y = kTileY;
    s.direction = 5;
    s.origin_x = kTileX * 32.0f;
    s.origin_y = kTileY * 32.0f;
    s.profile = fx::build_profile(kTileX, kTileY);
    s.envelope = fx::RiftEnvelope{};
  }
  void TearDown() override {
    // The rift state is reached through a global accessor and outlives the fixture, so it is ended
    // here.
    fx::stop_rift();
    // The clock's lambda holds this fixture's address and must be gone before the fixture is.
    qm::shared::set_time_ms_source(nullptr);
  }
  // Fills all the ring's seats, keys 154 upwards, and returns the sheets in seat order, so ring[i]
  // is the sheet under key 154 + i.
  std::vector<PlacementSprite*> install_ring() {
    std::vector<PlacementSprite*> ring;
    for (int i = 0; i < fx::kRingSprites; ++i) {
      auto* sheet = new PlacementSprite;
      game.effect_sprites.set(static_cast<std::uint64_t>(154 + i), sheet);
      ring.push_back(sheet);
    }
    return ring;
  }
  // The lower lip at any x, linear between samples. The 65 samples span x from -220 to 220, so x =
  // 3.4375 gives a = 32.5: sample 32, with half of the step to sample 33 added. x must stay in
  // [-220, 220), because sample i + 1 is read as well.
  static float lower_lip_at(float x, float crack) {
    const float a = (x + 220.0f) / 440.0f * 64.0f;
    const int i = static_cast<int>(std::floor(a));
    const float t = a - static_cast<float>(i);
    const fx::RiftProfile& p = fx::rift_state().profile;
    return fx::rift_lower_lip(p, crack, i) + t * (fx::rift_lower_lip(p, crack, i + 1) - fx::rift_lower_lip(p, crack, i));
  }

  // Declared first, so it is constructed before the game and destroyed after it.
  qm::test::FreshStatics fresh;
  qm::test::TestGame game;
  std::int64_t now = 100000;
};

// Sample 32 lies at x = 0 and samples are 440 / 64 = 6.875 px apart. y grows downwards, so the
// upper lip has the smaller y. Points on a lip count as inside, while the two ends are outside
// even on the centre line.
TEST_F(RiftFigureTest, InsideCrackFollowsTheLipsBetweenSamples) {
  const fx::RiftProfile& p = fx::rift_state().profile;
  const float up32 = fx::rift_upper_lip(p, 1.0f, 32);
  const float low32 = fx::rift_lower_lip(p, 1.0f, 32);
  // Halfway between samples 32 and 33 (x = 3.4375) the lips are the mean.
  const float mid_low = (fx::rift_lower_lip(p, 1.0f, 32) + fx::rift_lower_lip(p, 1.0f, 33)) / 2.0f;
  // The 0.05 px margins tell an interpolated lip from one snapped to a neighbouring sample
  // whenever the two samples differ by more than 0.1 px.
  const float mid_up = (fx::rift_upper_lip(p, 1.0f, 32) + fx::rift_upper_lip(p, 1.0f, 33)) / 2.0f;
  struct Case {
    const char* what;
    float x, y, crack;
    bool inside;
  };
  const Case cases[] = {
      {"between the lips", 0.0f, (up32 + low32) / 2.0f, 1.0f, true},
      {"on the upper lip", 0.0f, up32, 1.0f, true},
      {"on the lower lip", 0.0f, low32, 1.0f, true},
      {"above the upper lip", 0.0f, up32 - 0.5f, 1.0f, false},
      {"below the lower lip", 0.0f, low32 + 0.5f, 1.0f, false},
      {"just inside the interpolated lower lip", 3.4375f, mid_low - 0.05f, 1.0f, true},
      {"just past the interpolated lower lip", 3.4375f, mid_low + 0.05f, 1.0f, false},
      {"just past the interpolated upper lip", 3.4375f, mid_up - 0.05f, 1.0f, false},
      {"the left end", -220.0f, fx::rift_state().profile.centre[0], 1.0f, false},
      {"the right end", 220.0f, fx::rift_state().profile.centre[64], 1.0f, false},
      {"beyond the rift", 300.0f, 9.0f, 1.0f, false},
      {"a closed rift off its centre line", 0.0f, up32 + 1.0f, 0.0f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(fx::inside_crack(c.x, c.y, c.crack), c.inside) << c.what;
}

// Exact equality is fair here: both offsets are multiples of a quarter, which a float holds
// exactly even after the screen position is added and taken away again.
TEST_F(RiftFigureTest, OffsetIsUnchangedInTheFlatView) {
  for (const fx::FigureOffset o : {fx::FigureOffset{0.0f, 0.0f}, fx::FigureOffset{-37.5f, 120.25f}}) {
    const fx::FigureOffset got = fx::offset_through_view(o.x, o.y, kScreenX, kScreenY);
    EXPECT_EQ(got.x, o.x);
    EXPECT_EQ(got.y, o.y);
  }
}

// Progress runs from 0 to 1 and drives turn, radius, height and alpha together. At 0 the first
// seat is about 50 px left of and above the centre, and the six seats use sprites 154 to 159 in
// order.
TEST_F(RiftFigureTest, RingTurnsShrinksAndFades) {
  const fx::RingLayout start = fx::ring_layout(kScreenX, kScreenY, 0.0f, kTileX, 0);
  ASSERT_TRUE(start.visible);
  EXPECT_FLOAT_EQ(start.alpha, 0.45f);
  EXPECT_EQ(start.entries[0].sprite, 154);
  EXPECT_EQ(start.entries[5].sprite, 159);
  EXPECT_NEAR(start.entries[0].x, kScreenX - 50, 1);
  EXPECT_NEAR(start.entries[0].y, kScreenY - 50, 1);

  // Turned by 2.25 radians, at 5/8 of its radius, flattened to 3/4 and
  // lowered by 30.
  const fx::RingLayout half = fx::ring_layout(kScreenX, kScreenY, 0.5f, kTileX, 0);
  ASSERT_TRUE(half.visible);
  // 0.5^2.5 is about 0.177, so the alpha is still 0.823 x 0.45 = 0.37 at half time: the ring fades
  // slowly at first and faster towards the end.
  EXPECT_NEAR(half.alpha, (1.0f - std::pow(0.5f, 2.5f)) * 0.45f, 1e-6f);
  // Traced from a seat at about (-50, -50): the turn gives (70, -7.5), the radius (44, -4.7), the
  // flattening a y of -3.5 and the lowering 26.5. The expected whole pixels are compared exactly,
  // so a change of rounding shows up here.
  EXPECT_EQ(half.entries[0].x, kScreenX + 43);
  EXPECT_EQ(half.entries[0].y, kScreenY + 26);

  // The end itself is already invisible, so a caller needs no check of its own for progress 1.
  EXPECT_FALSE(fx::ring_layout(kScreenX, kScreenY, 1.0f, kTileX, 0).visible);
}

// The frames fit a shift of 397 ms per column. Column 10 at 1000 ms counts as 4970, step 49, shown
// as frame 1 because 48 steps are whole cycles; at 1030 ms it reaches 5000 and the next frame.
// Column -1 counts as 603, step 6, so a negative column must not upset the sum.
TEST_F(RiftFigureTest, RingFrameRunsAtTenPerSecondOffsetByColumn) {
  struct Case {
    int tile_x;
    std::uint32_t now;
    int frame;
  };
  for (const Case c : {Case{10, 1000, 1}, Case{10, 1029, 1}, Case{10, 1030, 2}, Case{10, 1130, 3}, Case{0, 1150, 11},
                       Case{-1, 1000, 6}}) {
    EXPECT_EQ(fx::ring_layout(0, 0, 0.0f, c.tile_x, c.now).frame, c.frame) << c.tile_x << " " << c.now;
  }
}

TEST_F(RiftFigureTest, RingDrawsEachSpriteAtItsSeatWithTheRingsAlpha) {
  const std::vector<PlacementSprite*> ring = install_ring();
  game.effect_sprites.erase(157);
  fx::draw_ring(game, kScreenX, kScreenY, 0.5f, 1000);
  // draw_ring is not given a column and takes it from the rift state, hence kTileX here. The
  // expected layout is recomputed with the same inputs, so this test covers the passing on of
  // values; the numbers themselves are checked in the layout tests above.
  const fx::RingLayout layout = fx::ring_layout(kScreenX, kScreenY, 0.5f, kTileX, 1000);
  for (int i = 0; i < fx::kRingSprites; ++i) {
    if (i == 3) continue;  // a missing sprite is skipped
    ASSERT_EQ(ring[static_cast<std::size_t>(i)]->draws().size(), 1u) << i;
    const auto& d = ring[static_cast<std::size_t>(i)]->draws()[0];
    EXPECT_EQ(d.x, layout.entries[static_cast<std::size_t>(i)].x) << i;
    EXPECT_EQ(d.y, layout.entries[static_cast<std::size_t>(i)].y) << i;
    EXPECT_EQ(d.frame, 1) << i;
    EXPECT_FLOAT_EQ(d.params.alpha, layout.alpha) << i;
  }
  for (PlacementSprite* s : ring) s->clear();
  // At progress 1 the layout is not visible, and nothing may reach the sheets.
  fx::draw_ring(game, kScreenX, kScreenY, 1.0f, 1000);
  for (PlacementSprite* s : {ring[0], ring[1], ring[2], ring[4], ring[5]}) EXPECT_TRUE(s->draws().empty());
}

// ---- strips

fx::FigureFrame frame_of(int w, int h) {
  // The frame's top-left corner lies 4 px left of and 60 px above the foot. w and h are in screen
  // pixels and scale is texels per pixel, so a frame 40 px high covers 80 texels from v = 50.
  fx::FigureFrame f;
  f.x = 100.0f;
  f.y = 50.0f;
  f.w = w;
  f.h = h;
  f.pivot_x = -4.0f;
  f.pivot_y = -60.0f;
  f.scale = 2.0f;
  return f;
}

struct StripBox {
  float left, top, right, bottom, u0, v0, u1, v1;
};
// Strip k's box from its two triangles (top-left, top-right, bottom-right).
StripBox strip(const std::vector<fx::RiftVertex>& list, std::size_t k) {
  // Vertices 0 and 2 of the six are opposite corners, enough to describe an upright box. The list
  // is indexed unchecked, so tests assert its size first.
  const fx::RiftVertex& tl = list[6 * k];
  const fx::RiftVertex& br = list[6 * k + 2];
  return {tl.x, tl.y, br.x, br.y, tl.u, tl.v, br.u, br.v};
}

// A width of 7 splits into 3, 3 and 1, while 6 gives exactly two strips with no empty third one.
TEST_F(RiftFigureTest, StripsAreThreePixelsWideAndTheLastTakesTheRest) {
  struct Case {
    int width;
    std::vector<float> widths;
  };
  for (const Case& c : {Case{7, {3, 3, 1}}, Case{2, {2}}, Case{6, {3, 3}}, Case{1, {1}}}) {
    fx::RiftEnvelope e;
    e.pose = 0;
    e.sink = 10.0f;
    const fx::FigureLayers layers = fx::build_figure_strips(e, frame_of(c.width, 40), fx::ClipAxes{}, kScreenX, kScreenY);
    ASSERT_EQ(layers.figure.size(), 6 * c.widths.size()) << c.width;
    EXPECT_TRUE(layers.glow.empty());
    // Each strip must start where the one before it ended, so x is carried over from b.right: a
    // gap or an overlap fails at the next strip.
    float x = kScreenX - 4.0f;
    for (std::size_t k = 0; k < c.widths.size(); ++k) {
      const StripBox b = strip(layers.figure, k);
      EXPECT_FLOAT_EQ(b.left, x) << c.width << " strip " << k;
      EXPECT_FLOAT_EQ(b.right - b.left, c.widths[k]) << c.width << " strip " << k;
      EXPECT_FLOAT_EQ(b.top, kScreenY + 10.0f - 60.0f);
      EXPECT_FLOAT_EQ(b.bottom - b.top, 40.0f) << "clip off: the whole frame";
      // Texture positions advance at two texels a pixel: the second strip starts 3 px in, so its
      // u0 is 106.
      EXPECT_FLOAT_EQ(b.u0, 100.0f + 2.0f * (x - (kScreenX - 4.0f)));
      EXPECT_FLOAT_EQ(b.u1 - b.u0, 2.0f * c.widths[k]);
      EXPECT_FLOAT_EQ(b.v0, 50.0f);
      EXPECT_FLOAT_EQ(b.v1, 50.0f + 80.0f);
      x = b.right;
    }
    // With channels that stop at 255, the sum reaches 1020 only when all four are full, so the
    // strips are drawn untinted and opaque.
    for (const fx::RiftVertex& v : layers.figure) EXPECT_EQ(v.r + v.g + v.b + v.a, 4 * 255);
  }
}

// The offset puts the foot at y = 200 and the frame's top at 140. Of the 80 px only the 60 above
// the foot line remain, and the texture is cut to 120 texels to match instead of being squeezed.
TEST_F(RiftFigureTest, ClippedStripsOutsideTheRiftEndAtTheFootLine) {
  fx::RiftEnvelope e;
  e.pose = 0;
  e.clip = 1;
  e.crack = 1.0f;
  e.offset_y = -100.0f;  // the foot well above the rift
  const fx::FigureLayers layers = fx::build_figure_strips(e, frame_of(7, 80), fx::ClipAxes{}, kScreenX, kScreenY);
  ASSERT_EQ(layers.figure.size(), 18u);
  for (std::size_t k = 0; k < 3; ++k) {
    const StripBox b = strip(layers.figure, k);
    EXPECT_FLOAT_EQ(b.top, kScreenY - 160.0f);
    EXPECT_FLOAT_EQ(b.bottom, kScreenY - 100.0f) << "cut at the foot, " << k;
    EXPECT_FLOAT_EQ(b.v1 - b.v0, 2.0f * 60.0f);
  }
  // Sunk below its foot line, the figure is hidden altogether.
  e.sink = 80.0f;
  // The sink moves the frame but not the foot line: the top is now at 140 + 80 = 220, below the
  // foot at 200, so no strip is left.
  EXPECT_TRUE(fx::build_figure_strips(e, frame_of(7, 80), fx::ClipAxes{}, kScreenX, kScreenY).figure.empty());
}

TEST_F(RiftFigureTest, ClippedStripsInsideTheRiftReachTheNearLip) {
  fx::RiftEnvelope e;
  e.pose = 0;
  e.clip = 1;
  e.crack = 1.0f;
  e.sink = 100.0f;  // top 40 below the foot
  const fx::FigureLayers layers = fx::build_figure_strips(e, frame_of(7, 40), fx::ClipAxes{}, kScreenX, kScreenY);
  ASSERT_EQ(layers.figure.size(), 18u);
  for (std::size_t k = 0; k < 3; ++k) {
    const StripBox b = strip(layers.figure, k);
    // The cut is decided per strip, at its middle column: the first strip spans -4 to -1 and is
    // measured at x = -2.5.
    const float centre = (b.left + b.right) / 2.0f - kScreenX;
    const float lip = lower_lip_at(centre, 1.0f) - 40.0f;
    const float v = b.bottom - b.top;
    EXPECT_LE(v, lip) << k;
    // The visible height may stop up to 1.5 px short of the lip but never pass it, which would
    // draw the figure over the ground in front.
    EXPECT_GT(v, lip - 1.5f) << k;
    EXPECT_TRUE(fx::inside_crack(centre, 40.0f + v, 1.0f)) << k;
  }
}

// The frame is 2 px wide, so it makes a single strip, and 200 px high, so the lip ends it and not
// the frame's own bottom.
TEST_F(RiftFigureTest, ClippedStripsCountTheOffsetOnce) {
  fx::RiftEnvelope e;
  e.pose = 0;
  e.clip = 1;
  e.crack = 1.0f;
  // Near the rift's right end: twice the offset would lie beyond it.
  e.offset_x = 150.0f;
  // Sample 54 lies at x = 151.25, so this sets the foot close to the rift's centre line at that
  // offset.
  e.offset_y = fx::rift_state().profile.centre[54];
  const fx::FigureFrame f = frame_of(2, 200);
  const fx::FigureLayers layers = fx::build_figure_strips(e, f, fx::ClipAxes{}, kScreenX, kScreenY);
  ASSERT_EQ(layers.figure.size(), 6u);
  // The strip's middle is at 147. With the offset counted twice it would be at 297, past the end
  // at 220, and the strip would be cut at the foot line instead of the lip.
  const float x = 150.0f - 4.0f + 1.0f;
  const float v = strip(layers.figure, 0).bottom - strip(layers.figure, 0).top;
  const float lip = lower_lip_at(x, 1.0f) - (e.offset_y - 60.0f);
  EXPECT_LE(v, lip);
  EXPECT_GT(v, lip - 1.5f);
}

TEST_F(RiftFigureTest, ClippedStripsGlowTowardsTheRift) {
  fx::RiftEnvelope e;
  e.pose = 0;
  e.clip = 1;
  e.crack = 1.0f;
  e.glow = 1.0f;
  e.sink = 100.0f;
  // Sink 100 and pivot -60 put the top at 40. The top alpha then works out as 0.395 x 0.55 x 255 =
  // 55.4, stored as 55.
  const fx::FigureLayers layers = fx::build_figure_strips(e, frame_of(7, 40), fx::ClipAxes{}, kScreenX, kScreenY);
  // The glow repeats the figure's strips vertex for vertex, so entries 0 and 2 are the top-left
  // and bottom-right corners of the first strip in both lists.
  ASSERT_EQ(layers.glow.size(), layers.figure.size());
  const fx::RiftVertex& top = layers.glow[0];
  const fx::RiftVertex& bottom = layers.glow[2];
  EXPECT_EQ(top.r, 255);
  EXPECT_EQ(top.g, 107);
  EXPECT_EQ(top.b, 31);
  // top_local 40: (70/130)^1.5 x 0.55 of full strength.
  EXPECT_EQ(top.a, 55);
  EXPECT_GT(bottom.a, top.a) << "stronger nearer the rift";
  EXPECT_EQ(top.x, layers.figure[0].x);
  EXPECT_EQ(bottom.y, layers.figure[2].y);

  e.glow = 0.01f;  // too faint to draw
  EXPECT_TRUE(fx::build_figure_strips(e, frame_of(7, 40), fx::ClipAxes{}, kScreenX, kScreenY).glow.empty());
  // Full glow is restored first, so only the switched-off clip can explain the empty list.
  e.glow = 1.0f;
  e.clip = 0;
  EXPECT_TRUE(fx::build_figure_strips(e, frame_of(7, 40), fx::ClipAxes{}, kScreenX, kScreenY).glow.empty());
}

// Screen y grows downwards, so towards the viewer is +y. The figure's offset has no effect on the
// axes in this view.
TEST_F(RiftFigureTest, ClipAxesLookDownTheScreenInTheFlatView) {
  const fx::ClipAxes axes = fx::clip_axes(fx::rift_state(), {30.0f, 40.0f});
  EXPECT_EQ(axes.right.x, 1.0f);
  EXPECT_EQ(axes.right.y, 0.0f);
  EXPECT_EQ(axes.toward_viewer.x, 0.0f);
  EXPECT_EQ(axes.toward_viewer.y, 1.0f);
}

// Sheets are keyed by pose x 8 + direction + 20975, with directions 1 to 8. Pose 5 facing 8 finds
// pose 3 under 21007. The fallback keeps the direction: facing 7 finds nothing, as only direction
// 8 of pose 3 is installed.
TEST_F(RiftFigureTest, FigureSheetFallsBackToPoseThreeOnlyForPoseFive) {
  auto* pose3 = new qm::test::RecordingSprite;
  game.sprites.set(3 * 8 + 8 + 20975, pose3);
  auto* pose0 = new qm::test::RecordingSprite;
  game.sprites.set(0 * 8 + 1 + 20975, pose0);
  EXPECT_EQ(fx::figure_sprite(game, 5, 8), pose3);
  EXPECT_EQ(fx::figure_sprite(game, 5, 12), pose3) << "direction clamped to 8";
  EXPECT_EQ(fx::figure_sprite(game, 0, -3), pose0) << "direction clamped to 1";
  EXPECT_EQ(fx::figure_sprite(game, 4, 8), nullptr);
  EXPECT_EQ(fx::figure_sprite(game, 5, 7), nullptr);
}

// ---- at the rift's tile

TEST_F(RiftFigureTest, TileDrawsRingOnlyForSinkAndReturnAtTheRiftsTile) {
  const std::vector<PlacementSprite*> ring = install_ring();
  struct Case {
    std::int32_t kind;
    bool active;
    int tile_x, tile_y;
    bool drawn;
  };
  for (const Case c : {Case{fx::kRiftSink, true, kTileX, kTileY, true}, Case{fx::kRiftReturn, true, kTileX, kTileY, true},
                       Case{fx::kRiftRise, true, kTileX, kTileY, false}, Case{fx::kRiftOpen, true, kTileX, kTileY, false},
                       Case{fx::kRiftSink, true, kTileX + 1, kTileY, false}, Case{fx::kRiftSink, true, kTileX, kTileY - 1, false},
                       Case{fx::kRiftSink, false, kTileX, kTileY, false}}) {
    fx::rift_state().kind = c.kind;
    fx::rift_state().active = c.active;
    // Emptied before each case so the count belongs to that case alone. The first seat stands for
    // the whole ring.
    ring[0]->clear();
    fx::draw_rift_at_tile(game, c.tile_x, c.tile_y, kScreenX, kScreenY);
    EXPECT_EQ(ring[0]->draws().size(), c.drawn ? 1u : 0u) << c.kind << " " << c.tile_x << "," << c.tile_y;
  }
}

// The offsets are rounded to the nearest pixel: 40.4 becomes 40 and -19.6 becomes -20, where
// cutting off the fraction would give -19.
TEST_F(RiftFigureTest, RingFollowsTheWalkBackOffset) {
  const std::vector<PlacementSprite*> ring = install_ring();
  fx::RiftState& s = fx::rift_state();
  s.kind = fx::kRiftReturn;
  s.envelope.offset_x = 40.4f;
  s.envelope.offset_y = -19.6f;
  fx::draw_rift_at_tile(game, kTileX, kTileY, kScreenX, kScreenY);
  ASSERT_EQ(ring[0]->draws().size(), 1u);
  const fx::RingLayout layout = fx::ring_layout(kScreenX + 40, kScreenY - 20, 0.0f, kTileX, 100000);
  EXPECT_EQ(ring[0]->draws()[0].x, layout.entries[0].x);
  EXPECT_EQ(ring[0]->draws()[0].y, layout.entries[0].y);
}

TEST_F(RiftFigureTest, TilePlacementAnchorsTheDrawsAndComesBack) {
  const std::vector<PlacementSprite*> ring = install_ring();
  render::SpriteDrawState before = render::save_sprite_draw_state();
  // Each value set here differs from what the rift's draw needs, so the test sees both that it is
  // replaced during the draw and that it returns afterwards.
  before.options.ground_aligned = true;
  before.options.anchor_x = 5.0f;
  before.options.depth_bias = 3.0f;
  before.drawing_in_view = true;
  render::restore_sprite_draw_state(before);
  qm::shared::sprite::hd_subframe_phase = 0.25f;
  // The figure has no sheet in this test, so the subframe phase must also come back when the
  // figure cannot be drawn.
  fx::rift_state().envelope.pose = 0;  // no sprite for the figure
  fx::rift_state().envelope.frame_fraction = 0.75f;

  fx::draw_rift_at_tile(game, kTileX, kTileY, kScreenX, kScreenY);
  ASSERT_EQ(ring[2]->options.size(), 1u);
  const render::ViewOptions& during = ring[2]->options[0];
  EXPECT_TRUE(during.anchor_locked);
  EXPECT_TRUE(during.depth_refinement);
  EXPECT_EQ(during.anchor_x, static_cast<float>(kScreenX));
  EXPECT_EQ(during.anchor_y, static_cast<float>(kScreenY));
  EXPECT_FALSE(during.ground_aligned);
  EXPECT_EQ(during.depth_bias, 0.0f);

  // The whole saved state is compared, so a field left changed by the draw fails here even if no
  // line above names it.
  EXPECT_EQ(render::save_sprite_draw_state(), before);
  EXPECT_EQ(qm::shared::sprite::hd_subframe_phase, 0.25f);
  // These are globals, so they are set back to their defaults for whatever runs next.
  render::restore_sprite_draw_state(render::SpriteDrawState{});
  qm::shared::sprite::hd_subframe_phase = 0.0f;
}

}  // namespace
