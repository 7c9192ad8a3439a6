// Temporary bodies of the teleport tables and areas; replaced by their files.
#include <utility>

#include "client/world/teleport_areas.h"
#include "client/world/teleport_destinations.h"

namespace qm::client::teleport_labels {

// Built on the first call and kept until the program ends, so callers share one table and may hold
// the reference.
TeleportDestinationTable& destination_table() {
  static TeleportDestinationTable table;
  return table;
}
PlaceNameList& place_names() {
  static PlaceNameList list;
  return list;
}
void set_destinations(const std::string&, bool, int, const std::int16_t*, const std::int16_t*,
                      const char (*)[kDestinationNameBytes]) {}
// Reports every message as not applied and reads none of its bytes.
bool apply_destination_message(const std::string&, const std::uint8_t*, std::size_t) {
  return false;
}
std::string nearest_destination(const std::string&, int, int, int) { return {}; }
void refresh_place_names(CGame&) {}
std::vector<PlaceName> parse_place_names(const std::string&) { return {}; }
// The key itself serves as the text, so a caller still has something to show.
std::string destination_text(CGame&, const std::string& key) { return key; }
// The list is static because a reference is returned; a local one would be gone by then.
const std::vector<TeleportMarker>& minimap_markers(CGame&) {
  static const std::vector<TeleportMarker> none;
  return none;
}
// Time stands still here: the difference between two readings is 0.
double seconds_now() { return 0.0; }
void set_seconds_clock_source(std::function<double()>) {}

AreaWindow& area_window() {
  static AreaWindow window;
  return window;
}
std::vector<TeleportArea>& areas() {
  static std::vector<TeleportArea> list;
  return list;
}
std::vector<TeleportLabel>& labels() {
  static std::vector<TeleportLabel> list;
  return list;
}
// Leaves areas() and labels() as they are; it neither fills nor clears them.
void find_areas(CGame&, bool) {}
void label_area(CGame&, const TeleportArea&, std::int32_t) {}
// Appending may move the stored areas, so references to elements taken earlier must not be kept
// across this call.
void push_area(const TeleportArea& area) { areas().push_back(area); }

}  // namespace qm::client::teleport_labels
