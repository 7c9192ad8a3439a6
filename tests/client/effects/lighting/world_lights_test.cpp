// The light lists' caps and normalisation, the half-resolution splat and
// the halo overlay drawn through a recording renderer.
#include "client/effects/lighting/world_lights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "client/base/static_reset.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "tests/support/recording_backend.h"

namespace {

// Exercises the frame's light lists, the splat of one light into a pixel buffer, and the halo
// overlay. A push normalises a light and adds it to world_lights(), and its halo joins
// halo_lights() only if the light was added. splat_light() adds a light's falloff to a
// half-resolution buffer, and draw_light_halos() splats the halos into an overlay and hands that
// to the renderer. The lists are process-wide, so tests start from reset statics and empty them at
// the end. LightHalos adds a recording renderer whose stored pixels can be read back.
class WorldLights : public ::testing::Test {
 protected:
  void SetUp() override { qm::shared::reset_process_statics(); }
  void TearDown() override { clear_light_lists(); }
};

TEST_F(WorldLights, SixtyFifthPushIsDroppedAndTheFirstSixtyFourKeepTheirOrder) {
  for (int i = 0; i < 65; ++i) push_light(i, 2 * i, 10, 50, 1, 2, 3, 0.0f, 1.0f);
  ASSERT_EQ(world_lights().size(), 64u);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(world_lights()[static_cast<std::size_t>(i)].x, i);
    EXPECT_EQ(world_lights()[static_cast<std::size_t>(i)].y, 2 * i);
  }
  // A projected push falls under the same cap as a plain one.
  push_projected_light(1.0f, 1.0f, 10.0f, 50, 1, 2, 3, 0.0f, 1.0f);
  EXPECT_EQ(world_lights().size(), 64u);
  clear_light_lists();
  EXPECT_TRUE(world_lights().empty());
  push_light(7, 7, 10, 50, 1, 2, 3, 0.0f, 1.0f);
  EXPECT_EQ(world_lights().size(), 1u);
}

