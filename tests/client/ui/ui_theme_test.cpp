// Colour themes: the table, the recolour rule, the hook's install around
// drawing and the settings' route to the theme.
#include "client/ui/ui_theme.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "client/render/color_rules.h"
#include "tests/client/core/settings/settings_test_home.h"

namespace {

using Colour = UiTheme::Colour;
namespace render = qm::shared::render;
using qm::test::SettingsTestHome;

// Pins down how a drawn colour is sorted into a theme class, swapped for the current theme's
// colour of that class and passed through the renderer's colour hook. The selected theme and
// render::color_hook are process-wide, so the base fixture resets both around each test. Most
// tests select a theme first and then ask for colours, either directly or through a RecolorScope
// around render::prepare_color. The settings fixture adds replaced display hooks, so that a config
// setter can be followed down to the theme and the clear colour.
Colour rgb(int r, int g, int b, int a = 255) {
  return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
          static_cast<std::uint8_t>(a)};
}

// Builds the 0xRRGGBB form that recolor_rgb returns; alpha is dropped. For example (80, 60, 30)
// becomes 0x503C1E.
std::uint32_t packed(const Colour& c) {
  return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// Uses EXPECT rather than ASSERT, so one wrong colour reports each differing channel. Failures are
// reported at these lines, not at the caller's.
void expect_colour(const Colour& got, const Colour& want) {
  EXPECT_EQ(got.r, want.r);
  EXPECT_EQ(got.g, want.g);
  EXPECT_EQ(got.b, want.b);
  EXPECT_EQ(got.a, want.a);
}

// Resets before and after: a test may leave a theme selected or the sentinel hook installed, and
// whatever draws next in the process would inherit it.
class UiThemeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UiTheme::set_current(0);
    render::color_hook = nullptr;
  }
  void TearDown() override {
    UiTheme::set_current(0);
    render::color_hook = nullptr;
  }
};

// Passes colours through unchanged. The tests use only its address, as a previous hook that can be
// told apart from both null and the theme's own.
const Colour* sentinel_hook(Colour* out, const Colour* in) {
  *out = *in;
  return out;
}

TEST_F(UiThemeFixture, SelectionFallsBackToTheFirstThemeAndKeepsTheCacheForTheSameTheme) {
  // Indices 0 to 7 are themes. Anything outside, on either side, selects theme 0 instead of being
  // clamped to the nearest: 8 gives 0, not 7.
  const struct {
    int index;
    int current;
  } cases[] = {{3, 3}, {7, 7}, {8, 0}, {-1, 0}, {1000, 0}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    UiTheme::set_current(c.index);
    EXPECT_EQ(UiTheme::current(), c.current);
  }
  // Cached results belong to one theme. Selecting 3 again keeps the single entry, while moving to
  // 4 must empty the cache, or theme 3's colours would be handed out under theme 4.
  UiTheme::set_current(3);
  UiTheme::recolor(rgb(80, 60, 30));
  ASSERT_EQ(UiTheme::cache_size(), 1u);
  UiTheme::set_current(3);
  EXPECT_EQ(UiTheme::cache_size(), 1u);
  UiTheme::set_current(4);
  EXPECT_EQ(UiTheme::cache_size(), 0u);
}

TEST_F(UiThemeFixture, ClassifiesByLumaSpreadAndHue) {
  // -1 means no class, so the colour stays as drawn. Greys split by brightness: (80, 80, 92) is
  // still dark, class 3, and (120, 110, 100) is light, class 4. Browns need enough spread between
  // channels: (80, 60, 30) spans 50 and is class 0, (90, 70, 60) spans only 30 and has none.
  const struct {
    Colour c;
    int klass;
  } cases[] = {
      {rgb(255, 185, 59), -1}, {rgb(0, 255, 50), -1},   // kept as drawn
      {rgb(255, 255, 255), -1}, {rgb(250, 250, 248), -1},  // near white
      {rgb(200, 200, 200), 4},  {rgb(120, 110, 100), 4},   // light greys
      {rgb(20, 20, 22), 3},     {rgb(0, 0, 0), 3},        {rgb(80, 80, 92), 3},
      {rgb(68, 184, 204), 6},   {rgb(0, 120, 200), 6},      // accent blues
      {rgb(200, 168, 55), 5},   {rgb(80, 60, 30), 0},     {rgb(40, 30, 12), 2},
      {rgb(25, 18, 8), 1},      {rgb(255, 0, 0), -1},     {rgb(30, 60, 200), -1},
      {rgb(90, 70, 60), -1},  // brownish but too grey
  };
  for (const auto& c : cases) {
    // The casts matter: streamed as std::uint8_t the channels would print as characters.
    SCOPED_TRACE(testing::Message() << int(c.c.r) << "," << int(c.c.g) << "," << int(c.c.b));
    EXPECT_EQ(UiTheme::classify(c.c.r, c.c.g, c.c.b), c.klass);
  }
}

