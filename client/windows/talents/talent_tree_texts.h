// The talent tree's rule texts, English and Spanish.
#pragma once

namespace tree_text {

// One text in both languages. The pointers own nothing; the constants below point at string
// literals, which last for the whole run.
struct Pair {
  const char* en;
  const char* es;
};

inline constexpr const char* kBadTalent = "-";
inline constexpr Pair kChooseFirst{"Choose this talent first", "Elige este talento primero"};
// Ends in a space, and kTalents begins with one, so a value fits between the two without added
// spacing.
inline constexpr Pair kAlreadyChose{"You already chose ", "Ya elegiste tus "};
inline constexpr Pair kTalents{" talents", " talentos"};
inline constexpr Pair kBranchComplete{"Branch complete", "Rama completa"};
inline constexpr Pair kComingSoon{"Coming soon", "Próximamente"};
inline constexpr Pair kRequiresLevel{"Requires level ", "Pide nivel "};
inline constexpr Pair kNotEnough{"Not enough ", "Falta "};
inline constexpr Pair kCharacterLevel{"Character level", "Nivel de personaje"};
inline constexpr Pair kGold{"Gold", "Oro"};
inline constexpr const char* kMajestic = "Majestic";
inline constexpr const char* kEnemyKills = "EK";
inline constexpr const char* kContribution = "Contribution";

}  // namespace tree_text
