// The bar's vertex arrays through the real back buffer (Xvfb): the cooldown
// fan's translucent sector and a textured strip like the orb's liquid.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <memory>

#include "client/render/sfml_renderer.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/bar_textures.h"
#include "client/ui/hud/button_bar_draw.h"
#include "tests/client/ui/hud/bar_art_fixture.h"

namespace {

// Draws through the real SFML renderer and reads pixels back from its texture, so blending and
// texture coordinates are tested as the graphics driver applies them.
class BarVerticesGl : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.write("pieces.json", R"({"scale": 1, "layouts": {"8": {}}, "layouts_r": {"8": {}},
        "shared": {"strip": {"img": "strip.png", "w": 2, "h": 2, "n": 2}}})");
    sf::Image image;
    // Frame 0 is red and frame 1 green, so sampling the wrong frame shows up as a colour.
    image.create(4, 2, sf::Color::Red);
    for (unsigned y = 0; y < 2; ++y) {
      image.setPixel(2, y, sf::Color::Green);
      image.setPixel(3, y, sf::Color::Green);
    }
    image.saveToFile((folder.path() / qm::hud::kButtonBarFolder / "strip.png").string());
    renderer = std::make_unique<qm::shared::render::SFMLRenderer>();
    ASSERT_TRUE(renderer->create_render_textures());
    renderer->begin_frame();
  }

  sf::Image frame() {
    // SFML needs display() before the texture is read; without it the copy may lack the latest
    // draws.
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }

  qm::test::BarArtFolder folder;
  std::unique_ptr<qm::shared::render::SFMLRenderer> renderer;
};

TEST_F(BarVerticesGl, CooldownFanDarkensItsSectorOnly) {
  // The box spans 100..140, so its centre is 120,120. A fraction of 0.25 fills the quarter between
  // twelve and three o'clock, where 130,110 lies.
  qm::hud::draw_slot_cooldown(*renderer, qm::hud::default_bar_output(), 100, 100, 40, 40, 0.25f);
  const sf::Image img = frame();
  EXPECT_EQ(img.getPixel(130, 110), sf::Color(0, 0, 0, 158));  // top right: inside
  EXPECT_EQ(img.getPixel(110, 130).a, 0);                      // bottom left: outside
  EXPECT_EQ(img.getPixel(130, 130).a, 0);                      // bottom right: outside
}

TEST_F(BarVerticesGl, TexturedStripSamplesItsFrame) {
  const qm::hud::BarPiece& strip = qm::hud::find_shared_bar_piece("strip");
  const qm::hud::BarTexture* texture = qm::hud::bar_piece_texture(strip);
  ASSERT_NE(texture, nullptr);
  // Each vertex is a screen position followed by texture pixels, and 2..4 across is frame 1. The
  // order left top, left bottom, right top, right bottom lets the strip's two triangles fill the
  // square.
  const std::vector<qm::hud::BarVertex> quad{
      {50, 50, 2, 0}, {50, 70, 2, 2}, {70, 50, 4, 0}, {70, 70, 4, 2}};
  qm::hud::default_bar_output().vertices(*renderer, qm::hud::BarPrimitive::kTriangleStrip, quad, texture, false);
  const sf::Image img = frame();
  EXPECT_EQ(img.getPixel(60, 60), sf::Color::Green);
  EXPECT_EQ(img.getPixel(80, 60).a, 0);
}

}  // namespace