TEST_F(WorldLights, PushNormalisesSoftnessAndVerticalScaleAndRefusesEmptyLights) {
  struct Case {
    int radius, strength;
    float softness, vertical_scale;
    bool pushed;
    float stored_softness, stored_scale;
  };
  // A positive softness under 0.01 is raised to 0.01; a negative or NaN one becomes 0, which
  // selects the quadratic falloff. A vertical scale of 0.05 turns into 1 while 0.06 is kept, and
  // NaN also gives 1. A radius or strength of 0 keeps the light out of the list.
  const Case cases[] = {
      {10, 50, 0.005f, 1.0f, true, 0.01f, 1.0f},
      {10, 50, 0.01f, 1.0f, true, 0.01f, 1.0f},
      {10, 50, 0.5f, 0.62f, true, 0.5f, 0.62f},
      {10, 50, -1.0f, 0.0f, true, 0.0f, 1.0f},
      {10, 50, 0.0f, 0.05f, true, 0.0f, 1.0f},
      {10, 50, 0.0f, 0.06f, true, 0.0f, 0.06f},
      {10, 50, std::nanf(""), std::nanf(""), true, 0.0f, 1.0f},
      {0, 50, 0.0f, 1.0f, false, 0.0f, 0.0f},
      {10, 0, 0.0f, 1.0f, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    clear_light_lists();
    push_light(5, 6, c.radius, c.strength, 10, 20, 30, c.softness, c.vertical_scale);
    ASSERT_EQ(world_lights().size(), c.pushed ? 1u : 0u) << c.radius << " " << c.strength;
    // A refused light leaves the list empty, so reading element 0 below would run past its end.
    if (!c.pushed) continue;
    EXPECT_FLOAT_EQ(world_lights()[0].softness, c.stored_softness) << c.softness;
    EXPECT_FLOAT_EQ(world_lights()[0].vertical_scale, c.stored_scale) << c.vertical_scale;
  }
}

TEST_F(WorldLights, ProjectedLightRoundsHalvesAwayFromZero) {
  // Rounding halves to even would give 10, −10 and 20 here instead of 11, −11 and 21.
  push_projected_light(10.5f, -10.5f, 20.5f, 40, 1, 2, 3, 0.0f, 1.0f);
  push_projected_light(3.0f, 4.0f, 0.4f, 40, 1, 2, 3, 0.0f, 1.0f);  // radius rounds to 0
  push_projected_light(3.0f, 4.0f, 0.5f, 40, 1, 2, 3, 0.0f, 1.0f);
  push_projected_light(3.0f, 4.0f, 5.0f, 0, 1, 2, 3, 0.0f, 1.0f);
  // Far beyond the i32 range: held at its ends, never wrapped.
  push_projected_light(1.0e12f, -1.0e12f, 5.0f, 40, 1, 2, 3, 0.0f, 1.0f);
  // Five pushes leave three lights, since the second has radius 0 after rounding and the fourth
  // has strength 0. Index 1 is therefore the third push and index 2 the last.
  ASSERT_EQ(world_lights().size(), 3u);
  EXPECT_EQ(world_lights()[0].x, 11);
  EXPECT_EQ(world_lights()[0].y, -11);
  EXPECT_EQ(world_lights()[0].radius, 21);
  EXPECT_EQ(world_lights()[1].radius, 1);
  EXPECT_EQ(world_lights()[2].x, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(world_lights()[2].y, std::numeric_limits<std::int32_t>::min());
}

TEST_F(WorldLights, HaloFollowsOnlyAnAddedLightWithAPositiveHalo) {
  push_projected_light_with_halo(100.0f, 50.0f, 30.0f, 60, 255, 100, 0, 0.25f, 0.0f, 0.62f);
  ASSERT_EQ(world_lights().size(), 1u);
  ASSERT_EQ(halo_lights().size(), 1u);
  const WorldLight& halo = halo_lights()[0];
  EXPECT_EQ(halo.x, 100);
  EXPECT_EQ(halo.y, 50);
  EXPECT_EQ(halo.radius, 30);
  EXPECT_EQ(halo.strength, 60);
  EXPECT_EQ(halo.red, 28);    // 255 × 0.25 × 110 / 255 = 27.5
  EXPECT_EQ(halo.green, 11);  // 10.78
  EXPECT_EQ(halo.blue, 0);
  EXPECT_FLOAT_EQ(halo.vertical_scale, 0.62f);

  // A halo of 0 or below costs only the halo: the two lights are still listed, so the lights go
  // from 1 to 3 while the halos stay at 1.
  push_projected_light_with_halo(1.0f, 1.0f, 30.0f, 60, 255, 100, 0, 0.0f, 0.0f, 1.0f);
  push_projected_light_with_halo(1.0f, 1.0f, 30.0f, 60, 255, 100, 0, -1.0f, 0.0f, 1.0f);
  EXPECT_EQ(world_lights().size(), 3u);
  EXPECT_EQ(halo_lights().size(), 1u);

  // The radius rounds to 0 and the light is refused, so its halo must not be listed alone.
  push_projected_light_with_halo(1.0f, 1.0f, 0.4f, 60, 255, 100, 0, 1.0f, 0.0f, 1.0f);
  EXPECT_EQ(world_lights().size(), 3u);
  EXPECT_EQ(halo_lights().size(), 1u);

  while (world_lights().size() < kWorldLightMax) push_light(0, 0, 5, 5, 1, 1, 1, 0.0f, 1.0f);
  // The list is full, so the light is dropped and its halo with it.
  push_projected_light_with_halo(1.0f, 1.0f, 30.0f, 60, 255, 100, 0, 1.0f, 0.0f, 1.0f);
  EXPECT_EQ(halo_lights().size(), 1u);
}

// ---- splat_light

constexpr int kW = 100;
constexpr int kH = 80;

// The three colour channels share one value and every fourth byte holds the alpha, so a test can
// check colour and alpha apart.
std::vector<std::uint8_t> buffer_of(std::uint8_t colour, std::uint8_t alpha, int w = kW,
                                    int h = kH) {
  std::vector<std::uint8_t> b(static_cast<std::size_t>(w) * h * 4, colour);
  for (std::size_t i = 3; i < b.size(); i += 4) b[i] = alpha;
  return b;
}

// Rows are packed at four bytes a pixel: (50, 40) in a 100-wide buffer starts at byte (40 × 100 +
// 50) × 4 = 16200. w must be the width the buffer was made with, and the pointer is good only
// while b lives.
const std::uint8_t* pixel(const std::vector<std::uint8_t>& b, int x, int y, int w = kW) {
  return &b[(static_cast<std::size_t>(y) * w + x) * 4];
}

// Builds a light without the push functions, so splat_light() can be given values that a push
// would normalise or refuse.
WorldLight light_at(int x, int y, int radius, int strength, int r, int g, int b,
                    float softness = 0.0f, float vertical_scale = 1.0f) {
  return WorldLight{x, y, radius, strength, r, g, b, softness, vertical_scale};
}

TEST_F(WorldLights, SplatUsesHalfResolutionAndBothFalloffs) {
  // Centre (50, 40) in the buffer, radius 20.
  auto quadratic = buffer_of(0, 255);
  // Position and radius are halved: (100, 80) with radius 40 becomes (50, 40) with radius 20.
  // Distances run to pixel centres, so even the middle pixel is half a pixel off on both axes and
  // gets 0.9975 × 200 = 199.5, cut to 199.
  splat_light(quadratic.data(), kW, kH, light_at(100, 80, 40, 100, 200, 100, 0));
  // Pixel (50, 40): K = (0.25 + 0.25) / 400, (1 − K)² = 0.9975.
  EXPECT_EQ(pixel(quadratic, 50, 40)[0], 199);
  EXPECT_EQ(pixel(quadratic, 50, 40)[1], 99);
  EXPECT_EQ(pixel(quadratic, 50, 40)[2], 0);
  // Half-way out (dx 10.5): (1 − 110.5/400)² × 200 = 104.7.
  EXPECT_EQ(pixel(quadratic, 60, 40)[0], 104);
  EXPECT_EQ(pixel(quadratic, 70, 40)[0], 0);  // on the rim: K ≥ 1
  EXPECT_EQ(pixel(quadratic, 50, 19)[0], 0);

  auto rational = buffer_of(0, 255);
  // A softness above 0 selects the rational curve. Taking off the base and scaling by 1 / (1 −
  // 0.2) makes it 1 at K = 0 and 0 at K = 1, so this light also fades out at its radius without a
  // step.
  splat_light(rational.data(), kW, kH, light_at(100, 80, 40, 100, 200, 100, 0, 0.5f));
  // q = 4, base 0.2, scale 1.25: (1 / 1.005 − 0.2) × 1.25 × 200 = 198.76.
  EXPECT_EQ(pixel(rational, 50, 40)[0], 198);
  // K = 0.27625: (1 / 2.105 − 0.2) × 1.25 × 200 = 68.8.
  EXPECT_EQ(pixel(rational, 60, 40)[0], 68);
  EXPECT_EQ(pixel(rational, 70, 40)[0], 0);

  auto flat = buffer_of(0, 255);
  splat_light(flat.data(), kW, kH, light_at(100, 80, 40, 100, 200, 100, 0, 0.0f, 0.5f));
  // The vertical radius is 20 × 0.5 = 10. Row 47 is 7.5 from the centre and lit, row 52 is 12.5
  // away and dark, and column 65 is 15.5 away, still within 20.
  EXPECT_GT(pixel(flat, 50, 47)[0], 0);  // inside the 10-row vertical radius
  EXPECT_EQ(pixel(flat, 50, 52)[0], 0);
  EXPECT_GT(pixel(flat, 65, 40)[0], 0);  // the horizontal radius stays 20
}

TEST_F(WorldLights, SplatSaturatesAndNeverTouchesAlpha) {
  auto b = buffer_of(250, 7);
  // Strength 300 asks for far more than the 5 steps left above 250. The sum must stop at 255,
  // where a plain byte would wrap to a dark value.
  splat_light(b.data(), kW, kH, light_at(100, 80, 60, 300, 255, 255, 255));
  EXPECT_EQ(pixel(b, 50, 40)[0], 255);
  EXPECT_EQ(pixel(b, 50, 40)[2], 255);
  EXPECT_EQ(pixel(b, 0, 0)[0], 250);  // outside the light
  for (std::size_t i = 3; i < b.size(); i += 4) ASSERT_EQ(b[i], 7) << i;
}

TEST_F(WorldLights, RadiusOneAddsNothing) {
  push_light(100, 80, 1, 100, 255, 255, 255, 0.0f, 1.0f);
  ASSERT_EQ(world_lights().size(), 1u);
  auto b = buffer_of(0, 255);
  // Halved, the radius is at most 0.5, while the nearest pixel centre is 0.71 from the light's. No
  // pixel is reached, although the push accepted the light.
  splat_light(b.data(), kW, kH, world_lights()[0]);
  EXPECT_EQ(b, buffer_of(0, 255));
}

TEST_F(WorldLights, LightCentredOutsideLightsItsInsidePart) {
  auto b = buffer_of(0, 255);
  // Centre (−20, 40) in the buffer, radius 50.
  splat_light(b.data(), kW, kH, light_at(-40, 80, 100, 100, 255, 0, 0));
  // The light reaches x = −20 + 50 = 30: pixel 25 is 45.5 from the centre, pixel 31 is 51.5.
  EXPECT_GT(pixel(b, 0, 40)[0], 0);
  EXPECT_GT(pixel(b, 25, 40)[0], 0);
  EXPECT_EQ(pixel(b, 31, 40)[0], 0);
  EXPECT_EQ(pixel(b, 99, 40)[0], 0);
}

TEST_F(WorldLights, SplatStaysInsideTheBufferForAnyLight) {
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  constexpr int kMin = std::numeric_limits<std::int32_t>::min();
  const float inf = std::numeric_limits<float>::infinity();
  // Integer limits, infinity and NaN, which would overflow 32-bit sums or give a box far outside
  // the buffer if used unchecked. The buffer is just 4 × 4, and only its alpha is checked: the
  // colours these values give are left open.
  const WorldLight lights[] = {
      light_at(kMax, kMax, kMax, kMax, 255, 255, 255),
      light_at(kMin, kMin, kMax, 100, 255, 255, 255),
      light_at(4, 4, kMax, kMax, kMax, kMin, 255, 1.0e9f, inf),
      light_at(4, 4, 40, 100, -500, 255, 255, 0.0f, std::nanf("")),
      light_at(4, 4, 40, 100, 255, 255, 255, 0.0f, -3.0f),
      light_at(4, 4, kMin, 100, 255, 255, 255),
  };
  for (const WorldLight& l : lights) {
    auto b = buffer_of(100, 9, 4, 4);
    splat_light(b.data(), 4, 4, l);
    for (std::size_t i = 3; i < b.size(); i += 4) ASSERT_EQ(b[i], 9);
  }
  // A null buffer, a zero width and a negative height must each return without writing. The last
  // two get a real buffer, so a stray write would show in the comparison.
  splat_light(nullptr, 4, 4, lights[3]);
  auto b = buffer_of(0, 255, 4, 4);
  splat_light(b.data(), 0, 4, light_at(4, 4, 40, 100, 255, 255, 255));
  splat_light(b.data(), 4, -1, light_at(4, 4, 40, 100, 255, 255, 255));
  EXPECT_EQ(b, buffer_of(0, 255, 4, 4));
}

// ---- halos

class LightHalos : public WorldLights {
 protected:
  void SetUp() override {
    WorldLights::SetUp();
    auto record = std::make_shared<qm::test::CallRecord>();
    qm::shared::render::install_renderer_maker(
        [record] { return std::make_unique<qm::test::RecordingRenderer>(record); });
    ASSERT_TRUE(qm::shared::render::create_renderer(0));
    // The cast holds because the maker installed above builds this type. The pointer does not own
    // the renderer and is good until TearDown() destroys it.
    renderer = static_cast<qm::test::RecordingRenderer*>(qm::shared::render::get_renderer());
  }
  void TearDown() override {
    qm::shared::render::destroy_renderer();
    qm::shared::render::install_renderer_maker({});
    WorldLights::TearDown();
  }
  qm::test::RecordingRenderer* renderer = nullptr;
};

TEST_F(LightHalos, DrawsTheOverlayAdditivelyOverTheWholeScreen) {
  push_projected_light_with_halo(200.0f, 100.0f, 60.0f, 100, 255, 255, 255, 1.0f, 0.0f, 1.0f);
  draw_light_halos(1.0f);
  ASSERT_EQ(renderer->pixel_draws.size(), 1u);
  const auto& draw = renderer->pixel_draws[0];
  EXPECT_EQ(draw.x, 0);
  EXPECT_EQ(draw.y, 0);
  EXPECT_EQ(draw.width, 800);
  EXPECT_EQ(draw.height, 600);
  EXPECT_EQ(draw.source_width, 400);
  EXPECT_EQ(draw.source_height, 300);
  EXPECT_EQ(draw.blend, 1);
  // Halo colour 110, quadratic falloff just off the centre (100, 50).
  EXPECT_EQ(pixel(draw.pixels, 100, 50, 400)[0], 109);
  EXPECT_EQ(pixel(draw.pixels, 100, 50, 400)[3], 255);
  // The halo's radius is 30 in the overlay, so around x = 100 it ends at 130.
  EXPECT_EQ(pixel(draw.pixels, 200, 50, 400)[0], 0);

  // Scaled by the factor.
  draw_light_halos(0.5f);
  ASSERT_EQ(renderer->pixel_draws.size(), 2u);
  // Drawing does not empty the halo list, so the same halo shows again at 110 × 0.9989 × 0.5 =
  // 54.9, cut to 54. An overlay still holding the first draw would read 109 + 54 = 163.
  EXPECT_EQ(pixel(renderer->pixel_draws[1].pixels, 100, 50, 400)[0], 54);
}

TEST_F(LightHalos, NothingIsDrawnAtAFactorOfOneHundredthOrWithoutHalos) {
  draw_light_halos(1.0f);
  push_projected_light_with_halo(200.0f, 100.0f, 60.0f, 100, 255, 255, 255, 1.0f, 0.0f, 1.0f);
  // The halo would still give 110 × 0.01 = 1.1 here, so it is the limit on the factor that stops
  // the draw, not an empty overlay.
  draw_light_halos(0.01f);
  draw_light_halos(0.0f);
  EXPECT_TRUE(renderer->pixel_draws.empty());
  // A halo wholly off screen covers no pixel: nothing to draw.
  clear_light_lists();
  push_projected_light_with_halo(-500.0f, 100.0f, 60.0f, 100, 255, 255, 255, 1.0f, 0.0f, 1.0f);
  // In the overlay the centre is −250 and the radius 30, so the halo ends at −220.
  draw_light_halos(1.0f);
  EXPECT_TRUE(renderer->pixel_draws.empty());
}

TEST_F(LightHalos, LastFramesHalosAreClearedWhenHalosAreDrawnAgain) {
  push_projected_light_with_halo(200.0f, 100.0f, 60.0f, 100, 255, 255, 255, 1.0f, 0.0f, 1.0f);
  draw_light_halos(1.0f);
  clear_light_lists();
  draw_light_halos(1.0f);  // nothing to draw: the old halo stays in the overlay
  push_projected_light_with_halo(600.0f, 400.0f, 60.0f, 100, 255, 255, 255, 1.0f, 0.0f, 1.0f);
  draw_light_halos(1.0f);
  ASSERT_EQ(renderer->pixel_draws.size(), 2u);
  const auto& second = renderer->pixel_draws[1].pixels;
  // The area of the old halo is wiped before the new one, centred on (300, 200), is splatted, and
  // its alpha goes back to 255 rather than 0.
  EXPECT_EQ(pixel(second, 100, 50, 400)[0], 0);
  EXPECT_EQ(pixel(second, 100, 50, 400)[3], 255);
  EXPECT_GT(pixel(second, 300, 200, 400)[0], 0);
}

TEST(LightHalosWithoutRenderer, DrawingIsSkipped) {
  namespace render = qm::shared::render;
  qm::shared::reset_process_statics();
  // The skipped draw can only be seen with no renderer present, so the test stops here if there is
  // one.
  ASSERT_EQ(render::get_renderer(), nullptr);
  push_projected_light_with_halo(200.0f, 100.0f, 60.0f, 100, 255, 255, 255, 1.0f, 0.0f, 1.0f);
  draw_light_halos(1.0f);
  EXPECT_EQ(halo_lights().size(), 1u) << "the frame's halos stay listed";

  // The skipped frame leaves the overlay as one frame's halos: once a
  // renderer is there the next frame shows the halo once, not twice.
  auto record = std::make_shared<qm::test::CallRecord>();
  render::install_renderer_maker(
      [record] { return std::make_unique<qm::test::RecordingRenderer>(record); });
  ASSERT_TRUE(render::create_renderer(0));
  auto* renderer = static_cast<qm::test::RecordingRenderer*>(render::get_renderer());
  draw_light_halos(1.0f);
  ASSERT_EQ(renderer->pixel_draws.size(), 1u);
  // A halo splatted in both frames would read 109 + 109 = 218.
  EXPECT_EQ(pixel(renderer->pixel_draws[0].pixels, 100, 50, 400)[0], 109);
  EXPECT_EQ(pixel(renderer->pixel_draws[0].pixels, 200, 50, 400)[0], 0);

  // There is no fixture here, so the test itself takes down the renderer, its maker and the lists.
  render::destroy_renderer();
  render::install_renderer_maker({});
  clear_light_lists();
}

}  // namespace
