// The weather layer drawn by the program's own renderer (Xvfb) and read back
// over black: rain streaks in the rain colour, and a settled flake of the
// snow sheet at the bottom of the screen.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/assets/sfml_sprite.h"
#include "client/core/sprite_tables.h"
#include "client/effects/weather/weather_fx.h"
#include "tests/client/effects/weather/weather_fx_access.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using Access = WeatherFxTestAccess;

class WeatherDrawGl : public qm::test::FreshGameScreenGl {
 protected:
  void SetUp() override {
    FreshGameScreenGl::SetUp();
    sprites.set(kSnowSpriteKey, snow_sheet());
    WeatherFx::instance().bind(renderer, &sprites, view.data());
    for (SnowFlake& f : Access::flakes(WeatherFx::instance())) f.age = 80;
  }
  void TearDown() override {
    WeatherFx::instance().unbind();
    sprites.clear();
    FreshGameScreenGl::TearDown();
  }

  // 51 white 8 x 8 frames centred on their draw point.
  qm::shared::sprite::ISprite* snow_sheet() {
    sf::Image image;
    image.create(8, 8, sf::Color::White);
    const std::filesystem::path png = dir.path() / "snow.png";
    EXPECT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite sprite;
    sprite.image = qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    for (int i = 0; i < 51; ++i) sprite.rects.push_back({0, 0, 8, 8, -4, -4});
    const std::filesystem::path archive = dir.path() / "snow.pak";
    qm::test::write_bytes(archive, qm::test::make_plain_archive({sprite}));
    return new qm::shared::sprite::SFMLSprite(renderer, archive.string(), 0, false);
  }

  sf::Image shot() {
    return shot_drawing(0, 0, [] { WeatherFx::instance().draw(); });
  }

  // Columns x0..x1 of row y lit above `floor` in any channel.
  static int lit_in_row(const sf::Image& image, int y, int x0, int x1, int floor = 20) {
    int lit = 0;
    for (int x = x0; x <= x1; ++x) {
      const sf::Color c = pixel_at(image, x, y);
      if (c.r > floor || c.g > floor || c.b > floor) ++lit;
    }
    return lit;
  }

  qm::test::TempDir dir;
  SpriteTable sprites;
  std::array<std::int32_t, 2> view{1000, 2000};
};

TEST_F(WeatherDrawGl, RainStreaksReadBackInTheRainColourOverTheDark) {
  auto& drops = Access::drops(WeatherFx::instance());
  RainDrop deep;
  deep.x = 1000.0f + 300.0f;
  deep.y = 2000.0f + 300.0f;
  deep.landing_y = deep.y + 50.0f;
  deep.depth = 0.9f;
  deep.active = true;
  RainDrop shallow = deep;
  shallow.x += 200.0f;
  shallow.depth = 0.3f;
  drops.push_back(deep);
  drops.push_back(shallow);
  const sf::Image image = shot();
  // 95 / 255 of (175, 195, 220) over black, near the top of the streak
  // (tail 290, head 300).
  const sf::Color want(65, 73, 82);
  bool seen = false;
  for (int x = 296; x <= 306 && !seen; ++x) seen = qm::test::colour_near(pixel_at(image, x, 292), want, 8);
  EXPECT_TRUE(seen);
  EXPECT_EQ(lit_in_row(image, 292, 296, 306), 2);
  EXPECT_EQ(lit_in_row(image, 292, 496, 506), 1);
  // Above the tail and below the head nothing is drawn.
  EXPECT_EQ(lit_in_row(image, 285, 290, 310), 0);
  EXPECT_EQ(lit_in_row(image, 305, 290, 310), 0);
}

TEST_F(WeatherDrawGl, ASettledFlakeSitsAtItsLandingColumnAboveTheBottom) {
  WeatherFx::instance().set_kind(4);
  SnowFlake& f = Access::flakes(WeatherFx::instance())[0];
  f.x = 1000 + 700;  // the screen column it fell in no longer matters
  f.y = 2000 + 590;
  f.landed_x = 300;
  f.age = 10;
  const sf::Image image = shot();
  EXPECT_TRUE(qm::test::colour_near(pixel_at(image, 300, 600 - 54), sf::Color::White, 8));
  EXPECT_TRUE(qm::test::colour_near(pixel_at(image, 297, 600 - 57), sf::Color::White, 8));
  EXPECT_EQ(lit_in_row(image, 600 - 54, 290, 295), 0);
  EXPECT_EQ(lit_in_row(image, 600 - 54, 305, 310), 0);
  EXPECT_EQ(lit_in_row(image, 600 - 54, 690, 710), 0);
  EXPECT_EQ(lit_in_row(image, 600 - 10, 280, 320), 0);
}

TEST_F(WeatherDrawGl, ANightCloudPassTintsTheTopOfTheScreenGreyBlue) {
  WeatherFx& weather = WeatherFx::instance();
  weather.set_time_of_day(2);
  Access::set_cloud_start(weather, 50000);
  Access::set_now(weather, 50000 + 1000);
  const sf::Image image = shot();
  // One second in, the clouds have only just come in from the right edge.
  sf::Color brightest;
  for (int y = 40; y < 200; ++y) {
    for (int x = 600; x < 800; ++x) {
      const sf::Color c = pixel_at(image, x, y);
      if (c.b > brightest.b) brightest = c;
    }
  }
  EXPECT_GT(brightest.b, 10);
  EXPECT_GT(brightest.b, brightest.r);
  EXPECT_GE(brightest.g, brightest.r);
  for (const int y : {50, 100, 300, 500}) EXPECT_EQ(lit_in_row(image, y, 0, 600, 0), 0) << y;
}

}  // namespace
