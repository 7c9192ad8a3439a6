// The millisecond clock: 64-bit values and the replaceable source.
#include "client/assets/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, NeverGoesBackwards) {
  std::int64_t last = qm::shared::get_time_ms();
  EXPECT_GE(last, 0);
  for (int i = 0; i < 1000; ++i) {
    const std::int64_t now = qm::shared::get_time_ms();
    ASSERT_GE(now, last);
    last = now;
  }
}

TEST(Clock, ReplaceableSourceKeepsSixtyFourBits) {
  // Cut to 32 bits, this value would come back as 5.
  const std::int64_t past_32_bits = (std::int64_t{1} << 32) + 5;
  qm::shared::set_time_ms_source([&] { return past_32_bits; });
  EXPECT_EQ(qm::shared::get_time_ms(), past_32_bits);
  // An empty source brings the real clock back. It must be set before the test ends, because the
  // lambda refers to a local variable.
  qm::shared::set_time_ms_source({});
  EXPECT_LT(qm::shared::get_time_ms(), past_32_bits);
}

}  // namespace
