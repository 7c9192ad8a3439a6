// The NPC type messages byte for byte: the three requests, and the replies
// read only as far as their whole records and fields go.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "client/gm/tester_menu/npc_fields.h"
#include "client/gm/tester_menu/npc_type_messages.h"
#include "tests/support/message_builder.h"

namespace qm::test {
namespace {

namespace msg = tester_menu::npc_messages;

// Pins the NPC type messages to their bytes, along with the edit-text parser and the table of
// field groups. Requests are compared whole with literal bytes. Replies are built once and then
// read at several lengths, which shows the two ways a reader ends: no value when the fixed head is
// cut, and the whole records so far when the cut comes later. The values put in are mostly
// negative or at a limit, so a wrong width or sign shows up.
constexpr std::uint32_t kReplyId = 0x1E000002;

// Takes ints so that the expected bytes can be written without casts; a value above 255 would keep
// its low eight bits only.
std::vector<std::uint8_t> bytes_of(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// The requests are arrays of different sizes, 10 and 14 bytes here, so the size is a template
// parameter and the comparison works on vectors.
template <std::size_t N>
std::vector<std::uint8_t> as_vector(const std::array<std::uint8_t, N>& a) {
  return {a.begin(), a.end()};
}

void put_entry(MessageBuilder& m, std::size_t k, std::int16_t id, const std::string& name,
               std::int32_t table = 0) {
  // Entries of 40 bytes follow a head of 10, so entry 2 starts at byte 90 and ends before byte
  // 130.
  const std::size_t at = 10 + 40 * k;
  m.i16(at, id).i16(at + 2, static_cast<std::int16_t>(id + 1)).text(at + 4, name, 21);
  // The 0xEE here and the 0xBEEF at the end fill bytes that no expectation reads, so they must not
  // leak into the fields beside them.
  m.u8(at + 25, 2).u8(at + 26, 7).u8(at + 27, 0xEE).i32(at + 28, -1234567);
  m.i32(at + 32, table).u16(at + 36, 65535).u16(at + 38, 0xBEEF);
}

TEST(NpcTypeMessages, RequestsCarryTheirSubCommandAndValuesLittleEndian) {
  // The first four bytes are the message id 0x1E000001 with its low byte first, then come two
  // bytes of sub-command and the values.
  EXPECT_EQ(as_vector(msg::types_request()), bytes_of({1, 0, 0, 0x1E, 29, 0, 0, 0, 0, 0}));
  EXPECT_EQ(as_vector(msg::detail_request(0x1234)),
            bytes_of({1, 0, 0, 0x1E, 31, 0, 0x34, 0x12, 0, 0}));
  // A type id from a negative wire value goes back as the same 16 bits.
  EXPECT_EQ(as_vector(msg::detail_request(-2)),
            bytes_of({1, 0, 0, 0x1E, 31, 0, 0xFE, 0xFF, 0, 0}));
  // The type id takes two bytes and the value four, so -2 goes out as FE FF FF FF.
  EXPECT_EQ(as_vector(msg::field_change(0x0102, 28, -2)),
            bytes_of({1, 0, 0, 0x1E, 33, 0, 0x02, 0x01, 28, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(as_vector(msg::field_change(7, 1, 2147483647)),
            bytes_of({1, 0, 0, 0x1E, 33, 0, 7, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0x7F}));
}

TEST(NpcTypeMessages, TheCatalogueIsReadAsFarAsItsWholeEntriesGo) {
  MessageBuilder m(kReplyId, 30);
  m.u8(6, 0).u8(7, 0x99).u16(8, 3);
  put_entry(m, 0, -5, "Orc", 4);
  // 21 bytes without a zero: the name takes all of them and no more.
  put_entry(m, 1, 300, "ABCDEFGHIJKLMNOPQRSTU");
  put_entry(m, 2, 9, "Cut");

  struct Case {
    std::size_t length;
    std::size_t expected;
  };
  // One byte short of an entry loses that entry and no other: 130 bytes give three entries, 129
  // give two. The bare head of 10 bytes is still a valid reply with none.
  for (const Case c : {Case{10 + 120, 3}, Case{10 + 119, 2}, Case{10 + 80, 2}, Case{10 + 40, 1},
                       Case{10 + 39, 0}, Case{10, 0}}) {
    MessageBuilder cut = m;
    cut.length(c.length);
    const auto reply = msg::read_types_reply(cut.data(), cut.size());
    ASSERT_TRUE(reply.has_value()) << c.length;
    EXPECT_EQ(reply->entries.size(), c.expected) << c.length;
  }
  // Nine bytes cut the head itself, so there is no reply at all, which differs from a reply
  // without entries.
  EXPECT_FALSE(msg::read_types_reply(m.data(), 9).has_value());
  EXPECT_FALSE(msg::read_types_reply(nullptr, 200).has_value());

  const auto reply = msg::read_types_reply(m.data(), m.size());
  ASSERT_TRUE(reply.has_value());
  ASSERT_EQ(reply->entries.size(), 3u);
  const auto& orc = reply->entries[0];
  EXPECT_EQ(orc.type_id, -5);
  // put_entry() writes the id plus one as the sprite, so -5 gives -4 and both are read as signed.
  EXPECT_EQ(orc.sprite, -4);
  EXPECT_EQ(orc.name, "Orc");
  EXPECT_EQ(orc.name_lower, "orc");
  EXPECT_EQ(orc.boss_level, 2);
  EXPECT_EQ(orc.tier, 7);
  EXPECT_EQ(orc.hp, -1234567);
  EXPECT_EQ(orc.drop_table, 4);
  // Unlike the ids, this count is unsigned; read as signed it would be -1.
  EXPECT_EQ(orc.on_map, 65535);
  EXPECT_EQ(reply->entries[1].name, "ABCDEFGHIJKLMNOPQRSTU");
  EXPECT_EQ(reply->entries[1].name_lower, "abcdefghijklmnopqrstu");

  // More entries present than announced: the announced ones.
  MessageBuilder fewer = m;
  fewer.u16(8, 1);
  EXPECT_EQ(msg::read_types_reply(fewer.data(), fewer.size())->entries.size(), 1u);

  MessageBuilder refused = m;
  // The three entries are still in the bytes, but a status other than 0 here yields a reply with
  // its status and an empty list.
  refused.u8(6, 3);
  const auto no = msg::read_types_reply(refused.data(), refused.size());
  ASSERT_TRUE(no.has_value());
  EXPECT_EQ(no->status, 3);
  EXPECT_TRUE(no->entries.empty());
}

TEST(NpcTypeMessages, TheDetailIsReadAsFarAsItsWholePairsGo) {
  MessageBuilder m(kReplyId, 32);
  m.u8(6, 0).u8(7, 3).i16(8, -7).i16(10, 55).u16(12, 40000);
  // The name fills bytes 14 to 34 without a closing zero, and the letters A, B and C right behind
  // it would show up in a name read too far.
  m.text(14, "Demon of the deep sea", 21).u8(35, 0x41).u8(36, 0x42).u8(37, 0x43);
  m.u8(38, 1).u8(39, 0xAA).i32(40, 5000);
  m.u8(44, 200).u8(45, 0).i32(46, -1);
  m.u8(50, 28).u8(51, 0).i32(52, 9);

  // Pairs of six bytes start at 38, so 56 bytes hold three and 55 only two. At 43 the first pair
  // lacks its last byte.
  for (const auto& [length, pairs] : std::vector<std::pair<std::size_t, std::size_t>>{
           {56, 3}, {55, 2}, {50, 2}, {44, 1}, {43, 0}, {38, 0}}) {
    const auto reply = msg::read_detail_reply(m.data(), length);
    ASSERT_TRUE(reply.has_value()) << length;
    EXPECT_EQ(reply->pairs.size(), pairs) << length;
  }
  EXPECT_FALSE(msg::read_detail_reply(m.data(), 37).has_value());

  const auto reply = msg::read_detail_reply(m.data(), m.size());
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->status, 0);
  EXPECT_EQ(reply->type_id, -7);
  EXPECT_EQ(reply->sprite, 55);
  EXPECT_EQ(reply->on_map, 40000);
  // The name stops at its 21 bytes, not at the bytes after it.
  EXPECT_EQ(reply->name, "Demon of the deep sea");
  ASSERT_EQ(reply->pairs.size(), 3u);
  EXPECT_EQ(reply->pairs[0].field_id, 1);
  EXPECT_EQ(reply->pairs[0].value, 5000);
  EXPECT_EQ(reply->pairs[1].field_id, 200);
  EXPECT_EQ(reply->pairs[1].value, -1);
  EXPECT_EQ(reply->pairs[2].field_id, 28);

  MessageBuilder short_name = m;
  // A zero inside the 21 bytes ends the name early.
  short_name.text(14, "Imp", 21);
  EXPECT_EQ(msg::read_detail_reply(short_name.data(), short_name.size())->name, "Imp");
}

TEST(NpcTypeMessages, TheFieldAnswerIsReadFromItsEighteenBytes) {
  MessageBuilder m(kReplyId, 34);
  m.u8(6, 2).u8(7, 12).i16(8, -300).i32(10, -42).length(18);
  // The values end at byte 14, yet 17 bytes are refused: the answer has to arrive in its full
  // length.
  EXPECT_FALSE(msg::read_field_answer(m.data(), 17).has_value());
  const auto answer = msg::read_field_answer(m.data(), m.size());
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, 2);
  EXPECT_EQ(answer->field_id, 12);
  EXPECT_EQ(answer->type_id, -300);
  EXPECT_EQ(answer->value, -42);
}

TEST(NpcTypeMessages, AnEditTextReadsAsASignedNumberHeldToThirtyTwoBits) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // Numbers beyond 32 bits stop at the nearest limit and do not wrap, even with 20 digits, which
  // would not fit 64 bits either.
  const std::int32_t top = std::numeric_limits<std::int32_t>::max();
  const std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
  for (const Case& c : {Case{"0", 0}, Case{"123", 123}, Case{"007", 7}, Case{"-15", -15},
                        Case{"2147483647", top}, Case{"2147483648", top}, Case{"9999999999", top},
                        Case{"99999999999999999999", top}, Case{"-2147483648", bottom},
                        Case{"-2147483649", bottom}, Case{"-99999999999", bottom},
                        // A minus past the first character is dropped.
                        Case{"12-3", 123}, Case{"5-", 5}, Case{"--4", -4}, Case{"-", std::nullopt},
                        Case{"--", std::nullopt}, Case{"", std::nullopt},
                        // The leading digits, should anything else get in.
                        Case{"12a3", 12}, Case{"a12", std::nullopt}}) {
    // No value means that no digit was found at the start, so "-" and "" differ from "0".
    EXPECT_EQ(msg::field_value_from_text(c.text), c.value) << c.text;
  }
  EXPECT_EQ(msg::normalised_field_text("-1-2-"), "-12");
}

TEST(NpcFieldTable, TheGroupsHoldTheirIdsInLayoutOrder) {
  // Generic, because the groups differ in length.
  const auto ids = [](auto defs) {
    std::vector<int> out;
    for (const auto& d : defs) out.push_back(d.id);
    return out;
  };
  EXPECT_EQ(ids(tester_menu::core_fields),
            (std::vector<int>{1, 13, 8, 9, 10, 11, 3, 4, 5, 6, 12, 7}));
  EXPECT_EQ(ids(tester_menu::combat_fields),
            (std::vector<int>{25, 26, 20, 22, 24, 21, 28, 23, 33, 27, 29, 30, 32}));
  EXPECT_EQ(ids(tester_menu::ai_fields), (std::vector<int>{40, 41, 42, 43}));
  // The index is the place in the layout and not the field id: place 6 of this group holds id 3.
  EXPECT_STREQ(tester_menu::core_fields[6].label, "Boss level");
  // The bytes C2 B7 are a middle dot in UTF-8.
  EXPECT_STREQ(tester_menu::core_fields[6].hint, "0 normal \xC2\xB7 1 mini \xC2\xB7 2 boss");
  EXPECT_STREQ(tester_menu::combat_fields[4].hint, "%");
  EXPECT_STREQ(tester_menu::core_fields[3].hint, "");
  EXPECT_TRUE(tester_menu::npc_field_group(3).empty());

  // Tries all values a one-byte id can take; the gaps at 2 and 31 lie inside the ranges and must
  // be refused as well.
  for (int id = 0; id < 256; ++id) {
    const bool in_table = (id >= 1 && id <= 13 && id != 2) || (id >= 20 && id <= 33 && id != 31) ||
                          (id >= 40 && id <= 43);
    EXPECT_EQ(tester_menu::is_group_field(id), in_table) << id;
  }
}

}  // namespace
}  // namespace qm::test
