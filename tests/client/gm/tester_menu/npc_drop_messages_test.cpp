// The drop table and spell list requests byte by byte, and their replies
// read no further than the bytes received.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/gm/tester_menu/npc_drop_messages.h"
#include "tests/support/message_builder.h"

namespace qm::test {
namespace {

using tester_menu::DropEntry;

// Both reply builders below use this id and differ in the number beside it, 36 for a drop table
// and 43 for a spell list. Requests carry 0x1E000001 instead.
constexpr std::uint32_t kReplyId = 0x1E000002;

// Reads four bytes, lowest first. There is no bounds check, so the tests assert the message's size
// before calling it.
template <typename Bytes>
std::uint32_t u32_of(const Bytes& b, std::size_t at) {
  // The top byte is widened to unsigned before its shift, because as an int a byte of 0x80 or more
  // would be pushed into the sign bit.
  return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                    (static_cast<std::uint32_t>(b[at + 3]) << 24));
}
template <typename Bytes>
std::uint16_t u16_of(const Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(NpcDropMessages, DropRequestPlacesEveryField) {
  struct Case {
    std::int32_t table;
    std::int32_t type;
    int operation;
    DropEntry entry;
    std::uint16_t type_bytes;
    std::uint8_t tier_byte;
  };
  // Type and tier are narrowed to their fields while the other numbers keep 32 bits: type -3 is
  // sent as 65536 - 3 = 0xFFFD, type 40000 fits unsigned, and tier 300 leaves 300 - 256 = 44.
  const Case cases[] = {
      {7, 12, 0, {0, 1, 0, 1, 1}, 12, 1},
      {0, 40000, 1, {812, 2, 100, 1, 1}, 40000, 2},
      {-1, -3, 2, {-5, 300, -7, 0, 9}, 0xFFFD, 300 & 0xFF},
      {123456, 5, 3, {6999, 1, 2147483647, 3, 4}, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    const auto m = tester_menu::drop_table_request(c.table, c.type, c.operation, c.entry);
    ASSERT_EQ(m.size(), 30u);
    EXPECT_EQ(u32_of(m, 0), 0x1E000001u);
    EXPECT_EQ(u16_of(m, 4), 35);
    EXPECT_EQ(static_cast<std::int32_t>(u32_of(m, 6)), c.table);
    EXPECT_EQ(u16_of(m, 10), c.type_bytes);
    EXPECT_EQ(m[12], c.operation);
    EXPECT_EQ(m[13], c.tier_byte);
    EXPECT_EQ(static_cast<std::int32_t>(u32_of(m, 14)), c.entry.item_id);
    EXPECT_EQ(static_cast<std::int32_t>(u32_of(m, 18)), c.entry.weight);
    EXPECT_EQ(static_cast<std::int32_t>(u32_of(m, 22)), c.entry.min_count);
    EXPECT_EQ(static_cast<std::int32_t>(u32_of(m, 26)), c.entry.max_count);
  }
}

TEST(NpcDropMessages, SpellRequestClampsItsValueToAByte) {
  struct Case {
    int operation;
    int value;
    std::uint8_t sent;
  };
  // Clamping differs from dropping the high bits, which would turn 256 into 0, -4 into 252 and
  // 99999 into 159.
  const Case cases[] = {{0, 0, 0},     {1, 17, 17}, {2, 255, 255},
                        {1, 256, 255}, {2, -4, 0},  {1, 99999, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const auto m = tester_menu::npc_spell_request(321, c.operation, c.value);
    ASSERT_EQ(m.size(), 10u);
    EXPECT_EQ(u32_of(m, 0), 0x1E000001u);
    EXPECT_EQ(u16_of(m, 4), 42);
    EXPECT_EQ(u16_of(m, 6), 321);
    EXPECT_EQ(m[8], c.operation);
    EXPECT_EQ(m[9], c.sent);
  }
}

// The count in the header and the entries really written are separate, so a reply can claim more
// entries than its bytes hold. Entries start at byte 162 and take 16 bytes each.
MessageBuilder drop_reply(std::uint16_t count, std::size_t entries_written) {
  MessageBuilder m(kReplyId, 36);
  m.u8(6, 0).u8(7, 1).u16(8, count).i32(10, 44).i16(14, -2).u16(16, 3);
  m.text(18, "Goblin loot", 48).text(66, "Saved", 96);
  for (std::size_t k = 0; k < entries_written; ++k) {
    const std::size_t at = 162 + 16 * k;
    // The first entry has a negative id to show that the 16 bits are read as signed; the next one
    // gets 500 + 1 = 501. The 0xEE sits in a byte that no field of the entry uses.
    m.i16(at, static_cast<std::int16_t>(k == 0 ? -100 : 500 + k)).u8(at + 2, 2).u8(at + 3, 0xEE);
    m.i32(at + 4, -9).i32(at + 8, 1).i32(at + 12, 6);
  }
  m.length(162 + 16 * entries_written);
  return m;
}

TEST(NpcDropMessages, DropReplyReadsItsHeaderAndEntries) {
  const MessageBuilder m = drop_reply(2, 2);
  const auto r = tester_menu::read_drop_table_reply(m.data(), m.size());
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->status, 0);
  EXPECT_TRUE(r->show_message);
  EXPECT_EQ(r->table_id, 44);
  EXPECT_EQ(r->npc_type, -2);
  EXPECT_EQ(r->shared_by, 3);
  EXPECT_EQ(r->name, "Goblin loot");
  EXPECT_EQ(r->message, "Saved");
  ASSERT_EQ(r->entries.size(), 2u);
  EXPECT_EQ(r->entries[0], (DropEntry{-100, 2, -9, 1, 6}));
  EXPECT_EQ(r->entries[1].item_id, 501);
}

TEST(NpcDropMessages, DropReplyCountIsCutToWholeEntries) {
  struct Case {
    std::uint16_t count;
    std::size_t written;
    std::size_t extra_bytes;
    std::size_t read;
  };
  // The smaller of the count and the whole entries received wins. With count 5 and 15 spare bytes
  // the message has 162 + 32 + 15 = 209 bytes, and 47 / 16 gives 2.
  const Case cases[] = {{5, 2, 0, 2}, {5, 2, 15, 2}, {1, 3, 0, 1}, {0, 3, 0, 0}, {65535, 0, 9, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    MessageBuilder m = drop_reply(c.count, c.written);
    m.length(m.size() + c.extra_bytes);
    const auto r = tester_menu::read_drop_table_reply(m.data(), m.size());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->entries.size(), c.read);
  }
}

TEST(NpcDropMessages, TextsStopAtTheirFieldsAndShortRepliesAreRefused) {
  MessageBuilder m = drop_reply(0, 0);
  // Both texts fill their fields with no NUL: neither runs into the next.
  m.text(18, std::string(48, 'n'), 48).text(66, std::string(96, 'm'), 96);
  auto r = tester_menu::read_drop_table_reply(m.data(), m.size());
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->name, std::string(48, 'n'));
  EXPECT_EQ(r->message, std::string(96, 'm'));

  // The fixed part is 162 bytes, so 161 is one short. Null is refused even with a length that
  // would be enough.
  EXPECT_FALSE(tester_menu::read_drop_table_reply(m.data(), 161).has_value());
  EXPECT_FALSE(tester_menu::read_drop_table_reply(nullptr, 400).has_value());
}

// The 32 spell bytes are written whatever the count says, so the size is fixed at 114 + 32 = 146.
MessageBuilder spell_reply(std::uint8_t count, std::uint8_t magic_level) {
  MessageBuilder m(kReplyId, 43);
  m.u8(6, 3).u8(7, 1).i16(8, 77).u8(10, count).u8(11, magic_level).i16(12, 4).i32(14, 250);
  m.text(18, std::string(96, 'z'), 96);
  for (std::size_t k = 0; k < 32; ++k) m.u8(114 + k, static_cast<std::uint8_t>(200 + k));
  m.length(146);
  return m;
}

TEST(NpcDropMessages, SpellReplyReadsItsFields) {
  const MessageBuilder m = spell_reply(3, 0xFF);
  const auto r = tester_menu::read_npc_spell_reply(m.data(), m.size());
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->status, 3);
  EXPECT_TRUE(r->show_message);
  EXPECT_EQ(r->npc_type, 77);
  // The level byte is signed, so 0xFF comes back as -1, while spell bytes from 200 up stay
  // positive.
  EXPECT_EQ(r->magic_level, -1);
  EXPECT_EQ(r->on_map, 4);
  EXPECT_EQ(r->max_mana, 250);
  EXPECT_EQ(r->message, std::string(96, 'z'));
  EXPECT_EQ(r->spells, (std::vector<std::int32_t>{200, 201, 202}));
}

TEST(NpcDropMessages, SpellCountStopsAtThirtyTwo) {
  for (const std::uint8_t count : {std::uint8_t{0}, std::uint8_t{32}, std::uint8_t{33},
                                   std::uint8_t{255}}) {
    SCOPED_TRACE(int{count});
    const MessageBuilder m = spell_reply(count, 0);
    const auto r = tester_menu::read_npc_spell_reply(m.data(), m.size());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->spells.size(), std::min<std::size_t>(count, 32));
    if (!r->spells.empty()) {
      // With 32 spells the last is 200 + 31 = 231, and counts of 33 and 255 give the same.
      EXPECT_EQ(r->spells.back(), 200 + static_cast<int>(r->spells.size()) - 1);
    }
  }
  const MessageBuilder m = spell_reply(32, 0);
  EXPECT_FALSE(tester_menu::read_npc_spell_reply(m.data(), 145).has_value());
  EXPECT_FALSE(tester_menu::read_npc_spell_reply(nullptr, 146).has_value());
}

}  // namespace
}  // namespace qm::test
