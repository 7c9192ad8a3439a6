// The weather layer's drawing through a recording renderer: rain streaks and
// splash rings in one line list, culling, the screen flash curve, settled and
// falling snow with the festive piles, and the lighting overlay it drives.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/sprite_tables.h"
#include "client/effects/weather/sandstorm_overlay.h"
#include "client/effects/weather/weather_draw_lines.h"
#include "client/effects/weather/weather_fx.h"
#include "client/render/screen_layout.h"
#include "client/render/view_projection.h"
#include "tests/client/effects/weather/weather_fx_access.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/rand_script.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::shared::render::ColoredSegment;
using Access = WeatherFxTestAccess;

// Tests draw the shared WeatherFx into a recording renderer, with a 51-frame recording sprite as
// the snow sheet. The view starts at (100, 200), so on the flat screen a particle at (400, 500)
// shows at (300, 300). The tests place particles through Access and call draw() without update(),
// so nothing ages or moves between two draws.
class WeatherDrawTest : public ::testing::Test {
 protected:
  WeatherDrawTest() {
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    // The lambda reads clock_ms through this at the moment of the call, so a test moves time by
    // assigning the member. It must not outlive the fixture, which is why the destructor installs
    // an empty source.
    qm::shared::set_time_ms_source([this] { return clock_ms; });
    snow = new qm::test::RecordingSprite(51);
    sprites.set(kSnowSpriteKey, snow);
    weather().bind(&renderer, &sprites, view.data());
  }
  ~WeatherDrawTest() override {
    // WeatherFx is a singleton and outlives the test, while it was handed pointers to the
    // renderer, sprites and view members. Unbinding in the destructor body comes before those
    // members are destroyed.
    weather().unbind();
    qm::shared::set_time_ms_source({});
  }

  static WeatherFx& weather() { return WeatherFx::instance(); }

  // Takes map coordinates, not screen ones, and puts the landing 100 below the head. The returned
  // reference points into the vector, so the next add_drop may invalidate it.
  RainDrop& add_drop(float x, float y, float depth) {
    RainDrop d;
    d.x = x;
    d.y = y;
    d.landing_y = y + 100.0f;
    d.depth = depth;
    d.active = true;
    Access::drops(weather()).push_back(d);
    return Access::drops(weather()).back();
  }

  // With the five droplets held below the landing, a splash draws its ring of 14 lines and nothing
  // more. Tests that want droplets overwrite vx and vy through the returned reference, which holds
  // only until the next splash is added.
  RainSplash& add_splash(float x, float y, float depth, float age) {
    RainSplash s;
    s.x = x;
    s.y = y;
    s.depth = depth;
    s.age = age;
    s.vy = {50.0f, 50.0f, 50.0f, 50.0f, 50.0f};  // below the landing: not drawn
    Access::splashes(weather()).push_back(s);
    return Access::splashes(weather()).back();
  }

  // Every flake past its life, for a test to bring some back.
  static std::array<SnowFlake, kWeatherFlakes>& ended_flakes() {
    auto& flakes = Access::flakes(weather());
    for (SnowFlake& f : flakes) f.age = 80;
    return flakes;
  }

  // Joins the recorded line lists in the order they were drawn. Lists from earlier draws stay in
  // the recorder, so a test that counts lines per draw clears line_lists first.
  std::vector<ColoredSegment> lines() const {
    std::vector<ColoredSegment> all;
    for (const auto& list : renderer.line_lists) all.insert(all.end(), list.segments.begin(), list.segments.end());
    return all;
  }

  std::vector<qm::test::RecordingRenderer::ShapeCall> fills() const {
    std::vector<qm::test::RecordingRenderer::ShapeCall> out;
    for (const auto& s : renderer.shapes) {
      if (s.kind == qm::test::RecordingRenderer::ShapeCall::kFill) out.push_back(s);
    }
    return out;
  }

  // Declared first, so it is constructed before the other members and destroyed after them.
  qm::test::FreshStatics fresh;
  std::int64_t clock_ms = 1000;
  qm::test::RecordingRenderer renderer{std::make_shared<qm::test::CallRecord>()};
  SpriteTable sprites;
  qm::test::RecordingSprite* snow = nullptr;
  // Map position of the screen's top left corner. Weather gets its address, so the array must stay
  // in place while bound.
  std::array<std::int32_t, 2> view{100, 200};
};

