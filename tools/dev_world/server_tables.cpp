// The development world's static tables: a few items, spells and skills, the
// five NPC kinds, the demo map's display name, the balance formulas of the
// vital maxima and the experience a level needs, a small palette and the
// attribute types.
#include "tools/dev_world/server_tables.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "client/net/messages.h"
#include "common/crypto/sha256.h"
#include "tests/support/net_static_data.h"
#include "tools/dev_world/demo_items.h"
#include "tools/dev_world/fishing_service.h"
#include "tools/dev_world/officer_marker.h"
#include "tools/dev_world/pet_service.h"
#include "tools/dev_world/player_stats.h"
#include "tools/dev_world/skill_service.h"
#include "tools/dev_world/spell_service.h"
#include "tools/dev_world/trap_service.h"
#include "tools/dev_world/world_generator.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;
using qm::test::table_message;

constexpr std::size_t kDisplayIdAt = 90;
// The magic record's flag that the sorcerer's shop offers the spell.
constexpr std::size_t kSpellOfferedAt = 41;

// A plain record shown with its demo picture.
Bytes pictured(Bytes record, std::int16_t item) {
  qm::test::put16(record, kDisplayIdAt, static_cast<std::uint16_t>(demo_display_id(item)));
  return record;
}

using Spec = qm::test::ItemRecordSpec;

// A piece of clothing worn at a position, with a little defense.
Spec clothing(std::int16_t id, const char* name, std::int8_t position, std::uint32_t price) {
  Spec piece{id, name};
  piece.equip_position = position;
  piece.category = 1;
  piece.effect_value = {2, 0, 0, 0, 0, 0};
  piece.max_durability = 300;
  piece.price = price;
  piece.weight = 350;
  return piece;
}

// Weapons and wands held in the right hand (the bow in both), with dice
// damage as the long sword's.
Spec held(std::int16_t id, const char* name, std::int16_t effect_kind, std::int8_t position,
          std::uint8_t weapon_class, std::int16_t level) {
  Spec item{id, name};
  item.equip_position = position;
  item.item_kind = weapon_class;
  item.effect_type = effect_kind;
  item.effect_value = {2, 7, 2, 2, 8, 2};
  item.max_durability = 1000;
  item.price = 1500;
  item.weight = 1400;
  item.required_level = level;
  return item;
}

// An armour piece (effect kind 2: defense ratio, then absorption).
Spec armour(std::int16_t id, const char* name, std::int8_t position, std::uint8_t gender, std::int16_t defense) {
  Spec piece{id, name};
  piece.equip_position = position;
  piece.effect_type = 2;
  piece.category = 2;
  piece.gender = gender;
  piece.effect_value = {defense, 2, 0, 0, 0, 0};
  piece.max_durability = 900;
  piece.price = 2000;
  piece.weight = 900;
  piece.required_level = 20;
  return piece;
}

// Kind k's egg is named after the kind, as the client's pet table names it.
constexpr const char* kPetEggNames[kDemoPetKinds] = {
    "Rabbit Egg",      "Cat Egg",          "Zombie Egg",      "Baby Azrael Egg",
    "Cooper Egg",      "Ramblue Egg",      "Mini Razador Egg", "Mini Nemere Egg",
    "Donnie Egg",      "Frank Egg",        "Minidall Egg",    "Baby Baashido Egg"};

