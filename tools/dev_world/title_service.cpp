/*
 * Builds the two title notices and applies a wear command to a character's titles. demo_titles
 * supplies the starting counters; answer_wear_title changes only the worn kind and replies with
 * the full message from title_counters_bytes. The leaders list comes from a fixed table and does
 * not depend on that state.
 */
#include "tools/dev_world/title_service.h"

#include <utility>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

struct DemoLeader {
  std::uint8_t kind;
  const char* name;
  std::int32_t counter;
};
constexpr std::array<DemoLeader, 4> kDemoLeaders = {{
    {0, "Brannoc", 1234567}, {1, "Ysolde", 30500}, {27, "Kaedric", 2200}, {50, "Mirela", 700}}};

}  // namespace

DemoTitles demo_titles() {
  DemoTitles t;
  t.counters[0] = 1234567;  // Slime Hunter at its last rank
  t.counters[1] = 12500;
  t.counters[2] = 999;      // one kill short of the first rank
  t.counters[24] = 420;     // a rare kind
  t.counters[50] = 40;
  t.counters[53] = 30;
  t.counters[62] = 4;
  t.worn = 1;
  return t;
}

Bytes title_counters_bytes(const DemoTitles& titles) {
  qm::test::MessageBuilder m(net::kMsgNotify, kTitleCountersNotice);
  for (std::size_t i = 0; i < titles.counters.size(); ++i) m.i32(6 + 4 * i, titles.counters[i]);
  // The worn kind sits right behind the 77 counters, 6 + 4 * 77 = 314; wearing nothing, -1, goes
  // out as 0xFF.
  m.u8(314, static_cast<std::uint8_t>(static_cast<std::int8_t>(titles.worn)));
  m.length(kTitleCountersBytes);
  return m.bytes();
}

Bytes title_leaders_bytes() {
  qm::test::MessageBuilder m(net::kMsgNotify, kTitleLeadersNotice);
  m.i16(6, static_cast<std::int16_t>(kDemoLeaders.size()));
  for (std::size_t i = 0; i < kDemoLeaders.size(); ++i) {
    // Records are 16 bytes apart, and the message size, 8 + 16 * 77 = 1240, has room for 77 of
    // them.
    const std::size_t at = 8 + 16 * i;
    m.u8(at, kDemoLeaders[i].kind).text(at + 1, kDemoLeaders[i].name, 10).i32(at + 12, kDemoLeaders[i].counter);
  }
  m.length(kTitleLeadersBytes);
  return m.bytes();
}

Reply answer_wear_title(DemoTitles& titles, const Bytes& message) {
  std::int32_t kind = -1;
  if (message.size() >= 15) kind = static_cast<std::int32_t>(net::get_u32(message.data() + 11));
  // Kind 76 is the last one accepted; 77, a negative value or a message under 15 bytes ends as -1.
  titles.worn = kind >= 0 && kind < static_cast<std::int32_t>(titles.counters.size()) ? kind : -1;
  return Reply{{title_counters_bytes(titles)}, false};
}

}  // namespace qm::dev_world
