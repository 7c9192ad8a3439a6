// The snowfall's arithmetic without a driver: the field every scene starts
// with, its first placement at the camera, the step after a pause, flakes
// that reach the ground coming back at the top, the wrap around the camera,
// the camera-facing corners and the flake image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "client/map3d/render/snow_field.h"
#include "client/map3d/scene/scene.h"
#include "tests/support/fresh_statics.h"

namespace {

using map3d::snow_t;

constexpr std::size_t kFlakes = 2600;

// A flake takes three floats in the order x, height, y, so the height is in the middle: flake 1
// uses elements 3, 4 and 5.
float x_of(const snow_t& s, std::size_t i) { return s.flakes[i * 3]; }
float height_of(const snow_t& s, std::size_t i) { return s.flakes[i * 3 + 1]; }
float y_of(const snow_t& s, std::size_t i) { return s.flakes[i * 3 + 2]; }

class Map3dSnowField : public ::testing::Test {
 protected:
  void SetUp() override { map3d::make_flakes(snow_); }
  // Every flake but the first high up, so only the first can reach the ground.
  void only_first_low(float height) {
    // One step falls at most 0.1 s * 1.6 m/s = 0.16 m, so flakes at 20 m stay clear of the ground
    // and draw no respawn numbers.
    for (std::size_t i = 1; i < kFlakes; ++i) snow_.flakes[i * 3 + 1] = 20.0f;
    snow_.flakes[1] = height;
  }
  qm::test::FreshStatics fresh_;
  snow_t snow_;
};

// Before placement the positions are offsets from the camera: 80 m square and 28 m high, with the
// upper bounds excluded. The exact values of flake 0 fix the generator's sequence and the order in
// which it fills the fields.
TEST_F(Map3dSnowField, TheFieldStartsAtThePinnedFirstFlakeAndStaysInItsBox) {
  ASSERT_EQ(snow_.flakes.size(), kFlakes * 3);
  ASSERT_EQ(snow_.fall_speeds.size(), kFlakes);
  ASSERT_EQ(snow_.phases.size(), kFlakes);
  EXPECT_FLOAT_EQ(x_of(snow_, 0), -25.5784264f);
  EXPECT_FLOAT_EQ(height_of(snow_, 0), 1.9125905f);
  EXPECT_FLOAT_EQ(y_of(snow_, 0), -38.4419823f);
  EXPECT_FLOAT_EQ(snow_.fall_speeds[0], 1.29824829f);
  EXPECT_FLOAT_EQ(snow_.phases[0], 2.90901232f);
  for (std::size_t i = 0; i < kFlakes; ++i) {
    ASSERT_GE(x_of(snow_, i), -40.0f);
    ASSERT_LT(x_of(snow_, i), 40.0f);
    ASSERT_GE(y_of(snow_, i), -40.0f);
    ASSERT_LT(y_of(snow_, i), 40.0f);
    ASSERT_GE(height_of(snow_, i), 0.0f);
    ASSERT_LT(height_of(snow_, i), 28.0f);
    ASSERT_GE(snow_.fall_speeds[i], 0.7f);
    ASSERT_LT(snow_.fall_speeds[i], 1.6f);
    ASSERT_GE(snow_.phases[i], 0.0f);
    ASSERT_LT(snow_.phases[i], 6.28f);
  }
  EXPECT_FALSE(snow_.flakes_placed);
  // A negative time marks a clock that hasn't started; the first advance_flakes looks for it.
  EXPECT_LT(snow_.last_snow_time, 0.0f);
}

TEST_F(Map3dSnowField, EveryNewFieldIsTheSameAndIsPlacedAtTheCameraOnce) {
  snow_t other;
  map3d::make_flakes(other);
  EXPECT_EQ(other.flakes, snow_.flakes);
  EXPECT_EQ(other.fall_speeds, snow_.fall_speeds);

  map3d::place_flakes(other, 500.0f, -300.0f);
  // Ignored because flakes_placed is already set; a second shift would move the field to 1400,
  // 600. Heights don't depend on the camera.
  map3d::place_flakes(other, 900.0f, 900.0f);
  EXPECT_TRUE(other.flakes_placed);
  for (std::size_t i = 0; i < kFlakes; ++i) {
    ASSERT_FLOAT_EQ(x_of(other, i), x_of(snow_, i) + 500.0f);
    ASSERT_FLOAT_EQ(y_of(other, i), y_of(snow_, i) - 300.0f);
    ASSERT_FLOAT_EQ(height_of(other, i), height_of(snow_, i));
  }
}

TEST_F(Map3dSnowField, TheFirstFrameOnlyStartsTheClock) {
  const std::vector<float> before = snow_.flakes;
  // There is no earlier time to measure from, so the step is nothing and only the time is stored.
  // Without that, 12 s would count as a pause.
  map3d::advance_flakes(snow_, 12.0f, 0.0f, 0.0f);
  EXPECT_EQ(snow_.flakes, before);
  EXPECT_FLOAT_EQ(snow_.last_snow_time, 12.0f);
}

TEST_F(Map3dSnowField, APauseMovesTheFlakesByAtMostATenthOfASecondOfFall) {
  struct gap_case {
    float gap;
    float fallen_seconds;
  };
  const gap_case cases[] = {{0.04f, 0.04f}, {0.1f, 0.1f}, {0.5f, 0.1f}, {30.0f, 0.1f}, {-2.0f, 0.0f}};
  for (const gap_case& c : cases) {
    snow_t snow;
    map3d::make_flakes(snow);
    only_first_low(25.0f);
    // only_first_low works on the fixture's field, so its flakes are copied over. The speeds
    // already agree, since every new field is the same.
    snow.flakes = snow_.flakes;
    // Starts the clock, so the second call measures exactly the gap.
    map3d::advance_flakes(snow, 100.0f, 0.0f, 0.0f);
    const float x = x_of(snow, 0);
    const float y = y_of(snow, 0);
    map3d::advance_flakes(snow, 100.0f + c.gap, 0.0f, 0.0f);
    EXPECT_NEAR(height_of(snow, 0), 25.0f - c.fallen_seconds * snow.fall_speeds[0], 1e-4f) << c.gap;
    // The sway reaches at most 0.35 and 0.25 m per second.
    EXPECT_LE(std::fabs(x_of(snow, 0) - x), 0.35f * c.fallen_seconds + 1e-5f) << c.gap;
    EXPECT_LE(std::fabs(y_of(snow, 0) - y), 0.25f * c.fallen_seconds + 1e-5f) << c.gap;
  }
}

TEST_F(Map3dSnowField, AFlakeBelowTheGroundComesBack28MetresUpAtThePinnedRespawnPlaces) {
  const float cx = 300.0f;
  const float cy = -120.0f;
  // Placing the field around the camera first keeps the wrap out of the way, so a changed x or y
  // can only come from the respawn.
  map3d::place_flakes(snow_, cx, cy);
  only_first_low(0.01f);
  map3d::advance_flakes(snow_, 5.0f, cx, cy);
  map3d::advance_flakes(snow_, 5.1f, cx, cy);
  // The 28 m are added to where the flake ended, not assigned: 0.01 - 0.13 = -0.12 becomes 27.88.
  // The new x and y are offsets from the camera.
  EXPECT_NEAR(height_of(snow_, 0), 0.01f - 0.1f * snow_.fall_speeds[0] + 28.0f, 1e-4f);
  EXPECT_NEAR(x_of(snow_, 0), cx + 1.38382912f, 1e-4f);
  EXPECT_NEAR(y_of(snow_, 0), cy + 13.5277653f, 1e-4f);

  // The respawn generator belongs to the process: the next flake to land
  // takes its next numbers, not the first ones again.
  snow_t second;
  map3d::make_flakes(second);
  map3d::place_flakes(second, cx, cy);
  for (std::size_t i = 0; i < kFlakes; ++i) second.flakes[i * 3 + 1] = 20.0f;
  second.flakes[1] = 0.01f;
  map3d::advance_flakes(second, 5.0f, cx, cy);
  map3d::advance_flakes(second, 5.1f, cx, cy);
  // Shows that the flake did respawn, so the different x below comes from later numbers and not
  // from a flake that never landed.
  EXPECT_GT(height_of(second, 0), 27.0f);
  EXPECT_FALSE(std::fabs(x_of(second, 0) - (cx + 1.38382912f)) < 1e-4f);
  EXPECT_GE(x_of(second, 0), cx - 40.0f);
  EXPECT_LT(x_of(second, 0), cx + 40.0f);
  EXPECT_GE(y_of(second, 0), cy - 40.0f);
  EXPECT_LT(y_of(second, 0), cy + 40.0f);
}

TEST_F(Map3dSnowField, TheFieldWrapsIntoTheSquareAroundAMovedCamera) {
  map3d::place_flakes(snow_, 0.0f, 0.0f);
  map3d::advance_flakes(snow_, 1.0f, 0.0f, 0.0f);
  const std::vector<float> before = snow_.flakes;
  // The camera walked 1000 m east and 35 m south in one frame.
  const float cx = 1000.0f;
  const float cy = -35.0f;
  // The same time as the call before gives a step of zero, so there is no fall or sway and the
  // wrap alone moves the flakes.
  map3d::advance_flakes(snow_, 1.0f, cx, cy);
  for (std::size_t i = 0; i < kFlakes; ++i) {
    ASSERT_GE(x_of(snow_, i), cx - 40.0f);
    ASSERT_LT(x_of(snow_, i), cx + 40.0f);
    ASSERT_GE(y_of(snow_, i), cy - 40.0f);
    ASSERT_LT(y_of(snow_, i), cy + 40.0f);
    // Whole steps of 80 m: the field keeps its pattern.
    const float moved_x = (x_of(snow_, i) - before[i * 3]) / 80.0f;
    const float moved_y = (y_of(snow_, i) - before[i * 3 + 2]) / 80.0f;
    ASSERT_NEAR(moved_x, std::round(moved_x), 1e-4f);
    ASSERT_NEAR(moved_y, std::round(moved_y), 1e-4f);
  }
}

TEST_F(Map3dSnowField, CornersFaceTheCameraAroundTheFlakeInMapPixels) {
  const float s = 0.02f;
  const std::array<float, 3> right{0.0f, 1.0f, 0.0f};
  const std::array<float, 3> up{0.6f, 0.0f, 0.8f};
  // Twelve floats per flake, four corners of x, y, z. The fill of -1 makes a corner that was never
  // written stand out.
  std::vector<float> out(kFlakes * 12, -1.0f);
  map3d::build_flake_quads(snow_, s, right, up, out.data());
  // Half a flake's side is 0.055 m, or 2.75 map pixels at this scale.
  const float k = 0.055f / s;
  const float factors[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const std::size_t i : {std::size_t{0}, std::size_t{1299}, kFlakes - 1}) {
    const float cx = x_of(snow_, i) / s;
    const float cy = y_of(snow_, i) / s;
    // The quad is drawn 0.9 m below the stored height: flake 0 at 1.91 m comes out at 1.01 m, or
    // about 50.6 pixels.
    const float cz = (height_of(snow_, i) - 0.9f) / s;
    for (int c = 0; c < 4; ++c) {
      const float a = factors[c][0] * k;
      const float b = factors[c][1] * k;
      const float* p = &out[i * 12 + static_cast<std::size_t>(c) * 3];
      // The corners are written with the height last, unlike the flakes array. Right has only a y
      // part and up has none, so each axis checks one vector: the third corner is off by 1.65,
      // 2.75 and 2.2.
      EXPECT_NEAR(p[0], cx + b * up[0], 1e-2f) << i << " corner " << c;
      EXPECT_NEAR(p[1], cy + a * right[1], 1e-2f) << i << " corner " << c;
      EXPECT_NEAR(p[2], cz + b * up[2], 1e-2f) << i << " corner " << c;
    }
  }
  // In the same corner order as the factors above: the two lower corners get v = 1 and the upper
  // ones v = 0.
  const std::array<float, 8> uv{0, 1, 1, 1, 1, 0, 0, 0};
  EXPECT_EQ(map3d::flake_corner_texcoords(), uv);
}

TEST(Map3dFlakeImage, IsWhiteWithABrightCoreAndAFadingRim) {
  const std::vector<std::uint8_t> image = map3d::flake_image();
  ASSERT_EQ(image.size(), 32u * 32u * 4u);
  const auto alpha = [&](int i, int j) { return image[static_cast<std::size_t>((j * 32 + i) * 4 + 3)]; };
  struct texel {
    int i;
    int j;
    int alpha;
  };
  // With 32 texels a side the centre lies between 15 and 16, so both have the same alpha. It falls
  // off with distance and reaches 0 in the corners, so the quad's square outline doesn't show.
  const texel cases[] = {{15, 15, 247}, {16, 16, 247}, {23, 15, 171}, {24, 15, 155},
                         {31, 15, 10},  {8, 8, 111},   {0, 0, 0},     {31, 31, 0}};
  for (const texel& c : cases) EXPECT_EQ(alpha(c.i, c.j), c.alpha) << c.i << ", " << c.j;
  // Even fully transparent texels are white, so filtering between neighbours can't pull a dark
  // edge into the rim.
  for (std::size_t p = 0; p < image.size(); p += 4) {
    ASSERT_EQ(image[p], 255);
    ASSERT_EQ(image[p + 1], 255);
    ASSERT_EQ(image[p + 2], 255);
  }
}

}  // namespace
