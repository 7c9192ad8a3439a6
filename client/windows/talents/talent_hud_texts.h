// The talent banner's and the HUD talent tooltip's texts, English and
// Spanish.
#pragma once

namespace talent_hud_text {

struct Pair {
  const char* en;
  const char* es;
};

// The banner takes the singular texts, kPoint and kSpendIt, for counts below 2 and the plural ones
// from 2 up.
inline constexpr Pair kPoint{"Point", "Punto"};
inline constexpr Pair kPoints{"Points", "Puntos"};
inline constexpr Pair kSpendIt{"Spend it in Talent of Oathmere", "Úsalo en Talent of Oathmere"};
inline constexpr Pair kSpendThem{"Spend them in Talent of Oathmere", "Úsalos en Talent of Oathmere"};
// Ends in a space because the banner appends the number directly.
inline constexpr Pair kUnspent{"Unspent points: ", "Puntos sin usar: "};
inline constexpr Pair kLevel{"Level", "Nivel"};
inline constexpr Pair kMastery{"Mastery", "Maestría"};
inline constexpr Pair kDormant{"dormant", "dormido"};
inline constexpr Pair kEquipped{"equipped", "equipado"};
inline constexpr Pair kNextPoint{"Next point:", "Próximo punto:"};
inline constexpr Pair kAllAtV{"All 3 talents at V", "Los 3 talentos en V"};
// Spanish puts the adjective last, so the phrase is cut in two: joined with kUnspentTail it reads
// " unspent point" in English and " punto sin usar" in Spanish. A plural ending fits between the
// pieces.
inline constexpr Pair kUnspentPoint{" unspent point", " punto"};
inline constexpr Pair kUnspentTail{"", " sin usar"};
inline constexpr Pair kNotYourClass{"Not your current class: no effect.", "No es de tu clase actual: no hace efecto."};
inline constexpr Pair kPassive{"Passive", "Pasivo"};
inline constexpr Pair kActive{"Active (Ctrl+B)", "Activo (Ctrl+B)"};
inline constexpr Pair kReadyIn{"ready in", "listo en"};
inline constexpr Pair kReady{"ready", "listo"};
inline constexpr Pair kToday{"Today:", "Hoy:"};
inline constexpr Pair kTalentExp{"talent EXP", "EXP de talento"};
// The leading space and dot set this hint apart from the text it is appended to.
inline constexpr Pair kRightClick{" · Right-click: open", " · Clic derecho: abrir"};

}  // namespace talent_hud_text
