// The development world's fishing: an attempt is answered with the bite
// naming the catch and then the catch itself; a cut attempt gets nothing.
#include <gtest/gtest.h>

#include <string>

#include "client/effects/character/fishing_state.h"
#include "client/net/messages.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/notify/crafting_notices.h"
#include "tests/support/message_builder.h"
#include "tests/tools/dev_world/client_in_world.h"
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

// The game service routes the attempt, and the client reads the bite and the
// catch as it reads the server's.
class ClientFishing : public dw::test_world::ClientWithBag {
 protected:
  void TearDown() override {
    fishing::reset();
    ClientWithBag::TearDown();
  }
  bool posted(const std::string& text) const {
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const auto& line : *list) {
        if (line.text.find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
};

TEST_F(ClientFishing, AnAttemptIsAnsweredWithTheBiteAndTheCatch) {
  const dw::Reply reply = service->handle(connection, attempt(), 1000);
  ASSERT_FALSE(reply.close);
  ASSERT_EQ(reply.messages.size(), 2u);
  game.on_game_message(reply.messages[0].size(), reply.messages[0].data());
  EXPECT_TRUE(fishing::is_active());
  EXPECT_TRUE(posted("Started to fish..."));
  EXPECT_TRUE(posted(std::string("A ") + dw::kDemoCatch + " is biting! Click the bobber to pull it out."));
  game.on_game_message(reply.messages[1].size(), reply.messages[1].data());
  EXPECT_FALSE(fishing::is_active());
  EXPECT_TRUE(posted("You were successful on fishing!!!"));
}

}  // namespace
