// The talents' names and descriptions, as far as other windows show them: 18
// talents of the talent tree and 12 class talents. The tables come with the
// talent tree; until then that one is empty and its lookup answers null.
#pragma once

#include <string>

#include "client/windows/talents/class_talent_tables.h"
#include "client/windows/talents/class_talent_text.h"

struct TalentDef {
  int id = 0;
  const char* name = "";
  const char* short_es = "";
  const char* short_en = "";
};


// Ids 1..18; null for any other and while the table is empty.
const TalentDef* find_talent_def(int id);
// Ids 1..12; null for any other.
const ClassTalentDef* find_class_talent_def(int id);

