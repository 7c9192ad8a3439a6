// Texts the NPCs tab's drop table and spell list editors show in the event
// list and in the tab.
#pragma once

namespace tester_menu::drop_texts {

// Shared by both sub-tabs.
inline constexpr char kEllipsis[] = "...";
// kClickXAgainDrop and kClickXAgainSpell name this mark in words, so changing it means rewording
// both.
inline constexpr char kRemoveMark[] = "x";

// The drop table.
inline constexpr char kNoDropTable[] = "This NPC has no drop table: add an item to create one.";
inline constexpr char kTable[] = "Table";
// Worded in the plural, so it reads correctly only for a count of two or more.
inline constexpr char kSharedBy[] = "Shared by {} NPC types: a change here changes all of them";
inline constexpr char kAdd[] = "Add";
inline constexpr char kSearchItem[] = "Search item...";
inline constexpr char kToTier[] = "to tier";
inline constexpr char kNoItemWithThatName[] = "No item with that name.";
// The two escaped bytes are a middle dot in UTF-8. The space after them ends the escape; a hex
// digit there would be taken as part of it.
inline constexpr char kTierSummary[] = "{} items \xC2\xB7 weight {}";
inline constexpr char kUnknownItem[] = "Item {}";
inline constexpr char kCountDash[] = "-";
inline constexpr char kNoDropsYet[] = "No drops yet.";
inline constexpr char kWeightHeader[] = "Weight";
inline constexpr char kMinMaxHeader[] = "Min - Max";
inline constexpr char kClickXAgainDrop[] = "Click the x again to remove the drop.";

// The spell list.
inline constexpr char kMaxMana[] = "Max mana {}";
inline constexpr char kMagicLevel[] = "Magic level {}";
// The odds are plain words without a placeholder, so they do not follow a change of the rule.
inline constexpr char kCastRule[] =
    "Each attack: 1 in 2 chance to cast one of these at random (the ones its mana pays).";
// npc_fields.cpp lists both Max mana (32) and Magic level (28) under Combat; moving either to
// another group makes this warning or the next one point to the wrong place.
inline constexpr char kNoManaWarning[] = "Max mana is 0: it never casts these. Set it in Combat.";
inline constexpr char kMagicLevelWarning[] =
    "Magic level is not 0: it also casts its fixed spells. Set it to 0 in Combat to use only "
    "this list.";
inline constexpr char kCasts[] = "Casts";
inline constexpr char kUnknownSpell[] = "Spell {}";
inline constexpr char kManaCost[] = "{} MP";
// Fits a type that still has fixed spells to cast, which kMagicLevelWarning ties to a magic level
// other than 0; the next text fits one that casts nothing.
inline constexpr char kOnlyFixedSpells[] = "None: only its fixed spells.";
inline constexpr char kCastsNoSpells[] = "None: it doesn't cast spells.";
inline constexpr char kSearchSpell[] = "Search spell...";
inline constexpr char kAddMark[] = "+";
inline constexpr char kNoSpellWithThatName[] = "No spell with that name.";
// The 32 is typed in by hand and has to be kept equal to kMaxNpcSpells.
inline constexpr char kTooManySpells[] = "Too many spells (32 max).";
inline constexpr char kClickXAgainSpell[] = "Click the x again to remove the spell.";
inline constexpr char kOnTheMap[] = "({} on the map)";

}  // namespace tester_menu::drop_texts
