// The quest giver's list drawn by the program's own renderer (Xvfb): the
// selected row carries its fill and the player's quest its blue status.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <vector>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/quests/dialog_box_quest_giver.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/quest_offer_messages.h"

namespace {

// Sends a three-quest offer through the game's own message dispatch, brings the giver's window to
// its list and samples pixels of the rendered shot. open_list has to run before the shot, since it
// fills the window and puts it into list mode. Colours are compared with a tolerance because the
// body under the fill and the soft edges of the letters shift them. The sampled points are counted
// from the window's corner, so the checks hold wherever the window opens.
constexpr std::uint16_t kGiver = 10042;

class QuestGiverGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override { start_game(); }
  void TearDown() override { stop_game(); }

  DialogBox_QuestGiver& giver() {
    return *dynamic_cast<DialogBox_QuestGiver*>(get_game_screen()->dialogs()->get_dialog(DialogBox_QuestGiver::kId));
  }
  // The player's quest (row 1) in progress, listed among three.
  void open_list() {
    qm::test::QuestOfferFields f;
    f.giver_id = kGiver;
    f.state = 1;
    f.active_index = 1;
    for (int i = 0; i < 3; ++i) {
      qm::test::QuestOfferRecord q;
      q.id = static_cast<std::int8_t>(i + 1);
      q.name = "Quest";
      f.quests.push_back(q);
    }
    const std::vector<std::uint8_t> bytes = qm::test::quest_offer_bytes(f);
    ASSERT_TRUE(game.notify_dispatch(0x0FA314D0, bytes.data(), bytes.size()));
    // A talk stamped with the current time counts as fresh, so the accept flow goes straight to
    // the list. Without the stamp the giver would speak first and mode would not be 1 yet.
    giver().last_talk[kGiver] = game.now_ms;
    giver().begin_accept_flow();
    ASSERT_EQ(giver().mode, 1);
  }
  static bool near(const sf::Color& c, int r, int g, int b, int tolerance) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
  }
  static int count_near(const sf::Image& image, int x, int y, int w, int h, int r, int g, int b, int tolerance) {
    int n = 0;
    for (int py = y; py < y + h; ++py) {
      for (int px = x; px < x + w; ++px) n += near(pixel_at(image, px, py), r, g, b, tolerance) ? 1 : 0;
    }
    return n;
  }
};

TEST_F(QuestGiverGl, TheSelectedRowIsFilledAndThePlayersQuestReadsInProgressInBlue) {
  open_list();
  const sf::Image image = shot_of(giver(), 0, 0);
  const int left = giver().x + 12;
  const int row_top = giver().y + 36;
  // Right of the texts, inside the box's outline.
  const auto fill_of = [&](int row) { return pixel_at(image, left + 140, row_top + 48 * row + 10); };
  const sf::Color selected = fill_of(1);
  const sf::Color plain = fill_of(2);
  // The fill's colour scaled by 200 / 255, as if laid over black, gives 35, 27, 11; the tolerance
  // of 24 leaves room for the body showing through.
  EXPECT_TRUE(near(selected, 0x2D * 200 / 255, 0x23 * 200 / 255, 0x0F * 200 / 255, 24))
      << int(selected.r) << "," << int(selected.g) << "," << int(selected.b);
  EXPECT_FALSE(near(plain, selected.r, selected.g, selected.b, 3)) << "only the selected row is filled";

  // The status sits 25 px into its row, 8 px in.
  const int blue_in_row = count_near(image, left + 8, row_top + 48 + 25, 100, 16, 0x44, 0xB8, 0xCC, 40);
  // The same strip one row higher, in row 0, shows that the blue belongs to the player's quest
  // alone.
  const int blue_elsewhere = count_near(image, left + 8, row_top + 25, 100, 16, 0x44, 0xB8, 0xCC, 40);
  EXPECT_GT(blue_in_row, 15);
  EXPECT_LT(blue_elsewhere, 3);
}

}  // namespace
