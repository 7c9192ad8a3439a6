// The "Item Drop" notice: where it sits above the HUD reserve, how it blinks,
// what a click does, and its opening by the rare-drop notification.
#include "client/ui/dialogs/dialog_box_item_drop_notify.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/ui/dialogs/status_window_fixture.h"

namespace {

class ItemDropNotifyTest : public qm::test::StatusWindowTest {
 protected:
  IDialogBox& notice() { return *manager.get_dialog(dialog_id::kItemDropNotify); }
};

TEST_F(ItemDropNotifyTest, SitsAboveTheHudReserveAtTheRight) {
  manager.enable_dialog(dialog_id::kItemDropNotify, 0, 0, 0, nullptr);
  EXPECT_EQ(manager.layer_of(dialog_id::kItemDropNotify), 2);
  frame();
  // "Item Drop" is 54 x 16 in font 1.
  EXPECT_EQ(notice().y, 515) << "600 - 53 - 32";
  EXPECT_EQ(notice().x, 800 - 54 - 24);
  EXPECT_EQ(notice().w, 66);
  EXPECT_EQ(notice().h, 28);
  const auto text = texts("Item Drop");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0]->font, 1);
  EXPECT_EQ(text[0]->x, notice().x + 6);
  EXPECT_EQ(text[0]->y, 521);
  EXPECT_EQ(text[0]->colour.r, (100000 / 3) % 255);
  EXPECT_EQ(text[0]->colour.b, 0);

  // The HUD panel writes the reserve of its own style each frame; a plain
  // window in its place lets the test choose the reserve.
  manager.register_dialog(std::make_unique<DialogBox_Placeholder>(dialog_id::kHudPanel, nullptr));
  qm::shared::render::get_screen_layout().bottom_hud_reserve = 4;
  frame();
  EXPECT_EQ(notice().y, 564) << "follows the reserve every frame";
  EXPECT_FALSE(notice().can_drag());
  EXPECT_FALSE(notice().reserved_query());
}

TEST_F(ItemDropNotifyTest, AClickOpensTheDropLogAndClosesTheNotice) {
  manager.enable_dialog(dialog_id::kItemDropNotify, 0, 0, 0, nullptr);
  frame();
  mouse(notice().x + 3, notice().y + 3);
  EXPECT_TRUE(manager.dispatch_click());
  EXPECT_TRUE(manager.is_enabled(dialog_id::kItemDrops));
  EXPECT_FALSE(manager.is_enabled(dialog_id::kItemDropNotify));
}

TEST_F(ItemDropNotifyTest, ARightClickClosesIt) {
  manager.enable_dialog(dialog_id::kItemDropNotify, 0, 0, 0, nullptr);
  frame();
  mouse(notice().x + 3, notice().y + 3);
  manager.dispatch_right_click(200000);
  EXPECT_FALSE(manager.is_enabled(dialog_id::kItemDropNotify));
  EXPECT_FALSE(manager.is_enabled(dialog_id::kItemDrops));
}

TEST(ItemDropNotification, EachRareDropOpensTheNotice) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::test::make_current(game, "Screen_OnGame",
                         [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
  DialogManager& dialogs = *get_game_screen()->dialogs();
  // The id, the sub-code and one whole 74-byte entry.
  std::array<std::uint8_t, 80> message{};
  const std::uint32_t id = qm::shared::net::kMsgNotify;
  for (int i = 0; i < 4; ++i) message[i] = static_cast<std::uint8_t>(id >> (8 * i));
  message[4] = 3036 & 0xFF;
  message[5] = 3036 >> 8;
  message[6] = 1;
  EXPECT_TRUE(game.notify_dispatch(id, message.data(), message.size()));
  EXPECT_TRUE(dialogs.is_enabled(dialog_id::kItemDropNotify));
  dialogs.disable_dialog(dialog_id::kItemDropNotify);
  message[6] = 2;
  EXPECT_TRUE(game.notify_dispatch(id, message.data(), message.size()));
  EXPECT_TRUE(dialogs.is_enabled(dialog_id::kItemDropNotify)) << "again with the next drop";
}

}  // namespace
