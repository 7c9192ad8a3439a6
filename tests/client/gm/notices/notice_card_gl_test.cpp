// The mute card drawn by the program's own renderer (Xvfb) as the game
// screen's frame draws it: the window over its rectangle, the column rule
// and the OK button where they belong.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdint>

#include "client/gm/notices/notice_card.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

class NoticeCardGl : public qm::test::FreshGameScreenGl {
 protected:
  static int brightness(const sf::Color& c) { return c.r + c.g + c.b; }
  static int brightest(const sf::Image& image, int x, int y, int w, int h) {
    int best = 0;
    for (int py = y; py < y + h; ++py) {
      for (int px = x; px < x + w; ++px) best = std::max(best, brightness(pixel_at(image, px, py)));
    }
    return best;
  }
};

TEST_F(NoticeCardGl, TheMuteCardSitsInItsRectangleWithItsButton) {
  game.mute_notice.kind = 2;
  game.mute_notice.duration_s = 0;
  game.mute_notice.gm_name = "Warden";
  game.mute_notice.reason = "Spam";
  const sf::Image image = shot_drawing(5, 5, [&] {
    RenderPassCalls calls(*get_game_screen());
    ASSERT_TRUE(calls.moderation_notice_active());
    calls.call(RenderCall::kPlayerNotice);
  });
  const gm_notices::NoticeRect card = gm_notices::notice_card_rect();
  ASSERT_EQ(card.x, 170);
  ASSERT_EQ(card.y, 164);
  ASSERT_EQ(card.w, 460);
  ASSERT_EQ(card.h, 232);

  // Black (under a light backdrop) outside, the header and the main line inside.
  EXPECT_LT(brightness(pixel_at(image, card.x - 4, card.y + 100)), 30);
  EXPECT_LT(brightness(pixel_at(image, card.x + 200, card.y + card.h + 4)), 30);
  EXPECT_LT(brightest(image, card.x, card.y - 6, card.w, 4), 30) << "nothing above the card";
  EXPECT_GT(brightest(image, card.x, card.y, card.w, 26), 60) << "the header";
  EXPECT_GT(brightest(image, card.x + 148, card.y + 36, 200, 14), 300) << "the main line";

  // The column rule is warmer than the body beside it.
  const sf::Color rule = pixel_at(image, card.x + 136, card.y + 150);
  const sf::Color beside = pixel_at(image, card.x + 140, card.y + 150);
  EXPECT_NE(rule, beside);

  // The OK button has its own face under the footer.
  const gm_notices::NoticeRect ok = gm_notices::notice_button_rect();
  EXPECT_EQ(ok.x, card.x + 188);
  EXPECT_EQ(ok.y, card.y + 198);
  EXPECT_GT(brightest(image, ok.x + 30, ok.y + 6, 24, 12), 200) << "the OK label";
}

}  // namespace
