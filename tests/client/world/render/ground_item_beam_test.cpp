// The beam over a fresh drop: its strength envelope and pulse, the shape of
// its picture, the picture and sparkles it draws, and when it draws nothing.
#include "client/world/render/ground_item_beam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "client/core/game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace {

// The shape as its definition states it, computed here independently.
int expected_mask(int row, int column) {
  // Pixels are sampled at their centres, so the half is added before anything else; row 0 lies at
  // 0.5, and columns 27 and 28 lie half a pixel either side of the axis.
  const double b = row + 0.5;
  const double c = column + 0.5 - 28.0;
  double d = 0.0;
  if (b <= 70.0) {
    // The cone's half-width grows linearly from 2.5 pixels at the tip to 16 at height 70, and e is
    // the distance from the axis as a share of it. At e = 1 the brightness has already fallen to
    // zero, so the edge has no step.
    const double e = std::fabs(c) / (b / 70.0 * 13.5 + 2.5);
    if (e < 1.0) d = (std::pow(b / 70.0, 1.2) * 0.7 + 0.3) * std::pow(1.0 - e * e, 2.0);
  }
  // An ellipse around height 70 with half-axes of 22 and 9 pixels. The test for g > 0 must come
  // before the power below, since a negative base with a fractional exponent gives NaN.
  double g = 1.0 - std::pow(c / 22.0, 2.0) - std::pow((b - 70.0) / 9.0, 2.0);
  if (g > 0.0) {
    g = std::pow(g, 0.8) * 0.95;
    // Where cone and glow overlap the brighter one wins; adding them would leave a bright seam
    // around row 70.
    d = std::max(d, g);
  }
  // The cast truncates, it does not round: at row 70, column 28 the glow gives about 241.55, which
  // becomes 241.
  return static_cast<int>(std::min(d * 255.0, 255.0));
}

int mask_at(int row, int column) {
  // The mask is stored row by row, so the row is multiplied by the width. Neither argument is
  // checked against the picture's bounds.
  return item_light_beam_mask()[static_cast<std::size_t>(row * kItemBeamWidth + column)];
}

TEST(ItemBeamMask, PixelsFollowTheConeAndGlowFormula) {
  const struct {
    int row, column;
  } pixels[] = {{0, 28},  {5, 27},  {20, 30}, {35, 28}, {35, 20}, {50, 40},
                {62, 28}, {66, 10}, {69, 43}, {70, 28}, {72, 6},  {75, 50}};
  // The points cover different branches: (66, 10) lies outside the cone and is lit by the glow
  // alone, while (72, 6) and (75, 50) fall just outside both and must be zero.
  for (const auto& p : pixels) {
    EXPECT_EQ(mask_at(p.row, p.column), expected_mask(p.row, p.column)) << p.row << "," << p.column;
  }
  // Hand-worked points: the glow's centre, and the cone's axis halfway down.
  EXPECT_EQ(mask_at(70, 28), 241);
  // Here b / 70 is about 0.507, so the axis brightness is 0.7 * 0.443 + 0.3 = 0.61; half a pixel
  // off the axis lowers it to 0.606, and 0.606 * 255 is cut to 154.
  EXPECT_EQ(mask_at(35, 28), 154);
}

TEST(ItemBeamMask, OutsideTheConeAndGlowIsZero) {
  // Above the glow (rows 0..60) the cone is at most 16 pixels wide each side;
  // from row 79 on even the glow is over.
  for (int row = 0; row < kItemBeamHeight; ++row) {
    for (int column = 0; column < kItemBeamWidth; ++column) {
      const double c = std::fabs(column + 0.5 - 28.0);
      // Rows 61 to 78 are left out because the glow reaches into them. At row 79 the centre is 9.5
      // below the glow's middle, more than its half-axis of 9.
      const bool outside = row >= 79 || (row <= 60 && c >= 16.0);
      if (outside) {
        ASSERT_EQ(mask_at(row, column), 0) << row << "," << column;
      }
    }
  }
  EXPECT_EQ(mask_at(0, 0), 0);
  EXPECT_EQ(mask_at(87, 55), 0);
  // Comparing addresses shows that both calls return the same object, so a caller may hold on to
  // the reference.
  EXPECT_EQ(&item_light_beam_mask(), &item_light_beam_mask()) << "built once and kept";
}

