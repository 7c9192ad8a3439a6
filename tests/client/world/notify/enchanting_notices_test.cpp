// Enchanting outcomes, the material count tables with the server's kinds and
// levels checked, and the recovery list.
#include "client/world/notify/enchanting_notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"
#include "tests/support/net_log_capture.h"

namespace {

using qm::test::MessageBuilder;
using Strings = std::vector<std::string>;
namespace en = enchanting_notices;

constexpr std::uint32_t kNotify = 0x0FA314D0;

// Tests write raw notices field by field and pass them to notify_enchanting, then check the
// player's tables and lists, the posted lines or the log. What sits at offset 6 depends on the sub
// code: a refusal reason, a material kind or a list index.
class EnchantingNoticeTest : public qm::test::GameScreenNoticeTest {
 protected:
  void notice(std::uint16_t sub_code, const MessageBuilder& m) {
    notify_enchanting(game, sub_code, reader(m));
  }
  // Sends a notice with no fields after its sub code. A refusal sent this way gets the same line
  // as reason 0.
  void notice(std::uint16_t sub_code) { notice(sub_code, MessageBuilder(kNotify, sub_code)); }
  // Kind and level are unsigned so that a test can send 0xFFFF, while the value is signed so that
  // it can send a negative count.
  void count(std::uint16_t sub_code, std::uint16_t kind, std::uint16_t level, std::int16_t value) {
    notice(sub_code, MessageBuilder(kNotify, sub_code).u16(6, kind).u16(8, level).i16(10, value));
  }
  // Only the id at offset 89 is written, because the tests using this helper tell entries apart by
  // id alone.
  void add_entry(std::uint16_t id) {
    notice(en::kRecoveryAdd, MessageBuilder(kNotify, en::kRecoveryAdd).u16(89, id));
  }
  // Returns the ids in list order, so one comparison shows both which entries are left and that
  // their order held.
  std::vector<int> recovery_ids() {
    std::vector<int> ids;
    for (const auto& item : player().bag_items) ids.push_back(item->id);
    return ids;
  }
  // The index is signed because -1 has a meaning of its own: it empties the whole list.
  void remove_entry(std::int16_t index) {
    notice(en::kRecoveryRemove, MessageBuilder(kNotify, en::kRecoveryRemove).i16(6, index));
  }
};

// Calls outcome_text directly, with no game behind it. A reason without a line of its own, such as
// 0 or 0xFFFF, falls back to the general line of its sub code.
TEST(EnchantingOutcomeText, EachReasonHasItsLineAndOthersTheGeneralOne) {
  struct Case {
    std::uint16_t sub_code;
    std::uint16_t reason;
    const char* text;
  } const cases[] = {
      {en::kEnchanted, 0, "Enchant successful."},
      {en::kEnchantRefused, 1, "That item is already at its maximum."},
      {en::kEnchantRefused, 2, "You do not have the required material."},
      {en::kEnchantRefused, 3, "Cannot enchant that item."},
      {en::kEnchantRefused, 0, "Cannot enchant that item."},
      {en::kDisenchanted, 0, "Item disenchanted."},
      {en::kDisenchantRefused, 1, "That item has no attributes to extract."},
      {en::kDisenchantRefused, 2, "Cannot disenchant that item."},
      {en::kDisenchantRefused, 3, "Cannot disenchant that item."},
      {en::kDisenchantRefused, 4, "Cannot disenchant that item."},
      {en::kDisenchantRefused, 5, "Event and fragile items cannot be disenchanted."},
      {en::kDisenchantRefused, 6, "That attribute yields no material."},
      {en::kDisenchantRefused, 0xFFFF, "Cannot disenchant that item."},
      {en::kRecovered, 0, "Item recovered."},
      {en::kRecoveryRefused, 1, "That item is no longer in the recovery list."},
      {en::kRecoveryRefused, 2, "Your inventory is full or too heavy."},
      {en::kRecoveryRefused, 3, "You do not have the required shard."},
      {en::kRecoveryRefused, 4, "You do not have the required fragment."},
      {en::kRecoveryRefused, 5, "Cannot recover that item."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sub_code) + "/" + std::to_string(c.reason));
    ASSERT_NE(en::outcome_text(c.sub_code, c.reason), nullptr);
    EXPECT_STREQ(en::outcome_text(c.sub_code, c.reason), c.text);
  }
  // A material count is not an outcome, so it gives null and not a general line, even with a
  // reason that other sub codes know.
  EXPECT_EQ(en::outcome_text(en::kShardCount, 1), nullptr);
}