// The rain colour is the same for streaks and droplets, so it is fixed here and only the end
// points and alpha vary. EXPECT rather than ASSERT lets one run report each coordinate that
// differs.
void expect_segment(const ColoredSegment& s, int x1, int y1, int x2, int y2, int alpha) {
  EXPECT_EQ(s.x1, x1);
  EXPECT_EQ(s.y1, y1);
  EXPECT_EQ(s.x2, x2);
  EXPECT_EQ(s.y2, y2);
  EXPECT_EQ(s.color.r, 175);
  EXPECT_EQ(s.color.g, 195);
  EXPECT_EQ(s.color.b, 220);
  EXPECT_EQ(s.color.a, alpha);
}

TEST_F(WeatherDrawTest, DeepDropsGetASecondStreakOnePixelRight) {
  // Head (300.4, 300.6) on screen; the tail lies 9 + depth back along the fall.
  add_drop(400.4f, 500.6f, 0.8f);
  // Same point as the drop before, only less deep: 0.8 gives two streaks and 0.75 gives one, hence
  // three segments in all.
  add_drop(400.4f, 500.6f, 0.75f);
  weather().draw();
  ASSERT_EQ(renderer.line_lists.size(), 1u);
  EXPECT_FALSE(renderer.line_lists[0].additive);
  const auto& s = renderer.line_lists[0].segments;
  ASSERT_EQ(s.size(), 3u);
  // 400.4 + 9.8 * 0.104528 - 100 = 301.42; 500.6 - 9.8 * 0.994522 - 200 = 290.86.
  expect_segment(s[0], 301, 291, 300, 301, 95);
  // The second streak is the first one moved right by a pixel at both ends, with the same alpha.
  expect_segment(s[1], 302, 291, 301, 301, 95);
  // 400.4 + 9.75 * 0.104528 - 100 = 301.42; 500.6 - 9.75 * 0.994522 - 200 = 290.90.
  expect_segment(s[2], 301, 291, 300, 301, 95);
}

// Drops may lie up to 60 pixels outside the 800 x 600 screen and splashes up to 20, with the limit
// itself still drawn. The cases take points at and just past an edge, such as x = 860 drawn and
// 861 not.
TEST_F(WeatherDrawTest, DropsAndSplashesOutsideTheirMarginsAreNotDrawn) {
  struct Case {
    float screen_x, screen_y;
    bool drawn;
  };
  const Case drops[] = {{-60.0f, 100.0f, true},  {-61.0f, 100.0f, false}, {860.0f, 100.0f, true},
                        {861.0f, 100.0f, false}, {100.0f, -60.0f, true},  {100.0f, -61.0f, false},
                        {100.0f, 660.0f, true},  {100.0f, 661.0f, false}};
  for (const Case& c : drops) {
    renderer.line_lists.clear();
    Access::drops(weather()).clear();
    // Adding the view origin turns the wanted screen point into a map point. Depth 0.1 keeps the
    // drop to a single streak, so a drawn drop counts as exactly one line.
    add_drop(c.screen_x + 100.0f, c.screen_y + 200.0f, 0.1f);
    weather().draw();
    EXPECT_EQ(lines().size(), c.drawn ? 1u : 0u) << c.screen_x << "," << c.screen_y;
  }
  Access::drops(weather()).clear();
  const Case splashes[] = {{-20.0f, 100.0f, true},  {-20.5f, 100.0f, false}, {820.0f, 100.0f, true},
                           {820.5f, 100.0f, false}, {100.0f, -20.5f, false}, {100.0f, 620.5f, false}};
  for (const Case& c : splashes) {
    renderer.line_lists.clear();
    Access::splashes(weather()).clear();
    // Age 100 is well inside the splash's life of 320, so only its position can keep the ring from
    // being drawn.
    add_splash(c.screen_x + 100.0f, c.screen_y + 200.0f, 0.5f, 100.0f);
    weather().draw();
    EXPECT_EQ(lines().size(), c.drawn ? 14u : 0u) << c.screen_x << "," << c.screen_y;
  }
}

