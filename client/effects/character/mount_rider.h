// The rider drawing: a character that rides is drawn with its mount instead
// of through the plain layer pass. Until mounts are drawn here it answers
// "not drawn", so every character falls back to its layers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "client/assets/sprite_draw_params.h"

class CGame;
struct EquipmentIndices;
struct CEntityRenderState;

// True when the character rides and was drawn with its mount.
bool draw_mounted_character(CGame& game, const EquipmentIndices& indices,
                            const CEntityRenderState& state, int x, int y, bool ghost,
                            bool red_ghost, float scale, bool draw);

using MountedCharacterFn = std::function<bool(CGame&, const EquipmentIndices&,
                                              const CEntityRenderState&, int, int, bool, bool,
                                              float, bool)>;
// Tests stand a rider drawing in; null restores the default.
void set_mounted_character_source(MountedCharacterFn fn);

// The render state's mount in its dead pose (its last frame), with its
// ground shadow when the alpha is 1 or more; nothing without mount data.
void draw_dead_mount(CGame& game, const CEntityRenderState& state, int x, int y, bool world_pass,
                     const qm::shared::sprite::SpriteDrawParams& params);
using DeadMountFn = std::function<void(CGame&, const CEntityRenderState&, int, int, bool,
                                       const qm::shared::sprite::SpriteDrawParams&)>;
// Tests stand a dead mount drawing in; null restores the default.
void set_dead_mount_source(DeadMountFn fn);

// A rider and mount composed once into a picture that later copies reuse.
struct CapturedRider {
  virtual ~CapturedRider() = default;
};
struct CapturedRiderExtra {
  float origin_x = 0.0f;
  float origin_y = 0.0f;
};
// While capture mode is on, the next rider drawing of draw_mounted_character
// stores its composed picture in `picture` and `extra` (left empty when
// nothing was drawn, as always while mounts are not drawn).
void begin_rider_capture(std::uint32_t time_ms, std::shared_ptr<CapturedRider>* picture,
                         CapturedRiderExtra* extra);
void end_rider_capture();
// A captured picture at a point, faded and dissolving (negative: no dissolve).
void draw_captured_rider(CGame& game, const CapturedRider& picture,
                         const CapturedRiderExtra& extra, int x, int y, float alpha,
                         float dissolve);
