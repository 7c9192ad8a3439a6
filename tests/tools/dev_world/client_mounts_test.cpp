// The demo world's mounts on the client: the bag holds two mount items, their
// foods and the gold a stable asks; summoning one from the bag makes the
// server's status notice set the client's mount riding, and feeding it
// raises its energy.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/windows/mounts/mount_names.h"
#include "client/windows/mounts/mount_window.h"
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

}  // namespace
