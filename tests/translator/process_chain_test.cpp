// The process chain behind the Apertium engine: blocks go through and come
// back whole, a missing program or a dead stage is reported, not hung on.
#include <gtest/gtest.h>

#include "engine/process_chain.h"

namespace {

TEST(ProcessChainTest, ExchangesBlocksThroughEveryStage) {
  engine::ProcessChain chain;
  std::string why;
  ASSERT_TRUE(chain.start({{"cat"}, {"cat"}, {"cat"}}, &why)) << why;
  std::string reply;
  ASSERT_TRUE(chain.exchange("first block", reply, 20000));
  EXPECT_EQ(reply, "first block");
  const std::string big(300000, 'x');  // more than the pipes hold at once
  ASSERT_TRUE(chain.exchange(big, reply, 20000));
  EXPECT_EQ(reply, big);
  ASSERT_TRUE(chain.exchange("", reply, 20000));
  EXPECT_EQ(reply, "");
  chain.stop();
  EXPECT_FALSE(chain.running());
  EXPECT_FALSE(chain.exchange("after stop", reply, 1000));
}

TEST(ProcessChainTest, MissingProgramIsReported) {
  engine::ProcessChain chain;
  std::string why;
  EXPECT_FALSE(chain.start({{"cat"}, {"glossmill-no-such-program-xyz"}}, &why));
  EXPECT_NE(why.find("glossmill-no-such-program-xyz"), std::string::npos) << why;
  EXPECT_FALSE(chain.running());
  EXPECT_FALSE(chain.start({}, &why));
}

TEST(ProcessChainTest, StageThatEndsGivesFailureNotHang) {
  engine::ProcessChain chain;
  std::string why;
  ASSERT_TRUE(chain.start({{"cat"}, {"true"}}, &why)) << why;
  std::string reply;
  EXPECT_FALSE(chain.exchange("nobody reads this", reply, 20000));
}

}  // namespace
