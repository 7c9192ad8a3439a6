// Feeds arbitrary bytes to the teleport destination decoder (as a
// notification of exactly that length), to the place-name reader and to the
// map facts reader (both as file text). The first byte picks the road: bit 0
// clear for the decoder, else bit 1 clear for place names, else the facts; the bytes are copied to a buffer
// exactly as long as the input, so any read past it is caught.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "client/windows/teleport/teleport_map_facts.h"
#include "client/world/teleport/teleport_destinations.h"

namespace tl = qm::client::teleport_labels;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t road = data[0];
  ++data;
  --size;
  auto copy = std::make_unique<std::uint8_t[]>(size == 0 ? 1 : size);
  if (size > 0) std::memcpy(copy.get(), data, size);

  if ((road & 1) == 0) {
    const bool applied = tl::apply_destination_message("fuzzmap", copy.get(), size);
    const auto& table = tl::destination_table();
    if (applied && table.map_key != "fuzzmap") __builtin_trap();
    if (table.entries.size() > 32 * 64) __builtin_trap();
    for (const auto& [tile, name] : table.entries) {
      if (name.empty() || name.size() > 11 || name.find('\0') != std::string::npos) __builtin_trap();
    }
    // Keep the table from growing without end across inputs.
    if (table.entries.size() > 32 * 32) tl::destination_table() = tl::TeleportDestinationTable{};
    (void)tl::nearest_destination("fuzzmap", road, size & 0x7FF, 30);
  } else if ((road & 2) == 0) {
    const std::string text(reinterpret_cast<const char*>(copy.get()), size);
    for (const tl::PlaceName& place : tl::parse_place_names(text)) {
      if (!std::isfinite(place.x) || !std::isfinite(place.y) || !std::isfinite(place.h) ||
          !std::isfinite(place.yaw)) {
        __builtin_trap();
      }
      if (place.has_yaw > 1) __builtin_trap();
    }
  } else {
    const std::string_view text(reinterpret_cast<const char*>(copy.get()), size);
    qm::client::teleport_panel::TeleportMapFactsTable table;
    const bool parsed = qm::client::teleport_panel::parse_teleport_map_facts(text, table);
    if (!parsed && !table.empty()) __builtin_trap();
    for (const auto& [key, facts] : table) {
      if (facts.slides < 0 || facts.slides > qm::client::teleport_panel::kMaxExtraSlides) __builtin_trap();
      if (!facts.has_arrival && (facts.arrival_x != 0.0f || facts.arrival_y != 0.0f)) __builtin_trap();
    }
  }
  return 0;
}
