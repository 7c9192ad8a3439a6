// A player character as a stack of layers in the order its facing needs,
// and the full draw that first lets a mount or a timed shader effect take it.
#include <cmath>
#include <utility>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/shaders/character_shader_fx.h"
#include "client/effects/character/fishing_line.h"
#include "client/windows/mounts/mounted_character.h"
#include "client/effects/sprite_fx/sprite_shader_fx.h"
#include "client/effects/world_fx/lunge_strike.h"
#include "client/effects/world_fx/teleport_fx.h"
#include "client/effects/character/weapon_stow.h"
#include "client/windows/items/custom_cape_cache.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/draw_scopes.h"
#include "client/world/render/layer_flags.h"
#include "client/world/render/layer_trace.h"

namespace sprite = qm::shared::sprite;

namespace {

// Draws a player by painting sprite layers back to front. draw_player_layers is the full draw: it
// offers the figure to the mount, then to the timed effects, and otherwise falls back to
// draw_player_layers_once, which orders shadow, body and right hand by facing and leaves the other
// worn items to CGame::draw_equipment_layers. Layer flags and the sprite override are shared state
// that scope guards set around a pass; reduced flags or an active override mark a partial pass,
// which runs without the timed effects. Steps are reported to an observer when one is set.
constexpr int kPlayerLayersSection = 7;
// Directions 1-3 last, 4-6 first, 7 and 8 after the head, before the shield.
// Every layer but the shadow, the fishing line and the custom cape picture.
constexpr int kOverrideLayers = -12290;
// Bits 1 to 8, ANDed with the flags in force when a stowed weapon asks for the character to be
// drawn again.
constexpr int kBodyToHead = 0x1FE;
// -1 has all bits set, and draw_player_layers takes only this exact value as a full draw. Clearing
// bit 0, the shadow, gives the -2 below; clearing bits 0, 12 and 13 (1 + 4096 + 8192 = 12289)
// gives the -12290 above.
constexpr int kNormalDraw = -1;
constexpr int kAllButShadow = -2;
constexpr int kRingOwnerType = 35;
// Beyond this a float position cannot be floored into an int safely.
constexpr float kPositionLimit = 1.0e9f;

LayerStepObserver& observer() {
  static LayerStepObserver fn;
  return fn;
}
// Exists for its initialiser, which registers the reset at start-up; nothing reads the value.
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { observer() = nullptr; });

LayerStepCall step_call(LayerStep step, int sprite_number, int x, int y, int frame, bool ghost) {
  LayerStepCall call;
  call.step = step;
  call.sprite = sprite_number;
  call.x = x;
  call.y = y;
  call.frame = frame;
  call.ghost = ghost;
  return call;
}

void note(LayerStep step, int sprite_number, int x, int y, int frame, bool ghost) {
  if (observer()) observer()(step_call(step, sprite_number, x, y, frame, ghost));
}

// Server-sent directions and frames and caller-given frame counts that
// would index outside the order tables or the sheets draw nothing.
bool drawable(const CEntityRenderState& state, int frames_per_direction) {
  return state.direction >= 1 && state.direction <= 8 && state.frame >= 0 &&
         frames_per_direction >= 1;
}

bool override_active() { return sprite::sprite_draw_override.active; }

// In these facings the right hand is drawn before the shadow and body, so the body covers it.
bool right_hand_behind(int direction) {
  return direction == 1 || direction == 7 || direction == 8;
}

// Each facing has its own body sheet: with indices.body at 500, direction 3 gives 502. A negative
// index gives -1, which callers test as no body.
int body_sprite_of(const EquipmentIndices& indices, int direction) {
  return indices.body < 0 ? -1 : indices.body + direction - 1;
}

bool female_look(int owner_type) { return owner_type >= 4 && owner_type <= 6; }

