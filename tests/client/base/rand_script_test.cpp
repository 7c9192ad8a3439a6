// The random source's test side: scripted and seeded sources, each undone at
// the end of its scope, and the process-wide reset hooks.
#include <gtest/gtest.h>

#include <vector>

#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/rand_script.h"

namespace {

// Draws go through the process-wide rand_value(), so the numbers come from whichever source is
// installed at the moment of the call.
std::vector<int> draw(int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(qm::shared::rand_value());
  return out;
}

TEST(RandScript, AnswersTheScriptThenTheFallbackValue) {
  qm::test::RandScript script({5, 0, 32767}, 11);
  EXPECT_EQ(draw(5), (std::vector<int>{5, 0, 32767, 11, 11}));
  // The two fallback answers count as draws too, so a script of three values reports five.
  EXPECT_EQ(script.draws(), 5u);
  EXPECT_TRUE(script.used_up());
}

TEST(RandScript, ValuesOutsideTheRangeAreClampedByTheSource) {
  qm::test::RandScript script({-4, 40000});
  EXPECT_EQ(draw(2), (std::vector<int>{0, qm::shared::kRandMax}));
}

TEST(RandScript, NestedScopesPutTheOuterSourceBack) {
  // With an empty script each draw gives the fallback value, so the number itself tells which
  // source is in force: 1 is the outer one, 2 the inner one.
  qm::test::RandScript outer({}, 1);
  {
    qm::test::RandScript inner({}, 2);
    EXPECT_EQ(qm::shared::rand_value(), 2);
    {
      qm::test::SeededRand seeded(9);
      // This draw is answered by the seeded source, which is why the inner script still counts
      // just its own two draws below.
      qm::shared::rand_value();
    }
    EXPECT_EQ(qm::shared::rand_value(), 2);
    EXPECT_EQ(inner.draws(), 2u);
  }
  EXPECT_EQ(qm::shared::rand_value(), 1);
}

TEST(SeededRand, SameSeedSameSequenceWithinRange) {
  std::vector<int> first;
  std::vector<int> again;
  std::vector<int> other;
  {
    qm::test::SeededRand seeded(1234);
    first = draw(200);
  }
  {
    // A new scope builds a new source, so the sequence starts again from the seed instead of going
    // on after the first 200 values.
    qm::test::SeededRand seeded(1234);
    again = draw(200);
  }
  {
    qm::test::SeededRand seeded(4321);
    other = draw(200);
  }
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  for (int v : first) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, qm::shared::kRandMax);
  }
}

TEST(StaticReset, HooksRunInOrderOnEveryReset) {
  // A lambda without captures can reach this vector only because it is static. The hooks stay
  // registered after a reset, so what they write to must outlive the call that registered them.
  static std::vector<int> order;
  order.clear();
  qm::shared::register_static_reset([] { order.push_back(1); });
  qm::shared::register_static_reset([] { order.push_back(2); });
  // A null hook is accepted and adds nothing to the order.
  qm::shared::register_static_reset(nullptr);
  qm::shared::reset_process_statics();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  { qm::test::FreshStatics fresh; }
  // The FreshStatics scope adds two passes to the explicit reset, which makes three.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

TEST(StaticReset, RestoresTheLibraryRandomSource) {
  qm::shared::set_rand_source([] { return 77; });
  EXPECT_EQ(qm::shared::rand_value(), 77);
  qm::shared::reset_process_statics();
  // One draw could give 77 by chance from the library source, but 64 in a row practically cannot.
  const std::vector<int> values = draw(64);
  EXPECT_NE(values, std::vector<int>(64, 77)) << "the scripted source is gone";
}

}  // namespace
