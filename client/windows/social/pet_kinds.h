// The twelve pet kinds the pet window and the world drawing know.
#pragma once

#include <cstdint>

struct PetKind {
  std::int32_t id = 0;
  const char* name = "";
  std::uint8_t variant = 0;      // which pet sprite block the kind is drawn with
  std::uint8_t close_attack = 0; // attacks a neighbouring tile with its own motion
};

inline constexpr int kPetKindCount = 12;

// The kind with id 1..12, or null.
const PetKind* pet_kind(int id);
