// Teleport glows and plates under a real OpenGL context (Xvfb): the glow
// textures' values, and what one overlay frame leaves on a render texture.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "client/base/static_reset.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/font_files.h"
#include "client/render/world_labels.h"
#include "tests/client/world/teleport/teleport_overlay_fixture.h"

namespace {

using qm::test::TeleportOverlayTest;
namespace render = qm::shared::render;
namespace tl = qm::client::teleport_labels;

// The centre of the 64 by 64 texture lies between pixels 31 and 32, so (31, 31) and (32, 32) have
// to match. The corner and the last column have to be black, or the square's edge would show where
// the glow is added to the picture.
TEST(TeleportGlowTexturesGl, CentreAndEdgeValues) {
  struct Case {
    int index, row, column, grey;
  };
  // Texture 0 falls off faster (k 2.2) than texture 1 (k 1.8).
  const Case cases[] = {
      {0, 31, 31, 254}, {0, 32, 32, 254}, {0, 31, 47, 89}, {0, 31, 55, 16}, {0, 16, 16, 26},
      {0, 31, 63, 0},   {0, 0, 0, 0},     {1, 31, 31, 255}, {1, 32, 32, 255}, {1, 31, 47, 98},
      {1, 31, 55, 20},  {1, 16, 16, 31},  {1, 31, 63, 0},   {1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const sf::Texture* texture = tl::glow_texture(c.index);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getSize(), sf::Vector2u(64, 64));
    EXPECT_TRUE(texture->isSmooth());
    const sf::Image image = texture->copyToImage();
    const sf::Color p =
        image.getPixel(static_cast<unsigned>(c.column), static_cast<unsigned>(c.row));
    // Brightness sits in the colour channels, while alpha stays 255 even where the glow is black.
    EXPECT_EQ(p, sf::Color(c.grey, c.grey, c.grey, 255))
        << "texture " << c.index << " row " << c.row << " column " << c.column;
  }
  // Equal pointers show that the second call hands back the same texture. Index 2 is the first one
  // past the two textures.
  EXPECT_EQ(tl::glow_texture(0), tl::glow_texture(0)) << "made once";
  EXPECT_EQ(tl::glow_texture(2), nullptr);
}

TEST(TeleportGlowTexturesGl, SparkleTextureIsTheWarmRadialGlow) {
  const sf::Texture* sparkle = tl::sparkle_texture();
  ASSERT_NE(sparkle, nullptr);
  const sf::Image image = sparkle->copyToImage();
  const std::vector<std::uint8_t> expected = render::glow_image_pixels();
  for (const auto& [x, y] : {std::pair{31u, 31u}, {40u, 31u}, {0u, 0u}, {50u, 20u}}) {
    // Four bytes a pixel and 64 pixels a row: (40, 31) starts at byte (31 * 64 + 40) * 4 = 8096.
    const std::size_t at = (y * 64 + x) * 4;
    EXPECT_EQ(image.getPixel(x, y),
              sf::Color(expected[at], expected[at + 1], expected[at + 2], expected[at + 3]));
  }
}

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Adds what real drawing needs to the shared fixture: a renderer, an 800 by 600 render texture and
// a readable font. The label textures are reset on the way in and on the way out, so no test
// starts with those of another.
class TeleportOverlayGl : public TeleportOverlayTest {
 protected:
  void SetUp() override {
    TeleportOverlayTest::SetUp();
    render::reset_world_label_textures();
    // Answers only the default font's path, with the bytes of a system font. If that font can't be
    // opened, the stream yields nothing, out stays empty and the reader reports failure.
    qm::shared::text::set_font_file_reader(
        [](const std::string& path, std::vector<std::uint8_t>& out) {
          if (path != "fonts/default.ttf") return false;
          std::ifstream in(kDejaVu, std::ios::binary);
          out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
          return !out.empty();
        });
    renderer = std::make_unique<render::SFMLRenderer>();
    ASSERT_TRUE(target.create(800, 600));
    // With the window starting at tile (10, 20), cell (5, 5) lands at (15 * 32 - 100, 25 * 32 -
    // 500) = (380, 300), the point the tests sample.
    game.camera.x = 100;
    game.camera.y = 500;
  }
  void TearDown() override {
    renderer.reset();
    render::reset_world_label_textures();
    qm::shared::text::set_font_file_reader(nullptr);
    TeleportOverlayTest::TearDown();
  }

