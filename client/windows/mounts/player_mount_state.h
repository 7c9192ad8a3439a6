// The own player's mount as the server last reported it: summoned, health and
// energy (0..100), its type and whether it is ridden. The game object carries
// one; the character choice resets it and the mount status notice writes it.
#pragma once

#include <cstdint>

struct PlayerMountState {
  bool summoned = false;
  float health = 100.0f;
  float energy = 100.0f;
  std::int32_t mount_type = 0;  // 1..24, 0 none
  bool riding = false;
};

struct PlayerMountFields {
  PlayerMountState mount_state;
};
