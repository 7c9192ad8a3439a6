/*
 * Passes a drawing colour through an optional hook, then scales its alpha by an opacity factor,
 * with both held in globals that affect later calls until changed.
 */
#include "client/render/color_rules.h"

#include <algorithm>

namespace qm::shared::render {

ColorHook color_hook = nullptr;
float ui_opacity = 1.0f;

std::uint8_t apply_ui_opacity(std::uint8_t alpha) {
  if (ui_opacity >= 1.0f) return alpha;
  // The cast truncates: 0.5 times 255 gives 127.
  return static_cast<std::uint8_t>(std::max(ui_opacity, 0.0f) * static_cast<float>(alpha));
}

RgbaColor prepare_color(const RgbaColor* color, bool with_opacity) {
  RgbaColor in = color != nullptr ? *color : RgbaColor{};
  RgbaColor result = in;
  if (color_hook != nullptr) {
    RgbaColor mapped;
    if (const RgbaColor* out = color_hook(&mapped, &in)) result = *out;
  }
  if (with_opacity) result.a = apply_ui_opacity(result.a);
  return result;
}

}  // namespace qm::shared::render
