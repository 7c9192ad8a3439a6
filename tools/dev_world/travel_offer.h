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
  // The demo has none of these maps: a trip lands on the demo map, on the
  // open tile nearest this one.
  std::int16_t tile_x = 0;
  std::int16_t tile_y = 0;
};

inline constexpr std::array<DemoDestination, 3> kDemoDestinations{{
    {1, "vuzariv", 0, 0, 100, 20, 20},
    {2, "zazuvi", 0, 0, 100, 44, 24},
    {3, "middleland", 1, 0, 500, 32, 44},
}};

// The listed destination of that id, null for any other.
const DemoDestination* demo_destination(std::int32_t id);

// The destination list message 0x0EA03203 of the demo destinations.
Bytes destination_list_bytes();

}  // namespace qm::dev_world