TEST_F(WeatherDrawTest, ASplashRingHasFourteenLinesClosingOnItselfAndRisingDroplets) {
  // Age 80 of 320: m = 0.25, radius sqrt(m) * (7 - 1) + 1 = 4, alpha 78.
  RainSplash& s = add_splash(500.0f, 500.0f, 1.0f, 80.0f);
  // The first two droplets rise at 95 per second, and only the first also drifts sideways. The
  // other three stay below the landing, so the total is 14 ring lines plus 2.
  s.vx = {10.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  s.vy = {-95.0f, -95.0f, 50.0f, 50.0f, 50.0f};
  weather().draw();
  const std::vector<ColoredSegment> all = lines();
  ASSERT_EQ(all.size(), 16u);
  // The ring starts at its rightmost point: centre (400, 300) plus the radius of 4.
  EXPECT_EQ(all[0].x1, 404);
  EXPECT_EQ(all[0].y1, 300);
  for (int i = 0; i < 14; ++i) {
    const ColoredSegment& line = all[static_cast<std::size_t>(i)];
    EXPECT_EQ(line.color.a, 78) << i;
    const ColoredSegment& next = all[static_cast<std::size_t>((i + 1) % 14)];
    EXPECT_EQ(line.x2, next.x1) << i;
    EXPECT_EQ(line.y2, next.y1) << i;
    // Flattened: 4 across, 0.42 * 4 up and down.
    EXPECT_LE(std::abs(line.x1 - 400), 4);
    EXPECT_LE(std::abs(line.y1 - 300), 2);
  }
  // 0.08 s in: (400 + 0.8, 300 - 7.6 + 210 * 0.0064) rounds to (401, 294).
  expect_segment(all[14], 401, 294, 402, 294, 94);
  // The second droplet has no sideways speed and stays at x = 400. A droplet is a level line one
  // pixel long, with its own alpha of 94 against the ring's 78.
  expect_segment(all[15], 400, 294, 401, 294, 94);
}

// The second draw must refill the same buffer instead of allocating a new one. Equal capacity
// alone would not prove that, so the data pointer is compared as well.
TEST_F(WeatherDrawTest, TheLineListIsReusedWithItsCapacity) {
  for (int i = 0; i < 50; ++i) add_drop(200.0f + static_cast<float>(i), 400.0f, 0.9f);
  weather().draw();
  // Held by reference, so after the second draw it shows the new contents. 50 deep drops with two
  // streaks each make the 100 lines.
  const std::vector<ColoredSegment>& list = weather_draw::rain_lines();
  ASSERT_EQ(list.size(), 100u);
  const std::size_t capacity = list.capacity();
  const ColoredSegment* storage = list.data();
  Access::drops(weather()).resize(1);
  weather().draw();
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list.capacity(), capacity);
  EXPECT_EQ(list.data(), storage);
  ASSERT_EQ(renderer.line_lists.size(), 2u);
  EXPECT_EQ(renderer.line_lists[1].segments.size(), 2u);
}

// Bind is repeated with one pointer missing at a time, so either one alone must stop the draw. A
// draw that runs through stamps the overlay with the clock, which is 1000 here, so a last_frame of
// 0 shows that it returned before that.
TEST_F(WeatherDrawTest, NothingIsDrawnUntilSpritesAndViewAreBound) {
  add_drop(400.0f, 500.0f, 0.5f);
  weather().bind(&renderer, nullptr, view.data());
  weather().draw();
  weather().bind(&renderer, &sprites, nullptr);
  weather().draw();
  EXPECT_TRUE(renderer.line_lists.empty());
  EXPECT_EQ(sandstorm_overlay().last_frame, 0u);
}

