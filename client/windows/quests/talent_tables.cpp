#include "client/windows/quests/talent_tables.h"

#include <array>

const TalentDef* find_talent_def(int) { return nullptr; }

const ClassTalentDef* find_class_talent_def(int) { return nullptr; }

std::string roman_numeral(int n) {
  static constexpr std::array<const char*, 5> kNumerals{"I", "II", "III", "IV", "V"};
  return n >= 1 && n <= 5 ? kNumerals[static_cast<std::size_t>(n - 1)] : "";
}
