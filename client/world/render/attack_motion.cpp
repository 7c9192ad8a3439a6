// Which sprite motion a player attacks with: the ranged motion for weapons
// of that attack style, the two-handed swing when every sheet of it is
// there, else the common swing.
#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/windows/items/item.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/motion_drawers.h"

namespace {

constexpr int kCommonSwing = 6;
constexpr int kRangedSwing = 7;
constexpr int kTwoHandSwing = 12;
constexpr int kTwoHandPosition = 9;
// A hand item's appearance class is its attack style: 6 shoots.
constexpr int kRangedAttackStyle = 6;

const CItem* right_hand_item(const CGame& game, const CEntityRenderState& state) {
  const int id = state.equipment[kPairRightHand].item_id;
  return id > 0 ? game.get_item_config(id) : nullptr;
}

// -1 means no layer; any other number must name a sheet with a frame.
bool sheet_ready(const SpriteTable& table, int number) {
  if (number == -1) return true;
  if (number < 0) return false;
  const qm::shared::sprite::ISprite* sheet = table.get(static_cast<std::uint64_t>(number));
  return sheet != nullptr && sheet->frame_count() > 0;
}

}  // namespace

int two_hand_attack_motion(const CGame& game, const CEntityRenderState& state) {
  const CItem* item = right_hand_item(game, state);
  if (item == nullptr || item->equip_position != kTwoHandPosition) return kCommonSwing;
  EquipmentIndices indices;
  build_player_equipment_indices(indices, state, kTwoHandSwing, true, true);
  if (indices.body < 0 || state.direction < 1 || state.direction > 8) return kCommonSwing;
  for (int number : {indices.body + state.direction - 1, indices.underwear, indices.hair}) {
    if (!sheet_ready(game.sprites, number)) return kCommonSwing;
  }
  for (int number : {indices.body_item, indices.arms, indices.leggings, indices.boots,
                     indices.right_hand, indices.left_hand, indices.back, indices.head}) {
    if (!sheet_ready(game.equipment_sprites, number)) return kCommonSwing;
  }
  return kTwoHandSwing;
}

int player_attack_motion(const CGame& game, const CEntityRenderState& state) {
  const CItem* item = right_hand_item(game, state);
  if (item != nullptr && item->appearance_class == kRangedAttackStyle) return kRangedSwing;
  return two_hand_attack_motion(game, state);
}
