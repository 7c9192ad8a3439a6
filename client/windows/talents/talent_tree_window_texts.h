// What the talent tree window and its detail card say, English and Spanish.
#pragma once

#include "client/windows/talents/talent_tree_texts.h"

namespace tree_window_text {

using tree_text::Pair;

// A plain string, not a Pair, so both languages share this title.
inline constexpr const char* kTitle = "TALENT TREE";
inline constexpr Pair kHint{"DRAG TO MOVE · WHEEL TO ZOOM", "ARRASTRA PARA MOVERTE · RUEDA PARA ZOOM"};
inline constexpr Pair kCenter{"CENTER", "CENTRAR"};
// Only the Pair type is taken over from tree_text, so this name can exist in both namespaces; the
// one there is lower-case and starts with a space.
inline constexpr Pair kTalents{"TALENTS", "TALENTOS"};
inline constexpr Pair kFreeLevels{"FREE LEVELS", "NIVELES GRATIS"};
inline constexpr Pair kGold{"Gold", "Oro"};
inline constexpr Pair kLegendary{"V · LEGENDARY", "V · LEGENDARIO"};
inline constexpr Pair kLevel{"LEVEL", "NIVEL"};
inline constexpr Pair kOf{"OF", "DE"};
inline constexpr Pair kLearned{"LEARNED", "APRENDIDO"};
inline constexpr Pair kNextLevel{"NEXT LEVEL", "SIGUIENTE NIVEL"};
// Stored in capitals already: tree_paint::upper works byte by byte and can't be relied on to turn
// a UTF-8 "ó" into "Ó".
inline constexpr Pair kComingSoon{"COMING SOON", "PRÓXIMAMENTE"};
// The languages split this sentence differently: Spanish has its "ANTES" inside this piece, while
// English leaves FIRST to the next constant.
inline constexpr Pair kLockedLearn{"LOCKED · LEARN", "BLOQUEADO · APRENDE ANTES EL"};
inline constexpr Pair kFirst{"FIRST", ""};
inline constexpr Pair kCanChoose{"NOT CHOSEN · YOU CAN CHOOSE IT", "SIN ELEGIR · PUEDES ELEGIRLO"};
// Ends without a space, unlike tree_text::kAlreadyChose, so whatever follows needs its own
// separator.
inline constexpr Pair kAlreadyHave{"NOT CHOSEN · YOU ALREADY HAVE", "SIN ELEGIR · YA TIENES TUS"};
inline constexpr Pair kChooseSpell{"CHOOSE YOUR SPELL", "ELIGE TU MAGIA"};
inline constexpr const char* kHellFire = "HELL FIRE";
inline constexpr const char* kFieryShockWave = "FIERY SHOCK WAVE";
inline constexpr Pair kClickBox{"CLICK THE BOX TO CHOOSE IT", "CLIC EN LA CAJA PARA ELEGIRLA"};
inline constexpr Pair kSpell{"SPELL:", "MAGIA:"};
inline constexpr Pair kFreeLevel{"Free level", "Nivel gratis"};
inline constexpr Pair kLeft{"left", "quedan"};
// Spanish changes the verb with the number, "queda 1" but "quedan 2", while the English "left"
// fits both.
inline constexpr const char* kLeftOneEs = "queda";
inline constexpr Pair kLearning{"LEARNING...", "APRENDIENDO..."};
inline constexpr Pair kChoosing{"CHOOSING...", "ELIGIENDO..."};
inline constexpr Pair kLearn{"LEARN", "APRENDER"};
// Brings its own separator, so it can be appended straight to a label: "LEARN · FREE".
inline constexpr Pair kFree{" · FREE", " · GRATIS"};
inline constexpr Pair kChooseTalent{"CHOOSE THIS TALENT", "ELEGIR ESTE TALENTO"};
inline constexpr Pair kClickLearn{"CLICK THE NODE TO LEARN IT", "CLIC EN EL NODO PARA APRENDERLO"};
inline constexpr Pair kClickChoose{"CLICK THE NODE TO CHOOSE IT", "CLIC EN EL NODO PARA ELEGIRLO"};

}  // namespace tree_window_text
