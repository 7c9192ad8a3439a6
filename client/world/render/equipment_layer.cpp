// How one equipment layer is drawn: the ghost look, the palette dyes, the
// animated colour cycles and the custom cape picture, and the guard of the
// process-wide draw override.
#include <array>
#include <cstdint>

#include "client/assets/clock.h"
#include "client/assets/null_sprite.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/sprite_tables.h"
#include "client/windows/items/custom_dye.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/layer_dye.h"

namespace sprite = qm::shared::sprite;

namespace {

// Turns an object's layer description into sprite draw parameters and draws the layer.
// draw_equipment_layer rejects absent sprites and bad colour indices first, then picks exactly one
// look: ghost, colour cycle or palette dye. Extra fading and the overlay picture are added on top
// of that look before the sheet is drawn. The guard at the end saves the process-wide override,
// replaces it and puts it back when its scope ends.
constexpr float kGhostLayerAlpha = 0.45f;

// Colour indices 90, 91 and 92 cycle through the hues over these periods.
constexpr std::int32_t kFirstCycleIndex = 90;
// Entry i belongs to index kFirstCycleIndex + i. For index 91 at 5000 ms, 5000 % 3400 = 1600, so
// the offset is 1600 / 3400, about 0.47.
constexpr std::int64_t kCyclePeriodsMs[] = {5200, 3400, 2100};

// Does no bounds check of its own, so the index must already have passed is_palette_index.
void set_palette_tint(sprite::SpriteDrawParams& params, const CGame& game, std::int32_t index) {
  const auto& entry = game.palette[static_cast<std::size_t>(index)];
  params.tint_r = entry[0];
  params.tint_g = entry[1];
  params.tint_b = entry[2];
}

void apply_colour_cycle(sprite::SpriteDrawParams& params, std::int32_t index) {
  const std::int64_t period = kCyclePeriodsMs[index - kFirstCycleIndex];
  std::int64_t ms = qm::shared::get_time_ms() % period;
  // The remainder of a negative time is negative in C++; adding one period keeps the offset in the
  // range 0 to below 1.
  if (ms < 0) ms += period;
  params.tint = true;
  params.dye = true;
  params.tint_r = params.tint_g = params.tint_b = 255;
  params.gradient_dye = true;
  params.dye2_r = params.dye2_g = params.dye2_b = 255;
  params.gradient_flow = true;
  params.gradient_keep = true;
  params.gradient_offset = static_cast<float>(ms) / static_cast<float>(period);
}

}  // namespace

bool is_palette_index(std::int32_t index) {
  constexpr std::size_t kPaletteSize = std::tuple_size_v<decltype(CGame::palette)>;
  return index >= 0 && static_cast<std::size_t>(index) < kPaletteSize;
}

// Index 0 means no colour here, so two zeros leave the parameters untouched. Both indices must be
// valid palette positions, which draw_equipment_layer checks before calling.
void apply_palette_dye(sprite::SpriteDrawParams& params, const CGame& game, std::int32_t primary,
                       std::int32_t secondary) {
  if (primary == 0 && secondary == 0) return;
  params.tint = true;
  params.dye = true;
  if (primary != 0 && secondary != 0) {
    set_palette_tint(params, game, primary);
    const auto& second = game.palette[static_cast<std::size_t>(secondary)];
    params.gradient_dye = true;
    params.dye2_r = second[0];
    params.dye2_g = second[1];
    params.dye2_b = second[2];
    apply_custom_dye(params, secondary);
    return;
  }
  // A secondary colour alone dyes with the first palette entry.
  set_palette_tint(params, game, primary);
}

void apply_ghost_look(sprite::SpriteDrawParams& params, float alpha) {
  params.alpha = alpha;
  params.tint = true;
  params.tint_r = 200;
  params.tint_g = 240;
  params.tint_b = 255;
  params.blend_mode = 1;
  params.no_depth_list = true;
}

sprite::SpriteDrawParams make_ghost_draw_params(float alpha) {
  sprite::SpriteDrawParams params;
  apply_ghost_look(params, alpha);
  return params;
}

// Assigns a fresh object first, so no tint, alpha or overlay set earlier by the caller survives
// into the shadow.
void make_shadow_draw_params(sprite::SpriteDrawParams& params) {
  params = sprite::SpriteDrawParams{};
  params.shadow = true;
}

void draw_equipment_layer(CGame& game, const SpriteTable& table, int sprite_number, int x, int y,
                          int frame, bool ghost, int primary, int secondary, float layer_alpha,
                          const LayerOverlay* overlay) {
  if (sprite_number < 0) return;
  // Colours come from the server: an index past the palette draws nothing.
  if (!is_palette_index(primary) || !is_palette_index(secondary)) return;
  sprite::ISprite* sheet = &table.get_or_missing(sprite_number);

  sprite::SpriteDrawParams params;
  if (ghost) {
    apply_ghost_look(params, kGhostLayerAlpha);
  } else if (primary >= kFirstCycleIndex && primary <= kFirstCycleIndex + 2) {
    apply_colour_cycle(params, primary);
  } else {
    apply_palette_dye(params, game, primary, secondary);
  }
  // Multiplies instead of assigning, so the fade combines with the ghost look: a layer alpha of
  // 0.5 gives 0.45 * 0.5 = 0.225. Values of 1 or more change nothing.
  if (layer_alpha < 1.0f) params.alpha *= layer_alpha;
  if (overlay != nullptr && !ghost && overlay->pixels != nullptr) {
    params.design_pixels = overlay->pixels;
    params.design_width = overlay->width;
    params.design_height = overlay->height;
    params.design_id = overlay->id;
    params.design_opacity = overlay->opacity;
    params.design_aspect = overlay->aspect;
  }
  sheet->draw(x, y, frame, &params);
}

// The old state is copied in the initialiser list, before the body overwrites it. Nested guards
// therefore unwind correctly as long as they are destroyed in reverse order of creation.
SpriteOverrideGuard::SpriteOverrideGuard(const sprite::SpriteDrawParams& params)
    : saved_active_(sprite::sprite_draw_override.active),
      saved_params_(sprite::sprite_draw_override.params) {
  sprite::sprite_draw_override.active = true;
  sprite::sprite_draw_override.params = params;
}

SpriteOverrideGuard::~SpriteOverrideGuard() {
  sprite::sprite_draw_override.active = saved_active_;
  sprite::sprite_draw_override.params = saved_params_;
}
