// The guild request builder: each sub-type's size, texts cut and zero-padded
// within their fields, numbers at their offsets and nothing past the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/guild/guild_command.h"

namespace {

// Copies the bytes, so the result stays valid and comparable after the command is gone or changed.
std::vector<std::uint8_t> bytes_of(const GuildCommand& c) { return {c.data(), c.data() + c.size()}; }

// The size depends on the sub-type alone and is fixed at construction, before any field is
// written.
TEST(GuildCommand, EverySubTypeHasItsSize) {
  struct Case {
    std::vector<int> sub_types;
    std::size_t size;
  };
  const Case cases[] = {
      {{3, 5, 17, 23, 25, 29, 49, 54, 69, 73, 74, 76}, 6},
      {{56}, 7},
      {{33, 61, 65}, 10},
      {{27, 31}, 14},
      {{7, 13, 19, 21, 78}, 18},
      {{11, 67, 71}, 20},
      {{63}, 21},
      {{1, 9, 15, 35, 37, 41, 43}, 30},
      {{52}, 44},
      {{58}, 4104},
  };
  for (const Case& c : cases) {
    for (const int type : c.sub_types) {
      const GuildCommand command(static_cast<std::uint16_t>(type));
      const auto b = bytes_of(command);
      ASSERT_EQ(b.size(), c.size) << type;
      EXPECT_EQ(GuildCommand::size_of(static_cast<std::uint16_t>(type)), c.size) << type;
      // The message id is four bytes and the sub-type two, both with the low byte first. The
      // listed sub-types fit in one byte, so the last header byte is 0.
      EXPECT_EQ((std::vector<std::uint8_t>(b.begin(), b.begin() + 6)),
                (std::vector<std::uint8_t>{0x03, 0x00, 0x00, 0x1C, static_cast<std::uint8_t>(type), 0}))
          << type;
      // A field the caller leaves out must go out as zeros, not as leftover memory.
      for (std::size_t i = 6; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << type << " byte " << i;
    }
  }
  EXPECT_EQ(GuildCommand::size_of(2), 0u) << "a reply's sub-type is no request";
  // An unknown sub-type has size 0 in the table, yet the builder still makes a bare header.
  EXPECT_EQ(GuildCommand(2).size(), 6u);
}

TEST(GuildCommand, TextsAreCutAndZeroPaddedWithinTheirFields) {
  struct Case {
    std::uint16_t type;
    std::string text;
    std::size_t max_chars;
    std::string stored;
    std::size_t next_field;  // first byte after the text field
  };
  // A field is its character limit plus one terminating zero, starting at 6: 20 characters end at
  // 27, 10 at 17 and 37 at 44. The last case holds a zero inside the string, which ends the stored
  // text there.
  const Case cases[] = {
      {1, std::string(25, 'g'), 20, std::string(20, 'g'), 27},
      {78, "Longfounder1", 10, "Longfounde", 17},
      {52, std::string(50, 'm'), 37, std::string(37, 'm'), 44},
      {13, "Mara", 10, "Mara", 17},
      {35, "", 20, "", 27},
      {37, std::string("Ash\0en", 6), 20, "Ash", 27},
  };
  for (const Case& c : cases) {
    GuildCommand command(c.type);
    command.text(6, c.text, c.max_chars);
    const auto b = bytes_of(command);
    // Read as a C string, so it relies on the terminator: sub-type 52 fills bytes 6 to 42 and
    // needs the zero at 43, the message's last byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 6)), c.stored) << c.type;
    for (std::size_t i = 6 + c.stored.size(); i < std::min(c.next_field, b.size()); ++i) {
      EXPECT_EQ(b[i], 0) << c.type << " padding byte " << i;
    }
  }
}

TEST(GuildCommand, NumbersLandAtTheirOffsetsAndNothingPastTheEnd) {
  GuildCommand war_list(35);
  // The name's field takes bytes 6 to 26 with its zero, so the number at 27 does not touch it.
  war_list.text(6, "Iron", 20).u8(27, 3);
  EXPECT_EQ(bytes_of(war_list)[27], 3);
  GuildCommand donate(27);
  donate.u8(6, 1).i32(10, 123456);
  const auto d = bytes_of(donate);
  EXPECT_EQ(d[6], 1);
  // 123456 is 0x0001E240, stored low byte first.
  EXPECT_EQ((std::vector<std::uint8_t>(d.begin() + 10, d.end())), (std::vector<std::uint8_t>{0x40, 0xE2, 0x01, 0x00}));
  GuildCommand role(63);
  role.text(6, "Mara", 10).u8(17, 1).u8(18, 0);
  EXPECT_EQ(bytes_of(role)[17], 1);
  GuildCommand upgrade(61);
  // The message has 10 bytes, so the number at 8 keeps only its first two. The write at 4 falls in
  // the header and the one at 10 past the end; both are dropped.
  upgrade.i32(8, -1).u8(4, 9).u8(10, 7);
  const auto u = bytes_of(upgrade);
  EXPECT_EQ(u.size(), 10u) << "a field running past the end is cut, not grown";
  EXPECT_EQ(u[4], 61) << "the header is not a payload";
  EXPECT_EQ(u[9], 0xFF);
}

}  // namespace
