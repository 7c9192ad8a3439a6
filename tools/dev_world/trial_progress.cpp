/*
 * Builds notice 3160 with the six demo counters as consecutive signed 32-bit values from offset 8,
 * the last at 28.
 */
#include "tools/dev_world/trial_progress.h"

#include "tests/support/message_builder.h"

namespace qm::dev_world {

std::vector<std::uint8_t> trial_progress_bytes() {
  qm::test::MessageBuilder m(0x0FA314D0, kTrialProgressNotice);
  m.u8(6, 1).u8(7, 0);
  for (std::size_t i = 0; i < kDemoTrialCounters.size(); ++i) m.i32(8 + 4 * i, kDemoTrialCounters[i]);
  return m.bytes();
}

}  // namespace qm::dev_world
