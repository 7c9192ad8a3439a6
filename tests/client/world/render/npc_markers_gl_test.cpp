// The minimap markers drawn for real (Xvfb): the red glow about the sprite,
// the smooth shrink of a large sprite through the halving canvases, and the
// fallbacks when shaders or canvases are missing.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "client/assets/sfml_sprite.h"
#include "client/render/sfml_renderer.h"
#include "client/world/map/map_data.h"
#include "client/world/render/marker_canvases.h"
#include "client/world/render/npc_markers.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::shared::render::SFMLRenderer;
using qm::shared::sprite::SFMLSprite;

constexpr int kType = 60;
const sf::Color kBackground(20, 20, 20, 255);

// Directions count from 1, hence the final minus 1, and a motion takes eight slots. For type 60
// the base is 16440 + 3360 = 19800, so motion 0 facing 3 is 19802 and motion 1 facing 5 is 19812.
// The result has to agree with the index the marker drawing looks up, or the sheets set by
// use_sheet are not found.
int body_index(int motion, int direction) {
  return 16440 + kType * 56 + motion * 8 + direction - 1;
}

// Gives each test a 200 by 200 off-screen target and a game that draws into it. A test first
// installs a sheet with use_sheet or solid_sheet, then draws markers, then reads pixels through
// shot().
class MarkersGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer.create_render_textures());
    ASSERT_TRUE(target.create(200, 200));
    target.clear(kBackground);
    // Paired with the pop in TearDown; a test that pushes a target of its own has to pop it before
    // it ends.
    renderer.push_render_target(&target);
    game.renderer = &renderer;
    game.map_data = std::make_unique<CMapData>(nullptr);
  }
  void TearDown() override {
    renderer.pop_render_target();
    game.renderer = nullptr;
  }

  // Sprites may still be batched, so they are flushed before display() brings the texture up to
  // date. The returned image is a copy in main memory and keeps its pixels when the target is
  // cleared and drawn again.
  sf::Image shot() {
    renderer.flush_sprites();
    target.display();
    return target.getTexture().copyToImage();
  }

  // One archive holding `image` as a single frame with its feet at the
  // bottom centre; the standing and walking sheets of the type both use it.
  void use_sheet(const sf::Image& image) {
    const auto png = dir.path() / "frame.png";
    ASSERT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const sf::Vector2u size = image.getSize();
    // The size is cast to int before the minus sign, because negating an unsigned value would
    // wrap. A 40 by 40 image gets the offsets -20 and -40.
    s.rects = {{0, 0, static_cast<std::uint16_t>(size.x), static_cast<std::uint16_t>(size.y),
                static_cast<std::int16_t>(-static_cast<int>(size.x) / 2),
                static_cast<std::int16_t>(-static_cast<int>(size.y))}};
    // The counter gives each call a new file name, so a second sheet in one test does not
    // overwrite an archive that earlier sprites were opened on.
    const std::string archive = (dir.path() / ("m" + std::to_string(++archives) + ".pak")).string();
    qm::test::write_bytes(archive, qm::test::make_plain_archive({s}));
    for (int motion : {0, 1}) {
      for (int direction : {3, 5}) {
        game.sprites.set(static_cast<std::uint64_t>(body_index(motion, direction)),
                         new SFMLSprite(&renderer, archive, 0, false));
      }
    }
  }
  void solid_sheet(sf::Color colour) {
    sf::Image image;
    image.create(40, 40, colour);
    use_sheet(image);
  }

  // Members are destroyed in reverse order: the game goes first, while the renderer its sprites
  // were built with still exists, then the directory holding their archives, and the statics guard
  // last.
  qm::test::FreshStatics fresh;
  qm::test::TempDir dir;
  int archives = 0;
  SFMLRenderer renderer;
  sf::RenderTexture target;
  qm::test::TestGame game;
};

// Red must exceed 50 and lead green and blue by more than 15, so neither the grey background nor a
// plain brightening passes. The alpha check demands that blending the glow leaves the target
// opaque.
bool reddened(const sf::Color& c) {
  return c.r > kBackground.r + 30 && c.r > c.g + 15 && c.r > c.b + 15 && c.a == 255;
}

