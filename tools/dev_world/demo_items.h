// What each item of the demo world looks like: the server's item table gives
// every item a display id, and the generated item sprite metadata points that
// display id at a picture of the item atlas.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

// The item atlas's pictures, one frame each, in this order.
enum class ItemIcon : std::int16_t {
  sword,
  potion,
  shield,
  ring,
  scroll,
  gem,
  bag,
  torch,
  coins,
  cape,
  weapon_stone,
  armour_stone,
  helm,
  trap,
  egg,
};
inline constexpr int kItemIconCount = 15;

struct DemoItemArt {
  std::int16_t item = 0;
  std::int16_t display_id = -1;
  ItemIcon icon = ItemIcon::bag;
};
// Display ids are the item ids: one picture per item.
inline constexpr std::array<DemoItemArt, 70> kDemoItemArt{{
    {1, 1, ItemIcon::sword},
    {2, 2, ItemIcon::potion},
    {3, 3, ItemIcon::torch},
    {kDemoSword, kDemoSword, ItemIcon::sword},
    {kDemoShield, kDemoShield, ItemIcon::shield},
    {kDemoPotion, kDemoPotion, ItemIcon::potion},
    {kDemoCape, kDemoCape, ItemIcon::cape},
    {kDemoGold, kDemoGold, ItemIcon::coins},
    {kDemoWeaponStone, kDemoWeaponStone, ItemIcon::weapon_stone},
    {kDemoArmourStone, kDemoArmourStone, ItemIcon::armour_stone},
    {kDemoHelm, kDemoHelm, ItemIcon::helm},
    {kDemoHeroCape, kDemoHeroCape, ItemIcon::cape},
    {kDemoGodlyCape, kDemoGodlyCape, ItemIcon::cape},
    {kDemoGodlyStone, kDemoGodlyStone, ItemIcon::gem},
    {kDemoPendant, kDemoPendant, ItemIcon::ring},
    {kDemoRing, kDemoRing, ItemIcon::ring},
    {kDemoScroll, kDemoScroll, ItemIcon::scroll},
    {kDemoFireTorch, kDemoFireTorch, ItemIcon::torch},
    {kDemoStaff, kDemoStaff, ItemIcon::torch},
    {kDemoBodice, kDemoBodice, ItemIcon::cape},
    {kDemoSkirt, kDemoSkirt, ItemIcon::cape},
    {kDemoHeroHelm, kDemoHeroHelm, ItemIcon::helm},
    {kDemoHeroHelmWoman, kDemoHeroHelmWoman, ItemIcon::helm},
    {kDemoHeroHauberk, kDemoHeroHauberk, ItemIcon::cape},
    {kDemoHeroHauberkWoman, kDemoHeroHauberkWoman, ItemIcon::cape},
    {kDemoSetHelm, kDemoSetHelm, ItemIcon::helm},
    {kDemoSetPlate, kDemoSetPlate, ItemIcon::cape},
    {kDemoSetHauberk, kDemoSetHauberk, ItemIcon::cape},
    {kDemoSetLeggings, kDemoSetLeggings, ItemIcon::cape},
    {kDemoMagicTrap, kDemoMagicTrap, ItemIcon::trap},
    {kDemoCoins, kDemoCoins, ItemIcon::coins},
    {kDemoHorseItem, kDemoHorseItem, ItemIcon::scroll},
    {kDemoWolfItem, kDemoWolfItem, ItemIcon::scroll},
    {kDemoWarhorseItem, kDemoWarhorseItem, ItemIcon::scroll},
    {kDemoHay, kDemoHay, ItemIcon::bag},
    {kDemoRawMeat, kDemoRawMeat, ItemIcon::gem},
    {kDemoFeast, kDemoFeast, ItemIcon::potion},
    {kDemoFishingRod, kDemoFishingRod, ItemIcon::torch},
    {kDemoFish, kDemoFish, ItemIcon::gem},
    {kDemoSilverTrout, kDemoSilverTrout, ItemIcon::gem},
    {kDemoGoldenCarp, kDemoGoldenCarp, ItemIcon::gem},
    {kDemoMoonEel, kDemoMoonEel, ItemIcon::gem},
    {kDemoGrilledFish, kDemoGrilledFish, ItemIcon::potion},
    {kDemoKnightSword, kDemoKnightSword, ItemIcon::sword},
    {kDemoHuntingBow, kDemoHuntingBow, ItemIcon::sword},
    {kDemoWarHammer, kDemoWarHammer, ItemIcon::sword},
    {kDemoThrowingAxe, kDemoThrowingAxe, ItemIcon::sword},
    {kDemoOakWand, kDemoOakWand, ItemIcon::torch},
    {kDemoEmberWand, kDemoEmberWand, ItemIcon::torch},
    {kDemoIronwoodHelmMan, kDemoIronwoodHelmMan, ItemIcon::helm},
    {kDemoIronwoodHelmWoman, kDemoIronwoodHelmWoman, ItemIcon::helm},
    {kDemoIronwoodMailMan, kDemoIronwoodMailMan, ItemIcon::cape},
    {kDemoIronwoodMailWoman, kDemoIronwoodMailWoman, ItemIcon::cape},
    {kDemoIronwoodCape, kDemoIronwoodCape, ItemIcon::cape},
    {kDemoIronwoodRobeMan, kDemoIronwoodRobeMan, ItemIcon::cape},
    {kDemoIronwoodRobeWoman, kDemoIronwoodRobeWoman, ItemIcon::cape},
    {kDemoIronwoodHoodMan, kDemoIronwoodHoodMan, ItemIcon::helm},
    {kDemoIronwoodHoodWoman, kDemoIronwoodHoodWoman, ItemIcon::helm},
    {demo_pet_egg(1), demo_pet_egg(1), ItemIcon::egg},
    {demo_pet_egg(2), demo_pet_egg(2), ItemIcon::egg},
    {demo_pet_egg(3), demo_pet_egg(3), ItemIcon::egg},
    {demo_pet_egg(4), demo_pet_egg(4), ItemIcon::egg},
    {demo_pet_egg(5), demo_pet_egg(5), ItemIcon::egg},
    {demo_pet_egg(6), demo_pet_egg(6), ItemIcon::egg},
    {demo_pet_egg(7), demo_pet_egg(7), ItemIcon::egg},
    {demo_pet_egg(8), demo_pet_egg(8), ItemIcon::egg},
    {demo_pet_egg(9), demo_pet_egg(9), ItemIcon::egg},
    {demo_pet_egg(10), demo_pet_egg(10), ItemIcon::egg},
    {demo_pet_egg(11), demo_pet_egg(11), ItemIcon::egg},
    {demo_pet_egg(12), demo_pet_egg(12), ItemIcon::egg},
}};

