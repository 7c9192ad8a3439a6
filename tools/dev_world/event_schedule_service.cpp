#include "tools/dev_world/event_schedule_service.h"

namespace qm::dev_world {

std::vector<Bytes> event_schedule_messages(std::int64_t) { return {}; }

Bytes hall_of_fame_bytes(const std::string&) { return {}; }

}  // namespace qm::dev_world
