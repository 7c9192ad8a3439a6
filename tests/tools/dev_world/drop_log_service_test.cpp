// The development server's rare drops: "/dev drop" logs drops of both tiers
// with their monsters, a claim takes one off into the bag and a clear
// empties the list; the client, fed those answers through its own message
// entry, fills its store, lights the drop notice, the notice leads to the
// drop log, and a claimed drop's item lands in the client's bag.
#include "tools/dev_world/drop_log_service.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/social/drop_log.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/bag_transfer.h"
#include "tools/dev_world/server_tables.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// The 16-bit sub-code follows the 32-bit message id, so the message must have at least six bytes.
int sub_code(const Bytes& m) { return net::get_u16(m.data() + 4); }

// Builds a claim as the client sends it: the message id at 0 and the drop's id at 6. Bytes 4 and 5
// and the last two stay zero.
Bytes claim(std::int32_t id) {
  Bytes m(12, 0);
  net::put_u32(m.data(), dw::kMsgDropClaim);
  net::put_u32(m.data() + 6, static_cast<std::uint32_t>(id));
  return m;
}
// The request to clear has no payload, so it ends after the six header bytes, of which the last
// two stay zero.
Bytes clear_all() {
  Bytes m(6, 0);
  net::put_u32(m.data(), dw::kMsgDropClear);
  return m;
}

class DevDrops : public ::testing::Test {
 protected:
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, 1000); }
  dw::Reply chat(const std::string& line) { return send(make_chat_plain(20, 20, conn.character, line)); }

  dw::test_world::GameWorld world;
  dw::GameConnection conn = dw::test_world::alba_in_map(20, 20);
};

TEST_F(DevDrops, TheChatCommandLogsDropsOfBothTiersWithTheirMonsters) {
  const dw::Reply reply = chat(std::string(dw::kDropLine));
  ASSERT_GE(reply.messages.size(), 2u);
  std::set<int> tiers;
  std::set<std::int32_t> ids;
  for (const Bytes& m : reply.messages) {
    // The six header bytes leave 74 for the entry, which the client's own reader then takes apart.
    ASSERT_EQ(m.size(), 80u);
    EXPECT_EQ(net::get_u32(m.data()), net::kMsgNotify);
    EXPECT_EQ(sub_code(m), 3036);
    const DropLogEntry entry = read_drop_log_entry(m.data() + 6);
    EXPECT_FALSE(entry.mob_name.empty());
    EXPECT_GT(entry.item_id, 0);
    tiers.insert(entry.tier);
    ids.insert(entry.entry_id);
  }
  EXPECT_EQ(tiers, (std::set<int>{1, 2}));
  // A set drops duplicates, so equal sizes mean that no two drops share an id. A claim names its
  // drop by this id alone.
  EXPECT_EQ(ids.size(), reply.messages.size()) << "each drop its own id";
  EXPECT_EQ(conn.drop_log.drops.size(), reply.messages.size());
  // A search backwards from position 0 can match at the very start or not at all, so this tests
  // the prefix and leaves the rest of the record line open.
  EXPECT_EQ(world.record.lines().back().rfind("drop-log drop", 0), 0u);
}

TEST_F(DevDrops, AClaimTakesItsDropOffIntoTheBagAndAClearEmptiesTheList) {
  chat(std::string(dw::kDropLine));
  const std::int32_t first = conn.drop_log.drops.front().id;
  const std::size_t listed = conn.drop_log.drops.size();

  // Item and slot are read before the claim, because the claim takes the drop off the list and
  // fills the slot.
  const std::int16_t item = conn.drop_log.drops.front().item;
  const int slot = dw::landing_slot(conn.bag, item);
  ASSERT_GE(slot, 0);
  // The slot must not hold this item yet. Otherwise the checks for the item and a count of 1 below
  // could pass on something that was there before.
  ASSERT_NE(conn.bag[static_cast<std::size_t>(slot)].id, item) << "a slot of its own";

  dw::Reply reply = send(claim(first));
  // The client gets the removal from the list first and the item for the bag second.
  ASSERT_EQ(reply.messages.size(), 2u) << "off the list, then into the bag";
  EXPECT_EQ(sub_code(reply.messages[0]), 3037);
  EXPECT_EQ(static_cast<std::int32_t>(net::get_u32(reply.messages[0].data() + 6)), first);
  EXPECT_EQ(conn.drop_log.drops.size(), listed - 1);
  EXPECT_EQ(conn.bag[static_cast<std::size_t>(slot)].id, item);
  EXPECT_EQ(conn.bag[static_cast<std::size_t>(slot)].count, 1u);
  EXPECT_EQ(world.record.lines().back(), "drop-log claim " + std::to_string(first) + " " +
                                             dw::demo_item_terms(item).name + " to bag slot " +
                                             std::to_string(slot));

  // The id is no longer listed, so a repeated claim gets no answer and cannot give the item twice.
  EXPECT_TRUE(send(claim(first)).messages.empty()) << "claimed already";

  reply = send(clear_all());
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& list = reply.messages[0];
  EXPECT_EQ(sub_code(list), 3038);
  ASSERT_GE(list.size(), 14u);
  // An empty list is sent as a count of 0. With append also 0 the list replaces what the client
  // holds instead of adding to it.
  EXPECT_EQ(net::get_u16(list.data() + 8), 0) << "count";
  EXPECT_EQ(net::get_u16(list.data() + 10), 0) << "append";
  EXPECT_TRUE(conn.drop_log.drops.empty());
}

