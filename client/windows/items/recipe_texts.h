// What the crafting recipe table writes to the log.
#pragma once

namespace recipe_text {

inline constexpr const char* kLogFileMissing = "[recipes] no se pudo abrir contents/bitemcfg.txt";
inline constexpr const char* kLogUnfinished = "[recipes] la ultima receta de bitemcfg.txt esta incompleta y se descarta";
// The 300 is written out here, so it has to change together with kRecipeSlots.
inline constexpr const char* kLogTooMany = "[recipes] bitemcfg.txt tiene mas de 300 recetas; se leen las 300 primeras";
inline constexpr const char* kLogShortList = "[recipes] lista de recetas de %zu bytes ignorada";
// Takes the announced number as unsigned first, then the whole records as std::size_t; swapping
// them would mismatch the formats.
inline constexpr const char* kLogCutList =
    "[recipes] la lista anuncia %u recetas pero trae %zu completas; se leen esas";

}  // namespace recipe_text
