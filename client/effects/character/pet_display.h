// The pet display: which pet entry the server updated last, by pet id and
// kind, for the pet's on-screen look.
#pragma once

#include <cstdint>

struct PetDisplay {
  static PetDisplay& instance();

  void set_kind(std::int32_t id, std::uint8_t pet_kind) {
    pet_id = id;
    kind = pet_kind;
  }

  std::int32_t pet_id = 0;
  std::uint8_t kind = 0;
};
