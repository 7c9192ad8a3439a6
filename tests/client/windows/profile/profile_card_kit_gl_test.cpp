// The card kit's disc button drawn by the program's own renderer (Xvfb), from
// plain white disc pictures in a scratch data folder, so what shows is the
// button's own rings, face and glow.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>

#include "client/assets/install_layout.h"
#include "client/base/static_reset.h"
#include "client/windows/profile/profile_card_kit.h"
#include "tests/client/windows/profile/card_pictures_gl_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::colour_near;

class CardKitGl : public qm::test::CardPicturesGl {
 protected:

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