// The body sprite's box at a point, as mouse picking reads it.
DrawnRect body_box(CGame& game, int body_sprite, int x, int y, int frame) {
  sprite::ISprite* body = body_sprite < 0 ? nullptr : game.sprites.get(body_sprite);
  if (body == nullptr) return DrawnRect{x, y, 0, 0};
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  // This leaves the bounds on the sprite itself, so calling body_box matters even when the
  // returned box is ignored.
  body->set_bounds_at(x, y, frame);
  body->frame_bounds(x, y, frame, left, top, right, bottom);
  return DrawnRect{left, top, right - left, bottom - top};
}

// The custom cape of the drawn character, when its cache holds one.
const custom_cape_cache::Entry* custom_cape(const CEntityRenderState& state) {
  return state.custom_cape_key == 0 ? nullptr : custom_cape_cache::find(state.custom_cape_key);
}

void draw_fishing_line(CGame& game, const EquipmentIndices& indices,
                       const CEntityRenderState& state, int body_sprite, int x, int y,
                       bool ghost, bool red_ghost) {
  if (ghost || red_ghost || !layer_on(layer_bits::kFishingLine)) return;
  if (state.motion > 2) return;
  const DrawnRect box = body_box(game, body_sprite, x, y, state.frame);
  note(LayerStep::kFishingLine, body_sprite, x, y, state.frame, ghost);
  fishing::draw_rod_in_hand(game, state.object_id, indices.right_hand_item_id, state.direction,
                            FishingLineBody{box.x, box.y, box.x + box.width, box.y + box.height});
}

void draw_ring(CGame& game, const CEntityRenderState& state, int x, int y) {
  if (state.owner_type != kRingOwnerType) return;
  sprite::ISprite* ring = game.effect_sprites.get(0);
  if (ring == nullptr) return;
  note(LayerStep::kRing, 0, x, y, 1, false);
  sprite::SpriteDrawParams params;
  params.alpha = 0.5f;
  ring->draw(x, y, 1, &params);
}

// Goes straight to draw_player_layers_once, so neither a mount nor a timed effect can replace the
// figure while the params are forced on its sprites. Both guards must be in place before the call.
void draw_override_pass(CGame& game, const EquipmentIndices& indices,
                        const CEntityRenderState& state, int x, int y,
                        const sprite::SpriteDrawParams& params, int frames_per_direction) {
  SpriteOverrideGuard override_guard(params);
  LayerFlagsGuard flags(kOverrideLayers);
  RenderHelpers::draw_player_layers_once(game, indices, state, x, y, false, kStandardBackOrder,
                                         frames_per_direction, false);
}

}  // namespace

void set_layer_step_observer(LayerStepObserver next) { observer() = std::move(next); }

