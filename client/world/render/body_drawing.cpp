// The corpse fade drawing and the floating-text hand-over shared by the
// player's and the monster's dead bodies.
#include "client/world/render/body_drawing.h"

#include <cstdint>

#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/screen/screen_on_game.h"

namespace sprite = qm::shared::sprite;

sprite::SpriteDrawParams faded_corpse_params(const CorpseFade& fade) {
  sprite::SpriteDrawParams params;
  // A whole corpse keeps the default record, so it is drawn without tint or fade and the other
  // fade fields are not read.
  if (fade.whole) return params;
  params.alpha = fade.alpha;
  params.tint = true;
  params.tint_r = static_cast<std::int16_t>(fade.r);
  params.tint_g = static_cast<std::int16_t>(fade.g);
  params.tint_b = static_cast<std::int16_t>(fade.b);
  return params;
}

void draw_faded_corpse(CGame& game, int number, int x, int y, int frame, const CorpseFade& fade) {
  // The number is tested while still signed; after the cast below a negative one would be a huge
  // sheet key.
  if (number < 0 || frame < 0) return;
  sprite::ISprite* sheet = game.sprites.get(static_cast<std::uint64_t>(number));
  if (sheet == nullptr) return;
  const sprite::SpriteDrawParams params = faded_corpse_params(fade);
  sheet->draw(x, y, frame, &params);
}

void anchor_dead_body_texts(Screen_OnGame& screen, CGame& game, const CEntityRenderState& state,
                            int tile_x, int tile_y, int x, int y) {
  FloatingTextList& texts = screen.floating_texts();
  // The anchor by object id is set before the slot is looked at, so the damage stack follows the
  // body even when it has no text slot.
  texts.set_object_anchor(state.object_id, x, y);
  const int slot = game.current_text_slot;
  if (slot == 0) return;
  // Slots are reused, so the owner is checked first. Without that, another object's text would be
  // pulled onto this corpse; instead the map cell forgets the slot number.
  if (texts.is_owned_by(slot, state.object_id)) {
    texts.set_slot_anchor(slot, x, y, 0);
  } else if (game.map_data != nullptr) {
    game.map_data->forget_corpse_text_slot(tile_x, tile_y);
  }
}
