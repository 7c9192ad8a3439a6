// Stub: replaced by the login side's helper.
#include "tools/dev_world/login_service.h"

namespace qm::dev_world {

Reply LoginService::handle(const Bytes&, std::uint64_t) { return Reply{{}, true}; }

}  // namespace qm::dev_world
