// The item tabs against the dev world: the stat limits the world answers,
// and item creation with the bytes the client's own encoder writes, landing
// in the bag with their stats.
#include "tests/tools/dev_world/gm_service_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/gm/tester_menu/item_category.h"
#include "client/gm/tester_menu/item_stats.h"
#include "client/windows/items/item.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// ---- The item tabs: the stat limits (27, 28) and item creation (2680) ----

namespace tm = tester_menu;

// The creation message as the selection panel builds it, from the client's
// own encoder.
Bytes create_request(std::int32_t id, const tm::stats& s, std::int32_t quantity = 1) {
  // The encoder packs the stats into two words and a colour text. The text is handed on below as a
  // view into this local, so the local has to live until the message is written.
  const tm::encoded_stats e = tm::encode_stats(s);
  Bytes out(net::kLongCommandSize);
  // The words travel in signed argument slots; the casts keep their bit patterns. The attribute
  // word comes before the quantity, and the slaying word follows the colour text at the end.
  make_long_common_command(out.data(), dw::kCmdCreateItem, 20, 21, 0, id,
                           static_cast<std::int32_t>(e.attribute_word), quantity,
                           std::string_view(e.colour_text.data()), static_cast<std::int32_t>(e.slaying_word));
  return out;
}

// The same message with its two stat words written directly.
Bytes create_request_words(std::int32_t id, std::uint32_t attribute_word, std::uint32_t slaying_word,
                           std::int32_t quantity = 1) {
  // Going round the encoder lets a test send words that no stats record produces, such as bit 31
  // alone. The colour text stays empty.
  Bytes out(net::kLongCommandSize);
  make_long_common_command(out.data(), dw::kCmdCreateItem, 20, 21, 0, id, static_cast<std::int32_t>(attribute_word),
                           quantity, {}, static_cast<std::int32_t>(slaying_word));
  return out;
}

// A record with both stat halves, slaying and upgrade set to different kinds, so that a mixed-up
// field shows. The slaying value is in the menu's unit: 10 here arrives in the bag as a bonus of
// 1000.
tm::stats strong_seven_plus_three() {
  tm::stats s;
  s.primary_kind = 8;
  s.primary_value = 7;
  s.secondary_kind = 2;
  s.secondary_value = 4;
  s.slaying_kind = 2;
  s.slaying_value = 10;
  s.upgrade = 3;
  s.colour1 = 5;
  return s;
}

// The bag's first slot that the demo bag leaves free.
constexpr std::size_t kFirstFreeSlot = 14;
// Which notice comes depends on the item: new separate pieces are announced together by
// kItemsReceived, with one kItemData for each piece that has stats, while an addition to a stack
// is announced by kItemObtained alone.
constexpr std::uint16_t kItemsReceived = 3064;
constexpr std::uint16_t kItemObtained = 2817;
constexpr std::uint16_t kItemData = 2979;

// The count an item notice carries, a u64 at 49.
std::uint64_t item_count(const Bytes& notice) {
  // The low half is at 49 and the high half at 53. The high half is widened before the shift,
  // because shifting a 32-bit value by 32 is undefined.
  return net::get_u32(notice.data() + 49) | (std::uint64_t{net::get_u32(notice.data() + 53)} << 32);
}

class DevGmItems : public DevGmRequests {};

