// The trap marks the player placed on the current map, and the trap belt that
// shows the traps the current character carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TrapMark {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t kind = 0;
};

std::vector<TrapMark>& trap_marks();

struct TrapBelt {
  std::string owner;
  int refreshes = 0;
};

TrapBelt& trap_belt();
// Reloads the belt for the named character.
void refresh_trap_belt(const std::string& character_name);
