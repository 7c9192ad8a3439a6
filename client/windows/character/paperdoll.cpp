// The CHARACTER page's equipment: the paperdoll (the body with every worn
// layer, hit-tested on its pixels), the thirteen slot boxes with icons,
// durability bars and the quiver count, and the tooltip of what is hovered.
#include <algorithm>
#include <cmath>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/effects/world_fx/fire_torch.h"
#include "client/render/backend.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/keep_on_screen.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/items/custom_dye.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_tooltip.h"
#include "client/world/player/player_record.h"
#include "client/world/tooltip/item_tooltip_builder.h"

namespace {

using qm::shared::render::RgbaColor;

// The anchor of the figure from the window corner. Body, hair and underwear add the body offset to
// it, worn layers the layer offset.
constexpr int kOriginDx = 104;
constexpr int kOriginDy = 278;
// With the origin this puts a layer at 104 - 74 = 30 and 278 - 235 = 43 from the window corner,
// plus its own offset. The hit test subtracts the same numbers that the drawing adds, so both have
// to use these constants.
constexpr int kLayerDx = -74;
constexpr int kLayerDy = -235;
constexpr int kBodyDx = 97;
constexpr int kBodyDy = 26;
constexpr std::uint64_t kMaleBody = 200;
constexpr std::uint64_t kFemaleBody = 240;
constexpr std::uint64_t kMaleHair = 218;
constexpr std::uint64_t kFemaleHair = 258;
constexpr std::uint64_t kMaleUnderwear = 219;
constexpr std::uint64_t kFemaleUnderwear = 259;
// Places of the hair style, hair colour and underwear in the player's drawing bytes.
constexpr std::size_t kHairStyleByte = 0;
constexpr std::size_t kHairColourByte = 1;
constexpr std::size_t kUnderwearByte = 2;
constexpr int kAtlasWorn = 0;
constexpr int kAtlasPack = 2;
constexpr int kCarriedSlots = 50;
// Opacity of a locked item on the paperdoll, with and without a colour of its own. Icons use
// kLockedIcon for both.
constexpr float kLockedTinted = 0.7f;
constexpr float kLocked = 0.25f;
constexpr float kLockedIcon = 0.35f;
constexpr float kHighlight = 0.6f;
constexpr RgbaColor kBoxFill{8, 8, 10, 235};
constexpr RgbaColor kBoxHover{212, 166, 74, 255};
constexpr RgbaColor kBoxEdge{84, 70, 46, 230};
constexpr RgbaColor kBoxInner{212, 166, 74, 90};
constexpr RgbaColor kQuiverCount{240, 230, 200, 255};
constexpr RgbaColor kBarBack{30, 30, 30, 230};
constexpr RgbaColor kTorchBar{255, 150, 40, 255};
constexpr RgbaColor kBarGood{64, 178, 72, 255};
constexpr RgbaColor kBarWorn{222, 150, 40, 255};
constexpr RgbaColor kBarLow{205, 52, 40, 255};
constexpr std::uint32_t kTooltipNote = 0xFFB4B4B4u;
constexpr char kUnequipHint[] = "Double-click to unequip.";
constexpr std::uint8_t kRightBottom = 2 | 8;

// The item in an inventory slot, or null for an empty slot, a slot outside 0..49 or no player.
// Equipment maps hold -1 for an empty position, so callers can pass their entries straight in. The
// inventory keeps ownership of the item.
const CItem* carried(const CGame& game, int slot) {
  if (game.player == nullptr || slot < 0 || slot >= kCarriedSlots) return nullptr;
  return game.player->inventory[static_cast<std::size_t>(slot)].get();
}

// The tint and dye of an item, as both the paperdoll and the icons draw it.
qm::shared::sprite::SpriteDrawParams item_params(const CGame& game, const CItem& item, bool locked, float locked_alpha) {
  qm::shared::sprite::SpriteDrawParams params;
  const bool coloured = item.colour != 0 || item.dye != 0;
  if (item.colour != 0) {
    const auto& entry = game.palette[item.colour];
    params.tint = true;
    params.tint_r = entry[0];
    params.tint_g = entry[1];
    params.tint_b = entry[2];
    // The dye goes on last, over the tint the palette entry has just set.
    if (item.dye != 0) apply_custom_dye(params, item.dye);
  }
  // A locked_alpha above zero wins, as for icons with 0.35. The paperdoll passes 0 and gets 0.7
  // for a coloured or dyed item and 0.25 for a plain one.
  if (locked) params.alpha = locked_alpha > 0.0f ? locked_alpha : (coloured ? kLockedTinted : kLocked);
  return params;
}

std::string with_thousands(std::uint64_t value) { return format_number_grouped(value); }

}  // namespace

