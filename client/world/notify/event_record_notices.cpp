/*
 * Routes the two record sub-codes to the modules that keep those records, passing the raw message
 * and its length along, and returns whether the sub-code was one of them.
 */
#include "client/world/notify/event_record_notices.h"

#include "client/windows/events/hall_of_fame.h"
#include "client/windows/titles/statistics_store.h"

namespace {

constexpr std::uint16_t kHallOfFame = 3219;
constexpr std::uint16_t kStatistics = 3240;

}  // namespace

bool notify_event_records(CGame& game, std::uint16_t sub_code, const std::uint8_t* message, std::size_t length) {
  if (sub_code == kHallOfFame) {
    on_hall_of_fame_notify(message, length);
    return true;
  }
  if (sub_code == kStatistics) {
    on_statistics_notify(game, message, length);
    return true;
  }
  return false;
}
