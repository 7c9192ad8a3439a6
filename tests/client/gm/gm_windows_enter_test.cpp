// Enter while the game-master windows are open: window 85 keeps it, window
// 54 keeps it as the top-most window while 85 and 86 are closed, and
// otherwise it opens the chat bar as ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/gm/admin/dialog_box_admin_drop_editor.h"
#include "client/gm/admin/dialog_box_admin_npc_editor.h"
#include "client/gm/item_creator/dialog_box_item_creator.h"
#include "client/windows/chat/text_input_manager.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"

namespace {

constexpr int kEnterKey = 13;

class GmWindowsEnterTest : public qm::test::GameScreenNoticeTest {
 protected:
  GmWindowsEnterTest() { player().is_game_master = 1; }

  // Enter tapped in a frame of its own, as the screen's update sees it.
  void tap_enter() {
    qm::shared::render::IInput* input = qm::shared::render::get_input();
    input->begin_frame();
    input->feed_key_down(kEnterKey);
    screen->route_enter();
    input->feed_key_up(kEnterKey);
  }
  bool chat_bar_open() {
    const text_input_manager& box = text_input_manager::instance();
    return box.active && box.is_bound_to(game.chat_input);
  }
};

TEST_F(GmWindowsEnterTest, EnterReachesTheChatBarUnlessAGameMasterWindowKeepsIt) {
  struct Case {
    const char* what;
    std::vector<int> opened;  // in this order, the last on top
    bool chat_bar_opens;
  };
  const int npc = DialogBox_AdminNpcEditor::kId;
  const int drops = DialogBox_AdminDropEditor::kId;
  const int creator = DialogBox_ItemCreator::kId;
  const int tester = dialog_id::kTesterMenu;
  const Case cases[] = {
      {"no window", {}, true},
      {"NPC editor", {npc}, false},
      {"NPC editor under another window", {npc, tester}, false},
      {"NPC editor with the drop table", {drops, npc}, false},
      {"drop table alone, not typing", {drops}, true},
      {"item creator on top", {creator}, false},
      {"item creator under another window", {creator, tester}, true},
      {"item creator over the drop table", {drops, creator}, true},
  };
  for (const Case& c : cases) {
    text_input_manager::end_input();
    for (int id : {npc, drops, creator, tester}) windows().disable_dialog(id);
    for (int id : c.opened) open(id);
    tap_enter();
    EXPECT_EQ(chat_bar_open(), c.chat_bar_opens) << c.what;
  }
}

}  // namespace
