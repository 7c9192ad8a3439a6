// The two forms of the motion request, byte for byte, and the motion clock
// they stamp.
#include "client/world/commands/motion_messages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/support/fresh_statics.h"

namespace {

class MotionMessagesTest : public ::testing::Test {
 protected:
  MotionMessagesTest() {
    set_motion_clock_source([this] { return now; });
  }
  ~MotionMessagesTest() override { set_motion_clock_source({}); }

  qm::test::FreshStatics statics;
  std::int64_t now = 1'000'000;
};

template <std::size_t N>
std::vector<std::uint8_t> bytes(const std::array<std::uint8_t, N>& a) {
  return {a.begin(), a.end()};
}

TEST_F(MotionMessagesTest, ShortFormIsLaidOutByteForByte) {
  // The epoch is taken at the first use: this request carries time 0.
  MotionMessage m;
  m.fill(0xEE);
  make_motion_message(m, 1, 300, -2, 5, 0x1234, -1, 7, 0x01020304);
  const std::vector<std::uint8_t> expected = {
      0xD5, 0x14, 0xA3, 0x0F,  // id
      0x01, 0x00,              // walk
      0x2C, 0x01,              // x 300
      0xFE, 0xFF,              // y -2
      0x05,                    // direction
      0x34, 0x12,              // value 1
      0xFF, 0xFF,              // value 2
      0x07, 0x00,              // value 3
      0x04, 0x03, 0x02, 0x01,  // counter
      0x00, 0x00, 0x00, 0x00,  // motion clock
  };
  EXPECT_EQ(bytes(m), expected);

  now += 0x0A0B0C;
  MotionMessage cast;
  make_motion_message(cast, 4, 1, 2, 3, 61, 0, 0, 9);
  EXPECT_EQ(cast[21], 0x0C);
  EXPECT_EQ(cast[22], 0x0B);
  EXPECT_EQ(cast[23], 0x0A);
  EXPECT_EQ(cast[24], 0x00);
  EXPECT_EQ(cast[11], 61) << "the spell id";
}

TEST_F(MotionMessagesTest, LongFormIsLaidOutByteForByte) {
  motion_clock_ms();
  now += 0x11223344;
  MotionMessageEx m;
  m.fill(0xEE);
  make_motion_message_ex(m, 3, 120, 220, 4, 121, 221, 0x0105, 0x2345, 77);
  const std::vector<std::uint8_t> expected = {
      0xD5, 0x14, 0xA3, 0x0F,  // id
      0x03, 0x00,              // attack
      0x78, 0x00,              // x
      0xDC, 0x00,              // y
      0x04,                    // direction
      0x79, 0x00,              // target x
      0xDD, 0x00,              // target y
      0x05, 0x01,              // weapon kind
      0x4D, 0x00, 0x00, 0x00,  // counter
      0x45, 0x23,              // target object id
      0x44, 0x33, 0x22, 0x11,  // motion clock
  };
  EXPECT_EQ(bytes(m), expected);
}

TEST_F(MotionMessagesTest, TwoRequestsInOneFrameCarryTheSameTime) {
  motion_clock_ms();
  now += 250;
  MotionMessage a;
  MotionMessageEx b;
  make_motion_message(a, 0, 1, 1, 1, 0, 0, 0, 1);
  make_motion_message_ex(b, 8, 1, 1, 1, 2, 2, 0, 0, 2);
  EXPECT_EQ(a[21], 250);
  EXPECT_EQ(b[23], 250);
  EXPECT_EQ(&make_motion_message(a, 0, 0, 0, 0, 0, 0, 0, 0), &a) << "returns its buffer";
}

TEST_F(MotionMessagesTest, ClockEpochIsTheFirstUseAndWrapsAt32Bits) {
  now = 42;
  EXPECT_EQ(motion_clock_ms(), 0u);
  now = 42 + 0x1'0000'0005LL;
  EXPECT_EQ(motion_clock_ms(), 5u);
  // A new source takes a new epoch.
  std::int64_t other = 9;
  set_motion_clock_source([&] { return other; });
  EXPECT_EQ(motion_clock_ms(), 0u);
  other = 19;
  EXPECT_EQ(motion_clock_ms(), 10u);
}

TEST(MotionClock, RealSourceStartsNearZero) {
  qm::test::FreshStatics statics;
  EXPECT_LT(motion_clock_ms(), 1000u);
}

}  // namespace
