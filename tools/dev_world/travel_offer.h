// The teleport destinations the development server offers on map enter, so
// the client's travel state has a list to hold.
#pragma once

#include <array>
#include <cstdint>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

struct DemoDestination {
  std::int32_t id;
  const char* map_key;
  std::int32_t value1;
  std::int32_t value2;
  std::int32_t cost;
};

inline constexpr std::array<DemoDestination, 3> kDemoDestinations{{
    {1, "vuzariv", 0, 0, 100},
    {2, "zazuvi", 0, 0, 100},
    {3, "middleland", 1, 0, 500},
}};

// The destination list message 0x0EA03203 of the demo destinations.
Bytes destination_list_bytes();

}  // namespace qm::dev_world
