// The quest officer's board drawn by the program's own renderer (Xvfb): the
// selected row's fill covers exactly the band a click takes for that row.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>

#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/quests/dialog_box_quest_officer.h"
#include "client/world/notify/quest_notices.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/message_builder.h"

namespace {

constexpr std::uint32_t kNotify = 0x0FA314D0;

class QuestOfficerGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override { start_game(); }
  void TearDown() override { stop_game(); }

  DialogBox_QuestOfficer& officer() {
    return *dynamic_cast<DialogBox_QuestOfficer*>(
        get_game_screen()->dialogs()->get_dialog(DialogBox_QuestOfficer::kId));
  }
  void talk(std::int16_t kind, std::int16_t d, std::int16_t n) {
    qm::test::MessageBuilder m(kNotify, quest_notices::kQuestOffer);
    m.i16(6, kind).i16(14, d).i16(16, n).text(66, "", 20);
    ASSERT_TRUE(game.notify_dispatch(kNotify, m.data(), m.size()));
  }
  // The row a click at (px, py) selects; the selection is put back after.
  int clicked_row(int px, int py) {
    const int before = officer().selected;
    qm::shared::render::IInput* input = qm::shared::render::get_input();
    input->begin_frame();
    input->feed_mouse_position(px, py);
    officer().selected = -1;
    officer().on_click();
    const int row = officer().selected;
    officer().selected = before;
    return row;
  }
  static bool near(const sf::Color& c, const sf::Color& want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
  }
};

TEST_F(QuestOfficerGl, SelectedRowFillLiesWhereAClickSelectsIt) {
  talk(1000, 3, 0);
  for (std::int16_t i = 0; i < 3; ++i) talk(static_cast<std::int16_t>(2000 + i), 1, 4);
  ASSERT_TRUE(get_game_screen()->dialogs()->is_enabled(DialogBox_QuestOfficer::kId));
  officer().selected = 1;
  const sf::Image image = shot_of(officer(), 0, 0);
  // Right of the row's texts, where only the fill and the body show.
  const int column = officer().x + 350;
  const int row_top = officer().y + 58 + 4 + 24;
  const sf::Color fill = pixel_at(image, column, row_top + 10);
  EXPECT_GT(fill.r, fill.b) << "the warm fill 0xE62D260F";
  for (int py = row_top; py < row_top + 18; ++py) {
    EXPECT_TRUE(near(pixel_at(image, column, py), fill, 4)) << "inside at " << py - row_top;
    EXPECT_EQ(clicked_row(column, py + (py == row_top ? 1 : 0)), 1) << py - row_top;
  }
  EXPECT_FALSE(near(pixel_at(image, column, row_top - 1), fill, 4));
  EXPECT_FALSE(near(pixel_at(image, column, row_top + 24), fill, 4));
  EXPECT_EQ(clicked_row(column, row_top - 2), 0);
  EXPECT_EQ(clicked_row(column, row_top + 25), 2);
}

}  // namespace