TEST_F(WeatherDrawTest, TheFlashRisesDipsRisesAndFadesOverTheLogicalScreen) {
  struct Case {
    std::uint32_t t;
    int alpha;  // 0: nothing filled
  };
  // Peaks of 38 at 70 and 190 ms with a dip to 11 at 130 ms between them. The half-way points have
  // half the peak: 35 on the first rise, and 420 between 190 and 650 on the final fade.
  const Case cases[] = {{35, 19}, {70, 38}, {130, 11}, {190, 38}, {420, 19}, {650, 0}};
  for (const Case& c : cases) {
    renderer.shapes.clear();
    // The flash takes its start from the current time, so the clock goes back to 5000 before the
    // trigger and then forward by t.
    Access::set_now(weather(), 5000);
    weather().trigger_flash();
    Access::set_now(weather(), 5000 + c.t);
    weather().draw();
    const auto filled = fills();
    if (c.alpha == 0) {
      EXPECT_TRUE(filled.empty()) << c.t;
      // A finished flash must record no fill at all, not a transparent one, so there is no element
      // to look at.
      continue;
    }
    ASSERT_EQ(filled.size(), 1u) << c.t;
    EXPECT_EQ(filled[0].x, 0);
    EXPECT_EQ(filled[0].y, 0);
    EXPECT_EQ(filled[0].width, 800);
    EXPECT_EQ(filled[0].height, 600);
    EXPECT_EQ(filled[0].color.r, 235);
    EXPECT_EQ(filled[0].color.g, 240);
    EXPECT_EQ(filled[0].color.b, 255);
    EXPECT_EQ(filled[0].color.a, c.alpha) << c.t;
  }
}

TEST_F(WeatherDrawTest, TheCloudPassRisesHoldsAndFalls) {
  struct Case {
    std::uint32_t d;
    float strength;
  };
  // A linear rise over 2200 ms, a hold of 100 ms and a fall of 2200 ms: at 3400 the rest is 1100 /
  // 2200 = 0.5. From 4500 on the strength stays at 0 and does not go negative.
  for (const Case& c : {Case{0, 0.0f}, Case{1100, 0.5f}, Case{2200, 1.0f}, Case{2300, 1.0f},
                        Case{3400, 0.5f}, Case{4500, 0.0f}, Case{4501, 0.0f}, Case{90000, 0.0f}}) {
    EXPECT_FLOAT_EQ(weather_draw::cloud_strength(c.d), c.strength) << c.d;
  }
}

TEST_F(WeatherDrawTest, EveryDrawTellsTheLightingOverlayWhetherKindSevenIsOn) {
  weather().set_kind(7);
  clock_ms = 1000;
  weather().draw();
  clock_ms = 1100;
  weather().draw();
  EXPECT_EQ(sandstorm_overlay().last_frame, 1100u);
  EXPECT_GT(sandstorm_overlay().intensity, 0.0f);
  weather().set_kind(1);
  // Drawing goes on after the kind changes, since the intensity is brought down by draws. The last
  // one is at 2000, which is what last_frame must show, although clock_ms leaves the loop at 2100.
  for (clock_ms = 1200; clock_ms <= 2000; clock_ms += 100) weather().draw();
  EXPECT_EQ(sandstorm_overlay().last_frame, 2000u);
  EXPECT_FLOAT_EQ(sandstorm_overlay().intensity, 0.0f);
}

TEST_F(WeatherDrawTest, SnowSettlesAtTheBottomAndTwinklesWhileFalling) {
  weather().set_kind(4);
  auto& flakes = ended_flakes();
  // The flake's screen y of 590 is past the settling line at 546. It is drawn on that line at its
  // landed_x of 123, not at 300 - 100 = 200.
  flakes[0] = SnowFlake{300, static_cast<std::int16_t>(200 + 590), 123, 25, 0};  // settled
  flakes[1] = SnowFlake{300, static_cast<std::int16_t>(200 + 100), 0, 65, 0};    // falling
  flakes[2] = SnowFlake{300, 300, 0, -3, 0};                                     // waiting
  flakes[3] = SnowFlake{300, 300, 0, 80, 0};                                     // ended
  flakes[120] = SnowFlake{300, 300, 0, 10, 0};                                   // beyond kind 4
  // One scripted value is enough: only the falling flake draws a random number, for its twinkle.
  // The settled one has a steady frame.
  qm::test::RandScript rand({2});
  weather().draw();
  const auto& draws = snow->draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].x, 123);
  EXPECT_EQ(draws[0].y, 600 - 54);
  EXPECT_EQ(draws[0].frame, 42);
  EXPECT_EQ(draws[1].x, 200);
  EXPECT_EQ(draws[1].y, 100);
  // Base frame 39, plus 9 for an age of 65, plus the scripted 2.
  EXPECT_EQ(draws[1].frame, 39 + 9 + 2);
  for (const auto& d : draws) {
    EXPECT_EQ(d.params.blend_mode, 1u);
    EXPECT_FLOAT_EQ(d.params.alpha, 1.0f);
  }
  EXPECT_EQ(rand.draws(), 1u);
}