TEST_F(UiThemeFixture, ColourTableAcrossThemes) {
  // Reference colours of the art map onto each theme's own class colour.
  for (int theme = 0; theme < UiTheme::kThemeCount; ++theme) {
    SCOPED_TRACE(UiTheme::name(theme));
    UiTheme::set_current(theme);
    // Class 3 is left out because dark greys are shifted by a per-theme amount instead of being
    // replaced by one colour; the Frost and Vellum cases below cover them.
    for (int k : {0, 1, 2, 4, 5, 6}) {
      SCOPED_TRACE(k);
      // Theme 0 holds the reference colours, so when theme is 0 the same check demands that each
      // of them maps to itself.
      const Colour ref = UiTheme::class_colour(0, k);
      EXPECT_EQ(UiTheme::recolor_rgb(ref.r, ref.g, ref.b), packed(UiTheme::class_colour(theme, k)));
    }
    // Only red, green and blue are replaced; the caller's alpha of 40 has to come through, or
    // translucent drawing would turn opaque.
    expect_colour(UiTheme::recolor(rgb(68, 184, 204, 40)),
                  [&] { Colour c = UiTheme::class_colour(theme, 6); c.a = 40; return c; }());
    expect_colour(UiTheme::recolor(rgb(255, 185, 59)), rgb(255, 185, 59));
    expect_colour(UiTheme::recolor(rgb(0, 255, 50, 9)), rgb(0, 255, 50, 9));
  }

  UiTheme::set_current(3);  // Frost
  // Only the dark grey changes: (20, 20, 22) gains (2, 4, 10) and keeps alpha 128. The other rows
  // are near white or too saturated for a class and come back untouched.
  const struct {
    Colour in;
    Colour out;
  } frost[] = {
      {rgb(255, 255, 255), rgb(255, 255, 255)},
      {rgb(250, 250, 248), rgb(250, 250, 248)},
      {rgb(20, 20, 22, 128), rgb(22, 24, 32, 128)},
      {rgb(250, 250, 240), rgb(250, 250, 240)},
      {rgb(12, 12, 250), rgb(12, 12, 250)},   // saturated blue: no class
      {rgb(250, 251, 253), rgb(250, 251, 253)},
      {rgb(10, 252, 255), rgb(10, 252, 255)},
  };
  for (const auto& c : frost) expect_colour(UiTheme::recolor(c.in), c.out);
  UiTheme::set_current(1);  // Vellum: dark greys gain (8, 6, 3)
  expect_colour(UiTheme::recolor(rgb(30, 30, 30)), rgb(38, 36, 33));
}

TEST_F(UiThemeFixture, ThemeZeroNeverInstallsTheHookSoNothingIsCounted) {
  // The counter is a running total that the fixture doesn't reset, so the test compares against a
  // starting value.
  const std::uint64_t before = UiTheme::recolor_count();
  {
    // Asking for recolouring is not enough: with theme 0 the hook stays null and prepare_color
    // never reaches the theme code.
    RecolorScope scope(true);
    EXPECT_EQ(render::color_hook, nullptr);
    const Colour c = rgb(80, 60, 30);
    render::prepare_color(&c, false);
  }
  EXPECT_EQ(UiTheme::recolor_count(), before);

  UiTheme::set_current(5);
  {
    RecolorScope scope(true);
    ASSERT_NE(render::color_hook, nullptr);
    const Colour c = rgb(80, 60, 30);
    // The brown is class 0, so exactly one trip through the hook yields theme 5's class 0 colour
    // and adds one to the count.
    const Colour out = render::prepare_color(&c, false);
    expect_colour(out, UiTheme::class_colour(5, 0));
  }
  EXPECT_EQ(UiTheme::recolor_count(), before + 1);
  // The scope has ended, so the hook is back to the null that the fixture set.
  EXPECT_EQ(render::color_hook, nullptr);
}

TEST_F(UiThemeFixture, PushSavesAndPopRestoresTheHookEvenWhenDrawingThrows) {
  render::color_hook = &sentinel_hook;
  UiTheme::set_current(2);
  // An unthemed push installs null and does not keep the previous hook, so a window drawn in its
  // own colours is not recoloured by whatever surrounds it.
  const struct {
    bool themed;
    bool hook_installed;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    // Starts as null so that the comparison below proves push_recolor wrote the previous hook.
    UiTheme::Hook saved = nullptr;
    UiTheme::push_recolor(&saved, c.themed);
    EXPECT_EQ(saved, &sentinel_hook);
    EXPECT_EQ(render::color_hook == &UiTheme::recolor_hook, c.hook_installed);
    if (!c.hook_installed) {
      EXPECT_EQ(render::color_hook, nullptr);
    }
    UiTheme::pop_recolor(saved);
    EXPECT_EQ(render::color_hook, &sentinel_hook);
  }

  // Stands in for a window whose on_draw throws half-way.
  const auto on_draw = [] {
    // Restoring happens in the scope's destructor, which runs while the exception unwinds the
    // lambda. A plain push and pop pair would skip the pop here and leave the theme hook
    // installed.
    RecolorScope scope(true);
    EXPECT_EQ(render::color_hook, &UiTheme::recolor_hook);
    throw std::runtime_error("draw failed");
  };
  EXPECT_THROW(on_draw(), std::runtime_error);
  EXPECT_EQ(render::color_hook, &sentinel_hook);
}

