#include "tools/dev_world/statistics_service.h"

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {

std::array<std::int64_t, 50> demo_statistics(std::int32_t level) {
  return {{
      level, 42, 1875, 310, 17, 23,
      // A character of 38 days with 61 h 07 m played.
      38, 61 * 3600 + 7 * 60,
      8412, 356, 14, 2, 1290, 27, 19, 9,
      640, 212, 0, 87, 45, 3, 118,
      // Gold held at most, gold looted, auction sales and purchases.
      1250000, 3480210, 12, 31, 8, 402, 91544,
      1, 6,
      5, 1, 3, 214, 2,
      2, 4, 63,
      11, 3, 1, 0, 2, 5, 1,
      4, 1, 250000,
  }};
}

std::array<DemoBossKill, 9> demo_boss_kills() {
  // Groups interleaved as a server keeps them; the window sorts them out.
  return {{
      {70, 2, 3},
      {29, 1, 148},
      {31, 2, 12},
      {49, 2, 1},
      {53, 1, 1250},
      {66, 2, 7},
      {58, 1, 37},
      {73, 2, 0},
      {59, 1, 1},
  }};
}

Bytes statistics_bytes(std::int32_t level) {
  qm::test::MessageBuilder m(qm::shared::net::kMsgNotify, kStatisticsNotice);
  const auto values = demo_statistics(level);
  for (std::size_t i = 0; i < values.size(); ++i) m.u64(6 + 8 * i, static_cast<std::uint64_t>(values[i]));
  const auto bosses = demo_boss_kills();
  m.i16(406, static_cast<std::int16_t>(bosses.size()));
  for (std::size_t k = 0; k < bosses.size(); ++k) {
    const std::size_t at = 408 + 7 * k;
    m.i16(at, bosses[k].npc_type).u8(at + 2, bosses[k].group).i32(at + 3, bosses[k].kills);
  }
  m.length(kStatisticsBytes);
  return m.bytes();
}

}  // namespace qm::dev_world