TEST(ItemBeamStrength, FadesInOver320MsAndOutOverTheLast1100) {
  const struct {
    std::uint32_t remaining;
    float strength;
  } cases[] = {
      {20000, 0.0f},          {15000, 0.0f}, {14999, 1.0f / 320.0f}, {14700, 300.0f / 320},
      {14681, 319.0f / 320},  {14680, 1.0f}, {5000, 1.0f},           {1100, 1.0f},
      {1099, 1099.0f / 1100}, {550, 0.5f},   {1, 1.0f / 1100},
  };
  // The argument is the time left out of 15000 ms, not the time elapsed: 14700 left means 300 ms
  // shown, giving 300 / 320. At 15000 or more the beam has not begun, and below 1100 the strength
  // is the time left divided by 1100.
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(item_beam_strength(c.remaining), c.strength) << c.remaining;
  }
}

TEST(ItemBeamPulse, BreathesAtPoint7HzBetween64And100Percent) {
  // The last clock value exceeds the signed 32-bit range, and its phase is about 17.6 million
  // radians. Neighbouring floats are 2 apart at that size, so a phase kept in single precision
  // would miss the tolerance.
  for (std::uint32_t now : {0u, 357u, 714u, 1000u, 123456u, 4000000000u}) {
    const double expected = std::sin(now / 1000.0 * 2.0 * 3.14159265358979 * 0.7) * 0.18 + 0.82;
    EXPECT_NEAR(item_beam_pulse(now), expected, 1e-5) << now;
  }
  EXPECT_NEAR(item_beam_pulse(0), 0.82f, 1e-6);
  // 357 ms at 0.7 Hz is 0.2499 of a period, practically the peak of the sine, so the value is 0.82
  // + 0.18.
  EXPECT_NEAR(item_beam_pulse(357), 1.0f, 1e-4) << "a quarter period in";
}

// A renderer that keeps a copy of every pixel block it is asked to draw.
class PixelRenderer : public qm::test::RecordingRenderer {
 public:
  PixelRenderer() : RecordingRenderer(std::make_shared<qm::test::CallRecord>()) {}
  struct Block {
    int x, y, w, h, source_w, source_h, blend;
    std::vector<std::uint8_t> rgba;
  };
  std::vector<Block> blocks;
  void draw_pixels(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                   const std::uint8_t* rgba, std::int32_t sw, std::int32_t sh,
                   std::int32_t blend) override {
    // The bytes are copied because the caller's buffer need not outlive this call. Four bytes per
    // source pixel are read, so the length follows the source size and not the drawn size.
    blocks.push_back(
        {x, y, w, h, sw, sh, blend,
         std::vector<std::uint8_t>(rgba, rgba + static_cast<std::size_t>(sw * sh * 4))});
  }
};

class ItemBeamDraw : public ::testing::Test {
 protected:
  ItemBeamDraw() {
    game.renderer = &renderer;
    game.now_ms = kNow;
  }
  // The game holds a plain pointer to the renderer, and members are destroyed in reverse order, so
  // the renderer goes before the game. Clearing the pointer here keeps the game from holding a
  // dangling one while it is torn down.
  ~ItemBeamDraw() override { game.renderer = nullptr; }

  // Puts a sheet into slot 28, the one the sparkles are drawn from. The returned pointer is for
  // reading the recorded draws and must not be used once the slot has been erased.
  qm::test::RecordingSprite* add_sparkles(int frames) {
    auto* sheet = new qm::test::RecordingSprite(frames);
    game.effect_sprites.set(28, sheet);
    return sheet;
  }

  static constexpr std::uint32_t kNow = 1000;
  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  PixelRenderer renderer;
};

TEST_F(ItemBeamDraw, PictureIsTheMaskTintedByTierAtTheItemPoint) {
  // 14700 ms left gives a strength of 0.9375 and the pulse at 1000 ms is about 0.649, so s is
  // about 0.608. Both factors are below one, so leaving either out would change the alpha.
  const float s = item_beam_strength(14700) * item_beam_pulse(kNow);
  const struct {
    int tier;
    std::uint8_t r, g, b;
  } tiers[] = {{1, 40, 120, 150}, {2, 95, 45, 150}, {3, 204, 178, 74},
               {0, 33, 44, 129},  {9, 33, 44, 129}, {-1, 33, 44, 129}};
  // Tiers 1 to 3 have their own colours; 0, 9 and -1 show that other values, negative ones
  // included, fall back to a shared one.
  for (const auto& t : tiers) {
    renderer.blocks.clear();
    game.draw_item_light_beam(300, 200, 14700, t.tier);
    ASSERT_EQ(renderer.blocks.size(), 1u) << t.tier;
    const PixelRenderer::Block& b = renderer.blocks[0];
    // The picture is placed by its column 28 and row 70, the middle of the glow, so that this
    // point lands on the item: 300 - 28 and 200 - 70.
    EXPECT_EQ(b.x, 272);
    EXPECT_EQ(b.y, 130);
    EXPECT_EQ(b.w, 56);
    EXPECT_EQ(b.h, 88);
    EXPECT_EQ(b.source_w, 56);
    EXPECT_EQ(b.source_h, 88);
    EXPECT_EQ(b.blend, 0);
    // Pixel (0, 0) has a mask value of zero, yet it must still carry the tier's colour; the mask
    // goes into the alpha alone.
    for (const auto& [row, column] : {std::pair{70, 28}, {35, 28}, {0, 0}, {66, 10}}) {
      const std::size_t i = static_cast<std::size_t>((row * 56 + column) * 4);
      EXPECT_EQ(b.rgba[i], t.r);
      EXPECT_EQ(b.rgba[i + 1], t.g);
      EXPECT_EQ(b.rgba[i + 2], t.b);
      // The alpha is capped at 200 of 255 and truncated. For (35, 28) that is 154 * 0.608 * 200 /
      // 255 = 73.5, stored as 73.
      EXPECT_EQ(b.rgba[i + 3],
                static_cast<std::uint8_t>(expected_mask(row, column) * s * 200.0f / 255.0f))
          << row << "," << column;
    }
  }
}

