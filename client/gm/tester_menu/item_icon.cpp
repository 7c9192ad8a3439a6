// The item icon every item list of the tester menu draws: the inventory
// picture fitted into a square, tinted with palette colours and a custom dye.
#include "client/gm/tester_menu/item_icon.h"

#include <algorithm>
#include <cmath>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/item_lookups.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/windows/items/custom_dye.h"
#include "client/windows/items/item.h"

namespace {

// Passed to get_item_draw together with the definition's display_id, so the pictures come from one
// kind of drawing.
constexpr int kInventoryPicture = 2;
// Caps enlargement: a 20 by 20 frame in a 60 pixel square is drawn 30 by 30, not 60 by 60.
constexpr float kMostScale = 1.5f;
// Dye kits show their own colour whatever colour is asked for.
constexpr std::int16_t kDyeKitEffects[] = {32, 34};

void palette_entry(const CGame& game, int index, std::int16_t& r, std::int16_t& g,
                   std::int16_t& b) {
  // The mask keeps the low eight bits, so an index of 256 would read entry 0; item_icon_tint
  // passes 1 to 255.
  const auto& entry = game.palette[static_cast<std::size_t>(index & 0xFF)];
  r = entry[0];
  g = entry[1];
  b = entry[2];
}

}  // namespace

namespace tester_menu {

qm::shared::sprite::SpriteDrawParams item_icon_tint(const CGame& game, int colour1, int colour2) {
  qm::shared::sprite::SpriteDrawParams params;
  // Out-of-range colours become none here, before the mask in palette_entry can turn them into a
  // real one: 300 would otherwise read entry 44.
  if (colour1 < 1 || colour1 > 255) colour1 = 0;
  if (colour2 < 1 || colour2 > 255) colour2 = 0;
  if (colour1 != 0 && colour2 != 0) {
    params.tint = true;
    palette_entry(game, colour1, params.tint_r, params.tint_g, params.tint_b);
    params.dye = true;
    params.gradient_dye = true;
    palette_entry(game, colour2, params.dye2_r, params.dye2_g, params.dye2_b);
    // Runs last, on params that already hold both colours, so nothing set here overwrites what it
    // changes.
    apply_custom_dye(params, colour2);
  } else if (colour1 != 0 || colour2 != 0) {
    params.tint = true;
    // Either colour alone lands in the same tint fields, so colour 2 without colour 1 tints as
    // colour 1 would.
    palette_entry(game, colour1 != 0 ? colour1 : colour2, params.tint_r, params.tint_g,
                  params.tint_b);
  }
  return params;
}

icon_placement fit_icon(int x, int y, int size, int frame_width, int frame_height) {
  icon_placement out;
  // Returns before the divisions below, with drawn still false.
  if (frame_width <= 0 || frame_height <= 0 || size <= 0) return out;
  // The tightest of three limits wins: a 32 by 80 frame in a 64 pixel square gives min(1.5, 2,
  // 0.8) = 0.8, shown 26 by 64 and moved 19 pixels right.
  out.scale = std::min({kMostScale, static_cast<float>(size) / static_cast<float>(frame_width),
                        static_cast<float>(size) / static_cast<float>(frame_height)});
  const int shown_w = static_cast<int>(std::lround(frame_width * out.scale));
  const int shown_h = static_cast<int>(std::lround(frame_height * out.scale));
  out.x = x + (size - shown_w) / 2;
  out.y = y + (size - shown_h) / 2;
  out.drawn = true;
  return out;
}

}  // namespace tester_menu

void DialogBox_TesterMenu::draw_item_icon(int item_id, int ix, int iy, int size,
                                          const CItem* instance, int colour1, int colour2) {
  // Rows cut by a list's edge show no icon rather than half of one.
  if (!is_inside_clip(ix, iy, size, size) || game == nullptr) return;
  const CItem* definition = game->get_item_config(item_id);
  if (definition == nullptr) return;
  const ItemDraw picture =
      game->get_item_draw(definition->display_id, kInventoryPicture, definition->gender == 2 ? 1 : 0);
  if (picture.sprite == nullptr) return;
  const auto frame = picture.sprite->frame_rect(picture.frame);
  const tester_menu::icon_placement place = tester_menu::fit_icon(ix, iy, size, frame.width, frame.height);
  if (!place.drawn) return;

  // The instance's colours replace the arguments even when they are 0, so an undyed instance is
  // drawn without a tint.
  if (instance != nullptr) {
    colour1 = instance->colour;
    colour2 = instance->dye;
  }
  const bool dye_kit = std::find(std::begin(kDyeKitEffects), std::end(kDyeKitEffects),
                                 definition->effect_type) != std::end(kDyeKitEffects);
  // Comes after the instance's colours so that the kit's own colour wins; colour 2 keeps its
  // value.
  if (dye_kit) colour1 = definition->colour;

  qm::shared::sprite::SpriteDrawParams params = tester_menu::item_icon_tint(*game, colour1, colour2);
  params.scale = place.scale;
  // The place is a top-left corner worked out from the frame size, so a pivot offset would push
  // the picture out of its square.
  params.ignore_pivot = true;
  picture.sprite->draw(place.x, place.y, picture.frame, &params);
}
