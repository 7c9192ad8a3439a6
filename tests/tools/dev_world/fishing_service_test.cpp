// The development world's fishing: an attempt is answered with the bite
// naming the catch and then the catch itself; a cut attempt gets nothing.
#include <gtest/gtest.h>

#include <string>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/fishing_service.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;

dw::Bytes attempt(std::size_t length = net::kCommonCommandSize) {
  std::uint8_t message[net::kCommonCommandSize];
  make_common_command(message, dw::kCmdFishAttempt, 41, 57, 0);
  return dw::Bytes(message, message + length);
}

TEST(DevWorldFishing, AnAttemptBitesThenLandsTheCatch) {
  const dw::FishingAnswer answer = dw::answer_fish_attempt(attempt());
  ASSERT_EQ(answer.messages.size(), 2u);
  const dw::Bytes& biting = answer.messages[0];
  ASSERT_GE(biting.size(), 29u);
  EXPECT_EQ(net::get_u32(biting.data()), net::kMsgNotify);
  EXPECT_EQ(net::get_u16(biting.data() + 4), 2887);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(biting.data() + 8)), dw::kDemoCatch);
  const dw::Bytes& caught = answer.messages[1];
  ASSERT_GE(caught.size(), 6u);
  EXPECT_EQ(net::get_u32(caught.data()), net::kMsgNotify);
  EXPECT_EQ(net::get_u16(caught.data() + 4), 2890);
  EXPECT_EQ(answer.record, std::string("2583 at 41,57: caught ") + dw::kDemoCatch);
}

TEST(DevWorldFishing, ACutAttemptIsRefused) {
  const dw::FishingAnswer answer = dw::answer_fish_attempt(attempt(20));
  EXPECT_TRUE(answer.messages.empty());
  EXPECT_EQ(answer.record, "2583 of 20 bytes");
}

}  // namespace
