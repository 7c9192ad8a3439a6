// The built-in talent tree tables: 18 talents of five levels each, the five
// branches with their place in the tree, and the three cost tiers. Values
// are hundredths (500 stands for 5).
#pragma once

#include <array>
#include <cstdint>

struct TalentLevelDef {
  const char* name_es = "";
  const char* name_en = "";
  const char* description_es = "";
  const char* description_en = "";
  std::int32_t values[3]{};
};

struct TalentDef {
  const char* key = "";
  const char* name = "";
  std::uint8_t cost_tier = 0;
  std::uint32_t colour = 0;
  const char* subtitle_es = "";
  const char* subtitle_en = "";
  const char* note_es = "";
  const char* note_en = "";
  TalentLevelDef levels[5];
};

struct TreePoint {
  float x = 0;
  float y = 0;
};

struct TalentBranch {
  const char* name_es = "";
  const char* name_en = "";
  std::uint32_t colour = 0;
  TreePoint anchor;
  // 'u', 'd', 'l' or 'r'.
  char direction = 'u';
  std::uint8_t member_count = 0;
  std::uint8_t members[6]{};
  std::uint8_t path_count = 0;
  TreePoint path[4];
};

// Order of the five amounts of a cost row.
enum TalentRequirement : int {
  kRequireCharacterLevel = 0,
  kRequireGold = 1,
  kRequireMajestic = 2,
  kRequireEnemyKills = 3,
  kRequireContribution = 4,
};

inline constexpr int kTreeTalentCount = 18;
inline constexpr int kTalentLevels = 5;
inline constexpr int kTalentValues = 3;
inline constexpr int kCostTiers = 3;
inline constexpr int kRequirementKinds = 5;
inline constexpr int kTalentBranchCount = 5;

// Index 0 is no talent.
extern const std::array<TalentDef, kTreeTalentCount + 1> talent_defs;
extern const std::array<TalentBranch, kTalentBranchCount> talent_branches;
extern const std::int32_t talent_cost_table[kCostTiers][kTalentLevels][kRequirementKinds];

// Null outside 1..18.
const TalentDef* tree_talent_def(int talent);
