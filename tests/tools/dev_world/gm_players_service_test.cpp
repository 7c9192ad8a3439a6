// The Players tab against the dev world: the list for both filters, one
// player's items in pages, shields kept per item, and the actions' results.
#include "tests/tools/dev_world/gm_service_fixtures.h"

#include "client/ui/frontend/login_requests.h"
#include "tools/dev_world/demo_items.h"
#include "tools/dev_world/login_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// ---- The Players tab: the list, one player's details and the actions ----

Bytes list_request(bool banned) {
  // Ten bytes: the message id in the first four, the request type in the next two, then the filter
  // byte. Bytes that are not written stay 0.
  Bytes out(dw::kPlayerListRequestSize, 0);
  net::put_u32(out.data(), dw::kMsgGmRequest);
  net::put_u16(out.data() + 4, dw::kGmPlayerListRequest);
  out[dw::kListBannedAt] = banned ? 1 : 0;
  return out;
}

// Neither the kind nor the first index is checked here, so a test can ask for a kind the service
// does not know or a page past the end. The whole message is 22 bytes, and the service turns away
// any other length the tests try.
Bytes details_request(std::string_view target, std::uint8_t kind, std::uint16_t first) {
  Bytes out(dw::kDetailsRequestSize, 0);
  net::put_u32(out.data(), dw::kMsgGmRequest);
  net::put_u16(out.data() + 4, dw::kGmDetailsRequest);
  net::write_text_field(out.data() + dw::kDetailsTargetAt, dw::kPlayerNameWidth, target);
  out[dw::kDetailsKindAt] = kind;
  net::put_u16(out.data() + dw::kDetailsFirstAt, first);
  return out;
}

// The value goes out as its two's complement bits, so -12 is written as 0xFFFFFFF4 and i32_of
// reads it back as -12. The three text fields stay zero and read as empty; action_with_texts fills
// them. A name that is too long is cut by the field, not refused.
Bytes action_request(std::string_view target, std::uint8_t action, std::int32_t value) {
  Bytes out(dw::kPlayerActionSize, 0);
  net::put_u32(out.data(), dw::kMsgGmRequest);
  net::put_u16(out.data() + 4, dw::kGmPlayerAction);
  net::write_text_field(out.data() + dw::kActionTargetAt, dw::kPlayerNameWidth, target);
  out[dw::kActionKindAt] = action;
  net::put_u32(out.data() + dw::kActionValueAt, static_cast<std::uint32_t>(value));
  return out;
}

// One list entry decoded, so that the tests can compare by field. The mute and the ban are in
// seconds; 0 means none, and a ban below 0 is a permanent one.
struct ListRow {
  std::string name;
  std::string account;
  std::string map_key;
  std::int16_t level = 0;
  std::uint8_t flags = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int32_t mute = 0;
  std::int32_t ban = 0;
};

// Takes the number of rows from the reply's own count, so the reply must be a whole list message.
// Tests that care about the length check it separately, because a wrong size would not show up
// here.
std::vector<ListRow> rows_of(const Bytes& reply) {
  std::vector<ListRow> out;
  const std::size_t n = net::get_u16(reply.data() + dw::kListCountAt);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t at = dw::kPlayerListHeadSize + k * dw::kListEntrySize;
    // The braces fill ListRow in the order its fields are declared, so a new field has to go in at
    // the same place in both. The text widths count the closing zero: 11 for a name of ten bytes,
    // 21 for the account.
    out.push_back({field(reply, at + dw::kEntryNameAt, 11), field(reply, at + dw::kEntryAccountAt, 21),
                   field(reply, at + dw::kEntryMapAt, 11), i16_at(reply, at + dw::kEntryLevelAt),
                   reply[at + dw::kEntryFlagsAt], i16_at(reply, at + dw::kEntryXAt), i16_at(reply, at + dw::kEntryYAt),
                   i32_of(reply, at + dw::kEntryMuteAt), i32_of(reply, at + dw::kEntryBanAt)});
  }
  return out;
}

// GoogleTest builds a new fixture for every test, so shields, mutes, bans, points and record lines
// never carry over from one test to another. Within a test they do, and several tests depend on
// that order.
class DevPlayersTab : public ::testing::Test {
 protected:
  // The connection starts as Alba's and is renamed here, which leaves Alba free to appear as
  // another character in the lists. The game master flag is needed, since without it the service
  // refuses the tab's requests and answers nothing.
  DevPlayersTab() {
    world.accounts.add_line(dw::account_line("cora", "cora-dev", 3));
    cora.account = "cora";
    cora.character = "Cora";
    cora.game_master = true;
    cora.sheet.level = 42;
  }
  // With the default time, requests sent one after another all happen at the same instant, so
  // remaining seconds do not move between them. Tests about time pass their own value.
  dw::Reply send(const Bytes& message, std::uint64_t now = 1000) { return world.service.handle(cora, message, now); }
  // The one reply a request is answered with.
  Bytes answer(const Bytes& message) {
    // Uses EXPECT and not ASSERT, because a GoogleTest ASSERT returns without a value and cannot
    // stand in a function that returns Bytes. On a missing reply the caller gets an empty buffer.
    // Requests that bring a second message, such as a pet given to oneself, must go through send.
    const dw::Reply reply = send(message);
    EXPECT_FALSE(reply.close);
    EXPECT_EQ(reply.messages.size(), 1u);
    return reply.messages.empty() ? Bytes{} : reply.messages[0];
  }
  // Needs at least one line in the record, so call it after a request that writes one.
  std::string last_line() const { return world.record.lines().back(); }
  // The warehouse packed with `n` items, item k of id 300 + k.
  void fill_warehouse(int n) {
    // Item k also gets a count of k + 1 and a durability of 77, so slot 5 holds id 305 six times.
    // The rising ids and counts make a page that starts at the wrong index visible. n must not
    // exceed the number of slots.
    for (int k = 0; k < n; ++k) {
      cora.warehouse.slots[static_cast<std::size_t>(k)].entry = {static_cast<std::int16_t>(300 + k),
                                                                 static_cast<std::uint64_t>(k + 1), 77};
    }
  }

  GameWorld world;
  // The map position given here is the one the online list must report for the asker.
  dw::GameConnection cora = alba_in_map(20, 21);
};

