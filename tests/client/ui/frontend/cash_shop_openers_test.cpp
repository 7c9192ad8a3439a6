// The two windows that open the coin store: the options window's
// "Oathmere Store" button and the City Hall's store entry.
#include <gtest/gtest.h>

#include <memory>

#include "client/windows/npc/dialog_box_city_hall_menu.h"
#include "client/windows/options/sys_menu_window.h"
#include "tests/client/ui/frontend/cash_shop_test_support.h"

using namespace qm::test::store;

namespace {

void click_at(IDialogBox& window, int dx, int dy) {
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  input->begin_frame();
  input->feed_mouse_position(window.x + dx, window.y + dy);
  window.on_click();
}

// An overlay already up is ended before the store opens.
void put_other_overlay(StoreFixture& f) {
  f.modes().set_overlay(std::make_unique<qm::test::NamedScreen>(&f.game, "Other"));
  ASSERT_EQ(f.overlay_name(), "Other");
}

}  // namespace

TEST(StoreOpeners, OptionsWindowButton) {
  StoreFixture f;
  f.game.coin_balance = 12;
  put_other_overlay(f);
  DialogBox_SysMenu window(&f.game);
  window.enabled = true;
  click_at(window, 5, 5);  // the frame, not the button
  EXPECT_EQ(f.overlay_name(), "Other");
  click_at(window, DialogBox_SysMenu::kStoreButtonX + 1, DialogBox_SysMenu::kStoreButtonY + 1);
  EXPECT_FALSE(window.enabled);
  ASSERT_NE(f.store(), nullptr);
  EXPECT_EQ(f.store()->balance, 12);
  EXPECT_EQ(f.requests().size(), 1u) << "the fresh store asked for its catalogue";
  EXPECT_EQ(f.sounds(), std::vector<int>{14});
}

TEST(StoreOpeners, CityHallStoreEntryClicksThenOpens) {
  StoreFixture f;
  put_other_overlay(f);
  DialogBox_CityHallMenu window(&f.game);
  EXPECT_EQ(window.id, 13);
  window.enabled = true;
  click_at(window, 20, 40 + 24 * 4 + 5);
  EXPECT_FALSE(window.enabled);
  ASSERT_NE(f.store(), nullptr);
  EXPECT_EQ(f.sounds(), (std::vector<int>{14, 14})) << "the entry's click, then the store's";
  // Each opening is a fresh store.
  Overlay_CashShop* first = f.store();
  first->category_tab = 4;
  window.enabled = true;
  click_at(window, 20, 40 + 24 * 4 + 5);
  ASSERT_NE(f.store(), nullptr);
  EXPECT_EQ(f.store()->category_tab, 0);
}
