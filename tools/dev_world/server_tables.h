// The eight static tables the development server hands out, as the exact
// messages it sends, and the hash the client's cache files hold of each, so
// a client that kept them from an earlier run is told they are current.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr int kStaticTableCount = 8;

// The NPC kinds standing in the demo world: their type number in the NPC
// table, the owner type the client draws them with, the table's name and the
// five-character name the view block carries.
struct DemoNpcKind {
  std::int16_t npc_type;
  std::uint16_t owner_type;
  const char* table_name;
  const char* view_name;
};
inline constexpr std::array<DemoNpcKind, 19> kDemoNpcKinds = {{
    {1, 10, "Slime", "Slime"},
    {2, 15, "Shopkeeper", "Shop"},
    {3, 21, "Guard", "Guard"},
    {4, 24, "Blacksmith", "Smith"},
    {5, 25, "Cityhall Officer", "City"},
    {6, 19, "Sorcerer", "Magic"},
    // Drawn as a city hall officer; its type is the one whose menu opens the mailbox.
    {115, 25, "Mail Officer", "Mail"},
    {7, 20, "Warehouse Keeper", "Bank"},
    // Its menu leads to the guild window, the guild search and the guild's vault.
    {8, 26, "Guildhall Officer", "Guild"},
    // Drawn as a guard; "/dev quest" makes it offer its quests.
    {9, 21, "Quest Giver", "Quest"},
    // Talking to it shows the quest board.
    {10, 94, "Quest Officer", "Board"},
    // Its menu opens the event officer's window.
    {11, 90, "Event Officer", "Event"},
    // Its menu's "Buy Mounts" opens the stable.
    {14, 114, "Stableman", "Stabl"},
    // The house watch of the 3D map: one behind the house nearest the
    // player's arrival, one in front. Drawn from sheets whose tunics no
    // other figure wears (art_palette.h), so each is told by its colour.
    {12, 54, "Lookout", "Look"},
    {13, 23, "Sentry", "Sentr"},
    // The boss "/dev boss" stands near the player; its type is its owner type.
    {100, 100, "Black Demon", "Demon"},
    // The rift boss "/dev boss" stands beside the demon, hurt and attacking.
    {81, 81, "Viderid", "Vider"},
    // "/dev caster" stands it near the player to breathe fire and call orbs.
    {97, 97, "Caster", "Cast"},
    // Stands a little way off the player (fisherman_service.h); his menu
    // opens the Fisherman's window.
    {139, 67, "Fisherman", "Fishr"},
}};
// The kinds placed around every player at entry, the first of the table;
// the rest stand where their own service puts them.
inline constexpr std::size_t kNpcKindsAroundPlayer = 13;
inline constexpr std::size_t kLookoutKind = 13;
inline constexpr std::size_t kSentryKind = 14;
inline constexpr std::size_t kBlackDemonKind = 15;
inline constexpr std::uint16_t kBlackDemonOwnerType = 100;
inline constexpr std::size_t kVideridKind = 16;
inline constexpr std::uint16_t kVideridOwnerType = 81;
inline constexpr std::size_t kCasterKind = 17;
inline constexpr std::uint16_t kStablemanOwnerType = 114;
inline constexpr std::size_t kFishermanKind = 18;
inline constexpr std::uint16_t kFishermanOwnerType = 67;
inline constexpr std::int16_t kQuestGiverNpcType = 9;
// Bosses the statistics window lists: in the NPC table for their names but
// never placed in the world. Each type is also the owner type whose monster
// sheets picture it.
struct DemoBossKind {
  std::int16_t npc_type;
  const char* table_name;
};
inline constexpr std::array<DemoBossKind, 9> kDemoBossKinds = {{
    {70, "Barlog"}, {31, "Demon"}, {49, "Hellclaw"}, {66, "Wyvern"}, {73, "Fire Wyvern"},
    {29, "Ogre"}, {53, "Beholder"}, {58, "Mountain Giant"}, {59, "Ettin"},
}};
// The structures a crusade's constructor plants, in the NPC table so a
// planted one can stand in the world: each type is also the owner type the
// client draws it with and checks tower spacing by. The view block carries
// the short name.
struct DemoStructureKind {
  std::int16_t npc_type;
  const char* table_name;
  const char* view_name;
};
inline constexpr std::array<DemoStructureKind, 4> kDemoStructureKinds = {{
    {36, "Arrow Guard Tower", "AGT"},
    {37, "Cannon Guard Tower", "CGT"},
    {38, "Mana Collector", "MC"},
    {39, "Detector", "DT"},
}};
// The war's mana stone: no constructor plants it, but "/dev links" lays one
// beside the player with mana collectors (kManaCollectorKind) around it, the
// stone striking the collectors within its reach with lightning. Its type is
// also its owner type.
inline constexpr DemoStructureKind kManaStoneKind{42, "Mana Stone", "MS"};
inline constexpr std::size_t kManaCollectorKind = 2;
static_assert(kDemoStructureKinds[kManaCollectorKind].npc_type == 38);
// The demo map's name in the map name table: the client's own built-in name
// for its key, which the character selection shows before any table came, so
// the selection and the entry notice name one place.
inline constexpr const char* kDemoMapDisplayName = "Rocky Highland";
// The spell every player is taught on entering the world.
inline constexpr std::int16_t kDemoSpell = 0;
inline constexpr const char* kDemoSpellName = "Magic Missile";

