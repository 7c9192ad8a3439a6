/*
 * Checks how read_char_info turns a flat character record into a CCharInfo. Each test builds a
 * record with char_record, patches single bytes at fixed offsets where needed, and compares the
 * fields that come out. The offsets used here are part of the wire layout, so moving a field
 * breaks them.
 */
#include "client/ui/frontend/char_info.h"

#include <gtest/gtest.h>

#include "tests/support/login_server_messages.h"

namespace {

TEST(CharInfoTest, DefaultsMarkAnEmptySlot) {
  const CCharInfo info;
  EXPECT_EQ(info.gender, 0);
  EXPECT_EQ(info.byte_a, 255);
  EXPECT_EQ(info.selected_pet, -1);
  for (std::size_t at = 0; at < 64; ++at) {
    // Eight four-byte entries fill bytes 28 to 59. In the first, bytes 28 and 29 are 0 and bytes
    // 30 and 31 are 0xFF.
    const bool high = at >= 28 && at < 60 && at % 4 >= 2;
    EXPECT_EQ(info.look[at], high ? 0xFF : 0x00) << at;
  }
}

TEST(CharInfoTest, ReadsEveryField) {
  qm::test::CharRecord r;
  r.name = "Tenletters";
  r.map_name = "aresden";
  r.gender = 2;
  r.appearance = 3;
  r.level = 0xBEEF;
  r.look_extra = -7;
  r.value_a = 0x01020304;
  r.city = "Fifteen letters";
  r.guild = "Twenty letters guild";
  r.byte_a = 9;
  r.pet_flags[1] = 1;
  r.selected_pet = 2;
  r.value_b = 0x1122334455667788ull;
  r.online = true;
  r.tile_x = 120;
  r.tile_y = 0x80000001u;
  qm::test::Bytes wire = qm::test::char_record(r);
  wire[11] = 0xAB;         // first look byte
  wire[177 + 10] = 0x34;   // last stat word, low byte
  // Pets take 13 bytes each from 138, so pet 1 starts at 151 and ends at 163.
  wire[138 + 13 + 12] = 5; // last byte of pet 1

  CCharInfo info;
  ASSERT_TRUE(read_char_info(wire.data(), wire.size(), info));
  EXPECT_EQ(info.name, "Tenletters");
  EXPECT_EQ(info.map_name, "aresden");
  EXPECT_EQ(info.gender, 2);
  EXPECT_EQ(info.appearance, 3);
  EXPECT_EQ(info.level, 0xBEEFu);
  EXPECT_EQ(info.look_extra, -7);
  EXPECT_EQ(info.value_a, 0x01020304u);
  EXPECT_EQ(info.city, "Fifteen letters");
  EXPECT_EQ(info.guild, "Twenty letters guild");
  EXPECT_EQ(info.byte_a, 9);
  EXPECT_EQ(info.pets[0][0], 0);
  EXPECT_EQ(info.pets[1][0], 1);
  EXPECT_EQ(info.pets[1][12], 5);
  EXPECT_EQ(info.selected_pet, 2);
  EXPECT_EQ(info.stat_words[5], 0x34);
  EXPECT_EQ(info.value_b, 0x1122334455667788ull);
  EXPECT_TRUE(info.online);
  EXPECT_EQ(info.tile_x, 120u);
  EXPECT_EQ(info.tile_y, 0x80000001u);
  EXPECT_EQ(info.look[0], 0xAB);
  EXPECT_EQ(info.look[28 + 3], 0xFF);
}

TEST(CharInfoTest, TextsStopAtTheirFieldWithoutANul) {
  qm::test::Bytes wire = qm::test::char_record({});
  // All eleven name bytes are filled, so only the field width can stop the text before the look
  // bytes at 11.
  for (std::size_t i = 0; i < 11; ++i) wire[i] = 'A';
  for (std::size_t i = 89; i < 100; ++i) wire[i] = 'M';
  // The byte is read as signed: 0xFF gives -1, no pet selected.
  wire[197] = 0xFF;
  CCharInfo info;
  ASSERT_TRUE(read_char_info(wire.data(), wire.size(), info));
  EXPECT_EQ(info.name, std::string(11, 'A'));
  EXPECT_EQ(info.map_name, std::string(11, 'M'));
  EXPECT_EQ(info.selected_pet, -1);
}

TEST(CharInfoTest, ShortRecordLeavesTheInfoUntouched) {
  const qm::test::Bytes wire = qm::test::char_record({});
  CCharInfo info;
  // A value set beforehand shows any partial write by a refused read.
  info.name = "kept";
  EXPECT_FALSE(read_char_info(wire.data(), 206, info));
  EXPECT_FALSE(read_char_info(nullptr, 207, info));
  EXPECT_EQ(info.name, "kept");
}

}  // namespace
