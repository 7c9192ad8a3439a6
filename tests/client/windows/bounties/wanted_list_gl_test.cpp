// The wanted list window drawn by the running game (Xvfb): the poster under
// the mouse stands straight while the others tilt, and the detail poster's
// stars and progress bar follow the outlaw's wanted level.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <string>
#include <vector>

#include "client/base/static_reset.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/bounties/dialog_box_wanted_list.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/message_builder.h"

namespace {

bool near(const sf::Color& got, const sf::Color& want, int tolerance = 8) {
  return qm::test::colour_near(got, want, tolerance);
}

std::string show(const sf::Color& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

const sf::Color kPaperTop(0xD9, 0xC5, 0x9A);
const sf::Color kStar(0x8C, 0x1D, 0x12);
const sf::Color kBar(0x96, 0x2D, 0x1A);

class WantedListGl : public qm::test::GameScreenGl {
 protected:
  // The process-wide state is cleared before the game starts, so nothing left by an earlier test
  // is read during start-up. `list` stays null if the window is missing or of another type, which
  // is why both tests assert on it first.
  void SetUp() override {
    qm::shared::reset_process_statics();
    start_game();
    DialogManager& windows = *get_game_screen()->dialogs();
    windows.enable_dialog(DialogBox_WantedList::kId, 0, 0, 0, nullptr);
    list = dynamic_cast<DialogBox_WantedList*>(windows.get_dialog(DialogBox_WantedList::kId));
  }
  void TearDown() override {
    qm::shared::reset_process_statics();
    stop_game();
  }
  // Builds an answer with one outlaw: the count at byte 6, the entry from byte 7 on, and a last
  // write at 7 + 93 that stretches the message over the whole 94-byte entry. A failed ASSERT in
  // here leaves this helper, not the test that called it.
  void receive(const std::string& name, std::uint8_t wanted, std::uint8_t progress) {
    qm::test::MessageBuilder m(qm::shared::net::kMsgNotify, 3116);
    m.u8(6, 1).text(7, name, 11).u8(7 + 13, 1).u8(7 + 17, wanted).u8(7 + 19, progress).u32(7 + 21, 5000);
    m.u8(7 + 93, 0);
    ASSERT_TRUE(game.notify_dispatch(qm::shared::net::kMsgNotify, m.data(), m.size()));
  }
  DialogBox_WantedList* list = nullptr;
};

TEST_F(WantedListGl, ThePosterUnderTheMouseStandsStraight) {
  ASSERT_NE(list, nullptr);
  receive("Barbar", 2, 10);  // its tilt on the first place is 5/3 degrees
  const int px = list->x + 26;
  const int py = list->y + 84;
  // One pixel inside the corner the poster has when it is not rotated, so even a small tilt takes
  // the paper away from it.
  const sf::Color away = pixel_at(shot_of(*list, 0, 0), px + 1, py + 1);
  const sf::Color over = pixel_at(shot_of(*list, px + 70, py + 80), px + 1, py + 1);
  EXPECT_TRUE(near(over, kPaperTop, 12)) << "straight: the corner is paper, " << show(over);
  EXPECT_FALSE(near(away, kPaperTop, 30)) << "tilted: the corner has moved off, " << show(away);
}

TEST_F(WantedListGl, TheDetailPosterFillsStarsByWantedLevelAndCapsTheBar) {
  ASSERT_NE(list, nullptr);
  const struct {
    std::uint8_t wanted;
    std::uint8_t progress;
    int lit_stars;
    bool bar_full;
  } cases[] = {{5, 150, 5, true}, {2, 10, 2, false}, {0, 0, 0, false}};
  for (const auto& c : cases) {
    receive("Marked", c.wanted, c.progress);
    // Setting the name opens the detail poster without a tap. The check after the shot proves that
    // drawing kept the selection, as it is dropped when no entry bears that name.
    list->selected_name = "Marked";
    const sf::Image image = shot_of(*list, 0, 0);
    ASSERT_EQ(list->selected_name, "Marked");
    const int cx = list->x + 236;
    const int stars_y = list->y + 96 + 16 + 34 + 26 + 8;
    for (int i = 0; i < 5; ++i) {
      // The row ends at cx + 227 and runs back in steps of 13: star 4 is read there, star 0 at cx
      // + 175.
      const sf::Color star = pixel_at(image, cx + 227 - 13 * (4 - i), stars_y);
      EXPECT_EQ(near(star, kStar), i < c.lit_stars) << "level " << int(c.wanted) << " star " << i << ": " << show(star);
    }
    const int bar_y = list->y + 96 + 16 + 34 + 26 + 25 + 16 + 4;
    const sf::Color bar_end = pixel_at(image, cx + 228, bar_y);
    EXPECT_EQ(near(bar_end, kBar), c.bar_full) << "progress " << int(c.progress) << ": " << show(bar_end);
  }
}

}  // namespace