// The first notice carries reason 5 at offset 6 and the second carries none. Comparing the whole
// list also checks the order and that nothing else was posted.
TEST_F(EnchantingNoticeTest, OutcomesPostTheirLineWithTheReasonFromTheMessage) {
  notice(en::kDisenchantRefused, MessageBuilder(kNotify, en::kDisenchantRefused).u16(6, 5));
  notice(en::kRecovered);
  EXPECT_EQ(lines(),
            (Strings{"Event and fragile items cannot be disenchanted.", "Item recovered."}));
}

// Only the success line depends on the player record. A null check placed ahead of all outcomes
// would also silence the refusals and fail the second half.
TEST_F(EnchantingNoticeTest, EnchantSuccessNeedsThePlayerRecord) {
  game.player = nullptr;
  notice(en::kEnchanted);
  EXPECT_TRUE(lines().empty());
  notice(en::kEnchantRefused);  // the refusals do not
  EXPECT_EQ(lines(), (Strings{"Cannot enchant that item."}));
}

// The cases sit on both sides of each limit. Shards take kinds 0 to 14 and levels 0 to 16,
// fragments kinds 0 to 17 and levels 0 to 16, and the third material kinds 0 to 8 and levels 0 to
// 19.
TEST_F(EnchantingNoticeTest, MaterialCountsAreStoredOnlyInsideTheirTables) {
  struct Case {
    std::uint16_t sub_code;
    std::uint16_t kind;
    std::uint16_t level;
    // A negative value is stored as 0, as with -3 for shard 14/16, while 32767 is kept whole.
    std::int16_t value;
    bool stored;
    std::int32_t expected;
  } const cases[] = {
      {en::kShardCount, 0, 0, 5, true, 5},
      {en::kShardCount, 14, 16, -3, true, 0},
      {en::kShardCount, 14, 16, 32767, true, 32767},
      {en::kShardCount, 15, 0, 5, false, 0},
      {en::kShardCount, 0, 17, 5, false, 0},
      {en::kShardCount, 0xFFFF, 0, 5, false, 0},
      {en::kFragmentCount, 17, 16, 9, true, 9},
      {en::kFragmentCount, 18, 0, 9, false, 0},
      {en::kFragmentCount, 0, 17, 9, false, 0},
      {en::kThirdMaterialCount, 8, 19, 4, true, 4},
      {en::kThirdMaterialCount, 0, 20, 4, false, 0},
      {en::kThirdMaterialCount, 9, 0, 4, false, 0},
      {en::kThirdMaterialCount, 0, 0xFFFF, 4, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sub_code) + " " + std::to_string(c.kind) + "/" +
                 std::to_string(c.level));
    // The cases share one player and earlier ones leave their values behind, so the tables are
    // copied before each notice instead of being compared with zeros.
    const auto shards = player().shard_counts;
    const auto fragments = player().fragment_counts;
    const auto third = player().slaying_counts;
    count(c.sub_code, c.kind, c.level, c.value);
    // A refused count must leave all three tables as they were, not just its own cell. In rows of
    // 17 levels, kind 0 level 17 would otherwise land on kind 1 level 0.
    if (!c.stored) {
      EXPECT_EQ(player().shard_counts, shards);
      EXPECT_EQ(player().fragment_counts, fragments);
      EXPECT_EQ(player().slaying_counts, third);
      continue;
    }
    // Reached only for stored cases, so the test itself never indexes a table with a kind or level
    // outside it.
    const std::int32_t cell =
        c.sub_code == en::kShardCount      ? player().shard_counts[c.kind][c.level]
        : c.sub_code == en::kFragmentCount ? player().fragment_counts[c.kind][c.level]
                                           : player().slaying_counts[c.kind][c.level];
    EXPECT_EQ(cell, c.expected);
  }
}

