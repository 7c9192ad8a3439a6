/*
 * Marks and belt live in function-local statics; a refresh stores the owner and raises the
 * counter.
 */
#include "client/windows/quests/trap_marks.h"

std::vector<TrapMark>& trap_marks() {
  static std::vector<TrapMark> marks;
  return marks;
}

TrapBelt& trap_belt() {
  static TrapBelt belt;
  return belt;
}

void refresh_trap_belt(const std::string& character_name) {
  TrapBelt& belt = trap_belt();
  belt.owner = character_name;
  ++belt.refreshes;
}
