// The panel an NPC opens when talked to: its name over a portrait in a ring,
// a greeting, the heading "Options" and a grid of option buttons with icons.
// It slides up into place just after opening and hands back the rectangles it
// drew, so the owning window hit-tests exactly what is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

struct NpcPanelMetrics {
  int portrait = 0;  // 54 with a portrait image, else 0
  int columns = 1;
  int column_width = 0;
  int width = 0;
  int total_height = 0;  // header included
  int body_height = 0;
  int grid_height = 0;
  int heading_block = 29;  // greeting and heading above the grid
  int text_x = 0;          // from the panel's left edge
};

struct NpcPanelHits {
  // The panel before the slide; close and options with the slide applied.
  qm::shared::render::IntRect panel;
  qm::shared::render::IntRect close;
  std::vector<qm::shared::render::IntRect> options;
};

struct NpcPanelPosition {
  int x = 0;
  int y = 0;
  int width = 0;
  int total_height = 0;
};

inline constexpr int kNpcPanelHeaderHeight = 28;
inline constexpr int kNpcPanelSlideMs = 180;
inline constexpr int kNpcPanelSlidePixels = 8;
inline constexpr int kNpcPanelCellHeight = 18;
// Names the portrait cache holds at most: names come from the server.
inline constexpr std::size_t kNpcPortraitCacheLimit = 1024;

inline constexpr const char kNpcGreeting[] = "How can I help you, traveler?";
inline constexpr const char kNpcWantedGreeting[] = "Outlaws and open bounties are posted here.";
inline constexpr const char kNpcWantedBoard[] = "Wanted Board";
inline constexpr const char kNpcRingImage[] = "sprites/effects/npcp_ring.png";
inline constexpr const char kNpcHeadingRule[] = "sprites/effects/hrui_tab_line.png";

// One row of the option icon table: an untranslated label and its icon.
struct NpcOptionIcon {
  const char* label;
  const char* icon;
};
// Every label with an icon of its own; any other label shows "talk".
const std::vector<NpcOptionIcon>& npc_option_icon_table();
const char* npc_option_icon(const std::string& label);
// "sprites/effects/npci_" + icon + ".png".
std::string npc_option_icon_path(const std::string& label);

// "sprites/effects/npcp_" + the name with ASCII letters and digits lower-cased
// and every other byte "_" + ".png", whether or not the file exists.
std::string npc_portrait_file(const std::string& name);
// The portrait file when the name is not empty and the file exists, else
// empty; the answer is asked of the disk once per name.
const std::string& npc_portrait_path(const std::string& name);
// Forgets every cached answer (tests).
void clear_npc_portrait_cache();
std::size_t npc_portrait_cache_size();

const char* npc_panel_greeting(const std::string& name);

NpcPanelMetrics measure_npc_panel(const std::string& name, const std::vector<std::string>& options);
// Centred on the anchor and kept on screen.
NpcPanelPosition npc_panel_layout(const std::string& name, const std::vector<std::string>& options,
                                  int anchor_x, int anchor_y);
// How far below its resting place the panel is drawn `elapsed_ms` after opening.
int npc_panel_slide_offset(std::int64_t elapsed_ms);
// Bit i of `disabled_mask` greys option i (i < 32). With no renderer only
// the rectangles are worked out.
NpcPanelHits draw_npc_interaction_panel(qm::shared::render::IRenderer* renderer, int x, int y,
                                        const std::string& name,
                                        const std::vector<std::string>& options,
                                        std::uint32_t opened_at, std::uint32_t disabled_mask);