namespace RenderHelpers {

// The order of calls is the order of painting: afterimages, ground effects, the figure, flash
// passes, then glows and particles. Moving one changes what covers what.
void draw_player_layers(CGame& game, const EquipmentIndices& indices,
                        const CEntityRenderState& state, int x, int y, bool ghost,
                        const char* back_order, int frames_per_direction, bool red_ghost) {
  const FrameSectionScope timer(kPlayerLayersSection);
  if (!drawable(state, frames_per_direction)) return;
  const bool normal = layer_flags() == kNormalDraw;
  // A strike's afterimages lie under the character that threw them.
  qm::client::lunge_fx::draw_afterimages(game, state, x, y,
                                         !normal || ghost || red_ghost || override_active(),
                                         frames_per_direction);
  // True means the figure is already drawn, so going on would paint it twice; only the particles
  // and the closing step of the ground effects follow.
  if (normal &&
      draw_mounted_character(game, indices, state, x, y, ghost, red_ghost, 1.0f, true)) {
    if (!override_active()) {
      qm::client::teleport_fx::draw_particles(game, state, x, y);
      ground_effects_afterdraw(state, x, y);
    }
    return;
  }

  const bool effects = normal && !override_active();
  const bool hidden = ghost || red_ghost;
  const int body_sprite = body_sprite_of(indices, state.direction);
  if (effects) ground_effects_predraw(state, x, y, hidden);

  bool effect_drew = false;
  if (effects) {
    using TimedEffect = bool (*)(CGame&, const CEntityRenderState&, int, int, bool,
                                 const CharacterBodyDraw&, const CharacterShadowDraw&);
    // The drawings the effects may call, made once per figure; each lambda
    // holds one pointer, so its function object needs no allocation.
    struct Figure {
      CGame& game;
      const EquipmentIndices& indices;
      const CEntityRenderState& state;
      bool ghost;
      bool red_ghost;
      const char* back_order;
      int frames_per_direction;
      int body_sprite;
    };
    // Must outlive the calls of the two lambdas, which hold only its address; it lives to the end
    // of this block, past the effect loop.
    const Figure figure{game, indices, state, ghost, red_ghost, back_order, frames_per_direction, body_sprite};
    const Figure* f = &figure;
    const CharacterBodyDraw body = [f](int bx, int by, const CEntityRenderState& shown) {
      // The shadow is left out because effects get it as a separate callback and can place it on
      // its own. Calling draw_player_layers_once rather than draw_player_layers keeps an effect
      // from starting itself again.
      const LayerFlagsGuard flags(kAllButShadow);
      draw_player_layers_once(f->game, f->indices, shown, bx, by, f->ghost, f->back_order,
                              f->frames_per_direction, f->red_ghost);
    };
    const CharacterShadowDraw shadow = [f](int sx, int sy) {
      if (f->body_sprite >= 0) {
        f->game.draw_optional_sprite_layer(f->body_sprite, sx, sy, f->state.frame, f->ghost,
                                           f->state.owner_type);
      }
    };
    // The list is a priority order: the first effect to return true has taken over the figure, and
    // later ones are not asked. If none does, effect_drew stays false and the plain draw below
    // runs.
    for (TimedEffect effect :
         {&flash_effect_draw, &rim_effect_draw, &tint_effect_draw, &colour_effect_draw}) {
      if (effect(game, state, x, y, hidden, body, shadow)) {
        effect_drew = true;
        break;
      }
    }
  }

  if (effect_drew) {
    // An effect may draw the body elsewhere or in another state, so the rectangle is set again
    // from the plain body at x, y.
    game.last_drawn_rect = body_box(game, body_sprite, x, y, state.frame);
  } else {
    draw_player_layers_once(game, indices, state, x, y, ghost, back_order, frames_per_direction,
                            red_ghost);
  }

  // Ghosts are left out here, while the glows and particles after it run for them too.
  if (normal && !hidden && !override_active()) {
    FlashDrawTarget target;
    target.indices = &indices;
    target.state = &state;
    target.x = x;
    target.y = y;
    target.frames_per_direction = frames_per_direction;
    target.player = true;
    game.draw_object_flash_passes(state.object_id, target);
  }

  if (effects) {
    draw_rim_glow_sprite(game, state, body_sprite, x, y, state.frame);
    draw_desat_sprite(game, state, body_sprite, x, y, state.frame);
    SpriteShaderFx::draw(game, state, x, y, body_sprite, state.frame);
    qm::client::teleport_fx::draw_particles(game, state, x, y);
    ground_effects_afterdraw(state, x, y);
  }
}

// One pass over the figure under the current flags and override, with no mount or timed effect. It
// edits a copy of the indices, because given is needed unchanged for the redraw behind a stowed
// weapon.
void draw_player_layers_once(CGame& game, const EquipmentIndices& given,
                             const CEntityRenderState& state, int x, int y, bool ghost,
                             const char* back_order, int frames_per_direction, bool red_ghost) {
  if (!drawable(state, frames_per_direction)) return;
  EquipmentIndices indices = given;
  const int stowed = WeaponStow::profile_for(game, state, indices);
  const bool right_stowed = (stowed & WeaponStow::kRightHand) != 0;
  const bool left_stowed = (stowed & WeaponStow::kLeftHand) != 0;
  // -1 makes the normal hand layer skip itself, leaving the weapon to the stow drawing at the end.
  if (right_stowed) indices.right_hand = -1;
  if (left_stowed) indices.left_hand = -1;

  const int direction = state.direction;
  const int frame = state.frame;
  const int body_sprite = body_sprite_of(indices, direction);
  // Equipment sheets hold all facings in a row, unlike the body's one sheet per facing: direction
  // 3 with 8 frames each and frame 5 gives 2 * 8 + 5 = 21.
  const int equipment_frame = (direction - 1) * frames_per_direction + frame;
  const bool sparks = !(state.motion == 1 || state.motion == 2 || state.motion == 7 ||
                        state.motion == 8);

  const auto right_hand = [&] {
    if (!layer_on(layer_bits::kRightHand) || indices.right_hand < 0) return;
    note(LayerStep::kRightHand, indices.right_hand, x, y, equipment_frame, ghost);
    draw_right_hand_layer(game, indices, x, y, equipment_frame, ghost, sparks);
  };
  const auto shadow = [&] {
    if (!layer_on(layer_bits::kShadow) || body_sprite < 0) return;
    note(LayerStep::kShadow, body_sprite, x, y, frame, ghost);
    game.draw_optional_sprite_layer(body_sprite, x, y, frame, ghost, state.owner_type);
  };
  const auto body = [&] {
    if (!layer_on(layer_bits::kBody) || body_sprite < 0) return;
    note(LayerStep::kBody, body_sprite, x, y, frame, ghost);
    game.draw_body_layer(body_sprite, x, y, frame, ghost, state.owner_type, state.frozen != 0,
                         state.petrified != 0, red_ghost, state.ghost_form != 0, state.side);
  };
  const auto equipment = [&] {
    game.draw_equipment_layers(indices, state, x, y, ghost, back_order, frames_per_direction);
  };

  // The two branches differ only in when the right hand and fishing line are drawn. Later layers
  // cover earlier ones, so here they go under the body and in the other branch over the equipment.
  if (right_hand_behind(direction)) {
    right_hand();
    draw_fishing_line(game, indices, state, body_sprite, x, y, ghost, red_ghost);
    shadow();
    draw_ring(game, state, x, y);
    body();
    equipment();
  } else {
    shadow();
    draw_ring(game, state, x, y);
    body();
    equipment();
    right_hand();
    draw_fishing_line(game, indices, state, body_sprite, x, y, ghost, red_ghost);
  }

  if (ghost || red_ghost || override_active()) return;
  // Keeps only the stowed hands whose layer is on, so a pass without hands ends up with 0 and
  // stops at the next test.
  const int mask = ((right_stowed && layer_on(layer_bits::kRightHand)) ? WeaponStow::kRightHand
                                                                        : 0) |
                   ((left_stowed && layer_on(layer_bits::kLeftHand)) ? WeaponStow::kLeftHand : 0);
  if (mask == 0) return;
  const auto report = [&](LayerStep step) {
    if (!observer()) return;
    LayerStepCall call = step_call(step, body_sprite, x, y, frame, false);
    call.mask = mask;
    observer()(call);
  };
  // In these facings the stowed weapon is painted over the finished figure. In the rest it belongs
  // behind, which is why draw_behind gets a callback that can draw the character again.
  if (direction == 1 || direction == 2 || direction == 8) {
    report(LayerStep::kStowedOver);
    WeaponStow::draw(game, state, body_sprite, x, y, frame, mask);
    return;
  }
  const WeaponStow::RedrawCharacter redraw = [&](int rx, int ry) {
    // The nested pass may change last_drawn_rect, which must go on describing the real draw.
    const DrawnRect saved_rect = game.last_drawn_rect;
    {
      const LayerFlagsGuard flags(layer_flags() & kBodyToHead);
      // Passes given, not the edited indices, so the nested call works out the stowed hands for
      // itself.
      draw_player_layers_once(game, given, state, rx, ry, ghost, back_order,
                              frames_per_direction, red_ghost);
    }
    game.last_drawn_rect = saved_rect;
    // Called for its side effect: the nested pass may have left the body's bounds at rx, ry, and
    // this puts them back at x, y.
    body_box(game, body_sprite, x, y, frame);
  };
  report(LayerStep::kStowedBehind);
  WeaponStow::draw_behind(game, state, body_sprite, x, y, frame, mask, redraw);
}

}  // namespace RenderHelpers