int DialogBox_Character::slot_item_index(int box, const EquipmentMap& map) { return equipment::box_slot(box, map); }

// Returns the box the mouse is in, or kNoBox. The highlight and the tooltip's item lookup both
// start from it.
int DialogBox_Character::slot_under_mouse() const {
  for (int box = 0; box < equipment::kBoxes; ++box) {
    const equipment::Box b = equipment::box_at(box);
    if (mouse_in(b.x, b.y, equipment::kBoxSize, equipment::kBoxSize)) return box;
  }
  return equipment::kNoBox;
}

// Returns the equipment position whose picture is under the mouse, or 0 for none. The layers are
// tried in the reverse of their drawing order, so the one seen on top wins. While the mount
// preview is shown the paperdoll is not there to be hit, and the answer is 0.
int DialogBox_Character::paperdoll_hit_test(const EquipmentMap& map) const {
  if (game == nullptr || game->player == nullptr) return 0;
  const int look = game->player->appearance_type;
  if (!equipment::has_paperdoll(look) || mount_preview_id() != 0 || !mouse_in(8, 86, 192, 216)) return 0;
  const bool female = equipment::is_female(look);
  const bool boots_first = equipment::boots_first(*game, map, female);
  // The mouse is moved into the layers' own space by undoing the offsets of draw_paperdoll; each
  // layer's own offset goes to hit_test separately.
  const int lx = scaled_mouse_x() - x - kOriginDx - kLayerDx;
  const int ly = scaled_mouse_y() - y - kOriginDy - kLayerDy;
  const auto hit = [&](const equipment::Layer& layer) {
    const CItem* item = carried(*game, map[static_cast<std::size_t>(layer.position)]);
    const CItem* definition = item != nullptr ? game->get_item_config(item->id) : nullptr;
    if (definition == nullptr) return false;
    const ItemDraw picture = game->get_item_draw(definition->display_id, kAtlasWorn, female ? 1 : 0);
    if (picture.sprite == nullptr) return false;
    // Tries the 25 points within two pixels of the mouse, so thin items such as a blade can be hit
    // without pointing at an exact pixel.
    for (int i = -2; i <= 2; ++i) {
      for (int j = -2; j <= 2; ++j) {
        if (picture.sprite->hit_test(layer.dx, layer.dy, picture.frame, lx + j, ly + i)) return true;
      }
    }
    return false;
  };
  const auto& table = equipment::layers(female);
  for (int row = equipment::kLayers - 1; row >= 0; --row) {
    const equipment::Layer& layer = table[static_cast<std::size_t>(row)];
    // In this case the boots are drawn beneath all other layers. Their usual row is skipped here
    // and they are tried last, below.
    if (boots_first && layer.position == equipment::kBootsFirst.position) continue;
    if (hit(layer)) return layer.position;
  }
  if (boots_first && hit(equipment::kBootsFirst)) return equipment::kBootsFirst.position;
  return 0;
}

// Returns the inventory slot of the item pointed at, or -1. A box is asked before the paperdoll,
// and a slot counts only when it really holds an item.
int DialogBox_Character::item_under_mouse(const EquipmentMap& map) const {
  const int box = slot_under_mouse();
  int slot = -1;
  if (box != equipment::kNoBox) {
    slot = slot_item_index(box, map);
  } else if (const int position = paperdoll_hit_test(map); position > 0) {
    slot = map[static_cast<std::size_t>(position)];
  }
  return carried(*game, slot) != nullptr ? slot : -1;
}

