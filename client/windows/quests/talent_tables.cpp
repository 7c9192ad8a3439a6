/*
 * Class talent lookups go to class_talent_def; talent lookups answer null.
 */
#include "client/windows/quests/talent_tables.h"

const TalentDef* find_talent_def(int) { return nullptr; }

const ClassTalentDef* find_class_talent_def(int id) { return class_talent_def(id); }
