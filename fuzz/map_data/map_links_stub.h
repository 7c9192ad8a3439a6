// What the fuzz harness sets for the map code's links (see map_links_stub.cpp).
#pragma once

#include <array>
#include <cstdint>

namespace qm::fuzz {

struct FakeLinks {
  bool has_player = false;
  std::uint16_t player_id = 0;
  std::int16_t player_x = 0;
  std::int16_t player_y = 0;
  std::array<std::uint8_t, 68> player_drawing{};
  bool applying_reject = false;
  int camera_x = 0;
  int camera_y = 0;
  long requests = 0;
  long sounds = 0;
};

FakeLinks& fake_links();

}  // namespace qm::fuzz
