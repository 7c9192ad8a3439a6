#include "tools/dev_world/event_service.h"

namespace qm::dev_world {

const std::vector<std::uint16_t>& event_join_commands() {
  static const std::vector<std::uint16_t> commands;
  return commands;
}

EventAnswer answer_event_join(DemoEvents&, const Bytes&) { return {}; }

bool is_angel_request(const Bytes&) { return false; }

EventAnswer answer_angel_request(DemoEvents&, const Bytes&) { return {}; }

EventAnswer open_demo_events(DemoEvents&) { return {}; }

}  // namespace qm::dev_world
