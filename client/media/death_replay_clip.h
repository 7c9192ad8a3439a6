// A frozen death replay and the records it is made from. A clip is shared by
// whoever plays or saves it and never changes after it was built, apart from
// its descriptive fields, which are filled once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/media/timed_jpeg.h"

namespace qm::shared::render {
class MappedPicture;
}

namespace qm::client::death_replay {

// Damage the player took; in a clip the time counts from its first frame.
struct HitMark {
  std::uint32_t time_ms = 0;
  std::int32_t damage = 0;
};

struct clip {
  std::int32_t id = 0;
  // The killer's camera rather than the player's own.
  bool enemy = false;
  // Ascending time; only differences to the first frame matter.
  std::vector<timed_jpeg> frames;
  std::vector<HitMark> hits;
  std::uint32_t death_ms = 0;
  std::uint32_t duration_ms = 0;
  bool info_filled = false;
  std::string map_name;
  std::string killer_name;
  std::int32_t killer_damage = 0;
  bool killed_by_player = false;
};

// A read-back waiting for the encoder: width × height × 4 bytes of RGBA,
// rows from the top unless it came bottom row first (the encoder turns it).
// A picture still in the renderer's mapped memory is copied into `rgba` by
// the encoder.
struct RawFrame {
  std::uint32_t time_ms = 0;
  std::uint32_t generation = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> rgba;
  bool bottom_up = false;
  std::shared_ptr<qm::shared::render::MappedPicture> mapped;
};

}  // namespace qm::client::death_replay
