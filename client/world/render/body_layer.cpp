// The body sprite of a character, monster or NPC in its status look, with
// the effects that may take the draw over, and its flat ground shadow.
#include <cstdint>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/core/sprite_tables.h"
#include "client/effects/shaders/body_shader_fx.h"
#include "client/effects/shaders/mob_ice_effect.h"
#include "client/windows/boss/demon_phase.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/layer_dye.h"

namespace sprite = qm::shared::sprite;

namespace {

constexpr int kDemonType = qm::client::demon_phase::kDemonType;
constexpr int kPlainType = 81;
constexpr int kSideTintedType = 111;

void set_tint(sprite::SpriteDrawParams& params, int r, int g, int b) {
  params.tint = true;
  params.tint_r = static_cast<std::int16_t>(r);
  params.tint_g = static_cast<std::int16_t>(g);
  params.tint_b = static_cast<std::int16_t>(b);
}

void set_dye_tint(sprite::SpriteDrawParams& params, int r, int g, int b) {
  set_tint(params, r, g, b);
  params.dye = true;
}

sprite::ISprite* body_sheet(const CGame& game, int number) {
  if (number < 0) return nullptr;
  return game.sprites.get(static_cast<std::uint64_t>(number));
}

// A top of -1 means nothing was drawn and becomes the same empty rectangle draw_body_layer stores
// for a missing sheet. Otherwise edges become sizes: left 10 and right 50 give width 40.
DrawnRect rect_of(const sprite::BoundsRect& bounds) {
  if (bounds.top == -1) return DrawnRect{0, -1, 0, 0};
  return DrawnRect{bounds.left, bounds.top, bounds.right - bounds.left,
                   bounds.bottom - bounds.top};
}

// Owner types that draw_optional_sprite_layer gives no ground shadow.
bool shadowless_type(int owner_type) {
  switch (owner_type) {
    case 10: case 35: case 50: case 51: case 60: case 65: case 81: case 91: case 105:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Runs in three stages: effects that may draw the body themselves, then the choice of one status
// look, then the ordinary draw. Every way out sets last_drawn_rect, so it does not keep the
// rectangle of the body drawn before.
void CGame::draw_body_layer(int sprite_number, int x, int y, int frame, bool ghost,
                            int owner_type, bool frozen, bool petrified, bool red_ghost,
                            bool ghost_form, int side) {
  sprite::ISprite* sheet = body_sheet(*this, sprite_number);
  // Server-given numbers and frames that name no picture leave no body to
  // pick with the mouse.
  if (sheet == nullptr || frame < 0) {
    last_drawn_rect = DrawnRect{0, -1, 0, 0};
    return;
  }
  namespace fx = qm::client::body_fx;
  // With the frost switch on the frozen state is dropped here, which lets the frost effect below
  // try the draw and keeps the blue tint off if it declines.
  if (frozen && fx::frost_switch_on()) frozen = false;
  const bool ice_look = is_hostile_monster_type(owner_type) && is_icebound_map(map_key);

  // A ghost, petrified or ghost-form body skips the effects, since they would return before its
  // own look is applied. An effect that reports false falls through to the ordinary draw.
  if (!ghost && !red_ghost && !petrified && !ghost_form) {
    if (!frozen && fx::frost_effect_draw(*this, owner_type, *sheet, x, y, frame)) {
      last_drawn_rect = rect_of(sheet->last_bounds_rect());
      return;
    }
    if (ice_look) {
      sheet->ensure_loaded();
      if (MobIceEffect::draw_body(*this, *sheet, x, y, frame)) {
        // The sheet's own draw is not called on this path, so the bounds are set by hand before
        // they are read.
        sheet->set_bounds_at(x, y, frame);
        last_drawn_rect = rect_of(sheet->last_bounds_rect());
        return;
      }
    } else if (owner_type == kDemonType &&
               draw_demon_phase_body(sprite_number, x, y, frame, frozen)) {
      last_drawn_rect = rect_of(sheet->last_bounds_rect());
      return;
    }
  }

  sprite::SpriteDrawParams params;
  // The first matching branch wins, so the order is the priority: the red ghost look hides the
  // plain ghost look, and both hide the frozen tint.
  if (owner_type == kPlainType) {
    // drawn plain whatever its status
  } else if (red_ghost) {
    params.alpha = 0.5f;
    set_tint(params, 255, 132, 132);
  } else if (ghost) {
    apply_ghost_look(params, 0.8f);
  } else if (frozen && !ghost_form) {
    // A frozen ghost form is left to the next branch, which keeps its low alpha and uses the same
    // blue as a dye.
    set_tint(params, 94, 160, 208);
  } else if (ghost_form) {
    params.alpha = 0.35f;
    if (frozen) {
      set_dye_tint(params, 94, 160, 208);
    } else {
      set_dye_tint(params, 232, 244, 255);
    }
  } else if (owner_type == kSideTintedType && side != 0) {
    const bool vuzariv = player != nullptr && player->is_vuzariv != 0;
    // Red when side 1 meets a player with the flag set, or another non-zero side meets one without
    // it; blue otherwise. Side 2 with the flag clear compares false with false and gives red. A
    // missing player counts as flag clear.
    if ((side == 1) == vuzariv) {
      set_tint(params, 255, 105, 105);
    } else {
      set_tint(params, 110, 165, 255);
    }
  } else if (petrified) {
    set_dye_tint(params, 220, 220, 220);
    // Holding the first frame stops the animation of a petrified body.
    frame = 0;
  }
  // The spawn scaling may shift x and y, so the unscaled position is kept for the bounds below.
  const int body_x = x;
  const int body_y = y;
  qm::client::demon_phase::apply_spawn_scale_to_rect(x, y, *sheet, frame, params);
  sheet->draw(x, y, frame, &params);
  // An enlarged body gets its bounds set again at the unscaled position, so the stored rectangle
  // does not grow with the picture.
  if (params.scale > 1.0f) sheet->set_bounds_at(body_x, body_y, frame);
  last_drawn_rect = rect_of(sheet->last_bounds_rect());
}

// Draws the shadow from the same sheet and frame as the body. It does not write last_drawn_rect,
// which stays that of the body.
void CGame::draw_optional_sprite_layer(int sprite_number, int x, int y, int frame, bool ghost,
                                       int owner_type) {
  if (ghost || shadowless_type(owner_type) || frame < 0) return;
  // Detail level 0 turns these shadows off.
  if (ConfigManager::get().display.detailLevel == 0) return;
  sprite::ISprite* sheet = body_sheet(*this, sprite_number);
  if (sheet == nullptr) return;
  sprite::SpriteDrawParams params;
  params.shadow = true;
  // The shadow goes through the same spawn scaling as the body, so the two keep matching in size
  // and place.
  qm::client::demon_phase::apply_spawn_scale_to_rect(x, y, *sheet, frame, params);
  sheet->draw(x, y, frame, &params);
}