TEST_F(UiThemeFixture, WindowsDrawnInTheirOwnColours) {
  // Several themed ids sit right beside unthemed ones (94 by 95, 110 between 109 and 111, 121 and
  // 124 around 122 and 123), so a range test in place of the exact ids would fail.
  const struct {
    int id;
    bool themed;
  } cases[] = {{9, false},   {22, false},  {29, false},  {49, false},  {65, false},
               {87, false},  {111, false}, {116, false}, {122, false}, {123, false},
               {95, false},  {102, false}, {109, false}, {94, true},   {110, true},
               {0, true},    {19, true},   {23, true},   {121, true},  {124, true}};
  for (const auto& c : cases) EXPECT_EQ(window_uses_theme_colours(c.id), c.themed) << c.id;
}

TEST_F(UiThemeFixture, SkinColoursFollowTheTheme) {
  // An unlikely colour, so a result equal to it shows that the caller's fallback was handed back.
  // Theme 0 does that for the title and the light accent; Frost ignores it.
  const Colour fallback = rgb(1, 2, 3);
  const auto legacy = theme_accent_colours();
  expect_colour(legacy[0], rgb(30, 194, 255));
  expect_colour(legacy[1], rgb(88, 194, 255));
  expect_colour(legacy[2], rgb(32, 71, 94));
  expect_colour(theme_title_colour(fallback), fallback);
  expect_colour(theme_accent_light(fallback), fallback);
  expect_colour(theme_recolour(rgb(40, 44, 46, 200)), rgb(40, 44, 46, 200));
  expect_colour(UiTheme::accent_color(), rgb(25, 18, 8));

  UiTheme::set_current(3);  // Frost: accent (70, 140, 220)
  // The first expected value is the accent scaled until its largest channel is 255: 70 * 255 / 220
  // is 81 and 140 * 255 / 220 is 162. The third is the same hue scaled to a largest channel of 94.
  const auto frost = theme_accent_colours();
  expect_colour(frost[0], rgb(81, 162, 255));
  expect_colour(frost[1], rgb(125, 185, 255));
  expect_colour(frost[2], rgb(30, 60, 94));
  expect_colour(theme_title_colour(fallback), frost[0]);
  expect_colour(theme_accent_light(fallback), frost[1]);
  expect_colour(UiTheme::accent_color(), rgb(16, 23, 33));

  // The bluish dark grey that theme 0 returned unchanged turns neutral here, with its alpha of 200
  // kept; white still has no class.
  UiTheme::set_current(6);  // Steel: button base (35, 35, 35)
  expect_colour(theme_recolour(rgb(40, 44, 46, 200)), rgb(43, 43, 43, 200));
  expect_colour(theme_recolour(rgb(255, 255, 255)), rgb(255, 255, 255));
}

// Routes the settings' display hooks into the test: no renderer is needed, and the clear colour
// that would reach it lands in g_clear.
class UiThemeSettings : public UiThemeFixture {
 protected:
  void SetUp() override {
    UiThemeFixture::SetUp();
    // Copied before the reference below is used to overwrite the shared hooks; TearDown puts this
    // copy back so later tests don't call these lambdas.
    saved_ = settings_display_hooks();
    SettingsDisplayHooks& hooks = settings_display_hooks();
    hooks.has_renderer = [] { return true; };
    hooks.set_clear_color = [](const std::uint8_t c[3]) {
      g_clear = rgb(c[0], c[1], c[2]);
    };
    install_ui_theme_settings_hooks();
  }
  void TearDown() override {
    settings_display_hooks() = saved_;
    UiThemeFixture::TearDown();
  }

  // Static because the hook lambda captures nothing and so cannot reach a member of the fixture
  // object.
  static inline Colour g_clear{};
  SettingsTestHome home_;
  SettingsDisplayHooks saved_;
};

TEST_F(UiThemeSettings, ThemeSettingSelectsTheThemeAndColoursTheBars) {
  ConfigManager& config = SettingsTestHome::fresh_config();
  // Setting the theme takes effect at once, but the bars stay black until theme_bars is on.
  config.set_ui_theme(5);
  EXPECT_EQ(UiTheme::current(), 5);
  expect_colour(g_clear, rgb(0, 0, 0));
  config.set_theme_bars(true);
  expect_colour(g_clear, UiTheme::class_colour(5, 1));
  // The setting clamps to the last theme, unlike UiTheme::set_current, which would turn 12 into 0.
  // With the bars already on, the clear colour follows the new theme without another call.
  config.set_ui_theme(12);
  EXPECT_EQ(UiTheme::current(), 7);
  expect_colour(g_clear, UiTheme::class_colour(7, 1));
  config.set_theme_bars(false);
  expect_colour(g_clear, rgb(0, 0, 0));
}

}  // namespace