TEST_F(WeatherDrawTest, FestiveFlakesAtTheLineLeavePilesThatWrapAndStay) {
  weather().set_kind(5);
  weather().festive = true;
  // The last slot of the ring, so storing one pile must bring the index back to 0.
  Access::pile_index(weather()) = 999;
  auto& flakes = ended_flakes();
  flakes[0] = SnowFlake{250, static_cast<std::int16_t>(200 + 545), 0, 5, 0};  // exactly at H - 55
  flakes[1] = SnowFlake{260, static_cast<std::int16_t>(200 + 544), 0, 5, 0};  // just above it
  // Used in this order: 1 for the first flake's frame, 3 for how far its pile lies below the line,
  // 0 for the second flake's frame. Another order of random calls would change the expected values
  // below.
  qm::test::RandScript rand({1, 3, 0});
  weather().draw();
  const SnowPileRing& ring = snow_pile_ring();
  EXPECT_EQ(ring.x[999], 150);
  EXPECT_EQ(ring.y[999], 545 + 3);
  EXPECT_EQ(ring.frame[999], 40);
  EXPECT_EQ(Access::pile_index(weather()), 0);
  // Slot 0 is still empty: the flake at 544 is one pixel short of the line and leaves no pile.
  EXPECT_EQ(ring.y[0], 0);
  // Two flakes and the one pile.
  ASSERT_EQ(snow->draws().size(), 3u);
  // Piles are drawn after the flakes. The first flake shares the column 150, so y = 548 is what
  // tells the pile from it.
  EXPECT_EQ(snow->draws()[2].x, 150);
  EXPECT_EQ(snow->draws()[2].y, 548);

  // Piles are screen positions: a moved view and no festive flag leave them.
  snow->clear();
  // Ending both flakes leaves the pile as the only thing that could be drawn.
  flakes[0].age = 80;
  flakes[1].age = 80;
  weather().festive = false;
  view = {400, 400};
  weather().draw();
  EXPECT_TRUE(snow->draws().empty());
  weather().festive = true;
  weather().draw();
  ASSERT_EQ(snow->draws().size(), 1u);
  EXPECT_EQ(snow->draws()[0].x, 150);
}

// A camera straight above the map at `height` with focal length `focal`: a
// point at view-relative (x, y) lands on (400 + k x, 300 + k y), k = focal / height.
void look_down(float height, float focal) {
  // Changes the shared view state in place. Only these four fields are set, so the rest keep the
  // values they had.
  qm::shared::render::ViewProjectionState& v = qm::shared::render::view_projection_state();
  v.view_active = true;
  v.drawing_in_view = true;
  v.eye_z = height;
  v.focal_length = focal;
}

