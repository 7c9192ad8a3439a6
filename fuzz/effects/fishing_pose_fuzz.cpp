// Feeds the angler's pose file reader arbitrary bytes, and the same bytes as
// a worn item's pack name: the frame lookups stay inside their tick lists and
// no accepted pack name can leave the effects folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/effects/character/fishing_pose.h"

void fuzz_fishing_poses(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fishing::pose_set set = fishing::parse_pose_file(text);
  if (!set.loaded) std::abort();
  if (set.valid && (set.cast_ticks.empty() || set.wait_ticks.empty())) std::abort();
  for (const auto* ticks : {&set.cast_ticks, &set.wait_ticks}) {
    for (const std::int64_t t : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{1}, std::int64_t{107},
                                 std::int64_t{255}, std::int64_t{1} << 40}) {
      const int i = fishing::frame_at_tick(*ticks, t);
      if (i < 0 || (!ticks->empty() && static_cast<std::size_t>(i) >= ticks->size())) std::abort();
      if (ticks->empty() && i != 0) std::abort();
    }
  }

  const std::string name = fishing::worn_pack_name("pesca_m_", std::string(text));
  if (!name.empty()) {
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) std::abort();
    if (name.rfind("pesca_m_item_", 0) != 0 || name.size() < 4 || name.compare(name.size() - 4, 4, ".vrn") != 0) {
      std::abort();
    }
  }
}
