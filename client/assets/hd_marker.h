// The "HDSP" marker of a sprite header block: the scale an HD sheet is drawn
// at and its logical frame count.
#pragma once

#include <cstdint>

namespace qm::shared::sprite {

struct HdMarker {
  int scale = 1;
  int frames = 0;
};

// Reads the marker at bytes 20..27 of a sprite header block (at least 28
// bytes): version 1, scale 2..8 and a frame count; anything else, or no
// header, gives scale 1.
HdMarker read_hd_marker(const std::uint8_t* header);

}  // namespace qm::shared::sprite