TEST_F(DevGmItems, TheStatLimitsReplyCarriesTheWorldsLimitsInThreeHundredBytes) {
  const auto request = tm::stat_limits_request();
  const dw::Reply reply = send(Bytes(request.begin(), request.end()));
  EXPECT_EQ(last_line(), "gm stat limits 6 kinds");
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& limits = reply.messages[0];
  ASSERT_EQ(limits.size(), dw::kStatLimitsSize);
  EXPECT_EQ(limits, dw::stat_limits_bytes());
  EXPECT_EQ(net::get_u32(limits.data()), dw::kMsgGmReply);
  EXPECT_EQ(net::get_u16(limits.data() + 4), dw::kGmStatLimits);
  EXPECT_EQ(limits[6], 0) << "accepted";
  // Three tables follow the ten-byte head: u16 maxima from 10, u16 minima from 126 and one-byte
  // steps from 242. Each u16 table spans 116 bytes, room for 58 slots, and 58 steps from 242 end
  // at byte 300.
  for (int slot = 0; slot < dw::kStatLimitSlots; ++slot) {
    SCOPED_TRACE(slot);
    const auto at = static_cast<std::size_t>(slot);
    // Stays null for a slot the world does not limit, and then all three of its entries must be
    // zero. Walking every slot, not just the listed kinds, also catches a limit written into the
    // wrong place.
    const dw::StatLimit* limit = nullptr;
    for (const dw::StatLimit& l : dw::kDemoStatLimits) {
      if (l.slot == slot) limit = &l;
    }
    EXPECT_EQ(net::get_u16(limits.data() + 10 + 2 * at), limit != nullptr ? limit->max : 0);
    EXPECT_EQ(net::get_u16(limits.data() + 126 + 2 * at), limit != nullptr ? limit->min : 0);
    EXPECT_EQ(limits[242 + at], limit != nullptr ? limit->step : 0);
  }
  EXPECT_TRUE(std::all_of(limits.begin() + 7, limits.begin() + 10, [](std::uint8_t b) { return b == 0; }));

  // Read the client's way, the limits narrow the stat editor's options.
  tm::stat_editor_state state;
  // The same bytes go through the client's reader, which fills the editor state that
  // stat_options_for then uses. This ties the server's layout to the client's, so a change to one
  // side alone fails here.
  ASSERT_TRUE(tm::read_stat_limits(limits.data(), limits.size(), state));
  const tm::stat_option_lists weapons = tm::stat_options_for(tm::kWeapons, nullptr, state);
  const tm::stat_option* strong = tm::find_stat_option(weapons.primary, 8);
  ASSERT_NE(strong, nullptr);
  EXPECT_EQ(strong->max, 10);
  EXPECT_EQ(strong->step, 7);
  const tm::stat_option* crush = tm::find_stat_option(weapons.secondary, 25);
  ASSERT_NE(crush, nullptr);
  EXPECT_EQ(crush->min, 3);
  EXPECT_EQ(crush->max, 30);
  const tm::stat_option* critical = tm::find_stat_option(weapons.primary, 1);
  ASSERT_NE(critical, nullptr);
  EXPECT_EQ(critical->max, 9) << "a kind the world leaves alone keeps the client's own range";
}

TEST_F(DevGmItems, AStatLimitsRequestOfAnotherSizeOrFromAPlayerIsRecordedAndUnanswered) {
  const auto good = tm::stat_limits_request();
  Bytes shorter(good.begin(), good.end() - 1);
  Bytes longer(good.begin(), good.end());
  longer.push_back(0);
  struct Case {
    Bytes message;
    bool game_master;
    std::string record;
  };
  // The right request is 10 bytes, so 9 and 11 miss by one on each side. The last case has the
  // right size, which leaves the sender's role as its only reason for refusal.
  const std::vector<Case> cases = {
      {shorter, true, "gm stat limits refused: 9 bytes"},
      {longer, true, "gm stat limits refused: 11 bytes"},
      {Bytes(good.begin(), good.end()), false, "gm stat limits refused: not a game master"},
  };
  for (const Case& c : cases) {
    conn.game_master = c.game_master;
    const dw::Reply reply = send(c.message);
    EXPECT_TRUE(reply.messages.empty()) << c.record;
    EXPECT_FALSE(reply.close) << c.record;
    EXPECT_EQ(last_line(), c.record);
  }
}

