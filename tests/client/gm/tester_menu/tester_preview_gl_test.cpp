// The notice preview drawn by the program's own renderer (Xvfb): the mute
// card a game master previews is, pixel for pixel, the card the player's
// client draws for the same record.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "client/gm/notices/notice_card.h"
#include "client/gm/notices/notice_text.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/frontend/player_notice.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

// 2027-01-02 12:00:00 UTC.
constexpr std::int64_t kNoon = 1798891200;

class TesterPreviewGl : public qm::test::FreshGameScreenGl {
 protected:
  // After the fixture's own set-up, which puts the clocks back.
  void SetUp() override {
    FreshGameScreenGl::SetUp();
    setenv("TZ", "UTC", 1);
    tzset();
    gm_notices::set_wall_clock_source([] { return kNoon; });
  }
  ~TesterPreviewGl() override { gm_notices::set_wall_clock_source(nullptr); }

  static int differing_pixels(const sf::Image& a, const sf::Image& b) {
    if (a.getSize() != b.getSize()) return -1;
    int n = 0;
    for (unsigned py = 0; py < a.getSize().y; ++py) {
      for (unsigned px = 0; px < a.getSize().x; ++px) {
        if (a.getPixel(px, py) != b.getPixel(px, py)) ++n;
      }
    }
    return n;
  }
};

TEST_F(TesterPreviewGl, TheMutePreviewIsThePlayersCard) {
  game.player->is_game_master = 1;
  game.player->name = "Warden";
  DialogManager& windows = *get_game_screen()->dialogs();
  windows.enable_dialog(dialog_id::kTesterMenu, 0, 0, 0, nullptr);
  auto& menu = *dynamic_cast<DialogBox_TesterMenu*>(windows.get_dialog(dialog_id::kTesterMenu));
  // "Custom", 2 hours.
  menu.mute_form.preset = 6;
  menu.mute_form.custom_amount = "2";
  menu.mute_form.unit = 1;
  menu.mute_form.reason = "Spam";
  menu.mute_form.text = "Please stop flooding the trade channel.";
  menu.preview_mode = 2;

  PlayerNotice card;
  card.kind = 2;
  card.duration_s = 7200;
  card.ends_at = kNoon + 7200;
  card.gm_name = "Warden";
  card.reason = "Spam";
  card.detail = "Please stop flooding the trade channel.";

  const sf::Image preview = shot_drawing(5, 5, [&] { menu.draw_preview(); });
  const sf::Image players = shot_drawing(5, 5, [&] {
    gm_notices::draw_player_notice(renderer, card, true);
  });
  EXPECT_EQ(differing_pixels(preview, players), 0);

  // Not two empty pictures: the card is there, and an hour less shows.
  const gm_notices::NoticeRect r = gm_notices::notice_card_rect();
  int brightest = 0;
  for (int py = r.y; py < r.y + r.h; ++py) {
    for (int px = r.x; px < r.x + r.w; ++px) {
      const sf::Color c = pixel_at(preview, px, py);
      brightest = std::max(brightest, c.r + c.g + c.b);
    }
  }
  EXPECT_GT(brightest, 300);
  card.duration_s = 3600;
  card.ends_at = kNoon + 3600;
  const sf::Image shorter = shot_drawing(5, 5, [&] {
    gm_notices::draw_player_notice(renderer, card, true);
  });
  EXPECT_GT(differing_pixels(preview, shorter), 0);
}

}  // namespace
