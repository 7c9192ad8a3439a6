// Texts the Bots tab's frame and bot list show, in the window and in the
// event list, and the names its rows give the server's activity and
// personality keys.
#pragma once

namespace tester_menu::bots_texts {
// The frame and the reply.
inline constexpr char kGmsOnly[] = "Only a GM can use the Bots tab.";
// kChooseEquipment quotes this label, so the two change together.
inline constexpr char kBack[] = "< Back";

// The list.
inline constexpr char kSearchBot[] = "Search bot or map...";
inline constexpr char kAllTowns[] = "All";
// kVuzariv to kNoCity follow BotEntry's town numbers 1 to 3, and kWarrior to kBattleMage its
// classes 1 to 4.
inline constexpr char kVuzariv[] = "Vuzariv";
inline constexpr char kZazuvi[] = "Zazuvi";
inline constexpr char kNoCity[] = "No city";
inline constexpr char kAnyClass[] = "Any class";
inline constexpr char kWarrior[] = "Warrior";
inline constexpr char kMage[] = "Mage";
inline constexpr char kArcher[] = "Archer";
inline constexpr char kBattleMage[] = "Battle Mage";
inline constexpr char kBattleMageChip[] = "BM";
// \xC2\xB7 is the middle dot in UTF-8. The space after it matters: a hex escape takes in any hex
// digits that follow it directly.
inline constexpr char kShownMarked[] = "{} shown \xC2\xB7 {} marked";
inline constexpr char kMarkShown[] = "Mark shown";
inline constexpr char kUnmark[] = "Unmark";
inline constexpr char kEquipMarked[] = "Equip the marked";
inline constexpr char kEquipArrow[] = " >";
inline constexpr char kChooseEquipment[] =
    "Choose the equipment or items on the settings page first (< Back).";
inline constexpr char kLevel[] = "Lv {}";
inline constexpr char kDot[] = " \xC2\xB7 ";
inline constexpr char kDead[] = "dead";
inline constexpr char kMoveTo[] = ">";
inline constexpr char kAct[] = "<";
// kClickXAgain names this label in its text.
inline constexpr char kDespawn[] = "x";
inline constexpr char kClickXAgain[] = "Click the x again to despawn the bot.";
inline constexpr char kNoBotsHere[] = "No bots here.";

// Both pointers refer to string literals, which last for the whole run. Keys have to be compared
// by their characters, as == would compare addresses.
struct KeyName {
  const char* key;
  const char* text;
};

inline constexpr KeyName kActivities[] = {
    {"hunt", "hunting"},
    {"resupply", "buying potions"},
    {"return", "going home"},
    {"city", "walking in town"},
    {"pvp", "fighting"},
    {"party", "with its party"},
    {"gather", "mining"},
    {"dk", "claiming the DK"},
    {"sorcerer", "learning spells"},
    {"graduate", "choosing a city"},
    {"afk", "AFK"},
    {"", "idle"},
};

// The keys are the server's spelling and must match it; only the texts are free to change. They
// are not the names in kBotRoleNames, which a create sends: "cazador" here, "hunter" there.
inline constexpr KeyName kPersonalities[] = {
    {"social", "Social"},
    {"explorador", "Explorer"},
    {"defensivo", "Defensive"},
    {"agresivo", "Aggressive"},
    {"cazador", "Hunter"},
    {"competitivo", "Competitive"},
    {"estrategico", "Strategic"},
    {"aventurero", "Adventurer"},
};
}  // namespace tester_menu::bots_texts