// A 40-pixel marker of side 22 centred on (100, 100) covers 89..110.
TEST_F(MarkersGl, GlowIsRedAboutTheSprite) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shader support on this display";
  solid_sheet(sf::Color(0, 0, 255));
  game.draw_invasion_marker(kType, 100.0f, 100.0f, 3, true, 1.0f, 0, 0);
  const sf::Image image = shot();
  EXPECT_EQ(image.getPixel(100, 100), sf::Color(0, 0, 255)) << "the sprite over its glow";
  // These points lie one or two pixels outside the sprite on all four sides, where only the glow
  // can have coloured them.
  for (const sf::Vector2u at :
       {sf::Vector2u(88, 100), sf::Vector2u(87, 100), sf::Vector2u(111, 100), sf::Vector2u(100, 88),
        sf::Vector2u(100, 111)}) {
    EXPECT_TRUE(reddened(image.getPixel(at.x, at.y)))
        << at.x << "," << at.y << " r" << int(image.getPixel(at.x, at.y).r);
  }
  EXPECT_EQ(image.getPixel(70, 100), kBackground) << "the glow stays near the sprite";
  EXPECT_EQ(image.getPixel(150, 150), kBackground);
  EXPECT_FALSE(marker_glow_latched());

  // Half a pulse later the glow is at its faintest.
  target.clear(kBackground);
  game.draw_invasion_marker(kType, 100.0f, 100.0f, 3, true, 1.0f, 700, 0);
  const sf::Color faint = shot().getPixel(88, 100);
  // Here `image` still holds the first picture, so the two moments of the pulse are compared at
  // the same pixel.
  EXPECT_LT(faint.r, image.getPixel(88, 100).r);
  EXPECT_GT(faint.r, kBackground.r);

  // Without glow (the game-master tab's marker) the same spot stays dark.
  target.clear(kBackground);
  game.draw_npc_marker(kType, 100.0f, 100.0f, 22.0f, 3, 1, 0, 0);
  EXPECT_EQ(shot().getPixel(88, 100), kBackground);
}

// Twice the pixels per logical pixel: the same marker in device pixels.
TEST_F(MarkersGl, GlowFollowsTheRenderScale) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shader support on this display";
  solid_sheet(sf::Color(0, 0, 255));
  sf::RenderTexture sharp;
  ASSERT_TRUE(sharp.create(400, 400));
  // The view maps 200 logical units onto 400 pixels, a scale of 2, so the sprite's left edge at 89
  // lands on device pixel 178.
  sharp.setView(sf::View(sf::FloatRect(0.0f, 0.0f, 200.0f, 200.0f)));
  sharp.clear(kBackground);
  renderer.push_render_target(&sharp);
  game.draw_invasion_marker(kType, 100.0f, 100.0f, 3, true, 1.0f, 0, 0);
  renderer.pop_render_target();
  sharp.display();
  const sf::Image image = sharp.getTexture().copyToImage();
  EXPECT_EQ(image.getPixel(200, 200), sf::Color(0, 0, 255));
  EXPECT_EQ(image.getPixel(179, 200), sf::Color(0, 0, 255)) << "the sprite's left edge at 178";
  for (unsigned x : {177u, 176u, 175u}) {
    EXPECT_TRUE(reddened(image.getPixel(x, 200))) << x << " r" << int(image.getPixel(x, 200).r);
  }
  EXPECT_TRUE(reddened(image.getPixel(200, 176)));
  EXPECT_EQ(image.getPixel(150, 200), kBackground);
}

TEST_F(MarkersGl, NoGlowForAMarkerTooLargeForItsCanvas) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shader support on this display";
  solid_sheet(sf::Color(0, 0, 255));
  // Side 65: 65 + 16 pixels do not fit in 80.
  game.draw_invasion_marker(kType, 100.0f, 100.0f, 3, true, 65.0f / 22.0f, 0, 0);
  const sf::Image image = shot();
  EXPECT_EQ(image.getPixel(100, 100), sf::Color(0, 0, 255));
  // Half of 65 is 32.5, so the sprite starts near 67 and these two points lie just outside its
  // left and top edges, where a glow would show.
  EXPECT_EQ(image.getPixel(66, 100), kBackground);
  EXPECT_EQ(image.getPixel(100, 66), kBackground);
}

TEST_F(MarkersGl, WithoutShadersNoGlowAndNoMessage) {
  qm::test::LogCapture log;
  // Set before the first draw, since the outcome is latched. Forcing the answer also lets this
  // test run on displays with or without shaders, so it needs no skip.
  set_marker_shaders_available_for_test(false);
  solid_sheet(sf::Color(0, 0, 255));
  game.draw_invasion_marker(kType, 100.0f, 100.0f, 3, true, 1.0f, 0, 0);
  game.draw_invasion_marker(kType, 100.0f, 100.0f, 3, true, 1.0f, 700, 0);
  const sf::Image image = shot();
  EXPECT_EQ(image.getPixel(100, 100), sf::Color(0, 0, 255));
  EXPECT_EQ(image.getPixel(88, 100), kBackground);
  EXPECT_TRUE(marker_glow_latched());
  EXPECT_EQ(log.count("[Invasion]"), 0u);
}

// Broken source is only put to the compiler where shaders exist, hence the skip. Three draws at
// different times must give a single warning, which shows that the failure is remembered and not
// tried again for each marker.
TEST_F(MarkersGl, AFailingShaderWarnsOnceAndTheMarkersGoWithoutGlow) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shader support on this display";
  qm::test::LogCapture log;
  set_marker_blur_source_for_test("this is not a fragment program");
  solid_sheet(sf::Color(0, 0, 255));
  for (std::uint32_t now : {0u, 100u, 200u}) {
    game.draw_invasion_marker(kType, 100.0f, 100.0f, 3, true, 1.0f, now, 0);
  }
  const sf::Image image = shot();
  EXPECT_EQ(image.getPixel(100, 100), sf::Color(0, 0, 255));
  EXPECT_EQ(image.getPixel(88, 100), kBackground);
  EXPECT_TRUE(marker_glow_latched());
  EXPECT_EQ(log.count(kNoGlowShadersWarning), 1u);
}