// Paints from the bottom up: body, hair, underwear, then the worn layers in table order. The
// highlighted position is found first, as draw_layer needs it while painting.
void DialogBox_Character::draw_paperdoll(int px, int py, const EquipmentMap& map) {
  if (game == nullptr || game->player == nullptr) return;
  const CPlayer& player = *game->player;
  const int look = player.appearance_type;
  if (!equipment::has_paperdoll(look)) return;
  const bool female = equipment::is_female(look);
  const int ox = px + kOriginDx;
  const int oy = py + kOriginDy;

  int highlighted = 0;
  if (const int box = slot_under_mouse(); box != equipment::kNoBox) {
    const int slot = slot_item_index(box, map);
    // Goes back from the hovered box's slot to the position that is drawn. The test for slot >= 0
    // matters: an empty box has -1, which would otherwise match the first empty position in the
    // map.
    for (int p = 0; p < static_cast<int>(map.size()) && slot >= 0; ++p) {
      if (map[static_cast<std::size_t>(p)] == slot) {
        highlighted = p;
        break;
      }
    }
  } else {
    highlighted = paperdoll_hit_test(map);
  }

  if (auto* body = game->sprites.get(female ? kFemaleBody : kMaleBody)) {
    // Each sex has its own sprite with frames from 0, so the appearance number is shifted: 2 for a
    // man and 5 for a woman both give frame 1.
    body->draw(ox + kBodyDx, oy + kBodyDy, female ? look - 4 : look - 1, nullptr);
  }
  // Hair is drawn only while nothing is worn at position 1.
  if (map[1] == -1) {
    if (auto* hair = game->sprites.get(female ? kFemaleHair : kMaleHair)) {
      qm::shared::sprite::SpriteDrawParams params;
      const auto& entry = game->palette[player.drawing[kHairColourByte]];
      params.tint = true;
      params.tint_r = entry[0];
      params.tint_g = entry[1];
      params.tint_b = entry[2];
      hair->draw(ox + kBodyDx, oy + kBodyDy, player.drawing[kHairStyleByte], &params);
    }
  }
  if (auto* underwear = game->sprites.get(female ? kFemaleUnderwear : kMaleUnderwear)) {
    underwear->draw(ox + kBodyDx, oy + kBodyDy, player.drawing[kUnderwearByte], nullptr);
  }

  const InventoryManager& rules = InventoryManager::instance();
  // Draws one worn item and leaves out positions that are empty or have no definition or picture,
  // the same tests the hit test makes.
  const auto draw_layer = [&](const equipment::Layer& layer) {
    const int slot = map[static_cast<std::size_t>(layer.position)];
    const CItem* item = carried(*game, slot);
    const CItem* definition = item != nullptr ? game->get_item_config(item->id) : nullptr;
    if (definition == nullptr) return;
    const ItemDraw picture = game->get_item_draw(definition->display_id, kAtlasWorn, female ? 1 : 0);
    if (picture.sprite == nullptr) return;
    const bool locked = rules.is_slot_locked(slot);
    qm::shared::sprite::SpriteDrawParams params = item_params(*game, *item, locked, 0.0f);
    const int lx = ox + layer.dx + kLayerDx;
    const int ly = oy + layer.dy + kLayerDy;
    picture.sprite->draw(lx, ly, picture.frame, &params);
    // The highlight is the same picture painted a second time over itself with another blend mode,
    // keeping its tint. A locked item gets none.
    if (layer.position == highlighted && !locked) {
      params.alpha = kHighlight;
      params.blend_mode = 1;
      picture.sprite->draw(lx, ly, picture.frame, &params);
    }
  };
  const bool boots_first = equipment::boots_first(*game, map, female);
  // Must match paperdoll_hit_test: when boots_first holds, the boots go under everything and their
  // usual row is left out, or they would be painted twice.
  if (boots_first) draw_layer(equipment::kBootsFirst);
  for (const equipment::Layer& layer : equipment::layers(female)) {
    if (boots_first && layer.position == equipment::kBootsFirst.position) continue;
    draw_layer(layer);
  }
}