// Items of the item table that the demo world lays out or hands over.
inline constexpr std::int16_t kDemoGold = 90;
inline constexpr std::int16_t kDemoSword = 10;
inline constexpr std::int16_t kDemoShield = 11;
inline constexpr std::int16_t kDemoPotion = 12;
inline constexpr std::int16_t kDemoCape = 13;
inline constexpr std::int16_t kDemoHelm = 14;
inline constexpr std::int16_t kDemoRing = 20;
inline constexpr std::int16_t kDemoScroll = 21;
inline constexpr std::int16_t kDemoFireTorch = 22;
inline constexpr std::int16_t kDemoStaff = 23;
inline constexpr std::int16_t kDemoBodice = 24;
inline constexpr std::int16_t kDemoSkirt = 25;
// The Helm and Hauberk of the hero's warrior set, as a man and a woman of the
// other town get them (the demo player has no town).
inline constexpr std::int16_t kDemoHeroHelm = 405;
inline constexpr std::int16_t kDemoHeroHelmWoman = 406;
inline constexpr std::int16_t kDemoHeroHauberk = 421;
inline constexpr std::int16_t kDemoHeroHauberkWoman = 422;
// The berserker's set "/dev berserk" dresses the player in: head, body (the
// set's key piece), arms and leggings, all of the first armour tier, so the
// client sees a complete set.
inline constexpr std::int16_t kDemoSetHelm = 403;
inline constexpr std::int16_t kDemoSetPlate = 411;
inline constexpr std::int16_t kDemoSetHauberk = 419;
inline constexpr std::int16_t kDemoSetLeggings = 407;
inline constexpr std::int16_t kDemoWeaponStone = 656;
inline constexpr std::int16_t kDemoArmourStone = 657;
inline constexpr std::int16_t kDemoHeroCape = 423;
inline constexpr std::int16_t kDemoGodlyCape = 976;
inline constexpr std::int16_t kDemoGodlyStone = 4994;
inline constexpr std::int16_t kDemoPendant = 1108;
// Every trap throw needs one.
inline constexpr std::int16_t kDemoMagicTrap = 4993;
// The edition's coins: prices in coins show this item's picture.
inline constexpr std::int16_t kDemoCoins = 5950;
// The two mount items in the bag (a horse and a wolf), the warhorse's item
// the stable sells, and one food of each diet.
inline constexpr std::int16_t kDemoHorseItem = 4980;
inline constexpr std::int16_t kDemoWolfItem = 4981;
inline constexpr std::int16_t kDemoWarhorseItem = 4982;
inline constexpr int kDemoHorseType = 1;
inline constexpr int kDemoWolfType = 9;
inline constexpr int kDemoWarhorseType = 4;
inline constexpr std::int16_t kDemoHay = 824;
inline constexpr std::int16_t kDemoRawMeat = 99;
inline constexpr std::int16_t kDemoFeast = 721;
// What the Fisherman buys, sells and combines: three fish of rising rarity
// (the ids the client's fish catalogue ranks) and a grilled fish to eat.
inline constexpr std::int16_t kDemoSilverTrout = 6530;
inline constexpr std::int16_t kDemoGoldenCarp = 6533;
inline constexpr std::int16_t kDemoMoonEel = 6536;
inline constexpr std::int16_t kDemoGrilledFish = 6546;
// The fishing rod the bag holds (worn in both hands) and the common fish a
// cast lands.
inline constexpr std::int16_t kDemoFishingRod = 6520;
inline constexpr std::int16_t kDemoFish = 6540;
// What the tester menu's item tabs find in each category: a weapon of each
// kind the menu counts as one (effect kinds 1, 19, 20 and 24), two wands
// (13), and the Ironwood armour, whose helm, mail and cape make a warrior's
// set and whose robe and hood a mage's, each piece but the cape for men and
// for women apart.
inline constexpr std::int16_t kDemoKnightSword = 5100;
inline constexpr std::int16_t kDemoHuntingBow = 5101;
inline constexpr std::int16_t kDemoWarHammer = 5102;
inline constexpr std::int16_t kDemoThrowingAxe = 5103;
inline constexpr std::int16_t kDemoOakWand = 5110;
inline constexpr std::int16_t kDemoEmberWand = 5111;
inline constexpr std::int16_t kDemoIronwoodHelmMan = 5120;
inline constexpr std::int16_t kDemoIronwoodHelmWoman = 5121;
inline constexpr std::int16_t kDemoIronwoodMailMan = 5122;
inline constexpr std::int16_t kDemoIronwoodMailWoman = 5123;
inline constexpr std::int16_t kDemoIronwoodCape = 5124;
inline constexpr std::int16_t kDemoIronwoodRobeMan = 5125;
inline constexpr std::int16_t kDemoIronwoodRobeWoman = 5126;
inline constexpr std::int16_t kDemoIronwoodHoodMan = 5127;
inline constexpr std::int16_t kDemoIronwoodHoodWoman = 5128;
// The pet eggs, one per pet kind 1..12: the Players tab's Pets cards and gift
// tiles show a kind by its egg's picture.
inline constexpr int kDemoPetKinds = 12;
constexpr std::int16_t demo_pet_egg(int kind) {
  return static_cast<std::int16_t>(kind <= 3 ? 1111 + kind : 6550 + kind);
}
// The base name the client's set derivation finds in the Ironwood pieces.
inline constexpr const char* kDemoArmourSetBase = "Ironwood";

