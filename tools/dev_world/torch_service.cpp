/*
 * Recognises the torch command and lights or puts out the worn torch, charging burnt seconds to
 * the durability of its bag entry. No timer runs here: TorchState keeps the moment up to which
 * burning has been charged, and the next command settles the time since then before it changes the
 * flame.
 */
#include "tools/dev_world/torch_service.h"

#include <algorithm>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kTorchCommand = 2779;
constexpr std::uint16_t kTorchNotice = 3881;
constexpr std::size_t kTorchNoticeSize = 13;
constexpr std::int8_t kTorchPosition = 15;

int worn_torch(const DemoBag& bag) {
  for (std::size_t slot = 0; slot < bag.size(); ++slot) {
    // The first match wins, so the lowest slot answers if several entries qualify.
    if (bag[slot].id != 0 && bag[slot].equipped && bag[slot].position == kTorchPosition) return static_cast<int>(slot);
  }
  return -1;
}

}  // namespace

bool is_torch_message(const Bytes& message) {
  return message.size() >= 6 && net::get_u32(message.data()) == net::kMsgCommonCommand &&
         net::get_u16(message.data() + 4) == kTorchCommand;
}

TorchAnswer answer_torch_message(DemoBag& bag, TorchState& torch, const Bytes& message, std::uint64_t now_ms) {
  if (message.size() < net::kCommonCommandSize) return {{}, "2779 of " + std::to_string(message.size()) + " bytes"};
  const int slot = worn_torch(bag);
  if (slot < 0) return {{}, "2779 without a worn torch"};
  BagEntry& entry = bag[static_cast<std::size_t>(slot)];
  // Burnt time is taken off when the torch goes out or is asked about again.
  if (torch.lit) {
    // The cap is applied in 64 bits, before narrowing, so a long burn cannot wrap or take the
    // durability below zero.
    const auto burnt = static_cast<std::uint16_t>(std::min<std::uint64_t>((now_ms - torch.lit_since_ms) / 1000, entry.durability));
    entry.durability = static_cast<std::uint16_t>(entry.durability - burnt);
    // Moving on by whole seconds keeps the remainder: lit at 10000 and asked at 12700, 2 s are
    // charged and the mark becomes 12000, leaving 700 ms for next time.
    torch.lit_since_ms += static_cast<std::uint64_t>(burnt) * 1000;
  }
  const bool want = net::get_u32(message.data() + 11) != 0;
  // A repeated request while lit skips this branch; resetting the mark to now would drop that
  // remainder.
  if (want && !torch.lit && entry.durability > 0) {
    torch.lit = true;
    torch.lit_since_ms = now_ms;
  } else if (!want) {
    torch.lit = false;
  }
  TorchAnswer answer;
  answer.messages.push_back(qm::test::MessageBuilder(net::kMsgNotify, kTorchNotice)
                                .u32(6, entry.durability)
                                .i16(10, static_cast<std::int16_t>(slot))
                                .u8(12, torch.lit ? 1 : 0)
                                .length(kTorchNoticeSize)
                                .bytes());
  answer.record = std::string("2779 ") + (torch.lit ? "lit, " : "out, ") + std::to_string(entry.durability) + " s left";
  return answer;
}

}  // namespace qm::dev_world
