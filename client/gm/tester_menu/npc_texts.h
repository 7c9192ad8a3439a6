// Texts the NPCs tab's list and type detail show, in its frame and in the
// event list.
#pragma once

namespace tester_menu::npc_texts {
// The list.
inline constexpr char kSearchNpc[] = "Search NPC or ID...";
inline constexpr char kAll[] = "All";
inline constexpr char kBosses[] = "Bosses";
inline constexpr char kWithDrops[] = "With drops";
inline constexpr char kTier[] = "Tier";
// The short form of kTier, the same letter that kRowTier puts before a tier in the rows.
inline constexpr char kTierOption[] = "T";
inline constexpr char kTypeCount[] = "{} NPC types";
inline constexpr char kChangedStar[] = " *";
inline constexpr char kRowId[] = "ID ";
inline constexpr char kRowTier[] = " \xC2\xB7 T";
inline constexpr char kRowHp[] = " \xC2\xB7 HP ";
inline constexpr char kNoNpcHere[] = "No NPC here.";
inline constexpr char kGmsOnly[] = "Only a GM can use the NPCs tab.";

// The type detail.
inline constexpr char kPickAnNpc[] = "Pick an NPC on the left.";
inline constexpr char kTypeGone[] = "That NPC type doesn't exist anymore.";
inline constexpr char kIdTag[] = "ID ";
inline constexpr char kTierTag[] = "Tier ";
// Unlike the two tags above, which need the value added after them, this one and the next mark its
// place with braces.
inline constexpr char kBossTag[] = "Boss {}";
inline constexpr char kOnMapTag[] = "{} on the map";
inline constexpr char kApplyLive[] = "Apply live";
inline constexpr char kRevert[] = "Revert";
inline constexpr char kChangeCount[] = "{} change(s)";
// The placeholders are told apart only by position, with the count second, so a rewording has to
// keep their order.
inline constexpr char kChangesSent[] = "{}: {} change(s) sent to every {} on the map";
inline constexpr char kFieldRefused[] = "Field {}: the server didn't accept it.";
// The first three name the field groups of npc_fields.h; Drops and Magic have no group number
// there.
inline constexpr char kCore[] = "Core";
inline constexpr char kCombat[] = "Combat";
inline constexpr char kAi[] = "AI";
inline constexpr char kDrops[] = "Drops";
inline constexpr char kMagic[] = "Magic";
inline constexpr char kChangeArrow[] = "  ->  ";
}  // namespace tester_menu::npc_texts
