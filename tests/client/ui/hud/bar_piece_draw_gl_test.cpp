// Bar pieces drawn by the real renderer under an OpenGL context (Xvfb): the
// frame cell, the clip to whole art pixels, opacity and additive blending.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <memory>

#include "client/render/sfml_renderer.h"
#include "client/ui/hud/bar_piece_draw.h"
#include "client/ui/hud/bar_pieces.h"
#include "tests/client/ui/hud/bar_art_fixture.h"

namespace {

class BarDrawGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // A strip of two 2×2 frames: red, then green; P = 1.
    folder.write("pieces.json", R"({"scale": 1, "layouts": {"8": {}}, "layouts_r": {"8": {}},
        "shared": {"strip": {"img": "strip.png", "w": 2, "h": 2, "n": 2}}})");
    sf::Image image;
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
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }

  const qm::hud::BarPiece& strip() { return qm::hud::find_shared_bar_piece("strip"); }

  qm::test::BarArtFolder folder;
  std::unique_ptr<qm::shared::render::SFMLRenderer> renderer;
};

TEST_F(BarDrawGl, FrameOpacityAndAdditiveBlend) {
  qm::hud::draw_bar_piece(*renderer, strip(), 0, 0, 4, 10, 10, 1.0f, 1, std::nullopt, false);
  qm::hud::draw_bar_piece(*renderer, strip(), 0, 0, 4, 20, 10, 1.0f, 0, std::nullopt, false);
  qm::hud::draw_bar_piece(*renderer, strip(), 0, 0, 4, 20, 10, 1.0f, 1, std::nullopt, true);
  qm::hud::draw_bar_piece(*renderer, strip(), 0, 0, 4, 30, 10, 0.0f, 0, std::nullopt, false);
  const sf::Image img = frame();
  EXPECT_EQ(img.getPixel(43, 43), sf::Color::Green);
  EXPECT_EQ(img.getPixel(84, 43), sf::Color(255, 255, 0));
  EXPECT_EQ(img.getPixel(123, 43).a, 0);
}

TEST_F(BarDrawGl, ClipShowsWholeArtPixelsOnly) {
  // At scale 8 the frame spans 80..96; a clip from 85 to 87 cuts art pixel 0,
  // which shows whole (80..88); art pixel 1 (88..96) stays out.
  qm::hud::draw_bar_piece(*renderer, strip(), 0, 0, 8, 10, 10, 1.0f, 0, qm::hud::BarClip{85, 0, 87, 200},
                          false);
  const sf::Image img = frame();
  EXPECT_EQ(img.getPixel(82, 84), sf::Color::Red);
  EXPECT_EQ(img.getPixel(92, 84).a, 0);
  EXPECT_EQ(img.getPixel(78, 84).a, 0);
}

}  // namespace
