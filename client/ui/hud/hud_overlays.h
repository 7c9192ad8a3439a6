// What HUD code files during a frame to be drawn over every window: one
// tooltip, one count label, the talent and mount tooltips and one deferred
// draw. The game screen draws them once per frame after the windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "client/render/render_types.h"

class CGame;

void hud_tooltip_request(int x, int y, const char* text);
// The critical-hit count of the combat control.
void hud_count_label_request(int x, int y, const char* text, bool safe);
void talent_tooltip_request(CGame* game, int x, int y);
void mount_tooltip_request(CGame* game, int x, int y);
void defer_hud_draw(std::function<void()> draw);
void draw_hud_overlays();

namespace qm::hud {

inline constexpr std::size_t kTooltipTextMax = 63;
inline constexpr std::size_t kCountTextMax = 15;

struct HudOverlayState {
  bool tooltip_pending = false;
  int tooltip_x = 0;
  int tooltip_y = 0;
  std::string tooltip_text;
  bool count_pending = false;
  int count_x = 0;
  int count_y = 0;
  bool count_safe = false;
  std::string count_text;
  CGame* talent_game = nullptr;
  int talent_x = 0;
  int talent_y = 0;
  CGame* mount_game = nullptr;
  int mount_x = 0;
  int mount_y = 0;
  std::function<void()> deferred;
};
HudOverlayState& hud_overlay_state();
void clear_hud_overlays();

struct HudBox {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};
// The tooltip box around a text of the given size, kept on a layout of
// `layout_width`: centred over the anchor, above it when there is room.
HudBox place_hud_tooltip(int anchor_x, int anchor_y, int text_width, int text_height,
                         int layout_width);
qm::shared::render::RgbaColor hud_count_label_colour(bool safe);
// "m:ss" of the time left, a started half second rounding up.
std::string format_effect_time(std::uint32_t end_ms, std::uint32_t now_ms);

}  // namespace qm::hud