// The order is part of what is checked: the asker comes first, then the other characters. The
// flags are compared whole, so a stray extra bit fails too.
TEST_F(DevPlayersTab, TheOnlineListHoldsTheAskerAndTheOtherDemoCharactersOneOfThemMuted) {
  const Bytes reply = answer(list_request(false));
  EXPECT_EQ(net::get_u32(reply.data()), dw::kMsgGmReply);
  EXPECT_EQ(type_of(reply), dw::kGmPlayerList);
  EXPECT_EQ(reply[dw::kListDeniedAt], 0);
  EXPECT_EQ(reply[dw::kListModeAt], 0);
  // Stops the test on a wrong length before rows_of reads as many entries as the head announces.
  ASSERT_EQ(reply.size(), dw::kPlayerListHeadSize + 3 * dw::kListEntrySize);
  const std::vector<ListRow> rows = rows_of(reply);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "Cora");
  EXPECT_EQ(rows[0].account, "cora") << "the menu searches accounts too";
  EXPECT_EQ(rows[0].level, 42) << "the sheet's level";
  EXPECT_EQ(rows[0].flags, dw::kListedGm);
  EXPECT_EQ(rows[0].map_key, cora.map_key);
  EXPECT_EQ(rows[0].x, 20);
  EXPECT_EQ(rows[0].y, 21);
  EXPECT_EQ(rows[1].name, "Alba");
  EXPECT_EQ(rows[1].flags, dw::kListedMuted);
  EXPECT_EQ(rows[1].mute, dw::kDemoMuteSeconds);
  EXPECT_EQ(rows[2].name, "Bram");
  EXPECT_EQ(rows[2].flags, 0);
  EXPECT_EQ(rows[2].mute, 0);
  for (const ListRow& row : rows) EXPECT_EQ(row.flags & dw::kListedBanned, 0) << row.name;
  EXPECT_EQ(last_line(), "gm list online");
}

// The menu asks for the list again and again, so the record gets a line when the filter changes
// and none for a repeat of the same one.
TEST_F(DevPlayersTab, TheBannedListHoldsTheBannedAccountAndAPollIsRecordedOnce) {
  const Bytes reply = answer(list_request(true));
  EXPECT_EQ(reply[dw::kListModeAt], 1);
  const std::vector<ListRow> rows = rows_of(reply);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].account, dw::kDemoBannedAccount);
  EXPECT_EQ(rows[0].flags, dw::kListedBanned);
  EXPECT_EQ(rows[0].ban, dw::kDemoBanSeconds);
  EXPECT_EQ(last_line(), "gm list banned");

  // The line count is taken before the repeated request. The two replies can be compared byte for
  // byte because both are asked at time 1000, so the ban's remaining seconds are the same.
  const std::size_t lines = world.record.lines().size();
  EXPECT_EQ(answer(list_request(true)), reply) << "a poll is answered alike";
  EXPECT_EQ(world.record.lines().size(), lines) << "but not written again";
  answer(list_request(false));
  EXPECT_EQ(last_line(), "gm list online") << "a change of filter is";
}

// Uses a world of its own, without the account line the fixture adds, and lets Alba ask. Cora must
// still be listed, last, and the asker must not appear twice.
TEST_F(DevPlayersTab, CoraIsListedWhereTheAccountsHaveNoSuchCharacter) {
  GameWorld bare;
  dw::GameConnection alba = alba_in_map(5, 6);
  // Needed for any answer at all, since the list is refused to a connection that is not a game
  // master's.
  alba.game_master = true;
  const dw::Reply reply = bare.service.handle(alba, list_request(false), 1000);
  ASSERT_EQ(reply.messages.size(), 1u);
  std::vector<std::string> names;
  for (const ListRow& row : rows_of(reply.messages[0])) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Alba", "Bram", "Cora"}));
}

// Calls the message builder directly, as the demo world has far too few characters to reach the
// limit.
TEST_F(DevPlayersTab, AListPastOneMessageIsCutToTheRowsTheClientTakes) {
  // Holds the two constants together: if the entry grows or the row limit is raised until a full
  // list no longer fits one message, this fails first.
  EXPECT_LE(dw::kPlayerListHeadSize + dw::kMostListedPlayers * dw::kListEntrySize, net::kMaxMessageSize);
  dw::ListedPlayer extra;
  extra.name = "Extra";
  const std::vector<dw::ListedPlayer> many(dw::kMostListedPlayers + 100, extra);
  const Bytes reply = dw::player_list_bytes(false, many);
  EXPECT_LE(reply.size(), net::kMaxMessageSize);
  // The count in the head has to be the number of rows kept, not the number handed in. A count of
  // 100 more would make a reader run past the end of the message.
  EXPECT_EQ(net::get_u16(reply.data() + dw::kListCountAt), dw::kMostListedPlayers);
  EXPECT_EQ(reply.size(), dw::kPlayerListHeadSize + dw::kMostListedPlayers * dw::kListEntrySize);
}

// The total stays 120 on every page while the count tells how many items this page holds, which is
// how a reader knows whether to ask for more.
TEST_F(DevPlayersTab, DetailsComeInPagesOfFiftyFromTheAskedIndex) {
  fill_warehouse(120);
  struct Case {
    std::uint16_t first;
    std::size_t count;
  };
  // With 120 items, a page from 100 holds the last 20. A start at 120 or 500 is not an error: the
  // reply is the bare head, with the asked index repeated and a count of 0.
  const std::vector<Case> cases = {{0, 50}, {50, 50}, {100, 20}, {120, 0}, {500, 0}};
  for (const Case& c : cases) {
    const Bytes reply = answer(details_request("cora", dw::kDetailsWarehouse, c.first));
    ASSERT_EQ(reply.size(), dw::kDetailsHeadSize + c.count * dw::kDetailsItemSize) << c.first;
    EXPECT_EQ(type_of(reply), dw::kGmDetails);
    EXPECT_EQ(reply[dw::kDetailsOfflineAt], 0);
    EXPECT_EQ(reply[dw::kDetailsItemKindAt], dw::kDetailsWarehouse);
    EXPECT_EQ(net::get_u16(reply.data() + dw::kDetailsFirstIndexAt), c.first);
    EXPECT_EQ(net::get_u16(reply.data() + dw::kDetailsTotalAt), 120);
    EXPECT_EQ(net::get_u16(reply.data() + dw::kDetailsCountAt), c.count);
    EXPECT_EQ(field(reply, dw::kDetailsNameAt, 11), "Cora");
    EXPECT_EQ(i32_of(reply, dw::kDetailsLevelAt), 42);
    EXPECT_EQ(i32_of(reply, dw::kDetailsWarehouseTotalAt), 120);
    EXPECT_EQ(last_line(), "gm details 1 " + std::to_string(c.first));
    // An empty page ends with the head, so reading a first item would go past the end of the
    // reply.
    if (c.count == 0) continue;
    // The page's first item, field by field.
    const std::size_t at = dw::kDetailsHeadSize;
    // For the page from 50 this is item 50 of the warehouse: id 350 with a count of 51.
    EXPECT_EQ(i16_at(reply, at), 300 + c.first);
    EXPECT_EQ(i32_of(reply, at + 8), c.first + 1) << "the count";
    EXPECT_EQ(net::get_u16(reply.data() + at + 12), 77) << "the durability";
    EXPECT_EQ(reply[at + 21], 0) << "not shielded";
  }
}

