// The demo strips drawn by the real renderer (Xvfb): a frame of a strip lands
// where its row places it, from its own part of the image, and a strip whose
// image is missing leaves the screen as it was.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <filesystem>
#include <memory>
#include <string>

#include "client/assets/install_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/tutorial/demos.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::client::navi::DemoRow;

// Nine frames of the arc, 440 x 280 each, frame i in its own red.
sf::Color arc_colour(unsigned frame) { return sf::Color(static_cast<sf::Uint8>(40 + frame * 20), 200, 60); }

class DemosGl : public ::testing::Test {
 protected:
  void SetUp() override {
    sf::Image arc;
    arc.create(9 * 440, 280);
    for (unsigned f = 0; f < 9; ++f) {
      for (unsigned y = 0; y < 280; ++y) {
        for (unsigned x = 0; x < 440; ++x) arc.setPixel(f * 440 + x, y, arc_colour(f));
      }
    }
    const std::filesystem::path path =
        qm::shared::data::resolve_data_path(qm::client::navi::demo_sprite(DemoRow::arc).path);
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(arc.saveToFile(path.string())) << path;
    renderer = std::make_unique<qm::shared::render::SFMLRenderer>();
    ASSERT_TRUE(renderer->create_render_textures());
    renderer->begin_frame();
  }
  sf::Image frame() {
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  std::unique_ptr<qm::shared::render::SFMLRenderer> renderer;
};

TEST_F(DemosGl, AFrameOfAStripLandsAtItsOffset) {
  qm::client::navi::draw_demo_sprite(renderer.get(), DemoRow::arc, 300.0f, 200.0f, 1.0f, 1.0f, false, 3);
  const sf::Image img = frame();
  // The arc is 110 x 70, its top-left 55 left and 35 above the anchor.
  const sf::Color inside = img.getPixel(300, 200);
  EXPECT_NEAR(inside.r, arc_colour(3).r, 4);
  EXPECT_NEAR(inside.g, 200, 4);
  const sf::Color corner = img.getPixel(300 - 55 + 2, 200 - 35 + 2);
  EXPECT_NEAR(corner.r, arc_colour(3).r, 4);
  const sf::Color outside = img.getPixel(300 + 55 + 3, 200);
  EXPECT_EQ(outside.g, img.getPixel(5, 5).g);
}

TEST_F(DemosGl, AMissingStripDrawsNothing) {
  const sf::Image before = frame();
  renderer->begin_frame();
  qm::client::navi::draw_demo_sprite(renderer.get(), DemoRow::mouse, 300.0f, 200.0f, 1.0f, 1.0f, false, 0);
  qm::client::navi::draw_demo_sprite(renderer.get(), DemoRow::arrow, 300.0f, 200.0f, 1.0f, 1.0f, true, 0);
  const sf::Image after = frame();
  for (unsigned y = 150; y < 400; y += 7) {
    for (unsigned x = 250; x < 450; x += 7) {
      ASSERT_EQ(after.getPixel(x, y).toInteger(), before.getPixel(x, y).toInteger()) << x << "," << y;
    }
  }
}

}  // namespace
