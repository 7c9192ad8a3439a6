/*
 * Turns talent and level numbers into text in the UI language. The level functions share one
 * checked table lookup and return an empty string when it fails, so callers need no range check of
 * their own. Numbers inside descriptions come from the state passed in, and therefore follow the
 * server's configuration once that is received.
 */
#include "client/windows/talents/talent_texts.h"

#include <cstddef>

#include "client/windows/talents/class_talent_text.h"
#include "client/windows/talents/talent_defs.h"
#include "client/windows/talents/talent_state.h"
#include "client/windows/talents/talent_tree_texts.h"

namespace {

// Levels count from 1 and the table from 0, hence the subtraction. The pointer refers into the
// definition table and must not be freed.
const TalentLevelDef* level_def(int talent, int level) {
  const TalentDef* def = tree_talent_def(talent);
  if (def == nullptr || level < 1 || level > kTalentLevels) return nullptr;
  return &def->levels[static_cast<std::size_t>(level - 1)];
}

}  // namespace

std::string pick_language_text(const std::string& english, const std::string& spanish) {
  return is_spanish_ui() ? spanish : english;
}

std::string talent_level_name(int talent, int level) {
  const TalentLevelDef* def = level_def(talent, level);
  if (def == nullptr) return {};
  return pick_language_text(def->name_en, def->name_es);
}

std::string talent_level_description(const TalentState& state, int talent, int level) {
  const TalentLevelDef* def = level_def(talent, level);
  if (def == nullptr) return {};
  const std::string text = pick_language_text(def->description_en, def->description_es);
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Accepts exactly a brace, a digit 0 to 2 and a closing brace. Anything else, such as "{3}" or
    // a lone brace at the end, is copied unchanged.
    if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '0' &&
        text[i + 1] <= '2') {
      out += format_decimal(state.level_value(talent, level, text[i + 1] - '0'), 2);
      // With the loop's own step this passes over all three characters.
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string talent_requirement_name(int kind) {
  switch (kind) {
    case kRequireCharacterLevel: return pick_language_text(tree_text::kCharacterLevel.en, tree_text::kCharacterLevel.es);
    case kRequireGold: return pick_language_text(tree_text::kGold.en, tree_text::kGold.es);
    // This name and the two below are the same in both languages.
    case kRequireMajestic: return tree_text::kMajestic;
    case kRequireEnemyKills: return tree_text::kEnemyKills;
    case kRequireContribution: return tree_text::kContribution;
    default: return {};
  }
}

std::string talent_level_numeral(int level) { return roman_numeral(level); }

std::string format_grouped_number(std::int64_t value) { return group_digits(value, is_spanish_ui()); }
