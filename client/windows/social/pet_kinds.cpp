#include "client/windows/social/pet_kinds.h"

#include <array>

namespace {
constexpr std::array<PetKind, kPetKindCount> kKinds{{
    {1, "Rabbit", 0, 0},
    {2, "Cat", 1, 0},
    {3, "Zombie", 2, 0},
    {4, "Baby Azrael", 3, 1},
    {5, "Cooper", 4, 0},
    {6, "Ramblue", 5, 0},
    {7, "Mini Razador", 6, 0},
    {8, "Mini Nemere", 7, 0},
    {9, "Donnie", 8, 1},
    {10, "Frank", 9, 1},
    {11, "Minidall", 10, 0},
    {12, "Baby Baashido", 11, 0},
}};
}  // namespace

const PetKind* pet_kind(int id) {
  if (id < 1 || id > kPetKindCount) return nullptr;
  return &kKinds[static_cast<std::size_t>(id - 1)];
}
