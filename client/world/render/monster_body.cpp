// The body chain of monsters and NPCs, and the hit flashes that redraw a
// struck object once per running flash in one flat colour.
#include <cstdint>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/frame_sections.h"
#include "client/core/game.h"
#include "client/effects/shaders/body_shader_fx.h"
#include "client/effects/shaders/mob_fx.h"
#include "client/effects/shaders/mob_ice_effect.h"
#include "client/effects/shaders/poison_fx.h"
#include "client/effects/world_fx/hd_spell_flash.h"
#include "client/effects/world_fx/lunge_strike.h"
#include "client/effects/world_fx/spell_fx.h"
#include "client/effects/world_fx/melee_hit_fx.h"
#include "client/effects/sprite_fx/caster_fx.h"
#include "client/effects/sprite_fx/object_effect_hooks.h"
#include "client/effects/sprite_fx/sprite_shader_fx.h"
#include "client/effects/sprite_fx/viderid_fire.h"
#include "client/effects/sprite_fx/viderid_skulls.h"
#include "client/windows/boss/demon_phase.h"
#include "client/world/render/character_draw.h"

namespace {

constexpr int kMonsterBodySection = 9;
constexpr int kOwnerTypeLoweredBody = 105;
constexpr int kLowerBodyPixels = 48;
constexpr int kOwnerTypeRingShadow = 35;
// From this owner type up, a sprite number absent from the table is looked up again before
// drawing; lower types go on with the number as computed.
constexpr int kFirstManifestType = 92;

// Sheets are numbered body + direction - 1, so 1 names the group's first sheet and 8 its last. A
// direction of 0 would name the sheet before the group.
bool valid_direction(int direction) { return direction >= 1 && direction <= 8; }

}  // namespace

void CGame::draw_monster_body(const EquipmentIndices& indices, const CEntityRenderState& state,
                              int x, int y, bool ghost) {
  const FrameSectionScope section(kMonsterBodySection);
  // Directions and frames come from the server: outside the sheet's range
  // nothing is drawn rather than another sheet's sprite.
  if (!valid_direction(state.direction) || state.frame < 0 || indices.body < 0) return;

  // When this returns true the draw ends here: no body, aura, flash or frost follows. It gets y
  // before the lowering applied below.
  if (mob_effect_sheets_draw(state, x, y)) return;

  const bool petrified = state.petrified != 0;
  const bool ghost_form = state.ghost_form != 0;
  const bool frozen = state.frozen != 0;
  const int owner_type = state.owner_type;
  // Each direction has its own sheet: with a body of 16440, direction 3 draws from 16442.
  int sprite = indices.body + state.direction - 1;
  // A petrified monster holds frame 0, whatever frame its state has reached.
  int frame = petrified ? 0 : state.frame;
  demon_phase_pose(state, sprite, frame);

  if (owner_type >= kFirstManifestType && !sprites.contains(static_cast<std::uint64_t>(sprite))) {
    const int found = find_loaded_sprite_index(sprite, state.direction, owner_type);
    // No usable sheet was found for this monster, so nothing at all is drawn.
    if (found < 0) return;
    // The frame was meant for the sheet asked for, and a substitute may not have that many, so it
    // starts from frame 0.
    if (found != sprite) {
      sprite = found;
      frame = 0;
    }
  }

  const bool caster = owner_type == qm::client::viderid_fx::kCasterType;
  if (caster) qm::client::viderid_fx::breath_body_sprite(*this, state, sprite, frame);

  // Lowered before the first layer is drawn, so auras, body, flashes and frost all share the same
  // shifted point.
  if (owner_type == kOwnerTypeLoweredBody) y += kLowerBodyPixels;
  // Layers are painted back to front: what is drawn before the body lies under it, and each back
  // half here has its front half after the body.
  poison_fx::draw_aura_back(*this, state, x, y);
  draw_optional_sprite_layer(sprite, x, y, frame, ghost, owner_type);
  if (owner_type == kOwnerTypeRingShadow) {
    // The shadow goes under the body at half opacity, and is left out when effect sheet 0 is not
    // available.
    if (qm::shared::sprite::ISprite* ring = effect_sprites.get(0)) {
      qm::shared::sprite::SpriteDrawParams params;
      params.alpha = 0.5f;
      ring->draw(x, y, 1, &params);
    }
  }

  const bool boss = owner_type == qm::client::viderid_fx::kBossType;
  if (boss) {
    // The fire gets the group's first sheet, not the sheet picked for the current direction.
    qm::client::viderid_fx::draw_fire_back(*this, state, indices.body, x, y, frame);
    qm::client::viderid_fx::draw_skulls_back(*this, state, x, y);
  }
  if (caster) qm::client::viderid_fx::draw_behind(*this, state, x, y);
  // The shock look replaces the plain body while it runs.
  if (!SpriteShaderFx::draw_npc(*this, state, sprite, x, y, frame)) {
    draw_body_layer(sprite, x, y, frame, ghost, owner_type, frozen, petrified, false, ghost_form,
                    state.side);
  }
  if (boss) {
    qm::client::viderid_fx::draw_fire_front(*this, state, x, y);
    qm::client::viderid_fx::draw_skulls_front(*this, state, x, y);
  }
  if (caster) qm::client::viderid_fx::draw_in_front(*this, state, x, y);
  // Runs whether the body was drawn plainly or replaced by the shock look, so it is laid over
  // either.
  SpriteShaderFx::draw(*this, state, x, y, sprite, frame);
  if (owner_type == qm::client::demon_phase::kDemonType) {
    draw_demon_phase_aura(state, sprite, x, y, frame);
    draw_demon_eye_glow(state, sprite, x, y, frame);
  }
  poison_fx::draw_aura_front(*this, state, x, y);
  // A petrified body is stone: it neither flashes nor leaves frost.
  if (!ghost && !petrified && !qm::shared::sprite::sprite_draw_override.active) {
    // The flash gets the sprite and frame settled above, so it covers the very picture just drawn,
    // a substitute sheet included.
    FlashDrawTarget target;
    target.indices = &indices;
    target.state = &state;
    target.x = x;
    target.y = y;
    target.sprite = sprite;
    target.frame = frame;
    draw_object_flash_passes(state.object_id, target);
  }

  // Only motions 1 and 2 leave frost behind; a monster standing, attacking or dying on icebound
  // ground leaves none.
  const bool moving = state.motion == 1 || state.motion == 2;
  if (moving && !ghost && !petrified && !ghost_form && is_hostile_monster_type(owner_type) &&
      is_icebound_map(map_key)) {
    // The size stays 0 by 0 when the sheet is missing, and then no ice is spawned.
    int width = 0;
    int height = 0;
    if (const qm::shared::sprite::ISprite* body = sprites.get(static_cast<std::uint64_t>(sprite))) {
      const qm::shared::sprite::FrameRect rect = body->frame_rect(frame);
      width = rect.width;
      height = rect.height;
    }
    if (width != 0 && height != 0) {
      // Adding the camera turns the screen point into a map point, so the ice does not depend on
      // where the view is scrolled.
      MobFx::spawn_ice(static_cast<float>(x + camera.x), static_cast<float>(y + camera.y),
                       static_cast<float>(width), static_cast<float>(height), now_ms);
    }
  }
}