// What the tester menu's categories and sets are seen with.
std::vector<Spec> gm_catalogue_specs() {
  constexpr std::int8_t kRightHand = 8;
  constexpr std::int8_t kBothHands = 9;
  constexpr std::uint8_t kBlade = 1;
  constexpr std::uint8_t kMagic = 7;
  constexpr std::uint8_t kMen = 1;
  constexpr std::uint8_t kWomen = 2;
  std::vector<Spec> specs = {
      held(kDemoKnightSword, "Knight Sword", 1, kRightHand, kBlade, 30),
      held(kDemoHuntingBow, "Hunting Bow", 19, kBothHands, kBlade, 25),
      held(kDemoWarHammer, "War Hammer", 20, kRightHand, kBlade, 40),
      held(kDemoThrowingAxe, "Throwing Axe", 24, kRightHand, kBlade, 15),
  };
  for (const auto& [id, name, damage] :
       {std::tuple{kDemoOakWand, "Oak Wand", 12}, std::tuple{kDemoEmberWand, "Ember Wand", 18}}) {
    Spec wand = held(id, name, 13, kRightHand, kMagic, 20);
    wand.effect_value = {2, 6, static_cast<std::int16_t>(damage), 0, 0, 0};
    wand.extra_byte_a = 2;
    specs.push_back(wand);
  }
  const struct {
    std::int16_t id;
    const char* name;
    std::int8_t position;
    std::uint8_t gender;
    std::int16_t defense;
  } pieces[] = {
      {kDemoIronwoodHelmMan, "Ironwood Helm (M)", 1, kMen, 6},
      {kDemoIronwoodHelmWoman, "Ironwood Helm (W)", 1, kWomen, 6},
      {kDemoIronwoodMailMan, "Ironwood Mail (M)", 2, kMen, 12},
      {kDemoIronwoodMailWoman, "Ironwood Mail (W)", 2, kWomen, 12},
      {kDemoIronwoodCape, "Ironwood Cape", 12, 0, 4},
      {kDemoIronwoodRobeMan, "Ironwood Robe (M)", 13, kMen, 8},
      {kDemoIronwoodRobeWoman, "Ironwood Robe (W)", 13, kWomen, 8},
      {kDemoIronwoodHoodMan, "Ironwood Hood (M)", 1, kMen, 3},
      {kDemoIronwoodHoodWoman, "Ironwood Hood (W)", 1, kWomen, 3},
  };
  for (const auto& p : pieces) specs.push_back(armour(p.id, p.name, p.position, p.gender, p.defense));
  return specs;
}