TEST_F(DevDrops, WithTheBagFullTheClaimedDropStaysListed) {
  chat(std::string(dw::kDropLine));
  const std::int32_t first = conn.drop_log.drops.front().id;
  const std::size_t listed = conn.drop_log.drops.size();
  for (dw::BagEntry& entry : conn.bag) {
    // An id of 0 marks an empty slot. Those are filled with shields and the occupied ones are left
    // as they are, so no slot is free for the claimed drop.
    if (entry.id == 0) entry = {dw::kDemoShield, 1, 100};
  }
  // With no room the claim gets no message at all, neither the removal nor the item, and the drop
  // stays listed. A message here would make the client's log differ from the server's.
  EXPECT_TRUE(send(claim(first)).messages.empty());
  EXPECT_EQ(conn.drop_log.drops.size(), listed);
  EXPECT_EQ(world.record.lines().back(), "drop-log claim " + std::to_string(first) + " bag full");
}

// The client's drop store is reached through a free function and outlives the game object, so it
// is emptied both before and after each test.
class ClientDrops : public dw::test_world::ClientWithBag {
 protected:
  void SetUp() override {
    ClientWithBag::SetUp();
    drop_log_entries().clear();
  }
  void TearDown() override {
    drop_log_entries().clear();
    ClientWithBag::TearDown();
  }
  // Sends a request to the service and feeds its answers to the client in the order they came, as
  // the connection would. Server and client can then be compared after each call.
  void deliver(const Bytes& request) {
    const dw::Reply reply = service->handle(connection, request, 0);
    ASSERT_FALSE(reply.close);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
  }
  DialogManager& dialogs() { return *get_game_screen()->dialogs(); }
};

TEST_F(ClientDrops, TheDropsReachTheStoreAndTheNoticeLeadsToTheLog) {
  deliver(make_chat_plain(20, 20, "Alba", std::string(dw::kDropLine)));
  ASSERT_EQ(drop_log_entries().size(), connection.drop_log.drops.size());
  EXPECT_TRUE(dialogs().is_enabled(dialog_id::kItemDropNotify));

  IDialogBox* notice = dialogs().get_dialog(dialog_id::kItemDropNotify);
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->on_click());
  EXPECT_TRUE(dialogs().is_enabled(dialog_id::kItemDrops));

  // The entry is copied, not referenced, because the claim below removes it from the store and its
  // ids are still needed afterwards.
  const DropLogEntry claimed = drop_log_entries().front();
  // The slot is worked out from the server's bag and then looked up in the client's inventory, so
  // both sides must number their slots alike. An empty slot is a null pointer on the client's
  // side.
  const int slot = dw::landing_slot(connection.bag, static_cast<std::int16_t>(claimed.item_id));
  ASSERT_GE(slot, 0);
  ASSERT_EQ(record.inventory[static_cast<std::size_t>(slot)], nullptr);
  deliver(claim(claimed.entry_id));
  EXPECT_EQ(drop_log_entries().size(), connection.drop_log.drops.size());
  ASSERT_NE(record.inventory[static_cast<std::size_t>(slot)], nullptr) << "the claimed item never reached the bag";
  EXPECT_EQ(record.inventory[static_cast<std::size_t>(slot)]->id, static_cast<std::int16_t>(claimed.item_id));
  deliver(clear_all());
  EXPECT_TRUE(drop_log_entries().empty());
}

}  // namespace