// Compares the page with the records the bag itself is turned into, so both ways of sending the
// bag must agree on an item's type, values, upgrade, count and durability.
TEST_F(DevPlayersTab, TheInventoryPageCarriesTheBagItsGoldAndItsStats) {
  const std::vector<qm::test::InventoryRecord> records = dw::bag_records(cora.bag);
  const Bytes reply = answer(details_request("Cora", dw::kDetailsInventory, 0));
  // Also proves that the bag fits one page: with more than fifty items the reply would be shorter
  // than this. The loop below can then read every record's item.
  ASSERT_EQ(reply.size(), dw::kDetailsHeadSize + records.size() * dw::kDetailsItemSize);
  EXPECT_EQ(net::get_u16(reply.data() + dw::kDetailsTotalAt), records.size());
  EXPECT_EQ(i32_of(reply, dw::kDetailsInventoryTotalAt), static_cast<std::int32_t>(records.size()));
  EXPECT_EQ(i32_of(reply, dw::kDetailsWarehouseTotalAt), 0);
  std::uint64_t gold = 0;
  // The gold is a 64-bit number sent lowest byte first, so byte i is shifted up by 8 * i. The
  // bytes 10 27 hex followed by six zeros give 0x2710, which is 10000. The cast to 64 bits must
  // come before the shift, or the upper bytes would be lost.
  for (int i = 0; i < 8; ++i) gold |= std::uint64_t(reply[dw::kDetailsGoldAt + static_cast<std::size_t>(i)]) << (8 * i);
  EXPECT_EQ(gold, dw::kDemoBagGold);
  for (std::size_t k = 0; k < records.size(); ++k) {
    const std::size_t at = dw::kDetailsHeadSize + k * dw::kDetailsItemSize;
    const qm::test::InventoryRecord& r = records[k];
    EXPECT_EQ(i16_at(reply, at), r.id) << k;
    EXPECT_EQ(reply[at + 3], r.primary_type) << k;
    EXPECT_EQ(reply[at + 4], r.primary_value) << k;
    EXPECT_EQ(reply[at + 5], r.secondary_type) << k;
    EXPECT_EQ(reply[at + 6], r.secondary_value) << k;
    EXPECT_EQ(reply[at + 7], r.upgrade_level) << k;
    // The record counts in 64 bits but the page has 32 for it, so a larger count is expected as
    // the highest 32-bit value and not as its low bits.
    EXPECT_EQ(net::get_u32(reply.data() + at + 8), std::min<std::uint64_t>(r.count, UINT32_MAX)) << k;
    EXPECT_EQ(net::get_u16(reply.data() + at + 12), r.durability) << k;
  }
}

TEST_F(DevPlayersTab, AnUnknownNameGetsTheOfflineAnswerAndAnotherDemoCharacterTheWorldsOneBag) {
  const Bytes offline = answer(details_request("Nobody", dw::kDetailsInventory, 0));
  // No items follow the head when the player is not found. The name is sent back as it was asked.
  ASSERT_EQ(offline.size(), dw::kDetailsHeadSize);
  EXPECT_NE(offline[dw::kDetailsOfflineAt], 0);
  EXPECT_EQ(field(offline, dw::kDetailsNameAt, 11), "Nobody") << "the menu matches it to its selection";

  fill_warehouse(3);
  const Bytes alba = answer(details_request("alba", dw::kDetailsWarehouse, 0));
  const Bytes own = answer(details_request("Cora", dw::kDetailsWarehouse, 0));
  ASSERT_EQ(alba.size(), dw::kDetailsHeadSize + 3 * dw::kDetailsItemSize);
  EXPECT_EQ(alba[dw::kDetailsOfflineAt], 0);
  EXPECT_EQ(field(alba, dw::kDetailsNameAt, 11), "Alba");
  EXPECT_EQ(alba[dw::kDetailsSideAt], 1) << "Alba is a citizen of Vuzariv";
  // Her own name and side, the world's one warehouse.
  EXPECT_TRUE(std::equal(alba.begin() + dw::kDetailsHeadSize, alba.end(), own.begin() + dw::kDetailsHeadSize));

  // An unknown kind is treated differently from an unknown name: there is no reply at all, just a
  // line in the record with the kind and the first index.
  const dw::Reply odd_kind = send(details_request("Cora", 2, 0));
  EXPECT_TRUE(odd_kind.messages.empty());
  EXPECT_EQ(last_line(), "gm details 2 0 refused: unknown kind");
}

TEST_F(DevPlayersTab, AShieldIsKeptPerItemAndCarriedByTheNextDetails) {
  fill_warehouse(8);
  // An item reference packs three things: the id in the low 16 bits, the index above it, and bit
  // 30 set for the warehouse. Here that is 16389 << 16 | 305, or 1074069809. With bit 30 clear it
  // means the inventory, so the inventory's item at index 0 is referred to by its bare id.
  const std::int32_t warehouse_5 = (1 << 14 | 5) << 16 | 305;
  auto flags_of = [&](std::uint8_t kind, std::size_t index) {
    // Asks for the first page, so the index must be below 50. The flags are byte 21 of an item. An
    // item that is not in the reply gives 0xFF, so that a missing item cannot pass for an
    // unshielded one.
    const Bytes reply = answer(details_request("Cora", kind, 0));
    const std::size_t at = dw::kDetailsHeadSize + index * dw::kDetailsItemSize + 21;
    return at < reply.size() ? reply[at] : std::uint8_t{0xFF};
  };

  Bytes result = answer(action_request("Cora", dw::kActionShield, warehouse_5));
  EXPECT_EQ(type_of(result), dw::kGmActionResult);
  EXPECT_EQ(result[dw::kResultStatusAt], dw::kActionDone);
  EXPECT_EQ(last_line(), "gm action 13");
  EXPECT_EQ(flags_of(dw::kDetailsWarehouse, 5), dw::kItemShielded);
  EXPECT_EQ(flags_of(dw::kDetailsWarehouse, 4), 0);
  EXPECT_EQ(flags_of(dw::kDetailsInventory, 5), 0) << "the other grid keeps its own";

  // The inventory's first item by the same reference form.
  const std::int32_t bag_0 = static_cast<std::uint16_t>(cora.bag[0].id);
  EXPECT_EQ(answer(action_request("Cora", dw::kActionShield, bag_0))[dw::kResultStatusAt], dw::kActionDone);
  EXPECT_EQ(flags_of(dw::kDetailsInventory, 0), dw::kItemShielded);

  // Alba shows the world's one bag: her shield is the same.
  EXPECT_EQ(answer(action_request("Alba", dw::kActionUnshield, bag_0))[dw::kResultStatusAt], dw::kActionDone);
  EXPECT_EQ(flags_of(dw::kDetailsInventory, 0), 0);

  result = answer(action_request("Cora", dw::kActionUnshield, warehouse_5));
  EXPECT_EQ(result[dw::kResultStatusAt], dw::kActionDone);
  EXPECT_EQ(last_line(), "gm action 14");
  EXPECT_EQ(flags_of(dw::kDetailsWarehouse, 5), 0);

  // Another item now in the shielded slot is not shielded.
  answer(action_request("Cora", dw::kActionShield, warehouse_5));
  // The shield belongs to the pair of slot and id, not to the slot alone. Were the id not
  // compared, whatever was put into slot 5 next would inherit the shield.
  cora.warehouse.slots[5].entry.id = 999;
  EXPECT_EQ(flags_of(dw::kDetailsWarehouse, 5), 0);

  struct Case {
    std::string_view target;
    std::int32_t value;
  };
  // A reference must name an item that is really there, with index and id agreeing. Eight items
  // have the indices 0 to 7, so index 8 is the first one past them. A value with bit 31 set is
  // refused as well, even though its low bits look like an ordinary id.
  const std::vector<Case> refused = {
      {"Cora", (1 << 14 | 5) << 16 | 306},   // another id at that index
      {"Cora", (1 << 14 | 8) << 16 | 308},   // past the items held
      {"Cora", static_cast<std::int32_t>(0x80000000u | 305u)},
      {"Alba", 1 << 16 | 305},               // not the bag's item at that index
  };
  for (const Case& c : refused) {
    result = answer(action_request(c.target, dw::kActionShield, c.value));
    EXPECT_EQ(result[dw::kResultStatusAt], dw::kActionFailed) << c.value;
    EXPECT_EQ(field(result, dw::kResultTextAt, dw::kResultTextWidth), dw::players_line::kNoSuchItem) << c.value;
    EXPECT_EQ(last_line(), "gm action 13 refused: no such item");
  }
}

