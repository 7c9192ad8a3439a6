// The texts the crusade duty and role windows show, in one place.
#pragma once

namespace crusade_text {

// Duty window.
inline constexpr const char* kChooserTitle = "Choose Your Crusade Duty";
inline constexpr const char* kNoticeTitle = "Crusade Active";
inline constexpr const char* kPickLine = "Pick a role for this crusade.";
inline constexpr const char* kKeepLine = "You may not change it until the next war begins.";
// One sentence cut by hand into three lines; the entries read correctly only in this order, and
// new wording means choosing new breaks.
inline constexpr const char* kNoticeLines[3] = {"You may construct, fight,", "and use the Commander's outpost",
                                                "(if you are Captain / Leader)."};
inline constexpr const char* kHelp = "Help";
inline constexpr const char* kOk = "OK";

// Battlefield map legend.
inline constexpr const char* kLegendStone = "Mana Stone";
inline constexpr const char* kLegendTeleport = "Teleport";
inline constexpr const char* kLegendBuildSpot = "Build spot";
inline constexpr const char* kLegendYou = "You";
inline constexpr const char* kLegendOurs = "Our structures";
inline constexpr const char* kLegendTheirs = "Enemy structures";

// Commander's post.
inline constexpr const char* kCommanderTitle = "Crusade Commander";
inline constexpr const char* kTeleport = "Teleport";
// The trailing space belongs to the text: the commander's window appends the digit-grouped points
// straight to it.
inline constexpr const char* kPointsLabel = "Construction Points: ";
// Indexed by the commander's faction_choice, and that index, not the text, goes into the recruit
// message, so swapping the names changes what a player's pick means.
inline constexpr const char* kFactions[2] = {"1st faction", "2nd faction"};
inline constexpr const char* kHintTeleport = "Click on the map to set teleport spot.";
inline constexpr const char* kHintTroops = "Recruit units with your points.";
inline constexpr const char* kHintWorks = "Click on the map to set build spot.";
// The commander and constructor windows fall back to this on their map tab.
inline constexpr const char* kHintOther = "Pick a tab above.";

// Constructor and soldier.
inline constexpr const char* kConstructorTitle = "Crusade Constructor";
inline constexpr const char* kSoldierTitle = "Crusade Soldier";
inline constexpr const char* kTeleportNow = "Teleport now";
inline constexpr const char* kChooseStructure = "Choose a structure to build";
inline constexpr const char* kNoBuildSpot = "No build spot set by Commander.";
// Translated first and filled afterwards with map name, x and y in that order, so a translation
// must keep three fields in the same order.
inline constexpr const char* kBuildSpotAt = "Build spot: {} ({}, {})";
// Takes the same three fields as kBuildSpotAt; the constructor's window uses it outside the Build
// tab.
inline constexpr const char* kBuildSpotSetAt = "Build spot set at {} ({}, {})";
inline constexpr const char* kNoTeleportPoint = "Teleport position is not set.";
inline constexpr const char* kTeleportPointAt = "Teleport position: {} near {}, {}";
// Shown on the Build tab once a build spot is set; until then that tab has no hint line.
inline constexpr const char* kHintBuild = "Click a structure, then choose where to build it.";
inline constexpr const char* kHintGoToPoint = "Go to the teleport point of your Commander.";

}  // namespace crusade_text
