#include "client/ui/hud/npc_panel.h"

#include <algorithm>

#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;

constexpr RgbaColor kLabel{200, 200, 200, 255};
constexpr RgbaColor kHovered{200, 168, 55, 255};
constexpr RgbaColor kDisabled{90, 90, 100, 255};
constexpr RgbaColor kHoverFill{40, 35, 20, 200};

int panel_height(std::size_t options) {
  return kNpcPanelTitleHeight + static_cast<int>(options) * kNpcPanelRowHeight + kNpcPanelPadding;
}

bool inside(const IntRect& r, int mx, int my) {
  return mx >= r.x && mx < r.x + r.width && my >= r.y && my < r.y + r.height;
}

}  // namespace

NpcPanelPosition npc_panel_layout(const std::string&, const std::vector<std::string>& options,
                                  int anchor_x, int anchor_y) {
  // Kept on screen so the last row is always reachable.
  const auto& screen = qm::shared::render::get_screen_layout();
  const int h = panel_height(options.size());
  return {std::clamp(anchor_x, 0, std::max(0, screen.logical_width - kNpcPanelWidth)),
          std::clamp(anchor_y, 0, std::max(0, screen.logical_height - h))};
}

NpcPanelLayout draw_npc_interaction_panel(qm::shared::render::IRenderer* renderer, int x, int y,
                                          const std::string& name,
                                          const std::vector<std::string>& options, std::uint32_t,
                                          std::uint32_t disabled_mask) {
  NpcPanelLayout layout;
  layout.panel = {x, y, kNpcPanelWidth, panel_height(options.size())};
  const IntRect close = window_close_button_rect(kNpcPanelWidth, kNpcPanelTitleHeight);
  layout.close = {x + close.x, y + close.y, close.width, close.height};
  for (std::size_t i = 0; i < options.size(); ++i) {
    layout.options.push_back({x + kNpcPanelPadding,
                              y + kNpcPanelTitleHeight + static_cast<int>(i) * kNpcPanelRowHeight,
                              kNpcPanelWidth - 2 * kNpcPanelPadding, kNpcPanelRowHeight});
  }
  if (renderer == nullptr) return layout;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_window_body(renderer, static_cast<float>(x), static_cast<float>(y),
                   static_cast<float>(layout.panel.width), static_cast<float>(layout.panel.height), true);
  draw_window_header(renderer, static_cast<float>(x), static_cast<float>(y),
                     static_cast<float>(kNpcPanelWidth), name.c_str(), inside(layout.close, mx, my),
                     static_cast<float>(kNpcPanelTitleHeight), true, nullptr);
  qm::shared::text::TextStyle style;
  style.effect = 3;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const IntRect& row = layout.options[i];
    const bool disabled = i < 32 && (disabled_mask >> i & 1u) != 0;
    const bool hovered = !disabled && inside(row, mx, my);
    if (hovered) renderer->fill_rect(row.x, row.y, row.width, row.height, &kHoverFill);
    style.color = disabled ? kDisabled : hovered ? kHovered : kLabel;
    qm::shared::text::draw_text_in_rect(0, row.x, row.y + 3, row.width, 14, options[i].c_str(),
                                        &style, 1);
  }
  return layout;
}