// Draws the item centred in a square and returns where and how large, so that the torch glow can
// follow the icon. With no item or picture it returns a default place.
DialogBox_Character::IconPlace DialogBox_Character::draw_item_icon(int slot, int px, int py, int size) {
  const CItem* item = carried(*game, slot);
  const CItem* definition = item != nullptr ? game->get_item_config(item->id) : nullptr;
  if (definition == nullptr) return {};
  const ItemDraw picture = game->get_item_draw(definition->display_id, kAtlasPack, definition->gender == 2 ? 1 : 0);
  if (picture.sprite == nullptr) return {};
  const auto frame = picture.sprite->frame_rect(picture.frame);
  float e = 1.0f;
  if (frame.width != 0 && frame.height != 0) {
    // Shrinks to leave three pixels on each side and never enlarges. In a square of 36 a frame of
    // 60 by 30 gets min(1, 0.5, 1) = 0.5, is drawn 30 by 15 and starts at 3, 10. A frame without
    // size skips the division.
    e = std::min({1.0f, static_cast<float>(size - 6) / frame.width, static_cast<float>(size - 6) / frame.height});
  }
  qm::shared::sprite::SpriteDrawParams params =
      item_params(*game, *item, InventoryManager::instance().is_slot_locked(slot), kLockedIcon);
  params.scale = e;
  // The corner is worked out here from the frame's size, so the sprite's own pivot would shift the
  // icon off centre.
  params.ignore_pivot = true;
  const int ix = px + (size - static_cast<int>(frame.width * e)) / 2;
  const int iy = py + (size - static_cast<int>(frame.height * e)) / 2;
  picture.sprite->draw(ix, iy, picture.frame, &params);
  return {ix, iy, e};
}

// Every box gets its background and edge, even when empty; the rest is drawn only for an item with
// a definition. The order matters, as the glow, the count and the durability bar lie over the
// icon.
void DialogBox_Character::draw_equipment_slots(int px, int py, const EquipmentMap& map) {
  auto* renderer = qm::shared::render::get_renderer();
  for (int box = 0; box < equipment::kBoxes; ++box) {
    const equipment::Box b = equipment::box_at(box);
    const int bx = px + b.x;
    const int by = py + b.y;
    const int size = equipment::kBoxSize;
    const bool hovered = mouse_in(b.x, b.y, size, size);
    renderer->fill_rect(bx, by, size, size, &kBoxFill);
    renderer->draw_rect(bx, by, size, size, hovered ? &kBoxHover : &kBoxEdge, 1);
    if (hovered) renderer->draw_rect(bx + 1, by + 1, size - 2, size - 2, &kBoxInner, 1);
    const int slot = slot_item_index(box, map);
    const CItem* item = carried(*game, slot);
    const CItem* definition = item != nullptr ? game->get_item_config(item->id) : nullptr;
    if (definition == nullptr) continue;
    const IconPlace icon = draw_item_icon(slot, bx, by, size);
    if (box == equipment::kTorchBox && fire_torch_is_lit()) draw_torch_glow(icon.x, icon.y, icon.scale);
    if (box == equipment::kQuiverBox && definition->stackable != 0 && item->count != 0) {
      // The count stands at the bottom of the box, in a strip at least 13 high that grows with the
      // font's line height.
      const int h = std::max(13, qm::shared::text::get_line_height(0, 0));
      qm::shared::text::TextStyle style;
      style.color = kQuiverCount;
      const std::string count = with_thousands(item->count);
      qm::shared::text::draw_text_in_rect(0, bx, by + size - h, 26, h, count.c_str(), &style, kRightBottom);
    }
    if (definition->max_durability > 0) {
      // The torch's burning time joins this bar with the torch panel.
      const bool torch = box == equipment::kTorchBox;
      // The cast comes before the division, which would otherwise drop the fraction. The clamp
      // keeps the bar inside the box when durability exceeds its maximum.
      const float ratio = std::clamp(static_cast<float>(item->durability) / definition->max_durability, 0.0f, 1.0f);
      renderer->fill_rect(bx, by + 30, size, 3, &kBarBack);
      // The limits belong to the lower colour: 0.5 is still kBarWorn and 0.25 already kBarLow. The
      // torch keeps its own colour at any ratio.
      const RgbaColor& fill = torch ? kTorchBar : ratio > 0.5f ? kBarGood : ratio > 0.25f ? kBarWorn : kBarLow;
      renderer->fill_rect(bx, by + 30, static_cast<int>(size * ratio), 3, &fill);
    }
  }
}

void DialogBox_Character::draw_item_tooltip(int slot, int mouse_x, int mouse_y) {
  const CItem* item = carried(*game, slot);
  if (item == nullptr) return;
  ItemTooltip tip = build_item_tooltip(*game, *item);
  // Added before measuring, so that the tooltip's size includes the hint when it is fitted to the
  // screen.
  tip.add_line(kUnequipHint, rgba(kTooltipNote));
  const auto [tw, th] = tip.measure(0);
  const ScreenSpot at = keep_on_screen(mouse_x + 16, mouse_y + 12, tw, th);
  tip.draw(at.x, at.y, qm::shared::render::get_renderer());
}
