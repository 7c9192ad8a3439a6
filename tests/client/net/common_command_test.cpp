// The common command message: its standard and long forms byte for byte, the
// client time it stamps, the length each command is sent with, and the side
// channel that may carry every one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/net/messages.h"
#include "client/net/net_session.h"

namespace {

using namespace qm::shared::net;
using Bytes = std::vector<std::uint8_t>;

// Puts a fixed clock in place for one scope.
class FixedClock {
 public:
  // The lambda keeps its own copy of ms, so the clock stands still at that reading for as long as
  // the object lives.
  explicit FixedClock(std::int64_t ms) {
    qm::shared::set_time_ms_source([ms]() -> std::int64_t { return ms; });
  }
  // Handing over an empty source drops the lambda, so the fixed reading does not outlast the scope
  // and leak into the next test.
  ~FixedClock() { qm::shared::set_time_ms_source({}); }
};

// Builds a standard message in a buffer filled with 0xEE, so a byte the builder fails to write
// shows up as 0xEE instead of passing for a zero. The builder must also return the buffer it was
// given.
Bytes standard(std::uint16_t command, std::int16_t a, std::int16_t b, std::uint8_t c) {
  Bytes out(kCommonCommandSize, 0xEE);
  EXPECT_EQ(make_common_command(out.data(), command, a, b, c), out.data());
  return out;
}

// Copies the half-open range from..to, so slice(b, 23, 27) is bytes 23 to 26. There is no bounds
// check: to may not exceed the size.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

TEST(CommonCommand, StandardFormStampsTheClocksLow32BitsAfterZeros) {
  struct Case {
    const char* name;
    std::int64_t clock_ms;
    Bytes stamp;
  };
  const Case cases[] = {
      {"first reading", 0, {0, 0, 0, 0}},
      {"little-endian", 0x12345678, {0x78, 0x56, 0x34, 0x12}},
      {"last before the wrap", 0xFFFFFFFFLL, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"wrapped past 2^32", 0x100000005LL, {0x05, 0, 0, 0}},
      {"wrapped twice", 0x200000123LL, {0x23, 0x01, 0, 0}},
  };
  for (const Case& c : cases) {
    FixedClock clock(c.clock_ms);
    const Bytes built = standard(2562, 120, 95, 3);
    // Four bytes of message id, then 2562 = 0x0A02 as 02 0A, the two tile values as 16-bit
    // little-endian, and the single byte 3 at offset 10.
    EXPECT_EQ(slice(built, 0, 11), (Bytes{0xDC, 0x14, 0xA3, 0x0F, 0x02, 0x0A, 120, 0, 95, 0, 3})) << c.name;
    EXPECT_EQ(slice(built, 11, 23), Bytes(12, 0)) << c.name;
    // The stamp keeps only the low half of the 64-bit reading: 0x100000005 gives 5, stored as 05
    // 00 00 00.
    EXPECT_EQ(slice(built, 23, 27), c.stamp) << c.name;
  }
}

TEST(CommonCommand, MessagesOfOneMillisecondCarryOneStamp) {
  FixedClock clock(777);
  // Whole buffers are compared, so a running counter or any other difference between two calls
  // would fail here, not just a different stamp.
  EXPECT_EQ(standard(2571, 1, 2, 0), standard(2571, 1, 2, 0));
}

TEST(CommonCommand, NegativeTileValuesGoInTwosComplement) {
  FixedClock clock(0);
  struct Case {
    std::int16_t a, b;
    Bytes head_values;
  };
  // Low byte first: -32768 is 0x8000 and goes out as 00 80, while 300 is 0x012C and goes out as 2C
  // 01.
  const Case cases[] = {
      {-1, -1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {-32768, 32767, {0x00, 0x80, 0xFF, 0x7F}},
      {-2, 300, {0xFE, 0xFF, 0x2C, 0x01}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(slice(standard(2571, c.a, c.b, 0), 6, 10), c.head_values) << c.a << "," << c.b;
    // The long form must put both tile values at the same offsets, 6 to 9, as the standard one.
    Bytes long_form(kLongCommandSize, 0xEE);
    make_long_common_command(long_form.data(), 2561, c.a, c.b, 0, 0, 0, 0, "", 0);
    EXPECT_EQ(slice(long_form, 6, 10), c.head_values) << c.a << "," << c.b;
  }
}

// The expected text field: the kept characters, then zeros to the field's end. The copy is
// unchecked, so kept has to fit the field.
Bytes text_field(const std::string& kept) {
  Bytes out(kLongCommandTextField, 0);
  std::copy(kept.begin(), kept.end(), out.begin());
  return out;
}

TEST(CommonCommand, LongFormIsByteExactAndCarriesNoTime) {
  // A reading with four distinct nonzero bytes, so a stamp written anywhere in the message would
  // break the comparison below.
  FixedClock clock(0x0A0B0C0D);
  Bytes built(kLongCommandSize, 0xEE);
  EXPECT_EQ(make_long_common_command(built.data(), 2580, -1, 7, 9, 21, 24, -2, "Long Sword", 0x01020304),
            built.data());
  // The 23 bytes before the text: id, 2580 = 0x0A14, tiles -1 and 7, the byte 9, then 21, 24 and
  // -2 as 32-bit values.
  Bytes expected{0xDC, 0x14, 0xA3, 0x0F, 0x14, 0x0A, 0xFF, 0xFF, 7, 0, 9,
                 21,   0,    0,    0,    24,   0,    0,    0,    0xFE, 0xFF, 0xFF, 0xFF};
  const Bytes text = text_field("Long Sword");
  expected.insert(expected.end(), text.begin(), text.end());
  expected.insert(expected.end(), {0x04, 0x03, 0x02, 0x01});
  EXPECT_EQ(built, expected);
}

TEST(CommonCommand, LongFormTextIsCutToFortyOneCharactersAndZeroFilled) {
  const std::string forty_one(41, 'x');
  struct Case {
    const char* name;
    std::string text;
    std::string kept;
  };
  // The zero-byte case passes its length of 9 explicitly; without it the string would already end
  // after "Bo" and the case would test nothing.
  const Case cases[] = {
      {"empty", "", ""},
      {"short", "Ana", "Ana"},
      {"forty characters", std::string(40, 'y'), std::string(40, 'y')},
      {"forty-one characters", forty_one, forty_one},
      {"forty-two characters", forty_one + "Z", forty_one},
      {"far too long", std::string(300, 'q'), std::string(41, 'q')},
      {"ends at a zero byte", std::string("Bo\0hidden", 9), "Bo"},
      // Data, never a format: nothing in it is expanded.
      {"format marks", "%s%n{}%%", "%s%n{}%%"},
  };
  for (const Case& c : cases) {
    Bytes built(kLongCommandSize, 0xEE);
    make_long_common_command(built.data(), 2736, 0, 0, 0, 1, 2, 3, c.text, 4);
    EXPECT_EQ(slice(built, 23, 65), text_field(c.kept)) << c.name;
    // Byte 64 is the last of the 42 text bytes. It stays zero even for over-long text, so the
    // field is always terminated.
    EXPECT_EQ(built[64], 0) << c.name;
    // The number after the text must survive an over-long name, which shows that the cut text does
    // not run into it.
    EXPECT_EQ(slice(built, 65, 69), (Bytes{4, 0, 0, 0})) << c.name;
  }
}

TEST(CommonCommand, ShortLongFormBuilderFillsTileValueAndText) {
  Bytes forwarded(kLongCommandSize, 0xEE);
  make_long_command(forwarded.data(), 2688, 20, -3, 6, "middleland");
  Bytes full(kLongCommandSize, 0xEE);
  // The short builder's 6 belongs in the first 32-bit value; the single byte, the other two values
  // and the trailing number are zero.
  make_long_common_command(full.data(), 2688, 20, -3, 0, 6, 0, 0, "middleland", 0);
  EXPECT_EQ(forwarded, full);
}

TEST(CommonCommand, EachCommandHasItsLength) {
  const std::vector<std::uint16_t> long_form = {
      2561, 2564, 2565, 2574, 2577, 2579, 2580, 2581, 2582, 2590, 2608, 2609, 2611, 2612, 2642,
      2678, 2679, 2680, 2688, 2710, 2736, 2741, 2746, 2758, 2759, 2933, 2934, 2939, 2940, 2943};
  for (std::uint16_t command : long_form) EXPECT_EQ(common_command_length(command), 69u) << command;
  for (std::uint16_t command : {2585, 2657}) EXPECT_EQ(common_command_length(command), 18u) << command;
  for (std::uint16_t command : {2595, 2600}) EXPECT_EQ(common_command_length(command), 59u) << command;
  // Neighbours of listed commands and numbers nobody lists are standard.
  for (std::uint16_t command : {0, 1, 2560, 2562, 2563, 2571, 2584, 2586, 2601, 2944, 3859, 9999, 65535}) {
    EXPECT_EQ(common_command_length(static_cast<std::uint16_t>(command)), 27u) << command;
  }
}

TEST(CommonCommand, EveryCommandMayTakeTheSideChannel) {
  for (std::uint16_t command : {0, 2561, 2562, 2585, 2600, 9999, 65535}) {
    EXPECT_TRUE(is_side_channel_eligible(kMsgCommonCommand, static_cast<std::uint16_t>(command))) << command;
  }
  // Eligibility depends on the message id: the next id is refused even with a command number that
  // passes above.
  EXPECT_FALSE(is_side_channel_eligible(kMsgCommonCommand + 1, 2561));
}

}  // namespace
