// The clock the drifting light effects share.
#include "client/effects/world_fx/effect_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

namespace effects = qm::shared::effects;

// The source is set before the first read, which fixes the origin; later reads return that same
// origin while the elapsed time grows to 1234.
TEST(EffectClock, OriginIsSetOnceByTheFirstReader) {
  auto now = std::chrono::steady_clock::now();
  effects::set_effect_clock_source([&now] { return now; });
  const auto origin = effects::effect_clock_origin();
  now += std::chrono::milliseconds(1234);
  EXPECT_EQ(effects::effect_clock_origin(), origin);
  EXPECT_EQ(effects::effect_clock_elapsed_ms(), 1234u);
  // The source refers to the local now and must go before it does.
  effects::set_effect_clock_source({});
}

}  // namespace
