// The twelve pet species the pet window and the world drawing know: name,
// sprite block, reach, element, attack frames and hit spark.
#pragma once

#include <cstdint>

struct PetKind {
  std::int32_t id = 0;
  const char* name = "";
  std::uint8_t variant = 0;      // which pet sprite block the kind is drawn with
  std::uint8_t range = 1;        // tiles it attacks from
  std::uint8_t element = 0;      // 0 none, else a row of pet_element
  std::uint8_t close_attack = 0; // attacks a neighbouring tile with its own motion
  // The attack frame at which the blow lands: from afar, and for a close
  // attacker beside its target.
  std::uint8_t far_frame = 0;
  std::uint8_t near_frame = 0;
  // 1..5: the hit spark its blows make; 0 none.
  std::uint8_t spark = 0;
};

inline constexpr int kPetKindCount = 12;

// The kind with id 1..12, or null.
const PetKind* pet_kind(int id);