TEST_F(WeatherDrawTest, InTheThreeDViewDropsAndSplashesArePlacedThroughTheView) {
  look_down(724.0f, 724.0f);
  // Values set on purpose before drawing, so that the comparison with the copy shows whether the
  // draw leaves the caller's options as they were.
  qm::shared::render::ViewOptions& options = qm::shared::render::view_projection_state().options;
  options.anchor_lock_request = true;
  options.depth_bias = 7.0f;
  const qm::shared::render::ViewOptions before = options;
  // Relative (-100, -50): off the flat screen, on it through the view.
  add_drop(0.0f, 150.0f, 0.9f);
  RainSplash& splash = add_splash(50.0f, 230.0f, 1.0f, 80.0f);  // relative (-50, 30)
  splash.vy = {50.0f, 50.0f, 50.0f, 50.0f, 50.0f};
  weather().draw();
  const std::vector<ColoredSegment> all = lines();
  ASSERT_EQ(all.size(), 2u + 14u);
  // Here k = 1, so the head lands on (400 - 100, 300 - 50) = (300, 250). On the flat screen its x
  // of -100 would be outside the margin of 60.
  expect_segment(all[0], 301, 240, 300, 250, 95);
  expect_segment(all[1], 302, 240, 301, 250, 95);
  EXPECT_EQ(all[2].x1, 354);
  EXPECT_EQ(all[2].y1, 330);
  EXPECT_TRUE(options == before);
  EXPECT_FALSE(qm::shared::render::view_projection_state().options.anchor_locked);
}

TEST_F(WeatherDrawTest, InTheThreeDViewFarDropsKeepOneStreakAndUnplacedOnesAreSkipped) {
  // k = 0.5: the view is too far for the second streak.
  look_down(1448.0f, 724.0f);
  // The drop sits on the view's origin, so it lands on the centre (400, 300) whatever k is. Its
  // depth of 0.9 gives two streaks at k = 1.
  add_drop(100.0f, 200.0f, 0.9f);
  weather().draw();
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].x2, 400);
  EXPECT_EQ(lines()[0].y2, 300);

  // The eye on the ground: no point can be placed.
  renderer.line_lists.clear();
  // The drop from before is still there. With a height of 0, focal / height has no finite value,
  // so the drop must be skipped instead of drawn at a wild position.
  look_down(0.0f, 724.0f);
  weather().draw();
  EXPECT_TRUE(lines().empty());
}

TEST_F(WeatherDrawTest, InTheThreeDViewFlakesTwinkleAtTheirPointWithAClampedScale) {
  weather().set_kind(4);
  auto& flakes = ended_flakes();
  // Relative (-100, -50), ending at relative y 0; low enough to settle on the flat screen.
  flakes[0] = SnowFlake{0, 150, 77, 25, 200};
  // On the flat screen this flake would settle in column 77. In this view it must stay at its
  // projected point instead, x = 400.
  flakes[1] = SnowFlake{100, static_cast<std::int16_t>(200 + 590), 77, 25, 260};
  struct Case {
    float height, focal, scale;
  };
  // The scale follows k between 0.35 and 1.6: k = 2 is cut to 1.6, and k = 0.25 is raised to 0.35.
  for (const Case& c : {Case{724.0f, 724.0f, 1.0f}, Case{724.0f, 1448.0f, 1.6f},
                        Case{1448.0f, 724.0f, 0.5f}, Case{2896.0f, 724.0f, 0.35f}}) {
    snow->clear();
    look_down(c.height, c.focal);
    const float k = c.focal / c.height;
    qm::test::RandScript rand({1, 2});
    weather().draw();
    const int second_y = static_cast<int>(std::lround(300.0f + 590.0f * k));
    // Flakes are drawn down to 40 pixels below the screen. The second one lands at 890 for k = 1
    // and is left out, but at 595 for k = 0.5 and is drawn.
    const bool second_on_screen = second_y <= 640;
    ASSERT_EQ(snow->draws().size(), second_on_screen ? 2u : 1u) << k;
    const auto& d = snow->draws()[0];
    EXPECT_FLOAT_EQ(d.params.scale, c.scale) << k;
    // 39, plus 3 for an age of 25, plus the scripted 1. The second flake takes the 2 and gets 44.
    EXPECT_EQ(d.frame, 43);
    EXPECT_EQ(d.x, static_cast<int>(std::lround(400.0f - 100.0f * k)));
    EXPECT_EQ(d.y, static_cast<int>(std::lround(300.0f - 50.0f * k)));
    if (second_on_screen) {
      // Not settled: drawn where it is, twinkling.
      EXPECT_EQ(snow->draws()[1].x, 400);
      EXPECT_EQ(snow->draws()[1].y, second_y);
      EXPECT_EQ(snow->draws()[1].frame, 44);
    }
  }
}

}  // namespace