// The result repeats the action, the value and the target as they were sent, so alba comes back as
// alba here, while the details answer with the character's own spelling. A failed action is still
// answered, with a line of text for the menu.
TEST_F(DevPlayersTab, ActionsAreAnsweredWithTheirResult) {
  struct Case {
    std::string target;
    std::uint8_t action;
    std::int32_t value;
    std::uint8_t status;
    std::string_view text;
    std::string record;
    std::string name;
  };
  // The cases run one after another on the same connection, so the effects of earlier ones remain.
  // Both a missing player and an unknown action get a failed result; they differ in the text and
  // in the record line.
  const std::vector<Case> cases = {
      {"Cora", 4, 1500, dw::kActionDone, "", "gm action 4", "Cora"},
      {"alba", 6, -12, dw::kActionDone, "", "gm action 6", "alba"},
      {"Bram", 11, 3600, dw::kActionDone, "", "gm action 11", "Bram"},
      {"Bram", 9, 259200, dw::kActionDone, "", "gm action 9", "Bram"},
      {"dorn", 10, 0, dw::kActionDone, "", "gm action 10", "dorn"},
      {"Alba", 8, 0, dw::kActionDone, "", "gm action 8", "Alba"},
      {"Nobody", 12, 0, dw::kActionFailed, dw::players_line::kNoSuchPlayer, "gm action 12 refused: no such player",
       "Nobody"},
      {"Cora", 0, 0, dw::kActionFailed, dw::players_line::kUnknownAction, "gm action 0 refused: unknown", "Cora"},
      {"Cora", 15, 0, dw::kActionFailed, dw::players_line::kUnknownAction, "gm action 15 refused: unknown", "Cora"},
      // The name field holds ten bytes and a zero.
      {"Abcdefghijkl", 1, 5, dw::kActionFailed, dw::players_line::kNoSuchPlayer,
       "gm action 1 refused: no such player", "Abcdefghij"},
  };
  for (const Case& c : cases) {
    const dw::Reply reply = send(action_request(c.target, c.action, c.value));
    ASSERT_EQ(reply.messages.size(), 1u) << c.record;
    const Bytes& result = reply.messages[0];
    EXPECT_FALSE(reply.close) << c.record;
    ASSERT_EQ(result.size(), dw::kActionResultSize);
    EXPECT_EQ(result[dw::kResultStatusAt], c.status) << c.record;
    EXPECT_EQ(result[dw::kResultActionAt], c.action) << c.record;
    EXPECT_EQ(i32_of(result, dw::kResultValueAt), c.value) << c.record;
    EXPECT_EQ(field(result, dw::kResultNameAt, 11), c.name) << c.record;
    EXPECT_EQ(field(result, dw::kResultTextAt, dw::kResultTextWidth), c.text) << c.record;
    EXPECT_EQ(last_line(), c.record);
  }
  // The kick in the table is of Alba, so nothing may be scheduled on this link. A time of 0 means
  // no end is pending.
  EXPECT_EQ(cora.gm.end_link_at_ms, 0u) << "only a kick of oneself ends the link";
}

// Closing the link at once could lose the result, so the kick just sets a time and tick closes the
// link when it is reached.
TEST_F(DevPlayersTab, AKickOfOneselfEndsTheLinkAfterItsResult) {
  const dw::Reply kicked = send(action_request("cora", dw::kActionKick, 0), 1000);
  ASSERT_EQ(kicked.messages.size(), 1u);
  EXPECT_EQ(kicked.messages[0][dw::kResultStatusAt], dw::kActionDone);
  EXPECT_FALSE(kicked.close) << "the result is read first";
  // The bound is exact: one millisecond before the delay is over the link stays open, and at the
  // delay itself it closes.
  EXPECT_FALSE(world.service.tick(cora, 1000 + dw::kEndLinkDelayMs - 1).close);
  EXPECT_TRUE(world.service.tick(cora, 1000 + dw::kEndLinkDelayMs).close);
}

// The first text is separate from the reason and the message: an unban carries the account name
// there. The reason and the message are what the affected player gets to read in the notice.
Bytes action_with_texts(std::string_view target, std::uint8_t action, std::int32_t value, std::string_view text1,
                        std::string_view reason, std::string_view text) {
  Bytes out = action_request(target, action, value);
  net::write_text_field(out.data() + dw::kActionText1At, dw::kActionText1Width, text1);
  net::write_text_field(out.data() + dw::kActionText2At, dw::kActionText2Width, reason);
  net::write_text_field(out.data() + dw::kActionText3At, dw::kActionText3Width, text);
  return out;
}

