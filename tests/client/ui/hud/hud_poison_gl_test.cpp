// The poisoned HP gauge under a real OpenGL context: the tint shader turns
// the gauge's red green; without shaders the plain gauge stays.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <fstream>
#include <iterator>
#include <memory>

#include "client/assets/sfml_sprite.h"
#include "client/render/sfml_renderer.h"
#include "client/ui/hud/poison_tint.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::shared::sprite::SFMLSprite;

// Each test starts with the plain bar already drawn at 5,5, so it covers x 5 to 44 and y 5 to 14
// of the target, with the red half ending at x 24. The tint is then drawn over it.
class HudPoisonGl : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = std::make_unique<qm::shared::render::SFMLRenderer>();
    ASSERT_TRUE(renderer->create_render_textures());
    ASSERT_TRUE(target.create(64, 32));
    // A 40 x 10 bar: red gauge on the left half, grey on the right.
    sf::Image img;
    img.create(40, 10, sf::Color(120, 120, 120, 255));
    for (unsigned y = 0; y < 10; ++y) {
      for (unsigned x = 0; x < 20; ++x) img.setPixel(x, y, sf::Color(200, 30, 30, 255));
    }
    // The sheet holds encoded image bytes, so the picture is saved as a PNG and read back before
    // it is packed.
    const auto png = dir.path() / "bar.png";
    ASSERT_TRUE(img.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite sheet;
    sheet.rects = {{0, 0, 40, 10, 0, 0}};
    sheet.image = qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const auto path = dir.path() / "bar.pak";
    qm::test::write_bytes(path, qm::test::make_plain_archive({sheet}));
    sprite = std::make_unique<SFMLSprite>(renderer.get(), path.string(), 0, false);
    target.clear(sf::Color::Black);
    sprite->draw_to(target, 5, 5, 0, nullptr);
  }
  // The switch is global and would otherwise stay off for the tests that follow.
  void TearDown() override { qm::hud::set_poison_shader_disabled(false); }

  sf::Color pixel(unsigned x, unsigned y) {
    // A render texture's content is only ready to read after display.
    target.display();
    return target.getTexture().copyToImage().getPixel(x, y);
  }

  qm::test::TempDir dir;
  // Members are destroyed in reverse order, so the sprite goes before the renderer it was given.
  std::unique_ptr<qm::shared::render::SFMLRenderer> renderer;
  sf::RenderTexture target;
  std::unique_ptr<SFMLSprite> sprite;
};

TEST_F(HudPoisonGl, ShaderTurnsTheRedGaugeGreen) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders on this display";
  // The region is given in target coordinates, x 5 to 45 and 10 rows from y 5, which is the whole
  // frame. The red 200,30,30 comes out as about 30,200,30: red and green change places.
  ASSERT_TRUE(qm::hud::draw_poison_region(target, *sprite, 0, 5, 5, 5, 45, 5, 10));
  const sf::Color tinted = pixel(10, 8);
  EXPECT_GT(tinted.g, tinted.r) << int(tinted.r) << "," << int(tinted.g) << "," << int(tinted.b);
  EXPECT_NEAR(tinted.g, 200, 3);
  EXPECT_NEAR(tinted.r, 30, 3);
  const sf::Color grey = pixel(35, 8);
  EXPECT_NEAR(grey.r, 120, 2) << "grey has no red excess and stays";
  EXPECT_NEAR(grey.g, 120, 2);
}

TEST_F(HudPoisonGl, WithoutShadersThePlainGaugeStays) {
  qm::hud::set_poison_shader_disabled(true);
  // False tells the caller that nothing was drawn, and the plain gauge below is left as it was.
  EXPECT_FALSE(qm::hud::draw_poison_region(target, *sprite, 0, 5, 5, 5, 45, 5, 10));
  const sf::Color plain = pixel(10, 8);
  EXPECT_EQ(plain.r, 200);
  EXPECT_EQ(plain.g, 30);
}

TEST_F(HudPoisonGl, RegionsOutsideTheFrameDrawNothing) {
  struct Case {
    int frame, x1, x2, y, height;
  };
  // Each case breaks one limit of the frame at x 5 to 45 and y 5 to 15: a start at 4, an end at
  // 46, a top at 4, a bottom at 10 + 6 = 16, no width, no height, and frame 1 of a sheet with one
  // frame. A region that sticks out is refused whole, not trimmed.
  for (const Case c : {Case{0, 4, 20, 5, 5}, Case{0, 5, 46, 5, 5}, Case{0, 5, 20, 4, 5},
                       Case{0, 5, 20, 10, 6}, Case{0, 20, 20, 5, 5}, Case{0, 5, 20, 5, 0},
                       Case{1, 5, 20, 5, 5}}) {
    EXPECT_FALSE(qm::hud::draw_poison_region(target, *sprite, c.frame, 5, 5, c.x1, c.x2, c.y,
                                             c.height))
        << c.x1 << "-" << c.x2 << " at " << c.y << " h " << c.height;
  }
  EXPECT_EQ(pixel(10, 8).r, 200);
}

}  // namespace
