// The talent tree of the development world as the game's own client takes
// it: after entering, the status prompt offers choosing talents, and its
// click asks the server, whose answer carries the flag that opens the tree.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_box_status_overlay.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/hud_command.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/tools/dev_world/client_in_world.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

class ClientTalentTree : public dw::test_world::ClientWithBag {
 protected:
  void SetUp() override {
    ClientWithBag::SetUp();
    qm::hud::set_hud_command_sink([this](const std::uint8_t* b, std::size_t n) { sent.emplace_back(b, b + n); });
  }
  void TearDown() override {
    qm::hud::set_hud_command_sink(nullptr);
    ClientWithBag::TearDown();
  }
  std::vector<Bytes> sent;
};

TEST_F(ClientTalentTree, EntryOffersChoosingTalentsAndItsClickAsksForTheTree) {
  const TalentState& s = game.talent_tree;
  ASSERT_EQ(s.received, 1);
  EXPECT_EQ(s.config_received, 1);
  EXPECT_EQ(s.chosen_count(), 0);
  record.hp = 10;
  DialogManager* windows = get_game_screen()->dialogs();
  // The windows read the record the server's messages filled, as in the game.
  CPlayer* screen_record = windows->player_record;
  windows->player_record = &record;
  auto* overlay = dynamic_cast<DialogBox_StatusOverlay*>(windows->get_dialog(dialog_id::kStatusOverlay));
  ASSERT_NE(overlay, nullptr);
  overlay->on_update();
  EXPECT_TRUE(overlay->show_talents) << "level " << record.level << ", choosing from " << s.min_choose_level;
  windows->player_record = screen_record;

  game.request_talent_tree();
  ASSERT_EQ(sent.size(), 1u);
  const dw::Reply answer = service->handle(connection, sent[0], 0);
  ASSERT_EQ(answer.messages.size(), 1u);
  EXPECT_EQ(answer.messages[0][6] & 1, 1) << "the tree opens";
  game.on_game_message(answer.messages[0].size(), answer.messages[0].data());
  EXPECT_EQ(game.talent_request_pending, 0);

  sent.clear();
  game.choose_talent(9);
  EXPECT_EQ(game.talent_request_pending, 1);
  ASSERT_EQ(sent.size(), 1u);
  const dw::Reply chosen = service->handle(connection, sent[0], 0);
  ASSERT_EQ(chosen.messages.size(), 1u);
  game.on_game_message(chosen.messages[0].size(), chosen.messages[0].data());
  EXPECT_TRUE(game.talent_tree.is_chosen(9));
  EXPECT_EQ(game.talent_request_pending, 0);
}

}  // namespace
