/*
 * Routes the stowed-weapon profile and drawing calls either to a replaceable hook or to the
 * regular functions, which receive the current config() when they draw.
 */
#include "client/effects/character/weapon_stow.h"

#include <utility>

#include "client/base/static_reset.h"
#include "client/effects/character/weapon_stow_config.h"
#include "client/effects/character/weapon_stow_draw.h"

namespace WeaponStow {
namespace {
Hooks& hooks() {
  static Hooks all;
  return all;
}
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { hooks() = Hooks{}; });
}  // namespace

// Replaces the whole set, so a hook left empty in the new one returns to the regular path.
void set_hooks(Hooks next) { hooks() = std::move(next); }

int profile_for(CGame& game, const CEntityRenderState& state, const EquipmentIndices& indices) {
  // Each hook is tested on its own, so one can be replaced while the others keep their normal
  // behaviour.
  return hooks().profile ? hooks().profile(state, indices) : stow_profile(game, state, indices);
}

void draw(CGame& game, const CEntityRenderState& state, int body_sprite, int x, int y, int frame,
          int mask) {
  if (hooks().draw) {
    hooks().draw(state, body_sprite, x, y, frame, mask);
    return;
  }
  draw_over(game, config(), state, body_sprite, x, y, frame, mask);
}

void draw_behind(CGame& game, const CEntityRenderState& state, int body_sprite, int x, int y,
                 int frame, int mask, const RedrawCharacter& redraw) {
  // A hook takes over completely, including the decision whether to call redraw.
  if (hooks().draw_behind) {
    hooks().draw_behind(state, body_sprite, x, y, frame, mask, redraw);
    return;
  }
  draw_behind_body(game, config(), state, body_sprite, x, y, frame, mask, redraw);
}

}  // namespace WeaponStow
