// The twelve pet species the pet window and the world drawing know: name,
// sprite block, reach and element.
#pragma once

#include <cstdint>

struct PetKind {
  std::int32_t id = 0;
  const char* name = "";
  std::uint8_t variant = 0;      // which pet sprite block the kind is drawn with
  std::uint8_t range = 1;        // tiles it attacks from
  std::uint8_t element = 0;      // 0 none, else a row of pet_element
  std::uint8_t close_attack = 0; // attacks a neighbouring tile with its own motion
  // The row's last two numbers; no drawing reads them yet.
  std::uint8_t reserved_a = 0;
  std::uint8_t reserved_b = 0;
};

inline constexpr int kPetKindCount = 12;

// The kind with id 1..12, or null.
const PetKind* pet_kind(int id);
