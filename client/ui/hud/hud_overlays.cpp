/*
 * Collects overlay requests in one shared record and paints them later in a single pass. A request
 * only overwrites its own fields, so the last one of a kind before the draw wins. The draw takes
 * the count label, the talent and mount tooltips, the deferred draw and the plain tooltip in that
 * order, clearing each request as it goes; whatever should stay visible must be requested again
 * every frame. Helpers work out the tooltip's box, the label's colour and the text of a remaining
 * time.
 */
#include "client/ui/hud/hud_overlays.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "client/base/static_reset.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/hud_services.h"

namespace qm::hud {

HudOverlayState& hud_overlay_state() {
  static HudOverlayState state;
  return state;
}

// Assigning a fresh record drops the flags, the stored game pointers and the deferred function
// together.
void clear_hud_overlays() { hud_overlay_state() = HudOverlayState{}; }

namespace {
// A deferred draw holds pointers into the game that filed it; a fresh game
// must not run it.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(clear_hud_overlays);
}  // namespace

HudBox place_hud_tooltip(int anchor_x, int anchor_y, int text_width, int text_height,
                         int layout_width) {
  HudBox box;
  box.w = text_width + 12;
  box.h = text_height + 6;
  box.x = std::max(2, anchor_x - box.w / 2);
  if (box.x + box.w > layout_width - 2) box.x = layout_width - box.w - 2;
  // The box ends 8 pixels above the anchor. For a text 14 high the box is 20 high, so an anchor at
  // y 25 would put its top at -3, and it moves below the anchor to 45 instead.
  box.y = anchor_y - box.h - 8;
  if (box.y < 2) box.y = anchor_y + 20;
  return box;
}

qm::shared::render::RgbaColor hud_count_label_colour(bool safe) {
  return safe ? qm::shared::render::RgbaColor{255, 255, 0, 255}
              : qm::shared::render::RgbaColor{255, 160, 40, 255};
}

std::string format_effect_time(std::uint32_t end_ms, std::uint32_t now_ms) {
  // The signed difference keeps working when the 32-bit clock wraps between now and the end.
  // Adding 500 rounds to the nearest second: 89600 ms left becomes 90100 and reads "1:30", while
  // an expired effect reads "0:00".
  const std::uint32_t left =
      static_cast<std::int32_t>(end_ms - now_ms) > 0 ? end_ms - now_ms + 500 : 500;
  char text[24];
  std::snprintf(text, sizeof text, "%u:%02u", left / 60000, (left / 1000) % 60);
  return text;
}

}  // namespace qm::hud

using qm::hud::hud_overlay_state;

void hud_tooltip_request(int x, int y, const char* text) {
  if (text == nullptr || text[0] == '\0') return;
  auto& state = hud_overlay_state();
  state.tooltip_pending = true;
  state.tooltip_x = x;
  state.tooltip_y = y;
  // The text is copied because the draw comes later, when the caller's buffer may be gone;
  // anything past the limit is cut.
  state.tooltip_text.assign(text, std::min(std::char_traits<char>::length(text),
                                           qm::hud::kTooltipTextMax));
}

void hud_count_label_request(int x, int y, const char* text, bool safe) {
  if (text == nullptr || text[0] == '\0') return;
  auto& state = hud_overlay_state();
  state.count_pending = true;
  state.count_x = x;
  state.count_y = y;
  state.count_safe = safe;
  state.count_text.assign(text, std::min(std::char_traits<char>::length(text),
                                         qm::hud::kCountTextMax));
}

void talent_tooltip_request(CGame* game, int x, int y) {
  auto& state = hud_overlay_state();
  // The pointer doubles as the pending flag, so a null game cancels an earlier request.
  state.talent_game = game;
  state.talent_x = x;
  state.talent_y = y;
}

void mount_tooltip_request(CGame* game, int x, int y) {
  auto& state = hud_overlay_state();
  state.mount_game = game;
  state.mount_x = x;
  state.mount_y = y;
}

void defer_hud_draw(std::function<void()> draw) { hud_overlay_state().deferred = std::move(draw); }

void draw_hud_overlays() {
  namespace text = qm::shared::text;
  auto& state = hud_overlay_state();
  if (state.count_pending) {
    state.count_pending = false;
    text::TextStyle style;
    style.color = qm::hud::hud_count_label_colour(state.count_safe);
    style.effect = 6;
    text::draw_text(1, state.count_x, state.count_y, state.count_text.c_str(), &style);
  }
  if (state.talent_game != nullptr) {
    // Cleared before the call, so a request filed while the tooltip draws is kept for the next
    // pass.
    CGame* game = std::exchange(state.talent_game, nullptr);
    draw_talent_tooltip(game, state.talent_x, state.talent_y);
  }
  if (state.mount_game != nullptr) {
    CGame* game = std::exchange(state.mount_game, nullptr);
    draw_mount_tooltip(game, state.mount_x, state.mount_y);
  }
  if (state.deferred) {
    // Moved out first: the draw may file the next frame's request.
    std::function<void()> draw = std::move(state.deferred);
    // A moved-from std::function is left in an unspecified state; only the explicit null makes
    // sure the old draw does not run again.
    state.deferred = nullptr;
    draw();
  }
  // Tested last, so the tooltip lies over the other overlays and one requested by the deferred
  // draw still shows in this pass.
  if (!state.tooltip_pending) return;
  state.tooltip_pending = false;
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const std::uint64_t size = text::measure_text(0, state.tooltip_text.c_str(), 0, false);
  // The measured size is packed, with the width in the low 32 bits and the height in the high 32.
  const auto text_width = static_cast<int>(size & 0xFFFFFFFFu);
  const auto text_height = static_cast<int>(size >> 32);
  const qm::hud::HudBox box =
      qm::hud::place_hud_tooltip(state.tooltip_x, state.tooltip_y, text_width, text_height,
                                 qm::shared::render::get_screen_layout().logical_width);
  const qm::shared::render::RgbaColor fill{0, 0, 0, 210};
  const qm::shared::render::RgbaColor edge{80, 60, 30, 255};
  renderer->fill_rect(box.x, box.y, box.w, box.h, &fill);
  renderer->draw_rect(box.x, box.y, box.w, box.h, &edge, 1);
  text::TextStyle style;
  style.color = {250, 250, 220, 255};
  text::draw_text_in_rect(0, box.x, box.y - 1, box.w, box.h, state.tooltip_text.c_str(), &style,
                          5);
}