// The items the names and tooltips show: gold, a sword (a dice weapon), a
// magic staff, a shield, a potion stack, a cape, a helm, a bodice, a skirt
// and the two upgrade stones, with the definition fields they read and the
// picture each shows. The shield asks more strength than the
// character's 10 until the strength pendant is worn, the hero's cape more
// dexterity until two level-up points go there.
std::vector<Spec> demo_item_specs() {
  Spec gold{kDemoGold, "Gold"};
  gold.stackable = 1;
  gold.price = 1;
  Spec sword{kDemoSword, "Long Sword"};
  sword.equip_position = 8;
  sword.item_kind = 1;
  sword.effect_value = {2, 6, 1, 2, 8, 1};
  sword.max_durability = 1200;
  sword.price = 850;
  sword.weight = 1800;
  Spec shield{kDemoShield, "Wooden Shield"};
  shield.equip_position = 7;
  shield.effect_value = {8, 4, 0, 0, 0, 0};
  shield.max_durability = 600;
  shield.price = 300;
  shield.weight = 1500;
  shield.required_stats = {15, 8, 0, 0, 0};
  Spec potion{kDemoPotion, "Healing Potion"};
  potion.type = 1;
  potion.item_kind = 1;  // a consumable, which the hotbar's health socket holds
  potion.effect_type = 4;  // restores hit points
  potion.effect_value = {4, 5, 10, 0, 0, 0};
  potion.stackable = 1;
  potion.price = 25;
  potion.weight = 100;
  Spec cape{kDemoCape, "Traveller's Cape"};
  cape.equip_position = 12;
  cape.max_durability = 400;
  cape.price = 200;
  cape.weight = 400;
  Spec helm{kDemoHelm, "Leather Helm"};
  helm.equip_position = 1;
  helm.effect_value = {3, 0, 0, 0, 0, 0};
  helm.max_durability = 300;
  helm.price = 150;
  helm.weight = 600;
  Spec weapon_stone{kDemoWeaponStone, "Stone of Ziruzi"};
  weapon_stone.stackable = 1;
  weapon_stone.price = 1000;
  Spec armour_stone{kDemoArmourStone, "Stone of Vizori"};
  armour_stone.stackable = 1;
  armour_stone.price = 1000;
  Spec hero_cape{kDemoHeroCape, "Hero Cape"};
  hero_cape.equip_position = 12;
  hero_cape.effect_value = {6, 2, 0, 0, 0, 0};
  hero_cape.max_durability = 400;
  hero_cape.price = 5000;
  hero_cape.weight = 500;
  hero_cape.required_stats = {0, 12, 0, 0, 0};
  Spec godly_cape{kDemoGodlyCape, "Godly Cape"};
  godly_cape.equip_position = 12;
  godly_cape.effect_value = {12, 5, 0, 0, 0, 0};
  godly_cape.max_durability = 800;
  godly_cape.price = 20000;
  godly_cape.weight = 500;
  Spec godly_stone{kDemoGodlyStone, "Godly Stone"};
  godly_stone.price = 5000;
  Spec magic_trap{kDemoMagicTrap, "Magic Trap"};
  magic_trap.stackable = 1;
  magic_trap.price = 250;
  magic_trap.weight = 200;
  Spec pendant{kDemoPendant, "Angelic Pendant (STR)"};
  pendant.type = 2;
  pendant.equip_position = 11;
  pendant.max_durability = 300;  // wearable: an item at durability 0 is refused
  pendant.price = 3000;
  pendant.weight = 100;
  Spec ring{kDemoRing, "Magic Ring"};
  ring.equip_position = 10;
  ring.price = 600;
  ring.weight = 50;
  Spec scroll{kDemoScroll, "Recall Scroll"};
  scroll.type = 1;
  scroll.stackable = 1;
  scroll.price = 80;
  scroll.weight = 20;
  // Its durability is the seconds it can still burn.
  Spec fire_torch{kDemoFireTorch, "Fire Torch"};
  fire_torch.equip_position = 15;
  fire_torch.max_durability = 600;
  fire_torch.price = 400;
  fire_torch.weight = 300;
  // Its damage is the third effect value alone: 15.
  Spec staff{kDemoStaff, "Oak Staff"};
  staff.equip_position = 8;
  staff.item_kind = 7;
  staff.effect_value = {2, 6, 15, 0, 0, 0};
  staff.max_durability = 800;
  staff.price = 1200;
  staff.weight = 1000;
  staff.extra_byte_a = 2;
  staff.required_stats = {0, 0, 0, 12, 0};
  // Body clothing for women, and leggings that are a skirt.
  Spec bodice = clothing(kDemoBodice, "Linen Bodice", 2, 120);
  bodice.gender = 2;
  Spec skirt = clothing(kDemoSkirt, "Pleated Skirt", 4, 100);
  skirt.skirt = 1;
  std::vector<Spec> specs = {gold,         sword, shield, potion,    cape,       helm,        weapon_stone,
                             armour_stone, ring,  scroll, hero_cape, godly_cape, godly_stone, pendant,
                             fire_torch,   staff, bodice, skirt,  magic_trap};
  // The rod is held in both hands; its kind is the fishing rod's, which the
  // fishing key asks for.
  Spec rod{kDemoFishingRod, "Fishing Rod"};
  rod.equip_position = 9;
  rod.item_kind = 10;
  rod.max_durability = 300;
  rod.price = 150;
  rod.weight = 400;
  specs.push_back(rod);
  Spec caught{kDemoFish, kDemoCatch};
  caught.price = 30;
  caught.weight = 100;
  specs.push_back(caught);
  Spec coins{kDemoCoins, "Oathmere Coin"};
  coins.stackable = 1;
  specs.push_back(coins);
  // Mount items name their mount type in the first effect value.
  for (const auto& [id, name, type] : {std::tuple{kDemoHorseItem, "Horse Bridle", kDemoHorseType},
                                       std::tuple{kDemoWolfItem, "Wolf Collar", kDemoWolfType},
                                       std::tuple{kDemoWarhorseItem, "Warhorse Barding", kDemoWarhorseType}}) {
    Spec mount{id, name};
    // Used from the bag like any consumable, but never used up.
    mount.type = 1;
    mount.effect_type = 56;
    mount.effect_value = {static_cast<std::int16_t>(type), 0, 0, 0, 0, 0};
    mount.weight = 100;
    specs.push_back(mount);
  }
  for (const auto& [id, name] : {std::pair{kDemoHay, "Bundle of Hay"}, std::pair{kDemoRawMeat, "Raw Meat"},
                                 std::pair{kDemoFeast, "Royal Feast"}}) {
    Spec food{id, name};
    food.stackable = 1;
    food.price = 10;
    food.weight = 50;
    specs.push_back(food);
  }
  // The two hero's pieces the city hall officer hands over.
  for (const std::int16_t id : {kDemoHeroHelm, kDemoHeroHelmWoman}) {
    Spec piece{id, "Hero's Helm"};
    piece.equip_position = 1;
    piece.effect_value = {6, 0, 0, 0, 0, 0};
    piece.max_durability = 800;
    piece.weight = 900;
    specs.push_back(piece);
  }
  for (const std::int16_t id : {kDemoHeroHauberk, kDemoHeroHauberkWoman}) {
    Spec piece{id, "Hero's Hauberk"};
    piece.equip_position = 3;
    piece.effect_value = {8, 0, 0, 0, 0, 0};
    piece.max_durability = 900;
    piece.weight = 1200;
    specs.push_back(piece);
  }
  for (const auto& [id, name, position, defense] :
       {std::tuple{kDemoSetHelm, "Berserker's Helm", 1, 5}, std::tuple{kDemoSetPlate, "Berserker's Plate", 2, 9},
        std::tuple{kDemoSetHauberk, "Berserker's Hauberk", 3, 7},
        std::tuple{kDemoSetLeggings, "Berserker's Leggings", 4, 6}}) {
    Spec piece{id, name};
    piece.equip_position = static_cast<std::int8_t>(position);
    piece.effect_value = {static_cast<std::int16_t>(defense), 0, 0, 0, 0, 0};
    piece.max_durability = 800;
    piece.weight = 1000;
    specs.push_back(piece);
  }
  // The fish give a timed buff (their first effect value names its row);
  // the grilled fish restores a little HP.
  for (const auto& [id, name, row, price] : {std::tuple{kDemoSilverTrout, "Silver Trout", 1, 40},
                                             std::tuple{kDemoGoldenCarp, "Golden Carp", 6, 150},
                                             std::tuple{kDemoMoonEel, "Moon Eel", 9, 900}}) {
    Spec fish{id, name};
    fish.type = 1;
    fish.stackable = 1;
    fish.effect_type = 55;
    fish.effect_value = {static_cast<std::int16_t>(row), 0, 0, 0, 0, 0};
    fish.price = static_cast<std::uint32_t>(price);
    fish.weight = 100;
    specs.push_back(fish);
  }
  Spec grilled{kDemoGrilledFish, "Grilled Fish"};
  grilled.type = 1;
  grilled.stackable = 1;
  grilled.effect_type = 7;
  grilled.price = 30;
  grilled.weight = 80;
  specs.push_back(grilled);
  for (Spec& item : gm_catalogue_specs()) specs.push_back(std::move(item));
  for (int kind = 1; kind <= kDemoPetKinds; ++kind) {
    Spec egg{demo_pet_egg(kind), kPetEggNames[kind - 1]};
    egg.weight = 100;
    specs.push_back(egg);
  }
  for (Spec& item : specs) {
    item.display_id = demo_display_id(item.id);
    if (item.equip_position > 0) item.appearance_class = static_cast<std::uint16_t>(demo_worn_appearance(item.id));
  }
  return specs;
}