// Paints the worn items over the body, with the back item in one of three places picked by the
// facing's entry in the order table: 0 before everything else, 2 between the helm and the left
// hand, 1 last. Any other value draws no back item.
void CGame::draw_equipment_layers(const EquipmentIndices& indices,
                                  const CEntityRenderState& state, int x, int y, bool ghost,
                                  const char* back_order, int frames_per_direction) {
  if (!drawable(state, frames_per_direction)) return;
  const int direction = state.direction;
  const int frame = (direction - 1) * frames_per_direction + state.frame;
  const char* order_table = back_order != nullptr ? back_order : kStandardBackOrder;
  // Indexed by the direction itself, so a table needs nine entries and entry 0 is not used.
  const int back_order_here = order_table[direction];

  const auto layer = [&](LayerStep step, int bit, const SpriteTable& table, int sprite_number,
                         int primary, int secondary, float alpha, const LayerOverlay* overlay) {
    if (!layer_on(bit) || sprite_number < 0) return;
    if (observer()) {
      LayerStepCall call = step_call(step, sprite_number, x, y, frame, ghost);
      call.primary = primary;
      call.secondary = secondary;
      call.alpha = alpha;
      call.has_overlay = overlay != nullptr;
      if (overlay != nullptr) call.overlay = *overlay;
      observer()(call);
    }
    draw_equipment_layer(*this, table, sprite_number, x, y, frame, ghost, primary, secondary,
                         alpha, overlay);
  };
  // A dye slot has its second colour eight places further on: slot 2 reads entries 2 and 10.
  const auto dyed = [&](LayerStep step, int bit, int sprite_number, int slot) {
    layer(step, bit, equipment_sprites, sprite_number,
          indices.colours[static_cast<std::size_t>(slot)],
          indices.colours[static_cast<std::size_t>(slot + 8)], 1.0f, nullptr);
  };

  const auto back = [&] {
    if (!layer_on(layer_bits::kBack) || indices.back < 0) return;
    float alpha = 1.0f;
    LayerOverlay overlay;
    const LayerOverlay* attached = nullptr;
    if (const custom_cape_cache::Entry* cape = custom_cape(state)) {
      // A percentage: 40 gives 0.4, and 100 or more is fully opaque.
      alpha = cape->alpha >= 100 ? 1.0f : static_cast<float>(cape->alpha) / 100.0f;
      if (layer_on(layer_bits::kCustomCape) && cape->picture != 0 && !cape->pixels.empty()) {
        // The aspect is measured on one sheet per appearance, whatever motion is being drawn.
        // Appearance 4 gives 4 * 13 = 52, or 10052 for the female look; a negative appearance
        // gives -1, which cape_frame_aspect turns into 0.
        const int appearance = state.equipment[kPairBack].appearance;
        const int motion0 =
            appearance < 0 ? -1 : appearance * 13 + (female_look(state.owner_type) ? 10000 : 0);
        // The overlay borrows the cache entry's pixels instead of copying them, so the entry must
        // stay in place until the layer call below is done.
        overlay.pixels = cape->pixels.data();
        overlay.width = cape->width;
        overlay.height = cape->height;
        overlay.id = cape->id;
        overlay.opacity = static_cast<float>(cape->picture) / 100.0f;
        overlay.aspect = cape_frame_aspect(motion0);
        attached = &overlay;
      }
    }
    layer(LayerStep::kBack, layer_bits::kBack, equipment_sprites, indices.back,
          indices.colours[kColourBack], indices.colours[kColourBack + 8], alpha, attached);
  };

  const auto hair = [&] {
    // A helm hides the hair whatever its style.
    if (!layer_on(layer_bits::kHair) || indices.hair < 0 || indices.head >= 0) return;
    sprite::SpriteDrawParams params;
    if (ghost) {
      params = make_ghost_draw_params(0.45f);
    } else {
      const auto& entry = palette[state.hair_colour];
      params.tint = true;
      params.tint_r = entry[0];
      params.tint_g = entry[1];
      params.tint_b = entry[2];
    }
    if (observer()) {
      LayerStepCall call = step_call(LayerStep::kHair, indices.hair, x, y, frame, ghost);
      call.primary = state.hair_colour;
      observer()(call);
    }
    sprite::ISprite* sheet = sprites.get(static_cast<std::uint64_t>(indices.hair));
    if (sheet != nullptr) sheet->draw(x, y, frame, &params);
  };

  if (back_order_here == 0) back();
  layer(LayerStep::kUnderwear, layer_bits::kUnderwear, sprites, indices.underwear, 0, 0, 1.0f,
        nullptr);
  hair();
  // Boots are drawn once, either before the leggings, which then cover them, or after the arms.
  if (indices.boots_under_leggings != 0) {
    dyed(LayerStep::kBoots, layer_bits::kBoots, indices.boots, kColourBoots);
  }
  dyed(LayerStep::kLeggings, layer_bits::kLeggings, indices.leggings, kColourLeggings);
  dyed(LayerStep::kArms, layer_bits::kArms, indices.arms, kColourArms);
  if (indices.boots_under_leggings == 0) {
    dyed(LayerStep::kBoots, layer_bits::kBoots, indices.boots, kColourBoots);
  }
  dyed(LayerStep::kBodyItem, layer_bits::kBodyItem, indices.body_item, kColourBody);
  dyed(LayerStep::kHead, layer_bits::kHead, indices.head, kColourHead);
  if (back_order_here == 2) back();
  if (layer_on(layer_bits::kLeftHand) && indices.left_hand >= 0) {
    note(LayerStep::kLeftHand, indices.left_hand, x, y, frame, ghost);
    draw_left_hand_layer(*this, indices, x, y, frame, ghost);
  }
  if (back_order_here == 1) back();
}

