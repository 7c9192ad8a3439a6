#include "tools/dev_world/fishing_service.h"

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::size_t kCatchNameAt = 8;
constexpr std::size_t kCatchNameWidth = 21;

}  // namespace

FishingAnswer answer_fish_attempt(const Bytes& message) {
  if (message.size() < net::kCommonCommandSize) {
    return {{}, "2583 of " + std::to_string(message.size()) + " bytes"};
  }
  const int x = static_cast<std::int16_t>(net::get_u16(message.data() + 6));
  const int y = static_cast<std::int16_t>(net::get_u16(message.data() + 8));
  FishingAnswer answer;
  answer.messages.push_back(qm::test::MessageBuilder(net::kMsgNotify, kFishBitingNotice)
                                .text(kCatchNameAt, kDemoCatch, kCatchNameWidth)
                                .bytes());
  answer.messages.push_back(qm::test::MessageBuilder(net::kMsgNotify, kFishCaughtNotice).length(6).bytes());
  answer.record = "2583 at " + std::to_string(x) + "," + std::to_string(y) + ": caught " + kDemoCatch;
  return answer;
}

}  // namespace qm::dev_world
