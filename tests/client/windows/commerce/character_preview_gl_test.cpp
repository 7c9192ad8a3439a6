// The trade figure drawn by the program's own renderer (Xvfb) from flat-colour
// sheets made through the game's sprite factory: the body's colour lies under
// the anchor, darkened by the colour factor, and follows the scale about the
// pivot.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/windows/commerce/character_preview.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

namespace render = qm::shared::render;

// All channels of both colours are even, so the factor 0.5 gives whole numbers: 200, 60, 40
// becomes 100, 30, 20.
const sf::Color kBody(200, 60, 40, 255);
const sf::Color kLayerB(40, 200, 90, 255);

class TradeFigureGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override { start_game(); }
  void TearDown() override { stop_game(); }

  // Makes a one-frame sprite whose rectangle covers the whole image. The pivot is the offset from
  // the anchor to the top left corner, so -15, -20 centres a 30 x 40 body.
  qm::test::TestSprite flat(const std::string& name, int width, int height, sf::Color colour, std::int16_t pivot_x,
                            std::int16_t pivot_y) {
    sf::Image image;
    image.create(static_cast<unsigned>(width), static_cast<unsigned>(height), colour);
    const auto png = dir.path() / (name + ".png");
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    s.rects = {{0, 0, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), pivot_x, pivot_y}};
    return s;
  }

  // Body 30 x 40 centred on the anchor; layer B a 6 x 6 square from 20 px
  // right of and below it.
  void make_sheets() {
    const auto archive = dir.path() / "figure.pak";
    qm::test::write_bytes(archive, qm::test::make_plain_archive({flat("body", 30, 40, kBody, -15, -20),
                                                                 flat("layer_b", 6, 6, kLayerB, 20, 20)}));
    auto* factory = game.sprite_factory.get();
    // ASSERT leaves only make_sheets(); the test itself would go on without sprites.
    ASSERT_NE(factory, nullptr);
    // The index follows the order in the archive above: 0 is the body, 1 is layer B.
    game.sprites.set(200, factory->create_sprite(archive.string(), 0, false));
    game.sprites.set(219, factory->create_sprite(archive.string(), 1, false));
  }

  sf::Image shot(int x, int y, float scale, float factor) {
    render::get_input()->begin_frame();
    renderer->begin_frame();
    const render::RgbaColor black{0, 0, 0, 255};
    renderer->fill_rect(0, 0, 800, 600, &black);
    draw_character_preview(game, x, y, 1, CharacterLook{}, scale, 0, factor);
    // The order matters: the flush brings the sprites into the back buffer, and SFML updates a
    // render texture's image only on display(), so a copy taken earlier could miss the figure.
    renderer->flush_sprites();
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }

  // As a member it outlives TearDown(), so the archive is still on disk while the game and its
  // sprites are shut down.
  qm::test::TempDir dir;
};

bool near(sf::Color a, sf::Color b) {
  // Leaves 2 steps per channel for rounding in the renderer and ignores alpha.
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

testing::AssertionResult colour_is(sf::Color seen, sf::Color wanted) {
  if (near(seen, wanted)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << int(seen.r) << "," << int(seen.g) << "," << int(seen.b)
                                     << ") instead of (" << int(wanted.r) << "," << int(wanted.g) << ","
                                     << int(wanted.b) << ")";
}

TEST_F(TradeFigureGl, TheBodyColourLiesUnderTheAnchor) {
  make_sheets();
  constexpr int kX = 200;
  constexpr int kY = 200;
  const sf::Color black(0, 0, 0, 255);
  struct Case {
    float scale;
    float factor;
    int anchor_x, anchor_y;  // where the anchor's pixel lands
    sf::Color body;
    int layer_b_x, layer_b_y;  // a pixel inside layer B
  };
  // Layer B covers 20 to 25 px from the anchor both ways, clear of the body, which ends at 15 and
  // 20, so +22 hits only the layer. Doubled, it covers 40 to 51, and +44 is inside. The farthest
  // point, (415, 505), still fits the 800 x 600 picture.
  const Case cases[] = {
      {1.0f, 1.0f, kX, kY, kBody, kX + 22, kY + 22},
      {1.0f, 0.5f, kX, kY, sf::Color(100, 30, 20), kX + 22, kY + 22},
      // Doubled about (x - 171, y - 261): the anchor moves to (x + 171, y + 261).
      {2.0f, 1.0f, kX + 171, kY + 261, kBody, kX + 171 + 44, kY + 261 + 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.scale) + " factor " + std::to_string(c.factor));
    const sf::Image image = shot(kX, kY, c.scale, c.factor);
    EXPECT_TRUE(colour_is(pixel_at(image, c.anchor_x, c.anchor_y), c.body));
    const sf::Color layer_b = c.factor < 1.0f ? sf::Color(20, 100, 45) : kLayerB;
    EXPECT_TRUE(colour_is(pixel_at(image, c.layer_b_x, c.layer_b_y), layer_b));
    // 60 px to the right is past the body and layer B at scale 1, and 120 px is past both when
    // doubled, so the cleared black must show. The cast drops fractions, so the cases need whole
    // scales.
    EXPECT_TRUE(colour_is(pixel_at(image, c.anchor_x + 60 * static_cast<int>(c.scale), c.anchor_y), black));
  }
}

}  // namespace
