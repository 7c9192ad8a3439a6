// The hall of fame drawn by the running game (Xvfb): the player's own row
// comes out in its light colour, a plain row does not.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <string>

#include "client/base/static_reset.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/events/dialog_box_command_hall_menu.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/message_builder.h"

namespace {

constexpr std::uint32_t kNotify = 0x0FA314D0;
const sf::Color kOwn(0xFF, 0xF0, 0xB4);

class HallOfFameGl : public qm::test::FreshGameScreenGl {
 protected:
  // How many pixels of the band `top`..`top + 18` between the name and the
  // points columns are within a few steps of `colour`.
  int pixels_near(const sf::Image& image, int top, const sf::Color& colour) {
    int found = 0;
    for (int py = top; py < top + 18; ++py) {
      for (int px = page->x + 30; px < page->x + 410; ++px) {
        if (qm::test::colour_near(pixel_at(image, px, py), colour, 6)) ++found;
      }
    }
    return found;
  }
  DialogBox_CommandHallMenu* page = nullptr;
};

TEST_F(HallOfFameGl, TheOwnRowIsDrawnInItsLightColour) {
  qm::test::MessageBuilder m(kNotify, 3219);
  m.u32(6, 86400).u8(10, 3).u8(11, 3).i32(12, 8880);
  const char* names[] = {"Aldric", "Brenna", "Hero"};
  for (int i = 0; i < 3; ++i) {
    const std::size_t at = 20 + static_cast<std::size_t>(i) * 23;
    m.text(at, names[i], 11).u32(at + 11, 1111).u16(at + 15, 444).i32(at + 17, 8880).u8(at + 21, i == 0 ? 1 : 0);
  }
  m.length(250);
  ASSERT_TRUE(game.notify_dispatch(kNotify, m.data(), m.size()));

  DialogManager& windows = *get_game_screen()->dialogs();
  windows.enable_dialog(DialogBox_CommandHallMenu::kId, 6, 0, 0, nullptr);
  page = dynamic_cast<DialogBox_CommandHallMenu*>(windows.get_dialog(DialogBox_CommandHallMenu::kId));
  ASSERT_NE(page, nullptr);
  page->x = 190;
  page->y = 120;
  const sf::Image image = shot_of(*page, 0, 0);
  EXPECT_EQ(page->h, 3 * 18 + 104);
  EXPECT_GT(pixels_near(image, page->y + 48 + 2 * 18, kOwn), 10) << "rank 3, the player's own";
  EXPECT_EQ(pixels_near(image, page->y + 48 + 18, kOwn), 0) << "rank 2, someone else's";
}

}  // namespace
