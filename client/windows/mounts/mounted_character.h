// A rider drawn on its mount as one picture: the mount's frame chosen from
// the rider's motion and the clock, the picture taken from the pool of
// finished ones or composed anew, and placed at the character's feet with
// its effects, aura and hit box. Also the mount's death, drawn alone.
#pragma once

#include <cstdint>

#include "client/windows/mounts/mount_composition_cache.h"

class CGame;
struct EquipmentIndices;
struct CEntityRenderState;
namespace qm::shared::sprite {
struct SpriteDrawParams;
}

// True when the mounted picture was drawn (or, during a capture, handed to
// the capture); false when the caller draws the character itself: no mount,
// no usable definition, sprite or canvases, or the rider is dying (the dying
// mount is then drawn here and the rider left to the caller). `translucent`
// and `second` are the player drawing's two ghost looks; `world` is true in
// the world, character selection and trail captures, where alone effects,
// hit boxes and the pool are used (at scale 1).
bool draw_mounted_character(CGame& game, const EquipmentIndices& equipment,
                            const CEntityRenderState& state, int x, int y, bool translucent,
                            bool second, float scale, bool world);

// The mount's DEAD animation alone, from its first frame the first time the
// object is seen dying; a body already dead when it came into view
// (`already_dead`) shows the last frame. Its ground shadow first, except for
// a fading body already dead.
void draw_mount_death(CGame& game, const CEntityRenderState& state, int x, int y,
                      bool already_dead, const qm::shared::sprite::SpriteDrawParams& params);

namespace qm::mounts {

// The shader effects a rider's picture carries.
struct MountEffects {
  bool rim_glow = false;
  bool ice = false;
  bool sprite_shader = false;
  bool desaturate = false;
  bool teleport = false;
  bool any() const { return teleport || rim_glow || ice || sprite_shader || desaturate; }
};
enum class MountShader { none, teleport, ice, sprite_shader, desaturate, rim_glow };
// The first present of teleport, ice, sprite shader effect, desaturate, rim glow.
MountShader pick_mount_shader(const MountEffects& effects);

// The pool of finished pictures (made on first use, sized by the graphics
// memory tier) and the mount death times.
MountCompositionCache& mount_composition_cache();
MountDeathTimes& mount_death_times();

}  // namespace qm::mounts
