// The watcher of the map editor's live file (`poll_editor_link` and its
// rewind are declared with the driver's entries).
#pragma once

#include <cstdint>

namespace map3d {

// The most of a live file read at one look; a larger file is not applied.
inline constexpr std::uintmax_t kLiveFileLimit = std::uintmax_t{64} << 20;

// The poll at `now` seconds of the driver's clock.
void poll_editor_link_at(float now);

}  // namespace map3d
