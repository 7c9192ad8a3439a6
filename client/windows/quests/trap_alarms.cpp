/*
 * One shared object holds the slots' cooldown starts and the alarm list, and the registered static
 * reset empties both.
 */
#include "client/windows/quests/trap_alarms.h"

#include <algorithm>

#include "client/base/static_reset.h"

namespace {
[[maybe_unused]] const bool kTrapDisplayReset =
    qm::shared::register_static_reset([] { TrapDisplay::instance().reset(); });
}  // namespace

TrapDisplay& TrapDisplay::instance() {
  static TrapDisplay display;
  return display;
}

void TrapDisplay::start_cooldown(int slot, std::uint32_t now_ms) {
  if (slot < 0 || slot >= kTrapBeltSlots) return;
  cooldown_start_ms[static_cast<std::size_t>(slot)] = now_ms;
}

void TrapDisplay::add_alarm(const TrapAlarm& alarm, std::uint32_t now_ms) {
  alarms.erase(std::remove_if(alarms.begin(), alarms.end(),
                              [now_ms](const TrapAlarm& a) {
                                // The signed difference survives a wrap of the millisecond
                                // counter: until_ms 5 at now_ms 4294967290 gives 11, so the alarm
                                // stays.
                                return static_cast<std::int32_t>(a.until_ms - now_ms) <= 0;
                              }),
               alarms.end());
  alarms.push_back(alarm);
  // One removal is enough because each call adds one alarm.
  if (alarms.size() > kTrapAlarmLimit) alarms.erase(alarms.begin());
}

void TrapDisplay::reset() {
  cooldown_start_ms.fill(0);
  alarms.clear();
}
