/*
 * Keeps the single damage-number list, created on first call and shared by reference.
 */
#include "client/windows/damage_text/floating_damage_list.h"

std::vector<FloatingDamage>& floating_damage_list() {
  static std::vector<FloatingDamage> list;
  return list;
}