// The picture the client draws on every trap tile it knows: not an item of
// the world, so it has a display id of its own.
inline constexpr std::int16_t kTrapMarkerDisplayId = 313;

// The display id of a demo item, -1 (no picture) for any other.
constexpr std::int16_t demo_display_id(std::int16_t item) {
  for (const DemoItemArt& art : kDemoItemArt) {
    if (art.item == item) return art.display_id;
  }
  return -1;
}

// What a worn item looks like on the figure: the item's definition names an
// appearance, whose metadata entry points at a sheet of worn poses (twelve
// poses, then the same for women). One sheet per picture kind, from this id.
inline constexpr std::int16_t kFirstWornAppearance = 2000;
inline constexpr const char* kWornSheetPrefix = "worn_";
inline constexpr std::uint32_t kWornSheetSprites = 24;
constexpr std::int16_t demo_worn_appearance(std::int16_t item) {
  for (const DemoItemArt& art : kDemoItemArt) {
    if (art.item == item) return static_cast<std::int16_t>(kFirstWornAppearance + static_cast<int>(art.icon));
  }
  return static_cast<std::int16_t>(kFirstWornAppearance + static_cast<int>(ItemIcon::bag));
}
// The worn sheet of picture kind `icon`, below the items folder.
inline std::string worn_sheet_name(int icon) { return kWornSheetPrefix + std::to_string(icon); }

}  // namespace qm::dev_world
