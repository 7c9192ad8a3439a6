// The item record on its own: what a fresh record holds and a weapon
// definition's damage range.
#include "client/windows/items/item.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>

namespace {

// Built const and with no arguments, so each value compared here comes from the record's own
// defaults. The two that aren't zero are the picture, where -1 stands for none because 0 isn't
// used for that, and the reach, which starts at 1.
TEST(ItemRecord, AFreshRecordIsZeroButItsPictureAndReach) {
  const CItem item;
  EXPECT_EQ(item.display_id, -1) << "no picture";
  EXPECT_EQ(item.long_range, 1);
  EXPECT_TRUE(item.name.empty());
  // Widening the fields to one 64-bit type lets a single loop compare them. Braces refuse a
  // narrowing conversion, so a field whose type could hold more than the signed 64 bits has to be
  // cast. The index in a failure message is the position in this list, counted from 0.
  const std::int64_t zeros[] = {item.id,           item.type,           item.use_kind,
                                item.equip_position, item.effect_type,  item.extra_word_a,
                                item.extra_word_b, item.extra_word_c,   item.x,
                                item.y,            item.item_kind,      item.extra_byte_a,
                                item.damage_mode,  item.price,          item.weight,
                                item.required_level, item.gender,       item.appearance_class,
                                item.max_durability, item.extra_byte_b, item.skirt,
                                item.stackable,    item.extra_byte_c,   item.category,
                                item.extra_word_d, item.tab,            static_cast<std::int64_t>(item.count),
                                item.durability,   item.colour,         item.dye,
                                item.epic,         item.extra_instance_byte,
                                static_cast<std::int64_t>(item.appearance_key), item.glow};
  for (std::size_t i = 0; i < std::size(zeros); ++i) EXPECT_EQ(zeros[i], 0) << "field " << i;
  EXPECT_EQ(item.effect_value, (std::array<std::int16_t, 6>{}));
  EXPECT_EQ(item.required_stats, (std::array<std::int16_t, 5>{}));
  EXPECT_EQ(item.attribute_words, (std::array<std::int16_t, 7>{}));
  EXPECT_EQ(item.attribute_bytes, (std::array<std::uint8_t, 6>{}));
  EXPECT_EQ(item.gem_id, (std::array<std::uint16_t, 3>{}));
  EXPECT_EQ(item.gem_level, (std::array<std::uint8_t, 3>{}));
  // The number is given out on construction, so even an unnamed temporary differs from the first
  // record. That's why it isn't among the zeros above.
  EXPECT_NE(CItem().instance_id, item.instance_id) << "each record has its own number";
}

// Kind 7 is tested before the mode and gives the third value as both ends. Otherwise the third
// value is added to both ends: mode 1 gives 2 + 15 = 17 and 6 + 15 = 21, while dice give 2 + 15 =
// 17 and 2 * 6 + 15 = 27.
TEST(ItemRecord, DamageRangeFollowsTheKindAndTheMode) {
  struct Case {
    const char* what;
    std::uint8_t item_kind;
    std::uint8_t damage_mode;
    std::array<std::int16_t, 3> values;
    // Low end first, as computed and not sorted: the negative dice case gives -3 - 32768 = -32771,
    // then -3 * 4 - 32768 = -32780, which is smaller. The largest 16-bit inputs reach 1073709056,
    // which still fits 32 bits.
    std::pair<std::int32_t, std::int32_t> range;
  };
  const Case cases[] = {
      {"magic weapon: the third value alone", 7, 0, {2, 6, 15}, {15, 15}},
      {"magic weapon whatever the mode", 7, 1, {2, 6, 15}, {15, 15}},
      {"flat range", 1, 1, {2, 6, 15}, {17, 21}},
      {"dice", 1, 0, {2, 6, 15}, {17, 27}},
      {"any other mode is dice", 8, 2, {2, 6, 15}, {17, 27}},
      {"widened before multiplying", 1, 0, {32767, 32767, 32767}, {65534, 32767 * 32767 + 32767}},
      {"negative values", 1, 0, {-3, 4, -32768}, {-32771, -32780}},
  };
  for (const Case& c : cases) {
    CItem weapon;
    weapon.item_kind = c.item_kind;
    weapon.damage_mode = c.damage_mode;
    // Only the first three values take part in the range. The nines fill the rest so that reading
    // one of them by mistake would change the result.
    weapon.effect_value = {c.values[0], c.values[1], c.values[2], 9, 9, 9};
    EXPECT_EQ(weapon.damage_range(), c.range) << c.what;
  }
}

}  // namespace
