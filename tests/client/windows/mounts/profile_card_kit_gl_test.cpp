// The card kit's disc button drawn by the program's own renderer (Xvfb), from
// plain white disc pictures in a scratch data folder, so what shows is the
// button's own rings, face and glow.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>

#include "client/assets/install_layout.h"
#include "client/base/static_reset.h"
#include "client/windows/mounts/profile_card_kit.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::colour_near;

// A white disc filling the size x size picture, transparent outside.
sf::Image white_disc(unsigned size) {
  sf::Image image;
  image.create(size, size, sf::Color::Transparent);
  const float c = static_cast<float>(size) / 2.0f;
  for (unsigned y = 0; y < size; ++y) {
    for (unsigned x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - c;
      const float dy = static_cast<float>(y) + 0.5f - c;
      if (dx * dx + dy * dy <= c * c) image.setPixel(x, y, sf::Color::White);
    }
  }
  return image;
}

class CardKitGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    start_game();
    const std::filesystem::path folder = dir.path() / "sprites" / "effects";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(white_disc(256).saveToFile((folder / "shop_disc.png").string()));
    ASSERT_TRUE(white_disc(226).saveToFile((folder / "hrui_banner_glow.png").string()));
  }
  void TearDown() override {
    stop_game();
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
  }

  sf::Image button(bool hovered) {
    card_kit::DiscButtonLook look;
    look.ring = {200, 40, 40, 255};
    look.ring_width = 4;
    look.outer_width = 8;
    look.hovered = hovered;
    look.glow_width = 12;
    look.glow = {40, 200, 40, 255};
    return shot_drawing(0, 0, [&] { card_kit::draw_disc_button(*renderer, 400, 300, 40, look); });
  }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(CardKitGl, DiscButtonShowsFaceRingAndHighlight) {
  const sf::Image shot = button(false);
  // Below the highlight (0.8 of the size, raised by a tenth) the dark face.
  EXPECT_TRUE(colour_near(pixel_at(shot, 400, 300 + 18), {0x0A, 0x0C, 0x10}, 6));
  // The highlight over the face's centre.
  EXPECT_TRUE(colour_near(pixel_at(shot, 400, 296), {0x2A, 0x2F, 0x37}, 6));
  // The ring: radius 20 to 24.
  EXPECT_TRUE(colour_near(pixel_at(shot, 400 + 22, 300), {200, 40, 40}, 10));
  EXPECT_TRUE(colour_near(pixel_at(shot, 400 - 22, 300), {200, 40, 40}, 10));
  // The near-black outer ring, then nothing.
  const sf::Color outer = pixel_at(shot, 400 + 26, 300);
  EXPECT_LT(outer.r + outer.g + outer.b, 20);
  EXPECT_TRUE(colour_near(pixel_at(shot, 400 + 40, 300), {0, 0, 0}, 0));
}

TEST_F(CardKitGl, HoveredDiscButtonGlowsAroundItsRing) {
  const sf::Image shot = button(true);
  EXPECT_TRUE(colour_near(pixel_at(shot, 400 + 22, 300), {200, 40, 40}, 10));
  // The glow reaches 12 px past the face, where the dark outer ring was.
  EXPECT_TRUE(colour_near(pixel_at(shot, 400 + 28, 300), {40, 200, 40}, 10));
  EXPECT_TRUE(colour_near(pixel_at(shot, 400 + 40, 300), {0, 0, 0}, 0));
}

}  // namespace
