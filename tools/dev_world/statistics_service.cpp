#include "tools/dev_world/statistics_service.h"

namespace qm::dev_world {

Bytes statistics_bytes(const std::string&) { return {}; }

}  // namespace qm::dev_world
