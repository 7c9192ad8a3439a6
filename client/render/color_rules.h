// The colour rules every drawing call shares: the theme's colour hook and the
// opacity factor of fading interface elements.
#pragma once

#include <cstdint>

#include "client/render/render_types.h"

namespace qm::shared::render {

// Maps `in` to the colour to draw; may write `out` and return it.
using ColorHook = const RgbaColor* (*)(RgbaColor* out, const RgbaColor* in);

// Installed by the interface theme around window drawing; null when none.
extern ColorHook color_hook;
// Callers save, multiply and restore it; below 1 it scales drawn alpha.
extern float ui_opacity;

// Alpha under the current opacity factor.
std::uint8_t apply_ui_opacity(std::uint8_t alpha);

// The colour after the hook, with the opacity factor when `with_opacity`.
RgbaColor prepare_color(const RgbaColor* color, bool with_opacity);

}  // namespace qm::shared::render
