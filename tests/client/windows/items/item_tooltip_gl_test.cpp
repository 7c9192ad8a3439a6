// A tooltip drawn by the real renderer under OpenGL: the classic corner bars,
// the top band of its gradient and the compact frame land on their pixels.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cstdlib>
#include <memory>

#include "client/core/settings/config_manager.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/items/item_tooltip_layout.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_text.h"

namespace {

using qm::shared::render::SFMLRenderer;

// Blending may round either way, so each channel may be off by one. The channels are bytes, but
// they're promoted to int before the subtraction, so the difference can be negative and abs works.
bool near(const sf::Color& c, int r, int g, int b) {
  return std::abs(c.r - r) <= 1 && std::abs(c.g - g) <= 1 && std::abs(c.b - b) <= 1;
}

class TooltipGl : public ::testing::Test {
 protected:
  // The sizes of a tooltip follow the interface font size, so it's fixed before anything is drawn.
  // The opaque black underneath makes a translucent pixel predictable: its colour is the drawn one
  // scaled by alpha alone.
  void SetUp() override {
    ConfigManager::get().display.uiFontSize = 15;
    renderer = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer->create_render_textures());
    renderer->begin_frame();
    const qm::shared::render::RgbaColor black{0, 0, 0, 255};
    renderer->fill_rect(0, 0, 800, 600, &black);
  }
  // SFML finishes a render texture's picture only on display(), so that has to come before the
  // texture is copied back from the graphics card.
  sf::Image frame() {
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }

  qm::test::SettingsHome home;
  qm::test::RecordingText text;
  std::unique_ptr<SFMLRenderer> renderer;
};

TEST_F(TooltipGl, ClassicCornerBarsAndTheTopBand) {
  ItemTooltip tip;
  tip.add_line("Sword", rgba(0xFFFFFFFFu));
  tip.add_line("A plain line of text", rgba(0xFFFFFFFFu));
  tip.draw(100, 100, renderer.get());
  const sf::Image img = frame();
  // The box starts at 100, 100 and its corner bars begin two pixels outside it. They're opaque, so
  // the colour is compared exactly.
  const sf::Color corner = img.getPixel(98, 98);
  EXPECT_EQ(corner.r, 201);
  EXPECT_EQ(corner.g, 163);
  EXPECT_EQ(corner.b, 90);
  // The first band (25, 19, 12) at alpha 242 over the black screen.
  const sf::Color band = img.getPixel(110, 103);
  EXPECT_TRUE(near(band, 25 * 242 / 255, 19 * 242 / 255, 12 * 242 / 255))
      << int(band.r) << "," << int(band.g) << "," << int(band.b);
}

TEST_F(TooltipGl, CompactFrameInnerOutline) {
  ItemTooltip tip;
  tip.set_compact(true);
  tip.add_line("Sword", rgba(0xFFFFFFFFu));
  tip.draw(300, 100, renderer.get());
  const sf::Image img = frame();
  // The brown outline lies on the box's own edge at x = 300, and the black one runs a pixel
  // outside it at 299. Row 110 is far enough down to miss the top edge.
  const sf::Color inner = img.getPixel(300, 110);
  EXPECT_EQ(inner.r, 109);
  EXPECT_EQ(inner.g, 86);
  EXPECT_EQ(inner.b, 49);
  const sf::Color outer = img.getPixel(299, 110);
  EXPECT_EQ(outer.r + outer.g + outer.b, 0);
}

}  // namespace
