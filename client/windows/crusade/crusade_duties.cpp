// The crusade duties and their role windows.
#include "client/windows/crusade/crusade_duties.h"

#include <string>

#include "client/base/logger.h"
#include "client/windows/crusade/dialog_box_commander.h"
#include "client/windows/crusade/dialog_box_constructor.h"
#include "client/windows/crusade/dialog_box_soldier.h"

namespace {

// The value goes between the two pieces, so 9 is logged as "[notify] crusade duty 9 unknown, taken
// as none".
constexpr char kUnknownDuty[] = "[notify] crusade duty ";
constexpr char kUnknownDutyTail[] = " unknown, taken as none";

}  // namespace

int crusade_duty_from_wire(std::int32_t raw) {
  // One range test is enough because the duties run from 0 to 3 without gaps; a new duty outside
  // that run needs this bound moved.
  if (raw >= kCrusadeDutyNone && raw <= kCrusadeDutyConstructor) return raw;
  if (qm::logger::is_enabled(qm::logger::error)) {
    qm::logger::write(1, qm::logger::error, kUnknownDuty + std::to_string(raw) + kUnknownDutyTail);
  }
  return kCrusadeDutyNone;
}

int crusade_duty_window(int duty) {
  switch (duty) {
    case kCrusadeDutySoldier: return DialogBox_Soldier::kId;
    case kCrusadeDutyCommander: return DialogBox_Commander::kId;
    case kCrusadeDutyConstructor: return DialogBox_Constructor::kId;
    // No duty also ends up here, so 0 means there is no window to open.
    default: return 0;
  }
}
