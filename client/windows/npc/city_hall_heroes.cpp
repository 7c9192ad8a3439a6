/*
 * Holds the hero equipment tables and decides what a player can buy from them. Sets refer to
 * pieces by their index in kHeroPieces, and a variant from variant_index picks the display and
 * item id within a piece. purchase_plan combines these with the player's inventory, contribution
 * and enemy kills. Nothing here changes the player or sends anything.
 */
#include "client/windows/npc/city_hall_heroes.h"

#include <utility>

#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace city_hall {

// The row number is the piece's identity in kSetPieces, Plan::pieces and kCatalystPiece, so rows
// cannot be reordered on their own.
const std::array<HeroPiece, kPieces> kHeroPieces = {{
    {"Hauberk", 100, 0, {23, 23, 22, 22}, {419, 420, 421, 422}, "Hero's Hauberk (EK 100 - Contrib 10)"},
    {"Cap", 100, 0, {9, 9, 8, 8}, {407, 408, 409, 410}, "Hero's Cap (EK 100 - Contrib 20)"},
    {"Helm", 150, 0, {7, 7, 6, 6}, {403, 404, 405, 406}, "Hero's Helm (EK 150 - Contrib 20)"},
    {"Leggings", 150, 0, {29, 29, 28, 28}, {423, 424, 425, 426}, "Hero's Leggings (EK 150 - Contrib 15)"},
    {"Robe", 200, 0, {19, 19, 18, 18}, {415, 416, 417, 418}, "Hero's Robe (EK 200 - Contrib 20)"},
    {"Cape", 300, 0, {84, 84, 85, 85}, {400, 400, 401, 401}, "Hero's Cape (EK 300)"},
    {"Armor", 300, 0, {17, 17, 16, 16}, {411, 412, 413, 414}, "Hero's Armor (EK 300 - Contrib 30)"},
    {"Hood", 150, 0, {607, 607, 608, 608}, {6029, 6030, 854, 855}, "Hero's Hood (EK 150)"},
    {"Hide", 250, 0, {609, 609, 610, 610}, {834, 835, 6027, 6028}, "Hero's Hide (EK 250)"},
    {"Hero Cape Catalyst", 200, 0, {451, 451, 451, 451}, {6517, 6517, 6517, 6517}, "Hero Cape Catalyst"},
}};

const std::array<const char*, kSets> kSetLabels = {"Hero Warrior", "Hero Mage", "Hero Archer"};

const std::array<std::array<int, kSetSize>, kSets> kSetPieces = {{
    {2, 6, 3, 0, 5, 9},
    {1, 4, 3, 0, 5, 9},
    {7, 8, 3, 0, 5, 9},
}};

int set_tab(int tab) { return tab >= 0 && tab < kSets ? tab : 0; }

// A clear flag with type 5 gives 3; a set flag with type 2 gives 0.
int variant_index(std::uint8_t vuzariv_flag, std::int16_t appearance_type) {
  return (vuzariv_flag == 0 ? 2 : 0) + (appearance_type > 3 ? 1 : 0);
}

bool affordable(const HeroPiece& piece, std::int32_t ek, std::int32_t contribution) {
  // A contribution need of 0 means no check, so even a negative contribution passes.
  return ek >= piece.ek_cost && (piece.contribution_needed == 0 || contribution >= piece.contribution_needed);
}

bool owned(const CPlayer& player, const HeroPiece& piece, int variant) {
  // The mask keeps the index within the four ids whatever variant is passed.
  const std::int16_t id = piece.item_ids[static_cast<std::size_t>(variant & 3)];
  for (const auto& item : player.inventory) {
    if (item != nullptr && item->id > 0 && item->id == id) return true;
  }
  return false;
}

Plan purchase_plan(const CPlayer& player, int tab, int variant) {
  std::vector<int> candidates;
  for (const int p : kSetPieces[static_cast<std::size_t>(set_tab(tab))]) {
    const HeroPiece& piece = kHeroPieces[static_cast<std::size_t>(p)];
    if (owned(player, piece, variant)) continue;
    if (piece.contribution_needed != 0 && player.contribution < piece.contribution_needed) continue;
    candidates.push_back(p);
  }
  // The officer's own order: a swap whenever a later piece is cheaper.
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    for (std::size_t j = i + 1; j < candidates.size(); ++j) {
      if (kHeroPieces[static_cast<std::size_t>(candidates[j])].ek_cost <
          kHeroPieces[static_cast<std::size_t>(candidates[i])].ek_cost) {
        std::swap(candidates[i], candidates[j]);
      }
    }
  }
  Plan plan;
  // With none of tab 0 owned, the order becomes pieces 0, 3, 2, 9, 5, 6 at 100, 150, 150, 200,
  // 300, 300; 450 EK buys the first three for 400, and the 50 left ends the plan.
  std::int32_t budget = player.enemy_kills;
  for (const int p : candidates) {
    const HeroPiece& piece = kHeroPieces[static_cast<std::size_t>(p)];
    // Costs ascend from here, so no later piece could fit either.
    if (budget < piece.ek_cost) break;
    plan.pieces.push_back(p);
    plan.item_ids.push_back(piece.item_ids[static_cast<std::size_t>(variant & 3)]);
    plan.total += piece.ek_cost;
    budget -= piece.ek_cost;
  }
  return plan;
}

}  // namespace city_hall
