// Weapons and shields carried on the back instead of in the hands.
#pragma once

#include <functional>

class CGame;
struct EquipmentIndices;
struct CEntityRenderState;

namespace WeaponStow {

inline constexpr int kRightHand = 1;
inline constexpr int kLeftHand = 2;

// Redraws the character (body to head) at a point, so that stowed items can
// go behind it.
using RedrawCharacter = std::function<void(int x, int y)>;

// Which hand items the character carries stowed (kRightHand | kLeftHand).
int profile_for(CGame& game, const CEntityRenderState& state, const EquipmentIndices& indices);
// The stowed items of `mask`, drawn over the character; `body_sprite` is the
// body sheet of the character's direction.
void draw(CGame& game, const CEntityRenderState& state, int body_sprite, int x, int y, int frame,
          int mask);
// The stowed items of `mask` placed around a redraw of the character.
void draw_behind(CGame& game, const CEntityRenderState& state, int body_sprite, int x, int y,
                 int frame, int mask, const RedrawCharacter& redraw);

// Test stand-ins; an empty member keeps the default.
struct Hooks {
  std::function<int(const CEntityRenderState&, const EquipmentIndices&)> profile;
  std::function<void(const CEntityRenderState&, int body_sprite, int x, int y, int frame,
                     int mask)>
      draw;
  std::function<void(const CEntityRenderState&, int body_sprite, int x, int y, int frame,
                     int mask, const RedrawCharacter&)>
      draw_behind;
};
void set_hooks(Hooks hooks);

}  // namespace WeaponStow