// Asks the four flash sources first and leaves at once when none is running, the usual case.
// Otherwise each source that has a flash for this object draws its own pass, so one struck by a
// blow and a spell together is redrawn twice, the later pass on top.
void CGame::draw_object_flash_passes(std::uint16_t object_id, const FlashDrawTarget& target) {
  namespace spell_fx = qm::client::spell_fx;
  namespace lunge_fx = qm::client::lunge_fx;
  const bool spell_list = qm::client::hd_spell_flash::any();
  const bool melee = melee_hit_fx::any();
  const bool struck = lunge_fx::any();
  const bool spell_hit = spell_fx::any_hit();
  if (!spell_list && !melee && !struck && !spell_hit) return;

  // A player is redrawn from its indices and state and needs both; a monster can do without them
  // when the target already names a sprite.
  const auto draw_once = [&](const qm::shared::sprite::SpriteDrawParams& params) {
    if (target.player) {
      if (target.indices == nullptr || target.state == nullptr) return;
      draw_player_with_override_params(*this, *target.indices, *target.state, target.x, target.y,
                                       params, target.frames_per_direction);
    } else {
      draw_monster_flash_passes(*this, target, params);
    }
  };

  // The clock is read once so that every pass of this draw is worked out for the same moment.
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  if (melee) {
    const float strength = melee_hit_fx::hit_flash(object_id, now);
    if (strength > 0.0f) draw_once(melee_hit_fx::hit_flash_params(strength));
  }
  if (struck) {
    const float strength = lunge_fx::struck_flash(object_id, static_cast<std::int32_t>(now));
    if (strength > 0.0f) draw_once(lunge_fx::flash_params(strength));
  }
  if (spell_hit) {
    const float strength = spell_fx::hit_flash(object_id, static_cast<std::int32_t>(now));
    if (strength > 0.0f) draw_once(spell_fx::hit_flash_params(strength));
  }
  qm::shared::sprite::SpriteDrawParams spell;
  // This source fills in the drawing parameters itself; they are used only when it returns true.
  if (spell_list && qm::client::hd_spell_flash::params(object_id, now, spell)) draw_once(spell);
}

// Draws the monster's sheet once more with the given colours. A sprite of 0 or more is taken as it
// is, frame included; a negative one means the caller did not settle it, and both are worked out
// from the indices and state.
void draw_monster_flash_passes(CGame& game, const FlashDrawTarget& target,
                               const qm::shared::sprite::SpriteDrawParams& params) {
  int sprite = target.sprite;
  int frame = target.frame;
  if (sprite < 0) {
    if (target.indices == nullptr || target.state == nullptr) return;
    if (!valid_direction(target.state->direction) || target.indices->body < 0) return;
    sprite = target.indices->body + target.state->direction - 1;
    frame = target.state->frame;
  }
  // Tested after both ways of choosing the frame, so neither can pass a negative one to the sheet.
  if (frame < 0) return;
  qm::shared::sprite::ISprite* body = game.sprites.get(static_cast<std::uint64_t>(sprite));
  if (body == nullptr) return;
  int x = target.x;
  int y = target.y;
  // The spawn scale changes the point and the parameters, so it works on copies: the target and
  // the caller's parameters stay as they were for the next pass.
  qm::shared::sprite::SpriteDrawParams scaled = params;
  qm::client::demon_phase::apply_spawn_scale_to_rect(x, y, *body, frame, scaled);
  body->draw(x, y, frame, &scaled);
}
