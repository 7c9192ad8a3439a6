// Where the storm cloud band puts its clouds, how it tints them and how
// opaque they are, without a GL context.
#include "client/effects/weather/cloud_band.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/effects/weather/cloud_textures.h"

namespace {

// A null result means cloud `k` has no placement at that moment, which lets a test tell a cloud
// that has left the screen from one still crossing it.
const CloudPlacement* find_cloud(const std::vector<CloudPlacement>& clouds, int k) {
  for (const CloudPlacement& c : clouds) {
    if (c.cloud == k) return &c;
  }
  return nullptr;
}

// Repeats the expected vertical sway: ten pixels either way, with `t` in milliseconds slowed by
// 900. The phase is added after that division, so it counts in radians and is 0 for cloud 0. Thus
// bob(1000, 0) is 10 * sin(1.111), about 8.96. Tests subtract it from y to get at the resting
// height.
float bob(std::uint32_t t, int k) {
  return 10.0f * std::sin(static_cast<float>(t) / 900.0f + static_cast<float>((233 * k) % 900));
}

// The intensity is full here, so an empty result comes from the positions and not from the
// opacity.
TEST(CloudBand, NoCloudIsOnScreenWhenTheSweepBegins) {
  EXPECT_TRUE(cloud_band_placements(1.0f, 0, false, 800, 600).empty());
  EXPECT_TRUE(cloud_band_placements(1.0f, 0, true, 1024, 768).empty());
}

TEST(CloudBand, OpacityFollowsTheIntensity) {
  struct Case {
    float intensity;
    int alpha;  // -1: no clouds at all
  };
  // Alpha is 176 times the intensity, held at 255: 0.5 gives 88, and 1.45 gives 255.2, which just
  // reaches the cap. At zero or below, the list is empty instead of holding clear clouds.
  for (const Case& c : {Case{1.0f, 176}, Case{0.5f, 88}, Case{1.45f, 255}, Case{3.0f, 255},
                        Case{0.0f, -1}, Case{-0.5f, -1}}) {
    // The time has to be past 0, when even full intensity places no cloud.
    const auto clouds = cloud_band_placements(c.intensity, 1000, false, 800, 600);
    if (c.alpha < 0) {
      EXPECT_TRUE(clouds.empty()) << c.intensity;
      continue;
    }
    ASSERT_FALSE(clouds.empty()) << c.intensity;
    for (const CloudPlacement& cloud : clouds) EXPECT_EQ(cloud.colour.a, c.alpha) << c.intensity;
  }
}

TEST(CloudBand, TheFirstCloudCrossesFromTheRightEdge) {
  const auto clouds = cloud_band_placements(1.0f, 1000, false, 800, 600);
  const CloudPlacement* first = find_cloud(clouds, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->texture, 0);
  // 860 - 224 puts it at x = 636, well inside the 800 pixel width.
  EXPECT_FLOAT_EQ(first->x, 800.0f + 60.0f - 160.0f * 1.4f);
  EXPECT_FLOAT_EQ(first->y, bob(1000, 0) + 40.0f);
  EXPECT_FLOAT_EQ(first->scale_x, 1.44f);
  EXPECT_FLOAT_EQ(first->scale_y, 0.9f);
  // Ten seconds on it has left past the left edge.
  EXPECT_EQ(find_cloud(cloud_band_placements(1.0f, 10000, false, 800, 600), 0), nullptr);
}

TEST(CloudBand, ALowScreenPutsEveryCloudAtTheSameBaseHeight) {
  for (const int height : {141, 100, 0}) {
    const auto clouds = cloud_band_placements(1.0f, 3000, false, 800, height);
    // At least two clouds are needed, or a shared height would prove nothing.
    ASSERT_GE(clouds.size(), 2u) << height;
    for (const CloudPlacement& c : clouds) {
      EXPECT_NEAR(c.y - bob(3000, c.cloud), 40.0f, 1e-3f) << height << " cloud " << c.cloud;
    }
  }
  const CloudPlacement* second = find_cloud(cloud_band_placements(1.0f, 3000, false, 800, 600), 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->texture, 1);
  EXPECT_NEAR(second->y - bob(3000, 1), 40.0f + 61.0f, 1e-3f);
}

TEST(CloudBand, NightCloudsAreGreyBlueAndDayCloudsNearWhite) {
  struct Case {
    bool night;
    int r, g, b;
  };
  for (const Case& c : {Case{true, 150, 170, 205}, Case{false, 228, 232, 238}}) {
    const auto clouds = cloud_band_placements(1.0f, 2000, c.night, 800, 600);
    // Without this an empty list would skip the loop and pass.
    ASSERT_FALSE(clouds.empty());
    for (const CloudPlacement& cloud : clouds) {
      EXPECT_EQ(cloud.colour.r, c.r);
      EXPECT_EQ(cloud.colour.g, c.g);
      EXPECT_EQ(cloud.colour.b, c.b);
    }
  }
}

TEST(CloudTextures, AreWhiteSoftShapesClearAtTheBorder) {
  for (int i = 0; i < kCloudTextures; ++i) {
    const std::vector<std::uint8_t> pixels = cloud_texture_pixels(i);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kCloudTextureWidth) * kCloudTextureHeight * 4);
    int opaque = 0;
    for (int y = 0; y < kCloudTextureHeight; ++y) {
      for (int x = 0; x < kCloudTextureWidth; ++x) {
        // Rows are stored one after another with four bytes a texel, so `at + 3` is the alpha.
        const std::size_t at = (static_cast<std::size_t>(y) * kCloudTextureWidth + x) * 4;
        ASSERT_EQ(pixels[at], 255);
        ASSERT_EQ(pixels[at + 1], 255);
        ASSERT_EQ(pixels[at + 2], 255);
        const bool border = x == 0 || y == 0 || x == kCloudTextureWidth - 1 || y == kCloudTextureHeight - 1;
        if (border) {
          // The border may keep a trace of alpha, up to 7 of 255.
          EXPECT_LT(pixels[at + 3], 8) << i << " at " << x << "," << y;
        }
        if (pixels[at + 3] > 128) ++opaque;
      }
    }
    // A wholly clear texture would pass the border check, so over a tenth of the texels must also
    // be more than half opaque.
    EXPECT_GT(opaque, kCloudTextureWidth * kCloudTextureHeight / 10) << i;
  }
  EXPECT_NE(cloud_texture_pixels(0), cloud_texture_pixels(1));
}

}  // namespace
