// The talent altar's texts, English and Spanish; "{}" fields are filled in order.
#pragma once

namespace altar_text {

// Filled by position, English first. The comma between the two literals matters: without it they
// would join into en and leave es null.
struct Pair {
  const char* en;
  const char* es;
};

// A plain string rather than a Pair, because both languages show the same words.
inline constexpr const char* kTitle = "Talent of Oathmere";
inline constexpr Pair kEquipped{"TALENT EQUIPPED", "TALENTO EQUIPADO"};
inline constexpr Pair kEquipFree{"EQUIP · FREE", "EQUIPAR · GRATIS"};
inline constexpr Pair kRequiresLevel{"REQUIRES LEVEL", "REQUIERE NIVEL"};
inline constexpr Pair kNeedCrystal{"YOU NEED 1 SOUL CRYSTAL", "FALTA 1 SOUL CRYSTAL"};
inline constexpr Pair kLearn{"LEARN · 1 SOUL CRYSTAL", "COMPRAR · 1 SOUL CRYSTAL"};
inline constexpr Pair kChoose{"CHOOSE THIS TALENT · 1 SOUL CRYSTAL", "ELEGIR ESTE TALENTO · 1 SOUL CRYSTAL"};
// The trailing space is part of the text, since a name follows directly. The same holds for the
// other texts here that end in a space.
inline constexpr Pair kOnlyFor{"ONLY FOR ", "SOLO PARA "};
// The middle dot and the accented letters are outside ASCII, so in UTF-8 a text has more bytes
// than visible characters; measure widths accordingly.
inline constexpr Pair kFooter{
    "Points go to the talent you want · Only the equipped one gives its passive and its Ctrl+B",
    "Los puntos van al talento que quieras · Solo el equipado da su pasivo y su Ctrl+B"};
inline constexpr Pair kYourClass{"YOUR CLASS", "TU CLASE"};
inline constexpr const char* kSoulCrystals = "Soul Crystals:";
inline constexpr Pair kPoints{"POINTS", "PUNTOS"};
inline constexpr Pair kNextPoint{"Next point", "Próximo punto"};
inline constexpr Pair kAllAtV{"All 3 talents at V", "Los 3 talentos en V"};
inline constexpr Pair kToday{"Today", "Hoy"};
// The Spanish text holds a bare percent sign, so it must be passed to printf-style functions as an
// argument, not as the format.
inline constexpr Pair kFullRate{"full rate up to", "al 100 % hasta"};
inline constexpr Pair kChooseFirst{"CHOOSE YOUR FIRST TALENT", "ELIGE TU PRIMER TALENTO"};
// The level and the prices are written into the words, in both languages, and have to be changed
// by hand if the rules change.
inline constexpr Pair kFirstHint{
    "Level 180 and 1 Soul Crystal per talent (all 3 cost 3). Then you level them up with talent points.",
    "Nivel 180 y 1 Soul Crystal por talento (los 3 cuestan 3). Después los subes con puntos de talento."};
inline constexpr const char* kTrialTitle = "TRIAL OF OATHMERE";
inline constexpr Pair kCancelWarning{"Cancelling resets all your progress", "Cancelar borra todo tu progreso"};
inline constexpr Pair kSure{"SURE?", "¿SEGURO?"};
inline constexpr Pair kInProgress{"In progress · Ctrl+J shows it", "En curso · Ctrl+J para verlo"};
inline constexpr Pair kCancel{"CANCEL", "CANCELAR"};
inline constexpr Pair kInMailbox{"Your Soul Crystal is in the mailbox", "Tu Soul Crystal está en el correo"};
inline constexpr Pair kAccept{"ACCEPT", "ACEPTAR"};
inline constexpr Pair kRepeatable{"Gives 1 Soul Crystal · repeatable", "Da 1 Soul Crystal · se puede repetir"};
inline constexpr Pair kLevel{"LEVEL", "NIVEL"};
inline constexpr Pair kNotOwned{"NOT OWNED", "SIN COMPRAR"};
inline constexpr Pair kTalentOf{"Talent of ", "Talento de "};
inline constexpr Pair kLearnStart{"Learn it and start at level I", "Cómpralo y empieza en nivel I"};
inline constexpr Pair kMasteryMax{"Mastery: maximum level", "Maestría: nivel máximo"};
// The fields are the target level, its cost, the plural ending and the points held. III, 2, s and
// 5 give "Level III: 2 points · you have 5"; a cost of 1 takes an empty ending. Both languages
// need the same field order, and the "s" suits "punto" as well as "point".
inline constexpr Pair kLevelCost{"Level {}: {} point{} · you have {}", "Subir a {}: {} punto{} · tienes {}"};
inline constexpr Pair kPlusLevel{"+ LEVEL", "+ SUBIR"};
inline constexpr Pair kViewing{"Viewing level", "Viendo el nivel"};
inline constexpr Pair kNeedsStaff{"Needs a Battle Staff in your hand", "Necesita un Battle Staff en la mano"};
inline constexpr Pair kYourStaff{"Needs a Battle Staff · yours: ", "Necesita Battle Staff · el tuyo: "};
inline constexpr Pair kPassive{"PASSIVE", "PASIVO"};
inline constexpr Pair kActive{"ACTIVE · CTRL+B", "ACTIVO · CTRL+B"};
inline constexpr Pair kCooldown{"Cooldown ", "Reutilización "};
// Starts with the level V numeral and ends in a space, ready for the mastery's own text.
inline constexpr Pair kMastery{"V · Mastery: ", "V · Maestría: "};

}  // namespace altar_text