// Between records (the game's player gone, the old record still alive) the
// counts and the recovery list go nowhere, least of all into the old record.
TEST_F(EnchantingNoticeTest, MaterialCountsWithoutAPlayerRecordChangeNothing) {
  // Keeps a way to reach the record while the game's own pointer is null.
  CPlayer* record = game.player;
  ASSERT_NE(record, nullptr);
  const auto shards = record->shard_counts;
  const auto fragments = record->fragment_counts;
  const std::size_t entries = record->bag_items.size();
  game.player = nullptr;
  // These kinds and levels lie inside their tables, so only the missing player can be what stops
  // them.
  count(en::kShardCount, 1, 1, 5);
  count(en::kFragmentCount, 2, 3, 7);
  add_entry(42);
  // The game gets its record back before the checks, so the test ends with the pointer it began
  // with.
  game.player = record;
  EXPECT_EQ(record->shard_counts, shards);
  EXPECT_EQ(record->fragment_counts, fragments);
  EXPECT_EQ(record->bag_items.size(), entries);
}

// Nearly every field gets a different value, so two swapped offsets show up as a wrong member.
TEST_F(EnchantingNoticeTest, ARecoveryEntryTakesItsFieldsFromTheirOffsets) {
  MessageBuilder m(kNotify, en::kRecoveryAdd);
  // The name field runs from 7 to 48, right up to the count at 49. All 42 bytes are filled to see
  // what happens without a terminator.
  m.text(7, std::string(42, 'R'), 42).u64(49, 77).u16(63, 250).u8(67, 3).u8(68, 6);
  m.u16(69, 420).u8(71, 200).u8(87, 1).u16(89, 515).u16(93, 930);
  for (int i = 0; i < 6; ++i) m.u8(72 + i, static_cast<std::uint8_t>(i + 1));
  m.u16(95, 11).u16(97, 12).u16(99, 13).u16(101, 14);
  notice(en::kRecoveryAdd, m);

  ASSERT_EQ(player().bag_items.size(), 1u);
  const CItem& item = *player().bag_items[0];
  EXPECT_EQ(item.id, 515);
  // Of the 42 characters sent, 41 are kept.
  EXPECT_EQ(item.name, std::string(41, 'R'));
  EXPECT_EQ(item.count, 77u);
  EXPECT_EQ(item.durability, 250);
  EXPECT_EQ(item.colour, 3);
  EXPECT_EQ(item.dye, 6);
  // The words do not follow message order: the four at 95 to 101 come first, then the word at 69,
  // the byte at 71 and the word at 93.
  EXPECT_EQ(item.attribute_words, (std::array<std::int16_t, 7>{11, 12, 13, 14, 420, 200, 930}));
  EXPECT_EQ(item.attribute_bytes, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 5, 6}));
  // The message sets no gem levels, so they stay 0, as does extra_instance_byte below.
  EXPECT_EQ(item.gem_level, (std::array<std::uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(item.epic, 1);
  EXPECT_EQ(item.extra_instance_byte, 0);
}

TEST_F(EnchantingNoticeTest, ValuesOutsideTheTablesAreLogged) {
  qm::test::LogCapture log;
  count(en::kShardCount, 0, 17, 5);
  count(en::kThirdMaterialCount, 0xFFFF, 0, 5);
  // With one entry in the list, 1 is the first index past the end and 0 the only good one.
  add_entry(10);
  remove_entry(1);
  remove_entry(0);
  EXPECT_EQ(log.count("[enchant] material fuera de la tabla (aviso 3591, tipo 0, nivel 17): se ignora"), 1u);
  // The kind was sent as 0xFFFF and is logged as a signed number, hence -1.
  EXPECT_EQ(log.count("[enchant] material fuera de la tabla (aviso 3595, tipo -1, nivel 0): se ignora"), 1u);
  EXPECT_EQ(log.count("[enchant] indice fuera de la lista de recuperacion (1 de 1): se ignora"), 1u);
  EXPECT_EQ(log.count("[enchant]"), 3u) << "a good index is not logged";
}

TEST_F(EnchantingNoticeTest, RemovingFromTheRecoveryListChecksTheIndex) {
  remove_entry(-1);  // empty list
  EXPECT_TRUE(player().bag_items.empty());
  for (std::uint16_t id : {10, 20, 30, 40}) add_entry(id);

  remove_entry(4);  // equal to the count
  // Of the negative indexes only -1 is special; the others are ignored like those past the end.
  remove_entry(-2);
  remove_entry(0x7FFF);
  EXPECT_EQ(recovery_ids(), (std::vector<int>{10, 20, 30, 40}));

  remove_entry(1);
  EXPECT_EQ(recovery_ids(), (std::vector<int>{10, 30, 40}));
  // Indexes apply to the list as it is now. With 20 gone, index 2 names 40 and no longer 30.
  remove_entry(2);
  EXPECT_EQ(recovery_ids(), (std::vector<int>{10, 30}));
  // Two entries are left and both go, so -1 clears the list and does not mean the last entry.
  remove_entry(-1);
  EXPECT_TRUE(player().bag_items.empty());
}

// The server keeps its newest entries, so a full list gives up its oldest and
// later indexes still name the server's items.
TEST_F(EnchantingNoticeTest, AFullRecoveryListDropsItsOldestEntry) {
  // Entry i gets id i + 1, so the list is exactly full and starts at 1.
  for (std::size_t i = 0; i < en::kRecoveryListLimit; ++i) add_entry(static_cast<std::uint16_t>(i + 1));
  add_entry(4000);
  add_entry(4001);
  const std::vector<int> ids = recovery_ids();
  ASSERT_EQ(ids.size(), en::kRecoveryListLimit);
  // The two extra entries pushed out ids 1 and 2.
  EXPECT_EQ(ids.front(), 3);
  EXPECT_EQ(ids[ids.size() - 2], 4000);
  EXPECT_EQ(ids.back(), 4001);
  // Index 0 now means id 3, the oldest entry still held, which leaves 4 in front.
  remove_entry(0);
  EXPECT_EQ(recovery_ids().front(), 4);
}

TEST_F(EnchantingNoticeTest, ARecoveryEntrysAttributesReadLikeACarriedItems) {
  MessageBuilder m(kNotify, en::kRecoveryAdd);
  m.u16(89, 515).u8(67, 4);
  m.u16(69, 3).u16(93, 650);           // slaying family 3, bonus 650
  m.u8(73, 8).u8(74, 36).u8(75, 12).u8(76, 90).u8(77, 2);  // stat bytes 2..6
  m.u16(95, 3).u8(87, 1);              // fragile, epic
  notice(en::kRecoveryAdd, m);
  ASSERT_EQ(player().disenchanted_items.size(), 1u);
  // The attributes are read back through the item, so the message offsets and the order
  // ItemAttributes expects must agree: the bytes at 73 to 77 become the primary pair, the
  // secondary pair and the upgrade level.
  const ItemAttributes a = ItemAttributes::of(*player().disenchanted_items[0]);
  EXPECT_EQ(a.primary_type, 8);
  EXPECT_EQ(a.primary_value, 36);
  EXPECT_EQ(a.secondary_type, 12);
  EXPECT_EQ(a.secondary_value, 90);
  EXPECT_EQ(a.upgrade_level, 2);
  // This 3 comes from offset 69; the 3 in state below comes from offset 95.
  EXPECT_EQ(a.special_a, 3);
  EXPECT_EQ(a.damage_vs_bonus, 650);
  EXPECT_EQ(a.state, 3);
  EXPECT_EQ(a.epic, 1);
  EXPECT_EQ(player().disenchanted_items[0]->colour, 4);
}

}  // namespace