// The kind matters when giving a pet and the slot when releasing one; a query needs neither. Slots
// count from 0. The operation is not checked, so unknown ones can be sent.
Bytes pets_request(std::string_view target, std::uint8_t operation, std::uint8_t kind = 0, std::uint8_t slot = 0) {
  Bytes out(dw::kPetsRequestSize, 0);
  net::put_u32(out.data(), dw::kMsgGmRequest);
  net::put_u16(out.data() + 4, dw::kGmPetsRequest);
  net::write_text_field(out.data() + dw::kPetsTargetAt, dw::kPlayerNameWidth, target);
  out[dw::kPetsOperationAt] = operation;
  out[dw::kPetsKindAt] = kind;
  out[dw::kPetsSlotAt] = slot;
  return out;
}

TEST_F(DevPlayersTab, MeasuresOnOneselfBringTheNoticesAPlayerGetsAfterTheResult) {
  struct Case {
    std::uint8_t action;
    std::int32_t value;
    std::uint8_t notice;
    bool ends_link;
  };
  // Zero seconds means different things: a ban of 0 is permanent and goes through, while a mute of
  // 0 is refused further down. Only bans end the link; a muted player stays connected.
  const std::vector<Case> cases = {
      {dw::kActionMute, 300, dw::kModerationMute, false},
      {dw::kActionUnmute, 0, dw::kModerationUnmute, false},
      {dw::kActionBan, 259200, dw::kModerationBan, true},
      {dw::kActionBan, 0, dw::kModerationBan, true},
  };
  // Measures on another player change nothing on this link.
  for (std::uint8_t action : {dw::kActionMute, dw::kActionUnmute, dw::kActionBan}) {
    // One message means the result alone: the notice is not sent to the game master when somebody
    // else is muted or banned.
    EXPECT_EQ(send(action_request("Alba", action, 60)).messages.size(), 1u) << int(action);
  }
  EXPECT_EQ(cora.gm.end_link_at_ms, 0u);
  // Durations no form sends.
  for (const auto& [action, value] : std::vector<std::pair<std::uint8_t, std::int32_t>>{
           {dw::kActionMute, 0}, {dw::kActionMute, -5}, {dw::kActionBan, -1}}) {
    const dw::Reply reply = send(action_request("Cora", action, value));
    ASSERT_EQ(reply.messages.size(), 1u);
    EXPECT_EQ(reply.messages[0][dw::kResultStatusAt], dw::kActionFailed);
    EXPECT_EQ(last_line(), "gm action " + std::to_string(action) + " refused: no such duration");
  }
  EXPECT_EQ(cora.gm.end_link_at_ms, 0u);
  // The loop variable has to stay a reference, since its address is compared with that of the last
  // case below. A copy would never match, and the final checks of the link would be skipped
  // without notice.
  for (const Case& c : cases) {
    // Clears the end time left by the ban before it, so that each case shows its own effect.
    // Without this the second ban would pass even if it scheduled nothing.
    cora.gm.end_link_at_ms = 0;
    const std::string reason = c.action == dw::kActionUnmute ? "" : "Spam";
    const std::string text = c.action == dw::kActionUnmute ? "" : "Please slow down.";
    const dw::Reply reply = send(action_with_texts("cora", c.action, c.value, "", reason, text), 1000);
    ASSERT_EQ(reply.messages.size(), 2u) << int(c.action);
    EXPECT_FALSE(reply.close);
    EXPECT_EQ(type_of(reply.messages[0]), dw::kGmActionResult) << "the result is read first";
    EXPECT_EQ(reply.messages[0][dw::kResultStatusAt], dw::kActionDone);
    const Bytes& notice = reply.messages[1];
    ASSERT_EQ(notice.size(), dw::kModerationSize);
    EXPECT_EQ(type_of(notice), dw::kGmModeration);
    EXPECT_EQ(notice[dw::kModerationActionAt], c.notice) << int(c.action);
    EXPECT_EQ(i32_of(notice, dw::kModerationSecondsAt), c.value) << int(c.action);
    EXPECT_EQ(field(notice, dw::kModerationGmAt, dw::kGmNameWidth), "Cora") << "the game master who acted";
    EXPECT_EQ(field(notice, dw::kModerationReasonAt, dw::kReasonWidth), reason);
    EXPECT_EQ(field(notice, dw::kModerationDetailAt, dw::kDetailWidth), text);
    // The time is absolute, counted from the request's own time of 1000. For the mute and the
    // unmute it must still be 0.
    EXPECT_EQ(cora.gm.end_link_at_ms, c.ends_link ? 1000 + dw::kEndLinkDelayMs : 0u) << int(c.action);
    // The server ends the link it was told to end: only the last case goes that far.
    if (&c == &cases.back()) {
      EXPECT_FALSE(world.service.tick(cora, 1000 + dw::kEndLinkDelayMs - 1).close);
      EXPECT_TRUE(world.service.tick(cora, 1000 + dw::kEndLinkDelayMs).close);
    }
  }
}

