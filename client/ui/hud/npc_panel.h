// The panel of an NPC's services: the NPC's name over one row per option.
// A plain skinned panel for now, placed at the point of the click.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

struct NpcPanelLayout {
  qm::shared::render::IntRect panel;
  qm::shared::render::IntRect close;
  std::vector<qm::shared::render::IntRect> options;
};

struct NpcPanelPosition {
  int x = 0;
  int y = 0;
};

inline constexpr int kNpcPanelWidth = 180;
inline constexpr int kNpcPanelTitleHeight = 26;
inline constexpr int kNpcPanelRowHeight = 20;
inline constexpr int kNpcPanelPadding = 6;

NpcPanelPosition npc_panel_layout(const std::string& name, const std::vector<std::string>& options,
                                  int anchor_x, int anchor_y);
// The layout is what was drawn, so a click tests exactly the rows shown.
// Bit i of `disabled_mask` greys option i.
NpcPanelLayout draw_npc_interaction_panel(qm::shared::render::IRenderer* renderer, int x, int y,
                                          const std::string& name,
                                          const std::vector<std::string>& options,
                                          std::uint32_t opening_time, std::uint32_t disabled_mask);
