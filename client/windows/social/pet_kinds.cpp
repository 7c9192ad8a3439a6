/*
 * Holds the fixed table of pet kinds and finds a kind by its id.
 */
#include "client/windows/social/pet_kinds.h"

#include <array>

namespace {
// Order matters: id n must stay at index n - 1, so id 4 is the fourth row.
constexpr std::array<PetKind, kPetKindCount> kKinds{{
    {1, "Rabbit", 0, 1, 0, 0, 4, 4, 0},
    {2, "Cat", 1, 1, 0, 0, 4, 4, 0},
    {3, "Zombie", 2, 1, 0, 0, 4, 4, 0},
    {4, "Baby Azrael", 3, 5, 3, 1, 3, 4, 3},
    {5, "Cooper", 4, 1, 5, 0, 6, 6, 5},
    {6, "Ramblue", 5, 2, 2, 0, 6, 6, 2},
    {7, "Mini Razador", 6, 2, 1, 0, 4, 4, 1},
    {8, "Mini Nemere", 7, 3, 2, 0, 6, 6, 2},
    {9, "Donnie", 8, 4, 5, 1, 3, 4, 5},
    {10, "Frank", 9, 4, 5, 1, 3, 4, 5},
    {11, "Minidall", 10, 1, 1, 0, 2, 2, 1},
    {12, "Baby Baashido", 11, 2, 4, 0, 4, 4, 4},
}};
}  // namespace

const PetKind* pet_kind(int id) {
  // Checked before the cast, since id 0 would become a huge index.
  if (id < 1 || id > kPetKindCount) return nullptr;
  return &kKinds[static_cast<std::size_t>(id - 1)];
}
