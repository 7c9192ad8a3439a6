// The development world's event officer: the join commands of the open
// events and the tutelary angel requests are recorded, and "/dev events"
// opens the events, starts the gladiator arena's countdown and lists the
// teleport destinations of the officer's teleport page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/travel_offer.h"

namespace qm::dev_world {

inline constexpr std::string_view kEventsLine = "/dev events";
inline constexpr std::string_view kEventStage = "event";

// The gladiator arena's countdown that "/dev events" announces, in seconds.
inline constexpr std::int32_t kDemoArenaCountdown = 3725;

struct DemoEvents {
  bool opened = false;
  bool survival_registered = false;
  // The demo arena only counts down; it never opens.
  bool arena_open = false;
};

struct EventAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// The common commands that join an event or go to the gladiator arena.
const std::vector<std::uint16_t>& event_join_commands();
EventAnswer answer_event_join(DemoEvents& events, const Bytes& message);
// 2741, the teleport page's request to go to a listed destination.
inline constexpr std::uint16_t kCmdEventTeleport = 2741;
EventAnswer answer_event_teleport(DemoEvents& events, const Bytes& message);
// The listed destination a 2741 names; null for a short message or an id
// the list does not hold.
const DemoDestination* teleport_destination(const Bytes& message);
// The tutelary angel request (its own message id).
bool is_angel_request(const Bytes& message);
EventAnswer answer_angel_request(DemoEvents& events, const Bytes& message);
// "/dev events".
EventAnswer open_demo_events(DemoEvents& events);
// The teleport panel's destinations (the city hall officer's "Teleport List").
Bytes teleport_list_bytes();

}  // namespace qm::dev_world