TEST_F(DevPlayersTab, AMuteIsKeptListedAndInTheDetailsUntilItEndsOrIsLifted) {
  // What the list and the details say of each character at `now`.
  auto mute_of = [&](std::string_view name, std::uint64_t now) {
    // Asks for the list and the details at the same time and requires the same number of seconds
    // from both, so the two views cannot drift apart. The pair returned is the one from the list.
    const dw::Reply list = send(list_request(false), now);
    EXPECT_EQ(list.messages.size(), 1u);
    // Starts at -1 so that a name missing from the list is told apart from a listed player with 0
    // seconds of mute.
    std::pair<std::int32_t, std::uint8_t> listed{-1, 0};
    for (const ListRow& row : rows_of(list.messages.at(0))) {
      if (row.name == name) listed = {row.mute, static_cast<std::uint8_t>(row.flags & dw::kListedMuted)};
    }
    const dw::Reply details = send(details_request(name, dw::kDetailsInventory, 0), now);
    EXPECT_EQ(details.messages.size(), 1u);
    const std::int32_t detailed = i32_of(details.messages.at(0), dw::kDetailsMuteAt);
    EXPECT_EQ(detailed, listed.first) << name << " at " << now;
    return listed;
  };
  using Muted = std::pair<std::int32_t, std::uint8_t>;
  // The demo's muted character, muted from the tab's first request.
  EXPECT_EQ(mute_of("Alba", 1000), (Muted{dw::kDemoMuteSeconds, dw::kListedMuted}));
  EXPECT_EQ(mute_of("Bram", 1000), (Muted{0, 0}));

  send(action_request("Bram", dw::kActionMute, 600), 2000);
  EXPECT_EQ(mute_of("Bram", 2000), (Muted{600, dw::kListedMuted}));
  // The mute runs from 2000 to 602000. At 301500 there are 300500 milliseconds left, which is
  // 300.5 seconds and is shown as 301. Rounding down would show 0 during the last second of a mute
  // that still holds.
  EXPECT_EQ(mute_of("Bram", 2000 + 299'500), (Muted{301, dw::kListedMuted})) << "whole seconds, rounded up";
  EXPECT_EQ(mute_of("Bram", 2000 + 600'000), (Muted{0, 0})) << "ended";

  send(action_request("alba", dw::kActionUnmute, 0), 3000);
  EXPECT_EQ(mute_of("Alba", 3000), (Muted{0, 0}));
  // The seed is the first request's only: a lifted mute stays lifted.
  EXPECT_EQ(mute_of("Alba", 4000), (Muted{0, 0}));

  send(action_request("Cora", dw::kActionMute, 60), 5000);
  EXPECT_EQ(mute_of("Cora", 5000), (Muted{60, dw::kListedMuted}));
}

// Ties three things together for each kind: the id the tab draws from, the item of that id in the
// demo's list, and the art entry for it. A missing one would leave a kind without its picture.
TEST_F(DevPlayersTab, EveryPetKindShowsThePictureOfItsEgg) {
  const std::vector<dw::DemoItemEntry>& items = dw::demo_item_list();
  for (int kind = 1; kind <= 12; ++kind) {
    // The ids the Pets tab draws a kind's icon from.
    const int id = kind <= 3 ? 1111 + kind : 6550 + kind;
    // The ids run in two blocks: kinds 1 to 3 are 1112 to 1114, and kinds 4 to 12 are 6554 to
    // 6562. Both searches are asserted before the result is used, since an end iterator must not
    // be read.
    const auto item = std::find_if(items.begin(), items.end(),
                                   [&](const dw::DemoItemEntry& e) { return e.id == id; });
    ASSERT_NE(item, items.end()) << "kind " << kind;
    EXPECT_TRUE(item->name.ends_with(" Egg")) << item->name;
    const auto art = std::find_if(dw::kDemoItemArt.begin(), dw::kDemoItemArt.end(),
                                  [&](const dw::DemoItemArt& a) { return a.item == id; });
    ASSERT_NE(art, dw::kDemoItemArt.end()) << "kind " << kind;
    EXPECT_EQ(art->display_id, id);
    EXPECT_EQ(art->icon, dw::ItemIcon::egg);
  }
}

TEST_F(DevPlayersTab, ABanIsKeptByAccountListedWithTheBannedAndLiftedByAnUnban) {
  // A reference to the service's own book, so every ban and unban sent below can be seen through
  // it at once. The login service is given the same book, which is what makes a ban in the tab
  // stop a login.
  dw::BanBook& bans = world.service.bans();
  send(action_with_texts("Alba", dw::kActionBan, 3600, "", "Scam", "The items were returned."), 1000);
  std::optional<dw::AccountBan> kept = bans.in_force("alba", 1000);
  ASSERT_TRUE(kept.has_value()) << "kept by the account";
  EXPECT_EQ(kept->character, "Alba");
  EXPECT_EQ(kept->gm_name, "Cora");
  EXPECT_EQ(kept->reason, "Scam");
  EXPECT_EQ(kept->text, "The items were returned.");
  // The ban of 3600 seconds made at 1000 ends at 3601000, and at that very millisecond it no
  // longer holds.
  EXPECT_FALSE(bans.in_force("alba", 1000 + 3600 * 1000).has_value()) << "over at its end";
  // The login service holding the same book refuses the account its login.
  dw::LoginService login{world.accounts, world.tickets, world.record, 1, nullptr, &bans};
  const auto request = qm::client::frontend::build_login_request("alba", "alba-dev", "WS1");
  const dw::Reply refused = login.handle(Bytes(request.begin(), request.end()), 2000);
  ASSERT_EQ(refused.messages.size(), 1u);
  EXPECT_EQ(net::get_u16(refused.messages[0].data() + 4), 0x0A09);

  // Asked at time 1000, the moment the ban was made, so the full 3600 seconds are still left.
  std::vector<ListRow> rows = rows_of(answer(list_request(true)));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].account, dw::kDemoBannedAccount) << "the demo's own first";
  EXPECT_EQ(rows[1].name, "Alba");
  EXPECT_EQ(rows[1].account, "alba");
  EXPECT_EQ(rows[1].flags, dw::kListedBanned);
  EXPECT_EQ(rows[1].ban, 3600);

  // A permanent ban, named by its account as the Banned filter names it, is listed as such.
  send(action_request("alba", dw::kActionBan, 0), 2000);
  // Still two rows: the new ban replaces the earlier one for the same account and does not add a
  // second entry.
  rows = rows_of(answer(list_request(true)));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_LT(rows[1].ban, 0);

  Bytes result = answer(action_with_texts("alba", dw::kActionUnban, 0, "alba", "", ""));
  EXPECT_EQ(result[dw::kResultStatusAt], dw::kActionDone);
  EXPECT_FALSE(bans.in_force("alba", 2000).has_value());
  EXPECT_EQ(rows_of(answer(list_request(true))).size(), 1u);
  // The same request a second time has to fail, which shows that the first one really removed the
  // ban and that lifting nothing is not reported as done.
  result = answer(action_with_texts("alba", dw::kActionUnban, 0, "alba", "", ""));
  EXPECT_EQ(result[dw::kResultStatusAt], dw::kActionFailed) << "nothing left to lift";
  EXPECT_EQ(field(result, dw::kResultTextAt, dw::kResultTextWidth), dw::players_line::kNoSuchAccount);
  EXPECT_EQ(last_line(), "gm action 10 refused: not banned");
}

// The changes are sums kept per character and they show in the details. The world's one bag is
// shared, but gold and points are not, so a gift to Cora leaves Alba's gold as it was.
TEST_F(DevPlayersTab, PointsAndReputationChangesAreReportedByTheNextDetails) {
  struct Change {
    std::string target;
    std::uint8_t action;
    std::int32_t value;
  };
  // The pairs on the same field test the adding. Kills go 100 + 1000 = 1100. Coins go 100 - 1000
  // and stop at 0. Majestic at 2147483647 plus 100 stays there and does not wrap to a negative
  // number. Reputation, unlike the counts, may go below 0.
  const std::vector<Change> changes = {
      {"Cora", dw::kActionEnemyKills, 100},   {"Cora", dw::kActionEnemyKills, 1000},
      {"Cora", dw::kActionMajestic, 10},      {"Cora", dw::kActionContribution, 10000},
      {"Cora", dw::kActionCoins, 100},        {"Cora", dw::kActionCoins, -1000},
      {"Cora", dw::kActionReputation, -25},   {"Cora", dw::kActionGold, 1000000},
      {"Cora", dw::kActionTalents, 0},        {"alba", dw::kActionReputation, 1500},
      {"Alba", dw::kActionMajestic, 2147483647}, {"Alba", dw::kActionMajestic, 100},
  };
  for (const Change& c : changes) {
    EXPECT_EQ(answer(action_request(c.target, c.action, c.value))[dw::kResultStatusAt], dw::kActionDone);
    EXPECT_EQ(last_line(), "gm action " + std::to_string(c.action));
  }
  auto gold_of = [](const Bytes& reply) {
    std::uint64_t gold = 0;
    for (int i = 0; i < 8; ++i) gold |= std::uint64_t(reply[dw::kDetailsGoldAt + std::size_t(i)]) << (8 * i);
    return gold;
  };
  struct Shown {
    std::string name;
    std::int32_t kills, majestic, contribution, reputation, coins;
    std::uint64_t gold;
  };
  // Bram gets no change in the table, so his row shows that the others' changes do not spill over
  // to him.
  const std::vector<Shown> shown = {
      {"Cora", 1100, 10, 10000, -25, 0, dw::kDemoBagGold + 1000000},
      {"Alba", 0, 2147483647, 0, 1500, 0, dw::kDemoBagGold},
      {"Bram", 0, 0, 0, 0, 0, dw::kDemoBagGold},
  };
  for (const Shown& s : shown) {
    const Bytes reply = answer(details_request(s.name, dw::kDetailsInventory, 0));
    EXPECT_EQ(i32_of(reply, dw::kDetailsEnemyKillsAt), s.kills) << s.name;
    EXPECT_EQ(i32_of(reply, dw::kDetailsMajesticAt), s.majestic) << s.name << ": a sum past 32 bits saturates";
    EXPECT_EQ(i32_of(reply, dw::kDetailsContributionAt), s.contribution) << s.name;
    EXPECT_EQ(i32_of(reply, dw::kDetailsReputationAt), s.reputation) << s.name;
    EXPECT_EQ(i32_of(reply, dw::kDetailsCoinsAt), s.coins) << s.name << ": counts stay at 0 or more";
    EXPECT_EQ(gold_of(reply), s.gold) << s.name;
  }
  // The number of talent resets is read from the connection's state, where the entry is found
  // under the lower-case cora although the action named Cora. The action counts even with a value
  // of 0.
  EXPECT_EQ(cora.gm.points["cora"].talent_resets, 1);

  // Taking more gold than there is leaves none, and the next gift counts from none.
  answer(action_request("Bram", dw::kActionGold, -2147483647));
  // The amount is floored at 0 when it is taken, not just when it is shown. Otherwise the 500
  // given next would vanish into a hidden debt and the last check would read 0.
  EXPECT_EQ(gold_of(answer(details_request("Bram", dw::kDetailsInventory, 0))), 0u);
  answer(action_request("Bram", dw::kActionGold, 500));
  EXPECT_EQ(gold_of(answer(details_request("Bram", dw::kDetailsInventory, 0))), 500u);

  const Bytes offline = answer(action_request("dorn", dw::kActionCoins, 5));
  EXPECT_EQ(offline[dw::kResultStatusAt], dw::kActionFailed) << "the banned account is not online";
  EXPECT_EQ(field(offline, dw::kResultTextAt, dw::kResultTextWidth), dw::players_line::kNotOnline);
}

struct PetSlotRead {
  int type = 0;
  bool out = false;
  std::string name;
};

// A pets reply has room for three slots whether or not they are used, so the loop does not depend
// on a count. An empty slot has type 0.
std::vector<PetSlotRead> pet_slots_of(const Bytes& reply) {
  std::vector<PetSlotRead> out;
  for (std::size_t k = 0; k < 3; ++k) {
    const std::size_t at = dw::kPetsSlotsAt + k * dw::kPetsSlotSize;
    out.push_back({reply[at], reply[at + dw::kPetSlotOutAt] != 0, field(reply, at + dw::kPetSlotNameAt, 21)});
  }
  return out;
}

TEST_F(DevPlayersTab, PetsAreAskedGivenIntoTheFirstFreeSlotAndReleased) {
  cora.pets = dw::demo_pets(1000, {});
  // Frees the first slot so that the gift below has a known place to go. The pet that is out sits
  // in slot 1 and is the one released later.
  cora.pets.slots[0] = dw::DemoPet{};

  Bytes reply = answer(pets_request("Cora", dw::kPetsQuery));
  ASSERT_EQ(reply.size(), dw::kPetsReplySize);
  EXPECT_EQ(type_of(reply), dw::kGmPets);
  EXPECT_EQ(reply[dw::kPetsStatusAt], dw::kPetsDone);
  EXPECT_EQ(reply[dw::kPetsShowTextAt], 0) << "a query has no line";
  EXPECT_EQ(field(reply, dw::kPetsNameAt, 11), "Cora");
  std::vector<PetSlotRead> slots = pet_slots_of(reply);
  EXPECT_EQ(slots[0].type, 0);
  EXPECT_EQ(slots[1].type, dw::kEquippedDemoPetSpecies);
  EXPECT_TRUE(slots[1].out);
  EXPECT_EQ(slots[1].name, "Azzy");
  EXPECT_EQ(last_line(), "gm pets 0");

  // Giving or releasing on one's own pets brings a second message, the list the pets tab itself is
  // fed with. It is compared with the bytes built from the connection's state at the same time, so
  // the two tabs cannot show different pets.
  auto list_of = [](const dw::Reply& r) {
    EXPECT_EQ(r.messages.size(), 2u);
    return r.messages.size() == 2 ? r.messages[1] : Bytes{};
  };
  dw::Reply given = send(pets_request("Cora", dw::kPetsGive, 12), 1000);
  ASSERT_EQ(given.messages.size(), 2u);
  EXPECT_EQ(given.messages[0][dw::kPetsStatusAt], dw::kPetsDone);
  EXPECT_NE(given.messages[0][dw::kPetsShowTextAt], 0);
  EXPECT_EQ(pet_slots_of(given.messages[0])[0].type, 12) << "into the first free slot";
  EXPECT_EQ(list_of(given), dw::pet_list_bytes(cora.pets, 1000)) << "the pets tab agrees";
  EXPECT_EQ(net::get_u16(given.messages[1].data() + 4), dw::kPetListCode);
  EXPECT_EQ(last_line(), "gm pets 1");

  dw::Reply released = send(pets_request("Cora", dw::kPetsRelease, 0, 1), 1000);
  ASSERT_EQ(released.messages.size(), 2u);
  slots = pet_slots_of(released.messages[0]);
  EXPECT_EQ(slots[1].type, 0);
  EXPECT_FALSE(slots[1].out);
  // Releasing the pet that is out must also clear the equipped mark, or it would go on pointing at
  // an empty slot.
  EXPECT_EQ(cora.pets.equipped, dw::kNoPetEquipped) << "the released pet was the one out";
  EXPECT_EQ(list_of(released), dw::pet_list_bytes(cora.pets, 1000));
  EXPECT_EQ(last_line(), "gm pets 2");

  // Another demo character shows the world's one set of pets under her name.
  reply = answer(pets_request("alba", dw::kPetsQuery));
  EXPECT_EQ(field(reply, dw::kPetsNameAt, 11), "Alba");
  EXPECT_EQ(pet_slots_of(reply)[0].type, 12);

  struct Refusal {
    Bytes request;
    std::string_view text;
    std::string record;
  };
  // Slot 0 took the gift of kind 12 and slot 1 was emptied by the release, so this pet goes into
  // slot 1 and no slot is left.
  send(pets_request("Cora", dw::kPetsGive, 1));  // the three slots are taken now
  // The order of the checks shows here: kind 13 is refused as unknown although the slots are full
  // too, so the kind is looked at first. Kinds run from 1 to 12 and slots from 0 to 2, so 13 and 3
  // are the first values outside.
  const std::vector<Refusal> refusals = {
      {pets_request("Cora", dw::kPetsGive, 3), dw::players_line::kPetSlotsFull, "gm pets 1 refused: slots full"},
      {pets_request("Cora", dw::kPetsGive, 13), dw::players_line::kNoSuchPetKind, "gm pets 1 refused: no such pet"},
      {pets_request("Cora", dw::kPetsRelease, 0, 3), dw::players_line::kNoPetThere, "gm pets 2 refused: no pet there"},
      {pets_request("Cora", 7), dw::players_line::kUnknownAction, "gm pets 7 refused: unknown"},
      {pets_request("Nobody", dw::kPetsQuery), dw::players_line::kNoSuchPlayer, "gm pets 0 refused: no such player"},
  };
  // A copy taken before the refusals. The two states are compared through the bytes of the pet
  // list, both built for the same time.
  const dw::DemoPets before = cora.pets;
  for (const Refusal& r : refusals) {
    reply = send(r.request).messages.at(0);
    EXPECT_EQ(reply[dw::kPetsStatusAt], dw::kPetsFailed) << r.record;
    EXPECT_NE(reply[dw::kPetsShowTextAt], 0) << r.record;
    EXPECT_EQ(field(reply, dw::kPetsTextAt, dw::kPetsTextWidth), r.text) << r.record;
    EXPECT_EQ(last_line(), r.record);
  }
  EXPECT_EQ(dw::pet_list_bytes(cora.pets, 1000), dw::pet_list_bytes(before, 1000)) << "no refusal changes a pet";

  // One byte more than the 22 a pets request has. A wrong length gets no reply, unlike the
  // refusals above, which are answered with a text.
  Bytes long_request = pets_request("Cora", dw::kPetsQuery);
  long_request.push_back(0);
  EXPECT_TRUE(send(long_request).messages.empty());
  EXPECT_EQ(last_line(), "gm pets refused: 23 bytes");
  cora.game_master = false;
  EXPECT_TRUE(send(pets_request("Cora", dw::kPetsQuery)).messages.empty());
  EXPECT_EQ(last_line(), "gm pets 0 refused: not a game master");
}

// Two refusals without any reply: a length that is not exactly right, and a sender who is not a
// game master. The record names the length in the first case and the request itself in the second.
TEST_F(DevPlayersTab, ShortOrOverlongRequestsAndAnyoneButTheGameMasterAreIgnored) {
  struct Case {
    Bytes message;
    bool game_master;
    std::string record;
  };
  Bytes short_list = list_request(false);
  short_list.pop_back();
  Bytes long_details = details_request("Cora", 0, 0);
  long_details.push_back(0);
  Bytes short_action = action_request("Cora", dw::kActionKick, 0);
  short_action.resize(20);
  Bytes bare_head = list_request(false);
  // The request type takes bytes 4 and 5, so five bytes cut it in half and the message cannot be
  // recognised as one of the tab's requests.
  bare_head.resize(5);
  const std::vector<Case> cases = {
      {short_list, true, "gm list refused: 9 bytes"},
      {long_details, true, "gm details refused: 23 bytes"},
      {short_action, true, "gm action refused: 20 bytes"},
      {list_request(false), false, "gm list online refused: not a game master"},
      {details_request("Cora", 0, 0), false, "gm details 0 0 refused: not a game master"},
      {action_request("Cora", dw::kActionKick, 0), false, "gm action 8 refused: not a game master"},
  };
  for (const Case& c : cases) {
    cora.game_master = c.game_master;
    const dw::Reply reply = send(c.message);
    EXPECT_TRUE(reply.messages.empty()) << c.record;
    EXPECT_FALSE(reply.close) << c.record;
    EXPECT_EQ(last_line(), c.record);
  }
  EXPECT_EQ(cora.gm.end_link_at_ms, 0u) << "a refused kick does nothing";
  // Restored so that the short message below is judged by its length and not by the sender.
  cora.game_master = true;
  const std::size_t lines = world.record.lines().size();
  send(bare_head);
  // The service may write a line about such a message or none. If one was added it must not start
  // with gm: rfind with position 0 gives 0 for a line that does, and npos for one that does not.
  EXPECT_EQ(world.record.lines().size() > lines ? world.record.lines().back().rfind("gm", 0) : std::string::npos,
            std::string::npos)
      << "five bytes are no game-master request";
}

// The search is case-sensitive, so a character's name such as Cora would not be found, but the
// lower-case account name would. The requests use lower-case targets on purpose, since a record
// line that repeated its target would then fail.
TEST_F(DevPlayersTab, AccountNamesNeverReachTheRecord) {
  // Gives the shield request below a real item, id 301 at index 1, so that it takes the path of a
  // successful action.
  fill_warehouse(3);
  send(list_request(false));
  send(list_request(true));
  send(details_request("cora", 0, 0));
  send(action_request("dorn", 10, 0));
  send(action_request("alba", 9, 60));
  send(action_request("Cora", dw::kActionShield, (1 << 14 | 1) << 16 | 301));
  send(action_request("alba", dw::kActionUnban, 0));
  send(pets_request("alba", dw::kPetsQuery));
  send(pets_request("bram", dw::kPetsGive, 2));
  // The lists are asked for again after the ban, the unban and the other actions, because by then
  // the rows have changed.
  send(list_request(false));
  send(list_request(true));
  // Goes through the whole record and not just the last line, so a name written by any of the
  // requests above is found.
  for (const std::string& line : world.record.lines()) {
    for (std::string_view account : {"cora", "alba", "bram", "dorn"}) {
      EXPECT_EQ(line.find(account), std::string::npos) << line;
    }
  }
}

}  // namespace