TEST_F(MarkersGl, CanvasesThatCannotBeSizedAreRetriedAtTheNextMarker) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shader support on this display";
  // A scale this large asks for textures beyond what OpenGL can create. The null result must not
  // set the latch, or one bad size would end the glow for good.
  EXPECT_EQ(glow_canvases_for_scale(100000.0f), nullptr);
  EXPECT_FALSE(marker_glow_latched());
  GlowCanvases* canvases = glow_canvases_for_scale(1.0f);
  ASSERT_NE(canvases, nullptr);
  EXPECT_EQ(glow_canvases_for_scale(1.005f), canvases);
  // The same pointer comes back for a different scale, so a caller that keeps it shares the object
  // with later requests for other scales.
  EXPECT_EQ(glow_canvases_for_scale(2.0f), canvases);
}

// Alternate white and black columns: a smooth shrink averages them to grey,
// a one-step shrink samples single columns.
sf::Image stripes(unsigned side) {
  sf::Image image;
  image.create(side, side, sf::Color::Black);
  for (unsigned x = 0; x < side; x += 2) {
    for (unsigned y = 0; y < side; ++y) image.setPixel(x, y, sf::Color::White);
  }
  return image;
}

TEST_F(MarkersGl, ALargeSpriteShrinksSmoothly) {
  use_sheet(stripes(200));
  // k = 22 / 200: three halvings, then the last step of at most 2:1.
  game.draw_npc_marker(kType, 100.0f, 100.0f, 22.0f, 3, 1, 0, 0);
  const sf::Image image = shot();
  for (unsigned y = 94; y <= 106; y += 3) {
    for (unsigned x = 94; x <= 106; ++x) {
      const sf::Color c = image.getPixel(x, y);
      // Pure black and pure white both fall outside 88 to 168, so a shrink that picks single
      // columns fails. Every column in the range is read because the stripes run vertically.
      EXPECT_NEAR(c.r, 128, 40) << x << "," << y;
      EXPECT_EQ(c.a, 255);
    }
  }
  EXPECT_EQ(image.getPixel(80, 100), kBackground);
  EXPECT_FALSE(marker_reduction_latched());
}

TEST_F(MarkersGl, AnHdSheetOfFactorFourIsReducedOnlyBelowTwoDevicePixels) {
  sf::Image image;
  image.create(64, 64, sf::Color::Green);
  image.saveToFile((dir.path() / "hd.png").string());
  std::ifstream in(dir.path() / "hd.png", std::ios::binary);
  qm::test::TestSprite hd;
  hd.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  hd.rects = {{0, 0, 64, 64, 0, 0}};
  hd.has_hd_marker = true;
  hd.hd = {4, 1, 1};
  const std::string archive = (dir.path() / "hd.pak").string();
  qm::test::write_bytes(archive, qm::test::make_plain_archive({hd}));
  SFMLSprite sheet(&renderer, archive, 0, false);
  ASSERT_EQ(sprite_hd_factor(sheet), 4);
  // 16 logical pixels a side; at k 1.99 it lands on 20..52.
  EXPECT_TRUE(draw_reduced_sprite(renderer, sheet, 0, 1.99f, 1.0f, 20.0f, 20.0f));
  // At k 2.0 the factor 4 sheet shrinks by exactly 2:1, which one step can do, so the function
  // declines and draws nothing. At 1.99 the ratio is just over 2:1 and it takes the job.
  EXPECT_FALSE(draw_reduced_sprite(renderer, sheet, 0, 2.0f, 1.0f, 120.0f, 20.0f));
  const sf::Image shown = shot();
  EXPECT_EQ(shown.getPixel(35, 35), sf::Color::Green);
  // This point would lie inside the second sprite, which would cover 120 to 152 had it been drawn.
  EXPECT_EQ(shown.getPixel(135, 35), kBackground) << "left to the caller";
}

TEST_F(MarkersGl, WithoutReductionCanvasesOneWarningAndAOneStepShrink) {
  qm::test::LogCapture log;
  set_marker_reduction_failure_for_test(true);
  use_sheet(stripes(200));
  game.draw_npc_marker(kType, 100.0f, 100.0f, 22.0f, 3, 1, 0, 0);
  // A second marker shows that the warning is not repeated. It sits around 50, clear of the row
  // sampled below.
  game.draw_npc_marker(kType, 50.0f, 50.0f, 22.0f, 3, 1, 0, 0);
  EXPECT_TRUE(marker_reduction_latched());
  EXPECT_EQ(log.count(kNoReductionCanvasesWarning), 1u);
  // Drawn all the same, straight from the sheet.
  const sf::Image image = shot();
  int covered = 0;
  // Black and white stripes both differ from the grey background, so this counts drawn pixels
  // whichever columns the one-step shrink picked.
  for (unsigned x = 90; x < 110; ++x) covered += image.getPixel(x, 100) != kBackground ? 1 : 0;
  EXPECT_GT(covered, 15);
}

}  // namespace
