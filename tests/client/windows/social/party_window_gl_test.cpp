// The party window's modal drawn by the program's own renderer (Xvfb): the
// page behind the box is dimmed, the box itself is dark with a gold border.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/social/dialog_box_party.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

constexpr int kWindowX = 100;
constexpr int kWindowY = 40;

class PartyWindowGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    start_game();
    party().x = kWindowX;
    party().y = kWindowY;
  }
  void TearDown() override { stop_game(); }

  DialogBox_Party& party() {
    return *dynamic_cast<DialogBox_Party*>(get_game_screen()->dialogs()->get_dialog(kPartyWindowId));
  }
  sf::Image shot(std::uint8_t modal) {
    party().modal_state = modal;
    return shot_drawing(0, 0, [&] { party().draw_in_host(); });
  }
  // The light of a rectangle from the window's corner.
  static long light(const sf::Image& image, int dx, int dy, int w, int h) {
    long sum = 0;
    for (int y = kWindowY + dy; y < kWindowY + dy + h; ++y) {
      for (int x = kWindowX + dx; x < kWindowX + dx + w; ++x) {
        const sf::Color c = pixel_at(image, x, y);
        sum += c.r + c.g + c.b;
      }
    }
    return sum;
  }
};

TEST_F(PartyWindowGl, TheModalDimsThePageAndDrawsAGoldBorderedBox) {
  const sf::Image page = shot(0);
  const sf::Image modal = shot(11);
  // The tab strip and the "JOIN A MASSIVE PARTY" button's left end lie
  // outside the box.
  const long tabs = light(page, 8, 62, 342, 19);
  ASSERT_GT(tabs, 0);
  EXPECT_LT(light(modal, 8, 62, 342, 19), tabs / 2);
  const long button_end = light(page, 60, 196, 28, 24);
  ASSERT_GT(button_end, 0);
  EXPECT_LT(light(modal, 60, 196, 28, 24), button_end / 2);
  // The border's top edge is gold: red and green well above blue.
  const sf::Color border = pixel_at(modal, kWindowX + 180, kWindowY + 150);
  EXPECT_GT(border.r, 150);
  EXPECT_GT(border.g, 120);
  EXPECT_LT(border.b, 110);
  // The modal's YES/NO registered alone.
  ASSERT_EQ(party().hit_areas.size(), 2u);
  EXPECT_EQ(party().hit_areas[0].action, party_action::kYes);
}

}  // namespace
