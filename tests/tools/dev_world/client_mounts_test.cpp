// The demo world's mounts on the client: the bag holds two mount items, their
// foods and the gold a stable asks; summoning one from the bag makes the
// server's status notice set the client's mount riding, and feeding it
// raises its energy. The stableman sells the warhorse, which is then summoned
// like the others; the rider is drawn on the mount the server rides, and on
// foot once off. Requests are built as the windows build them; answers go
// through the game's message entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/mounts/mount_names.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/windows/mounts/mount_window.h"
#include "client/windows/mounts/stable_offers.h"
#include "client/windows/mounts/stable_purchase.h"
#include "client/windows/mounts/stable_window.h"
#include "client/world/render/world_pass.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/mount_service.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

class ClientMounts : public dw::test_world::ClientWithBag {
 protected:
  // The request the client's summon sends for the slot, answered into the game.
  dw::Reply use_slot(int slot) {
    const auto m = build_use_item_message(static_cast<std::int16_t>(start.x), static_cast<std::int16_t>(start.y),
                                          static_cast<std::uint32_t>(slot));
    return to_client(service->handle(connection, Bytes(m.begin(), m.end()), 7000));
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
  // The mount the world pass draws Alba on: her state as the pass loads it
  // for her tile, with the camera over her; -1 when she was not drawn.
  int drawn_mount() {
    int mount = -1;
    set_world_pass_trace([&](const WorldPassEvent& e) {
      if (e.step == WorldPassStep::kLivingObject && e.object_id == record.object_id) {
        mount = mount_id_of(game.current_object);
      }
    });
    const CMapData& map = *game.map_data;
    get_game_screen()->draw_world_objects(map.pivot_x, map.pivot_y, record.x - map.pivot_x - 12,
                                          record.y - map.pivot_y - 9, 0, 0, 0, 0);
    set_world_pass_trace({});
    return mount;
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

TEST_F(ClientMounts, TheRiderIsDrawnOnTheMountTheServerRides) {
  ASSERT_EQ(drawn_mount(), 0) << "on foot at entry";
  const int horse = mount_item_slot(game, dw::kDemoHorseType);
  const int wolf = mount_item_slot(game, dw::kDemoWolfType);
  struct Step {
    const char* what;
    int slot;
    int drawn;
  };
  const Step steps[] = {
      {"the horse ridden", horse, dw::kDemoHorseType},
      {"off the horse", horse, 0},
      {"the horse again", horse, dw::kDemoHorseType},
      {"the wolf in its place", wolf, dw::kDemoWolfType},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    use_slot(step.slot);
    EXPECT_EQ(game.mount_state.riding, step.drawn != 0);
    EXPECT_EQ(record.mount(), step.drawn) << "her own record";
    EXPECT_EQ(drawn_mount(), step.drawn) << "the world pass";
  }
}

// The mount byte of each of the player's own refresh events in a reply.
std::vector<int> refreshed_mounts(const dw::Reply& reply) {
  constexpr std::uint16_t kRefresh = 100;
  constexpr std::size_t kMountAt = 26 + dw::kAppearanceMountByte;
  std::vector<int> mounts;
  for (const Bytes& m : reply.messages) {
    if (m.size() > kMountAt && qm::shared::net::get_u32(m.data()) == dw::kObjectEventId &&
        qm::shared::net::get_u16(m.data() + 4) == kRefresh &&
        qm::shared::net::get_u16(m.data() + 6) == dw::kPlayerObjectId) {
      mounts.push_back(m[kMountAt]);
    }
  }
  return mounts;
}

// A map change on horseback: the map enter keeps her on it.
TEST_F(ClientMounts, TheRiderStaysOnTheMountAcrossAMapChange) {
  use_slot(mount_item_slot(game, dw::kDemoHorseType));
  ASSERT_EQ(drawn_mount(), dw::kDemoHorseType);
  for (const char* trip : {"/dev map3d", "/dev map3d back"}) {
    SCOPED_TRACE(trip);
    const dw::Reply reply = chat(trip);
    const auto enter = std::find_if(reply.messages.begin(), reply.messages.end(),
                                    [](const Bytes& m) { return dw::test_world::id_of(m) == qm::shared::net::kMsgMapEnter; });
    ASSERT_NE(enter, reply.messages.end());
    game.on_map_enter(enter->data(), enter->size());
    EXPECT_EQ(record.mount(), dw::kDemoHorseType) << "her own record";
    EXPECT_EQ(drawn_mount(), dw::kDemoHorseType) << "the world pass";
  }
}

TEST_F(ClientMounts, TheServerSendsTheRidersLookWhenTheRideChangesIt) {
  const int horse = mount_item_slot(game, dw::kDemoHorseType);
  const int h = dw::kDemoHorseType;
  struct Step {
    const char* what;
    // A bag slot to use, or else a chat line.
    int slot;
    const char* line;
    std::vector<int> refreshes;
  };
  const Step steps[] = {
      // The look before, then the new one, as the mount line sends them.
      {"the horse ridden", horse, nullptr, {0, h}},
      {"off the horse", horse, nullptr, {h, 0}},
      {"the line seats her on it", -1, "/dev mount 1", {0, h}},
      {"ridden from the bag as drawn already", horse, nullptr, {}},
      {"off it", horse, nullptr, {h, 0}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const dw::Reply reply = step.line != nullptr ? chat(step.line) : use_slot(step.slot);
    EXPECT_EQ(refreshed_mounts(reply), step.refreshes);
    EXPECT_EQ(connection.drawn_mount, step.refreshes.empty() ? h : step.refreshes.back())
        << "kept for the view blocks that follow";
  }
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
