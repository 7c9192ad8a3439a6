#include "client/assets/hd_marker.h"

#include <cstring>

namespace qm::shared::sprite {

HdMarker read_hd_marker(const std::uint8_t* header) {
  HdMarker marker;
  if (header == nullptr || std::memcmp(header + 20, "HDSP", 4) != 0) return marker;
  const int scale = header[24];
  const int version = header[25];
  const int frames = header[26] | (header[27] << 8);
  if (version != 1 || scale < 2 || scale > 8) return marker;
  marker.scale = scale;
  marker.frames = frames;
  return marker;
}

}  // namespace qm::shared::sprite