TEST_F(DevGmItems, StatWordsDecodeToTheKindsLevelsAndUpgradeTheClientEncoded) {
  // The client's own encodings of a few records.
  tm::stats plain;
  plain.primary_kind = 8;
  plain.primary_value = 7;
  plain.upgrade = 3;
  tm::stats custom = plain;
  custom.custom = true;
  tm::stats slaying;
  slaying.slaying_kind = 2;
  slaying.slaying_value = 10;
  tm::stats crush;
  crush.primary_kind = 13;
  crush.primary_value = 20;
  crush.secondary_kind = 25;
  crush.secondary_value = 3;
  crush.upgrade = 15;
  struct Case {
    const char* what;
    tm::stats s;
    dw::CreatedStats expected;
  };
  // The expected values are positional: custom flag, primary kind and value, secondary kind and
  // value, upgrade, slaying kind, slaying bonus. A slaying value of 10 decodes to 1000, a hundred
  // times the menu's number.
  const std::vector<Case> cases = {
      {"nothing", tm::stats{}, {}},
      {"strong 7, +3", plain, {false, 8, 7, 0, 0, 3, 0, 0}},
      {"the custom flag", custom, {true, 8, 7, 0, 0, 3, 0, 0}},
      {"dragon slaying 10", slaying, {false, 0, 0, 0, 0, 0, 2, 1000}},
      {"both halves at the world's edges", crush, {false, 13, 20, 25, 3, 15, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const tm::encoded_stats e = tm::encode_stats(c.s);
    const std::optional<dw::CreatedStats> got = dw::decode_created_stats(e.attribute_word, e.slaying_word);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->custom, c.expected.custom);
    EXPECT_EQ(got->primary_kind, c.expected.primary_kind);
    EXPECT_EQ(got->primary_value, c.expected.primary_value);
    EXPECT_EQ(got->secondary_kind, c.expected.secondary_kind);
    EXPECT_EQ(got->secondary_value, c.expected.secondary_value);
    EXPECT_EQ(got->upgrade, c.expected.upgrade);
    EXPECT_EQ(got->slaying_kind, c.expected.slaying_kind);
    EXPECT_EQ(got->slaying_bonus, c.expected.slaying_bonus);
  }
  // The first word is 8 << 22 for the kind plus 7 << 14 for the level, with 3 << 27 left above
  // them, the same numbers as "strong 7, +3". The second is 1 << 16 plus a bonus of 1000.
  EXPECT_TRUE(dw::decode_created_stats(0x1A01C000u, 0x000103E8u).has_value()) << "the worked example";
}

TEST_F(DevGmItems, StatWordsTheMenuNeverWritesAreRefused) {
  struct Case {
    const char* what;
    std::uint32_t attribute_word;
    std::uint32_t slaying_word;
  };
  // The shifts show the fields: primary kind from bit 22 and level from 14, secondary kind from 9
  // and level from 1, slaying kind from 16 with the bonus below it. A kind and its level must be
  // both set or both zero. The bonus 0x8000 is 32768, one more than a signed 16-bit value can
  // hold.
  const std::vector<Case> cases = {
      {"bit 31", 0x80000000u, 0},
      {"a primary kind without a level", 8u << 22, 0},
      {"a primary level without a kind", 7u << 14, 0},
      {"a secondary kind without a level", 2u << 9, 0},
      {"a secondary level without a kind", 4u << 1, 0},
      {"a secondary kind no limit slot has", (26u << 9) | (1u << 1), 0},
      {"strong above the world's 10", (8u << 22) | (11u << 14), 0},
      {"crush chance below the world's 2", (13u << 22) | (1u << 14), 0},
      {"crush damage above the world's 30", (25u << 9) | (31u << 1), 0},
      {"a slaying kind past 9", 0, (9u << 16) | 100u},
      {"a slaying kind without a bonus", 0, 1u << 16},
      {"a bonus the item's word cannot hold", 0, (1u << 16) | 0x8000u},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(dw::decode_created_stats(c.attribute_word, c.slaying_word).has_value()) << c.what;
  }
}

TEST_F(DevGmItems, CreatedItemsLandInTheBagWithTheirStatsEachPieceToldItsStats) {
  const dw::Reply reply = send(create_request(dw::kDemoKnightSword, strong_seven_plus_three(), 3));
  EXPECT_EQ(last_line(), "gm create 5100 x3");
  ASSERT_EQ(reply.messages.size(), 4u) << "the items, then each piece's stats";
  EXPECT_EQ(type_of(reply.messages[0]), kItemsReceived);
  EXPECT_EQ(item_count(reply.messages[0]), 3u);
  EXPECT_EQ(net::get_u16(reply.messages[0].data() + 89), static_cast<std::uint16_t>(dw::kDemoKnightSword));
  const dw::DemoItemTerms terms = dw::demo_item_terms(dw::kDemoKnightSword);
  EXPECT_EQ(net::get_u16(reply.messages[0].data() + 63), terms.max_durability) << "fresh from the forge";
  // Three pieces fill slots 14, 15 and 16, one to a slot with a count of 1. Message 0 announces
  // them all, so the stats of piece n are in message 1 + n.
  for (std::size_t n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const std::size_t slot = kFirstFreeSlot + n;
    const dw::BagEntry& entry = conn.bag[slot];
    EXPECT_EQ(entry.id, dw::kDemoKnightSword);
    EXPECT_EQ(entry.count, 1u);
    EXPECT_EQ(entry.durability, terms.max_durability);
    EXPECT_EQ(entry.position, terms.equip_position) << "wearable like any sword";
    EXPECT_EQ(entry.primary_type, 8);
    EXPECT_EQ(entry.primary_value, 7);
    EXPECT_EQ(entry.secondary_type, 2);
    EXPECT_EQ(entry.secondary_value, 4);
    EXPECT_EQ(entry.upgrade_level, 3);
    EXPECT_EQ(entry.slaying_family, 2);
    EXPECT_EQ(entry.slaying_bonus, 1000);
    const Bytes& data = reply.messages[1 + n];
    EXPECT_EQ(type_of(data), kItemData);
    // Comparing the whole message also checks the slot number given to item_data_bytes, so stats
    // sent for the wrong piece would fail even though all three pieces are alike.
    EXPECT_EQ(data, dw::item_data_bytes(entry, static_cast<int>(slot)));
  }
  EXPECT_EQ(conn.bag[kFirstFreeSlot + 3].id, 0) << "three and no more";

  // Items that take no stats are created bare; a stack joins its kind.
  const std::uint64_t potions = conn.bag[3].count;
  const dw::Reply stacked = send(create_request(dw::kDemoPotion, tm::stats{}, 5));
  EXPECT_EQ(last_line(), "gm create 12 x5");
  ASSERT_EQ(stacked.messages.size(), 1u) << "a stack keeps no stats of its own";
  EXPECT_EQ(type_of(stacked.messages[0]), kItemObtained);
  EXPECT_EQ(conn.bag[3].count, potions + 5);
}

TEST_F(DevGmItems, ABadCreationIsRecordedAndChangesNothing) {
  Bytes common(net::kCommonCommandSize);
  make_common_command(common.data(), dw::kCmdCreateItem, 20, 21, 0, 0);
  Bytes cut = create_request(dw::kDemoKnightSword, tm::stats{});
  cut.pop_back();
  struct Case {
    Bytes message;
    std::string record;
  };
  // The size is checked before any field is read, so those two records name only the byte count;
  // the later ones can name item and quantity. 70000 tests an id wider than 16 bits: cut down to
  // 16 it would become 4464.
  const std::vector<Case> cases = {
      {common, "gm create refused: 27 bytes"},
      {cut, "gm create refused: 68 bytes"},
      {create_request(0, tm::stats{}), "gm create 0 x1 refused: no such item"},
      {create_request(-5, tm::stats{}), "gm create -5 x1 refused: no such item"},
      {create_request(4000, tm::stats{}), "gm create 4000 x1 refused: no such item"},
      {create_request(7000, tm::stats{}), "gm create 7000 x1 refused: no such item"},
      {create_request(70000, tm::stats{}), "gm create 70000 x1 refused: no such item"},
      {create_request(dw::kDemoKnightSword, tm::stats{}, 0), "gm create 5100 x0 refused: quantity is 1 to 10"},
      {create_request(dw::kDemoKnightSword, tm::stats{}, 11), "gm create 5100 x11 refused: quantity is 1 to 10"},
      {create_request(dw::kDemoKnightSword, tm::stats{}, -1), "gm create 5100 x-1 refused: quantity is 1 to 10"},
      {create_request_words(dw::kDemoKnightSword, 0x80000000u, 0), "gm create 5100 x1 refused: stats out of range"},
      {create_request_words(dw::kDemoKnightSword, 0, 9u << 16), "gm create 5100 x1 refused: stats out of range"},
  };
  // Copied once before the loop and compared after it, so a change made by any of the refused
  // messages shows up. Ids and counts are compared, not stats.
  const dw::DemoBag before = conn.bag;
  for (const Case& c : cases) {
    const dw::Reply reply = send(c.message);
    EXPECT_TRUE(reply.messages.empty()) << c.record;
    EXPECT_FALSE(reply.close) << c.record;
    EXPECT_EQ(last_line(), c.record);
  }
  for (std::size_t slot = 0; slot < before.size(); ++slot) {
    EXPECT_EQ(conn.bag[slot].id, before[slot].id) << slot;
    EXPECT_EQ(conn.bag[slot].count, before[slot].count) << slot;
  }
}

// The same kind of request succeeds for a game master, so the role is the only thing that can
// refuse it. The record still names what was asked for.
TEST_F(DevGmItems, OnlyTheGameMasterCreatesItems) {
  conn.game_master = false;
  const dw::DemoBag before = conn.bag;
  const dw::Reply reply = send(create_request(dw::kDemoKnightSword, strong_seven_plus_three(), 2));
  EXPECT_TRUE(reply.messages.empty());
  EXPECT_EQ(last_line(), "gm create 5100 x2 refused: not a game master");
  for (std::size_t slot = 0; slot < before.size(); ++slot) EXPECT_EQ(conn.bag[slot].id, before[slot].id) << slot;
}

TEST_F(DevGmItems, AFullBagTakesWhatFitsAndAFullOneNothing) {
  std::size_t free_slots = 0;
  for (const dw::BagEntry& entry : conn.bag) free_slots += entry.id == 0 ? 1 : 0;
  // Leave two slots free.
  for (dw::BagEntry& entry : conn.bag) {
    // The count falls with each slot filled, so filling stops by itself at two and the last two
    // free slots stay empty. The assertion below also fails if the bag had fewer than two to begin
    // with.
    if (entry.id == 0 && free_slots > 2) {
      entry = dw::BagEntry{dw::kDemoScroll, 1};
      --free_slots;
    }
  }
  ASSERT_EQ(free_slots, 2u);
  const dw::Reply some = send(create_request(dw::kDemoWarHammer, tm::stats{}, 5));
  EXPECT_EQ(last_line(), "gm create 5102 x5 (2 fitted)");
  // Plain pieces need no stats notice, which would sound like a failed upgrade.
  ASSERT_EQ(some.messages.size(), 1u);
  EXPECT_EQ(item_count(some.messages[0]), 2u) << "the notice counts what the bag took";

  // The two hammers took the last free slots. With nothing fitting, the request is refused and
  // answered with silence, unlike the partial fit above, which is still a success with a smaller
  // count.
  const dw::Reply none = send(create_request(dw::kDemoWarHammer, tm::stats{}, 1));
  EXPECT_TRUE(none.messages.empty());
  EXPECT_EQ(last_line(), "gm create 5102 x1 refused: bag full");
}

TEST_F(ClientGameMaster, AnItemTheTesterMenuCreatesReachesTheBagWithItsStats) {
  tm::stats s = strong_seven_plus_three();
  // The custom flag travels in the same encoded words as the kinds and levels, so the checks below
  // also show that setting it disturbs none of them.
  s.custom = true;
  const tm::encoded_stats e = tm::encode_stats(s);
  Bytes create(net::kLongCommandSize);
  make_long_common_command(create.data(), dw::kCmdCreateItem, static_cast<std::int16_t>(start.x),
                           static_cast<std::int16_t>(start.y), 0, dw::kDemoKnightSword,
                           static_cast<std::int32_t>(e.attribute_word), 1, std::string_view(e.colour_text.data()),
                           static_cast<std::int32_t>(e.slaying_word));
  // The service's answer is fed to the client, so the item has to survive both directions: client
  // encoder to server, then server notices to client inventory.
  to_client(service->handle(connection, create, 6000));
  EXPECT_EQ(world.record.lines().back(), "gm create 5100 x1");
  // This record is the client's own, not the world's log of lines used just above. The inventory
  // keeps ownership; the pointer is only borrowed for the checks.
  const CItem* sword = record.inventory[kFirstFreeSlot].get();
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->id, dw::kDemoKnightSword);
  const ItemAttributes a = ItemAttributes::of(*sword);
  EXPECT_EQ(a.primary_type, 8);
  EXPECT_EQ(a.primary_value, 7);
  EXPECT_EQ(a.secondary_type, 2);
  EXPECT_EQ(a.secondary_value, 4);
  EXPECT_EQ(sword->upgrade_level(), 3);
  EXPECT_EQ(a.special_a, 2) << "dragon slaying";
  EXPECT_EQ(a.damage_vs_bonus, 1000);
}

}  // namespace