std::vector<Bytes> demo_items() {
  std::vector<Bytes> items = {pictured(qm::test::item_record(1, "Short Sword", 0, 8), 1),
                              pictured(qm::test::item_record(2, "Red Potion"), 2),
                              pictured(qm::test::item_record(3, "Torch", 1, 14), 3)};
  for (const Spec& item : demo_item_specs()) items.push_back(qm::test::item_record(item));
  return items;
}

// A table of one message whose total is its record count.
std::vector<Bytes> whole_table(std::uint32_t id, const std::vector<Bytes>& records) {
  return {table_message(id, records, static_cast<std::uint16_t>(records.size()))};
}

StaticTables build_tables() {
  StaticTables t;
  t.messages[0] = whole_table(net::kMsgItemTable, demo_items());
  std::vector<Bytes> spells;
  std::vector<DemoSpell> offered(kDemoSpells.begin(), kDemoSpells.end());
  offered.push_back(kDemoShopSpell);
  for (const DemoSpell& spell : offered) {
    Bytes record = qm::test::spell_record(spell.id, spell.name);
    // The fire trap's spell is learned on entry like the trap kinds' and,
    // like theirs, not for sale.
    if (spell.id == kFireTrapSpell) record[kSpellOfferedAt] = 0;
    net::put_u16(record.data() + 33, static_cast<std::uint16_t>(spell.mana_cost));
    net::put_u16(record.data() + 35, static_cast<std::uint16_t>(spell.intelligence));
    if (spell.area[0] != 0) {
      for (std::size_t v = 0; v < spell.area.size(); ++v) {
        net::put_u16(record.data() + 42 + 2 * v, static_cast<std::uint16_t>(spell.area[v]));
      }
    }
    spells.push_back(std::move(record));
  }
  // The trap kinds' spells are named for the trap windows, known from the
  // start and not for sale; the spell book lists only the catalogue's.
  for (const DemoTrapSpell& spell : kDemoTrapSpells) {
    Bytes record = qm::test::spell_record(spell.id, spell.name);
    record[kSpellOfferedAt] = 0;
    // A trap takes no mana of its own; the magic tables show the cost.
    net::put_u16(record.data() + 33, 0);
    spells.push_back(std::move(record));
  }
  t.messages[1] = whole_table(net::kMsgMagicTable, spells);
  t.messages[2] = whole_table(net::kMsgSkillTable, demo_skill_records());
  std::vector<Bytes> npcs;
  for (const DemoNpcKind& kind : kDemoNpcKinds) {
    // No slaying category: these kinds are not hunted.
    npcs.push_back(qm::test::npc_record(kind.npc_type, kind.owner_type, kind.table_name, -1));
  }
  npcs.push_back(qm::test::npc_record(kOfficerMarkNpcType, kOfficerMarkSpriteType, kOfficerMarkName, -1));
  for (const DemoBossKind& kind : kDemoBossKinds) {
    npcs.push_back(qm::test::npc_record(kind.npc_type, static_cast<std::uint16_t>(kind.npc_type), kind.table_name, -1));
  }
  for (const DemoStructureKind& kind : kDemoStructureKinds) {
    npcs.push_back(qm::test::npc_record(kind.npc_type, static_cast<std::uint16_t>(kind.npc_type), kind.table_name, -1));
  }
  npcs.push_back(qm::test::npc_record(kManaStoneKind.npc_type, static_cast<std::uint16_t>(kManaStoneKind.npc_type),
                                      kManaStoneKind.table_name, -1));
  // The creature the equipped pet walks the map as.
  npcs.push_back(qm::test::npc_record(kPetNpcType, kPetOwnerType, kPetTableName, -1));
  t.messages[3] = whole_table(net::kMsgNpcTable, npcs);
  t.messages[4] = whole_table(net::kMsgMapNameTable, {qm::test::map_name_record(kDemoMapKey, kDemoMapDisplayName)});
  t.messages[5] = {qm::test::balance_message(qm::test::balance_payload(
      {{"max_hp", std::to_string(kPlayerHitPoints), ""},
       {"max_mp", std::to_string(kDemoMaxMp), ""},
       {"max_sp", std::to_string(kDemoMaxSp), ""},
       {"level_exp", std::to_string(kDemoExperiencePerLevel) + " * level", ""},
       // Stones carried: five per point of strength, as its tooltip says.
       {"max_load", "(str + angelic_str) * 5 + level * 2", ""}},
      {}))};
  t.messages[6] = whole_table(net::kMsgColorPalette, {qm::test::palette_record(0, 255, 255, 255),
                                                      qm::test::palette_record(1, 200, 40, 40),
                                                      qm::test::palette_record(2, 40, 160, 60),
                                                      qm::test::palette_record(3, 50, 80, 200)});
  // The client keeps the attribute table once the kind-1 part arrives, so it
  // comes last.
  t.messages[7] = {qm::test::attribute_message(0, {{1, 10, 1}, {2, 12, 1}}),
                   qm::test::attribute_message(1, {{1, 5, 1}})};
  for (int n = 0; n < kStaticTableCount; ++n) t.hashes[n] = table_hash(t.messages[n]);
  return t;
}

}  // namespace

