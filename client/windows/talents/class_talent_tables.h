// The built-in class talent tables: the four talent classes, the twelve
// class talents with their parameters per level, and the Battle Staff
// elements. Values are hundredths, low and high end per level.
#pragma once

#include <array>
#include <cstdint>

struct TalentClassDef {
  int id = 0;
  const char* key = "";
  const char* name = "";
  std::uint32_t colour = 0;
};

struct ClassTalentParam {
  const char* key = "";
  const char* label_en = "";
  const char* label_es = "";
  std::int32_t kind = 0;
  std::int32_t values[5][2]{};
};

struct ClassTalentAbility {
  const char* name_en = "";
  const char* name_es = "";
  const char* description_en = "";
  const char* description_es = "";
  std::uint8_t param_count = 0;
  ClassTalentParam params[4]{};
};

struct ClassTalentDef {
  std::uint8_t id = 0;
  std::uint8_t class_id = 0;
  const char* key = "";
  const char* name = "";
  const char* short_en = "";  // the role
  const char* short_es = "";
  std::uint32_t colour = 0;
  ClassTalentAbility passive;
  ClassTalentAbility active;
  const char* mastery_en = "";
  const char* mastery_es = "";
  // The English ability names, as the character window lists them.
  const char* passive_name = "";
  const char* active_name = "";
};

struct StaffElementDef {
  const char* name_en = "";
  const char* name_es = "";
  const char* effect_en = "";
  const char* effect_es = "";
  std::uint32_t colour = 0;
};

inline constexpr int kClassTalentCount = 12;
inline constexpr int kTalentClassCount = 4;
inline constexpr std::uint32_t kTalentClassDefaultColour = 0xD4A64A;

extern const std::array<TalentClassDef, kTalentClassCount> talent_classes;
extern const std::array<ClassTalentDef, kClassTalentCount> class_talent_defs;
// Row 0 is the element of any staff id the table does not name.
extern const std::array<StaffElementDef, 8> staff_elements;

// Null outside 1..12.
const ClassTalentDef* class_talent_def(int talent);
// The empty name and the default colour for an id outside 1..4.
const char* talent_class_name(int class_id);
std::uint32_t talent_class_colour(int class_id);
// 0 for an id outside 1..12.
int talent_class_of(int talent);
// The element row of a staff item id; null for 0 (no staff).
const StaffElementDef* staff_element_of(int staff_item);
