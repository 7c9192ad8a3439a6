// The 3D minimap's drawing rules that need no GPU: soft edge, noise, weather
// icon and its fade, the badge's blink and the tutorial box's band.
#include <gtest/gtest.h>

#include <cmath>

#include "client/windows/minimap/minimap3d/minimap_draw_rules.h"

namespace {

using namespace qm::client::minimap3d;

// Checks the minimap's drawing rules as plain functions of their inputs, against worked values and
// without a window or a renderer. The edge mask and the noise are tested both as single values and
// as whole row-by-row images. The weather icon is first chosen from the weather and time of day,
// and IconFade then blends from one choice to the next; it is the one rule here that keeps state
// between calls, so its steps must run in time order.
TEST(MinimapEdgeMask, FadesOverTheLastPixelsOfEachEdge) {
  struct Case {
    int n, i, j, alpha;
  };
  // At a corner both edges' fades apply, so alpha falls to 1 where the middle of an edge has 19.
  // The fade also depends on the square's size: the first pixel is 19 at size 300 but 28 at size
  // 150.
  const Case cases[] = {{300, 0, 0, 1},     {300, 0, 150, 19}, {300, 4, 150, 148}, {300, 10, 10, 253},
                        {300, 150, 150, 255}, {300, 299, 150, 19}, {150, 0, 75, 28}, {150, 2, 2, 111}};
  for (const Case& c : cases) {
    EXPECT_EQ(edge_mask_alpha(c.n, c.i, c.j), c.alpha) << c.n << " " << c.i << "," << c.j;
  }
  const std::vector<std::uint8_t> mask = edge_mask(300);
  ASSERT_EQ(mask.size(), 300u * 300u);
  EXPECT_EQ(mask[4 * 300 + 150], 148);
  EXPECT_EQ(mask[150 * 300 + 4], 148);  // the same on every edge
  EXPECT_EQ(mask[299 * 300 + 299], mask[0]);
}

TEST(MinimapNoise, CellsComeFromTheGeneratorSeededWith31) {
  const std::vector<float> cells = noise_cells(kNoiseSeed, 4);
  ASSERT_EQ(cells.size(), 4u);
  // Each cell is the generator's next number divided by 2^31, which brings it into the range from
  // 0 to 1.
  EXPECT_FLOAT_EQ(cells[0], 1996730220.0f / 2147483648.0f);
  EXPECT_FLOAT_EQ(cells[1], 1703725365.0f / 2147483648.0f);
  EXPECT_FLOAT_EQ(cells[2], 910033354.0f / 2147483648.0f);
  EXPECT_FLOAT_EQ(cells[3], 690913083.0f / 2147483648.0f);
  const std::vector<std::uint8_t> alphas = noise_alphas();
  ASSERT_EQ(alphas.size(), 128u * 128u);
  // Pixel (0, 0) lies on the first cell of every octave.
  const std::vector<float> all = noise_cells(kNoiseSeed, 16 + 64 + 256 + 1024);
  // Each octave weighs 0.55 times the one before; 2.018875 is the sum of the four weights and
  // brings n back to the range of a single cell.
  const float n = (all[0] + 0.55f * all[16] + 0.3025f * all[80] + 0.166375f * all[336]) / 2.018875f;
  EXPECT_EQ(alphas[0], static_cast<int>(std::clamp((n - 0.4f) * 1.9f + 0.45f, 0.0f, 1.0f) * 255.0f + 0.5f));
  // The texture repeats: its left column continues its right one smoothly.
  for (int y = 0; y < 128; y += 16) {
    EXPECT_LE(std::abs(alphas[y * 128] - alphas[y * 128 + 127]), 40) << y;
  }
}

TEST(MinimapWeatherIcon, FollowsWeatherTimeOfDayAndDarkness) {
  struct Case {
    int darkness, kind;
    bool on;
    int phase;
    bool obscured;
    float transition;
    int icon;
  };
  // Darkness 2 hides the icon whatever the weather. A kind counts only while the weather is on,
  // and then goes before obscured: kind 4 gives 7, not 8. The transition matters only at darkness
  // 1, and at 0.9995 it already counts as finished.
  const Case cases[] = {
      {0, 0, false, 1, false, 0.0f, 0},  {0, 0, false, 2, false, 0.0f, 2},  {2, 1, true, 1, false, 0.0f, -1},
      {0, 5, true, 1, false, 0.0f, 7},   {0, 7, true, 2, false, 0.0f, 8},   {0, 0, false, 1, true, 0.0f, 8},
      {0, 3, true, 1, false, 0.0f, 6},   {0, 1, true, 1, false, 0.0f, 4},   {0, 2, true, 2, false, 0.0f, 5},
      {1, 0, false, 2, false, 0.5f, 1},  {1, 0, false, 1, false, 0.5f, 3},  {1, 0, false, 1, false, 0.9995f, 0},
      {0, 0, false, 1, false, 0.5f, 0},  {0, 4, true, 1, true, 0.0f, 7},    {0, 2, false, 1, false, 0.0f, 0},
  };
  for (const Case& c : cases) {
    WeatherInputs in;
    in.darkness_kind = c.darkness;
    in.weather_kind = c.kind;
    in.weather_on = c.on;
    in.day_phase = c.phase;
    in.obscured = c.obscured;
    in.transition = c.transition;
    EXPECT_EQ(weather_icon(in), c.icon) << c.darkness << " " << c.kind << " " << c.phase;
  }
}

TEST(MinimapWeatherIcon, ChangesCrossFadeOver600Milliseconds) {
  IconFade fade;
  EXPECT_FLOAT_EQ(fade.step(4, 10000), 1.0f);  // the first frame shows at once
  EXPECT_FLOAT_EQ(fade.base_alpha(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(fade.step(6, 20000), 0.0f);  // rain by day to storm
  EXPECT_EQ(fade.previous, 4);
  // The fade runs from the first step that brought the new icon; repeating that icon does not
  // restart it. At 150 ms it stands at 150 / 600 = 0.25.
  for (const std::uint32_t t : {0u, 150u, 300u, 599u}) {
    const float f = fade.step(6, 20000 + t);
    EXPECT_FLOAT_EQ(f, static_cast<float>(t) / 600.0f);
    EXPECT_FLOAT_EQ(fade.base_alpha(f), 1.0f);  // the ring stays at full alpha
  }
  EXPECT_FLOAT_EQ(fade.step(6, 20600), 1.0f);
  // Into a dungeon: the icon and the ring fade out together.
  EXPECT_FLOAT_EQ(fade.step(kNoIcon, 30000), 0.0f);
  // With no icon to change to, the ring's alpha is one minus the fade: 300 / 600 leaves 0.5.
  EXPECT_FLOAT_EQ(fade.base_alpha(fade.step(kNoIcon, 30300)), 0.5f);
  EXPECT_FLOAT_EQ(fade.base_alpha(fade.step(kNoIcon, 30600)), 0.0f);
}

TEST(MinimapBadge, BlinksTwoPeriodsOutOfThree) {
  // A period is 400 ms and the first of every three is hidden: 0 to 399 is off, 400 to 1199 on,
  // and 1200 starts the next round.
  const std::pair<std::uint32_t, bool> cases[] = {{0, false},   {399, false}, {400, true},   {799, true},
                                                  {800, true},  {1199, true}, {1200, false}, {1600, true}};
  for (const auto& [now, shown] : cases) EXPECT_EQ(badge_visible(now), shown) << now;
  EXPECT_FLOAT_EQ(icon_angle(0, 10000), 90.0f);
  EXPECT_FLOAT_EQ(icon_angle(0, 50000), 90.0f);
  EXPECT_FLOAT_EQ(icon_angle(2, 10000), 0.0f);
}

TEST(MinimapPreview, AWideBoxShowsTheMiddleBandOfTheSquare) {
  struct Case {
    float th, w, h, top, height;
  };
  // The band's height is th * h / w, centred: 400 * 100 / 200 = 200, leaving 100 above it. A
  // square or tall box shows everything. A width of 0 counts as 1, so 400 * 0.25 = 100 with 150
  // above.
  const Case cases[] = {{400, 200, 100, 100, 200}, {400, 200, 200, 0, 400}, {400, 100, 300, 0, 400},
                        {400, 1, 0.5f, 100, 200},  {400, 0, 0.25f, 150, 100}};
  for (const Case& c : cases) {
    // Starting from -1, which no case expects, shows up an output that was left unwritten.
    float top = -1.0f, height = -1.0f;
    preview_band(c.th, c.w, c.h, top, height);
    EXPECT_FLOAT_EQ(top, c.top) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(height, c.height) << c.w << "x" << c.h;
  }
}

}  // namespace