std::string table_hash(const std::vector<Bytes>& messages) {
  Bytes image;
  for (const Bytes& message : messages) {
    image.push_back(static_cast<std::uint8_t>(message.size() & 0xFF));
    image.push_back(static_cast<std::uint8_t>((message.size() >> 8) & 0xFF));
    image.insert(image.end(), message.begin(), message.end());
  }
  return qm::common::crypto::sha256_hex(image.data(), image.size());
}

DemoItemTerms demo_item_terms(std::int16_t id) {
  static const std::vector<Spec> specs = demo_item_specs();
  for (const Spec& item : specs) {
    if (item.id == id) return {item.price, item.max_durability, item.stackable != 0, item.equip_position, item.name};
  }
  return {};
}

bool in_demo_item_table(std::int16_t id) {
  // The first three are plain records, the rest described.
  if (id >= 1 && id <= 3) return true;
  static const std::vector<Spec> specs = demo_item_specs();
  return std::any_of(specs.begin(), specs.end(), [id](const Spec& item) { return item.id == id; });
}

std::int16_t demo_mount_item(int mount_type) {
  static const std::vector<Spec> specs = demo_item_specs();
  constexpr std::int16_t kMountItemKind = 56;
  for (const Spec& item : specs) {
    if (item.effect_type == kMountItemKind && item.effect_value[0] == mount_type) return item.id;
  }
  return 0;
}

const std::vector<DemoItemEntry>& demo_item_list() {
  // Read back from the records sent, so the list says what the client reads.
  static const std::vector<DemoItemEntry> list = [] {
    constexpr std::size_t kNameAt = 2;
    constexpr std::size_t kNameWidth = 42;
    constexpr std::size_t kEffectKindAt = 48;
    std::vector<DemoItemEntry> out;
    for (const Bytes& record : demo_items()) {
      if (record.size() < kEffectKindAt + 2) continue;
      DemoItemEntry entry;
      entry.id = static_cast<std::int16_t>(net::get_u16(record.data()));
      entry.effect_kind = static_cast<std::int16_t>(net::get_u16(record.data() + kEffectKindAt));
      const std::uint8_t* name = record.data() + kNameAt;
      entry.name.assign(name, std::find(name, name + kNameWidth, std::uint8_t{0}));
      out.push_back(std::move(entry));
    }
    std::sort(out.begin(), out.end(), [](const DemoItemEntry& a, const DemoItemEntry& b) { return a.id < b.id; });
    return out;
  }();
  return list;
}

const StaticTables& server_tables() {
  static const StaticTables tables = build_tables();
  return tables;
}

}  // namespace qm::dev_world
