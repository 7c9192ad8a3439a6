// Drop-log notifications built by offset: one drop (3036), a claimed id
// (3037) and a list (3038), with the entry fields the tests set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::test {

struct Drop {
  std::int32_t id = 0;
  std::uint16_t item = 0;
  std::uint32_t time = 0;
  std::uint8_t tier = 0;
  std::string mob{};
};

inline void put_drop(MessageBuilder& m, std::size_t at, const Drop& d) {
  m.i32(at, d.id).u16(at + 4, d.item).u32(at + 66, d.time).u8(at + 70, d.tier).text(at + 42, d.mob, 24);
  m.u8(at + 73, 0);
}

inline MessageBuilder drop_added(const Drop& d) {
  MessageBuilder m(qm::shared::net::kMsgNotify, 3036);
  put_drop(m, 6, d);
  return m;
}

inline MessageBuilder drop_claimed(std::int32_t id) {
  MessageBuilder m(qm::shared::net::kMsgNotify, 3037);
  m.i32(6, id);
  return m;
}

// `claimed` is the count the message states; only `drops` are in it.
inline MessageBuilder drop_list(const std::vector<Drop>& drops, int append, int claimed = -1) {
  MessageBuilder m(qm::shared::net::kMsgNotify, 3038);
  m.u16(8, static_cast<std::uint16_t>(claimed < 0 ? static_cast<int>(drops.size()) : claimed))
      .u16(10, static_cast<std::uint16_t>(append))
      .length(14);
  for (std::size_t i = 0; i < drops.size(); ++i) put_drop(m, 14 + 74 * i, drops[i]);
  return m;
}

}  // namespace qm::test
