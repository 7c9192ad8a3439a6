// The talents' names and descriptions, as far as other windows show them: 18
// talents of the talent tree and 12 class talents. The tables come with the
// talent tree; until then they are empty and every lookup answers null.
#pragma once

#include <string>

struct TalentDef {
  int id = 0;
  const char* name = "";
  const char* short_es = "";
  const char* short_en = "";
};

struct ClassTalentDef {
  int id = 0;
  const char* name = "";
  const char* short_en = "";
  const char* short_es = "";
  const char* passive_name = "";
  const char* active_name = "";
};

// Ids 1..18; null for any other and while the table is empty.
const TalentDef* find_talent_def(int id);
// Ids 1..12; null for any other and while the table is empty.
const ClassTalentDef* find_class_talent_def(int id);
// "I" .. "V" for 1..5, empty otherwise.
std::string roman_numeral(int n);
