// The profile card at 800 x 600 over the HUD the game draws: the classic bar
// and the bar styles, whose orb and bars stand above the reserve line they
// set. The card's last rows and buttons stay above the HUD.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/core/settings/config_manager.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/profile/profile_card.h"
#include "tests/client/ui/hud/bar_in_game_fixture.h"

namespace {

class CardAboveHud : public qm::test::BarInGameFixture {
 protected:
  void TearDown() override {
    ConfigManager::get().set_hud_style(2);
    BarInGameFixture::TearDown();
  }
  DialogBox_ProfileCard& card() {
    return *dynamic_cast<DialogBox_ProfileCard*>(get_game_screen()->dialogs()->get_dialog(DialogBox_ProfileCard::kId));
  }
};

TEST_F(CardAboveHud, TheCardEndsAboveTheHudAsDrawn) {
  struct Case {
    const char* what;
    int hud_style;
  };
  const Case cases[] = {{"the classic bar", 0}, {"the New bar", 2}, {"the Compact bar", 3}};
  for (const Case& c : cases) {
    ConfigManager::get().set_hud_style(c.hud_style);
    render();
    render();
    const auto& screen = qm::shared::render::get_screen_layout();
    for (const bool own : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (own ? ", the own card" : ", another's card"));
      if (own) {
        card().open_own_card();
      } else {
        card().open_player_card(77, "Bram", 1, {}, {});
      }
      card().relayout();
      const int hud_top = std::min(screen.logical_height - screen.bottom_hud_reserve,
                                   bar_top_between(card().x, card().x + card().w));
      EXPECT_LE(card().y + card().h, hud_top);
      EXPECT_GE(card().h, 400) << "a card that fits is not shrunk to nothing";
    }
  }
}

}  // namespace
