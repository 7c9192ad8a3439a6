#include "common/message_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/message_builder.h"

using qm::common::MessageReader;
using qm::test::MessageBuilder;

TEST(MessageReader, ReadsLittleEndianNumbersAtTheirOffsets) {
  const MessageBuilder m =
      MessageBuilder(0x0FA314D0u, 2843).i32(6, 1234567).i16(10, -3).u8(12, 200).u64(13, 1ull << 40);
  const MessageReader r(m.data(), m.size());
  EXPECT_EQ(r.u32(0), 0x0FA314D0u);
  EXPECT_EQ(r.u16(4), 2843);
  EXPECT_EQ(r.i32(6), 1234567);
  EXPECT_EQ(r.i16(10), -3);
  EXPECT_EQ(r.u16(10), 0xFFFDu);
  EXPECT_EQ(r.u8(12), 200);
  EXPECT_EQ(r.i8(12), -56);
  EXPECT_EQ(r.u64(13), 1ull << 40);
  EXPECT_TRUE(r.has(13, 8));
  EXPECT_FALSE(r.has(14, 8));
}

TEST(MessageReader, BytesPastTheReceivedLengthReadZero) {
  // The number straddles the end: only its received low bytes count.
  const std::vector<std::uint8_t> bytes = {0x11, 0x22, 0x33};
  const MessageReader r(bytes.data(), bytes.size());
  EXPECT_EQ(r.u32(0), 0x00332211u);
  EXPECT_EQ(r.u16(2), 0x0033u);
  EXPECT_EQ(r.u32(3), 0u);
  EXPECT_EQ(r.i32(1000), 0);
  EXPECT_EQ(r.u64(static_cast<std::size_t>(-2)), 0u);
  EXPECT_FALSE(r.has(static_cast<std::size_t>(-1), 2));
  const MessageReader none(nullptr, 40);
  EXPECT_EQ(none.length(), 0u);
  EXPECT_EQ(none.u32(0), 0u);
  EXPECT_EQ(none.text(0, 10), "");
}

TEST(MessageReader, TextsStopAtTheirZeroTheirWidthOrTheMessageEnd) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::size_t offset;
    std::size_t width;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{'A', 'n', 'n', 'a', 0, 'x'}, 0, 6, "Anna"},
      {{'A', 'n', 'n', 'a', 'b', 'e', 'l'}, 0, 4, "Anna"},  // a full field has no terminator
      {{'x', 'A', 'n'}, 1, 10, "An"},                        // cut by the message end
      {{'A', 'n'}, 2, 10, ""},
      {{'A', 'n'}, 9, 10, ""},
      {{0, 'A'}, 0, 2, ""},
  };
  for (const Case& c : cases) {
    const MessageReader r(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(r.text(c.offset, c.width), c.expected) << c.offset << " " << c.width;
  }
}

TEST(MessageReader, CopiesWhatWasReceivedAndZeroesTheRest) {
  const std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5};
  const MessageReader r(bytes.data(), bytes.size());
  std::array<std::uint8_t, 6> out;
  out.fill(0xEE);
  r.copy(2, out.data(), out.size());
  EXPECT_EQ(out, (std::array<std::uint8_t, 6>{3, 4, 5, 0, 0, 0}));
  out.fill(0xEE);
  r.copy(9, out.data(), out.size());
  EXPECT_EQ(out, (std::array<std::uint8_t, 6>{}));
}

TEST(MessageBuilder, PlacesFieldsAndGrowsOrCutsToALength) {
  const MessageBuilder m = MessageBuilder().text(2, "Cidney", 4).u16(8, 0xBEEF).length(12);
  ASSERT_EQ(m.size(), 12u);
  EXPECT_EQ(std::string(m.bytes().begin() + 2, m.bytes().begin() + 6), "Cidn");
  EXPECT_EQ(m.bytes()[8], 0xEF);
  EXPECT_EQ(m.bytes()[9], 0xBE);
  EXPECT_EQ(MessageBuilder().u32(0, 7).length(2).size(), 2u);
}