  // Seven frames 0.1 s apart (full fade) on a cleared target; its image.
  sf::Image frames(const sf::Color& clear) {
    tl::TargetCanvas on_target(*renderer, target);
    for (int i = 0; i < 7; ++i) {
      // The glows add to what is already there, so without a clear in each round the seven frames
      // would pile up. The image holds the last frame alone.
      target.clear(clear);
      now_ms += 100;
      tl::draw_found_areas(game, on_target);
    }
    // SFML needs display() before a render texture's contents are read.
    target.display();
    return target.getTexture().copyToImage();
  }

  std::unique_ptr<render::SFMLRenderer> renderer;
  sf::RenderTexture target;
};

TEST_F(TeleportOverlayGl, OneAreaFrameLightsItsGlowAndNothingElse) {
  set_window(10, 20, 40, 40);
  add_area({{5, 5}});  // centre (380, 300) on screen
  const sf::Image image = frames(sf::Color(0, 0, 0, 255));

  const float pulse = tl::glow_pulse(static_cast<double>(now_ms) / 1000.0);
  // Rounds to eight bits as the sprite's alpha does: a pulse of 0.85 gives 119.2, so a0 = 119 /
  // 255 = 0.467.
  const double a0 = std::lround(pulse * 0.55 * 255.0) / 255.0;
  // The ground glow's middle alone, before the standing glow and sparks add.
  const sf::Color centre = image.getPixel(380, 300);
  // Lower bounds only, because the standing glow and the sparks can add light here. With a0 =
  // 0.467 red has to reach 117 - 3 = 114.
  EXPECT_GE(centre.r, static_cast<int>(255.0 * 0.99 * a0) - 3);
  EXPECT_GE(centre.g, static_cast<int>(211.0 * 0.99 * a0) - 3);
  EXPECT_GE(centre.b, static_cast<int>(107.0 * 0.99 * a0) - 3);
  EXPECT_GT(centre.r, centre.g);
  EXPECT_GT(centre.g, centre.b);
  EXPECT_EQ(centre.a, 255);

  // Outside every box (ground 61.6 x 30.8, standing 43.2 x 78 around 50
  // above, sparks): untouched.
  for (const auto& [x, y] : {std::pair{300u, 300u}, {460u, 300u}, {380u, 350u}, {380u, 150u},
                             {10u, 10u}, {790u, 590u}}) {
    // The nearest samples miss the glows narrowly: the ground glow spans x 318.4 to 441.6 and ends
    // at y 330.8, and the standing glow starts at y 172.
    EXPECT_EQ(image.getPixel(x, y), sf::Color(0, 0, 0, 255)) << x << ", " << y;
  }
}

TEST_F(TeleportOverlayGl, GlowsAddColourAndLeaveTheTargetsAlpha) {
  set_window(10, 20, 40, 40);
  add_area({{5, 5}});
  const sf::Image image = frames(sf::Color(0, 0, 0, 0));
  const sf::Color centre = image.getPixel(380, 300);
  EXPECT_GT(centre.r, 60);
  EXPECT_EQ(centre.a, 0) << "glow_blend keeps the destination's alpha";
}

TEST_F(TeleportOverlayGl, PlateDrawsOnlyInsideItsQuad) {
  set_window(10, 20, 40, 40);
  add_area({{5, 5}});
  const sf::Image without = frames(sf::Color(0, 0, 0, 255));

  qm::shared::reset_process_statics();  // the fades start again
  // The pulse and the sparks follow the clock, so the second run needs the test's clock again and
  // the same times as the first. Otherwise the images would differ away from the plate too.
  qm::shared::set_time_ms_source([this]() -> std::int64_t { return now_ms; });
  game.camera.x = 100;
  game.camera.y = 500;
  now_ms = 100000;
  clear_lists();
  set_window(10, 20, 40, 40);
  add_area({{5, 5}});
  add_label(480.0f, 800.0f, 1.0f, 0.0f, 2015025, "Harbour");
  const sf::Image with = frames(sf::Color(0, 0, 0, 255));

  const sf::Texture* plate = tl::plate_texture("Harbour");
  ASSERT_NE(plate, nullptr);
  // The plate is drawn at 0.35 of its texture's size. Half of that is its reach from the middle at
  // (380, 205), which is 95 pixels above the area's point.
  const float half_w = static_cast<float>(plate->getSize().x) * 0.35f * 0.5f;
  const float half_h = static_cast<float>(plate->getSize().y) * 0.35f * 0.5f;
  int changed_inside = 0;
  for (unsigned y = 150; y < 260; ++y) {
    for (unsigned x = 250; x < 510; ++x) {
      const bool inside = std::fabs(static_cast<float>(x) + 0.5f - 380.0f) < half_w + 1.0f &&
                          std::fabs(static_cast<float>(y) + 0.5f - 205.0f) < half_h + 1.0f;
      if (inside) {
        changed_inside += with.getPixel(x, y) != without.getPixel(x, y) ? 1 : 0;
      } else {
        ASSERT_EQ(with.getPixel(x, y), without.getPixel(x, y)) << x << ", " << y;
      }
    }
  }
  // half_w * half_h is a quarter of the quad, so more than about a quarter of its pixels must
  // differ.
  EXPECT_GT(changed_inside, static_cast<int>(half_w * half_h));
}

TEST_F(TeleportOverlayGl, AnchoredDrawPutsTheOptionsBack) {
  render::ViewProjectionState& s = render::view_projection_state();
  // Set away from the defaults, so that a draw which merely resets the options would fail the
  // comparison.
  s.options.height_ramp = true;
  s.options.anchor_x = 3.0f;
  const render::ViewOptions before = s.options;
  sf::RectangleShape square({10.0f, 10.0f});
  square.setPosition(20.0f, 30.0f);
  square.setFillColor(sf::Color(200, 100, 50, 255));
  target.clear(sf::Color(0, 0, 0, 255));
  tl::draw_anchored(*renderer, target, square, 25.0f, 35.0f, nullptr);
  EXPECT_TRUE(s.options == before);
  target.display();
  const sf::Image image = target.getTexture().copyToImage();
  EXPECT_EQ(image.getPixel(25, 35), sf::Color(200, 100, 50, 255))
      << "off the back buffer the draw is plain, with glow_blend";
}

TEST_F(TeleportOverlayGl, OverlayPassDrawsOnTheRenderersTargetOnlyWithMapAndPlayer) {
  set_window(10, 20, 40, 40);
  add_area({{5, 5}});
  game.renderer = renderer.get();
  renderer->push_render_target(&target);
  target.clear(sf::Color(0, 0, 0, 255));
  game.map_data.reset();
  const render::SpriteDrawState before = render::save_sprite_draw_state();
  tl::draw_overlay(&game);
  EXPECT_EQ(tl::fade_count(), 0u) << "no map data: nothing runs";
  game.map_data = std::make_unique<CMapData>(&game);
  game.player = nullptr;
  tl::draw_overlay(&game);
  EXPECT_EQ(tl::fade_count(), 0u) << "no player: nothing runs";
  game.player = &player;
  tl::draw_overlay(&game);
  EXPECT_TRUE(render::save_sprite_draw_state() == before);
  renderer->pop_render_target();
  // TearDown destroys the renderer, so the game must not keep a pointer to it.
  game.renderer = nullptr;
}

}  // namespace
