// The Server tab drawn by the program's own renderer (Xvfb): the closed
// login's red state line, the gold "Open login" button and the rule before
// the invitation panel.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <vector>

#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

class TesterServerTabGl : public qm::test::FreshGameScreenGl {};

TEST_F(TesterServerTabGl, TheClosedLoginIsRedWithAGoldOpenButton) {
  game.player->is_game_master = 1;
  DialogManager& windows = *get_game_screen()->dialogs();
  windows.enable_dialog(dialog_id::kTesterMenu, 0, 0, 0, nullptr);
  auto& menu = *dynamic_cast<DialogBox_TesterMenu*>(windows.get_dialog(dialog_id::kTesterMenu));
  menu.select_tab(DialogBox_TesterMenu::kServerTab);
  std::vector<std::uint8_t> reply(390);
  reply[0] = 0x02;
  reply[3] = 0x1E;
  reply[4] = 38;
  reply[8] = 2;
  menu.handle_server_reply(reply.data(), reply.size());
  const sf::Image image = shot_of(menu, 0, 0);
  const int x = menu.x + 12;
  const int y = menu.y + 64;

  // "CLOSED" at size 16 in (255, 138, 120) from (x, y + 16).
  int reddest = 0;
  for (int py = y + 16; py < y + 36; ++py) {
    for (int px = x; px < x + 80; ++px) {
      const sf::Color c = pixel_at(image, px, py);
      if (c.g < 170 && c.b < 160) reddest = std::max<int>(reddest, c.r);
    }
  }
  EXPECT_GT(reddest, 200) << "the state line";

  // The style-1 button's face (74, 60, 28) beside its label.
  const sf::Color face = pixel_at(image, x + 4, y + 163);
  EXPECT_EQ(face.r, 74);
  EXPECT_EQ(face.g, 60);
  EXPECT_EQ(face.b, 28);

  // The panel's rule is one pixel wide at x + 367, gold over the body.
  const sf::Color rule = pixel_at(image, x + 367, y + 250);
  const sf::Color beside = pixel_at(image, x + 365, y + 250);
  EXPECT_NE(rule, beside);
  EXPECT_GT(rule.r, beside.r);
  EXPECT_EQ(pixel_at(image, x + 364, y + 250), beside);
}

}  // namespace
