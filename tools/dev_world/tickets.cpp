// Stub: replaced by the login side's helper.
#include "tools/dev_world/tickets.h"

namespace qm::dev_world {

std::string TicketBook::issue(std::string_view, std::string_view, std::uint64_t) { return {}; }
TicketCheck TicketBook::redeem(std::string_view, std::string_view, std::string_view, std::uint64_t) {
  return TicketCheck::unknown;
}

}  // namespace qm::dev_world