TEST_F(ItemBeamDraw, NothingBeforeItShowsWithoutTimeLeftOrWithoutRenderer) {
  // The sheet has all the frames it needs, so the missing sparkles below are due to the time or
  // the renderer.
  add_sparkles(11);
  game.draw_item_light_beam(300, 200, 15000, 1);
  game.draw_item_light_beam(300, 200, 0, 1);
  game.renderer = nullptr;
  game.draw_item_light_beam(300, 200, 5000, 1);
  EXPECT_TRUE(renderer.blocks.empty());
  EXPECT_TRUE(
      static_cast<qm::test::RecordingSprite*>(game.effect_sprites.get(28))->draws().empty());
}

TEST_F(ItemBeamDraw, FourSparklesRiseAndFadeFromTheItem) {
  qm::test::RecordingSprite* sheet = add_sparkles(11);
  game.draw_item_light_beam(300, 200, 5000, 2);
  // With 5000 ms left the beam is at full strength, so the pulse alone scales the alpha.
  const float s = item_beam_pulse(kNow);
  // Worked by hand for now = 1000: phases 1000, 1375, 250 and 625 of 1500.
  const struct {
    int x, y;
    float rise;
  } expected[] = {{297, 154, 1000.0f / 1500},
                  {301, 136, 1375.0f / 1500},
                  {294, 189, 250.0f / 1500},
                  {304, 171, 625.0f / 1500}};
  ASSERT_EQ(sheet->draws().size(), 4u);
  // The sparkles are 375 ms apart in a 1500 ms cycle and climb up to 70 pixels, truncated: at
  // phase 1000 the climb is 46.67, so y is 200 - 46 = 154. The alpha falls to zero towards the top
  // of the climb.
  for (std::size_t j = 0; j < 4; ++j) {
    const auto& d = sheet->draws()[j];
    EXPECT_EQ(d.x, expected[j].x) << j;
    EXPECT_EQ(d.y, expected[j].y) << j;
    EXPECT_EQ(d.frame, 3) << j;
    EXPECT_FLOAT_EQ(d.params.alpha, s * 0.5f * (1.0f - expected[j].rise)) << j;
    EXPECT_FLOAT_EQ(d.params.scale, 0.5f);
    EXPECT_EQ(d.params.blend_mode, 1u) << "additive";
  }
}

TEST_F(ItemBeamDraw, SparklesNeedTheirFrameAndTheirSheet) {
  game.now_ms = 180;  // every sparkle on frame 10
  // Ten frames are numbered 0 to 9, so frame 10 is one past the end and must be skipped, not
  // clamped or wrapped.
  qm::test::RecordingSprite* sheet = add_sparkles(10);
  game.draw_item_light_beam(300, 200, 5000, 0);
  EXPECT_TRUE(sheet->draws().empty());
  sheet->set_frame_count(11);
  game.draw_item_light_beam(300, 200, 5000, 0);
  ASSERT_EQ(sheet->draws().size(), 4u);
  EXPECT_EQ(sheet->draws()[0].frame, 10);

  game.effect_sprites.erase(28);
  // The two earlier calls have already left their beams here; without clearing, the count of one
  // would not hold.
  renderer.blocks.clear();
  game.draw_item_light_beam(300, 200, 5000, 0);
  EXPECT_EQ(renderer.blocks.size(), 1u) << "the beam stands without its sparkles";
}

}  // namespace
