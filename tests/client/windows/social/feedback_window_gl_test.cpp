// The feedback and graphics hint windows drawn by the program's own renderer
// (Xvfb): the refused Send's hint shows in red, the hint's offer in gold.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <functional>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/social/dialog_box_feedback.h"
#include "client/windows/social/dialog_box_gfx_hint.h"
#include "client/windows/social/feedback_texts.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

// Opens each dialog in a started game, takes its picture with shot_of() and judges it by counting
// pixels near an expected colour in a small band placed relative to the window. Teardown ends text
// input before the game stops, because the input manager can still be bound to a string inside the
// feedback window.
class SocialPromptsGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override { start_game(); }
  void TearDown() override {
    text_input_manager::end_input();
    stop_game();
  }
  DialogManager& dialogs() { return *get_game_screen()->dialogs(); }
  // Pixels in the band (x, y, w, h) close to the colour.
  static int count_near(const sf::Image& image, int x, int y, int w, int h, sf::Color want) {
    int n = 0;
    for (int py = y; py < y + h; ++py) {
      for (int px = x; px < x + w; ++px) {
        const sf::Color c = pixel_at(image, px, py);
        // All three channels must be less than 40 away, so glyph pixels blended with the
        // background may drop out; the tests therefore ask for more than 20 pixels, not an exact
        // count.
        n += std::abs(c.r - want.r) < 40 && std::abs(c.g - want.g) < 40 && std::abs(c.b - want.b) < 40 ? 1 : 0;
      }
    }
    return n;
  }
};

TEST_F(SocialPromptsGl, ARefusedSendShowsItsHintInRed) {
  dialogs().enable_dialog(DialogBox_Feedback::kId, 0, 0, 0, nullptr);
  auto& window = *dynamic_cast<DialogBox_Feedback*>(dialogs().get_dialog(DialogBox_Feedback::kId));
  const sf::Color red{215, 60, 55};
  // Red already in the band is counted first, so only what the status line adds can pass the test.
  const int before = count_near(shot_of(window, 0, 0), window.x + 14, window.y + 232, 240, 16, red);
  window.status_text = feedback_text::kNeedMessage;
  window.status_kind = 1;
  const int after = count_near(shot_of(window, 0, 0), window.x + 14, window.y + 232, 240, 16, red);
  EXPECT_GT(after, before + 20);
}

TEST_F(SocialPromptsGl, TheHintShowsItsOfferInGold) {
  dialogs().enable_dialog(DialogBox_GfxHint::kId, 0, 0, 0, nullptr);
  IDialogBox& hint = *dialogs().get_dialog(DialogBox_GfxHint::kId);
  EXPECT_EQ(hint.x, 230);
  EXPECT_EQ(hint.y, 180);
  const sf::Image image = shot_of(hint, 0, 0);
  // This band covers rows 63 to 77 and the next one 44 to 58, so neither text line is counted for
  // the other.
  EXPECT_GT(count_near(image, hint.x, hint.y + 63, 340, 15, {200, 168, 55}), 20);
  EXPECT_GT(count_near(image, hint.x, hint.y + 44, 340, 15, {180, 180, 200}), 20);
}

}  // namespace
