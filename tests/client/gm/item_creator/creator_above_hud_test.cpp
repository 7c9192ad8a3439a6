// The item creator opening at 800 x 600 over the HUD the game draws: the
// classic bar and the bar styles, whose orb and bars stand above the
// reserve line they set. Its body and its OK button stay above the HUD.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/core/settings/config_manager.h"
#include "client/gm/item_creator/dialog_box_item_creator.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/button_bar_host.h"
#include "client/world/player/player_record.h"
#include "tests/client/ui/hud/bar_in_game_fixture.h"

namespace {

constexpr int kBodyHeight = 339;
constexpr int kOkTop = 292;
constexpr int kOkHeight = 20;

class CreatorAboveHud : public qm::test::BarInGameFixture {
 protected:
  // The style the fixture set, for whatever runs next in this process.
  void TearDown() override {
    ConfigManager::get().set_hud_style(2);
    BarInGameFixture::TearDown();
  }

  DialogManager& windows() { return *get_game_screen()->dialogs(); }
  const DialogBox_ItemCreator& creator() {
    return *dynamic_cast<const DialogBox_ItemCreator*>(windows().get_dialog(DialogBox_ItemCreator::kId));
  }
};

TEST_F(CreatorAboveHud, OpensWithItsBodyAndOkButtonAboveTheHud) {
  struct Case {
    const char* what;
    int hud_style;
  };
  const Case cases[] = {{"the classic bar", 0}, {"the New bar", 2}, {"the Compact bar", 3}};
  game.player->is_game_master = 1;
  for (const Case& c : cases) {
    ConfigManager::get().set_hud_style(c.hud_style);
    render();
    render();
    windows().disable_dialog(DialogBox_ItemCreator::kId);
    windows().enable_dialog(DialogBox_ItemCreator::kId, 0, 0, 0, nullptr);
    ASSERT_TRUE(windows().is_enabled(DialogBox_ItemCreator::kId)) << c.what;
    const auto& screen = qm::shared::render::get_screen_layout();
    const int hud_top = std::min(screen.logical_height - screen.bottom_hud_reserve,
                                 bar_top_between(creator().x, creator().x + creator().w));
    EXPECT_LE(creator().y + kOkTop + kOkHeight, hud_top) << c.what << ": the OK button";
    EXPECT_LE(creator().y + kBodyHeight, hud_top) << c.what << ": the body";
    EXPECT_GE(creator().y, 0) << c.what;
    EXPECT_EQ(creator().x, screen.logical_width - 536) << c.what;
  }
}

}  // namespace
