// The demo world's mounts on the client: the bag holds two mount items, their
// foods and the gold a stable asks; summoning one from the bag makes the
// server's status notice set the client's mount riding, and feeding it
// raises its energy. The stableman sells the warhorse, which is then summoned
// like the others. Requests are built as the windows build them; answers go
// through the game's message entry.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/mounts/mount_names.h"
#include "client/windows/mounts/mount_window.h"
#include "client/windows/mounts/stable_offers.h"
#include "client/windows/mounts/stable_purchase.h"
#include "client/windows/mounts/stable_window.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/mount_service.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

class ClientMounts : public dw::test_world::ClientWithBag {
 protected:
  // The request the client's summon sends for the slot, answered into the game.
  void use_slot(int slot) {
    const auto m = build_use_item_message(static_cast<std::int16_t>(start.x), static_cast<std::int16_t>(start.y),
                                          static_cast<std::uint32_t>(slot));
    to_client(service->handle(connection, Bytes(m.begin(), m.end()), 7000));
  }
  void feed(int food) {
    const auto m = build_feed_mount_message(static_cast<std::int16_t>(start.x), static_cast<std::int16_t>(start.y),
                                            food, 7000);
    to_client(service->handle(connection, Bytes(m.begin(), m.end()), 7000));
  }
  // The stable window's purchase: the mount id at 11.
  dw::Reply buy(int mount) {
    Bytes m(qm::shared::net::kCommonCommandSize, 0);
    make_common_command(m.data(), DialogBox_Stable::kCmdBuyMount, static_cast<std::int16_t>(start.x),
                        static_cast<std::int16_t>(start.y), 0);
    qm::shared::net::put_u32(m.data() + 11, static_cast<std::uint32_t>(mount));
    return to_client(service->handle(connection, m, 7000));
  }
  DialogBox_Stable& open_stable() {
    DialogManager& windows = *get_game_screen()->dialogs();
    // The screen was made before the fixture's player record was handed over.
    windows.player_record = &record;
    windows.enable_dialog(DialogBox_Stable::kId, 0, 0, 0, nullptr);
    return *dynamic_cast<DialogBox_Stable*>(windows.get_dialog(DialogBox_Stable::kId));
  }
};

TEST_F(ClientMounts, TheBagHoldsMountsFoodsAndStableGold) {
  EXPECT_EQ(player_gold(game), 50'000'000u);
  EXPECT_GE(mount_item_slot(game, dw::kDemoHorseType), 0) << "the horse";
  EXPECT_GE(mount_item_slot(game, dw::kDemoWolfType), 0) << "the wolf";
  EXPECT_EQ(mount_item_slot(game, 4), -1);
  for (const int food : {824, 99, 721}) EXPECT_GT(count_inventory_item(game, food), 0u) << food;
  EXPECT_FALSE(has_active_mount(&game)) << "nothing summoned at entry";
}

TEST_F(ClientMounts, SummoningFromTheBagRidesAndAgainGetsOff) {
  ASSERT_TRUE(summon_mount_by_type(game, dw::kDemoHorseType)) << "the client finds the item";
  const int slot = mount_item_slot(game, dw::kDemoHorseType);
  use_slot(slot);
  EXPECT_TRUE(has_active_mount(&game));
  EXPECT_EQ(game.mount_state.mount_type, dw::kDemoHorseType);
  EXPECT_TRUE(game.mount_state.riding);
  EXPECT_STREQ(mount_status(game.mount_state).text, "Riding");
  EXPECT_EQ(mount_id_by_name("Alba"), dw::kDemoHorseType) << "remembered for the next entry";

  use_slot(slot);
  EXPECT_FALSE(game.mount_state.riding) << "off again";
  EXPECT_TRUE(has_active_mount(&game)) << "still summoned";

  use_slot(mount_item_slot(game, dw::kDemoWolfType));
  EXPECT_EQ(game.mount_state.mount_type, dw::kDemoWolfType) << "the other mount, ridden at once";
  EXPECT_TRUE(game.mount_state.riding);
}

TEST_F(ClientMounts, FeedingRaisesEnergyByTwentyFive) {
  use_slot(mount_item_slot(game, dw::kDemoHorseType));
  const float before = game.mount_state.energy;
  ASSERT_LT(before, 100.0f);
  feed(824);
  EXPECT_FLOAT_EQ(game.mount_state.energy, std::min(100.0f, before + 25.0f));
  feed(4242);
  EXPECT_FLOAT_EQ(game.mount_state.energy, std::min(100.0f, before + 25.0f)) << "not a carried food";
}

TEST_F(ClientMounts, TheStableSellsTheWarhorseWhichIsThenRidden) {
  DialogBox_Stable& stable = open_stable();
  ASSERT_FALSE(stable.owns_mount(dw::kDemoWarhorseType));
  const std::uint64_t gold = player_gold(game);
  const std::uint64_t price = stable_table()[static_cast<std::size_t>(stable_row_of(dw::kDemoWarhorseType))].price;
  stable.purchase_pending = true;

  buy(dw::kDemoWarhorseType);
  EXPECT_FALSE(stable.purchase_pending) << "the answer arrived";
  EXPECT_TRUE(stable.error_text.empty()) << stable.error_text;
  EXPECT_EQ(stable.selected_row, stable_row_of(dw::kDemoWarhorseType));
  EXPECT_EQ(stable.banner_mount, dw::kDemoWarhorseType);
  EXPECT_EQ(player_gold(game), gold - price) << "the server's gold count";
  EXPECT_TRUE(stable.owns_mount(dw::kDemoWarhorseType)) << "the new item is in the bag";

  ASSERT_TRUE(summon_mount_by_type(game, dw::kDemoWarhorseType));
  use_slot(mount_item_slot(game, dw::kDemoWarhorseType));
  EXPECT_EQ(game.mount_state.mount_type, dw::kDemoWarhorseType);
  EXPECT_TRUE(game.mount_state.riding);
}

TEST_F(ClientMounts, AMountTheStableHasNoItemForIsRefusedAndNothingIsPaid) {
  DialogBox_Stable& stable = open_stable();
  const std::uint64_t gold = player_gold(game);
  buy(2);
  EXPECT_STREQ(stable.error_text.c_str(), stable_refusal_text(4));
  EXPECT_EQ(player_gold(game), gold);
  EXPECT_EQ(mount_item_slot(game, 2), -1);
}

}  // namespace
