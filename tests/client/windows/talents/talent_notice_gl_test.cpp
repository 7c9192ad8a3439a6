// The talent banner on the program's own renderer (Xvfb), with a generated
// class talent sheet: its ring takes the banner colour on the circle round
// the emblem's centre at the top middle of the screen.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "client/assets/sfml_sprite.h"
#include "client/base/static_reset.h"
#include "client/windows/talents/talent_notice_banner.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kRing = 58;

bool near(const sf::Color& got, const sf::Color& want, int tolerance = 10) {
  return qm::test::colour_near(got, want, tolerance);
}

class TalentNoticeGl : public qm::test::FreshGameScreenGl {
 protected:

  // Frame 149 a white ring 3 pixels wide; every other frame empty.
  void write_talent_sheet() {
    sf::Image image;
    image.create(kRing, kRing, sf::Color::Transparent);
    qm::test::paint_white_ring(image, 0, kRing, 3.0f);
    const auto png = dir.path() / "talents.png";
    ASSERT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    for (int f = 0; f < 220; ++f) {
      const std::uint16_t side = f == 149 ? kRing : 0;
      s.rects.push_back({0, 0, side, side, 0, 0});
    }
    const auto path = dir.path() / "talents.pak";
    qm::test::write_bytes(path, qm::test::make_plain_archive({s}));
    game.sprites.set(100, new qm::shared::sprite::SFMLSprite(renderer, path.string(), 0, false));
  }

  qm::test::TempDir dir;
};

TEST_F(TalentNoticeGl, RingTakesTheBannerColourAroundTheEmblem) {
  write_talent_sheet();
  game.talent_notice = {static_cast<std::int32_t>(now - 1000), 1, 0, 0, 1};
  const sf::Image image = shot_drawing(0, 0, [&] { draw_talent_notice(&game); });
  const int cx = 800 / 2;
  const sf::Color violet(0xA6, 0x88, 0xFF);
  EXPECT_TRUE(near(pixel_at(image, cx, 104 - 28), violet)) << "top of the ring";
  EXPECT_TRUE(near(pixel_at(image, cx - 28, 104), violet)) << "left of the ring";
  EXPECT_TRUE(near(pixel_at(image, cx + 27, 104), violet)) << "right of the ring";
  EXPECT_FALSE(near(pixel_at(image, cx, 104), violet)) << "only the ring is tinted";
  EXPECT_FALSE(near(pixel_at(image, cx, 104 - 40), violet));
  EXPECT_EQ(game.talent_notice.kind, 1) << "still running";
}

}  // namespace
