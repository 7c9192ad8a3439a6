// What the effect drawing's table rows and its hand-written types share: the
// screen anchors an effect is drawn at and the one sprite draw they all use.
#pragma once

#include <cstdint>

#include "client/assets/sprite_draw_params.h"

class CEffect;
class EffectManager;

namespace qm::effects {

// Where on the logical screen a draw is anchored, before its offset.
enum class DrawAnchor : std::uint8_t {
  kPosition,     // the current position, minus the view origin
  kDestination,  // the destination tile's top-left pixel, minus the view origin
  kSource,       // the source taken as world pixels, minus the view origin
  kPrevious,     // the position before the last frame step, minus the view origin
  kScreen,       // the position taken as a screen point
  kScreenBottom  // the middle of the logical screen's bottom edge
};

// The anchor plus (dx, dy) in logical screen pixels. Server-given positions
// can lie anywhere in the i32 range, so this is summed in 64 bits and clamped.
void effect_screen_point(const EffectManager& manager, const CEffect& effect, DrawAnchor anchor,
                         int dx, int dy, int& x, int& y);

// Frame `frame` of effect sprite `sprite` at the anchor plus (dx, dy); a
// negative frame draws nothing.
void draw_effect_frame(const EffectManager& manager, const CEffect& effect, int sprite, int frame,
                       DrawAnchor anchor, int dx, int dy,
                       const qm::shared::sprite::SpriteDrawParams& params);

// The types drawn from the data rows (single sprite, two-phase fading,
// random frame); false when the type has no row.
bool draw_effect_from_rows(const EffectManager& manager, const CEffect& effect);
// The layered types and the few single-sprite types with their own rules;
// every other type draws nothing.
void draw_coded_effect(const EffectManager& manager, const CEffect& effect);

}  // namespace qm::effects