// The client's item ids run from 1 to this.
inline constexpr std::int16_t kLastDemoItemId = 6999;

// What the item table says of a demo item that its services need: the price,
// the wear it takes, whether it stacks and where it is worn; all 0 for an
// item the table does not hold.
struct DemoItemTerms {
  std::uint32_t price = 0;
  std::uint16_t max_durability = 0;
  bool stackable = false;
  std::int8_t equip_position = 0;
  std::string name;
};
DemoItemTerms demo_item_terms(std::int16_t id);
// Whether the item table holds the id.
bool in_demo_item_table(std::int16_t id);
// The item table's mount item of a mount type (kind 56), 0 when it has none.
std::int16_t demo_mount_item(int mount_type);
// An item as the client's item table holds it: id, effect kind and name.
struct DemoItemEntry {
  std::int16_t id = 0;
  std::int16_t effect_kind = 0;
  std::string name;
};
// Every item of the table, in id order.
const std::vector<DemoItemEntry>& demo_item_list();

struct StaticTables {
  // Per table, its messages in the order they are sent.
  std::array<std::vector<Bytes>, kStaticTableCount> messages;
  // Per table, lowercase SHA-256 hex of its cache image.
  std::array<std::string, kStaticTableCount> hashes;
};

// Built once; the same bytes every run, so client caches stay current.
const StaticTables& server_tables();

// The hash the client's cache keeps of a table received as `messages`: each
// message as a little-endian u16 length followed by its bytes.
std::string table_hash(const std::vector<Bytes>& messages);

}  // namespace qm::dev_world