float CGame::cape_frame_aspect(int back_sprite) const {
  if (back_sprite < 0) return 0.0f;
  sprite::ISprite* sheet = equipment_sprites.get(static_cast<std::uint64_t>(back_sprite));
  if (sheet == nullptr) return 0.0f;
  qm::shared::sprite::FrameRect rect;
  {
    // The rectangle is read with the subframe phase at 0, so the ratio does not vary with the
    // phase in force; the braces end the guard right after.
    const SubframePhaseGuard phase(0.0f);
    rect = sheet->frame_rect(0);
  }
  // An empty frame gives 0, the same answer as a missing sheet, and avoids dividing by zero.
  if (rect.height == 0) return 0.0f;
  return static_cast<float>(rect.width) / static_cast<float>(rect.height);
}

void draw_player_with_override_params(CGame& game, const EquipmentIndices& indices,
                                      const CEntityRenderState& state, int x, int y,
                                      const sprite::SpriteDrawParams& params,
                                      int frames_per_direction) {
  draw_override_pass(game, indices, state, x, y, params, frames_per_direction);
}

// Splits a fractional position into a whole pixel and a remainder from 0 up to 1: x = -2.25 gives
// -3 and 0.75. A plain cast would give -2 and a remainder of -0.25.
void draw_player_with_override_params(CGame& game, const EquipmentIndices& indices,
                                      const CEntityRenderState& state, float x, float y,
                                      const sprite::SpriteDrawParams& params,
                                      int frames_per_direction) {
  // Stops NaN and infinities as well as huge values, since casting a float that does not fit into
  // an int is undefined.
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kPositionLimit ||
      std::fabs(y) > kPositionLimit) {
    return;
  }
  const float whole_x = std::floor(x);
  const float whole_y = std::floor(y);
  sprite::SpriteDrawParams placed = params;
  // The remainders replace any offsets already in params.
  placed.offset_x = x - whole_x;
  placed.offset_y = y - whole_y;
  draw_override_pass(game, indices, state, static_cast<int>(whole_x), static_cast<int>(whole_y),
                     placed, frames_per_direction);
}
